/*
 * Implements the base actor: its life from spawn to destruction, its owned components, and its
 * place in the world. An actor stores no transform; position, rotation, scale and attachment are
 * read from and written to RootComponent, with neutral values when there is none.
 * PostSpawnInitialize places and registers the actor, DispatchBeginPlay starts play,
 * TickActorAndComponents runs each frame, and RouteEndPlay or Destroy ends it. The flags for
 * begun, end-routed and being destroyed are shared by these steps and keep each from running twice
 * or out of order. OwnedComponents is walked by index wherever a callback may change it.
 */
#include "GameFramework/Actor.h"
#include "Components/ActorComponent.h"
#include "Components/SceneComponent.h"
#include "Engine/GameInstance.h"
#include "Engine/Level.h"
#include "Engine/World.h"

namespace
{
    // Moves of an actor go to its root; without one there is nothing to move, and a
    // caller's hit result must not keep a stale hit.
    bool HasRootToMove(const USceneComponent* Root, FHitResult* OutSweepHitResult)
    {
        if (!Root && OutSweepHitResult)
        {
            *OutSweepHitResult = FHitResult();
        }
        return Root != nullptr;
    }
}

DEFINE_LOG_CATEGORY_STATIC(LogActor, Log, All);

// Ticking is off by default. A subclass that wants Tick has to set bCanEverTick before
// PostSpawnInitialize runs, since the tick function is registered there only if the flag is
// already set.
AActor::AActor()
{
    PrimaryActorTick.Target = this;
    PrimaryActorTick.bCanEverTick = false;
    PrimaryActorTick.bStartWithTickEnabled = true;
    PrimaryActorTick.TickGroup = TG_PrePhysics;
}

// The world is found through the level in the outer chain and is not stored, so an actor outside a
// level gets null, and callers here treat that as not being in play.
UWorld* AActor::GetWorld() const
{
    const ULevel* Level = GetLevel();
    return Level ? Level->OwningWorld : nullptr;
}

ULevel* AActor::GetLevel() const
{
    return GetTypedOuter<ULevel>();
}

UGameInstance* AActor::GetGameInstance() const
{
    const UWorld* World = GetWorld();
    return World ? World->GetGameInstance() : nullptr;
}

void AActor::PostInitializeComponents()
{
    bActorInitialized = true;
}

void AActor::BeginPlay()
{
    // Components added during a component's BeginPlay are begun too (by index).
    for (int32 Index = 0; Index < OwnedComponents.Num(); ++Index)
    {
        UActorComponent* Component = OwnedComponents[Index];
        // The HasBegunPlay check lets a component that was already started on its own pass through
        // without a second begin.
        if (Component && Component->IsRegistered() && !Component->HasBegunPlay())
        {
            Component->DispatchBeginPlay();
        }
    }
}

// Unlike BeginPlay, this does not filter on registration or begun state; each non-null component
// is told and given the same reason.
void AActor::EndPlay(const EEndPlayReason::Type EndPlayReason)
{
    for (int32 Index = 0; Index < OwnedComponents.Num(); ++Index)
    {
        if (UActorComponent* Component = OwnedComponents[Index])
        {
            Component->DispatchEndPlay(EndPlayReason);
        }
    }
}

void AActor::Tick(float DeltaSeconds) {}

void AActor::TickActor(float DeltaTime, ELevelTick TickType, FActorTickFunction& ThisTickFunction)
{
    if (!bActorIsBeingDestroyed)
    {
        Tick(DeltaTime);
    }
}

