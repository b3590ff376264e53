// Actor iteration over a world: TActorIterator<T>(World) visits the actors of class T
// (and subclasses) of the world's levels in spawn order. With the default flags it
// skips actors that are being destroyed. Spawning or destroying actors while iterating
// is allowed: a destroyed actor is skipped, a spawned one is visited when it comes
// after the current position.
#pragma once

#include "CoreMinimal.h"
#include "Engine/World.h"
#include "Engine/Level.h"
#include "GameFramework/Actor.h"

enum class EActorIteratorFlags
{
    AllActors = 0x00000000,
    OnlyActiveLevels = 0x00000001,
    SkipPendingKill = 0x00000002,
    OnlySelectedActors = 0x00000004,
};
ENUM_CLASS_FLAGS(EActorIteratorFlags)

class ENGINE_API FActorIteratorBase
{
public:
    explicit operator bool() const { return CurrentActor != nullptr; }
    bool operator!() const { return CurrentActor == nullptr; }

protected:
    FActorIteratorBase(const UWorld* InWorld, UClass* InClass, EActorIteratorFlags InFlags);
    void Advance();

    const UWorld* World;
    UClass* Class;
    EActorIteratorFlags Flags;
    int32 LevelIndex = 0;
    int32 ActorIndex = -1;
    AActor* CurrentActor = nullptr;
};

template <typename ActorType>
class TActorIterator : public FActorIteratorBase
{
public:
    explicit TActorIterator(const UWorld* InWorld, TSubclassOf<ActorType> InClass = ActorType::StaticClass(),
                            EActorIteratorFlags InFlags = EActorIteratorFlags::OnlyActiveLevels |
                                                          EActorIteratorFlags::SkipPendingKill)
        : FActorIteratorBase(InWorld, InClass, InFlags)
    {
        Advance();
    }

    ActorType* operator*() const { return static_cast<ActorType*>(CurrentActor); }
    ActorType* operator->() const { return static_cast<ActorType*>(CurrentActor); }
    TActorIterator& operator++()
    {
        Advance();
        return *this;
    }
};

class FActorIterator : public TActorIterator<AActor>
{
public:
    explicit FActorIterator(const UWorld* InWorld) : TActorIterator<AActor>(InWorld) {}
};

// Range form: for (AVimbelRoom* Room : TActorRange<AVimbelRoom>(World)).
template <typename ActorType>
class TActorRange
{
public:
    explicit TActorRange(const UWorld* InWorld) : World(InWorld) {}

    struct FIterator
    {
        TActorIterator<ActorType> It;
        ActorType* operator*() const { return *It; }
        FIterator& operator++()
        {
            ++It;
            return *this;
        }
        bool operator!=(const FIterator&) const { return static_cast<bool>(It); }
    };
    FIterator begin() const { return FIterator{TActorIterator<ActorType>(World)}; }
    FIterator end() const { return FIterator{TActorIterator<ActorType>(nullptr)}; }

private:
    const UWorld* World;
};
