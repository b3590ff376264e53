/*
 * Sends key presses, axis values and injected action values to a player controller and checks what
 * reaches the mosquito, the game mode and the local player's input subsystem. A temporary project
 * supplies the input settings, a test world runs on top of it, and device events take effect when
 * that world ticks. One fixture loads a map whose game mode makes the controller and pawn; the
 * other spawns the controller by hand, so a test can act before play begins. The project is made
 * before the world and destroyed after it, as both steps reload input settings.
 */
#include "VimbelPlayerController.h"

#include "EnhancedInputSubsystems.h"
#include "Engine/GameViewportClient.h"
#include "Engine/LocalPlayer.h"
#include "GameFramework/InputSettings.h"
#include "GameFramework/PlayerInput.h"
#include "InputAction.h"
#include "InputMappingContext.h"
#include "InputModifiers.h"
#include "InputTriggers.h"
#include "Kismet/GameplayStatics.h"
#include "Misc/CommandLine.h"
#include "TestProjectDir.h"
#include "TestWorld.h"
#include "UObject/GarbageCollection.h"
#include "UObject/UObjectHash.h"
#include "VimbelGameMode.h"
#include "VimbelMosquitoPawn.h"
#include "VimbelRoom.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace
{
    // Names the Enhanced Input classes as the engine's defaults. Action bindings need an enhanced
    // input component, so a project without this text gives a controller on which nothing can be
    // bound.
    const char* const InputIni = "[/Script/Engine.InputSettings]\n"
                                 "DefaultPlayerInputClass=/Script/EnhancedInput.EnhancedPlayerInput\n"
                                 "DefaultInputComponentClass=/Script/EnhancedInput.EnhancedInputComponent\n";
    // SetUp stores this as Bedroom.umap before it creates the world of that name, so the game mode
    // named here is the one that brings in the controller and pawn.
    const char* const MapText = "GameMode=/Script/VimbelSimulator.VimbelGameMode\n"
                                "/Script/Engine.PlayerStart Start 0 100 150 0 -90 0\n";

    std::string Describe(const FVector2D& V)
    {
        return FString::Printf(TEXT("(%.6g, %.6g)"), V.X, V.Y).ToUtf8();
    }

    // A project with the game's input settings; the settings are read again on the way out
    // so that later tests see the engine's defaults.
    class FInputProject
    {
    public:
        // The member initialiser of Dir has already run when this body starts, so the directory
        // exists. The file must be written before ReloadConfig, which is what makes the settings
        // object read it.
        explicit FInputProject(bool bEnhancedInput = true)
        {
            if (bEnhancedInput)
            {
                Dir->Write("Config/DefaultInput.ini", InputIni);
            }
            UInputSettings::GetInputSettings()->ReloadConfig();
        }
        ~FInputProject()
        {
            // The directory has to go before the reload. Left to the member's own destructor it
            // would go only after this body, and the reload would still find the project's file.
            Dir.reset();
            UInputSettings::GetInputSettings()->ReloadConfig();
        }
        void Write(const std::string& RelativePath, const std::string& Text) { Dir->Write(RelativePath, Text); }

    private:
        // Optional so that the destructor can end it early, ahead of the settings reload; in_place
        // builds it together with the object.
        std::optional<FTestProjectDir> Dir{std::in_place};
    };

    // Device input into a controller's player input, as the launcher's devices send it.
    struct FDevice
    {
        // Borrowed from the controller, not owned. A level reload replaces the controller, so the
        // tests ask Device() for a new one instead of keeping one across a reload.
        UPlayerInput* Input = nullptr;

        void Press(const FKey& Key, float Amount = 1.f) const
        {
            // The result is checked as well, so an event that the player input turns down fails
            // here, with the key's name, and not later as a puzzling wrong state.
            EXPECT_TRUE(Input->InputKey(Key, IE_Pressed, Amount)) << Key.ToString().ToUtf8();
        }
        void Release(const FKey& Key) const
        {
            EXPECT_TRUE(Input->InputKey(Key, IE_Released)) << Key.ToString().ToUtf8();
        }
        void Axis(const FKey& Key, float Value) const
        {
            EXPECT_TRUE(Input->InputAxis(Key, Value)) << Key.ToString().ToUtf8();
        }
        // A button goes down (non-zero) or up (zero); an axis takes the value.
        void Set(const FKey& Key, float Value) const
        {
            // The kind of key decides what zero means: an axis is sent the value 0, while a button
            // needs a release event. A light press such as 1e-4 is still non-zero and goes out as
            // a press with that amount.
            if (Key.IsAnalog())
            {
                Axis(Key, Value);
            }
            else if (Value != 0.f)
            {
                Press(Key, Value);
            }
            else
            {
                Release(Key);
            }
        }
    };

    // The level as the game loads it: the game mode spawns the game's controller, which
    // possesses a mosquito. No room and no sleeper: the mosquito uses the constant points.
    class VimbelPlayerControllerTest : public ::testing::Test
    {
    protected:
        // The project and its map file come first, since the world loads the map by name. The
        // assertions check the whole chain of game mode, controller and possession, so the tests
        // can use Controller() and Mosquito() without null checks at their start.
        void SetUp() override
        {
            Project = std::make_unique<FInputProject>();
            Project->Write("Content/Maps/Bedroom.umap", MapText);
            Test = std::make_unique<FTestWorld>(TEXT("Bedroom"));
            Test->Tick();
            ASSERT_NE(Controller(), nullptr);
            ASSERT_NE(Mosquito(), nullptr);
            ASSERT_EQ(Controller()->GetPawn(), Mosquito());
        }
        void TearDown() override
        {
            // Reverse order of SetUp: the world ends while the project's files are still there,
            // and then the project restores the settings.
            Test.reset();
            Project.reset();
        }
        // A fresh load of the level, for tables whose rows each need their own.
        void Reset()
        {
            TearDown();
            SetUp();
        }

        // Looked up on each call, because a reload puts a new controller in place. The cast gives
        // null for a controller of another class, which SetUp would report.
        AVimbelPlayerController* Controller() const
        {
            return Cast<AVimbelPlayerController>(UGameplayStatics::GetPlayerController(Test->GetWorld(), 0));
        }
        AVimbelMosquitoPawn* Mosquito() const
        {
            return Cast<AVimbelMosquitoPawn>(UGameplayStatics::GetPlayerPawn(Test->GetWorld(), 0));
        }
        AVimbelGameMode* GameMode() const { return Test->GetWorld()->GetAuthGameMode<AVimbelGameMode>(); }
        UEnhancedInputLocalPlayerSubsystem* Subsystem() const
        {
            return ULocalPlayer::GetSubsystem<UEnhancedInputLocalPlayerSubsystem>(Controller()->GetLocalPlayer());
        }
        // Searches by name with the controller as outer, so a hit proves both the name and the
        // owner. The result is null when the controller has no such action.
        UInputAction* Action(const TCHAR* Name) const { return FindObject<UInputAction>(Controller(), Name); }
        UInputMappingContext* Context() const
        {
            return FindObject<UInputMappingContext>(Controller(), TEXT("IMC_Mosquito"));
        }
        FDevice Device() const { return FDevice{Controller()->PlayerInput}; }
        int32 LevelLoads() const { return Test->GetEngine()->GetLevelLoadCount(); }
        void Frame(int32 Count = 1) { Test->Tick(Count); }

        // Hovers the mosquito still over the constant forearm point, close enough to land.
        void HoverAtForearm()
        {
            // Ten units above the target and at rest. A frame runs from this position before
            // CanLand is asked, so the answer belongs to the new place and not to the old one.
            Mosquito()->SetActorLocation(VimbelRoom::ForearmTarget + FVector(0.0, 0.0, 10.0));
            Mosquito()->Velocity = FVector::ZeroVector;
            Frame();
            ASSERT_TRUE(Mosquito()->CanLand());
        }

        // Feeds one value into an action for one frame, with a trigger that fires on any value.
        void Inject(const TCHAR* ActionName, const FInputActionValue& Value)
        {
            // The trigger's usual threshold is 0.5, which would swallow inputs such as 1e-9 before
            // the controller saw them. With 0 the handler runs for them too, and the test sees the
            // controller's own bounds.
            UInputTriggerDown* AnyValue = NewObject<UInputTriggerDown>(Controller());
            AnyValue->ActuationThreshold = 0.f;
            // An injected value counts for the next evaluation of input only, hence the frame
            // straight after it.
            Subsystem()->InjectInputForAction(Action(ActionName), Value, {}, {AnyValue});
            Frame();
        }

        std::unique_ptr<FInputProject> Project;
        std::unique_ptr<FTestWorld> Test;
    };
} // namespace

