/*
 * Maintains the global object array and the outer-and-name hash, and builds object queries, weak
 * pointers and iteration on them. A registered object stores the index of its slot, and the slot
 * points back at it and holds its serial number and internal flags. The UObjectBase constructor
 * registers an object from the current FObjectInitializer, and the destructor undoes that. Garbage
 * and reachability are slot flags, shared with the collector, while the progress of destruction is
 * kept in the object's own flags.
 */
#include "UObject/Object.h"

#include "UObjectInternal.h"
#include "UObject/Class.h"
#include "UObject/GarbageCollection.h"
#include "UObject/Package.h"
#include "UObject/UObjectGlobals.h"
#include "UObject/UObjectHash.h"
#include "UObject/UObjectIterator.h"
#include "UObject/WeakObjectPtr.h"

DEFINE_LOG_CATEGORY(LogUObjectGlobals);
DEFINE_LOG_CATEGORY(LogGarbage);
DEFINE_LOG_CATEGORY(LogClass);

FUObjectArray& FUObjectArray::Get()
{
    // Never destroyed: objects may outlive static destruction order.
    static FUObjectArray* Instance = new FUObjectArray();
    return *Instance;
}

// Reuses the most recently freed slot before growing the array. The fresh serial number tells the
// new occupant from the old: a weak pointer holding index 7 and serial 40 stops matching once slot
// 7 is reused with serial 95.
int32 FUObjectArray::Allocate(UObjectBase* Object)
{
    int32 Index;
    if (FreeIndices.Num() > 0)
    {
        Index = FreeIndices.Pop();
    }
    else
    {
        Index = Items.AddDefaulted();
    }
    FUObjectItem& Item = Items[Index];
    Item.Object = Object;
    Item.SerialNumber = NextSerial++;
    Item.Flags = EInternalObjectFlags::None;
    ++LiveCount;
    return Index;
}

// Leaves an empty slot in place rather than shrinking the array, so the indices held by other
// objects stay correct. Loops over the array must therefore skip slots whose Object is null.
void FUObjectArray::Free(int32 Index)
{
    FUObjectItem& Item = Items[Index];
    check(Item.Object);
    Item.Object = nullptr;
    Item.SerialNumber = 0;
    Item.Flags = EInternalObjectFlags::None;
    FreeIndices.Add(Index);
    --LiveCount;
}

// For registered objects only: the check fails unless the slot points back at the object.
FUObjectItem& FUObjectArray::ItemOf(const UObjectBase* Object)
{
    FUObjectItem* Item = IndexToItem(Object->GetUniqueID());
    check(Item && Item->Object == Object);
    return *Item;
}

// Finds direct children only. A null Outer looks up objects that have no outer.
UObject* FUObjectArray::FindInOuter(const UObject* Outer, FName Name) const
{
    auto It = Hash.find(FHashKey{Outer, Name.GetComparisonIndex()});
    // UObjectBase is the first base of every object, so the addresses are the same.
    return It == Hash.end() ? nullptr : reinterpret_cast<UObject*>(It->second);
}

void FUObjectArray::AddToHash(UObjectBase* Object)
{
    // Overwrites an existing entry, so of two objects with the same outer and name the later one
    // is found.
    Hash[FHashKey{Object->GetOuter(), Object->GetFName().GetComparisonIndex()}] = Object;
}

void FUObjectArray::RemoveFromHash(UObjectBase* Object)
{
    // The key is rebuilt from the current outer and name, so both must still be what they were in
    // AddToHash.
    auto It = Hash.find(FHashKey{Object->GetOuter(), Object->GetFName().GetComparisonIndex()});
    // The entry may belong to a later object with the same key. If B replaced A, destroying A must
    // leave B's entry alone.
    if (It != Hash.end() && It->second == Object)
    {
        Hash.erase(It);
    }
}

// Returned by reference so that callers can switch it. Being per thread, a permission given on one
// thread does not let another construct objects.
bool& FUObjectInternals::InternalConstruction()
{
    static thread_local bool bInternal = false;
    return bInternal;
}

