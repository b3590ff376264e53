// TDelegate<Ret(Params...)>: a single-cast delegate. It is empty or holds one binding
// (see DelegateInstancesImpl.h). Binding allocates the binding once; calling never
// allocates. Copies clone the binding and keep its handle. IsBound() is false for an
// empty delegate and for one whose engine object is gone; ExecuteIfBound() is the
// safe call, Execute() on an unbound delegate is misuse and caught by check().
#pragma once

#include "CoreTypes.h"
#include "Containers/UnrealString.h"
#include "Delegates/DelegateInstancesImpl.h"
#include "Delegates/IDelegateInstance.h"
#include "Misc/AssertionMacros.h"

#include <cstddef>
#include <type_traits>
#include <utility>

// Declared ahead because TDelegate names every specialization of this template as a friend, while
// its definition lives in another header. The default for UserPolicy, if one is wanted, cannot be
// repeated in a second declaration.
template <typename DelegateSignature, typename UserPolicy>
class TMulticastDelegate;

// Left without a body so that only a function type is accepted: TDelegate<void(int32)> matches the
// specialization below, while TDelegate<int32> is an incomplete type and fails to compile.
template <typename DelegateSignature>
class TDelegate;

// Owns at most one heap-allocated binding through a base pointer, which hides whether a function,
// method or lambda is behind it. The Create functions build a binding and wrap it, the Bind
// functions assign such a result over the current one, and the calls go through the binding's
// virtual methods. Two delegates never share a binding: a copy clones it and a move takes it over.
template <typename InRetValType, typename... ParamTypes>
class TDelegate<InRetValType(ParamTypes...)>
{
    using FuncType = InRetValType(ParamTypes...);
    using FInstance = IBaseDelegateInstance<FuncType>;

public:
    using RetValType = InRetValType;
    using TFuncType = FuncType;

    // Payload types follow the call's own parameters, so for TDelegate<void(float)> with an int32
    // payload the method must have the type void (UserClass::*)(float, int32).
    template <typename UserClass, typename... VarTypes>
    using TMethodPtr = typename TMemFunPtrType<false, UserClass, RetValType(ParamTypes..., VarTypes...)>::Type;
    template <typename UserClass, typename... VarTypes>
    using TConstMethodPtr = typename TMemFunPtrType<true, UserClass, RetValType(ParamTypes..., VarTypes...)>::Type;

    TDelegate() = default;
    // Lets nullptr stand for an empty delegate, as a default argument or in an assignment, which
    // then drops the current binding.
    TDelegate(std::nullptr_t) {}
    ~TDelegate() { delete Instance; }

    // The clone gets its own copy of the payload and of the functor's state, so later calls on one
    // delegate don't change the other. Cloning a binding with move-only contents fails a check.
    TDelegate(const TDelegate& Other) : Instance(Other.Instance ? Other.Instance->Clone() : nullptr) {}
    // Takes the pointer without allocating and leaves the source unbound. This also works for
    // move-only functors, which cannot be cloned.
    TDelegate(TDelegate&& Other) noexcept : Instance(std::exchange(Other.Instance, nullptr)) {}
    TDelegate& operator=(const TDelegate& Other)
    {
        if (this != &Other)
        {
            // Clone before deleting: if the allocation throws, the old binding is still intact,
            // and Other may itself be stored inside the binding that is about to be deleted.
            FInstance* Copy = Other.Instance ? Other.Instance->Clone() : nullptr;
            delete Instance;
            Instance = Copy;
        }
        return *this;
    }
    TDelegate& operator=(TDelegate&& Other) noexcept
    {
        // Without this test a self-move would delete the binding and then keep the pointer to it.
        if (this != &Other)
        {
            delete Instance;
            Instance = std::exchange(Other.Instance, nullptr);
        }
        return *this;
    }

    // type_identity_t keeps InFunc out of template deduction, so the payload types come from Vars
    // alone and the right overload of a function can be picked from them. Payloads are stored
    // decayed: a const FString& is kept as an FString value, a string literal as a pointer.
    template <typename... VarTypes>
    [[nodiscard]] static TDelegate CreateStatic(
        std::type_identity_t<RetValType (*)(ParamTypes..., std::decay_t<VarTypes>...)> InFunc, VarTypes&&... Vars)
    {
        return TDelegate(new TBaseStaticDelegateInstance<FuncType, std::decay_t<VarTypes>...>(
            InFunc, std::forward<VarTypes>(Vars)...));
    }

