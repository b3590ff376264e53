/*
 * Checks how switches, values, tokens and lines are read out of command line text, and how the
 * process command line is built and stored. The FParse tests work on literal strings and need no
 * set-up, whereas the FCommandLine::Set test changes text shared by the whole process and empties
 * it at the end. Tables hold most edge cases, and targets are usually preset to a marker value so
 * that an untouched target can be told from one that was written.
 */
#include "CoreMinimal.h"
#include "LogCapture.h"
#include "Misc/CommandLine.h"
#include "Misc/Parse.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(ParseTest, ParamMatchesAWholeDashedSwitchIgnoringCase)
{
    struct FCase
    {
        const TCHAR* Stream;
        bool bExpected;
        const char* Why;
    };
    // A match needs a dash or slash at the start of a token, the whole name, and then the end of
    // the token. The refusing rows each break one of these conditions or hide the switch inside a
    // value or quotes.
    const FCase Cases[] = {
        {TEXT("-VimbelStreamSession"), true, "a switch alone"},
        {TEXT("Map.umap -log -vimbelstreamsession -windowed"), true, "letter case does not matter"},
        {TEXT("/VimbelStreamSession"), true, "a slash works like a dash"},
        {TEXT("VimbelStreamSession"), false, "without a dash it is not a switch"},
        {TEXT("-VimbelStreamSessionX"), false, "a longer switch does not match its prefix"},
        {TEXT("-XVimbelStreamSession"), false, "a switch ending in the name does not match"},
        {TEXT("-VimbelNoStreamSession"), false, "the local-session switch is a different switch"},
        {TEXT("a-VimbelStreamSession"), false, "the dash must start a token"},
        {TEXT("-Key=-VimbelStreamSession"), false, "inside another token's value"},
        {TEXT("-ExecCmds=\"x -VimbelStreamSession\""), false, "inside quotes"},
        {TEXT("-VimbelStreamSession=1"), false, "a key is not a switch"},
        {TEXT(""), false, "empty command line"},
    };
    for (const FCase& Case : Cases)
    {
        EXPECT_EQ(FParse::Param(Case.Stream, TEXT("VimbelStreamSession")), Case.bExpected) << Case.Why;
    }
    // A null stream or a null name counts as not found and must not be read.
    EXPECT_FALSE(FParse::Param(nullptr, TEXT("VimbelStreamSession")));
    EXPECT_FALSE(FParse::Param(TEXT("-x"), nullptr));
}

TEST(ParseTest, StringValueFollowsTheEngineRules)
{
    struct FCase
    {
        const TCHAR* Stream;
        const TCHAR* Key;
        bool bStopOnSeparator;
        bool bFound;
        const TCHAR* Value;
        const char* Why;
    };
    // Keys are passed with their equals sign, so what follows the match is the value itself.
    const TCHAR* Url = TEXT("PixelStreamingConnectionURL=");
    // bStopOnSeparator decides whether commas and closing parentheses end an unquoted value: a,b
    // gives a when it is set, while a,b)c is kept whole when it is not. Blanks end an unquoted
    // value in both modes, and quotes protect everything between them. A key must not directly
    // follow a letter, so Key= is refused in MyKey= but found in My_Key=.
    const FCase Cases[] = {
        {TEXT("-PixelStreamingConnectionURL=ws://127.0.0.1:8888 -log"), Url, true, true, TEXT("ws://127.0.0.1:8888"),
            "the value ends at a blank"},
        {TEXT("-log -pixelstreamingconnectionurl=ws://host"), Url, true, true, TEXT("ws://host"), "key case ignored"},
        {TEXT("-PixelStreamingConnectionURL="), Url, true, true, TEXT(""), "an empty value at the end still counts"},
        {TEXT("-PixelStreamingConnectionURL= -VimbelStreamSession"), Url, true, true, TEXT(""),
            "a blank right after the key is an empty value, not the next token"},
        {TEXT("-Key=\"a b, c)\" -x"), TEXT("Key="), true, true, TEXT("a b, c)"), "quoted: up to the closing quote"},
        {TEXT("-Key=\"no closing quote"), TEXT("Key="), true, true, TEXT("no closing quote"), "unterminated quote"},
        {TEXT("-Key=a,b"), TEXT("Key="), true, true, TEXT("a"), "a comma ends the value"},
        {TEXT("-Key=f(x)y"), TEXT("Key="), true, true, TEXT("f(x"), "a closing parenthesis ends the value"},
        {TEXT("-Key=a,b)c d"), TEXT("Key="), false, true, TEXT("a,b)c"), "without separators only blanks end it"},
        {TEXT("-Key=a\tb"), TEXT("Key="), true, true, TEXT("a"), "a tab ends the value"},
        {TEXT("Key=1 -Key=2"), TEXT("Key="), true, true, TEXT("1"), "the first match wins"},
        {TEXT("-MyKey=1"), TEXT("Key="), true, false, TEXT("unchanged"), "a key inside another word is not the key"},
        {TEXT("-My_Key=1"), TEXT("Key="), true, true, TEXT("1"), "after a non-letter the key matches (engine)"},
        {TEXT("-ExecCmds=\"Key=1\""), TEXT("Key="), true, false, TEXT("unchanged"), "quoted text is not searched"},
        {TEXT("-Other=1"), TEXT("Key="), true, false, TEXT("unchanged"), "missing key"},
    };
    for (const FCase& Case : Cases)
    {
        // The preset text separates two outcomes that look alike: an empty value returns true and
        // clears the string, while a missing key returns false and leaves the preset in place.
        FString Value(TEXT("unchanged"));
        EXPECT_EQ(FParse::Value(Case.Stream, Case.Key, Value, Case.bStopOnSeparator), Case.bFound) << Case.Why;
        EXPECT_TRUE(Value.Equals(Case.Value)) << Case.Why << ": got '" << Value.ToUtf8() << "'";
    }
}

