// Reflected properties. An FProperty describes one member of a class or struct (or a
// function's return value): its name, flags, C++ type, size and offset, so code that
// never saw the C++ declaration can find, read and write the value in an object.
// Kinds: bool, byte (optionally an enum), int32, int64, float, double, FString, FName,
// FText, enum class (FEnumProperty over a byte), structs, object references
// (TObjectPtr<T> or T*), TSubclassOf (FClassProperty), TWeakObjectPtr and TArray.
// Properties are made by the generated registration code; their referenced classes,
// structs and enums are resolved by name when their owner is linked, before anyone
// can iterate them. ContainerPtrToValuePtr trusts that the container is of the owner's
// type: checking that is the caller's job.
#pragma once

#include "CoreTypes.h"
#include "Containers/Array.h"
#include "Containers/UnrealString.h"
#include "Internationalization/Text.h"
#include "Misc/AssertionMacros.h"
#include "UObject/Class.h"
#include "UObject/Field.h"
#include "UObject/NameTypes.h"
#include "UObject/ObjectMacros.h"
#include "UObject/WeakObjectPtr.h"

#include <new>
#include <type_traits>

// How to construct, destroy and copy a value of a property's C++ type.
struct FPropertyValueOps
{
    // Dest is raw memory of at least Size bytes, aligned to Alignment. Running Construct over a
    // live value would drop it without its destructor, so it must be paired with Destruct.
    void (*Construct)(void* Dest);
    void (*Destruct)(void* Dest);
    // Copy assigns and does not construct, so Dest must already hold a constructed value. For raw
    // memory, call Construct first.
    void (*Copy)(void* Dest, const void* Src);
    int32 Size;
    int32 Alignment;
};

// Erases T: the static functions have ordinary addresses, so one constant table per type can stand
// for its constructor, destructor and assignment. The table has static storage, so a property can
// keep a bare pointer to it.
template <typename T>
struct TPropertyValueOps
{
    // The parentheses in T() matter: they value-initialize, so an int32, a float or a raw pointer
    // starts at zero or null instead of holding whatever the memory held.
    static void Construct(void* Dest) { new (Dest) T(); }
    static void Destruct(void* Dest) { static_cast<T*>(Dest)->~T(); }
    static void Copy(void* Dest, const void* Src) { *static_cast<T*>(Dest) = *static_cast<const T*>(Src); }
    static constexpr FPropertyValueOps Ops{&Construct, &Destruct, &Copy, (int32)sizeof(T), (int32)alignof(T)};
};

// How to reach the elements of one TArray type without knowing it.
struct FScriptArrayOps
{
    int32 (*Num)(const void* Array);
    // Returned as bytes so that the caller can step by the element size it knows from the
    // property. Fetch the pointer again after SetNum, which may move the elements.
    uint8* (*GetData)(void* Array);
    void (*SetNum)(void* Array, int32 Num);
};

// ArrayType is the whole array type, such as TArray<int32>, not its element. Each function casts
// the untyped pointer back to it, so the address must be that of an array of exactly this type.
template <typename ArrayType>
struct TScriptArrayOps
{
    static int32 Num(const void* Array) { return static_cast<const ArrayType*>(Array)->Num(); }
    static uint8* GetData(void* Array) { return reinterpret_cast<uint8*>(static_cast<ArrayType*>(Array)->GetData()); }
    static void SetNum(void* Array, int32 Num) { static_cast<ArrayType*>(Array)->SetNum(Num); }
    static constexpr FScriptArrayOps Ops{&Num, &GetData, &SetNum};
};

class COREUOBJECT_API FProperty : public FField
{
    DECLARE_FIELD(FProperty, FField, CASTCLASS_FProperty)

public:
    FProperty(UStruct* InOwner, FName InName, int32 InOffset, EPropertyFlags InFlags, const FPropertyValueOps* InOps,
              const TCHAR* InCppType);

    // Element count of a fixed C array member, 1 for an ordinary one. It says nothing about TArray
    // members, whose count lives in the value and is read through FScriptArrayHelper.
    int32 ArrayDim = 1;
    int32 ElementSize = 0;
    EPropertyFlags PropertyFlags = CPF_None;
    // Every property of the owner and its supers, derived first (built when linking).
    FProperty* PropertyLinkNext = nullptr;
    // The properties that hold strong object references (built when linking).
    FProperty* NextRef = nullptr;

