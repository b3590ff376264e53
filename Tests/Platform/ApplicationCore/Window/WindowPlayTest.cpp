// Windowed play on a real X server: the game's window and GL context are made by the
// same frontend the executable uses, frames run as the launcher runs them, and input
// arrives the way a player's devices deliver it: keys and the mouse as X input events
// (XTest), a gamepad as an SDL virtual joystick through the game controller layer,
// touches on SDL's queue (X has no touch device to fake). Each test program starts its
// own Xvfb; without Xvfb the tests skip.
#include "GameFrontend.h"
#include "TestWorld.h"
#include "XClient.h"
#include "XvfbServer.h"

#include "Engine/Canvas.h"
#include "Engine/GameViewportClient.h"
#include "GameFramework/PlayerController.h"
#include "GameFramework/PlayerInput.h"
#include "InputCoreTypes.h"
#include "Misc/CoreGlobals.h"

#include <SDL2/SDL.h>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
    constexpr int ScreenX = 1024;
    constexpr int ScreenY = 768;
    // Small, so Mesa's software GL keeps up under the sanitizers.
    constexpr int WindowX = 480;
    constexpr int WindowY = 270;
    constexpr double TimeoutSeconds = 20.0;

    using FClock = std::chrono::steady_clock;

    // The server is shared by the tests of one program; ctest runs each test in a program
    // of its own, so parallel runs each have their own server.
    FXvfbServer& Server()
    {
        static FXvfbServer Instance;
        return Instance;
    }
    std::string& ServerError()
    {
        static std::string Error;
        return Error;
    }

    bool WaitFor(const std::function<bool()>& Done, double Seconds = TimeoutSeconds)
    {
        const auto Deadline = FClock::now() + std::chrono::duration<double>(Seconds);
        while (!Done())
        {
            if (FClock::now() > Deadline)
            {
                return false;
            }
            usleep(2000);
        }
        return true;
    }

    class FXServerTest : public ::testing::Test
    {
    protected:
        static void SetUpTestSuite()
        {
            if (!Server().IsRunning() && ServerError().empty() && Server().Start(ScreenX, ScreenY, ServerError()))
            {
                Server().UseForThisProcess();
            }
        }

        void SetUp() override
        {
            if (FXvfbServer::FindExecutable().empty())
            {
                GTEST_SKIP() << "Xvfb is not installed (Debian package xvfb): no X server to play on";
            }
            ASSERT_TRUE(Server().IsRunning()) << ServerError();
            std::string Error;
            ASSERT_TRUE(X.Connect(Server().GetDisplayName(), Error)) << Error;
        }

        // The game's window, once it is on the screen; 0 if it never comes.
        FXClient::FWindowId WaitForGameWindow()
        {
            FXClient::FWindowId Found = 0;
            WaitFor([&] { return (Found = X.FindWindowTitled("VimbelSimulator")) != 0; });
            return Found;
        }

        // Gives the window the keyboard and puts the pointer in its middle, as a player
        // who clicks into the window before playing.
        void FocusAndPoint(FXClient::FWindowId Win)
        {
            X.Focus(Win);
            X.MovePointerTo(Win, WindowX / 2, WindowY / 2);
        }

        void TypeKey(ETestKey Key)
        {
            X.SetKey(Key, true);
            X.SetKey(Key, false);
        }

        FXClient X;
    };

    // The game in this process: frontend, engine and the Bedroom, run frame by frame.
    class FWindowPlayTest : public FXServerTest
    {
    protected:
        void SetUp() override
        {
            FXServerTest::SetUp();
            if (IsSkipped() || HasFatalFailure())
            {
                return;
            }
            ResetEngineExitRequest();
            // The launcher's order: the window first, then the engine and its map.
            Frontend = FGameFrontend::Create(TEXT("-windowed"), WindowX, WindowY);
            ASSERT_NE(Frontend, nullptr) << "no window with an OpenGL 3.3 core context on Xvfb (see the log)";
            ASSERT_TRUE(Frontend->IsWindowed());
            Test = std::make_unique<FTestWorld>(TEXT("Bedroom"));
            Frontend->Attach(*Engine());
            FindPlayer();
            ASSERT_NE(Input, nullptr) << "the Bedroom has no player";

            Win = WaitForGameWindow();
            ASSERT_NE(Win, 0u) << "the game's window never appeared on the X server";
            FocusAndPoint(Win);
            ASSERT_TRUE(RunFramesUntil([] { return SDL_GetKeyboardFocus() != nullptr; }))
                << "the game's window never got the keyboard";
        }

        void TearDown() override
        {
            Test.reset();
            Frontend.reset();
            ResetEngineExitRequest();
        }

        UGameEngine* Engine() const { return Test->GetEngine(); }

        // The player of the current world (a new one after the game restarts).
        void FindPlayer()
        {
            APlayerController* Player = Test->GetWorld()->GetFirstPlayerController();
            Input = Player ? Player->PlayerInput.Get() : nullptr;
        }

        // One frame as the launcher runs it: devices, the engine, the picture.
        void Frame()
        {
            Frontend->PumpEvents(*Engine());
            Test->Tick(1);
            RunTime += FTestWorld::FrameSeconds;
            Frontend->RenderFrame(*Engine(), RunTime);
        }

        // Frames until Done holds (checked after each); false on the time-out.
        bool RunFramesUntil(const std::function<bool()>& Done, double Seconds = TimeoutSeconds)
        {
            const auto Deadline = FClock::now() + std::chrono::duration<double>(Seconds);
            while (true)
            {
                Frame();
                if (Done())
                {
                    return true;
                }
                if (FClock::now() > Deadline)
                {
                    return false;
                }
                SDL_Delay(1);
            }
        }

        std::unique_ptr<FGameFrontend> Frontend;
        std::unique_ptr<FTestWorld> Test;
        UPlayerInput* Input = nullptr;
        FXClient::FWindowId Win = 0;
        double RunTime = 0.0;
    };

    // The game executable itself on the server.
    class FWindowedGameTest : public FXServerTest
    {
    };
}

