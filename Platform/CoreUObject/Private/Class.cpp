/*
 * Builds and queries the runtime descriptions of classes, structs, functions and enums. The object
 * model's own classes are made first, on the first StaticClass call. Registration objects only
 * queue function pointers; ProcessNewlyLoadedUObjects later runs them, and the ConstructNative
 * functions turn the parameter tables into objects and enter them in the shared name tables.
 * Properties and functions are attached while a type is built, and the first lookup links it,
 * joining its property chain to that of its super.
 */
#include "UObject/Class.h"

#include "UObjectInternal.h"
#include "UObject/GeneratedCppIncludes.h"
#include "UObject/Package.h"
#include "UObject/UnrealType.h"

// Makes the object model's own classes and their package by hand: they cannot come
// from NewObject, which needs them.
struct FReflectionRegistry
{
    // The bootstrapped classes and the package that holds them. The StaticClass functions below
    // read from here, so these pointers do not change once Bootstrap has returned.
    struct FIntrinsics
    {
        UClass* Object = nullptr;
        UClass* Field = nullptr;
        UClass* Struct = nullptr;
        UClass* ScriptStruct = nullptr;
        UClass* Function = nullptr;
        UClass* Class = nullptr;
        UClass* Package = nullptr;
        UClass* Enum = nullptr;
        UPackage* CorePackage = nullptr;
    };

    // The local static runs Bootstrap on first use, whichever caller comes first. Bootstrap must
    // therefore not call any StaticClass of these types, since that would re-enter the
    // initialisation of the same static.
    static FIntrinsics& Intrinsics()
    {
        static FIntrinsics* Instance = Bootstrap();
        return *Instance;
    }

    // Makes a class without a name, outer or class of its own; Bootstrap supplies those through
    // Register. Super must already be made, because its inheritable flags are copied here and
    // later changes to them would not reach this class.
    template <typename T>
    static UClass* MakeIntrinsic(UClass* Super, EClassFlags Flags)
    {
        UClass* Class = new UClass();
        Class->SuperStruct = Super;
        Class->PropertiesSize = static_cast<int32>(sizeof(T));
        Class->MinAlignment = static_cast<int32>(alignof(T));
        Class->ClassConstructor = &UE::CoreUObject::Private::ConstructObject<T>;
        Class->ClassAddReferencedObjects = &T::AddReferencedObjects;
        Class->ClassFlags = Flags | CLASS_Native | CLASS_Intrinsic | CLASS_Constructed |
                            (Super ? (Super->ClassFlags & CLASS_Inherit) : CLASS_None);
        Class->ClassWithin = nullptr;
        return Class;
    }

