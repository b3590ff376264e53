// Keys, touch fingers and input events: the vocabulary every input path shares.
// An FKey is a name (case-insensitive, so "spacebar" is EKeys::SpaceBar); it is valid
// once EKeys knows it. Every key below is known from the start; AddKey registers more
// and never removes any, so the details a key points at live for the whole process.
// What a key is (digital, 1D axis, gamepad, mouse, touch) comes from its FKeyDetails.
// Mouse axes count as mouse keys too (IsMouseButton), as the engine flags them, and
// carry UpdateAxisWithoutSamples: they are per-frame deltas, not held values.
// Game thread only.
#pragma once

#include "CoreMinimal.h"

namespace ETouchIndex
{
    enum Type
    {
        Touch1,
        Touch2,
        Touch3,
        Touch4,
        Touch5,
        Touch6,
        Touch7,
        Touch8,
        Touch9,
        Touch10,
        // The mouse cursor when it stands in for a finger.
        CursorPointerIndex,
        MAX_TOUCHES
    };
}

namespace ETouchType
{
    enum Type
    {
        Began,
        Moved,
        Stationary,
        ForceChanged,
        FirstMove,
        Ended,
        NumTypes
    };
}

enum EInputEvent : int
{
    IE_Pressed = 0,
    IE_Released = 1,
    IE_Repeat = 2,
    IE_DoubleClick = 3,
    IE_Axis = 4,
    IE_MAX = 5,
};

struct FKeyDetails;

struct INPUTCORE_API FKey
{
    FKey() = default;
    FKey(const FName InName) : KeyName(InName) {}
    FKey(const TCHAR* InName) : KeyName(InName) {}

    // A key EKeys knows; None and unregistered names are not.
    bool IsValid() const;
    FString ToString() const { return KeyName.ToString(); }
    FName GetFName() const { return KeyName; }
    // The registered display name, or the key's name when it has none.
    FText GetDisplayName(bool bLongDisplayName = true) const;
    FName GetMenuCategory() const;

    bool IsModifierKey() const;
    bool IsGamepadKey() const;
    bool IsTouch() const;
    bool IsMouseButton() const;
    bool IsButtonAxis() const;
    bool IsAxis1D() const;
    bool IsAxis2D() const;
    bool IsAxis3D() const;
    bool IsDigital() const { return !IsAnalog(); }
    bool IsAnalog() const { return IsAxis1D() || IsAxis2D() || IsAxis3D(); }
    bool IsBindableInBlueprints() const;
    bool IsBindableToActions() const;
    bool ShouldUpdateAxisWithoutSamples() const;

    friend bool operator==(const FKey& A, const FKey& B) { return A.KeyName == B.KeyName; }
    friend bool operator!=(const FKey& A, const FKey& B) { return A.KeyName != B.KeyName; }
    friend uint32 GetTypeHash(const FKey& Key) { return GetTypeHash(Key.KeyName); }

private:
    const FKeyDetails* GetDetails() const;
    bool HasKeyFlag(uint32 Flag) const;

    FName KeyName;
    // Filled on the first successful lookup; a miss is not cached so a later AddKey counts.
    mutable const FKeyDetails* KeyDetails = nullptr;
};

template <>
struct std::hash<FKey>
{
    size_t operator()(const FKey& Key) const noexcept { return static_cast<size_t>(GetTypeHash(Key)); }
};

struct INPUTCORE_API FKeyDetails
{
    enum EKeyFlags : uint32
    {
        GamepadKey = 1 << 0,
        Touch = 1 << 1,
        MouseButton = 1 << 2,
        ModifierKey = 1 << 3,
        NotBlueprintBindableKey = 1 << 4,
        Axis1D = 1 << 5,
        Axis3D = 1 << 6,
        UpdateAxisWithoutSamples = 1 << 7,
        NotActionBindableKey = 1 << 8,
        Deprecated = 1 << 9,
        ButtonAxis = 1 << 10,
        Axis2D = 1 << 11,

        NoFlags = 0,
    };

    FKeyDetails(const FKey InKey, const FText& InLongDisplayName, uint32 InKeyFlags = 0,
                FName InMenuCategory = NAME_None, const FText& InShortDisplayName = FText());

    const FKey& GetKey() const { return Key; }
    FText GetDisplayName(bool bLongDisplayName = true) const;
    FName GetMenuCategory() const { return MenuCategory; }
    uint32 GetFlags() const { return KeyFlags; }
    bool HasFlag(uint32 Flag) const { return (KeyFlags & Flag) != 0; }

private:
    FKey Key;
    uint32 KeyFlags = 0;
    FName MenuCategory;
    FText LongDisplayName;
    FText ShortDisplayName;
};

struct INPUTCORE_API EKeys
{
    static const FKey AnyKey;

    static const FKey MouseX;
    static const FKey MouseY;
    static const FKey Mouse2D;
    static const FKey MouseScrollUp;
    static const FKey MouseScrollDown;
    static const FKey MouseWheelAxis;

    static const FKey LeftMouseButton;
    static const FKey RightMouseButton;
    static const FKey MiddleMouseButton;
    static const FKey ThumbMouseButton;
    static const FKey ThumbMouseButton2;

    static const FKey BackSpace;
    static const FKey Tab;
    static const FKey Enter;
    static const FKey Pause;

    static const FKey CapsLock;
    static const FKey Escape;
    static const FKey SpaceBar;
    static const FKey PageUp;
    static const FKey PageDown;
    static const FKey End;
    static const FKey Home;

