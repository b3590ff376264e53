/*
 * Feeds key, axis, touch and mouse input into a player's input object and checks which action
 * events reach the controller. The fixture builds a game instance, world, local player and
 * controller with the project's input config. Input given between frames takes effect when Frame
 * ticks the world, and the controller's counters and last values then show the result. Tests that
 * need a mapping of their own get a context from MakeAltContext and add it through the subsystem.
 * Counters keep growing within a test, so many checks compare with a value taken earlier.
 */
#include "InputTestController.h"

#include "EnhancedPlayerInput.h"
#include "Engine/GameInstance.h"
#include "Engine/LocalPlayer.h"
#include "Engine/World.h"
#include "GameFramework/InputSettings.h"
#include "GameFramework/PlayerInput.h"
#include "HAL/UnrealMemory.h"
#include "InputTriggers.h"
#include "Misc/ConfigCacheIni.h"
#include "UObject/GarbageCollection.h"

#include "../Core/LogCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>

// Every allocation of this test program goes through FMemory, where it is counted.
REPLACEMENT_OPERATOR_NEW_AND_DELETE

namespace
{
    // The length of one frame in seconds. The hold trigger's expected frame counts depend on it.
    constexpr float FrameTime = 1.0f / 60.0f;

    // One local player with a test controller in a running world; input goes in
    // through the controller's player input, as the device layer feeds it.
    class InputPathTest : public ::testing::Test
    {
    protected:
        // The order matters: classes are registered before objects are made, the game instance has
        // its world and player before the controller is spawned, and the controller has its player
        // before its input objects are checked.
        void SetUp() override
        {
            // As the launcher does before the engine starts: every linked class is registered.
            ProcessNewlyLoadedUObjects();
            GameInstance = NewObject<UGameInstance>();
            // The fixture is not a reflected object, so the collector does not see its pointers.
            // The root set keeps the game instance alive through the collections that some tests
            // run.
            GameInstance->AddToRoot();
            GameInstance->Init();
            World = UWorld::CreateWorld(EWorldType::Game, false, NAME_None, GameInstance);
            GameInstance->SetCurrentWorld(World);
            LocalPlayer = NewObject<ULocalPlayer>(GameInstance);
            GameInstance->AddLocalPlayer(LocalPlayer, 0);

            // Loaded before the spawn, since the config settles which input classes the controller
            // gets. The two casts below check that it took effect.
            LoadProjectInputConfig();
            Controller = World->SpawnActor<ATestInputController>();
            ASSERT_NE(Controller, nullptr);
            Controller->SetPlayer(LocalPlayer);
            ASSERT_TRUE(Cast<UEnhancedPlayerInput>(Controller->PlayerInput)) << "the project's player input class";
            ASSERT_TRUE(Cast<UEnhancedInputComponent>(Controller->InputComponent))
                << "the project's input component class";
            World->BeginPlay();

            Input = Controller->PlayerInput;
            Subsystem = Controller->GetInputSubsystem();
            ASSERT_NE(Subsystem, nullptr) << "every local player has an Enhanced Input subsystem";
            // One frame passes before the test's own input, so tests begin in a world that has
            // already ticked.
            Frame();
        }

        void TearDown() override
        {
            // gtest calls TearDown even when an ASSERT in SetUp has failed. The check is therefore
            // on the world, which exists before the first of them, and not on the controller or
            // subsystem, which may still be null.
            if (!World)
            {
                return;
            }
            // Takes things down in reverse: the world goes while its game instance is still
            // rooted, and only after the instance has left the root set can the collection free it
            // before the next test.
            World->DestroyWorld(false);
            GameInstance->Shutdown();
            GameInstance->RemoveFromRoot();
            CollectGarbage();
        }

