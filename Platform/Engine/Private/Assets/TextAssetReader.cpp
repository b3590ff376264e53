/*
 * Cuts an asset's text into lines and serves them one statement at a time as tokens, the first
 * being the keyword. Each NextLine replaces the tokens that ExpectValues, ReadNumbers and the
 * getters work on, so it must have returned true before they are used. Failures go through FailAt,
 * which sets a flag that is not cleared again and ends the NextLine loop. A caller looping on
 * NextLine therefore has to ask HasFailed to tell an error from the end of the file.
 */
#include "Assets/TextAssetReader.h"

#include <cmath>
#include <cwchar>

DEFINE_LOG_CATEGORY(LogTextAsset);

// Empty lines are kept in the split; dropping them would shift the line numbers in every later
// message.
FTextAssetReader::FTextAssetReader(const FString& InPath, const FString& InText) : Path(InPath)
{
    // Editors may start a UTF-8 file with a byte order mark.
    const bool bHasBom = InText.Len() > 0 && InText[0] == TCHAR(0xFEFF);
    (bHasBom ? InText.RightChop(1) : InText).ParseIntoArray(Lines, TEXT("\n"), false);
}

bool FTextAssetReader::IsKeyword(const TCHAR* Keyword) const
{
    return Tokens.Num() > 0 && Tokens[0].Equals(FString(Keyword), ESearchCase::IgnoreCase);
}

bool FTextAssetReader::NextLine()
{
    while (!bFailed && NextLineIndex < Lines.Num())
    {
        FString Line = Lines[NextLineIndex++];
        // The index has already moved on, so it equals the 1-based number of the line just taken.
        LineNumber = NextLineIndex;
        int32 Hash = INDEX_NONE;
        if (Line.FindChar(TEXT('#'), Hash))
        {
            // The cut is made at the first '#' wherever it stands, so "Wall#2" reads as "Wall".
            Line = Line.Left(Hash);
        }
        // References returned earlier by GetKeyword or GetValue end here; copy a value that must
        // outlive the statement.
        Tokens.Reset();
        FString Current;
        for (const TCHAR C : Line)
        {
            if (FChar::IsWhitespace(C))
            {
                if (!Current.IsEmpty())
                {
                    Tokens.Add(Current);
                    Current.Reset();
                }
            }
            else
            {
                Current.AppendChar(C);
            }
        }
        // The last token has no whitespace after it, so the loop has not stored it yet.
        if (!Current.IsEmpty())
        {
            Tokens.Add(Current);
        }
        if (Tokens.Num() > 0)
        {
            return true;
        }
    }
    return false;
}

bool FTextAssetReader::ExpectValues(int32 Min, int32 Max)
{
    if (NumValues() < Min || NumValues() > Max)
    {
        if (Min == Max)
        {
            return Fail(FString::Printf(TEXT("'%s' takes %d values, found %d"), *GetKeyword(), Min, NumValues()));
        }
        return Fail(
            FString::Printf(TEXT("'%s' takes %d to %d values, found %d"), *GetKeyword(), Min, Max, NumValues()));
    }
    return true;
}

// Values are written as they are parsed, so after a failure Out may be partly filled. Messages
// count from 1: a missing index 2 is reported as value 3.
bool FTextAssetReader::ReadNumbers(int32 First, int32 Count, double* Out)
{
    check(Out);
    for (int32 i = 0; i < Count; ++i)
    {
        const int32 Index = First + i;
        if (Index < 0 || Index >= NumValues())
        {
            return Fail(FString::Printf(TEXT("'%s' is missing value %d"), *GetKeyword(), Index + 1));
        }
        if (!ParseNumber(GetValue(Index), Out[i]))
        {
            return Fail(FString::Printf(TEXT("'%s' is not a number"), *GetValue(Index)));
        }
    }
    return true;
}

bool FTextAssetReader::FailAt(int32 Line, const FString& Reason)
{
    // Later complaints often follow from the first, so only the first is logged.
    if (!bFailed)
    {
        bFailed = true;
        UE_LOG(LogTextAsset, Error, TEXT("%s:%d: %s"), *Path, Line, *Reason);
    }
    return false;
}

bool FTextAssetReader::ParseNumber(const FString& Text, double& Out)
{
    if (Text.IsEmpty())
    {
        return false;
    }
    const TCHAR* Begin = *Text;
    TCHAR* End = nullptr;
    const double Value = std::wcstod(Begin, &End);
    // Parsing must end exactly at the end of the text, which refuses "1.5x". The finite test
    // refuses "nan", "inf" and overflow such as "1e999".
    if (End != Begin + Text.Len() || !std::isfinite(Value))
    {
        return false;
    }
    Out = Value;
    return true;
}
