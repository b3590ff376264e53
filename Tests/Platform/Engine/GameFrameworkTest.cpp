/*
 * Loads a small map through a test world and checks what the engine has set up by then: actors,
 * game mode, player controller, pawn, HUD and viewport. The fixture writes the map file and then
 * builds the world from it, so a test body starts after loading and the start of play are over.
 * The test types add their calls to a shared event list, and the ordering tests compare positions
 * in that list. The other tests reach the same objects by different routes, such as the world, the
 * controller and the gameplay helpers, and expect the answers to agree.
 */
#include "EngineTestTypes.h"
#include "EngineUtils.h"
#include "Engine/GameViewportClient.h"
#include "Engine/LocalPlayer.h"
#include "GameFramework/PlayerStart.h"
#include "Kismet/GameplayStatics.h"
#include "../../Support/TestProjectDir.h"
#include "../../Support/TestWorld.h"

#include <gtest/gtest.h>

namespace
{
    // An actor line holds a class path, a name and the location, optionally followed by the
    // rotation as pitch, yaw and roll. The start is therefore at (0, 150, 150) with a yaw of -90,
    // the numbers that the pawn test expects.
    const char* const TestMap = "GameMode=/Script/EngineTestTypes.TestGameMode\n"
                                "/Script/EngineTestTypes.TestActor Thing 0 0 0\n"
                                "/Script/Engine.PlayerStart Start 0 150 150 0 -90 0\n";

    // Gives the first event that ends with the suffix, or INDEX_NONE. That is -1 and sorts before
    // every real index, so a comparison alone can pass for an event that did not happen.
    int32 IndexOfEvent(const TCHAR* Suffix)
    {
        return TestEvents().IndexOfByPredicate([Suffix](const FString& Event) { return Event.EndsWith(Suffix); });
    }

    // The level "Test": a test actor, a player start and the test game mode.
    class GameFrameworkTest : public ::testing::Test
    {
    protected:
        FString PrepareMap()
        {
            // Recording must be on, with older events cleared, before the world loads; otherwise
            // the load would go unrecorded or an earlier test's events would be found first.
            TestEvents().Reset();
            RecordingTestEvents() = true;
            Project.Write("Content/Maps/Test.umap", TestMap);
            return TEXT("Test");
        }

        // Members are built in the order they are declared. PrepareMap runs as the initialiser of
        // Test and writes through Project, so Project must stay first.
        FTestProjectDir Project;
        FTestWorld Test{PrepareMap()};
    };

    TEST_F(GameFrameworkTest, LoadingAMapFollowsTheEnginesOrder)
    {
        const int32 ActorBuilt = IndexOfEvent(TEXT("Thing.PostInitializeComponents"));
        const int32 InitGame = IndexOfEvent(TEXT(".InitGame"));
        const int32 PawnPossessed = IndexOfEvent(TEXT(".PossessedBy"));
        const int32 ControllerPossessed = IndexOfEvent(TEXT(".OnPossess"));
        const int32 StartPlay = IndexOfEvent(TEXT(".StartPlay"));
        const int32 ActorBegun = IndexOfEvent(TEXT("Thing.BeginPlay"));
        // This one check covers the chain below: with ActorBuilt at 0 or more, each later index
        // has to be larger still, so none of them can be INDEX_NONE.
        ASSERT_NE(ActorBuilt, INDEX_NONE);
        EXPECT_LT(ActorBuilt, InitGame) << "map actors are spawned before the game mode starts";
        EXPECT_LT(InitGame, PawnPossessed) << "the player joins after InitGame";
        EXPECT_LT(PawnPossessed, ControllerPossessed) << "the pawn knows its controller in OnPossess";
        EXPECT_LT(ControllerPossessed, StartPlay) << "the pawn is possessed before play starts";
        EXPECT_LT(StartPlay, ActorBegun) << "StartPlay begins play";
        EXPECT_NE(IndexOfEvent(TEXT(".BeginPlay")), INDEX_NONE);
        EXPECT_TRUE(Test.GetWorld()->HasBegunPlay());
    }

