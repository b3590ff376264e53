/*
 * Turns key states and injected values into action events and calls the bound handlers.
 * EvaluateInputDelegates applies a pending mapping rebuild, clears the per-frame part of every
 * action instance, and lets EvaluateMapping merge key mappings and injections into the instance of
 * their action. EvaluateActions then derives the events from the merged trigger states, and
 * FireBindings delivers them to the component stack. The steps share ActionInstanceData, where the
 * last trigger state and the elapsed times carry over between frames while value and tracker start
 * anew.
 */
#include "EnhancedPlayerInput.h"

#include "EnhancedInputComponent.h"
#include "EnhancedInputModule.h"
#include "EnhancedInputSubsystems.h"
#include "Engine/LocalPlayer.h"
#include "GameFramework/PlayerController.h"
#include "Math/UnrealMathUtility.h"

namespace
{
    constexpr int32 ReservedFiredBindings = 64;

    FInputActionValue ApplyModifiers(const UEnhancedPlayerInput* PlayerInput,
                                     const TArray<TObjectPtr<UInputModifier>>& Modifiers, FInputActionValue Value,
                                     float DeltaTime)
    {
        for (UInputModifier* Modifier : Modifiers)
        {
            if (Modifier)
            {
                Value = Modifier->ModifyRaw(PlayerInput, Value, DeltaTime);
            }
        }
        return Value;
    }

    ETriggerEvent FiredEventsOf(ETriggerEventInternal Event)
    {
        // StartedAndTriggered is one internal event that has to reach bindings for either public
        // event, so both flags are set.
        return Event == ETriggerEventInternal::StartedAndTriggered ? ETriggerEvent::Started | ETriggerEvent::Triggered
                                                                   : ConvertInternalTriggerEvent(Event);
    }
} // namespace

const FInputActionInstance* UEnhancedPlayerInput::FindActionInstanceData(const UInputAction* ForAction) const
{
    return ForAction ? ActionInstanceData.Find(ForAction) : nullptr;
}

FInputActionValue UEnhancedPlayerInput::GetActionValue(const UInputAction* ForAction) const
{
    if (const FInputActionInstance* Instance = FindActionInstanceData(ForAction))
    {
        return Instance->GetValue();
    }
    return FInputActionValue(ForAction ? ForAction->ValueType : EInputActionValueType::Boolean, FVector::ZeroVector);
}

void UEnhancedPlayerInput::InjectInputForAction(const UInputAction* Action, FInputActionValue RawValue,
                                                const TArray<UInputModifier*>& Modifiers,
                                                const TArray<UInputTrigger*>& Triggers)
{
    if (!Action)
    {
        UE_LOG(LogEnhancedInput, Warning, TEXT("InjectInputForAction without an action; ignored"));
        return;
    }
    // Only queued here: the next EvaluateInputDelegates uses the entry once and drops it, so an
    // input meant to last must be injected again for every frame.
    FInjectedInput& Injected = InjectedInputs.Emplace_GetRef();
    Injected.Action = Action;
    Injected.RawValue = FInputActionValue(Action->ValueType, RawValue.Get<FVector>());
    for (UInputModifier* Modifier : Modifiers)
    {
        Injected.Modifiers.Add(Modifier);
    }
    for (UInputTrigger* Trigger : Triggers)
    {
        Injected.Triggers.Add(Trigger);
    }
}

void UEnhancedPlayerInput::SetEnhancedActionMappings(TArray<FEnhancedActionKeyMapping>&& NewMappings,
                                                     const TArray<FKey>& KeysToIgnore)
{
    for (FEnhancedActionKeyMapping& Mapping : NewMappings)
    {
        // Compared with the mappings still in force, so this loop must run before the move below
        // replaces them.
        const FEnhancedActionKeyMapping* Previous =
            EnhancedActionMappings.FindByPredicate([&Mapping](const FEnhancedActionKeyMapping& Old)
                                                   { return Old.Action == Mapping.Action && Old.Key == Mapping.Key; });
        if (Previous)
        {
            // The same mapping goes on as it was: working, or still waiting for its release.
            Mapping.bShouldBeIgnored = Previous->bShouldBeIgnored;
        }
        else
        {
            // Being held at the request is not enough: a key let go before the rebuild works at
            // its next press without waiting for another release.
            Mapping.bShouldBeIgnored = KeysToIgnore.Contains(Mapping.Key) && IsKeyHeld(Mapping.Key);
        }
    }
    EnhancedActionMappings = std::move(NewMappings);
}

