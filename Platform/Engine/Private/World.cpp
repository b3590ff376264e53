/*
 * Runs a play world: its level and actors, player controllers, timers and the primitives that
 * collision queries test. CreateWorld builds it, BeginPlay starts the actors, Tick advances
 * clocks, controllers, actors and timers in that order, and DestroyWorld tears it down once,
 * outside Tick. SpawnActor starts a new actor itself once play has begun. Line traces and sweeps
 * end in SweepPrimitives, which looks for the earliest blocking hit among the registered
 * primitives, while the overlap test has its own loop. bDestroyed, bBegunPlay and bInTick decide
 * which calls are accepted.
 */
#include "Engine/World.h"
#include "Collision/CollisionGeometry.h"
#include "Collision/CollisionSweep.h"
#include "Components/PrimitiveComponent.h"
#include "Engine/Engine.h"
#include "Engine/GameInstance.h"
#include "Engine/GameViewportClient.h"
#include "Engine/Level.h"
#include "Engine/LocalPlayer.h"
#include "GameFramework/GameModeBase.h"
#include "GameFramework/PlayerController.h"
#include "TimerManager.h"
#include "UObject/Package.h"

DEFINE_LOG_CATEGORY_STATIC(LogWorld, Log, All);

namespace
{
    // Geometry of the primitive being tested, reused so queries do not allocate.
    TArray<FCollisionGeometry>& ScratchGeometry()
    {
        // One array serves all worlds and queries, so a query must not start while another is
        // still walking its pieces, and queries must not run on two threads at once.
        static TArray<FCollisionGeometry> Geometry;
        return Geometry;
    }

    // Filters out what no query may hit, whatever its channel. A primitive without an owner can
    // still be hit; one with an owner also depends on that actor's state.
    bool IsQueryCandidate(const UPrimitiveComponent* Primitive)
    {
        if (!Primitive || !IsValid(Primitive) || !Primitive->IsRegistered() || !Primitive->IsQueryCollisionEnabled())
        {
            return false;
        }
        const AActor* Owner = Primitive->GetOwner();
        return !Owner || (!Owner->IsActorBeingDestroyed() && Owner->GetActorEnableCollision());
    }

    // Keeps the earlier of two blocking hits; at equal times the deeper penetration.
    bool IsBetterHit(const FCollisionSweepHit& Candidate, bool bHaveBest, double BestTime, double BestDepth)
    {
        if (!bHaveBest)
        {
            return true;
        }
        // A hit at 0.25 beats one at 0.5, and of two at time 0 with depths 1 and 3 the deeper
        // wins. When depth is equal too, the hit found first stays.
        if (Candidate.Time != BestTime)
        {
            return Candidate.Time < BestTime;
        }
        return Candidate.PenetrationDepth > BestDepth;
    }

    // Narrows the sweep's double values to the float fields of the public hit. Normal and
    // ImpactNormal get the same vector, and Component must not be null because its owner is read.
    void FillHit(FHitResult& OutHit, const FCollisionSweepHit& Sweep, const FVector& Start, const FVector& End,
                 UPrimitiveComponent* Component)
    {
        OutHit.Reset(1.0f, false);
        OutHit.TraceStart = Start;
        OutHit.TraceEnd = End;
        OutHit.bBlockingHit = true;
        OutHit.bStartPenetrating = Sweep.bStartPenetrating;
        OutHit.Time = static_cast<float>(Sweep.Time);
        OutHit.Distance = static_cast<float>(Sweep.Distance);
        OutHit.Location = Sweep.Location;
        OutHit.ImpactPoint = Sweep.ImpactPoint;
        OutHit.Normal = Sweep.Normal;
        OutHit.ImpactNormal = Sweep.Normal;
        OutHit.PenetrationDepth = static_cast<float>(Sweep.PenetrationDepth);
        OutHit.Component = Component;
        OutHit.HitActor = Component->GetOwner();
    }

