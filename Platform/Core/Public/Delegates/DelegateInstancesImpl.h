// The kinds of binding a delegate can hold: a static function, a method of a raw C++
// object, a method of an engine object (held weakly), a lambda, and a lambda tied to
// an engine object (held weakly). Each may carry payload values that are appended to
// the call's arguments. A raw binding is the caller's responsibility: the object must
// outlive the binding. Weak bindings only need TWeakObjectPtr<T> constructed from T*,
// Get() (null once the object is gone) and IsValid().
#pragma once

#include "CoreTypes.h"
#include "Containers/UnrealString.h"
#include "Delegates/IDelegateInstance.h"
#include "Misc/AssertionMacros.h"
#include "UObject/WeakObjectPtrTemplatesFwd.h"

#include <functional>
#include <tuple>
#include <type_traits>
#include <utility>

// Builds the type of a method pointer from a const flag, a class and a signature, for the bindings
// below, which all follow one pattern. Each stores its target with a tuple of payload values,
// answers whether it can run and which object it belongs to, and calls the target through
// InvokeWithPayload. Execute() returns the target's result, ExecuteIfSafe() drops it and reports
// whether the call took place, and Clone() supports copying the owning delegate.
template <bool bConst, typename Class, typename FuncType>
struct TMemFunPtrType;

template <typename Class, typename RetType, typename... ArgTypes>
struct TMemFunPtrType<false, Class, RetType(ArgTypes...)>
{
    using Type = RetType (Class::*)(ArgTypes...);
};

// Constness is part of a method pointer's type and cannot be added by a flag inside one
// definition, hence two specializations. For example <true, FDoor, bool(float)> gives bool
// (FDoor::*)(float) const.
template <typename Class, typename RetType, typename... ArgTypes>
struct TMemFunPtrType<true, Class, RetType(ArgTypes...)>
{
    using Type = RetType (Class::*)(ArgTypes...) const;
};

namespace UE::Delegates::Private
{
    // Calls Target(Params..., Payload...) and converts the result to RetValType.
    template <typename RetValType, typename CallableType, typename PayloadType, typename... ParamTypes>
    RetValType InvokeWithPayload(CallableType&& Target, PayloadType& Payload, ParamTypes&&... Params)
    {
        // apply unpacks the tuple into Vars as lvalue references. The stored payload is therefore
        // never moved out and survives repeated calls, and a target that takes a payload by
        // non-const reference changes the value the next call sees.
        return std::apply(
            [&](auto&... Vars) -> RetValType
            {
                // RetValType can be void although the target returns something, as ExecuteIfSafe()
                // asks for. The result must then be dropped, since a void lambda cannot return a
                // value.
                if constexpr (std::is_void_v<RetValType>)
                {
                    // invoke treats functions, functors and method pointers alike; for a method
                    // the first of Params is the object. With Params (Object, 2.5f) and payload
                    // (7) the call is (Object->*Target)(2.5f, 7).
                    std::invoke(std::forward<CallableType>(Target), std::forward<ParamTypes>(Params)..., Vars...);
                }
                else
                {
                    return std::invoke(std::forward<CallableType>(Target), std::forward<ParamTypes>(Params)...,
                        Vars...);
                }
            },
            Payload);
    }

    // StoredTypes lists what the binding holds by value and must be able to copy. Instance is a
    // const reference on purpose: with a non-const one, the functor binding's forwarding
    // constructor would be a better match than its copy constructor.
    template <typename InstanceType, typename... StoredTypes>
    InstanceType* CloneIfCopyable(const InstanceType& Instance)
    {
        // Decided at compile time because Clone() is virtual and gets instantiated even if nobody
        // copies the delegate; an ordinary if would stop a lambda that captures a move-only value
        // from compiling at all. With no stored types the fold is true.
        if constexpr ((std::is_copy_constructible_v<StoredTypes> && ...))
        {
            // Copies the base class part as well, which is how the copy keeps the handle.
            return new InstanceType(Instance);
        }
        else
        {
            checkf(false, TEXT("A delegate bound to a move-only functor or payload cannot be copied"));
            // Where the check doesn't end the program, the null makes the copied delegate an empty
            // one.
            return nullptr;
        }
    }
}

template <typename FuncType, typename... VarTypes>
class TBaseStaticDelegateInstance;

