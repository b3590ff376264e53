// AActor: an object placed in a world's level. Its transform is its root component's
// (the origin and identity without one); its components are listed in a reflected
// array so the garbage collector keeps them with the actor.
// Spawning (UWorld::SpawnActor) constructs the actor in the level, places it, registers
// its components, runs OnConstruction and PostInitializeComponents, and calls BeginPlay
// at once when the world has begun play (otherwise the world's BeginPlay does, in spawn
// order). Each frame the world calls Tick while the actor's tick is enabled, then the
// ticking components' TickComponent. Destroy ends play (EEndPlayReason::Destroyed),
// unregisters the components, takes the actor out of its level and marks the actor and
// its components as garbage at once, so weak pointers to them go invalid immediately.
// Overrides of BeginPlay, EndPlay, Tick and PostInitializeComponents call Super.
#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "Engine/EngineTypes.h"
#include "Components/SceneComponent.h"
#include "Actor.generated.h"

class UActorComponent;
class UInputComponent;
class UGameInstance;
class ULevel;
class UWorld;
class APawn;
class APlayerController;

UCLASS()
class ENGINE_API AActor : public UObject
{
    GENERATED_BODY()

public:
    AActor();

    virtual UWorld* GetWorld() const override;
    ULevel* GetLevel() const;
    UGameInstance* GetGameInstance() const;
    template <class T>
    T* GetGameInstance() const
    {
        return Cast<T>(GetGameInstance());
    }

    // Lifecycle hooks.
    virtual void OnConstruction(const FTransform& Transform) {}
    virtual void PreInitializeComponents() {}
    virtual void PostInitializeComponents();
    virtual void BeginPlay();
    virtual void EndPlay(const EEndPlayReason::Type EndPlayReason);
    virtual void Tick(float DeltaSeconds);
    virtual void Destroyed() {}

    // Destroys the actor now; returns false when it cannot be (not in a world).
    bool Destroy(bool bNetForce = false, bool bShouldModifyLevel = true);
    bool IsActorBeingDestroyed() const { return bActorIsBeingDestroyed; }
    bool HasActorBegunPlay() const { return bActorHasBegunPlay; }
    bool IsActorInitialized() const { return bActorInitialized; }
    bool IsPendingKillPending() const { return bActorIsBeingDestroyed || !IsValid(this); }

    // Transform.
    FVector GetActorLocation() const;
    FRotator GetActorRotation() const;
    FQuat GetActorQuat() const;
    FVector GetActorScale3D() const;
    FTransform GetActorTransform() const;
    const FTransform& ActorToWorld() const;
    FVector GetActorForwardVector() const;
    FVector GetActorRightVector() const;
    FVector GetActorUpVector() const;

    bool SetActorLocation(const FVector& NewLocation, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr,
                          ETeleportType Teleport = ETeleportType::None);
    bool SetActorRotation(FRotator NewRotation, ETeleportType Teleport = ETeleportType::None);
    bool SetActorRotation(const FQuat& NewRotation, ETeleportType Teleport = ETeleportType::None);
    bool SetActorLocationAndRotation(FVector NewLocation, FRotator NewRotation, bool bSweep = false,
                                     FHitResult* OutSweepHitResult = nullptr,
                                     ETeleportType Teleport = ETeleportType::None);
    bool SetActorLocationAndRotation(FVector NewLocation, const FQuat& NewRotation, bool bSweep = false,
                                     FHitResult* OutSweepHitResult = nullptr,
                                     ETeleportType Teleport = ETeleportType::None);
    bool SetActorTransform(const FTransform& NewTransform, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr,
                           ETeleportType Teleport = ETeleportType::None);
    void SetActorScale3D(FVector NewScale3D);
    void SetActorRelativeLocation(FVector NewRelativeLocation, bool bSweep = false,
                                  FHitResult* OutSweepHitResult = nullptr,
                                  ETeleportType Teleport = ETeleportType::None);
    void SetActorRelativeRotation(FRotator NewRelativeRotation, bool bSweep = false,
                                  FHitResult* OutSweepHitResult = nullptr,
                                  ETeleportType Teleport = ETeleportType::None);
    // Moves the root component by a world-space delta; with bSweep it stops at the first
    // blocking hit and OutSweepHitResult says where and why.
    void AddActorWorldOffset(FVector DeltaLocation, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr,
                             ETeleportType Teleport = ETeleportType::None);
    void AddActorWorldRotation(FRotator DeltaRotation, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr,
                               ETeleportType Teleport = ETeleportType::None);
    void AddActorWorldRotation(const FQuat& DeltaRotation, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr,
                               ETeleportType Teleport = ETeleportType::None);
    void AddActorLocalOffset(FVector DeltaLocation, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr,
                             ETeleportType Teleport = ETeleportType::None);
    void AddActorLocalRotation(FRotator DeltaRotation, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr,
                               ETeleportType Teleport = ETeleportType::None);
    virtual FVector GetVelocity() const;

