/*
 * Checks the key table: names, kinds, lookup, display names and registration at run time. A key is
 * in effect a name whose details are looked up in a shared table, which is why an unregistered key
 * can exist, is merely invalid, and becomes valid once its details are added. The table outlives a
 * single test, so the key registered in the last test remains for whatever runs after it.
 */
#include "InputCoreTypes.h"

#include "../Core/LogCapture.h"

#include <gtest/gtest.h>

TEST(KeysTest, KeysTheGameNamesAreKnownUnderTheEngineNamesWithTheirKinds)
{
    struct FCase
    {
        // A reference is enough, because the keys in the table below are static objects of EKeys
        // that outlive the array.
        const FKey& Key;
        const TCHAR* Name;
        bool bAxis1D;
        bool bGamepad;
        bool bMouse;
        bool bTouch;
    };
    const FCase Cases[] = {
        {EKeys::W, TEXT("W"), false, false, false, false},
        {EKeys::SpaceBar, TEXT("SpaceBar"), false, false, false, false},
        {EKeys::Escape, TEXT("Escape"), false, false, false, false},
        {EKeys::Zero, TEXT("Zero"), false, false, false, false},
        {EKeys::LeftShift, TEXT("LeftShift"), false, false, false, false},
        {EKeys::LeftMouseButton, TEXT("LeftMouseButton"), false, false, true, false},
        {EKeys::MouseX, TEXT("MouseX"), true, false, true, false},
        {EKeys::MouseWheelAxis, TEXT("MouseWheelAxis"), true, false, true, false},
        {EKeys::Gamepad_LeftX, TEXT("Gamepad_LeftX"), true, true, false, false},
        {EKeys::Gamepad_RightTriggerAxis, TEXT("Gamepad_RightTriggerAxis"), true, true, false, false},
        {EKeys::Gamepad_FaceButton_Bottom, TEXT("Gamepad_FaceButton_Bottom"), false, true, false, false},
        {EKeys::Gamepad_Special_Right, TEXT("Gamepad_Special_Right"), false, true, false, false},
        {EKeys::Gamepad_DPad_Left, TEXT("Gamepad_DPad_Left"), false, true, false, false},
        {EKeys::Touch1, TEXT("Touch1"), false, false, false, true},
        {EKeys::Touch10, TEXT("Touch10"), false, false, false, true},
    };
    for (const FCase& Case : Cases)
    {
        const FString Name = Case.Key.ToString();
        EXPECT_TRUE(Case.Key.IsValid()) << Name.ToUtf8() << " is registered";
        EXPECT_TRUE(Name.Equals(Case.Name)) << Name.ToUtf8() << " keeps the engine's spelling";
        EXPECT_EQ(Case.Key.IsAxis1D(), Case.bAxis1D) << Name.ToUtf8();
        // The table lists no two-dimensional keys, so analog and one-axis must agree in every row.
        // The triggers and the mouse wheel count as axes, the face button and the D-pad do not.
        EXPECT_EQ(Case.Key.IsAnalog(), Case.bAxis1D) << Name.ToUtf8();
        EXPECT_EQ(Case.Key.IsGamepadKey(), Case.bGamepad) << Name.ToUtf8();
        EXPECT_EQ(Case.Key.IsMouseButton(), Case.bMouse) << Name.ToUtf8();
        EXPECT_EQ(Case.Key.IsTouch(), Case.bTouch) << Name.ToUtf8();
    }
    EXPECT_TRUE(EKeys::MouseX.ShouldUpdateAxisWithoutSamples()) << "mouse motion is a per-frame delta";
    EXPECT_FALSE(EKeys::Gamepad_LeftX.ShouldUpdateAxisWithoutSamples()) << "a stick holds its value";
    EXPECT_TRUE(EKeys::LeftShift.IsModifierKey());
}