    // Sweeps Shape against every primitive that Accept lets through; the earliest
    // blocking hit wins. Reject(Sweep) may drop a hit (a penetration being left).
    template <typename AcceptType, typename RejectType>
    bool SweepPrimitives(const TArray<UPrimitiveComponent*>& Primitives, FHitResult& OutHit, const FVector& Start,
                         const FVector& End, const FQuat& Rot, const FCollisionShape& Shape, AcceptType&& Accept,
                         RejectType&& Reject)
    {
        TArray<FCollisionGeometry>& Geometry = ScratchGeometry();
        bool bHaveBest = false;
        // Not a limit: the first hit is taken while bHaveBest is false, so a hit at exactly time
        // 1.0 still counts.
        double BestTime = 1.0;
        double BestDepth = 0.0;
        FCollisionSweepHit Best;
        UPrimitiveComponent* BestComponent = nullptr;
        for (int32 Index = 0; Index < Primitives.Num(); ++Index)
        {
            UPrimitiveComponent* Primitive = Primitives[Index];
            // Order matters, since Accept uses the primitive without a null check of its own.
            if (!IsQueryCandidate(Primitive) || !Accept(Primitive))
            {
                continue;
            }
            // Without this the pieces of the previous primitive would be tested again and credited
            // to this one.
            Geometry.Reset();
            Primitive->GetCollisionGeometry(Geometry);
            for (const FCollisionGeometry& Piece : Geometry)
            {
                FCollisionSweepHit Sweep;
                // Reject is asked last, so it sees blocking hits only. A dropped hit does not end
                // the search; other pieces and primitives can still block.
                if (!CollisionSweep::SweepShape(Start, End, Rot, Shape, Piece, Sweep) || !Sweep.bBlockingHit ||
                    Reject(Sweep))
                {
                    continue;
                }
                if (IsBetterHit(Sweep, bHaveBest, BestTime, BestDepth))
                {
                    bHaveBest = true;
                    BestTime = Sweep.Time;
                    BestDepth = Sweep.PenetrationDepth;
                    Best = Sweep;
                    BestComponent = Primitive;
                }
            }
        }
        if (!bHaveBest)
        {
            OutHit.Reset(1.0f, false);
            OutHit.TraceStart = Start;
            OutHit.TraceEnd = End;
            return false;
        }
        FillHit(OutHit, Best, Start, End, BestComponent);
        return true;
    }

    bool IsFiniteVector(const FVector& V)
    {
        return FMath::IsFinite(V.X) && FMath::IsFinite(V.Y) && FMath::IsFinite(V.Z);
    }
} // namespace

UWorld::UWorld()
{
    TimerManager = new FTimerManager();
}

UWorld::~UWorld()
{
    delete TimerManager;
    TimerManager = nullptr;
}

UWorld* UWorld::CreateWorld(EWorldType::Type InWorldType, bool bInformEngineOfWorld, FName WorldName,
                            UGameInstance* InOwningGameInstance)
{
    UObject* Outer = GetTransientPackage();
    const FName BaseName = WorldName.IsNone() ? FName(TEXT("World")) : WorldName;
    // Several worlds may be asked for under one name, and they all live in the transient package,
    // so a unique name is derived from it.
    UWorld* World = NewObject<UWorld>(Outer, MakeUniqueObjectName(Outer, UWorld::StaticClass(), BaseName));
    if (!World)
    {
        UE_LOG(LogWorld, Error, TEXT("CreateWorld: the world object could not be made."));
        return nullptr;
    }
    World->WorldType = InWorldType;
    World->OwningGameInstance = InOwningGameInstance;
    World->PersistentLevel = NewObject<ULevel>(World, FName(TEXT("PersistentLevel")));
    World->PersistentLevel->OwningWorld = World;
    World->Levels.Add(World->PersistentLevel);
    if (bInformEngineOfWorld && InOwningGameInstance)
    {
        InOwningGameInstance->SetCurrentWorld(World);
        // The viewport follows only if it belongs to the same game instance, so a world made for
        // another instance does not replace what it shows.
        if (GEngine && GEngine->GameViewport && GEngine->GameViewport->GetGameInstance() == InOwningGameInstance)
        {
            GEngine->GameViewport->SetWorld(World);
        }
    }
    return World;
}

