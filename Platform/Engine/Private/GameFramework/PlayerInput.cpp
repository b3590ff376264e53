/*
 * Collects raw key, axis and touch input between frames and turns it into calls on bound handlers.
 * InputKey and InputTouch write to accumulators; ProcessInputStack then moves these into per-frame
 * values, offers them to the components from the top of the stack down, and prepares the next
 * frame. A component can consume a key, which hides it from the components below, or block
 * everything below it. Action and axis mappings connect the names used by bindings to keys.
 * KeyStateMap holds the shared state, and queries such as WasJustPressed read the same per-frame
 * values as the handlers.
 */
#include "GameFramework/PlayerInput.h"

#include "Components/InputComponent.h"
#include "Engine/GameViewportClient.h"
#include "Engine/LocalPlayer.h"
#include "GameFramework/PlayerController.h"
#include "Math/UnrealMathUtility.h"

#include <utility>

namespace
{
    // Reserved sizes that cover a frame of play, so the per-frame lists never grow.
    constexpr int32 ReservedTouchEvents = 32;
    constexpr int32 ReservedConsumedKeys = 64;

    // 1D axes that also feed one component of a 2D key.
    struct FPairedAxis
    {
        const FKey& Axis;
        const FKey& Paired;
        // 0 writes X of the paired value and 1 writes Y.
        int32 Component;
    };

    const FPairedAxis* FindPairedAxis(const FKey& Key)
    {
        static const FPairedAxis Pairs[] = {
            {EKeys::MouseX, EKeys::Mouse2D, 0},
            {EKeys::MouseY, EKeys::Mouse2D, 1},
            {EKeys::Gamepad_LeftX, EKeys::Gamepad_Left2D, 0},
            {EKeys::Gamepad_LeftY, EKeys::Gamepad_Left2D, 1},
            {EKeys::Gamepad_RightX, EKeys::Gamepad_Right2D, 0},
            {EKeys::Gamepad_RightY, EKeys::Gamepad_Right2D, 1},
        };
        for (const FPairedAxis& Pair : Pairs)
        {
            if (Pair.Axis == Key)
            {
                return &Pair;
            }
        }
        return nullptr;
    }

    bool IsFiniteVector(const FVector& V)
    {
        return FMath::IsFinite(V.X) && FMath::IsFinite(V.Y) && FMath::IsFinite(V.Z);
    }
} // namespace

UPlayerInput::UPlayerInput()
{
    // Every known key gets its state now, so no key seen for the first time during
    // play grows the map.
    TArray<FKey> AllKeys;
    // PendingConsume holds pointers to entries of this map, so a map that grew while handlers run
    // could leave them dangling.
    EKeys::GetAllKeys(AllKeys);
    for (const FKey& Key : AllKeys)
    {
        KeyStateMap.Add(Key, FKeyState());
    }
    TouchEventAccumulator.Reserve(ReservedTouchEvents);
    TouchEvents.Reserve(ReservedTouchEvents);
    PendingConsume.Reserve(ReservedConsumedKeys);
}

bool UPlayerInput::InputKey(const FKey& Key, EInputEvent Event, float Amount, bool bGamepad)
{
    return InputKey(FInputKeyParams(Key, Event, FVector(Amount, 0.0, 0.0), bGamepad));
}

bool UPlayerInput::InputAxis(const FKey& Key, float Value, float DeltaTime, int32 NumSamples, bool bGamepad)
{
    return InputKey(FInputKeyParams(Key, Value, DeltaTime, NumSamples, bGamepad));
}

