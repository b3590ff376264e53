/*
 * Defines the named key constants and the single process-wide registry that says what each key is.
 * A key constant carries only a name. The first query on it, such as IsGamepadKey or
 * GetDisplayName, looks that name up in the registry and caches a pointer to the stored details,
 * from which the answers are read. The registry fills itself from a static table the first time it
 * is touched, and EKeys::AddKey appends to it afterwards. Entries must keep their addresses and
 * never disappear, because every FKey that has resolved holds a raw pointer into the registry.
 */
#include "InputCoreTypes.h"

#include <deque>

DEFINE_LOG_CATEGORY(LogInput);

// Constructing these constants only stores a name and does no registry lookup, so their
// initialisation order relative to the table below does not matter. The objects are const, yet the
// mutable details pointer inside each one is still filled on its first successful query. AnyKey is
// registered with no flags, so to this code it is an ordinary digital key.
const FKey EKeys::AnyKey(TEXT("AnyKey"));

const FKey EKeys::MouseX(TEXT("MouseX"));
const FKey EKeys::MouseY(TEXT("MouseY"));
const FKey EKeys::Mouse2D(TEXT("Mouse2D"));
// The wheel appears both as two digital keys, one per direction, and as the one-dimensional
// MouseWheelAxis; the flags in the table are what separate the two forms.
const FKey EKeys::MouseScrollUp(TEXT("MouseScrollUp"));
const FKey EKeys::MouseScrollDown(TEXT("MouseScrollDown"));
const FKey EKeys::MouseWheelAxis(TEXT("MouseWheelAxis"));

const FKey EKeys::LeftMouseButton(TEXT("LeftMouseButton"));
const FKey EKeys::RightMouseButton(TEXT("RightMouseButton"));
const FKey EKeys::MiddleMouseButton(TEXT("MiddleMouseButton"));
const FKey EKeys::ThumbMouseButton(TEXT("ThumbMouseButton"));
const FKey EKeys::ThumbMouseButton2(TEXT("ThumbMouseButton2"));

const FKey EKeys::BackSpace(TEXT("BackSpace"));
const FKey EKeys::Tab(TEXT("Tab"));
const FKey EKeys::Enter(TEXT("Enter"));
const FKey EKeys::Pause(TEXT("Pause"));

const FKey EKeys::CapsLock(TEXT("CapsLock"));
const FKey EKeys::Escape(TEXT("Escape"));
const FKey EKeys::SpaceBar(TEXT("SpaceBar"));
const FKey EKeys::PageUp(TEXT("PageUp"));
const FKey EKeys::PageDown(TEXT("PageDown"));
const FKey EKeys::End(TEXT("End"));
const FKey EKeys::Home(TEXT("Home"));

const FKey EKeys::Left(TEXT("Left"));
const FKey EKeys::Up(TEXT("Up"));
const FKey EKeys::Right(TEXT("Right"));
const FKey EKeys::Down(TEXT("Down"));

const FKey EKeys::Insert(TEXT("Insert"));
const FKey EKeys::Delete(TEXT("Delete"));

// Digits are registered under spelled-out names, and the numeral is only the display name:
// GetKeyByName finds "Zero", while "0" is no registered name and gives EKeys::Invalid.
const FKey EKeys::Zero(TEXT("Zero"));
const FKey EKeys::One(TEXT("One"));
const FKey EKeys::Two(TEXT("Two"));
const FKey EKeys::Three(TEXT("Three"));
const FKey EKeys::Four(TEXT("Four"));
const FKey EKeys::Five(TEXT("Five"));
const FKey EKeys::Six(TEXT("Six"));
const FKey EKeys::Seven(TEXT("Seven"));
const FKey EKeys::Eight(TEXT("Eight"));
const FKey EKeys::Nine(TEXT("Nine"));

const FKey EKeys::A(TEXT("A"));
const FKey EKeys::B(TEXT("B"));
const FKey EKeys::C(TEXT("C"));
const FKey EKeys::D(TEXT("D"));
const FKey EKeys::E(TEXT("E"));
const FKey EKeys::F(TEXT("F"));
const FKey EKeys::G(TEXT("G"));
const FKey EKeys::H(TEXT("H"));
const FKey EKeys::I(TEXT("I"));
const FKey EKeys::J(TEXT("J"));
const FKey EKeys::K(TEXT("K"));
const FKey EKeys::L(TEXT("L"));
const FKey EKeys::M(TEXT("M"));
const FKey EKeys::N(TEXT("N"));
const FKey EKeys::O(TEXT("O"));
const FKey EKeys::P(TEXT("P"));
const FKey EKeys::Q(TEXT("Q"));
const FKey EKeys::R(TEXT("R"));
const FKey EKeys::S(TEXT("S"));
const FKey EKeys::T(TEXT("T"));
const FKey EKeys::U(TEXT("U"));
const FKey EKeys::V(TEXT("V"));
const FKey EKeys::W(TEXT("W"));
const FKey EKeys::X(TEXT("X"));
const FKey EKeys::Y(TEXT("Y"));
const FKey EKeys::Z(TEXT("Z"));