    // Works in two passes because the classes depend on each other: every class is an instance of
    // Class, which does not exist at the start. The first pass creates the bare objects, the
    // second registers them with their class, package and name.
    static FIntrinsics* Bootstrap()
    {
        bool& bInternal = FUObjectInternals::InternalConstruction();
        // The earlier value is put back afterwards instead of false, so a construction that was
        // already under way keeps its setting.
        const bool bWasInternal = bInternal;
        bInternal = true;
        FIntrinsics* I = new FIntrinsics();
        // The order follows inheritance: a class is made after its super, whose pointer and flags
        // MakeIntrinsic reads.
        I->Object = MakeIntrinsic<UObject>(nullptr, CLASS_None);
        I->Field = MakeIntrinsic<UField>(I->Object, CLASS_Abstract);
        I->Struct = MakeIntrinsic<UStruct>(I->Field, CLASS_None);
        I->ScriptStruct = MakeIntrinsic<UScriptStruct>(I->Struct, CLASS_None);
        I->Function = MakeIntrinsic<UFunction>(I->Struct, CLASS_None);
        I->Class = MakeIntrinsic<UClass>(I->Struct, CLASS_None);
        I->Package = MakeIntrinsic<UPackage>(I->Object, CLASS_Transient);
        I->Enum = MakeIntrinsic<UEnum>(I->Field, CLASS_None);
        I->CorePackage = new UPackage();
        bInternal = bWasInternal;

        const EInternalObjectFlags Keep = EInternalObjectFlags::RootSet | EInternalObjectFlags::Native;
        // The package comes before the classes because it is their outer.
        FUObjectInternals::Register(I->CorePackage, I->Package, nullptr, FName(TEXT("/Script/CoreUObject")),
                                    RF_Public | RF_Standalone, Keep);
        const EObjectFlags ClassFlags = RF_Public | RF_Standalone | RF_Transient | RF_MarkAsNative;
        const TPair<UClass*, const TCHAR*> Named[] = {
            {I->Object, TEXT("Object")},     {I->Field, TEXT("Field")},
            {I->Struct, TEXT("Struct")},     {I->ScriptStruct, TEXT("ScriptStruct")},
            {I->Function, TEXT("Function")}, {I->Class, TEXT("Class")},
            {I->Package, TEXT("Package")},   {I->Enum, TEXT("Enum")}};
        UE::CoreUObject::Private::FNativeTypeTables& Tables = UE::CoreUObject::Private::NativeTypes();
        for (const TPair<UClass*, const TCHAR*>& Entry : Named)
        {
            FUObjectInternals::Register(Entry.Key, I->Class, I->CorePackage, FName(Entry.Value), ClassFlags, Keep);
            // Entered by short name for lookup and in the full list, as ConstructNativeClass does
            // for the other native classes.
            Tables.Classes[FName(Entry.Value)] = Entry.Key;
            Tables.AllClasses.Add(Entry.Key);
        }
        return I;
    }

    // Size is the whole size of the C++ type, inherited part included. An alignment of 0 or less
    // becomes 1, so MinAlignment is at least 1.
    static void SetSuperAndLayout(UStruct* Struct, UStruct* Super, int32 Size, int32 Alignment)
    {
        Struct->SuperStruct = Super;
        Struct->PropertiesSize = Size;
        Struct->MinAlignment = Alignment > 0 ? Alignment : 1;
    }
};

UClass* UObject::StaticClass()
{
    return FReflectionRegistry::Intrinsics().Object;
}
UClass* UField::StaticClass()
{
    return FReflectionRegistry::Intrinsics().Field;
}
UClass* UStruct::StaticClass()
{
    return FReflectionRegistry::Intrinsics().Struct;
}
UClass* UScriptStruct::StaticClass()
{
    return FReflectionRegistry::Intrinsics().ScriptStruct;
}
UClass* UFunction::StaticClass()
{
    return FReflectionRegistry::Intrinsics().Function;
}
UClass* UClass::StaticClass()
{
    return FReflectionRegistry::Intrinsics().Class;
}
UClass* UPackage::StaticClass()
{
    return FReflectionRegistry::Intrinsics().Package;
}
UClass* UEnum::StaticClass()
{
    return FReflectionRegistry::Intrinsics().Enum;
}

namespace UE::CoreUObject::Private
{
    // Allocated on first use and not deleted, so the tables can be used during static
    // initialisation and are still there while static destructors run.
    FNativeTypeTables& NativeTypes()
    {
        static FNativeTypeTables* Tables = new FNativeTypeTables();
        return *Tables;
    }

    bool IsClassChildOf(const UClass* Class, const UClass* Base)
    {
        return Class && Class->IsChildOf(Base);
    }

    // Null for a null class, and also for a class that has no constructor to make a default object
    // with.
    UObject* GetClassDefaultObject(const UClass* Class)
    {
        return Class ? Class->GetDefaultObject() : nullptr;
    }

    // Packages are shared by name, so the types of one module end up under one outer. A new
    // package is rooted, which keeps the garbage collector from taking it.
    UPackage* FindOrCreateScriptPackage(const TCHAR* PackageName)
    {
        if (UPackage* Existing = FindPackage(nullptr, PackageName))
        {
            return Existing;
        }
        UPackage* Package =
            NewObject<UPackage>(nullptr, UPackage::StaticClass(), FName(PackageName), RF_Public | RF_Standalone);
        Package->AddToRoot();
        return Package;
    }
} // namespace UE::CoreUObject::Private

