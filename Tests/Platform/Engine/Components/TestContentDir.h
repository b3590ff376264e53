// A throw-away project folder whose Content/ the tests fill with asset files; the
// project directory points at it while the object lives.
#pragma once

#include "CoreMinimal.h"
#include "Misc/Paths.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

class FTestContentDir
{
public:
    FTestContentDir()
    {
        std::string Pattern = (std::filesystem::temp_directory_path() / "vimbel-content-XXXXXX").string();
        Root = mkdtemp(Pattern.data()) ? Pattern : std::string();
        FPaths::SetProjectDir(FString(Root + "/"));
    }
    ~FTestContentDir()
    {
        FPaths::SetProjectDir(FString());
        std::error_code Ignored;
        std::filesystem::remove_all(Root, Ignored);
    }

    // Writes Content/<RelativePath> (UTF-8).
    void Write(const std::string& RelativePath, const std::string& Text) const
    {
        const std::filesystem::path File = std::filesystem::path(Root) / "Content" / RelativePath;
        std::filesystem::create_directories(File.parent_path());
        std::ofstream(File, std::ios::binary) << Text;
    }

    std::string Root;
};
