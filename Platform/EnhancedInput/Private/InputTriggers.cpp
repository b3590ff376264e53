/*
 * Turns modified input values into trigger states, and those into the events that bindings
 * receive. Each trigger judges the current value, some also using the previous value or the time
 * held. FTriggerStateTracker folds the states of a trigger list into one, and
 * GetTriggerStateChangeEvent compares that state with the previous one to find the event. The edge
 * and duration checks count calls, so they need one update per trigger and frame.
 */
#include "InputTriggers.h"

ETriggerState UInputTrigger::UpdateState_Implementation(const UEnhancedPlayerInput* PlayerInput,
                                                        FInputActionValue ModifiedValue, float DeltaTime)
{
    return IsActuated(ModifiedValue) ? ETriggerState::Triggered : ETriggerState::None;
}

ETriggerState UInputTriggerDown::UpdateState_Implementation(const UEnhancedPlayerInput* PlayerInput,
                                                            FInputActionValue ModifiedValue, float DeltaTime)
{
    return IsActuated(ModifiedValue) ? ETriggerState::Triggered : ETriggerState::None;
}

ETriggerState UInputTriggerPressed::UpdateState_Implementation(const UEnhancedPlayerInput* PlayerInput,
                                                               FInputActionValue ModifiedValue, float DeltaTime)
{
    // LastValue still holds the previous update's value here, so a held key fires once, on its
    // first actuated frame.
    return IsActuated(ModifiedValue) && !IsActuated(LastValue) ? ETriggerState::Triggered : ETriggerState::None;
}

ETriggerState UInputTriggerReleased::UpdateState_Implementation(const UEnhancedPlayerInput* PlayerInput,
                                                                FInputActionValue ModifiedValue, float DeltaTime)
{
    if (IsActuated(ModifiedValue))
    {
        // Reporting Ongoing while held makes the press a Started event and the later release a
        // Triggered one.
        return ETriggerState::Ongoing;
    }
    return IsActuated(LastValue) ? ETriggerState::Triggered : ETriggerState::None;
}

ETriggerState UInputTriggerTimedBase::UpdateState_Implementation(const UEnhancedPlayerInput* PlayerInput,
                                                                 FInputActionValue ModifiedValue, float DeltaTime)
{
    if (IsActuated(ModifiedValue))
    {
        HeldDuration += DeltaTime;
        return ETriggerState::Ongoing;
    }
    // One unactuated frame restarts the count, so a subclass that needs the old time must read it
    // before calling this.
    HeldDuration = 0.0f;
    return ETriggerState::None;
}

ETriggerState UInputTriggerHold::UpdateState_Implementation(const UEnhancedPlayerInput* PlayerInput,
                                                            FInputActionValue ModifiedValue, float DeltaTime)
{
    const ETriggerState State = Super::UpdateState_Implementation(PlayerInput, ModifiedValue, DeltaTime);
    // Read before bTriggered is overwritten, to tell the frame that crosses the threshold from
    // later ones. With a threshold of 0.5 and frames of 0.2, HeldDuration runs 0.2, 0.4, 0.6: the
    // third frame fires, and a one-shot then returns None until a new hold.
    const bool bFirstTrigger = !bTriggered;
    bTriggered = HeldDuration >= HoldTimeThreshold;
    if (bTriggered)
    {
        return bFirstTrigger || !bIsOneShot ? ETriggerState::Triggered : ETriggerState::None;
    }
    return State;
}

ETriggerState UInputTriggerHoldAndRelease::UpdateState_Implementation(const UEnhancedPlayerInput* PlayerInput,
                                                                      FInputActionValue ModifiedValue, float DeltaTime)
{
    // Counted before the base resets it, so a release on the threshold frame still triggers.
    const float HeldBefore = HeldDuration + DeltaTime;
    const ETriggerState State = Super::UpdateState_Implementation(PlayerInput, ModifiedValue, DeltaTime);
    // The base returns None only for an unactuated value, so an actuated LastValue marks the
    // release frame. One held frame of 0.25 plus a release frame of 0.25 meets a threshold of 0.5.
    if (State == ETriggerState::None && IsActuated(LastValue) && HeldBefore >= HoldTimeThreshold)
    {
        return ETriggerState::Triggered;
    }
    return State;
}

ETriggerState UInputTriggerTap::UpdateState_Implementation(const UEnhancedPlayerInput* PlayerInput,
                                                           FInputActionValue ModifiedValue, float DeltaTime)
{
    // Saved because the base zeroes HeldDuration on release; the release frame's own time is left
    // out. With a limit of 0.2, letting go after 0.1 fires and after 0.25 does not.
    const float HeldBefore = HeldDuration;
    ETriggerState State = Super::UpdateState_Implementation(PlayerInput, ModifiedValue, DeltaTime);
    if (State == ETriggerState::None && IsActuated(LastValue) && HeldBefore < TapReleaseTimeThreshold)
    {
        return ETriggerState::Triggered;
    }
    if (HeldDuration >= TapReleaseTimeThreshold)
    {
        // Held too long to be a tap: nothing until it is let go.
        State = ETriggerState::None;
    }
    return State;
}

