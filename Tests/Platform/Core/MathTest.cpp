/*
 * Checks the scalar helpers of FMath together with the angle functions of FRotator: interpolation,
 * rounding, result types, angle wrapping, noise, random ranges and the answers to bad input. Most
 * tests walk a table of inputs and expected values whose text names the rule that broke. Random
 * mapping is tested through functions that take the raw number, which keeps it independent of the
 * platform's rand(). The bad-input test listens to the global log through a local capture object,
 * since both the returned value and the message are part of the behaviour.
 */
#include "CoreMinimal.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <type_traits>

namespace
{
    // Hears the global log for as long as it lives: the constructor registers it with GLog and the
    // destructor takes it out again before Lines is destroyed. The unnamed namespace keeps it
    // separate from the class of the same name in LogCapture.h.
    class FLogCapture : public FOutputDevice
    {
    public:
        FLogCapture() { GLog->AddOutputDevice(this); }
        ~FLogCapture() override { GLog->RemoveOutputDevice(this); }
        void Serialize(const TCHAR* Message, ELogVerbosity::Type Verbosity, const FName& Category) override
        {
            Lines.Add(FString(Message));
        }
        bool Saw(const TCHAR* Fragment) const
        {
            for (const FString& Line : Lines)
            {
                // Stristr ignores case, so a fragment matches however the message is capitalised.
                if (FCString::Stristr(*Line, Fragment))
                {
                    return true;
                }
            }
            return false;
        }
        TArray<FString> Lines;
    };
} // namespace

TEST(MathTest, FInterpToFollowsTheEngineRule)
{
    struct FCase
    {
        float Current, Target, DeltaTime, Speed, Want;
        const char* What;
    };
    // The first row moves by 0.1 * 3 = 0.3 of the distance of 50, giving 35 + 15 = 50. In the
    // snapping row the distance is 0.00005, whose square of 2.5e-9 lies below 1e-8.
    const FCase Cases[] = {
        {35.f, 85.f, 0.1f, 3.f, 50.f, "moves by clamp(dt * speed) of the distance"},
        {35.f, 85.f, 0.5f, 3.f, 85.f, "dt * speed above 1 lands exactly on the target"},
        {35.f, 85.f, 0.1f, 0.f, 85.f, "a speed of 0 jumps to the target"},
        {35.f, 85.f, 0.1f, -2.f, 85.f, "a negative speed jumps to the target"},
        {85.f, 85.00005f, 0.1f, 3.f, 85.00005f, "a squared distance below 1e-8 snaps to the target"},
        {35.f, 85.f, 0.f, 3.f, 35.f, "no time passed leaves the value"},
        {85.f, 35.f, 0.1f, 3.f, 70.f, "works downwards as well"},
    };
    for (const FCase& Case : Cases)
    {
        EXPECT_FLOAT_EQ(FMath::FInterpTo(Case.Current, Case.Target, Case.DeltaTime, Case.Speed), Case.Want)
            << Case.What;
    }
    static_assert(std::is_same_v<decltype(FMath::FInterpTo(1.f, 2.f, 0.1f, 3.f)), float>,
                  "all-float arguments keep single precision");
    EXPECT_FLOAT_EQ(FMath::FInterpConstantTo(0.f, 10.f, 0.5f, 4.f), 2.f) << "constant speed moves speed * dt";
    // The step would be 4 * 0.5 = 2, but only 1 remains, so the move stops at the target.
    EXPECT_FLOAT_EQ(FMath::FInterpConstantTo(0.f, 1.f, 0.5f, 4.f), 1.f) << "constant speed never overshoots";
}