// Rejects bad input before any state changes, then books the event in the accumulators; handlers
// run later, in ProcessInputStack. Returns false for input that was ignored.
bool UPlayerInput::InputKey(const FInputKeyParams& Params)
{
    const FKey& Key = Params.Key;
    if (!Key.IsValid())
    {
        UE_LOG(LogInput, Warning, TEXT("InputKey: unknown key \"%s\"; ignored"), *Key.ToString());
        return false;
    }
    // A NaN added to a motion axis would swallow the rest of the frame's movement and reach the
    // handlers.
    if (!IsFiniteVector(Params.Delta))
    {
        UE_LOG(LogInput, Warning, TEXT("InputKey: the value for %s is not a finite number; ignored"), *Key.ToString());
        return false;
    }
    // The event is used as an index into EventAccumulator, so a value out of range would write
    // outside it.
    if (Params.Event < IE_Pressed || Params.Event >= IE_MAX)
    {
        UE_LOG(LogInput, Warning, TEXT("InputKey: event %d for %s is not an input event; ignored"), int32(Params.Event),
               *Key.ToString());
        return false;
    }
    const bool bAxisEvent = Params.Event == IE_Axis;
    // Buttons take press and release events, analog keys take IE_Axis: a press of MouseX is
    // refused, and so is an axis value for the space bar.
    if (bAxisEvent != Key.IsAnalog())
    {
        UE_LOG(LogInput, Warning, TEXT("InputKey: %s %s; ignored"), *Key.ToString(),
               bAxisEvent ? TEXT("is a button, it goes down and up") : TEXT("is an axis, it takes values"));
        return false;
    }

    FKeyState& State = FindOrAddKeyState(Key);
    switch (Params.Event)
    {
    case IE_Pressed:
    case IE_Repeat:
    case IE_DoubleClick:
        // The counts follow the key's real state rather than the event's name. A repeat while up
        // counts as a press, a press while down as a repeat, and a double click while up as both a
        // press and a double click; while down it adds just the double click.
        if (!State.bDown)
        {
            State.bDown = true;
            State.LastUpDownTransitionTime = InputTime;
            ++State.EventAccumulator[IE_Pressed];
        }
        else if (Params.Event != IE_DoubleClick)
        {
            ++State.EventAccumulator[IE_Repeat];
        }
        if (Params.Event == IE_DoubleClick)
        {
            ++State.EventAccumulator[IE_DoubleClick];
        }
        // Left in place on release, because a tap shorter than a frame still needs its value in
        // EvaluateKeyMapState.
        State.PressedAmount = float(Params.Delta.X);
        return true;

    case IE_Released:
        // Happens when FlushPressedKeys has let the key go and the real release follows; counting
        // it would report two releases.
        if (!State.bDown)
        {
            UE_LOG(LogInput, Verbose, TEXT("InputKey: %s released while not down; ignored"), *Key.ToString());
            return false;
        }
        State.bDown = false;
        State.LastUpDownTransitionTime = InputTime;
        ++State.EventAccumulator[IE_Released];
        return true;

    case IE_Axis:
    default:
        break;
    }

    // Motion adds up until the next frame; a stick or trigger holds its latest value.
    const bool bMotion = Key.ShouldUpdateAxisWithoutSamples();
    // Mouse samples of 3 and then 4 give 7, while stick samples of 0.3 and then 0.5 give 0.5.
    if (bMotion)
    {
        State.RawValueAccumulator += Params.Delta;
    }
    else
    {
        State.RawValueAccumulator = Params.Delta;
    }
    // At least one sample is counted, since a stick's value is taken over for the frame only when
    // the count is above zero.
    State.SampleCountAccumulator += FMath::Max(1, Params.NumSamples);
    ++State.EventAccumulator[IE_Axis];

    if (const FPairedAxis* Pair = FindPairedAxis(Key))
    {
        // State is not used past this point: adding a key to the map could move its entries.
        FKeyState& Paired = FindOrAddKeyState(Pair->Paired);
        double& Component = Paired.RawValueAccumulator[Pair->Component];
        // One axis writes one component, so MouseX 3 and MouseY -2 become (3, -2, 0) in Mouse2D.
        Component = bMotion ? Component + Params.Delta.X : Params.Delta.X;
        Paired.SampleCountAccumulator += 1;
        ++Paired.EventAccumulator[IE_Axis];
    }
    return true;
}