void FUObjectInternals::Register(UObjectBase* Object, UClass* Class, UObject* Outer, FName Name, EObjectFlags Flags,
                                 EInternalObjectFlags Internal)
{
    check(Object->InternalIndex == INDEX_NONE);
    Object->ClassPrivate = Class;
    Object->OuterPrivate = Outer;
    Object->NamePrivate = Name;
    Object->ObjectFlags = Flags;
    FUObjectArray& Array = FUObjectArray::Get();
    // Outer and name are set before this because AddToHash builds its key from them. Internal
    // flags come after, since Allocate resets the slot's flags to None.
    Object->InternalIndex = Array.Allocate(Object);
    Array.IndexToItem(Object->InternalIndex)->SetFlags(Internal);
    Array.AddToHash(Object);
}

void FUObjectInternals::Unregister(UObjectBase* Object)
{
    // Makes a repeated call, or one for an object that was not registered, do nothing.
    if (Object->InternalIndex == INDEX_NONE)
    {
        return;
    }
    FUObjectArray& Array = FUObjectArray::Get();
    // Both steps need the object's fields intact: the hash key comes from outer and name, the slot
    // from InternalIndex, which is reset last.
    Array.RemoveFromHash(Object);
    Array.Free(Object->InternalIndex);
    Object->InternalIndex = INDEX_NONE;
}

UObjectBase::UObjectBase()
{
    FObjectInitializer* Initializer = FObjectInitializer::GetCurrent();
    // The address comparison ties the pending initializer to the object it was set up for. Another
    // object constructed meanwhile sits at a different address and cannot take over its class,
    // outer and name.
    if (Initializer && !Initializer->bClaimed && static_cast<void*>(Initializer->Obj) == static_cast<void*>(this))
    {
        Initializer->bClaimed = true;
        FUObjectInternals::Register(this, Initializer->Class, Initializer->Outer, Initializer->Name, Initializer->Flags,
                                    EInternalObjectFlags::None);
        return;
    }
    // Internal construction passes this check but leaves the object unregistered, so the code that
    // allowed it has to call Register.
    checkf(FUObjectInternals::InternalConstruction(),
           TEXT("An object was constructed outside NewObject/CreateDefaultSubobject (with new, on the stack or as a "
                "member)"));
}

UObjectBase::~UObjectBase()
{
    FUObjectInternals::Unregister(this);
}

// Reads the object's own fields first, so the pointer must refer to readable memory. It is false
// for an unregistered object and for one whose class is not set yet.
bool UObjectBase::IsValidLowLevel() const
{
    if (InternalIndex == INDEX_NONE)
    {
        return false;
    }
    const FUObjectItem* Item = FUObjectArray::Get().IndexToItem(InternalIndex);
    return Item && Item->Object == this && ClassPrivate != nullptr;
}

UObject::UObject() = default;

UObject::UObject(const FObjectInitializer& ObjectInitializer) {}

UObject::~UObject() = default;

FString UObject::GetName() const
{
    return NamePrivate.ToString();
}

void UObject::GetName(FString& OutName) const
{
    OutName = NamePrivate.ToString();
}

// Builds the path recursively from the outermost name inward, leaving out StopOuter and everything
// above it. For C in B in A in package P the result is "P.A:B.C"; with P as StopOuter it is
// "A:B.C".
FString UObject::GetPathName(const UObject* StopOuter) const
{
    if (this == StopOuter)
    {
        return FString(TEXT("None"));
    }
    FString Result;
    const UObject* Outer = GetOuter();
    if (Outer && Outer != StopOuter)
    {
        Result = Outer->GetPathName(StopOuter);
        // A subobject of a top-level asset is separated with ':', anything deeper with '.'.
        const bool bOuterIsPackage = Outer->IsA(UPackage::StaticClass());
        const UObject* OuterOuter = Outer->GetOuter();
        // True just for the step directly below a top-level asset: in P.A:B.C it holds for B,
        // whose outer A sits in package P, but not for A or C.
        if (!bOuterIsPackage && OuterOuter && OuterOuter->IsA(UPackage::StaticClass()))
        {
            Result += SUBOBJECT_DELIMITER_CHAR;
        }
        else
        {
            Result += TEXT('.');
        }
    }
    Result += NamePrivate.ToString();
    return Result;
}

FString UObject::GetFullName(const UObject* StopOuter) const
{
    FString Result = GetClass() ? GetClass()->GetName() : FString(TEXT("None"));
    Result += TEXT(' ');
    Result += GetPathName(StopOuter);
    return Result;
}

