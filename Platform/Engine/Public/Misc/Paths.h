// FPaths: where the project's folders are. The project folder holds Config/ and
// Content/; it is found, in this order, from the command-line value -ProjectDir=<path>,
// the environment variable VIMBEL_PROJECT_DIR, or by walking up from the executable's
// folder to the first folder that has Config/DefaultEngine.ini (so a build under the
// repository finds the repository). SetProjectDir overrides all of them (tests).
// Every directory returned ends with '/'.
#pragma once

#include "CoreMinimal.h"

class ENGINE_API FPaths
{
public:
    static FString ProjectDir();
    static FString ProjectContentDir();
    static FString ProjectConfigDir();
    static FString ProjectSavedDir();
    static FString ProjectLogDir();
    // The folder of the running executable.
    static FString LaunchDir();

    // An empty string restores the automatic lookup.
    static void SetProjectDir(const FString& InProjectDir);

    static bool FileExists(const FString& InPath);
    static bool DirectoryExists(const FString& InPath);
    // "Dir/File.ext" -> "File" (bRemovePath) or "Dir/File".
    static FString GetBaseFilename(const FString& InPath, bool bRemovePath = true);
    static FString GetCleanFilename(const FString& InPath);
    // Without the dot: "File.ext" -> "ext".
    static FString GetExtension(const FString& InPath, bool bIncludeDot = false);
    static FString GetPath(const FString& InPath);
    static bool IsRelative(const FString& InPath);
    static void NormalizeFilename(FString& InPath);

    // Joins parts with exactly one '/' between them; empty parts are skipped.
    template <typename... PathTypes>
    static FString Combine(const FString& First, const PathTypes&... Rest)
    {
        FString Result = First;
        (AppendPath(Result, FString(Rest)), ...);
        return Result;
    }

private:
    static void AppendPath(FString& Result, const FString& Part);
};