TEST_F(VimbelPlayerControllerTest, BuildsSevenActionsAndOneContextOnce)
{
    struct FActionRow
    {
        const TCHAR* Name;
        EInputActionValueType ValueType;
    };
    // Two-component values carry the directions of move and look, one component carries the climb,
    // and the three commands are plain on or off.
    const FActionRow Actions[] = {
        {TEXT("IA_Move"), EInputActionValueType::Axis2D},     {TEXT("IA_Vertical"), EInputActionValueType::Axis1D},
        {TEXT("IA_Look"), EInputActionValueType::Axis2D},     {TEXT("IA_LookStick"), EInputActionValueType::Axis2D},
        {TEXT("IA_Action"), EInputActionValueType::Boolean},  {TEXT("IA_Escape"), EInputActionValueType::Boolean},
        {TEXT("IA_Restart"), EInputActionValueType::Boolean},
    };

    // The engine set up input (SetupInputComponent) before BeginPlay; only one set may exist.
    CollectGarbage(GARBAGE_COLLECTION_KEEPFLAGS);
    // The last argument leaves out nested objects, so just what the controller owns directly is
    // counted. The count follows the garbage collection, so actions that nothing refers to would
    // be missing from the 7.
    TArray<UObject*> Owned;
    GetObjectsWithOuter(Controller(), Owned, false);
    int32 ActionCount = 0;
    int32 ContextCount = 0;
    for (UObject* Object : Owned)
    {
        ActionCount += Object->IsA<UInputAction>() ? 1 : 0;
        ContextCount += Object->IsA<UInputMappingContext>() ? 1 : 0;
    }
    EXPECT_EQ(ActionCount, 7) << "one set of actions, kept alive through garbage collection";
    EXPECT_EQ(ContextCount, 1);

    for (const FActionRow& Row : Actions)
    {
        const UInputAction* Found = Action(Row.Name);
        ASSERT_NE(Found, nullptr) << FString(Row.Name).ToUtf8() << " is named and owned by the controller";
        EXPECT_EQ(Found->ValueType, Row.ValueType) << FString(Row.Name).ToUtf8();
        EXPECT_TRUE(Found->Triggers.IsEmpty() && Found->Modifiers.IsEmpty()) << "the engine's defaults otherwise";
        EXPECT_EQ(Found->AccumulationBehavior, EInputActionAccumulationBehavior::TakeHighestAbsoluteValue);
    }
    ASSERT_NE(Context(), nullptr);

    // Starts at -1 so that the 0 checked below must have been written by the call.
    int32 Priority = -1;
    EXPECT_TRUE(Subsystem()->HasMappingContext(Context(), Priority)) << "the context is added to the local player";
    EXPECT_EQ(Priority, 0);
}