bool UPlayerInput::InputTouch(uint32 Handle, ETouchType::Type Type, const FVector2D& TouchLocation, float Force,
                              uint32 TouchpadIndex)
{
    if (Handle >= uint32(ETouchIndex::MAX_TOUCHES))
    {
        UE_LOG(LogInput, Warning, TEXT("InputTouch: finger %u is out of range (0..%d); ignored"), Handle,
               int32(ETouchIndex::MAX_TOUCHES) - 1);
        return false;
    }
    if (!FMath::IsFinite(TouchLocation.X) || !FMath::IsFinite(TouchLocation.Y))
    {
        UE_LOG(LogInput, Warning, TEXT("InputTouch: the location of finger %u is not finite; ignored"), Handle);
        return false;
    }
    // Z marks contact: 1 while the finger is down, 0 once it has lifted. FlushPressedKeys relies
    // on it to find open touches.
    FVector& Touch = Touches[Handle];
    const FKey& TouchKey = EKeys::TouchKeys[Handle];
    switch (Type)
    {
    case ETouchType::Began:
        Touch = FVector(TouchLocation.X, TouchLocation.Y, 1.0);
        TouchEventAccumulator.Add({Handle, IE_Pressed, Touch});
        // A force of zero or less becomes 1, otherwise a finger on the screen could give its key
        // the value 0.
        InputKey(TouchKey, IE_Pressed, Force > 0.0f ? Force : 1.0f);
        return true;
    case ETouchType::Moved:
    case ETouchType::FirstMove:
        Touch = FVector(TouchLocation.X, TouchLocation.Y, 1.0);
        // Movement goes to touch bindings as IE_Repeat and leaves the key itself alone.
        TouchEventAccumulator.Add({Handle, IE_Repeat, Touch});
        return true;
    case ETouchType::Stationary:
    case ETouchType::ForceChanged:
        // Just the stored place is refreshed; with no event added, touch handlers are not called.
        Touch = FVector(TouchLocation.X, TouchLocation.Y, 1.0);
        return true;
    case ETouchType::Ended:
        Touch = FVector(TouchLocation.X, TouchLocation.Y, 0.0);
        TouchEventAccumulator.Add({Handle, IE_Released, Touch});
        InputKey(TouchKey, IE_Released);
        return true;
    default:
        UE_LOG(LogInput, Warning, TEXT("InputTouch: touch type %d is unknown; ignored"), int32(Type));
        return false;
    }
}

void UPlayerInput::SetMousePosition(const FVector2D& Position)
{
    if (!FMath::IsFinite(Position.X) || !FMath::IsFinite(Position.Y))
    {
        UE_LOG(LogInput, Warning, TEXT("SetMousePosition: the position is not finite; ignored"));
        return;
    }
    MousePosition = Position;
    bHasMousePosition = true;
    // The viewport, when there is one, is where the controller looks for the cursor.
    const APlayerController* Controller = GetOuterAPlayerController();
    const ULocalPlayer* LocalPlayer = Controller ? Controller->GetLocalPlayer() : nullptr;
    if (LocalPlayer && LocalPlayer->ViewportClient)
    {
        LocalPlayer->ViewportClient->SetMousePosition(Position);
    }
}

bool UPlayerInput::GetMousePosition(FVector2D& OutPosition) const
{
    // Until SetMousePosition has accepted a position, OutPosition is left untouched.
    if (!bHasMousePosition)
    {
        return false;
    }
    OutPosition = MousePosition;
    return true;
}

// Handlers hear of the releases in the next ProcessInputStack, not from within this call, because
// they are booked in the accumulators like real ones.
void UPlayerInput::FlushPressedKeys()
{
    for (auto& Pair : KeyStateMap)
    {
        FKeyState& State = Pair.Value;
        if (State.bDown)
        {
            State.bDown = false;
            State.LastUpDownTransitionTime = InputTime;
            ++State.EventAccumulator[IE_Released];
        }
        if (Pair.Key.IsAnalog() && !State.RawValueAccumulator.IsZero())
        {
            State.RawValueAccumulator = FVector::ZeroVector;
            // Without a sample, EvaluateKeyMapState would keep the stick's old value and the zero
            // would go unnoticed.
            ++State.SampleCountAccumulator;
        }
    }
    for (uint32 Handle = 0; Handle < uint32(ETouchIndex::MAX_TOUCHES); ++Handle)
    {
        if (Touches[Handle].Z != 0.0)
        {
            Touches[Handle].Z = 0.0;
            TouchEventAccumulator.Add({Handle, IE_Released, Touches[Handle]});
        }
    }
}

void UPlayerInput::ProcessInputStack(const TArray<UInputComponent*>& InputComponentStack, float DeltaTime,
                                     bool bGamePaused)
{
    InputTime += DeltaTime;
    // The order matters: handlers read the values that EvaluateKeyMapState sets, and
    // FinishProcessingPlayerInput clears the movement afterwards.
    EvaluateKeyMapState(DeltaTime, bGamePaused);
    EvaluateInputDelegates(InputComponentStack, DeltaTime, bGamePaused);
    FinishProcessingPlayerInput();
}

