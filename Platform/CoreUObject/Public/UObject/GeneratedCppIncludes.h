// What the header tool's <Module>.gen.cpp is built on: parameter blocks describing
// classes, structs, enums, properties and functions, the functions that turn them
// into reflection objects, and the static registrars that queue a module's types
// before main(). Registration is lazy: a type is built on its first StaticClass()
// (StaticStruct(), StaticEnum()) or when pending registrations are processed
// (ProcessNewlyLoadedUObjects, InitializeAllClassDefaultObjects, any FindObject).
// Only generated code uses this header.
#pragma once

#include "CoreTypes.h"
#include "UObject/Class.h"
#include "UObject/Object.h"
#include "UObject/ObjectMacros.h"
#include "UObject/ObjectPtr.h"
#include "UObject/UObjectGlobals.h"
#include "UObject/UnrealType.h"
#include "UObject/WeakObjectPtrTemplates.h"
#include "Templates/SubclassOf.h"

#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

namespace UE::CoreUObject::Private
{
    enum class EPropertyGenKind : uint8
    {
        Bool,
        Byte,
        Int,
        Int64,
        Float,
        Double,
        Str,
        Name,
        Text,
        Enum,
        Struct,
        Object,
        Class,
        WeakObject,
        Array,
    };

    struct FPropertyParams
    {
        EPropertyGenKind Kind;
        const TCHAR* Name;
        const TCHAR* CppType;
        int32 Offset;
        EPropertyFlags Flags;
        // Class (prefix-less), struct (prefix-less), enum or meta class name, or null.
        const TCHAR* RefName;
        const FPropertyValueOps* Ops;
        const FScriptArrayOps* ArrayOps;
        const FPropertyParams* Inner;
    };

    struct FFunctionParams
    {
        const TCHAR* Name;
        EFunctionFlags Flags;
        FNativeFunctionThunk Thunk;
        // The return value (offset 0 of the parameter block), or null for void.
        const FPropertyParams* ReturnValue;
    };

    struct FClassParams
    {
        const TCHAR* Name;
        const TCHAR* Prefix;
        const TCHAR* PackageName;
        UClass* (*SuperClass)();
        int32 Size;
        int32 Alignment;
        // The class's own flags, and inherited ones it drops (Placeable drops NotPlaceable).
        EClassFlags Flags;
        EClassFlags ClearedInheritedFlags;
        const TCHAR* ConfigName;
        const TCHAR* WithinClassName;
        UClass::ClassConstructorType Constructor;
        UClass::ClassAddReferencedObjectsType AddReferencedObjects;
        const FPropertyParams* Properties;
        int32 NumProperties;
        const FFunctionParams* Functions;
        int32 NumFunctions;
    };

    struct FStructParams
    {
        const TCHAR* Name;
        const TCHAR* PackageName;
        UScriptStruct* (*SuperStruct)();
        const FPropertyValueOps* Ops;
        const FPropertyParams* Properties;
        int32 NumProperties;
    };

    struct FEnumEntryParams
    {
        const TCHAR* Name;
        int64 Value;
    };

    struct FEnumParams
    {
        const TCHAR* Name;
        const TCHAR* PackageName;
        UEnum::ECppForm CppForm;
        const FEnumEntryParams* Entries;
        int32 NumEntries;
    };

    COREUOBJECT_API UClass* ConstructNativeClass(const FClassParams& Params);
    COREUOBJECT_API UScriptStruct* ConstructNativeStruct(const FStructParams& Params);
    COREUOBJECT_API UEnum* ConstructNativeEnum(const FEnumParams& Params);

    // Queues a type of a module for registration; a static in each .gen.cpp.
    struct COREUOBJECT_API FRegisterCompiledInInfo
    {
        explicit FRegisterCompiledInInfo(UClass* (*InRegister)());
        explicit FRegisterCompiledInInfo(UScriptStruct* (*InRegister)());
        explicit FRegisterCompiledInInfo(UEnum* (*InRegister)());
    };

    template <typename T>
    struct TIsTObjectPtr : std::false_type
    {
    };
    template <typename T>
    struct TIsTObjectPtr<TObjectPtr<T>> : std::true_type
    {
    };
    template <typename T>
    struct TIsTArray : std::false_type
    {
    };
    template <typename T>
    struct TIsTArray<TArray<T>> : std::true_type
    {
    };
    template <typename T>
    struct TIsTEnumAsByte : std::false_type
    {
    };
    template <typename T>
    struct TIsTEnumAsByte<TEnumAsByte<T>> : std::true_type
    {
    };
    template <typename T>
    struct TIsTSubclassOf : std::false_type
    {
    };
    template <typename T>
    struct TIsTSubclassOf<TSubclassOf<T>> : std::true_type
    {
    };
    template <typename T>
    struct TIsTWeakObjectPtr : std::false_type
    {
    };
    template <typename T>
    struct TIsTWeakObjectPtr<TWeakObjectPtr<T>> : std::true_type
    {
    };

    // Whether the C++ type really is what the header tool took it for.
    template <typename InType>
    constexpr bool MatchesPropertyKind(EPropertyGenKind Kind)
    {
        using T = std::remove_cv_t<InType>;
        switch (Kind)
        {
        case EPropertyGenKind::Bool:
            return std::is_same_v<T, bool>;
        case EPropertyGenKind::Byte:
            return sizeof(T) == 1 && (std::is_same_v<T, uint8> || TIsTEnumAsByte<T>::value || std::is_enum_v<T>);
        case EPropertyGenKind::Int:
            return std::is_same_v<T, int32>;
        case EPropertyGenKind::Int64:
            return std::is_same_v<T, int64>;
        case EPropertyGenKind::Float:
            return std::is_same_v<T, float>;
        case EPropertyGenKind::Double:
            return std::is_same_v<T, double>;
        case EPropertyGenKind::Str:
            return std::is_same_v<T, FString>;
        case EPropertyGenKind::Name:
            return std::is_same_v<T, FName>;
        case EPropertyGenKind::Text:
            return std::is_same_v<T, FText>;
        case EPropertyGenKind::Enum:
            return std::is_enum_v<T> && sizeof(T) == 1;
        case EPropertyGenKind::Struct:
            return std::is_class_v<T>;
        case EPropertyGenKind::Object:
            return (std::is_pointer_v<T> || TIsTObjectPtr<T>::value) && sizeof(T) == sizeof(void*);
        case EPropertyGenKind::Class:
            return (std::is_pointer_v<T> || TIsTSubclassOf<T>::value) && sizeof(T) == sizeof(void*);
        case EPropertyGenKind::WeakObject:
            return TIsTWeakObjectPtr<T>::value && sizeof(T) == sizeof(FWeakObjectPtr);
        case EPropertyGenKind::Array:
            return TIsTArray<T>::value;
        }
        return false;
    }

    template <typename T>
    void ConstructObject(const FObjectInitializer& Initializer)
    {
        new (static_cast<void*>(Initializer.GetObj())) T();
    }

    template <typename T>
    void ConstructObjectWithInitializer(const FObjectInitializer& Initializer)
    {
        new (static_cast<void*>(Initializer.GetObj())) T(Initializer);
    }
} // namespace UE::CoreUObject::Private
