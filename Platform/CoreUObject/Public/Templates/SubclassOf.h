// TSubclassOf<T>: a UClass* that is meant to be T's class or a subclass of it. It
// stores any class it is given, but Get() (and every conversion) gives null when the
// stored class is not a child of T, so a wrong class is never handed on. As a
// reflected property it keeps the class alive like any object reference.
#pragma once

#include "CoreTypes.h"
#include "UObject/Object.h"

#include <cstddef>
#include <type_traits>

namespace UE::CoreUObject::Private
{
    COREUOBJECT_API bool IsClassChildOf(const UClass* Class, const UClass* Base);
    COREUOBJECT_API UObject* GetClassDefaultObject(const UClass* Class);
} // namespace UE::CoreUObject::Private

template <typename T>
class TSubclassOf
{
public:
    using ElementType = T;

    TSubclassOf() = default;
    TSubclassOf(std::nullptr_t) {}
    TSubclassOf(UClass* InClass) : Class(InClass) {}
    template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    TSubclassOf(const TSubclassOf<U>& Other) : Class(Other.Get())
    {
    }

    TSubclassOf& operator=(UClass* InClass)
    {
        Class = InClass;
        return *this;
    }
    template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    TSubclassOf& operator=(const TSubclassOf<U>& Other)
    {
        Class = Other.Get();
        return *this;
    }

    UClass* Get() const
    {
        return Class && UE::CoreUObject::Private::IsClassChildOf(Class, T::StaticClass()) ? Class : nullptr;
    }
    operator UClass*() const { return Get(); }
    UClass* operator->() const { return Get(); }
    UClass& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }

    // The class default object as a T, or null without a valid class.
    T* GetDefaultObject() const
    {
        UClass* Valid = Get();
        return Valid ? static_cast<T*>(UE::CoreUObject::Private::GetClassDefaultObject(Valid)) : nullptr;
    }

    friend bool operator==(const TSubclassOf& A, const TSubclassOf& B) { return A.Class == B.Class; }
    friend bool operator==(const TSubclassOf& A, const UClass* B) { return A.Class == B; }
    friend bool operator==(const TSubclassOf& A, std::nullptr_t) { return A.Get() == nullptr; }

private:
    UClass* Class = nullptr;
};
