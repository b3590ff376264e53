/*
 * Runs delegates after a delay, once or in a loop, on a clock that Tick advances. Timers live in
 * array slots reused through FreeSlots; a handle pairs a slot index with a serial number, and
 * FindTimer resolves it for the other methods. ExpireTime is a point on InternalTime while a timer
 * is Active or Executing, but a remaining time while it is Pending or Paused, so a change between
 * those pairs must convert it. Tick runs what has expired, then makes Pending timers Active.
 */
#include "TimerManager.h"

#include "Logging/LogMacros.h"
#include "Misc/CoreGlobals.h"

#include <atomic>
#include <cmath>

DEFINE_LOG_CATEGORY_STATIC(LogTimerManager, Log, All);

namespace
{
    // Shared by every manager, so that a handle never matches another manager's timer.
    constinit std::atomic<uint64> GLastAssignedSerialNumber{0};
}

FTimerManager::FTimerManager(UGameInstance* InGameInstance) : OwningGameInstance(InGameInstance) {}

FTimerManager::~FTimerManager() = default;

bool FTimerManager::HasBeenTickedThisFrame() const
{
    // Stays false while Tick runs its callbacks, because LastTickedFrame is set after them. Timers
    // set or unpaused there therefore take the Pending path.
    return LastTickedFrame == GFrameCounter;
}

const FTimerManager::FTimerData* FTimerManager::FindTimer(FTimerHandle InHandle) const
{
    if (!InHandle.IsValid())
    {
        return nullptr;
    }
    const int32 Index = InHandle.GetIndex();
    if (!Timers.IsValidIndex(Index))
    {
        return nullptr;
    }
    const FTimerData& Data = Timers[Index];
    // Slots are reused, so the whole handle must match: an old handle has the right index but
    // another serial number. A timer awaiting removal already counts as gone.
    if (!Data.bInUse || Data.Handle != InHandle || Data.Status == ETimerStatus::ActivePendingRemoval)
    {
        return nullptr;
    }
    return &Data;
}

FTimerManager::FTimerData* FTimerManager::FindTimer(FTimerHandle InHandle)
{
    return const_cast<FTimerData*>(static_cast<const FTimerManager*>(this)->FindTimer(InHandle));
}

int32 FTimerManager::AllocateSlot()
{
    if (!FreeSlots.IsEmpty())
    {
        // Takes the slot freed last, so the array grows only when no slot is free.
        return FreeSlots.Pop();
    }
    const int32 Index = Timers.AddDefaulted();
    // Freeing a slot, which Tick does, must never allocate.
    FreeSlots.Reserve(Timers.Max());
    return Index;
}

void FTimerManager::FreeSlot(int32 Index)
{
    FTimerData& Data = Timers[Index];
    check(Data.bInUse);
    Data.TimerDelegate.Unbind();
    // With the stored handle invalid, handles still held by callers no longer match this slot.
    Data.Handle.Invalidate();
    Data.bInUse = false;
    FreeSlots.Add(Index);
}

void FTimerManager::InternalClearTimer(int32 Index)
{
    FTimerData& Data = Timers[Index];
    if (Data.Status == ETimerStatus::Executing)
    {
        // Its callback is on the stack: free it when the callback returns.
        Data.Status = ETimerStatus::ActivePendingRemoval;
        return;
    }
    FreeSlot(Index);
}

void FTimerManager::RejectNullTarget(FTimerHandle& InOutHandle)
{
    UE_LOG(LogTimerManager, Warning, TEXT("SetTimer was given no object or no method; no timer was set"));
    // Ends the timer the handle stood for and invalidates the handle, so a failed call does not
    // leave the old timer running.
    ClearTimer(InOutHandle);
}

void FTimerManager::InternalSetTimer(
    FTimerHandle& InOutHandle, FTimerDelegate&& InDelegate, float InRate, bool InbLoop, float InFirstDelay)
{
    // Setting a timer on a live handle replaces the old one. This happens before the rate is
    // checked, so a refused rate still ends the old timer.
    if (FindTimer(InOutHandle))
    {
        InternalClearTimer(InOutHandle.GetIndex());
    }
    InOutHandle.Invalidate();
    if (!std::isfinite(InRate) || !std::isfinite(InFirstDelay))
    {
        UE_LOG(LogTimerManager, Warning,
            TEXT("SetTimer was given a rate of %f and a first delay of %f; no timer was set"),
            InRate, InFirstDelay);
        return;
    }
    // A rate of zero or less is a silent way to clear the timer. It also guarantees that Tick
    // never divides by a zero rate for a looping timer.
    if (InRate <= 0.f)
    {
        return;
    }
    const int32 Index = AllocateSlot();
    // Taken after AllocateSlot, which may move the array.
    FTimerData& Data = Timers[Index];
    Data.bInUse = true;
    Data.TimerDelegate = std::move(InDelegate);
    Data.Rate = InRate;
    Data.bLoop = InbLoop;
    // Remembers whether a delegate was bound at the start. A loop that had one ends when it
    // becomes unbound; a loop set without one keeps running.
    Data.bRequiresDelegate = Data.TimerDelegate.IsBound();
    // A negative first delay means one full rate: rate 2 with delay -1 first expires after 2
    // seconds, with delay 0.5 after half a second.
    const double FirstDelay = InFirstDelay >= 0.f ? InFirstDelay : InRate;
    if (HasBeenTickedThisFrame())
    {
        Data.ExpireTime = InternalTime + FirstDelay;
        Data.Status = ETimerStatus::Active;
    }
    else
    {
        // This frame's Tick is still to come. Keeping the plain delay and adding the clock at the
        // end of that Tick leaves its delta out of the wait.
        Data.ExpireTime = FirstDelay;
        Data.Status = ETimerStatus::Pending;
    }
    // Adding 1 makes the first serial number 1. Relaxed order is enough, as the numbers need only
    // be unique.
    Data.Handle.SetIndexAndSerialNumber(Index, GLastAssignedSerialNumber.fetch_add(1, std::memory_order_relaxed) + 1);
    InOutHandle = Data.Handle;
}

