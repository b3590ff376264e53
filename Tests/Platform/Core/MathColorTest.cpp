/*
 * Pins down the numbers FColor and FLinearColor must give: decoding sRGB bytes to linear floats,
 * encoding them back, packing, hex text and component arithmetic. The tests share no state and can
 * run in any order. Expected values are literals or a second route to the same colour, so a
 * changed curve, rounding rule or byte order shows up as a mismatch.
 */
#include "CoreMinimal.h"

#include <gtest/gtest.h>

TEST(MathColorTest, ByteColoursDecodeWithTheSRGBCurve)
{
    const FLinearColor Red(FColor(218, 0, 23));
    EXPECT_NEAR(Red.R, 0.7011019f, 1e-6f);
    EXPECT_EQ(Red.G, 0.f);
    EXPECT_NEAR(Red.B, 0.008568126f, 1e-8f);
    EXPECT_EQ(Red.A, 1.f) << "alpha is linear";
    EXPECT_TRUE(FLinearColor::FromSRGBColor(FColor(218, 0, 23)).Equals(Red, 1e-7f));

    struct FCase
    {
        uint8 Byte;
        float Want;
        const char* What;
    };
    // 10 / 255 is about 0.0392, still on the linear segment, so it becomes about 0.003035; 128 /
    // 255 is about 0.502 and takes the power curve to about 0.2159.
    const FCase Cases[] = {
        {0, 0.f, "black"},
        {255, 1.f, "full"},
        {10, 0.0030352698f, "the dark end is the linear segment (c / 12.92)"},
        {128, 0.21586050f, "mid grey is far below 0.5 in linear light"},
    };
    for (const FCase& Case : Cases)
    {
        EXPECT_NEAR(FLinearColor(FColor(Case.Byte, Case.Byte, Case.Byte)).G, Case.Want, 1e-7f) << Case.What;
    }
    EXPECT_TRUE(FColor(255, 0, 51, 102).ReinterpretAsLinear().Equals(FLinearColor(1.f, 0.f, 0.2f, 0.4f), 1e-6f))
        << "reinterpreting only divides by 255";
}

TEST(MathColorTest, EncodingBackToBytes)
{
    for (int32 Byte = 0; Byte < 256; ++Byte)
    {
        // Red and alpha run up through all 256 bytes while green runs down through them, so each
        // colour mixes different parts of the curve.
        const FColor In(uint8(Byte), uint8(255 - Byte), uint8(Byte / 2), uint8(Byte));
        EXPECT_EQ(FLinearColor(In).ToFColorSRGB(), In) << "byte " << Byte << " survives decode and encode";
    }
    EXPECT_EQ(FLinearColor(1.5f, -0.2f, 0.5f, 1.f).ToFColor(false), FColor(255, 0, 127, 255))
        << "clamped to 0..1, quantised with floor(v * 255.999)";
    // Linear 0.5 encodes to about 0.735, and floor(0.735 * 255.999) is 188; alpha skips the curve
    // and gives floor(127.9995), which is 127.
    EXPECT_EQ(FLinearColor(0.5f, 0.f, 1.f, 0.5f).ToFColor(true), FColor(188, 0, 255, 127)) << "sRGB encoded colours";
    // Rounding 0.5 * 255 = 127.5 gives 128, where the floor rule above gives 127.
    EXPECT_EQ(FLinearColor(0.5f, 0.5f, 0.5f, 0.5f).QuantizeRound(), FColor(128, 128, 128, 128));
}

TEST(MathColorTest, PackingAndHexText)
{
    const FColor C(0x12, 0x34, 0x56, 0x78);
    EXPECT_EQ(C.ToPackedARGB(), 0x78123456u);
    EXPECT_EQ(C.ToPackedRGBA(), 0x12345678u);
    // The integer constructor reads the ARGB layout, so it undoes ToPackedARGB, not ToPackedRGBA.
    EXPECT_EQ(FColor(C.ToPackedARGB()), C);
    EXPECT_TRUE(C.ToHex().Equals(TEXT("12345678")));
    EXPECT_EQ(FColor::FromHex(FString(TEXT("#FF8000"))), FColor(255, 128, 0, 255)) << "six digits are opaque";
    EXPECT_EQ(FColor::FromHex(FString(TEXT("11223344"))), FColor(0x11, 0x22, 0x33, 0x44));
    EXPECT_EQ(FColor::FromHex(FString(TEXT("fff"))), FColor(0, 0, 0, 255)) << "short forms are refused";
}

TEST(MathColorTest, LinearColourArithmetic)
{
    const FLinearColor A(0.2f, 0.4f, 0.6f, 0.8f);
    EXPECT_TRUE((A + A).Equals(FLinearColor(0.4f, 0.8f, 1.2f, 1.6f)));
    EXPECT_TRUE((A * 0.5f).Equals(FLinearColor(0.1f, 0.2f, 0.3f, 0.4f)));
    EXPECT_TRUE((A / 2.f).Equals(A * 0.5f));
    EXPECT_TRUE((A * FLinearColor(0.f, 1.f, 2.f, 1.f)).Equals(FLinearColor(0.f, 0.4f, 1.2f, 0.8f)));
    // A * 3 is (0.6, 1.2, 1.8, 2.4), so alpha is clamped as well.
    EXPECT_TRUE((A * 3.f).GetClamped().Equals(FLinearColor(0.6f, 1.f, 1.f, 1.f)));
    EXPECT_EQ(A.CopyWithNewOpacity(0.25f), FLinearColor(0.2f, 0.4f, 0.6f, 0.25f));
    EXPECT_EQ(FLinearColor(0.55f, 0.65f, 1.f).A, 1.f) << "alpha defaults to opaque";
    EXPECT_EQ(FLinearColor::Black, FLinearColor(0.f, 0.f, 0.f, 1.f));
    EXPECT_EQ(FLinearColor::Transparent.A, 0.f);
    EXPECT_EQ(FLinearColor::Gray, FLinearColor(0.5f, 0.5f, 0.5f, 1.f));
    EXPECT_FALSE(A.Equals(FLinearColor(0.2f, 0.4f, 0.6f, 0.81f)));
}
