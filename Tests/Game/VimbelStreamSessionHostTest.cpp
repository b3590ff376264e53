#include "VimbelStreamSession.h"

#include "Engine/GameInstance.h"
#include "Kismet/GameplayStatics.h"
#include "Misc/CommandLine.h"
#include "Misc/CoreGlobals.h"
#include "Misc/OutputDevice.h"
#include "Modules/ModuleManager.h"
#include "PixelStreaming2Delegates.h"
#include "PixelStreaming2StandIn.h"
#include "TestProjectDir.h"
#include "TestWorld.h"
#include "VimbelGameMode.h"
#include "VimbelPlayerController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

namespace
{
    const char* const VimbelMap = "GameMode=/Script/VimbelSimulator.VimbelGameMode\n"
                                  "/Script/Engine.PlayerStart Start 0 100 150 0 -90 0\n";
    // Differs from the map above only in its game mode, so a test on it isolates what the host
    // does when the game mode is not AVimbelGameMode.
    const char* const OtherMap = "GameMode=/Script/Engine.GameModeBase\n"
                                 "/Script/Engine.PlayerStart Start 0 100 150 0 -90 0\n";

    // Rounds to the nearest frame, because the float quotient can land just under a whole number
    // and a plain cast would lose a frame. With a frame of 1/60 s, for example, 1.5 s gives 90.
    int32 Frames(float Seconds)
    {
        return static_cast<int32>(std::lround(Seconds / FTestWorld::FrameSeconds));
    }

    // The game as it starts in a stream session: plug-in loaded, the level loaded with the
    // game instance's host, peers raised through the plug-in's own queue.
    class VimbelStreamSessionHostTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            // Copied into an FString because Start overwrites the process-wide command line, and
            // TearDown has to put this text back for later tests.
            SavedCommandLine = FCommandLine::Get();
            ResetEngineExitRequest();
            FModuleManager::Get().LoadModule(TEXT("PixelStreaming2"));
        }

        void TearDown() override
        {
            // The world goes first, so the host is destroyed while the plug-in module it may have
            // subscribed to is still loaded.
            Test.reset();
            FModuleManager::Get().UnloadModule(TEXT("PixelStreaming2"));
            FCommandLine::Set(*SavedCommandLine);
            ResetEngineExitRequest();
        }

        // Can be called several times in one test, each call giving a new world and host. The
        // reload and flush baselines are renewed, but the exit request count is not: only SetUp
        // and TearDown reset it.
        void Start(const TCHAR* CommandLine, const char* MapText = VimbelMap)
        {
            // Without this, the assignment below would build the new world while the old one was
            // still alive, because make_unique runs before the old pointer is released.
            Test.reset();
            FCommandLine::Set(CommandLine);
            Project.Write("Content/Maps/Bedroom.umap", MapText);
            Test = std::make_unique<FTestWorld>(TEXT("Bedroom"));
            Test->Tick();
            // Taken after the first tick, so that loading the map does not count as a reload and
            // start-up flushes are left out.
            FlushesAtStart = GLog->GetFlushCount();
            LoadsAtStart = Test->GetEngine()->GetLevelLoadCount();
        }

        // Looks the host up afresh on each call and returns null when the session has none. Needs
        // a prior Start, as Test is empty until then.
        UVimbelStreamSessionSubsystem* Host() const
        {
            return Test->GetGameInstance()->GetSubsystem<UVimbelStreamSessionSubsystem>();
        }
        // Sets the input flag on the first player's controller, which is enough for the match to
        // count as played. The flag belongs to the current level's controller, so a reload leaves
        // a pristine match again.
        void Play() const
        {
            AVimbelPlayerController* Controller =
                Cast<AVimbelPlayerController>(UGameplayStatics::GetPlayerController(Test->GetWorld(), 0));
            // A fatal assertion in a helper returns from the helper only; the calling test carries
            // on.
            ASSERT_NE(Controller, nullptr);
            Controller->bHadInput = true;
        }
        // The tick lets the queued event reach the host, so callers can check its state straight
        // away. It also uses up one frame, which is why the timing tests leave a margin of a few
        // frames.
        void Join(const TCHAR* Id) const
        {
            ASSERT_TRUE(FPixelStreaming2StandIn::SimulatePeerJoined(Id));
            Test->Tick();
        }
        void Leave(const TCHAR* Id) const
        {
            ASSERT_TRUE(FPixelStreaming2StandIn::SimulatePeerLeft(Id));
            Test->Tick();
        }
        // Counts level loads since the last Start, so 0 means that the level has stayed open.
        int32 Reloads() const { return Test->GetEngine()->GetLevelLoadCount() - LoadsAtStart; }
        int32 Flushes() const { return GLog->GetFlushCount() - FlushesAtStart; }

        FString SavedCommandLine;
        FTestProjectDir Project;
        std::unique_ptr<FTestWorld> Test;
        int32 FlushesAtStart = 0;
        int32 LoadsAtStart = 0;
    };
}