// Compares the context with the table row by row, so the position of a mapping matters as well as
// its key, action and modifiers.
TEST_F(VimbelPlayerControllerTest, MapsTheTwentyKeysInOrder)
{
    // Stands for the three modifier classes in the table; the switch below turns each value into
    // the matching cast and settings check.
    enum EMod
    {
        Swz,
        Neg,
        Dz,
    };
    struct FRow
    {
        const TCHAR* Action;
        FKey Key;
        std::vector<EMod> Modifiers;
    };
    // A key delivers its value in X, and modifiers run in the order listed. S shows it: 1 becomes
    // (1, 0), Neg makes it (-1, 0), and Swz swaps X and Y to give (0, -1), which is backwards. D
    // needs nothing, as X is already the sideways direction.
    const FRow Rows[] = {
        {TEXT("IA_Move"), EKeys::W, {Swz}},
        {TEXT("IA_Move"), EKeys::S, {Neg, Swz}},
        {TEXT("IA_Move"), EKeys::D, {}},
        {TEXT("IA_Move"), EKeys::A, {Neg}},
        {TEXT("IA_Move"), EKeys::Gamepad_LeftX, {Dz}},
        {TEXT("IA_Move"), EKeys::Gamepad_LeftY, {Dz, Swz}},
        {TEXT("IA_Vertical"), EKeys::E, {}},
        {TEXT("IA_Vertical"), EKeys::Q, {Neg}},
        {TEXT("IA_Vertical"), EKeys::Gamepad_RightTriggerAxis, {}},
        {TEXT("IA_Vertical"), EKeys::Gamepad_LeftTriggerAxis, {Neg}},
        {TEXT("IA_Look"), EKeys::MouseX, {}},
        {TEXT("IA_Look"), EKeys::MouseY, {Swz}},
        {TEXT("IA_LookStick"), EKeys::Gamepad_RightX, {Dz}},
        {TEXT("IA_LookStick"), EKeys::Gamepad_RightY, {Dz, Swz}},
        {TEXT("IA_Action"), EKeys::SpaceBar, {}},
        {TEXT("IA_Action"), EKeys::Gamepad_FaceButton_Bottom, {}},
        {TEXT("IA_Escape"), EKeys::F, {}},
        {TEXT("IA_Escape"), EKeys::Gamepad_FaceButton_Right, {}},
        {TEXT("IA_Restart"), EKeys::R, {}},
        {TEXT("IA_Restart"), EKeys::Gamepad_Special_Right, {}},
    };
    const TArray<FEnhancedActionKeyMapping>& Mappings = Context()->GetMappings();
    // Fatal on purpose: the loop indexes both lists up to 20.
    ASSERT_EQ(Mappings.Num(), 20);

    // Collects the modifiers met so far. An insert that finds the pointer already present returns
    // false in second, which exposes an object shared between two mappings.
    std::set<const UInputModifier*> Seen;
    for (int32 Index = 0; Index < 20; ++Index)
    {
        const FRow& Row = Rows[Index];
        const FEnhancedActionKeyMapping& Mapping = Mappings[Index];
        const std::string What = "mapping " + std::to_string(Index + 1) + " (" + Row.Key.ToString().ToUtf8() + ")";
        EXPECT_EQ(Mapping.Action.Get(), Action(Row.Action)) << What;
        EXPECT_EQ(Mapping.Key, Row.Key) << What;
        EXPECT_TRUE(Mapping.Triggers.IsEmpty()) << What << " uses the implicit trigger";
        // The sizes must agree before the inner loop, which uses the mapping's count to index the
        // row's modifiers.
        ASSERT_EQ(Mapping.Modifiers.Num(), int32(Row.Modifiers.size())) << What;
        for (int32 M = 0; M < Mapping.Modifiers.Num(); ++M)
        {
            const UInputModifier* Modifier = Mapping.Modifiers[M];
            ASSERT_NE(Modifier, nullptr) << What;
            EXPECT_TRUE(Seen.insert(Modifier).second) << What << ": every use has a modifier of its own";
            EXPECT_EQ(Modifier->GetOuter(), Controller()) << What;
            switch (Row.Modifiers[M])
            {
            case Swz:
            {
                const auto* Swizzle = Cast<UInputModifierSwizzleAxis>(Modifier);
                ASSERT_NE(Swizzle, nullptr) << What << " modifier " << M;
                // YXZ exchanges X and Y and leaves Z, which is how a key or stick axis ends up in
                // the second component.
                EXPECT_EQ(Swizzle->Order, EInputAxisSwizzle::YXZ) << What;
                break;
            }
            case Neg:
            {
                const auto* Negate = Cast<UInputModifierNegate>(Modifier);
                ASSERT_NE(Negate, nullptr) << What << " modifier " << M;
                EXPECT_TRUE(Negate->bX && Negate->bY && Negate->bZ) << What;
                break;
            }
            case Dz:
            {
                const auto* DeadZone = Cast<UInputModifierDeadZone>(Modifier);
                ASSERT_NE(DeadZone, nullptr) << What << " modifier " << M;
                // With these limits a stick at 0.6 gives (0.6 - 0.2) / (1.0 - 0.2) = 0.5, the
                // value the movement test expects.
                EXPECT_FLOAT_EQ(DeadZone->LowerThreshold, 0.2f) << What;
                EXPECT_FLOAT_EQ(DeadZone->UpperThreshold, 1.f) << What;
                EXPECT_EQ(DeadZone->Type, EDeadZoneType::Radial) << What;
                break;
            }
            }
        }
    }
}

