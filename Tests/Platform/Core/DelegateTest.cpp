/*
 * Pins down how single, multicast and thread-safe multicast delegates bind, call and remove their
 * targets. The tests count calls in FCounter, in GStaticSum or in captured locals, and
 * FFakeEngineObject plays an engine object that is gone once bAlive is cleared. They begin with
 * one binding and its copies, go on to the order of a broadcast and changes made during it, and
 * end with adding, removing and broadcasting on several threads. Most handlers capture locals by
 * reference, so those locals have to outlive the calls.
 */
#include "CoreMinimal.h"
#include "Delegates/Delegate.h"
#include "FakeEngineObject.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

DECLARE_DELEGATE_OneParam(FOnValue, int32);
// In the RetVal macros the return type comes first, then the delegate's name, then the parameter
// types.
DECLARE_DELEGATE_RetVal_TwoParams(int32, FCombine, int32, int32);
DECLARE_DELEGATE_RetVal_OneParam(int32, FTwice, int32);
DECLARE_MULTICAST_DELEGATE(FOnEvent);
DECLARE_MULTICAST_DELEGATE_TwoParams(FOnConnection, FString, FString);
DECLARE_TS_MULTICAST_DELEGATE_OneParam(FOnPeer, int32);

namespace
{
    // A plain struct whose lifetime no delegate can track, so it is bound raw and must outlive its
    // use through the binding.
    struct FCounter
    {
        int32 Calls = 0;
        int32 Sum = 0;
        void Add(int32 Value)
        {
            ++Calls;
            Sum += Value;
        }
        void AddWithPayload(int32 Value, int32 Extra)
        {
            ++Calls;
            Sum += Value * Extra;
        }
        // The result depends on the order of the arguments: (4, 2) gives 42, swapped it would give
        // 24.
        int32 Combine(int32 A, int32 B) const { return A * 10 + B; }
    };

    // A free function has no object to record in, so the total is global and a test resets it
    // before use.
    int32 GStaticSum = 0;
    void AddToStatic(int32 Value, int32 Factor) { GStaticSum += Value * Factor; }
}

TEST(DelegateTest, EveryKindOfBindingCallsItsTargetWithPayload)
{
    FCounter Counter;
    FOnValue Delegate;
    EXPECT_FALSE(Delegate.IsBound());
    EXPECT_FALSE(Delegate.ExecuteIfBound(1)) << "an empty delegate calls nothing";

    // The payload 3 is fixed when binding and the 2 comes with the call, which makes 2 * 3 = 6.
    Delegate.BindRaw(&Counter, &FCounter::AddWithPayload, 3);
    EXPECT_TRUE(Delegate.ExecuteIfBound(2));
    EXPECT_EQ(Counter.Sum, 6) << "the payload follows the call's arguments";
    EXPECT_TRUE(Delegate.IsBoundToObject(&Counter));

    GStaticSum = 0;
    Delegate.BindStatic(&AddToStatic, 5);
    Delegate.Execute(2);
    EXPECT_EQ(GStaticSum, 10);
    EXPECT_FALSE(Delegate.IsBoundToObject(&Counter)) << "rebinding replaces the old binding";

    int32 Captured = 0;
    // The payload is a temporary that is gone after this statement, so the delegate has to keep
    // its own copy: 4 plus the length 3 gives 7.
    Delegate.BindLambda([&Captured](int32 Value, const FString& Tag) { Captured = Value + Tag.Len(); },
        FString(TEXT("abc")));
    Delegate.Execute(4);
    EXPECT_EQ(Captured, 7);

    FCombine Combine = FCombine::CreateRaw(&Counter, &FCounter::Combine);
    EXPECT_EQ(Combine.Execute(4, 2), 42) << "a const method returns its value";
    // Assigning a new delegate replaces the raw binding; 4 - 2 = 2 shows that the lambda now
    // answers.
    Combine = FCombine::CreateLambda([](int32 A, int32 B) { return A - B; });
    EXPECT_EQ(Combine.Execute(4, 2), 2);

    Delegate.Unbind();
    EXPECT_FALSE(Delegate.IsBound());
    EXPECT_FALSE(Delegate.GetHandle().IsValid());
}