const FKey EKeys::NumPadZero(TEXT("NumPadZero"));
const FKey EKeys::NumPadOne(TEXT("NumPadOne"));
const FKey EKeys::NumPadTwo(TEXT("NumPadTwo"));
const FKey EKeys::NumPadThree(TEXT("NumPadThree"));
const FKey EKeys::NumPadFour(TEXT("NumPadFour"));
const FKey EKeys::NumPadFive(TEXT("NumPadFive"));
const FKey EKeys::NumPadSix(TEXT("NumPadSix"));
const FKey EKeys::NumPadSeven(TEXT("NumPadSeven"));
const FKey EKeys::NumPadEight(TEXT("NumPadEight"));
const FKey EKeys::NumPadNine(TEXT("NumPadNine"));

// The names of these five do not mention the number pad, but their display names do: Multiply is
// shown as "Num *" and Divide as "Num /".
const FKey EKeys::Multiply(TEXT("Multiply"));
const FKey EKeys::Add(TEXT("Add"));
const FKey EKeys::Subtract(TEXT("Subtract"));
const FKey EKeys::Decimal(TEXT("Decimal"));
const FKey EKeys::Divide(TEXT("Divide"));

const FKey EKeys::F1(TEXT("F1"));
const FKey EKeys::F2(TEXT("F2"));
const FKey EKeys::F3(TEXT("F3"));
const FKey EKeys::F4(TEXT("F4"));
const FKey EKeys::F5(TEXT("F5"));
const FKey EKeys::F6(TEXT("F6"));
const FKey EKeys::F7(TEXT("F7"));
const FKey EKeys::F8(TEXT("F8"));
const FKey EKeys::F9(TEXT("F9"));
const FKey EKeys::F10(TEXT("F10"));
const FKey EKeys::F11(TEXT("F11"));
const FKey EKeys::F12(TEXT("F12"));

const FKey EKeys::NumLock(TEXT("NumLock"));
const FKey EKeys::ScrollLock(TEXT("ScrollLock"));

const FKey EKeys::LeftShift(TEXT("LeftShift"));
const FKey EKeys::RightShift(TEXT("RightShift"));
const FKey EKeys::LeftControl(TEXT("LeftControl"));
const FKey EKeys::RightControl(TEXT("RightControl"));
const FKey EKeys::LeftAlt(TEXT("LeftAlt"));
const FKey EKeys::RightAlt(TEXT("RightAlt"));
const FKey EKeys::LeftCommand(TEXT("LeftCommand"));
const FKey EKeys::RightCommand(TEXT("RightCommand"));

const FKey EKeys::Semicolon(TEXT("Semicolon"));
const FKey EKeys::Equals(TEXT("Equals"));
const FKey EKeys::Comma(TEXT("Comma"));
const FKey EKeys::Underscore(TEXT("Underscore"));
const FKey EKeys::Hyphen(TEXT("Hyphen"));
const FKey EKeys::Period(TEXT("Period"));
const FKey EKeys::Slash(TEXT("Slash"));
// Displayed as a backquote character, not as the word Tilde.
const FKey EKeys::Tilde(TEXT("Tilde"));
const FKey EKeys::LeftBracket(TEXT("LeftBracket"));
const FKey EKeys::Backslash(TEXT("Backslash"));
const FKey EKeys::RightBracket(TEXT("RightBracket"));
const FKey EKeys::Apostrophe(TEXT("Apostrophe"));

const FKey EKeys::Gamepad_Left2D(TEXT("Gamepad_Left2D"));
const FKey EKeys::Gamepad_LeftX(TEXT("Gamepad_LeftX"));
const FKey EKeys::Gamepad_LeftY(TEXT("Gamepad_LeftY"));
const FKey EKeys::Gamepad_Right2D(TEXT("Gamepad_Right2D"));
const FKey EKeys::Gamepad_RightX(TEXT("Gamepad_RightX"));
const FKey EKeys::Gamepad_RightY(TEXT("Gamepad_RightY"));
// Each trigger has two keys: this analog axis, flagged Axis1D, and the digital Gamepad_LeftTrigger
// further down, flagged ButtonAxis.
const FKey EKeys::Gamepad_LeftTriggerAxis(TEXT("Gamepad_LeftTriggerAxis"));
const FKey EKeys::Gamepad_RightTriggerAxis(TEXT("Gamepad_RightTriggerAxis"));

// The press of the stick itself, a plain button; its movement is reported through the X, Y and 2D
// axis keys above and the direction keys below.
const FKey EKeys::Gamepad_LeftThumbstick(TEXT("Gamepad_LeftThumbstick"));
const FKey EKeys::Gamepad_RightThumbstick(TEXT("Gamepad_RightThumbstick"));
const FKey EKeys::Gamepad_Special_Left(TEXT("Gamepad_Special_Left"));
const FKey EKeys::Gamepad_Special_Right(TEXT("Gamepad_Special_Right"));
const FKey EKeys::Gamepad_FaceButton_Bottom(TEXT("Gamepad_FaceButton_Bottom"));
const FKey EKeys::Gamepad_FaceButton_Right(TEXT("Gamepad_FaceButton_Right"));
const FKey EKeys::Gamepad_FaceButton_Left(TEXT("Gamepad_FaceButton_Left"));
const FKey EKeys::Gamepad_FaceButton_Top(TEXT("Gamepad_FaceButton_Top"));
const FKey EKeys::Gamepad_LeftShoulder(TEXT("Gamepad_LeftShoulder"));
const FKey EKeys::Gamepad_RightShoulder(TEXT("Gamepad_RightShoulder"));
const FKey EKeys::Gamepad_LeftTrigger(TEXT("Gamepad_LeftTrigger"));
const FKey EKeys::Gamepad_RightTrigger(TEXT("Gamepad_RightTrigger"));
const FKey EKeys::Gamepad_DPad_Up(TEXT("Gamepad_DPad_Up"));
const FKey EKeys::Gamepad_DPad_Down(TEXT("Gamepad_DPad_Down"));
const FKey EKeys::Gamepad_DPad_Right(TEXT("Gamepad_DPad_Right"));
const FKey EKeys::Gamepad_DPad_Left(TEXT("Gamepad_DPad_Left"));

