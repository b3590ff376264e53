// Input triggers: they decide, frame by frame, whether an action fires. Each trigger
// turns the modified value into a state: None (not actuated), Ongoing (building up,
// e.g. a hold that is not long enough yet) or Triggered. The player input combines the
// states of an action's triggers (explicit: any one may trigger; implicit: all must;
// blocker: any one blocks) and turns the change from last frame's state into the
// events that bindings listen to:
//   None -> Triggered: Started and Triggered    None -> Ongoing: Started
//   Ongoing -> Ongoing: Ongoing                  Ongoing -> Triggered: Triggered
//   Ongoing -> None: Canceled                    Triggered -> Triggered: Triggered
//   Triggered -> Ongoing: Ongoing                Triggered -> None: Completed
// A mapping and its action without any trigger use the implicit default: Triggered
// on every frame the value is non-zero, None otherwise. Triggers keep state between
// frames (the last value, the time held), so every mapping needs trigger objects of
// its own.
#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "InputActionValue.h"
#include "InputTriggers.generated.h"

class UEnhancedPlayerInput;

UENUM(BlueprintType)
enum class ETriggerState : uint8
{
    None,
    Ongoing,
    Triggered,
};

// Flags, so a binding can ask for several events.
UENUM(BlueprintType, meta = (Bitflags, UseEnumValuesAsMaskValuesInEditor = "true"))
enum class ETriggerEvent : uint8
{
    None = 0x0,
    Triggered = (1 << 0),
    Started = (1 << 1),
    Ongoing = (1 << 2),
    Canceled = (1 << 3),
    Completed = (1 << 4),
};
ENUM_CLASS_FLAGS(ETriggerEvent)

// The transition from last frame's state to this one's; StartedAndTriggered fires both.
enum class ETriggerEventInternal : uint8
{
    None,
    Triggered,
    Started,
    StartedAndTriggered,
    Ongoing,
    Canceled,
    Completed,
};

UENUM(BlueprintType)
enum class ETriggerType : uint8
{
    // Any explicit trigger of an action that triggers triggers the action.
    Explicit,
    // Every implicit trigger must trigger for the action to.
    Implicit,
    // Triggered blockers stop the action.
    Blocker,
};

UCLASS(Abstract, EditInlineNew)
class ENHANCEDINPUT_API UInputTrigger : public UObject
{
    GENERATED_BODY()

public:
    // A value of at least this length counts as actuated.
    UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Trigger Settings")
    float ActuationThreshold = 0.5f;

    // Kept for the engine's API: every trigger here is updated on every frame anyway.
    UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Trigger Settings")
    bool bShouldAlwaysTick = false;

    // The value this trigger saw last frame; the state tracker writes it after each update.
    UPROPERTY(BlueprintReadOnly, Category = "Trigger Settings")
    FInputActionValue LastValue;

    virtual ETriggerType GetTriggerType() const { return ETriggerType::Explicit; }
    bool IsActuated(const FInputActionValue& ForValue) const
    {
        return ForValue.GetMagnitudeSq() >= ActuationThreshold * ActuationThreshold;
    }

    // What the state tracker calls; subclasses override UpdateState_Implementation.
    ETriggerState UpdateState(const UEnhancedPlayerInput* PlayerInput, FInputActionValue ModifiedValue, float DeltaTime)
    {
        return UpdateState_Implementation(PlayerInput, ModifiedValue, DeltaTime);
    }

protected:
    // The base is Triggered while actuated.
    virtual ETriggerState UpdateState_Implementation(const UEnhancedPlayerInput* PlayerInput,
                                                     FInputActionValue ModifiedValue, float DeltaTime);
};

// Triggered on every frame the value is actuated.
UCLASS(NotBlueprintable, MinimalAPI, meta = (DisplayName = "Down"))
class UInputTriggerDown : public UInputTrigger
{
    GENERATED_BODY()

protected:
    virtual ETriggerState UpdateState_Implementation(const UEnhancedPlayerInput* PlayerInput,
                                                     FInputActionValue ModifiedValue, float DeltaTime) override;
};

// Triggered once, on the frame the value becomes actuated.
UCLASS(NotBlueprintable, MinimalAPI, meta = (DisplayName = "Pressed"))
class UInputTriggerPressed : public UInputTrigger
{
    GENERATED_BODY()

protected:
    virtual ETriggerState UpdateState_Implementation(const UEnhancedPlayerInput* PlayerInput,
                                                     FInputActionValue ModifiedValue, float DeltaTime) override;
};