FTimerHandle FTimerManager::InternalSetTimerForNextTick(FTimerDelegate&& InDelegate)
{
    const int32 Index = AllocateSlot();
    FTimerData& Data = Timers[Index];
    Data.bInUse = true;
    Data.TimerDelegate = std::move(InDelegate);
    Data.Rate = 0.f;
    Data.bLoop = false;
    Data.bRequiresDelegate = true;
    // Expiry needs a clock strictly past this value, so a timer set from a callback does not run
    // in the same Tick. It runs in the next one that has a delta above zero.
    Data.ExpireTime = InternalTime;
    Data.Status = ETimerStatus::Active;
    Data.Handle.SetIndexAndSerialNumber(Index, GLastAssignedSerialNumber.fetch_add(1, std::memory_order_relaxed) + 1);
    return Data.Handle;
}

void FTimerManager::ClearTimer(FTimerHandle& InHandle)
{
    if (FindTimer(InHandle))
    {
        InternalClearTimer(InHandle.GetIndex());
    }
    InHandle.Invalidate();
}

void FTimerManager::ClearAllTimersForObject(const void* Object)
{
    if (!Object)
    {
        return;
    }
    // Clearing marks or frees slots without resizing Timers, so the loop can go on over the same
    // array.
    for (int32 Index = 0; Index < Timers.Num(); ++Index)
    {
        const FTimerData& Data = Timers[Index];
        if (Data.bInUse && Data.Status != ETimerStatus::ActivePendingRemoval &&
            Data.TimerDelegate.IsBoundToObject(Object))
        {
            InternalClearTimer(Index);
        }
    }
}

void FTimerManager::PauseTimer(FTimerHandle InHandle)
{
    FTimerData* Data = FindTimer(InHandle);
    if (!Data || Data->Status == ETimerStatus::Paused)
    {
        return;
    }
    switch (Data->Status)
    {
    case ETimerStatus::Pending:
        // ExpireTime is already a remaining time here.
        break;
    case ETimerStatus::Active:
        // Turns the expiry into time left: expiry 12 at clock 9 stores 3, and unpausing at clock
        // 20 makes it 23.
        Data->ExpireTime -= InternalTime;
        break;
    case ETimerStatus::Executing:
        if (!Data->bLoop)
        {
            // A one-shot timer pausing itself has nothing left to do.
            Data->Status = ETimerStatus::ActivePendingRemoval;
            return;
        }
        // Counts the whole batch of calls as made, then stores the time to the next expiry. With
        // rate 2, expiry 10 and clock 15 the batch is 3 calls, so 10 + 6 - 15 leaves 1 second.
        Data->ExpireTime = Data->ExpireTime + ExecutingCallCount * static_cast<double>(Data->Rate) - InternalTime;
        break;
    default:
        checkNoEntry();
    }
    Data->Status = ETimerStatus::Paused;
}

void FTimerManager::UnPauseTimer(FTimerHandle InHandle)
{
    FTimerData* Data = FindTimer(InHandle);
    if (!Data || Data->Status != ETimerStatus::Paused)
    {
        return;
    }
    // After this frame's Tick the clock is added here; before it, the Pending pass at the end of
    // Tick adds it.
    if (HasBeenTickedThisFrame())
    {
        Data->ExpireTime += InternalTime;
        Data->Status = ETimerStatus::Active;
    }
    else
    {
        Data->Status = ETimerStatus::Pending;
    }
}

float FTimerManager::GetTimerRate(FTimerHandle InHandle) const
{
    const FTimerData* Data = FindTimer(InHandle);
    return Data ? Data->Rate : -1.f;
}

bool FTimerManager::IsTimerActive(FTimerHandle InHandle) const
{
    const FTimerData* Data = FindTimer(InHandle);
    // Pending and Executing timers count as active too; just a paused or unknown one does not.
    return Data && Data->Status != ETimerStatus::Paused;
}

bool FTimerManager::IsTimerPaused(FTimerHandle InHandle) const
{
    const FTimerData* Data = FindTimer(InHandle);
    return Data && Data->Status == ETimerStatus::Paused;
}

