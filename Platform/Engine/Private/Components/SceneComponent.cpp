/*
 * Keeps a component's world placement in step with location, rotation and scale values stored
 * relative to its attachment parent. ComponentToWorld is derived from those fields, and
 * UpdateComponentToWorld must run after they change; it also updates the children. Location and
 * rotation setters convert to relative values and pass through MoveComponentImpl, which derived
 * classes can replace to add sweeping, and then InternalSetWorldLocationAndRotation stores the
 * outcome. Scale skips that path. Attachment is recorded twice, in the child's AttachParent and
 * the parent's AttachChildren, and both sides must change together.
 */
#include "Components/SceneComponent.h"
#include "Engine/World.h"
#include "GameFramework/Actor.h"

DEFINE_LOG_CATEGORY_STATIC(LogSceneComponent, Log, All);

namespace
{
    // Divides per axis: a wanted scale of 6 under a parent scale of 2 gives 3. The safe reciprocal
    // of a parent axis near 0 is 0, so the result is 0 there instead of infinity.
    FVector SafeScaleRatio(const FVector& Scale, const FVector& ParentScale)
    {
        return Scale * FTransform::GetSafeScaleReciprocal(ParentScale);
    }
} // namespace

USceneComponent::USceneComponent()
    : RelativeLocation(0.0, 0.0, 0.0), RelativeRotation(0.0, 0.0, 0.0), RelativeRotationQuat(FQuat::Identity),
      RelativeScale3D(1.0, 1.0, 1.0)
{
    ComponentVelocity = FVector(0.0, 0.0, 0.0);
}

void USceneComponent::OnRegister()
{
    Super::OnRegister();
    // Relative fields set before registration take effect in the world here.
    UpdateComponentToWorld();
}

void USceneComponent::OnComponentDestroyed(bool bDestroyingHierarchy)
{
    // Children stay where they are in the world; this component leaves its parent.
    while (AttachChildren.Num() > 0)
    {
        // Detaching removes the child from this same array, so the loop takes the last entry until
        // none is left instead of iterating over a changing list.
        USceneComponent* Child = AttachChildren.Last();
        if (Child)
        {
            Child->DetachFromComponent(FDetachmentTransformRules::KeepWorldTransform);
        }
        else
        {
            // A null entry cannot detach itself; without the pop the loop would never end.
            AttachChildren.Pop();
        }
    }
    DetachFromComponent(FDetachmentTransformRules::KeepWorldTransform);
    Super::OnComponentDestroyed(bDestroyingHierarchy);
}

FTransform USceneComponent::GetRelativeTransform() const
{
    // Built from the quaternion; RelativeRotation is kept beside it so that callers get back the
    // angles they gave.
    return FTransform(RelativeRotationQuat, RelativeLocation, RelativeScale3D);
}

FTransform USceneComponent::GetParentTransform() const
{
    return AttachParent ? AttachParent->GetSocketTransform(AttachSocketName, RTS_World) : FTransform();
}

FTransform USceneComponent::CalcNewComponentToWorld(const FTransform& NewRelativeTransform) const
{
    if (!AttachParent)
    {
        return NewRelativeTransform;
    }
    const FTransform ParentToWorld = GetParentTransform();
    // The relative transform applies first, then the parent's. Under an unrotated parent at X 100
    // with scale 2, a relative X of 10 lands at 100 + 2 * 10 = 120.
    FTransform Result = NewRelativeTransform * ParentToWorld;
    // For an absolute part the relative field already holds the world value, so it replaces the
    // composed one.
    if (bAbsoluteLocation)
    {
        Result.SetTranslation(NewRelativeTransform.GetTranslation());
    }
    if (bAbsoluteRotation)
    {
        Result.SetRotation(NewRelativeTransform.GetRotation());
    }
    if (bAbsoluteScale)
    {
        Result.SetScale3D(NewRelativeTransform.GetScale3D());
    }
    return Result;
}

void USceneComponent::UpdateComponentToWorld(EUpdateTransformFlags UpdateTransformFlags, ETeleportType Teleport)
{
    // The new transform must be in place before the hook runs and before children read it through
    // GetParentTransform.
    ComponentToWorld = CalcNewComponentToWorld(GetRelativeTransform());
    OnUpdateTransform(UpdateTransformFlags, Teleport);
    PropagateTransformUpdate(Teleport);
}