// Climbs to the outermost object, starting with this one, so a package without an outer returns
// itself. The result is null when the outermost object is not a package.
UPackage* UObject::GetPackage() const
{
    const UObject* Top = this;
    while (Top->GetOuter())
    {
        Top = Top->GetOuter();
    }
    return Top->IsA(UPackage::StaticClass()) ? static_cast<UPackage*>(const_cast<UObject*>(Top)) : nullptr;
}

// The search starts at the outer, so an object that is itself of the Target class is not returned.
UObject* UObject::GetTypedOuter(const UClass* Target) const
{
    for (UObject* Outer = GetOuter(); Outer; Outer = Outer->GetOuter())
    {
        if (Outer->IsA(Target))
        {
            return Outer;
        }
    }
    return nullptr;
}

bool UObject::IsIn(const UObject* SomeOuter) const
{
    for (UObject* Outer = GetOuter(); Outer; Outer = Outer->GetOuter())
    {
        if (Outer == SomeOuter)
        {
            return true;
        }
    }
    // The loop cannot match null, so asking about a null outer answers true for every object. An
    // object is not in itself.
    return SomeOuter == nullptr;
}

bool UObject::IsA(const UClass* SomeBase) const
{
    return SomeBase && ClassPrivate && ClassPrivate->IsChildOf(SomeBase);
}

bool UObject::HasAnyInternalFlags(EInternalObjectFlags Flags) const
{
    const FUObjectItem* Item = FUObjectArray::Get().IndexToItem(InternalIndex);
    // The back pointer check makes the answer false when the slot does not belong to this object.
    return Item && Item->Object == this && Item->HasAnyFlags(Flags);
}

// Starts with the object itself and climbs, so anything nested inside a template counts as one
// too.
bool UObject::IsTemplate(EObjectFlags TemplateTypes) const
{
    for (const UObject* Test = this; Test; Test = Test->GetOuter())
    {
        if (Test->HasAnyFlags(TemplateTypes))
        {
            return true;
        }
    }
    return false;
}

bool UObject::IsDefaultSubobject() const
{
    return HasAnyFlags(RF_DefaultSubObject);
}

// Only sets a flag; the object stays in memory. The next collection nulls the unrooted references
// it visits, and destroys the object unless something such as a child's outer link keeps it.
void UObject::MarkAsGarbage()
{
    checkf(!IsRooted(), TEXT("%s is rooted and cannot be marked as garbage"), *GetFullName());
    FUObjectArray::Get().ItemOf(this).SetFlags(EInternalObjectFlags::Garbage);
}

void UObject::ClearGarbage()
{
    FUObjectArray::Get().ItemOf(this).ClearFlags(EInternalObjectFlags::Garbage);
}

bool UObject::IsGarbage() const
{
    return HasAnyInternalFlags(EInternalObjectFlags::Garbage);
}

bool UObject::IsUnreachable() const
{
    return HasAnyInternalFlags(EInternalObjectFlags::Unreachable);
}

// A flag and not a count: one RemoveFromRoot undoes any number of AddToRoot calls.
void UObject::AddToRoot()
{
    FUObjectArray::Get().ItemOf(this).SetFlags(EInternalObjectFlags::RootSet);
}

void UObject::RemoveFromRoot()
{
    FUObjectArray::Get().ItemOf(this).ClearFlags(EInternalObjectFlags::RootSet);
}

bool UObject::IsRooted() const
{
    return HasAnyInternalFlags(EInternalObjectFlags::RootSet);
}

UWorld* UObject::GetWorld() const
{
    return nullptr;
}

void UObject::PostInitProperties() {}

// An override has to call up to this version, because ConditionalBeginDestroy checks for the flag
// set here.
void UObject::BeginDestroy()
{
    SetFlags(RF_BeginDestroyed);
}

void UObject::FinishDestroy()
{
    SetFlags(RF_FinishDestroyed);
}

// The flag makes the call run once; a second call returns false without reaching BeginDestroy.
bool UObject::ConditionalBeginDestroy()
{
    if (HasAnyFlags(RF_BeginDestroyed))
    {
        return false;
    }
    BeginDestroy();
    checkf(HasAnyFlags(RF_BeginDestroyed), TEXT("%s failed to route BeginDestroy to UObject"), *GetFullName());
    return true;
}

