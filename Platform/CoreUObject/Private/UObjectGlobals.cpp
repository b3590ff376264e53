/*
 * Creates, names, finds and loads UObjects. StaticConstructObject_Internal allocates the memory
 * and runs the class constructor while an FObjectInitializer is current for the thread;
 * constructors reach it through a thread-local pointer, and default subobjects nest by going
 * through the same path. Lookups walk names through the global object array and pass over
 * unreachable objects. StaticLoadObject tries such a lookup first and then asks the loaders in
 * FAssetLoaderRegistry. The ConstructorHelpers functions build on it and root what they get.
 */
#include "UObject/UObjectGlobals.h"

#include "UObjectInternal.h"
#include "UObject/AssetLoaderRegistry.h"
#include "UObject/Class.h"
#include "UObject/ConstructorHelpers.h"
#include "UObject/GarbageCollection.h"
#include "UObject/Package.h"

#include <cstring>
#include <new>

namespace
{
    // Innermost construction running on this thread, or null. Initialisers form a stack through
    // their Previous pointers, since a constructor may create further objects.
    thread_local FObjectInitializer* GCurrentInitializer = nullptr;

    // "Class'/Game/A.A'" and "/Script/Engine.StaticMesh'/Game/A.A'" name the path in quotes.
    FString StripClassWrapper(const FString& Path)
    {
        int32 Quote = INDEX_NONE;
        // For "Class'/Game/A.A'" the first quote is at 5 and the length is 16, so Mid(6, 9) gives
        // "/Game/A.A". The last test turns away a text whose one quote is its final character,
        // which would otherwise count as both opening and closing quote.
        if (Path.FindChar(TEXT('\''), Quote) && Path.EndsWith(TEXT("'")) && Quote < Path.Len() - 1)
        {
            return Path.Mid(Quote + 1, Path.Len() - Quote - 2);
        }
        return Path.TrimStartAndEnd();
    }

    // Walks "A.B:C" below Outer, one name at a time.
    UObject* ResolveRelative(UObject* Outer, const FString& Relative)
    {
        FUObjectArray& Array = FUObjectArray::Get();
        UObject* Current = Outer;
        int32 Start = 0;
        const int32 Len = Relative.Len();
        // Uses <= so that a trailing separator is noticed. In "A." Start becomes 2, equal to Len,
        // and the empty segment makes the lookup fail; with < the text would resolve as if it were
        // "A".
        while (Start <= Len)
        {
            int32 End = Start;
            while (End < Len && Relative[End] != TEXT('.') && Relative[End] != SUBOBJECT_DELIMITER_CHAR)
            {
                ++End;
            }
            // An empty text and doubled separators, as in "A..B", fail here too.
            if (End == Start)
            {
                return nullptr;
            }
            const FName Segment(*Relative.Mid(Start, End - Start));
            Current = Array.FindInOuter(Current, Segment);
            // Unreachable objects can still be in the array while they wait to be destroyed;
            // handing one out would give the caller a pointer that is about to die.
            if (!Current || Current->IsUnreachable())
            {
                return nullptr;
            }
            Start = End + 1;
            if (End == Len)
            {
                break;
            }
        }
        return Current;
    }

    // A null Class accepts any object. Object itself must not be null.
    bool ClassMatches(const UObject* Object, const UClass* Class, bool bExactClass)
    {
        if (!Class)
        {
            return true;
        }
        return bExactClass ? Object->GetClass() == Class : Object->IsA(Class);
    }
} // namespace

// Makes itself current as part of its construction, so it has to live on the stack for exactly as
// long as the object's constructor runs.
FObjectInitializer::FObjectInitializer(UObject* InObj, UClass* InClass, UObject* InOuter, FName InName,
                                       EObjectFlags InFlags)
    : Obj(InObj), Class(InClass), Outer(InOuter), Name(InName), Flags(InFlags), Previous(GCurrentInitializer)
{
    GCurrentInitializer = this;
}

FObjectInitializer::~FObjectInitializer()
{
    // Initialisers must end in reverse order of their start. Otherwise Previous would bring back
    // one that is already gone.
    check(GCurrentInitializer == this);
    GCurrentInitializer = Previous;
}

FObjectInitializer& FObjectInitializer::Get()
{
    checkf(GCurrentInitializer, TEXT("No object is being constructed"));
    return *GCurrentInitializer;
}