        // The project's Config/DefaultInput.ini, as the game reads it.
        static void LoadProjectInputConfig()
        {
            std::ifstream File(VIMBEL_PROJECT_CONFIG_DIR "/DefaultInput.ini");
            std::stringstream Text;
            Text << File.rdbuf();
            // Reading through rdbuf does not touch the state of File itself, so good() still tells
            // whether the file could be opened.
            ASSERT_TRUE(File.good()) << "Config/DefaultInput.ini is readable";
            GConfig->LoadFromString(GInputIni, FString(Text.str()));
            // The settings object has read its values before, so it has to read them again to see
            // the text just loaded.
            UInputSettings::GetInputSettings()->ReloadConfig();
        }

        // Each tick is one input frame: everything fed in since the last one is handled together.
        void Frame(int32 Count = 1)
        {
            for (int32 Index = 0; Index < Count; ++Index)
            {
                World->Tick(LEVELTICK_All, FrameTime);
            }
        }
        // Expects the key to be accepted, so tests of refused input call Input directly. The
        // message is built only on failure.
        void Press(const FKey& Key) { EXPECT_TRUE(Input->InputKey(Key, IE_Pressed)) << Key.ToString().ToUtf8(); }
        void Release(const FKey& Key) { EXPECT_TRUE(Input->InputKey(Key, IE_Released)) << Key.ToString().ToUtf8(); }
        void Axis(const FKey& Key, float Value)
        {
            EXPECT_TRUE(Input->InputAxis(Key, Value)) << Key.ToString().ToUtf8();
        }
        // Sets a key the way a device would: a button goes down (1) or up (0), an axis takes the value.
        void Set(const FKey& Key, float Value)
        {
            if (Key.IsAnalog())
            {
                Axis(Key, Value);
            }
            else if (Value != 0.0f)
            {
                Press(Key);
            }
            else
            {
                Release(Key);
            }
        }

        // A context of its own for Alt, so a test can add it while keys are held.
        UInputMappingContext* MakeAltContext(const FKey& Key, UInputTrigger* Trigger = nullptr)
        {
            // Alt and Receiver always stand for the latest call. A second call replaces both, so
            // Receiver->Calls starts again from zero, and the new binding is for the new action.
            Alt = NewObject<UInputAction>(Controller);
            UInputMappingContext* AltContext = NewObject<UInputMappingContext>(Controller);
            FEnhancedActionKeyMapping& Mapping = AltContext->MapKey(Alt, Key);
            if (Trigger)
            {
                Mapping.Triggers.Add(Trigger);
            }
            Receiver = NewObject<UTestInputReceiver>(Controller);
            // Only Started is bound, so Receiver->Calls counts starts and not the frames an action
            // is held. The caller still has to add the returned context to the subsystem.
            Enhanced()->BindAction(Alt, ETriggerEvent::Started, Receiver, &UTestInputReceiver::OnAction);
            return AltContext;
        }
        UEnhancedInputComponent* Enhanced() const { return Cast<UEnhancedInputComponent>(Controller->InputComponent); }

        UGameInstance* GameInstance = nullptr;
        UWorld* World = nullptr;
        ULocalPlayer* LocalPlayer = nullptr;
        ATestInputController* Controller = nullptr;
        UPlayerInput* Input = nullptr;
        UEnhancedInputLocalPlayerSubsystem* Subsystem = nullptr;
        UInputAction* Alt = nullptr;
        UTestInputReceiver* Receiver = nullptr;
    };
} // namespace

TEST_F(InputPathTest, MoveKeysGiveTheirDirectionEveryFrameAndReleaseCompletes)
{
    struct FCase
    {
        const FKey& Key;
        FVector2D Move;
    };
    const FCase Cases[] = {
        {EKeys::W, FVector2D(0.0, 1.0)},
        {EKeys::S, FVector2D(0.0, -1.0)},
        {EKeys::D, FVector2D(1.0, 0.0)},
        {EKeys::A, FVector2D(-1.0, 0.0)},
    };
    for (const FCase& Case : Cases)
    {
        const FString Name = Case.Key.ToString();
        // The four keys share one pair of counters, so each case looks only at what it adds
        // itself.
        const int32 TriggeredBefore = Controller->MoveTriggered;
        const int32 CompletedBefore = Controller->MoveCompleted;
        Press(Case.Key);
        Frame(3);
        EXPECT_EQ(Controller->MoveTriggered - TriggeredBefore, 3) << Name.ToUtf8() << " held for 3 frames";
        EXPECT_EQ(Controller->LastMove, Case.Move) << Name.ToUtf8();
        Release(Case.Key);
        // The first frame after the release brings Completed, and the second shows that it is not
        // repeated.
        Frame(2);
        EXPECT_EQ(Controller->MoveTriggered - TriggeredBefore, 3) << Name.ToUtf8() << " released: no more Triggered";
        EXPECT_EQ(Controller->MoveCompleted - CompletedBefore, 1) << Name.ToUtf8() << " released: Completed once";
    }
}