void UEnhancedPlayerInput::GetHeldKeys(TArray<FKey>& OutKeys) const
{
    for (const auto& Pair : GetKeyStateMap())
    {
        if (IsKeyHeld(Pair.Key, Pair.Value))
        {
            OutKeys.AddUnique(Pair.Key);
        }
    }
}

UEnhancedInputLocalPlayerSubsystem* UEnhancedPlayerInput::GetSubsystem() const
{
    const APlayerController* Controller = GetOuterAPlayerController();
    return Controller ? ULocalPlayer::GetSubsystem<UEnhancedInputLocalPlayerSubsystem>(Controller->GetLocalPlayer())
                      : nullptr;
}

bool UEnhancedPlayerInput::IsKeyHeld(const FKey& Key) const
{
    const FKeyState* State = GetKeyState(Key);
    return State && IsKeyHeld(Key, *State);
}

bool UEnhancedPlayerInput::IsKeyHeld(const FKey& Key, const FKeyState& State) const
{
    if (Key.ShouldUpdateAxisWithoutSamples())
    {
        return false;
    }
    // An analog key has no threshold here: a raw value of (0.01, 0, 0) already counts as held.
    return Key.IsAnalog() ? !State.RawValueAccumulator.IsZero() || !State.RawValue.IsZero() : State.bDown;
}

FInputActionInstance& UEnhancedPlayerInput::FindOrAddInstance(const UInputAction* Action)
{
    if (FInputActionInstance* Existing = ActionInstanceData.Find(Action))
    {
        if (Existing->SourceAction.Get() != Action)
        {
            // A new action where a collected one used to live.
            *Existing = FInputActionInstance(Action);
        }
        return *Existing;
    }
    return ActionInstanceData.Add(Action, FInputActionInstance(Action));
}

void UEnhancedPlayerInput::EvaluateInputDelegates(const TArray<UInputComponent*>& InputComponentStack, float DeltaTime,
                                                  bool bGamePaused)
{
    if (UEnhancedInputLocalPlayerSubsystem* Subsystem = GetSubsystem())
    {
        Subsystem->ApplyPendingRebuild(this);
    }

    for (auto& Pair : ActionInstanceData)
    {
        FInputActionInstance& Instance = Pair.Value;
        const UInputAction* Action = Instance.SourceAction.Get();
        Instance.Value =
            FInputActionValue(Action ? Action->ValueType : EInputActionValueType::Boolean, FVector::ZeroVector);
        // LastTriggerState and the elapsed times are left alone, since EvaluateActions compares
        // this frame with them.
        Instance.TriggerStateTracker = FTriggerStateTracker();
        Instance.bMappedThisFrame = false;
    }

    for (FEnhancedActionKeyMapping& Mapping : EnhancedActionMappings)
    {
        const UInputAction* Action = Mapping.Action;
        if (!IsValid(Action))
        {
            continue;
        }
        FInputActionInstance& Instance = FindOrAddInstance(Action);
        // Set even for a mapping that is being ignored, so the instance is not dropped as unmapped
        // while its key waits for release.
        Instance.bMappedThisFrame = true;
        const FKeyState* State = GetKeyState(Mapping.Key);
        if (Mapping.bShouldBeIgnored)
        {
            // A release event counts even if the key is down again by now: a release and a press
            // within one frame end the waiting, and the mapping is evaluated in this same frame.
            const bool bReleased = !State || State->EventCounts[IE_Released] > 0 || !IsKeyHeld(Mapping.Key);
            if (!bReleased)
            {
                continue;
            }
            Mapping.bShouldBeIgnored = false;
        }
        const FVector RawKeyValue = State ? State->RawValue : FVector::ZeroVector;
        EvaluateMapping(Instance, *Action, RawKeyValue, Mapping.Modifiers, Mapping.Triggers, DeltaTime);
    }

    // Input injected by a modifier or trigger during the loop below goes to the other array and
    // waits for the next frame, so the loop does not walk an array that is growing.
    std::swap(InjectedThisFrame, InjectedInputs);
    InjectedInputs.Reset();
    for (const FInjectedInput& Injected : InjectedThisFrame)
    {
        const UInputAction* Action = Injected.Action.Get();
        if (!Action)
        {
            continue;
        }
        FInputActionInstance& Instance = FindOrAddInstance(Action);
        Instance.bMappedThisFrame = true;
        EvaluateMapping(Instance, *Action, Injected.RawValue.Get<FVector>(), Injected.Modifiers, Injected.Triggers,
                        DeltaTime);
    }
    InjectedThisFrame.Reset();

    EvaluateActions(DeltaTime, bGamePaused);
    FireBindings(InputComponentStack);

    Super::EvaluateInputDelegates(InputComponentStack, DeltaTime, bGamePaused);
}