// Null outside construction. For callers that want to test for that case, where Get asserts.
FObjectInitializer* FObjectInitializer::GetCurrent()
{
    return GCurrentInitializer;
}

UObject* FObjectInitializer::CreateDefaultSubobject(UObject* InOuter, FName SubobjectName, UClass* ReturnType,
                                                    UClass* ClassToCreateByDefault, bool bIsRequired,
                                                    bool bIsTransient) const
{
    checkf(InOuter, TEXT("CreateDefaultSubobject needs an outer"));
    checkf(!SubobjectName.IsNone(), TEXT("CreateDefaultSubobject needs a name (in %s)"), *InOuter->GetFullName());
    checkf(ReturnType && ClassToCreateByDefault && ClassToCreateByDefault->IsChildOf(ReturnType),
           TEXT("CreateDefaultSubobject %s: the class to create is not a %s"), *SubobjectName.ToString(),
           ReturnType ? *ReturnType->GetName() : TEXT("class"));
    checkf(!ClassToCreateByDefault->HasAnyClassFlags(CLASS_Abstract),
           TEXT("CreateDefaultSubobject %s: class %s is abstract"), *SubobjectName.ToString(),
           *ClassToCreateByDefault->GetName());
    // A default subobject is found by its name, so a duplicate is a programming error and stops
    // here, without the renaming that ordinary objects get.
    UObject* Existing = FUObjectArray::Get().FindInOuter(InOuter, SubobjectName);
    checkf(!Existing, TEXT("Default subobject %s already exists in %s"), *SubobjectName.ToString(),
           *InOuter->GetFullName());

    EObjectFlags SubobjectFlags = InOuter->GetMaskedFlags(RF_PropagateToSubObjects) | RF_DefaultSubObject;
    // Parts of a default object or archetype serve as templates themselves, so they carry the
    // archetype flag as well.
    if (InOuter->HasAnyFlags(RF_ClassDefaultObject | RF_ArchetypeObject))
    {
        SubobjectFlags |= RF_ArchetypeObject;
    }
    if (bIsTransient)
    {
        SubobjectFlags |= RF_Transient;
    }
    // Takes the normal construction path, which pushes a second initialiser. When it returns, the
    // outer object's initialiser is current again.
    FStaticConstructObjectParameters Params(ClassToCreateByDefault);
    Params.Outer = InOuter;
    Params.Name = SubobjectName;
    Params.SetFlags = SubobjectFlags;
    return StaticConstructObject_Internal(Params);
}

namespace UE::CoreUObject::Private
{
    // Never goes below what ordinary allocations guarantee: with a minimum of 16, a class asking
    // for 8 gets 16 and one asking for 64 gets 64. A null class gets the minimum.
    int32 AllocationAlignment(const UClass* Class)
    {
        const int32 Minimum = static_cast<int32>(alignof(std::max_align_t));
        return Class && Class->GetMinAlignment() > Minimum ? Class->GetMinAlignment() : Minimum;
    }

    UObject* TransientOuter()
    {
        return GetTransientPackage();
    }
} // namespace UE::CoreUObject::Private

