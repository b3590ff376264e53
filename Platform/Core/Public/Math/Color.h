// FLinearColor: a colour in linear space as four floats (R, G, B, A; 1 is full
// intensity, values above 1 are allowed for lights). FColor: an 8-bit colour as
// stored in textures and on screen, normally sRGB encoded. FLinearColor(FColor) and
// FromSRGBColor decode with the sRGB curve; ReinterpretAsLinear only divides by 255.
// ToFColor(true) encodes with the sRGB curve; every conversion to FColor clamps to 0..1.
#pragma once

#include "CoreTypes.h"
#include "Containers/UnrealString.h"
#include "Misc/AssertionMacros.h"
#include "Math/MathFwd.h"
#include "Math/UnrealMathUtility.h"
#include "Math/Vector.h"
#include "Math/Vector4.h"

// Stores colours in two forms and converts between them: bytes for storage and display, floats for
// arithmetic. A colour normally enters as FColor, is decoded by the FLinearColor constructor, is
// added, scaled or clamped there, and leaves through ToFColor or one of its rounding variants. The
// float operators do not clamp, so intermediate results may leave 0..1 until the final conversion.
// Alpha takes part in the arithmetic just like the colour channels. Neither type holds anything
// beyond its four channels, so they copy as plain values.
struct FColor
{
    // The default is fully transparent black, alpha 0, while the three-argument constructor gives
    // alpha 255.
    uint8 R = 0;
    uint8 G = 0;
    uint8 B = 0;
    uint8 A = 0;

    // Declared here and defined after the struct, because a constexpr object of this type needs
    // the complete type.
    static const FColor White;
    static const FColor Black;
    static const FColor Transparent;
    static const FColor Red;
    static const FColor Green;
    static const FColor Blue;
    static const FColor Yellow;
    static const FColor Cyan;
    static const FColor Magenta;
    static const FColor Orange;
    static const FColor Purple;
    static const FColor Turquoise;
    static const FColor Silver;
    static const FColor Emerald;

    constexpr FColor() = default;
    constexpr FColor(uint8 InR, uint8 InG, uint8 InB, uint8 InA = 255) : R(InR), G(InG), B(InB), A(InA) {}
    explicit constexpr FColor(EForceInit) {}
    // From 0xAARRGGBB.
    explicit constexpr FColor(uint32 InColor)
        : R(uint8((InColor >> 16) & 0xFF)), G(uint8((InColor >> 8) & 0xFF)), B(uint8(InColor & 0xFF)),
          A(uint8((InColor >> 24) & 0xFF))
    {
    }

    constexpr bool operator==(const FColor& C) const { return R == C.R && G == C.G && B == C.B && A == C.A; }
    constexpr bool operator!=(const FColor& C) const { return !(*this == C); }
    // Saturating add.
    FColor& operator+=(const FColor& C)
    {
        // The sum is made in int32 so that it can pass 255 before being capped: 200 + 100 gives
        // 300 and is stored as 255, where a byte sum would wrap to 44.
        R = uint8(FMath::Min(int32(R) + int32(C.R), 255));
        G = uint8(FMath::Min(int32(G) + int32(C.G), 255));
        B = uint8(FMath::Min(int32(B) + int32(C.B), 255));
        A = uint8(FMath::Min(int32(A) + int32(C.A), 255));
        return *this;
    }

    // Each byte / 255, without sRGB decoding.
    FLinearColor ReinterpretAsLinear() const;
    constexpr FColor WithAlpha(uint8 Alpha) const { return FColor(R, G, B, Alpha); }
    constexpr uint32 ToPackedARGB() const
    {
        // Each byte is widened to uint32 before its shift. The names list the bytes from the
        // highest down: R=0x11, G=0x22, B=0x33, A=0x44 packs to 0x44112233. This is the inverse of
        // the uint32 constructor, so the pair round-trips.
        return (uint32(A) << 24) | (uint32(R) << 16) | (uint32(G) << 8) | uint32(B);
    }
    constexpr uint32 ToPackedABGR() const
    {
        return (uint32(A) << 24) | (uint32(B) << 16) | (uint32(G) << 8) | uint32(R);
    }
    constexpr uint32 ToPackedRGBA() const
    {
        return (uint32(R) << 24) | (uint32(G) << 16) | (uint32(B) << 8) | uint32(A);
    }
    constexpr uint32 ToPackedBGRA() const
    {
        // The same colour as in the ToPackedARGB example gives 0x33221144 here. The uint32
        // constructor does not read this order back.
        return (uint32(B) << 24) | (uint32(G) << 16) | (uint32(R) << 8) | uint32(A);
    }
    constexpr uint32 DWColor() const { return ToPackedARGB(); }
    // "RRGGBBAA".
    FString ToHex() const { return FString::Printf(TEXT("%02X%02X%02X%02X"), R, G, B, A); }
    // Accepts "RRGGBB", "RRGGBBAA" and the same with a leading '#'; anything else logs
    // and gives black.
    static FColor FromHex(const FString& HexString);
    FString ToString() const { return FString::Printf(TEXT("(R=%i,G=%i,B=%i,A=%i)"), R, G, B, A); }
};