// Splits the signature into return and parameter types, so that the payload types can be appended
// to form the function pointer type.
template <typename RetValType, typename... ParamTypes, typename... VarTypes>
class TBaseStaticDelegateInstance<RetValType(ParamTypes...), VarTypes...> final
    : public IBaseDelegateInstance<RetValType(ParamTypes...)>
{
public:
    using FFuncPtr = RetValType (*)(ParamTypes..., VarTypes...);

    // InVarTypes is separate from the class's VarTypes so that each argument keeps its value
    // category: rvalues are moved into the tuple and lvalues copied.
    template <typename... InVarTypes>
    explicit TBaseStaticDelegateInstance(FFuncPtr InFunc, InVarTypes&&... Vars)
        : Func(InFunc), Payload(std::forward<InVarTypes>(Vars)...)
    {
        // Null is caught when binding, which is why IsSafeToExecute() can answer true without
        // looking at Func.
        check(Func != nullptr);
    }

    bool IsSafeToExecute() const override { return true; }
    bool HasSameObject(const void*) const override { return false; }
    const void* GetObjectForTimerManager() const override { return nullptr; }

    RetValType Execute(ParamTypes... Params) const override
    {
        return UE::Delegates::Private::InvokeWithPayload<RetValType>(Func, Payload,
            std::forward<ParamTypes>(Params)...);
    }
    bool ExecuteIfSafe(ParamTypes... Params) const override
    {
        // Asking for void lets one ExecuteIfSafe() serve delegates of every return type.
        UE::Delegates::Private::InvokeWithPayload<void>(Func, Payload, std::forward<ParamTypes>(Params)...);
        return true;
    }
    IBaseDelegateInstance<RetValType(ParamTypes...)>* Clone() const override
    {
        return UE::Delegates::Private::CloneIfCopyable<TBaseStaticDelegateInstance, VarTypes...>(*this);
    }

private:
    FFuncPtr Func;
    // Mutable because Execute() is const but the target receives the payload as non-const
    // references.
    mutable std::tuple<VarTypes...> Payload;
};

template <bool bConst, typename UserClass, typename FuncType, typename... VarTypes>
class TBaseRawMethodDelegateInstance;

// Keeps a plain pointer and has no means to notice the object's end, so it reports itself as
// executable for as long as it exists.
template <bool bConst, typename UserClass, typename RetValType, typename... ParamTypes, typename... VarTypes>
class TBaseRawMethodDelegateInstance<bConst, UserClass, RetValType(ParamTypes...), VarTypes...> final
    : public IBaseDelegateInstance<RetValType(ParamTypes...)>
{
public:
    using FMethodPtr = typename TMemFunPtrType<bConst, UserClass, RetValType(ParamTypes..., VarTypes...)>::Type;
    using FObjectPtr = std::conditional_t<bConst, const UserClass*, UserClass*>;

    template <typename... InVarTypes>
    TBaseRawMethodDelegateInstance(FObjectPtr InUserObject, FMethodPtr InMethod, InVarTypes&&... Vars)
        : UserObject(InUserObject), Method(InMethod), Payload(std::forward<InVarTypes>(Vars)...)
    {
        check(UserObject != nullptr && Method != nullptr);
    }

    bool IsSafeToExecute() const override { return true; }
    // Compares plain addresses. With multiple inheritance a pointer to a second base can differ
    // from the UserClass pointer that was bound, so pass the same pointer as when binding.
    bool HasSameObject(const void* InUserObject) const override { return UserObject == InUserObject; }
    const void* GetObjectForTimerManager() const override { return UserObject; }

    RetValType Execute(ParamTypes... Params) const override
    {
        // UserObject goes in front of the call's parameters because invoke expects the object
        // right after the method pointer.
        return UE::Delegates::Private::InvokeWithPayload<RetValType>(Method, Payload, UserObject,
            std::forward<ParamTypes>(Params)...);
    }
    bool ExecuteIfSafe(ParamTypes... Params) const override
    {
        UE::Delegates::Private::InvokeWithPayload<void>(Method, Payload, UserObject,
            std::forward<ParamTypes>(Params)...);
        return true;
    }
    IBaseDelegateInstance<RetValType(ParamTypes...)>* Clone() const override
    {
        return UE::Delegates::Private::CloneIfCopyable<TBaseRawMethodDelegateInstance, VarTypes...>(*this);
    }

private:
    FObjectPtr UserObject;
    FMethodPtr Method;
    mutable std::tuple<VarTypes...> Payload;
};