// Unsuitable classes are logged and give null, so callers have to check the result. Breaking an
// internal rule, such as constructing during garbage collection, asserts.
UObject* StaticConstructObject_Internal(const FStaticConstructObjectParameters& Params)
{
    using namespace UE::CoreUObject::Private;
    UClass* Class = const_cast<UClass*>(Params.Class);
    if (!Class)
    {
        UE_LOG(LogUObjectGlobals, Error, TEXT("NewObject: no class given"));
        return nullptr;
    }
    if (Params.RequiredBase && !Class->IsChildOf(Params.RequiredBase))
    {
        UE_LOG(LogUObjectGlobals, Error, TEXT("NewObject: class %s is not a %s"), *Class->GetName(),
               *Params.RequiredBase->GetName());
        return nullptr;
    }
    // An abstract class still needs its default object, so the abstract check lets that one
    // through.
    const bool bIsDefaultObject = (Params.SetFlags & RF_ClassDefaultObject) != 0;
    if (Class->HasAnyClassFlags(CLASS_Abstract) && !bIsDefaultObject)
    {
        UE_LOG(LogUObjectGlobals, Error, TEXT("NewObject: class %s is abstract"), *Class->GetName());
        return nullptr;
    }
    if (!Class->ClassConstructor)
    {
        UE_LOG(LogUObjectGlobals, Error, TEXT("NewObject: class %s cannot be constructed"), *Class->GetName());
        return nullptr;
    }
    checkf(!IsGarbageCollecting(), TEXT("NewObject of %s during garbage collection"), *Class->GetName());

    UObject* Outer = Params.Outer;
    // Packages are top-level objects and may have no outer. Anything else without one is placed in
    // the transient package. The exception also lets GetTransientPackage create its package
    // without being called again from here.
    if (!Outer && !Class->IsChildOf(UPackage::StaticClass()))
    {
        Outer = GetTransientPackage();
    }
    // Left out for the default object itself, whose construction must not ask for the object being
    // built.
    if (!bIsDefaultObject)
    {
        // The default object comes first, so constructors' one-time work runs in it.
        Class->GetDefaultObject();
    }

    FName Name = Params.Name;
    // Names are unique within an outer. FindInOuter is used here without a reachability test, so a
    // dead object that has not been removed yet still occupies its name.
    if (Name.IsNone())
    {
        Name = MakeUniqueObjectName(Outer, Class);
    }
    else if (UObject* Existing = FUObjectArray::Get().FindInOuter(Outer, Name))
    {
        checkf(!(Params.SetFlags & RF_DefaultSubObject), TEXT("Default subobject %s already exists in %s"),
               *Name.ToString(), Outer ? *Outer->GetFullName() : TEXT("(no outer)"));
        // Keeps the requested name as the base: with the class counter at 3, a second "Door"
        // becomes "Door_3". Callers that depend on the name must read it from the returned object.
        const FName Unique = MakeUniqueObjectName(Outer, Class, Name);
        UE_LOG(LogUObjectGlobals, Warning, TEXT("NewObject: %s already exists; the new %s is called %s"),
               *Existing->GetPathName(), *Class->GetName(), *Unique.ToString());
        Name = Unique;
    }

    const int32 Alignment = AllocationAlignment(Class);
    const SIZE_T Size = static_cast<SIZE_T>(Class->GetPropertiesSize());
    // A smaller size would mean the class's layout was never worked out, and the constructor would
    // write past the block.
    check(Size >= sizeof(UObject));
    // Memory from the aligned form of operator new has to be released with the matching aligned
    // form of operator delete.
    void* Memory = ::operator new(Size, std::align_val_t(static_cast<SIZE_T>(Alignment)));
    // Members that no constructor sets start out as zero or null. This must come before
    // ClassConstructor, or it would wipe the finished object.
    std::memset(Memory, 0, Size);
    // Just an address for now; it becomes a real object when ClassConstructor runs on it.
    UObject* Object = static_cast<UObject*>(Memory);
    {
        // The inner scope ends the initialiser before PostInitProperties runs. Code called from
        // there no longer sees this construction as the current one.
        FObjectInitializer Initializer(Object, Class, Outer, Name, Params.SetFlags);
        Class->ClassConstructor(Initializer);
        checkf(Initializer.GetObj() == Object && Object->GetUniqueID() != INDEX_NONE,
               TEXT("The constructor of %s did not build an object"), *Class->GetName());
    }
    Object->PostInitProperties();
    return Object;
}

// Joins the base, an underscore and a counter kept on the class: base "Door" with the counter at 7
// tries "Door_7" and leaves 8. The counter moves on after failed tries too, so later calls don't
// test the same numbers again.
FName MakeUniqueObjectName(UObject* Outer, const UClass* Class, FName BaseName)
{
    check(Class);
    const FString Base = BaseName.IsNone() ? Class->GetName() : BaseName.ToString();
    UClass* MutableClass = const_cast<UClass*>(Class);
    for (;;)
    {
        FString Text = Base;
        Text += TEXT('_');
        Text += FString::FromInt(MutableClass->ClassUnique++);
        const FName Candidate(Text);
        if (!FUObjectArray::Get().FindInOuter(Outer, Candidate))
        {
            return Candidate;
        }
    }
}

// Created on first use and rooted, because this static pointer alone would not keep it from being
// collected.
UPackage* GetTransientPackage()
{
    static UPackage* Transient = nullptr;
    if (!Transient)
    {
        Transient = NewObject<UPackage>(nullptr, UPackage::StaticClass(), FName(TEXT("/Engine/Transient")),
                                        RF_Public | RF_Transient);
        Transient->AddToRoot();
    }
    return Transient;
}