// Inline lets each source file that includes this header share one definition of the constant.
inline constexpr FColor FColor::White(255, 255, 255);
inline constexpr FColor FColor::Black(0, 0, 0);
inline constexpr FColor FColor::Transparent(0, 0, 0, 0);
inline constexpr FColor FColor::Red(255, 0, 0);
inline constexpr FColor FColor::Green(0, 255, 0);
inline constexpr FColor FColor::Blue(0, 0, 255);
inline constexpr FColor FColor::Yellow(255, 255, 0);
inline constexpr FColor FColor::Cyan(0, 255, 255);
inline constexpr FColor FColor::Magenta(255, 0, 255);
inline constexpr FColor FColor::Orange(243, 156, 18);
inline constexpr FColor FColor::Purple(169, 7, 228);
inline constexpr FColor FColor::Turquoise(26, 188, 156);
inline constexpr FColor FColor::Silver(189, 195, 199);
inline constexpr FColor FColor::Emerald(46, 204, 113);

struct FLinearColor
{
    // Zero alpha by default, as in FColor; the constructor taking three floats gives alpha 1
    // instead.
    float R = 0.f;
    float G = 0.f;
    float B = 0.f;
    float A = 0.f;

    static const FLinearColor White;
    static const FLinearColor Gray;
    static const FLinearColor Black;
    static const FLinearColor Transparent;
    static const FLinearColor Red;
    static const FLinearColor Green;
    static const FLinearColor Blue;
    static const FLinearColor Yellow;

    constexpr FLinearColor() = default;
    constexpr FLinearColor(float InR, float InG, float InB, float InA = 1.f) : R(InR), G(InG), B(InB), A(InA) {}
    explicit constexpr FLinearColor(EForceInit) {}
    // Decodes the sRGB bytes; alpha is linear (A / 255).
    FLinearColor(const FColor& Color);
    // A vector has no fourth component, so the result is opaque; the FVector4 form takes alpha
    // from W. The components are narrowed from double to float and are not clamped.
    explicit constexpr FLinearColor(const FVector& Vector)
        : R(float(Vector.X)), G(float(Vector.Y)), B(float(Vector.Z)), A(1.f)
    {
    }
    explicit constexpr FLinearColor(const FVector4& Vector)
        : R(float(Vector.X)), G(float(Vector.Y)), B(float(Vector.Z)), A(float(Vector.W))
    {
    }

    // Same result as the converting constructor, which is not explicit: passing an FColor where an
    // FLinearColor is expected also decodes it.
    static FLinearColor FromSRGBColor(const FColor& Color) { return FLinearColor(Color); }
    // Linear (not sRGB) interpretation of 0..1 values packed as bytes.
    static FLinearColor FromLinearRGB(float InR, float InG, float InB, float InA = 1.f)
    {
        return FLinearColor(InR, InG, InB, InA);
    }
    // The sRGB transfer curve for one channel, both ways.
    static float SRGBToLinear(float Value);
    // Meant for colour channels only; alpha stays linear in the conversions in both directions.
    static float LinearToSRGB(float Value);

    // Clamped to 0..1; with bSRGB the colour channels are sRGB encoded. Channels are
    // quantised as floor(value * 255.999).
    FColor ToFColor(bool bSRGB) const;
    // sRGB encoded and rounded to the nearest byte.
    FColor ToFColorSRGB() const;
    // Each channel * 255 rounded, without encoding.
    FColor QuantizeRound() const;

