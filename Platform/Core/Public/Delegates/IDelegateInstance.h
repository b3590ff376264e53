// What a delegate is bound to. Every binding gets a process-unique FDelegateHandle
// when it is made; copies of a delegate share it, which is how a multicast delegate
// finds the entry to remove. An instance knows whether it is still safe to call:
// bindings to an engine object hold it weakly and stop being safe when the object is
// gone, so a delegate never calls a member of an object that no longer exists.
#pragma once

#include "CoreTypes.h"

#include <atomic>

class FDelegateHandle
{
public:
    enum EGenerateNewHandleType
    {
        GenerateNewHandle
    };

    FDelegateHandle() = default;
    explicit FDelegateHandle(EGenerateNewHandleType) : ID(GenerateNewID()) {}

    bool IsValid() const { return ID != 0; }
    void Reset() { ID = 0; }

    bool operator==(const FDelegateHandle& Other) const { return ID == Other.ID; }
    bool operator!=(const FDelegateHandle& Other) const { return ID != Other.ID; }
    friend uint32 GetTypeHash(const FDelegateHandle& Handle)
    {
        return static_cast<uint32>(Handle.ID ^ (Handle.ID >> 32));
    }

private:
    static uint64 GenerateNewID()
    {
        // 0 means invalid; 64 bits never wrap in practice.
        static constinit std::atomic<uint64> NextID{1};
        return NextID.fetch_add(1, std::memory_order_relaxed);
    }

    uint64 ID = 0;
};

class IDelegateInstance
{
public:
    IDelegateInstance() : Handle(FDelegateHandle::GenerateNewHandle) {}
    virtual ~IDelegateInstance() = default;

    // False once a weakly held object is gone.
    virtual bool IsSafeToExecute() const = 0;
    // Whether the binding is to this object (by address; a gone object still matches).
    virtual bool HasSameObject(const void* InUserObject) const = 0;
    // The bound object's address, null for static functions and plain lambdas.
    virtual const void* GetObjectForTimerManager() const = 0;

    FDelegateHandle GetHandle() const { return Handle; }

protected:
    IDelegateInstance(const IDelegateInstance&) = default;
    IDelegateInstance& operator=(const IDelegateInstance&) = default;

private:
    FDelegateHandle Handle;
};

template <typename FuncType>
class IBaseDelegateInstance;

template <typename RetValType, typename... ParamTypes>
class IBaseDelegateInstance<RetValType(ParamTypes...)> : public IDelegateInstance
{
public:
    // The caller has made sure that IsSafeToExecute() holds.
    virtual RetValType Execute(ParamTypes... Params) const = 0;
    // Calls the target when it is safe to; the result, if any, is dropped.
    virtual bool ExecuteIfSafe(ParamTypes... Params) const = 0;
    // A copy with the same handle.
    virtual IBaseDelegateInstance* Clone() const = 0;
};
