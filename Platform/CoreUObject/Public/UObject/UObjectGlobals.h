// Creating, finding and loading objects.
// NewObject builds an object of a class (the class's default object first, then its
// constructor, then PostInitProperties). Without a name it is called
// "<ClassName>_<N>"; a name that a live object already uses within the same outer is
// logged and replaced by a unique one (for default subobjects it is a check() failure).
// An abstract class, a class that is not a T, or a null class is logged and gives null.
// A null outer means the transient package (only packages live without an outer).
// FindObject looks a path up ("/Script/Pkg.Class", "/Game/Dir/Asset.Asset",
// "/Game/Dir/Asset.Asset:Sub") or a name within an outer; it never loads.
// LoadObject finds first and otherwise asks the registered asset loaders
// (UObject/AssetLoaderRegistry.h); what nothing provides is logged and gives null.
#pragma once

#include "CoreTypes.h"
#include "Containers/UnrealString.h"
#include "UObject/NameTypes.h"
#include "UObject/ObjectMacros.h"
#include "UObject/Object.h"
#include "UObject/GarbageCollection.h"

class UPackage;

// The construction in progress. UObject's constructor takes its name, outer, class and
// flags from here, and CreateDefaultSubobject needs it.
class COREUOBJECT_API FObjectInitializer
{
public:
    UObject* GetObj() const { return Obj; }
    UClass* GetClass() const { return Class; }
    UObject* GetOuter() const { return Outer; }
    FName GetName() const { return Name; }
    EObjectFlags GetFlags() const { return Flags; }

    template <class TReturnType>
    TReturnType* CreateDefaultSubobject(UObject* InOuter, FName SubobjectName, bool bTransient = false) const
    {
        UClass* ReturnType = TReturnType::StaticClass();
        return static_cast<TReturnType*>(
            CreateDefaultSubobject(InOuter, SubobjectName, ReturnType, ReturnType, true, bTransient));
    }
    UObject* CreateDefaultSubobject(UObject* InOuter, FName SubobjectName, UClass* ReturnType,
                                    UClass* ClassToCreateByDefault, bool bIsRequired, bool bIsTransient) const;

    // The innermost construction in progress on this thread; check()s that there is one.
    static FObjectInitializer& Get();
    // Null when no construction is in progress.
    static FObjectInitializer* GetCurrent();

    FObjectInitializer(UObject* InObj, UClass* InClass, UObject* InOuter, FName InName, EObjectFlags InFlags);
    ~FObjectInitializer();
    FObjectInitializer(const FObjectInitializer&) = delete;
    FObjectInitializer& operator=(const FObjectInitializer&) = delete;

private:
    friend class UObjectBase;
    UObject* Obj;
    UClass* Class;
    UObject* Outer;
    FName Name;
    EObjectFlags Flags;
    FObjectInitializer* Previous;
    bool bClaimed = false;
};

struct FStaticConstructObjectParameters
{
    const UClass* Class = nullptr;
    UObject* Outer = nullptr;
    FName Name;
    EObjectFlags SetFlags = RF_NoFlags;
    // When set, the new object must be a child of this class (NewObject's T).
    const UClass* RequiredBase = nullptr;

    explicit FStaticConstructObjectParameters(const UClass* InClass) : Class(InClass) {}
};

COREUOBJECT_API UObject* StaticConstructObject_Internal(const FStaticConstructObjectParameters& Params);

COREUOBJECT_API UPackage* GetTransientPackage();
// Finds or makes the top-level package of that name ("/Game/Art/Surfaces/MI_Wall").
COREUOBJECT_API UPackage* CreatePackage(const TCHAR* PackageName);
COREUOBJECT_API UPackage* FindPackage(UObject* InOuter, const TCHAR* PackageName);

namespace UE::CoreUObject::Private
{
    COREUOBJECT_API UObject* TransientOuter();
}