// Does not test whether BeginDestroy has run. That order is up to the caller, and CollectGarbage
// keeps it by using two loops.
bool UObject::ConditionalFinishDestroy()
{
    if (HasAnyFlags(RF_FinishDestroyed))
    {
        return false;
    }
    FinishDestroy();
    checkf(HasAnyFlags(RF_FinishDestroyed), TEXT("%s failed to route FinishDestroy to UObject"), *GetFullName());
    return true;
}

void UObject::AddReferencedObjects(UObject* InThis, FReferenceCollector& Collector) {}

UFunction* UObject::FindFunction(FName InName) const
{
    return GetClass() ? GetClass()->FindFunctionByName(InName) : nullptr;
}

UFunction* UObject::FindFunctionChecked(FName InName) const
{
    UFunction* Function = FindFunction(InName);
    checkf(Function, TEXT("Failed to find function %s in %s"), *InName.ToString(), *GetFullName());
    return Function;
}

void UObject::ProcessEvent(UFunction* Function, void* Parms)
{
    check(Function);
    Function->Invoke(this, Parms);
}

UObject* UObject::CreateDefaultSubobject(FName SubobjectFName, UClass* ReturnType, UClass* ClassToCreateByDefault,
                                         bool bIsRequired, bool bIsTransient)
{
    FObjectInitializer* Current = FObjectInitializer::GetCurrent();
    // The innermost initializer must belong to this object, so a call made after construction, or
    // on another object from inside a constructor, stops here.
    checkf(Current && Current->GetObj() == this,
           TEXT("CreateDefaultSubobject(%s) can only be used inside the constructor of its owner %s"),
           *SubobjectFName.ToString(), *GetFullName());
    return Current->CreateDefaultSubobject(this, SubobjectFName, ReturnType, ClassToCreateByDefault, bIsRequired,
                                           bIsTransient);
}

// Looks at direct children only, and a child that was not created as a default subobject gives
// null even if the name matches.
UObject* UObject::GetDefaultSubobjectByName(FName ToFind) const
{
    UObject* Found = FUObjectArray::Get().FindInOuter(this, ToFind);
    return Found && Found->HasAnyFlags(RF_DefaultSubObject) ? Found : nullptr;
}

// Marking starts by flagging every live object Unreachable, so during a collection this is false
// for an object that has not been reached yet.
bool IsValid(const UObject* Test)
{
    return Test && !Test->HasAnyInternalFlags(EInternalObjectFlags::Garbage | EInternalObjectFlags::Unreachable);
}

FWeakObjectPtr& FWeakObjectPtr::operator=(const UObject* Object)
{
    if (Object && Object->GetUniqueID() != INDEX_NONE)
    {
        const FUObjectItem* Item = FUObjectArray::Get().IndexToItem(Object->GetUniqueID());
        ObjectIndex = Object->GetUniqueID();
        // The index alone would follow whatever object uses the slot next; the serial number pins
        // the pointer to this one.
        ObjectSerialNumber = Item ? Item->SerialNumber : 0;
    }
    else
    {
        Reset();
    }
    return *this;
}

UObject* FWeakObjectPtr::Get(bool bEvenIfGarbage) const
{
    const FUObjectItem* Item = FUObjectArray::Get().IndexToItem(ObjectIndex);
    if (!Item || !Item->Object || Item->SerialNumber != ObjectSerialNumber)
    {
        return nullptr;
    }
    // Tested regardless of bEvenIfGarbage: an object about to be destroyed is not handed out, even
    // to callers that accept garbage.
    if (Item->HasAnyFlags(EInternalObjectFlags::Unreachable))
    {
        return nullptr;
    }
    if (!bEvenIfGarbage && Item->HasAnyFlags(EInternalObjectFlags::Garbage))
    {
        return nullptr;
    }
    return static_cast<UObject*>(Item->Object);
}

bool FWeakObjectPtr::IsValid(bool bEvenIfGarbage, bool bThreadsafeTest) const
{
    return Get(bEvenIfGarbage) != nullptr;
}

bool FWeakObjectPtr::IsStale(bool bIncludingGarbage, bool bThreadsafeTest) const
{
    // A pointer that refers to nothing is empty, not stale; stale means it had a target that Get
    // no longer returns.
    if (ObjectIndex == INDEX_NONE)
    {
        return false;
    }
    // The flag is inverted on purpose. With bIncludingGarbage true, Get is told to refuse garbage,
    // so a garbage target yields null and counts as stale.
    return Get(/*bEvenIfGarbage =*/!bIncludingGarbage) == nullptr;
}

