// UObjectBase: what every engine object carries: its class, name, outer, object
// flags and its slot in the global object array. An object gets these from the
// construction in progress (NewObject sets them up before the constructor runs), so
// an object is never constructed directly with new or on the stack; doing so is a
// check() failure. The slot index plus the slot's serial number identify an object
// for weak pointers; the serial number changes when the slot is freed.
#pragma once

#include "CoreTypes.h"
#include "UObject/NameTypes.h"
#include "UObject/ObjectMacros.h"

class UObject;
class UClass;
class UPackage;

class COREUOBJECT_API UObjectBase
{
    friend class FUObjectArray;
    friend struct FUObjectInternals;

public:
    virtual ~UObjectBase();

    UClass* GetClass() const { return ClassPrivate; }
    UObject* GetOuter() const { return OuterPrivate; }
    FName GetFName() const { return NamePrivate; }
    EObjectFlags GetFlags() const { return ObjectFlags; }
    int32 GetUniqueID() const { return InternalIndex; }

    // False for objects that are not (or no longer) in the object array.
    bool IsValidLowLevel() const;
    bool IsValidLowLevelFast(bool bRecursive = true) const { return IsValidLowLevel(); }

protected:
    UObjectBase();

    EObjectFlags ObjectFlags = RF_NoFlags;
    int32 InternalIndex = INDEX_NONE;
    UClass* ClassPrivate = nullptr;
    FName NamePrivate;
    UObject* OuterPrivate = nullptr;
};
