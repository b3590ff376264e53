// The object array, the name hash, the native type tables and the pending
// registrations: state shared by the object model's own sources only.
#pragma once

#include "CoreTypes.h"
#include "Containers/Array.h"
#include "Logging/LogMacros.h"
#include "UObject/Class.h"
#include "UObject/Object.h"
#include "UObject/ObjectMacros.h"

#include <unordered_map>

DECLARE_LOG_CATEGORY_EXTERN(LogUObjectGlobals, Log, All);
DECLARE_LOG_CATEGORY_EXTERN(LogGarbage, Log, All);
DECLARE_LOG_CATEGORY_EXTERN(LogClass, Log, All);

struct FUObjectItem
{
    UObjectBase* Object = nullptr;
    int32 SerialNumber = 0;
    EInternalObjectFlags Flags = EInternalObjectFlags::None;

    bool HasAnyFlags(EInternalObjectFlags InFlags) const { return EnumHasAnyFlags(Flags, InFlags); }
    void SetFlags(EInternalObjectFlags InFlags) { Flags |= InFlags; }
    void ClearFlags(EInternalObjectFlags InFlags) { Flags &= ~InFlags; }
};

class FUObjectArray
{
public:
    static FUObjectArray& Get();

    int32 Allocate(UObjectBase* Object);
    void Free(int32 Index);

    FUObjectItem* IndexToItem(int32 Index) { return Index >= 0 && Index < Items.Num() ? &Items[Index] : nullptr; }
    const FUObjectItem* IndexToItem(int32 Index) const
    {
        return Index >= 0 && Index < Items.Num() ? &Items[Index] : nullptr;
    }
    FUObjectItem& ItemOf(const UObjectBase* Object);
    int32 Num() const { return Items.Num(); }
    int32 NumLive() const { return LiveCount; }

    // Top-level objects have no outer; names are unique within an outer.
    UObject* FindInOuter(const UObject* Outer, FName Name) const;
    void AddToHash(UObjectBase* Object);
    void RemoveFromHash(UObjectBase* Object);

private:
    struct FHashKey
    {
        const UObject* Outer;
        int32 Name;
        bool operator==(const FHashKey& Other) const { return Outer == Other.Outer && Name == Other.Name; }
    };
    struct FHashKeyHasher
    {
        size_t operator()(const FHashKey& Key) const
        {
            return std::hash<const void*>()(Key.Outer) ^ (static_cast<size_t>(Key.Name) * 0x9E3779B97F4A7C15ull);
        }
    };

    TArray<FUObjectItem> Items;
    TArray<int32> FreeIndices;
    int32 LiveCount = 0;
    int32 NextSerial = 1;
    // Holds objects from the start of their construction to the end of their destruction.
    std::unordered_map<FHashKey, UObjectBase*, FHashKeyHasher> Hash;
};

// What only the object model may do to an object.
struct FUObjectInternals
{
    // Puts an object into the array and the hash with its identity.
    static void Register(UObjectBase* Object, UClass* Class, UObject* Outer, FName Name, EObjectFlags Flags,
                         EInternalObjectFlags Internal);
    static void Unregister(UObjectBase* Object);
    // True while the object model makes its own objects without NewObject.
    static bool& InternalConstruction();
};

namespace UE::CoreUObject::Private
{
    // The native classes, structs and enums by name (classes and structs without prefix).
    struct FNativeTypeTables
    {
        std::unordered_map<FName, UClass*> Classes;
        std::unordered_map<FName, UScriptStruct*> Structs;
        std::unordered_map<FName, UEnum*> Enums;
        TArray<UClass*> AllClasses;
    };
    FNativeTypeTables& NativeTypes();

    UPackage* FindOrCreateScriptPackage(const TCHAR* PackageName);
    // Makes the built-in structs (Vector, Rotator, ...) once.
    void RegisterBuiltinStructs();
    // A struct of /Script/CoreUObject whose fields the caller adds.
    UScriptStruct* MakeBuiltinStruct(const TCHAR* Name, const FPropertyValueOps* Ops);
    int32 AllocationAlignment(const UClass* Class);
    FProperty* NewPropertyFromParams(UStruct* Owner, const struct FPropertyParams& Params);
} // namespace UE::CoreUObject::Private