TEST(MathTest, RInterpToTakesTheShortWayAndHandlesItsEdgeCases)
{
    struct FCase
    {
        FRotator Current, Target;
        float DeltaTime, Speed;
        FRotator Want;
        const char* What;
    };
    // From 170 to -170 the short way is +20 degrees; 0.8 of it is 16, and 186 normalises to -174.
    // The second row fixes the order of the checks: zero time must be tested before zero speed, or
    // the value would jump.
    const FCase Cases[] = {
        {FRotator(0, 10, 0), FRotator(0, 50, 0), 0.f, 8.f, FRotator(0, 10, 0), "no time passed keeps Current"},
        {FRotator(0, 10, 0), FRotator(0, 50, 0), 0.f, 0.f, FRotator(0, 10, 0), "zero dt wins over a zero speed"},
        {FRotator(5, 10, 0), FRotator(5, 10, 0), 0.1f, 8.f, FRotator(5, 10, 0), "equal rotators stay"},
        {FRotator(0, 10, 0), FRotator(0, 50, 0), 0.1f, 0.f, FRotator(0, 50, 0), "zero speed jumps to Target"},
        {FRotator(0, 0, 0), FRotator(0, 360, 0), 0.1f, 8.f, FRotator(0, 360, 0),
         "a full turn is no turn: Target is returned as given"},
        {FRotator(0, 170, 0), FRotator(0, -170, 0), 0.1f, 8.f, FRotator(0, -174, 0),
         "170 to -170 goes through 180, not back through 0"},
        {FRotator(0, 179, 0), FRotator(0, -179, 0), 1.f, 8.f, FRotator(0, -179, 0),
         "a clamped full step lands on Target and is normalised"},
        {FRotator(-20, 0, 0), FRotator(20, 90, 0), 0.25f, 2.f, FRotator(0, 45, 0),
         "all axes move by the same fraction"},
    };
    for (const FCase& Case : Cases)
    {
        const FRotator Got = FMath::RInterpTo(Case.Current, Case.Target, Case.DeltaTime, Case.Speed);
        EXPECT_TRUE(Got.Equals(Case.Want, 1e-4)) << Case.What << ": got " << Got.ToString().ToUtf8();
    }
    // Equals treats 0 and 360 as the same angle, so the table cannot show which was returned; only
    // the raw Yaw can.
    EXPECT_EQ(FMath::RInterpTo(FRotator(0, 0, 0), FRotator(0, 360, 0), 0.1f, 8.f).Yaw, 360.0)
        << "the target is not normalised when it is already reached";
}

TEST(MathTest, RoundingFollowsTheEngine)
{
    EXPECT_EQ(FMath::FloorToInt(-1.5f), -2);
    EXPECT_EQ(FMath::CeilToInt(-1.5f), -1);
    EXPECT_EQ(FMath::TruncToInt(-1.7f), -1);
    // Rounding acts as floor(x + 0.5): -1.5 gives floor(-1.0) = -1 and 2.5 gives floor(3.0) = 3.
    EXPECT_EQ(FMath::RoundToInt(-1.5f), -1) << "halves round towards +infinity";
    EXPECT_EQ(FMath::RoundToInt(2.5f), 3);
    EXPECT_FLOAT_EQ(FMath::RoundToFloat(-0.5f), 0.f);
    // Frac is -1.25 - (-2) = 0.75, while Fractional subtracts the truncated value: -1.25 - (-1) =
    // -0.25.
    EXPECT_FLOAT_EQ(FMath::Frac(-1.25f), 0.75f) << "Frac is measured from the floor";
    EXPECT_FLOAT_EQ(FMath::Fractional(-1.25f), -0.25f) << "Fractional keeps the sign";
    EXPECT_DOUBLE_EQ(FMath::FloorToDouble(-0.1), -1.0);
    EXPECT_EQ(FMath::Sign(-3.f), -1.f);
    EXPECT_EQ(FMath::Sign(0), 0);
}

TEST(MathTest, MixedPrecisionArgumentsPromoteToDouble)
{
    // These are checked at compile time: float with double gives double, int with float gives
    // float, and an int alone is computed in double.
    static_assert(std::is_same_v<decltype(FMath::Clamp(0.5f, 0.0, 1.0)), double>);
    static_assert(std::is_same_v<decltype(FMath::Max(1, 2.f)), float>);
    static_assert(std::is_same_v<decltype(FMath::Sqrt(4)), double>);
    static_assert(std::is_same_v<decltype(FMath::DegreesToRadians(90.f)), float>);
    EXPECT_EQ(FMath::Clamp(5, 0.f, 1.0), 1.0);
    EXPECT_EQ(FMath::Min(-1, 0.5), -1.0);
    EXPECT_FLOAT_EQ(FMath::DegreesToRadians(180.f), 3.14159265f);
    EXPECT_DOUBLE_EQ(FMath::RadiansToDegrees(UE_DOUBLE_PI / 2), 90.0);
    // Floats near 1 are about 1e-7 apart, so 1.f + 1e-9f rounds back to 1.f and the two arguments
    // are identical.
    EXPECT_TRUE(FMath::IsNearlyEqual(1.f, 1.f + 1e-9f));
    EXPECT_FALSE(FMath::IsNearlyEqual(1.0, 1.0 + 1e-7)) << "the default tolerance is 1e-8";
}

