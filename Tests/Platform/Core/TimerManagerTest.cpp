/*
 * Drives an FTimerManager with hand-picked tick lengths and checks which callbacks have run after
 * each step. The clock moves by the deltas passed to Tick, so no test waits for real time. Each
 * test gets a fresh fixture that has already ticked once in the current frame, and the frame
 * counter stays put unless NextFrame is called. Callbacks leave a trace in counters or a list,
 * which the tests compare with the due times.
 */
#include "CoreMinimal.h"
#include "FakeEngineObject.h"
#include "LogCapture.h"
#include "TimerManager.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
    // A manager that has already ticked in the current frame, so new timers count
    // from the current clock (as when set from gameplay code during a frame).
    class TimerManagerTest : public ::testing::Test
    {
    protected:
        // The zero-length tick marks this frame as ticked without moving the clock. Without it a
        // new timer would be pending and its delay would not start until the next Tick.
        void SetUp() override { Timers.Tick(0.f); }

        // Starts a new engine frame, as the engine loop does.
        void NextFrame() { ++GFrameCounter; }

        FTimerManager Timers;
        int32 Fired = 0;
    };
}

TEST_F(TimerManagerTest, OneShotFiresOnceOnTheTickPastItsTime)
{
    FTimerHandle Handle;
    Timers.SetTimer(Handle, FTimerDelegate::CreateLambda([this]() { ++Fired; }), 1.f, false);
    ASSERT_TRUE(Handle.IsValid());
    EXPECT_TRUE(Timers.IsTimerActive(Handle));
    EXPECT_FALSE(Timers.IsTimerPending(Handle));

    // The clock reads 0.4, 0.8, 1.2 and 1.6 after the four ticks, so the 1 s timer falls due
    // during the third. The fourth shows that it does not repeat.
    const float Deltas[] = {0.4f, 0.4f, 0.4f, 0.4f};
    const int32 FiredAfter[] = {0, 0, 1, 1};
    for (int32 i = 0; i < 4; ++i)
    {
        Timers.Tick(Deltas[i]);
        EXPECT_EQ(Fired, FiredAfter[i]) << "after tick " << i + 1 << " of 0.4 s on a 1 s timer";
    }
    EXPECT_FALSE(Timers.IsTimerActive(Handle)) << "a fired one-shot timer is gone";
    EXPECT_FLOAT_EQ(Timers.GetTimerRemaining(Handle), -1.f);
    EXPECT_TRUE(Handle.IsValid()) << "the caller's handle is only invalidated by ClearTimer";
}

TEST_F(TimerManagerTest, ATimerSetBeforeTheFramesTickStartsAfterIt)
{
    // A new frame without a tick puts the manager in the state where a new timer is held as
    // pending.
    NextFrame();
    FTimerHandle Handle;
    Timers.SetTimer(Handle, FTimerDelegate::CreateLambda([this]() { ++Fired; }), 1.f, false);
    EXPECT_TRUE(Timers.IsTimerPending(Handle));
    EXPECT_TRUE(Timers.IsTimerActive(Handle)) << "a pending timer counts as active";
    EXPECT_FLOAT_EQ(Timers.GetTimerRemaining(Handle), 1.f);
    // This tick activates the timer and leaves its full 1 s. The next 0.9 s leaves 0.1 s, and the
    // 0.2 s tick passes the due time.
    Timers.Tick(0.5f);
    EXPECT_FALSE(Timers.IsTimerPending(Handle));
    EXPECT_FLOAT_EQ(Timers.GetTimerRemaining(Handle), 1.f) << "the frame it was set in does not count";
    Timers.Tick(0.9f);
    EXPECT_EQ(Fired, 0);
    Timers.Tick(0.2f);
    EXPECT_EQ(Fired, 1);
}