TEST_F(VimbelStreamSessionHostTest, ExistsOnlyInAStreamSession)
{
    Start(TEXT(""));
    EXPECT_EQ(Host(), nullptr) << "a local game has no host";
    Join(TEXT("p1"));
    Play();
    FPixelStreaming2StandIn::SimulatePeerLeft(TEXT("p1"));
    // 3 s is longer than both default delays, 1.5 s for the reset and 2 s for the exit, so a
    // running timer would have fired by now.
    Test->Tick(Frames(3.0f));
    EXPECT_EQ(GetEngineExitRequestCount(), 0) << "without a host nobody ends the process";
    EXPECT_EQ(Reloads(), 0);

    Start(TEXT("-VimbelStreamSession -VimbelNoStreamSession"));
    EXPECT_EQ(Host(), nullptr) << "the local switch wins";
    Start(TEXT("-PixelStreamingConnectionURL="));
    EXPECT_EQ(Host(), nullptr) << "an empty signalling address is no stream session";
}

TEST_F(VimbelStreamSessionHostTest, DelaysAreReadAndBounded)
{
    struct FCase
    {
        const TCHAR* CommandLine;
        float ExitDelay;
        float ResetDelay;
        const char* Why;
    };
    const FCase Cases[] = {
        {TEXT("-VimbelStreamSession"), 2.0f, 1.5f, "without the keys the defaults stand"},
        {TEXT("-VimbelStreamSession -VimbelStreamExitDelay=0"), 0.1f, 1.5f, "0 is raised to the lower bound"},
        {TEXT("-VimbelStreamSession -VimbelStreamExitDelay=-5"), 0.1f, 1.5f, "a negative delay is the lower bound"},
        {TEXT("-VimbelStreamSession -VimbelStreamExitDelay=soon"), 0.1f, 1.5f,
         "a value that is no number parses as 0 and becomes the lower bound"},
        {TEXT("-VimbelStreamSession -VimbelStreamExitDelay=1000"), 60.0f, 1.5f, "1000 s is cut to 60"},
        {TEXT("-VimbelStreamSession -VimbelStreamResetDelay=45"), 2.0f, 30.0f, "45 s of reset delay is cut to 30"},
        {TEXT("-VimbelStreamSession -VimbelStreamExitDelay=nan -VimbelStreamResetDelay=nan"), 60.0f, 30.0f,
         "not-a-number comes out as the upper bound"},
        {TEXT("-VimbelStreamSession -VimbelStreamExitDelay=7.5 -VimbelStreamResetDelay=0.25"), 7.5f, 0.25f,
         "values inside the bounds are kept"},
    };
    // The delays are read at start-up, so each case needs its own Start; Why names the failing
    // case in the output.
    for (const FCase& Case : Cases)
    {
        Start(Case.CommandLine);
        ASSERT_NE(Host(), nullptr) << Case.Why;
        EXPECT_FLOAT_EQ(Host()->GetExitDelay(), Case.ExitDelay) << Case.Why;
        EXPECT_FLOAT_EQ(Host()->GetResetDelay(), Case.ResetDelay) << Case.Why;
    }
}

TEST_F(VimbelStreamSessionHostTest, FirstPeerInAPristineLevelChangesNothing)
{
    Start(TEXT("-VimbelStreamSession"));
    Join(TEXT("p1"));
    EXPECT_EQ(Host()->GetConnectionCount(), 1);
    EXPECT_FALSE(Host()->IsResetPending()) << "an unplayed level is shown as it is";
    Test->Tick(Frames(3.0f));
    EXPECT_EQ(Reloads(), 0);
    EXPECT_EQ(GetEngineExitRequestCount(), 0);
}

