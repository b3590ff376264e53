/*
 * Scans command lines and key=value text in place, without building a parsed form. The Value
 * overloads find a key with FindKey and convert what follows it, either through LocateValue, which
 * understands quotes and separators, or by handing the text straight to a number parser. Token,
 * Line and Command instead consume a stream by advancing the caller's pointer, so repeated calls
 * walk through it.
 */
#include "Misc/Parse.h"

#include <cwchar>

namespace
{
    bool IsAsciiAlnum(TCHAR C)
    {
        return (C >= L'a' && C <= L'z') || (C >= L'A' && C <= L'Z') || (C >= L'0' && C <= L'9');
    }

    bool IsLineBlank(TCHAR C)
    {
        return C == L' ' || C == L'\t' || C == L'\r' || C == L'\n';
    }

    // Whether Text starts with Prefix, ignoring case; never reads past Text's end.
    bool StartsWithNoCase(const TCHAR* Text, const TCHAR* Prefix)
    {
        for (; *Prefix; ++Text, ++Prefix)
        {
            // The terminator of a shorter Text differs from the Prefix character, which ends the
            // loop there.
            if (FChar::ToLower(*Text) != FChar::ToLower(*Prefix))
            {
                return false;
            }
        }
        return true;
    }

    bool EqualsNoCase(const TCHAR* A, const TCHAR* B)
    {
        for (; *A && *B; ++A, ++B)
        {
            if (FChar::ToLower(*A) != FChar::ToLower(*B))
            {
                return false;
            }
        }
        // Equal only if both ended together: "on" against "one" compares the terminator with 'e'.
        return *A == *B;
    }

    // The engine's key search: case-insensitive, outside double quotes, and not where
    // the match would continue a word.
    const TCHAR* FindKey(const TCHAR* Stream, const TCHAR* Match)
    {
        if (!Stream || !Match || !*Match)
        {
            return nullptr;
        }
        bool bInQuotes = false;
        bool bAfterWordChar = false;
        for (const TCHAR* At = Stream; *At; ++At)
        {
            // Searching for "Size=" in "MapSize=3 Size=5" skips the first hit, which follows a
            // letter, and finds the second. An underscore does not count as a word character, so
            // "Map_Size=" would match.
            if (!bInQuotes && !bAfterWordChar && StartsWithNoCase(At, Match))
            {
                return At;
            }
            bAfterWordChar = IsAsciiAlnum(*At);
            if (*At == L'"')
            {
                bInQuotes = !bInQuotes;
            }
        }
        return nullptr;
    }

    // The value begins right behind Match, so the key must bring its own punctuation, such as the
    // equals sign.
    const TCHAR* FindValueStart(const TCHAR* Stream, const TCHAR* Match)
    {
        const TCHAR* Found = FindKey(Stream, Match);
        return Found ? Found + FCString::Strlen(Match) : nullptr;
    }

    // Locates the value after the key; End is one past its last character, GotTo is
    // where parsing stopped (past a closing quote).
    bool LocateValue(const TCHAR* Stream, const TCHAR* Match, bool bShouldStopOnSeparator, const TCHAR*& Start,
        const TCHAR*& End, const TCHAR*& GotTo)
    {
        Start = FindValueStart(Stream, Match);
        if (!Start)
        {
            return false;
        }
        if (*Start == L'"')
        {
            ++Start;
            End = Start;
            while (*End && *End != L'"')
            {
                ++End;
            }
            // Without a closing quote the value runs to the end of the text, and GotTo stays on
            // the terminator.
            GotTo = *End == L'"' ? End + 1 : End;
            return true;
        }
        End = Start;
        // For "A=1,B=2" the value of "A=" is "1" when separators stop it and "1,B=2" when they do
        // not.
        while (*End && !IsLineBlank(*End) && !(bShouldStopOnSeparator && (*End == L',' || *End == L')')))
        {
            ++End;
        }
        GotTo = End;
        return true;
    }

    // Text that is none of the six words is read as a number, so "2" is true and an unknown word
    // is false.
    bool TextToBool(const TCHAR* Text)
    {
        if (EqualsNoCase(Text, TEXT("true")) || EqualsNoCase(Text, TEXT("yes")) || EqualsNoCase(Text, TEXT("on")))
        {
            return true;
        }
        if (EqualsNoCase(Text, TEXT("false")) || EqualsNoCase(Text, TEXT("no")) || EqualsNoCase(Text, TEXT("off")))
        {
            return false;
        }
        return FCString::Atoi(Text) != 0;
    }
}