// The search starts with the field itself, so a class returns itself, and a function returns the
// class it was created in, which is its outer.
UClass* UField::GetOwnerClass() const
{
    for (const UObject* Obj = this; Obj; Obj = Obj->GetOuter())
    {
        if (Obj->IsA(UClass::StaticClass()))
        {
            return static_cast<UClass*>(const_cast<UObject*>(Obj));
        }
    }
    return nullptr;
}

// Stops at the nearest struct of any kind. A function is a struct too, so it returns itself here,
// where GetOwnerClass goes on to its class.
UStruct* UField::GetOwnerStruct() const
{
    for (const UObject* Obj = this; Obj; Obj = Obj->GetOuter())
    {
        if (Obj->IsA(UStruct::StaticClass()))
        {
            return static_cast<UStruct*>(const_cast<UObject*>(Obj));
        }
    }
    return nullptr;
}

// Deletes only the properties added to this struct. PropertyLink also reaches those of the supers,
// which belong to the supers, so it must not be used for this walk. Next is read before the delete
// because it lives in the deleted field.
UStruct::~UStruct()
{
    for (FField* Field = ChildProperties; Field;)
    {
        FField* Next = Field->Next;
        delete Field;
        Field = Next;
    }
}

// Walks up the super chain starting at this struct, so a struct counts as a child of itself. A
// null base gives false.
bool UStruct::IsChildOf(const UStruct* SomeBase) const
{
    if (!SomeBase)
    {
        return false;
    }
    for (const UStruct* Struct = this; Struct; Struct = Struct->SuperStruct)
    {
        if (Struct == SomeBase)
        {
            return true;
        }
    }
    return false;
}

// Needs the linked chain, which is empty until Link has run. Own properties come before inherited
// ones, so an own property hides an inherited one of the same name.
FProperty* UStruct::FindPropertyByName(FName InName) const
{
    EnsureLinked();
    for (FProperty* Property = PropertyLink; Property; Property = Property->PropertyLinkNext)
    {
        if (Property->GetFName() == InName)
        {
            return Property;
        }
    }
    return nullptr;
}

void UStruct::EnsureLinked() const
{
    if (!bLinked)
    {
        const_cast<UStruct*>(this)->Link();
    }
}

// Appends at the tail to keep declaration order. It is refused after linking, because Link builds
// the chains once and a later property would be missing from them. Property must not already be
// part of another list, as its Next would bring the rest along.
void UStruct::AddCppProperty(FProperty* Property)
{
    check(Property && !bLinked);
    FField** Tail = &ChildProperties;
    while (*Tail)
    {
        Tail = &(*Tail)->Next;
    }
    *Tail = Property;
}

// Keeps the order of the calls; with two functions of one name, FindFunctionByName returns the one
// added first. UClass::Link casts each entry to UStruct, so only struct-derived fields such as
// functions may be added.
void UStruct::AddFunction(UField* Function)
{
    check(Function);
    UField** Tail = &Children;
    while (*Tail)
    {
        Tail = &(*Tail)->Next;
    }
    *Tail = Function;
}

// Builds two chains through the properties: all of them, and those that contain object references.
// Own properties come first and the last one points at the super's chain. With own A and B and a
// super that has C, PropertyLink reads A, B, C.
void UStruct::Link()
{
    if (bLinked)
    {
        return;
    }
    // Set before the work starts, because the registration below can lead back to this struct; the
    // nested call then returns at once.
    bLinked = true;
    ProcessNewlyLoadedUObjects();
    if (SuperStruct)
    {
        // The super's chain heads are read further down, so they have to be final by now.
        SuperStruct->EnsureLinked();
    }
    // Each tail is the address of the pointer to fill next and starts at the head itself. A struct
    // with no properties of its own thus ends up with the super's chain as its head.
    FProperty* LinkHead = nullptr;
    FProperty** LinkTail = &LinkHead;
    FProperty* RefHead = nullptr;
    FProperty** RefTail = &RefHead;
    for (FField* Field = ChildProperties; Field; Field = Field->Next)
    {
        FProperty* Property = CastField<FProperty>(Field);
        if (!Property)
        {
            continue;
        }
        Property->LinkInternal();
        *LinkTail = Property;
        LinkTail = &Property->PropertyLinkNext;
        if (Property->ContainsObjectReference())
        {
            *RefTail = Property;
            RefTail = &Property->NextRef;
        }
    }
    *LinkTail = SuperStruct ? SuperStruct->PropertyLink : nullptr;
    *RefTail = SuperStruct ? SuperStruct->RefLink : nullptr;
    PropertyLink = LinkHead;
    RefLink = RefHead;
}

