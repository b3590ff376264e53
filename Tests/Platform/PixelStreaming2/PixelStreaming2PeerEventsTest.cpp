#include "Containers/Ticker.h"
#include "HAL/UnrealMemory.h"
#include "Modules/ModuleManager.h"
#include "PixelStreaming2Delegates.h"
#include "PixelStreaming2StandIn.h"
#include "UObject/UObjectGlobals.h"

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <thread>
#include <vector>

// Counted allocations, so the idle frame can be shown to allocate nothing.
REPLACEMENT_OPERATOR_NEW_AND_DELETE

namespace
{
    // The plug-in loaded, with a subscriber that writes every event down in order.
    class PixelStreaming2PeerEventsTest : public ::testing::Test
    {
    protected:
        // Order matters: the class default objects are set up before the module loads, and the
        // delegates object exists only while the module is loaded. The ASSERT checks stop the
        // setup before a null pointer is used.
        void SetUp() override
        {
            InitializeAllClassDefaultObjects();
            ASSERT_NE(FModuleManager::Get().LoadModule(TEXT("PixelStreaming2")), nullptr);
            UPixelStreaming2Delegates* Delegates = UPixelStreaming2Delegates::Get();
            ASSERT_NE(Delegates, nullptr);
            // The lambdas hold the fixture's address, so they must not fire after it is gone;
            // TearDown unloads the module, and the delegates object with it, while the fixture
            // still exists.
            Delegates->OnNewConnection.AddLambda([this](FString S, FString P) { Note("script new " + P.ToUtf8()); });
            Delegates->OnNewConnectionNative.AddLambda(
                [this](FString S, FString P) { Note("new " + S.ToUtf8() + " " + P.ToUtf8()); });
            Delegates->OnClosedConnection.AddLambda([this](FString S, FString P) { Note("script closed " + P.ToUtf8()); });
            Delegates->OnClosedConnectionNative.AddLambda([this](FString S, FString P) { Note("closed " + P.ToUtf8()); });
            Delegates->OnAllConnectionsClosed.AddLambda([this](FString S) { Note("script all"); });
            Delegates->OnAllConnectionsClosedNative.AddLambda([this](FString S) { Note("all " + S.ToUtf8()); });
        }
        // Also runs after the test that unloads the module itself, so unloading a module that is
        // already unloaded has to be harmless.
        void TearDown() override { FModuleManager::Get().UnloadModule(TEXT("PixelStreaming2")); }

        void Note(std::string Line)
        {
            // Neither vector has a lock: handlers are expected on the ticking thread alone, which
            // the test with worker threads verifies.
            Events.push_back(std::move(Line));
            Threads.push_back(std::this_thread::get_id());
        }
        // One engine frame's hand-over; returns what it raised.
        std::vector<std::string> Frame()
        {
            // Only the lines are cleared. Threads keeps growing over frames, so a test that looks
            // at it clears it first.
            Events.clear();
            FTSTicker::GetCoreTicker().Tick(1.0f / 60.0f);
            return Events;
        }

        std::vector<std::string> Events;
        std::vector<std::thread::id> Threads;
    };

    using FLines = std::vector<std::string>;
}

TEST_F(PixelStreaming2PeerEventsTest, DelegatesObjectLivesWithTheModule)
{
    UPixelStreaming2Delegates* Delegates = UPixelStreaming2Delegates::Get();
    EXPECT_TRUE(Delegates->IsRooted()) << "the events' object survives garbage collection";
    // Unloading in the middle of the test shows that the getter returns null afterwards and that a
    // join is refused, not queued for a later load.
    FModuleManager::Get().UnloadModule(TEXT("PixelStreaming2"));
    EXPECT_EQ(UPixelStreaming2Delegates::Get(), nullptr) << "no module, no events object";
    EXPECT_FALSE(FPixelStreaming2StandIn::SimulatePeerJoined(TEXT("p1"))) << "peers need the module";
    EXPECT_EQ(FPixelStreaming2StandIn::GetConnectedPeerCount(), 0);
}

TEST_F(PixelStreaming2PeerEventsTest, EventsComeWithTheNextFrameInOrder)
{
    ASSERT_TRUE(FPixelStreaming2StandIn::SimulatePeerJoined(TEXT("p1")));
    EXPECT_TRUE(Events.empty()) << "nothing is raised before the frame";
    EXPECT_EQ(Frame(), (FLines{"script new p1", "new DefaultStreamer p1"})) << "the script event comes first";

    // The join is queued ahead of the leave, so p2 is already connected when p1 goes. The count
    // never reaches zero and no all-closed event may appear.
    FPixelStreaming2StandIn::SimulatePeerJoined(TEXT("p2"));
    FPixelStreaming2StandIn::SimulatePeerLeft(TEXT("p1"));
    EXPECT_EQ(Frame(), (FLines{"script new p2", "new DefaultStreamer p2", "script closed p1", "closed p1"}))
        << "a peer who stays keeps the others from being all closed";
    EXPECT_EQ(FPixelStreaming2StandIn::GetConnectedPeerCount(), 1);

    FPixelStreaming2StandIn::SimulatePeerLeft(TEXT("p2"));
    EXPECT_EQ(Frame(), (FLines{"script closed p2", "closed p2", "script all", "all DefaultStreamer"}))
        << "the last peer's close is followed by all-closed in the same step";
    EXPECT_TRUE(Frame().empty());
}

