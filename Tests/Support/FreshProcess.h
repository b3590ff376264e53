// Runs a block of checks in a fresh run of the test program. Actors look their fixed
// content up once per process (function-local statics in constructors), so a test of
// another content situation needs a process of its own: Body runs in a re-executed
// copy of the program (a death test in "threadsafe" style), its failed checks are
// printed there, and the test fails unless all of them held.
#pragma once

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

namespace FreshProcess
{
    // Runs Body with its checks collected, prints the failed ones and ends the process:
    // exit status 0 when all held.
    [[noreturn]] inline void RunChecksAndExit(const std::function<void()>& Body)
    {
        ::testing::TestPartResultArray Results;
        {
            ::testing::ScopedFakeTestPartResultReporter Reporter(
                ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ALL_THREADS, &Results);
            Body();
        }
        int Failed = 0;
        for (int Index = 0; Index < Results.size(); ++Index)
        {
            const ::testing::TestPartResult& Result = Results.GetTestPartResult(Index);
            if (Result.failed())
            {
                ++Failed;
                std::fprintf(stderr, "%s:%d: %s\n", Result.file_name() ? Result.file_name() : "?", Result.line_number(),
                    Result.message());
            }
        }
        std::fflush(stderr);
        std::_Exit(Failed == 0 ? 0 : 1);
    }
}

inline void RunInFreshProcess(const std::function<void()>& Body)
{
    const std::string Style = GTEST_FLAG_GET(death_test_style);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(FreshProcess::RunChecksAndExit(Body), ::testing::ExitedWithCode(0), "");
    GTEST_FLAG_SET(death_test_style, Style);
}
