/*
 * Works out where the project's folders are and does text operations on paths. ProjectDir takes
 * the first answer from the SetProjectDir override, the command line, the environment, a search
 * upward from the executable and the working directory. The Content, Config, Saved and Logs
 * folders are built on it and end in a slash, so callers can append a name directly. The helpers
 * that split a path turn backslashes into forward slashes first.
 */
#include "Misc/Paths.h"
#include "HAL/PlatformMisc.h"
#include "Misc/CommandLine.h"
#include "Misc/Parse.h"

#include <filesystem>
#include <system_error>
#include <unistd.h>

DEFINE_LOG_CATEGORY_STATIC(LogPaths, Log, All);

namespace
{
    FString& ProjectDirOverride()
    {
        static FString Override;
        return Override;
    }

    FString WithTrailingSlash(FString Dir)
    {
        FPaths::NormalizeFilename(Dir);
        // An empty path stays empty; a slash added to it would name the root folder.
        if (!Dir.IsEmpty() && !Dir.EndsWith(TEXT("/")))
        {
            Dir += TEXT("/");
        }
        return Dir;
    }

    std::filesystem::path ToPath(const FString& Path)
    {
        return std::filesystem::path(Path.ToUtf8());
    }

    FString ExecutableDir()
    {
        char Buffer[4096];
        // readlink writes no terminator, so one byte is held back for the one added below.
        const ssize_t Length = readlink("/proc/self/exe", Buffer, sizeof(Buffer) - 1);
        if (Length <= 0)
        {
            return FString();
        }
        Buffer[Length] = '\0';
        return FString(std::filesystem::path(Buffer).parent_path().string().c_str());
    }

    // The first folder at or above the executable's that has Config/DefaultEngine.ini.
    FString FindProjectFromExecutable()
    {
        std::error_code Error;
        std::filesystem::path Dir = ToPath(ExecutableDir());
        while (!Dir.empty())
        {
            // The error_code overload reports a failed check as not found instead of throwing.
            if (std::filesystem::exists(Dir / "Config" / "DefaultEngine.ini", Error))
            {
                return FString(Dir.string().c_str());
            }
            const std::filesystem::path Parent = Dir.parent_path();
            // The parent of / is / itself, so without this test the walk would not end.
            if (Parent == Dir)
            {
                break;
            }
            Dir = Parent;
        }
        return FString();
    }
} // namespace

FString FPaths::ProjectDir()
{
    if (!ProjectDirOverride().IsEmpty())
    {
        return ProjectDirOverride();
    }
    if (FCommandLine::IsInitialized())
    {
        FString FromCommandLine;
        if (FParse::Value(FCommandLine::Get(), TEXT("ProjectDir="), FromCommandLine) && !FromCommandLine.IsEmpty())
        {
            return WithTrailingSlash(FromCommandLine);
        }
    }
    const FString FromEnvironment = FPlatformMisc::GetEnvironmentVariable(TEXT("VIMBEL_PROJECT_DIR"));
    if (!FromEnvironment.IsEmpty())
    {
        return WithTrailingSlash(FromEnvironment);
    }
    // The search runs once per process, which also limits the warning to one. The override,
    // command line and environment are consulted anew on each call.
    static const FString FromExecutable = []
    {
        const FString Found = FindProjectFromExecutable();
        if (Found.IsEmpty())
        {
            UE_LOG(LogPaths, Warning,
                   TEXT("No project folder (Config/DefaultEngine.ini) above the executable; using the working "
                        "directory. Set -ProjectDir= or VIMBEL_PROJECT_DIR."));
        }
        return Found;
    }();
    if (!FromExecutable.IsEmpty())
    {
        return WithTrailingSlash(FromExecutable);
    }
    std::error_code Error;
    // If the working directory cannot be read, the path is empty and the derived folders become
    // relative, such as Config/.
    return WithTrailingSlash(FString(std::filesystem::current_path(Error).string().c_str()));
}

FString FPaths::ProjectContentDir()
{
    return ProjectDir() + TEXT("Content/");
}

