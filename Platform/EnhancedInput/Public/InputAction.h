// UInputAction: one thing the player can do (move, look, act), independent of keys.
// Mapping contexts map keys onto it; each frame the player input evaluates it from its
// mappings: every mapping's raw key value runs through that mapping's modifiers, the
// results are accumulated (AccumulationBehavior), the action's own modifiers run on
// the sum, and the triggers (the mappings' and the action's) decide the trigger state
// whose change fires the bound events. FInputActionInstance is that evaluation for one
// player and one frame, what bindings that take an instance receive.
#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "UObject/WeakObjectPtrTemplates.h"
#include "InputActionValue.h"
#include "InputModifiers.h"
#include "InputTriggers.h"
#include "InputAction.generated.h"

UENUM(BlueprintType)
enum class EInputActionAccumulationBehavior : uint8
{
    // Per component, the mapping value with the highest absolute value wins (a later
    // mapping wins a tie), so W and S held together do not cancel out.
    TakeHighestAbsoluteValue,
    // Per component, the mapping values are added (W and S held together cancel out).
    Cumulative,
};

UCLASS(BlueprintType)
class ENHANCEDINPUT_API UInputAction : public UObject
{
    GENERATED_BODY()

public:
    UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = Description)
    FText ActionDescription;

    // Whether the action still fires while the game is paused.
    UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = Action)
    bool bTriggerWhenPaused = false;

    // A key mapped to this action is taken from mapping contexts of lower priority.
    UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = Action)
    bool bConsumeInput = true;

    UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = Action)
    EInputActionValueType ValueType = EInputActionValueType::Boolean;

    UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = Action)
    EInputActionAccumulationBehavior AccumulationBehavior = EInputActionAccumulationBehavior::TakeHighestAbsoluteValue;

    // Applied to the accumulated value after the mappings' own triggers.
    UPROPERTY(EditAnywhere, Instanced, BlueprintReadOnly, Category = Action)
    TArray<TObjectPtr<UInputTrigger>> Triggers;

    // Applied to the accumulated value, after every mapping's own modifiers.
    UPROPERTY(EditAnywhere, Instanced, BlueprintReadOnly, Category = Action)
    TArray<TObjectPtr<UInputModifier>> Modifiers;
};

USTRUCT(BlueprintType)
struct ENHANCEDINPUT_API FInputActionInstance
{
    GENERATED_BODY()

public:
    FInputActionInstance() = default;
    explicit FInputActionInstance(const UInputAction* InSourceAction);

    // Null once the action is gone.
    const UInputAction* GetSourceAction() const { return SourceAction.Get(); }
    // This frame's event; a Started and Triggered frame reports Triggered.
    ETriggerEvent GetTriggerEvent() const { return TriggerEvent; }
    // Every event this frame fires, as flags (Started | Triggered on the first frame).
    ETriggerEvent GetFiredEvents() const { return FiredEvents; }
    FInputActionValue GetValue() const { return Value; }
    ETriggerState GetTriggerState() const { return LastTriggerState; }
    // Seconds the action has been Ongoing or Triggered without a break.
    float GetElapsedTime() const { return ElapsedProcessedTime; }
    // Seconds the action has been Triggered without a break.
    float GetTriggeredTime() const { return ElapsedTriggeredTime; }

private:
    friend class UEnhancedPlayerInput;

    TWeakObjectPtr<const UInputAction> SourceAction;
    ETriggerEventInternal TriggerEventInternal = ETriggerEventInternal::None;
    ETriggerEvent TriggerEvent = ETriggerEvent::None;
    ETriggerEvent FiredEvents = ETriggerEvent::None;
    ETriggerState LastTriggerState = ETriggerState::None;
    FTriggerStateTracker TriggerStateTracker;
    FInputActionValue Value;
    float ElapsedProcessedTime = 0.0f;
    float ElapsedTriggeredTime = 0.0f;
    // Some mapping (or injection) named the action this frame.
    bool bMappedThisFrame = false;
};