// Each row goes through the same cycle: set the key, run a frame, check, spoil the pawn's value,
// run another frame, then release. Both directions matter, since a value that is not written back
// to zero would keep the mosquito flying.
TEST_F(VimbelPlayerControllerTest, KeysAndSticksMoveTheMosquitoUntilReleased)
{
    struct FCase
    {
        FKey Key;
        float Value;
        FVector2D Move;
        float Vertical;
        bool bHadInput;
    };
    // The last column separates moving from playing. A stick at 0.15 stays inside the dead zone
    // and yields nothing, D at 1e-4 moves the mosquito without setting the flag, and W at 2e-4
    // does both.
    const FCase Cases[] = {
        {EKeys::W, 1.f, FVector2D(0.0, 1.0), 0.f, true},
        {EKeys::S, 1.f, FVector2D(0.0, -1.0), 0.f, true},
        {EKeys::D, 1.f, FVector2D(1.0, 0.0), 0.f, true},
        {EKeys::A, 1.f, FVector2D(-1.0, 0.0), 0.f, true},
        {EKeys::E, 1.f, FVector2D::ZeroVector, 1.f, true},
        {EKeys::Q, 1.f, FVector2D::ZeroVector, -1.f, true},
        {EKeys::Gamepad_RightTriggerAxis, 0.5f, FVector2D::ZeroVector, 0.5f, true},
        {EKeys::Gamepad_LeftTriggerAxis, 0.5f, FVector2D::ZeroVector, -0.5f, true},
        // The sticks' dead zone: 0.2 is cut off and the rest stretched back onto 0..1.
        {EKeys::Gamepad_LeftX, 0.6f, FVector2D(0.5, 0.0), 0.f, true},
        {EKeys::Gamepad_LeftY, -0.6f, FVector2D(0.0, -0.5), 0.f, true},
        {EKeys::Gamepad_LeftX, 0.15f, FVector2D::ZeroVector, 0.f, false},
        // A press this light reaches the mosquito but is not yet play.
        {EKeys::D, 1e-4f, FVector2D(double(1e-4f), 0.0), 0.f, false},
        {EKeys::W, 2e-4f, FVector2D(0.0, double(2e-4f)), 0.f, true},
    };
    for (const FCase& Case : Cases)
    {
        const std::string What = Case.Key.ToString().ToUtf8() + " at " + std::to_string(Case.Value);
        // One controller serves all rows and the flag stays set once raised, so it is cleared here
        // to make each row speak for itself.
        Controller()->bHadInput = false;
        Device().Set(Case.Key, Case.Value);
        Frame();
        EXPECT_NEAR(Mosquito()->MoveInput.X, Case.Move.X, 1e-6) << What << " gives " << Describe(Case.Move);
        EXPECT_NEAR(Mosquito()->MoveInput.Y, Case.Move.Y, 1e-6) << What << " gives " << Describe(Case.Move);
        EXPECT_NEAR(Mosquito()->VerticalInput, Case.Vertical, 1e-6f) << What;
        EXPECT_EQ(Controller()->bHadInput, Case.bHadInput) << What;
        if (!Case.Move.IsZero())
        {
            // The value 7 cannot come from any row. For D the wanted Y is 0, so even there the 7
            // has to vanish, which shows that the whole vector is written again while the key is
            // held.
            Mosquito()->MoveInput = FVector2D(7.0, 7.0);
            Frame();
            EXPECT_NEAR(Mosquito()->MoveInput.Y, Case.Move.Y, 1e-6) << What << " is written every frame it is held";
        }
        if (Case.Vertical != 0.f)
        {
            Mosquito()->VerticalInput = 7.f;
            Frame();
            EXPECT_NEAR(Mosquito()->VerticalInput, Case.Vertical, 1e-6f) << What << " is written every frame";
        }

        // Zero turns into a release for the buttons and a centred value for the axes. The flag is
        // compared again afterwards, because a release must neither raise it nor clear it.
        Device().Set(Case.Key, 0.f);
        Frame();
        EXPECT_EQ(Mosquito()->MoveInput, FVector2D::ZeroVector) << What << " released stops the mosquito";
        EXPECT_EQ(Mosquito()->VerticalInput, 0.f) << What << " released stops the climb";
        EXPECT_EQ(Controller()->bHadInput, Case.bHadInput) << "releasing changes nothing: " << What;
    }
}