void USceneComponent::PropagateTransformUpdate(ETeleportType Teleport)
{
    // Rereading Num() on each pass keeps the loop valid if a child's update changes the list.
    for (int32 Index = 0; Index < AttachChildren.Num(); ++Index)
    {
        if (USceneComponent* Child = AttachChildren[Index])
        {
            Child->UpdateComponentToWorld(EUpdateTransformFlags::PropagateFromParent, Teleport);
        }
    }
}

void USceneComponent::OnUpdateTransform(EUpdateTransformFlags UpdateTransformFlags, ETeleportType Teleport) {}

// Writes the fields only; the caller has to follow with UpdateComponentToWorld. The rotator is
// rebuilt from the quaternion, so a yaw stored as 370 would come back as 10.
void USceneComponent::SetRelativeTransformInternal(const FVector& Location, const FQuat& Rotation, const FVector& Scale)
{
    RelativeLocation = Location;
    RelativeRotationQuat = Rotation;
    RelativeRotation = Rotation.Rotator();
    RelativeScale3D = Scale;
}

void USceneComponent::SetRelativeLocationAndRotationInternal(const FVector& Location, const FQuat& Rotation,
                                                             const FRotator* RotatorHint)
{
    RelativeLocation = Location;
    // One turn can have several rotators, such as yaw 270 and -90. The hint is stored only if it
    // describes the rotation actually being set, which may differ from the one the caller asked
    // for.
    if (RelativeRotationQuat != Rotation)
    {
        RelativeRotationQuat = Rotation;
        // Keep the rotator a caller gave when it is the same rotation, as the engine's cache does.
        RelativeRotation =
            (RotatorHint && RotatorHint->Quaternion().Equals(Rotation, 1.e-9)) ? *RotatorHint : Rotation.Rotator();
    }
    else if (RotatorHint && RotatorHint->Quaternion().Equals(Rotation, 1.e-9))
    {
        RelativeRotation = *RotatorHint;
    }
}

bool USceneComponent::InternalSetWorldLocationAndRotation(FVector NewLocation, const FQuat& RotationQuat,
                                                          bool bNoPhysics, ETeleportType Teleport)
{
    FQuat NewRotationQuat = RotationQuat;
    if (AttachParent)
    {
        // Undo the parent's transform for the parts that follow it; absolute parts are stored as
        // world values.
        const FTransform ParentToWorld = GetParentTransform();
        if (!bAbsoluteLocation)
        {
            NewLocation = ParentToWorld.InverseTransformPosition(NewLocation);
        }
        if (!bAbsoluteRotation)
        {
            NewRotationQuat = ParentToWorld.GetRotation().Inverse() * NewRotationQuat;
        }
    }
    if (!NewRotationQuat.IsNormalized())
    {
        NewRotationQuat.Normalize();
    }
    // Round-off from a world-to-relative round trip is not a rotation change.
    if (NewRotationQuat.Equals(RelativeRotationQuat, 1.e-12))
    {
        // Reusing the stored value makes the exact comparison below recognise an unchanged
        // rotation, which saves an update of the whole subtree.
        NewRotationQuat = RelativeRotationQuat;
    }

    if (NewLocation == RelativeLocation && NewRotationQuat == RelativeRotationQuat)
    {
        // Same place and turn; a rotator naming that turn differently is still taken.
        if (PendingRotatorHint && PendingRotatorHint->Quaternion().Equals(NewRotationQuat, 1.e-9))
        {
            RelativeRotation = *PendingRotatorHint;
        }
        return false;
    }
    SetRelativeLocationAndRotationInternal(NewLocation, NewRotationQuat, PendingRotatorHint);
    UpdateComponentToWorld(EUpdateTransformFlags::None, Teleport);
    return true;
}

bool USceneComponent::CheckStaticMobilityAndWarn() const
{
    // Static components may still be placed while they are unregistered or before their actor
    // begins play. Without an owner there is no play state to test, so the move is allowed.
    if (Mobility == EComponentMobility::Static && IsRegistered())
    {
        const AActor* Owner = GetOwner();
        if (Owner && Owner->HasActorBegunPlay())
        {
            UE_LOG(LogSceneComponent, Warning, TEXT("Mobility of %s is Static; it has to be Movable to move."),
                   *GetName());
            return false;
        }
    }
    return true;
}