TEST_F(FWindowPlayTest, TheWindowShowsTheRenderedFrameAndFollowsAResize)
{
    ASSERT_NE(Engine()->GetCanvas(), nullptr);
    EXPECT_EQ(Engine()->GetCanvas()->SizeX, WindowX) << "the canvas starts at the window's size";
    EXPECT_EQ(Engine()->GetCanvas()->SizeY, WindowY);

    FWindowPicture Picture;
    EXPECT_TRUE(RunFramesUntil([&] {
        Picture = X.LookAt(Win, 0, 0, WindowX, WindowY);
        return Picture.LitShare() > 0.5 && Picture.Colours >= 8;
    })) << "the window shows " << Picture.Lit << " lit samples of " << Picture.Samples << " in " << Picture.Colours
        << " colours";

    // The player drags the window bigger: the canvas and the viewport follow, and the
    // next frames fill the new part of the window too.
    constexpr int NewX = 640;
    constexpr int NewY = 360;
    X.Resize(Win, NewX, NewY);
    ASSERT_TRUE(RunFramesUntil([&] {
        return Engine()->GetCanvas()->SizeX == NewX && Engine()->GetCanvas()->SizeY == NewY;
    })) << "the canvas stayed " << Engine()->GetCanvas()->SizeX << "x" << Engine()->GetCanvas()->SizeY;
    FVector2D Viewport;
    Engine()->GameViewport->GetViewportSize(Viewport);
    EXPECT_EQ(Viewport, FVector2D(NewX, NewY));
    EXPECT_TRUE(RunFramesUntil([&] {
        Picture = X.LookAt(Win, WindowX, WindowY, NewX - WindowX, NewY - WindowY);
        return Picture.LitShare() > 0.5;
    })) << "the grown corner shows " << Picture.Lit << " lit samples of " << Picture.Samples;
}

TEST_F(FWindowPlayTest, KeysTypedOnTheServerReachThePlayer)
{
    struct FCase
    {
        ETestKey Sym;
        FKey Key;
    };
    const FCase Cases[] = {{ETestKey::W, EKeys::W}, {ETestKey::Space, EKeys::SpaceBar},
        {ETestKey::LeftShift, EKeys::LeftShift}, {ETestKey::Three, EKeys::Three}, {ETestKey::Up, EKeys::Up}};
    for (const FCase& Case : Cases)
    {
        const std::string Name = Case.Key.GetFName().ToString().ToUtf8();
        X.SetKey(Case.Sym, true);
        EXPECT_TRUE(RunFramesUntil([&] { return Input->IsPressed(Case.Key); })) << Name << " never went down";
        X.SetKey(Case.Sym, false);
        EXPECT_TRUE(RunFramesUntil([&] { return !Input->IsPressed(Case.Key); })) << Name << " never came up";
    }
    EXPECT_FALSE(IsEngineExitRequested());
}