// Injects values straight into the actions, past keys and modifiers, to find the bounds above
// which an input counts as play. For the climb the rows place that bound between 1e-9 and 2e-8.
TEST_F(VimbelPlayerControllerTest, TinyInputsAreWrittenButAreNotPlay)
{
    struct FCase
    {
        const TCHAR* Action;
        FVector Value;
        bool bHadInput;
        const char* Why;
    };
    // As a float, 1e-4 is about 9.99999975e-5, slightly less than the double 1e-4. A component
    // equal to the float is therefore not play, while the double -1e-4 in the second row just
    // passes the bound.
    const double FloatBound = double(1e-4f);
    const FCase Cases[] = {
        {TEXT("IA_Move"), FVector(FloatBound, -FloatBound, 0.0), false, "both components at the float bound"},
        {TEXT("IA_Move"), FVector(0.0, -1e-4, 0.0), true, "1e-4 as a double lies above the float bound"},
        {TEXT("IA_Move"), FVector(3e-4, 0.0, 0.0), true, "a sideways input above the bound"},
        {TEXT("IA_Vertical"), FVector(1e-9, 0.0, 0.0), false, "a climb of 1e-9"},
        {TEXT("IA_Vertical"), FVector(-2e-8, 0.0, 0.0), true, "a sink of 2e-8"},
    };
    for (const FCase& Case : Cases)
    {
        Controller()->bHadInput = false;
        const bool bMove = FString(Case.Action) == TEXT("IA_Move");
        Inject(Case.Action,
               FInputActionValue(bMove ? EInputActionValueType::Axis2D : EInputActionValueType::Axis1D, Case.Value));
        if (bMove)
        {
            EXPECT_EQ(Mosquito()->MoveInput, FVector2D(Case.Value.X, Case.Value.Y))
                << Case.Why << ": written unchanged";
        }
        else
        {
            // The pawn stores the climb as a float, so the expected value is narrowed the same way
            // before the exact comparison.
            EXPECT_EQ(Mosquito()->VerticalInput, float(Case.Value.X)) << Case.Why << ": written unchanged";
        }
        EXPECT_EQ(Controller()->bHadInput, Case.bHadInput) << Case.Why;
        // A frame without injection lets the action end, so the next row starts from rest.
        Frame();
    }
}

