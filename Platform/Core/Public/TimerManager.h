// FTimerManager: timers that call a delegate after a delay, once or repeatedly. Time
// is the manager's own clock, advanced only by Tick(DeltaTime); all calls belong on
// the game thread. The rules are the engine's:
// - SetTimer on a handle that names a live timer clears that timer first; a rate of 0
//   or less only clears it and invalidates the handle. FirstDelay (if >= 0) replaces
//   the rate for the first call.
// - A timer fires in the first Tick after which the clock is past its expiry time. A
//   timer set before the manager has ticked in the current frame (GFrameCounter) is
//   pending and starts counting at the end of the next Tick; one set after that
//   counts from the current clock.
// - A one-shot timer fires once and is then gone (its handle stops matching). A
//   looping timer fires once per elapsed interval, so a long Tick can fire it several
//   times in a row; it keeps its phase.
// - Timers bound to an object's method hold the object weakly: the method of an
//   object that is gone is never called, and such a timer ends when it comes due.
// - A callback may set or clear timers, its own included; clearing its own timer
//   stops further calls in the same Tick.
// - Tick allocates nothing; SetTimer allocates the binding (and slots while the
//   manager grows).
#pragma once

#include "CoreTypes.h"
#include "Containers/Array.h"
#include "Delegates/Delegate.h"
#include "Engine/TimerHandle.h"

#include <type_traits>
#include <utility>

class UGameInstance;

DECLARE_DELEGATE(FTimerDelegate);

enum class ETimerStatus : uint8
{
    Pending,
    Active,
    Paused,
    Executing,
    // Cleared while its callback runs; freed when the callback returns.
    ActivePendingRemoval,
};

class FTimerManager
{
public:
    explicit FTimerManager(UGameInstance* InGameInstance = nullptr);
    ~FTimerManager();
    FTimerManager(const FTimerManager&) = delete;
    FTimerManager& operator=(const FTimerManager&) = delete;

    template <class UserClass>
    void SetTimer(FTimerHandle& InOutHandle, UserClass* InObj,
        std::type_identity_t<typename FTimerDelegate::template TMethodPtr<UserClass>> InTimerMethod, float InRate,
        bool InbLoop = false, float InFirstDelay = -1.f)
    {
        if (!InObj || !InTimerMethod)
        {
            RejectNullTarget(InOutHandle);
            return;
        }
        InternalSetTimer(InOutHandle, FTimerDelegate::CreateUObject(InObj, InTimerMethod), InRate, InbLoop,
            InFirstDelay);
    }
    template <class UserClass>
    void SetTimer(FTimerHandle& InOutHandle, UserClass* InObj,
        std::type_identity_t<typename FTimerDelegate::template TConstMethodPtr<UserClass>> InTimerMethod, float InRate,
        bool InbLoop = false, float InFirstDelay = -1.f)
    {
        if (!InObj || !InTimerMethod)
        {
            RejectNullTarget(InOutHandle);
            return;
        }
        InternalSetTimer(InOutHandle, FTimerDelegate::CreateUObject(InObj, InTimerMethod), InRate, InbLoop,
            InFirstDelay);
    }
    void SetTimer(FTimerHandle& InOutHandle, const FTimerDelegate& InDelegate, float InRate, bool InbLoop,
        float InFirstDelay = -1.f)
    {
        InternalSetTimer(InOutHandle, FTimerDelegate(InDelegate), InRate, InbLoop, InFirstDelay);
    }
    // Any callable taking no arguments (a lambda); it is not tied to an object.
    template <typename FunctorType>
        requires std::is_invocable_v<std::decay_t<FunctorType>&>
    void SetTimer(FTimerHandle& InOutHandle, FunctorType&& Callback, float InRate, bool InbLoop,
        float InFirstDelay = -1.f)
    {
        InternalSetTimer(InOutHandle, FTimerDelegate::CreateLambda(std::forward<FunctorType>(Callback)), InRate,
            InbLoop,
            InFirstDelay);
    }

    // Fires in the next Tick that advances the clock.
    template <class UserClass>
    FTimerHandle SetTimerForNextTick(
        UserClass* InObj, std::type_identity_t<typename FTimerDelegate::template TMethodPtr<UserClass>> InTimerMethod)
    {
        if (!InObj || !InTimerMethod)
        {
            FTimerHandle Handle;
            RejectNullTarget(Handle);
            return Handle;
        }
        return InternalSetTimerForNextTick(FTimerDelegate::CreateUObject(InObj, InTimerMethod));
    }
    FTimerHandle SetTimerForNextTick(const FTimerDelegate& InDelegate)
    {
        return InternalSetTimerForNextTick(FTimerDelegate(InDelegate));
    }
    template <typename FunctorType>
        requires std::is_invocable_v<std::decay_t<FunctorType>&>
    FTimerHandle SetTimerForNextTick(FunctorType&& Callback)
    {
        return InternalSetTimerForNextTick(FTimerDelegate::CreateLambda(std::forward<FunctorType>(Callback)));
    }

    // Clears the timer (if any) and invalidates the handle.
    void ClearTimer(FTimerHandle& InHandle);
    void ClearAllTimersForObject(const void* Object);
    void PauseTimer(FTimerHandle InHandle);
    void UnPauseTimer(FTimerHandle InHandle);

    // -1 for no timer.
    float GetTimerRate(FTimerHandle InHandle) const;
    // True for a timer that is pending, counting or running its callback; false when
    // it is paused or there is none.
    bool IsTimerActive(FTimerHandle InHandle) const;
    bool IsTimerPaused(FTimerHandle InHandle) const;
    bool IsTimerPending(FTimerHandle InHandle) const;
    bool TimerExists(FTimerHandle InHandle) const;
    // Seconds since the timer last fired (or was set); -1 for no timer.
    float GetTimerElapsed(FTimerHandle InHandle) const;
    // Seconds until it fires (0 while its callback runs); -1 for no timer.
    float GetTimerRemaining(FTimerHandle InHandle) const;

    void Tick(float DeltaTime);
    bool HasBeenTickedThisFrame() const;
    double GetInternalTime() const { return InternalTime; }
    int32 GetNumTimers() const;

private:
    struct FTimerData
    {
        FTimerDelegate TimerDelegate;
        FTimerHandle Handle;
        // While pending or paused: the time left; otherwise the clock time it fires at.
        double ExpireTime = 0.0;
        float Rate = 0.f;
        ETimerStatus Status = ETimerStatus::Active;
        bool bLoop = false;
        // Bound when set: such a timer ends once its target is gone.
        bool bRequiresDelegate = false;
        bool bInUse = false;
    };

    void InternalSetTimer(FTimerHandle& InOutHandle, FTimerDelegate&& InDelegate, float InRate, bool InbLoop,
        float InFirstDelay);
    FTimerHandle InternalSetTimerForNextTick(FTimerDelegate&& InDelegate);
    void RejectNullTarget(FTimerHandle& InOutHandle);

    const FTimerData* FindTimer(FTimerHandle InHandle) const;
    FTimerData* FindTimer(FTimerHandle InHandle);
    int32 AllocateSlot();
    void FreeSlot(int32 Index);
    void InternalClearTimer(int32 Index);
    int32 FindNextExpired() const;

    TArray<FTimerData> Timers;
    TArray<int32> FreeSlots;
    double InternalTime = 0.0;
    uint64 LastTickedFrame = ~uint64(0);
    int32 ExecutingIndex = INDEX_NONE;
    int32 ExecutingCallCount = 0;
    UGameInstance* OwningGameInstance = nullptr;
};