    int32 GetOffset_ForInternal() const { return Offset_Internal; }
    // Covers the whole member: a float[3] with ElementSize 4 and ArrayDim 3 gives 12.
    int32 GetSize() const { return ElementSize * ArrayDim; }
    // Without a value table the alignment is unknown, and 1 places no constraint on the address.
    int32 GetMinAlignment() const { return ValueOps ? ValueOps->Alignment : 1; }
    EPropertyFlags GetPropertyFlags() const { return PropertyFlags; }
    // Differs from HasAllPropertyFlags on partial matches: with bits 1 and 4 set, asking for 2 and
    // 4 together is true here and false there. For an empty mask this gives false and the other
    // gives true.
    bool HasAnyPropertyFlags(EPropertyFlags Flags) const { return (PropertyFlags & Flags) != 0; }
    bool HasAllPropertyFlags(EPropertyFlags Flags) const { return (PropertyFlags & Flags) == Flags; }
    void SetPropertyFlags(EPropertyFlags Flags) { PropertyFlags |= Flags; }
    void ClearPropertyFlags(EPropertyFlags Flags) { PropertyFlags &= ~Flags; }
    // The type as the source spells it ("TObjectPtr<USceneComponent>", "float").
    FString GetCPPType() const { return CppType; }

    // Adds the member's offset and then whole elements: offset 16, ElementSize 4 and ArrayIndex 2
    // give Container + 24. ArrayIndex is not checked here, so the caller keeps it from 0 to
    // ArrayDim - 1. ValueType only sets the pointer type returned and is not compared with the
    // property's real type.
    template <typename ValueType = void>
    ValueType* ContainerPtrToValuePtr(void* Container, int32 ArrayIndex = 0) const
    {
        check(Container);
        return reinterpret_cast<ValueType*>(static_cast<uint8*>(Container) + Offset_Internal +
                                            ElementSize * ArrayIndex);
    }
    template <typename ValueType = void>
    const ValueType* ContainerPtrToValuePtr(const void* Container, int32 ArrayIndex = 0) const
    {
        check(Container);
        return reinterpret_cast<const ValueType*>(static_cast<const uint8*>(Container) + Offset_Internal +
                                                  ElementSize * ArrayIndex);
    }

    // These three take the address of the value itself. The _InContainer forms below take the
    // owning object or struct and add the offset first; mixing the two up touches the wrong bytes.
    void InitializeValue(void* Dest) const;
    void DestroyValue(void* Dest) const;
    void CopyCompleteValue(void* Dest, const void* Src) const;
    void InitializeValue_InContainer(void* Container) const
    {
        InitializeValue(ContainerPtrToValuePtr<void>(Container));
    }
    void DestroyValue_InContainer(void* Container) const { DestroyValue(ContainerPtrToValuePtr<void>(Container)); }

    // True when a value of this property can hold a strong object reference.
    virtual bool ContainsObjectReference() const { return false; }
    // Resolves referenced classes, structs and enums; called when the owner is linked.
    virtual void LinkInternal() {}

protected:
    int32 Offset_Internal = 0;
    // May be null, a case GetMinAlignment allows for.
    const FPropertyValueOps* ValueOps = nullptr;
    FString CppType;
};

// Lets a caller that does not know the C++ type read or write any number as int64 or double. Data
// is the address of the value, not of its container.
class COREUOBJECT_API FNumericProperty : public FProperty
{
    DECLARE_FIELD(FNumericProperty, FProperty, CASTCLASS_FNumericProperty)

public:
    using FProperty::FProperty;

    // These defaults describe an integer; TProperty_Numeric overrides both from its C++ type, so
    // float and double answer the other way round.
    virtual bool IsFloatingPoint() const { return false; }
    virtual bool IsInteger() const { return true; }
    // The enum a byte property stands for, or null.
    virtual UEnum* GetIntPropertyEnum() const { return nullptr; }
    virtual int64 GetSignedIntPropertyValue(const void* Data) const = 0;
    virtual double GetFloatingPointPropertyValue(const void* Data) const = 0;
    virtual void SetIntPropertyValue(void* Data, int64 Value) const = 0;
    virtual void SetFloatingPointPropertyValue(void* Data, double Value) const = 0;
};

// Supplies typed static accessors for callers that know the type, and builds the virtual int64 and
// double accessors on them with plain casts. The conversions therefore follow the C++ rules,
// without clamping or rounding to nearest for integers.
template <typename TCppType>
class TProperty_Numeric : public FNumericProperty
{
public:
    using TCppTypeT = TCppType;
    using FNumericProperty::FNumericProperty;