TEST_F(FWindowPlayTest, LockedMouseMotionBecomesTheMouseAxes)
{
    // In play the viewport holds the mouse: the window reports relative motion.
    ASSERT_TRUE(RunFramesUntil([] { return SDL_GetRelativeMouseMode() == SDL_TRUE; }))
        << "the game's input mode should put the window's mouse in relative mode";
    double SumX = 0.0;
    double SumY = 0.0;
    X.MovePointerBy(30, -20);
    EXPECT_TRUE(RunFramesUntil([&] {
        SumX += Input->GetKeyValue(EKeys::MouseX);
        SumY += Input->GetKeyValue(EKeys::MouseY);
        return SumX >= 30.0 && SumY >= 20.0;
    })) << "mouse axes summed to " << SumX << ", " << SumY;
    EXPECT_DOUBLE_EQ(SumX, 30.0);
    EXPECT_DOUBLE_EQ(SumY, 20.0) << "upwards on the screen is positive mouse Y";
    Frame();
    EXPECT_EQ(Input->GetKeyValue(EKeys::MouseX), 0.0f) << "motion counts for one frame only";
}

TEST_F(FWindowPlayTest, AFreeCursorsClickCarriesItsWindowPosition)
{
    Engine()->GameViewport->SetMouseLockMode(EMouseLockMode::DoNotLock);
    ASSERT_TRUE(RunFramesUntil([] { return SDL_GetRelativeMouseMode() == SDL_FALSE; }));
    X.MovePointerTo(Win, 100, 80);
    X.SetButton(1, true);
    EXPECT_TRUE(RunFramesUntil([&] { return Input->IsPressed(EKeys::LeftMouseButton); }));
    FVector2D Cursor;
    ASSERT_TRUE(Engine()->GameViewport->GetMousePosition(Cursor)) << "the cursor is over the viewport";
    EXPECT_EQ(Cursor, FVector2D(100, 80));
    FVector2D Known;
    ASSERT_TRUE(Input->GetMousePosition(Known));
    EXPECT_EQ(Known, FVector2D(100, 80));
    X.SetButton(1, false);
    EXPECT_TRUE(RunFramesUntil([&] { return !Input->IsPressed(EKeys::LeftMouseButton); }));
}