    TEST_F(GameFrameworkTest, TheDefaultPawnIsSpawnedAtThePlayerStartAndPossessed)
    {
        UWorld* World = Test.GetWorld();
        APlayerController* PC = UGameplayStatics::GetPlayerController(World, 0);
        APawn* Pawn = UGameplayStatics::GetPlayerPawn(World, 0);
        ASSERT_NE(PC, nullptr);
        ASSERT_NE(Pawn, nullptr);
        EXPECT_TRUE(PC->IsA<ATestPlayerController>());
        EXPECT_TRUE(Pawn->IsA<ATestPawn>());
        EXPECT_EQ(PC->GetPawn(), Pawn);
        EXPECT_EQ(Pawn->GetController(), PC);
        EXPECT_TRUE(Pawn->IsLocallyControlled());
        EXPECT_TRUE(Pawn->GetActorLocation().Equals(FVector(0.0, 150.0, 150.0), 1e-9));
        EXPECT_NEAR(Pawn->GetActorRotation().Yaw, -90.0, 1e-9) << "the pawn faces the way the start does";
        EXPECT_NEAR(PC->GetControlRotation().Yaw, -90.0, 1e-9);

        EXPECT_EQ(UGameplayStatics::GetPlayerController(World, 1), nullptr);
        EXPECT_EQ(UGameplayStatics::GetPlayerPawn(World, 1), nullptr);
        EXPECT_EQ(UGameplayStatics::GetPlayerControllerID(PC), 0);
        EXPECT_EQ(PC->GetLocalPlayer(), Test.GetGameInstance()->GetFirstGamePlayer());
        EXPECT_EQ(Test.GetGameInstance()->GetFirstLocalPlayerController(), PC);
        EXPECT_EQ(World->GetFirstPlayerController(), PC);
        EXPECT_EQ(UGameplayStatics::GetPlayerPawn(nullptr, 0), nullptr) << "no context, no pawn";
    }

    TEST_F(GameFrameworkTest, TheGameModeAndHUDAreTheMapsClasses)
    {
        UWorld* World = Test.GetWorld();
        AGameModeBase* GameMode = UGameplayStatics::GetGameMode(World);
        ASSERT_NE(GameMode, nullptr);
        EXPECT_TRUE(GameMode->IsA<ATestGameMode>());
        EXPECT_EQ(World->AuthorityGameMode, GameMode);
        EXPECT_EQ(World->GetAuthGameMode<ATestGameMode>(), GameMode);
        EXPECT_EQ(UGameplayStatics::GetGameInstance(GameMode), Test.GetGameInstance());

        APlayerController* PC = World->GetFirstPlayerController();
        ATestHUD* HUD = PC->GetHUD<ATestHUD>();
        ASSERT_NE(HUD, nullptr);
        EXPECT_EQ(HUD->GetOwningPlayerController(), PC);
        EXPECT_EQ(HUD->GetOwningPawn(), PC->GetPawn());

        Test.GetEngine()->SetCanvasSize(640, 480);
        Test.Tick(3);
        // The exact count also catches a draw before these three ticks or a second one within a
        // frame.
        EXPECT_EQ(HUD->DrawCount, 3) << "the HUD draws once per frame";
        EXPECT_EQ(HUD->CanvasWidth, 640) << "on the engine's canvas, at its size";
        EXPECT_EQ(HUD->Canvas, nullptr) << "the canvas is set only while the HUD draws";
        Test.GetEngine()->SetCanvas(nullptr);
        Test.Tick(2);
        EXPECT_EQ(HUD->DrawCount, 3) << "without a canvas the HUD does not draw";
        EXPECT_EQ(UGameplayStatics::GetCurrentLevelName(GameMode, true), FString(TEXT("Test")));
    }

    TEST_F(GameFrameworkTest, PlayerControllersTickBeforeOtherActors)
    {
        // Drops the events of loading, so that the order found below is that of a single frame.
        TestEvents().Reset();
        Test.Tick();
        // The suffix alone would also match the ticks of other actors, so the controller is picked
        // by the start of its name as well.
        const int32 ControllerTick = TestEvents().IndexOfByPredicate(
            [](const FString& Event)
            { return Event.StartsWith(TEXT("TestPlayerController")) && Event.EndsWith(TEXT(".Tick")); });
        const int32 ActorTick = IndexOfEvent(TEXT("Thing.Tick"));
        ASSERT_NE(ActorTick, INDEX_NONE);
        ASSERT_NE(ControllerTick, INDEX_NONE);
        EXPECT_LT(ControllerTick, ActorTick) << "the controller was spawned later but ticks first";
    }

