// UEnhancedPlayerInput: the player input that evaluates Enhanced Input. It works on a
// copy of the mappings of the active contexts (rebuilt by the local player's
// subsystem, in priority order, a key taken by a higher context missing from lower
// ones). Each processed frame, before the classic bindings run, it evaluates every
// mapped action: each mapping's raw key value through that mapping's modifiers, the
// results accumulated, the action's modifiers on the sum, the triggers, and the
// trigger state change into events for the UEnhancedInputComponent bindings of the
// input stack. An action whose last mapping went away finishes (Completed or
// Canceled) on the next frame and is then dropped.
#pragma once

#include "CoreMinimal.h"
#include "GameFramework/PlayerInput.h"
#include "EnhancedActionKeyMapping.h"
#include "InputAction.h"
#include "EnhancedPlayerInput.generated.h"

class UEnhancedInputComponent;
class UEnhancedInputLocalPlayerSubsystem;

UCLASS(config = Input, transient)
class ENHANCEDINPUT_API UEnhancedPlayerInput : public UPlayerInput
{
    GENERATED_BODY()

public:
    // The last processed frame's evaluation of the action; null when nothing maps it.
    const FInputActionInstance* FindActionInstanceData(const UInputAction* ForAction) const;
    // Zero (of the action's type) when nothing maps it.
    FInputActionValue GetActionValue(const UInputAction* ForAction) const;
    const TArray<FEnhancedActionKeyMapping>& GetEnhancedActionMappings() const { return EnhancedActionMappings; }

    // Feeds RawValue into the action for the next processed frame as if a key mapped
    // with these modifiers and triggers had given it.
    void InjectInputForAction(const UInputAction* Action, FInputActionValue RawValue,
                              const TArray<UInputModifier*>& Modifiers = {},
                              const TArray<UInputTrigger*>& Triggers = {});

    // Installs the mappings of a rebuild. A new mapping whose key is one of KeysToIgnore
    // and still held is ignored until that key is released; a mapping of the same
    // action and key that was already there goes on as it was.
    void SetEnhancedActionMappings(TArray<FEnhancedActionKeyMapping>&& NewMappings, const TArray<FKey>& KeysToIgnore);
    // Adds the keys held now to OutKeys: buttons that are down, sticks and triggers off zero.
    void GetHeldKeys(TArray<FKey>& OutKeys) const;

protected:
    virtual void EvaluateInputDelegates(const TArray<UInputComponent*>& InputComponentStack, float DeltaTime,
                                        bool bGamePaused) override;

private:
    struct FInjectedInput
    {
        TWeakObjectPtr<const UInputAction> Action;
        FInputActionValue RawValue;
        TArray<TObjectPtr<UInputModifier>> Modifiers;
        TArray<TObjectPtr<UInputTrigger>> Triggers;
    };
    struct FFiredBinding
    {
        TWeakObjectPtr<UEnhancedInputComponent> Component;
        uint32 Handle = 0;
        const UInputAction* Action = nullptr;
        bool bStarted = false;
    };

    UEnhancedInputLocalPlayerSubsystem* GetSubsystem() const;
    FInputActionInstance& FindOrAddInstance(const UInputAction* Action);
    void EvaluateMapping(FInputActionInstance& Instance, const UInputAction& Action, const FVector& RawKeyValue,
                         const TArray<TObjectPtr<UInputModifier>>& Modifiers,
                         const TArray<TObjectPtr<UInputTrigger>>& Triggers, float DeltaTime);
    void EvaluateActions(float DeltaTime, bool bGamePaused);
    void FireBindings(const TArray<UInputComponent*>& InputComponentStack);
    // Held for the ignore-until-released rule: a button down or a held axis off zero.
    bool IsKeyHeld(const FKey& Key) const;
    bool IsKeyHeld(const FKey& Key, const FKeyState& State) const;

    UPROPERTY()
    TArray<FEnhancedActionKeyMapping> EnhancedActionMappings;

    TMap<const UInputAction*, FInputActionInstance> ActionInstanceData;
    TArray<FInjectedInput> InjectedInputs;
    // Reused every frame.
    TArray<FInjectedInput> InjectedThisFrame;
    TArray<FFiredBinding> FiredBindings;
    TArray<const UInputAction*> FinishedActions;
};