TEST(DelegateTest, CopiesShareTheHandleAndStayIndependent)
{
    int32 Calls = 0;
    FOnValue Original = FOnValue::CreateLambda([&Calls](int32) { ++Calls; });
    FOnValue Copy = Original;
    EXPECT_TRUE(Copy.GetHandle().IsValid());
    // A handle names the binding, not the delegate object that holds it, so a copy carries the
    // same one.
    EXPECT_EQ(Copy.GetHandle(), Original.GetHandle());
    EXPECT_NE(FOnValue::CreateLambda([](int32) {}).GetHandle(), Original.GetHandle()) << "each binding is unique";
    Original.Unbind();
    EXPECT_TRUE(Copy.ExecuteIfBound(1)) << "unbinding the original leaves the copy bound";
    FOnValue Moved = std::move(Copy);
    // Reading Copy after the move is intended: a delegate that was moved from must report itself
    // unbound.
    EXPECT_FALSE(Copy.IsBound());
    Moved.Execute(1);
    // One call went through Copy and one through Moved; Original was unbound before it ever ran.
    EXPECT_EQ(Calls, 2);
}

TEST(DelegateTest, WeakBindingsNeverCallAnObjectThatIsGone)
{
    FFakeEngineObject Object;
    FOnValue Method = FOnValue::CreateUObject(&Object, &FFakeEngineObject::Take);
    int32 LambdaCalls = 0;
    FOnValue Lambda = FOnValue::CreateWeakLambda(&Object, [&LambdaCalls](int32) { ++LambdaCalls; });
    FTwice ConstMethod;
    ConstMethod.BindUObject(&Object, &FFakeEngineObject::Twice);

    EXPECT_TRUE(Method.ExecuteIfBound(5));
    EXPECT_TRUE(Lambda.ExecuteIfBound(5));
    EXPECT_EQ(ConstMethod.Execute(5), 10);
    EXPECT_EQ(Object.LastValue, 5);

    // Clearing the flag plays the object's destruction while its memory stays valid, so its
    // counters can still be read below.
    Object.bAlive = false;
    EXPECT_FALSE(Method.IsBound()) << "a binding to a gone object is not bound";
    EXPECT_FALSE(Method.ExecuteIfBound(6));
    EXPECT_FALSE(Lambda.ExecuteIfBound(6));
    EXPECT_FALSE(ConstMethod.IsBound());
    EXPECT_EQ(Object.Calls, 1) << "the method of a gone object is never called";
    EXPECT_EQ(LambdaCalls, 1);
    // This compares the object without asking whether it lives, so it can be true while IsBound is
    // false.
    EXPECT_TRUE(Method.IsBoundToObject(&Object)) << "the binding still names its object, for RemoveAll";
}

TEST(MulticastDelegateTest, HandlesRemoveTheirOwnBindingOnly)
{
    FOnConnection Event;
    TArray<FString> Seen;
    // The first handler adds the player's name and the second adds it with "!", so Seen tells
    // which one ran and in what order.
    const FDelegateHandle First = Event.AddLambda([&Seen](FString Streamer, FString Player) { Seen.Add(Player); });
    const FDelegateHandle Second = Event.AddLambda([&Seen](FString, FString Player) { Seen.Add(Player + TEXT("!")); });
    EXPECT_TRUE(First.IsValid());
    EXPECT_NE(First, Second);

    Event.Broadcast(TEXT("S"), TEXT("P1"));
    ASSERT_EQ(Seen.Num(), 2);
    EXPECT_TRUE(Seen[0].Equals(TEXT("P1!"))) << "the engine calls the latest binding first";

    EXPECT_TRUE(Event.Remove(First));
    EXPECT_FALSE(Event.Remove(First)) << "a handle removes once";
    EXPECT_FALSE(Event.Remove(FDelegateHandle())) << "an invalid handle removes nothing";
    Seen.Reset();
    Event.Broadcast(TEXT("S"), TEXT("P2"));
    ASSERT_EQ(Seen.Num(), 1);
    EXPECT_TRUE(Seen[0].Equals(TEXT("P2!")));

    // A default-made delegate has no target; the invalid handle is how Add reports that nothing
    // was added.
    EXPECT_FALSE(Event.Add(FOnConnection::FDelegate()).IsValid()) << "an unbound delegate is not added";
    Event.Remove(Second);
    EXPECT_FALSE(Event.IsBound());
}

