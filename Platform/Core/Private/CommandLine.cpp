/*
 * Keeps the command line in two fixed-size buffers: one that Set and Append change, and one that
 * holds what the first Set stored. Both methods write through CopyBounded, which cuts text that
 * does not fit. BuildFromArgV turns an argument array into one string, quoting arguments with
 * blanks, but stores nothing; the result takes effect once it is passed to Set. Parse splits
 * whichever string it is given and does not read the buffers.
 */
#include "Misc/CommandLine.h"

#include "Logging/LogMacros.h"
#include "Misc/Parse.h"

DEFINE_LOG_CATEGORY_STATIC(LogInit, Log, All);

namespace
{
    TCHAR GCmdLine[FCommandLine::MaxCommandLineSize] = {0};
    TCHAR GOriginalCmdLine[FCommandLine::MaxCommandLineSize] = {0};
    bool GIsInitialized = false;

    // Copies as much as fits; false when Source had to be cut.
    bool CopyBounded(TCHAR* Dest, int32 DestStart, const TCHAR* Source)
    {
        // DestStart must lie within the buffer. One slot is kept for the terminator, so a Dest
        // that is already full stays terminated, and any non-empty Source then reports false.
        int32 At = DestStart;
        const TCHAR* From = Source ? Source : TEXT("");
        while (*From && At < FCommandLine::MaxCommandLineSize - 1)
        {
            Dest[At++] = *From++;
        }
        Dest[At] = 0;
        return *From == 0;
    }

    bool HasBlank(const FString& Text)
    {
        for (const TCHAR C : Text)
        {
            if (C == L' ' || C == L'\t')
            {
                return true;
            }
        }
        return false;
    }

    // An argument with a blank gets quotes: around the value of Key=Value when the
    // '=' comes before the first blank, else around the whole argument.
    FString QuoteArgument(const FString& Argument)
    {
        if (!HasBlank(Argument) || Argument.StartsWith(TEXT("\"")))
        {
            return Argument;
        }
        int32 Equals = INDEX_NONE;
        int32 Blank = INDEX_NONE;
        Argument.FindChar(L'=', Equals);
        for (int32 i = 0; i < Argument.Len(); ++i)
        {
            if (Argument[i] == L' ' || Argument[i] == L'\t')
            {
                Blank = i;
                break;
            }
        }
        // Name=My Game has its '=' at 4 and its blank at 7, so it becomes Name="My Game"; My
        // Game=1 has the blank first and is quoted whole.
        if (Equals > 0 && Equals < Blank)
        {
            const FString Value = Argument.Mid(Equals + 1);
            if (Value.StartsWith(TEXT("\"")))
            {
                return Argument;
            }
            return Argument.Left(Equals + 1) + TEXT("\"") + Value + TEXT("\"");
        }
        return FString(TEXT("\"")) + Argument + TEXT("\"");
    }

    template <typename ArgType>
    FString Build(const TCHAR* Prefix, int32 ArgC, ArgType** ArgV, const TCHAR* Suffix)
    {
        FString Result(Prefix ? Prefix : TEXT(""));
        // Index 0 holds the program name by convention and is skipped.
        for (int32 Index = 1; Index < ArgC && ArgV; ++Index)
        {
            if (!ArgV[Index])
            {
                continue;
            }
            if (!Result.IsEmpty())
            {
                Result += TEXT(" ");
            }
            Result += QuoteArgument(FString(ArgV[Index]));
        }
        if (Suffix && *Suffix)
        {
            if (!Result.IsEmpty())
            {
                Result += TEXT(" ");
            }
            Result += Suffix;
        }
        return Result;
    }
}

const TCHAR* FCommandLine::Get()
{
    return GCmdLine;
}

const TCHAR* FCommandLine::GetOriginal()
{
    return GOriginalCmdLine;
}

bool FCommandLine::IsInitialized()
{
    return GIsInitialized;
}

bool FCommandLine::Set(const TCHAR* NewCommandLine)
{
    const bool bFits = CopyBounded(GCmdLine, 0, NewCommandLine);
    // Only the first call fills the original; later calls leave it alone, even if that first text
    // was null or cut.
    if (!GIsInitialized)
    {
        CopyBounded(GOriginalCmdLine, 0, NewCommandLine);
        GIsInitialized = true;
    }
    if (!bFits)
    {
        UE_LOG(LogInit, Error, TEXT("The command line is longer than %d characters and was cut"),
            MaxCommandLineSize - 1);
    }
    return bFits;
}

void FCommandLine::Append(const TCHAR* AppendString)
{
    // No separator is added, so AppendString must bring its own leading space.
    if (!CopyBounded(GCmdLine, FCString::Strlen(GCmdLine), AppendString))
    {
        UE_LOG(LogInit, Error, TEXT("The command line is longer than %d characters and was cut"),
            MaxCommandLineSize - 1);
    }
}

FString FCommandLine::BuildFromArgV(const TCHAR* Prefix, int32 ArgC, TCHAR** ArgV, const TCHAR* Suffix)
{
    return Build(Prefix, ArgC, ArgV, Suffix);
}

FString FCommandLine::BuildFromArgV(const TCHAR* Prefix, int32 ArgC, char** ArgV, const TCHAR* Suffix)
{
    return Build(Prefix, ArgC, ArgV, Suffix);
}

void FCommandLine::Parse(const TCHAR* CmdLine, TArray<FString>& Tokens, TArray<FString>& Switches)
{
    FString Token;
    while (FParse::Token(CmdLine, Token, false))
    {
        if (Token.IsEmpty())
        {
            continue;
        }
        if (Token[0] == L'-')
        {
            // A switch lands in both arrays without its dash: "Map1 -log" gives Tokens Map1 and
            // log, Switches log. Neither array is emptied first.
            Switches.Add(Token.Mid(1));
            Tokens.Add(Token.Mid(1));
        }
        else
        {
            Tokens.Add(Token);
        }
    }
}