TEST_F(VimbelPlayerControllerTest, MouseAndStickTurnTheCameraWithoutCountingAsPlay)
{
    struct FCase
    {
        FKey Key;
        float Value;
        double Yaw;
        double Pitch;
        const char* Why;
    };
    // The mouse rows follow from 10 * 0.14 = 1.4. The stick rows divide by 60 because a frame here
    // lasts 1/60 s: 140 / 60 is about 2.33 degrees of yaw, 100 / 60 about 1.67 of pitch.
    const FCase Cases[] = {
        {EKeys::MouseX, 10.f, 1.4, 0.0, "10 mouse units turn 1.4 degrees"},
        {EKeys::MouseY, -10.f, 0.0, -1.4, "and pitch the same"},
        {EKeys::Gamepad_RightX, 1.f, 140.0 / 60.0, 0.0, "a full stick turns 140 degrees a second"},
        {EKeys::Gamepad_RightY, 1.f, 0.0, 100.0 / 60.0, "and pitches 100 degrees a second"},
        {EKeys::Gamepad_RightX, 0.1f, 0.0, 0.0, "inside the dead zone nothing turns"},
    };
    for (const FCase& Case : Cases)
    {
        // Turns add up over the rows, so the test compares the change and not the absolute angle.
        const float YawBefore = Mosquito()->CameraYaw;
        const float PitchBefore = Mosquito()->CameraPitch;
        Device().Axis(Case.Key, Case.Value);
        Frame();
        EXPECT_NEAR(Mosquito()->CameraYaw - YawBefore, Case.Yaw, 1e-4) << Case.Why;
        EXPECT_NEAR(Mosquito()->CameraPitch - PitchBefore, Case.Pitch, 1e-4) << Case.Why;
        // A stick keeps its last position until it reports another, so it must be centred or it
        // would go on turning in the following rows. The mouse reports movement, which is used up
        // by the frame.
        if (Case.Key != EKeys::MouseX && Case.Key != EKeys::MouseY)
        {
            Device().Axis(Case.Key, 0.f);
        }
        Frame();
    }
    // The flag is not cleared between rows, so this one check covers them all.
    EXPECT_FALSE(Controller()->bHadInput) << "looking around is not play";
    EXPECT_TRUE(GameMode()->IsMatchPristine());
}

// Walks one mosquito through flying, landing, feeding and escaping, and so depends on the order of
// its steps. The keyboard and pad buttons drive the same action.
TEST_F(VimbelPlayerControllerTest, OneContextActionPerPress)
{
    Device().Press(EKeys::SpaceBar);
    Frame();
    EXPECT_EQ(Mosquito()->GetMosquitoState(), EMosquitoState::Flying) << "nothing to land on here";
    EXPECT_TRUE(Controller()->bHadInput) << "yet the press counts as play";
    EXPECT_FALSE(GameMode()->IsMatchPristine());
    Device().Release(EKeys::SpaceBar);

    HoverAtForearm();
    Device().Press(EKeys::SpaceBar);
    Frame();
    ASSERT_EQ(Mosquito()->GetMosquitoState(), EMosquitoState::Landed);
    // Space stays down for these 30 frames. If a held key fired again, the second firing would
    // start a bite.
    Frame(30);
    EXPECT_EQ(Mosquito()->GetMosquitoState(), EMosquitoState::Landed) << "holding Space lands once, no bite";

    // Space and the pad's button feed one action, so the release needs a frame of its own.
    // Otherwise the action would still be active when the button goes down, and there would be no
    // new press to act on.
    Device().Release(EKeys::SpaceBar);
    Frame();
    Device().Press(EKeys::Gamepad_FaceButton_Bottom);
    Frame();
    EXPECT_EQ(Mosquito()->GetMosquitoState(), EMosquitoState::Feeding) << "the pad's action button bites";

    // The pad's button is still held here; fleeing has an action of its own and does not wait for
    // it.
    Device().Press(EKeys::F);
    Frame();
    EXPECT_EQ(Mosquito()->GetMosquitoState(), EMosquitoState::Escaping) << "F flees";
}

TEST_F(VimbelPlayerControllerTest, RestartKeyReloadsWithoutCountingAsPlay)
{
    // Weak pointers, since the reload destroys these objects; they then become invalid instead of
    // dangling, and the test can ask about that.
    const TWeakObjectPtr<AVimbelPlayerController> Before = Controller();
    const TWeakObjectPtr<UInputMappingContext> OldContext = Context();
    const int32 Loads = LevelLoads();
    Device().Press(EKeys::R);
    Frame();
    ASSERT_TRUE(Before.IsValid()) << "the reload waits for the next frame";
    EXPECT_FALSE(Before->bHadInput) << "restarting is not play";
    EXPECT_TRUE(GameMode()->IsMatchPristine());

    Frame(3);
    EXPECT_FALSE(Before.IsValid()) << "R reloads a running match";
    EXPECT_EQ(LevelLoads(), Loads + 1);
    ASSERT_NE(Controller(), nullptr);
    EXPECT_FALSE(Controller()->bHadInput) << "the new level's controller starts afresh";

    const UInputMappingContext* NewContext = Context();
    ASSERT_NE(NewContext, nullptr);
    EXPECT_NE(NewContext, OldContext.Get()) << "a new controller builds its own assets";
    EXPECT_TRUE(Subsystem()->HasMappingContext(NewContext));
    // The old context may be collected or still in memory, and both are fine as long as the
    // subsystem has dropped it. The first operand keeps a null context from being passed on.
    EXPECT_FALSE(OldContext.IsValid() && Subsystem()->HasMappingContext(OldContext.Get()))
        << "the previous level's context is gone from the local player";

    Device().Press(EKeys::W);
    Frame();
    EXPECT_EQ(Mosquito()->MoveInput, FVector2D(0.0, 1.0)) << "and the new mosquito is flown";
}

