// A throw-away project folder (Config/, Content/) that FPaths points at while the
// object lives, for tests of what the engine reads from the project.
#pragma once

#include "CoreMinimal.h"
#include "Misc/ConfigCacheIni.h"
#include "Misc/Paths.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

class FTestProjectDir
{
public:
    FTestProjectDir()
    {
        std::string Pattern = (std::filesystem::temp_directory_path() / "vimbel-project-XXXXXX").string();
        Root = mkdtemp(Pattern.data()) ? Pattern : std::string();
        FPaths::SetProjectDir(FString(Root.c_str()));
        GConfig->Reset();
    }
    ~FTestProjectDir()
    {
        FPaths::SetProjectDir(FString());
        GConfig->Reset();
        std::error_code Ignored;
        std::filesystem::remove_all(Root, Ignored);
    }

    // Writes <project>/<RelativePath> (UTF-8), e.g. "Content/Maps/Test.umap".
    void Write(const std::string& RelativePath, const std::string& Text) const
    {
        const std::filesystem::path File = std::filesystem::path(Root) / RelativePath;
        std::filesystem::create_directories(File.parent_path());
        std::ofstream(File, std::ios::binary) << Text;
    }

    std::string Root;
};