TEST_F(TimerManagerTest, SettingAHandleAgainReplacesItsTimer)
{
    int32 First = 0;
    int32 Second = 0;
    FTimerHandle Handle;
    Timers.SetTimer(Handle, FTimerDelegate::CreateLambda([&First]() { ++First; }), 1.5f, false);
    const FTimerHandle OldHandle = Handle;
    Timers.Tick(1.f);
    Timers.SetTimer(Handle, FTimerDelegate::CreateLambda([&Second]() { ++Second; }), 1.5f, false);
    EXPECT_NE(Handle, OldHandle);
    EXPECT_FALSE(Timers.TimerExists(OldHandle)) << "the replaced timer is cleared";
    // The first timer was due at 1.5; the second, set when the clock read 1.0, is due at 2.5. At
    // 2.0 a surviving first timer would have fired, and at 2.6 the second has.
    Timers.Tick(1.f);
    EXPECT_EQ(First, 0) << "the replaced timer never fires";
    EXPECT_EQ(Second, 0) << "the new delay counts from the second SetTimer";
    Timers.Tick(0.6f);
    EXPECT_EQ(Second, 1);
    EXPECT_EQ(Timers.GetNumTimers(), 0);

    Timers.SetTimer(Handle, FTimerDelegate::CreateLambda([&First]() { ++First; }), 1.f, false);
    Timers.SetTimer(Handle, FTimerDelegate::CreateLambda([&First]() { ++First; }), 0.f, false);
    EXPECT_FALSE(Handle.IsValid()) << "a rate of 0 only clears the handle's timer";
    Timers.Tick(2.f);
    EXPECT_EQ(First, 0);
}

TEST_F(TimerManagerTest, ClearTimerStopsItAndInvalidatesTheHandle)
{
    FTimerHandle Handle;
    Timers.SetTimer(Handle, FTimerDelegate::CreateLambda([this]() { ++Fired; }), 0.5f, true);
    // ClearTimer resets the handle passed to it, so a copy is needed to ask about the old timer
    // afterwards.
    FTimerHandle Copy = Handle;
    Timers.ClearTimer(Handle);
    EXPECT_FALSE(Handle.IsValid());
    EXPECT_FALSE(Timers.IsTimerActive(Copy));
    EXPECT_FLOAT_EQ(Timers.GetTimerRate(Copy), -1.f);
    Timers.Tick(2.f);
    EXPECT_EQ(Fired, 0);

    FTimerHandle Reused;
    Timers.SetTimer(Reused, FTimerDelegate::CreateLambda([this]() { ++Fired; }), 0.5f, false);
    EXPECT_FALSE(Timers.TimerExists(Copy)) << "an old handle never matches a timer that reuses its slot";
    // Clearing through the stale copy must leave the new timer alone, even if both refer to the
    // same slot.
    Timers.ClearTimer(Copy);
    EXPECT_TRUE(Timers.TimerExists(Reused));
}

TEST_F(TimerManagerTest, LoopingTimerFiresOncePerIntervalAndKeepsItsPhase)
{
    FTimerHandle Handle;
    Timers.SetTimer(Handle, FTimerDelegate::CreateLambda([this]() { ++Fired; }), 0.25f, true);
    // Calls fall at 0.25, 0.5, 0.75 and 1.0, giving 4. The next is at 1.25, which is 0.15 past the
    // clock's 1.1, and 0.10 has gone by since the last one.
    Timers.Tick(1.1f);
    EXPECT_EQ(Fired, 4) << "a long tick fires a looping timer once per elapsed interval";
    EXPECT_NEAR(Timers.GetTimerRemaining(Handle), 0.15f, 1e-5f);
    EXPECT_NEAR(Timers.GetTimerElapsed(Handle), 0.10f, 1e-5f);
    EXPECT_FLOAT_EQ(Timers.GetTimerRate(Handle), 0.25f);
    Timers.Tick(0.2f);
    EXPECT_EQ(Fired, 5);
    EXPECT_TRUE(Timers.IsTimerActive(Handle));

    FTimerHandle Delayed;
    int32 DelayedFired = 0;
    // The clock reads 1.3, so the first delay ends at 1.4. After the tick to 1.5 the next call is
    // at 1.4 + 1 = 2.4, leaving 0.9.
    Timers.SetTimer(Delayed, FTimerDelegate::CreateLambda([&DelayedFired]() { ++DelayedFired; }), 1.f, true, 0.1f);
    Timers.Tick(0.2f);
    EXPECT_EQ(DelayedFired, 1) << "the first delay replaces the rate once";
    EXPECT_NEAR(Timers.GetTimerRemaining(Delayed), 0.9f, 1e-5f);
}

