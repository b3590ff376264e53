// USceneComponent: a component with a transform that can be attached to another.
// The relative transform (location, rotation, scale) is what is stored; the world
// transform (GetComponentTransform) is derived from the parent's socket transform and
// kept up to date at once: every change of a relative or world transform recomputes
// this component's world transform and those of all its descendants before the call
// returns. A component marked absolute in location, rotation or scale takes that part
// of its relative transform as world values. Attachment never forms a cycle: an attach
// that would is refused with a log line. Moves go through MoveComponent; only
// primitives sweep (see UPrimitiveComponent), a plain scene component just moves.
#pragma once

#include "CoreMinimal.h"
#include "Components/ActorComponent.h"
#include "Engine/HitResult.h"
#include "SceneComponent.generated.h"

enum EMoveComponentFlags
{
    MOVECOMP_NoFlags = 0x0000,
    MOVECOMP_IgnoreBases = 0x0001,
    MOVECOMP_SkipPhysicsMove = 0x0002,
    MOVECOMP_NeverIgnoreBlockingOverlaps = 0x0004,
    MOVECOMP_DisableBlockingOverlapDispatch = 0x0008,
};

inline EMoveComponentFlags operator|(EMoveComponentFlags A, EMoveComponentFlags B)
{
    return static_cast<EMoveComponentFlags>(static_cast<int>(A) | static_cast<int>(B));
}

enum class EUpdateTransformFlags : int32
{
    None = 0x0,
    SkipPhysicsUpdate = 0x1,
    PropagateFromParent = 0x2,
    OnlyUpdateIfUsingSocket = 0x4,
};

UCLASS()
class ENGINE_API USceneComponent : public UActorComponent
{
    GENERATED_BODY()

public:
    USceneComponent();

    virtual void OnRegister() override;
    virtual void OnComponentDestroyed(bool bDestroyingHierarchy) override;

    // Relative transform.
    FVector GetRelativeLocation() const { return RelativeLocation; }
    FRotator GetRelativeRotation() const { return RelativeRotation; }
    FVector GetRelativeScale3D() const { return RelativeScale3D; }
    FTransform GetRelativeTransform() const;

    void SetRelativeLocation(FVector NewLocation, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr,
                             ETeleportType Teleport = ETeleportType::None);
    void SetRelativeRotation(FRotator NewRotation, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr,
                             ETeleportType Teleport = ETeleportType::None);
    void SetRelativeRotation(const FQuat& NewRotation, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr,
                             ETeleportType Teleport = ETeleportType::None);
    void SetRelativeLocationAndRotation(FVector NewLocation, FRotator NewRotation, bool bSweep = false,
                                        FHitResult* OutSweepHitResult = nullptr,
                                        ETeleportType Teleport = ETeleportType::None);
    void SetRelativeLocationAndRotation(FVector NewLocation, const FQuat& NewRotation, bool bSweep = false,
                                        FHitResult* OutSweepHitResult = nullptr,
                                        ETeleportType Teleport = ETeleportType::None);
    void SetRelativeScale3D(FVector NewScale3D);
    void SetRelativeTransform(const FTransform& NewTransform, bool bSweep = false,
                              FHitResult* OutSweepHitResult = nullptr, ETeleportType Teleport = ETeleportType::None);
    void AddRelativeLocation(FVector DeltaLocation, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr,
                             ETeleportType Teleport = ETeleportType::None);
    void AddRelativeRotation(FRotator DeltaRotation, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr,
                             ETeleportType Teleport = ETeleportType::None);
    void AddRelativeRotation(const FQuat& DeltaRotation, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr,
                             ETeleportType Teleport = ETeleportType::None);

    // Offsets in the component's own frame.
    void AddLocalOffset(FVector DeltaLocation, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr,
                        ETeleportType Teleport = ETeleportType::None);
    void AddLocalRotation(FRotator DeltaRotation, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr,
                          ETeleportType Teleport = ETeleportType::None);
    void AddLocalRotation(const FQuat& DeltaRotation, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr,
                          ETeleportType Teleport = ETeleportType::None);