// The actor ticks before its components, so they see what its Tick has just changed. Nothing ticks
// before DispatchBeginPlay or once destruction has started.
void AActor::TickActorAndComponents(float DeltaSeconds, ELevelTick TickType)
{
    if (bActorIsBeingDestroyed || !bActorHasBegunPlay)
    {
        return;
    }
    // AdvanceInterval receives ActorDelta to fill in, so the actor's step can differ from the
    // frame's. Components are still passed the plain DeltaSeconds below.
    float ActorDelta = DeltaSeconds;
    if (PrimaryActorTick.ShouldTick() && PrimaryActorTick.AdvanceInterval(DeltaSeconds, ActorDelta))
    {
        TickActor(ActorDelta, TickType, PrimaryActorTick);
    }
    // Components added this frame (by index past the count) start next frame.
    const int32 NumComponents = OwnedComponents.Num();
    // Three limits guard the loop: the count taken up front, the current count in case a tick
    // removes components, and the destroy flag in case a tick destroys the actor. With 3
    // components, one added while index 0 ticks lands at index 3 and is not reached. The count is
    // taken after the actor's own tick, so additions made there are included.
    for (int32 Index = 0; Index < NumComponents && Index < OwnedComponents.Num() && !bActorIsBeingDestroyed; ++Index)
    {
        UActorComponent* Component = OwnedComponents[Index];
        if (Component && Component->HasBegunPlay())
        {
            Component->ConditionalTickComponent(DeltaSeconds, TickType);
        }
    }
}

// Order matters here: owner and instigator are set first so later hooks can read them, then the
// root is placed, components are registered, and only then do the construction and initialization
// hooks run. Play does not begin here; that waits for DispatchBeginPlay.
void AActor::PostSpawnInitialize(const FTransform& SpawnTransform, AActor* InOwner, APawn* InInstigator,
                                 const FRotator* SpawnRotation)
{
    SetOwner(InOwner);
    Instigator = InInstigator;
    if (PrimaryActorTick.bCanEverTick)
    {
        PrimaryActorTick.RegisterTickFunction();
    }

    if (RootComponent)
    {
        // The spawn scale multiplies the root's own scale, while rotation and translation replace
        // the root's. A root scaled 2 and spawned at scale 3 ends at 6.
        const FVector Scale = RootComponent->GetRelativeScale3D() * SpawnTransform.GetScale3D();
        RootComponent->SetWorldTransform(
            FTransform(SpawnTransform.GetRotation(), SpawnTransform.GetTranslation(), Scale));
        // The rotator the spawn was asked for, not one read back from a quaternion.
        if (SpawnRotation && !RootComponent->GetAttachParent())
        {
            RootComponent->SetRelativeRotation(*SpawnRotation);
        }
    }
    // Registration follows placement, so components enter the world at the spawn transform and not
    // at their defaults.
    RegisterAllComponents();

    OnConstruction(GetActorTransform());
    PreInitializeComponents();
    PostInitializeComponents();
    // Set again after the virtual call, so the flag holds even if an override of
    // PostInitializeComponents does not call the base.
    bActorInitialized = true;
}

// Does nothing if play has already begun, destruction has started or there is no world, so callers
// may call it repeatedly.
void AActor::DispatchBeginPlay()
{
    if (bActorHasBegunPlay || bActorIsBeingDestroyed || !GetWorld())
    {
        return;
    }
    // Set before BeginPlay so that a nested dispatch from inside it returns at once. Clearing
    // bHasRoutedEndPlay rearms RouteEndPlay for this new stretch of play.
    bActorHasBegunPlay = true;
    bHasRoutedEndPlay = false;
    BeginPlay();
}

// Pairs one EndPlay with each begun play; an actor that never began gets none.
void AActor::RouteEndPlay(EEndPlayReason::Type EndPlayReason)
{
    if (bActorHasBegunPlay && !bHasRoutedEndPlay)
    {
        // Marked before the call so that an EndPlay which leads back here, for example by calling
        // Destroy, does not run twice. bActorHasBegunPlay is cleared only afterwards, so EndPlay
        // code still sees the actor as begun.
        bHasRoutedEndPlay = true;
        EndPlay(EndPlayReason);
        bActorHasBegunPlay = false;
    }
}

