// USpringArmComponent: holds its children at the end of an arm. Each tick it works out
// the arm in world space: the desired rotation (the component's world rotation, or the
// owning pawn's view rotation with bUsePawnControlRotation; parts not inherited come from
// the relative rotation unless the rotation is absolute), eased with rotation lag; the
// origin at the component's location plus TargetOffset, eased with location lag; the
// end TargetArmLength behind the origin along the desired rotation, plus SocketOffset
// in that rotation. With bDoCollisionTest a sphere of ProbeSize is swept on ProbeChannel
// from the origin to the end (ignoring the owning actor) and the end is pulled in to
// where it hits. The end is the socket SocketName; children attached there follow it.
// The first placement, on registration, has no lag and no probe.
#pragma once

#include "CoreMinimal.h"
#include "Components/SceneComponent.h"
#include "CollisionQueryParams.h"
#include "SpringArmComponent.generated.h"

UCLASS()
class ENGINE_API USpringArmComponent : public USceneComponent
{
    GENERATED_BODY()

public:
    USpringArmComponent();

    virtual void OnRegister() override;
    virtual void TickComponent(float DeltaTime, ELevelTick TickType,
                               FActorComponentTickFunction* ThisTickFunction) override;

    // The arm's end, whatever the name (as the engine does).
    virtual FTransform GetSocketTransform(FName InSocketName,
                                          ERelativeTransformSpace TransformSpace = RTS_World) const override;
    virtual bool DoesSocketExist(FName InSocketName) const override { return InSocketName == SocketName; }
    virtual bool HasAnySockets() const override { return true; }

    // The rotation the arm aims for before lag.
    FRotator GetTargetRotation() const;
    // Where the end would be without the probe.
    FVector GetUnfixedCameraPosition() const { return UnfixedCameraPosition; }
    // Whether the probe pulled the end in on the last update.
    bool IsCollisionFixApplied() const { return bIsCameraFixed; }

    static const FName SocketName;

    UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Camera")
    float TargetArmLength = 300.0f;

    UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Camera")
    FVector SocketOffset = FVector(0.0, 0.0, 0.0);

    UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Camera")
    FVector TargetOffset = FVector(0.0, 0.0, 0.0);

    UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "CameraCollision")
    float ProbeSize = 12.0f;

    ECollisionChannel ProbeChannel = ECC_Camera;

    UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "CameraCollision")
    bool bDoCollisionTest = true;

    UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "CameraSettings")
    bool bUsePawnControlRotation = false;

    UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "CameraSettings")
    bool bInheritPitch = true;

    UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "CameraSettings")
    bool bInheritYaw = true;

    UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "CameraSettings")
    bool bInheritRoll = true;

    UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Lag")
    bool bEnableCameraLag = false;

    UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Lag")
    bool bEnableCameraRotationLag = false;

    // Lag is integrated in steps of at most CameraLagMaxTimeStep, so it does not depend on the frame rate.
    UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Lag")
    bool bUseCameraLagSubstepping = true;

    UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Lag")
    float CameraLagSpeed = 10.0f;

    UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Lag")
    float CameraRotationLagSpeed = 10.0f;

    UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Lag")
    float CameraLagMaxTimeStep = 1.0f / 60.0f;

    // The lagged origin stays within this distance of the true one; 0 means no limit.
    UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Lag")
    float CameraLagMaxDistance = 0.0f;

protected:
    virtual void UpdateDesiredArmLocation(bool bDoTrace, bool bDoLocationLag, bool bDoRotationLag, float DeltaTime);
    // Where the end goes given the probe's result; the engine's choice is the hit itself.
    virtual FVector BlendLocations(const FVector& DesiredArmLocation, const FVector& TraceHitLocation,
                                   bool bHitSomething, float DeltaTime);

    FVector PreviousDesiredLoc = FVector(0.0, 0.0, 0.0);
    FVector PreviousArmOrigin = FVector(0.0, 0.0, 0.0);
    FRotator PreviousDesiredRot = FRotator(0.0, 0.0, 0.0);
    FVector RelativeSocketLocation = FVector(0.0, 0.0, 0.0);
    FQuat RelativeSocketRotation = FQuat::Identity;
    FVector UnfixedCameraPosition = FVector(0.0, 0.0, 0.0);
    bool bIsCameraFixed = false;

private:
    // Built once (it ignores the owner), so the per-frame probe allocates nothing.
    FCollisionQueryParams ProbeParams;
    bool bProbeParamsReady = false;
};
