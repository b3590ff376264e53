/*
 * Reports failed checks on stderr. Fail and FailIndex end the process with abort, while
 * EnsureFailed returns and lets the caller carry on.
 */
#include "Misc/AssertionMacros.h"

#include "Containers/UnrealString.h"
#include "Misc/OutputDevice.h"

#include <cstdio>
#include <cstdlib>

namespace VimbelAssert
{
    void Fail(const char* Expr, const char* File, int Line, const wchar_t* Message)
    {
        std::fprintf(stderr, "Assertion failed: %s [%s:%d]%s%s\n", Expr, File, Line, Message ? " " : "",
            Message ? FString(Message).ToUtf8().c_str() : "");
        // The log may not exist yet. It is flushed here because abort does not run normal exit
        // clean-up.
        if (GLog)
        {
            GLog->Flush();
        }
        std::fflush(stderr);
        std::abort();
    }

    void FailIndex(int32 Index, int32 Num, const char* File, int Line)
    {
        std::fprintf(stderr, "Assertion failed: index %d out of bounds (size %d) [%s:%d]\n", Index, Num, File, Line);
        std::fflush(stderr);
        std::abort();
    }

    bool EnsureFailed(const char* Expr, const char* File, int Line, const wchar_t* Message)
    {
        std::fprintf(stderr, "Ensure failed: %s [%s:%d]%s%s\n", Expr, File, Line, Message ? " " : "",
            Message ? FString(Message).ToUtf8().c_str() : "");
        // The result is false every time, so it can stand for the failed condition.
        return false;
    }
}
