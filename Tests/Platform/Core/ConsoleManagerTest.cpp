/*
 * Checks console variables through the one shared IConsoleManager: lookup, conversion, -ExecCmds,
 * priorities, console input and registration. A variable registers when it is constructed and is
 * unregistered when its owner goes, so the fixture can reuse the same names in each of its tests.
 * Results are read back through the typed getters, while FLogCapture counts the warnings that
 * refused input or a bad registration must leave. CVarTestExposure lives as long as the program,
 * and two tests rely on it still being -100.
 */
#include "CoreMinimal.h"
#include "HAL/IConsoleManager.h"
#include "LogCapture.h"

#include <gtest/gtest.h>

// Registered during static initialisation, like the game's own variable.
static TAutoConsoleVariable<float> CVarTestExposure(TEXT("vimbel.TestExposure"), -100.f,
    TEXT("Override the test exposure (EV). -100 = use the default."));

namespace
{
    // GoogleTest builds a new fixture object for each test, so a value set in one test does not
    // reach the next. A name used here must not be registered elsewhere in the program at the same
    // time, or the tests would share a variable or get one that lookup does not find.
    class ConsoleVariableTest : public ::testing::Test
    {
    protected:
        TAutoConsoleVariable<float> Float{TEXT("vimbel.Test"), 1.f, TEXT("float")};
        TAutoConsoleVariable<int32> Int{TEXT("vimbel.TestInt"), 4, TEXT("int")};
        TAutoConsoleVariable<bool> Bool{TEXT("vimbel.TestBool"), false, TEXT("bool")};
        TAutoConsoleVariable<FString> String{TEXT("vimbel.TestUrl"), FString(), TEXT("string")};
        TAutoConsoleVariable<float> Locked{TEXT("vimbel.TestLocked"), 2.f, TEXT("read only"), ECVF_ReadOnly};
    };
}

TEST(ConsoleManagerTest, StaticVariableIsFoundByNameInAnyCase)
{
    IConsoleVariable* Found = IConsoleManager::Get().FindConsoleVariable(TEXT("VIMBEL.testexposure"));
    ASSERT_NE(Found, nullptr) << "a variable registered at static initialisation is found after start-up";
    // Comparing pointers shows that lookup returns the registered variable itself, not a copy.
    EXPECT_EQ(Found, CVarTestExposure.AsVariable());
    EXPECT_FLOAT_EQ(Found->GetFloat(), -100.f);
    EXPECT_TRUE(FString(Found->GetHelp()).StartsWith(TEXT("Override the test exposure")));
    EXPECT_EQ(IConsoleManager::Get().FindConsoleVariable(TEXT("vimbel.Missing")), nullptr);
    EXPECT_EQ(IConsoleManager::Get().FindConsoleVariable(nullptr), nullptr);
}

TEST_F(ConsoleVariableTest, ValuesPrintAndConvertTheEngineWay)
{
    struct FCase
    {
        IConsoleVariable* Variable;
        const TCHAR* Input;
        const TCHAR* Printed;
        int32 AsInt;
        bool bAsBool;
    };
    // The integer view cuts off the fraction: 8.3 gives 8 and 0.5 gives 0. The 0.5 row is still
    // true, so the bool of a float does not come from its integer view. Set takes "abc" as 0.0,
    // where ApplyExecCmds refuses the same text.
    const FCase Cases[] = {
        {Float.AsVariable(), TEXT("-100"), TEXT("-100.0"), -100, true},
        {Float.AsVariable(), TEXT("8.3"), TEXT("8.3"), 8, true},
        {Float.AsVariable(), TEXT("0.5"), TEXT("0.5"), 0, true},
        {Float.AsVariable(), TEXT("abc"), TEXT("0.0"), 0, false},
        {Int.AsVariable(), TEXT("7"), TEXT("7"), 7, true},
        {Bool.AsVariable(), TEXT("true"), TEXT("true"), 1, true},
        {Bool.AsVariable(), TEXT("0"), TEXT("false"), 0, false},
        {String.AsVariable(), TEXT("ws://host:80"), TEXT("ws://host:80"), 0, false},
    };
    for (const FCase& Case : Cases)
    {
        // Rows for the same variable overwrite each other, so repeated Sets without a priority
        // have to be accepted.
        Case.Variable->Set(Case.Input);
        EXPECT_TRUE(Case.Variable->GetString().Equals(Case.Printed))
            << FString(Case.Input).ToUtf8() << " printed as " << Case.Variable->GetString().ToUtf8();
        EXPECT_EQ(Case.Variable->GetInt(), Case.AsInt) << FString(Case.Input).ToUtf8();
        EXPECT_EQ(Case.Variable->GetBool(), Case.bAsBool) << FString(Case.Input).ToUtf8();
    }
    // This is the Set that takes a float instead of text; 2.25 has an exact binary form.
    Float->Set(2.25f);
    EXPECT_FLOAT_EQ(Float.GetValueOnGameThread(), 2.25f) << "the typed value follows every Set";
}