template <bool bConst, typename UserClass, typename FuncType, typename... VarTypes>
class TBaseUObjectMethodDelegateInstance;

// Keeps the object twice: the weak pointer decides whether the method may be called and supplies
// the object for it, while the raw address serves only for comparison.
template <bool bConst, typename UserClass, typename RetValType, typename... ParamTypes, typename... VarTypes>
class TBaseUObjectMethodDelegateInstance<bConst, UserClass, RetValType(ParamTypes...), VarTypes...> final
    : public IBaseDelegateInstance<RetValType(ParamTypes...)>
{
public:
    using FMethodPtr = typename TMemFunPtrType<bConst, UserClass, RetValType(ParamTypes..., VarTypes...)>::Type;
    using FObjectPtr = std::conditional_t<bConst, const UserClass*, UserClass*>;

    // const_cast is needed because the weak pointer is declared for the non-const class. Constness
    // isn't lost for the call, as Execute() and ExecuteIfSafe() read the object back into an
    // FObjectPtr, which is const for const methods.
    template <typename... InVarTypes>
    TBaseUObjectMethodDelegateInstance(FObjectPtr InUserObject, FMethodPtr InMethod, InVarTypes&&... Vars)
        : UserObject(const_cast<UserClass*>(InUserObject)), RawObject(InUserObject), Method(InMethod),
          Payload(std::forward<InVarTypes>(Vars)...)
    {
        check(InUserObject != nullptr && Method != nullptr);
    }

    bool IsSafeToExecute() const override { return UserObject.IsValid(); }
    // Compared by address, so RemoveAll and ClearAllTimersForObject still find the
    // binding of an object that is already gone.
    bool HasSameObject(const void* InUserObject) const override { return RawObject == InUserObject; }
    const void* GetObjectForTimerManager() const override { return RawObject; }

    RetValType Execute(ParamTypes... Params) const override
    {
        FObjectPtr Object = UserObject.Get();
        // Execute() has to return a RetValType and has none to offer without the object, so a
        // missing object is an error here and not a skipped call.
        checkf(Object != nullptr, TEXT("Executed a delegate whose engine object is gone"));
        return UE::Delegates::Private::InvokeWithPayload<RetValType>(Method, Payload, Object,
            std::forward<ParamTypes>(Params)...);
    }
    bool ExecuteIfSafe(ParamTypes... Params) const override
    {
        // The weak pointer is resolved once, and the same result is used for the test and for the
        // call.
        FObjectPtr Object = UserObject.Get();
        if (!Object)
        {
            return false;
        }
        UE::Delegates::Private::InvokeWithPayload<void>(Method, Payload, Object, std::forward<ParamTypes>(Params)...);
        return true;
    }
    IBaseDelegateInstance<RetValType(ParamTypes...)>* Clone() const override
    {
        return UE::Delegates::Private::CloneIfCopyable<TBaseUObjectMethodDelegateInstance, VarTypes...>(*this);
    }

private:
    TWeakObjectPtr<UserClass> UserObject;
    // May point to an object that is gone, so it must never be dereferenced.
    const void* RawObject;
    FMethodPtr Method;
    mutable std::tuple<VarTypes...> Payload;
};

template <typename FuncType, typename FunctorType, typename... VarTypes>
class TBaseFunctorDelegateInstance;