// Stick directions as digital keys. They carry ButtonAxis but none of the Axis1D, Axis2D or Axis3D
// flags, so IsDigital is true for them.
const FKey EKeys::Gamepad_LeftStick_Up(TEXT("Gamepad_LeftStick_Up"));
const FKey EKeys::Gamepad_LeftStick_Down(TEXT("Gamepad_LeftStick_Down"));
const FKey EKeys::Gamepad_LeftStick_Right(TEXT("Gamepad_LeftStick_Right"));
const FKey EKeys::Gamepad_LeftStick_Left(TEXT("Gamepad_LeftStick_Left"));
const FKey EKeys::Gamepad_RightStick_Up(TEXT("Gamepad_RightStick_Up"));
const FKey EKeys::Gamepad_RightStick_Down(TEXT("Gamepad_RightStick_Down"));
const FKey EKeys::Gamepad_RightStick_Right(TEXT("Gamepad_RightStick_Right"));
const FKey EKeys::Gamepad_RightStick_Left(TEXT("Gamepad_RightStick_Left"));

const FKey EKeys::Touch1(TEXT("Touch1"));
const FKey EKeys::Touch2(TEXT("Touch2"));
const FKey EKeys::Touch3(TEXT("Touch3"));
const FKey EKeys::Touch4(TEXT("Touch4"));
const FKey EKeys::Touch5(TEXT("Touch5"));
const FKey EKeys::Touch6(TEXT("Touch6"));
const FKey EKeys::Touch7(TEXT("Touch7"));
const FKey EKeys::Touch8(TEXT("Touch8"));
const FKey EKeys::Touch9(TEXT("Touch9"));
const FKey EKeys::Touch10(TEXT("Touch10"));

// Indexed by ETouchIndex, which starts at zero: TouchKeys[0] is Touch1, TouchKeys[9] is Touch10
// and TouchKeys[10], the cursor pointer, is Touch11, which has no named constant of its own. The
// order must follow the enum. If the enum grows and this list does not, the extra elements are
// default-constructed keys named None, with no compile error.
const FKey EKeys::TouchKeys[EKeys::NUM_TOUCH_KEYS] = {
    FKey(TEXT("Touch1")), FKey(TEXT("Touch2")),  FKey(TEXT("Touch3")),  FKey(TEXT("Touch4")),
    FKey(TEXT("Touch5")), FKey(TEXT("Touch6")),  FKey(TEXT("Touch7")),  FKey(TEXT("Touch8")),
    FKey(TEXT("Touch9")), FKey(TEXT("Touch10")), FKey(TEXT("Touch11")),
};

// None is refused by the registry, so no AddKey call can ever make this key valid.
const FKey EKeys::Invalid(NAME_None);

namespace
{
    using Flag = FKeyDetails::EKeyFlags;

    // Combines to 32 + 4 + 128 = 164. The MouseButton bit makes IsMouseButton true for mouse
    // movement as well as clicks.
    constexpr uint32 MouseAxis = Flag::Axis1D | Flag::MouseButton | Flag::UpdateAxisWithoutSamples;
    // Combines to 1 + 32 = 33. Unlike the mouse axes it leaves out UpdateAxisWithoutSamples, so
    // ShouldUpdateAxisWithoutSamples is false for sticks and trigger axes.
    constexpr uint32 PadAxis = Flag::GamepadKey | Flag::Axis1D;
    // The absence of an axis bit is what makes a pad key digital; rows for triggers and stick
    // directions add ButtonAxis on top, giving 1 + 1024 = 1025.
    constexpr uint32 PadButton = Flag::GamepadKey;

    // One row of the built-in table. It holds only literal pointers and integers, so the table is
    // constant-initialised and ready before any constructor of a global object runs; a member with
    // a run-time constructor, such as FName or FText, would lose that.
    struct FBuiltInKey
    {
        // Must match the string given to the EKeys constant, ignoring case. Nothing checks this at
        // compile time: with a mismatch the constant simply never resolves and IsValid stays
        // false.
        const TCHAR* Name;
        // Becomes the long display name. No short name is supplied for built-in keys, so asking
        // for the short form returns this text too.
        const TCHAR* DisplayName;
        // A mask of EKeyFlags bits. Zero, used for most keyboard rows, means a digital key with no
        // device or modifier flag and no binding restriction.
        uint32 Flags;
        // Turned into an FName at registration and handed out by GetMenuCategory.
        const TCHAR* Category;
    };