// Gives null for an empty name, for an object of that name that is not a package, and for a
// package that is already unreachable.
UPackage* FindPackage(UObject* InOuter, const TCHAR* PackageName)
{
    if (!PackageName || !*PackageName)
    {
        return nullptr;
    }
    UObject* Found = FUObjectArray::Get().FindInOuter(InOuter, FName(PackageName));
    return Found && Found->IsA(UPackage::StaticClass()) && !Found->IsUnreachable() ? static_cast<UPackage*>(Found)
                                                                                   : nullptr;
}

// Returns the existing package if there is one, so repeated calls with one path share a package.
// The path must start with a slash.
UPackage* CreatePackage(const TCHAR* PackageName)
{
    if (!PackageName || PackageName[0] != TEXT('/'))
    {
        UE_LOG(LogUObjectGlobals, Error, TEXT("CreatePackage: '%s' is not a package path"),
               PackageName ? PackageName : TEXT(""));
        return nullptr;
    }
    if (UPackage* Existing = FindPackage(nullptr, PackageName))
    {
        return Existing;
    }
    return NewObject<UPackage>(nullptr, UPackage::StaticClass(), FName(PackageName), RF_Public);
}

bool UPackage::IsScriptPackage() const
{
    // The closing slash matters: "/Script/Engine" matches, while "/Script" and "/Scripts/Engine"
    // do not.
    return GetName().StartsWith(TEXT("/Script/"));
}

// Looks for one plain name directly inside InOuter. Paths with separators are not split here;
// StaticFindObject does that.
UObject* StaticFindObjectFast(const UClass* Class, UObject* InOuter, FName InName, bool bExactClass)
{
    // Comes before the search so that native types still waiting to be registered can be found.
    ProcessNewlyLoadedUObjects();
    UObject* Found = FUObjectArray::Get().FindInOuter(InOuter, InName);
    if (!Found || Found->IsUnreachable() || !ClassMatches(Found, Class, bExactClass))
    {
        return nullptr;
    }
    return Found;
}

UObject* StaticFindObject(const UClass* Class, UObject* InOuter, const TCHAR* Name, bool bExactClass)
{
    if (!Name || !*Name)
    {
        return nullptr;
    }
    ProcessNewlyLoadedUObjects();
    const FString Path = StripClassWrapper(FString(Name));
    UObject* Found = nullptr;
    if (InOuter)
    {
        Found = ResolveRelative(InOuter, Path);
    }
    else
    {
        int32 Dot = INDEX_NONE;
        // The first dot ends the package name. "/Game/A.B:C" splits at 7 into the package
        // "/Game/A" and the rest "B:C", which is then resolved inside it.
        if (Path.FindChar(TEXT('.'), Dot))
        {
            UPackage* Package = FindPackage(nullptr, *Path.Left(Dot));
            Found = Package ? ResolveRelative(Package, Path.RightChop(Dot + 1)) : nullptr;
        }
        else
        {
            // Without a dot the text names a top-level object, usually a package.
            Found = FUObjectArray::Get().FindInOuter(nullptr, FName(*Path));
            if (Found && Found->IsUnreachable())
            {
                Found = nullptr;
            }
        }
    }
    return Found && ClassMatches(Found, Class, bExactClass) ? Found : nullptr;
}

// Finds an object by its short name in any outer. It scans the whole object array and returns the
// match with the lowest index, so it is slow, and with several objects of one name the choice
// depends on array order.
UObject* StaticFindFirstObject(const UClass* Class, const TCHAR* Name)
{
    if (!Name || !*Name)
    {
        return nullptr;
    }
    const FString Path = StripClassWrapper(FString(Name));
    if (Path.StartsWith(TEXT("/")))
    {
        return StaticFindObject(Class, nullptr, *Path);
    }
    ProcessNewlyLoadedUObjects();
    const FName Wanted(*Path);
    FUObjectArray& Array = FUObjectArray::Get();
    for (int32 Index = 0; Index < Array.Num(); ++Index)
    {
        const FUObjectItem* Item = Array.IndexToItem(Index);
        if (!Item->Object || Item->HasAnyFlags(EInternalObjectFlags::Unreachable))
        {
            continue;
        }
        UObject* Object = static_cast<UObject*>(Item->Object);
        if (Object->GetFName() == Wanted && ClassMatches(Object, Class, false))
        {
            return Object;
        }
    }
    return nullptr;
}