// Checks the six keys of the three commands one by one, each in a fresh level, and then many
// requests at once, which must still add up to a single reload.
TEST_F(VimbelPlayerControllerTest, EveryCommandOnTheEndScreenReloadsOnce)
{
    const FKey Keys[] = {EKeys::SpaceBar,
                         EKeys::F,
                         EKeys::R,
                         EKeys::Gamepad_FaceButton_Bottom,
                         EKeys::Gamepad_FaceButton_Right,
                         EKeys::Gamepad_Special_Right};
    for (const FKey& Key : Keys)
    {
        Reset();
        Mosquito()->Kill();
        Frame();
        const int32 Loads = LevelLoads();
        // Serves as the sign of the reload: the dead pawn goes away with its level.
        const TWeakObjectPtr<AVimbelMosquitoPawn> Lost = Mosquito();
        Device().Press(Key);
        Frame(3);
        EXPECT_FALSE(Lost.IsValid()) << Key.ToString().ToUtf8() << " on the end screen reloads the level";
        EXPECT_EQ(LevelLoads(), Loads + 1) << Key.ToString().ToUtf8();
    }

    Reset();
    Mosquito()->Kill();
    Frame();
    const int32 Loads = LevelLoads();
    for (const FKey& Key : Keys)
    {
        Device().Press(Key);
    }
    Frame();
    // These calls arrive a frame after the presses, while the old controller is still there, as
    // the reload waits for a later frame. Requests from both keys and direct calls are thus
    // pending together.
    Controller()->TriggerAction();
    Controller()->TriggerEscape();
    // Five frames, more than one reload needs, so that a second one would have time to show in the
    // count.
    Frame(5);
    EXPECT_EQ(LevelLoads(), Loads + 1) << "however many requests come, the level reloads once";
    ASSERT_NE(Mosquito(), nullptr);
    EXPECT_EQ(Mosquito()->GetMosquitoState(), EMosquitoState::Flying);
}

TEST_F(VimbelPlayerControllerTest, PossessingAgainAddsNoContext)
{
    // A marker with nothing to do with the controller's own context: if possession cleared the
    // subsystem's mappings, this one would be lost and not added back.
    UInputMappingContext* Other = NewObject<UInputMappingContext>(Controller());
    Subsystem()->AddMappingContext(Other, 1);
    // Kept in a variable because Mosquito() goes through the player's current pawn, of which there
    // is none after UnPossess.
    AVimbelMosquitoPawn* Pawn = Mosquito();
    Controller()->UnPossess();
    Controller()->Possess(Pawn);
    EXPECT_TRUE(Subsystem()->HasMappingContext(Other)) << "the subsystem's mappings are not cleared a second time";
    EXPECT_TRUE(Subsystem()->HasMappingContext(Context()));
}

namespace
{
    // An empty world with the game's controller spawned by hand, so a test can set the
    // scene before BeginPlay and possess what it likes.
    class VimbelPlayerControllerSetupTest : public ::testing::Test
    {
    protected:
        // Called by the tests instead of SetUp, so they can first set the command line or choose
        // the input classes. It stops short of BeginPlay and possession, which are left to the
        // test. Subsystem() depends on the local player attached in the last step.
        void Start(bool bEnhancedInput = true)
        {
            Project = std::make_unique<FInputProject>(bEnhancedInput);
            Test = std::make_unique<FTestWorld>();
            Controller = Test->Spawn<AVimbelPlayerController>();
            ASSERT_NE(Controller, nullptr);
            Controller->SetPlayer(Test->GetGameInstance()->GetFirstGamePlayer());
        }
        // Also called by hand after each row of a table, and then once more by the test framework.
        // That does no harm: resetting an empty pointer does nothing, and the saved command line
        // is simply set again.
        void TearDown() override
        {
            Test.reset();
            Project.reset();
            FCommandLine::Set(*SavedCommandLine);
        }
        UEnhancedInputLocalPlayerSubsystem* Subsystem() const
        {
            return ULocalPlayer::GetSubsystem<UEnhancedInputLocalPlayerSubsystem>(Controller->GetLocalPlayer());
        }
        UInputMappingContext* Context() const
        {
            return FindObject<UInputMappingContext>(Controller, TEXT("IMC_Mosquito"));
        }
        UGameViewportClient* Viewport() const { return Test->GetEngine()->GameViewport; }
        FDevice Device() const { return FDevice{Controller->PlayerInput}; }