    // Registered by name rather than through the EKeys objects, so a lookup made while
    // other files are still being statically initialised still finds every key.
    const FBuiltInKey BuiltInKeys[] = {
        {TEXT("AnyKey"), TEXT("Any Key"), 0, TEXT("Key")},

        {TEXT("MouseX"), TEXT("Mouse X"), MouseAxis, TEXT("Mouse")},
        {TEXT("MouseY"), TEXT("Mouse Y"), MouseAxis, TEXT("Mouse")},
        {TEXT("Mouse2D"), TEXT("Mouse XY 2D-Axis"), Flag::Axis2D | Flag::MouseButton | Flag::UpdateAxisWithoutSamples,
         TEXT("Mouse")},
        {TEXT("MouseScrollUp"), TEXT("Mouse Wheel Up"), Flag::MouseButton | Flag::ButtonAxis, TEXT("Mouse")},
        {TEXT("MouseScrollDown"), TEXT("Mouse Wheel Down"), Flag::MouseButton | Flag::ButtonAxis, TEXT("Mouse")},
        {TEXT("MouseWheelAxis"), TEXT("Mouse Wheel Axis"), MouseAxis, TEXT("Mouse")},
        {TEXT("LeftMouseButton"), TEXT("Left Mouse Button"), Flag::MouseButton, TEXT("Mouse")},
        {TEXT("RightMouseButton"), TEXT("Right Mouse Button"), Flag::MouseButton, TEXT("Mouse")},
        {TEXT("MiddleMouseButton"), TEXT("Middle Mouse Button"), Flag::MouseButton, TEXT("Mouse")},
        {TEXT("ThumbMouseButton"), TEXT("Thumb Mouse Button"), Flag::MouseButton, TEXT("Mouse")},
        {TEXT("ThumbMouseButton2"), TEXT("Thumb Mouse Button 2"), Flag::MouseButton, TEXT("Mouse")},

        {TEXT("BackSpace"), TEXT("Backspace"), 0, TEXT("Key")},
        {TEXT("Tab"), TEXT("Tab"), 0, TEXT("Key")},
        {TEXT("Enter"), TEXT("Enter"), 0, TEXT("Key")},
        {TEXT("Pause"), TEXT("Pause"), 0, TEXT("Key")},
        {TEXT("CapsLock"), TEXT("Caps Lock"), 0, TEXT("Key")},
        {TEXT("Escape"), TEXT("Escape"), 0, TEXT("Key")},
        {TEXT("SpaceBar"), TEXT("Space Bar"), 0, TEXT("Key")},
        {TEXT("PageUp"), TEXT("Page Up"), 0, TEXT("Key")},
        {TEXT("PageDown"), TEXT("Page Down"), 0, TEXT("Key")},
        {TEXT("End"), TEXT("End"), 0, TEXT("Key")},
        {TEXT("Home"), TEXT("Home"), 0, TEXT("Key")},
        {TEXT("Left"), TEXT("Left"), 0, TEXT("Key")},
        {TEXT("Up"), TEXT("Up"), 0, TEXT("Key")},
        {TEXT("Right"), TEXT("Right"), 0, TEXT("Key")},
        {TEXT("Down"), TEXT("Down"), 0, TEXT("Key")},
        {TEXT("Insert"), TEXT("Insert"), 0, TEXT("Key")},
        {TEXT("Delete"), TEXT("Delete"), 0, TEXT("Key")},

        {TEXT("Zero"), TEXT("0"), 0, TEXT("Key")},
        {TEXT("One"), TEXT("1"), 0, TEXT("Key")},
        {TEXT("Two"), TEXT("2"), 0, TEXT("Key")},
        {TEXT("Three"), TEXT("3"), 0, TEXT("Key")},
        {TEXT("Four"), TEXT("4"), 0, TEXT("Key")},
        {TEXT("Five"), TEXT("5"), 0, TEXT("Key")},
        {TEXT("Six"), TEXT("6"), 0, TEXT("Key")},
        {TEXT("Seven"), TEXT("7"), 0, TEXT("Key")},
        {TEXT("Eight"), TEXT("8"), 0, TEXT("Key")},
        {TEXT("Nine"), TEXT("9"), 0, TEXT("Key")},

        {TEXT("A"), TEXT("A"), 0, TEXT("Key")},
        {TEXT("B"), TEXT("B"), 0, TEXT("Key")},
        {TEXT("C"), TEXT("C"), 0, TEXT("Key")},
        {TEXT("D"), TEXT("D"), 0, TEXT("Key")},
        {TEXT("E"), TEXT("E"), 0, TEXT("Key")},
        {TEXT("F"), TEXT("F"), 0, TEXT("Key")},
        {TEXT("G"), TEXT("G"), 0, TEXT("Key")},
        {TEXT("H"), TEXT("H"), 0, TEXT("Key")},
        {TEXT("I"), TEXT("I"), 0, TEXT("Key")},
        {TEXT("J"), TEXT("J"), 0, TEXT("Key")},
        {TEXT("K"), TEXT("K"), 0, TEXT("Key")},
        {TEXT("L"), TEXT("L"), 0, TEXT("Key")},
        {TEXT("M"), TEXT("M"), 0, TEXT("Key")},
        {TEXT("N"), TEXT("N"), 0, TEXT("Key")},
        {TEXT("O"), TEXT("O"), 0, TEXT("Key")},
        {TEXT("P"), TEXT("P"), 0, TEXT("Key")},
        {TEXT("Q"), TEXT("Q"), 0, TEXT("Key")},
        {TEXT("R"), TEXT("R"), 0, TEXT("Key")},
        {TEXT("S"), TEXT("S"), 0, TEXT("Key")},
        {TEXT("T"), TEXT("T"), 0, TEXT("Key")},
        {TEXT("U"), TEXT("U"), 0, TEXT("Key")},
        {TEXT("V"), TEXT("V"), 0, TEXT("Key")},
        {TEXT("W"), TEXT("W"), 0, TEXT("Key")},
        {TEXT("X"), TEXT("X"), 0, TEXT("Key")},
        {TEXT("Y"), TEXT("Y"), 0, TEXT("Key")},
        {TEXT("Z"), TEXT("Z"), 0, TEXT("Key")},

        {TEXT("NumPadZero"), TEXT("Num 0"), 0, TEXT("Key")},
        {TEXT("NumPadOne"), TEXT("Num 1"), 0, TEXT("Key")},
        {TEXT("NumPadTwo"), TEXT("Num 2"), 0, TEXT("Key")},
        {TEXT("NumPadThree"), TEXT("Num 3"), 0, TEXT("Key")},
        {TEXT("NumPadFour"), TEXT("Num 4"), 0, TEXT("Key")},
        {TEXT("NumPadFive"), TEXT("Num 5"), 0, TEXT("Key")},
        {TEXT("NumPadSix"), TEXT("Num 6"), 0, TEXT("Key")},
        {TEXT("NumPadSeven"), TEXT("Num 7"), 0, TEXT("Key")},
        {TEXT("NumPadEight"), TEXT("Num 8"), 0, TEXT("Key")},
        {TEXT("NumPadNine"), TEXT("Num 9"), 0, TEXT("Key")},
        {TEXT("Multiply"), TEXT("Num *"), 0, TEXT("Key")},
        {TEXT("Add"), TEXT("Num +"), 0, TEXT("Key")},
        {TEXT("Subtract"), TEXT("Num -"), 0, TEXT("Key")},
        {TEXT("Decimal"), TEXT("Num ."), 0, TEXT("Key")},
        {TEXT("Divide"), TEXT("Num /"), 0, TEXT("Key")},

        {TEXT("F1"), TEXT("F1"), 0, TEXT("Key")},
        {TEXT("F2"), TEXT("F2"), 0, TEXT("Key")},
        {TEXT("F3"), TEXT("F3"), 0, TEXT("Key")},
        {TEXT("F4"), TEXT("F4"), 0, TEXT("Key")},
        {TEXT("F5"), TEXT("F5"), 0, TEXT("Key")},
        {TEXT("F6"), TEXT("F6"), 0, TEXT("Key")},
        {TEXT("F7"), TEXT("F7"), 0, TEXT("Key")},
        {TEXT("F8"), TEXT("F8"), 0, TEXT("Key")},
        {TEXT("F9"), TEXT("F9"), 0, TEXT("Key")},
        {TEXT("F10"), TEXT("F10"), 0, TEXT("Key")},
        {TEXT("F11"), TEXT("F11"), 0, TEXT("Key")},
        {TEXT("F12"), TEXT("F12"), 0, TEXT("Key")},
        {TEXT("NumLock"), TEXT("Num Lock"), 0, TEXT("Key")},
        {TEXT("ScrollLock"), TEXT("Scroll Lock"), 0, TEXT("Key")},

        {TEXT("LeftShift"), TEXT("Left Shift"), Flag::ModifierKey, TEXT("Key")},
        {TEXT("RightShift"), TEXT("Right Shift"), Flag::ModifierKey, TEXT("Key")},
        {TEXT("LeftControl"), TEXT("Left Ctrl"), Flag::ModifierKey, TEXT("Key")},
        {TEXT("RightControl"), TEXT("Right Ctrl"), Flag::ModifierKey, TEXT("Key")},
        {TEXT("LeftAlt"), TEXT("Left Alt"), Flag::ModifierKey, TEXT("Key")},
        {TEXT("RightAlt"), TEXT("Right Alt"), Flag::ModifierKey, TEXT("Key")},
        {TEXT("LeftCommand"), TEXT("Left Cmd"), Flag::ModifierKey, TEXT("Key")},
        {TEXT("RightCommand"), TEXT("Right Cmd"), Flag::ModifierKey, TEXT("Key")},

        {TEXT("Semicolon"), TEXT("Semicolon"), 0, TEXT("Key")},
        {TEXT("Equals"), TEXT("Equals"), 0, TEXT("Key")},
        {TEXT("Comma"), TEXT("Comma"), 0, TEXT("Key")},
        {TEXT("Underscore"), TEXT("Underscore"), 0, TEXT("Key")},
        {TEXT("Hyphen"), TEXT("Hyphen"), 0, TEXT("Key")},
        {TEXT("Period"), TEXT("Period"), 0, TEXT("Key")},
        {TEXT("Slash"), TEXT("Slash"), 0, TEXT("Key")},
        {TEXT("Tilde"), TEXT("`"), 0, TEXT("Key")},
        {TEXT("LeftBracket"), TEXT("Left Bracket"), 0, TEXT("Key")},
        {TEXT("Backslash"), TEXT("Backslash"), 0, TEXT("Key")},
        {TEXT("RightBracket"), TEXT("Right Bracket"), 0, TEXT("Key")},
        {TEXT("Apostrophe"), TEXT("Apostrophe"), 0, TEXT("Key")},

        {TEXT("Gamepad_Left2D"), TEXT("Gamepad Left Thumbstick 2D-Axis"), Flag::GamepadKey | Flag::Axis2D,
         TEXT("Gamepad")},
        {TEXT("Gamepad_LeftX"), TEXT("Gamepad Left Thumbstick X-Axis"), PadAxis, TEXT("Gamepad")},
        {TEXT("Gamepad_LeftY"), TEXT("Gamepad Left Thumbstick Y-Axis"), PadAxis, TEXT("Gamepad")},
        {TEXT("Gamepad_Right2D"), TEXT("Gamepad Right Thumbstick 2D-Axis"), Flag::GamepadKey | Flag::Axis2D,
         TEXT("Gamepad")},
        {TEXT("Gamepad_RightX"), TEXT("Gamepad Right Thumbstick X-Axis"), PadAxis, TEXT("Gamepad")},
        {TEXT("Gamepad_RightY"), TEXT("Gamepad Right Thumbstick Y-Axis"), PadAxis, TEXT("Gamepad")},
        {TEXT("Gamepad_LeftTriggerAxis"), TEXT("Gamepad Left Trigger Axis"), PadAxis, TEXT("Gamepad")},
        {TEXT("Gamepad_RightTriggerAxis"), TEXT("Gamepad Right Trigger Axis"), PadAxis, TEXT("Gamepad")},

        {TEXT("Gamepad_LeftThumbstick"), TEXT("Gamepad Left Thumbstick Button"), PadButton, TEXT("Gamepad")},
        {TEXT("Gamepad_RightThumbstick"), TEXT("Gamepad Right Thumbstick Button"), PadButton, TEXT("Gamepad")},
        {TEXT("Gamepad_Special_Left"), TEXT("Gamepad Special Left"), PadButton, TEXT("Gamepad")},
        {TEXT("Gamepad_Special_Right"), TEXT("Gamepad Special Right"), PadButton, TEXT("Gamepad")},
        {TEXT("Gamepad_FaceButton_Bottom"), TEXT("Gamepad Face Button Bottom"), PadButton, TEXT("Gamepad")},
        {TEXT("Gamepad_FaceButton_Right"), TEXT("Gamepad Face Button Right"), PadButton, TEXT("Gamepad")},
        {TEXT("Gamepad_FaceButton_Left"), TEXT("Gamepad Face Button Left"), PadButton, TEXT("Gamepad")},
        {TEXT("Gamepad_FaceButton_Top"), TEXT("Gamepad Face Button Top"), PadButton, TEXT("Gamepad")},
        {TEXT("Gamepad_LeftShoulder"), TEXT("Gamepad Left Shoulder"), PadButton, TEXT("Gamepad")},
        {TEXT("Gamepad_RightShoulder"), TEXT("Gamepad Right Shoulder"), PadButton, TEXT("Gamepad")},
        {TEXT("Gamepad_LeftTrigger"), TEXT("Gamepad Left Trigger"), PadButton | Flag::ButtonAxis, TEXT("Gamepad")},
        {TEXT("Gamepad_RightTrigger"), TEXT("Gamepad Right Trigger"), PadButton | Flag::ButtonAxis, TEXT("Gamepad")},
        {TEXT("Gamepad_DPad_Up"), TEXT("Gamepad D-pad Up"), PadButton, TEXT("Gamepad")},
        {TEXT("Gamepad_DPad_Down"), TEXT("Gamepad D-pad Down"), PadButton, TEXT("Gamepad")},
        {TEXT("Gamepad_DPad_Right"), TEXT("Gamepad D-pad Right"), PadButton, TEXT("Gamepad")},
        {TEXT("Gamepad_DPad_Left"), TEXT("Gamepad D-pad Left"), PadButton, TEXT("Gamepad")},
        {TEXT("Gamepad_LeftStick_Up"), TEXT("Gamepad Left Thumbstick Up"), PadButton | Flag::ButtonAxis,
         TEXT("Gamepad")},
        {TEXT("Gamepad_LeftStick_Down"), TEXT("Gamepad Left Thumbstick Down"), PadButton | Flag::ButtonAxis,
         TEXT("Gamepad")},
        {TEXT("Gamepad_LeftStick_Right"), TEXT("Gamepad Left Thumbstick Right"), PadButton | Flag::ButtonAxis,
         TEXT("Gamepad")},
        {TEXT("Gamepad_LeftStick_Left"), TEXT("Gamepad Left Thumbstick Left"), PadButton | Flag::ButtonAxis,
         TEXT("Gamepad")},
        {TEXT("Gamepad_RightStick_Up"), TEXT("Gamepad Right Thumbstick Up"), PadButton | Flag::ButtonAxis,
         TEXT("Gamepad")},
        {TEXT("Gamepad_RightStick_Down"), TEXT("Gamepad Right Thumbstick Down"), PadButton | Flag::ButtonAxis,
         TEXT("Gamepad")},
        {TEXT("Gamepad_RightStick_Right"), TEXT("Gamepad Right Thumbstick Right"), PadButton | Flag::ButtonAxis,
         TEXT("Gamepad")},
        {TEXT("Gamepad_RightStick_Left"), TEXT("Gamepad Right Thumbstick Left"), PadButton | Flag::ButtonAxis,
         TEXT("Gamepad")},

        {TEXT("Touch1"), TEXT("Touch 1"), Flag::Touch, TEXT("Touch")},
        {TEXT("Touch2"), TEXT("Touch 2"), Flag::Touch, TEXT("Touch")},
        {TEXT("Touch3"), TEXT("Touch 3"), Flag::Touch, TEXT("Touch")},
        {TEXT("Touch4"), TEXT("Touch 4"), Flag::Touch, TEXT("Touch")},
        {TEXT("Touch5"), TEXT("Touch 5"), Flag::Touch, TEXT("Touch")},
        {TEXT("Touch6"), TEXT("Touch 6"), Flag::Touch, TEXT("Touch")},
        {TEXT("Touch7"), TEXT("Touch 7"), Flag::Touch, TEXT("Touch")},
        {TEXT("Touch8"), TEXT("Touch 8"), Flag::Touch, TEXT("Touch")},
        {TEXT("Touch9"), TEXT("Touch 9"), Flag::Touch, TEXT("Touch")},
        {TEXT("Touch10"), TEXT("Touch 10"), Flag::Touch, TEXT("Touch")},
        {TEXT("Touch11"), TEXT("Touch 11"), Flag::Touch, TEXT("Touch")},
    };

