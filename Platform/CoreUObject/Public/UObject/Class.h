// The reflection objects: UField, UStruct, UClass, UScriptStruct, UFunction, UEnum.
// They are objects too, made by the generated registration code of each module (the
// object model's own classes by hand), kept alive for the whole process and never
// collected. A class is named without its C++ prefix ("VimbelRoom" for AVimbelRoom)
// and lives in its module's script package ("/Script/VimbelSimulator.VimbelRoom").
// Its class flags are its own plus the inheritable ones of its super class; Abstract
// is never inherited. The default object ("Default__VimbelRoom") is made on first use
// of GetDefaultObject(), super classes' first. Enums are registered under their own
// name with qualified enumerator names ("EMosquitoState::Flying") and end with the
// implicit "<Enum>_MAX" entry whose value is one above the largest.
#pragma once

#include "CoreTypes.h"
#include "Containers/Array.h"
#include "Containers/Map.h"
#include "Containers/UnrealString.h"
#include "Internationalization/Text.h"
#include "UObject/NameTypes.h"
#include "UObject/Object.h"
#include "UObject/ObjectMacros.h"

class FField;
class UStruct;
class FProperty;
class FReferenceCollector;
struct FPropertyValueOps;

class COREUOBJECT_API UField : public UObject
{
public:
    using Super = UObject;
    using ThisClass = UField;
    static UClass* StaticClass();

    UField() = default;

    UClass* GetOwnerClass() const;
    UStruct* GetOwnerStruct() const;

    // The next function declared by the same owner.
    UField* Next = nullptr;
};

class COREUOBJECT_API UStruct : public UField
{
public:
    using Super = UField;
    using ThisClass = UStruct;
    static UClass* StaticClass();

    UStruct() = default;
    ~UStruct() override;

    UStruct* GetSuperStruct() const { return SuperStruct; }
    void SetSuperStruct(UStruct* NewSuper) { SuperStruct = NewSuper; }
    bool IsChildOf(const UStruct* SomeBase) const;
    template <class T>
    bool IsChildOf() const
    {
        return IsChildOf(T::StaticClass());
    }

    int32 GetPropertiesSize() const { return PropertiesSize; }
    int32 GetStructureSize() const { return PropertiesSize; }
    int32 GetMinAlignment() const { return MinAlignment; }

    // The property of that name here or in a super struct.
    FProperty* FindPropertyByName(FName InName) const;

    // Resolves what the properties refer to and builds the property chains; every path
    // that hands out properties calls it first.
    void EnsureLinked() const;
    bool IsLinked() const { return bLinked; }

    // Appends a property (declaration order) or a function; for registration code.
    void AddCppProperty(FProperty* Property);
    void AddFunction(UField* Function);

    // Own properties in declaration order (FField::Next).
    FField* ChildProperties = nullptr;
    // Own functions in declaration order (UField::Next).
    UField* Children = nullptr;
    // All properties, own first then the supers' (FProperty::PropertyLinkNext).
    FProperty* PropertyLink = nullptr;
    // All properties that hold strong object references (FProperty::NextRef).
    FProperty* RefLink = nullptr;

protected:
    virtual void Link();

    UStruct* SuperStruct = nullptr;
    int32 PropertiesSize = 0;
    int32 MinAlignment = 1;
    mutable bool bLinked = false;

    friend struct FReflectionRegistry;
};

class COREUOBJECT_API UScriptStruct : public UStruct
{
public:
    using Super = UStruct;
    using ThisClass = UScriptStruct;
    static UClass* StaticClass();

    UScriptStruct() = default;

    // Construct, destroy and copy a value; null for a struct known only by its layout.
    const FPropertyValueOps* CppStructOps = nullptr;
    // "F" for every struct.
    const TCHAR* GetPrefixCPP() const { return TEXT("F"); }
};

// The call of a native function: Parms points at the parameter block, whose only
// member here is the return value (at offset ReturnValueOffset).
using FNativeFunctionThunk = void (*)(UObject* Context, void* Parms);

class COREUOBJECT_API UFunction : public UStruct
{
public:
    using Super = UStruct;
    using ThisClass = UFunction;
    static UClass* StaticClass();

    UFunction() = default;