bool USceneComponent::MoveComponent(const FVector& Delta, const FQuat& NewRotation, bool bSweep, FHitResult* OutHit,
                                    EMoveComponentFlags MoveFlags, ETeleportType Teleport)
{
    return MoveComponentImpl(Delta, NewRotation, bSweep, OutHit, MoveFlags, Teleport);
}

bool USceneComponent::MoveComponent(const FVector& Delta, const FRotator& NewRotation, bool bSweep, FHitResult* OutHit,
                                    EMoveComponentFlags MoveFlags, ETeleportType Teleport)
{
    return MoveComponentImpl(Delta, NewRotation.Quaternion(), bSweep, OutHit, MoveFlags, Teleport);
}

bool USceneComponent::MoveComponentImpl(const FVector& Delta, const FQuat& NewRotation, bool bSweep, FHitResult* OutHit,
                                        EMoveComponentFlags MoveFlags, ETeleportType Teleport)
{
    if (OutHit)
    {
        *OutHit = FHitResult(1.0f);
    }
    if (!CheckStaticMobilityAndWarn())
    {
        return false;
    }
    // No sweep happens at this level: bSweep has no effect and OutHit keeps its no-hit value.
    InternalSetWorldLocationAndRotation(GetComponentLocation() + Delta, NewRotation, false, Teleport);
    return true;
}

void USceneComponent::SetRelativeLocation(FVector NewLocation, bool bSweep, FHitResult* OutSweepHitResult,
                                          ETeleportType Teleport)
{
    // Passing the stored rotator along lets the overload below recognise it and reuse the exact
    // quaternion.
    SetRelativeLocationAndRotation(NewLocation, RelativeRotation, bSweep, OutSweepHitResult, Teleport);
}

void USceneComponent::SetRelativeRotation(FRotator NewRotation, bool bSweep, FHitResult* OutSweepHitResult,
                                          ETeleportType Teleport)
{
    SetRelativeLocationAndRotation(RelativeLocation, NewRotation, bSweep, OutSweepHitResult, Teleport);
}

void USceneComponent::SetRelativeRotation(const FQuat& NewRotation, bool bSweep, FHitResult* OutSweepHitResult,
                                          ETeleportType Teleport)
{
    SetRelativeLocationAndRotation(RelativeLocation, NewRotation, bSweep, OutSweepHitResult, Teleport);
}

void USceneComponent::SetRelativeLocationAndRotation(FVector NewLocation, FRotator NewRotation, bool bSweep,
                                                     FHitResult* OutSweepHitResult, ETeleportType Teleport)
{
    // Converting an unchanged rotator again could differ from the stored quaternion by round-off
    // and look like a rotation.
    const FQuat NewQuat = NewRotation == RelativeRotation ? RelativeRotationQuat : NewRotation.Quaternion();
    // The move below takes only a quaternion, so the caller's rotator travels through this member
    // to InternalSetWorldLocationAndRotation. It points at a parameter of this call and must be
    // cleared before returning.
    PendingRotatorHint = &NewRotation;
    SetRelativeLocationAndRotation(NewLocation, NewQuat, bSweep, OutSweepHitResult, Teleport);
    PendingRotatorHint = nullptr;
}

void USceneComponent::SetRelativeLocationAndRotation(FVector NewLocation, const FQuat& NewRotation, bool bSweep,
                                                     FHitResult* OutSweepHitResult, ETeleportType Teleport)
{
    // Scale is left at 1 here because only the resulting location and rotation are used.
    const FTransform DesiredRelTransform(NewRotation, NewLocation);
    const FTransform DesiredWorldTransform = CalcNewComponentToWorld(DesiredRelTransform);
    // MoveComponent expects a world offset. Under an unrotated parent of scale 2, going from
    // relative X 10 to 15 is a delta of 10.
    const FVector DesiredDelta = DesiredWorldTransform.GetTranslation() - ComponentToWorld.GetTranslation();
    MoveComponent(DesiredDelta, DesiredWorldTransform.GetRotation(), bSweep, OutSweepHitResult, MOVECOMP_NoFlags,
                  Teleport);
}

void USceneComponent::SetRelativeScale3D(FVector NewScale3D)
{
    // NaN never equals itself, so the comparison below would treat it as a change and store it.
    if (NewScale3D.ContainsNaN())
    {
        UE_LOG(LogSceneComponent, Warning, TEXT("SetRelativeScale3D: %s got a scale that is not a number; ignored."),
               *GetName());
        return;
    }
    if (NewScale3D != RelativeScale3D)
    {
        RelativeScale3D = NewScale3D;
        // Scaling does not go through MoveComponent, so it is neither swept nor subject to the
        // static mobility check.
        UpdateComponentToWorld();
    }
}