TEST_F(VimbelStreamSessionHostTest, PeerJoiningAPlayedMatchResetsItAfterTheDelay)
{
    Start(TEXT("-VimbelStreamSession"));
    Join(TEXT("p1"));
    Play();
    Join(TEXT("p2"));
    EXPECT_EQ(Host()->GetConnectionCount(), 2);
    EXPECT_TRUE(Host()->IsResetPending());
    // Together with the next tick this brackets the deadline: three frames short of it, then three
    // frames past it. At 1/60 s a frame, that means looking after 87 and after 93 frames.
    Test->Tick(Frames(1.5f) - 3);
    EXPECT_EQ(Reloads(), 0) << "no reset before the 1.5 s delay";
    Test->Tick(6);
    EXPECT_EQ(Reloads(), 1) << "the level reopens through RequestRestart once the delay is over";
    // Fetched only after the reload, since the reopened level has a new game mode and an earlier
    // pointer would be stale.
    AVimbelGameMode* GameMode = Test->GetWorld()->GetAuthGameMode<AVimbelGameMode>();
    ASSERT_NE(GameMode, nullptr);
    EXPECT_TRUE(GameMode->IsMatchPristine()) << "the reopened level is pristine";
    EXPECT_EQ(Host()->GetConnectionCount(), 2) << "the host outlives the reload";

    Join(TEXT("p3"));
    EXPECT_FALSE(Host()->IsResetPending()) << "a peer joining the fresh level resets nothing";
}

TEST_F(VimbelStreamSessionHostTest, TwoJoinsASecondApartGiveOneResetAfterTheSecond)
{
    Start(TEXT("-VimbelStreamSession"));
    Play();
    Join(TEXT("p1"));
    Test->Tick(Frames(1.0f));
    Join(TEXT("p2"));
    // Had the first join's timer kept running, the reset would have come about 0.5 s after the
    // second join, well before this check.
    Test->Tick(Frames(1.5f) - 3);
    EXPECT_EQ(Reloads(), 0) << "the second join restarted the delay";
    Test->Tick(6);
    EXPECT_EQ(Reloads(), 1) << "one reset, 1.5 s after the second join";
    Test->Tick(Frames(2.0f));
    EXPECT_EQ(Reloads(), 1) << "and no second one";
}

TEST_F(VimbelStreamSessionHostTest, AllLeavingBeforeTheResetDropsItAndExitsAtOnce)
{
    Start(TEXT("-VimbelStreamSession"));
    Play();
    Join(TEXT("p1"));
    ASSERT_TRUE(Host()->IsResetPending());
    Leave(TEXT("p1"));
    EXPECT_FALSE(Host()->IsResetPending()) << "the reset is dropped";
    EXPECT_TRUE(Host()->IsExitRequested()) << "a played level ends the process at once";
    EXPECT_EQ(GetEngineExitRequestCount(), 1);
    EXPECT_EQ(Flushes(), 1) << "the log is flushed before the exit request";
    // Runs past the 1.5 s reset delay, so a reset timer that was still alive would show up as a
    // reload.
    Test->Tick(Frames(2.0f));
    EXPECT_EQ(Reloads(), 0);
}

TEST_F(VimbelStreamSessionHostTest, OnlyPeerLeavingAPlayedLevelExitsInTheSameStep)
{
    Start(TEXT("-VimbelStreamSession"));
    Join(TEXT("p1"));
    Play();
    // Leave ticks a single frame, so an exit request seen right after it cannot have waited for
    // the 2 s delay.
    Leave(TEXT("p1"));
    EXPECT_EQ(Host()->GetConnectionCount(), 0);
    EXPECT_EQ(GetEngineExitRequestCount(), 1) << "no grace delay after a played level";
    EXPECT_FALSE(Host()->IsExitPending());
}

