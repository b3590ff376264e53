// GConfig: the project's configuration, read from Config/Default<Branch>.ini of the
// project folder (FPaths::ProjectConfigDir). A branch is named by the globals GEngineIni
// ("Engine"), GGameIni ("Game") and GInputIni ("Input"), or by a file path; a branch
// is read on first use and kept. The format is the engine's ini: [Section] lines,
// Key=Value lines, +Key=Value adding to an array, -Key=Value removing from it, and
// ';' or '#' comment lines. Values keep their text; quotes around a whole value are
// removed. A missing file is an empty branch (logged once); a line that is neither a
// section, a key nor a comment is logged with file and line and skipped.
#pragma once

#include "CoreMinimal.h"

class ENGINE_API FConfigCacheIni
{
public:
    bool GetString(const TCHAR* Section, const TCHAR* Key, FString& Value, const FString& Filename);
    bool GetBool(const TCHAR* Section, const TCHAR* Key, bool& Value, const FString& Filename);
    bool GetInt(const TCHAR* Section, const TCHAR* Key, int32& Value, const FString& Filename);
    bool GetFloat(const TCHAR* Section, const TCHAR* Key, float& Value, const FString& Filename);
    bool GetDouble(const TCHAR* Section, const TCHAR* Key, double& Value, const FString& Filename);
    // Every value of Key (the +Key= lines, or the one Key= line); returns their number.
    int32 GetArray(const TCHAR* Section, const TCHAR* Key, TArray<FString>& Out, const FString& Filename);
    FString GetStr(const TCHAR* Section, const TCHAR* Key, const FString& Filename);

    // Sets a value in memory only (nothing is written back).
    void SetString(const TCHAR* Section, const TCHAR* Key, const TCHAR* Value, const FString& Filename);
    // Parses ini text into a branch, replacing what the branch held (tests, tools).
    void LoadFromString(const FString& Filename, const FString& Text, const FString& SourceName = FString());
    // Forgets every branch so the next lookup reads the files again.
    void Reset();

private:
    struct FSection
    {
        FString Name;
        TArray<TPair<FString, FString>> Values;
    };
    struct FBranch
    {
        FString Name;
        TArray<FSection> Sections;
    };

    FBranch& FindOrLoadBranch(const FString& Filename);
    const FSection* FindSection(const TCHAR* Section, const FString& Filename);
    static FString ResolveFilename(const FString& Filename);
    static void ParseInto(FBranch& Branch, const FString& Text, const FString& SourceName);

    TArray<FBranch> Branches;
};

extern ENGINE_API FConfigCacheIni* GConfig;
extern ENGINE_API FString GEngineIni;
extern ENGINE_API FString GGameIni;
extern ENGINE_API FString GInputIni;