ETriggerState FTriggerStateTracker::EvaluateTriggers(const UEnhancedPlayerInput* PlayerInput,
                                                     const TArray<TObjectPtr<UInputTrigger>>& Triggers,
                                                     FInputActionValue ModifiedValue, float DeltaTime)
{
    for (UInputTrigger* Trigger : Triggers)
    {
        if (!Trigger)
        {
            continue;
        }
        // Set only for a non-null trigger, so a list of null entries counts as not evaluated.
        bEvaluatedTriggers = true;
        const ETriggerState State = Trigger->UpdateState(PlayerInput, ModifiedValue, DeltaTime);
        // Must follow UpdateState, which compares the new value with the old one.
        Trigger->LastValue = ModifiedValue;
        switch (Trigger->GetTriggerType())
        {
        case ETriggerType::Explicit:
            bFoundExplicit = true;
            bAnyExplicitTriggered |= State == ETriggerState::Triggered;
            bFoundActiveTrigger |= State != ETriggerState::None;
            break;
        case ETriggerType::Implicit:
            bAllImplicitsTriggered &= State == ETriggerState::Triggered;
            bFoundActiveTrigger |= State != ETriggerState::None;
            break;
        case ETriggerType::Blocker:
            // A blocker leaves bFoundActiveTrigger alone, so it cannot make the state Ongoing by
            // itself.
            bBlocking |= State == ETriggerState::Triggered;
            break;
        }
    }
    return GetState();
}

void FTriggerStateTracker::SetStateForNoTriggers(ETriggerState State)
{
    bEvaluatedTriggers = true;
    // Makes GetState follow State: without an explicit trigger on record, None could pass as
    // Triggered.
    bFoundExplicit = true;
    bAnyExplicitTriggered = State == ETriggerState::Triggered;
    bFoundActiveTrigger = State != ETriggerState::None;
}

ETriggerState FTriggerStateTracker::GetState() const
{
    if (!bEvaluatedTriggers || bBlocking)
    {
        return ETriggerState::None;
    }
    // One fired explicit trigger is enough, but every implicit one must fire. If an explicit fires
    // while an implicit does not, the result is Ongoing.
    const bool bTriggered = (!bFoundExplicit || bAnyExplicitTriggered) && bAllImplicitsTriggered;
    if (bTriggered)
    {
        return ETriggerState::Triggered;
    }
    return bFoundActiveTrigger ? ETriggerState::Ongoing : ETriggerState::None;
}

FTriggerStateTracker& FTriggerStateTracker::operator|=(const FTriggerStateTracker& Other)
{
    // Merging an unevaluated tracker would mark this one evaluated, and GetState could then report
    // Triggered with no trigger behind it.
    if (!Other.bEvaluatedTriggers)
    {
        return *this;
    }
    bEvaluatedTriggers = true;
    bFoundActiveTrigger |= Other.bFoundActiveTrigger;
    bAnyExplicitTriggered |= Other.bAnyExplicitTriggered;
    bFoundExplicit |= Other.bFoundExplicit;
    // An unmet implicit or an active blocker on either side holds back the merged result, even if
    // the other side fired.
    bAllImplicitsTriggered &= Other.bAllImplicitsTriggered;
    bBlocking |= Other.bBlocking;
    return *this;
}

ETriggerEventInternal GetTriggerStateChangeEvent(ETriggerState LastState, ETriggerState NewState)
{
    switch (LastState)
    {
    case ETriggerState::None:
        if (NewState == ETriggerState::Ongoing)
        {
            return ETriggerEventInternal::Started;
        }
        // A jump from None to Triggered skips Ongoing, so a single event carries both steps.
        return NewState == ETriggerState::Triggered ? ETriggerEventInternal::StartedAndTriggered
                                                    : ETriggerEventInternal::None;
    case ETriggerState::Ongoing:
        if (NewState == ETriggerState::None)
        {
            return ETriggerEventInternal::Canceled;
        }
        return NewState == ETriggerState::Ongoing ? ETriggerEventInternal::Ongoing : ETriggerEventInternal::Triggered;
    case ETriggerState::Triggered:
        if (NewState == ETriggerState::None)
        {
            // Completed means it had fired in the last state, Canceled that it had not. A lone
            // one-shot hold thus completes on the frame after it fires, with the key still down.
            return ETriggerEventInternal::Completed;
        }
        return NewState == ETriggerState::Ongoing ? ETriggerEventInternal::Ongoing : ETriggerEventInternal::Triggered;
    }
    return ETriggerEventInternal::None;
}

ETriggerEvent ConvertInternalTriggerEvent(ETriggerEventInternal Event)
{
    switch (Event)
    {
    case ETriggerEventInternal::Triggered:
    // The Started half is dropped here, so a caller that needs both must look at the internal
    // event.
    case ETriggerEventInternal::StartedAndTriggered:
        return ETriggerEvent::Triggered;
    case ETriggerEventInternal::Started:
        return ETriggerEvent::Started;
    case ETriggerEventInternal::Ongoing:
        return ETriggerEvent::Ongoing;
    case ETriggerEventInternal::Canceled:
        return ETriggerEvent::Canceled;
    case ETriggerEventInternal::Completed:
        return ETriggerEvent::Completed;
    case ETriggerEventInternal::None:
    default:
        return ETriggerEvent::None;
    }
}