TEST(ParseTest, StringValueReportsWhereParsingStopped)
{
    const TCHAR* Stream = TEXT("-Key=\"a b\" -Next=2");
    FString Value;
    const TCHAR* GotTo = nullptr;
    ASSERT_TRUE(FParse::Value(Stream, TEXT("Key="), Value, true, &GotTo));
    EXPECT_TRUE(FString(GotTo).Equals(TEXT(" -Next=2"))) << "past the closing quote";

    // A miss sets the pointer to null instead of leaving the old position, so callers must check
    // the result before parsing on from it.
    EXPECT_FALSE(FParse::Value(Stream, TEXT("Missing="), Value, true, &GotTo));
    EXPECT_EQ(GotTo, nullptr);

    // Four elements hold three characters and the terminator, so abcdef becomes abc. The call
    // still returns true, which means the caller is not told about the cut.
    TCHAR Buffer[4];
    ASSERT_TRUE(FParse::Value(TEXT("-Key=abcdef"), TEXT("Key="), Buffer, UE_ARRAY_COUNT(Buffer)));
    EXPECT_TRUE(FString(Buffer).Equals(TEXT("abc"))) << "a buffer value is cut to fit";
}

TEST(ParseTest, NumberValuesReadLikeTheCLibraryAndLeaveTheTargetAloneWhenMissing)
{
    struct FCase
    {
        const TCHAR* Stream;
        bool bFound;
        float Expected;
        const char* Why;
    };
    // The return value says only whether the key was found, not whether a number followed it. Both
    // abc and an empty value return true with 0, so a caller cannot tell them from a real 0.
    const FCase Cases[] = {
        {TEXT("-VimbelExposureBias=2"), true, 2.f, "a plain number"},
        {TEXT("-vimbelexposurebias=-1.5e1 -log"), true, -15.f, "sign and exponent, any case"},
        {TEXT("-VimbelExposureBias= 5"), true, 5.f, "blanks before the number are skipped"},
        {TEXT("-VimbelExposureBias=abc"), true, 0.f, "a non-number reads as 0"},
        {TEXT("-VimbelExposureBias="), true, 0.f, "an empty value reads as 0"},
        {TEXT("-VimbelExposureBias=3x"), true, 3.f, "trailing text is ignored"},
        {TEXT("-log"), false, 8.3f, "missing key leaves the target unchanged"},
    };
    for (const FCase& Case : Cases)
    {
        // The marker 8.3 is the expected value of the missing-key row, and any other row that
        // failed to write would show it too.
        float Value = 8.3f;
        EXPECT_EQ(FParse::Value(Case.Stream, TEXT("VimbelExposureBias="), Value), Case.bFound) << Case.Why;
        EXPECT_FLOAT_EQ(Value, Case.Expected) << Case.Why;
    }

    // Every ordered comparison with NaN is false, so a caller that only tests for a value below or
    // above a limit would let this one pass.
    float NotANumber = 1.f;
    EXPECT_TRUE(FParse::Value(TEXT("-VimbelStreamExitDelay=nan"), TEXT("VimbelStreamExitDelay="), NotANumber));
    EXPECT_TRUE(std::isnan(NotANumber)) << "\"nan\" reads as NaN";

    double Double = 7.0;
    int32 Int = 7;
    uint32 Unsigned = 7;
    bool bFlag = false;
    FName Name;
    EXPECT_TRUE(FParse::Value(TEXT("-D=0.125"), TEXT("D="), Double));
    EXPECT_DOUBLE_EQ(Double, 0.125);
    EXPECT_TRUE(FParse::Value(TEXT("-N=42x"), TEXT("N="), Int));
    EXPECT_EQ(Int, 42);
    // 4000000000 is above the signed 32-bit maximum of 2147483647 but fits into 32 unsigned bits,
    // so reading it through a signed integer would give the wrong number.
    EXPECT_TRUE(FParse::Value(TEXT("-U=4000000000"), TEXT("U="), Unsigned));
    EXPECT_EQ(Unsigned, 4000000000u);
    EXPECT_FALSE(FParse::Value(TEXT("-x"), TEXT("N="), Int));
    EXPECT_EQ(Int, 42) << "missing int key leaves the target unchanged";
    EXPECT_TRUE(FParse::Value(TEXT("-Level=Bedroom -x"), TEXT("Level="), Name));
    // Names compare without regard to case, so this matches although the stream says Bedroom.
    EXPECT_EQ(Name, FName(TEXT("bedroom")));

    struct FBoolCase
    {
        const TCHAR* Stream;
        bool bExpected;
    };
    const FBoolCase BoolCases[] = {
        {TEXT("-B=true"), true}, {TEXT("-B=On"), true}, {TEXT("-B=yes"), true}, {TEXT("-B=1"), true},
        {TEXT("-B=false"), false}, {TEXT("-B=off"), false}, {TEXT("-B=0"), false}, {TEXT("-B=maybe"), false},
    };
    for (const FBoolCase& Case : BoolCases)
    {
        // Starting from the opposite value means the check passes only if Bool really writes the
        // flag. An unknown word such as maybe still counts as found and reads as false.
        bFlag = !Case.bExpected;
        EXPECT_TRUE(FParse::Bool(Case.Stream, TEXT("B="), bFlag));
        EXPECT_EQ(bFlag, Case.bExpected) << FString(Case.Stream).ToUtf8();
    }
}