// Functions are structs with their own property chains, so they are linked along with their class.
void UClass::Link()
{
    UStruct::Link();
    for (UField* Function = Children; Function; Function = Function->Next)
    {
        static_cast<UStruct*>(Function)->EnsureLinked();
    }
}

FString UClass::GetNameCPP() const
{
    return FString(PrefixCPP) + GetName();
}

// Makes the default object on first demand and keeps it; later calls return the same one. Without
// a constructor the result is null and nothing is stored, so the next call tries again.
UObject* UClass::GetDefaultObject(bool bCreateIfNeeded) const
{
    if (ClassDefaultObject || !bCreateIfNeeded)
    {
        return ClassDefaultObject;
    }
    // ClassDefaultObject is still null while the constructor runs, so a request from inside it
    // would otherwise start a second construction.
    checkf(!bConstructingDefaultObject, TEXT("The default object of %s was asked for while it is being made"),
           *GetName());
    // Defaults are made from the top of the hierarchy down, so the super's default object exists
    // before this class's constructor runs.
    if (UClass* Super = GetSuperClass())
    {
        Super->GetDefaultObject();
    }
    if (!ClassConstructor)
    {
        return nullptr;
    }
    bConstructingDefaultObject = true;
    FStaticConstructObjectParameters Params(this);
    Params.Outer = GetOuter();
    // A class called Door gets a default object called Default__Door, placed beside the class in
    // the same outer.
    Params.Name = FName(*(FString(TEXT("Default__")) + GetName()));
    Params.SetFlags = RF_Public | RF_ClassDefaultObject | RF_ArchetypeObject;
    UObject* Made = StaticConstructObject_Internal(Params);
    bConstructingDefaultObject = false;
    ClassDefaultObject = Made;
    return ClassDefaultObject;
}

// Goes from the class up to its supers, so an override is found before the function it replaces.
// ExcludeSuper ends the search after this class's own list.
UFunction* UClass::FindFunctionByName(FName InName, EIncludeSuperFlag IncludeSuper) const
{
    EnsureLinked();
    for (const UClass* Class = this; Class; Class = Class->GetSuperClass())
    {
        for (UField* Field = Class->Children; Field; Field = Field->Next)
        {
            if (Field->GetFName() == InName && Field->IsA(UFunction::StaticClass()))
            {
                return static_cast<UFunction*>(Field);
            }
        }
        if (IncludeSuper == EIncludeSuperFlag::ExcludeSuper)
        {
            break;
        }
    }
    return nullptr;
}

// Reads the list of added properties and not the linked chain, so it works before linking. Null
// means the function returns nothing.
FProperty* UFunction::GetReturnProperty() const
{
    for (FField* Field = ChildProperties; Field; Field = Field->Next)
    {
        FProperty* Property = CastField<FProperty>(Field);
        if (Property && Property->HasAnyPropertyFlags(CPF_ReturnParm))
        {
            return Property;
        }
    }
    return nullptr;
}

// Parms goes to the native code untouched, so the caller must supply a buffer laid out as that
// function expects. A null object is accepted only for static functions.
void UFunction::Invoke(UObject* Obj, void* Parms) const
{
    checkf(Func, TEXT("Function %s has no native code"), *GetName());
    checkf(Obj || HasAnyFunctionFlags(FUNC_Static), TEXT("Function %s called without an object"), *GetName());
    Func(Obj, Parms);
}

