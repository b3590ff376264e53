// UPlayerInput: one player's input state, owned by the player controller. The device
// layer (the launcher's input script or window, or a test) feeds it between frames:
//   InputKey   a key or button goes down (IE_Pressed) or up (IE_Released);
//   InputAxis  a stick or trigger value, held until changed; mouse axes (MouseX,
//              MouseY, MouseWheelAxis) are motion instead: samples add up and count
//              for the next processed frame only;
//   InputTouch a finger goes down, moves or lifts at a viewport pixel;
//   SetMousePosition  the cursor's viewport pixel.
// Once per frame, before the pawn ticks, the controller calls ProcessInputStack: it
// turns what arrived since the last frame into this frame's key states and events,
// runs the bindings of the input component stack (top first), then clears the
// one-frame motion and the events. A key pressed and released between two frames
// still counts as down for one frame, so nothing a device sends is lost. Bad device
// input (an unknown key, a finger out of range) is logged and ignored.
// The per-frame path allocates nothing once every key in use has been seen.
#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "UObject/WeakObjectPtrTemplates.h"
#include "InputCoreTypes.h"
#include "Math/Vector.h"
#include "Math/Vector2D.h"
#include "PlayerInput.generated.h"

class APlayerController;
class UInputComponent;

// One device event for a key (the engine's InputKey parameters).
struct FInputKeyParams
{
    FInputKeyParams() = default;
    FInputKeyParams(FKey InKey, EInputEvent InEvent, const FVector& InDelta, bool bGamepadOverride = false)
        : Key(InKey), Event(InEvent), Delta(InDelta), bIsGamepadOverride(bGamepadOverride)
    {
    }
    FInputKeyParams(FKey InKey, float InDelta, float InDeltaTime, int32 InNumSamples, bool bGamepadOverride = false)
        : Key(InKey), Event(IE_Axis), Delta(InDelta, 0.0, 0.0), DeltaTime(InDeltaTime), NumSamples(InNumSamples),
          bIsGamepadOverride(bGamepadOverride)
    {
    }

    bool IsGamepad() const { return bIsGamepadOverride || Key.IsGamepadKey(); }
    float Get1DAxisDelta() const { return float(Delta.X); }

    FKey Key;
    EInputEvent Event = IE_Pressed;
    // The key's value: the analog amount of a press, the axis value or motion.
    FVector Delta = FVector(1.0, 0.0, 0.0);
    float DeltaTime = 1.0f / 60.0f;
    int32 NumSamples = 1;
    bool bIsGamepadOverride = false;
};

// What the player input knows of one key.
struct FKeyState
{
    // This frame's value: (amount, 0, 0) while a button is down, the axis value or motion.
    FVector RawValue = FVector::ZeroVector;
    // Down now (the last device event for it was a press).
    bool bDown = false;
    // Counted as down in the last processed frame.
    bool bDownPrevious = false;
    // A binding consumed it this frame; components further down do not see it.
    bool bConsumed = false;
    // Events of the frame being processed, by EInputEvent.
    int32 EventCounts[IE_MAX] = {};

    // Device side, gathered since the last frame.
    int32 EventAccumulator[IE_MAX] = {};
    FVector RawValueAccumulator = FVector::ZeroVector;
    int32 SampleCountAccumulator = 0;
    // The amount the button was last pressed with.
    float PressedAmount = 1.0f;
    // World seconds of the last press or release.
    double LastUpDownTransitionTime = 0.0;
};

// A classic named action bound to a key (the project's action mappings).
struct FInputActionKeyMapping
{
    FInputActionKeyMapping(const FName InActionName = NAME_None, const FKey InKey = FKey(), bool bInShift = false,
                           bool bInCtrl = false, bool bInAlt = false, bool bInCmd = false)
        : ActionName(InActionName), Key(InKey), bShift(bInShift), bCtrl(bInCtrl), bAlt(bInAlt), bCmd(bInCmd)
    {
    }
    bool operator==(const FInputActionKeyMapping& Other) const
    {
        return ActionName == Other.ActionName && Key == Other.Key && bShift == Other.bShift && bCtrl == Other.bCtrl &&
               bAlt == Other.bAlt && bCmd == Other.bCmd;
    }

    FName ActionName;
    FKey Key;
    bool bShift = false;
    bool bCtrl = false;
    bool bAlt = false;
    bool bCmd = false;
};

// A classic named axis fed by a key, scaled (the project's axis mappings).
struct FInputAxisKeyMapping
{
    FInputAxisKeyMapping(const FName InAxisName = NAME_None, const FKey InKey = FKey(), float InScale = 1.0f)
        : AxisName(InAxisName), Key(InKey), Scale(InScale)
    {
    }
    bool operator==(const FInputAxisKeyMapping& Other) const
    {
        return AxisName == Other.AxisName && Key == Other.Key && Scale == Other.Scale;
    }

    FName AxisName;
    FKey Key;
    float Scale = 1.0f;
};

UCLASS(Within = PlayerController, config = Input, transient)
class ENGINE_API UPlayerInput : public UObject
{
    GENERATED_BODY()

public:
    UPlayerInput();