    // Attachment of the root component.
    bool AttachToComponent(USceneComponent* Parent, const FAttachmentTransformRules& AttachmentRules,
                           FName SocketName = NAME_None);
    bool AttachToActor(AActor* ParentActor, const FAttachmentTransformRules& AttachmentRules,
                       FName SocketName = NAME_None);
    void DetachFromActor(const FDetachmentTransformRules& DetachmentRules);
    AActor* GetAttachParentActor() const;
    FName GetAttachParentSocketName() const;
    void GetAttachedActors(TArray<AActor*>& OutActors, bool bResetArray = true) const;

    // Components.
    USceneComponent* GetRootComponent() const { return RootComponent; }
    USceneComponent* K2_GetRootComponent() const { return RootComponent; }
    bool SetRootComponent(USceneComponent* NewRootComponent);
    void GetComponents(TArray<UActorComponent*>& OutComponents, bool bIncludeFromChildActors = false) const;
    template <class T>
    void GetComponents(TArray<T*>& OutComponents, bool bIncludeFromChildActors = false) const
    {
        OutComponents.Reset();
        for (UActorComponent* Component : OwnedComponents)
        {
            if (T* Typed = Cast<T>(Component))
            {
                OutComponents.Add(Typed);
            }
        }
    }
    UActorComponent* FindComponentByClass(const TSubclassOf<UActorComponent> ComponentClass) const;
    template <class T>
    T* FindComponentByClass() const
    {
        for (UActorComponent* Component : OwnedComponents)
        {
            if (T* Typed = Cast<T>(Component))
            {
                return Typed;
            }
        }
        return nullptr;
    }
    const TArray<TObjectPtr<UActorComponent>>& GetOwnedComponents() const { return OwnedComponents; }
    // Components add themselves on creation; called by UActorComponent.
    void AddOwnedComponent(UActorComponent* Component);
    void RemoveOwnedComponent(UActorComponent* Component);
    // Registers every component that is not registered yet (root first).
    void RegisterAllComponents();
    void UnregisterAllComponents();

    // Ownership and instigator.
    AActor* GetOwner() const { return Owner; }
    template <class T>
    T* GetOwner() const
    {
        return Cast<T>(Owner);
    }
    virtual void SetOwner(AActor* NewOwner);
    APawn* GetInstigator() const { return Instigator; }
    void SetInstigator(APawn* InInstigator) { Instigator = InInstigator; }

    // Visibility.
    virtual void SetActorHiddenInGame(bool bNewHidden);
    bool IsHidden() const { return bHidden; }
    void SetActorEnableCollision(bool bNewActorEnableCollision) { bActorEnableCollision = bNewActorEnableCollision; }
    bool GetActorEnableCollision() const { return bActorEnableCollision; }

    // Ticking.
    void SetActorTickEnabled(bool bEnabled);
    bool IsActorTickEnabled() const;
    void SetActorTickInterval(float TickInterval) { PrimaryActorTick.TickInterval = TickInterval; }

    // Input: the component made by EnableInput or a player controller.
    virtual void EnableInput(APlayerController* PlayerController) {}
    virtual void DisableInput(APlayerController* PlayerController) {}

    bool ActorHasTag(FName Tag) const { return !Tag.IsNone() && Tags.Contains(Tag); }
    float GetWorldDeltaSeconds() const;
    // The actor's part of a frame: Tick. Player controllers process input here first.
    virtual void TickActor(float DeltaTime, ELevelTick TickType, FActorTickFunction& ThisTickFunction);
    // Called by the world each frame: TickActor while the actor's tick is enabled, then
    // every ticking component.
    void TickActorAndComponents(float DeltaSeconds, ELevelTick TickType);
    // Called by the world after the actor was constructed in its level. SpawnRotation,
    // when given, is kept as the root's rotator (the transform's quaternion is the same turn).
    void PostSpawnInitialize(const FTransform& SpawnTransform, AActor* InOwner, APawn* InInstigator,
                             const FRotator* SpawnRotation = nullptr);
    void DispatchBeginPlay();
    // Ends play for every component and the actor; used by Destroy and by world teardown.
    void RouteEndPlay(EEndPlayReason::Type EndPlayReason);

    FActorTickFunction PrimaryActorTick;

    TArray<FName> Tags;

    // Whether the first local player possesses this pawn when it begins play.
    EAutoReceiveInput::Type AutoReceiveInput = EAutoReceiveInput::Disabled;

    UPROPERTY()
    TObjectPtr<UInputComponent> InputComponent;

    float InitialLifeSpan = 0.0f;
    float CustomTimeDilation = 1.0f;
    bool bHidden = false;
    bool bCanBeDamaged = true;
    bool bReplicates = false;
    bool bFindCameraComponentWhenViewTarget = true;

protected:
    UPROPERTY()
    TObjectPtr<USceneComponent> RootComponent;

    UPROPERTY()
    TObjectPtr<AActor> Owner;

    UPROPERTY()
    TObjectPtr<APawn> Instigator;

private:
    UPROPERTY()
    TArray<TObjectPtr<UActorComponent>> OwnedComponents;

    bool bActorIsBeingDestroyed = false;
    bool bActorHasBegunPlay = false;
    bool bActorInitialized = false;
    bool bActorEnableCollision = true;
    bool bHasRoutedEndPlay = false;
};