TEST(MathTest, AnglesUnwindAndClampAroundTheCircle)
{
    struct FCase
    {
        double Got, Want;
        const char* What;
    };
    // The arc from 300 to 20 crosses 0 and is 80 degrees wide. 350 lies inside and is returned as
    // -10; 100 is 80 degrees from the end at 20 but 160 from the end at 300, so it becomes 20.
    const FCase Cases[] = {
        {FMath::UnwindDegrees(540.0), 180.0, "540 unwinds to 180"},
        {FMath::UnwindDegrees(-190.0), 170.0, "-190 unwinds to 170"},
        {FMath::UnwindDegrees(725.0), 5.0, "two turns are removed"},
        {FMath::UnwindRadians(3.0 * UE_DOUBLE_PI / 2.0), -UE_DOUBLE_PI / 2.0, "radians unwind into [-pi, pi]"},
        {FMath::ClampAngle(45.0, -90.0, 90.0), 45.0, "inside the arc stays"},
        {FMath::ClampAngle(190.0, -90.0, 90.0), -90.0, "190 is -170, nearest to the -90 end"},
        {FMath::ClampAngle(350.0, 300.0, 20.0), -10.0, "an arc across 0 keeps 350 as -10"},
        {FMath::ClampAngle(100.0, 300.0, 20.0), 20.0, "outside a wrapping arc clamps to its nearer end"},
        {FRotator::NormalizeAxis(180.0), 180.0, "180 stays 180"},
        {FRotator::NormalizeAxis(-180.0), 180.0, "-180 becomes 180: the range is (-180, 180]"},
        {FRotator::NormalizeAxis(190.0), -170.0, "190 becomes -170"},
        {FRotator::ClampAxis(-10.0), 350.0, "-10 becomes 350"},
        {FRotator::ClampAxis(720.5), 0.5, "whole turns are removed"},
        {FRotator::ClampAxis(360.0), 0.0, "the range is [0, 360)"},
    };
    for (const FCase& Case : Cases)
    {
        EXPECT_NEAR(Case.Got, Case.Want, 1e-9) << Case.What;
    }
}

TEST(MathTest, PerlinNoiseIsBoundedContinuousAndVaried)
{
    float MinSeen = 0.f;
    float MaxSeen = 0.f;
    float Previous = FMath::PerlinNoise1D(-300.f);
    float LargestStep = 0.f;
    for (int32 I = 1; I <= 600000; ++I)
    {
        // X is computed from the index, not summed up, so rounding errors do not build up over
        // 600000 steps. The walk covers -300 to 300 and so crosses the repeat at 256 on both sides
        // of zero.
        const float X = -300.f + float(I) * 0.001f;
        const float Value = FMath::PerlinNoise1D(X);
        // ASSERT stops the test at the first value out of range, instead of reporting up to 600000
        // failures.
        ASSERT_GE(Value, -1.f) << "below -1 at " << X;
        ASSERT_LE(Value, 1.f) << "above 1 at " << X;
        MinSeen = FMath::Min(MinSeen, Value);
        MaxSeen = FMath::Max(MaxSeen, Value);
        LargestStep = FMath::Max(LargestStep, FMath::Abs(Value - Previous));
        Previous = Value;
    }
    EXPECT_LT(LargestStep, 0.01f) << "a step of 0.001 never jumps: the noise is continuous";
    EXPECT_LT(MinSeen, -0.5f) << "the noise reaches well into the negative half";
    EXPECT_GT(MaxSeen, 0.5f) << "the noise reaches well into the positive half";
    for (float Integer : {-7.f, 0.f, 3.f, 255.f, 256.f, 1000.f})
    {
        EXPECT_FLOAT_EQ(FMath::PerlinNoise1D(Integer), 0.f) << "gradient noise is 0 on the lattice, at " << Integer;
    }
    EXPECT_NE(FMath::PerlinNoise1D(0.3f), FMath::PerlinNoise1D(1.3f)) << "neighbouring cells differ";
    // 0.625 and 256.625 are both exact in float, so the fractions are identical and the results
    // can be compared without a tolerance.
    EXPECT_EQ(FMath::PerlinNoise1D(0.625f), FMath::PerlinNoise1D(256.625f)) << "the lattice repeats every 256";
}