    static TCppType GetPropertyValue(const void* A) { return *static_cast<const TCppType*>(A); }
    static void SetPropertyValue(void* A, TCppType Value) { *static_cast<TCppType*>(A) = Value; }
    TCppType GetPropertyValue_InContainer(const void* Container) const
    {
        return GetPropertyValue(ContainerPtrToValuePtr<void>(Container));
    }
    void SetPropertyValue_InContainer(void* Container, TCppType Value) const
    {
        SetPropertyValue(ContainerPtrToValuePtr<void>(Container), Value);
    }

    bool IsFloatingPoint() const override { return std::is_floating_point_v<TCppType>; }
    bool IsInteger() const override { return std::is_integral_v<TCppType>; }
    // A floating-point value loses its fraction toward zero, so 2.75 reads as 2 and -2.75 as -2.
    // Test IsFloatingPoint first when the fraction matters.
    int64 GetSignedIntPropertyValue(const void* Data) const override { return (int64)GetPropertyValue(Data); }
    // A double holds integers exactly only up to 2^53 in magnitude; read larger int64 values
    // through GetSignedIntPropertyValue.
    double GetFloatingPointPropertyValue(const void* Data) const override { return (double)GetPropertyValue(Data); }
    // Narrowing keeps the low bits: writing 300 to a byte property stores 44 (300 - 256). Callers
    // that need a range check make it before this call.
    void SetIntPropertyValue(void* Data, int64 Value) const override { SetPropertyValue(Data, (TCppType)Value); }
    void SetFloatingPointPropertyValue(void* Data, double Value) const override
    {
        // For integer types the fraction is dropped, so 3.9 stores 3. The truncated value must fit
        // TCppType, because C++ leaves an out-of-range floating-point to integer conversion
        // undefined.
        SetPropertyValue(Data, (TCppType)Value);
    }
};

class COREUOBJECT_API FByteProperty : public TProperty_Numeric<uint8>
{
    // The parent named here is FNumericProperty, not the template in between, because
    // TProperty_Numeric declares no field class of its own. The other numeric kinds do the same.
    DECLARE_FIELD(FByteProperty, FNumericProperty, CASTCLASS_FByteProperty)

public:
    using TProperty_Numeric<uint8>::TProperty_Numeric;
    // Stays null for a byte that is just a number, which is how GetIntPropertyEnum tells the two
    // uses apart.
    UEnum* Enum = nullptr;
    // Name of the enum to resolve when linking (TEnumAsByte<E>).
    FName EnumName;
    UEnum* GetIntPropertyEnum() const override { return Enum; }
    void LinkInternal() override;
};

class COREUOBJECT_API FIntProperty : public TProperty_Numeric<int32>
{
    DECLARE_FIELD(FIntProperty, FNumericProperty, CASTCLASS_FIntProperty)

public:
    using TProperty_Numeric<int32>::TProperty_Numeric;
};

class COREUOBJECT_API FInt64Property : public TProperty_Numeric<int64>
{
    DECLARE_FIELD(FInt64Property, FNumericProperty, CASTCLASS_FInt64Property)

public:
    using TProperty_Numeric<int64>::TProperty_Numeric;
};

class COREUOBJECT_API FFloatProperty : public TProperty_Numeric<float>
{
    DECLARE_FIELD(FFloatProperty, FNumericProperty, CASTCLASS_FFloatProperty)

public:
    using TProperty_Numeric<float>::TProperty_Numeric;
};

class COREUOBJECT_API FDoubleProperty : public TProperty_Numeric<double>
{
    DECLARE_FIELD(FDoubleProperty, FNumericProperty, CASTCLASS_FDoubleProperty)

public:
    using TProperty_Numeric<double>::TProperty_Numeric;
};

// A plain one-byte bool.
class COREUOBJECT_API FBoolProperty : public FProperty
{
    DECLARE_FIELD(FBoolProperty, FProperty, CASTCLASS_FBoolProperty)

public:
    using FProperty::FProperty;
    // Reads a whole bool object at the address, with no bit mask, so a bitfield member cannot be
    // described by this property.
    static bool GetPropertyValue(const void* A) { return *static_cast<const bool*>(A); }
    static void SetPropertyValue(void* A, bool Value) { *static_cast<bool*>(A) = Value; }
    bool GetPropertyValue_InContainer(const void* Container) const
    {
        return GetPropertyValue(ContainerPtrToValuePtr<void>(Container));
    }
    void SetPropertyValue_InContainer(void* Container, bool Value) const
    {
        SetPropertyValue(ContainerPtrToValuePtr<void>(Container), Value);
    }
    bool IsNativeBool() const { return true; }
};