TEST_F(VimbelStreamSessionHostTest, LeavingAnUnplayedLevelExitsAfterTheDelayUnlessAPeerReturns)
{
    Start(TEXT("-VimbelStreamSession"));
    Join(TEXT("p1"));
    Leave(TEXT("p1"));
    EXPECT_TRUE(Host()->IsExitPending());
    Test->Tick(Frames(2.0f) - 3);
    EXPECT_EQ(GetEngineExitRequestCount(), 0) << "still within the 2 s grace delay";
    Join(TEXT("p2"));
    EXPECT_FALSE(Host()->IsExitPending()) << "a peer within the grace delay cancels the exit";
    // The cancelled timer had only a few frames left, so 3 s would expose it if it were still
    // running.
    Test->Tick(Frames(3.0f));
    EXPECT_EQ(GetEngineExitRequestCount(), 0);

    Leave(TEXT("p2"));
    Test->Tick(Frames(2.0f) + 3);
    EXPECT_EQ(GetEngineExitRequestCount(), 1) << "the grace delay ran out with nobody connected";
    EXPECT_EQ(Flushes(), 1);
}

TEST_F(VimbelStreamSessionHostTest, ClosedConnectionNeverCountsBelowZero)
{
    Start(TEXT("-VimbelStreamSession"));
    UPixelStreaming2Delegates* Delegates = UPixelStreaming2Delegates::Get();
    ASSERT_NE(Delegates, nullptr);
    Delegates->OnClosedConnectionNative.Broadcast(TEXT("DefaultStreamer"), TEXT("ghost"));
    EXPECT_EQ(Host()->GetConnectionCount(), 0);
    EXPECT_FALSE(Host()->IsExitPending()) << "a closed connection alone touches no timer";
    Join(TEXT("p1"));
    // Also catches a hidden negative count: from -1 this join would give 0 instead of 1.
    EXPECT_EQ(Host()->GetConnectionCount(), 1);
}

TEST_F(VimbelStreamSessionHostTest, GameModeOfAnotherClassNeverResetsAndExitsAfterTheDelay)
{
    Start(TEXT("-VimbelStreamSession"), OtherMap);
    ASSERT_EQ(Test->GetWorld()->GetAuthGameMode<AVimbelGameMode>(), nullptr);
    Join(TEXT("p1"));
    Join(TEXT("p2"));
    EXPECT_FALSE(Host()->IsResetPending()) << "only the game's own game mode knows whether a match was played";
    Leave(TEXT("p1"));
    Leave(TEXT("p2"));
    // Both peers have gone, yet nothing has been requested, because a match that cannot be judged
    // as played gets the grace delay.
    EXPECT_EQ(GetEngineExitRequestCount(), 0) << "never an immediate exit";
    Test->Tick(Frames(2.0f) + 3);
    EXPECT_EQ(GetEngineExitRequestCount(), 1);
    EXPECT_EQ(Reloads(), 0);
}

TEST_F(VimbelStreamSessionHostTest, TwoAllClosedEventsGiveOneFlushAndOneExit)
{
    Start(TEXT("-VimbelStreamSession"));
    Play();
    UPixelStreaming2Delegates* Delegates = UPixelStreaming2Delegates::Get();
    ASSERT_NE(Delegates, nullptr);
    Delegates->OnAllConnectionsClosedNative.Broadcast(TEXT("DefaultStreamer"));
    Delegates->OnAllConnectionsClosedNative.Broadcast(TEXT("DefaultStreamer"));
    EXPECT_EQ(GetEngineExitRequestCount(), 1);
    EXPECT_EQ(Flushes(), 1);

    Join(TEXT("late"));
    EXPECT_EQ(Host()->GetConnectionCount(), 1) << "after the exit request the count still moves";
    Test->Tick(Frames(2.0f));
    EXPECT_EQ(Reloads(), 0) << "but no reset follows the exit request";
}

