/*
 * Translates SDL events into calls on the engine and on the first local player's UPlayerInput.
 * PumpQueue empties the queue into HandleEvent, which works in two stages: window, quit and
 * controller plug events need no player and are dealt with first, then the player's input is
 * looked up and the remaining events go to it. Keys, buttons and axes travel as engine names, with
 * NAME_None marking those to ignore. Two things last between events: the table that gives each
 * finger a stable handle, and the list of open controllers, which the destructor closes.
 */
#include "DeviceInput.h"

#include "Engine/GameEngine.h"
#include "Engine/GameViewportClient.h"
#include "Engine/World.h"
#include "GameFramework/PlayerController.h"
#include "GameFramework/PlayerInput.h"
#include "InputCoreTypes.h"
#include "Misc/CoreGlobals.h"

DEFINE_LOG_CATEGORY_STATIC(LogDeviceInput, Log, All);

namespace
{
    // SDL axis values run from -32768 to 32767, so dividing by this puts the lowest one slightly
    // below -1, and HandleEvent clamps the result.
    constexpr float StickRange = 32767.0f;

    // The player is looked up afresh for each use instead of being stored, so no pointer here can
    // outlive a change of world. Null while there is no world or no player.
    APlayerController* FindPlayer(UGameEngine& Engine)
    {
        UWorld* World = Engine.GetGameWorld();
        return World ? Engine.GetFirstLocalPlayerController(World) : nullptr;
    }

    UPlayerInput* FindInput(UGameEngine& Engine)
    {
        APlayerController* Player = FindPlayer(Engine);
        return Player ? Player->PlayerInput.Get() : nullptr;
    }

    // The player input and the viewport each hold a cursor position. Setting both here keeps them
    // in agreement for mouse motion and for clicks.
    void SetCursor(UGameEngine& Engine, UPlayerInput& Input, const FVector2D& Position)
    {
        Input.SetMousePosition(Position);
        if (Engine.GameViewport)
        {
            Engine.GameViewport->SetMousePosition(Position);
        }
    }

    // Takes an SDL axis number. An axis outside the six listed gives NAME_None, and HandleEvent
    // then drops the event.
    FName AxisName(uint8 Axis)
    {
        switch (Axis)
        {
        case SDL_CONTROLLER_AXIS_LEFTX: return EKeys::Gamepad_LeftX.GetFName();
        case SDL_CONTROLLER_AXIS_LEFTY: return EKeys::Gamepad_LeftY.GetFName();
        case SDL_CONTROLLER_AXIS_RIGHTX: return EKeys::Gamepad_RightX.GetFName();
        case SDL_CONTROLLER_AXIS_RIGHTY: return EKeys::Gamepad_RightY.GetFName();
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT: return EKeys::Gamepad_LeftTriggerAxis.GetFName();
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: return EKeys::Gamepad_RightTriggerAxis.GetFName();
        default: return NAME_None;
        }
    }
}

// Closes the controllers still plugged in. An unplugged one has already left the array, so no
// handle is closed twice. SDL's controller subsystem must still be running at this point.
FDeviceInput::~FDeviceInput()
{
    for (SDL_GameController* Controller : Controllers)
    {
        SDL_GameControllerClose(Controller);
    }
}