    constexpr FLinearColor operator+(const FLinearColor& C) const
    {
        return FLinearColor(R + C.R, G + C.G, B + C.B, A + C.A);
    }
    constexpr FLinearColor operator-(const FLinearColor& C) const
    {
        return FLinearColor(R - C.R, G - C.G, B - C.B, A - C.A);
    }
    constexpr FLinearColor operator*(const FLinearColor& C) const
    {
        // Alpha is multiplied too, so tinting with a colour of alpha 0.5 also halves the opacity.
        // A tint with alpha 1 leaves it as it was.
        return FLinearColor(R * C.R, G * C.G, B * C.B, A * C.A);
    }
    constexpr FLinearColor operator/(const FLinearColor& C) const
    {
        return FLinearColor(R / C.R, G / C.G, B / C.B, A / C.A);
    }
    constexpr FLinearColor operator*(float Scalar) const
    {
        // Scales alpha with the rest: White * 0.5 has alpha 0.5. Use CopyWithNewOpacity afterwards
        // when only the brightness should change.
        return FLinearColor(R * Scalar, G * Scalar, B * Scalar, A * Scalar);
    }
    constexpr FLinearColor operator/(float Scalar) const
    {
        // One division and four multiplications instead of four divisions; the result can differ
        // from a direct division in the last bit. Scalar must not be zero.
        const float InvScalar = 1.f / Scalar;
        return FLinearColor(R * InvScalar, G * InvScalar, B * InvScalar, A * InvScalar);
    }
    FLinearColor& operator+=(const FLinearColor& C)
    {
        R += C.R;
        G += C.G;
        B += C.B;
        A += C.A;
        return *this;
    }
    FLinearColor& operator-=(const FLinearColor& C)
    {
        R -= C.R;
        G -= C.G;
        B -= C.B;
        A -= C.A;
        return *this;
    }
    FLinearColor& operator*=(const FLinearColor& C)
    {
        R *= C.R;
        G *= C.G;
        B *= C.B;
        A *= C.A;
        return *this;
    }
    FLinearColor& operator*=(float Scalar)
    {
        R *= Scalar;
        G *= Scalar;
        B *= Scalar;
        A *= Scalar;
        return *this;
    }
    FLinearColor& operator/=(float Scalar)
    {
        const float InvScalar = 1.f / Scalar;
        return *this *= InvScalar;
    }
    // Exact comparison, so values that went through arithmetic or a byte conversion are better
    // compared with Equals.
    constexpr bool operator==(const FLinearColor& C) const { return R == C.R && G == C.G && B == C.B && A == C.A; }
    constexpr bool operator!=(const FLinearColor& C) const { return !(*this == C); }
    float& Component(int32 Index)
    {
        // Index 0..3 selects R, G, B, A in that order. The last branch answers A for whatever is
        // not 0, 1 or 2, so the range rests on this check.
        check(Index >= 0 && Index < 4);
        return Index == 0 ? R : (Index == 1 ? G : (Index == 2 ? B : A));
    }
    float Component(int32 Index) const
    {
        check(Index >= 0 && Index < 4);
        return Index == 0 ? R : (Index == 1 ? G : (Index == 2 ? B : A));
    }

    bool Equals(const FLinearColor& C, float Tolerance = UE_KINDA_SMALL_NUMBER) const
    {
        // The comparison is strict: a difference equal to Tolerance fails, and a Tolerance of 0
        // rejects even two identical colours.
        return FMath::Abs(R - C.R) < Tolerance && FMath::Abs(G - C.G) < Tolerance && FMath::Abs(B - C.B) < Tolerance &&
               FMath::Abs(A - C.A) < Tolerance;
    }
    FLinearColor GetClamped(float InMin = 0.f, float InMax = 1.f) const
    {
        // Alpha is held to the same range as the colour channels, so raising InMax for bright
        // lights also lets alpha exceed 1.
        return FLinearColor(FMath::Clamp(R, InMin, InMax), FMath::Clamp(G, InMin, InMax), FMath::Clamp(B, InMin, InMax),
                            FMath::Clamp(A, InMin, InMax));
    }
    constexpr FLinearColor CopyWithNewOpacity(float NewOpacity) const { return FLinearColor(R, G, B, NewOpacity); }
    // Rec. 709 luminance of the linear colour.
    constexpr float GetLuminance() const { return R * 0.2126f + G * 0.7152f + B * 0.0722f; }
    // Alpha counts as well: (0.2, 0.4, 0.1) with alpha 1 answers 1, not 0.4.
    constexpr float GetMax() const { return FMath::Max(FMath::Max(FMath::Max(R, G), B), A); }
    constexpr float GetMin() const { return FMath::Min(FMath::Min(FMath::Min(R, G), B), A); }
    bool IsAlmostBlack() const
    {
        // Squaring drops the sign, so a small negative channel also counts as black. The limit
        // applies to the square, which makes the accepted channel size the square root of
        // UE_DELTA. Alpha is ignored.
        return FMath::Square(R) < UE_DELTA && FMath::Square(G) < UE_DELTA && FMath::Square(B) < UE_DELTA;
    }
    FString ToString() const { return FString::Printf(TEXT("(R=%f,G=%f,B=%f,A=%f)"), R, G, B, A); }
};

inline constexpr FLinearColor FLinearColor::White(1.f, 1.f, 1.f);
// Half intensity in linear space, which is not the middle byte once encoded: ToFColor(true) gives
// about 188 per channel, ToFColor(false) gives 127.
inline constexpr FLinearColor FLinearColor::Gray(0.5f, 0.5f, 0.5f);
inline constexpr FLinearColor FLinearColor::Black(0.f, 0.f, 0.f);
inline constexpr FLinearColor FLinearColor::Transparent(0.f, 0.f, 0.f, 0.f);
inline constexpr FLinearColor FLinearColor::Red(1.f, 0.f, 0.f);
inline constexpr FLinearColor FLinearColor::Green(0.f, 1.f, 0.f);
inline constexpr FLinearColor FLinearColor::Blue(0.f, 0.f, 1.f);
inline constexpr FLinearColor FLinearColor::Yellow(1.f, 1.f, 0.f);

inline constexpr FLinearColor operator*(float Scalar, const FLinearColor& Color)
{
    return Color * Scalar;
}

inline FLinearColor FColor::ReinterpretAsLinear() const
{
    // Defined down here because it builds an FLinearColor, which is only forward declared where
    // FColor is. Byte 128 gives about 0.502, while the sRGB decoding would give about 0.216.
    return FLinearColor(R / 255.f, G / 255.f, B / 255.f, A / 255.f);
}