TEST_F(ConsoleVariableTest, ExecCmdsSetsVariablesAndRejectsBadInput)
{
    FLogCapture Log;
    // The line mixes the accepted forms: a blank or "=" between name and value, and a comma with
    // or without a blank after it. The switches around -ExecCmds must not be counted, so the
    // result is 3.
    const int32 Applied = IConsoleManager::Get().ApplyExecCmds(
        TEXT("-log -ExecCmds=\"vimbel.Test 3, vimbel.TestInt=12,vimbel.TestUrl ws://a:1\" -windowed"));
    EXPECT_EQ(Applied, 3);
    EXPECT_FLOAT_EQ(Float.GetValueOnGameThread(), 3.f) << "\"name value\" sets the variable";
    EXPECT_EQ(Int.GetValueOnGameThread(), 12) << "\"name=value\" sets the variable";
    EXPECT_TRUE(String.GetValueOnGameThread().Equals(TEXT("ws://a:1")));
    EXPECT_EQ(Log.WarningCount, 0);

    struct FCase
    {
        const TCHAR* CommandLine;
        const TCHAR* LogMentions;
    };
    // Each row is refused for a reason of its own: no number, a fraction for an integer, no bool
    // word, an unknown name, a read-only variable. The second string is what the warning has to
    // mention.
    const FCase BadCases[] = {
        {TEXT("-ExecCmds=\"vimbel.Test abc\""), TEXT("vimbel.Test")},
        {TEXT("-ExecCmds=\"vimbel.TestInt 2.5\""), TEXT("vimbel.TestInt")},
        {TEXT("-ExecCmds=\"vimbel.TestBool maybe\""), TEXT("vimbel.TestBool")},
        {TEXT("-ExecCmds=\"vimbel.Nope 1\""), TEXT("vimbel.Nope")},
        {TEXT("-ExecCmds=\"vimbel.TestLocked 9\""), TEXT("read only")},
    };
    for (const FCase& Case : BadCases)
    {
        // A fresh capture per row makes the count of 1 belong to that row alone.
        FLogCapture BadLog;
        EXPECT_EQ(IConsoleManager::Get().ApplyExecCmds(Case.CommandLine), 0) << FString(Case.CommandLine).ToUtf8();
        EXPECT_EQ(BadLog.WarningCount, 1) << FString(Case.CommandLine).ToUtf8();
        EXPECT_TRUE(BadLog.Contains(Case.LogMentions)) << FString(Case.CommandLine).ToUtf8();
    }
    // 3 and 12 are left from the accepted line above, so the rows that were refused wrote nothing,
    // not even a default.
    EXPECT_FLOAT_EQ(Float.GetValueOnGameThread(), 3.f) << "a rejected value leaves the variable unchanged";
    EXPECT_EQ(Int.GetValueOnGameThread(), 12);
    EXPECT_FALSE(Bool.GetValueOnGameThread());
    EXPECT_FLOAT_EQ(Locked.GetValueOnGameThread(), 2.f);
    EXPECT_EQ(IConsoleManager::Get().ApplyExecCmds(TEXT("-log")), 0) << "no -ExecCmds, nothing to do";
}

// The order shown is command line, then code, then console, from weakest to strongest. An equal
// priority may overwrite: the second console Set turns 5 into 7.
TEST_F(ConsoleVariableTest, LowerPriorityDoesNotOverwriteAHigherOne)
{
    FLogCapture Log;
    Float->Set(TEXT("5"), ECVF_SetByConsole);
    Float->Set(TEXT("6"), ECVF_SetByCode);
    EXPECT_FLOAT_EQ(Float.GetValueOnGameThread(), 5.f) << "code cannot overwrite what the console set";
    // The refused Set to 6 is the one that warns; the accepted Set to 5 adds nothing.
    EXPECT_EQ(Log.WarningCount, 1);
    Float->Set(TEXT("7"), ECVF_SetByConsole);
    EXPECT_FLOAT_EQ(Float.GetValueOnGameThread(), 7.f);
    Int->Set(TEXT("1"), ECVF_SetByCommandline);
    Int->Set(TEXT("2"), ECVF_SetByCode);
    EXPECT_EQ(Int.GetValueOnGameThread(), 2) << "code beats the command line";
}