// Tears down in stages: actors end play, then lose their components, then the lists are emptied
// and the game instance and viewport let go of the world. A repeated call does nothing.
void UWorld::DestroyWorld(bool bInformEngineOfWorld)
{
    if (bDestroyed)
    {
        return;
    }
    // Tick goes on using the level and timers after an actor returns, so teardown is refused.
    // bDestroyed is still unset here, and a later call can succeed.
    if (bInTick)
    {
        UE_LOG(LogWorld, Error, TEXT("DestroyWorld: %s is ticking; it cannot be torn down now."), *GetName());
        return;
    }
    // Set before any EndPlay runs, so spawns requested from one are refused and a nested
    // DestroyWorld returns at once.
    bDestroyed = true;

    ULevel* Level = PersistentLevel;
    if (Level)
    {
        // A full pass of its own, so that an actor's EndPlay can still use the others before the
        // next pass unregisters components and marks objects as garbage.
        for (int32 Index = 0; Index < Level->Actors.Num(); ++Index)
        {
            if (AActor* Actor = Level->Actors[Index])
            {
                Actor->RouteEndPlay(EEndPlayReason::LevelTransition);
            }
        }
        for (int32 Index = 0; Index < Level->Actors.Num(); ++Index)
        {
            if (AActor* Actor = Level->Actors[Index])
            {
                Actor->UnregisterAllComponents();
                for (UActorComponent* Component : Actor->GetOwnedComponents())
                {
                    if (Component)
                    {
                        Component->MarkAsGarbage();
                    }
                }
                Actor->MarkAsGarbage();
            }
        }
        Level->Actors.Empty();
        Level->MarkAsGarbage();
    }
    PlayerControllerList.Empty();
    Primitives.Empty();
    AuthorityGameMode = nullptr;

    // Compared first because the instance may already have moved on to a newer world, which must
    // stay set.
    if (bInformEngineOfWorld && OwningGameInstance && OwningGameInstance->GetWorld() == this)
    {
        OwningGameInstance->SetCurrentWorld(nullptr);
    }
    if (GEngine && GEngine->GameViewport && GEngine->GameViewport->GetWorld() == this)
    {
        GEngine->GameViewport->SetWorld(nullptr);
    }
    MarkAsGarbage();
}