TEST(ParseTest, TokenKeepsQuotedPartsAndLineSplitsCommands)
{
    const TCHAR* Stream = TEXT("  -ExecCmds=\"a b, c\" \"quoted token\" \"esc\\\"aped\" last");
    FString Token;
    TArray<FString> Tokens;
    // Token moves Stream forward by itself and returns false at the end, which is what ends this
    // loop.
    while (FParse::Token(Stream, Token, true))
    {
        Tokens.Add(Token);
    }
    ASSERT_EQ(Tokens.Num(), 4);
    // Quotes are stripped only when they open the token. Here they begin after the equals sign, so
    // they stay and the text can be parsed again later as a key with a quoted value.
    EXPECT_TRUE(Tokens[0].Equals(TEXT("-ExecCmds=\"a b, c\""))) << "an unquoted token keeps its quoted part";
    EXPECT_TRUE(Tokens[1].Equals(TEXT("quoted token")));
    EXPECT_TRUE(Tokens[2].Equals(TEXT("esc\"aped"))) << "a backslash escapes the quote";
    EXPECT_TRUE(Tokens[3].Equals(TEXT("last")));

    // A bar and a line break both split, while a comment runs up to the line break. The blank
    // before the comment is kept in the second line, and the CR LF pair counts as one break, so
    // exactly three lines come out.
    const TCHAR* Text = TEXT("first|second // note\r\nthird \"a|b\"");
    FString Line;
    TArray<FString> Lines;
    while (FParse::Line(&Text, Line))
    {
        Lines.Add(Line);
    }
    ASSERT_EQ(Lines.Num(), 3);
    EXPECT_TRUE(Lines[0].Equals(TEXT("first")));
    EXPECT_TRUE(Lines[1].Equals(TEXT("second "))) << "a comment is dropped";
    EXPECT_TRUE(Lines[2].Equals(TEXT("third \"a|b\""))) << "a quoted bar does not split";

    const TCHAR* Command = TEXT("  stat fps");
    // A command has to match a whole word, so st does not match stat. The failed try must leave
    // the pointer where the next call can still match; a successful one moves it past the word and
    // the blanks to the arguments.
    EXPECT_FALSE(FParse::Command(&Command, TEXT("st")));
    EXPECT_TRUE(FParse::Command(&Command, TEXT("STAT")));
    EXPECT_TRUE(FString(Command).Equals(TEXT("fps")));
}