FString FPaths::ProjectConfigDir()
{
    return ProjectDir() + TEXT("Config/");
}

FString FPaths::ProjectSavedDir()
{
    return ProjectDir() + TEXT("Saved/");
}

FString FPaths::ProjectLogDir()
{
    return ProjectSavedDir() + TEXT("Logs/");
}

FString FPaths::LaunchDir()
{
    return WithTrailingSlash(ExecutableDir());
}

void FPaths::SetProjectDir(const FString& InProjectDir)
{
    // An empty argument removes the override and lets the other sources decide again.
    ProjectDirOverride() = InProjectDir.IsEmpty() ? FString() : WithTrailingSlash(InProjectDir);
}

bool FPaths::FileExists(const FString& InPath)
{
    std::error_code Error;
    return !InPath.IsEmpty() && std::filesystem::is_regular_file(ToPath(InPath), Error);
}

bool FPaths::DirectoryExists(const FString& InPath)
{
    std::error_code Error;
    return !InPath.IsEmpty() && std::filesystem::is_directory(ToPath(InPath), Error);
}

FString FPaths::GetCleanFilename(const FString& InPath)
{
    int32 Slash = INDEX_NONE;
    FString Path = InPath;
    NormalizeFilename(Path);
    return Path.FindLastChar(TEXT('/'), Slash) ? Path.RightChop(Slash + 1) : Path;
}

FString FPaths::GetBaseFilename(const FString& InPath, bool bRemovePath)
{
    FString Path = InPath;
    NormalizeFilename(Path);
    const FString Clean = GetCleanFilename(Path);
    int32 Dot = INDEX_NONE;
    // Only the last extension goes: a/b.tar.gz gives b.tar, or a/b.tar when the path is kept. The
    // dot is sought in the file name alone, so one in a folder name does not count.
    const FString Base = Clean.FindLastChar(TEXT('.'), Dot) ? Clean.Left(Dot) : Clean;
    if (bRemovePath)
    {
        return Base;
    }
    const FString Dir = GetPath(Path);
    return Dir.IsEmpty() ? Base : Dir + TEXT("/") + Base;
}

FString FPaths::GetExtension(const FString& InPath, bool bIncludeDot)
{
    const FString Clean = GetCleanFilename(InPath);
    int32 Dot = INDEX_NONE;
    if (!Clean.FindLastChar(TEXT('.'), Dot))
    {
        return FString();
    }
    return Clean.RightChop(bIncludeDot ? Dot : Dot + 1);
}

FString FPaths::GetPath(const FString& InPath)
{
    FString Path = InPath;
    NormalizeFilename(Path);
    int32 Slash = INDEX_NONE;
    // The result has no trailing slash: a/b.txt gives a, and a name without a slash gives an empty
    // string.
    return Path.FindLastChar(TEXT('/'), Slash) ? Path.Left(Slash) : FString();
}

bool FPaths::IsRelative(const FString& InPath)
{
    // An empty path counts as relative, and testing for it first keeps [0] off an empty string.
    return InPath.IsEmpty() || InPath[0] != TEXT('/');
}

void FPaths::NormalizeFilename(FString& InPath)
{
    InPath = InPath.Replace(TEXT("\\"), TEXT("/"));
}

// Joins with one slash: a and b, a/ and b, or a/ and /b all give a/b. An empty Result takes Part
// as it is, including a leading slash.
void FPaths::AppendPath(FString& Result, const FString& Part)
{
    if (Part.IsEmpty())
    {
        return;
    }
    if (Result.IsEmpty())
    {
        Result = Part;
        return;
    }
    const bool bResultSlash = Result.EndsWith(TEXT("/"));
    const bool bPartSlash = Part.StartsWith(TEXT("/"));
    if (bResultSlash && bPartSlash)
    {
        Result += Part.RightChop(1);
    }
    else if (bResultSlash || bPartSlash)
    {
        Result += Part;
    }
    else
    {
        Result += TEXT("/");
        Result += Part;
    }
}
