#include "CoreMinimal.h"

#include <gtest/gtest.h>

TEST(StringTest, PrintfFormatsTheEngineWay)
{
    struct FCase
    {
        FString Got;
        const TCHAR* Want;
    };
    const FCase Cases[] = {
        {FString::Printf(TEXT("Blut %d %%   Fenster %.1f m"), 37, 2.345f), TEXT("Blut 37 %   Fenster 2.3 m")},
        {FString::Printf(TEXT("%s_%d"), TEXT("Ü–µ·→"), 7), TEXT("Ü–µ·→_7")},
        {FString::Printf(TEXT("%c%c"), L'Ü', L'x'), TEXT("Üx")},
    };
    for (const FCase& Case : Cases)
    {
        EXPECT_TRUE(Case.Got.Equals(Case.Want)) << Case.Got.ToUtf8();
    }
}

TEST(StringTest, EqualityIgnoresCaseButEqualsCanBeExact)
{
    EXPECT_TRUE(FString(TEXT("Blanket")) == FString(TEXT("bLANKET")));
    EXPECT_FALSE(FString(TEXT("Blanket")).Equals(TEXT("bLANKET")));
    EXPECT_TRUE(FString(TEXT("ÜBER")) == FString(TEXT("über")));
    EXPECT_FALSE(FString(TEXT("Blanket")) == FString(TEXT("Blanke")));
}

TEST(StringTest, Utf8RoundTripsGermanTexts)
{
    const FString Text(TEXT("Statt Blut zu saugen – lieber Leben schenken? 3 µl · →"));
    EXPECT_TRUE(FString(Text.ToUtf8()).Equals(Text));
    EXPECT_EQ(FString("\xC3\x9C").Len(), 1);
    EXPECT_EQ(FString("\xFF" "a")[0], L'\xFFFD') << "a malformed byte is replaced, not trusted";
}

TEST(NameTest, NamesAreInternedAndCaseInsensitive)
{
    const FName A(TEXT("upperarm_r"));
    const FName B(TEXT("UpperArm_R"));
    EXPECT_EQ(A, B);
    EXPECT_TRUE(A.ToString().Equals(TEXT("upperarm_r"))) << "the first spelling is kept";
    EXPECT_TRUE(FName().IsNone());
    EXPECT_TRUE(FName(TEXT("")).IsNone());
    EXPECT_NE(FName(TEXT("hand_l")), A);
}

TEST(TextTest, LocalisableLiteralKeepsNamespaceKeyAndSource)
{
    const FText Label = NSLOCTEXT("Vimbel", "Flee", "FLÜCHTEN");
    EXPECT_TRUE(Label.IsLocalizable());
    EXPECT_TRUE(Label.GetNamespace().Equals(TEXT("Vimbel")));
    EXPECT_TRUE(Label.GetKey().Equals(TEXT("Flee")));
    EXPECT_TRUE(Label.ToString().Equals(TEXT("FLÜCHTEN")));
    EXPECT_TRUE(FText().IsEmpty());
    EXPECT_FALSE(FText::FromString(TEXT("x")).IsEmpty());
}