// Creates an actor in the given or persistent level and returns nullptr, after a warning, for a
// bad transform, class or world. A missing location or rotation means zero.
AActor* UWorld::SpawnActor(UClass* Class, const FVector* Location, const FRotator* Rotation,
                           const FActorSpawnParameters& SpawnParameters)
{
    const FRotator SpawnRotation = Rotation ? *Rotation : FRotator(0.0, 0.0, 0.0);
    const FVector SpawnLocation = Location ? *Location : FVector(0.0, 0.0, 0.0);
    if (!IsFiniteVector(SpawnLocation) || !FMath::IsFinite(SpawnRotation.Pitch) ||
        !FMath::IsFinite(SpawnRotation.Yaw) || !FMath::IsFinite(SpawnRotation.Roll))
    {
        UE_LOG(LogWorld, Warning, TEXT("SpawnActor: the spawn transform is not finite; nothing spawned."));
        return nullptr;
    }
    const FTransform SpawnTransform(SpawnRotation, SpawnLocation);
    if (!Class || !Class->IsChildOf(AActor::StaticClass()))
    {
        UE_LOG(LogWorld, Warning, TEXT("SpawnActor: %s is not an actor class; nothing spawned."),
               Class ? *Class->GetName() : TEXT("null"));
        return nullptr;
    }
    if (bDestroyed || !PersistentLevel)
    {
        UE_LOG(LogWorld, Warning, TEXT("SpawnActor: world %s is torn down; %s not spawned."), *GetName(),
               *Class->GetName());
        return nullptr;
    }
    ULevel* Level = SpawnParameters.OverrideLevel ? SpawnParameters.OverrideLevel : PersistentLevel.Get();
    AActor* Actor = NewObject<AActor>(Level, Class, SpawnParameters.Name);
    if (!Actor)
    {
        return nullptr;
    }
    Level->AddActor(Actor);
    // The rotation pointer is passed only if the caller gave one, so the actor can tell an absent
    // rotation from a zero one.
    Actor->PostSpawnInitialize(SpawnTransform, SpawnParameters.Owner, SpawnParameters.Instigator,
                               Rotation ? &SpawnRotation : nullptr);
    // Initialization can destroy the actor, and the caller must not be handed one on its way out.
    if (Actor->IsActorBeingDestroyed())
    {
        return nullptr;
    }
    // Before play begins, an actor in the persistent level waits for the pass in BeginPlay
    // instead.
    if (bBegunPlay)
    {
        Actor->DispatchBeginPlay();
    }
    return Actor;
}

AActor* UWorld::SpawnActor(UClass* Class, const FTransform* Transform, const FActorSpawnParameters& SpawnParameters)
{
    if (!Transform)
    {
        return SpawnActor(Class, static_cast<const FVector*>(nullptr), nullptr, SpawnParameters);
    }
    const FVector Location = Transform->GetTranslation();
    const FRotator Rotation = Transform->Rotator();
    AActor* Actor = SpawnActor(Class, &Location, &Rotation, SpawnParameters);
    // The spawn above takes no scale, so it is applied here on top of the actor's own: an actor
    // scale of 2 and a transform scale of 3 give 6. The zero tolerance skips only an exact scale
    // of one.
    if (Actor && !Transform->GetScale3D().Equals(FVector(1.0, 1.0, 1.0), 0.0))
    {
        Actor->SetActorScale3D(Actor->GetActorScale3D() * Transform->GetScale3D());
    }
    return Actor;
}

bool UWorld::DestroyActor(AActor* Actor, bool bNetForce, bool bShouldModifyLevel)
{
    if (!Actor)
    {
        return false;
    }
    if (Actor->GetWorld() != this)
    {
        UE_LOG(LogWorld, Warning, TEXT("DestroyActor: %s is not in world %s."), *Actor->GetName(), *GetName());
        return false;
    }
    return Actor->Destroy(bNetForce, bShouldModifyLevel);
}

void UWorld::BeginPlay()
{
    if (bBegunPlay || bDestroyed)
    {
        return;
    }
    // SpawnActor reads this flag, so it has to be set before the first actor runs its BeginPlay.
    // The count below is read anew each round because the list can grow meanwhile.
    bBegunPlay = true;
    // Actors spawned by a BeginPlay are begun by their spawn and skipped here.
    for (int32 Index = 0; Index < PersistentLevel->Actors.Num(); ++Index)
    {
        if (AActor* Actor = PersistentLevel->Actors[Index])
        {
            Actor->DispatchBeginPlay();
        }
    }
}