// Covers lambdas and other callable objects that aren't tied to an object's lifetime.
template <typename RetValType, typename... ParamTypes, typename FunctorType, typename... VarTypes>
class TBaseFunctorDelegateInstance<RetValType(ParamTypes...), FunctorType, VarTypes...> final
    : public IBaseDelegateInstance<RetValType(ParamTypes...)>
{
public:
    template <typename InFunctorType, typename... InVarTypes>
    explicit TBaseFunctorDelegateInstance(InFunctorType&& InFunctor, InVarTypes&&... Vars)
        : Functor(std::forward<InFunctorType>(InFunctor)), Payload(std::forward<InVarTypes>(Vars)...)
    {
    }

    bool IsSafeToExecute() const override { return true; }
    // False even for a lambda that captures this, because captures can't be inspected. Such a
    // binding cannot be found by object; use its handle, or a weak lambda.
    bool HasSameObject(const void*) const override { return false; }
    const void* GetObjectForTimerManager() const override { return nullptr; }

    RetValType Execute(ParamTypes... Params) const override
    {
        // Functor is passed as an lvalue, so a call doesn't consume it and the binding can run
        // again.
        return UE::Delegates::Private::InvokeWithPayload<RetValType>(Functor, Payload,
            std::forward<ParamTypes>(Params)...);
    }
    bool ExecuteIfSafe(ParamTypes... Params) const override
    {
        UE::Delegates::Private::InvokeWithPayload<void>(Functor, Payload, std::forward<ParamTypes>(Params)...);
        return true;
    }
    IBaseDelegateInstance<RetValType(ParamTypes...)>* Clone() const override
    {
        // FunctorType is listed with the payload types, so a lambda with a move-only capture
        // counts as not copyable.
        return UE::Delegates::Private::CloneIfCopyable<TBaseFunctorDelegateInstance, FunctorType, VarTypes...>(*this);
    }

private:
    // Mutable so that lambdas declared mutable can be called from the const Execute(), and their
    // state lasts between calls. A lambda that counts up from 0 returns 1, then 2; a clone made at
    // that point has its own counter, and both return 3 next.
    mutable FunctorType Functor;
    mutable std::tuple<VarTypes...> Payload;
};

template <typename UserClass, typename FuncType, typename FunctorType, typename... VarTypes>
class TWeakBaseFunctorDelegateInstance;

// Combines the functor storage of the class above with the weak pointer and raw address of the
// engine object binding.
template <typename UserClass, typename RetValType, typename... ParamTypes, typename FunctorType, typename... VarTypes>
class TWeakBaseFunctorDelegateInstance<UserClass, RetValType(ParamTypes...), FunctorType, VarTypes...> final
    : public IBaseDelegateInstance<RetValType(ParamTypes...)>
{
public:
    template <typename InFunctorType, typename... InVarTypes>
    TWeakBaseFunctorDelegateInstance(const UserClass* InContextObject, InFunctorType&& InFunctor, InVarTypes&&... Vars)
        : ContextObject(const_cast<UserClass*>(InContextObject)), RawObject(InContextObject),
          Functor(std::forward<InFunctorType>(InFunctor)), Payload(std::forward<InVarTypes>(Vars)...)
    {
        // The context must exist when binding; a null one would leave a binding that could never
        // run.
        check(InContextObject != nullptr);
    }

    bool IsSafeToExecute() const override { return ContextObject.IsValid(); }
    // Matches by address even after the context is gone, so a stale binding can still be found by
    // its object.
    bool HasSameObject(const void* InUserObject) const override { return RawObject == InUserObject; }
    const void* GetObjectForTimerManager() const override { return RawObject; }

    RetValType Execute(ParamTypes... Params) const override
    {
        // The context is only tested, not handed over: the lambda works with its own captures, and
        // a captured pointer to some other object isn't protected by this check.
        checkf(ContextObject.IsValid(), TEXT("Executed a weak lambda whose engine object is gone"));
        return UE::Delegates::Private::InvokeWithPayload<RetValType>(Functor, Payload,
            std::forward<ParamTypes>(Params)...);
    }
    bool ExecuteIfSafe(ParamTypes... Params) const override
    {
        if (!ContextObject.IsValid())
        {
            // Tells the caller that the lambda was skipped. The binding itself stays in place
            // until its delegate is unbound, reassigned or destroyed.
            return false;
        }
        UE::Delegates::Private::InvokeWithPayload<void>(Functor, Payload, std::forward<ParamTypes>(Params)...);
        return true;
    }
    IBaseDelegateInstance<RetValType(ParamTypes...)>* Clone() const override
    {
        // The clone watches the same context object but has its own functor and payload.
        return UE::Delegates::Private::CloneIfCopyable<TWeakBaseFunctorDelegateInstance, FunctorType,
            VarTypes...>(*this);
    }

private:
    TWeakObjectPtr<UserClass> ContextObject;
    const void* RawObject;
    mutable FunctorType Functor;
    mutable std::tuple<VarTypes...> Payload;
};