// Looks for a whole switch outside quotes: "log" is found in "-log -x" and "/LOG", but not in
// "-logfile" or "-log=1".
bool FParse::Param(const TCHAR* Stream, const TCHAR* Param)
{
    if (!Stream || !Param || !*Param)
    {
        return false;
    }
    const int32 ParamLen = FCString::Strlen(Param);
    bool bInQuotes = false;
    for (const TCHAR* At = Stream; *At; ++At)
    {
        if (*At == L'"')
        {
            bInQuotes = !bInQuotes;
            continue;
        }
        if (bInQuotes || (*At != L'-' && *At != L'/'))
        {
            continue;
        }
        // Testing for the start first keeps At[-1] from reading before the text.
        if ((At == Stream || FChar::IsWhitespace(At[-1])) && StartsWithNoCase(At + 1, Param))
        {
            // Still inside the text, because the prefix matched in full; at worst this is the
            // terminator.
            const TCHAR After = At[1 + ParamLen];
            if (After == 0 || FChar::IsWhitespace(After))
            {
                return true;
            }
        }
    }
    return false;
}

bool FParse::Value(const TCHAR* Stream, const TCHAR* Match, FString& Value, bool bShouldStopOnSeparator,
    const TCHAR** OptStreamGotTo)
{
    if (OptStreamGotTo)
    {
        *OptStreamGotTo = nullptr;
    }
    const TCHAR* Start = nullptr;
    const TCHAR* End = nullptr;
    const TCHAR* GotTo = nullptr;
    if (!LocateValue(Stream, Match, bShouldStopOnSeparator, Start, End, GotTo))
    {
        return false;
    }
    // Reached only when the key was found; otherwise Value keeps what the caller put there.
    Value = FString(Start, static_cast<int32>(End - Start));
    if (OptStreamGotTo)
    {
        *OptStreamGotTo = GotTo;
    }
    return true;
}

// MaxLen includes the terminator: with 4, "Hello" is stored as "Hel". A cut value still counts as
// success, and the stream position lies behind the full value. A missing key leaves an empty
// string, unlike the FString overload.
bool FParse::Value(const TCHAR* Stream, const TCHAR* Match, TCHAR* Value, int32 MaxLen, bool bShouldStopOnSeparator,
    const TCHAR** OptStreamGotTo)
{
    check(Value != nullptr && MaxLen > 0);
    if (OptStreamGotTo)
    {
        *OptStreamGotTo = nullptr;
    }
    const TCHAR* Start = nullptr;
    const TCHAR* End = nullptr;
    const TCHAR* GotTo = nullptr;
    if (!LocateValue(Stream, Match, bShouldStopOnSeparator, Start, End, GotTo))
    {
        Value[0] = 0;
        return false;
    }
    int32 Length = static_cast<int32>(End - Start);
    if (Length > MaxLen - 1)
    {
        Length = MaxLen - 1;
    }
    for (int32 i = 0; i < Length; ++i)
    {
        Value[i] = Start[i];
    }
    Value[Length] = 0;
    if (OptStreamGotTo)
    {
        *OptStreamGotTo = GotTo;
    }
    return true;
}

bool FParse::Value(const TCHAR* Stream, const TCHAR* Match, FName& Name)
{
    // Names are limited to 1023 characters by this buffer; the rest is dropped.
    TCHAR Buffer[1024];
    if (!Value(Stream, Match, Buffer, UE_ARRAY_COUNT(Buffer)))
    {
        return false;
    }
    Name = FName(Buffer);
    return true;
}

// True means that the key was found, not that a valid number followed. The parser reads from right
// behind the key and stops by itself at the first character that does not belong to the number.
// The other numeric overloads work the same way.
bool FParse::Value(const TCHAR* Stream, const TCHAR* Match, float& Value)
{
    const TCHAR* Start = FindValueStart(Stream, Match);
    if (!Start)
    {
        return false;
    }
    Value = FCString::Atof(Start);
    return true;
}

bool FParse::Value(const TCHAR* Stream, const TCHAR* Match, double& Value)
{
    const TCHAR* Start = FindValueStart(Stream, Match);
    if (!Start)
    {
        return false;
    }
    Value = FCString::Atod(Start);
    return true;
}

bool FParse::Value(const TCHAR* Stream, const TCHAR* Match, int32& Value)
{
    const TCHAR* Start = FindValueStart(Stream, Match);
    if (!Start)
    {
        return false;
    }
    Value = FCString::Atoi(Start);
    return true;
}

bool FParse::Value(const TCHAR* Stream, const TCHAR* Match, uint32& Value)
{
    const TCHAR* Start = FindValueStart(Stream, Match);
    if (!Start)
    {
        return false;
    }
    Value = static_cast<uint32>(std::wcstoul(Start, nullptr, 10));
    return true;
}

bool FParse::Value(const TCHAR* Stream, const TCHAR* Match, int64& Value)
{
    const TCHAR* Start = FindValueStart(Stream, Match);
    if (!Start)
    {
        return false;
    }
    Value = FCString::Atoi64(Start);
    return true;
}