TEST_F(InputPathTest, KeysHeldTogetherCombinePerComponentByHighestAbsoluteValue)
{
    struct FHeld
    {
        const FKey& Key;
        float Value;
    };
    struct FCase
    {
        const char* What;
        TArray<FHeld> Held;
        FVector2D Move;
        float Vertical;
    };
    // X and Y are decided separately, by the value furthest from zero. A stick at -0.6 is worth
    // -0.5 after its dead zone, so D's 1.0 wins. With the triggers at -0.3 and 0.5 the result is
    // 0.5 and not their sum. On a tie the later mapping wins, which gives S over W and Q over E.
    const FCase Cases[] = {
        {"W and D", {{EKeys::W, 1}, {EKeys::D, 1}}, FVector2D(1.0, 1.0), 0.0f},
        {"W and S tie, the later mapping wins", {{EKeys::W, 1}, {EKeys::S, 1}}, FVector2D(0.0, -1.0), 0.0f},
        {"D beats a half stick", {{EKeys::D, 1}, {EKeys::Gamepad_LeftX, -0.6f}}, FVector2D(1.0, 0.0), 0.0f},
        {"right trigger", {{EKeys::Gamepad_RightTriggerAxis, 0.6f}}, FVector2D(0.0, 0.0), 0.6f},
        {"left trigger sinks", {{EKeys::Gamepad_LeftTriggerAxis, 0.8f}}, FVector2D(0.0, 0.0), -0.8f},
        {"both triggers",
         {{EKeys::Gamepad_LeftTriggerAxis, 0.3f}, {EKeys::Gamepad_RightTriggerAxis, 0.5f}},
         FVector2D(0.0, 0.0),
         0.5f},
        {"E beats a light trigger",
         {{EKeys::E, 1}, {EKeys::Gamepad_RightTriggerAxis, 0.4f}},
         FVector2D(0.0, 0.0),
         1.0f},
        {"Q and E tie", {{EKeys::E, 1}, {EKeys::Q, 1}}, FVector2D(0.0, 0.0), -1.0f},
    };
    for (const FCase& Case : Cases)
    {
        for (const FHeld& Held : Case.Held)
        {
            Set(Held.Key, Held.Value);
        }
        Frame();
        EXPECT_NEAR(Controller->LastMove.X, Case.Move.X, 1e-6) << Case.What;
        EXPECT_NEAR(Controller->LastMove.Y, Case.Move.Y, 1e-6) << Case.What;
        EXPECT_NEAR(Controller->LastVertical, Case.Vertical, 1e-6) << Case.What;
        for (const FHeld& Held : Case.Held)
        {
            // A zero releases a button and centres an axis. Axes hold their last value, so without
            // this a stick or trigger would leak into the next case.
            Set(Held.Key, 0.0f);
        }
        Frame();
        EXPECT_EQ(Controller->LastMove, FVector2D(0.0, 0.0)) << Case.What << ": released";
        EXPECT_EQ(Controller->LastVertical, 0.0f) << Case.What << ": released";
    }
}

