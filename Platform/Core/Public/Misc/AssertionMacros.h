// check() and friends catch internal misuse: they print the expression with file and
// line and abort. ensure() reports once and lets the caller take its safe path.
// Public entry points do not use check() for bad outside input; they log and fall back.
#pragma once

#include "CoreTypes.h"

namespace VimbelAssert
{
    [[noreturn]] void Fail(const char* Expr, const char* File, int Line, const wchar_t* Message);
    [[noreturn]] void FailIndex(int32 Index, int32 Num, const char* File, int Line);
    bool EnsureFailed(const char* Expr, const char* File, int Line, const wchar_t* Message);
}

#define check(expr) \
    do { if (!(expr)) ::VimbelAssert::Fail(#expr, __FILE__, __LINE__, nullptr); } while (0)
#define checkf(expr, msg, ...) \
    do { if (!(expr)) ::VimbelAssert::Fail(#expr, __FILE__, __LINE__, *FString::Printf(msg, ##__VA_ARGS__)); } while (0)
#define checkNoEntry() ::VimbelAssert::Fail("unreachable", __FILE__, __LINE__, nullptr)
#define checkSlow(expr) check(expr)
#define verify(expr) \
    do { if (!(expr)) ::VimbelAssert::Fail(#expr, __FILE__, __LINE__, nullptr); } while (0)
#define ensure(expr) ((expr) || ::VimbelAssert::EnsureFailed(#expr, __FILE__, __LINE__, nullptr))
#define ensureMsgf(expr, msg, ...) ((expr) || ::VimbelAssert::EnsureFailed(#expr, __FILE__, __LINE__, *FString::Printf(msg, ##__VA_ARGS__)))
#define unimplemented() ::VimbelAssert::Fail("unimplemented", __FILE__, __LINE__, nullptr)