TEST_F(PixelStreaming2PeerEventsTest, RepeatedAndUnknownPeersRaiseNothing)
{
    FPixelStreaming2StandIn::SimulatePeerJoined(TEXT("p1"));
    FPixelStreaming2StandIn::SimulatePeerJoined(TEXT("p1"));
    // One accepted join makes two lines, script and native; a second accepted join would make
    // four.
    EXPECT_EQ(Frame().size(), 2u) << "a second join of a connected id is ignored";
    FPixelStreaming2StandIn::SimulatePeerLeft(TEXT("stranger"));
    // P1 differs from the connected p1 only in case and must not close it.
    FPixelStreaming2StandIn::SimulatePeerLeft(TEXT("P1"));
    EXPECT_TRUE(Frame().empty()) << "ids never announced (ids are case-sensitive) close nothing";
    FPixelStreaming2StandIn::SimulatePeerLeft(TEXT("p1"));
    FPixelStreaming2StandIn::SimulatePeerLeft(TEXT("p1"));
    EXPECT_EQ(Frame(), (FLines{"script closed p1", "closed p1", "script all", "all DefaultStreamer"}))
        << "a second leave is ignored";
}

TEST_F(PixelStreaming2PeerEventsTest, BadIdsAreRefused)
{
    // Spaces, punctuation, excessive length and letters outside ASCII each make an id unusable.
    // Leaving must refuse them as joining does, and nothing may be left in the queue for the next
    // frame.
    const TCHAR* const BadIds[] = {
        TEXT(""),
        TEXT("two words"),
        TEXT("semi;colon"),
        TEXT("quote\""),
        TEXT("aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"),
        TEXT("\x00e9t\x00e9"),
    };
    for (const TCHAR* Id : BadIds)
    {
        EXPECT_FALSE(FPixelStreaming2StandIn::SimulatePeerJoined(Id)) << FString(Id).ToUtf8();
        EXPECT_FALSE(FPixelStreaming2StandIn::SimulatePeerLeft(Id)) << FString(Id).ToUtf8();
    }
    EXPECT_TRUE(Frame().empty());
}

TEST_F(PixelStreaming2PeerEventsTest, PeersFromOtherThreadsAreRaisedOnTheTickingThread)
{
    std::vector<std::thread> Workers;
    for (int32 Worker = 0; Worker < 4; ++Worker)
    {
        Workers.emplace_back(
            [Worker]
            {
                for (int32 Index = 0; Index < 50; ++Index)
                {
                    // Worker and index make each id unique, so none of the 4 x 50 = 200 joins is
                    // dropped as a repeat.
                    const FString Id = FString::Printf(TEXT("w%d-%d"), Worker, Index);
                    FPixelStreaming2StandIn::SimulatePeerJoined(Id);
                    // The peer leaves before any frame has run. The pair must not cancel out: both
                    // events are still raised.
                    FPixelStreaming2StandIn::SimulatePeerLeft(Id);
                }
            });
    }
    for (std::thread& Worker : Workers)
    {
        // All workers finish before the tick, so a single frame has to deliver everything and the
        // counts are exact.
        Worker.join();
    }
    Threads.clear();
    const FLines Raised = Frame();
    size_t New = 0;
    size_t Closed = 0;
    for (const std::string& Line : Raised)
    {
        // Matching at position 0 counts the native lines alone; "script new" contains the same
        // word further on.
        New += Line.rfind("new ", 0) == 0 ? 1 : 0;
        Closed += Line.rfind("closed ", 0) == 0 ? 1 : 0;
    }
    EXPECT_EQ(New, 200u) << "every join from every thread is raised";
    EXPECT_EQ(Closed, 200u) << "and every leave";
    ASSERT_FALSE(Raised.empty());
    // The number of peers can also drop to zero between workers, so all-closed may come several
    // times; only the last line is certain.
    EXPECT_EQ(Raised.back(), "all DefaultStreamer") << "the last leave closes all";
    for (const std::thread::id& Thread : Threads)
    {
        EXPECT_EQ(Thread, std::this_thread::get_id());
    }
    EXPECT_EQ(FPixelStreaming2StandIn::GetConnectedPeerCount(), 0);
}

TEST_F(PixelStreaming2PeerEventsTest, AnIdleFrameAllocatesNothing)
{
    // One real event goes through first, so buffers that are set up on first use are not counted.
    // The peer stays connected, so the idle frames are measured with a peer present.
    FPixelStreaming2StandIn::SimulatePeerJoined(TEXT("p1"));
    Frame();
    Events.reserve(16);
    const uint64 Before = FMemory::GetAllocationCount();
    for (int32 Index = 0; Index < 10; ++Index)
    {
        // The ticker is called directly, which keeps the clearing and copying done by Frame() out
        // of the measurement.
        FTSTicker::GetCoreTicker().Tick(1.0f / 60.0f);
    }
    EXPECT_EQ(FMemory::GetAllocationCount(), Before);
}
