/*
 * Takes a component through its life: it joins its owning actor, is registered with a world, may
 * be initialised, activated and begun, and is finally torn down by DestroyComponent. Boolean flags
 * record the stages reached, and the methods test them to skip repeated or untimely calls. The
 * base InitializeComponent, BeginPlay and their counterparts do nothing but update those flags, so
 * overrides should call Super.
 */
#include "Components/ActorComponent.h"
#include "Components/SceneComponent.h"
#include "Engine/World.h"
#include "GameFramework/Actor.h"

DEFINE_LOG_CATEGORY_STATIC(LogActorComponent, Log, All);

UActorComponent::UActorComponent()
{
    PrimaryComponentTick.Target = this;
    // Ticking is opt-in: while this is false, registration does not register the tick function and
    // Activate does not enable it.
    PrimaryComponentTick.bCanEverTick = false;
    PrimaryComponentTick.bStartWithTickEnabled = true;
}

void UActorComponent::PostInitProperties()
{
    Super::PostInitProperties();
    // The owner is the nearest AActor in the outer chain, or null if there is none. Class default
    // objects do not add themselves to an owner's list.
    OwnerPrivate = GetTypedOuter<AActor>();
    if (OwnerPrivate && !HasAnyFlags(RF_ClassDefaultObject))
    {
        OwnerPrivate->AddOwnedComponent(this);
    }
}

// The registered world takes precedence; an unregistered component falls back to its owner's
// world, and without an owner the result is null.
UWorld* UActorComponent::GetWorld() const
{
    if (WorldPrivate)
    {
        return WorldPrivate;
    }
    return OwnerPrivate ? OwnerPrivate->GetWorld() : nullptr;
}

void UActorComponent::RegisterComponent()
{
    UWorld* World = OwnerPrivate ? OwnerPrivate->GetWorld() : nullptr;
    if (!World)
    {
        UE_LOG(LogActorComponent, Warning, TEXT("RegisterComponent: %s has no owner in a world; not registered."),
               *GetName());
        return;
    }
    RegisterComponentWithWorld(World);
}

void UActorComponent::RegisterComponentWithWorld(UWorld* InWorld)
{
    if (bRegistered)
    {
        return;
    }
    if (!InWorld || !IsValid(this) || bIsBeingDestroyed)
    {
        UE_LOG(LogActorComponent, Warning, TEXT("RegisterComponentWithWorld: cannot register %s."), *GetName());
        return;
    }
    // Both are set before OnRegister so that an override can already use GetWorld, and a nested
    // registration call returns early.
    WorldPrivate = InWorld;
    bRegistered = true;
    OnRegister();

    // The flag survives UnregisterComponent, so registering again does not initialise a second
    // time.
    if (bWantsInitializeComponent && !bHasBeenInitialized)
    {
        InitializeComponent();
    }
    if (PrimaryComponentTick.bCanEverTick)
    {
        PrimaryComponentTick.RegisterTickFunction();
    }
    if (!bIsActive && ShouldActivate())
    {
        Activate(true);
    }
    // A component added to an actor that already plays begins play at once.
    if (OwnerPrivate && OwnerPrivate->HasActorBegunPlay() && !bHasBegunPlay)
    {
        DispatchBeginPlay();
    }
}

void UActorComponent::UnregisterComponent()
{
    if (!bRegistered)
    {
        return;
    }
    // Runs while WorldPrivate is still set, so overrides can reach the world they are leaving. The
    // initialised, active and begun-play flags are left alone here.
    OnUnregister();
    PrimaryComponentTick.UnRegisterTickFunction();
    bRegistered = false;
    WorldPrivate = nullptr;
}

void UActorComponent::OnRegister() {}

void UActorComponent::OnUnregister() {}

void UActorComponent::InitializeComponent()
{
    bHasBeenInitialized = true;
}

void UActorComponent::UninitializeComponent()
{
    bHasBeenInitialized = false;
}

void UActorComponent::OnComponentCreated() {}

void UActorComponent::OnComponentDestroyed(bool bDestroyingHierarchy) {}

void UActorComponent::BeginPlay()
{
    bHasBegunPlay = true;
}

void UActorComponent::EndPlay(const EEndPlayReason::Type EndPlayReason)
{
    bHasBegunPlay = false;
}

void UActorComponent::TickComponent(float DeltaTime, ELevelTick TickType, FActorComponentTickFunction* ThisTickFunction)
{
}

void UActorComponent::SetComponentTickEnabled(bool bEnabled)
{
    PrimaryComponentTick.SetTickFunctionEnable(bEnabled);
}

bool UActorComponent::IsComponentTickEnabled() const
{
    return PrimaryComponentTick.IsTickFunctionEnabled();
}

bool UActorComponent::ShouldActivate() const
{
    return bAutoActivate;
}

void UActorComponent::Activate(bool bReset)
{
    // With bReset the body runs even on an active component, which turns its tick back on if
    // SetComponentTickEnabled had switched it off.
    if (bReset || !bIsActive)
    {
        bIsActive = true;
        if (PrimaryComponentTick.bCanEverTick)
        {
            SetComponentTickEnabled(true);
        }
    }
}

void UActorComponent::Deactivate()
{
    if (bIsActive)
    {
        bIsActive = false;
        SetComponentTickEnabled(false);
    }
}

void UActorComponent::SetActive(bool bNewActive, bool bReset)
{
    if (bNewActive)
    {
        Activate(bReset);
    }
    else
    {
        Deactivate();
    }
}

void UActorComponent::DestroyComponent(bool bPromoteChildren)
{
    if (bIsBeingDestroyed)
    {
        return;
    }
    // Set before any callback, so a nested DestroyComponent returns at once and
    // RegisterComponentWithWorld refuses the component from here on. EndPlay and
    // UninitializeComponent then run ahead of UnregisterComponent, while a registered component
    // still has its world.
    bIsBeingDestroyed = true;
    if (bHasBegunPlay)
    {
        DispatchEndPlay(EEndPlayReason::Destroyed);
    }
    if (bHasBeenInitialized)
    {
        UninitializeComponent();
    }
    UnregisterComponent();
    OnComponentDestroyed(false);
    if (OwnerPrivate)
    {
        OwnerPrivate->RemoveOwnedComponent(this);
    }
    MarkAsGarbage();
}

void UActorComponent::ConditionalTickComponent(float DeltaTime, ELevelTick TickType)
{
    float ComponentDelta = DeltaTime;
    // AdvanceInterval is tested last, so short-circuiting leaves it uncalled while the component
    // is unregistered, being destroyed or not due to tick. TickComponent receives ComponentDelta,
    // which starts as DeltaTime, rather than the frame time itself.
    if (bRegistered && !bIsBeingDestroyed && PrimaryComponentTick.ShouldTick() && IsValid(this) &&
        PrimaryComponentTick.AdvanceInterval(DeltaTime, ComponentDelta))
    {
        TickComponent(ComponentDelta, TickType, &PrimaryComponentTick);
    }
}

// Does nothing before registration or when play has already begun.
void UActorComponent::DispatchBeginPlay()
{
    if (!bHasBegunPlay && bRegistered)
    {
        BeginPlay();
        // An override that forgot Super still counts as begun, so EndPlay pairs with it.
        bHasBegunPlay = true;
    }
}

void UActorComponent::DispatchEndPlay(EEndPlayReason::Type Reason)
{
    if (bHasBegunPlay)
    {
        EndPlay(Reason);
        // Cleared even if an override left out Super, so a second call does not repeat EndPlay and
        // play can begin again.
        bHasBegunPlay = false;
    }
}