void USceneComponent::SetRelativeTransform(const FTransform& NewTransform, bool bSweep, FHitResult* OutSweepHitResult,
                                           ETeleportType Teleport)
{
    SetRelativeLocationAndRotation(NewTransform.GetTranslation(), NewTransform.GetRotation(), bSweep, OutSweepHitResult,
                                   Teleport);
    // Applied even when the move above was blocked or refused.
    SetRelativeScale3D(NewTransform.GetScale3D());
}

void USceneComponent::AddRelativeLocation(FVector DeltaLocation, bool bSweep, FHitResult* OutSweepHitResult,
                                          ETeleportType Teleport)
{
    SetRelativeLocation(RelativeLocation + DeltaLocation, bSweep, OutSweepHitResult, Teleport);
}

void USceneComponent::AddRelativeRotation(FRotator DeltaRotation, bool bSweep, FHitResult* OutSweepHitResult,
                                          ETeleportType Teleport)
{
    // Adds the angles axis by axis, which is not the same as composing two rotations; the
    // quaternion overload composes them.
    SetRelativeRotation(RelativeRotation + DeltaRotation, bSweep, OutSweepHitResult, Teleport);
}

void USceneComponent::AddRelativeRotation(const FQuat& DeltaRotation, bool bSweep, FHitResult* OutSweepHitResult,
                                          ETeleportType Teleport)
{
    // With the delta on the left it is applied after the current rotation, about the parent's
    // axes.
    SetRelativeRotation(DeltaRotation * RelativeRotationQuat, bSweep, OutSweepHitResult, Teleport);
}

void USceneComponent::AddLocalOffset(FVector DeltaLocation, bool bSweep, FHitResult* OutSweepHitResult,
                                     ETeleportType Teleport)
{
    // Turns the offset from the component's own axes into the parent's. At a relative yaw of 90,
    // (10, 0, 0) becomes (0, 10, 0). The component's scale does not lengthen it.
    const FVector LocalOffset = RelativeRotationQuat.RotateVector(DeltaLocation);
    SetRelativeLocation(RelativeLocation + LocalOffset, bSweep, OutSweepHitResult, Teleport);
}

void USceneComponent::AddLocalRotation(FRotator DeltaRotation, bool bSweep, FHitResult* OutSweepHitResult,
                                       ETeleportType Teleport)
{
    AddLocalRotation(DeltaRotation.Quaternion(), bSweep, OutSweepHitResult, Teleport);
}

void USceneComponent::AddLocalRotation(const FQuat& DeltaRotation, bool bSweep, FHitResult* OutSweepHitResult,
                                       ETeleportType Teleport)
{
    // With the delta on the right the turn is about the component's own axes, the opposite order
    // to AddRelativeRotation.
    SetRelativeRotation(RelativeRotationQuat * DeltaRotation, bSweep, OutSweepHitResult, Teleport);
}

FVector USceneComponent::GetComponentLocation() const
{
    return ComponentToWorld.GetTranslation();
}

FRotator USceneComponent::GetComponentRotation() const
{
    // Without a parent the world rotation is the relative one; keep the caller's rotator.
    if (!AttachParent || bAbsoluteRotation)
    {
        return RelativeRotation;
    }
    return ComponentToWorld.Rotator();
}

FQuat USceneComponent::GetComponentQuat() const
{
    return ComponentToWorld.GetRotation();
}

FVector USceneComponent::GetComponentScale() const
{
    return ComponentToWorld.GetScale3D();
}

FVector USceneComponent::GetForwardVector() const
{
    // Unit axes stay at length 1 whatever the component's scale.
    return ComponentToWorld.GetUnitAxis(EAxis::X);
}

FVector USceneComponent::GetRightVector() const
{
    return ComponentToWorld.GetUnitAxis(EAxis::Y);
}

FVector USceneComponent::GetUpVector() const
{
    return ComponentToWorld.GetUnitAxis(EAxis::Z);
}