TEST_F(InputPathTest, SticksHaveARadialDeadZoneOfTwoTenthsAndHoldTheirValue)
{
    struct FCase
    {
        const FKey& Key;
        float Stick;
        bool bTriggers;
        FVector2D Value;
    };
    // What lies beyond 0.2 is stretched back to the full range: (0.6 - 0.2) / 0.8 = 0.5, (0.28 -
    // 0.2) / 0.8 = 0.1 with the sign kept, and 1.0 stays 1.0. Exactly 0.2 gives zero, and a zero
    // value triggers nothing.
    const FCase Cases[] = {
        {EKeys::Gamepad_LeftX, 0.1f, false, FVector2D(0.0, 0.0)},
        {EKeys::Gamepad_LeftX, 0.2f, false, FVector2D(0.0, 0.0)},
        {EKeys::Gamepad_LeftX, 0.6f, true, FVector2D(0.5, 0.0)},
        {EKeys::Gamepad_LeftX, -1.0f, true, FVector2D(-1.0, 0.0)},
        {EKeys::Gamepad_LeftY, 0.6f, true, FVector2D(0.0, 0.5)},
        {EKeys::Gamepad_LeftY, -0.28f, true, FVector2D(0.0, -0.1)},
    };
    for (const FCase& Case : Cases)
    {
        const FString Name = FString::Printf(TEXT("%s at %.2f"), *Case.Key.ToString(), Case.Stick);
        const int32 Before = Controller->MoveTriggered;
        // The stick is set once but two frames run, so a second Triggered shows that the value
        // holds until the device changes it.
        Axis(Case.Key, Case.Stick);
        Frame(2);
        EXPECT_EQ(Controller->MoveTriggered - Before, Case.bTriggers ? 2 : 0) << Name.ToUtf8() << ", held two frames";
        // Without an event LastMove still has the value of an earlier case, so it says nothing
        // about a stick inside the dead zone.
        if (Case.bTriggers)
        {
            EXPECT_NEAR(Controller->LastMove.X, Case.Value.X, 1e-5) << Name.ToUtf8();
            EXPECT_NEAR(Controller->LastMove.Y, Case.Value.Y, 1e-5) << Name.ToUtf8();
        }
        Axis(Case.Key, 0.0f);
        Frame();
    }

    Axis(EKeys::Gamepad_RightY, 1.0f);
    Frame();
    EXPECT_EQ(Controller->LastLookStick, FVector2D(0.0, 1.0)) << "the right stick's Y is swizzled onto Y";
}

TEST_F(InputPathTest, StartedFiresOncePerPressWhateverHowLongOrHowManyKeys)
{
    Press(EKeys::SpaceBar);
    Frame(5);
    EXPECT_EQ(Controller->ActionStarted, 1) << "holding Space gives one Started";
    EXPECT_EQ(Controller->ActionTriggered, 5) << "and a Triggered every frame";

    // Space is still down here, so the action is already running when its second key joins.
    Press(EKeys::Gamepad_FaceButton_Bottom);
    Frame(2);
    EXPECT_EQ(Controller->ActionStarted, 1) << "a second key of a triggered action starts nothing";
    Release(EKeys::SpaceBar);
    Frame();
    EXPECT_EQ(Controller->ActionCompleted, 0) << "still held by the gamepad button";
    Release(EKeys::Gamepad_FaceButton_Bottom);
    Frame();
    EXPECT_EQ(Controller->ActionCompleted, 1);

    // Both come before one frame. The press must not be lost when the key is already up again by
    // the time input is handled.
    Press(EKeys::SpaceBar);
    Release(EKeys::SpaceBar);
    Frame();
    EXPECT_EQ(Controller->ActionStarted, 2) << "a press released before the frame still counts";
    Frame();
    EXPECT_EQ(Controller->ActionCompleted, 2) << "and completes on the next frame";
}

TEST_F(InputPathTest, MouseMotionCountsForOneFrameOnly)
{
    // Two reports in one frame add up to 10 + 5 = 15, where a stick would simply take the later
    // value.
    Axis(EKeys::MouseX, 10.0f);
    Axis(EKeys::MouseX, 5.0f);
    Axis(EKeys::MouseY, -4.0f);
    Frame();
    EXPECT_EQ(Controller->LookTriggered, 1);
    EXPECT_EQ(Controller->LookSum, FVector2D(15.0, -4.0)) << "motion between two frames adds up; Y is swizzled";
    // Unlike a stick, the mouse falls back to zero after the frame that used its motion, so three
    // quiet frames add no look.
    Frame(3);
    EXPECT_EQ(Controller->LookTriggered, 1) << "no motion, no look";
    EXPECT_EQ(Input->GetKeyValue(EKeys::MouseX), 0.0f);
}