TEST(MulticastDelegateTest, RawBindingsAreRemovedByObject)
{
    DECLARE_MULTICAST_DELEGATE_OneParam(FOnNumber, int32);
    FOnNumber Event;
    FCounter A;
    FCounter B;
    Event.AddRaw(&A, &FCounter::Add);
    Event.AddRaw(&A, &FCounter::AddWithPayload, 2);
    Event.AddRaw(&B, &FCounter::Add);
    EXPECT_TRUE(Event.IsBoundToObject(&A));
    // Both bindings of A go in one call, whatever method or payload they have, and B's stays.
    EXPECT_EQ(Event.RemoveAll(&A), 2);
    EXPECT_FALSE(Event.IsBoundToObject(&A));
    Event.Broadcast(1);
    EXPECT_EQ(A.Calls, 0);
    EXPECT_EQ(B.Calls, 1);
}

TEST(MulticastDelegateTest, HandlersMayAddAndRemoveDuringABroadcast)
{
    FOnEvent Event;
    TArray<int32> Calls;
    // The handles are declared ahead of the lambdas that capture them by reference. Each is filled
    // when AddLambda returns, which is before the first Broadcast reads it.
    FDelegateHandle Victim;
    FDelegateHandle Self;
    int32 Added = 0;
    // Bindings run last-added first: Remover runs before Victim.
    Victim = Event.AddLambda([&Calls]() { Calls.Add(1); });
    Self = Event.AddLambda([&Calls, &Event, &Self]()
    {
        Calls.Add(2);
        // The handler removes its own binding while it is still running, so the event has to cope
        // with that.
        Event.Remove(Self);
    });
    Event.AddLambda([&Calls, &Event, &Victim, &Added]()
    {
        Calls.Add(3);
        Event.Remove(Victim);
        Event.AddLambda([&Calls]() { Calls.Add(4); });
        ++Added;
    });

    // The last handler runs first: it logs 3, removes Victim and adds a handler for later. Self
    // then logs 2 and removes itself, and Victim's turn is skipped, which leaves {3, 2}.
    Event.Broadcast();
    EXPECT_EQ(Calls, (TArray<int32>{3, 2})) << "a removed handler is not called afterwards; a new one waits";

    Calls.Reset();
    // The handler added in the first round is now the latest, so 4 comes before 3. Handler 3 then
    // adds another one, which again has to wait; its handle for Victim no longer matches anything.
    Event.Broadcast();
    EXPECT_EQ(Calls, (TArray<int32>{4, 3})) << "the handler added last time runs now; removed ones are gone";
    EXPECT_EQ(Added, 2);
}

TEST(MulticastDelegateTest, BindingsOfGoneObjectsAreSkippedAndDropped)
{
    DECLARE_MULTICAST_DELEGATE_OneParam(FOnNumber, int32);
    FOnNumber Event;
    FFakeEngineObject Alive;
    FFakeEngineObject Doomed;
    Event.AddUObject(&Alive, &FFakeEngineObject::Take);
    Event.AddUObject(&Doomed, &FFakeEngineObject::Take);
    Event.AddWeakLambda(&Doomed, [&Doomed](int32) { ++Doomed.Calls; });
    Doomed.bAlive = false;
    Event.Broadcast(3);
    EXPECT_EQ(Alive.Calls, 1);
    EXPECT_EQ(Doomed.Calls, 0) << "bindings to a gone object are never called";
    // A single delegate still names its gone object, as tested above; the multicast event drops
    // such bindings when it broadcasts.
    EXPECT_FALSE(Event.IsBoundToObject(&Doomed)) << "and are dropped after the broadcast";
    // No broadcast follows this, so IsBound itself has to ask whether the bound objects are alive.
    Alive.bAlive = false;
    EXPECT_FALSE(Event.IsBound());
}

