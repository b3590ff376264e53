/*
 * Feeds hand-made SDL events to FDeviceInput and checks what arrives in the player's input, the
 * viewport, the canvas and the engine's exit request. The fixture starts SDL's event subsystem,
 * empties its queue and loads a world whose first player supplies the input object under test.
 * Most tests push events, then call Deliver, which pumps the queue into the engine and ticks one
 * frame before the state is read. The finger events skip the queue and go straight to HandleEvent.
 */
#include "DeviceInput.h"
#include "TestWorld.h"

#include "Engine/Canvas.h"
#include "Engine/GameViewportClient.h"
#include "GameFramework/PlayerController.h"
#include "GameFramework/PlayerInput.h"
#include "InputCoreTypes.h"
#include "Misc/CoreGlobals.h"

#include <gtest/gtest.h>

namespace
{
    // The events go through SDL's own queue, as a window's would; no display is needed.
    class FDeviceInputTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
            // Drops events that are already queued, so the first Deliver of a test sees only what
            // that test pushed.
            SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
            // The exit request outlives a single test, so it is cleared here as well as in
            // TearDown; a leftover one would make the exit checks pass by themselves.
            ResetEngineExitRequest();
            Test = std::make_unique<FTestWorld>(TEXT("Bedroom"));
            Test->Tick(2);
            APlayerController* Player = Test->GetWorld()->GetFirstPlayerController();
            ASSERT_NE(Player, nullptr);
            Input = Player->PlayerInput;
            ASSERT_NE(Input, nullptr);
        }

        void TearDown() override
        {
            ResetEngineExitRequest();
            SDL_QuitSubSystem(SDL_INIT_EVENTS);
        }

        void Push(SDL_Event Event)
        {
            // SDL_PushEvent returns 1 when the event was queued, 0 when a filter dropped it and a
            // negative value on error, so only 1 is accepted. A failed ASSERT leaves this helper,
            // not the calling test.
            ASSERT_EQ(SDL_PushEvent(&Event), 1) << SDL_GetError();
        }

        void PushKey(SDL_Keycode Key, bool bDown)
        {
            SDL_Event Event = {};
            Event.type = bDown ? SDL_KEYDOWN : SDL_KEYUP;
            Event.key.keysym.sym = Key;
            Push(Event);
        }

        // Delivers the queue and runs one frame, so the key states are this frame's.
        bool Deliver()
        {
            // The pump comes before the tick: the events must be in the engine when the frame that
            // evaluates the key states runs.
            const bool bQuit = Devices.PumpQueue(*Test->GetEngine());
            Test->Tick(1);
            return bQuit;
        }

        std::unique_ptr<FTestWorld> Test;
        // Not owned: it belongs to the player in Test's world and is fetched once in SetUp, so a
        // test that replaced the world would have to fetch it again.
        UPlayerInput* Input = nullptr;
        FDeviceInput Devices;
    };
}

TEST_F(FDeviceInputTest, KeysReachThePlayerByTheirEngineNames)
{
    struct FCase
    {
        SDL_Keycode Sdl;
        FKey Key;
    };
    const FCase Cases[] = {{SDLK_w, EKeys::W}, {SDLK_SPACE, EKeys::SpaceBar}, {SDLK_LSHIFT, EKeys::LeftShift},
                           {SDLK_3, EKeys::Three}, {SDLK_UP, EKeys::Up}};
    for (const FCase& Case : Cases)
    {
        PushKey(Case.Sdl, true);
        EXPECT_FALSE(Deliver());
        EXPECT_TRUE(Input->IsPressed(Case.Key)) << Case.Key.GetFName().ToString().ToUtf8() << " goes down";
        PushKey(Case.Sdl, false);
        Deliver();
        EXPECT_FALSE(Input->IsPressed(Case.Key)) << Case.Key.GetFName().ToString().ToUtf8() << " comes up";
    }
}

TEST_F(FDeviceInputTest, EscapeAndClosingTheWindowEndTheGame)
{
    PushKey(SDLK_ESCAPE, true);
    EXPECT_TRUE(Deliver());
    EXPECT_TRUE(IsEngineExitRequested());
    // Without this reset the request left by Escape would satisfy the last check even if SDL_QUIT
    // did nothing.
    ResetEngineExitRequest();
    SDL_Event Quit = {};
    Quit.type = SDL_QUIT;
    Push(Quit);
    EXPECT_TRUE(Deliver());
    EXPECT_TRUE(IsEngineExitRequested());
}

