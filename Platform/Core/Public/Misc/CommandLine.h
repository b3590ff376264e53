// FCommandLine: the process command line as one string, the way the engine holds it:
// the arguments after the program name joined with blanks, an argument that holds a
// blank quoted ("a b", or Key="a b" for a key and value). The launcher sets it once at
// start-up; tests may set it again. Get() always returns the same buffer, so a pointer
// from it stays valid, but its text changes with the next Set. Set is meant for the
// game thread (or before other threads start); reading is safe while nobody sets it.
#pragma once

#include "CoreTypes.h"
#include "Containers/Array.h"
#include "Containers/UnrealString.h"

struct FCommandLine
{
    // The longest command line kept, in characters; longer ones are cut with a log line.
    static constexpr int32 MaxCommandLineSize = 16384;

    static const TCHAR* Get();
    // The command line given to the first Set, before any later changes.
    static const TCHAR* GetOriginal();
    static bool IsInitialized();
    // False (and the line cut to fit) when NewCommandLine is too long.
    static bool Set(const TCHAR* NewCommandLine);
    // Appends the text as is (add the separating blank yourself).
    static void Append(const TCHAR* AppendString);

    // Builds a command line from main's arguments, skipping ArgV[0]. Prefix and Suffix
    // (optional) are put before and after, separated by blanks.
    static FString BuildFromArgV(const TCHAR* Prefix, int32 ArgC, TCHAR** ArgV, const TCHAR* Suffix);
    // As above, for UTF-8 arguments as main receives them on Linux.
    static FString BuildFromArgV(const TCHAR* Prefix, int32 ArgC, char** ArgV, const TCHAR* Suffix);

    // Splits a command line into tokens and switches (the tokens typed with a leading
    // dash, given without it; "-Key=Value" keeps its value). Tokens holds every token
    // in order, switches without their dash.
    static void Parse(const TCHAR* CmdLine, TArray<FString>& Tokens, TArray<FString>& Switches);
};
