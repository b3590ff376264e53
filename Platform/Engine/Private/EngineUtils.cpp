/*
 * Walks the actors of a world level by level, with Advance resuming after the last match and
 * leaving CurrentActor null once nothing further fits the class and flags.
 */
#include "EngineUtils.h"

FActorIteratorBase::FActorIteratorBase(const UWorld* InWorld, UClass* InClass, EActorIteratorFlags InFlags)
    : World(InWorld), Class(InClass), Flags(InFlags)
{
}

void FActorIteratorBase::Advance()
{
    CurrentActor = nullptr;
    if (!World || !Class)
    {
        return;
    }
    const TArray<ULevel*>& Levels = World->GetLevels();
    while (LevelIndex < Levels.Num())
    {
        const ULevel* Level = Levels[LevelIndex];
        ++ActorIndex;
        if (!Level || ActorIndex >= Level->Actors.Num())
        {
            ++LevelIndex;
            // The increment at the top of the loop turns -1 into 0, the next level's first actor.
            ActorIndex = -1;
            continue;
        }
        AActor* Actor = Level->Actors[ActorIndex];
        if (!Actor || !Actor->IsA(Class))
        {
            continue;
        }
        if (EnumHasAnyFlags(Flags, EActorIteratorFlags::SkipPendingKill) &&
            (Actor->IsActorBeingDestroyed() || !IsValid(Actor)))
        {
            continue;
        }
        CurrentActor = Actor;
        return;
    }
}
