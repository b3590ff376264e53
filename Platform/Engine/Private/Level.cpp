/*
 * Keeps a level's actor list and tells the owning world, if there is one, about additions and
 * removals. RemoveActor only empties the slot, so readers of the list must expect nulls until
 * CompactActors closes the gaps.
 */
#include "Engine/Level.h"
#include "Engine/World.h"
#include "GameFramework/Actor.h"

ULevel::ULevel() {}

void ULevel::AddActor(AActor* Actor)
{
    check(Actor);
    Actors.Add(Actor);
    if (OwningWorld)
    {
        OwningWorld->NotifyActorAdded(Actor);
    }
}

bool ULevel::RemoveActor(AActor* Actor)
{
    for (TObjectPtr<AActor>& Slot : Actors)
    {
        if (Slot == Actor)
        {
            // Nulling instead of erasing keeps the other actors' indexes valid for a loop that is
            // running over the list.
            Slot = nullptr;
            if (OwningWorld)
            {
                OwningWorld->NotifyActorRemoved(Actor);
            }
            return true;
        }
    }
    return false;
}

void ULevel::CompactActors()
{
    // Live entries slide down in order: A, null, B becomes A, B, B with Write at 2, and the loop
    // below pops the leftover.
    int32 Write = 0;
    for (int32 Read = 0; Read < Actors.Num(); ++Read)
    {
        if (Actors[Read])
        {
            Actors[Write++] = Actors[Read];
        }
    }
    while (Actors.Num() > Write)
    {
        Actors.Pop();
    }
}