    TEST_F(GameFrameworkTest, InputModesSetTheViewportsMouseLock)
    {
        APlayerController* PC = Test.GetWorld()->GetFirstPlayerController();
        UGameViewportClient* Viewport = Test.GetWorld()->GetGameViewport();
        ASSERT_NE(Viewport, nullptr);

        // The three modes ask for different mouse locks, so each expectation shows that its own
        // call took effect and nothing was left over from the one before.
        PC->SetInputMode(FInputModeUIOnly());
        EXPECT_EQ(Viewport->GetMouseLockMode(), EMouseLockMode::LockInFullscreen);
        EXPECT_EQ(Viewport->GetMouseCaptureMode(), EMouseCaptureMode::NoCapture);
        PC->SetInputMode(FInputModeGameAndUI());
        EXPECT_EQ(Viewport->GetMouseLockMode(), EMouseLockMode::DoNotLock);
        PC->SetInputMode(FInputModeGameOnly());
        EXPECT_EQ(Viewport->GetMouseLockMode(), EMouseLockMode::LockOnCapture);
        EXPECT_EQ(Viewport->GetMouseCaptureMode(), EMouseCaptureMode::CapturePermanently);

        Viewport->SetMouseLockMode(EMouseLockMode::DoNotLock);
        EXPECT_EQ(Viewport->GetMouseLockMode(), EMouseLockMode::DoNotLock);
    }

    TEST_F(GameFrameworkTest, MousePositionIsReportedOnlyOverTheViewport)
    {
        APlayerController* PC = Test.GetWorld()->GetFirstPlayerController();
        UGameViewportClient* Viewport = Test.GetEngine()->GameViewport;
        Test.GetEngine()->SetCanvasSize(800, 600);
        // No position in the viewport is negative, so -1 shows whether a failed query wrote to the
        // outputs.
        float X = -1.0f;
        float Y = -1.0f;
        EXPECT_FALSE(PC->GetMousePosition(X, Y)) << "no cursor yet";
        EXPECT_EQ(X, -1.0f) << "the outputs are left alone";

        Viewport->SetMousePosition(FVector2D(120.0, 80.0));
        EXPECT_TRUE(PC->GetMousePosition(X, Y));
        EXPECT_EQ(X, 120.0f);
        EXPECT_EQ(Y, 80.0f);

        // The canvas is 800 wide, so x = 900 lies beyond its right edge although y = 80 is still
        // within the height of 600.
        Viewport->SetMousePosition(FVector2D(900.0, 80.0));
        EXPECT_FALSE(PC->GetMousePosition(X, Y)) << "a cursor outside the viewport has no position";
        int32 SizeX = 0;
        int32 SizeY = 0;
        PC->GetViewportSize(SizeX, SizeY);
        EXPECT_EQ(SizeX, 800);
        EXPECT_EQ(SizeY, 600);
    }

    TEST_F(GameFrameworkTest, PossessingAnotherPawnReleasesTheFirst)
    {
        APlayerController* PC = Test.GetWorld()->GetFirstPlayerController();
        APawn* First = PC->GetPawn();
        ATestPawn* Second = Test.Spawn<ATestPawn>(FVector(0.0, 0.0, 300.0));
        PC->Possess(Second);
        EXPECT_EQ(PC->GetPawn(), Second);
        EXPECT_EQ(Second->GetController(), PC);
        EXPECT_EQ(First->GetController(), nullptr);
        EXPECT_EQ(UGameplayStatics::GetPlayerPawn(Test.GetWorld(), 0), Second);

        // The first pawn was released but not destroyed, yet the controller does not fall back to
        // it.
        Second->Destroy();
        EXPECT_EQ(PC->GetPawn(), nullptr) << "a destroyed pawn leaves its controller";
        EXPECT_EQ(UGameplayStatics::GetPlayerPawn(Test.GetWorld(), 0), nullptr);
    }

    TEST_F(GameFrameworkTest, AutoPossessPlayerTakesThatPlayersController)
    {
        APlayerController* PC = Test.GetWorld()->GetFirstPlayerController();
        APawn* Previous = PC->GetPawn();
        ATestPawn* Plain = Test.Spawn<ATestPawn>(FVector(0.0, 0.0, 300.0));
        EXPECT_EQ(Plain->GetController(), nullptr) << "possession is off by default";

        ATestAutoPossessPawn* Eager = Test.Spawn<ATestAutoPossessPawn>(FVector(0.0, 0.0, 400.0));
        // No tick lies between the spawn and this check: play has already begun, so the new pawn
        // begins play while it is being spawned.
        EXPECT_EQ(Eager->GetController(), PC) << "player 0's controller takes it as it begins play";
        EXPECT_EQ(Previous->GetController(), nullptr);
    }
} // namespace