void UWorld::Tick(ELevelTick TickType, float DeltaSeconds)
{
    if (bDestroyed)
    {
        return;
    }
    // A NaN or negative step would spoil the running clocks, NaN for good. With 0 the frame still
    // runs but no time passes.
    if (!FMath::IsFinite(DeltaSeconds) || DeltaSeconds < 0.0f)
    {
        UE_LOG(LogWorld, Warning, TEXT("Tick: frame time %f is not a non-negative number; taken as 0."),
               static_cast<double>(DeltaSeconds));
        DeltaSeconds = 0.0f;
    }
    // Makes DestroyWorld refuse until the loops and timers below are done.
    bInTick = true;
    DeltaTimeSeconds = DeltaSeconds;
    TimeSeconds += DeltaSeconds;
    RealTimeSeconds += DeltaSeconds;
    UnpausedTimeSeconds += DeltaSeconds;

    // Before BeginPlay, or with LEVELTICK_TimeOnly, clocks and timers still move but no actor
    // ticks.
    if (bBegunPlay && TickType != LEVELTICK_TimeOnly)
    {
        TickPlayerControllers(DeltaSeconds, TickType);
        TickActors(DeltaSeconds, TickType);
    }
    TimerManager->Tick(DeltaSeconds);
    bInTick = false;
    if (PersistentLevel)
    {
        // Left until the end because TickActors walks the list by index.
        PersistentLevel->CompactActors();
    }
}

void UWorld::TickPlayerControllers(float DeltaSeconds, ELevelTick TickType)
{
    const int32 NumControllers = PlayerControllerList.Num();
    // The count is fixed at the start, so a controller added during the pass waits for the next
    // frame; the second test covers a list that shrinks meanwhile.
    for (int32 Index = 0; Index < NumControllers && Index < PlayerControllerList.Num(); ++Index)
    {
        if (APlayerController* Controller = PlayerControllerList[Index].Get())
        {
            Controller->TickActorAndComponents(DeltaSeconds, TickType);
        }
    }
}

void UWorld::TickActors(float DeltaSeconds, ELevelTick TickType)
{
    ULevel* Level = PersistentLevel;
    const int32 NumActors = Level->Actors.Num();
    // Same rule as for controllers: with 5 actors at the start, a sixth spawned by one of them
    // first ticks next frame.
    for (int32 Index = 0; Index < NumActors && Index < Level->Actors.Num() && !bDestroyed; ++Index)
    {
        AActor* Actor = Level->Actors[Index];
        // Player controllers are ticked from PlayerControllerList and would otherwise tick twice,
        // so one has to be in that list to tick at all.
        if (!Actor || Actor->IsActorBeingDestroyed() || Actor->IsA<APlayerController>())
        {
            continue;
        }
        Actor->TickActorAndComponents(DeltaSeconds, TickType);
    }
}

FTimerManager& UWorld::GetTimerManager() const
{
    return *TimerManager;
}

UGameViewportClient* UWorld::GetGameViewport() const
{
    if (!GEngine || !GEngine->GameViewport)
    {
        return nullptr;
    }
    UGameViewportClient* Viewport = GEngine->GameViewport;
    return Viewport->GetWorld() == this ? Viewport : nullptr;
}

APlayerController* UWorld::GetFirstPlayerController() const
{
    // The list holds weak pointers, so dead controllers are stepped over and the earliest added
    // live one is returned.
    for (const TWeakObjectPtr<APlayerController>& Controller : PlayerControllerList)
    {
        if (APlayerController* PC = Controller.Get())
        {
            return PC;
        }
    }
    return nullptr;
}

ULocalPlayer* UWorld::GetFirstLocalPlayerFromController() const
{
    for (const TWeakObjectPtr<APlayerController>& Controller : PlayerControllerList)
    {
        APlayerController* PC = Controller.Get();
        // Controllers without a local player are passed over, so the result may belong to a later
        // controller than GetFirstPlayerController returns.
        if (ULocalPlayer* LocalPlayer = PC ? PC->GetLocalPlayer() : nullptr)
        {
            return LocalPlayer;
        }
    }
    return nullptr;
}

// Keeps player controllers only and ignores other kinds without a message. An entry must occur
// once, as TickPlayerControllers would tick a duplicate twice.
void UWorld::AddController(AController* Controller)
{
    if (APlayerController* PC = Cast<APlayerController>(Controller))
    {
        for (const TWeakObjectPtr<APlayerController>& Existing : PlayerControllerList)
        {
            if (Existing.Get() == PC)
            {
                return;
            }
        }
        PlayerControllerList.Add(PC);
    }
}