void UEnhancedPlayerInput::EvaluateMapping(FInputActionInstance& Instance, const UInputAction& Action,
                                           const FVector& RawKeyValue,
                                           const TArray<TObjectPtr<UInputModifier>>& Modifiers,
                                           const TArray<TObjectPtr<UInputTrigger>>& Triggers, float DeltaTime)
{
    const FInputActionValue RawValue(Action.ValueType, RawKeyValue);
    const FInputActionValue Modified = ApplyModifiers(this, Modifiers, RawValue, DeltaTime);

    FTriggerStateTracker MappingTracker;
    // A mapping with its own triggers reports their state. Without any, a non-zero value counts as
    // triggered, unless the action has triggers; then this mapping adds no state and
    // EvaluateActions runs the action's triggers.
    if (!Triggers.IsEmpty())
    {
        MappingTracker.EvaluateTriggers(this, Triggers, Modified, DeltaTime);
    }
    else if (Action.Triggers.IsEmpty())
    {
        MappingTracker.SetStateForNoTriggers(Modified.IsNonZero() ? ETriggerState::Triggered : ETriggerState::None);
    }
    // Merged before the zero check, because a trigger may report a state for a value of zero, for
    // example one that fires on release.
    Instance.TriggerStateTracker |= MappingTracker;

    if (Modified.GetMagnitudeSq() <= 0.0f)
    {
        return;
    }
    const FVector ModifiedVector = Modified.Get<FVector>();
    FVector Merged = Instance.Value.Get<FVector>();
    const int32 Components = Instance.Value.GetValueTypeDim();
    for (int32 Component = 0; Component < Components; ++Component)
    {
        // Cumulative mappings of 1 and -1 give 0. Otherwise the larger magnitude wins for each
        // component separately: 0.3 then -0.8 gives -0.8, and on a tie, such as 1 then -1, the
        // later mapping wins with -1.
        if (Action.AccumulationBehavior == EInputActionAccumulationBehavior::Cumulative)
        {
            Merged[Component] += ModifiedVector[Component];
        }
        else if (FMath::Abs(ModifiedVector[Component]) >= FMath::Abs(Merged[Component]))
        {
            Merged[Component] = ModifiedVector[Component];
        }
    }
    Instance.Value = FInputActionValue(Action.ValueType, Merged);
}