    // World transform.
    const FTransform& GetComponentTransform() const { return ComponentToWorld; }
    const FTransform& GetComponentToWorld() const { return ComponentToWorld; }
    FVector GetComponentLocation() const;
    FRotator GetComponentRotation() const;
    FQuat GetComponentQuat() const;
    FVector GetComponentScale() const;
    FVector GetForwardVector() const;
    FVector GetRightVector() const;
    FVector GetUpVector() const;

    void SetWorldLocation(FVector NewLocation, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr,
                          ETeleportType Teleport = ETeleportType::None);
    void SetWorldRotation(FRotator NewRotation, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr,
                          ETeleportType Teleport = ETeleportType::None);
    void SetWorldRotation(const FQuat& NewRotation, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr,
                          ETeleportType Teleport = ETeleportType::None);
    void SetWorldLocationAndRotation(FVector NewLocation, FRotator NewRotation, bool bSweep = false,
                                     FHitResult* OutSweepHitResult = nullptr,
                                     ETeleportType Teleport = ETeleportType::None);
    void SetWorldLocationAndRotation(FVector NewLocation, const FQuat& NewRotation, bool bSweep = false,
                                     FHitResult* OutSweepHitResult = nullptr,
                                     ETeleportType Teleport = ETeleportType::None);
    void SetWorldScale3D(FVector NewScale);
    void SetWorldTransform(const FTransform& NewTransform, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr,
                           ETeleportType Teleport = ETeleportType::None);
    void AddWorldOffset(FVector DeltaLocation, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr,
                        ETeleportType Teleport = ETeleportType::None);
    void AddWorldRotation(FRotator DeltaRotation, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr,
                          ETeleportType Teleport = ETeleportType::None);
    void AddWorldRotation(const FQuat& DeltaRotation, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr,
                          ETeleportType Teleport = ETeleportType::None);

    // Moves by Delta (world space) and turns to NewRotation (world space). With bSweep a
    // primitive stops at the first blocking hit, filling OutHit; returns false only when
    // the component could not move at all where it was asked to (a static component in
    // play, or a sweep that started blocked and leads deeper).
    bool MoveComponent(const FVector& Delta, const FQuat& NewRotation, bool bSweep, FHitResult* OutHit = nullptr,
                       EMoveComponentFlags MoveFlags = MOVECOMP_NoFlags, ETeleportType Teleport = ETeleportType::None);
    bool MoveComponent(const FVector& Delta, const FRotator& NewRotation, bool bSweep, FHitResult* OutHit = nullptr,
                       EMoveComponentFlags MoveFlags = MOVECOMP_NoFlags, ETeleportType Teleport = ETeleportType::None);

    // Recomputes the world transform from the parent's and the relative one, then the children's.
    void UpdateComponentToWorld(EUpdateTransformFlags UpdateTransformFlags = EUpdateTransformFlags::None,
                                ETeleportType Teleport = ETeleportType::None);

    // Attachment. SetupAttachment is for constructors (before registration): it only
    // records the parent; the world transform follows on registration.
    void SetupAttachment(USceneComponent* InParent, FName InSocketName = NAME_None);
    bool AttachToComponent(USceneComponent* InParent, const FAttachmentTransformRules& AttachmentRules,
                           FName InSocketName = NAME_None);
    void DetachFromComponent(const FDetachmentTransformRules& DetachmentRules);
    USceneComponent* GetAttachParent() const { return AttachParent; }
    FName GetAttachSocketName() const { return AttachSocketName; }
    const TArray<TObjectPtr<USceneComponent>>& GetAttachChildren() const { return AttachChildren; }
    int32 GetNumChildrenComponents() const { return AttachChildren.Num(); }
    USceneComponent* GetChildComponent(int32 ChildIndex) const;
    void GetChildrenComponents(bool bIncludeAllDescendants, TArray<USceneComponent*>& Children) const;
    void GetParentComponents(TArray<USceneComponent*>& Parents) const;
    bool IsAttachedTo(const USceneComponent* TestComp) const;
    // The actor that owns the top of this component's attachment chain.
    AActor* GetAttachmentRootActor() const;