TEST_F(TimerManagerTest, PausedTimerKeepsItsRemainingTime)
{
    FTimerHandle Handle;
    Timers.SetTimer(Handle, FTimerDelegate::CreateLambda([this]() { ++Fired; }), 1.f, false);
    Timers.Tick(0.3f);
    Timers.PauseTimer(Handle);
    EXPECT_TRUE(Timers.IsTimerPaused(Handle));
    EXPECT_FALSE(Timers.IsTimerActive(Handle));
    // Pausing at 0.3 leaves 0.7 s, and these 5 s do not use it up. Once unpaused, 0.6 s leaves 0.1
    // s and the last 0.2 s passes it.
    Timers.Tick(5.f);
    EXPECT_EQ(Fired, 0);
    EXPECT_NEAR(Timers.GetTimerRemaining(Handle), 0.7f, 1e-5f);
    Timers.UnPauseTimer(Handle);
    Timers.Tick(0.6f);
    EXPECT_EQ(Fired, 0);
    Timers.Tick(0.2f);
    EXPECT_EQ(Fired, 1);
}

TEST_F(TimerManagerTest, TimersDueInOneTickFireInOrderOfTheirTime)
{
    TArray<int32> Order;
    FTimerHandle Late;
    FTimerHandle Early;
    // The later timer is set first, so firing in order of creation would give 2, 1 and fail.
    Timers.SetTimer(Late, FTimerDelegate::CreateLambda([&Order]() { Order.Add(2); }), 0.7f, false);
    Timers.SetTimer(Early, FTimerDelegate::CreateLambda([&Order]() { Order.Add(1); }), 0.2f, false);
    Timers.Tick(1.f);
    EXPECT_EQ(Order, (TArray<int32>{1, 2}));
}

TEST_F(TimerManagerTest, TimerOfAGoneObjectNeverFires)
{
    FFakeEngineObject Object;
    FFakeEngineObject Other;
    FTimerHandle Handle;
    FTimerHandle OtherHandle;
    Timers.SetTimer(Handle, &Object, &FFakeEngineObject::Ping, 0.5f, true);
    Timers.SetTimer(OtherHandle, &Other, &FFakeEngineObject::Ping, 0.5f, true);
    Timers.Tick(0.6f);
    EXPECT_EQ(Object.Calls, 1);
    Object.bAlive = false;
    // Both timers are due again at 1.0, inside this tick to 1.1. Other shows that one gone object
    // does not keep the remaining timers from firing.
    Timers.Tick(0.5f);
    EXPECT_EQ(Object.Calls, 1) << "the method of a gone object is never called";
    EXPECT_FALSE(Timers.TimerExists(Handle)) << "its timer ends when it comes due";
    EXPECT_EQ(Other.Calls, 2);

    Timers.ClearAllTimersForObject(&Other);
    EXPECT_FALSE(Timers.TimerExists(OtherHandle));

    FLogCapture Log;
    Timers.SetTimer(Handle, static_cast<FFakeEngineObject*>(nullptr), &FFakeEngineObject::Ping, 1.f);
    EXPECT_FALSE(Handle.IsValid()) << "no object, no timer";
    EXPECT_EQ(Log.WarningCount, 1);
}

