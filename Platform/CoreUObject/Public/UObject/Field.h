// FField: the base of reflected properties. Fields are not objects: they belong to the
// struct, class or function that declares them, live as long as it does and are never
// collected. Each field class has an FFieldClass; CastField<T> tests it the way Cast
// tests an object's class.
#pragma once

#include "CoreTypes.h"
#include "Containers/UnrealString.h"
#include "Misc/AssertionMacros.h"
#include "UObject/NameTypes.h"

// Gives reflected fields a small runtime type system that needs no C++ RTTI. Each field class is
// described by one static FFieldClass holding its own bit and the combined bits of its supers. A
// cast goes from CastField to IsA, through the virtual GetClass() to the descriptor of the
// object's real class, and ends in a single bit test instead of a walk up the supers.
// DECLARE_FIELD supplies the descriptor and the override, so the answer is right only for classes
// that use it.
class UStruct;
class UClass;

// One bit per field class; a class's cast flags include its supers' bits.
enum EFieldCastFlags : uint64
{
    // Each bit must belong to one class only, as two classes sharing one would pass each other's
    // cast tests. The next free bit is 1ull << 19.
    CASTCLASS_None = 0,
    CASTCLASS_FField = 1ull << 0,
    CASTCLASS_FProperty = 1ull << 1,
    CASTCLASS_FNumericProperty = 1ull << 2,
    CASTCLASS_FBoolProperty = 1ull << 3,
    CASTCLASS_FByteProperty = 1ull << 4,
    CASTCLASS_FIntProperty = 1ull << 5,
    CASTCLASS_FInt64Property = 1ull << 6,
    CASTCLASS_FFloatProperty = 1ull << 7,
    CASTCLASS_FDoubleProperty = 1ull << 8,
    CASTCLASS_FStrProperty = 1ull << 9,
    CASTCLASS_FNameProperty = 1ull << 10,
    CASTCLASS_FTextProperty = 1ull << 11,
    CASTCLASS_FEnumProperty = 1ull << 12,
    CASTCLASS_FStructProperty = 1ull << 13,
    CASTCLASS_FObjectPropertyBase = 1ull << 14,
    CASTCLASS_FObjectProperty = 1ull << 15,
    CASTCLASS_FClassProperty = 1ull << 16,
    CASTCLASS_FWeakObjectProperty = 1ull << 17,
    CASTCLASS_FArrayProperty = 1ull << 18,
};

class COREUOBJECT_API FFieldClass
{
public:
    // Stores InName as a bare pointer, so the text must outlive the descriptor; DECLARE_FIELD
    // passes a string literal. InCastFlags must already contain InId, or the class would not count
    // as a child of itself.
    FFieldClass(const TCHAR* InName, uint64 InId, uint64 InCastFlags, FFieldClass* InSuper)
        : Name(InName), Id(InId), CastFlags(InCastFlags), SuperClass(InSuper)
    {
    }

    FName GetFName() const { return FName(Name); }
    FString GetName() const { return FString(Name); }
    uint64 GetId() const { return Id; }
    uint64 GetCastFlags() const { return CastFlags; }
    FFieldClass* GetSuperClass() const { return SuperClass; }
    // Tests the other class's own bit against this class's combined bits. A class with bit 8 under
    // FProperty (2) and FField (1) has cast flags 11: 11 & 2 is nonzero, so it is a child of
    // FProperty, while FProperty's 3 & 8 is 0, so the reverse fails. A class is a child of itself,
    // and null gives false.
    bool IsChildOf(const FFieldClass* Other) const { return Other && (CastFlags & Other->Id) != 0; }

private:
    const TCHAR* Name;
    uint64 Id;
    uint64 CastFlags;
    FFieldClass* SuperClass;
};

// The descriptor is built on the first StaticClass() call, after its super's, which is evaluated
// as a constructor argument. A subclass without this macro inherits its super's StaticClass(), so
// CastField to it would accept plain super objects and make an invalid static_cast. Members that
// follow the macro are public until the next access specifier.
#define DECLARE_FIELD(TClass, TSuperClass, TCastFlag)                                                                  \
public:                                                                                                                \
    using Super = TSuperClass;                                                                                         \
    using ThisClass = TClass;                                                                                          \
    static constexpr uint64 StaticClassCastFlagsPrivate()                                                              \
    {                                                                                                                  \
        return (uint64)(TCastFlag) | Super::StaticClassCastFlagsPrivate();                                             \
    }                                                                                                                  \
    static FFieldClass* StaticClass()                                                                                  \
    {                                                                                                                  \
        static FFieldClass Class(TEXT(#TClass), (uint64)(TCastFlag), StaticClassCastFlagsPrivate(),                    \
                                 Super::StaticClass());                                                                \
        return &Class;                                                                                                 \
    }                                                                                                                  \
    FFieldClass* GetClass() const override                                                                             \
    {                                                                                                                  \
        return StaticClass();                                                                                          \
    }

class COREUOBJECT_API FField
{
public:
    using ThisClass = FField;
    // Ends the chain of Super calls in DECLARE_FIELD, which is how every field class gets the
    // FField bit.
    static constexpr uint64 StaticClassCastFlagsPrivate() { return CASTCLASS_FField; }
    static FFieldClass* StaticClass();

    // Only records the owner; Next stays null until the field is linked into a list.
    FField(UStruct* InOwner, FName InName) : Owner(InOwner), NamePrivate(InName) {}
    virtual ~FField() = default;
    // A copy would carry the same Next and so share the rest of the original's list.
    FField(const FField&) = delete;
    FField& operator=(const FField&) = delete;

    virtual FFieldClass* GetClass() const { return StaticClass(); }
    FName GetFName() const { return NamePrivate; }
    FString GetName() const { return NamePrivate.ToString(); }
    UStruct* GetOwnerStruct() const { return Owner; }
    UClass* GetOwnerClass() const;
    // "Class /Script/Pkg.Class:Property".
    FString GetFullName() const;

    bool IsA(const FFieldClass* FieldClass) const { return GetClass()->IsChildOf(FieldClass); }
    template <typename T>
    bool IsA() const
    {
        return GetClass()->IsChildOf(T::StaticClass());
    }

    // The next field declared in the same owner.
    FField* Next = nullptr;

protected:
    UStruct* Owner;
    FName NamePrivate;
};

// The static_cast is valid because IsA has tested the object's real class first. Null or a field
// of another class gives null.
template <typename T>
T* CastField(FField* Src)
{
    return Src && Src->IsA<T>() ? static_cast<T*>(Src) : nullptr;
}

template <typename T>
const T* CastField(const FField* Src)
{
    return Src && Src->IsA<T>() ? static_cast<const T*>(Src) : nullptr;
}

// For callers that already know the class: a null Src fails the check just as a wrong class does,
// since CastField returns null for both.
template <typename T>
T* CastFieldChecked(FField* Src)
{
    T* Result = CastField<T>(Src);
    check(Result);
    return Result;
}

template <typename T>
const T* CastFieldChecked(const FField* Src)
{
    const T* Result = CastField<T>(Src);
    check(Result);
    return Result;
}