void UWorld::RemoveController(AController* Controller)
{
    if (APlayerController* PC = Cast<APlayerController>(Controller))
    {
        // Entries whose controller has died are swept out on the same pass.
        PlayerControllerList.RemoveAll([PC](const TWeakObjectPtr<APlayerController>& Entry)
                                       { return Entry.Get() == PC || !Entry.IsValid(); });
    }
}

void UWorld::RegisterPrimitive(UPrimitiveComponent* Primitive)
{
    if (Primitive && !Primitives.Contains(Primitive))
    {
        Primitives.Add(Primitive);
    }
}

void UWorld::UnregisterPrimitive(UPrimitiveComponent* Primitive)
{
    Primitives.Remove(Primitive);
}

void UWorld::NotifyActorAdded(AActor* Actor) {}

void UWorld::NotifyActorRemoved(AActor* Actor) {}

bool UWorld::SweepSingleByChannel(FHitResult& OutHit, const FVector& Start, const FVector& End, const FQuat& Rot,
                                  ECollisionChannel TraceChannel, const FCollisionShape& CollisionShape,
                                  const FCollisionQueryParams& Params,
                                  const FCollisionResponseParams& ResponseParam) const
{
    if (!IsFiniteVector(Start) || !IsFiniteVector(End) || TraceChannel < 0 || TraceChannel >= NumCollisionChannels)
    {
        UE_LOG(LogWorld, Warning, TEXT("SweepSingleByChannel: bad query (non-finite ends or channel %d); no hit."),
               static_cast<int32>(TraceChannel));
        OutHit.Reset(1.0f, false);
        return false;
    }
    auto Accept = [&](const UPrimitiveComponent* Primitive)
    {
        // Both sides must agree: the primitive blocks the trace channel, and the query's responses
        // block the primitive's object type.
        return !Params.IsIgnored(Primitive) && !Params.IsIgnored(Primitive->GetOwner()) &&
               Primitive->GetCollisionResponseToChannel(TraceChannel) == ECR_Block &&
               ResponseParam.CollisionResponse.GetResponse(Primitive->GetCollisionObjectType()) == ECR_Block;
    };
    // With bFindInitialOverlaps off, shapes the sweep starts inside are passed over and a hit
    // farther on can win.
    auto Reject = [&](const FCollisionSweepHit& Sweep)
    { return Sweep.bStartPenetrating && !Params.bFindInitialOverlaps; };
    return SweepPrimitives(Primitives, OutHit, Start, End, Rot, CollisionShape, Accept, Reject);
}

bool UWorld::SweepTestByChannel(const FVector& Start, const FVector& End, const FQuat& Rot,
                                ECollisionChannel TraceChannel, const FCollisionShape& CollisionShape,
                                const FCollisionQueryParams& Params,
                                const FCollisionResponseParams& ResponseParam) const
{
    FHitResult Hit;
    return SweepSingleByChannel(Hit, Start, End, Rot, TraceChannel, CollisionShape, Params, ResponseParam);
}

bool UWorld::LineTraceSingleByChannel(FHitResult& OutHit, const FVector& Start, const FVector& End,
                                      ECollisionChannel TraceChannel, const FCollisionQueryParams& Params,
                                      const FCollisionResponseParams& ResponseParam) const
{
    // A trace is a sweep of the line shape, so it shares the checks and filters above.
    return SweepSingleByChannel(OutHit, Start, End, FQuat::Identity, TraceChannel, FCollisionShape::LineShape, Params,
                                ResponseParam);
}