// The result has to be spelled exactly as the engine names the key, because HandleEvent finds the
// key by this name and ignores the event if the key is not valid.
FName FDeviceInput::KeyName(SDL_Keycode Key)
{
    if (Key >= SDLK_a && Key <= SDLK_z)
    {
        // SDL's letter keycodes are the lowercase ASCII codes, which are contiguous: SDLK_c is 2
        // past SDLK_a and gives "C".
        const TCHAR Name[2] = {static_cast<TCHAR>(TEXT('A') + (Key - SDLK_a)), 0};
        return FName(Name);
    }
    // Indexed by the digit itself, so the order matters: SDLK_7 picks entry 7, "Seven".
    static const TCHAR* const Digits[] = {TEXT("Zero"), TEXT("One"), TEXT("Two"), TEXT("Three"), TEXT("Four"),
        TEXT("Five"), TEXT("Six"), TEXT("Seven"), TEXT("Eight"), TEXT("Nine")};
    if (Key >= SDLK_0 && Key <= SDLK_9)
    {
        return FName(Digits[Key - SDLK_0]);
    }
    switch (Key)
    {
    case SDLK_SPACE: return EKeys::SpaceBar.GetFName();
    case SDLK_ESCAPE: return EKeys::Escape.GetFName();
    case SDLK_RETURN: return EKeys::Enter.GetFName();
    case SDLK_TAB: return EKeys::Tab.GetFName();
    case SDLK_LEFT: return EKeys::Left.GetFName();
    case SDLK_RIGHT: return FName(TEXT("Right"));
    case SDLK_UP: return EKeys::Up.GetFName();
    case SDLK_DOWN: return FName(TEXT("Down"));
    case SDLK_LSHIFT: return EKeys::LeftShift.GetFName();
    case SDLK_RSHIFT: return FName(TEXT("RightShift"));
    case SDLK_LCTRL: return FName(TEXT("LeftControl"));
    case SDLK_RCTRL: return FName(TEXT("RightControl"));
    case SDLK_LALT: return FName(TEXT("LeftAlt"));
    case SDLK_BACKSPACE: return FName(TEXT("BackSpace"));
    default: return NAME_None;
    }
}

// Face buttons are matched by position, not by letter: SDL's A is the bottom button and its Y the
// top one. HandleEvent tests only for NAME_None before the lookup, so a name added here must
// belong to a key the engine knows.
FName FDeviceInput::ControllerButtonName(uint8 Button)
{
    switch (Button)
    {
    case SDL_CONTROLLER_BUTTON_A: return EKeys::Gamepad_FaceButton_Bottom.GetFName();
    case SDL_CONTROLLER_BUTTON_B: return EKeys::Gamepad_FaceButton_Right.GetFName();
    case SDL_CONTROLLER_BUTTON_X: return EKeys::Gamepad_FaceButton_Left.GetFName();
    case SDL_CONTROLLER_BUTTON_Y: return EKeys::Gamepad_FaceButton_Top.GetFName();
    case SDL_CONTROLLER_BUTTON_BACK: return EKeys::Gamepad_Special_Left.GetFName();
    case SDL_CONTROLLER_BUTTON_START: return EKeys::Gamepad_Special_Right.GetFName();
    case SDL_CONTROLLER_BUTTON_LEFTSTICK: return EKeys::Gamepad_LeftThumbstick.GetFName();
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK: return EKeys::Gamepad_RightThumbstick.GetFName();
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return EKeys::Gamepad_LeftShoulder.GetFName();
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return EKeys::Gamepad_RightShoulder.GetFName();
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return EKeys::Gamepad_DPad_Up.GetFName();
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return EKeys::Gamepad_DPad_Down.GetFName();
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return EKeys::Gamepad_DPad_Left.GetFName();
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return EKeys::Gamepad_DPad_Right.GetFName();
    default: return NAME_None;
    }
}

// A visible cursor, or a missing viewport or player, rules relative motion out. HandleEvent reads
// mouse events by this answer and the frontend sets SDL's mouse mode from it, so the two follow
// one rule.
bool FDeviceInput::WantsRelativeMouse(UGameEngine& Engine)
{
    const UGameViewportClient* Viewport = Engine.GameViewport;
    const APlayerController* Player = FindPlayer(Engine);
    if (!Viewport || !Player || Player->bShowMouseCursor)
    {
        return false;
    }
    const EMouseLockMode Lock = Viewport->GetMouseLockMode();
    // LockOnCapture counts only if the viewport can capture the mouse at all; lock modes other
    // than these two leave the cursor free.
    return Lock == EMouseLockMode::LockAlways ||
        (Lock == EMouseLockMode::LockOnCapture &&
            Viewport->GetMouseCaptureMode() != EMouseCaptureMode::NoCapture);
}

// Gives a finger its slot number, which serves as the touch handle. With bAdd an unknown finger
// takes the lowest free slot: fingers A and B get 0 and 1, A lifts, and the next finger gets 0
// while B keeps 1. Returns INDEX_NONE for an unknown finger without bAdd, or when all ten slots
// are taken.
int32 FDeviceInput::FingerHandle(SDL_FingerID Finger, bool bAdd)
{
    for (int32 i = 0; i < MaxFingers; ++i)
    {
        // The used flag must be tested too, because a freed slot still holds its old finger id and
        // a fresh one holds zero.
        if (bFingerUsed[i] && Fingers[i] == Finger)
        {
            return i;
        }
    }
    if (!bAdd)
    {
        return INDEX_NONE;
    }
    for (int32 i = 0; i < MaxFingers; ++i)
    {
        if (!bFingerUsed[i])
        {
            bFingerUsed[i] = true;
            Fingers[i] = Finger;
            return i;
        }
    }
    return INDEX_NONE;
}

