// UGameInstanceSubsystem: a subsystem of the game instance. It lives from the game
// instance's Init to its Shutdown, across every level load.
#pragma once

#include "CoreMinimal.h"
#include "Subsystems/Subsystem.h"
#include "GameInstanceSubsystem.generated.h"

class UGameInstance;

UCLASS(Abstract)
class ENGINE_API UGameInstanceSubsystem : public USubsystem
{
    GENERATED_BODY()

public:
    UGameInstanceSubsystem();

    UGameInstance* GetGameInstance() const;
    template <class T>
    T* GetGameInstance() const
    {
        return Cast<T>(GetGameInstance());
    }
};
