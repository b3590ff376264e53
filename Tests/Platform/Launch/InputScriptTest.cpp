/*
 * Checks the text format for scripted input and its timed delivery. Parse turns lines of time,
 * verb and arguments into events sorted by time, or fails with a message that names the line.
 * DeliverDue is then called with a rising clock and hands each event that has come due to a
 * callback, once.
 */
#include "InputScript.h"

#include <gtest/gtest.h>

TEST(InputScriptTest, ParsesEveryVerbAndSortsByTimeKeepingFileOrder)
{
    // Nine lines hold seven events, as the comment line and the blank one yield none. The key at
    // 1.5 s is written first but sorts to index 3, after the axis at 0 and the two mouse events at
    // 0.5.
    const FString Text(TEXT("# a flight to the arm\n"
                            "1.5 key SpaceBar down\n"
                            "0 axis Gamepad_LeftY 0.75   # forward\n"
                            "0.5 mouse 10 -4\n"
                            "0.5 mousepos 640 360\n"
                            "\n"
                            "2 touch 1 1150 343\n"
                            "3 peer join p1\n"
                            "3 peer leave p1\n"));
    FInputScript Script;
    FString Error;
    ASSERT_TRUE(FInputScript::Parse(Text, Script, Error)) << Error.ToUtf8();
    const TArray<FInputScriptEvent>& Events = Script.GetEvents();
    ASSERT_EQ(Events.Num(), 7);
    EXPECT_EQ(Events[0].Verb, EInputScriptVerb::Axis);
    EXPECT_DOUBLE_EQ(Events[0].X, 0.75);
    EXPECT_EQ(Events[1].Verb, EInputScriptVerb::Mouse) << "equal times keep their file order";
    EXPECT_EQ(Events[2].Verb, EInputScriptVerb::MousePos);
    EXPECT_EQ(Events[3].Verb, EInputScriptVerb::Key);
    EXPECT_TRUE(Events[3].Name.Equals(TEXT("SpaceBar")));
    EXPECT_TRUE(Events[3].bDown);
    EXPECT_EQ(Events[4].Finger, 1);
    EXPECT_DOUBLE_EQ(Events[4].Y, 343.0);
    // Join and leave share one verb: bDown tells them apart and Name carries the peer id.
    EXPECT_TRUE(Events[5].bDown);
    EXPECT_FALSE(Events[6].bDown);
    EXPECT_TRUE(Events[6].Name.Equals(TEXT("p1")));
}

TEST(InputScriptTest, MalformedLinesAreRejectedWithTheirLineNumber)
{
    struct FCase
    {
        const TCHAR* Text;
        const TCHAR* Expected;
    };
    const FCase Cases[] = {
        {TEXT("0 key W\n"), TEXT("line 1")},
        {TEXT("0 key W down\nsoon key W up\n"), TEXT("line 2")},
        {TEXT("-1 key W down\n"), TEXT("line 1")},
        {TEXT("0 axis MouseX fast\n"), TEXT("line 1")},
        {TEXT("\n\n0 jump\n"), TEXT("line 3")},
        {TEXT("0 touch 11 5 5\n"), TEXT("line 1")},
        {TEXT("0 mouse 1\n"), TEXT("line 1")},
        {TEXT("0 peer wave p1\n"), TEXT("line 1")},
        {TEXT("0 axis MouseX nan\n"), TEXT("line 1")},
        {TEXT("1e400 key W down\n"), TEXT("line 1")},
    };
    for (const FCase& Case : Cases)
    {
        FInputScript Script;
        FString Error;
        EXPECT_FALSE(FInputScript::Parse(FString(Case.Text), Script, Error)) << FString(Case.Text).ToUtf8();
        EXPECT_TRUE(Error.StartsWith(Case.Expected)) << Error.ToUtf8();
    }
}

TEST(InputScriptTest, DeliversEachEventOnceWhenItsTimeHasCome)
{
    FInputScript Script;
    FString Error;
    ASSERT_TRUE(FInputScript::Parse(FString(TEXT("0 key W down\n1 key W up\n")), Script, Error));
    int32 Delivered = 0;
    auto Count = [&](const FInputScriptEvent&) { ++Delivered; };
    Script.DeliverDue(0.0, Count);
    EXPECT_EQ(Delivered, 1) << "an event at 0 s is due at the first frame";
    // Just before the second event's time, the first must not come again and the second must not
    // come early.
    Script.DeliverDue(0.99, Count);
    EXPECT_EQ(Delivered, 1);
    Script.DeliverDue(1.0, Count);
    // A later call has nothing left to hand out, so the total stays at 1 + 1 = 2.
    Script.DeliverDue(2.0, Count);
    EXPECT_EQ(Delivered, 2);
    EXPECT_TRUE(Script.IsFinished());
}