TEST_F(InputPathTest, KeysHeldWhenAContextIsAddedWaitForTheirRelease)
{
    // Each pass makes its own action and receiver, so the counts start at zero: 0 then 1 when held
    // keys are ignored, 1 then 2 when they count.
    for (const bool bIgnore : {true, false})
    {
        UInputMappingContext* AltContext = MakeAltContext(EKeys::F);
        Press(EKeys::F);
        // This frame makes F an already held key before the context arrives. Pressed and added in
        // the same frame, it would not test that.
        Frame();
        FModifyContextOptions Options;
        Options.bIgnoreAllPressedKeysUntilRelease = bIgnore;
        Subsystem->AddMappingContext(AltContext, 1, Options);
        Frame(3);
        EXPECT_EQ(Receiver->Calls, bIgnore ? 0 : 1) << (bIgnore ? "held F is ignored" : "held F counts at once");
        Release(EKeys::F);
        Frame();
        Press(EKeys::F);
        Frame();
        EXPECT_EQ(Receiver->Calls, bIgnore ? 1 : 2) << "a fresh press always counts";
        Release(EKeys::F);
        // The release and the removal are both handled in the frame below, so the next pass starts
        // with F up and the old context gone.
        Subsystem->RemoveMappingContext(AltContext);
        Frame();
    }
}

TEST_F(InputPathTest, MergedChangesIgnoreHeldKeysOnlyWhenAllAsk)
{
    UInputMappingContext* AltContext = MakeAltContext(EKeys::F);
    Press(EKeys::F);
    Frame();
    // No frame runs between this change and the next, so both are applied together. The clear is
    // made with default options, and only the addition asks to keep held keys working.
    Subsystem->ClearAllMappings();
    FModifyContextOptions KeepPressed;
    KeepPressed.bIgnoreAllPressedKeysUntilRelease = false;
    Subsystem->AddMappingContext(AltContext, 1, KeepPressed);
    Frame();
    EXPECT_EQ(Receiver->Calls, 1) << "one change in the frame that keeps held keys working is enough";
}

TEST_F(InputPathTest, ClearAllMappingsCompletesWhatWasHeldAndMapsNothing)
{
    Press(EKeys::W);
    Frame();
    ASSERT_EQ(Controller->MoveTriggered, 1);
    Subsystem->ClearAllMappings();
    // The context is gone from the subsystem at once, while the event that ends the held move
    // comes with the next frame.
    EXPECT_FALSE(Subsystem->HasMappingContext(Controller->Context));
    Frame();
    EXPECT_EQ(Controller->MoveCompleted, 1) << "the held move finishes";
    // W is released and pressed afresh, so that its silence cannot be put down to a held key
    // waiting for its release.
    Release(EKeys::W);
    Press(EKeys::W);
    Press(EKeys::SpaceBar);
    Frame(3);
    EXPECT_EQ(Controller->MoveTriggered, 1);
    EXPECT_EQ(Controller->ActionStarted, 0);
}

TEST_F(InputPathTest, AHigherPriorityContextTakesTheKey)
{
    UInputMappingContext* AltContext = MakeAltContext(EKeys::SpaceBar);
    // Space is also mapped in the controller's own context. Priority 1 puts the new one ahead of
    // it, and the key then reaches only the first context that maps it.
    Subsystem->AddMappingContext(AltContext, 1);
    int32 Priority = 0;
    EXPECT_TRUE(Subsystem->HasMappingContext(AltContext, Priority));
    EXPECT_EQ(Priority, 1);
    Press(EKeys::SpaceBar);
    Frame();
    EXPECT_EQ(Receiver->Calls, 1);
    EXPECT_EQ(Controller->ActionStarted, 0) << "Space is taken by the context of priority 1";
    Release(EKeys::SpaceBar);
    Subsystem->RemoveMappingContext(AltContext);
    // This frame handles the release and the removal, so the next press is a new one under the
    // controller's own context.
    Frame();
    Press(EKeys::SpaceBar);
    Frame();
    EXPECT_EQ(Controller->ActionStarted, 1) << "back to the game's context";
}