void UPlayerInput::EvaluateKeyMapState(float DeltaTime, bool bGamePaused)
{
    for (auto& Pair : KeyStateMap)
    {
        const FKey& Key = Pair.Key;
        FKeyState& State = Pair.Value;
        for (int32 Event = 0; Event < IE_MAX; ++Event)
        {
            // Moving the counts out means a key event that arrives while handlers run waits for
            // the next frame.
            State.EventCounts[Event] = State.EventAccumulator[Event];
            State.EventAccumulator[Event] = 0;
        }
        if (Key.IsAnalog())
        {
            // A stick without new samples keeps its last value. A mouse axis is copied regardless,
            // so a frame without movement reads 0 instead of repeating the old motion.
            if (State.SampleCountAccumulator > 0 || Key.ShouldUpdateAxisWithoutSamples())
            {
                State.RawValue = State.RawValueAccumulator;
            }
        }
        else
        {
            // A press released again before this frame still counts for this frame.
            State.RawValue = IsKeyDownThisFrame(State) ? FVector(State.PressedAmount, 0.0, 0.0) : FVector::ZeroVector;
        }
        State.SampleCountAccumulator = 0;
        State.bConsumed = false;
    }
    // Swapping hands over the events and keeps the memory of both arrays for reuse.
    std::swap(TouchEvents, TouchEventAccumulator);
    TouchEventAccumulator.Reset();
}

void UPlayerInput::EvaluateInputDelegates(const TArray<UInputComponent*>& InputComponentStack, float DeltaTime,
                                          bool bGamePaused)
{
    // BuildInputStack puts the highest priority last, so the walk goes backwards.
    for (int32 Index = InputComponentStack.Num() - 1; Index >= 0; --Index)
    {
        UInputComponent* Component = InputComponentStack[Index];
        if (!IsValid(Component))
        {
            continue;
        }
        PendingConsume.Reset();
        ProcessKeyBindings(*Component, bGamePaused);
        ProcessActionBindings(*Component, bGamePaused);
        ProcessTouchBindings(*Component, bGamePaused);
        ProcessAxisBindings(*Component, bGamePaused);
        // Keys are marked after the whole component has run, so two bindings of one component can
        // share a key; the mark hides it from components further down.
        ConsumePendingKeys();
        // Blocks keys this component has no binding for as well.
        if (Component->bBlockInput)
        {
            break;
        }
    }
}

void UPlayerInput::FinishProcessingPlayerInput()
{
    for (auto& Pair : KeyStateMap)
    {
        FKeyState& State = Pair.Value;
        State.bDownPrevious = IsKeyDownThisFrame(State);
        if (Pair.Key.ShouldUpdateAxisWithoutSamples())
        {
            // Movement is used up by the frame; a stick's accumulator stays, as it holds a
            // position.
            State.RawValueAccumulator = FVector::ZeroVector;
        }
    }
}

void UPlayerInput::ConsumePendingKeys()
{
    for (FKeyState* State : PendingConsume)
    {
        State->bConsumed = true;
    }
    PendingConsume.Reset();
}

bool UPlayerInput::ChordModifiersMatch(bool bShift, bool bCtrl, bool bAlt, bool bCmd) const
{
    // Required modifiers must be down, but extra ones are not checked: a binding for S without
    // modifiers also fires on Ctrl+S.
    return (!bShift || IsShiftPressed()) && (!bCtrl || IsCtrlPressed()) && (!bAlt || IsAltPressed()) &&
           (!bCmd || IsCmdPressed());
}

void UPlayerInput::ProcessKeyBindings(UInputComponent& Component, bool bGamePaused)
{
    for (int32 Index = 0; Index < Component.KeyBindings.Num(); ++Index)
    {
        FInputKeyBinding& Binding = Component.KeyBindings[Index];
        if ((bGamePaused && !Binding.bExecuteWhenPaused) || Binding.KeyEvent < IE_Pressed ||
            Binding.KeyEvent >= IE_Axis)
        {
            continue;
        }
        FKeyState* State = KeyStateMap.Find(Binding.Chord.Key);
        if (!State || State->bConsumed || State->EventCounts[Binding.KeyEvent] == 0)
        {
            continue;
        }
        const FInputChord& Chord = Binding.Chord;
        if (!ChordModifiersMatch(Chord.bShift, Chord.bCtrl, Chord.bAlt, Chord.bCmd))
        {
            continue;
        }
        // Two presses within one frame run the handlers twice.
        const int32 Count = State->EventCounts[Binding.KeyEvent];
        // Copied before handlers run, since Chord refers into the array that they may move.
        const FKey Key = Chord.Key;
        for (int32 Occurrence = 0; Occurrence < Count; ++Occurrence)
        {
            // Re-fetched: a handler may add bindings and move the array.
            FInputKeyBinding& Current = Component.KeyBindings[Index];
            Current.KeyDelegate.ExecuteIfBound();
            Current.KeyWithKeyDelegate.ExecuteIfBound(Key);
        }
        if (Component.KeyBindings[Index].bConsumeInput)
        {
            ConsumeAfterComponent(*State);
        }
    }
}