TEST_F(FWindowPlayTest, AVirtualGamepadPlaysThroughTheControllerLayer)
{
    SDL_VirtualJoystickDesc Desc;
    SDL_zero(Desc);
    Desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    Desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    Desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    Desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    // Every button and axis as the controller layer numbers them.
    Desc.button_mask = (1u << SDL_CONTROLLER_BUTTON_MAX) - 1u;
    Desc.axis_mask = (1u << SDL_CONTROLLER_AXIS_MAX) - 1u;
    Desc.name = "Test Gamepad";
    const int Device = SDL_JoystickAttachVirtualEx(&Desc);
    ASSERT_GE(Device, 0) << SDL_GetError();
    ASSERT_TRUE(SDL_IsGameController(Device)) << "the virtual pad should be a game controller";
    SDL_Joystick* Pad = SDL_JoystickOpen(Device);
    ASSERT_NE(Pad, nullptr) << SDL_GetError();
    const SDL_JoystickID Id = SDL_JoystickInstanceID(Pad);
    EXPECT_TRUE(RunFramesUntil([&] { return SDL_GameControllerFromInstanceID(Id) != nullptr; }))
        << "the game never opened the connected controller";

    struct FButton
    {
        SDL_GameControllerButton Button;
        FKey Key;
    };
    const FButton Buttons[] = {{SDL_CONTROLLER_BUTTON_A, EKeys::Gamepad_FaceButton_Bottom},
                               {SDL_CONTROLLER_BUTTON_X, EKeys::Gamepad_FaceButton_Left},
                               {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, EKeys::Gamepad_LeftShoulder},
                               {SDL_CONTROLLER_BUTTON_DPAD_UP, EKeys::Gamepad_DPad_Up}};
    for (const FButton& Case : Buttons)
    {
        const std::string Name = Case.Key.GetFName().ToString().ToUtf8();
        SDL_JoystickSetVirtualButton(Pad, Case.Button, SDL_PRESSED);
        EXPECT_TRUE(RunFramesUntil([&] { return Input->IsPressed(Case.Key); })) << Name << " never went down";
        SDL_JoystickSetVirtualButton(Pad, Case.Button, SDL_RELEASED);
        EXPECT_TRUE(RunFramesUntil([&] { return !Input->IsPressed(Case.Key); })) << Name << " never came up";
    }

    SDL_JoystickSetVirtualAxis(Pad, SDL_CONTROLLER_AXIS_LEFTY, -32767);
    SDL_JoystickSetVirtualAxis(Pad, SDL_CONTROLLER_AXIS_RIGHTX, 16384);
    SDL_JoystickSetVirtualAxis(Pad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, SDL_JOYSTICK_AXIS_MAX);
    EXPECT_TRUE(RunFramesUntil([&] {
        return Input->GetKeyValue(EKeys::Gamepad_LeftY) > 0.99f && Input->GetKeyValue(EKeys::Gamepad_RightX) > 0.49f &&
            Input->GetKeyValue(EKeys::Gamepad_RightTriggerAxis) > 0.99f;
    })) << "left Y " << Input->GetKeyValue(EKeys::Gamepad_LeftY) << ", right X "
        << Input->GetKeyValue(EKeys::Gamepad_RightX) << ", right trigger "
        << Input->GetKeyValue(EKeys::Gamepad_RightTriggerAxis);
    EXPECT_NEAR(Input->GetKeyValue(EKeys::Gamepad_LeftY), 1.0f, 1e-3f) << "stick up is positive";
    EXPECT_NEAR(Input->GetKeyValue(EKeys::Gamepad_RightX), 0.5f, 1e-3f);
    EXPECT_NEAR(Input->GetKeyValue(EKeys::Gamepad_RightTriggerAxis), 1.0f, 1e-3f);

    // Start is the right special button, which the game binds to a restart.
    const int32 Loads = Engine()->GetLevelLoadCount();
    SDL_JoystickSetVirtualButton(Pad, SDL_CONTROLLER_BUTTON_START, SDL_PRESSED);
    EXPECT_TRUE(RunFramesUntil([&] { return Engine()->GetLevelLoadCount() > Loads; })) << "Start did not restart";
    SDL_JoystickSetVirtualButton(Pad, SDL_CONTROLLER_BUTTON_START, SDL_RELEASED);
    FindPlayer();
    ASSERT_NE(Input, nullptr);

    // Unplugged while held: nothing may stay pressed or deflected.
    SDL_JoystickSetVirtualButton(Pad, SDL_CONTROLLER_BUTTON_A, SDL_PRESSED);
    SDL_JoystickSetVirtualAxis(Pad, SDL_CONTROLLER_AXIS_LEFTY, -16384);
    ASSERT_TRUE(RunFramesUntil([&] {
        return Input->IsPressed(EKeys::Gamepad_FaceButton_Bottom) && Input->GetKeyValue(EKeys::Gamepad_LeftY) > 0.49f;
    }));
    SDL_JoystickClose(Pad);
    ASSERT_EQ(SDL_JoystickDetachVirtual(Device), 0) << SDL_GetError();
    EXPECT_TRUE(RunFramesUntil([&] {
        return !Input->IsPressed(EKeys::Gamepad_FaceButton_Bottom) &&
            FMath::Abs(Input->GetKeyValue(EKeys::Gamepad_LeftY)) < 1e-3f;
    })) << "after the unplug: face button " << Input->IsPressed(EKeys::Gamepad_FaceButton_Bottom) << ", left Y "
        << Input->GetKeyValue(EKeys::Gamepad_LeftY);
    EXPECT_TRUE(RunFramesUntil([&] { return SDL_GameControllerFromInstanceID(Id) == nullptr; }))
        << "the game still holds the unplugged controller open";
}