bool FParse::Value(const TCHAR* Stream, const TCHAR* Match, uint64& Value)
{
    const TCHAR* Start = FindValueStart(Stream, Match);
    if (!Start)
    {
        return false;
    }
    // Text without leading digits gives 0, and a number too large for the type gives its maximum.
    Value = static_cast<uint64>(std::wcstoull(Start, nullptr, 10));
    return true;
}

// OnOff changes only if the key is present, so the caller can preset a default.
bool FParse::Bool(const TCHAR* Stream, const TCHAR* Match, bool& OnOff)
{
    TCHAR Buffer[16];
    if (!Value(Stream, Match, Buffer, UE_ARRAY_COUNT(Buffer)))
    {
        return false;
    }
    OnOff = TextToBool(Buffer);
    return true;
}

// Skips leading blanks, takes one token and leaves Str right behind it. A token that begins with a
// quote loses its quotes and may be empty yet still succeed, whereas at the end of the text the
// result is false.
bool FParse::Token(const TCHAR*& Str, FString& Arg, bool UseEscape)
{
    Arg.Reset();
    if (!Str)
    {
        return false;
    }
    while (FChar::IsWhitespace(*Str))
    {
        ++Str;
    }
    if (*Str == L'"')
    {
        ++Str;
        while (*Str && *Str != L'"')
        {
            TCHAR C = *Str++;
            if (C == L'\\' && UseEscape)
            {
                // The character after a backslash is taken literally, so an escaped quote does not
                // end the token. A backslash at the very end is dropped.
                C = *Str;
                if (!C)
                {
                    break;
                }
                ++Str;
            }
            Arg += C;
        }
        if (*Str == L'"')
        {
            ++Str;
        }
        return true;
    }
    // Quotes inside a word hold blanks together but stay in the result: File="a b" is one token,
    // quotes included.
    bool bInQuotes = false;
    while (*Str && (bInQuotes || !FChar::IsWhitespace(*Str)))
    {
        if (*Str == L'"')
        {
            bInQuotes = !bInQuotes;
        }
        Arg += *Str++;
    }
    return !Arg.IsEmpty();
}

// Without bExact, two slashes outside quotes hide the rest of the line and a bar ends it like a
// line break; with bExact both are ordinary text.
bool FParse::Line(const TCHAR** Stream, FString& Result, bool bExact)
{
    Result.Reset();
    if (!Stream || !*Stream)
    {
        return false;
    }
    bool bGotStream = false;
    bool bIsQuoted = false;
    bool bIgnore = false;
    while (**Stream && **Stream != L'\n' && **Stream != L'\r')
    {
        if (!bIsQuoted && !bExact && (*Stream)[0] == L'/' && (*Stream)[1] == L'/')
        {
            // Hidden text is still consumed, so the stream moves past it, and an unquoted bar
            // after it still ends the line.
            bIgnore = true;
        }
        if (!bIsQuoted && !bExact && **Stream == L'|')
        {
            break;
        }
        bIsQuoted = bIsQuoted != (**Stream == L'"');
        bGotStream = true;
        if (!bIgnore)
        {
            Result += **Stream;
        }
        ++*Stream;
    }
    if (bExact)
    {
        // Takes a single line end, whether CR, LF or the pair, so blank lines are kept. The other
        // branch swallows a whole run of breaks and bars, so blank lines disappear.
        if (**Stream == L'\r')
        {
            ++*Stream;
        }
        if (**Stream == L'\n')
        {
            ++*Stream;
        }
    }
    else
    {
        while (**Stream == L'\n' || **Stream == L'\r' || **Stream == L'|')
        {
            ++*Stream;
        }
    }
    // False only when this call read no characters and the stream is now at its end, which lets a
    // caller loop on it.
    return **Stream != 0 || bGotStream;
}

// Matches one command word and, on success, moves the stream to its first argument. On failure the
// stream is untouched, so the caller can try the next command on the same text.
bool FParse::Command(const TCHAR** Stream, const TCHAR* Match, bool bParseMightTriggerExecution)
{
    if (!Stream || !*Stream || !Match || !*Match)
    {
        return false;
    }
    const TCHAR* At = *Stream;
    while (*At == L' ' || *At == L'\t')
    {
        ++At;
    }
    if (!StartsWithNoCase(At, Match))
    {
        return false;
    }
    At += FCString::Strlen(Match);
    // Rejects a longer word that merely begins with Match: "STAT" does not accept "STATS" or
    // "STAT_X".
    if (IsAsciiAlnum(*At) || *At == L'_')
    {
        return false;
    }
    while (*At == L' ' || *At == L'\t')
    {
        ++At;
    }
    *Stream = At;
    return true;
}
