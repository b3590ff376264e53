/*
 * Builds the property objects that describe reflected fields and ties each one to the enum, struct
 * or class it refers to. NewPropertyFromParams makes a property that knows its referenced type by
 * name alone; LinkInternal later looks that name up in the native type tables and keeps the
 * pointer, so the types must be registered before the properties are linked. Values are
 * constructed, copied and destroyed through the property's FPropertyValueOps, or as plain bytes
 * when it has none.
 */
#include "UObject/UnrealType.h"

#include "UObjectInternal.h"
#include "UObject/GeneratedCppIncludes.h"

#include <cstring>

FFieldClass* FField::StaticClass()
{
    static FFieldClass Class(TEXT("FField"), CASTCLASS_FField, CASTCLASS_FField, nullptr);
    return &Class;
}

// Walks outward from the owner, starting with the owner itself, so a property declared directly in
// a class gives that class. A struct with no class among its outers gives null.
UClass* FField::GetOwnerClass() const
{
    for (UObject* Obj = Owner; Obj; Obj = Obj->GetOuter())
    {
        if (Obj->IsA(UClass::StaticClass()))
        {
            return static_cast<UClass*>(Obj);
        }
    }
    return nullptr;
}

FString FField::GetFullName() const
{
    FString Result = GetClass()->GetName();
    Result += TEXT(' ');
    if (Owner)
    {
        Result += Owner->GetPathName();
        Result += SUBOBJECT_DELIMITER_CHAR;
    }
    Result += GetName();
    return Result;
}

// The size comes from the value operations. With null InOps it starts at 0, and the byte fallbacks
// below then touch nothing until ElementSize is set.
FProperty::FProperty(UStruct* InOwner, FName InName, int32 InOffset, EPropertyFlags InFlags,
                     const FPropertyValueOps* InOps, const TCHAR* InCppType)
    : FField(InOwner, InName), ElementSize(InOps ? InOps->Size : 0), PropertyFlags(InFlags), Offset_Internal(InOffset),
      ValueOps(InOps), CppType(InCppType)
{
}

void FProperty::InitializeValue(void* Dest) const
{
    check(Dest);
    if (ValueOps)
    {
        ValueOps->Construct(Dest);
    }
    else
    {
        std::memset(Dest, 0, static_cast<size_t>(ElementSize));
    }
}

// Without value operations the value is plain bytes, so there is nothing to tear down.
void FProperty::DestroyValue(void* Dest) const
{
    check(Dest);
    if (ValueOps)
    {
        ValueOps->Destruct(Dest);
    }
}

void FProperty::CopyCompleteValue(void* Dest, const void* Src) const
{
    check(Dest && Src);
    if (ValueOps)
    {
        ValueOps->Copy(Dest, Src);
    }
    else
    {
        // The fallback is a memcpy, so Dest and Src must not overlap here.
        std::memcpy(Dest, Src, static_cast<size_t>(ElementSize));
    }
}

void FByteProperty::LinkInternal()
{
    // A byte without an enum name is a plain number and needs no lookup. An enum that is already
    // set makes a repeated link harmless.
    if (EnumName.IsNone() || Enum)
    {
        return;
    }
    auto& Enums = UE::CoreUObject::Private::NativeTypes().Enums;
    auto It = Enums.find(EnumName);
    if (It != Enums.end())
    {
        Enum = It->second;
    }
    else
    {
        // Enum stays null after a failed lookup, so a later link tries again.
        UE_LOG(LogClass, Warning, TEXT("%s: enum %s is not registered"), *GetFullName(), *EnumName.ToString());
    }
}

FEnumProperty::FEnumProperty(UStruct* InOwner, FName InName, int32 InOffset, EPropertyFlags InFlags,
                             const FPropertyValueOps* InOps, const TCHAR* InCppType, FName InEnumName)
    : FProperty(InOwner, InName, InOffset, InFlags, InOps, InCppType), EnumName(InEnumName)
{
    // The underlying property has offset 0 because it is applied to the address of the enum value
    // itself, not to the containing object. This property owns it and deletes it in the
    // destructor.
    UnderlyingProp = new FByteProperty(InOwner, FName(TEXT("UnderlyingType")), 0, CPF_None,
                                       &TPropertyValueOps<uint8>::Ops, TEXT("uint8"));
}

FEnumProperty::~FEnumProperty()
{
    delete UnderlyingProp;
}

void FEnumProperty::LinkInternal()
{
    if (Enum)
    {
        return;
    }
    auto& Enums = UE::CoreUObject::Private::NativeTypes().Enums;
    // Unlike a byte property, a None name gets no early return: it is looked up like any other and
    // warned about when absent.
    auto It = Enums.find(EnumName);
    if (It != Enums.end())
    {
        Enum = It->second;
        // The cast holds because the constructor always makes an FByteProperty. Its own
        // LinkInternal is not called here, so the enum is handed over directly.
        static_cast<FByteProperty*>(UnderlyingProp)->Enum = Enum;
    }
    else
    {
        UE_LOG(LogClass, Warning, TEXT("%s: enum %s is not registered"), *GetFullName(), *EnumName.ToString());
    }
}