void UEnhancedPlayerInput::EvaluateActions(float DeltaTime, bool bGamePaused)
{
    FinishedActions.Reset();
    for (auto& Pair : ActionInstanceData)
    {
        FInputActionInstance& Instance = Pair.Value;
        const UInputAction* Action = Instance.SourceAction.Get();
        // Cleared before either early exit, so an action that is gone or held back by the pause
        // cannot fire last frame's events again.
        Instance.TriggerEventInternal = ETriggerEventInternal::None;
        Instance.TriggerEvent = ETriggerEvent::None;
        Instance.FiredEvents = ETriggerEvent::None;
        if (!Action)
        {
            FinishedActions.Add(Pair.Key);
            continue;
        }
        // The last state and the times stay frozen during the pause; the first evaluated frame
        // afterwards is compared with the state from before it.
        if (bGamePaused && !Action->bTriggerWhenPaused)
        {
            continue;
        }

        // Action modifiers work on the merged value, after the modifiers of each mapping have run.
        Instance.Value = ApplyModifiers(this, Action->Modifiers, Instance.Value, DeltaTime);
        if (!Action->Triggers.IsEmpty())
        {
            FTriggerStateTracker ActionTracker;
            ActionTracker.EvaluateTriggers(this, Action->Triggers, Instance.Value, DeltaTime);
            Instance.TriggerStateTracker |= ActionTracker;
        }
        const ETriggerState NewState = Instance.TriggerStateTracker.GetState();
        Instance.TriggerEventInternal = GetTriggerStateChangeEvent(Instance.LastTriggerState, NewState);
        Instance.TriggerEvent = ConvertInternalTriggerEvent(Instance.TriggerEventInternal);
        Instance.FiredEvents = FiredEventsOf(Instance.TriggerEventInternal);

        const bool bWasActive = Instance.LastTriggerState != ETriggerState::None;
        // With a DeltaTime of 0.1 and the states Ongoing, Ongoing, Triggered, Triggered, the
        // processed time runs 0, 0.1, 0.2, 0.3 and the triggered time 0, 0, 0, 0.1. The frame that
        // enters a state counts as 0.
        Instance.ElapsedProcessedTime = NewState == ETriggerState::None ? 0.0f
                                        : bWasActive                    ? Instance.ElapsedProcessedTime + DeltaTime
                                                                        : 0.0f;
        Instance.ElapsedTriggeredTime = NewState != ETriggerState::Triggered ? 0.0f
                                        : Instance.LastTriggerState == ETriggerState::Triggered
                                            ? Instance.ElapsedTriggeredTime + DeltaTime
                                            : 0.0f;
        Instance.LastTriggerState = NewState;

        // An action nothing maps any more stays for the frame that finishes it.
        if (!Instance.bMappedThisFrame && NewState == ETriggerState::None)
        {
            // Only noted here: removing it now would disturb the loop, and handlers of the final
            // event still need the instance.
            FinishedActions.Add(Pair.Key);
        }
    }
}

void UEnhancedPlayerInput::FireBindings(const TArray<UInputComponent*>& InputComponentStack)
{
    // Due bindings are collected in full before the first handler runs, so a binding added by a
    // handler is not called in this pass.
    FiredBindings.Reset(ReservedFiredBindings);
    // The end of the array is the top of the stack and is served first.
    for (int32 Index = InputComponentStack.Num() - 1; Index >= 0; --Index)
    {
        UInputComponent* Component = InputComponentStack[Index];
        if (!IsValid(Component))
        {
            continue;
        }
        if (UEnhancedInputComponent* Enhanced = Cast<UEnhancedInputComponent>(Component))
        {
            for (FEnhancedInputActionValueBinding& ValueBinding : Enhanced->GetActionValueBindings())
            {
                // Stored before the handlers below run, so they can read this frame's values
                // through GetBoundActionValue.
                ValueBinding.Value = GetActionValue(ValueBinding.GetAction());
            }
            for (const std::unique_ptr<FEnhancedInputActionEventBinding>& Binding : Enhanced->GetActionEventBindings())
            {
                const FInputActionInstance* Instance = FindActionInstanceData(Binding->GetAction());
                if (Instance && EnumHasAnyFlags(Instance->FiredEvents, Binding->GetTriggerEvent()))
                {
                    // Each binding gets at most one entry, so one that listens for both Started
                    // and Triggered runs once when both fire, in the first pass.
                    FiredBindings.Add({Enhanced, Binding->GetHandle(), Binding->GetAction(),
                                       EnumHasAnyFlags(Binding->GetTriggerEvent(), ETriggerEvent::Started)});
                }
            }
        }
        if (Component->bBlockInput)
        {
            break;
        }
    }

    // Started before everything else; each binding is looked up again because a
    // handler may remove bindings or destroy components.
    for (const bool bStartedPass : {true, false})
    {
        for (const FFiredBinding& Fired : FiredBindings)
        {
            if (Fired.bStarted != bStartedPass)
            {
                continue;
            }
            const UEnhancedInputComponent* Component = Fired.Component.Get();
            const FEnhancedInputActionEventBinding* Binding =
                Component ? Component->FindActionEventBinding(Fired.Handle) : nullptr;
            const FInputActionInstance* Instance = FindActionInstanceData(Fired.Action);
            if (Binding && Instance)
            {
                // A copy: the handler may change the instance map.
                const FInputActionInstance Snapshot = *Instance;
                Binding->Execute(Snapshot);
            }
        }
    }

    // Removed only now, after the handlers have had their snapshots. The pointers serve just as
    // map keys, since some of the actions may no longer exist.
    for (const UInputAction* Finished : FinishedActions)
    {
        ActionInstanceData.Remove(Finished);
    }
    FinishedActions.Reset();
}