    // Stores the details once and indexes them two ways. The three containers grow together, only
    // through Register, so position i in Details and position i in InOrder are the same key.
    struct FKeyRegistry
    {
        // A deque keeps every entry's address stable as keys are added.
        std::deque<FKeyDetails> Details;
        // Maps a name to its position in Details. FName compares without case, so names that
        // differ only in case count as the same key.
        TMap<FName, int32> ByName;
        // Keys in registration order, built-in rows first, for GetAllKeys.
        TArray<FKey> InOrder;

        // Runs inside the initialisation of the static in Registry(), so nothing called from here
        // may query a key or call Registry() again; re-entering a local static while it is being
        // constructed is undefined behaviour. Building an FKey or FKeyDetails is fine because
        // neither looks anything up.
        FKeyRegistry()
        {
            for (const FBuiltInKey& Row : BuiltInKeys)
            {
                // The result is ignored, so a second row with the same name would be dropped
                // without a message and the first row would win.
                Register(
                    FKeyDetails(FKey(Row.Name), FText::FromString(Row.DisplayName), Row.Flags, FName(Row.Category)));
            }
        }

        // Copies the details in and returns true, or returns false and changes nothing when the
        // name is None or taken. An existing entry is never overwritten, which keeps the answers
        // seen through already cached pointers unchanged.
        bool Register(const FKeyDetails& KeyDetails)
        {
            const FName Name = KeyDetails.GetKey().GetFName();
            if (Name.IsNone() || ByName.Contains(Name))
            {
                return false;
            }
            // The size before the push is the index the new entry is about to get: AnyKey, the
            // first row, gets 0 and MouseX gets 1. Adding to the map after push_back would store
            // an index one too high.
            ByName.Add(Name, static_cast<int32>(Details.size()));
            Details.push_back(KeyDetails);
            InOrder.Add(KeyDetails.GetKey());
            return true;
        }

