// Cast<T>: the checked downcast between object classes. It gives null for a null
// pointer or an object that is not a T (the object's class, not its C++ type, decides).
// CastChecked<T> check()s instead of giving null; ExactCast<T> accepts only objects
// whose class is exactly T's. Const is carried over from the source pointer.
#pragma once

#include "CoreTypes.h"
#include "Misc/AssertionMacros.h"
#include "UObject/Object.h"

#include <type_traits>

template <typename T>
class TObjectPtr;

namespace UE::CoreUObject::Private
{
    template <typename From, typename To>
    using TCopyConst = std::conditional_t<std::is_const_v<From>, const To, To>;
}

template <typename To, typename From>
UE::CoreUObject::Private::TCopyConst<From, To>* Cast(From* Src)
{
    using ResultType = UE::CoreUObject::Private::TCopyConst<From, To>;
    if constexpr (std::is_base_of_v<To, std::remove_cv_t<From>>)
    {
        return Src;
    }
    else
    {
        return Src && Src->IsA(To::StaticClass()) ? static_cast<ResultType*>(Src) : nullptr;
    }
}

template <typename To, typename From>
To* Cast(const TObjectPtr<From>& Src)
{
    return Cast<To>(Src.Get());
}

template <typename To, typename From>
UE::CoreUObject::Private::TCopyConst<From, To>* CastChecked(From* Src)
{
    auto* Result = Cast<To>(Src);
    checkf(Result, TEXT("CastChecked to %s failed"), Src ? *Src->GetFullName() : TEXT("(null)"));
    return Result;
}

template <typename To, typename From>
To* CastChecked(const TObjectPtr<From>& Src)
{
    return CastChecked<To>(Src.Get());
}

template <typename To, typename From>
UE::CoreUObject::Private::TCopyConst<From, To>* ExactCast(From* Src)
{
    using ResultType = UE::CoreUObject::Private::TCopyConst<From, To>;
    return Src && Src->GetClass() == To::StaticClass() ? static_cast<ResultType*>(Src) : nullptr;
}

template <typename To, typename From>
To* ExactCast(const TObjectPtr<From>& Src)
{
    return ExactCast<To>(Src.Get());
}