TEST(MathTest, RandomIntegersComeFromTheLow24BitsOfRand)
{
    struct FCase
    {
        int32 Raw, Min, Max, Want;
        const char* What;
    };
    // With all 24 bits set the fraction is exactly 1, and 1 * 4 would give 4, so the result has to
    // be held at the maximum of 3. 0x00800000 is just over half of 0x00FFFFFF, and a little over
    // 0.5 * 4 truncates to 2.
    const FCase Cases[] = {
        {0, 0, 3, 0, "rand() yielding 0 gives the minimum"},
        {0x00FFFFFF, 0, 3, 3, "all 24 low bits set gives the maximum, not one past it"},
        {0x7FFFFFFF, 0, 3, 3, "bits above the low 24 are ignored"},
        {0x7F000000, 0, 3, 0, "only high bits set counts as 0"},
        {0x00800000, 0, 3, 2, "the middle of the range"},
        {0x00123456, 5, 5, 5, "a one-value range always gives that value"},
        {0x00FFFFFF, -2, 2, 2, "negative minimum"},
    };
    for (const FCase& Case : Cases)
    {
        EXPECT_EQ(FMath::RandRangeFromRaw(Case.Raw, Case.Min, Case.Max), Case.Want) << Case.What;
    }
    EXPECT_EQ(FMath::FRandFromRaw(0x00FFFFFF), 1.f);
    EXPECT_EQ(FMath::RandHelperFromRaw(0x00FFFFFF, 0), 0) << "an empty range gives 0";

    // RandRange draws exactly one rand() value and maps it like the seam.
    std::srand(1234);
    const int32 FirstRaw = std::rand();
    const int32 SecondRaw = std::rand();
    // Seeding again with the same value replays the sequence, so RandRange should use FirstRaw and
    // the next draw should yield SecondRaw.
    std::srand(1234);
    EXPECT_EQ(FMath::RandRange(0, 3), FMath::RandRangeFromRaw(FirstRaw, 0, 3));
    EXPECT_EQ(FMath::Rand(), SecondRaw) << "RandRange used up exactly one rand() value";
}

TEST(MathTest, BadInputIsLoggedAndAnsweredSafely)
{
    FLogCapture Log;
    EXPECT_EQ(FMath::Fmod(5.0, 0.0), 0.0);
    EXPECT_EQ(FMath::Fmod(5.f, 0.f), 0.f);
    EXPECT_TRUE(Log.Saw(TEXT("Fmod"))) << "Fmod by zero says so in the log";
    EXPECT_DOUBLE_EQ(FMath::Fmod(-7.5, 360.0), -7.5) << "the result keeps the sign of X";

    // Emptying the lines makes sure the next check can only match a message logged after this
    // point.
    Log.Lines.Reset();
    // The second row is twice the first, so the determinant is 0 although no axis is zero. This
    // case yields the identity and a log line, unlike a matrix with zero scale.
    const FMatrix Singular(FVector(1, 0, 0), FVector(2, 0, 0), FVector(0, 0, 1), FVector(0, 0, 0));
    EXPECT_EQ(Singular.Inverse(), FMatrix::Identity);
    EXPECT_TRUE(Log.Saw(TEXT("singular"))) << "inverting a singular matrix is logged";

    Log.Lines.Reset();
    // G is not a hex digit, so the whole text is refused and the result is opaque black.
    EXPECT_EQ(FColor::FromHex(FString(TEXT("#12G456"))), FColor(0, 0, 0, 255));
    EXPECT_TRUE(Log.Saw(TEXT("12G456"))) << "the bad colour text is quoted in the log";
}