// Returns true when the actor is destroyed or already on its way, and false only when it has no
// world, in which case nothing has been changed.
bool AActor::Destroy(bool bNetForce, bool bShouldModifyLevel)
{
    if (bActorIsBeingDestroyed)
    {
        return true;
    }
    UWorld* World = GetWorld();
    if (!World)
    {
        UE_LOG(LogActor, Warning, TEXT("Destroy: %s is not in a world; not destroyed."), *GetName());
        return false;
    }
    // Raised before any callback, so a Destroy call made from EndPlay or Destroyed returns true at
    // the top and the teardown below runs once.
    bActorIsBeingDestroyed = true;
    RouteEndPlay(EEndPlayReason::Destroyed);
    Destroyed();

    // Children actors stay where they are in the world.
    UnregisterAllComponents();
    // A second pass, so that every component has been unregistered before the first one is told it
    // is destroyed.
    for (int32 Index = 0; Index < OwnedComponents.Num(); ++Index)
    {
        if (UActorComponent* Component = OwnedComponents[Index])
        {
            Component->OnComponentDestroyed(true);
            Component->MarkAsGarbage();
        }
    }
    // The level is looked up through the outer chain while the actor is still intact; marking the
    // actor as garbage comes last.
    if (ULevel* Level = GetLevel())
    {
        Level->RemoveActor(this);
    }
    MarkAsGarbage();
    return true;
}

FVector AActor::GetActorLocation() const
{
    return RootComponent ? RootComponent->GetComponentLocation() : FVector(0.0, 0.0, 0.0);
}

FRotator AActor::GetActorRotation() const
{
    return RootComponent ? RootComponent->GetComponentRotation() : FRotator(0.0, 0.0, 0.0);
}

FQuat AActor::GetActorQuat() const
{
    return RootComponent ? RootComponent->GetComponentQuat() : FQuat::Identity;
}

FVector AActor::GetActorScale3D() const
{
    // Without a root the neutral scale is one, not zero, so multiplying by it changes nothing.
    return RootComponent ? RootComponent->GetComponentScale() : FVector(1.0, 1.0, 1.0);
}

FTransform AActor::GetActorTransform() const
{
    return RootComponent ? RootComponent->GetComponentTransform() : FTransform();
}

// Returns a reference, so the fallback must outlive the call; a static identity serves all actors
// without a root.
const FTransform& AActor::ActorToWorld() const
{
    static const FTransform Identity;
    return RootComponent ? RootComponent->GetComponentTransform() : Identity;
}

FVector AActor::GetActorForwardVector() const
{
    return RootComponent ? RootComponent->GetForwardVector() : FVector(1.0, 0.0, 0.0);
}

FVector AActor::GetActorRightVector() const
{
    return RootComponent ? RootComponent->GetRightVector() : FVector(0.0, 1.0, 0.0);
}

FVector AActor::GetActorUpVector() const
{
    return RootComponent ? RootComponent->GetUpVector() : FVector(0.0, 0.0, 1.0);
}

bool AActor::SetActorLocation(const FVector& NewLocation, bool bSweep, FHitResult* OutSweepHitResult,
                              ETeleportType Teleport)
{
    if (!HasRootToMove(RootComponent, OutSweepHitResult))
    {
        return false;
    }
    // The root is moved by a difference, not to a target: from X 40 to X 100 the delta is 60. The
    // current rotation is passed along unchanged, and the result is whatever MoveComponent
    // reports.
    const FVector Delta = NewLocation - GetActorLocation();
    return RootComponent->MoveComponent(Delta, GetActorQuat(), bSweep, OutSweepHitResult, MOVECOMP_NoFlags, Teleport);
}

// True means only that there was a root to turn; the outcome of the move itself is not reported.
bool AActor::SetActorRotation(FRotator NewRotation, ETeleportType Teleport)
{
    if (!RootComponent)
    {
        return false;
    }
    RootComponent->SetWorldRotation(NewRotation, false, nullptr, Teleport);
    return true;
}

bool AActor::SetActorRotation(const FQuat& NewRotation, ETeleportType Teleport)
{
    if (!RootComponent)
    {
        return false;
    }
    RootComponent->SetWorldRotation(NewRotation, false, nullptr, Teleport);
    return true;
}

