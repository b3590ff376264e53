// TObjectPtr<T>: the member type for object references. It is exactly a T* (the
// reflection and the garbage collector read it as one) and converts to and from T*
// implicitly. As a reflected property it keeps its object alive and is cleared when
// the object is marked as garbage; as a plain member it is just a pointer.
// T may be incomplete where the member is declared.
#pragma once

#include "CoreTypes.h"

#include <cstddef>
#include <functional>
#include <type_traits>

template <typename T>
class TObjectPtr
{
public:
    using ElementType = T;

    TObjectPtr() = default;
    TObjectPtr(std::nullptr_t) {}
    TObjectPtr(T* InPtr) : Ptr(InPtr) {}
    template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    TObjectPtr(const TObjectPtr<U>& Other) : Ptr(Other.Get())
    {
    }

    TObjectPtr& operator=(std::nullptr_t)
    {
        Ptr = nullptr;
        return *this;
    }
    TObjectPtr& operator=(T* InPtr)
    {
        Ptr = InPtr;
        return *this;
    }
    template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    TObjectPtr& operator=(const TObjectPtr<U>& Other)
    {
        Ptr = Other.Get();
        return *this;
    }

    T* Get() const { return Ptr; }
    operator T*() const { return Ptr; }
    T* operator->() const { return Ptr; }
    T& operator*() const { return *Ptr; }
    explicit operator bool() const { return Ptr != nullptr; }

    friend bool operator==(const TObjectPtr& A, const TObjectPtr& B) { return A.Ptr == B.Ptr; }
    friend bool operator==(const TObjectPtr& A, std::nullptr_t) { return A.Ptr == nullptr; }
    template <typename U>
    friend bool operator==(const TObjectPtr& A, U* B)
    {
        return A.Ptr == B;
    }
    template <typename U>
    friend bool operator==(const TObjectPtr& A, const TObjectPtr<U>& B)
    {
        return A.Ptr == B.Get();
    }
    friend bool operator<(const TObjectPtr& A, const TObjectPtr& B) { return std::less<T*>()(A.Ptr, B.Ptr); }

private:
    T* Ptr = nullptr;
};

template <typename T>
uint32 GetTypeHash(const TObjectPtr<T>& Ptr)
{
    return static_cast<uint32>(std::hash<const void*>()(Ptr.Get()));
}

template <typename T>
struct std::hash<TObjectPtr<T>>
{
    size_t operator()(const TObjectPtr<T>& Ptr) const noexcept { return std::hash<const void*>()(Ptr.Get()); }
};

template <typename T>
T* ToRawPtr(const TObjectPtr<T>& Ptr)
{
    return Ptr.Get();
}

template <typename T>
T* ToRawPtr(T* Ptr)
{
    return Ptr;
}
