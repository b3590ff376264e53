// Reads our stand-in text assets: one statement per line, a keyword followed by
// whitespace-separated values, '#' starting a comment, blank lines ignored.
// The reader tracks the line number so every complaint names the file and line; after
// the first complaint it stops, so a loader never builds on a half-read file.
#pragma once

#include "CoreMinimal.h"

DECLARE_LOG_CATEGORY_EXTERN(LogTextAsset, Log, All);

class FTextAssetReader
{
public:
    FTextAssetReader(const FString& InPath, const FString& InText);

    // Moves to the next statement; false at the end of the file or after a failure.
    bool NextLine();

    const FString& GetKeyword() const { return Tokens[0]; }
    bool IsKeyword(const TCHAR* Keyword) const;
    // Values after the keyword.
    int32 NumValues() const { return Tokens.Num() - 1; }
    const FString& GetValue(int32 Index) const { return Tokens[Index + 1]; }
    int32 GetLineNumber() const { return LineNumber; }

    // Fails unless the statement has between Min and Max values.
    bool ExpectValues(int32 Min, int32 Max);
    // Parses values [First, First + Count) as finite numbers; fails on anything else.
    bool ReadNumbers(int32 First, int32 Count, double* Out);
    bool ReadNumber(int32 Index, double& Out) { return ReadNumbers(Index, 1, &Out); }

    // Logs "<path>:<line>: <reason>" once (the current line, or Line) and marks the
    // read as failed. Returns false.
    bool Fail(const FString& Reason) { return FailAt(LineNumber, Reason); }
    bool FailAt(int32 Line, const FString& Reason);
    bool HasFailed() const { return bFailed; }
    const FString& GetPath() const { return Path; }

    // A finite decimal number and nothing else.
    static bool ParseNumber(const FString& Text, double& Out);

private:
    FString Path;
    TArray<FString> Lines;
    TArray<FString> Tokens;
    int32 NextLineIndex = 0;
    int32 LineNumber = 0;
    bool bFailed = false;
};