        // Initialised when the fixture is constructed, before a test can change the command line.
        FString SavedCommandLine = FCommandLine::Get();
        std::unique_ptr<FInputProject> Project;
        std::unique_ptr<FTestWorld> Test;
        // Belongs to the world, so it is of no use after TearDown until Start assigns a new one.
        AVimbelPlayerController* Controller = nullptr;
    };
} // namespace

TEST_F(VimbelPlayerControllerSetupTest, OnlyAStreamSessionUnlocksTheMouse)
{
    struct FCase
    {
        const TCHAR* CommandLine;
        EMouseLockMode Lock;
        const char* Why;
    };
    // The last row has both switches and keeps the lock, so the local switch wins over the one
    // that asks for a stream session.
    const FCase Cases[] = {
        {TEXT(""), EMouseLockMode::LockOnCapture, "a local game locks the mouse while captured"},
        {TEXT("-VimbelStreamSession"), EMouseLockMode::DoNotLock, "a stream session never locks it"},
        {TEXT("-PixelStreamingConnectionURL=ws://127.0.0.1:8888"), EMouseLockMode::DoNotLock,
         "a signalling address makes a stream session"},
        {TEXT("-VimbelNoStreamSession -VimbelStreamSession"), EMouseLockMode::LockOnCapture,
         "the local switch keeps the lock"},
    };
    for (const FCase& Case : Cases)
    {
        // The command line has to be in place before the controller exists and play begins.
        FCommandLine::Set(Case.CommandLine);
        Start();
        // Starting values that no row expects, so a correct result must come from the controller
        // at BeginPlay and cannot be left over.
        Viewport()->SetMouseLockMode(EMouseLockMode::LockAlways);
        Viewport()->SetMouseCaptureMode(EMouseCaptureMode::NoCapture);
        Controller->bShowMouseCursor = true;
        Test->BeginPlay();
        EXPECT_EQ(Viewport()->GetMouseLockMode(), Case.Lock) << Case.Why;
        EXPECT_EQ(Viewport()->GetMouseCaptureMode(), EMouseCaptureMode::CapturePermanently)
            << "the game-only input mode is applied: " << Case.Why;
        EXPECT_FALSE(Controller->bShowMouseCursor) << Case.Why;
        TearDown();
    }
}

TEST_F(VimbelPlayerControllerSetupTest, KeysHeldWhenTheContextArrivesWaitForTheirRelease)
{
    Start();
    APawn* Other = Test->Spawn<APawn>(FVector(0.0, 0.0, 100.0));
    // The order is the point: W goes down before possession adds the context. The later press
    // counts only because a release, with a frame to process it, comes in between.
    Device().Press(EKeys::W);
    Controller->Possess(Other);
    EXPECT_TRUE(Subsystem()->HasMappingContext(Context())) << "possessing adds the context before play begins";
    Test->BeginPlay();
    Test->Tick(3);
    EXPECT_FALSE(Controller->bHadInput) << "W was already down when the context came";

    Device().Release(EKeys::W);
    Test->Tick();
    Device().Press(EKeys::W);
    Test->Tick();
    EXPECT_TRUE(Controller->bHadInput) << "a pawn of another class still counts movement as play";

    Device().Release(EKeys::W);
    Test->Tick();
    // Cleared so that the flag seen next must come from the space bar and not from W.
    Controller->bHadInput = false;
    Device().Press(EKeys::SpaceBar);
    Test->Tick();
    EXPECT_TRUE(Controller->bHadInput) << "and the context action";
    Device().Press(EKeys::R);
    Test->Tick(2);
    EXPECT_EQ(Test->GetEngine()->GetLevelLoadCount(), 0) << "without the game's game mode R reloads nothing";
}

TEST_F(VimbelPlayerControllerSetupTest, WithoutAnEnhancedInputComponentNothingIsBound)
{
    // No input settings file is written, so the engine's own default input component is used, on
    // which the controller binds no handlers.
    Start(false);
    AVimbelMosquitoPawn* Mosquito = Test->Spawn<AVimbelMosquitoPawn>(FVector(0.0, 100.0, 150.0));
    Controller->Possess(Mosquito);
    Test->BeginPlay();
    ASSERT_NE(Context(), nullptr) << "the assets are built all the same";
    EXPECT_TRUE(Subsystem()->HasMappingContext(Context())) << "and the context added";
    // The context maps W all the same, but no handler is there to carry the value on, so neither
    // the pawn nor the flag changes.
    Device().Press(EKeys::W);
    Test->Tick(2);
    EXPECT_EQ(Mosquito->MoveInput, FVector2D::ZeroVector);
    EXPECT_FALSE(Controller->bHadInput);
}