UObject* StaticLoadObject(const UClass* Class, UObject* InOuter, const TCHAR* Name, const TCHAR* Filename,
                          uint32 LoadFlags)
{
    // Silences the messages below but does not change what is returned.
    const bool bQuiet = (LoadFlags & (LOAD_NoWarn | LOAD_Quiet)) != 0;
    if (!Name || !*Name)
    {
        if (!bQuiet)
        {
            UE_LOG(LogUObjectGlobals, Warning, TEXT("LoadObject: empty path"));
        }
        return nullptr;
    }
    FString Path = StripClassWrapper(FString(Name));
    if (InOuter)
    {
        // Makes a relative name absolute, so the checks, the lookup and the loaders all work on
        // one form of path.
        Path = InOuter->GetPathName() + TEXT(".") + Path;
    }
    if (!Path.StartsWith(TEXT("/")))
    {
        if (!bQuiet)
        {
            UE_LOG(LogUObjectGlobals, Warning, TEXT("LoadObject: '%s' is not an object path"), *Path);
        }
        return nullptr;
    }
    int32 Dot = INDEX_NONE;
    if (!Path.FindChar(TEXT('.'), Dot))
    {
        // "/Game/Dir/Asset" means "/Game/Dir/Asset.Asset".
        int32 Slash = INDEX_NONE;
        // "/Game/Dir/Asset" has length 15 and its last slash at 9. Dot becomes 15 and the path
        // "/Game/Dir/Asset.Asset", so the split into package and object name below works as for a
        // full path.
        Path.FindLastChar(TEXT('/'), Slash);
        Dot = Path.Len();
        Path = Path + TEXT(".") + Path.RightChop(Slash + 1);
    }

    // Searches without a class on purpose: an object of the wrong class is then reported as such,
    // and the loaders are not asked to make a second object for the same path.
    if (UObject* Found = StaticFindObject(nullptr, nullptr, *Path))
    {
        if (Class && !Found->IsA(Class))
        {
            if (!bQuiet)
            {
                UE_LOG(LogUObjectGlobals, Warning, TEXT("LoadObject: %s is a %s, not a %s"), *Path,
                       *Found->GetClass()->GetName(), *Class->GetName());
            }
            return nullptr;
        }
        return Found;
    }

    FAssetLoadRequest Request;
    Request.Class = Class ? Class : UObject::StaticClass();
    Request.ObjectPath = Path;
    Request.PackageName = Path.Left(Dot);
    Request.ObjectName = Path.RightChop(Dot + 1);
    Request.LoadFlags = LoadFlags;
    UObject* Loaded = FAssetLoaderRegistry::Get().Load(Request);
    if (!Loaded)
    {
        if (!bQuiet)
        {
            UE_LOG(LogUObjectGlobals, Warning, TEXT("Failed to find object '%s %s'"),
                   Class ? *Class->GetName() : TEXT("Object"), *Path);
        }
        return nullptr;
    }
    // Marks objects that came from a loader. Those found in memory return earlier and keep their
    // flags as they are.
    Loaded->SetFlags(RF_WasLoaded | RF_LoadCompleted);
    return Loaded;
}

UClass* StaticLoadClass(const UClass* BaseClass, UObject* InOuter, const TCHAR* Name, const TCHAR* Filename,
                        uint32 LoadFlags)
{
    UObject* Found = StaticLoadObject(UClass::StaticClass(), InOuter, Name, Filename, LoadFlags);
    // The cast holds because StaticLoadObject was asked for UClass and checks found and loaded
    // objects alike against it; null passes through unchanged.
    UClass* Class = static_cast<UClass*>(Found);
    if (Class && BaseClass && !Class->IsChildOf(BaseClass))
    {
        UE_LOG(LogUObjectGlobals, Warning, TEXT("LoadClass: %s is not a %s"), *Class->GetName(), *BaseClass->GetName());
        return nullptr;
    }
    return Class;
}

void InitializeAllClassDefaultObjects()
{
    ProcessNewlyLoadedUObjects();
    TArray<UClass*>& Classes = UE::CoreUObject::Private::NativeTypes().AllClasses;
    // Reads Num again on each pass, so classes that are added to the list while a default object
    // is being built get their turn too. Iterators would not survive such growth.
    for (int32 Index = 0; Index < Classes.Num(); ++Index)
    {
        Classes[Index]->GetDefaultObject();
    }
}