FStructProperty::FStructProperty(UStruct* InOwner, FName InName, int32 InOffset, EPropertyFlags InFlags,
                                 const FPropertyValueOps* InOps, const TCHAR* InCppType, FName InStructName)
    : FProperty(InOwner, InName, InOffset, InFlags, InOps, InCppType), StructName(InStructName)
{
}

// Meaningful only after LinkInternal has found the struct; until then the answer is false. RefLink
// is read after EnsureLinked, so the struct's own fields are linked first.
bool FStructProperty::ContainsObjectReference() const
{
    if (!Struct)
    {
        return false;
    }
    Struct->EnsureLinked();
    return Struct->RefLink != nullptr;
}

void FStructProperty::LinkInternal()
{
    if (Struct)
    {
        return;
    }
    auto& Structs = UE::CoreUObject::Private::NativeTypes().Structs;
    auto It = Structs.find(StructName);
    if (It != Structs.end())
    {
        Struct = It->second;
        // Links the nested struct at once, so structs inside structs are linked from the outside
        // in before this call returns.
        Struct->EnsureLinked();
    }
    else
    {
        UE_LOG(LogClass, Warning, TEXT("%s: struct %s is not registered"), *GetFullName(), *StructName.ToString());
    }
}

FObjectPropertyBase::FObjectPropertyBase(UStruct* InOwner, FName InName, int32 InOffset, EPropertyFlags InFlags,
                                         const FPropertyValueOps* InOps, const TCHAR* InCppType, FName InClassName)
    : FProperty(InOwner, InName, InOffset, InFlags, InOps, InCppType), ClassName(InClassName)
{
}

// Takes the address of the value itself, with the property's offset already applied, and reads it
// as a raw object pointer.
UObject* FObjectPropertyBase::GetObjectPropertyValue(const void* PropertyValueAddress) const
{
    return *static_cast<UObject* const*>(PropertyValueAddress);
}

void FObjectPropertyBase::SetObjectPropertyValue(void* PropertyValueAddress, UObject* Value) const
{
    *static_cast<UObject**>(PropertyValueAddress) = Value;
}

namespace
{
    // Falls back to UObject for both a None name and an unknown one, but warns only for the
    // unknown one. Property serves just to name the culprit in the warning.
    UClass* ResolveClass(const FField* Property, FName ClassName)
    {
        if (ClassName.IsNone())
        {
            return UObject::StaticClass();
        }
        auto& Classes = UE::CoreUObject::Private::NativeTypes().Classes;
        auto It = Classes.find(ClassName);
        if (It != Classes.end())
        {
            return It->second;
        }
        UE_LOG(LogClass, Warning, TEXT("%s: class %s is not registered; taken as Object"), *Property->GetFullName(),
               *ClassName.ToString());
        return UObject::StaticClass();
    }
} // namespace

void FObjectPropertyBase::LinkInternal()
{
    // The class is resolved once. Since ResolveClass falls back to UObject, a class registered
    // after the first link is not picked up, whereas a missing enum or struct is looked up again.
    if (PropertyClass)
    {
        return;
    }
    PropertyClass = ResolveClass(this, ClassName);
    // Components are instanced: an editable reference to one is exported with its owner.
    if (IsA<FObjectProperty>() && !IsA<FClassProperty>() && HasAnyPropertyFlags(CPF_Edit) &&
        PropertyClass->HasAnyClassFlags(CLASS_DefaultToInstanced))
    {
        // Class properties are left out since their value is a class, not an instance. CPF_Edit
        // must be set before linking, as the early return above skips this test on later calls.
        PropertyFlags |= CPF_ExportObject | CPF_InstancedReference;
    }
}

// The value is itself a class object, so the base property is typed as "Class" and InMetaClassName
// names the class that the value is measured against.
FClassProperty::FClassProperty(UStruct* InOwner, FName InName, int32 InOffset, EPropertyFlags InFlags,
                               const FPropertyValueOps* InOps, const TCHAR* InCppType, FName InMetaClassName)
    : FObjectProperty(InOwner, InName, InOffset, InFlags, InOps, InCppType, FName(TEXT("Class"))),
      MetaClassName(InMetaClassName)
{
}

void FClassProperty::LinkInternal()
{
    FObjectProperty::LinkInternal();
    if (!MetaClass)
    {
        MetaClass = ResolveClass(this, MetaClassName);
    }
}

// The slot holds an FWeakObjectPtr rather than a raw pointer, so it has to be resolved; the result
// is null once the object is gone.
UObject* FWeakObjectProperty::GetObjectPropertyValue(const void* PropertyValueAddress) const
{
    return static_cast<const FWeakObjectPtr*>(PropertyValueAddress)->Get();
}

void FWeakObjectProperty::SetObjectPropertyValue(void* PropertyValueAddress, UObject* Value) const
{
    *static_cast<FWeakObjectPtr*>(PropertyValueAddress) = Value;
}

