/*
 * Runs the game mode in a loaded level and checks which classes it gives the player, when it calls
 * a match pristine or over, and how a restart reloads the level. The fixture writes a small map,
 * opens it and ticks once, so the tests start with a possessed mosquito. They steer pawn and
 * controller directly and then ask the game mode. A restart only takes effect on the next tick,
 * and it replaces the game mode together with pawn and controller.
 */
#include "VimbelGameMode.h"

#include "GameFramework/PlayerController.h"
#include "Kismet/GameplayStatics.h"
#include "TestProjectDir.h"
#include "TestWorld.h"
#include "VimbelHUD.h"
#include "VimbelMosquitoPawn.h"
#include "VimbelPlayerController.h"
#include "VimbelRoom.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>

namespace
{
    // The restart test deletes and rewrites this same file to make a reload fail.
    const char* const MapPath = "Content/Maps/Bedroom.umap";
    const char* const MapText = "GameMode=/Script/VimbelSimulator.VimbelGameMode\n"
                                "/Script/Engine.PlayerStart Start 0 100 150 0 -90 0\n";

    // The level as the game loads it: the game mode spawns and possesses the mosquito.
    class VimbelGameModeTest : public ::testing::Test
    {
    protected:
        // Also called by Reset(), so it has to work with the project directory already filled.
        void SetUp() override
        {
            Project.Write(MapPath, MapText);
            Test = std::make_unique<FTestWorld>(TEXT("Bedroom"));
            Test->Tick();
        }

        // A fresh load of the level, for tables whose rows each need their own.
        void Reset()
        {
            Test.reset();
            SetUp();
        }

        // This and the two getters below look the object up on each call, because a pointer kept
        // across a reload would be stale.
        AVimbelGameMode* GameMode() const { return Test->GetWorld()->GetAuthGameMode<AVimbelGameMode>(); }
        AVimbelMosquitoPawn* Mosquito() const
        {
            return Cast<AVimbelMosquitoPawn>(UGameplayStatics::GetPlayerPawn(Test->GetWorld(), 0));
        }
        AVimbelPlayerController* Controller() const
        {
            return Cast<AVimbelPlayerController>(UGameplayStatics::GetPlayerController(Test->GetWorld(), 0));
        }

        // Lands on the constant forearm point (the map has no sleeper).
        void Land()
        {
            // Starts 10 uu above the point at rest; the tick that follows lets the pawn take in
            // its new place before DoAction().
            Mosquito()->SetActorLocation(VimbelRoom::ForearmTarget + FVector(0.0, 0.0, 10.0));
            Mosquito()->Velocity = FVector::ZeroVector;
            Test->Tick();
            Mosquito()->DoAction();
            ASSERT_EQ(Mosquito()->GetMosquitoState(), EMosquitoState::Landed);
        }

        // Declared before Test, so it is destroyed after it and the directory outlives the world.
        FTestProjectDir Project;
        std::unique_ptr<FTestWorld> Test;
    };
} // namespace

TEST_F(VimbelGameModeTest, NamesThePlayersClasses)
{
    ASSERT_NE(GameMode(), nullptr) << "the map's game mode is the game's";
    EXPECT_EQ(GameMode()->DefaultPawnClass.Get(), AVimbelMosquitoPawn::StaticClass());
    EXPECT_EQ(GameMode()->HUDClass.Get(), AVimbelHUD::StaticClass());
    EXPECT_EQ(GameMode()->PlayerControllerClass.Get(), AVimbelPlayerController::StaticClass());
    EXPECT_TRUE(GameMode()->PrimaryActorTick.bCanEverTick);

    ASSERT_NE(Mosquito(), nullptr) << "the mosquito is player pawn 0";
    ASSERT_NE(Controller(), nullptr);
    EXPECT_EQ(Controller()->GetPawn(), Mosquito()) << "and possessed by the game's controller";
    EXPECT_NE(Controller()->GetHUD<AVimbelHUD>(), nullptr);
    EXPECT_TRUE(Mosquito()->GetActorLocation().Equals(FVector(0.0, 100.0, 150.0), 1.0)) << "at the player start";
}