FAssetLoaderRegistry& FAssetLoaderRegistry::Get()
{
    // Allocated once and never deleted, so the registry can still be used by code that runs during
    // static destruction.
    static FAssetLoaderRegistry* Instance = new FAssetLoaderRegistry();
    return *Instance;
}

// Load asks loaders in the order they were added, so an earlier one takes precedence. The returned
// handle is the key for RemoveLoader; INDEX_NONE means nothing was added.
int32 FAssetLoaderRegistry::AddLoader(FName LoaderName, FAssetLoaderFunction Loader)
{
    if (!Loader)
    {
        UE_LOG(LogUObjectGlobals, Error, TEXT("AddLoader: loader %s has no function"), *LoaderName.ToString());
        return INDEX_NONE;
    }
    const int32 Handle = NextHandle++;
    Loaders.Add(FEntry{Handle, LoaderName, std::move(Loader)});
    return Handle;
}

void FAssetLoaderRegistry::RemoveLoader(int32 Handle)
{
    Loaders.RemoveAll([Handle](const FEntry& Entry) { return Entry.Handle == Handle; });
}

// Affects loading, not lookup: StaticLoadObject still returns an asset that is already in memory.
// The path has to be in the full "/Game/Dir/Asset.Asset" form, since that is what requests carry.
// Hiding twice stores one entry, so a single UnhideAsset undoes it.
void FAssetLoaderRegistry::HideAsset(const FString& ObjectPath)
{
    HiddenAssets.AddUnique(ObjectPath);
}

void FAssetLoaderRegistry::UnhideAsset(const FString& ObjectPath)
{
    HiddenAssets.Remove(ObjectPath);
}

UObject* FAssetLoaderRegistry::Load(const FAssetLoadRequest& Request) const
{
    if (HiddenAssets.Contains(Request.ObjectPath))
    {
        return nullptr;
    }
    // A loader that gives null or an object of the wrong class passes the request on to the next.
    // Loader functions must not add or remove loaders themselves, because this loop is walking the
    // list.
    for (const FEntry& Entry : Loaders)
    {
        UObject* Object = Entry.Function(Request);
        if (!Object)
        {
            continue;
        }
        if (Request.Class && !Object->IsA(Request.Class))
        {
            UE_LOG(LogUObjectGlobals, Warning, TEXT("Loader %s made %s for %s, which is not a %s"),
                   *Entry.Name.ToString(), *Object->GetFullName(), *Request.ObjectPath, *Request.Class->GetName());
            continue;
        }
        return Object;
    }
    return nullptr;
}

namespace ConstructorHelpers::Private
{
    UObject* FindOrLoadObject(const UClass* Class, const TCHAR* PathName)
    {
        // Use outside a constructor is logged but the load goes on, so the caller may still get
        // its object.
        if (!FObjectInitializer::GetCurrent())
        {
            UE_LOG(LogUObjectGlobals, Error, TEXT("FObjectFinder(%s) used outside a constructor"),
                   PathName ? PathName : TEXT(""));
        }
        UObject* Object = StaticLoadObject(Class, nullptr, PathName);
        if (Object)
        {
            // Held in a function-local static by its users: it must never be collected.
            Object->AddToRoot();
        }
        else
        {
            // The class under construction is named in the message, since that is where the bad
            // path is written.
            const FObjectInitializer* Constructing = FObjectInitializer::GetCurrent();
            const UClass* Constructed = Constructing ? Constructing->GetClass() : nullptr;
            UE_LOG(LogUObjectGlobals, Error, TEXT("CDO Constructor (%s): Failed to find %s"),
                   Constructed ? *Constructed->GetName() : TEXT("Unknown"), PathName ? PathName : TEXT(""));
        }
        return Object;
    }

    UClass* FindOrLoadClass(const UClass* BaseClass, const TCHAR* PathName)
    {
        UClass* Class = StaticLoadClass(BaseClass, nullptr, PathName);
        // Failure needs no message here, as StaticLoadClass has already logged the reason. Rooting
        // the class protects pointers that the garbage collector cannot see.
        if (Class)
        {
            Class->AddToRoot();
        }
        return Class;
    }
} // namespace ConstructorHelpers::Private