TEST(KeysTest, TouchKeysFollowTheFingerOrder)
{
    // The loop shows only that each slot holds a touch key; the two checks after it pin the order
    // at both ends, so that a finger index can be used directly as an array index.
    for (int32 Finger = 0; Finger < EKeys::NUM_TOUCH_KEYS; ++Finger)
    {
        EXPECT_TRUE(EKeys::TouchKeys[Finger].IsTouch()) << "finger " << Finger;
    }
    EXPECT_EQ(EKeys::TouchKeys[ETouchIndex::Touch1], EKeys::Touch1);
    EXPECT_EQ(EKeys::TouchKeys[ETouchIndex::Touch10], EKeys::Touch10);
}

TEST(KeysTest, ScriptsNameKeysCaseInsensitivelyAndUnknownNamesGiveTheInvalidKey)
{
    EXPECT_EQ(EKeys::GetKeyByName(FName(TEXT("SpaceBar"))), EKeys::SpaceBar);
    EXPECT_EQ(EKeys::GetKeyByName(FName(TEXT("spacebar"))), EKeys::SpaceBar);
    EXPECT_EQ(EKeys::GetKeyByName(FName(TEXT("gamepad_leftx"))), EKeys::Gamepad_LeftX);

    // Lookup ignores case but nothing else: a shortened name and a trailing space both miss, as
    // does the default name. Each miss must return the Invalid key itself.
    const FName Unknowns[] = {FName(TEXT("Space")), FName(TEXT("W ")), FName()};
    for (const FName& Unknown : Unknowns)
    {
        const FKey Key = EKeys::GetKeyByName(Unknown);
        EXPECT_FALSE(Key.IsValid()) << Unknown.ToString().ToUtf8();
        EXPECT_EQ(Key, EKeys::Invalid);
    }
    // A key can be built from a name nobody registered. Construction does not fail, so callers
    // have to ask IsValid.
    EXPECT_FALSE(FKey(TEXT("NoSuchKey")).IsValid());
    EXPECT_FALSE(FKey().IsValid());
}

TEST(KeysTest, DisplayNamesAreReadableAndUnknownKeysShowTheirName)
{
    EXPECT_TRUE(EKeys::SpaceBar.GetDisplayName().ToString().Equals(TEXT("Space Bar")));
    EXPECT_TRUE(EKeys::Zero.GetDisplayName().ToString().Equals(TEXT("0")));
    // An unregistered key has no display text, so its own name is shown, which lets a mistyped
    // binding be recognised on screen.
    EXPECT_TRUE(FKey(TEXT("Bogus")).GetDisplayName().ToString().Equals(TEXT("Bogus")));
}

TEST(KeysTest, AddKeyRegistersANewKeyAndRefusesADuplicateWithALogLine)
{
    // The name must belong to no real key, since nothing here takes the registration back.
    const FKey Pedal(TEXT("Vimbel_TestPedal"));
    // Copied before registration on purpose: the copy must not hold on to the failed lookup, or it
    // would stay invalid after AddKey.
    const FKey EarlyCopy = Pedal;
    EXPECT_FALSE(EarlyCopy.IsValid());

    EKeys::AddKey(FKeyDetails(Pedal, FText::FromString(TEXT("Pedal")), FKeyDetails::Axis1D | FKeyDetails::GamepadKey));
    EXPECT_TRUE(EarlyCopy.IsValid()) << "a key looked up before it was added is found afterwards";
    EXPECT_TRUE(EarlyCopy.IsAxis1D());

    // Capture starts after the pedal is added, so the single warning belongs to the duplicate W.
    FLogCapture Log;
    // The duplicate differs in both kind and display text, so the checks below would notice if
    // either had been overwritten.
    EKeys::AddKey(FKeyDetails(EKeys::W, FText::FromString(TEXT("Other W")), FKeyDetails::Axis1D));
    EXPECT_EQ(Log.WarningCount, 1);
    EXPECT_TRUE(Log.Contains(TEXT("\"W\"")));
    EXPECT_FALSE(EKeys::W.IsAxis1D()) << "the first registration stands";
    EXPECT_TRUE(EKeys::W.GetDisplayName().ToString().Equals(TEXT("W")));
}