TEST_F(TimerManagerTest, CallbacksMaySetAndClearTimers)
{
    FTimerHandle Loop;
    Timers.SetTimer(Loop, [this, &Loop]()
    {
        ++Fired;
        Timers.ClearTimer(Loop);
    }, 0.1f, true);
    // Ten intervals fit in this tick, but the first call clears Loop, so the manager has to notice
    // that before it makes a second call.
    Timers.Tick(1.f);
    EXPECT_EQ(Fired, 1) << "clearing its own timer stops the remaining calls of a long tick";
    EXPECT_FALSE(Loop.IsValid());

    FTimerHandle Chain;
    int32 Chained = 0;
    Timers.SetTimer(Chain, [this, &Chain, &Chained]()
    {
        ++Chained;
        Timers.SetTimer(Chain, [&Chained]() { Chained += 10; }, 0.5f, false);
    }, 0.5f, false);
    Timers.Tick(0.6f);
    EXPECT_EQ(Chained, 1) << "a timer set in a callback does not fire in the same tick";
    EXPECT_TRUE(Timers.IsTimerActive(Chain));
    // The new delay counts from the clock at the end of the tick, 1.6. Counting from the old
    // timer's due time, 1.5, would leave 0.4.
    EXPECT_NEAR(Timers.GetTimerRemaining(Chain), 0.5f, 1e-5f);
    Timers.Tick(0.6f);
    EXPECT_EQ(Chained, 11);

    int32 NextTick = 0;
    Timers.SetTimerForNextTick([this, &NextTick]()
    {
        ++NextTick;
        Timers.SetTimerForNextTick([&NextTick]() { NextTick += 10; });
    });
    // The inner request is made while this tick runs and has to wait for the following one;
    // otherwise the count would already be 11 here.
    Timers.Tick(0.016f);
    EXPECT_EQ(NextTick, 1);
    Timers.Tick(0.016f);
    EXPECT_EQ(NextTick, 11);
}

TEST_F(TimerManagerTest, TickAllocatesNothingInSteadyState)
{
    FTimerHandle Loop;
    FTimerHandle OneShot;
    Timers.SetTimer(Loop, FTimerDelegate::CreateLambda([this]() { ++Fired; }), 0.05f, true);
    Timers.Tick(0.016f);
    Timers.SetTimer(OneShot, FTimerDelegate::CreateLambda([this]() { ++Fired; }), 0.5f, false);
    // Both timers are set before the count is taken, because setting one may allocate. The 120
    // ticks cover 2 s, about 40 calls of the 0.05 s loop, so 30 leaves room for rounding.
    const uint64 Before = FMemory::GetAllocationCount();
    for (int32 i = 0; i < 120; ++i)
    {
        Timers.Tick(1.f / 60.f);
    }
    EXPECT_EQ(FMemory::GetAllocationCount(), Before) << "ticking timers, firing and ending them allocates nothing";
    EXPECT_GT(Fired, 30);
}

TEST_F(TimerManagerTest, BadTimesAreLoggedAndIgnored)
{
    FLogCapture Log;
    FTimerHandle Handle;
    Timers.SetTimer(Handle, FTimerDelegate::CreateLambda([this]() { ++Fired; }), 1.f, false);
    // Neither a negative nor a NaN step may move the clock, so the full 1 s remains. These two
    // ticks and the infinite rate below give the 3 warnings.
    Timers.Tick(-1.f);
    Timers.Tick(std::numeric_limits<float>::quiet_NaN());
    EXPECT_FLOAT_EQ(Timers.GetTimerRemaining(Handle), 1.f);
    Timers.SetTimer(Handle, FTimerDelegate::CreateLambda([this]() { ++Fired; }),
        std::numeric_limits<float>::infinity(), false);
    EXPECT_FALSE(Handle.IsValid());
    EXPECT_EQ(Log.WarningCount, 3);
}