template <class T>
T* NewObject(UObject* Outer = UE::CoreUObject::Private::TransientOuter())
{
    FStaticConstructObjectParameters Params(T::StaticClass());
    Params.Outer = Outer;
    return static_cast<T*>(StaticConstructObject_Internal(Params));
}

template <class T>
T* NewObject(UObject* Outer, const UClass* Class, FName Name = NAME_None, EObjectFlags Flags = RF_NoFlags)
{
    FStaticConstructObjectParameters Params(Class);
    Params.Outer = Outer;
    Params.Name = Name;
    Params.SetFlags = Flags;
    Params.RequiredBase = T::StaticClass();
    return static_cast<T*>(StaticConstructObject_Internal(Params));
}

template <class T>
T* NewObject(UObject* Outer, FName Name, EObjectFlags Flags = RF_NoFlags)
{
    FStaticConstructObjectParameters Params(T::StaticClass());
    Params.Outer = Outer;
    Params.Name = Name;
    Params.SetFlags = Flags;
    return static_cast<T*>(StaticConstructObject_Internal(Params));
}

// A unique "<BaseName>_<N>" within Outer (BaseName defaults to the class name).
COREUOBJECT_API FName MakeUniqueObjectName(UObject* Outer, const UClass* Class, FName BaseName = NAME_None);

// Finds by path when Outer is null, else by name (or relative path) within Outer.
// The result must be a Class (exactly, with bExactClass) or it is not found.
COREUOBJECT_API UObject* StaticFindObject(const UClass* Class, UObject* InOuter, const TCHAR* Name,
                                          bool bExactClass = false);
COREUOBJECT_API UObject* StaticFindObjectFast(const UClass* Class, UObject* InOuter, FName InName,
                                              bool bExactClass = false);
// The first live object of that name anywhere (a path works too).
COREUOBJECT_API UObject* StaticFindFirstObject(const UClass* Class, const TCHAR* Name);

template <class T>
T* FindObject(UObject* Outer, const TCHAR* Name, bool bExactClass = false)
{
    return static_cast<T*>(StaticFindObject(T::StaticClass(), Outer, Name, bExactClass));
}

template <class T>
T* FindObjectFast(UObject* Outer, FName Name, bool bExactClass = false)
{
    return static_cast<T*>(StaticFindObjectFast(T::StaticClass(), Outer, Name, bExactClass));
}

template <class T>
T* FindFirstObject(const TCHAR* Name)
{
    return static_cast<T*>(StaticFindFirstObject(T::StaticClass(), Name));
}

COREUOBJECT_API UObject* StaticLoadObject(const UClass* Class, UObject* InOuter, const TCHAR* Name,
                                          const TCHAR* Filename = nullptr, uint32 LoadFlags = LOAD_None);

template <class T>
T* LoadObject(UObject* Outer, const TCHAR* Name, const TCHAR* Filename = nullptr, uint32 LoadFlags = LOAD_None)
{
    return static_cast<T*>(StaticLoadObject(T::StaticClass(), Outer, Name, Filename, LoadFlags));
}

COREUOBJECT_API UClass* StaticLoadClass(const UClass* BaseClass, UObject* InOuter, const TCHAR* Name,
                                        const TCHAR* Filename = nullptr, uint32 LoadFlags = LOAD_None);

template <class T>
UClass* LoadClass(UObject* Outer, const TCHAR* Name, const TCHAR* Filename = nullptr, uint32 LoadFlags = LOAD_None)
{
    return StaticLoadClass(T::StaticClass(), Outer, Name, Filename, LoadFlags);
}

// Runs the registrations of every module linked in and creates each class's default
// object; the launcher calls it once before the engine starts. Safe to call again.
COREUOBJECT_API void InitializeAllClassDefaultObjects();
// Runs pending class, struct and enum registrations (no default objects).
COREUOBJECT_API void ProcessNewlyLoadedUObjects();

// Live objects in the object array (for tests and statistics).
COREUOBJECT_API int32 GetNumLiveObjects();