// Returns true only for a window close or an Escape press, and in both cases the exit has already
// been requested.
bool FDeviceInput::HandleEvent(const SDL_Event& Event, UGameEngine& Engine)
{
    switch (Event.type)
    {
    case SDL_QUIT:
        RequestEngineExit(TEXT("Window closed"));
        return true;
    case SDL_WINDOWEVENT:
        // Sizes that are not positive are skipped, so the canvas never gets an empty size from
        // here.
        if (Event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED && Event.window.data1 > 0 && Event.window.data2 > 0)
        {
            // The canvas counts drawable pixels, as at start-up; the event counts screen
            // units, which differ on a scaled display.
            int SizeX = Event.window.data1;
            int SizeY = Event.window.data2;
            // On a display scaled by 2, a 1280x720 window has a 2560x1440 drawable, and that is
            // what the canvas gets. If the window or its drawable size is not available, the
            // event's own size stands.
            if (SDL_Window* Window = SDL_GetWindowFromID(Event.window.windowID))
            {
                int DrawableX = 0;
                int DrawableY = 0;
                SDL_GL_GetDrawableSize(Window, &DrawableX, &DrawableY);
                if (DrawableX > 0 && DrawableY > 0)
                {
                    SizeX = DrawableX;
                    SizeY = DrawableY;
                }
            }
            Engine.SetCanvasSize(SizeX, SizeY);
        }
        else if (Event.window.event == SDL_WINDOWEVENT_LEAVE && Engine.GameViewport)
        {
            Engine.GameViewport->ClearMousePosition();
        }
        return false;
    case SDL_CONTROLLERDEVICEADDED:
        // In this event "which" is a device index, as SDL_GameControllerOpen expects; in the
        // removal event it is an instance id. A controller that fails to open is not added.
        if (SDL_GameController* Controller = SDL_GameControllerOpen(Event.cdevice.which))
        {
            UE_LOG(LogDeviceInput, Log, TEXT("Game controller connected: %s"),
                *FString(SDL_GameControllerName(Controller) ? SDL_GameControllerName(Controller) : "unnamed"));
            Controllers.Add(Controller);
        }
        return false;
    case SDL_CONTROLLERDEVICEREMOVED:
        // SDL has already released what the pad held; its handle must go too, or every
        // unplug would leak one.
        for (int32 i = 0; i < Controllers.Num(); ++i)
        {
            // Handles are matched by instance id, since device indices shift as controllers come
            // and go.
            if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(Controllers[i])) == Event.cdevice.which)
            {
                UE_LOG(LogDeviceInput, Log, TEXT("Game controller disconnected"));
                SDL_GameControllerClose(Controllers[i]);
                Controllers.RemoveAt(i);
                // RemoveAt has moved the later entries down, and an instance id belongs to one
                // controller, so the search ends here.
                break;
            }
        }
        return false;
    default:
        break;
    }

    // What follows needs a player. Window changes, closing the window and controller plugging were
    // handled above, so they work without one.
    UPlayerInput* Input = FindInput(Engine);
    if (!Input)
    {
        return false;
    }
    switch (Event.type)
    {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
    {
        // A held key makes the system send further key-down events; passing them on would look
        // like new presses.
        if (Event.key.repeat)
        {
            return false;
        }
        // This returns before InputKey, so the game does not receive the press of Escape as a key.
        if (Event.key.keysym.sym == SDLK_ESCAPE && Event.type == SDL_KEYDOWN)
        {
            RequestEngineExit(TEXT("Escape pressed"));
            return true;
        }
        const FName Name = KeyName(Event.key.keysym.sym);
        const FKey Key = Name.IsNone() ? FKey() : EKeys::GetKeyByName(Name);
        if (Key.IsValid())
        {
            Input->InputKey(Key, Event.type == SDL_KEYDOWN ? IE_Pressed : IE_Released);
        }
        return false;
    }
    case SDL_MOUSEMOTION:
        // SDL also produces mouse events from touches. The finger events below already cover
        // those, so passing these on would report one touch twice.
        if (Event.motion.which == SDL_TOUCH_MOUSEID)
        {
            return false;
        }
        if (WantsRelativeMouse(Engine))
        {
            Input->InputAxis(EKeys::MouseX, static_cast<float>(Event.motion.xrel));
            // Screen y grows downwards; the engine's mouse Y grows upwards.
            Input->InputAxis(EKeys::MouseY, static_cast<float>(-Event.motion.yrel));
        }
        else
        {
            SetCursor(Engine, *Input, FVector2D(Event.motion.x, Event.motion.y));
        }
        return false;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    {
        if (Event.button.which == SDL_TOUCH_MOUSEID)
        {
            return false;
        }
        // Buttons other than left and right leave Key null and are ignored.
        const FKey* Key = Event.button.button == SDL_BUTTON_LEFT ? &EKeys::LeftMouseButton
            : Event.button.button == SDL_BUTTON_RIGHT            ? &EKeys::RightMouseButton
                                                                 : nullptr;
        if (Key)
        {
            // The cursor moves before the button is reported, so whatever reacts to the click
            // finds the position where it happened.
            if (!WantsRelativeMouse(Engine))
            {
                SetCursor(Engine, *Input, FVector2D(Event.button.x, Event.button.y));
            }
            Input->InputKey(*Key, Event.type == SDL_MOUSEBUTTONDOWN ? IE_Pressed : IE_Released);
        }
        return false;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION:
    {
        FVector2D Size(1280.0, 720.0);
        if (Engine.GameViewport)
        {
            Engine.GameViewport->GetViewportSize(Size);
        }
        // SDL gives finger positions as fractions of the window: (0.25, 0.5) on 1280x720 becomes
        // (320, 180 * 2 = 360).
        const FVector2D Location(Event.tfinger.x * Size.X, Event.tfinger.y * Size.Y);
        // Only a touch going down may claim a slot. A finger turned away because the table was
        // full therefore has its later motion and release dropped as well.
        const int32 Handle = FingerHandle(Event.tfinger.fingerId, Event.type == SDL_FINGERDOWN);
        if (Handle == INDEX_NONE)
        {
            return false;
        }
        const ETouchType::Type Type = Event.type == SDL_FINGERDOWN ? ETouchType::Began
            : Event.type == SDL_FINGERUP                           ? ETouchType::Ended
                                                                   : ETouchType::Moved;
        Input->InputTouch(static_cast<uint32>(Handle), Type, Location, Event.tfinger.pressure);
        // The slot is freed only after InputTouch, so the end of a touch carries the same handle
        // as its beginning.
        if (Type == ETouchType::Ended)
        {
            bFingerUsed[Handle] = false;
        }
        return false;
    }
    case SDL_CONTROLLERAXISMOTION:
    {
        const FName Name = AxisName(Event.caxis.axis);
        if (Name.IsNone())
        {
            return false;
        }
        // Sticks give -1 to 1 and triggers, which SDL reports from 0 upwards, 0 to 1; a raw 16384
        // becomes about 0.5.
        float Value = FMath::Clamp(static_cast<float>(Event.caxis.value) / StickRange, -1.0f, 1.0f);
        // SDL's stick Y grows downwards; the engine's grows upwards.
        if (Event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY || Event.caxis.axis == SDL_CONTROLLER_AXIS_RIGHTY)
        {
            Value = -Value;
        }
        Input->InputAxis(EKeys::GetKeyByName(Name), Value);
        return false;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
    {
        const FName Name = ControllerButtonName(Event.cbutton.button);
        if (!Name.IsNone())
        {
            Input->InputKey(EKeys::GetKeyByName(Name),
                Event.type == SDL_CONTROLLERBUTTONDOWN ? IE_Pressed : IE_Released, 1.0f, true);
        }
        return false;
    }
    default:
        return false;
    }
}

bool FDeviceInput::PumpQueue(UGameEngine& Engine)
{
    bool bQuit = false;
    SDL_Event Event;
    while (SDL_PollEvent(&Event))
    {
        // HandleEvent runs for each queued event, even after one has asked to quit, so the queue
        // is empty when this returns.
        bQuit |= HandleEvent(Event, Engine);
    }
    return bQuit;
}
