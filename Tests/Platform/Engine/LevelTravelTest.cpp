/*
 * Covers changing levels while the game runs and the reading of the map files behind it. OpenLevel
 * only records a request; the next tick loads the map, replaces the world and runs the new world's
 * first frame, while the game instance with its subsystems, timers and local player carries on.
 * Weak pointers taken before the tick show which objects of the old world are gone. The map tests
 * at the end work without the fixture: two write their own faulty project and watch the log, and
 * the last reads the repository's real map and configuration.
 */
#include "EngineTestTypes.h"
#include "EngineUtils.h"
#include "Engine/LocalPlayer.h"
#include "Kismet/GameplayStatics.h"
#include "Misc/ConfigCacheIni.h"
#include "TimerManager.h"
#include "../Core/LogCapture.h"
#include "../../Support/TestProjectDir.h"
#include "../../Support/TestWorld.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace
{
    const char* const TestMap = "GameMode=/Script/EngineTestTypes.TestGameMode\n"
                                "/Script/EngineTestTypes.TestActor Thing 0 0 0\n"
                                "/Script/Engine.PlayerStart Start 0 150 150 0 -90 0\n";

    int32 CountActors(UWorld* World)
    {
        int32 Count = 0;
        for (TActorIterator<ATestActor> It(World); It; ++It)
        {
            ++Count;
        }
        return Count;
    }

    struct FMapText
    {
        // Reads the file whole. A file that cannot be opened leaves Text empty, so the searches in
        // it fail instead of the read.
        explicit FMapText(const FString& Path)
        {
            std::ifstream File(Path.ToUtf8(), std::ios::binary);
            std::ostringstream Buffer;
            Buffer << File.rdbuf();
            Text = FString(Buffer.str().c_str());
        }
        FString Text;
    };

    class LevelTravelTest : public ::testing::Test
    {
    protected:
        FString PrepareMap()
        {
            RecordingTestEvents() = true;
            Project.Write("Content/Maps/Test.umap", TestMap);
            return TEXT("Test");
        }

        // Project comes first because PrepareMap, which runs while Test is being initialised,
        // writes the map into it.
        FTestProjectDir Project;
        FTestWorld Test{PrepareMap()};
    };

    TEST_F(LevelTravelTest, OpenLevelReloadsOnALaterTickWhileTheGameInstanceLivesOn)
    {
        UGameInstance* GameInstance = Test.GetGameInstance();
        UWorld* OldWorld = Test.GetWorld();
        // After the travel OldWorld dangles, so from then on only the weak pointer may be asked
        // about the old world.
        TWeakObjectPtr<UWorld> WeakOldWorld = OldWorld;
        TWeakObjectPtr<APawn> OldPawn = UGameplayStatics::GetPlayerPawn(OldWorld, 0);
        TWeakObjectPtr<AGameModeBase> OldGameMode = OldWorld->AuthorityGameMode.Get();
        ULocalPlayer* LocalPlayer = GameInstance->GetFirstGamePlayer();
        UTestAlwaysSubsystem* Subsystem = GameInstance->GetSubsystem<UTestAlwaysSubsystem>();
        ASSERT_NE(Subsystem, nullptr);
        Subsystem->Counter = 7;
        int32 TimerCalls = 0;
        FTimerHandle Handle;
        // The timer does not loop, so a final count of 1 shows that it fired and that the reload
        // did not set it off again.
        GameInstance->GetTimerManager().SetTimer(
            Handle, [&TimerCalls] { ++TimerCalls; }, 0.5f, false);
        Test.Tick(30);
        EXPECT_GT(OldWorld->GetTimeSeconds(), 0.4);

        // The pawn that serves as context belongs to the world being replaced. Travelling at once
        // would destroy the caller's own world in the middle of the call, so the request has to
        // wait for a tick.
        UGameplayStatics::OpenLevel(OldPawn.Get(), FName(TEXT("Test")), true, FString());
        EXPECT_EQ(Test.GetWorld(), OldWorld) << "OpenLevel only queues the travel";
        EXPECT_TRUE(OldPawn.IsValid());

        Test.Tick();
        UWorld* NewWorld = Test.GetWorld();
        ASSERT_NE(NewWorld, nullptr);
        EXPECT_FALSE(WeakOldWorld.IsValid()) << "the old world is gone (its memory may hold the new one)";
        EXPECT_FALSE(OldPawn.IsValid()) << "with its actors";
        EXPECT_FALSE(OldGameMode.IsValid());
        // The time is one frame exactly, although the old clock was past 0.4 s, so the travel
        // comes first in the tick and the new world then runs in the rest of it.
        EXPECT_FLOAT_EQ(static_cast<float>(NewWorld->GetTimeSeconds()), FTestWorld::FrameSeconds)
            << "the new world's clock started at 0 and ran one frame";
        EXPECT_EQ(CountActors(NewWorld), 1) << "the level's actors are fresh";
        APawn* NewPawn = UGameplayStatics::GetPlayerPawn(NewWorld, 0);
        ASSERT_NE(NewPawn, nullptr);
        EXPECT_NE(NewPawn, OldPawn.Get());

        EXPECT_EQ(Test.GetGameInstance(), GameInstance) << "the game instance lives across the reload";
        EXPECT_EQ(GameInstance->GetWorld(), NewWorld);
        EXPECT_EQ(GameInstance->GetSubsystem<UTestAlwaysSubsystem>(), Subsystem);
        EXPECT_EQ(Subsystem->Counter, 7) << "and its subsystems keep their state";
        EXPECT_EQ(GameInstance->GetFirstGamePlayer(), LocalPlayer);
        EXPECT_EQ(LocalPlayer->PlayerController, NewWorld->GetFirstPlayerController());

        Test.Tick(2);
        EXPECT_EQ(TimerCalls, 1) << "the game instance's timers run on across the reload";
    }

    TEST_F(LevelTravelTest, SeveralRequestsInOneFrameReloadOnce)
    {
        TWeakObjectPtr<UWorld> OldWorld = Test.GetWorld();
        UGameplayStatics::OpenLevel(OldWorld.Get(), FName(TEXT("Test")));
        UGameplayStatics::OpenLevel(OldWorld.Get(), FName(TEXT("Test")));
        Test.Tick();
        EXPECT_FALSE(OldWorld.IsValid());
        TWeakObjectPtr<UWorld> Reloaded = Test.GetWorld();
        // A second request still in the queue would replace the world again in this tick and clear
        // the weak pointer.
        Test.Tick();
        EXPECT_TRUE(Reloaded.IsValid()) << "nothing is left pending";
        EXPECT_EQ(Test.GetWorld(), Reloaded.Get());
    }

    TEST_F(LevelTravelTest, ALevelThatNoMapProvidesKeepsTheCurrentWorld)
    {
        UWorld* World = Test.GetWorld();
        FLogCapture Log;
        UGameplayStatics::OpenLevel(World, FName(TEXT("Nowhere")));
        // The map has to be resolved before the old world is torn down: a failed load leaves the
        // same world object with its actor.
        Test.Tick();
        EXPECT_EQ(Test.GetWorld(), World);
        EXPECT_TRUE(IsValid(World));
        EXPECT_TRUE(Log.Contains(TEXT("Nowhere")));
        EXPECT_EQ(CountActors(World), 1);
    }

    TEST(MapLoadTest, BadLinesAreLoggedWithFileAndLineAndSkipped)
    {
        FTestProjectDir Project;
        Project.Write("Content/Maps/Broken.umap", "# a comment\n"
                                                  "\n"
                                                  "/Script/EngineTestTypes.TestActor Good 1 2 3\n"
                                                  "/Script/EngineTestTypes.NoSuchActor Ghost 0 0 0\n"
                                                  "/Script/EngineTestTypes.TestActor Short 1 2\n"
                                                  "/Script/EngineTestTypes.TestActor Wordy one 2 3\n"
                                                  "/Script/Engine.Controller Abstract 0 0 0\n"
                                                  "/Script/EngineTestTypes.TestBoxComponent NotAnActor 0 0 0\n"
                                                  "/Script/EngineTestTypes.TestActor Turned 0 0 0 0 90 0 2 2 2\n");
        FLogCapture Log;
        FTestWorld Test(TEXT("Broken"));
        UWorld* World = Test.GetWorld();
        ASSERT_NE(World, nullptr);

        TArray<FString> Names;
        for (TActorIterator<ATestActor> It(World); It; ++It)
        {
            Names.Add(It->GetName());
        }
        EXPECT_EQ(Names, (TArray<FString>{TEXT("Good"), TEXT("Turned")}));
        for (const TCHAR* Where : {TEXT("Broken.umap:4"), TEXT("Broken.umap:5"), TEXT("Broken.umap:6"),
                                   TEXT("Broken.umap:7"), TEXT("Broken.umap:8")})
        {
            EXPECT_TRUE(Log.Contains(Where)) << FString(Where).ToUtf8() << " is reported";
        }
        AActor* Turned = nullptr;
        for (TActorIterator<ATestActor> It(World); It; ++It)
        {
            // Keeps the last actor visited, which is Turned because the actors come in file order,
            // as the list of names has shown.
            Turned = *It;
        }
        EXPECT_NEAR(Turned->GetActorRotation().Yaw, 90.0, 1e-9);
        EXPECT_TRUE(Turned->GetActorScale3D().Equals(FVector(2.0, 2.0, 2.0), 1e-9));
        EXPECT_TRUE(World->AuthorityGameMode) << "without an override or a default the game mode is AGameModeBase";
        EXPECT_EQ(World->AuthorityGameMode->GetClass(), AGameModeBase::StaticClass());
    }

    TEST(MapLoadTest, AMissingDefaultMapStartsAnEmptyLevelWithTheGameMode)
    {
        FTestProjectDir Project;
        Project.Write("Config/DefaultEngine.ini", "[/Script/EngineSettings.GameMapsSettings]\n"
                                                  "GameDefaultMap=/Game/Maps/Missing\n"
                                                  "GlobalDefaultGameMode=/Script/EngineTestTypes.TestGameMode\n");
        FLogCapture Log;
        FTestWorld Test;
        Test.GetEngine()->Start();
        UWorld* World = Test.GetWorld();
        ASSERT_NE(World, nullptr);
        EXPECT_TRUE(Log.Contains(TEXT("Missing")));
        EXPECT_TRUE(World->GetAuthGameMode<ATestGameMode>()) << "the configured default game mode runs";
        EXPECT_TRUE(World->HasBegunPlay());
        EXPECT_TRUE(UGameplayStatics::GetPlayerPawn(World, 0)) << "the player gets a pawn at the origin";
        Test.Tick(3);
    }

    TEST(MapLoadTest, TheRepositorysBedroomNamesTheGamesActors)
    {
        FTestProjectDir Empty;
        FPaths::SetProjectDir(FString(TEXT(VIMBEL_SOURCE_DIR)));
        FMapText Bedroom(FPaths::ProjectContentDir() + TEXT("Maps/Bedroom.umap"));
        // The trailing space ends the class name, so a longer name that begins the same way does
        // not match.
        EXPECT_TRUE(Bedroom.Text.Contains(TEXT("/Script/VimbelSimulator.VimbelRoom ")));
        EXPECT_TRUE(Bedroom.Text.Contains(TEXT("/Script/VimbelSimulator.VimbelSleeper ")));
        EXPECT_TRUE(Bedroom.Text.Contains(TEXT("/Script/Engine.PlayerStart PlayerStart 0 150 150")));
        FString DefaultMap;
        // /Game stands for the content folder, so the expected value names the very file read
        // above.
        EXPECT_TRUE(GConfig->GetString(TEXT("/Script/EngineSettings.GameMapsSettings"), TEXT("GameDefaultMap"),
                                       DefaultMap, GEngineIni));
        EXPECT_EQ(DefaultMap, FString(TEXT("/Game/Maps/Bedroom")));
    }
} // namespace