TEST_F(InputPathTest, MappingTriggersShapeTheEvents)
{
    struct FCase
    {
        const char* What;
        UInputTrigger* Trigger;
        // Alt's Started calls after holding F for HoldFrames, and after releasing it.
        int32 HoldFrames;
        int32 StartedWhileHeld;
        int32 StartedAfterRelease;
    };
    UInputTriggerHold* Hold = NewObject<UInputTriggerHold>(Controller);
    // The threshold lies between 14 frames (0.2333 s) and 15 frames (0.25 s), well away from both,
    // so rounding in the summed frame times cannot move the result to another frame.
    Hold->HoldTimeThreshold = 0.24f;
    const FCase Cases[] = {
        {"pressed", NewObject<UInputTriggerPressed>(Controller), 4, 1, 1},
        {"released: ongoing while held", NewObject<UInputTriggerReleased>(Controller), 4, 1, 1},
        {"hold: ongoing from the first frame", Hold, 20, 1, 1},
    };
    for (const FCase& Case : Cases)
    {
        UInputMappingContext* AltContext = MakeAltContext(EKeys::F, Case.Trigger);
        TArray<ETriggerEvent> Events;
        TArray<uint32> Handles;
        // Records every event of the action in a list, next to the receiver that counts Started
        // alone. The handles are kept because these bindings have to be removed one by one.
        for (const ETriggerEvent Event : {ETriggerEvent::Started, ETriggerEvent::Ongoing, ETriggerEvent::Triggered,
                                          ETriggerEvent::Canceled, ETriggerEvent::Completed})
        {
            Handles.Add(Enhanced()
                            ->BindActionInstanceLambda(
                                Alt, Event, [&Events, Event](const FInputActionInstance&) { Events.Add(Event); })
                            .GetHandle());
        }
        Subsystem->AddMappingContext(AltContext, 1);
        // The context is in place before F goes down, so the rule about keys held while a context
        // is added plays no part.
        Frame();
        Press(EKeys::F);
        Frame(Case.HoldFrames);
        EXPECT_EQ(Receiver->Calls, Case.StartedWhileHeld) << Case.What;
        Release(EKeys::F);
        // The released trigger fires in the first of these frames. The second would show a trigger
        // or start that repeats.
        Frame(2);
        EXPECT_EQ(Receiver->Calls, Case.StartedAfterRelease) << Case.What;
        // RemoveAll returns how many entries it took out, which is the number of Triggered events.
        const int32 Triggered = Events.RemoveAll([](ETriggerEvent E) { return E == ETriggerEvent::Triggered; });
        EXPECT_GE(Triggered, 1) << Case.What << " triggers at least once";
        if (Case.Trigger == Hold)
        {
            // With 20 frames held, the first 14 stay below the threshold and frames 15 to 20
            // trigger, so 20 - 14 = 6.
            EXPECT_EQ(Triggered, Case.HoldFrames - 14)
                << "held 15 frames (0.25 s) it passes 0.24 s and triggers every frame from then on";
        }
        else
        {
            EXPECT_EQ(Triggered, 1) << Case.What << " triggers once";
        }
        Subsystem->RemoveMappingContext(AltContext);
        // The lambdas hold a reference to Events, which ends with this pass of the loop. They must
        // be unbound before another frame can call them.
        for (const uint32 Handle : Handles)
        {
            Enhanced()->RemoveBindingByHandle(Handle);
        }
        Frame();
    }
}

