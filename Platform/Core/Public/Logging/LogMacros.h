// UE_LOG(Category, Verbosity, TEXT("format"), ...) formats like FString::Printf and
// hands the line to GLog. A Fatal line is flushed and then aborts the process.
#pragma once

#include "CoreTypes.h"
#include "Containers/UnrealString.h"
#include "Logging/LogVerbosity.h"
#include "Misc/OutputDevice.h"
#include "UObject/NameTypes.h"

// Filters log lines by category before they are formatted. A category pairs a name with a mutable
// verbosity threshold; UE_LOG asks it first, then formats the message and passes it to
// VimbelLog::Write.
struct FLogCategoryBase
{
    FLogCategoryBase(const TCHAR* InName, ELogVerbosity::Type InDefault) : NameText(InName), Verbosity(InDefault) {}
    FName GetCategoryName() const { return FName(NameText); }
    // A higher value means more detail, so a line exactly at the threshold still passes.
    bool IsSuppressed(ELogVerbosity::Type V) const { return V > Verbosity; }
    // Held as a bare pointer, so the text must outlive the category; the DEFINE macros pass string
    // literals.
    const TCHAR* NameText;
    ELogVerbosity::Type Verbosity;
};

namespace VimbelLog
{
    void Write(const FLogCategoryBase& Category, ELogVerbosity::Type Verbosity, const FString& Message);
}

#define DECLARE_LOG_CATEGORY_EXTERN(CategoryName, DefaultVerbosity, CompileTimeVerbosity) \
    extern FLogCategoryBase CategoryName;
#define DEFINE_LOG_CATEGORY(CategoryName) FLogCategoryBase CategoryName(TEXT(#CategoryName), ELogVerbosity::Log);
#define DEFINE_LOG_CATEGORY_STATIC(CategoryName, DefaultVerbosity, CompileTimeVerbosity) \
    static FLogCategoryBase CategoryName(TEXT(#CategoryName), ELogVerbosity::DefaultVerbosity);

// Format arguments are evaluated only when the line passes the filter, so they must not carry
// needed side effects.
#define UE_LOG(CategoryName, Verbosity, Format, ...) \
    do \
    { \
        if (!(CategoryName).IsSuppressed(ELogVerbosity::Verbosity)) \
        { \
            ::VimbelLog::Write((CategoryName), ELogVerbosity::Verbosity, FString::Printf(Format, ##__VA_ARGS__)); \
        } \
    } while (0)

DECLARE_LOG_CATEGORY_EXTERN(LogTemp, Log, All);
DECLARE_LOG_CATEGORY_EXTERN(LogCore, Log, All);