// Shared accessors for kinds whose value is a full C++ object. TFieldBase sets the property class
// it extends, FProperty unless given.
template <typename TCppType, typename TFieldBase = FProperty>
class TProperty_Value : public TFieldBase
{
public:
    using TCppTypeT = TCppType;
    using TFieldBase::TFieldBase;
    // Returns a reference into the container, which avoids copying a string or text. It follows
    // later writes to the value and must not outlive the container.
    static const TCppType& GetPropertyValue(const void* A) { return *static_cast<const TCppType*>(A); }
    // Assigns over an existing value, so the memory at A must already hold a constructed TCppType.
    static void SetPropertyValue(void* A, const TCppType& Value) { *static_cast<TCppType*>(A) = Value; }
    const TCppType& GetPropertyValue_InContainer(const void* Container) const
    {
        // The base class depends on a template parameter, so the template keyword is required;
        // without it the compiler would parse the angle bracket as a less-than.
        return GetPropertyValue(this->template ContainerPtrToValuePtr<void>(Container));
    }
    void SetPropertyValue_InContainer(void* Container, const TCppType& Value) const
    {
        SetPropertyValue(this->template ContainerPtrToValuePtr<void>(Container), Value);
    }
};

class COREUOBJECT_API FStrProperty : public TProperty_Value<FString>
{
    DECLARE_FIELD(FStrProperty, FProperty, CASTCLASS_FStrProperty)

public:
    using TProperty_Value<FString>::TProperty_Value;
};

class COREUOBJECT_API FNameProperty : public TProperty_Value<FName>
{
    DECLARE_FIELD(FNameProperty, FProperty, CASTCLASS_FNameProperty)

public:
    using TProperty_Value<FName>::TProperty_Value;
};

class COREUOBJECT_API FTextProperty : public TProperty_Value<FText>
{
    DECLARE_FIELD(FTextProperty, FProperty, CASTCLASS_FTextProperty)

public:
    using TProperty_Value<FText>::TProperty_Value;
};

// An enum class member: the value is stored by its underlying byte property.
class COREUOBJECT_API FEnumProperty : public FProperty
{
    DECLARE_FIELD(FEnumProperty, FProperty, CASTCLASS_FEnumProperty)

public:
    FEnumProperty(UStruct* InOwner, FName InName, int32 InOffset, EPropertyFlags InFlags,
                  const FPropertyValueOps* InOps, const TCHAR* InCppType, FName InEnumName);
    ~FEnumProperty() override;

    UEnum* GetEnum() const { return Enum; }
    // FEnumProperty has no numeric accessors of its own. To get the number, pass the value's
    // address to this property's GetSignedIntPropertyValue.
    FNumericProperty* GetUnderlyingProperty() const { return UnderlyingProp; }
    void LinkInternal() override;

private:
    // Null until linking resolves EnumName, so GetEnum is meaningful only once the owner is
    // linked.
    UEnum* Enum = nullptr;
    FName EnumName;
    FNumericProperty* UnderlyingProp = nullptr;
};

class COREUOBJECT_API FStructProperty : public FProperty
{
    DECLARE_FIELD(FStructProperty, FProperty, CASTCLASS_FStructProperty)

public:
    FStructProperty(UStruct* InOwner, FName InName, int32 InOffset, EPropertyFlags InFlags,
                    const FPropertyValueOps* InOps, const TCHAR* InCppType, FName InStructName);

    UScriptStruct* Struct = nullptr;
    bool ContainsObjectReference() const override;
    void LinkInternal() override;

private:
    // The constructor receives only a name; Struct stays null until LinkInternal turns that name
    // into the struct.
    FName StructName;
};

class COREUOBJECT_API FObjectPropertyBase : public FProperty
{
    DECLARE_FIELD(FObjectPropertyBase, FProperty, CASTCLASS_FObjectPropertyBase)

public:
    FObjectPropertyBase(UStruct* InOwner, FName InName, int32 InOffset, EPropertyFlags InFlags,
                        const FPropertyValueOps* InOps, const TCHAR* InCppType, FName InClassName);

    // The class the reference is declared with (UObject when it cannot be resolved).
    UClass* PropertyClass = nullptr;