TEST(CommandLineTest, BuildFromArgVQuotesArgumentsWithBlanks)
{
    // The elements stand for arguments whose quotes the shell has already removed. For a switch
    // with a value only the value gets quotes, a plain argument is quoted as a whole, and one that
    // already carries quotes stays as it is.
    const char* Args[] = {"VimbelSimulator", "-log", "-VimbelExposureBias=2", "-PixelStreamingConnectionURL=ws://a b",
        "two words", "-Key=\"already quoted\"", "Bedroom"};
    const FString Built = FCommandLine::BuildFromArgV(nullptr, UE_ARRAY_COUNT(Args), const_cast<char**>(Args), nullptr);
    EXPECT_TRUE(Built.Equals(TEXT("-log -VimbelExposureBias=2 -PixelStreamingConnectionURL=\"ws://a b\" \"two words\" "
                                  "-Key=\"already quoted\" Bedroom")))
        << Built.ToUtf8();

    FString Url;
    ASSERT_TRUE(FParse::Value(*Built, TEXT("PixelStreamingConnectionURL="), Url));
    EXPECT_TRUE(Url.Equals(TEXT("ws://a b"))) << "a quoted value survives the round trip";

    // The wide overload also takes a text to put in front and one to add at the end, each joined
    // by a blank; null leaves that part out.
    const TCHAR* WideArgs[] = {TEXT("game"), TEXT("-Ü=ä ö")};
    EXPECT_TRUE(FCommandLine::BuildFromArgV(TEXT("Map"), 2, const_cast<TCHAR**>(WideArgs), TEXT("-end"))
                    .Equals(TEXT("Map -Ü=\"ä ö\" -end")));
    EXPECT_TRUE(FCommandLine::BuildFromArgV(nullptr, 1, const_cast<char**>(Args), nullptr).IsEmpty())
        << "the program name is skipped";
}

TEST(CommandLineTest, SetReplacesTheTextBehindTheSamePointer)
{
    ASSERT_TRUE(FCommandLine::Set(TEXT("-VimbelStreamSession")));
    // The pointer is taken before the second Set to show that the text is replaced in place. Code
    // that keeps the pointer therefore sees later changes, and must copy the text if it needs the
    // old one.
    const TCHAR* Held = FCommandLine::Get();
    EXPECT_TRUE(FCommandLine::IsInitialized());
    ASSERT_TRUE(FCommandLine::Set(TEXT("-log")));
    EXPECT_EQ(Held, FCommandLine::Get());
    EXPECT_TRUE(FString(Held).Equals(TEXT("-log")));
    // Append adds no blank of its own, so the caller supplies it.
    FCommandLine::Append(TEXT(" -windowed"));
    EXPECT_TRUE(FString(FCommandLine::Get()).Equals(TEXT("-log -windowed")));

    FLogCapture Log;
    FString Long;
    // This makes a text one character too long, because the storage also needs room for the
    // terminator. Set then keeps the first MaxCommandLineSize - 1 characters, logs one warning and
    // returns false.
    for (int32 i = 0; i < FCommandLine::MaxCommandLineSize; ++i)
    {
        Long += L'x';
    }
    EXPECT_FALSE(FCommandLine::Set(*Long)) << "a line that does not fit is reported";
    EXPECT_EQ(FCString::Strlen(FCommandLine::Get()), FCommandLine::MaxCommandLineSize - 1);
    EXPECT_EQ(Log.WarningCount, 1);
    // The command line belongs to the whole process, so it is emptied for whatever runs next.
    FCommandLine::Set(TEXT(""));
}

TEST(CommandLineTest, ParseSeparatesSwitchesFromTokens)
{
    TArray<FString> Tokens;
    TArray<FString> Switches;
    FCommandLine::Parse(TEXT("Bedroom -log -Key=\"a b\" \"\" /Game/Maps"), Tokens, Switches);
    ASSERT_EQ(Switches.Num(), 2);
    // The leading dash is removed from a switch, but the quotes around its value are kept.
    EXPECT_TRUE(Switches[0].Equals(TEXT("log")));
    EXPECT_TRUE(Switches[1].Equals(TEXT("Key=\"a b\"")));
    ASSERT_EQ(Tokens.Num(), 4);
    EXPECT_TRUE(Tokens[0].Equals(TEXT("Bedroom")));
    EXPECT_TRUE(Tokens[3].Equals(TEXT("/Game/Maps"))) << "a slash path is a token, not a switch";
}