// Replaces all entries. For a form other than Regular, plain names are qualified: with CppType
// EColor, Red = 0 and Green = 1 become EColor::Red and EColor::Green, and the added last entry is
// EColor::EColor_MAX = 2.
void UEnum::SetEnums(const TArray<TPair<FName, int64>>& InNames, ECppForm InCppForm, bool bAddMaxKeyIfMissing)
{
    CppForm = InCppForm;
    if (CppType.IsEmpty())
    {
        CppType = GetName();
    }
    Names.Reset();
    const bool bQualified = CppForm != ECppForm::Regular;
    // Starting at -1 makes the added entry 0 for an empty list or one with only negative values.
    int64 MaxValue = -1;
    for (const TPair<FName, int64>& Entry : InNames)
    {
        FString Name = Entry.Key.ToString();
        if (bQualified && !Name.Contains(TEXT("::")))
        {
            Name = CppType + TEXT("::") + Name;
        }
        Names.Emplace(FName(*Name), Entry.Value);
        MaxValue = Entry.Value > MaxValue ? Entry.Value : MaxValue;
    }
    // Only the last entry is examined, so a name ending in _MAX elsewhere in the list does not
    // prevent the addition.
    const bool bHasMax = Names.Num() > 0 && Names.Last().Key.ToString().EndsWith(TEXT("_MAX"));
    if (bAddMaxKeyIfMissing && !bHasMax)
    {
        const FString MaxName = bQualified ? CppType + TEXT("::") + CppType + TEXT("_MAX") : CppType + TEXT("_MAX");
        Names.Emplace(FName(*MaxName), MaxValue + 1);
    }
}

FName UEnum::GetNameByIndex(int32 Index) const
{
    return Names.IsValidIndex(Index) ? Names[Index].Key : FName();
}

// Drops the qualifier that SetEnums added, so EColor::Red gives Red. Regular enums return the name
// as stored, and a bad index gives an empty string.
FString UEnum::GetNameStringByIndex(int32 Index) const
{
    if (!Names.IsValidIndex(Index))
    {
        return FString();
    }
    FString Name = Names[Index].Key.ToString();
    FString Left, Right;
    if (CppForm != ECppForm::Regular && Name.Split(TEXT("::"), &Left, &Right))
    {
        return Right;
    }
    return Name;
}

// INDEX_NONE is also the failure result, so an entry with that very value cannot be told from a
// bad index.
int64 UEnum::GetValueByIndex(int32 Index) const
{
    return Names.IsValidIndex(Index) ? Names[Index].Value : INDEX_NONE;
}

// When several entries share a value, the first one listed gives the name.
FName UEnum::GetNameByValue(int64 InValue) const
{
    const int32 Index = GetIndexByValue(InValue);
    return Index == INDEX_NONE ? FName() : Names[Index].Key;
}

FString UEnum::GetNameStringByValue(int64 InValue) const
{
    return GetNameStringByIndex(GetIndexByValue(InValue));
}

// Tries the name as given, then with the enum's qualifier, so both Red and EColor::Red find the
// same entry of EColor.
int32 UEnum::GetIndexByName(FName InName) const
{
    if (InName.IsNone())
    {
        return INDEX_NONE;
    }
    for (int32 Index = 0; Index < Names.Num(); ++Index)
    {
        if (Names[Index].Key == InName)
        {
            return Index;
        }
    }
    if (CppForm != ECppForm::Regular)
    {
        // Building this FName interns the text for the life of the process, so avoid looking up
        // endless streams of unknown names.
        const FName Qualified(*(CppType + TEXT("::") + InName.ToString()));
        for (int32 Index = 0; Index < Names.Num(); ++Index)
        {
            if (Names[Index].Key == Qualified)
            {
                return Index;
            }
        }
    }
    return INDEX_NONE;
}

int32 UEnum::GetIndexByNameString(const FString& InName) const
{
    return InName.IsEmpty() ? INDEX_NONE : GetIndexByName(FName(*InName));
}