    EFunctionFlags FunctionFlags = FUNC_None;
    uint8 NumParms = 0;
    uint16 ParmsSize = 0;
    uint16 ReturnValueOffset = 0xffff;
    FNativeFunctionThunk Func = nullptr;

    bool HasAnyFunctionFlags(EFunctionFlags Flags) const { return (FunctionFlags & Flags) != 0; }
    bool HasAllFunctionFlags(EFunctionFlags Flags) const { return (FunctionFlags & Flags) == Flags; }
    // The return value's property (CPF_Parm | CPF_OutParm | CPF_ReturnParm), or null.
    FProperty* GetReturnProperty() const;
    // Calls the native function on Obj with a parameter block of ParmsSize bytes.
    void Invoke(UObject* Obj, void* Parms) const;
};

class COREUOBJECT_API UClass : public UStruct
{
public:
    using Super = UStruct;
    using ThisClass = UClass;
    static UClass* StaticClass();

    using ClassConstructorType = void (*)(const FObjectInitializer&);
    using ClassAddReferencedObjectsType = void (*)(UObject*, FReferenceCollector&);

    UClass() = default;

    UClass* GetSuperClass() const { return static_cast<UClass*>(SuperStruct); }

    EClassFlags ClassFlags = CLASS_None;
    FName ClassConfigName;
    ClassConstructorType ClassConstructor = nullptr;
    ClassAddReferencedObjectsType ClassAddReferencedObjects = nullptr;
    UClass* ClassWithin = nullptr;
    // Source of the next "<ClassName>_<N>" name.
    int32 ClassUnique = 0;

    EClassFlags GetClassFlags() const { return ClassFlags; }
    bool HasAnyClassFlags(EClassFlags Flags) const { return (ClassFlags & Flags) != 0; }
    bool HasAllClassFlags(EClassFlags Flags) const { return (ClassFlags & Flags) == Flags; }
    bool IsNative() const { return HasAnyClassFlags(CLASS_Native); }

    // "A" for actors, "U" for other objects.
    const TCHAR* GetPrefixCPP() const { return PrefixCPP; }
    // The C++ name: prefix plus name ("AVimbelRoom").
    FString GetNameCPP() const;

    // Makes the default object on first use (null only for a class whose C++ type
    // cannot be constructed).
    UObject* GetDefaultObject(bool bCreateIfNeeded = true) const;
    template <class T>
    T* GetDefaultObject() const
    {
        return static_cast<T*>(GetDefaultObject());
    }

    UFunction* FindFunctionByName(FName InName, EIncludeSuperFlag IncludeSuper = EIncludeSuperFlag::IncludeSuper) const;

    // Runs the class's AddReferencedObjects (which chains up through its supers).
    void CallAddReferencedObjects(UObject* Obj, FReferenceCollector& Collector) const
    {
        if (ClassAddReferencedObjects)
        {
            ClassAddReferencedObjects(Obj, Collector);
        }
    }

    void SetPrefixCPP(const TCHAR* InPrefix) { PrefixCPP = InPrefix; }

protected:
    void Link() override;

private:
    mutable UObject* ClassDefaultObject = nullptr;
    mutable bool bConstructingDefaultObject = false;
    const TCHAR* PrefixCPP = TEXT("U");
};

namespace UE::CoreUObject::Private
{
    COREUOBJECT_API UObject* GetClassDefaultObject(const UClass* Class);
}

template <class T>
const T* GetDefault()
{
    return static_cast<const T*>(T::StaticClass()->GetDefaultObject());
}

template <class T>
const T* GetDefault(UClass* Class)
{
    return Class ? static_cast<const T*>(Class->GetDefaultObject()) : nullptr;
}

template <class T>
T* GetMutableDefault()
{
    return static_cast<T*>(T::StaticClass()->GetDefaultObject());
}

template <class T>
T* GetMutableDefault(UClass* Class)
{
    return Class ? static_cast<T*>(Class->GetDefaultObject()) : nullptr;
}

class COREUOBJECT_API UEnum : public UField
{
public:
    using Super = UField;
    using ThisClass = UEnum;
    static UClass* StaticClass();