void UPlayerInput::ProcessActionBindings(UInputComponent& Component, bool bGamePaused)
{
    for (int32 Index = 0; Index < Component.GetNumActionBindings(); ++Index)
    {
        const FInputActionBinding& Binding = Component.GetActionBinding(Index);
        if ((bGamePaused && !Binding.bExecuteWhenPaused) || Binding.KeyEvent < IE_Pressed ||
            Binding.KeyEvent >= IE_Axis)
        {
            continue;
        }
        // Name and event are copied because a handler may change the bindings and leave Binding
        // invalid.
        const FName ActionName = Binding.ActionName;
        const EInputEvent Event = Binding.KeyEvent;
        // Mappings are tried one by one, so an action with two keys pressed in the same frame runs
        // for both.
        for (const FInputActionKeyMapping& Mapping : ActionMappings)
        {
            if (Mapping.ActionName != ActionName)
            {
                continue;
            }
            FKeyState* State = KeyStateMap.Find(Mapping.Key);
            if (!State || State->bConsumed || State->EventCounts[Event] == 0 ||
                !ChordModifiersMatch(Mapping.bShift, Mapping.bCtrl, Mapping.bAlt, Mapping.bCmd))
            {
                continue;
            }
            for (int32 Occurrence = 0; Occurrence < State->EventCounts[Event]; ++Occurrence)
            {
                const FInputActionBinding& Current = Component.GetActionBinding(Index);
                Current.ActionDelegate.ExecuteIfBound();
                Current.ActionWithKeyDelegate.ExecuteIfBound(Mapping.Key);
            }
            if (Index < Component.GetNumActionBindings() && Component.GetActionBinding(Index).bConsumeInput)
            {
                ConsumeAfterComponent(*State);
            }
        }
    }
}

void UPlayerInput::ProcessTouchBindings(UInputComponent& Component, bool bGamePaused)
{
    for (int32 Index = 0; Index < Component.TouchBindings.Num(); ++Index)
    {
        const FInputTouchBinding& Binding = Component.TouchBindings[Index];
        if (bGamePaused && !Binding.bExecuteWhenPaused)
        {
            continue;
        }
        const EInputEvent Event = Binding.KeyEvent;
        // Bindings select the kind of event, not the finger; the handler learns the finger from
        // its first argument.
        for (const FTouchEvent& Touch : TouchEvents)
        {
            FKeyState* State = KeyStateMap.Find(EKeys::TouchKeys[Touch.Handle]);
            if (Touch.Event != Event || (State && State->bConsumed))
            {
                continue;
            }
            Component.TouchBindings[Index].TouchDelegate.ExecuteIfBound(ETouchIndex::Type(Touch.Handle),
                                                                        Touch.Location);
            if (State && Component.TouchBindings[Index].bConsumeInput)
            {
                ConsumeAfterComponent(*State);
            }
        }
    }
}

void UPlayerInput::ProcessAxisBindings(UInputComponent& Component, bool bGamePaused)
{
    for (int32 Index = 0; Index < Component.AxisBindings.Num(); ++Index)
    {
        const FName AxisName = Component.AxisBindings[Index].AxisName;
        float Value = 0.0f;
        for (const FInputAxisKeyMapping& Mapping : AxisMappings)
        {
            if (Mapping.AxisName != AxisName)
            {
                continue;
            }
            FKeyState* State = KeyStateMap.Find(Mapping.Key);
            if (!State || State->bConsumed)
            {
                continue;
            }
            // Contributions add up: with W at scale 1 and S at -1 both held, the axis reads 0.
            Value += float(State->RawValue.X) * Mapping.Scale;
            if (Component.AxisBindings[Index].bConsumeInput)
            {
                ConsumeAfterComponent(*State);
            }
        }
        FInputAxisBinding& Binding = Component.AxisBindings[Index];
        // Stored even while paused; the pause holds back the delegate alone. Outside a pause the
        // delegate runs whenever the component is processed, also for 0.
        Binding.AxisValue = Value;
        if (!bGamePaused || Binding.bExecuteWhenPaused)
        {
            Binding.AxisDelegate.ExecuteIfBound(Value);
        }
    }
    for (int32 Index = 0; Index < Component.AxisKeyBindings.Num(); ++Index)
    {
        FKeyState* State = KeyStateMap.Find(Component.AxisKeyBindings[Index].AxisKey);
        // A key consumed higher up reads as 0, and the handler still runs with that value.
        const float Value = State && !State->bConsumed ? float(State->RawValue.X) : 0.0f;
        if (State && Component.AxisKeyBindings[Index].bConsumeInput)
        {
            ConsumeAfterComponent(*State);
        }
        FInputAxisKeyBinding& Binding = Component.AxisKeyBindings[Index];
        Binding.AxisValue = Value;
        if (!bGamePaused || Binding.bExecuteWhenPaused)
        {
            Binding.AxisDelegate.ExecuteIfBound(Value);
        }
    }
}

