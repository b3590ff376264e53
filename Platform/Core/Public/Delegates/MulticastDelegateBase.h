// TMulticastDelegate<void(Params...)>: a list of bindings called together by
// Broadcast. Rules:
// - Every Add returns the binding's handle; Remove(handle) and RemoveAll(object)
//   take bindings out. Adding an unbound delegate adds nothing (invalid handle).
// - Broadcast calls the bindings from the last added to the first, as the engine
//   does. A handler may add or remove bindings while the broadcast runs: bindings
//   added then are not called by that broadcast, bindings removed then are not called
//   any more (they are dropped once the outermost broadcast ends).
// - Bindings whose engine object is gone are skipped and dropped.
// - Broadcast allocates nothing.
// The thread-safe kind (TTSMulticastDelegate, DECLARE_TS_MULTICAST_DELEGATE) guards
// the list with a recursive lock held for the whole broadcast: handlers run under it,
// so once Remove returns on any thread the handler is not running and will not run
// again. A handler must not wait for another thread that touches the same delegate.
#pragma once

#include "CoreTypes.h"
#include "Containers/Array.h"
#include "Delegates/DelegateBase.h"
#include "Misc/AssertionMacros.h"

#include <mutex>
#include <utility>

struct FNoDelegateLock
{
    void lock() {}
    void unlock() {}
};

struct FDefaultDelegateUserPolicy
{
    using FLock = FNoDelegateLock;
};

struct FDefaultTSDelegateUserPolicy
{
    using FLock = std::recursive_mutex;
};

template <typename DelegateSignature, typename UserPolicy = FDefaultDelegateUserPolicy>
class TMulticastDelegate;

template <typename... ParamTypes, typename UserPolicy>
class TMulticastDelegate<void(ParamTypes...), UserPolicy>
{
    using FLock = typename UserPolicy::FLock;
    using FScopeLock = std::lock_guard<FLock>;

public:
    using FDelegate = TDelegate<void(ParamTypes...)>;

    template <typename UserClass, typename... VarTypes>
    using TMethodPtr = typename FDelegate::template TMethodPtr<UserClass, VarTypes...>;
    template <typename UserClass, typename... VarTypes>
    using TConstMethodPtr = typename FDelegate::template TConstMethodPtr<UserClass, VarTypes...>;

    TMulticastDelegate() = default;
    ~TMulticastDelegate() { check(LockCount == 0); }

    TMulticastDelegate(const TMulticastDelegate& Other)
    {
        FScopeLock OtherLock(Other.Mutex);
        CopyLiveEntries(Other);
    }
    TMulticastDelegate& operator=(const TMulticastDelegate& Other)
    {
        if (this != &Other)
        {
            FScopeLock Lock(Mutex);
            FScopeLock OtherLock(Other.Mutex);
            check(LockCount == 0);
            Entries.Reset();
            CopyLiveEntries(Other);
        }
        return *this;
    }

    FDelegateHandle Add(const FDelegate& InNewDelegate) { return Add(FDelegate(InNewDelegate)); }
    FDelegateHandle Add(FDelegate&& InNewDelegate)
    {
        if (!InNewDelegate.Instance)
        {
            return FDelegateHandle();
        }
        FScopeLock Lock(Mutex);
        if (LockCount == 0)
        {
            Compact();
        }
        const FDelegateHandle Handle = InNewDelegate.GetHandle();
        Entries.Add(FEntry{std::move(InNewDelegate), false});
        return Handle;
    }

    template <typename... VarTypes>
    FDelegateHandle AddStatic(
        std::type_identity_t<void (*)(ParamTypes..., std::decay_t<VarTypes>...)> InFunc, VarTypes&&... Vars)
    {
        return Add(FDelegate::CreateStatic(InFunc, std::forward<VarTypes>(Vars)...));
    }
    template <typename FunctorType, typename... VarTypes>
    FDelegateHandle AddLambda(FunctorType&& InFunctor, VarTypes&&... Vars)
    {
        return Add(FDelegate::CreateLambda(std::forward<FunctorType>(InFunctor), std::forward<VarTypes>(Vars)...));
    }
    template <typename UserClass, typename FunctorType, typename... VarTypes>
    FDelegateHandle AddWeakLambda(UserClass* InUserObject, FunctorType&& InFunctor, VarTypes&&... Vars)
    {
        return Add(FDelegate::CreateWeakLambda(InUserObject, std::forward<FunctorType>(InFunctor),
            std::forward<VarTypes>(Vars)...));
    }
    template <typename UserClass, typename... VarTypes>
    FDelegateHandle AddRaw(UserClass* InUserObject,
        std::type_identity_t<TMethodPtr<UserClass, std::decay_t<VarTypes>...>> InFunc, VarTypes&&... Vars)
    {
        return Add(FDelegate::CreateRaw(InUserObject, InFunc, std::forward<VarTypes>(Vars)...));
    }
    template <typename UserClass, typename... VarTypes>
    FDelegateHandle AddRaw(const UserClass* InUserObject,
        std::type_identity_t<TConstMethodPtr<UserClass, std::decay_t<VarTypes>...>> InFunc, VarTypes&&... Vars)
    {
        return Add(FDelegate::CreateRaw(InUserObject, InFunc, std::forward<VarTypes>(Vars)...));
    }
    template <typename UserClass, typename... VarTypes>
    FDelegateHandle AddUObject(UserClass* InUserObject,
        std::type_identity_t<TMethodPtr<UserClass, std::decay_t<VarTypes>...>> InFunc, VarTypes&&... Vars)
    {
        return Add(FDelegate::CreateUObject(InUserObject, InFunc, std::forward<VarTypes>(Vars)...));
    }
    template <typename UserClass, typename... VarTypes>
    FDelegateHandle AddUObject(const UserClass* InUserObject,
        std::type_identity_t<TConstMethodPtr<UserClass, std::decay_t<VarTypes>...>> InFunc, VarTypes&&... Vars)
    {
        return Add(FDelegate::CreateUObject(InUserObject, InFunc, std::forward<VarTypes>(Vars)...));
    }