TEST_F(InputPathTest, LeftClickAndTouchFireOncePerPressWithTheTouchLocation)
{
    Press(EKeys::LeftMouseButton);
    Frame(3);
    EXPECT_EQ(Controller->Clicks, 1) << "a held button clicks once";
    Release(EKeys::LeftMouseButton);
    Frame();
    Press(EKeys::LeftMouseButton);
    Frame();
    EXPECT_EQ(Controller->Clicks, 2);

    EXPECT_TRUE(Input->InputTouch(ETouchIndex::Touch1, ETouchType::Began, FVector2D(100.0, 200.0)));
    Frame(3);
    // An ASSERT, because the lines below index the list and must not run when it is empty.
    ASSERT_EQ(Controller->TouchFingers.Num(), 1) << "a held finger taps once";
    EXPECT_EQ(Controller->TouchLocations[0].X, 100.0);
    EXPECT_EQ(Controller->TouchLocations[0].Y, 200.0);
    // One finger lifts and another lands in the same frame. Only the landing counts as a tap, so
    // the list grows by one.
    EXPECT_TRUE(Input->InputTouch(ETouchIndex::Touch1, ETouchType::Ended, FVector2D(100.0, 200.0)));
    EXPECT_TRUE(Input->InputTouch(ETouchIndex::Touch2, ETouchType::Began, FVector2D(5.0, 6.0)));
    Frame();
    ASSERT_EQ(Controller->TouchFingers.Num(), 2) << "any finger taps";
    EXPECT_EQ(Controller->TouchFingers[1], ETouchIndex::Touch2);
    EXPECT_EQ(Controller->TouchLocations[1].X, 5.0);
    EXPECT_EQ(Controller->TouchLocations[1].Y, 6.0);
}

TEST_F(InputPathTest, TheMousePositionIsWhereTheDeviceLayerLastPutTheCursor)
{
    float X = 0.0f;
    float Y = 0.0f;
    EXPECT_FALSE(Controller->GetMousePosition(X, Y)) << "no viewport and no cursor yet";
    Input->SetMousePosition(FVector2D(320.0, 240.0));
    // No frame runs in between: the position can be read as soon as it is set.
    ASSERT_TRUE(Controller->GetMousePosition(X, Y));
    EXPECT_EQ(X, 320.0f);
    EXPECT_EQ(Y, 240.0f);
}

TEST_F(InputPathTest, BindingsOfAnObjectThatIsGoneAreNeverCalled)
{
    UTestInputReceiver* Gone = NewObject<UTestInputReceiver>(Controller);
    Enhanced()->BindAction(Controller->Action, ETriggerEvent::Started, Gone, &UTestInputReceiver::OnAction);
    Enhanced()->BindKey(EKeys::LeftMouseButton, IE_Pressed, Gone, &UTestInputReceiver::OnAction);
    // Marking leaves the object in memory until the next collection, so the bindings have to
    // notice the mark itself. That is also why Gone->Calls can still be read below.
    Gone->MarkAsGarbage();
    Press(EKeys::SpaceBar);
    Press(EKeys::LeftMouseButton);
    Frame();
    EXPECT_EQ(Gone->Calls, 0);
    EXPECT_EQ(Controller->ActionStarted, 1) << "the other bindings of the action still run";
    EXPECT_EQ(Controller->Clicks, 1);

    // After this Gone may be freed and must not be used again. The second press shows that the
    // bindings left behind do not disturb the live ones.
    CollectGarbage();
    Release(EKeys::SpaceBar);
    Frame();
    Press(EKeys::SpaceBar);
    Frame();
    EXPECT_EQ(Controller->ActionStarted, 2) << "after the collection too";
}

TEST_F(InputPathTest, TheContextKeepsItsModifiersAliveThroughGarbageCollection)
{
    CollectGarbage();
    CollectGarbage();
    // S is the key to try because it needs its modifiers: a plain 1 has to be negated to -1 and
    // moved from X to Y to give (0, -1). If the collection had taken them, the move would come out
    // differently.
    Press(EKeys::S);
    Frame();
    EXPECT_EQ(Controller->LastMove, FVector2D(0.0, -1.0)) << "S still negated and swizzled";
}

