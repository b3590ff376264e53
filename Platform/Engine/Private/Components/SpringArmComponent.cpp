/*
 * Works out where the far end of a camera boom lies and which way it faces, and offers that point
 * as a socket. TickComponent passes the frame's settings to UpdateDesiredArmLocation, which takes
 * a rotation from GetTargetRotation, smooths rotation and position, steps back along the arm and
 * shortens it when a sphere sweep is blocked. The result is cached relative to the component, and
 * GetSocketTransform converts it on request. The previous rotation and location carry the
 * smoothing from one update to the next.
 */
#include "GameFramework/SpringArmComponent.h"
#include "CollisionShape.h"
#include "Engine/World.h"
#include "GameFramework/Actor.h"
#include "GameFramework/Pawn.h"
#include "Math/RotationMatrix.h"

const FName USpringArmComponent::SocketName(TEXT("SpringEndpoint"));

USpringArmComponent::USpringArmComponent()
{
    PrimaryComponentTick.bCanEverTick = true;
    PrimaryComponentTick.TickGroup = TG_PostPhysics;
}

void USpringArmComponent::OnRegister()
{
    Super::OnRegister();
    // Keeps the lag steps finite and the speeds meaningful.
    CameraLagMaxTimeStep = FMath::Max(CameraLagMaxTimeStep, 1.0f / 200.0f);
    CameraLagSpeed = FMath::Max(CameraLagSpeed, 0.0f);
    // With lag off, this also stores the current rotation and location as the previous ones, so
    // the first lagged tick starts from here.
    UpdateDesiredArmLocation(false, false, false, 0.0f);
}

void USpringArmComponent::TickComponent(float DeltaTime, ELevelTick TickType,
                                        FActorComponentTickFunction* ThisTickFunction)
{
    Super::TickComponent(DeltaTime, TickType, ThisTickFunction);
    UpdateDesiredArmLocation(bDoCollisionTest, bEnableCameraLag, bEnableCameraRotationLag, DeltaTime);
}

// Starts from the component's world rotation or, if wanted, the owning pawn's view. Axes that are
// not inherited then take the relative rotation: with bInheritPitch off and a relative pitch of
// -30, the pitch stays at -30 wherever the pawn looks. With absolute rotation the inherit flags
// have no effect.
FRotator USpringArmComponent::GetTargetRotation() const
{
    FRotator DesiredRot = GetComponentRotation();
    if (bUsePawnControlRotation)
    {
        if (const APawn* OwningPawn = Cast<APawn>(GetOwner()))
        {
            DesiredRot = OwningPawn->GetViewRotation();
        }
    }
    if (!IsUsingAbsoluteRotation())
    {
        const FRotator LocalRelativeRotation = GetRelativeRotation();
        if (!bInheritPitch)
        {
            DesiredRot.Pitch = LocalRelativeRotation.Pitch;
        }
        if (!bInheritYaw)
        {
            DesiredRot.Yaw = LocalRelativeRotation.Yaw;
        }
        if (!bInheritRoll)
        {
            DesiredRot.Roll = LocalRelativeRotation.Roll;
        }
    }
    return DesiredRot;
}