int32 UEnum::GetIndexByValue(int64 InValue) const
{
    for (int32 Index = 0; Index < Names.Num(); ++Index)
    {
        if (Names[Index].Value == InValue)
        {
            return Index;
        }
    }
    return INDEX_NONE;
}

int64 UEnum::GetValueByName(FName InName) const
{
    const int32 Index = GetIndexByName(InName);
    return Index == INDEX_NONE ? INDEX_NONE : Names[Index].Value;
}

int64 UEnum::GetValueByNameString(const FString& InName) const
{
    const int32 Index = GetIndexByNameString(InName);
    return Index == INDEX_NONE ? INDEX_NONE : Names[Index].Value;
}

// Counts from 0, so an empty enum or one with only negative values gives 0. An added _MAX entry is
// included: Red = 0, Green = 1 and the added 2 give 2.
int64 UEnum::GetMaxEnumValue() const
{
    int64 Max = 0;
    for (const TPair<FName, int64>& Entry : Names)
    {
        Max = Entry.Value > Max ? Entry.Value : Max;
    }
    return Max;
}

// True only for listed values, the _MAX entry among them. A combination of flags such as 6 from 2
// and 4 fails unless it is an entry itself.
bool UEnum::IsValidEnumValue(int64 InValue) const
{
    return GetIndexByValue(InValue) != INDEX_NONE;
}

// Registration of the types of each module's .gen.cpp.
namespace
{
    // Functions waiting to be run, by kind, and the Within class names waiting to be resolved. The
    // queues are emptied by ProcessNewlyLoadedUObjects.
    struct FPendingRegistrations
    {
        TArray<UClass* (*)()> Classes;
        TArray<UScriptStruct* (*)()> Structs;
        TArray<UEnum* (*)()> Enums;
        std::unordered_map<UClass*, FName> WithinNames;
    };

    // Created by whichever registration comes first, so the order in which units initialise their
    // statics does not matter.
    FPendingRegistrations& Pending()
    {
        static FPendingRegistrations* Instance = new FPendingRegistrations();
        return *Instance;
    }

    const EObjectFlags NativeTypeFlags = RF_Public | RF_Standalone | RF_Transient | RF_MarkAsNative;
    const EInternalObjectFlags NativeTypeInternalFlags = EInternalObjectFlags::RootSet | EInternalObjectFlags::Native;

    // Makes an object with plain new and registers it afterwards; until Register returns it has no
    // class, outer or name. The root flag keeps it from being collected.
    template <typename T>
    T* NewInternalObject(UClass* Class, UObject* Outer, FName Name)
    {
        bool& bInternal = FUObjectInternals::InternalConstruction();
        const bool bWasInternal = bInternal;
        bInternal = true;
        T* Object = new T();
        bInternal = bWasInternal;
        FUObjectInternals::Register(Object, Class, Outer, Name, NativeTypeFlags, NativeTypeInternalFlags);
        return Object;
    }
} // namespace

namespace UE::CoreUObject::Private
{
    // Only stores the pointer, so it can run before the object model exists. The overloads choose
    // the queue by the function's return type.
    FRegisterCompiledInInfo::FRegisterCompiledInInfo(UClass* (*InRegister)())
    {
        Pending().Classes.Add(InRegister);
    }

    FRegisterCompiledInInfo::FRegisterCompiledInInfo(UScriptStruct* (*InRegister)())
    {
        Pending().Structs.Add(InRegister);
    }

    FRegisterCompiledInInfo::FRegisterCompiledInInfo(UEnum* (*InRegister)())
    {
        Pending().Enums.Add(InRegister);
    }