bool AActor::SetActorLocationAndRotation(FVector NewLocation, FRotator NewRotation, bool bSweep,
                                         FHitResult* OutSweepHitResult, ETeleportType Teleport)
{
    if (!HasRootToMove(RootComponent, OutSweepHitResult))
    {
        return false;
    }
    RootComponent->SetWorldLocationAndRotation(NewLocation, NewRotation, bSweep, OutSweepHitResult, Teleport);
    // False here needs both a hit result from the caller and a sweep that began inside something.
    // Without a hit result the answer is true even if a sweep stopped short, so true does not
    // prove that the target was reached.
    return !(OutSweepHitResult && OutSweepHitResult->bStartPenetrating);
}

bool AActor::SetActorLocationAndRotation(FVector NewLocation, const FQuat& NewRotation, bool bSweep,
                                         FHitResult* OutSweepHitResult, ETeleportType Teleport)
{
    if (!HasRootToMove(RootComponent, OutSweepHitResult))
    {
        return false;
    }
    RootComponent->SetWorldLocationAndRotation(NewLocation, NewRotation, bSweep, OutSweepHitResult, Teleport);
    return !(OutSweepHitResult && OutSweepHitResult->bStartPenetrating);
}

bool AActor::SetActorTransform(const FTransform& NewTransform, bool bSweep, FHitResult* OutSweepHitResult,
                               ETeleportType Teleport)
{
    if (!HasRootToMove(RootComponent, OutSweepHitResult))
    {
        return false;
    }
    RootComponent->SetWorldTransform(NewTransform, bSweep, OutSweepHitResult, Teleport);
    // Reports only that a root existed; a caller that sweeps has to read the hit result to learn
    // whether the move was blocked.
    return true;
}

void AActor::SetActorScale3D(FVector NewScale3D)
{
    if (RootComponent)
    {
        RootComponent->SetWorldScale3D(NewScale3D);
    }
}

// The value is relative to whatever the root is attached to, so for an unattached root it acts as
// a world location.
void AActor::SetActorRelativeLocation(FVector NewRelativeLocation, bool bSweep, FHitResult* OutSweepHitResult,
                                      ETeleportType Teleport)
{
    if (HasRootToMove(RootComponent, OutSweepHitResult))
    {
        RootComponent->SetRelativeLocation(NewRelativeLocation, bSweep, OutSweepHitResult, Teleport);
    }
}

void AActor::SetActorRelativeRotation(FRotator NewRelativeRotation, bool bSweep, FHitResult* OutSweepHitResult,
                                      ETeleportType Teleport)
{
    if (HasRootToMove(RootComponent, OutSweepHitResult))
    {
        RootComponent->SetRelativeRotation(NewRelativeRotation, bSweep, OutSweepHitResult, Teleport);
    }
}

void AActor::AddActorWorldOffset(FVector DeltaLocation, bool bSweep, FHitResult* OutSweepHitResult,
                                 ETeleportType Teleport)
{
    if (HasRootToMove(RootComponent, OutSweepHitResult))
    {
        RootComponent->AddWorldOffset(DeltaLocation, bSweep, OutSweepHitResult, Teleport);
    }
}

void AActor::AddActorWorldRotation(FRotator DeltaRotation, bool bSweep, FHitResult* OutSweepHitResult,
                                   ETeleportType Teleport)
{
    // Converts and hands over to the quaternion overload, which makes the root check and resets
    // the hit result.
    AddActorWorldRotation(DeltaRotation.Quaternion(), bSweep, OutSweepHitResult, Teleport);
}

void AActor::AddActorWorldRotation(const FQuat& DeltaRotation, bool bSweep, FHitResult* OutSweepHitResult,
                                   ETeleportType Teleport)
{
    if (HasRootToMove(RootComponent, OutSweepHitResult))
    {
        RootComponent->AddWorldRotation(DeltaRotation, bSweep, OutSweepHitResult, Teleport);
    }
}

void AActor::AddActorLocalOffset(FVector DeltaLocation, bool bSweep, FHitResult* OutSweepHitResult,
                                 ETeleportType Teleport)
{
    if (HasRootToMove(RootComponent, OutSweepHitResult))
    {
        // The offset follows the actor's own axes. With a yaw of 90, an offset of (100, 0, 0)
        // moves it along world Y, where AddActorWorldOffset would move it along world X.
        RootComponent->AddLocalOffset(DeltaLocation, bSweep, OutSweepHitResult, Teleport);
    }
}