        const FKeyDetails* Find(FName Name) const
        {
            const int32* Index = ByName.Find(Name);
            // Returns the address of the entry in the deque, which callers may keep. The Index
            // pointer itself points into the map and must not outlive this call, since a later Add
            // can move the map's storage.
            return Index ? &Details[static_cast<size_t>(*Index)] : nullptr;
        }
    };

    // The registry is built on the first call, whichever file makes it, so no caller depends on
    // static initialisation order. Every access goes through here, which ensures the built-in rows
    // are in place before any lookup or AddKey.
    FKeyRegistry& Registry()
    {
        static FKeyRegistry Instance;
        return Instance;
    }
} // namespace

// Validity is membership in the registry, not a property of the name, so a key can turn from
// invalid to valid once AddKey registers its name.
bool FKey::IsValid() const
{
    return GetDetails() != nullptr;
}

// Falls back to the raw name for an unregistered key, so a key that was never added still shows
// readable text.
FText FKey::GetDisplayName(bool bLongDisplayName) const
{
    const FKeyDetails* Details = GetDetails();
    return Details ? Details->GetDisplayName(bLongDisplayName) : FText::FromString(KeyName.ToString());
}

// Gives None for an unregistered key.
FName FKey::GetMenuCategory() const
{
    const FKeyDetails* Details = GetDetails();
    return Details ? Details->GetMenuCategory() : FName();
}