    UClass* ConstructNativeClass(const FClassParams& Params)
    {
        check(Params.Name && Params.PackageName);
        // Fetched first because flags, config name and reference collector are taken from the
        // super when this class sets none of its own.
        UClass* Super = Params.SuperClass ? Params.SuperClass() : nullptr;
        UPackage* Package = FindOrCreateScriptPackage(Params.PackageName);
        const FName Name(Params.Name);
        UClass* Class = NewInternalObject<UClass>(UClass::StaticClass(), Package, Name);
        FReflectionRegistry::SetSuperAndLayout(Class, Super, Params.Size, Params.Alignment);
        // ClearedInheritedFlags removes flags coming from the super only; a flag that is also in
        // Params.Flags stays set.
        const EClassFlags Inherited =
            Super ? (Super->ClassFlags & CLASS_Inherit & ~Params.ClearedInheritedFlags) : CLASS_None;
        Class->ClassFlags = Params.Flags | Inherited | CLASS_Native | CLASS_Constructed;
        Class->ClassConfigName =
            Params.ConfigName ? FName(Params.ConfigName) : (Super ? Super->ClassConfigName : FName());
        Class->ClassConstructor = Params.Constructor;
        Class->ClassAddReferencedObjects = Params.AddReferencedObjects
                                               ? Params.AddReferencedObjects
                                               : (Super ? Super->ClassAddReferencedObjects : nullptr);
        Class->ClassWithin = Super ? Super->ClassWithin : nullptr;
        if (Params.WithinClassName)
        {
            // The named class may not be registered yet, so only its name is kept until all queues
            // are empty.
            Pending().WithinNames[Class] = FName(Params.WithinClassName);
        }
        Class->SetPrefixCPP(Params.Prefix ? Params.Prefix : TEXT("U"));
        for (int32 Index = 0; Index < Params.NumProperties; ++Index)
        {
            Class->AddCppProperty(NewPropertyFromParams(Class, Params.Properties[Index]));
        }
        for (int32 Index = 0; Index < Params.NumFunctions; ++Index)
        {
            const FFunctionParams& FunctionParams = Params.Functions[Index];
            UFunction* Function =
                NewInternalObject<UFunction>(UFunction::StaticClass(), Class, FName(FunctionParams.Name));
            Function->FunctionFlags = FunctionParams.Flags;
            Function->Func = FunctionParams.Thunk;
            // Only the return value gets a property here, and the function's layout is taken from
            // it. A function without one keeps the initial counts.
            if (FunctionParams.ReturnValue)
            {
                FProperty* Return = NewPropertyFromParams(Function, *FunctionParams.ReturnValue);
                Function->AddCppProperty(Return);
                Function->NumParms = 1;
                Function->ParmsSize = static_cast<uint16>(Return->GetSize());
                Function->ReturnValueOffset = static_cast<uint16>(Return->GetOffset_ForInternal());
                FReflectionRegistry::SetSuperAndLayout(Function, nullptr, Return->GetSize(), Return->GetMinAlignment());
            }
            Class->AddFunction(Function);
        }
        FNativeTypeTables& Tables = NativeTypes();
        // The table is keyed by the short name without the package, so equal names in two packages
        // collide. Lookup by name then gives the later class, while AllClasses keeps both.
        if (Tables.Classes.count(Name))
        {
            UE_LOG(LogClass, Error, TEXT("Two classes are called %s; %s shadows the first"), Params.Name,
                   *Class->GetPathName());
        }
        Tables.Classes[Name] = Class;
        Tables.AllClasses.Add(Class);
        return Class;
    }

    // Ops is required because size and alignment come from it and not from separate parameters, as
    // they do for a class.
    UScriptStruct* ConstructNativeStruct(const FStructParams& Params)
    {
        check(Params.Name && Params.PackageName && Params.Ops);
        UScriptStruct* Super = Params.SuperStruct ? Params.SuperStruct() : nullptr;
        UPackage* Package = FindOrCreateScriptPackage(Params.PackageName);
        const FName Name(Params.Name);
        UScriptStruct* Struct = NewInternalObject<UScriptStruct>(UScriptStruct::StaticClass(), Package, Name);
        FReflectionRegistry::SetSuperAndLayout(Struct, Super, Params.Ops->Size, Params.Ops->Alignment);
        Struct->CppStructOps = Params.Ops;
        for (int32 Index = 0; Index < Params.NumProperties; ++Index)
        {
            Struct->AddCppProperty(NewPropertyFromParams(Struct, Params.Properties[Index]));
        }
        NativeTypes().Structs[Name] = Struct;
        return Struct;
    }