bool UWorld::LineTraceTestByChannel(const FVector& Start, const FVector& End, ECollisionChannel TraceChannel,
                                    const FCollisionQueryParams& Params,
                                    const FCollisionResponseParams& ResponseParam) const
{
    FHitResult Hit;
    return LineTraceSingleByChannel(Hit, Start, End, TraceChannel, Params, ResponseParam);
}

bool UWorld::OverlapAnyTestByChannel(const FVector& Pos, const FQuat& Rot, ECollisionChannel TraceChannel,
                                     const FCollisionShape& CollisionShape, const FCollisionQueryParams& Params,
                                     const FCollisionResponseParams& ResponseParam) const
{
    if (!IsFiniteVector(Pos) || TraceChannel < 0 || TraceChannel >= NumCollisionChannels)
    {
        UE_LOG(LogWorld, Warning, TEXT("OverlapAnyTestByChannel: bad query (position or channel %d); no overlap."),
               static_cast<int32>(TraceChannel));
        return false;
    }
    TArray<FCollisionGeometry>& Geometry = ScratchGeometry();
    for (int32 Index = 0; Index < Primitives.Num(); ++Index)
    {
        UPrimitiveComponent* Primitive = Primitives[Index];
        // Unlike the sweep, an overlap needs only that neither side ignores the other, so a pair
        // that would overlap without blocking counts too.
        if (!IsQueryCandidate(Primitive) || Params.IsIgnored(Primitive) || Params.IsIgnored(Primitive->GetOwner()) ||
            Primitive->GetCollisionResponseToChannel(TraceChannel) == ECR_Ignore ||
            ResponseParam.CollisionResponse.GetResponse(Primitive->GetCollisionObjectType()) == ECR_Ignore)
        {
            continue;
        }
        Geometry.Reset();
        Primitive->GetCollisionGeometry(Geometry);
        for (const FCollisionGeometry& Piece : Geometry)
        {
            if (CollisionSweep::OverlapShape(Pos, Rot, CollisionShape, Piece))
            {
                return true;
            }
        }
    }
    return false;
}

// Sweeps a component's own shape with its own channel and responses. The component is not its own
// obstacle, and primitives owned by IgnoreActor are left out.
bool UWorld::ComponentSweepSingle(FHitResult& OutHit, const UPrimitiveComponent* MovingComponent, const FVector& Start,
                                  const FVector& End, const FQuat& Rot, const AActor* IgnoreActor) const
{
    if (!MovingComponent || !IsFiniteVector(Start) || !IsFiniteVector(End))
    {
        UE_LOG(LogWorld, Warning, TEXT("ComponentSweepSingle: bad sweep (no component or non-finite ends)."));
        OutHit.Reset(1.0f, false);
        return false;
    }
    const FCollisionShape Shape = MovingComponent->GetCollisionShape();
    const ECollisionChannel MovingType = MovingComponent->GetCollisionObjectType();
    const FCollisionResponseContainer& MovingResponses = MovingComponent->GetCollisionResponseToChannels();
    // Its sign against a hit normal decides in Reject. With normal (0, 0, 1) a move of (0, 0, 5)
    // gives 5 and may leave the shape, (0, 0, -5) gives -5 and stays blocked, and a sideways or
    // zero move gives 0 and is blocked as well.
    const FVector Delta = End - Start;
    auto Accept = [&](const UPrimitiveComponent* Primitive)
    {
        // Without the null test, a null IgnoreActor would match primitives that have no owner and
        // drop them.
        return Primitive != MovingComponent && (!IgnoreActor || Primitive->GetOwner() != IgnoreActor) &&
               Primitive->BlocksWith(MovingType, MovingResponses);
    };
    // A move that leads out of a shape it starts in is not blocked by that shape.
    auto Reject = [&](const FCollisionSweepHit& Sweep)
    { return Sweep.bStartPenetrating && FVector::DotProduct(Delta, Sweep.Normal) > 0.0; };
    return SweepPrimitives(Primitives, OutHit, Start, End, Rot, Shape, Accept, Reject);
}