void USceneComponent::SetWorldLocation(FVector NewLocation, bool bSweep, FHitResult* OutSweepHitResult,
                                       ETeleportType Teleport)
{
    FVector NewRelLocation = NewLocation;
    if (AttachParent && !bAbsoluteLocation)
    {
        NewRelLocation = GetParentTransform().InverseTransformPosition(NewLocation);
    }
    SetRelativeLocation(NewRelLocation, bSweep, OutSweepHitResult, Teleport);
}

void USceneComponent::SetWorldRotation(FRotator NewRotation, bool bSweep, FHitResult* OutSweepHitResult,
                                       ETeleportType Teleport)
{
    // World and relative rotation are the same here, so the rotator can be passed on as given and
    // a yaw of 270 stays 270. The quaternion path would lose that form.
    if (!AttachParent || bAbsoluteRotation)
    {
        SetRelativeRotation(NewRotation, bSweep, OutSweepHitResult, Teleport);
        return;
    }
    SetWorldRotation(NewRotation.Quaternion(), bSweep, OutSweepHitResult, Teleport);
}

void USceneComponent::SetWorldRotation(const FQuat& NewRotation, bool bSweep, FHitResult* OutSweepHitResult,
                                       ETeleportType Teleport)
{
    FQuat NewRelRotation = NewRotation;
    if (AttachParent && !bAbsoluteRotation)
    {
        // The inverse parent rotation goes on the left, so that parent * relative gives
        // NewRotation again.
        NewRelRotation = GetParentTransform().GetRotation().Inverse() * NewRotation;
    }
    SetRelativeRotation(NewRelRotation, bSweep, OutSweepHitResult, Teleport);
}

void USceneComponent::SetWorldLocationAndRotation(FVector NewLocation, FRotator NewRotation, bool bSweep,
                                                  FHitResult* OutSweepHitResult, ETeleportType Teleport)
{
    if (!AttachParent)
    {
        SetRelativeLocationAndRotation(NewLocation, NewRotation, bSweep, OutSweepHitResult, Teleport);
        return;
    }
    SetWorldLocationAndRotation(NewLocation, NewRotation.Quaternion(), bSweep, OutSweepHitResult, Teleport);
}

void USceneComponent::SetWorldLocationAndRotation(FVector NewLocation, const FQuat& NewRotation, bool bSweep,
                                                  FHitResult* OutSweepHitResult, ETeleportType Teleport)
{
    FVector NewRelLocation = NewLocation;
    FQuat NewRelRotation = NewRotation;
    if (AttachParent)
    {
        // Location and rotation are converted from the same parent transform and set in one move,
        // so a sweep sees a single step.
        const FTransform ParentToWorld = GetParentTransform();
        if (!bAbsoluteLocation)
        {
            NewRelLocation = ParentToWorld.InverseTransformPosition(NewLocation);
        }
        if (!bAbsoluteRotation)
        {
            NewRelRotation = ParentToWorld.GetRotation().Inverse() * NewRotation;
        }
    }
    SetRelativeLocationAndRotation(NewRelLocation, NewRelRotation, bSweep, OutSweepHitResult, Teleport);
}

void USceneComponent::SetWorldScale3D(FVector NewScale)
{
    FVector NewRelScale = NewScale;
    if (AttachParent && !bAbsoluteScale)
    {
        // Divide by the parent's scale, as composing the transforms multiplies it back in.
        NewRelScale = SafeScaleRatio(NewScale, GetParentTransform().GetScale3D());
    }
    SetRelativeScale3D(NewRelScale);
}

void USceneComponent::SetWorldTransform(const FTransform& NewTransform, bool bSweep, FHitResult* OutSweepHitResult,
                                        ETeleportType Teleport)
{
    if (!AttachParent)
    {
        SetRelativeTransform(NewTransform, bSweep, OutSweepHitResult, Teleport);
        return;
    }
    const FTransform ParentToWorld = GetParentTransform();
    // Converts every part first; the absolute parts are then overwritten with their world values,
    // as they do not follow the parent.
    FTransform RelTM = NewTransform.GetRelativeTransform(ParentToWorld);
    if (bAbsoluteLocation)
    {
        RelTM.SetTranslation(NewTransform.GetTranslation());
    }
    if (bAbsoluteRotation)
    {
        RelTM.SetRotation(NewTransform.GetRotation());
    }
    if (bAbsoluteScale)
    {
        RelTM.SetScale3D(NewTransform.GetScale3D());
    }
    SetRelativeTransform(RelTM, bSweep, OutSweepHitResult, Teleport);
}