    UEnum* ConstructNativeEnum(const FEnumParams& Params)
    {
        check(Params.Name && Params.PackageName);
        UPackage* Package = FindOrCreateScriptPackage(Params.PackageName);
        const FName Name(Params.Name);
        UEnum* Enum = NewInternalObject<UEnum>(UEnum::StaticClass(), Package, Name);
        // Must be set before SetEnums, which uses it to qualify the entry names.
        Enum->CppType = FString(Params.Name);
        TArray<TPair<FName, int64>> Entries;
        for (int32 Index = 0; Index < Params.NumEntries; ++Index)
        {
            Entries.Emplace(FName(Params.Entries[Index].Name), Params.Entries[Index].Value);
        }
        Enum->SetEnums(Entries, Params.CppForm);
        NativeTypes().Enums[Name] = Enum;
        return Enum;
    }

    // Makes a struct with no super and no properties in the core package; the caller adds the
    // fields before anything links it.
    UScriptStruct* MakeBuiltinStruct(const TCHAR* Name, const FPropertyValueOps* Ops)
    {
        UScriptStruct* Struct = NewInternalObject<UScriptStruct>(
            UScriptStruct::StaticClass(), FReflectionRegistry::Intrinsics().CorePackage, FName(Name));
        FReflectionRegistry::SetSuperAndLayout(Struct, nullptr, Ops->Size, Ops->Alignment);
        Struct->CppStructOps = Ops;
        NativeTypes().Structs[FName(Name)] = Struct;
        return Struct;
    }
} // namespace UE::CoreUObject::Private

// Runs everything queued so far and may be called again after more types are queued. Linking a
// struct also comes here, so a registration function can cause a nested call, which returns at
// once and leaves the rest to the outer one.
void ProcessNewlyLoadedUObjects()
{
    static bool bProcessing = false;
    static bool bBuiltins = false;
    if (bProcessing)
    {
        return;
    }
    bProcessing = true;
    if (!bBuiltins)
    {
        bBuiltins = true;
        UE::CoreUObject::Private::RegisterBuiltinStructs();
    }
    FPendingRegistrations& P = Pending();
    // Registration functions may queue further types, so the rounds go on until all three queues
    // are empty.
    while (P.Enums.Num() > 0 || P.Structs.Num() > 0 || P.Classes.Num() > 0)
    {
        // Num is read again on each pass and entries are reached by index, so additions made
        // during the loop are run too, even if the array reallocates.
        for (int32 Index = 0; Index < P.Enums.Num(); ++Index)
        {
            P.Enums[Index]();
        }
        P.Enums.Reset();
        for (int32 Index = 0; Index < P.Structs.Num(); ++Index)
        {
            P.Structs[Index]();
        }
        P.Structs.Reset();
        // The list is moved out first, so classes queued meanwhile go into the emptied queue for
        // the next round and do not disturb this loop.
        TArray<UClass* (*)()> Classes = std::move(P.Classes);
        P.Classes.Reset();
        for (UClass* (*Register)() : Classes)
        {
            Register();
        }
    }
    // Done after all rounds, so a Within class may be registered later than the class that names
    // it. An unknown name gives a warning and leaves ClassWithin as it was.
    for (auto& Entry : P.WithinNames)
    {
        // Tested with count first, because indexing a missing name would insert a null class into
        // the table.
        UClass** Within = UE::CoreUObject::Private::NativeTypes().Classes.count(Entry.second)
                              ? &UE::CoreUObject::Private::NativeTypes().Classes[Entry.second]
                              : nullptr;
        if (Within)
        {
            Entry.first->ClassWithin = *Within;
        }
        else
        {
            UE_LOG(LogClass, Warning, TEXT("Class %s: Within class %s is not registered"), *Entry.first->GetName(),
                   *Entry.second.ToString());
        }
    }
    P.WithinNames.clear();
    bProcessing = false;
}