    // True when a binding with this handle was found and taken out.
    bool Remove(FDelegateHandle Handle)
    {
        if (!Handle.IsValid())
        {
            return false;
        }
        FScopeLock Lock(Mutex);
        for (int32 Index = 0; Index < Entries.Num(); ++Index)
        {
            if (!Entries[Index].bRemoved && Entries[Index].Delegate.GetHandle() == Handle)
            {
                RemoveEntry(Index);
                return true;
            }
        }
        return false;
    }

    // Takes out every binding to this object; returns how many.
    int32 RemoveAll(const void* InUserObject)
    {
        if (!InUserObject)
        {
            return 0;
        }
        FScopeLock Lock(Mutex);
        int32 Removed = 0;
        for (int32 Index = Entries.Num() - 1; Index >= 0; --Index)
        {
            if (!Entries[Index].bRemoved && Entries[Index].Delegate.IsBoundToObject(InUserObject))
            {
                RemoveEntry(Index);
                ++Removed;
            }
        }
        return Removed;
    }

    void Clear()
    {
        FScopeLock Lock(Mutex);
        for (int32 Index = Entries.Num() - 1; Index >= 0; --Index)
        {
            if (!Entries[Index].bRemoved)
            {
                RemoveEntry(Index);
            }
        }
    }

    bool IsBound() const
    {
        FScopeLock Lock(Mutex);
        for (const FEntry& Entry : Entries)
        {
            if (!Entry.bRemoved && Entry.Delegate.IsBound())
            {
                return true;
            }
        }
        return false;
    }

    bool IsBoundToObject(const void* InUserObject) const
    {
        FScopeLock Lock(Mutex);
        for (const FEntry& Entry : Entries)
        {
            if (!Entry.bRemoved && Entry.Delegate.IsBoundToObject(InUserObject))
            {
                return true;
            }
        }
        return false;
    }

    void Broadcast(ParamTypes... Params) const
    {
        FScopeLock Lock(Mutex);
        ++LockCount;
        for (int32 Index = Entries.Num() - 1; Index >= 0; --Index)
        {
            // The list may grow (and move) under a handler: hold the binding, not the entry.
            const FEntry& Entry = Entries[Index];
            if (Entry.bRemoved)
            {
                continue;
            }
            const auto* Instance = Entry.Delegate.Instance;
            if (!Instance->ExecuteIfSafe(Params...))
            {
                bHasDeadEntries = true;
            }
        }
        --LockCount;
        if (LockCount == 0 && (bHasDeadEntries || RemovedDuringBroadcast > 0))
        {
            const_cast<TMulticastDelegate*>(this)->Compact();
        }
    }

private:
    struct FEntry
    {
        FDelegate Delegate;
        // Taken out during a broadcast; dropped when the broadcast ends.
        bool bRemoved = false;
    };

    void RemoveEntry(int32 Index)
    {
        if (LockCount > 0)
        {
            Entries[Index].bRemoved = true;
            ++RemovedDuringBroadcast;
        }
        else
        {
            Entries.RemoveAt(Index);
        }
    }

    // Drops removed bindings and those whose engine object is gone; keeps the order.
    void Compact()
    {
        Entries.RemoveAll([](const FEntry& Entry) { return Entry.bRemoved || !Entry.Delegate.IsBound(); });
        RemovedDuringBroadcast = 0;
        bHasDeadEntries = false;
    }

    void CopyLiveEntries(const TMulticastDelegate& Other)
    {
        for (const FEntry& Entry : Other.Entries)
        {
            if (!Entry.bRemoved)
            {
                Entries.Add(FEntry{Entry.Delegate, false});
            }
        }
    }

    mutable FLock Mutex;
    TArray<FEntry> Entries;
    mutable int32 LockCount = 0;
    mutable int32 RemovedDuringBroadcast = 0;
    mutable bool bHasDeadEntries = false;
};

template <typename DelegateSignature>
using TTSMulticastDelegate = TMulticastDelegate<DelegateSignature, FDefaultTSDelegateUserPolicy>;
