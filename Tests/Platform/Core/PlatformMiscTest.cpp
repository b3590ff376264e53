/*
 * Checks the two ways the program reaches outside itself: opening web addresses and ending the
 * process. Launching is tested through a hook that collects addresses instead of opening them, an
 * orderly exit through the request state it leaves behind, and a forced exit in a child process
 * whose log file is read afterwards. The hook and the exit request are global, so each test puts
 * back what it changed.
 */
#include "CoreMinimal.h"
#include "HAL/PlatformMisc.h"
#include "HAL/PlatformProcess.h"
#include "LogCapture.h"
#include "Misc/CoreGlobals.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>

namespace
{
    class PlatformProcessTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            // The lambda holds a pointer to this fixture, so TearDown has to replace the hook
            // before the fixture is destroyed; otherwise a later launch would write into a dead
            // object.
            FPlatformProcess::SetLaunchURLHook(
                FLaunchURLHook::CreateLambda([this](const FString& Address) { Opened.Add(Address); }));
        }
        void TearDown() override { FPlatformProcess::SetLaunchURLHook(FLaunchURLHook()); }

        TArray<FString> Opened;
    };
}

TEST_F(PlatformProcessTest, LaunchURLOpensWebAddressesOnly)
{
    // Starting with text in Error proves that a successful launch empties it.
    FString Error(TEXT("stale"));
    FPlatformProcess::LaunchURL(TEXT("https://www.sanvela.example/blutspende"), nullptr, &Error);
    FPlatformProcess::LaunchURL(TEXT("HTTP://host.example"), TEXT("?from=game"), nullptr);
    ASSERT_EQ(Opened.Num(), 2);
    EXPECT_TRUE(Opened[0].Equals(TEXT("https://www.sanvela.example/blutspende")));
    EXPECT_TRUE(Opened[1].Equals(TEXT("HTTP://host.example?from=game"))) << "Parms are appended as they are";
    EXPECT_TRUE(Error.IsEmpty()) << "success clears the error text";

    // The entries cover another scheme, a missing host, a blank or line break inside the address,
    // and no scheme at all.
    const TCHAR* Refused[] = {
        TEXT("file:///etc/passwd"),
        TEXT("javascript:alert(1)"),
        TEXT("ftp://host.example/file"),
        TEXT("https://"),
        TEXT("https:///path"),
        TEXT("https://host.example/a b"),
        TEXT("https://host.example/\n--help"),
        TEXT("www.sanvela.example"),
        TEXT(""),
    };
    for (const TCHAR* Address : Refused)
    {
        // A new capture for each address makes the warning count apply to that address alone.
        FLogCapture Log;
        FString Reason;
        FPlatformProcess::LaunchURL(Address, nullptr, &Reason);
        EXPECT_FALSE(Reason.IsEmpty()) << FString(Address).ToUtf8();
        EXPECT_EQ(Log.WarningCount, 1) << FString(Address).ToUtf8();
        EXPECT_FALSE(FPlatformProcess::CanLaunchURL(Address));
    }
    FPlatformProcess::LaunchURL(nullptr, nullptr, nullptr);
    EXPECT_EQ(Opened.Num(), 2) << "nothing refused reaches the opener";
}

TEST(PlatformMiscTest, OrderlyExitOnlySetsTheRequest)
{
    // The count and the flag are global, so an earlier request would otherwise upset the numbers
    // below.
    ResetEngineExitRequest();
    EXPECT_FALSE(IsEngineExitRequested());
    FPlatformMisc::RequestExit(false, TEXT("StreamSessionTest"));
    EXPECT_TRUE(IsEngineExitRequested()) << "the process goes on; the engine loop ends itself";
    EXPECT_EQ(GetEngineExitRequestCount(), 1);
    EXPECT_TRUE(GetEngineExitRequestReason().Equals(TEXT("StreamSessionTest")));
    FPlatformMisc::RequestExitWithStatus(false, 4);
    EXPECT_EQ(GetEngineExitRequestCount(), 2);
    EXPECT_EQ(FPlatformMisc::GetRequestedExitStatus(), 4);
    ResetEngineExitRequest();
    EXPECT_FALSE(IsEngineExitRequested());
    EXPECT_EQ(GetEngineExitRequestCount(), 0);
    // This sets the stored status of 4 back to 0, but it also raises the request again, which is
    // why another reset has to follow.
    FPlatformMisc::RequestExitWithStatus(false, 0);
    ResetEngineExitRequest();
}

TEST(PlatformMiscDeathTest, ForcedExitFlushesTheLogAndEndsWithTheStatus)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // No process id in the name: the death test runs this body again in a new process.
    const std::string LogPath = ::testing::TempDir() + "vimbel_forced_exit.log";
    // A file left by an earlier run could make the search below succeed without anything being
    // written this time.
    std::remove(LogPath.c_str());
    // The block runs only in the child process, so the log file setting and the exit do not touch
    // this one. The parent waits for exit code 3 and then reads the file the child wrote.
    EXPECT_EXIT(
        {
            GLog->SetLogFile(FString(LogPath));
            UE_LOG(LogTemp, Log, TEXT("last words before the exit"));
            FPlatformMisc::RequestExitWithStatus(true, 3);
        },
        ::testing::ExitedWithCode(3), "");
    std::ifstream File(LogPath);
    std::stringstream Contents;
    Contents << File.rdbuf();
    EXPECT_NE(Contents.str().find("last words before the exit"), std::string::npos)
        << "what was logged reaches the file before the process ends";
    std::remove(LogPath.c_str());
}
