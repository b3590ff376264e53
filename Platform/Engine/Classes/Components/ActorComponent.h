// UActorComponent: a piece of behaviour owned by an actor. The owner is the actor the
// component was created in (its outer); the actor lists it in its reflected component
// array, which keeps it alive. Lifecycle, in order: construction, RegisterComponent
// (OnRegister; the component now belongs to its owner's world and, if it can, ticks),
// BeginPlay (with its owner's BeginPlay), TickComponent every frame while enabled,
// EndPlay (with its owner's EndPlay, or when destroyed), UnregisterComponent
// (OnUnregister). Components made in an actor's constructor are registered when the
// actor is spawned; ones made later are registered by the caller (RegisterComponent).
// Overrides of the virtuals call the base version.
#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "Engine/EngineTypes.h"
#include "ActorComponent.generated.h"

class AActor;
class UWorld;

UCLASS(DefaultToInstanced, Abstract)
class ENGINE_API UActorComponent : public UObject
{
    GENERATED_BODY()

public:
    UActorComponent();

    virtual void PostInitProperties() override;
    virtual UWorld* GetWorld() const override;

    AActor* GetOwner() const { return OwnerPrivate; }
    template <class T>
    T* GetOwner() const
    {
        return Cast<T>(GetOwner());
    }

    // Registers with the owner's world. Logs and does nothing without an owner in a world.
    void RegisterComponent();
    void RegisterComponentWithWorld(UWorld* InWorld);
    void UnregisterComponent();
    bool IsRegistered() const { return bRegistered; }

    virtual void OnRegister();
    virtual void OnUnregister();
    virtual void InitializeComponent();
    virtual void UninitializeComponent();
    virtual void OnComponentCreated();
    virtual void OnComponentDestroyed(bool bDestroyingHierarchy);

    virtual void BeginPlay();
    virtual void EndPlay(const EEndPlayReason::Type EndPlayReason);
    bool HasBegunPlay() const { return bHasBegunPlay; }

    virtual void TickComponent(float DeltaTime, ELevelTick TickType, FActorComponentTickFunction* ThisTickFunction);
    void SetComponentTickEnabled(bool bEnabled);
    bool IsComponentTickEnabled() const;
    void SetComponentTickInterval(float TickInterval) { PrimaryComponentTick.TickInterval = TickInterval; }

    virtual void Activate(bool bReset = false);
    virtual void Deactivate();
    void SetActive(bool bNewActive, bool bReset = false);
    void ToggleActive() { SetActive(!IsActive()); }
    bool IsActive() const { return bIsActive; }
    void SetAutoActivate(bool bNewAutoActivate) { bAutoActivate = bNewAutoActivate; }

    // Ends play, unregisters, detaches from the owner and marks the component as garbage.
    virtual void DestroyComponent(bool bPromoteChildren = false);
    bool IsBeingDestroyed() const { return bIsBeingDestroyed; }

    bool ComponentHasTag(FName Tag) const { return !Tag.IsNone() && ComponentTags.Contains(Tag); }

    // Called by the world each frame while the component ticks: TickComponent when the
    // component is registered, active and its tick is enabled.
    void ConditionalTickComponent(float DeltaTime, ELevelTick TickType);
    // Called by the owner while it begins or ends play.
    void DispatchBeginPlay();
    void DispatchEndPlay(EEndPlayReason::Type Reason);

    FActorComponentTickFunction PrimaryComponentTick;

    TArray<FName> ComponentTags;

    // Whether the component activates itself when it is registered.
    bool bAutoActivate = false;
    bool bAutoRegister = true;
    bool bWantsInitializeComponent = false;

protected:
    // Whether this component should be active when registered (bAutoActivate by default).
    virtual bool ShouldActivate() const;

    bool bRegistered = false;
    bool bIsActive = false;
    bool bHasBegunPlay = false;
    bool bIsBeingDestroyed = false;
    bool bHasBeenInitialized = false;

private:
    AActor* OwnerPrivate = nullptr;
    UWorld* WorldPrivate = nullptr;
};