// Ongoing while actuated, Triggered once on the frame it is let go.
UCLASS(NotBlueprintable, MinimalAPI, meta = (DisplayName = "Released"))
class UInputTriggerReleased : public UInputTrigger
{
    GENERATED_BODY()

protected:
    virtual ETriggerState UpdateState_Implementation(const UEnhancedPlayerInput* PlayerInput,
                                                     FInputActionValue ModifiedValue, float DeltaTime) override;
};

// Base of the timed triggers: Ongoing while actuated, counting HeldDuration.
UCLASS(Abstract, MinimalAPI)
class UInputTriggerTimedBase : public UInputTrigger
{
    GENERATED_BODY()

public:
    UInputTriggerTimedBase() { bShouldAlwaysTick = true; }

    UPROPERTY(BlueprintReadWrite, Category = "Trigger Settings")
    float HeldDuration = 0.0f;

protected:
    virtual ETriggerState UpdateState_Implementation(const UEnhancedPlayerInput* PlayerInput,
                                                     FInputActionValue ModifiedValue, float DeltaTime) override;
};

// Ongoing while held, Triggered once held for HoldTimeThreshold seconds (every frame
// after that unless bIsOneShot).
UCLASS(NotBlueprintable, MinimalAPI, meta = (DisplayName = "Hold"))
class UInputTriggerHold : public UInputTriggerTimedBase
{
    GENERATED_BODY()

public:
    UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Trigger Settings")
    float HoldTimeThreshold = 1.0f;

    UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Trigger Settings")
    bool bIsOneShot = false;

protected:
    virtual ETriggerState UpdateState_Implementation(const UEnhancedPlayerInput* PlayerInput,
                                                     FInputActionValue ModifiedValue, float DeltaTime) override;

private:
    bool bTriggered = false;
};

// Triggered on release after a hold of at least HoldTimeThreshold seconds.
UCLASS(NotBlueprintable, MinimalAPI, meta = (DisplayName = "Hold And Release"))
class UInputTriggerHoldAndRelease : public UInputTriggerTimedBase
{
    GENERATED_BODY()

public:
    UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Trigger Settings")
    float HoldTimeThreshold = 0.5f;

protected:
    virtual ETriggerState UpdateState_Implementation(const UEnhancedPlayerInput* PlayerInput,
                                                     FInputActionValue ModifiedValue, float DeltaTime) override;
};

// Triggered on release when the press lasted less than TapReleaseTimeThreshold seconds.
UCLASS(NotBlueprintable, MinimalAPI, meta = (DisplayName = "Tap"))
class UInputTriggerTap : public UInputTriggerTimedBase
{
    GENERATED_BODY()

public:
    UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Trigger Settings")
    float TapReleaseTimeThreshold = 0.2f;

protected:
    virtual ETriggerState UpdateState_Implementation(const UEnhancedPlayerInput* PlayerInput,
                                                     FInputActionValue ModifiedValue, float DeltaTime) override;
};

// Combines the states of one action's triggers over one frame (its mappings' and its
// own). Trackers of several mappings merge with |=.
struct ENHANCEDINPUT_API FTriggerStateTracker
{
    // Updates every trigger with the value and folds in its state; returns GetState().
    // Null entries are skipped. With no triggers at all nothing is evaluated.
    ETriggerState EvaluateTriggers(const UEnhancedPlayerInput* PlayerInput,
                                   const TArray<TObjectPtr<UInputTrigger>>& Triggers, FInputActionValue ModifiedValue,
                                   float DeltaTime);
    // The implicit default for a mapping whose action has no triggers either.
    void SetStateForNoTriggers(ETriggerState State);
    ETriggerState GetState() const;

    FTriggerStateTracker& operator|=(const FTriggerStateTracker& Other);

    bool HasEvaluatedTriggers() const { return bEvaluatedTriggers; }

private:
    bool bEvaluatedTriggers = false;
    bool bFoundActiveTrigger = false;
    bool bAnyExplicitTriggered = false;
    bool bFoundExplicit = false;
    bool bAllImplicitsTriggered = true;
    bool bBlocking = false;
};

// The events that the change from LastState to NewState fires.
ENHANCEDINPUT_API ETriggerEventInternal GetTriggerStateChangeEvent(ETriggerState LastState, ETriggerState NewState);
ENHANCEDINPUT_API ETriggerEvent ConvertInternalTriggerEvent(ETriggerEventInternal Event);