// An unregistered key has no flags, so the answer is false. If several bits are passed, one match
// is enough, because HasFlag tests for a non-zero overlap.
bool FKey::HasKeyFlag(uint32 Flag) const
{
    const FKeyDetails* Details = GetDetails();
    return Details && Details->HasFlag(Flag);
}

// Among the built-in keys this covers the left and right Shift, Ctrl, Alt and Cmd keys; Caps Lock,
// Num Lock and Scroll Lock are not flagged.
bool FKey::IsModifierKey() const
{
    return HasKeyFlag(FKeyDetails::ModifierKey);
}

// True for the pad's analog axes as well as its buttons.
bool FKey::IsGamepadKey() const
{
    return HasKeyFlag(FKeyDetails::GamepadKey);
}

bool FKey::IsTouch() const
{
    return HasKeyFlag(FKeyDetails::Touch);
}

// MouseX has flags 164, and 164 & 4 is non-zero, so it passes just like LeftMouseButton. A caller
// that wants only pressable mouse keys must also check IsDigital.
bool FKey::IsMouseButton() const
{
    return HasKeyFlag(FKeyDetails::MouseButton);
}

// Among the built-in keys: the two wheel directions, the two digital triggers and the eight stick
// directions. IsAnalog does not consult this flag.
bool FKey::IsButtonAxis() const
{
    return HasKeyFlag(FKeyDetails::ButtonAxis);
}

