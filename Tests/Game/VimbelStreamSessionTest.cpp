/*
 * Checks how UVimbelStreamSessionSubsystem::IsStreamSession() derives its answer from the process
 * command line. The fixture saves that line before a test and puts it back afterwards, because the
 * test bodies overwrite state shared by the whole process. One test walks a table of command lines
 * and expected answers; the other changes the line between two calls to show that the answer
 * follows it.
 */
#include "VimbelStreamSession.h"

#include "Misc/CommandLine.h"

#include <gtest/gtest.h>

namespace
{
    class VimbelStreamSessionTest : public ::testing::Test
    {
    protected:
        void SetUp() override { Saved = FCommandLine::Get(); }
        void TearDown() override { FCommandLine::Set(*Saved); }

        // An owned copy of the text, so the Set calls in a test body cannot alter what TearDown
        // restores.
        FString Saved;
    };
} // namespace

TEST_F(VimbelStreamSessionTest, CommandLineDecidesTheSession)
{
    struct FCase
    {
        const TCHAR* CommandLine;
        bool bStream;
        const char* Why;
    };
    // The rows spell out a precedence: the local switch gives false whatever else is present, then
    // the stream switch or a non-empty connection address gives true, and anything else is false.
    const FCase Cases[] = {
        {TEXT(""), false, "an empty command line is a local game"},
        {TEXT("-VimbelStreamSession"), true, "the stream switch alone forces a stream session"},
        {TEXT("-VimbelNoStreamSession -VimbelStreamSession"), false, "the local switch wins over the stream switch"},
        {TEXT("-VimbelStreamSession -VimbelNoStreamSession"), false, "the local switch wins in any order"},
        {TEXT("-VimbelNoStreamSession -PixelStreamingConnectionURL=ws://127.0.0.1:8888"), false,
         "the local switch wins over a signalling address"},
        {TEXT("-PixelStreamingConnectionURL=ws://127.0.0.1:8888"), true, "a signalling address makes a stream session"},
        {TEXT("Level -PixelStreamingConnectionURL=ws://host:80 -nullrhi"), true, "the key is found among others"},
        {TEXT("-PixelStreamingConnectionURL="), false, "an empty address at the end is no stream session"},
        {TEXT("-PixelStreamingConnectionURL= -nullrhi"), false, "an address followed by a blank is empty"},
        {TEXT("-PixelStreamingURL=ws://host:80 -PixelStreamingIP=1.2.3.4"), false,
         "only the connection address counts here"},
        {TEXT("-VimbelStreamSessions"), false, "a longer switch is not the stream switch"},
        {TEXT("-vimbelstreamsession"), true, "switches ignore letter case"},
        {TEXT("-Title=\"-VimbelNoStreamSession\" -VimbelStreamSession"), true, "a switch inside quotes is no switch"},
        {TEXT("-PixelStreamingConnectionURL=\"ws://host:80\""), true, "a quoted address counts"},
        {TEXT("-PixelStreamingConnectionURL=\"\""), false, "an empty quoted address is empty"},
        {TEXT("-PixelStreamingConnectionURL=,ws://host:80"), false, "the value ends at a separator"},
    };
    for (const FCase& Case : Cases)
    {
        FCommandLine::Set(Case.CommandLine);
        // EXPECT rather than ASSERT, so one failing row does not hide the results of the rows
        // after it.
        EXPECT_EQ(UVimbelStreamSessionSubsystem::IsStreamSession(), Case.bStream) << Case.Why;
        EXPECT_EQ(UVimbelStreamSessionSubsystem::IsStreamSession(), Case.bStream)
            << "a second call gives the same answer: " << Case.Why;
    }
}

TEST_F(VimbelStreamSessionTest, EveryCallReadsTheCurrentCommandLine)
{
    FCommandLine::Set(TEXT("-VimbelStreamSession"));
    // Must hold first: if this were already false, the check after the change would prove nothing.
    ASSERT_TRUE(UVimbelStreamSessionSubsystem::IsStreamSession());
    FCommandLine::Set(TEXT(""));
    EXPECT_FALSE(UVimbelStreamSessionSubsystem::IsStreamSession()) << "nothing is cached between calls";
}
