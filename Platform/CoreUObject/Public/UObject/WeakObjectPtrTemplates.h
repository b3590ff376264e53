// TWeakObjectPtr<T>: the typed FWeakObjectPtr (see UObject/WeakObjectPtr.h). It is the
// way to hold another actor or any object one does not own: it never keeps the
// object alive and Get() turns null once the object is gone or marked as garbage.
// T may be incomplete where the member is declared; Get() and assignment need it.
#pragma once

#include "CoreTypes.h"
#include "UObject/WeakObjectPtr.h"

#include <cstddef>
#include <functional>
#include <type_traits>

// Wraps an untyped FWeakObjectPtr in a typed interface. Incoming pointers are upcast to UObject
// and stored in Weak, the sole state; Get() resolves Weak again on each call and casts the result
// back to T. Copies between pointer types pass the weak reference itself, while equality and
// hashing work on it too, so the wrapper can serve as a hash key.
class UObject;
template <typename T>
class TObjectPtr;

template <typename T>
class TWeakObjectPtr
{
public:
    using ElementType = T;

    TWeakObjectPtr() = default;
    TWeakObjectPtr(std::nullptr_t) {}
    TWeakObjectPtr(const T* Object) : Weak(ToObject(Object)) {}
    // Accepts only U* that converts implicitly to T*, such as derived to base. The stored index
    // and serial are copied without resolving the object, so a stale source gives a stale copy,
    // not a null one.
    template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    TWeakObjectPtr(const TWeakObjectPtr<U>& Other) : Weak(Other.GetWeakPtr())
    {
    }
    template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    TWeakObjectPtr(const TObjectPtr<U>& Ptr) : Weak(ToObject(Ptr.Get()))
    {
    }

    TWeakObjectPtr& operator=(const T* Object)
    {
        Weak = ToObject(Object);
        return *this;
    }
    TWeakObjectPtr& operator=(std::nullptr_t)
    {
        Weak.Reset();
        return *this;
    }
    template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    TWeakObjectPtr& operator=(const TWeakObjectPtr<U>& Other)
    {
        Weak = Other.GetWeakPtr();
        return *this;
    }

    T* Get(bool bEvenIfGarbage = false) const { return static_cast<T*>(Weak.Get(bEvenIfGarbage)); }
    T* operator->() const { return Get(); }
    // Neither this nor operator-> checks for null, so the object must still resolve at the call.
    T& operator*() const { return *Get(); }
    bool IsValid(bool bEvenIfGarbage = false, bool bThreadsafeTest = false) const
    {
        return Weak.IsValid(bEvenIfGarbage, bThreadsafeTest);
    }
    bool IsStale(bool bIncludingGarbage = true, bool bThreadsafeTest = false) const
    {
        return Weak.IsStale(bIncludingGarbage, bThreadsafeTest);
    }
    bool IsExplicitlyNull() const { return Weak.IsExplicitlyNull(); }
    explicit operator bool() const { return IsValid(); }
    void Reset() { Weak.Reset(); }

    const FWeakObjectPtr& GetWeakPtr() const { return Weak; }

    friend bool operator==(const TWeakObjectPtr& A, const TWeakObjectPtr& B) { return A.Weak == B.Weak; }
    // Tests liveness, not the stored fields: a stale pointer with index 7, serial 3 equals
    // nullptr, yet differs from a default-constructed one (INDEX_NONE, 0) under the overload
    // above.
    friend bool operator==(const TWeakObjectPtr& A, std::nullptr_t) { return !A.IsValid(); }
    friend bool operator==(const TWeakObjectPtr& A, const T* B) { return A.Get() == B; }
    // Hashes the stored index and serial, so a key's hash stays the same after its object is
    // destroyed.
    friend uint32 GetTypeHash(const TWeakObjectPtr& Ptr) { return GetTypeHash(Ptr.Weak); }

private:
    static const UObject* ToObject(const T* Object)
    {
        if constexpr (std::is_same_v<std::remove_cv_t<T>, UObject>)
        {
            return Object;
        }
        else
        {
            // The static_cast rejects at compile time a T that does not derive from UObject.
            return static_cast<const UObject*>(Object);
        }
    }

    FWeakObjectPtr Weak;
};

template <typename T>
struct std::hash<TWeakObjectPtr<T>>
{
    size_t operator()(const TWeakObjectPtr<T>& Ptr) const noexcept { return GetTypeHash(Ptr.GetWeakPtr()); }
};

template <typename T>
TWeakObjectPtr<T> MakeWeakObjectPtr(T* Object)
{
    return TWeakObjectPtr<T>(Object);
}