    static const FKey Left;
    static const FKey Up;
    static const FKey Right;
    static const FKey Down;

    static const FKey Insert;
    static const FKey Delete;

    static const FKey Zero;
    static const FKey One;
    static const FKey Two;
    static const FKey Three;
    static const FKey Four;
    static const FKey Five;
    static const FKey Six;
    static const FKey Seven;
    static const FKey Eight;
    static const FKey Nine;

    static const FKey A;
    static const FKey B;
    static const FKey C;
    static const FKey D;
    static const FKey E;
    static const FKey F;
    static const FKey G;
    static const FKey H;
    static const FKey I;
    static const FKey J;
    static const FKey K;
    static const FKey L;
    static const FKey M;
    static const FKey N;
    static const FKey O;
    static const FKey P;
    static const FKey Q;
    static const FKey R;
    static const FKey S;
    static const FKey T;
    static const FKey U;
    static const FKey V;
    static const FKey W;
    static const FKey X;
    static const FKey Y;
    static const FKey Z;

    static const FKey NumPadZero;
    static const FKey NumPadOne;
    static const FKey NumPadTwo;
    static const FKey NumPadThree;
    static const FKey NumPadFour;
    static const FKey NumPadFive;
    static const FKey NumPadSix;
    static const FKey NumPadSeven;
    static const FKey NumPadEight;
    static const FKey NumPadNine;

    static const FKey Multiply;
    static const FKey Add;
    static const FKey Subtract;
    static const FKey Decimal;
    static const FKey Divide;

    static const FKey F1;
    static const FKey F2;
    static const FKey F3;
    static const FKey F4;
    static const FKey F5;
    static const FKey F6;
    static const FKey F7;
    static const FKey F8;
    static const FKey F9;
    static const FKey F10;
    static const FKey F11;
    static const FKey F12;

    static const FKey NumLock;
    static const FKey ScrollLock;

    static const FKey LeftShift;
    static const FKey RightShift;
    static const FKey LeftControl;
    static const FKey RightControl;
    static const FKey LeftAlt;
    static const FKey RightAlt;
    static const FKey LeftCommand;
    static const FKey RightCommand;

    static const FKey Semicolon;
    static const FKey Equals;
    static const FKey Comma;
    static const FKey Underscore;
    static const FKey Hyphen;
    static const FKey Period;
    static const FKey Slash;
    static const FKey Tilde;
    static const FKey LeftBracket;
    static const FKey Backslash;
    static const FKey RightBracket;
    static const FKey Apostrophe;

    static const FKey Gamepad_Left2D;
    static const FKey Gamepad_LeftX;
    static const FKey Gamepad_LeftY;
    static const FKey Gamepad_Right2D;
    static const FKey Gamepad_RightX;
    static const FKey Gamepad_RightY;
    static const FKey Gamepad_LeftTriggerAxis;
    static const FKey Gamepad_RightTriggerAxis;

    static const FKey Gamepad_LeftThumbstick;
    static const FKey Gamepad_RightThumbstick;
    static const FKey Gamepad_Special_Left;
    static const FKey Gamepad_Special_Right;
    static const FKey Gamepad_FaceButton_Bottom;
    static const FKey Gamepad_FaceButton_Right;
    static const FKey Gamepad_FaceButton_Left;
    static const FKey Gamepad_FaceButton_Top;
    static const FKey Gamepad_LeftShoulder;
    static const FKey Gamepad_RightShoulder;
    static const FKey Gamepad_LeftTrigger;
    static const FKey Gamepad_RightTrigger;
    static const FKey Gamepad_DPad_Up;
    static const FKey Gamepad_DPad_Down;
    static const FKey Gamepad_DPad_Right;
    static const FKey Gamepad_DPad_Left;

    static const FKey Gamepad_LeftStick_Up;
    static const FKey Gamepad_LeftStick_Down;
    static const FKey Gamepad_LeftStick_Right;
    static const FKey Gamepad_LeftStick_Left;
    static const FKey Gamepad_RightStick_Up;
    static const FKey Gamepad_RightStick_Down;
    static const FKey Gamepad_RightStick_Right;
    static const FKey Gamepad_RightStick_Left;

    static const FKey Touch1;
    static const FKey Touch2;
    static const FKey Touch3;
    static const FKey Touch4;
    static const FKey Touch5;
    static const FKey Touch6;
    static const FKey Touch7;
    static const FKey Touch8;
    static const FKey Touch9;
    static const FKey Touch10;

    // One key per ETouchIndex finger, the cursor pointer last.
    static constexpr int32 NUM_TOUCH_KEYS = ETouchIndex::MAX_TOUCHES;
    static const FKey TouchKeys[NUM_TOUCH_KEYS];

    static const FKey Invalid;

    // The built-in keys are registered on first use; calling this early is harmless.
    static void Initialize();
    // Registers one more key. A key that is already known, or None, is refused with a log line.
    static void AddKey(const FKeyDetails& KeyDetails);
    static void GetAllKeys(TArray<FKey>& OutKeys);
    // Null for an unknown key.
    static const FKeyDetails* GetKeyDetails(const FKey Key);
    // The known key of that name (case-insensitive), or EKeys::Invalid: how scripts and
    // config name keys.
    static FKey GetKeyByName(FName Name);
};

DECLARE_LOG_CATEGORY_EXTERN(LogInput, Log, All);
