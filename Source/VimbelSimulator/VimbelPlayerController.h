// The local player's controller. It builds its input actions and mapping context in
// code at run time and turns the player's input into writes on the possessed mosquito.
#pragma once

#include "CoreMinimal.h"
#include "GameFramework/PlayerController.h"
#include "InputCoreTypes.h"

#include "VimbelPlayerController.generated.h"

class UInputAction;
class UInputMappingContext;
struct FInputActionValue;

UCLASS()
class VIMBELSIMULATOR_API AVimbelPlayerController : public APlayerController
{
    GENERATED_BODY()

public:
    AVimbelPlayerController();
    virtual ~AVimbelPlayerController() override = default;

    virtual void BeginPlay() override;

    // The context action (land, bite, flee) and the flee action, as Space and F give them
    // and the HUD's buttons do; once the match is over either one asks for a restart.
    void TriggerAction();
    void TriggerEscape();

    // The player has moved, climbed, acted, fled or tapped in this level; looking around
    // and restarting do not count. Only ever goes from false to true; the game mode reads it.
    bool bHadInput = false;

protected:
    virtual void OnPossess(APawn* InPawn) override;
    virtual void SetupInputComponent() override;

    // Creates the actions, the context and its mappings the first time; later calls do nothing.
    void BuildInputAssets();
    // Makes Context the local player's only mapping context, once there is a subsystem to take it.
    void AddContextToSubsystem();

    void OnMove(const FInputActionValue& Value);
    void OnMoveStop(const FInputActionValue& Value);
    void OnVertical(const FInputActionValue& Value);
    void OnVerticalStop(const FInputActionValue& Value);
    void OnLook(const FInputActionValue& Value);
    void OnLookStick(const FInputActionValue& Value);
    void OnAction(const FInputActionValue& Value);
    void OnEscape(const FInputActionValue& Value);
    void OnRestart(const FInputActionValue& Value);

    // Reflected so that the run-time input assets live as long as the controller.
    UPROPERTY()
    TObjectPtr<UInputMappingContext> Context;

    UPROPERTY()
    TObjectPtr<UInputAction> IA_Move;

    UPROPERTY()
    TObjectPtr<UInputAction> IA_Vertical;

    UPROPERTY()
    TObjectPtr<UInputAction> IA_Look;

    UPROPERTY()
    TObjectPtr<UInputAction> IA_LookStick;

    UPROPERTY()
    TObjectPtr<UInputAction> IA_Action;

    UPROPERTY()
    TObjectPtr<UInputAction> IA_Escape;

    UPROPERTY()
    TObjectPtr<UInputAction> IA_Restart;

    bool bContextAdded = false;

private:
    // The world's game mode reopens the level, when it is the game's.
    void RequestRestart();

protected:
    // Taps and left clicks: while the match runs they press the HUD's buttons; once it is
    // over the sponsor card opens the sponsor's page and anywhere else restarts.
    void OnTouchPressed(ETouchIndex::Type FingerIndex, FVector Location);
    void OnMousePressed();
    void HandleHudTap(const FVector2D& ScreenPosition);
};