    // Stores the functor by value, moved in when given as an rvalue. What it captures by reference
    // or pointer isn't tracked, so those objects must live as long as the binding can be called.
    template <typename FunctorType, typename... VarTypes>
    [[nodiscard]] static TDelegate CreateLambda(FunctorType&& InFunctor, VarTypes&&... Vars)
    {
        using FInstanceType =
            TBaseFunctorDelegateInstance<FuncType, std::decay_t<FunctorType>, std::decay_t<VarTypes>...>;
        return TDelegate(new FInstanceType(std::forward<FunctorType>(InFunctor), std::forward<VarTypes>(Vars)...));
    }

    // The lambda runs only while InUserObject (an engine object, held weakly) exists.
    template <typename UserClass, typename FunctorType, typename... VarTypes>
    [[nodiscard]] static TDelegate CreateWeakLambda(UserClass* InUserObject, FunctorType&& InFunctor,
        VarTypes&&... Vars)
    {
        using FInstanceType = TWeakBaseFunctorDelegateInstance<std::remove_const_t<UserClass>, FuncType,
            std::decay_t<FunctorType>, std::decay_t<VarTypes>...>;
        // const is stripped from UserClass so that a const object can serve as the context too.
        // The object only decides whether the lambda runs; it isn't passed to it.
        return TDelegate(
            new FInstanceType(InUserObject, std::forward<FunctorType>(InFunctor), std::forward<VarTypes>(Vars)...));
    }

    // The object must outlive the binding.
    template <typename UserClass, typename... VarTypes>
    [[nodiscard]] static TDelegate CreateRaw(UserClass* InUserObject,
        std::type_identity_t<TMethodPtr<UserClass, std::decay_t<VarTypes>...>> InFunc, VarTypes&&... Vars)
    {
        return TDelegate(new TBaseRawMethodDelegateInstance<false, UserClass, FuncType, std::decay_t<VarTypes>...>(
            InUserObject, InFunc, std::forward<VarTypes>(Vars)...));
    }
    // Chosen for const methods, also when the pointer itself is non-const, since a const method
    // pointer doesn't convert to the non-const type of the overload above.
    template <typename UserClass, typename... VarTypes>
    [[nodiscard]] static TDelegate CreateRaw(const UserClass* InUserObject,
        std::type_identity_t<TConstMethodPtr<UserClass, std::decay_t<VarTypes>...>> InFunc, VarTypes&&... Vars)
    {
        return TDelegate(new TBaseRawMethodDelegateInstance<true, UserClass, FuncType, std::decay_t<VarTypes>...>(
            InUserObject, InFunc, std::forward<VarTypes>(Vars)...));
    }

    // Holds the engine object weakly: once it is gone the method is never called.
    template <typename UserClass, typename... VarTypes>
    [[nodiscard]] static TDelegate CreateUObject(UserClass* InUserObject,
        std::type_identity_t<TMethodPtr<UserClass, std::decay_t<VarTypes>...>> InFunc, VarTypes&&... Vars)
    {
        // As InFunc isn't deduced, a method inherited from a base class converts to a method
        // pointer of UserClass, so &Base::Method can be bound with a derived object.
        return TDelegate(new TBaseUObjectMethodDelegateInstance<false, UserClass, FuncType, std::decay_t<VarTypes>...>(
            InUserObject, InFunc, std::forward<VarTypes>(Vars)...));
    }
    template <typename UserClass, typename... VarTypes>
    [[nodiscard]] static TDelegate CreateUObject(const UserClass* InUserObject,
        std::type_identity_t<TConstMethodPtr<UserClass, std::decay_t<VarTypes>...>> InFunc, VarTypes&&... Vars)
    {
        return TDelegate(new TBaseUObjectMethodDelegateInstance<true, UserClass, FuncType, std::decay_t<VarTypes>...>(
            InUserObject, InFunc, std::forward<VarTypes>(Vars)...));
    }

