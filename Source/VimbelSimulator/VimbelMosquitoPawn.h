// The player's mosquito: a sphere-rooted pawn with a camera boom, a fixed-step flight
// model (60 steps per second whatever the frame rate) and the state machine
// Flying -> Landed -> Feeding -> Escaping -> Flying, ending in Won or Lost.
#pragma once

#include "CoreMinimal.h"
#include "GameFramework/Pawn.h"
#include "VimbelTypes.h"

#include "VimbelMosquitoPawn.generated.h"

class UAnimSequence;
class UCameraComponent;
class USkeletalMeshComponent;
class USphereComponent;
class USpringArmComponent;
class AVimbelRoom;
class AVimbelSleeper;

UCLASS()
class VIMBELSIMULATOR_API AVimbelMosquitoPawn : public APawn
{
    GENERATED_BODY()

public:
    AVimbelMosquitoPawn();

    UFUNCTION(BlueprintCallable, BlueprintPure, Category = "Vimbel")
    bool CanLand() const { return bCanLand; }

    // The one-button context action: land, bite or flee, whichever fits the state.
    UFUNCTION(BlueprintCallable, Category = "Vimbel")
    void DoAction();

    // Flee from the arm; only while landed or feeding.
    UFUNCTION(BlueprintCallable, Category = "Vimbel")
    void DoEscape();

    // What DoAction would do now; empty when it would do nothing.
    UFUNCTION(BlueprintCallable, BlueprintPure, Category = "Vimbel")
    FText GetActionLabel() const;

    UFUNCTION(BlueprintCallable, BlueprintPure, Category = "Vimbel")
    float GetAlert() const { return Alert; }

    UFUNCTION(BlueprintCallable, BlueprintPure, Category = "Vimbel")
    float GetBlood() const { return Blood; }

    UFUNCTION(BlueprintCallable, BlueprintPure, Category = "Vimbel")
    float GetDistanceToWindow() const;

    UFUNCTION(BlueprintCallable, BlueprintPure, Category = "Vimbel")
    EMosquitoState GetMosquitoState() const { return State; }

    UFUNCTION(BlueprintCallable, BlueprintPure, Category = "Vimbel")
    bool IsFull() const { return bFull; }

    UFUNCTION(BlueprintCallable, BlueprintPure, Category = "Vimbel")
    bool IsMatchOver() const { return Vimbel::IsMatchOver(State); }

    virtual FVector GetVelocity() const override { return Velocity; }
    virtual void BeginPlay() override;
    virtual void Tick(float DeltaSeconds) override;

    // Turns the camera: X is degrees of yaw, Y degrees of pitch. Ignored once the match is over.
    void AddLookInput(const FVector2D& Delta);

    // The sleeper's strike hit; safe in any state.
    void Kill();

    // The sleeper calms down after a swat.
    void SetAlert(float NewAlert) { Alert = FMath::Clamp(NewAlert, 0.f, 1.f); }

    // The sleeper this pawn found; null while none is found (the HUD reads its defence).
    AVimbelSleeper* GetSleeper() const;

protected:
    UPROPERTY(VisibleAnywhere, Category = "Vimbel")
    TObjectPtr<USphereComponent> Collision;

    UPROPERTY(VisibleAnywhere, Category = "Vimbel")
    TObjectPtr<USkeletalMeshComponent> Mesh;

    UPROPERTY(VisibleAnywhere, Category = "Vimbel")
    TObjectPtr<USpringArmComponent> SpringArm;

    UPROPERTY(VisibleAnywhere, Category = "Vimbel")
    TObjectPtr<UCameraComponent> Camera;

    UPROPERTY(EditDefaultsOnly, Category = "Vimbel")
    TObjectPtr<UAnimSequence> FlyAnim;

    // Its first frame is the landed pose.
    UPROPERTY(EditDefaultsOnly, Category = "Vimbel")
    TObjectPtr<UAnimSequence> SuckAnim;

    UPROPERTY(BlueprintReadOnly, Category = "Vimbel")
    EMosquitoState State = EMosquitoState::Flying;

    // Fill level, 0..1.
    UPROPERTY(BlueprintReadOnly, Category = "Vimbel")
    float Blood = 0.f;

    // How disturbed the sleeper is, 0..1.
    UPROPERTY(BlueprintReadOnly, Category = "Vimbel")
    float Alert = 0.f;

    // The last flying step found the mosquito slow and close to the forearm.
    UPROPERTY(BlueprintReadOnly, Category = "Vimbel")
    bool bCanLand = false;

    // Latched once Blood reaches 1.
    UPROPERTY(BlueprintReadOnly, Category = "Vimbel")
    bool bFull = false;

public:
    // Flight state. The player controller writes MoveInput and VerticalInput; the rest is
    // the pawn's own and public only so that it can be inspected.
    FVector Velocity = FVector::ZeroVector;
    // X strafes right, Y goes forward, each meant in -1..1.
    FVector2D MoveInput = FVector2D::ZeroVector;
    // +1 climbs, -1 sinks.
    float VerticalInput = 0.f;
    // Taken from the camera on the first tick; not above 0 means not yet taken.
    float BaseFov = 0.f;
    float AnimTime = 0.f;
    float ShakeTime = 0.f;
    float LandBounce = 0.f;
    // The default look faces the bed (-Y) and 12 degrees down.
    float CameraYaw = -90.f;
    float CameraPitch = -12.f;
    float StepAccumulator = 0.f;
    float FlightTime = 0.f;
    float EscapeTime = 0.f;

protected:
    void FindWorldActors();
    void PlayLoopingAnim(UAnimSequence* Anim);
    void HoldAnimFirstFrame(UAnimSequence* Anim);

    void UpdateBodyMotion(float DeltaSeconds);
    void UpdateArmLength(float DeltaSeconds);
    void UpdateCameraEffects(float DeltaSeconds);
    void UpdateBoomRotation();
    void RunFixedSteps(float DeltaSeconds);
    void TurnBody(float DeltaSeconds);

    void FixedStep(float DeltaTime);
    void FlightStep(float DeltaTime);
    FVector ComputeThrust() const;
    void StepFlight(float DeltaTime);
    void ApplyRoomBounds();
    void UpdateLandingCheck();
    void UpdateWinCheck();

    void Land();
    void Escape();

    FVector GetLandingPoint() const;
    FVector GetWindowExit() const;
    bool IsSleeperCalm() const;

    // Compared only; FlyAnim and SuckAnim keep the assets alive.
    UAnimSequence* CurrentAnim = nullptr;
    TWeakObjectPtr<AVimbelSleeper> Sleeper;
    TWeakObjectPtr<AVimbelRoom> Room;
};