TEST_F(InputPathTest, BadDeviceInputIsLoggedAndChangesNothing)
{
    // The refused calls go straight to Input, since Press and Axis expect to be accepted. They
    // cover an unknown key, a button used as an axis, an axis used as a button, a NaN value, a
    // finger index out of range and a NaN location.
    FLogCapture Log;
    EXPECT_FALSE(Input->InputKey(FKey(TEXT("Bogus")), IE_Pressed));
    EXPECT_FALSE(Input->InputAxis(EKeys::W, 1.0f)) << "W is a button";
    EXPECT_FALSE(Input->InputKey(EKeys::Gamepad_LeftX, IE_Pressed)) << "a stick takes values";
    EXPECT_FALSE(Input->InputAxis(EKeys::MouseX, std::numeric_limits<float>::quiet_NaN()));
    EXPECT_FALSE(Input->InputTouch(ETouchIndex::MAX_TOUCHES, ETouchType::Began, FVector2D(1.0, 1.0)));
    EXPECT_FALSE(Input->InputTouch(ETouchIndex::Touch1, ETouchType::Began, FVector2D(std::nan(""), 1.0)));
    EXPECT_EQ(Log.WarningCount, 6) << "one line for each";
    // The warnings are counted before this call, so the six belong to the calls above. A stray
    // release is refused too, but its logging is not checked.
    EXPECT_FALSE(Input->InputKey(EKeys::E, IE_Released)) << "a release of a key that is not down";
    Frame(2);
    // The counters only count up, so a sum of zero means that each of them is zero.
    EXPECT_EQ(Controller->MoveTriggered + Controller->LookTriggered + Controller->VerticalTriggered, 0);
    EXPECT_TRUE(Controller->TouchFingers.IsEmpty());
}

TEST_F(InputPathTest, ProcessingInputAllocatesNothingOncePlayIsRunning)
{
    // The controller adds each tap to these lists. Room for 16 is set aside because their growth
    // would otherwise be counted as an allocation of the input code.
    Controller->TouchFingers.Reserve(16);
    Controller->TouchLocations.Reserve(16);
    auto PlayARound = [this]
    {
        Press(EKeys::W);
        Press(EKeys::SpaceBar);
        Axis(EKeys::Gamepad_LeftX, 0.7f);
        Axis(EKeys::Gamepad_RightTriggerAxis, 0.5f);
        // The controller is ticked directly rather than through the world, so the count covers
        // input handling and not the rest of a world tick.
        Controller->PlayerTick(FrameTime);
        Axis(EKeys::MouseX, 3.0f);
        Axis(EKeys::MouseY, -2.0f);
        Press(EKeys::LeftMouseButton);
        Input->InputTouch(ETouchIndex::Touch1, ETouchType::Began, FVector2D(10.0, 20.0));
        Controller->PlayerTick(FrameTime);
        Release(EKeys::W);
        Release(EKeys::SpaceBar);
        Release(EKeys::LeftMouseButton);
        Axis(EKeys::Gamepad_LeftX, 0.0f);
        Axis(EKeys::Gamepad_RightTriggerAxis, 0.0f);
        Input->InputTouch(ETouchIndex::Touch1, ETouchType::Ended, FVector2D(10.0, 20.0));
        Controller->PlayerTick(FrameTime);
        // A last tick without new input takes in the frame after everything has been released.
        Controller->PlayerTick(FrameTime);
    };
    // Two rounds come first, so that buffers which grow on first use have reached their size
    // before the count is read.
    PlayARound();
    PlayARound();

    const uint64 Before = FMemory::GetAllocationCount();
    PlayARound();
    EXPECT_EQ(FMemory::GetAllocationCount() - Before, 0u) << "keys, sticks, mouse and touch through four frames";
    // One start and one tap for each of the three rounds. This shows that the counted round really
    // did its work and was not free of allocations because nothing happened.
    EXPECT_EQ(Controller->ActionStarted, 3);
    EXPECT_EQ(Controller->TouchFingers.Num(), 3);
}