bool UPlayerInput::IsPressed(const FKey& Key) const
{
    const FKeyState* State = KeyStateMap.Find(Key);
    // Live state, changed by InputKey at once. A key tapped between two frames is not pressed
    // here, though WasJustPressed and WasJustReleased both report it after the next
    // ProcessInputStack.
    return State && State->bDown;
}

bool UPlayerInput::WasJustPressed(const FKey& Key) const
{
    const FKeyState* State = KeyStateMap.Find(Key);
    return State && State->EventCounts[IE_Pressed] > 0;
}

bool UPlayerInput::WasJustReleased(const FKey& Key) const
{
    const FKeyState* State = KeyStateMap.Find(Key);
    return State && State->EventCounts[IE_Released] > 0;
}

float UPlayerInput::GetKeyValue(const FKey& Key) const
{
    const FKeyState* State = KeyStateMap.Find(Key);
    // An unknown key reads 0; for a 2D key this is X alone, and GetRawVectorKeyValue gives both
    // parts.
    return State ? float(State->RawValue.X) : 0.0f;
}

FVector UPlayerInput::GetRawVectorKeyValue(const FKey& Key) const
{
    const FKeyState* State = KeyStateMap.Find(Key);
    return State ? State->RawValue : FVector::ZeroVector;
}

float UPlayerInput::GetTimeDown(const FKey& Key) const
{
    const FKeyState* State = KeyStateMap.Find(Key);
    return State ? float(InputTime - State->LastUpDownTransitionTime) : 0.0f;
}

FKeyState& UPlayerInput::FindOrAddKeyState(const FKey& Key)
{
    return KeyStateMap.FindOrAdd(Key);
}

void UPlayerInput::AddActionMapping(const FInputActionKeyMapping& KeyMapping)
{
    if (!KeyMapping.Key.IsValid() || KeyMapping.ActionName.IsNone())
    {
        UE_LOG(LogInput, Warning, TEXT("AddActionMapping: \"%s\" to key \"%s\" needs a name and a known key; ignored"),
               *KeyMapping.ActionName.ToString(), *KeyMapping.Key.ToString());
        return;
    }
    // A second equal mapping would run the action twice for one press.
    ActionMappings.AddUnique(KeyMapping);
}

void UPlayerInput::RemoveActionMapping(const FInputActionKeyMapping& KeyMapping)
{
    ActionMappings.Remove(KeyMapping);
}

void UPlayerInput::AddAxisMapping(const FInputAxisKeyMapping& KeyMapping)
{
    if (!KeyMapping.Key.IsValid() || KeyMapping.AxisName.IsNone())
    {
        UE_LOG(LogInput, Warning, TEXT("AddAxisMapping: \"%s\" to key \"%s\" needs a name and a known key; ignored"),
               *KeyMapping.AxisName.ToString(), *KeyMapping.Key.ToString());
        return;
    }
    // A duplicate would count twice in the sum, so scale 1 would act as 2.
    AxisMappings.AddUnique(KeyMapping);
}

void UPlayerInput::RemoveAxisMapping(const FInputAxisKeyMapping& KeyMapping)
{
    AxisMappings.Remove(KeyMapping);
}

const TArray<FInputActionKeyMapping>& UPlayerInput::GetKeysForAction(const FName ActionName) const
{
    // The result lives in a scratch array that the next call overwrites, so a caller that needs it
    // longer must copy it.
    KeysForActionScratch.Reset();
    for (const FInputActionKeyMapping& Mapping : ActionMappings)
    {
        if (Mapping.ActionName == ActionName)
        {
            KeysForActionScratch.Add(Mapping);
        }
    }
    return KeysForActionScratch;
}

APlayerController* UPlayerInput::GetOuterAPlayerController() const
{
    // Null when the object was created with an outer that is not a player controller;
    // InitInputSystem passes the controller.
    return Cast<APlayerController>(GetOuter());
}