bool FTimerManager::IsTimerPending(FTimerHandle InHandle) const
{
    const FTimerData* Data = FindTimer(InHandle);
    return Data && Data->Status == ETimerStatus::Pending;
}

bool FTimerManager::TimerExists(FTimerHandle InHandle) const
{
    return FindTimer(InHandle) != nullptr;
}

float FTimerManager::GetTimerElapsed(FTimerHandle InHandle) const
{
    const FTimerData* Data = FindTimer(InHandle);
    if (!Data)
    {
        return -1.f;
    }
    switch (Data->Status)
    {
    case ETimerStatus::Active:
    case ETimerStatus::Executing:
        // The rate minus the time left: rate 5, expiry 12 and clock 9 give 2. A late Executing
        // timer gives more than its rate.
        return static_cast<float>(Data->Rate - (Data->ExpireTime - InternalTime));
    default:
        // Pending and Paused timers already store the time left, so the clock stays out of it.
        return static_cast<float>(Data->Rate - Data->ExpireTime);
    }
}

float FTimerManager::GetTimerRemaining(FTimerHandle InHandle) const
{
    const FTimerData* Data = FindTimer(InHandle);
    if (!Data)
    {
        return -1.f;
    }
    switch (Data->Status)
    {
    case ETimerStatus::Active:
        return static_cast<float>(Data->ExpireTime - InternalTime);
    case ETimerStatus::Executing:
        return 0.f;
    default:
        return static_cast<float>(Data->ExpireTime);
    }
}

int32 FTimerManager::GetNumTimers() const
{
    int32 Count = 0;
    for (const FTimerData& Data : Timers)
    {
        Count += Data.bInUse && Data.Status != ETimerStatus::ActivePendingRemoval ? 1 : 0;
    }
    return Count;
}

int32 FTimerManager::FindNextExpired() const
{
    int32 Best = INDEX_NONE;
    for (int32 Index = 0; Index < Timers.Num(); ++Index)
    {
        const FTimerData& Data = Timers[Index];
        // The comparison is strict, so a timer due exactly now waits for a later tick. The
        // earliest expiry wins, and on a tie the lowest slot.
        if (Data.bInUse && Data.Status == ETimerStatus::Active && InternalTime > Data.ExpireTime &&
            (Best == INDEX_NONE || Data.ExpireTime < Timers[Best].ExpireTime))
        {
            Best = Index;
        }
    }
    return Best;
}

void FTimerManager::Tick(float DeltaTime)
{
    if (!std::isfinite(DeltaTime) || DeltaTime < 0.f)
    {
        UE_LOG(LogTimerManager, Warning, TEXT("Timer manager ticked with a delta of %f seconds; the tick is ignored"),
            DeltaTime);
        // Returns before LastTickedFrame is set, so the frame still counts as not ticked.
        return;
    }
    // A callback must not call Tick on its own manager.
    check(ExecutingIndex == INDEX_NONE);
    InternalTime += DeltaTime;

    // Searches afresh after each timer, because callbacks may set, clear or pause others. A loop's
    // expiry is moved past the clock below, so it is not found again in this Tick.
    for (int32 Index = FindNextExpired(); Index != INDEX_NONE; Index = FindNextExpired())
    {
        // Callbacks may add timers and so move the array: always go through the index.
        {
            FTimerData& Data = Timers[Index];
            // A late loop catches up on missed periods: rate 2, expiry 10 and clock 15 give int(5
            // / 2) + 1 = 3 calls, for 10, 12 and 14.
            ExecutingCallCount = Data.bLoop ? static_cast<int32>((InternalTime - Data.ExpireTime) / Data.Rate) + 1 : 1;
            Data.Status = ETimerStatus::Executing;
        }
        ExecutingIndex = Index;
        for (int32 Call = 0; Call < ExecutingCallCount; ++Call)
        {
            Timers[Index].TimerDelegate.ExecuteIfBound();
            // The callback cleared or paused its own timer, so the remaining calls of the batch
            // are dropped.
            if (Timers[Index].Status != ETimerStatus::Executing)
            {
                break;
            }
        }
        ExecutingIndex = INDEX_NONE;

        FTimerData& Data = Timers[Index];
        if (Data.Status == ETimerStatus::Executing)
        {
            if (Data.bLoop && (!Data.bRequiresDelegate || Data.TimerDelegate.IsBound()))
            {
                // Steps by whole periods from the old expiry, not from the clock, so lateness does
                // not add up: 10 becomes 16 in the example above.
                Data.ExpireTime += ExecutingCallCount * static_cast<double>(Data.Rate);
                Data.Status = ETimerStatus::Active;
            }
            else
            {
                FreeSlot(Index);
            }
        }
        else if (Data.Status == ETimerStatus::ActivePendingRemoval)
        {
            FreeSlot(Index);
        }
    }

    // Must follow the callbacks and precede the pass below: timers set by callbacks are Pending,
    // and that pass gives them their place on the clock.
    LastTickedFrame = GFrameCounter;
    for (FTimerData& Data : Timers)
    {
        if (Data.bInUse && Data.Status == ETimerStatus::Pending)
        {
            Data.ExpireTime += InternalTime;
            Data.Status = ETimerStatus::Active;
        }
    }
}