void USceneComponent::AddWorldOffset(FVector DeltaLocation, bool bSweep, FHitResult* OutSweepHitResult,
                                     ETeleportType Teleport)
{
    SetWorldLocation(ComponentToWorld.GetTranslation() + DeltaLocation, bSweep, OutSweepHitResult, Teleport);
}

void USceneComponent::AddWorldRotation(FRotator DeltaRotation, bool bSweep, FHitResult* OutSweepHitResult,
                                       ETeleportType Teleport)
{
    AddWorldRotation(DeltaRotation.Quaternion(), bSweep, OutSweepHitResult, Teleport);
}

void USceneComponent::AddWorldRotation(const FQuat& DeltaRotation, bool bSweep, FHitResult* OutSweepHitResult,
                                       ETeleportType Teleport)
{
    // The delta on the left turns the component about the world axes.
    SetWorldRotation(DeltaRotation * ComponentToWorld.GetRotation(), bSweep, OutSweepHitResult, Teleport);
}

void USceneComponent::SetupAttachment(USceneComponent* InParent, FName InSocketName)
{
    // SetupAttachment only links and updates the transform; AttachToComponent also calls
    // OnAttachmentChanged, which a registered component gets this way.
    if (IsRegistered())
    {
        UE_LOG(LogSceneComponent, Warning,
               TEXT("SetupAttachment on registered %s; attaching with AttachToComponent instead."), *GetName());
        AttachToComponent(InParent, FAttachmentTransformRules::KeepRelativeTransform, InSocketName);
        return;
    }
    // A cycle would make the parent walks and the downward transform updates endless.
    if (InParent == this || (InParent && InParent->IsAttachedTo(this)))
    {
        UE_LOG(LogSceneComponent, Warning, TEXT("SetupAttachment: attaching %s there would make a cycle; ignored."),
               *GetName());
        return;
    }
    if (AttachParent)
    {
        AttachParent->AttachChildren.Remove(this);
    }
    // A null parent is accepted and leaves the component unattached. The relative values are not
    // converted, so it may change its place in the world.
    AttachParent = InParent;
    AttachSocketName = InSocketName;
    if (InParent)
    {
        InParent->AttachChildren.AddUnique(this);
    }
    UpdateComponentToWorld();
}

bool USceneComponent::AttachToComponent(USceneComponent* InParent, const FAttachmentTransformRules& AttachmentRules,
                                        FName InSocketName)
{
    if (!InParent)
    {
        UE_LOG(LogSceneComponent, Warning, TEXT("AttachToComponent: %s was given no parent."), *GetName());
        return false;
    }
    if (InParent == this || InParent->IsAttachedTo(this))
    {
        UE_LOG(LogSceneComponent, Warning, TEXT("AttachToComponent: attaching %s to %s would make a cycle."),
               *GetName(), *InParent->GetName());
        return false;
    }
    // An existing link on both sides counts as success, and the attachment rules are not applied
    // again.
    if (InParent == AttachParent && InSocketName == AttachSocketName && InParent->AttachChildren.Contains(this))
    {
        return true;
    }

    // Remember the world placement before relinking; the KeepWorld rules below need it.
    const FTransform WorldBefore = ComponentToWorld;
    if (AttachParent)
    {
        AttachParent->AttachChildren.Remove(this);
    }
    AttachParent = InParent;
    AttachSocketName = InSocketName;
    InParent->AttachChildren.AddUnique(this);

    // Read only after the new parent and socket are stored, since GetParentTransform uses both.
    const FTransform SocketTransform = GetParentTransform();
    FVector NewLocation = RelativeLocation;
    FQuat NewRotation = RelativeRotationQuat;
    FVector NewScale = RelativeScale3D;
    switch (AttachmentRules.LocationRule)
    {
    case EAttachmentRule::KeepRelative:
        break;
    case EAttachmentRule::KeepWorld:
        // Picks the relative location that gives the old world location: world X 120 under an
        // unrotated socket at X 100 with scale 2 becomes 10.
        NewLocation = bAbsoluteLocation ? WorldBefore.GetTranslation()
                                        : SocketTransform.InverseTransformPosition(WorldBefore.GetTranslation());
        break;
    case EAttachmentRule::SnapToTarget:
        NewLocation = FVector(0.0, 0.0, 0.0);
        break;
    }
    switch (AttachmentRules.RotationRule)
    {
    case EAttachmentRule::KeepRelative:
        break;
    case EAttachmentRule::KeepWorld:
        NewRotation = bAbsoluteRotation ? WorldBefore.GetRotation()
                                        : SocketTransform.GetRotation().Inverse() * WorldBefore.GetRotation();
        break;
    case EAttachmentRule::SnapToTarget:
        NewRotation = FQuat::Identity;
        break;
    }
    switch (AttachmentRules.ScaleRule)
    {
    case EAttachmentRule::KeepRelative:
        break;
    case EAttachmentRule::KeepWorld:
        NewScale = bAbsoluteScale ? WorldBefore.GetScale3D()
                                  : SafeScaleRatio(WorldBefore.GetScale3D(), SocketTransform.GetScale3D());
        break;
    case EAttachmentRule::SnapToTarget:
        NewScale = FVector(1.0, 1.0, 1.0);
        break;
    }
    NewRotation.Normalize();
    // With the rotation unchanged, writing only location and scale leaves the caller's rotator
    // alone; the other branch rebuilds it from the quaternion.
    if (AttachmentRules.RotationRule == EAttachmentRule::KeepRelative)
    {
        RelativeLocation = NewLocation;
        RelativeScale3D = NewScale;
    }
    else
    {
        SetRelativeTransformInternal(NewLocation, NewRotation, NewScale);
    }
    UpdateComponentToWorld();
    OnAttachmentChanged();
    return true;
}

