/*
 * Converts colours between 8-bit channels and linear floats, and reads hex text. Going to linear
 * uses a table with one entry per byte value, while going back computes the sRGB curve and then
 * rounds or cuts to a byte. In both directions A stays outside the curve and is only scaled.
 * Floats are clamped to 0..1 before they become bytes, so they cannot wrap.
 */
#include "Math/Color.h"
#include "Logging/LogMacros.h"

#include <array>

DEFINE_LOG_CATEGORY_STATIC(LogUnrealMath, Log, All);

namespace
{
    std::array<float, 256> MakeSRGBToLinearTable()
    {
        std::array<float, 256> Table{};
        for (int32 I = 0; I < 256; ++I)
        {
            // Bytes up to 10 (10 / 255 is about 0.039) take the straight part of the curve; 128
            // takes the power and gives about 0.216.
            const double C = double(I) / 255.0;
            Table[size_t(I)] = float(C <= 0.04045 ? C / 12.92 : std::pow((C + 0.055) / 1.055, 2.4));
        }
        return Table;
    }

    const std::array<float, 256>& SRGBToLinearTable()
    {
        static const std::array<float, 256> Table = MakeSRGBToLinearTable();
        return Table;
    }

    int32 HexDigit(TCHAR C)
    {
        if (C >= L'0' && C <= L'9')
        {
            return C - L'0';
        }
        if (C >= L'a' && C <= L'f')
        {
            return 10 + (C - L'a');
        }
        if (C >= L'A' && C <= L'F')
        {
            return 10 + (C - L'A');
        }
        return -1;
    }
} // namespace

FLinearColor::FLinearColor(const FColor& Color)
{
    const std::array<float, 256>& Table = SRGBToLinearTable();
    R = Table[Color.R];
    G = Table[Color.G];
    B = Table[Color.B];
    A = float(Color.A) * (1.f / 255.f);
}

float FLinearColor::SRGBToLinear(float Value)
{
    return Value <= 0.04045f ? Value / 12.92f : FMath::Pow((Value + 0.055f) / 1.055f, 2.4f);
}

float FLinearColor::LinearToSRGB(float Value)
{
    // A negative Value takes the straight branch, so Pow is not given a negative base.
    return Value <= 0.0031308f ? Value * 12.92f : FMath::Pow(Value, 1.0f / 2.4f) * 1.055f - 0.055f;
}

FColor FLinearColor::ToFColor(bool bSRGB) const
{
    float FloatR = FMath::Clamp(R, 0.f, 1.f);
    float FloatG = FMath::Clamp(G, 0.f, 1.f);
    float FloatB = FMath::Clamp(B, 0.f, 1.f);
    const float FloatA = FMath::Clamp(A, 0.f, 1.f);
    if (bSRGB)
    {
        FloatR = LinearToSRGB(FloatR);
        FloatG = LinearToSRGB(FloatG);
        FloatB = LinearToSRGB(FloatB);
    }
    // Scaling by 255.999 and cutting gives 256 nearly equal steps, with 1.0 at 255. Without the
    // curve, 0.5 becomes 127 here but 128 in QuantizeRound.
    return FColor(uint8(FMath::FloorToInt(FloatR * 255.999f)), uint8(FMath::FloorToInt(FloatG * 255.999f)),
                  uint8(FMath::FloorToInt(FloatB * 255.999f)), uint8(FMath::FloorToInt(FloatA * 255.999f)));
}

FColor FLinearColor::ToFColorSRGB() const
{
    const auto Encode = [](float Value)
    { return uint8(FMath::RoundToInt(LinearToSRGB(FMath::Clamp(Value, 0.f, 1.f)) * 255.f)); };
    const float FloatA = FMath::Clamp(A, 0.f, 1.f);
    return FColor(Encode(R), Encode(G), Encode(B), uint8(FMath::RoundToInt(FloatA * 255.f)));
}

FColor FLinearColor::QuantizeRound() const
{
    const auto Quantize = [](float Value) { return uint8(FMath::RoundToInt(FMath::Clamp(Value, 0.f, 1.f) * 255.f)); };
    return FColor(Quantize(R), Quantize(G), Quantize(B), Quantize(A));
}

FColor FColor::FromHex(const FString& HexString)
{
    const int32 Start = (HexString.Len() > 0 && HexString[0] == L'#') ? 1 : 0;
    const int32 Digits = HexString.Len() - Start;
    if (Digits == 6 || Digits == 8)
    {
        uint8 Bytes[4] = {0, 0, 0, 255};
        bool bValid = true;
        for (int32 I = 0; I < Digits / 2 && bValid; ++I)
        {
            const int32 Hi = HexDigit(HexString[Start + 2 * I]);
            const int32 Lo = HexDigit(HexString[Start + 2 * I + 1]);
            bValid = Hi >= 0 && Lo >= 0;
            // For "#FF8000" the pairs give 255, 128 and 0, and the fourth byte keeps its preset
            // 255. A bad digit may put a wrong byte here, but bValid then ends the loop and the
            // array is not used.
            Bytes[I] = uint8(Hi * 16 + Lo);
        }
        if (bValid)
        {
            return FColor(Bytes[0], Bytes[1], Bytes[2], Bytes[3]);
        }
    }
    UE_LOG(LogUnrealMath, Warning, TEXT("FColor::FromHex: '%s' is not RRGGBB or RRGGBBAA; using black"), *HexString);
    return FColor(0, 0, 0, 255);
}
