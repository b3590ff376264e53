// The delegate declaration macros. Each names a delegate type:
//   DECLARE_DELEGATE_TwoParams(FOnHit, AActor*, float)    -> TDelegate<void(AActor*, float)>
//   DECLARE_DELEGATE_RetVal_OneParam(bool, FCanLand, float) -> TDelegate<bool(float)>
//   DECLARE_MULTICAST_DELEGATE_OneParam(FOnScore, int32)   -> TMulticastDelegate<void(int32)>
//   DECLARE_TS_MULTICAST_DELEGATE_OneParam(FOnPeer, FString) -> the thread-safe kind
// See DelegateBase.h and MulticastDelegateBase.h for the rules of each kind.
#pragma once

#include "Delegates/DelegateBase.h"
#include "Delegates/IDelegateInstance.h"
#include "Delegates/MulticastDelegateBase.h"

// Turns a name, a return type and a parameter list into one typedef of a delegate template, and
// the public macros below are thin wrappers that fix the parameter count. The variadic part lands
// between the parentheses of the function type, so (FOnHit, void, AActor*, float) gives
// TDelegate<void(AActor*, float)>. It is a typedef, not a new class: two delegates declared with
// the same signature are the same type, can be assigned to each other and cannot be told apart by
// overloads.
#define FUNC_DECLARE_DELEGATE(DelegateName, ReturnType, ...) typedef TDelegate<ReturnType(__VA_ARGS__)> DelegateName;
// Takes a return type like the single-cast macro, but each public multicast wrapper below passes
// void: with several listeners there is no single result to hand back.
#define FUNC_DECLARE_MULTICAST_DELEGATE(DelegateName, ReturnType, ...) \
    typedef TMulticastDelegate<ReturnType(__VA_ARGS__)> DelegateName;
// Differs from the multicast macro above only in the template it names, so switching a declaration
// between the two kinds leaves its signature unchanged.
#define FUNC_DECLARE_TS_MULTICAST_DELEGATE(DelegateName, ReturnType, ...) \
    typedef TTSMulticastDelegate<ReturnType(__VA_ARGS__)> DelegateName;

// With no parameters the variadic part is empty and the signature becomes void(), which relies on
// C++20 allowing the variadic arguments to be left out.
#define DECLARE_DELEGATE(DelegateName) FUNC_DECLARE_DELEGATE(DelegateName, void)
// A parameter type may not contain a bare comma, because the preprocessor splits on it:
// TMap<int32, FString> would count as two arguments. Give such a type an alias first and pass the
// alias.
#define DECLARE_DELEGATE_OneParam(DelegateName, Param1Type) FUNC_DECLARE_DELEGATE(DelegateName, void, Param1Type)
#define DECLARE_DELEGATE_TwoParams(DelegateName, Param1Type, Param2Type) \
    FUNC_DECLARE_DELEGATE(DelegateName, void, Param1Type, Param2Type)
#define DECLARE_DELEGATE_ThreeParams(DelegateName, Param1Type, Param2Type, Param3Type) \
    FUNC_DECLARE_DELEGATE(DelegateName, void, Param1Type, Param2Type, Param3Type)
#define DECLARE_DELEGATE_FourParams(DelegateName, Param1Type, Param2Type, Param3Type, Param4Type) \
    FUNC_DECLARE_DELEGATE(DelegateName, void, Param1Type, Param2Type, Param3Type, Param4Type)
#define DECLARE_DELEGATE_FiveParams(DelegateName, Param1Type, Param2Type, Param3Type, Param4Type, Param5Type) \
    FUNC_DECLARE_DELEGATE(DelegateName, void, Param1Type, Param2Type, Param3Type, Param4Type, Param5Type)

// The return type comes first here but second in the FUNC_ macro, so the wrappers swap the two.
// Keep that order when adding a variant with more parameters.
#define DECLARE_DELEGATE_RetVal(ReturnType, DelegateName) FUNC_DECLARE_DELEGATE(DelegateName, ReturnType)
#define DECLARE_DELEGATE_RetVal_OneParam(ReturnType, DelegateName, Param1Type) \
    FUNC_DECLARE_DELEGATE(DelegateName, ReturnType, Param1Type)
#define DECLARE_DELEGATE_RetVal_TwoParams(ReturnType, DelegateName, Param1Type, Param2Type) \
    FUNC_DECLARE_DELEGATE(DelegateName, ReturnType, Param1Type, Param2Type)
#define DECLARE_DELEGATE_RetVal_ThreeParams(ReturnType, DelegateName, Param1Type, Param2Type, Param3Type) \
    FUNC_DECLARE_DELEGATE(DelegateName, ReturnType, Param1Type, Param2Type, Param3Type)
#define DECLARE_DELEGATE_RetVal_FourParams(ReturnType, DelegateName, Param1Type, Param2Type, Param3Type, Param4Type) \
    FUNC_DECLARE_DELEGATE(DelegateName, ReturnType, Param1Type, Param2Type, Param3Type, Param4Type)

#define DECLARE_MULTICAST_DELEGATE(DelegateName) FUNC_DECLARE_MULTICAST_DELEGATE(DelegateName, void)
#define DECLARE_MULTICAST_DELEGATE_OneParam(DelegateName, Param1Type) \
    FUNC_DECLARE_MULTICAST_DELEGATE(DelegateName, void, Param1Type)
#define DECLARE_MULTICAST_DELEGATE_TwoParams(DelegateName, Param1Type, Param2Type) \
    FUNC_DECLARE_MULTICAST_DELEGATE(DelegateName, void, Param1Type, Param2Type)
#define DECLARE_MULTICAST_DELEGATE_ThreeParams(DelegateName, Param1Type, Param2Type, Param3Type) \
    FUNC_DECLARE_MULTICAST_DELEGATE(DelegateName, void, Param1Type, Param2Type, Param3Type)
#define DECLARE_MULTICAST_DELEGATE_FourParams(DelegateName, Param1Type, Param2Type, Param3Type, Param4Type) \
    FUNC_DECLARE_MULTICAST_DELEGATE(DelegateName, void, Param1Type, Param2Type, Param3Type, Param4Type)

#define DECLARE_TS_MULTICAST_DELEGATE(DelegateName) FUNC_DECLARE_TS_MULTICAST_DELEGATE(DelegateName, void)
#define DECLARE_TS_MULTICAST_DELEGATE_OneParam(DelegateName, Param1Type) \
    FUNC_DECLARE_TS_MULTICAST_DELEGATE(DelegateName, void, Param1Type)
#define DECLARE_TS_MULTICAST_DELEGATE_TwoParams(DelegateName, Param1Type, Param2Type) \
    FUNC_DECLARE_TS_MULTICAST_DELEGATE(DelegateName, void, Param1Type, Param2Type)
#define DECLARE_TS_MULTICAST_DELEGATE_ThreeParams(DelegateName, Param1Type, Param2Type, Param3Type) \
    FUNC_DECLARE_TS_MULTICAST_DELEGATE(DelegateName, void, Param1Type, Param2Type, Param3Type)
#define DECLARE_TS_MULTICAST_DELEGATE_FourParams(DelegateName, Param1Type, Param2Type, Param3Type, Param4Type) \
    FUNC_DECLARE_TS_MULTICAST_DELEGATE(DelegateName, void, Param1Type, Param2Type, Param3Type, Param4Type)