TEST_F(VimbelStreamSessionHostTest, WithoutThePlugInModuleNothingHappens)
{
    // Has to come before Start, because the host looks for the plug-in only while it starts up.
    FModuleManager::Get().UnloadModule(TEXT("PixelStreaming2"));
    ASSERT_EQ(UPixelStreaming2Delegates::Get(), nullptr);
    Start(TEXT("-VimbelStreamSession -VimbelStreamExitDelay=1000"));
    ASSERT_NE(Host(), nullptr) << "the host exists without the plug-in";
    EXPECT_FLOAT_EQ(Host()->GetExitDelay(), 60.0f) << "and still bounds its delays";
    EXPECT_FALSE(FPixelStreaming2StandIn::SimulatePeerJoined(TEXT("p1"))) << "no module, no peers";
    Play();
    Test->Tick(Frames(3.0f));
    EXPECT_EQ(Host()->GetConnectionCount(), 0);
    EXPECT_EQ(GetEngineExitRequestCount(), 0);

    FModuleManager::Get().LoadModule(TEXT("PixelStreaming2"));
    ASSERT_TRUE(FPixelStreaming2StandIn::SimulatePeerJoined(TEXT("p1")));
    Test->Tick();
    EXPECT_EQ(Host()->GetConnectionCount(), 0) << "a host that found no plug-in at start-up stays unsubscribed";
}

TEST_F(VimbelStreamSessionHostTest, ThousandPeersInRandomOrderLeaveNothingBehind)
{
    Start(TEXT("-VimbelStreamSession"));
    Play();
    constexpr int32 PeerCount = 1000;
    // Every peer joins before it leaves; the order across peers is random, with strays mixed in.
    std::vector<int32> Order;
    for (int32 Peer = 0; Peer < PeerCount; ++Peer)
    {
        Order.push_back(Peer);
        Order.push_back(Peer);
    }
    // A fixed seed makes a failure repeatable with the same standard library; shuffle and
    // uniform_int_distribution may give other sequences elsewhere.
    std::mt19937 Random(20240611);
    std::shuffle(Order.begin(), Order.end(), Random);
    // Records that a peer has ever joined and is never cleared. Each number is in Order twice, so
    // its first appearance joins and its second leaves, whatever the shuffle did.
    std::vector<bool> bJoined(PeerCount, false);
    size_t Next = 0;
    int32 FramesRun = 0;
    while (Next < Order.size())
    {
        // Up to 24 events share one frame, and a batch of 0 gives a frame without any. With 2000
        // events and an average of 12 a batch, the loop runs for roughly 170 frames.
        const size_t Batch = std::uniform_int_distribution<size_t>(0, 24)(Random);
        for (size_t Step = 0; Step < Batch && Next < Order.size(); ++Step, ++Next)
        {
            const int32 Peer = Order[Next];
            const FString Id = FString::Printf(TEXT("peer-%d"), Peer);
            if (!bJoined[Peer])
            {
                bJoined[Peer] = true;
                FPixelStreaming2StandIn::SimulatePeerJoined(Id);
                if (Peer % 7 == 0)
                {
                    FPixelStreaming2StandIn::SimulatePeerJoined(Id);
                }
            }
            else
            {
                FPixelStreaming2StandIn::SimulatePeerLeft(Id);
                // Sends a second leave for a peer that has just gone, which must not push the
                // count down twice.
                if (Peer % 11 == 0)
                {
                    FPixelStreaming2StandIn::SimulatePeerLeft(Id);
                }
            }
        }
        Test->Tick();
        ++FramesRun;
        // Compared only after the tick, once the frame's queued events have been delivered. Being
        // fatal, it stops at the first frame where the two counts part.
        ASSERT_EQ(Host()->GetConnectionCount(), FPixelStreaming2StandIn::GetConnectedPeerCount())
            << "the host's count follows the plug-in's peers at frame " << FramesRun;
        // The count may touch zero long before the end, for instance when the first peer leaves
        // before another joins, so the single exit request can come early and must then stay the
        // only one.
        ASSERT_LE(GetEngineExitRequestCount(), 1) << "never a second exit request, even with peers coming after it";
    }
    EXPECT_EQ(Next, Order.size());
    EXPECT_EQ(Host()->GetConnectionCount(), 0);
    EXPECT_EQ(FPixelStreaming2StandIn::GetConnectedPeerCount(), 0);
    EXPECT_FALSE(Host()->IsResetPending()) << "the last leave dropped any pending reset";
    // Covers the 2 s grace delay, which applies if a reset during the run had left the level
    // unplayed when the last peer went.
    Test->Tick(Frames(3.0f));
    EXPECT_EQ(GetEngineExitRequestCount(), 1) << "one exit once everybody has gone";
    EXPECT_EQ(Flushes(), 1);
}