    // Like the other Bind functions, builds the new binding completely before the move assignment
    // deletes the old one.
    template <typename... VarTypes>
    void BindStatic(std::type_identity_t<RetValType (*)(ParamTypes..., std::decay_t<VarTypes>...)> InFunc,
        VarTypes&&... Vars)
    {
        *this = CreateStatic(InFunc, std::forward<VarTypes>(Vars)...);
    }
    template <typename FunctorType, typename... VarTypes>
    void BindLambda(FunctorType&& InFunctor, VarTypes&&... Vars)
    {
        *this = CreateLambda(std::forward<FunctorType>(InFunctor), std::forward<VarTypes>(Vars)...);
    }
    template <typename UserClass, typename FunctorType, typename... VarTypes>
    void BindWeakLambda(UserClass* InUserObject, FunctorType&& InFunctor, VarTypes&&... Vars)
    {
        *this = CreateWeakLambda(InUserObject, std::forward<FunctorType>(InFunctor), std::forward<VarTypes>(Vars)...);
    }
    template <typename UserClass, typename... VarTypes>
    void BindRaw(UserClass* InUserObject, std::type_identity_t<TMethodPtr<UserClass, std::decay_t<VarTypes>...>> InFunc,
        VarTypes&&... Vars)
    {
        *this = CreateRaw(InUserObject, InFunc, std::forward<VarTypes>(Vars)...);
    }
    template <typename UserClass, typename... VarTypes>
    void BindRaw(const UserClass* InUserObject,
        std::type_identity_t<TConstMethodPtr<UserClass, std::decay_t<VarTypes>...>> InFunc, VarTypes&&... Vars)
    {
        *this = CreateRaw(InUserObject, InFunc, std::forward<VarTypes>(Vars)...);
    }
    template <typename UserClass, typename... VarTypes>
    void BindUObject(UserClass* InUserObject, std::type_identity_t<TMethodPtr<UserClass,
        std::decay_t<VarTypes>...>> InFunc,
        VarTypes&&... Vars)
    {
        *this = CreateUObject(InUserObject, InFunc, std::forward<VarTypes>(Vars)...);
    }
    template <typename UserClass, typename... VarTypes>
    void BindUObject(const UserClass* InUserObject,
        std::type_identity_t<TConstMethodPtr<UserClass, std::decay_t<VarTypes>...>> InFunc, VarTypes&&... Vars)
    {
        *this = CreateUObject(InUserObject, InFunc, std::forward<VarTypes>(Vars)...);
    }

    // A non-null Instance isn't enough: a weak binding stays allocated after its object is gone
    // and then reports false here, while GetHandle() still returns its handle.
    bool IsBound() const { return Instance && Instance->IsSafeToExecute(); }
    bool IsBoundToObject(const void* InUserObject) const
    {
        // Compares identity, not lifetime, so it can be true while IsBound() is false. Static
        // functions and plain lambdas match no object.
        return Instance && InUserObject && Instance->HasSameObject(InUserObject);
    }
    void Unbind()
    {
        // The captures and payload die with the binding, so a callback that unbinds its own
        // delegate must not use them afterwards.
        delete Instance;
        Instance = nullptr;
    }
    // Invalid when nothing is bound.
    FDelegateHandle GetHandle() const { return Instance ? Instance->GetHandle() : FDelegateHandle(); }
    // Null for static functions and plain lambdas. For a weak binding the address may belong to an
    // object that is gone, so use it as a key and don't dereference it.
    const void* GetObjectForTimerManager() const { return Instance ? Instance->GetObjectForTimerManager() : nullptr; }

    RetValType Execute(ParamTypes... Params) const
    {
        checkf(IsBound(), TEXT("Execute called on a delegate that is not bound"));
        // Forwarding moves by-value parameters into the target instead of copying them again,
        // while reference parameters stay references.
        return Instance->Execute(std::forward<ParamTypes>(Params)...);
    }
    // Limited to void delegates because a skipped call would have no value to return; the bool
    // says whether the target ran. Delegates with a result need IsBound() followed by Execute().
    bool ExecuteIfBound(ParamTypes... Params) const
        requires std::is_void_v<RetValType>
    {
        return Instance && Instance->ExecuteIfSafe(std::forward<ParamTypes>(Params)...);
    }

private:
    // Gives multicast delegates access to the private constructor and to Instance.
    template <typename, typename>
    friend class TMulticastDelegate;

    // Takes ownership of InInstance. It is private and explicit so that outside code cannot turn a
    // loose binding pointer into a delegate by accident.
    explicit TDelegate(FInstance* InInstance) : Instance(InInstance) {}

    FInstance* Instance = nullptr;
};