void USceneComponent::DetachFromComponent(const FDetachmentTransformRules& DetachmentRules)
{
    if (!AttachParent)
    {
        return;
    }
    // Taken before the parent is cleared, because without one the relative values become the world
    // values.
    const FTransform WorldBefore = ComponentToWorld;
    AttachParent->AttachChildren.Remove(this);
    AttachParent = nullptr;
    AttachSocketName = NAME_None;

    const FVector NewLocation =
        DetachmentRules.LocationRule == EDetachmentRule::KeepWorld ? WorldBefore.GetTranslation() : RelativeLocation;
    const FVector NewScale =
        DetachmentRules.ScaleRule == EDetachmentRule::KeepWorld ? WorldBefore.GetScale3D() : RelativeScale3D;
    // KeepWorld copies the old world rotation into the relative fields. Otherwise the stored
    // rotation and its rotator stay, and now apply directly to the world.
    if (DetachmentRules.RotationRule == EDetachmentRule::KeepWorld)
    {
        FQuat NewRotation = WorldBefore.GetRotation();
        NewRotation.Normalize();
        SetRelativeTransformInternal(NewLocation, NewRotation, NewScale);
    }
    else
    {
        RelativeLocation = NewLocation;
        RelativeScale3D = NewScale;
    }
    UpdateComponentToWorld();
    OnAttachmentChanged();
}

USceneComponent* USceneComponent::GetChildComponent(int32 ChildIndex) const
{
    return AttachChildren.IsValidIndex(ChildIndex) ? AttachChildren[ChildIndex].Get() : nullptr;
}

void USceneComponent::GetChildrenComponents(bool bIncludeAllDescendants, TArray<USceneComponent*>& Children) const
{
    Children.Reset();
    for (USceneComponent* Child : AttachChildren)
    {
        if (Child)
        {
            Children.Add(Child);
        }
    }
    if (bIncludeAllDescendants)
    {
        // Children serves as both result and work list: entries added at the end are visited
        // later, so each level comes before the next. Num() and the index are reread because
        // adding can move the storage.
        for (int32 Index = 0; Index < Children.Num(); ++Index)
        {
            for (USceneComponent* Grandchild : Children[Index]->AttachChildren)
            {
                if (Grandchild)
                {
                    Children.Add(Grandchild);
                }
            }
        }
    }
}

void USceneComponent::GetParentComponents(TArray<USceneComponent*>& Parents) const
{
    Parents.Reset();
    // The nearest parent comes first and the root last.
    for (USceneComponent* Parent = AttachParent; Parent; Parent = Parent->AttachParent)
    {
        Parents.Add(Parent);
    }
}

bool USceneComponent::IsAttachedTo(const USceneComponent* TestComp) const
{
    if (!TestComp)
    {
        return false;
    }
    // The walk starts at the parent, so a component is not attached to itself; the attach methods
    // test that case separately.
    for (const USceneComponent* Parent = AttachParent; Parent; Parent = Parent->AttachParent)
    {
        if (Parent == TestComp)
        {
            return true;
        }
    }
    return false;
}