TEST_F(ConsoleVariableTest, ConsoleInputAndChangeNotifications)
{
    int32 Changes = 0;
    Float->OnChangedDelegate().AddLambda([&Changes](IConsoleVariable*) { ++Changes; });
    // Here the capture is handed over as the output device, so the console's replies can be
    // searched as text.
    FLogCapture Replies;
    // The name is in lower case on purpose of the check: console input ignores case as lookup
    // does.
    EXPECT_TRUE(IConsoleManager::Get().ProcessUserConsoleInput(TEXT("vimbel.test=0.25"), Replies, nullptr));
    EXPECT_FLOAT_EQ(Float.GetValueOnGameThread(), 0.25f);
    EXPECT_TRUE(IConsoleManager::Get().ProcessUserConsoleInput(TEXT("vimbel.Test"), Replies, nullptr));
    EXPECT_TRUE(Replies.Contains(TEXT("vimbel.Test = \"0.25\""))) << "the name alone prints the value";
    EXPECT_FALSE(IConsoleManager::Get().ProcessUserConsoleInput(TEXT("vimbel.Unknown 1"), Replies, nullptr));
    // Of the three inputs, the first sets a value, the second only prints it and the third names
    // no variable, which leaves one change.
    EXPECT_EQ(Changes, 1) << "only the accepted Set notifies";
}

TEST(ConsoleManagerTest, RegistrationProblemsAreLoggedAndStillGiveAWorkingVariable)
{
    FLogCapture Log;
    TAutoConsoleVariable<int32> First(TEXT("vimbel.TestDup"), 1, TEXT(""));
    {
        TAutoConsoleVariable<int32> Again(TEXT("vimbel.TestDup"), 2, TEXT(""));
        EXPECT_EQ(Again.AsVariable(), First.AsVariable()) << "the same name and type share one variable";
    }
    EXPECT_EQ(IConsoleManager::Get().FindConsoleVariable(TEXT("vimbel.TestDup")), First.AsVariable())
        << "the shared variable outlives the second registration";
    // The second registration's default of 2 is dropped; the shared variable keeps the 1 it
    // started with.
    EXPECT_EQ(First.GetValueOnGameThread(), 1);
    // A taken name with another type gives a variable that works through its owner only; lookup by
    // name goes on finding First.
    TAutoConsoleVariable<float> OtherType(TEXT("vimbel.TestDup"), 3.f, TEXT(""));
    TAutoConsoleVariable<float> BadName(TEXT("has blank"), 4.f, TEXT(""));
    // Again, OtherType and BadName are the three problem registrations, one warning for each.
    EXPECT_EQ(Log.WarningCount, 3);
    EXPECT_FLOAT_EQ(OtherType.GetValueOnGameThread(), 3.f);
    EXPECT_FLOAT_EQ(BadName.GetValueOnGameThread(), 4.f);
    EXPECT_EQ(IConsoleManager::Get().FindConsoleVariable(TEXT("vimbel.TestDup")), First.AsVariable());
    EXPECT_EQ(IConsoleManager::Get().FindConsoleVariable(TEXT("has blank")), nullptr);

    // Backing is declared outside the block because Ref writes straight into it and must not
    // outlive it.
    int32 Backing = 5;
    {
        FAutoConsoleVariableRef Ref(TEXT("vimbel.TestRef"), Backing, TEXT(""));
        Ref->Set(TEXT("9"));
        EXPECT_EQ(Backing, 9) << "a Ref variable writes the program's variable";
    }
    // TestDup stayed registered above because First still held it; Ref was the only owner of this
    // name.
    EXPECT_EQ(IConsoleManager::Get().FindConsoleVariable(TEXT("vimbel.TestRef")), nullptr)
        << "a variable is unregistered when its owner goes";
}

TEST(ConsoleManagerTest, FindingAVariableAllocatesNothing)
{
    // Only the lookup and the typed read stand between the two counter readings. The checks on
    // their results come afterwards, so that work done by GoogleTest does not enter the count.
    const uint64 Before = FMemory::GetAllocationCount();
    IConsoleVariable* Found = IConsoleManager::Get().FindConsoleVariable(TEXT("vimbel.TestExposure"));
    const float Value = CVarTestExposure.GetValueOnGameThread();
    EXPECT_EQ(FMemory::GetAllocationCount(), Before) << "a per-frame lookup must not allocate";
    EXPECT_NE(Found, nullptr);
    EXPECT_FLOAT_EQ(Value, -100.f);
}
