// ULocalPlayerSubsystem: a subsystem of a local player, made when the player is added
// to the game and ended when it is removed.
#pragma once

#include "CoreMinimal.h"
#include "Subsystems/Subsystem.h"
#include "LocalPlayerSubsystem.generated.h"

class ULocalPlayer;

UCLASS(Abstract)
class ENGINE_API ULocalPlayerSubsystem : public USubsystem
{
    GENERATED_BODY()

public:
    ULocalPlayerSubsystem();

    ULocalPlayer* GetLocalPlayer() const;
    template <class T>
    T* GetLocalPlayer() const
    {
        return Cast<T>(GetLocalPlayer());
    }
};