void AActor::AddActorLocalRotation(FRotator DeltaRotation, bool bSweep, FHitResult* OutSweepHitResult,
                                   ETeleportType Teleport)
{
    if (HasRootToMove(RootComponent, OutSweepHitResult))
    {
        RootComponent->AddLocalRotation(DeltaRotation, bSweep, OutSweepHitResult, Teleport);
    }
}

FVector AActor::GetVelocity() const
{
    return RootComponent ? RootComponent->GetComponentVelocity() : FVector(0.0, 0.0, 0.0);
}

// Attaching an actor means attaching its root. A missing root or parent is logged and returns
// false, leaving any present attachment as it is.
bool AActor::AttachToComponent(USceneComponent* Parent, const FAttachmentTransformRules& AttachmentRules,
                               FName SocketName)
{
    if (!RootComponent)
    {
        UE_LOG(LogActor, Warning, TEXT("AttachToComponent: %s has no root component to attach."), *GetName());
        return false;
    }
    if (!Parent)
    {
        UE_LOG(LogActor, Warning, TEXT("AttachToComponent: %s was given no parent."), *GetName());
        return false;
    }
    return RootComponent->AttachToComponent(Parent, AttachmentRules, SocketName);
}

bool AActor::AttachToActor(AActor* ParentActor, const FAttachmentTransformRules& AttachmentRules, FName SocketName)
{
    // The parent's root is the attachment point, so a parent actor without one cannot be attached
    // to.
    if (!ParentActor || !ParentActor->GetRootComponent())
    {
        UE_LOG(LogActor, Warning, TEXT("AttachToActor: %s was given no parent actor with a root component."),
               *GetName());
        return false;
    }
    return AttachToComponent(ParentActor->GetRootComponent(), AttachmentRules, SocketName);
}

void AActor::DetachFromActor(const FDetachmentTransformRules& DetachmentRules)
{
    if (RootComponent)
    {
        RootComponent->DetachFromComponent(DetachmentRules);
    }
}

// Gives the owner of the component the root hangs from, or null when the root is missing or
// unattached.
AActor* AActor::GetAttachParentActor() const
{
    const USceneComponent* Parent = RootComponent ? RootComponent->GetAttachParent() : nullptr;
    return Parent ? Parent->GetOwner() : nullptr;
}

FName AActor::GetAttachParentSocketName() const
{
    return RootComponent ? RootComponent->GetAttachSocketName() : NAME_None;
}

// Collects actors attached directly to any scene component of this actor, not just to the root,
// and does not descend into their own attachments. With bResetArray false, results are added to
// what the array already holds.
void AActor::GetAttachedActors(TArray<AActor*>& OutActors, bool bResetArray) const
{
    if (bResetArray)
    {
        OutActors.Reset();
    }
    for (UActorComponent* Component : OwnedComponents)
    {
        const USceneComponent* Scene = Cast<USceneComponent>(Component);
        if (!Scene)
        {
            continue;
        }
        for (USceneComponent* Child : Scene->GetAttachChildren())
        {
            AActor* ChildOwner = Child ? Child->GetOwner() : nullptr;
            // Children owned by this actor are its own component tree and are skipped. Contains
            // keeps entries unique: an actor with two components attached here is listed once, and
            // one already in the caller's array is not added again.
            if (ChildOwner && ChildOwner != this && !OutActors.Contains(ChildOwner))
            {
                OutActors.Add(ChildOwner);
            }
        }
    }
}

// Null is accepted and clears the root. Any other component must already have this actor as its
// owner, otherwise moving this actor would move another actor's component. Attachments between
// components are not changed.
bool AActor::SetRootComponent(USceneComponent* NewRootComponent)
{
    if (NewRootComponent && NewRootComponent->GetOwner() != this)
    {
        UE_LOG(LogActor, Warning, TEXT("SetRootComponent: %s does not own %s; root unchanged."), *GetName(),
               *NewRootComponent->GetName());
        return false;
    }
    RootComponent = NewRootComponent;
    return true;
}

