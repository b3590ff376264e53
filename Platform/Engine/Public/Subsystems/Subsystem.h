// USubsystem: an object whose life follows its owner's (a game instance, a local
// player). When the owner starts, every non-abstract subclass of the owner's subsystem
// base class is considered: its class default object's ShouldCreateSubsystem(Owner)
// decides whether an instance is made; each one made is then Initialize()d. At the
// owner's shutdown every subsystem is Deinitialize()d, in reverse order of creation.
#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "Subsystem.generated.h"

class FSubsystemCollectionBase;

UCLASS(Abstract)
class ENGINE_API USubsystem : public UObject
{
    GENERATED_BODY()

public:
    USubsystem();

    virtual bool ShouldCreateSubsystem(UObject* Outer) const { return true; }
    virtual void Initialize(FSubsystemCollectionBase& Collection) {}
    virtual void Deinitialize() {}
};