    // Virtual because the stored form differs by kind: FWeakObjectProperty overrides both
    // accessors, as its value is not a plain object pointer. Reading the bytes as a UObject*
    // directly would be wrong for it.
    virtual UObject* GetObjectPropertyValue(const void* PropertyValueAddress) const;
    virtual void SetObjectPropertyValue(void* PropertyValueAddress, UObject* Value) const;
    // Goes through the virtual accessor, so it works for strong and weak references alike.
    // ArrayIndex selects an element of a fixed C array, not of a TArray.
    UObject* GetObjectPropertyValue_InContainer(const void* Container, int32 ArrayIndex = 0) const
    {
        return GetObjectPropertyValue(ContainerPtrToValuePtr<void>(Container, ArrayIndex));
    }
    void SetObjectPropertyValue_InContainer(void* Container, UObject* Value, int32 ArrayIndex = 0) const
    {
        SetObjectPropertyValue(ContainerPtrToValuePtr<void>(Container, ArrayIndex), Value);
    }
    void LinkInternal() override;

protected:
    FName ClassName;
};

// TObjectPtr<T> or T*: a strong reference.
class COREUOBJECT_API FObjectProperty : public FObjectPropertyBase
{
    DECLARE_FIELD(FObjectProperty, FObjectPropertyBase, CASTCLASS_FObjectProperty)

public:
    using FObjectPropertyBase::FObjectPropertyBase;
    // Unconditional, even while the stored pointer is null: the answer is about the type, not the
    // current value. FClassProperty inherits it.
    bool ContainsObjectReference() const override { return true; }
};

// TSubclassOf<T> or UClass*: PropertyClass is UClass, MetaClass is T.
class COREUOBJECT_API FClassProperty : public FObjectProperty
{
    DECLARE_FIELD(FClassProperty, FObjectProperty, CASTCLASS_FClassProperty)

public:
    FClassProperty(UStruct* InOwner, FName InName, int32 InOffset, EPropertyFlags InFlags,
                   const FPropertyValueOps* InOps, const TCHAR* InCppType, FName InMetaClassName);

    UClass* MetaClass = nullptr;
    void LinkInternal() override;

private:
    FName MetaClassName;
};

// Derives from FObjectPropertyBase and not from FObjectProperty, so it keeps the default false
// from ContainsObjectReference and does not count as a strong reference.
class COREUOBJECT_API FWeakObjectProperty : public FObjectPropertyBase
{
    DECLARE_FIELD(FWeakObjectProperty, FObjectPropertyBase, CASTCLASS_FWeakObjectProperty)

public:
    using FObjectPropertyBase::FObjectPropertyBase;
    UObject* GetObjectPropertyValue(const void* PropertyValueAddress) const override;
    void SetObjectPropertyValue(void* PropertyValueAddress, UObject* Value) const override;
};

class COREUOBJECT_API FArrayProperty : public FProperty
{
    DECLARE_FIELD(FArrayProperty, FProperty, CASTCLASS_FArrayProperty)

public:
    FArrayProperty(UStruct* InOwner, FName InName, int32 InOffset, EPropertyFlags InFlags,
                   const FPropertyValueOps* InOps, const TCHAR* InCppType, const FScriptArrayOps* InArrayOps);
    ~FArrayProperty() override;

    // The element property (offset 0, owned by this property).
    FProperty* Inner = nullptr;
    // Handles the container (count, data, resizing) while Inner describes one element.
    // FScriptArrayHelper needs both and checks for them.
    const FScriptArrayOps* ArrayOps = nullptr;

    // Follows the element type: an array of TObjectPtr answers true and one of int32 false. A
    // missing Inner also gives false.
    bool ContainsObjectReference() const override { return Inner && Inner->ContainsObjectReference(); }
    void LinkInternal() override;
};

