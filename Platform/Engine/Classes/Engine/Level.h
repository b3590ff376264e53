// ULevel: the actor list of a world. Actors are kept in spawn order in a reflected
// array (which keeps them alive). A destroyed actor's slot is cleared at once and the
// array is compacted when no one is walking it (after the world's tick), so indices
// stay stable during a frame and readers skip null slots.
#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "Level.generated.h"

class AActor;
class UWorld;

UCLASS()
class ENGINE_API ULevel : public UObject
{
    GENERATED_BODY()

public:
    ULevel();

    virtual UWorld* GetWorld() const override { return OwningWorld; }

    void AddActor(AActor* Actor);
    // Clears the actor's slot; returns false when it was not in this level.
    bool RemoveActor(AActor* Actor);
    // Drops cleared slots, keeping the order and the array's capacity.
    void CompactActors();

    // Spawn order; may hold null slots of actors destroyed this frame.
    UPROPERTY()
    TArray<TObjectPtr<AActor>> Actors;

    UWorld* OwningWorld = nullptr;
};