void AActor::GetComponents(TArray<UActorComponent*>& OutComponents, bool bIncludeFromChildActors) const
{
    OutComponents.Reset();
    for (UActorComponent* Component : OwnedComponents)
    {
        if (Component)
        {
            OutComponents.Add(Component);
        }
    }
}

// Returns the first match in the order of OwnedComponents; IsA also accepts subclasses of the
// class asked for.
UActorComponent* AActor::FindComponentByClass(const TSubclassOf<UActorComponent> ComponentClass) const
{
    UClass* Class = ComponentClass.Get();
    if (!Class)
    {
        return nullptr;
    }
    for (UActorComponent* Component : OwnedComponents)
    {
        if (Component && Component->IsA(Class))
        {
            return Component;
        }
    }
    return nullptr;
}

void AActor::AddOwnedComponent(UActorComponent* Component)
{
    // Null and repeated components are ignored, so each component is begun, ticked and ended
    // through a single entry.
    if (Component && !OwnedComponents.Contains(Component))
    {
        OwnedComponents.Add(Component);
    }
}

void AActor::RemoveOwnedComponent(UActorComponent* Component)
{
    OwnedComponents.Remove(Component);
    // The root must not outlive its entry in OwnedComponents, since the transform getters would go
    // on using a removed component. The actor then falls back to neutral values until a new root
    // is set.
    if (RootComponent == Component)
    {
        RootComponent = nullptr;
    }
}

// Without a world this quietly does nothing. It can be called again, because components that are
// already registered are skipped.
void AActor::RegisterAllComponents()
{
    UWorld* World = GetWorld();
    if (!World)
    {
        return;
    }
    if (RootComponent)
    {
        // The root's world transform is refreshed and the root registered ahead of the rest,
        // whatever its position in OwnedComponents.
        RootComponent->UpdateComponentToWorld();
        if (RootComponent->bAutoRegister && !RootComponent->IsRegistered())
        {
            RootComponent->RegisterComponentWithWorld(World);
        }
    }
    // Num() is read again on each pass, so components added at the end while another registers are
    // registered in the same call.
    for (int32 Index = 0; Index < OwnedComponents.Num(); ++Index)
    {
        UActorComponent* Component = OwnedComponents[Index];
        if (Component && Component->bAutoRegister && !Component->IsRegistered())
        {
            Component->RegisterComponentWithWorld(World);
        }
    }
}

void AActor::UnregisterAllComponents()
{
    for (int32 Index = 0; Index < OwnedComponents.Num(); ++Index)
    {
        if (UActorComponent* Component = OwnedComponents[Index])
        {
            Component->UnregisterComponent();
        }
    }
}

void AActor::SetOwner(AActor* NewOwner)
{
    // Walks up the proposed owner's chain to keep ownership free of loops, which would make this
    // very walk endless. If B owns A and B is then given owner A, the walk goes from A to B, finds
    // this actor and ignores the request. Null skips the walk and clears the owner.
    for (const AActor* Check = NewOwner; Check; Check = Check->Owner)
    {
        if (Check == this)
        {
            UE_LOG(LogActor, Warning, TEXT("SetOwner: making %s own itself through its owners; ignored."), *GetName());
            return;
        }
    }
    Owner = NewOwner;
}

void AActor::SetActorHiddenInGame(bool bNewHidden)
{
    bHidden = bNewHidden;
}

void AActor::SetActorTickEnabled(bool bEnabled)
{
    // An actor that cannot tick has no registered tick function to switch, and the class default
    // object is a template that does not tick.
    if (PrimaryActorTick.bCanEverTick && !HasAnyFlags(RF_ClassDefaultObject))
    {
        PrimaryActorTick.SetTickFunctionEnable(bEnabled);
    }
}

bool AActor::IsActorTickEnabled() const
{
    return PrimaryActorTick.IsTickFunctionEnabled();
}

float AActor::GetWorldDeltaSeconds() const
{
    const UWorld* World = GetWorld();
    return World ? World->GetDeltaSeconds() : 0.0f;
}