// Inner is not set here; NewPropertyFromParams attaches it afterwards, and the array then owns it.
FArrayProperty::FArrayProperty(UStruct* InOwner, FName InName, int32 InOffset, EPropertyFlags InFlags,
                               const FPropertyValueOps* InOps, const TCHAR* InCppType,
                               const FScriptArrayOps* InArrayOps)
    : FProperty(InOwner, InName, InOffset, InFlags, InOps, InCppType), ArrayOps(InArrayOps)
{
}

FArrayProperty::~FArrayProperty()
{
    delete Inner;
}

void FArrayProperty::LinkInternal()
{
    if (!Inner)
    {
        return;
    }
    if (HasAnyPropertyFlags(CPF_Edit))
    {
        // The element takes over the edit flags before it is linked, because an object property
        // decides on CPF_InstancedReference by looking at CPF_Edit. CPF_EditConst without CPF_Edit
        // is not passed on.
        Inner->PropertyFlags |= PropertyFlags & (CPF_Edit | CPF_EditConst);
    }
    Inner->LinkInternal();
    // Read after the element is linked, since linking may add the flag. For an editable array of
    // pointers to a CLASS_DefaultToInstanced class, the element receives CPF_Edit, gains
    // CPF_InstancedReference, and the array ends with CPF_ContainsInstancedReference.
    if (Inner->HasAnyPropertyFlags(CPF_InstancedReference))
    {
        PropertyFlags |= CPF_ContainsInstancedReference;
    }
}

namespace UE::CoreUObject::Private
{
    // Allocates the property class that matches P.Kind and leaves it unlinked.
    FProperty* NewPropertyFromParams(UStruct* Owner, const FPropertyParams& P)
    {
        const FName Name(P.Name);
        // A null RefName becomes None, which linking reads as "no enum" for a byte and as UObject
        // for an object reference.
        const FName RefName = P.RefName ? FName(P.RefName) : FName();
        switch (P.Kind)
        {
        case EPropertyGenKind::Bool:
            return new FBoolProperty(Owner, Name, P.Offset, P.Flags, P.Ops, P.CppType);
        case EPropertyGenKind::Byte:
        {
            FByteProperty* Byte = new FByteProperty(Owner, Name, P.Offset, P.Flags, P.Ops, P.CppType);
            Byte->EnumName = RefName;
            return Byte;
        }
        case EPropertyGenKind::Int:
            return new FIntProperty(Owner, Name, P.Offset, P.Flags, P.Ops, P.CppType);
        case EPropertyGenKind::Int64:
            return new FInt64Property(Owner, Name, P.Offset, P.Flags, P.Ops, P.CppType);
        case EPropertyGenKind::Float:
            return new FFloatProperty(Owner, Name, P.Offset, P.Flags, P.Ops, P.CppType);
        case EPropertyGenKind::Double:
            return new FDoubleProperty(Owner, Name, P.Offset, P.Flags, P.Ops, P.CppType);
        case EPropertyGenKind::Str:
            return new FStrProperty(Owner, Name, P.Offset, P.Flags, P.Ops, P.CppType);
        case EPropertyGenKind::Name:
            return new FNameProperty(Owner, Name, P.Offset, P.Flags, P.Ops, P.CppType);
        case EPropertyGenKind::Text:
            return new FTextProperty(Owner, Name, P.Offset, P.Flags, P.Ops, P.CppType);
        case EPropertyGenKind::Enum:
            return new FEnumProperty(Owner, Name, P.Offset, P.Flags, P.Ops, P.CppType, RefName);
        case EPropertyGenKind::Struct:
            return new FStructProperty(Owner, Name, P.Offset, P.Flags, P.Ops, P.CppType, RefName);
        case EPropertyGenKind::Object:
            return new FObjectProperty(Owner, Name, P.Offset, P.Flags, P.Ops, P.CppType, RefName);
        case EPropertyGenKind::Class:
            // For this kind RefName is the meta class, not the class of the property's value.
            return new FClassProperty(Owner, Name, P.Offset, P.Flags, P.Ops, P.CppType, RefName);
        case EPropertyGenKind::WeakObject:
            return new FWeakObjectProperty(Owner, Name, P.Offset, P.Flags, P.Ops, P.CppType, RefName);
        case EPropertyGenKind::Array:
        {
            FArrayProperty* Array = new FArrayProperty(Owner, Name, P.Offset, P.Flags, P.Ops, P.CppType, P.ArrayOps);
            checkf(P.Inner && P.ArrayOps, TEXT("Array property %s has no element description"), P.Name);
            // Recurses for the element, which gets the same owner as the array and may be of any
            // kind handled here.
            Array->Inner = NewPropertyFromParams(Owner, *P.Inner);
            return Array;
        }
        }
        // Reached only when P.Kind matches none of the cases, since every case returns.
        checkNoEntry();
    }
} // namespace UE::CoreUObject::Private