// Reads the elements of an array property's value.
class FScriptArrayHelper
{
public:
    // InArray is the address of the TArray value, not of its owner or first element. Constness is
    // cast away because the operation table takes mutable pointers; call Resize only when the
    // array itself is not const.
    FScriptArrayHelper(const FArrayProperty* InProperty, const void* InArray)
        : Property(InProperty), Array(const_cast<void*>(InArray))
    {
        check(Property && Property->ArrayOps && Property->Inner && Array);
    }
    int32 Num() const { return Property->ArrayOps->Num(Array); }
    bool IsValidIndex(int32 Index) const { return Index >= 0 && Index < Num(); }
    uint8* GetRawPtr(int32 Index = 0)
    {
        // Index 0 is allowed even for an empty array, so a caller can ask for the start of the
        // data before looping. Do not read through that pointer when Num() is 0.
        check(Index == 0 || IsValidIndex(Index));
        // Widened before multiplying, so the byte offset of a large array does not overflow int32.
        // With ElementSize 12, index 3 lies 36 bytes in.
        return Property->ArrayOps->GetData(Array) + static_cast<SIZE_T>(Index) * Property->Inner->ElementSize;
    }
    // Pointers from GetRawPtr taken before this call may no longer be valid.
    void Resize(int32 NewNum) { Property->ArrayOps->SetNum(Array, NewNum); }

private:
    const FArrayProperty* Property;
    void* Array;
};

// Iterates the properties (or functions) of a struct or class in declaration order,
// the class's own first and then, with IncludeSuper, each super class's.
template <class T>
class TFieldIterator
{
public:
    // A null struct is accepted and gives an iterator that is already at its end.
    explicit TFieldIterator(const UStruct* InStruct,
                            EFieldIteratorFlags::SuperClassFlags SuperClassFlags = EFieldIteratorFlags::IncludeSuper)
        : Struct(InStruct), bIncludeSuper(SuperClassFlags == EFieldIteratorFlags::IncludeSuper)
    {
        if (Struct)
        {
            // Linking resolves the types that properties refer to, so it has to come before any
            // field is handed out. SkipToValid does the same for each super class.
            Struct->EnsureLinked();
            Field = First(Struct);
        }
        // The first field may be of another kind, or the list may be empty, so the start position
        // needs the same filtering as each step.
        SkipToValid();
    }

    explicit operator bool() const { return Field != nullptr; }
    bool operator!() const { return Field == nullptr; }
    TFieldIterator& operator++()
    {
        // Reads through Field, so test the iterator before incrementing; stepping past the end
        // dereferences null.
        Field = Field->Next;
        SkipToValid();
        return *this;
    }
    T* operator*() const { return static_cast<T*>(Field); }
    T* operator->() const { return static_cast<T*>(Field); }
    // The struct whose list is being walked now. It moves to the super class as iteration climbs,
    // so it tells which class declared the current field.
    const UStruct* GetStruct() const { return Struct; }

private:
    using FieldType = std::conditional_t<std::is_base_of_v<FField, T>, FField, UField>;

    // Properties and functions sit in two separate lists with unrelated node types. T picks the
    // list at compile time: types derived from FField use ChildProperties, others such as
    // UFunction use Children.
    static FieldType* First(const UStruct* S)
    {
        if constexpr (std::is_base_of_v<FField, T>)
        {
            return S->ChildProperties;
        }
        else
        {
            return S->Children;
        }
    }

    // Restores the iterator's rule: Field is either a T or null at the end. If a class has no
    // match left, the outer loop climbs until a super has one, so a chain whose middle class
    // declares nothing is still walked through. The casts in operator* and operator-> rely on
    // this.
    void SkipToValid()
    {
        for (;;)
        {
            while (Field && !Field->template IsA<T>())
            {
                Field = Field->Next;
            }
            // Leaves on a match, or when the list ran out and there is nowhere to climb. With
            // supers excluded, Field is null here and iteration ends after the first struct.
            if (Field || !bIncludeSuper || !Struct)
            {
                return;
            }
            Struct = Struct->GetSuperStruct();
            if (!Struct)
            {
                return;
            }
            Struct->EnsureLinked();
            Field = First(Struct);
        }
    }

    const UStruct* Struct;
    FieldType* Field = nullptr;
    bool bIncludeSuper;
};

// The property of that name in Owner or its supers, if it is a T.
template <typename T>
T* FindFProperty(const UStruct* Owner, FName FieldName)
{
    if (!Owner || FieldName.IsNone())
    {
        return nullptr;
    }
    // Walks the whole chain linearly, so keep the result if the same property is needed often.
    for (TFieldIterator<FProperty> It(Owner); It; ++It)
    {
        if (It->GetFName() == FieldName)
        {
            // The first name match ends the search, even if its kind is wrong. If a derived class
            // has a float of that name and its super an int32, asking for FIntProperty gives null
            // and not the super's property.
            return CastField<T>(*It);
        }
    }
    return nullptr;
}

template <typename T>
T* FindFProperty(const UStruct* Owner, const TCHAR* FieldName)
{
    return FindFProperty<T>(Owner, FName(FieldName));
}
