// A player controller that builds its input the way the game's does: actions, one
// mapping context with modifiers, bindings in SetupInputComponent, the context added in
// BeginPlay. Its handlers only record what they were given.
#pragma once

#include "CoreMinimal.h"
#include "EnhancedInputComponent.h"
#include "EnhancedInputSubsystems.h"
#include "GameFramework/PlayerController.h"
#include "InputAction.h"
#include "InputMappingContext.h"
#include "InputModifiers.h"
#include "InputTestController.generated.h"

UCLASS()
class ATestInputController : public APlayerController
{
    GENERATED_BODY()

public:
    virtual void BeginPlay() override;
    virtual void SetupInputComponent() override;

    void BuildInputAssets();
    UEnhancedInputLocalPlayerSubsystem* GetInputSubsystem() const;

    UPROPERTY()
    TObjectPtr<UInputMappingContext> Context;

    UPROPERTY()
    TObjectPtr<UInputAction> Move;

    UPROPERTY()
    TObjectPtr<UInputAction> Vertical;

    UPROPERTY()
    TObjectPtr<UInputAction> Look;

    UPROPERTY()
    TObjectPtr<UInputAction> LookStick;

    UPROPERTY()
    TObjectPtr<UInputAction> Action;

    FVector2D LastMove = FVector2D(0.0, 0.0);
    int32 MoveTriggered = 0;
    int32 MoveCompleted = 0;
    float LastVertical = 0.0f;
    int32 VerticalTriggered = 0;
    int32 VerticalCompleted = 0;
    FVector2D LookSum = FVector2D(0.0, 0.0);
    int32 LookTriggered = 0;
    FVector2D LastLookStick = FVector2D(0.0, 0.0);
    int32 LookStickTriggered = 0;
    int32 ActionStarted = 0;
    int32 ActionTriggered = 0;
    int32 ActionCompleted = 0;
    int32 Clicks = 0;
    TArray<ETouchIndex::Type> TouchFingers;
    TArray<FVector> TouchLocations;

    void OnMove(const FInputActionValue& Value);
    void OnMoveStop(const FInputActionValue& Value);
    void OnVertical(const FInputActionValue& Value);
    void OnVerticalStop(const FInputActionValue& Value);
    void OnLook(const FInputActionValue& Value);
    void OnLookStick(const FInputActionValue& Value);
    void OnActionStarted(const FInputActionValue& Value);
    void OnActionTriggered(const FInputActionValue& Value);
    void OnActionCompleted();
    void OnMousePressed();
    void OnTouchPressed(ETouchIndex::Type FingerIndex, FVector Location);
};

// A second object with handlers, to show what happens to bindings of an object that goes.
UCLASS()
class UTestInputReceiver : public UObject
{
    GENERATED_BODY()

public:
    void OnAction() { ++Calls; }

    int32 Calls = 0;
};