// Together with IsAxis2D and IsAxis3D this decides IsAnalog. All three are false for an
// unregistered key, so such a key reports itself as digital.
bool FKey::IsAxis1D() const
{
    return HasKeyFlag(FKeyDetails::Axis1D);
}

bool FKey::IsAxis2D() const
{
    return HasKeyFlag(FKeyDetails::Axis2D);
}

// No built-in row sets Axis3D, so only a key registered through AddKey can return true.
bool FKey::IsAxis3D() const
{
    return HasKeyFlag(FKeyDetails::Axis3D);
}

bool FKey::ShouldUpdateAxisWithoutSamples() const
{
    return HasKeyFlag(FKeyDetails::UpdateAxisWithoutSamples);
}

// Reads the details directly because negating HasKeyFlag would give true for an unregistered key;
// here such a key is not bindable. No built-in row carries either excluding flag, so every
// built-in key passes.
bool FKey::IsBindableInBlueprints() const
{
    const FKeyDetails* Details = GetDetails();
    return Details && !Details->HasFlag(FKeyDetails::NotBlueprintBindableKey) &&
           !Details->HasFlag(FKeyDetails::Deprecated);
}

// Same pattern as IsBindableInBlueprints but with its own flag, so a key can be barred from one
// use and allowed in the other; Deprecated bars both.
bool FKey::IsBindableToActions() const
{
    const FKeyDetails* Details = GetDetails();
    return Details && !Details->HasFlag(FKeyDetails::NotActionBindableKey) &&
           !Details->HasFlag(FKeyDetails::Deprecated);
}

// Resolves the name once and then answers from the cached pointer. This is sound because the
// registry never moves, replaces or removes an entry. Copies of a resolved key carry the pointer
// along, while equality and hashing use only the name, so resolved and unresolved keys compare
// equal. The cache is written from a const method without a lock.
const FKeyDetails* FKey::GetDetails() const
{
    // A None key returns null here without a registry search.
    if (!KeyDetails && !KeyName.IsNone())
    {
        KeyDetails = Registry().Find(KeyName);
    }
    return KeyDetails;
}

// Only fills in the description; the key stays unknown until the object is passed to
// EKeys::AddKey, which stores a copy.
FKeyDetails::FKeyDetails(const FKey InKey, const FText& InLongDisplayName, uint32 InKeyFlags, FName InMenuCategory,
                         const FText& InShortDisplayName)
    : Key(InKey), KeyFlags(InKeyFlags), MenuCategory(InMenuCategory), LongDisplayName(InLongDisplayName),
      ShortDisplayName(InShortDisplayName)
{
}

// Tries the short name if asked for and present, then the long name, then the key's own name.
// SpaceBar therefore gives "Space Bar" for either argument, as it has no short name.
FText FKeyDetails::GetDisplayName(bool bLongDisplayName) const
{
    if (!bLongDisplayName && !ShortDisplayName.IsEmpty())
    {
        return ShortDisplayName;
    }
    return LongDisplayName.IsEmpty() ? FText::FromString(Key.ToString()) : LongDisplayName;
}

void EKeys::Initialize()
{
    // Called for its side effect of building the registry; repeated calls do nothing more.
    Registry();
}

// The built-in rows are registered before this key is tried, so a built-in name cannot be claimed
// or redefined here, whatever its case. A refusal is reported only in the log; a caller that needs
// to know can check GetKeyDetails beforehand.
void EKeys::AddKey(const FKeyDetails& KeyDetails)
{
    if (!Registry().Register(KeyDetails))
    {
        UE_LOG(LogInput, Warning, TEXT("EKeys::AddKey: key \"%s\" is None or already registered; ignored"),
               *KeyDetails.GetKey().ToString());
    }
}

// Replaces whatever OutKeys held with a copy of the list, which does not grow when keys are added
// later.
void EKeys::GetAllKeys(TArray<FKey>& OutKeys)
{
    OutKeys = Registry().InOrder;
}

// Searches by name each time and neither uses nor fills the cache of the key passed in. The
// returned pointer stays usable as more keys are added.
const FKeyDetails* EKeys::GetKeyDetails(const FKey Key)
{
    return Registry().Find(Key.GetFName());
}

// Returns the registered key and not one built from Name, so an unknown name yields Invalid
// instead of a key that carries a name nobody registered.
FKey EKeys::GetKeyByName(FName Name)
{
    const FKeyDetails* Details = Registry().Find(Name);
    return Details ? Details->GetKey() : EKeys::Invalid;
}