TEST_F(FDeviceInputTest, GamepadButtonsAndSticksUseTheEngineKeys)
{
    SDL_Event Button = {};
    Button.type = SDL_CONTROLLERBUTTONDOWN;
    Button.cbutton.button = SDL_CONTROLLER_BUTTON_START;
    Push(Button);
    Button.cbutton.button = SDL_CONTROLLER_BUTTON_A;
    Push(Button);
    SDL_Event Stick = {};
    Stick.type = SDL_CONTROLLERAXISMOTION;
    Stick.caxis.axis = SDL_CONTROLLER_AXIS_LEFTY;
    // SDL's Y axis is negative upwards, so full up is -32767; scaled by 32767 and flipped it
    // becomes 1.0.
    Stick.caxis.value = -32767;
    Push(Stick);
    Stick.caxis.axis = SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
    // Half travel: 16384 / 32767 is about 0.50002, which is why the check below allows a tolerance
    // of 1e-3.
    Stick.caxis.value = 16384;
    Push(Stick);
    Deliver();
    EXPECT_TRUE(Input->IsPressed(EKeys::Gamepad_Special_Right)) << "the right special button is Start";
    EXPECT_TRUE(Input->IsPressed(EKeys::Gamepad_FaceButton_Bottom));
    EXPECT_NEAR(Input->GetKeyValue(EKeys::Gamepad_LeftY), 1.0f, 1e-3f) << "stick up is positive";
    EXPECT_NEAR(Input->GetKeyValue(EKeys::Gamepad_RightTriggerAxis), 0.5f, 1e-3f);
}

TEST_F(FDeviceInputTest, ClickAndTouchCarryTheirCanvasPosition)
{
    UGameViewportClient* Viewport = Test->GetEngine()->GameViewport;
    ASSERT_NE(Viewport, nullptr);
    Viewport->SetMouseLockMode(EMouseLockMode::DoNotLock);
    SDL_Event Click = {};
    Click.type = SDL_MOUSEBUTTONDOWN;
    Click.button.button = SDL_BUTTON_LEFT;
    Click.button.x = 321;
    Click.button.y = 123;
    Push(Click);
    Deliver();
    EXPECT_TRUE(Input->IsPressed(EKeys::LeftMouseButton));
    FVector2D Cursor;
    ASSERT_TRUE(Viewport->GetMousePosition(Cursor)) << "the free cursor is over the viewport";
    EXPECT_EQ(Cursor, FVector2D(321, 123));

    FVector2D Size;
    Viewport->GetViewportSize(Size);
    SDL_Event Finger = {};
    Finger.type = SDL_FINGERDOWN;
    Finger.tfinger.fingerId = 77;
    Finger.tfinger.x = 0.25f;
    Finger.tfinger.y = 0.5f;
    Finger.tfinger.pressure = 1.0f;
    // Called directly, with no frame run in between, so Touches is read right after each event.
    EXPECT_FALSE(Devices.HandleEvent(Finger, *Test->GetEngine()));
    EXPECT_EQ(Input->Touches[0].X, 0.25 * Size.X) << "the first finger down is finger 0, at canvas pixels";
    EXPECT_EQ(Input->Touches[0].Y, 0.5 * Size.Y);
    Finger.type = SDL_FINGERUP;
    EXPECT_FALSE(Devices.HandleEvent(Finger, *Test->GetEngine()));
    Finger.type = SDL_FINGERDOWN;
    // A new id after 77 was lifted: it must land in slot 0 again, and the changed x of 0.75 shows
    // that the slot holds this finger and not the old one.
    Finger.tfinger.fingerId = 78;
    Finger.tfinger.x = 0.75f;
    EXPECT_FALSE(Devices.HandleEvent(Finger, *Test->GetEngine()));
    EXPECT_EQ(Input->Touches[0].X, 0.75 * Size.X) << "a lifted finger's number is free again";
    Test->Tick(1);
}

TEST_F(FDeviceInputTest, AResizedWindowResizesTheCanvas)
{
    SDL_Event Resize = {};
    Resize.type = SDL_WINDOWEVENT;
    Resize.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    // For a size change SDL carries the new width in data1 and the new height in data2.
    Resize.window.data1 = 800;
    Resize.window.data2 = 450;
    Push(Resize);
    Deliver();
    ASSERT_NE(Test->GetEngine()->GetCanvas(), nullptr);
    EXPECT_EQ(Test->GetEngine()->GetCanvas()->SizeX, 800);
    EXPECT_EQ(Test->GetEngine()->GetCanvas()->SizeY, 450);
}