    enum class ECppForm : uint8
    {
        // enum E { Value }: names are unqualified.
        Regular,
        // namespace E { enum Type { Value } }: names are "E::Value".
        Namespaced,
        // enum class E { Value }: names are "E::Value".
        EnumClass,
    };

    UEnum() = default;

    // Entries as (unqualified name, value); adds "<Enum>_MAX" unless the last entry is one.
    void SetEnums(const TArray<TPair<FName, int64>>& InNames, ECppForm InCppForm, bool bAddMaxKeyIfMissing = true);

    ECppForm GetCppForm() const { return CppForm; }
    // The C++ name of the enum ("EMosquitoState").
    FString CppType;

    int32 NumEnums() const { return Names.Num(); }
    // Qualified name ("EMosquitoState::Flying"); NAME_None out of range.
    FName GetNameByIndex(int32 Index) const;
    // Unqualified name ("Flying"); empty out of range.
    FString GetNameStringByIndex(int32 Index) const;
    int64 GetValueByIndex(int32 Index) const;
    FName GetNameByValue(int64 InValue) const;
    FString GetNameStringByValue(int64 InValue) const;
    // Accepts the qualified or the unqualified name; INDEX_NONE when unknown.
    int32 GetIndexByName(FName InName) const;
    int32 GetIndexByNameString(const FString& InName) const;
    int32 GetIndexByValue(int64 InValue) const;
    // INDEX_NONE when unknown.
    int64 GetValueByName(FName InName) const;
    int64 GetValueByNameString(const FString& InName) const;
    int64 GetMaxEnumValue() const;
    bool IsValidEnumValue(int64 InValue) const;
    bool IsValidEnumName(FName InName) const { return GetIndexByName(InName) != INDEX_NONE; }
    // No display metadata here: the unqualified name.
    FText GetDisplayNameTextByIndex(int32 Index) const { return FText::FromString(GetNameStringByIndex(Index)); }
    FText GetDisplayNameTextByValue(int64 InValue) const { return FText::FromString(GetNameStringByValue(InValue)); }
    // "Flying", never the qualified name.
    FString GetAuthoredNameStringByIndex(int32 Index) const { return GetNameStringByIndex(Index); }

    // The qualified name of a value ("EMosquitoState::Flying").
    template <typename TEnum>
    static FString GetValueAsString(const TEnum EnumValue)
    {
        UEnum* Enum = StaticEnum<TEnum>();
        return Enum ? Enum->GetNameByValue((int64)EnumValue).ToString() : FString();
    }
    template <typename TEnum>
    static FName GetValueAsName(const TEnum EnumValue)
    {
        UEnum* Enum = StaticEnum<TEnum>();
        return Enum ? Enum->GetNameByValue((int64)EnumValue) : FName();
    }
    template <typename TEnum>
    static FText GetDisplayValueAsText(const TEnum EnumValue)
    {
        UEnum* Enum = StaticEnum<TEnum>();
        return Enum ? Enum->GetDisplayNameTextByValue((int64)EnumValue) : FText();
    }

private:
    ECppForm CppForm = ECppForm::Regular;
    TArray<TPair<FName, int64>> Names;
};

#if __has_include("Containers/EnumAsByte.h")
#include "Containers/EnumAsByte.h"
#else
// The enum wrapper the engine uses for old-style enums stored as a byte.
template <typename TEnum>
class TEnumAsByte
{
public:
    using EnumType = TEnum;

    TEnumAsByte() = default;
    TEnumAsByte(TEnum InValue) : Value(static_cast<uint8>(InValue)) {}
    explicit TEnumAsByte(int32 InValue) : Value(static_cast<uint8>(InValue)) {}

    TEnumAsByte& operator=(TEnum InValue)
    {
        Value = static_cast<uint8>(InValue);
        return *this;
    }
    bool operator==(TEnum InValue) const { return static_cast<TEnum>(Value) == InValue; }
    bool operator==(TEnumAsByte InValue) const { return Value == InValue.Value; }
    operator TEnum() const { return static_cast<TEnum>(Value); }
    TEnum GetValue() const { return static_cast<TEnum>(Value); }
    uint8 GetIntValue() const { return Value; }

private:
    uint8 Value = 0;
};
#endif
