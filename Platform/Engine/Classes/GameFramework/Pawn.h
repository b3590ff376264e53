// APawn: an actor a controller can possess. Possession is one-to-one: a controller's
// Possess unpossesses whatever either side had before, then calls the pawn's
// PossessedBy and the controller's OnPossess. A pawn whose AutoPossessPlayer names a
// local player is possessed by that player's controller when it begins play.
// GetVelocity is virtual so movement code can report its own velocity.
#pragma once

#include "CoreMinimal.h"
#include "GameFramework/Actor.h"
#include "Pawn.generated.h"

class AController;
class APlayerController;
class UInputComponent;

UCLASS()
class ENGINE_API APawn : public AActor
{
    GENERATED_BODY()

public:
    APawn();

    virtual void BeginPlay() override;
    virtual void EndPlay(const EEndPlayReason::Type EndPlayReason) override;
    virtual FVector GetVelocity() const override;

    // Called on the pawn when a controller takes it (after the controller's pawn is set).
    virtual void PossessedBy(AController* NewController);
    // Called on the pawn when its controller lets go of it.
    virtual void UnPossessed();
    // Called after possession by a player: builds the pawn's own input component.
    virtual void Restart();
    virtual void PawnClientRestart();
    virtual void SetupPlayerInputComponent(UInputComponent* PlayerInputComponent) {}
    // Releases the controller before the pawn goes away.
    virtual void DetachFromControllerPendingDestroy();

    AController* GetController() const { return Controller; }
    template <class T>
    T* GetController() const
    {
        return Cast<T>(Controller);
    }
    APlayerController* GetLocalViewingPlayerController() const;
    bool IsControlled() const { return Controller != nullptr; }
    bool IsPlayerControlled() const;
    bool IsLocallyControlled() const;
    virtual FRotator GetControlRotation() const;
    virtual FRotator GetViewRotation() const;

    // Movement input gathered for a movement component (consumed each frame).
    virtual void AddMovementInput(FVector WorldDirection, float ScaleValue = 1.0f, bool bForce = false);
    FVector GetPendingMovementInputVector() const { return ControlInputVector; }
    FVector ConsumeMovementInputVector();
    virtual void AddControllerPitchInput(float Val);
    virtual void AddControllerYawInput(float Val);
    virtual void AddControllerRollInput(float Val);

    EAutoReceiveInput::Type AutoPossessPlayer = EAutoReceiveInput::Disabled;
    bool bUseControllerRotationPitch = false;
    bool bUseControllerRotationYaw = true;
    bool bUseControllerRotationRoll = false;
    float BaseEyeHeight = 64.0f;

    UPROPERTY()
    TObjectPtr<AController> Controller;

protected:
    virtual UInputComponent* CreatePlayerInputComponent();

    FVector ControlInputVector;
};