AActor* USceneComponent::GetAttachmentRootActor() const
{
    const USceneComponent* Top = this;
    while (Top->AttachParent)
    {
        Top = Top->AttachParent;
    }
    return Top->GetOwner();
}

FTransform USceneComponent::GetSocketTransform(FName InSocketName, ERelativeTransformSpace TransformSpace) const
{
    // This base version ignores the socket name: every socket sits at the component's origin.
    switch (TransformSpace)
    {
    case RTS_Actor:
        if (const AActor* Owner = GetOwner())
        {
            return ComponentToWorld.GetRelativeTransform(Owner->GetActorTransform());
        }
        return ComponentToWorld;
    case RTS_Component:
    case RTS_ParentBoneSpace:
        // The component relative to itself is identity.
        return FTransform();
    default:
        return ComponentToWorld;
    }
}

bool USceneComponent::DoesSocketExist(FName InSocketName) const
{
    return false;
}

bool USceneComponent::HasAnySockets() const
{
    return false;
}

FVector USceneComponent::GetSocketLocation(FName InSocketName) const
{
    return GetSocketTransform(InSocketName, RTS_World).GetTranslation();
}

FRotator USceneComponent::GetSocketRotation(FName InSocketName) const
{
    return GetSocketTransform(InSocketName, RTS_World).Rotator();
}

FQuat USceneComponent::GetSocketQuaternion(FName InSocketName) const
{
    return GetSocketTransform(InSocketName, RTS_World).GetRotation();
}

void USceneComponent::SetUsingAbsoluteLocation(bool bInAbsoluteLocation)
{
    // The stored location is reinterpreted, not converted. Under an unrotated, unscaled parent at
    // X 100, a relative X of 10 jumps from world 110 to 10 when the flag turns on.
    bAbsoluteLocation = bInAbsoluteLocation;
    UpdateComponentToWorld();
}

void USceneComponent::SetUsingAbsoluteRotation(bool bInAbsoluteRotation)
{
    bAbsoluteRotation = bInAbsoluteRotation;
    UpdateComponentToWorld();
}

void USceneComponent::SetUsingAbsoluteScale(bool bInAbsoluteScale)
{
    bAbsoluteScale = bInAbsoluteScale;
    UpdateComponentToWorld();
}

void USceneComponent::SetMobility(EComponentMobility::Type NewMobility)
{
    Mobility = NewMobility;
}

void USceneComponent::SetVisibility(bool bNewVisibility, bool bPropagateToChildren)
{
    SetVisibilityRecursive(bNewVisibility, bPropagateToChildren);
}

void USceneComponent::SetVisibilityRecursive(bool bNewVisibility, bool bPropagateToChildren)
{
    // The hook fires only on a real change, but the children below are visited either way because
    // their own flags may differ.
    if (bVisible != bNewVisibility)
    {
        bVisible = bNewVisibility;
        OnVisibilityChanged();
    }
    if (bPropagateToChildren)
    {
        for (USceneComponent* Child : AttachChildren)
        {
            if (Child)
            {
                // Passing true carries the value down to every descendant, overwriting what each
                // had set for itself.
                Child->SetVisibilityRecursive(bNewVisibility, true);
            }
        }
    }
}

void USceneComponent::SetHiddenInGame(bool bNewHidden, bool bPropagateToChildren)
{
    SetHiddenInGameRecursive(bNewHidden, bPropagateToChildren);
}

void USceneComponent::SetHiddenInGameRecursive(bool bNewHidden, bool bPropagateToChildren)
{
    // Works like visibility: notify on change, and descend regardless of it.
    if (bHiddenInGame != bNewHidden)
    {
        bHiddenInGame = bNewHidden;
        OnHiddenInGameChanged();
    }
    if (bPropagateToChildren)
    {
        for (USceneComponent* Child : AttachChildren)
        {
            if (Child)
            {
                Child->SetHiddenInGameRecursive(bNewHidden, true);
            }
        }
    }
}

bool USceneComponent::ShouldRender() const
{
    const AActor* Owner = GetOwner();
    // Only this component's flags and its owner count; an attachment parent's state matters only
    // if it was propagated. Without an owner nothing else hides it.
    return bVisible && !bHiddenInGame && (!Owner || !Owner->IsHidden());
}