TEST_F(FWindowPlayTest, TouchesLandAtCanvasPixels)
{
    // X has no touch screen to fake; the touch comes in through SDL's queue as the
    // window's would.
    auto PushFinger = [](Uint32 Type, SDL_FingerID Finger, float AtX, float AtY)
    {
        SDL_Event Event = {};
        Event.type = Type;
        Event.tfinger.touchId = 1;
        Event.tfinger.fingerId = Finger;
        Event.tfinger.x = AtX;
        Event.tfinger.y = AtY;
        Event.tfinger.pressure = 1.0f;
        Event.tfinger.windowID = SDL_GetWindowID(SDL_GetKeyboardFocus());
        return SDL_PushEvent(&Event) == 1;
    };
    ASSERT_TRUE(PushFinger(SDL_FINGERDOWN, 41, 0.25f, 0.5f)) << SDL_GetError();
    EXPECT_TRUE(RunFramesUntil([&] { return Input->IsPressed(EKeys::Touch1); })) << "the finger is touch 1";
    EXPECT_EQ(Input->Touches[0], FVector(0.25 * WindowX, 0.5 * WindowY, 1.0));
    ASSERT_TRUE(PushFinger(SDL_FINGERMOTION, 41, 0.75f, 0.25f));
    EXPECT_TRUE(RunFramesUntil([&] { return Input->Touches[0].X == 0.75 * WindowX; }));
    EXPECT_EQ(Input->Touches[0].Y, 0.25 * WindowY);
    ASSERT_TRUE(PushFinger(SDL_FINGERUP, 41, 0.75f, 0.25f));
    EXPECT_TRUE(RunFramesUntil([&] { return !Input->IsPressed(EKeys::Touch1); }));
}

TEST_F(FWindowPlayTest, EscapeOnTheKeyboardEndsTheGame)
{
    TypeKey(ETestKey::Escape);
    EXPECT_TRUE(RunFramesUntil([] { return IsEngineExitRequested(); }));
    EXPECT_EQ(GetEngineExitRequestReason(), FString(TEXT("Escape pressed")));
}

TEST_F(FWindowPlayTest, ClosingTheWindowEndsTheGame)
{
    X.AskToClose(Win);
    EXPECT_TRUE(RunFramesUntil([] { return IsEngineExitRequested(); }));
    EXPECT_EQ(GetEngineExitRequestReason(), FString(TEXT("Window closed")));
}

TEST_F(FWindowedGameTest, TheExecutableOpensItsWindowAndEndsOnEscape)
{
    const std::filesystem::path Dump = std::filesystem::temp_directory_path() /
        ("vimbel-windowed-" + std::to_string(getpid()) + ".json");
    std::filesystem::remove(Dump);
    const std::string ResX = "-ResX=" + std::to_string(WindowX);
    const std::string ResY = "-ResY=" + std::to_string(WindowY);
    const std::string DumpArg = "-DumpState=" + Dump.string();
    const pid_t Game = fork();
    ASSERT_GE(Game, 0);
    if (Game == 0)
    {
        // A safety net only: the test ends the game with Escape long before.
        execl(VIMBEL_GAME_EXECUTABLE, VIMBEL_GAME_EXECUTABLE, "-windowed", ResX.c_str(), ResY.c_str(),
            "-ExitAfter=120", DumpArg.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }

    const FXClient::FWindowId Win = WaitForGameWindow();
    EXPECT_NE(Win, 0u) << "the game's window never appeared";
    int Status = 0;
    bool bExited = false;
    if (Win != 0)
    {
        FocusAndPoint(Win);
        // Keys before the player exists are not the game's yet: press until it listens.
        auto LastPress = FClock::now() - std::chrono::seconds(1);
        bExited = WaitFor([&] {
            if (waitpid(Game, &Status, WNOHANG) == Game)
            {
                return true;
            }
            if (FClock::now() - LastPress > std::chrono::milliseconds(250))
            {
                TypeKey(ETestKey::Escape);
                LastPress = FClock::now();
            }
            return false;
        }, 60.0);
    }
    if (!bExited)
    {
        kill(Game, SIGKILL);
        waitpid(Game, &Status, 0);
        FAIL() << "the game did not end on Escape";
    }
    EXPECT_TRUE(WIFEXITED(Status) && WEXITSTATUS(Status) == 0) << "status " << Status;
    std::ifstream File(Dump);
    std::stringstream Text;
    Text << File.rdbuf();
    std::filesystem::remove(Dump);
    EXPECT_NE(Text.str().find("\"endReason\": \"ExitRequested\""), std::string::npos) << Text.str();
    EXPECT_NE(Text.str().find("Escape pressed"), std::string::npos) << Text.str();
}