FObjectIterator::FObjectIterator(const UClass* InClass, bool bOnlyGCedObjects, EObjectFlags AdditionalExclusionFlags,
                                 bool bIncludeDerivedClasses)
    : Class(InClass), ExclusionFlags(AdditionalExclusionFlags), bIncludeDerived(bIncludeDerivedClasses)
{
    // Moves to the first match at once, so a new iterator is either on a valid object or already
    // finished.
    Advance();
}

void FObjectIterator::Advance()
{
    FUObjectArray& Array = FUObjectArray::Get();
    Current = nullptr;
    // Num is read on each step, so objects appended during iteration are still visited, while
    // those placed in a freed slot already passed are not.
    while (++Index < Array.Num())
    {
        const FUObjectItem* Item = Array.IndexToItem(Index);
        if (!Item->Object || Item->HasAnyFlags(EInternalObjectFlags::Garbage | EInternalObjectFlags::Unreachable))
        {
            continue;
        }
        UObject* Object = static_cast<UObject*>(Item->Object);
        if (Object->HasAnyFlags(ExclusionFlags))
        {
            continue;
        }
        if (Class && !(bIncludeDerived ? Object->IsA(Class) : Object->GetClass() == Class))
        {
            continue;
        }
        Current = Object;
        return;
    }
}

void GetObjectsWithOuter(const UObject* Outer, TArray<UObject*>& Results, bool bIncludeNestedObjects,
                         EObjectFlags ExclusionFlags)
{
    FUObjectArray& Array = FUObjectArray::Get();
    for (int32 Index = 0; Index < Array.Num(); ++Index)
    {
        const FUObjectItem* Item = Array.IndexToItem(Index);
        // Unlike FObjectIterator, this keeps garbage objects in the results until a collection
        // finds them unreachable.
        if (!Item->Object || Item->HasAnyFlags(EInternalObjectFlags::Unreachable))
        {
            continue;
        }
        UObject* Object = static_cast<UObject*>(Item->Object);
        if (Object->HasAnyFlags(ExclusionFlags))
        {
            continue;
        }
        // IsIn answers true for a null outer, so without the Outer test a nested search with null
        // would return everything. Without nesting, null selects the objects that have no outer.
        if (bIncludeNestedObjects ? (Outer && Object->IsIn(Outer)) : Object->GetOuter() == Outer)
        {
            Results.Add(Object);
        }
    }
}

// Appends to Results without clearing it. Garbage and unreachable objects are left out by the
// iterator.
void GetObjectsOfClass(const UClass* ClassToLookFor, TArray<UObject*>& Results, bool bIncludeDerivedClasses,
                       EObjectFlags ExcludeFlags)
{
    for (FObjectIterator It(ClassToLookFor, false, ExcludeFlags, bIncludeDerivedClasses); It; ++It)
    {
        Results.Add(*It);
    }
}

UObject* FindObjectWithOuter(const UObject* Outer, const UClass* ClassToLookFor, FName NameToLookFor)
{
    // A given name is resolved through the hash and then filtered by class, so a hit of the wrong
    // class gives null. Without a name, the array is scanned and the first match in slot order
    // wins, which need not be the oldest object because slots are reused.
    if (!NameToLookFor.IsNone())
    {
        UObject* Found = FUObjectArray::Get().FindInOuter(Outer, NameToLookFor);
        return Found && (!ClassToLookFor || Found->IsA(ClassToLookFor)) ? Found : nullptr;
    }
    FUObjectArray& Array = FUObjectArray::Get();
    for (int32 Index = 0; Index < Array.Num(); ++Index)
    {
        const FUObjectItem* Item = Array.IndexToItem(Index);
        if (!Item->Object || Item->HasAnyFlags(EInternalObjectFlags::Unreachable))
        {
            continue;
        }
        UObject* Object = static_cast<UObject*>(Item->Object);
        if (Object->GetOuter() == Outer && (!ClassToLookFor || Object->IsA(ClassToLookFor)))
        {
            return Object;
        }
    }
    return nullptr;
}

// Garbage objects still count until their destructor frees the slot.
int32 GetNumLiveObjects()
{
    return FUObjectArray::Get().NumLive();
}
