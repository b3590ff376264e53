/*
 * Runs the header tool as a separate process and checks its exit code, its error text and the
 * files it writes. RunTool builds a shell command, sends the error stream to a file and reads that
 * back. Each module name has its own scratch directory, which is kept between runs; the test for
 * unchanged outputs depends on that, as its second run must find the files of the first.
 */
#include "Containers/UnrealString.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace
{
    struct FToolRun
    {
        int ExitCode = 0;
        std::string Errors;
    };

    FToolRun RunTool(const std::string& Module, const std::string& Header)
    {
        const std::filesystem::path Scratch = std::filesystem::path(VIMBEL_TEST_SCRATCH_DIR) / Module;
        std::filesystem::create_directories(Scratch);
        const std::filesystem::path ErrorFile = Scratch / "errors.txt";
        const std::string Command = std::string("\"") + VIMBEL_HEADER_TOOL + "\" --module " + Module +
                                    " --package /Script/" + Module + " --output-dir \"" + (Scratch / "Inc").string() +
                                    "\" --gen-cpp \"" + (Scratch / (Module + ".gen.cpp")).string() + "\" \"" + Header +
                                    "\" 2> \"" + ErrorFile.string() + "\"";
        FToolRun Run;
        const int Status = std::system(Command.c_str());
        // std::system returns a wait status, not the exit code itself. A tool that did not exit
        // normally, for instance one ended by a signal, gives -1 and cannot pass for a success.
        Run.ExitCode = WIFEXITED(Status) ? WEXITSTATUS(Status) : -1;
        std::ifstream In(ErrorFile);
        std::ostringstream Text;
        Text << In.rdbuf();
        Run.Errors = Text.str();
        return Run;
    }
} // namespace

TEST(HeaderTool, ReportsHeaderErrorsWithFileAndLine)
{
    // Line counts from the top of the header, so adding or removing lines above the error there
    // means changing the number here. Depending on the error it is the line of the macro, of the
    // class or of the member.
    const struct
    {
        const char* Header;
        int Line;
        const char* Message;
    } Cases[] = {
        {"BadUnknownType.h", 11, "unknown property type"},
        {"BadOutsideClass.h", 7, "UPROPERTY outside a reflected class"},
        {"BadMissingBody.h", 6, "has no GENERATED_BODY()"},
        {"BadFunctionParams.h", 10, "with parameters are not supported"},
        {"BadBitfield.h", 11, "bit-field"},
    };
    for (const auto& Case : Cases)
    {
        const std::string Header = std::string(VIMBEL_BAD_HEADERS_DIR) + "/" + Case.Header;
        const FToolRun Run = RunTool("Bad", Header);
        EXPECT_NE(Run.ExitCode, 0) << Case.Header << " must fail the build";
        const std::string Expected = Header + ":" + std::to_string(Case.Line) + ": error: ";
        EXPECT_NE(Run.Errors.find(Expected), std::string::npos) << Case.Header << " printed: " << Run.Errors;
        EXPECT_NE(Run.Errors.find(Case.Message), std::string::npos) << Case.Header << " printed: " << Run.Errors;
    }
}

TEST(HeaderTool, WritesOutputsOnlyWhenTheyChange)
{
    const FToolRun First = RunTool("Good", VIMBEL_TEST_TYPES_HEADER);
    ASSERT_EQ(First.ExitCode, 0) << First.Errors;
    const std::filesystem::path Generated =
        std::filesystem::path(VIMBEL_TEST_SCRATCH_DIR) / "Good" / "Inc" / "ReflectionTestTypes.generated.h";
    ASSERT_TRUE(std::filesystem::exists(Generated));
    const auto Stamp = std::filesystem::last_write_time(Generated);
    // Two runs in quick succession could leave equal or nearly equal times. Moving the stamp back
    // an hour makes a rewrite stand out.
    std::filesystem::last_write_time(Generated, Stamp - std::chrono::hours(1));
    // The time is read back because the file system may store it more coarsely than it was set.
    const auto Backdated = std::filesystem::last_write_time(Generated);
    const FToolRun Second = RunTool("Good", VIMBEL_TEST_TYPES_HEADER);
    ASSERT_EQ(Second.ExitCode, 0) << Second.Errors;
    EXPECT_EQ(std::filesystem::last_write_time(Generated), Backdated) << "an unchanged output is not rewritten";

    std::ifstream In(Generated);
    std::ostringstream Text;
    Text << In.rdbuf();
    EXPECT_NE(Text.str().find("#define CURRENT_FILE_ID FID_Good_ReflectionTestTypes_h"), std::string::npos);
    EXPECT_NE(Text.str().find("_GENERATED_BODY"), std::string::npos);
}