    // Sockets: named frames on the component. The component itself answers NAME_None.
    virtual FTransform GetSocketTransform(FName InSocketName, ERelativeTransformSpace TransformSpace = RTS_World) const;
    virtual bool DoesSocketExist(FName InSocketName) const;
    virtual bool HasAnySockets() const;
    FVector GetSocketLocation(FName InSocketName) const;
    FRotator GetSocketRotation(FName InSocketName) const;
    FQuat GetSocketQuaternion(FName InSocketName) const;

    void SetUsingAbsoluteLocation(bool bInAbsoluteLocation);
    void SetUsingAbsoluteRotation(bool bInAbsoluteRotation);
    void SetUsingAbsoluteScale(bool bInAbsoluteScale);
    bool IsUsingAbsoluteLocation() const { return bAbsoluteLocation; }
    bool IsUsingAbsoluteRotation() const { return bAbsoluteRotation; }
    bool IsUsingAbsoluteScale() const { return bAbsoluteScale; }

    void SetMobility(EComponentMobility::Type NewMobility);
    bool IsMovable() const { return Mobility == EComponentMobility::Movable; }

    void SetVisibility(bool bNewVisibility, bool bPropagateToChildren = false);
    void ToggleVisibility(bool bPropagateToChildren = false) { SetVisibility(!bVisible, bPropagateToChildren); }
    bool IsVisible() const { return bVisible; }
    bool GetVisibleFlag() const { return bVisible; }
    void SetHiddenInGame(bool bNewHidden, bool bPropagateToChildren = false);
    // Drawn when visible, not hidden in game and its owner is not hidden.
    virtual bool ShouldRender() const;

    virtual FVector GetComponentVelocity() const { return ComponentVelocity; }

    EComponentMobility::Type Mobility = EComponentMobility::Movable;
    bool bHiddenInGame = false;
    bool bShouldUpdatePhysicsVolume = false;
    FVector ComponentVelocity;

protected:
    // The move itself; a primitive overrides it to sweep. Delta and NewRotation are world space.
    virtual bool MoveComponentImpl(const FVector& Delta, const FQuat& NewRotation, bool bSweep, FHitResult* OutHit,
                                   EMoveComponentFlags MoveFlags, ETeleportType Teleport);
    // Called after the world transform changed (also when the parent moved).
    virtual void OnUpdateTransform(EUpdateTransformFlags UpdateTransformFlags, ETeleportType Teleport);
    virtual void OnAttachmentChanged() {}
    virtual void OnVisibilityChanged() {}
    virtual void OnHiddenInGameChanged() {}

    // Puts the component at a world location and rotation without any sweep; returns
    // true when something changed.
    bool InternalSetWorldLocationAndRotation(FVector NewLocation, const FQuat& RotationQuat, bool bNoPhysics = false,
                                             ETeleportType Teleport = ETeleportType::None);
    // The world transform a relative transform would give under the current parent.
    FTransform CalcNewComponentToWorld(const FTransform& NewRelativeTransform) const;
    // Whether moves are allowed now (a static component may not move once play has begun).
    bool CheckStaticMobilityAndWarn() const;

    UPROPERTY()
    TObjectPtr<USceneComponent> AttachParent;

    UPROPERTY()
    TArray<TObjectPtr<USceneComponent>> AttachChildren;

    FName AttachSocketName;

private:
    void SetRelativeTransformInternal(const FVector& Location, const FQuat& Rotation, const FVector& Scale);
    void SetRelativeLocationAndRotationInternal(const FVector& Location, const FQuat& Rotation,
                                                const FRotator* RotatorHint);
    FTransform GetParentTransform() const;
    void PropagateTransformUpdate(ETeleportType Teleport);
    void SetVisibilityRecursive(bool bNewVisibility, bool bPropagateToChildren);
    void SetHiddenInGameRecursive(bool bNewHidden, bool bPropagateToChildren);

    FVector RelativeLocation;
    FRotator RelativeRotation;
    // The rotation as set: keeps a quaternion exact where a rotator round trip would not.
    FQuat RelativeRotationQuat;
    FVector RelativeScale3D;
    FTransform ComponentToWorld;
    // The rotator of a rotator-based set in progress, so the stored rotator is the caller's.
    const FRotator* PendingRotatorHint = nullptr;

    bool bAbsoluteLocation = false;
    bool bAbsoluteRotation = false;
    bool bAbsoluteScale = false;
    bool bVisible = true;
};
