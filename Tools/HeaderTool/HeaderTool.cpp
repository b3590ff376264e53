// The header tool: reads a module's reflected headers and writes one X.generated.h
// per header and the module's registration code.
//   HeaderTool --module <Name> --package </Script/Name> --output-dir <GenDir>
//              --gen-cpp <File.gen.cpp> <headers...>
// Errors are printed as "<file>:<line>: error: <message>" and make it exit with 1
// before anything is written. Outputs whose content is unchanged are not touched.
#include "HeaderModel.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

namespace
{
    // Runs in two phases: main loads and parses every header into one list, then generates output
    // from that list, and collected errors stop it between the two. ReadFile serves both phases,
    // since WriteIfChanged also uses it to fetch the previous output for comparison. Exit status 2
    // means a bad command line, 1 a failed run.
    bool ReadFile(const std::string& Path, std::string& Out)
    {
        std::ifstream In(Path, std::ios::binary);
        if (!In)
        {
            return false;
        }
        // An empty file still succeeds: the insertion marks Buffer as failed, but str() returns an
        // empty string and the result is true.
        std::ostringstream Buffer;
        Buffer << In.rdbuf();
        Out = Buffer.str();
        return true;
    }

    // Returns true for an untouched file as well as a written one. Keeping the old timestamp
    // spares dependents a rebuild. A missing file fails the read, so it is created even when
    // Content is empty.
    bool WriteIfChanged(const std::string& Path, const std::string& Content)
    {
        std::string Existing;
        if (ReadFile(Path, Existing) && Existing == Content)
        {
            return true;
        }
        std::error_code Ignored;
        // The error can be dropped because a missing directory makes the open below fail.
        std::filesystem::create_directories(std::filesystem::path(Path).parent_path(), Ignored);
        std::ofstream Out(Path, std::ios::binary | std::ios::trunc);
        Out << Content;
        return static_cast<bool>(Out);
    }

    int Usage()
    {
        std::cerr << "usage: HeaderTool --module <Name> --package </Script/Name> --output-dir <GenDir> "
                     "--gen-cpp <File.gen.cpp> <headers...>\n";
        return 2;
    }
} // namespace

int main(int argc, char** argv)
{
    std::string Module, Package, OutputDir, GenCpp;
    std::vector<std::string> Headers;
    for (int I = 1; I < argc; ++I)
    {
        const std::string Arg = argv[I];
        auto Value = [&](std::string& Into)
        {
            if (I + 1 >= argc)
            {
                return false;
            }
            Into = argv[++I];
            return true;
        };
        if (Arg == "--module")
        {
            if (!Value(Module))
                return Usage();
        }
        else if (Arg == "--package")
        {
            if (!Value(Package))
                return Usage();
        }
        else if (Arg == "--output-dir")
        {
            if (!Value(OutputDir))
                return Usage();
        }
        else if (Arg == "--gen-cpp")
        {
            if (!Value(GenCpp))
                return Usage();
        }
        else if (Arg.rfind("--", 0) == 0)
        {
            std::cerr << "HeaderTool: unknown option " << Arg << "\n";
            return Usage();
        }
        else
        {
            Headers.push_back(Arg);
        }
    }
    // An empty header list is accepted: the module file is still generated.
    if (Module.empty() || OutputDir.empty() || GenCpp.empty())
    {
        return Usage();
    }
    if (Package.empty())
    {
        // For example, module Core without --package gets /Script/Core.
        Package = "/Script/" + Module;
    }

    HeaderTool::FDiagnostics Diagnostics;
    std::vector<HeaderTool::FHeaderFile> Parsed;
    // A bad header does not end the loop, so one run can report problems from several headers.
    for (const std::string& Path : Headers)
    {
        std::string Source;
        if (!ReadFile(Path, Source))
        {
            Diagnostics.Error(Path, 1, "cannot read the header");
            continue;
        }
        HeaderTool::FHeaderFile File;
        HeaderTool::ParseHeader(Path, Source, File, Diagnostics);
        Parsed.push_back(std::move(File));
    }
    if (!Diagnostics.Errors.empty())
    {
        for (const std::string& Error : Diagnostics.Errors)
        {
            std::cerr << Error << "\n";
        }
        return 1;
    }

    bool bWritten = true;
    for (const HeaderTool::FHeaderFile& File : Parsed)
    {
        const std::string Path = OutputDir + "/" + File.BaseName + ".generated.h";
        // &= does not short-circuit, so the remaining files are still attempted after one fails.
        bWritten &= WriteIfChanged(Path, HeaderTool::GenerateHeader(File, Module, Package));
    }
    bWritten &= WriteIfChanged(GenCpp, HeaderTool::GenerateModuleCpp(Parsed, Module, Package));
    if (!bWritten)
    {
        std::cerr << "HeaderTool: cannot write the generated files for " << Module << "\n";
        return 1;
    }
    return 0;
}
