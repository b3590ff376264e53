// FParse: reading switches and key=value pairs out of a command line (or any text),
// with the engine's rules:
// - Letter case never matters.
// - Param(Stream, "Switch") finds "-Switch" or "/Switch" typed as a whole token: the
//   dash starts the line or follows a blank, and the name ends the line or is followed
//   by a blank. Text inside double quotes is not searched.
// - Value(Stream, "Key=", ...) finds the key anywhere outside double quotes where it
//   does not continue a word (the character before it is not a letter or digit), so
//   "-Key=1" and "Key=1" match but "MyKey=1" does not. The first such match counts.
// - A string value in double quotes is taken without them, up to the closing quote.
//   Otherwise it ends at a blank, tab or line break and, with bShouldStopOnSeparator,
//   also at ',' or ')'. An empty value still counts as found.
// - Number values are read from the text right after the key like the C library does:
//   leading blanks are skipped, a non-number reads as 0, "nan" reads as NaN.
// - When the key is missing the target is left unchanged and false is returned.
// Null streams or keys are treated as not found.
#pragma once

#include "CoreTypes.h"
#include "Containers/UnrealString.h"
#include "UObject/NameTypes.h"

struct FParse
{
    static bool Param(const TCHAR* Stream, const TCHAR* Param);

    static bool Value(const TCHAR* Stream, const TCHAR* Match, FString& Value, bool bShouldStopOnSeparator = true,
        const TCHAR** OptStreamGotTo = nullptr);
    // Writes at most MaxLen - 1 characters and a terminator.
    static bool Value(const TCHAR* Stream, const TCHAR* Match, TCHAR* Value, int32 MaxLen,
        bool bShouldStopOnSeparator = true, const TCHAR** OptStreamGotTo = nullptr);
    static bool Value(const TCHAR* Stream, const TCHAR* Match, FName& Name);
    static bool Value(const TCHAR* Stream, const TCHAR* Match, float& Value);
    static bool Value(const TCHAR* Stream, const TCHAR* Match, double& Value);
    static bool Value(const TCHAR* Stream, const TCHAR* Match, int32& Value);
    static bool Value(const TCHAR* Stream, const TCHAR* Match, uint32& Value);
    static bool Value(const TCHAR* Stream, const TCHAR* Match, int64& Value);
    static bool Value(const TCHAR* Stream, const TCHAR* Match, uint64& Value);
    // "true", "yes", "on" and non-zero numbers are true; anything else is false.
    static bool Value(const TCHAR* Stream, const TCHAR* Match, bool& OnOff) { return Bool(Stream, Match, OnOff); }
    static bool Bool(const TCHAR* Stream, const TCHAR* Match, bool& OnOff);

    // Reads the next blank-separated token and moves Str past it. A token in double
    // quotes is taken without them (a backslash escapes the next character when
    // UseEscape is set); an unquoted token keeps any quoted part, blanks included
    // (Key="a b" stays one token). False when no token is left.
    static bool Token(const TCHAR*& Str, FString& Arg, bool UseEscape = false);
    // Reads one line and moves Stream past its line break. Unless bExact, '|' also
    // ends a line and text after "//" is dropped (outside quotes). False at the end.
    static bool Line(const TCHAR** Stream, FString& Result, bool bExact = false);
    // When Stream starts with the word Match (case ignored, followed by a non-word
    // character or the end), moves Stream past it and the blanks after it.
    static bool Command(const TCHAR** Stream, const TCHAR* Match, bool bParseMightTriggerExecution = true);
};
