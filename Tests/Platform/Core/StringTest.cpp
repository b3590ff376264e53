/*
 * Checks the string, name and text types: formatting, comparison, UTF-8 conversion, interning, and
 * where their characters are stored. Strings of up to 127 characters live inside the object and
 * longer ones on the heap, so several tests cross that limit on purpose. Others read the
 * allocation counter before and after a group of operations to prove that none of them allocated.
 */
#include "CoreMinimal.h"
#include "HAL/UnrealMemory.h"

#include <gtest/gtest.h>

TEST(StringTest, PrintfFormatsTheEngineWay)
{
    struct FCase
    {
        FString Got;
        const TCHAR* Want;
    };
    // The %s arguments are wide strings, and a doubled percent sign prints one. 2.345 with one
    // decimal gives 2.3.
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
    // The == operator ignores case, for umlauts too, while Equals is exact by default. Tests that
    // care about spelling therefore use Equals.
    EXPECT_TRUE(FString(TEXT("Blanket")) == FString(TEXT("bLANKET")));
    EXPECT_FALSE(FString(TEXT("Blanket")).Equals(TEXT("bLANKET")));
    EXPECT_TRUE(FString(TEXT("ÜBER")) == FString(TEXT("über")));
    EXPECT_FALSE(FString(TEXT("Blanket")) == FString(TEXT("Blanke")));
}

TEST(StringTest, Utf8RoundTripsGermanTexts)
{
    const FString Text(TEXT("Statt Blut zu saugen – lieber Leben schenken? 3 µl · →"));
    EXPECT_TRUE(FString(Text.ToUtf8()).Equals(Text));
    // The two bytes C3 9C are the UTF-8 form of one character, so the length counts characters and
    // not bytes.
    EXPECT_EQ(FString("\xC3\x9C").Len(), 1);
    // The literal is split because a hex escape takes in every hex digit that follows, and the
    // letter a is one.
    EXPECT_EQ(FString("\xFF" "a")[0], L'\xFFFD') << "a malformed byte is replaced, not trusted";
}

TEST(NameTest, NamesAreInternedAndCaseInsensitive)
{
    // The order matters: the name made first decides the spelling that ToString returns for both.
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

TEST(StringTest, CopiesMovesAndAppendsKeepTheirTextAcrossTheInlineLimit)
{
    const FString Short(TEXT("LANDEN"));
    // The format pads with zeros to 200 places, giving 199 zeros and a 7, well past the inline
    // limit.
    const FString Long = FString::Printf(TEXT("%0200d"), 7);
    ASSERT_EQ(Long.Len(), 200);
    // The same steps run on an inline and on a heap string, since moving has to copy characters in
    // one case and can hand over the buffer in the other.
    for (const FString& Source : {Short, Long})
    {
        FString Copy(Source);
        FString Moved(std::move(Copy));
        EXPECT_TRUE(Moved.Equals(Source)) << "a moved string keeps the text";
        EXPECT_TRUE(Copy.IsEmpty()) << "the moved-from string is left empty";
        FString Assigned(TEXT("old"));
        Assigned = Moved;
        EXPECT_TRUE(Assigned.Equals(Source));
        EXPECT_EQ((*Assigned)[Assigned.Len()], 0) << "the text stays terminated";
    }

    FString Growing(TEXT("ab"));
    // Each round doubles the length from 2 up to 2 * 2^7 = 256. The step from 64 to 128 leaves the
    // inline buffer while that same buffer is the source, so the old characters must stay readable
    // until they are copied.
    for (int32 i = 0; i < 7; ++i)
    {
        Growing += Growing;
    }
    EXPECT_EQ(Growing.Len(), 256) << "appending a string to itself survives the move to the heap";
    EXPECT_TRUE(Growing.Right(4).Equals(TEXT("abab")));
    // The source again points into the string itself. Adding aba to a text ending in ab gives the
    // ending ababa.
    Growing.Append(*Growing, 3);
    EXPECT_TRUE(Growing.Right(5).Equals(TEXT("ababa")));
    Growing.Reset();
    EXPECT_TRUE(Growing.IsEmpty());
    EXPECT_TRUE((Growing + TEXT("x") + Short).Equals(TEXT("xLANDEN")));
}

TEST(StringTest, ShortStringsAndFormatsDoNotAllocate)
{
    const FString Hint(
        TEXT("WASD / Pfeile fliegen · Maus / Touch-Drag umsehen · Leertaste / Q / E hoch und runter · F Aktion"));
    // The count is taken after Hint is built, so it covers only the block below, including the
    // destructors at its end.
    const uint64 Before = FMemory::GetAllocationCount();
    {
        FString Copy(Hint);
        FString Moved(std::move(Copy));
        FString Line = FString::Printf(TEXT("Blut %d %%   Fenster %.1f m"), 42, 3.5);
        FString Number = FString::FromInt(-1234567);
        Line += Number;
        EXPECT_TRUE(Number.Equals(TEXT("-1234567")));
        EXPECT_TRUE(Line.Equals(TEXT("Blut 42 %   Fenster 3.5 m-1234567")));
    }
    EXPECT_EQ(FMemory::GetAllocationCount(), Before) << "texts of up to 127 characters stay inside the string";

    // Hint has 96 characters, so the result has 193 and no longer fits inline.
    const FString Wide = FString::Printf(TEXT("%s|%s"), *Hint, *Hint);
    EXPECT_EQ(Wide.Len(), 2 * Hint.Len() + 1) << "a result too long for the inline buffer is still formatted whole";
}

TEST(TextTest, RepeatedLiteralsAndCopiesShareOneRecord)
{
    // The first use of a literal may have to create its record, so it comes before the count is
    // taken.
    const FText First = NSLOCTEXT("Vimbel", "Bite", "STECHEN");
    const uint64 Before = FMemory::GetAllocationCount();
    const FText Again = NSLOCTEXT("Vimbel", "Bite", "STECHEN");
    const FText Copy = Again;
    const FText Invariant = FText::FromString(Copy.ToString());
    EXPECT_EQ(FMemory::GetAllocationCount(), Before)
        << "a repeated NSLOCTEXT, a copy and a short FromString allocate nothing";
    // This compares addresses, not text: ToString returns a reference, and both must refer to the
    // same stored string.
    EXPECT_EQ(&First.ToString(), &Copy.ToString()) << "the literal's record is shared";
    EXPECT_TRUE(Invariant.EqualTo(First));
    // A text made from a plain string shows the same words but carries no key, so it equals the
    // literal without being localisable.
    EXPECT_FALSE(Invariant.IsLocalizable());
    EXPECT_TRUE(Invariant.GetKey().IsEmpty());

    const FText OtherKey = NSLOCTEXT("Vimbel", "Sting", "STECHEN");
    EXPECT_TRUE(OtherKey.GetKey().Equals(TEXT("Sting"))) << "the same source under another key is its own text";
    // EqualTo compares the displayed text only, so two texts with different keys can still be
    // equal.
    EXPECT_TRUE(OtherKey.EqualTo(First));
}