TEST(MulticastDelegateTest, BroadcastAllocatesNothing)
{
    FOnConnection Event;
    int32 Calls = 0;
    Event.AddLambda([&Calls](const FString&, const FString&) { ++Calls; });
    const FString Streamer(TEXT("s"));
    const FString Player(TEXT("p"));
    // One broadcast runs before the counter is read, so one-time allocations stay out of the
    // measurement. It also makes the total 1 + 100 = 101.
    Event.Broadcast(Streamer, Player);
    const uint64 Before = FMemory::GetAllocationCount();
    for (int32 i = 0; i < 100; ++i)
    {
        Event.Broadcast(Streamer, Player);
    }
    EXPECT_EQ(FMemory::GetAllocationCount(), Before);
    EXPECT_EQ(Calls, 101);
}

TEST(TSMulticastDelegateTest, OtherThreadsAddAndRemoveWhileBroadcasting)
{
    FOnPeer Event;
    std::atomic<int32> Calls{0};
    std::atomic<bool> bStop{false};
    std::vector<std::thread> Workers;
    // Four workers with 500 rounds each make 2000 pairs of add and remove. How often a handler is
    // hit in between depends on timing, so Calls is not checked.
    for (int32 Worker = 0; Worker < 4; ++Worker)
    {
        Workers.emplace_back([&]()
        {
            for (int32 i = 0; i < 500; ++i)
            {
                const FDelegateHandle Handle = Event.AddLambda([&Calls](int32) { ++Calls; });
                Event.Remove(Handle);
            }
        });
    }
    std::thread Broadcaster([&]()
    {
        while (!bStop)
        {
            Event.Broadcast(1);
        }
    });
    for (std::thread& Worker : Workers)
    {
        Worker.join();
    }
    // The flag is set only after the workers are joined, so broadcasting goes on until the last of
    // their changes.
    bStop = true;
    Broadcaster.join();
    EXPECT_FALSE(Event.IsBound()) << "every binding added was removed again";

    // Once Remove has returned, the handler is neither running nor called again.
    std::atomic<int32> HandlerCalls{0};
    std::atomic<bool> bInHandler{false};
    std::atomic<int32> Broadcasts{0};
    const FDelegateHandle Handle = Event.AddLambda([&](int32)
    {
        // The flag marks the time spent inside the handler, and the yield stretches it, so that
        // Remove is more likely to meet a running call.
        bInHandler = true;
        ++HandlerCalls;
        std::this_thread::yield();
        bInHandler = false;
    });
    // The first half left the flag true; without this reset the new thread would end at once and
    // the waiting loops below would never finish.
    bStop = false;
    std::thread Again([&]()
    {
        while (!bStop)
        {
            Event.Broadcast(2);
            ++Broadcasts;
        }
    });
    // Remove must meet an event that is already calling the handler, so wait for the first call.
    while (HandlerCalls == 0)
    {
        std::this_thread::yield();
    }
    Event.Remove(Handle);
    // Both values are read right after Remove returns; a call still running or a later one would
    // show up against them.
    const bool bRunningAfterRemove = bInHandler;
    const int32 CallsAtRemove = HandlerCalls;
    const int32 BroadcastsAtRemove = Broadcasts;
    // A binding that survived would be called in these rounds: with 120 broadcasts counted at the
    // removal, the loop waits for 170.
    while (Broadcasts < BroadcastsAtRemove + 50)
    {
        std::this_thread::yield();
    }
    bStop = true;
    Again.join();
    EXPECT_FALSE(bRunningAfterRemove);
    EXPECT_EQ(HandlerCalls, CallsAtRemove);
}
