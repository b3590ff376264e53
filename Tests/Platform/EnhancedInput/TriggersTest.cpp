/*
 * Checks how trigger states become action events, and how the states of several mappings combine.
 * A tracker's state is either set directly, as for a mapping without triggers, or computed by
 * evaluating triggers against a value; trackers are then merged with |=. The change between the
 * last and the new state selects an internal event, which is converted to the event that bindings
 * see.
 */
#include "InputTriggers.h"

#include <gtest/gtest.h>

namespace
{
    using EState = ETriggerState;
    using EInternal = ETriggerEventInternal;

    FTriggerStateTracker Mapping(EState State)
    {
        FTriggerStateTracker Tracker;
        Tracker.SetStateForNoTriggers(State);
        return Tracker;
    }
} // namespace

TEST(TriggerEventTest, EveryStateChangeFiresTheEnginesEvent)
{
    struct FCase
    {
        EState Last;
        EState New;
        EInternal Event;
        ETriggerEvent Reported;
    };
    // The nine rows are all pairs of the three states. Two are easy to get wrong: going straight
    // from None to Triggered is a combined internal event but is reported as Triggered alone, and
    // falling from Triggered to Ongoing is not a completion. Leaving Ongoing cancels, leaving
    // Triggered completes.
    const FCase Cases[] = {
        {EState::None, EState::None, EInternal::None, ETriggerEvent::None},
        {EState::None, EState::Ongoing, EInternal::Started, ETriggerEvent::Started},
        {EState::None, EState::Triggered, EInternal::StartedAndTriggered, ETriggerEvent::Triggered},
        {EState::Ongoing, EState::None, EInternal::Canceled, ETriggerEvent::Canceled},
        {EState::Ongoing, EState::Ongoing, EInternal::Ongoing, ETriggerEvent::Ongoing},
        {EState::Ongoing, EState::Triggered, EInternal::Triggered, ETriggerEvent::Triggered},
        {EState::Triggered, EState::None, EInternal::Completed, ETriggerEvent::Completed},
        {EState::Triggered, EState::Ongoing, EInternal::Ongoing, ETriggerEvent::Ongoing},
        {EState::Triggered, EState::Triggered, EInternal::Triggered, ETriggerEvent::Triggered},
    };
    for (const FCase& Case : Cases)
    {
        const EInternal Event = GetTriggerStateChangeEvent(Case.Last, Case.New);
        EXPECT_EQ(Event, Case.Event) << int(Case.Last) << " -> " << int(Case.New);
        EXPECT_EQ(ConvertInternalTriggerEvent(Event), Case.Reported) << int(Case.Last) << " -> " << int(Case.New);
    }
}

TEST(TriggerEventTest, MappingsOfOneActionMergeSoAnyActuatedKeyTriggers)
{
    FTriggerStateTracker Any = Mapping(EState::None);
    // The idle mapping comes first, so the merge must raise None to Triggered and not keep the
    // first state.
    Any |= Mapping(EState::Triggered);
    EXPECT_EQ(Any.GetState(), EState::Triggered) << "one actuated key triggers the action";

    FTriggerStateTracker Nothing;
    Nothing |= FTriggerStateTracker();
    EXPECT_EQ(Nothing.GetState(), EState::None) << "no mapping evaluated, nothing happens";

    UInputTriggerDown* Down = NewObject<UInputTriggerDown>();
    TArray<TObjectPtr<UInputTrigger>> Triggers = {Down};
    FTriggerStateTracker Weak;
    EXPECT_EQ(Weak.EvaluateTriggers(nullptr, Triggers, FInputActionValue(0.4f), 0.0f), EState::None)
        << "an explicit Down needs half a unit";
    // A new tracker, so the weak result cannot mix with this one. The threshold is inclusive: 0.4
    // gives None, exactly 0.5 triggers.
    FTriggerStateTracker Strong;
    EXPECT_EQ(Strong.EvaluateTriggers(nullptr, Triggers, FInputActionValue(0.5f), 0.0f), EState::Triggered);
    EXPECT_EQ(Down->LastValue.Get<float>(), 0.5f) << "the tracker records the trigger's last value";
}
