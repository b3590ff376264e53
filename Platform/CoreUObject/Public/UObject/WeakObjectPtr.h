// FWeakObjectPtr: a reference that does not keep its object alive and never dangles.
// It holds the object's slot in the object array and that slot's serial number, so
// once the object is destroyed (collected, or its slot reused) Get() gives null.
// Get() and IsValid() also give null/false for an object marked as garbage or being
// collected; IsStale() tells a reference that once pointed at something from a null one.
#pragma once

#include "CoreTypes.h"

class UObject;

struct COREUOBJECT_API FWeakObjectPtr
{
    FWeakObjectPtr() = default;
    FWeakObjectPtr(std::nullptr_t) {}
    FWeakObjectPtr(const UObject* Object) { operator=(Object); }

    FWeakObjectPtr& operator=(const UObject* Object);
    void Reset()
    {
        ObjectIndex = INDEX_NONE;
        ObjectSerialNumber = 0;
    }

    UObject* Get(bool bEvenIfGarbage = false) const;
    bool IsValid(bool bEvenIfGarbage = false, bool bThreadsafeTest = false) const;
    // Pointed at an object that is gone (or garbage, unless bIncludingGarbage is false).
    bool IsStale(bool bIncludingGarbage = true, bool bThreadsafeTest = false) const;
    bool IsExplicitlyNull() const { return ObjectIndex == INDEX_NONE; }

    bool operator==(const FWeakObjectPtr& Other) const
    {
        return ObjectIndex == Other.ObjectIndex && ObjectSerialNumber == Other.ObjectSerialNumber;
    }
    bool operator!=(const FWeakObjectPtr& Other) const { return !(*this == Other); }

    int32 GetObjectIndex() const { return ObjectIndex; }
    int32 GetObjectSerialNumber() const { return ObjectSerialNumber; }

private:
    int32 ObjectIndex = INDEX_NONE;
    int32 ObjectSerialNumber = 0;
};

inline uint32 GetTypeHash(const FWeakObjectPtr& Ptr)
{
    return static_cast<uint32>(Ptr.GetObjectIndex()) * 2654435761u ^ static_cast<uint32>(Ptr.GetObjectSerialNumber());
}
