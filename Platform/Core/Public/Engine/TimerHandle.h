// FTimerHandle: names one timer of a timer manager. It is invalid until SetTimer
// fills it, and a handle whose timer has finished or was cleared stops matching any
// timer (the manager's queries then answer as for no timer), even if its slot is
// reused. ClearTimer also invalidates the caller's handle.
#pragma once

#include "CoreTypes.h"
#include "Containers/UnrealString.h"
#include "Misc/AssertionMacros.h"

struct FTimerHandle
{
    friend class FTimerManager;

    FTimerHandle() = default;

    bool IsValid() const { return Handle != 0; }
    void Invalidate() { Handle = 0; }

    bool operator==(const FTimerHandle& Other) const { return Handle == Other.Handle; }
    bool operator!=(const FTimerHandle& Other) const { return Handle != Other.Handle; }

    FString ToString() const { return FString::Printf(TEXT("%llu"), static_cast<unsigned long long>(Handle)); }
    friend uint32 GetTypeHash(const FTimerHandle& InHandle)
    {
        return static_cast<uint32>(InHandle.Handle ^ (InHandle.Handle >> 32));
    }

private:
    static constexpr uint32 IndexBits = 24;
    static constexpr uint32 SerialNumberBits = 40;
    static constexpr int32 MaxIndex = 1 << IndexBits;
    static constexpr uint64 MaxSerialNumber = uint64(1) << SerialNumberBits;

    void SetIndexAndSerialNumber(int32 Index, uint64 SerialNumber)
    {
        check(Index >= 0 && Index < MaxIndex);
        check(SerialNumber > 0 && SerialNumber < MaxSerialNumber);
        Handle = (SerialNumber << IndexBits) | static_cast<uint64>(static_cast<uint32>(Index));
    }
    int32 GetIndex() const { return static_cast<int32>(Handle & static_cast<uint64>(MaxIndex - 1)); }
    uint64 GetSerialNumber() const { return Handle >> IndexBits; }

    uint64 Handle = 0;
};