// Each row changes a fresh level in one way and states both answers. The last two rows show that
// without a mosquito as player pawn 0 the match counts as pristine and not over.
TEST_F(VimbelGameModeTest, PristineUntilSomebodyPlays)
{
    struct FCase
    {
        const char* Name;
        std::function<void()> Arrange;
        bool bPristine;
        bool bOver;
    };
    // The lambdas capture the fixture, not a pawn, so each one finds the mosquito of the level
    // that Reset() has just loaded.
    const FCase Cases[] = {
        {"a fresh level", [] {}, true, false},
        {"after the player's first input", [this] { Controller()->bHadInput = true; }, false, false},
        {"landed without blood", [this] { Land(); }, false, false},
        {"flying again with blood",
         [this]
         {
             Land();
             Mosquito()->DoAction();
             // Six ticks of feeding take in some blood. After the escape the pawn is Flying again,
             // as in a fresh level, and the match must still not count as pristine.
             Test->Tick(6);
             Mosquito()->DoEscape();
             Test->Tick(30);
             ASSERT_EQ(Mosquito()->GetMosquitoState(), EMosquitoState::Flying);
         },
         false, false},
        {"escaping",
         [this]
         {
             Land();
             Mosquito()->DoEscape();
         },
         false, false},
        {"lost", [this] { Mosquito()->Kill(); }, false, true},
        {"no pawn",
         [this]
         {
             // Fetched before UnPossess(), since afterwards Mosquito() no longer finds the pawn
             // through the player.
             AVimbelMosquitoPawn* Pawn = Mosquito();
             Controller()->UnPossess();
             Pawn->Destroy();
         },
         true, false},
        {"player pawn 0 of another class",
         [this]
         {
             // The pawn is lost first, so the expected "not over" shows that a mosquito the player
             // has left is not consulted.
             Mosquito()->Kill();
             Controller()->UnPossess();
             Controller()->Possess(Test->Spawn<APawn>(FVector(0.0, 0.0, 100.0)));
         },
         true, false},
    };
    for (const FCase& Case : Cases)
    {
        Reset();
        Case.Arrange();
        EXPECT_EQ(GameMode()->IsMatchPristine(), Case.bPristine) << Case.Name;
        EXPECT_EQ(GameMode()->IsMatchOver(), Case.bOver) << Case.Name;
    }
}

TEST_F(VimbelGameModeTest, WinningEndsTheMatch)
{
    Land();
    Mosquito()->DoAction();
    // 240 ticks, about four seconds of feeding, come before the escape to the window.
    Test->Tick(60 * 4);
    Mosquito()->DoEscape();
    Mosquito()->SetActorLocation(VimbelRoom::WindowExitLocation);
    // Moving the pawn to the exit decides nothing yet; the tick below turns escaping into won.
    EXPECT_FALSE(GameMode()->IsMatchOver()) << "escaping is not over";
    Test->Tick();
    ASSERT_EQ(Mosquito()->GetMosquitoState(), EMosquitoState::Won);
    EXPECT_TRUE(GameMode()->IsMatchOver());
}

TEST_F(VimbelGameModeTest, RestartReopensTheLevelOncePerGameMode)
{
    // Weak pointers turn invalid when their object is destroyed, which is how this test tells a
    // reloaded level from a kept one.
    const TWeakObjectPtr<AVimbelGameMode> First = GameMode();
    Controller()->bHadInput = true;
    First->RequestRestart();
    First->RequestRestart();
    EXPECT_TRUE(Test->GetEngine()->HasPendingTravel()) << "the reload waits for the next engine frame";
    EXPECT_TRUE(First.IsValid());

    Test->Tick();
    EXPECT_FALSE(First.IsValid()) << "the level is loaded anew, with a new game mode";
    const TWeakObjectPtr<AVimbelGameMode> Second = GameMode();
    ASSERT_TRUE(Second.IsValid());
    EXPECT_TRUE(Second->IsMatchPristine()) << "and a fresh controller and mosquito";
    // Gives a second reload, had one been queued, time to replace this game mode.
    Test->Tick(3);
    EXPECT_TRUE(Second.IsValid()) << "two requests in one frame reload once";

    Second->RequestRestart();
    Test->Tick();
    EXPECT_FALSE(Second.IsValid()) << "the new game mode accepts one request again";

    // With the file gone the next reload fails, so the game mode that asked for it survives its
    // own request.
    std::filesystem::remove(std::filesystem::path(Project.Root) / MapPath);
    const TWeakObjectPtr<AVimbelGameMode> Third = GameMode();
    Third->RequestRestart();
    Test->Tick();
    ASSERT_TRUE(Third.IsValid()) << "a map that cannot be read keeps the level";

    // The map can be read again, so only the request already spent explains why no travel is
    // pending.
    Project.Write(MapPath, MapText);
    Third->RequestRestart();
    EXPECT_FALSE(Test->GetEngine()->HasPendingTravel()) << "a game mode asks only once, even if nothing came of it";
}