void USpringArmComponent::UpdateDesiredArmLocation(bool bDoTrace, bool bDoLocationLag, bool bDoRotationLag,
                                                   float DeltaTime)
{
    FRotator DesiredRot = GetTargetRotation();
    const bool bSubstep = bUseCameraLagSubstepping && DeltaTime > CameraLagMaxTimeStep;

    if (bDoRotationLag)
    {
        if (bSubstep && CameraRotationLagSpeed > 0.0f)
        {
            // Turn per second along the shorter way round: without GetNormalized, going from 170
            // to -170 degrees would count as -340 instead of 20. DeltaTime is above zero here,
            // because bSubstep requires it to exceed the step limit.
            const FRotator ArmRotStep = (DesiredRot - PreviousDesiredRot).GetNormalized() * (1.0f / DeltaTime);
            FRotator LerpTarget = PreviousDesiredRot;
            float RemainingTime = DeltaTime;
            while (RemainingTime > UE_KINDA_SMALL_NUMBER)
            {
                // With a limit of 0.02 s, a frame of 0.05 s runs as steps of 0.02, 0.02 and 0.01.
                const float LerpAmount = FMath::Min(CameraLagMaxTimeStep, RemainingTime);
                LerpTarget += ArmRotStep * LerpAmount;
                RemainingTime -= LerpAmount;
                DesiredRot = FRotator(
                    FMath::QInterpTo(FQuat(PreviousDesiredRot), FQuat(LerpTarget), LerpAmount, CameraRotationLagSpeed));
                PreviousDesiredRot = DesiredRot;
            }
        }
        else
        {
            DesiredRot = FRotator(
                FMath::QInterpTo(FQuat(PreviousDesiredRot), FQuat(DesiredRot), DeltaTime, CameraRotationLagSpeed));
        }
    }
    PreviousDesiredRot = DesiredRot;

    const FVector ArmOrigin = GetComponentLocation() + TargetOffset;
    FVector DesiredLoc = ArmOrigin;
    if (bDoLocationLag)
    {
        if (bSubstep && CameraLagSpeed > 0.0f)
        {
            const FVector ArmMovementStep = (DesiredLoc - PreviousDesiredLoc) * (1.0 / DeltaTime);
            FVector LerpTarget = PreviousDesiredLoc;
            float RemainingTime = DeltaTime;
            while (RemainingTime > UE_KINDA_SMALL_NUMBER)
            {
                const float LerpAmount = FMath::Min(CameraLagMaxTimeStep, RemainingTime);
                LerpTarget += ArmMovementStep * LerpAmount;
                RemainingTime -= LerpAmount;
                DesiredLoc = FMath::VInterpTo(PreviousDesiredLoc, LerpTarget, LerpAmount, CameraLagSpeed);
                PreviousDesiredLoc = DesiredLoc;
            }
        }
        else
        {
            DesiredLoc = FMath::VInterpTo(PreviousDesiredLoc, DesiredLoc, DeltaTime, CameraLagSpeed);
        }
        if (CameraLagMaxDistance > 0.0f)
        {
            // With a limit of 100 and a lag of 250, the point is put 100 from the origin in the
            // same direction. The next frame starts from this clamped point.
            const FVector FromOrigin = DesiredLoc - ArmOrigin;
            if (FromOrigin.SizeSquared() > FMath::Square(static_cast<double>(CameraLagMaxDistance)))
            {
                DesiredLoc = ArmOrigin + FromOrigin.GetSafeNormal() * CameraLagMaxDistance;
            }
        }
    }
    PreviousArmOrigin = ArmOrigin;
    PreviousDesiredLoc = DesiredLoc;

    // The arm reaches backwards: at zero rotation and length 300 the end lies at -300 on X from
    // the origin. Length and socket offset are applied after the lag state is saved, so changes to
    // them take effect without lag.
    DesiredLoc -= DesiredRot.Vector() * TargetArmLength;
    DesiredLoc += FRotationMatrix(DesiredRot).TransformVector(SocketOffset);

    FVector ResultLoc = DesiredLoc;
    bIsCameraFixed = false;
    UnfixedCameraPosition = DesiredLoc;
    const UWorld* World = GetWorld();
    if (bDoTrace && TargetArmLength != 0.0f && World)
    {
        // Built at the first sweep and reused. Passing the owner keeps the probe from hitting the
        // actor that carries the arm.
        if (!bProbeParamsReady)
        {
            ProbeParams = FCollisionQueryParams(FName(TEXT("SpringArm")), false, GetOwner());
            bProbeParamsReady = true;
        }
        FHitResult Result;
        World->SweepSingleByChannel(Result, ArmOrigin, DesiredLoc, FQuat::Identity, ProbeChannel,
                                    FCollisionShape::MakeSphere(ProbeSize), ProbeParams);
        ResultLoc = BlendLocations(DesiredLoc, Result.Location, Result.bBlockingHit, DeltaTime);
        bIsCameraFixed = ResultLoc != DesiredLoc;
    }

    const FTransform WorldCamTM(DesiredRot, ResultLoc);
    const FTransform RelCamTM = WorldCamTM.GetRelativeTransform(GetComponentTransform());
    RelativeSocketLocation = RelCamTM.GetLocation();
    RelativeSocketRotation = RelCamTM.GetRotation();
    // Comes after the socket values are stored, so a read of the socket during this update already
    // gets the new endpoint.
    UpdateComponentToWorld();
}

FVector USpringArmComponent::BlendLocations(const FVector& DesiredArmLocation, const FVector& TraceHitLocation,
                                            bool bHitSomething, float DeltaTime)
{
    return bHitSomething ? TraceHitLocation : DesiredArmLocation;
}

// Gives the arm's endpoint whatever name is passed. The cache is in component space, which is also
// the answer for actor space when there is no owner.
FTransform USpringArmComponent::GetSocketTransform(FName InSocketName, ERelativeTransformSpace TransformSpace) const
{
    const FTransform RelativeTransform(RelativeSocketRotation, RelativeSocketLocation);
    switch (TransformSpace)
    {
    case RTS_World:
        return RelativeTransform * GetComponentTransform();
    case RTS_Actor:
        if (const AActor* Actor = GetOwner())
        {
            return (RelativeTransform * GetComponentTransform()).GetRelativeTransform(Actor->GetActorTransform());
        }
        return RelativeTransform;
    default:
        return RelativeTransform;
    }
}