    // The device side. Each returns false (with a log line for bad input) when the
    // event was not taken: an invalid key, a release of a key that is not down.
    bool InputKey(const FInputKeyParams& Params);
    bool InputKey(const FKey& Key, EInputEvent Event, float Amount = 1.0f, bool bGamepad = false);
    bool InputAxis(const FKey& Key, float Value, float DeltaTime = 1.0f / 60.0f, int32 NumSamples = 1,
                   bool bGamepad = false);
    // Handle is the finger (ETouchIndex); the location is in viewport pixels. A touch
    // also presses and releases the finger's touch key (EKeys::TouchKeys).
    bool InputTouch(uint32 Handle, ETouchType::Type Type, const FVector2D& TouchLocation, float Force = 1.0f,
                    uint32 TouchpadIndex = 0);
    // Where the cursor stands, in viewport pixels; the controller's GetMousePosition
    // answers from it when there is no game viewport.
    void SetMousePosition(const FVector2D& Position);
    void ClearMousePosition() { bHasMousePosition = false; }
    bool GetMousePosition(FVector2D& OutPosition) const;
    // Releases every key that is down (with release events) and lifts every finger.
    void FlushPressedKeys();

    // The frame. Called by the player controller once per frame.
    virtual void ProcessInputStack(const TArray<UInputComponent*>& InputComponentStack, float DeltaTime,
                                   bool bGamePaused);

    // Key queries about the last processed frame.
    bool IsPressed(const FKey& Key) const;
    bool WasJustPressed(const FKey& Key) const;
    bool WasJustReleased(const FKey& Key) const;
    float GetKeyValue(const FKey& Key) const;
    float GetRawKeyValue(const FKey& Key) const { return GetKeyValue(Key); }
    FVector GetRawVectorKeyValue(const FKey& Key) const;
    // Seconds since the key last went down or up.
    float GetTimeDown(const FKey& Key) const;
    bool IsShiftPressed() const { return IsPressed(EKeys::LeftShift) || IsPressed(EKeys::RightShift); }
    bool IsCtrlPressed() const { return IsPressed(EKeys::LeftControl) || IsPressed(EKeys::RightControl); }
    bool IsAltPressed() const { return IsPressed(EKeys::LeftAlt) || IsPressed(EKeys::RightAlt); }
    bool IsCmdPressed() const { return IsPressed(EKeys::LeftCommand) || IsPressed(EKeys::RightCommand); }

    FKeyState* GetKeyState(const FKey& Key) { return KeyStateMap.Find(Key); }
    const FKeyState* GetKeyState(const FKey& Key) const { return KeyStateMap.Find(Key); }
    const TMap<FKey, FKeyState>& GetKeyStateMap() const { return KeyStateMap; }
    // X, Y in viewport pixels and Z 1 while the finger touches.
    FVector Touches[ETouchIndex::MAX_TOUCHES];

    // Classic mappings for BindAction / BindAxis by name.
    void AddActionMapping(const FInputActionKeyMapping& KeyMapping);
    void RemoveActionMapping(const FInputActionKeyMapping& KeyMapping);
    void AddAxisMapping(const FInputAxisKeyMapping& KeyMapping);
    void RemoveAxisMapping(const FInputAxisKeyMapping& KeyMapping);
    const TArray<FInputActionKeyMapping>& GetKeysForAction(const FName ActionName) const;
    TArray<FInputActionKeyMapping> ActionMappings;
    TArray<FInputAxisKeyMapping> AxisMappings;

    APlayerController* GetOuterAPlayerController() const;
    // Seconds of input processed so far (the sum of the frames' delta times).
    double GetInputTime() const { return InputTime; }

protected:
    // Turns what the devices sent since the last frame into this frame's key states.
    virtual void EvaluateKeyMapState(float DeltaTime, bool bGamePaused);
    // Runs the bindings; subclasses evaluate their own bindings and call Super.
    virtual void EvaluateInputDelegates(const TArray<UInputComponent*>& InputComponentStack, float DeltaTime,
                                        bool bGamePaused);
    // Clears the one-frame motion and the frame's events.
    virtual void FinishProcessingPlayerInput();

    // Down in this frame: held, or pressed since the last frame.
    bool IsKeyDownThisFrame(const FKeyState& State) const
    {
        return State.bDown || State.EventCounts[IE_Pressed] > 0 || State.EventCounts[IE_Repeat] > 0;
    }

private:
    struct FTouchEvent
    {
        uint32 Handle = 0;
        EInputEvent Event = IE_Pressed;
        FVector Location;
    };

    FKeyState& FindOrAddKeyState(const FKey& Key);
    // Marks what the component's consuming bindings used, for the components below it.
    void ConsumePendingKeys();
    void ConsumeAfterComponent(FKeyState& State) { PendingConsume.Add(&State); }
    bool ChordModifiersMatch(bool bShift, bool bCtrl, bool bAlt, bool bCmd) const;
    void ProcessKeyBindings(UInputComponent& Component, bool bGamePaused);
    void ProcessActionBindings(UInputComponent& Component, bool bGamePaused);
    void ProcessTouchBindings(UInputComponent& Component, bool bGamePaused);
    void ProcessAxisBindings(UInputComponent& Component, bool bGamePaused);

    TMap<FKey, FKeyState> KeyStateMap;
    // Touches that arrived since the last frame, and those of the frame being processed.
    TArray<FTouchEvent> TouchEventAccumulator;
    TArray<FTouchEvent> TouchEvents;
    // Reused every frame; reserved up front so input never allocates once play runs.
    TArray<FKeyState*> PendingConsume;
    // Reused by GetKeysForAction.
    mutable TArray<FInputActionKeyMapping> KeysForActionScratch;
    FVector2D MousePosition;
    bool bHasMousePosition = false;
    double InputTime = 0.0;
};
