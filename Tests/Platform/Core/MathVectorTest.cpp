/*
 * Exercises the engine's vector maths on doubles: normalising, tolerance checks, products,
 * clamping, and turning directions into rotators and quaternions. Results that involve a division
 * or trigonometry go through Near, which accepts a small error, while results made of small whole
 * numbers are compared exactly with EXPECT_EQ. Where many inputs share one rule they sit in a
 * local table that a single loop runs through. The tests share no state, so they can run in any
 * order.
 */
#include "CoreMinimal.h"

#include <gtest/gtest.h>

namespace
{
    ::testing::AssertionResult Near(const FVector& Got, const FVector& Want, double Tolerance = 1e-9)
    {
        // The tolerance is absolute, not relative to the size of the vectors, so the default of
        // 1e-9 suits values around one. Callers pass a larger value when the expected numbers are
        // rounded, as with the five-digit moon direction below.
        if (Got.Equals(Want, Tolerance))
        {
            return ::testing::AssertionSuccess();
        }
        return ::testing::AssertionFailure()
               << "got " << Got.ToString().ToUtf8() << ", want " << Want.ToString().ToUtf8();
    }
} // namespace

TEST(MathVectorTest, SafeNormalsNeverDivideByNearlyZero)
{
    struct FCase
    {
        FVector In;
        FVector Want;
        const char* What;
    };
    // The limit of 1e-8 applies to the squared length, so the shortest vector that still
    // normalises has a length of 1e-4. The rows with 1e-5 and 1e-4 lie on either side of that
    // edge; comparing the plain length with 1e-8 would wrongly let both through.
    const FCase Cases[] = {
        {FVector(3, 4, 0), FVector(0.6, 0.8, 0), "divided by the length"},
        {FVector(0, 0, -2), FVector(0, 0, -1), "negative axis"},
        {FVector(0, 0, 1), FVector(0, 0, 1), "a unit vector comes back unchanged"},
        {FVector(1e-5, 0, 0), FVector::ZeroVector, "a squared size of 1e-10 is below 1e-8: zero"},
        {FVector(1e-4, 0, 0), FVector(1, 0, 0), "a squared size of exactly 1e-8 still normalises"},
        {FVector::ZeroVector, FVector::ZeroVector, "zero stays zero"},
    };
    for (const FCase& Case : Cases)
    {
        EXPECT_TRUE(Near(Case.In.GetSafeNormal(), Case.Want)) << Case.What;
    }
    // The squared length is 9, which is below 10, so the result is zero even though the vector is
    // three units long.
    EXPECT_TRUE(Near(FVector(3, 0, 0).GetSafeNormal(10.0), FVector::ZeroVector)) << "the tolerance is on the square";
    EXPECT_TRUE(Near(FVector(3, 4, 12).GetSafeNormal2D(), FVector(0.6, 0.8, 0))) << "2D drops Z";
    EXPECT_TRUE(Near(FVector(0, 0, 5).GetSafeNormal2D(), FVector::ZeroVector)) << "vertical has no 2D direction";

    // Unlike GetSafeNormal, which returns zero for such a vector, Normalize works in place. It
    // therefore has to report failure by its return value, and the exact comparison proves that it
    // wrote nothing.
    FVector Tiny(1e-5, 0, 0);
    EXPECT_FALSE(Tiny.Normalize()) << "Normalize refuses what it cannot normalise";
    EXPECT_EQ(Tiny, FVector(1e-5, 0, 0)) << "and leaves the vector alone";
}

TEST(MathVectorTest, NearlyZeroAndEqualsCheckEveryComponent)
{
    EXPECT_TRUE(FVector(0.99e-4, -0.99e-4, 0).IsNearlyZero()) << "within the default tolerance of 1e-4";
    EXPECT_FALSE(FVector(0, 0, 1.1e-4).IsNearlyZero()) << "one component outside is enough";
    EXPECT_FALSE(FVector(1e-9, 0, 0).IsZero());
    // The components differ by 5e-5 at most, inside the default tolerance, while the 0.001 in the
    // next line is outside it.
    EXPECT_TRUE(FVector(1, 2, 3).Equals(FVector(1.00005, 2, 2.99995)));
    EXPECT_FALSE(FVector(1, 2, 3).Equals(FVector(1, 2, 3.001)));
    EXPECT_FALSE(FVector(1, 2, 3) == FVector(1, 2, 3.0000001)) << "operator== is exact";
    // 0.36 + 0.64 is 1 only up to rounding, so IsNormalized has to allow a small error.
    EXPECT_TRUE(FVector(0.6, 0.8, 0).IsNormalized());
    EXPECT_TRUE(FVector(0, std::numeric_limits<double>::quiet_NaN(), 0).ContainsNaN());
}

TEST(MathVectorTest, ProductsFollowTheEngineFrame)
{
    // The operators are easy to mix up: ^ is the cross product, | the dot product and * multiplies
    // component by component. Swapping the operands of ^ flips the sign of the result.
    EXPECT_EQ(FVector::ForwardVector ^ FVector::RightVector, FVector::UpVector) << "X ^ Y = Z";
    EXPECT_EQ(FVector::CrossProduct(FVector::UpVector, FVector::ForwardVector), FVector::RightVector) << "Z ^ X = Y";
    // 1*4 - 2*5 + 3*6 = 12.
    EXPECT_EQ(FVector(1, 2, 3) | FVector(4, -5, 6), 12.0);
    EXPECT_EQ(FVector(1, 2, 3) * FVector(2, 2, 2), FVector(2, 4, 6));
    EXPECT_EQ(2.f * FVector(1, 2, 3), FVector(2, 4, 6));
    EXPECT_TRUE(Near(FVector(3, 6, 9) / 3, FVector(1, 2, 3), 1e-12));
    EXPECT_EQ(FVector(FVector2D(1, 2), 3), FVector(1, 2, 3));
    EXPECT_DOUBLE_EQ(FVector::Dist(FVector(1, 1, 1), FVector(4, 5, 1)), 5.0);
    // The Z values differ by 103, yet the distance stays 5 because only the X and Y differences of
    // 3 and 4 count.
    EXPECT_DOUBLE_EQ(FVector::Dist2D(FVector(1, 1, 100), FVector(4, 5, -3)), 5.0);
    EXPECT_DOUBLE_EQ(FVector(3, 4, 12).Size2D(), 5.0);
    EXPECT_DOUBLE_EQ(FVector(3, 4, 12).Size(), 13.0);
}

TEST(MathVectorTest, ClampingKeepsDirection)
{
    // The length is 50, so each component is scaled by 10/50: 30 becomes 6 and 40 becomes 8.
    EXPECT_TRUE(Near(FVector(30, 40, 0).GetClampedToMaxSize(10), FVector(6, 8, 0), 1e-12));
    EXPECT_TRUE(Near(FVector(3, 4, 0).GetClampedToMaxSize(10), FVector(3, 4, 0))) << "short vectors stay";
    // Plain scaling would give (3e-5, 4e-5, 0), which Near would not accept as zero, so this pins
    // down the special case for a tiny maximum.
    EXPECT_TRUE(Near(FVector(3, 4, 0).GetClampedToMaxSize(5e-5), FVector::ZeroVector)) << "tiny max gives zero";
    // BoundToCube clamps each component to -10..10 on its own, so unlike GetClampedToMaxSize it
    // can change the direction.
    EXPECT_EQ(FVector(-30, 5, 40).BoundToCube(10), FVector(-10, 5, 10));
    EXPECT_EQ(FVector(-3, 5, 4).GetAbs(), FVector(3, 5, 4));
    EXPECT_EQ(FVector(-3, 5, 4).GetMax(), 5.0);
    EXPECT_EQ(FVector(-3, 5, 4).GetMin(), -3.0);
    EXPECT_EQ(FVector(-7, 5, 4).GetAbsMax(), 7.0);
    EXPECT_EQ(FVector(1, 5, 3).ComponentMin(FVector(2, 4, 3)), FVector(1, 4, 3));
    EXPECT_EQ(FVector(1, 5, 3).ComponentMax(FVector(2, 4, 3)), FVector(2, 5, 3));
}

TEST(MathVectorTest, OrientationRotatorPointsXAlongTheVector)
{
    const FVector Moon = FVector(-0.35, -0.8, -0.55).GetSafeNormal();
    EXPECT_TRUE(Near(Moon, FVector(-0.33915, -0.77520, -0.53295), 1e-5));
    // Both spellings of the conversion have to give the same angles, so one loop checks them
    // against the same numbers.
    for (const FRotator& Got : {Moon.ToOrientationRotator(), Moon.Rotation()})
    {
        EXPECT_NEAR(Got.Pitch, -32.205, 1e-3) << "the moon looks down by 32.205 degrees";
        EXPECT_NEAR(Got.Yaw, -113.629, 1e-3) << "the moon faces yaw -113.629";
        EXPECT_EQ(Got.Roll, 0.0);
    }

    struct FCase
    {
        FVector Direction;
        FRotator Want;
    };
    // FRotator takes pitch, yaw and roll in that order, in degrees. The inputs have different
    // lengths on purpose, since only the direction may matter, and straight up must give yaw 0
    // although it has no heading of its own.
    const FCase Cases[] = {
        {FVector(5, 0, 0), FRotator(0, 0, 0)},    {FVector(0, 2, 0), FRotator(0, 90, 0)},
        {FVector(0, -2, 0), FRotator(0, -90, 0)}, {FVector(-1, 0, 0), FRotator(0, 180, 0)},
        {FVector(0, 0, 3), FRotator(90, 0, 0)},   {FVector(1, 1, 0), FRotator(0, 45, 0)},
        {FVector(1, 0, -1), FRotator(-45, 0, 0)},
    };
    for (const FCase& Case : Cases)
    {
        // Three checks tie the forms together: the angles match the table, the quaternion made
        // directly equals the one made from the rotator, and the rotator's forward vector leads
        // back to the normalised input.
        const FRotator Got = Case.Direction.ToOrientationRotator();
        EXPECT_TRUE(Got.Equals(Case.Want, 1e-9))
            << Case.Direction.ToString().ToUtf8() << " gave " << Got.ToString().ToUtf8();
        EXPECT_TRUE(Case.Direction.ToOrientationQuat().Equals(Got.Quaternion(), 1e-12))
            << "the quaternion form agrees for " << Case.Direction.ToString().ToUtf8();
        EXPECT_TRUE(Near(Got.Vector(), Case.Direction.GetSafeNormal(), 1e-12)) << "and points back along it";
    }
}

TEST(MathVectorTest, RotateAngleAxisTurnsLikeTheQuaternion)
{
    EXPECT_TRUE(Near(FVector::ForwardVector.RotateAngleAxis(90, FVector::UpVector), FVector::RightVector, 1e-12))
        << "positive turns about up go from +X to +Y";
    // (1, 2, -2) has length 3, so this is a unit axis off every main axis, where a wrong sign or
    // swapped term would show. RotateAngleAxis takes degrees but FQuat takes radians, hence the
    // conversion.
    const FVector Axis = FVector(1, 2, -2).GetSafeNormal();
    const FVector V(3, -1, 4);
    EXPECT_TRUE(Near(V.RotateAngleAxis(37, Axis), FQuat(Axis, FMath::DegreesToRadians(37.0)).RotateVector(V), 1e-12));
}

TEST(MathVectorTest, Vector2DBasics)
{
    EXPECT_DOUBLE_EQ(FVector2D(3, 4).Size(), 5.0);
    EXPECT_DOUBLE_EQ(FVector2D::Distance(FVector2D(1, 1), FVector2D(4, 5)), 5.0);
    EXPECT_DOUBLE_EQ(FVector2D::DistSquared(FVector2D(1, 1), FVector2D(4, 5)), 25.0);
    EXPECT_DOUBLE_EQ(FVector2D::DotProduct(FVector2D(1, 2), FVector2D(3, -4)), -5.0);
    // In two dimensions ^ yields a single number, here 1*1 - 0*0 = 1.
    EXPECT_DOUBLE_EQ(FVector2D(1, 0) ^ FVector2D(0, 1), 1.0);
    EXPECT_TRUE(FVector2D(3, 4).GetSafeNormal().Equals(FVector2D(0.6, 0.8), 1e-12));
    EXPECT_EQ(FVector2D(1e-5, 0).GetSafeNormal(), FVector2D::ZeroVector) << "too short to normalise";
    EXPECT_TRUE(FVector2D(0.99e-4, 0).IsNearlyZero());
    EXPECT_FALSE(FVector2D(0, 2e-4).IsNearlyZero());
    EXPECT_EQ(FVector2D(1, 2) * 2.0 - FVector2D(1, 1), FVector2D(1, 3));
    EXPECT_EQ(FVector2D(FIntPoint(3, -4)), FVector2D(3, -4));
    EXPECT_EQ(FVector2D(FVector(7, 8, 9)), FVector2D(7, 8));
    EXPECT_EQ(FIntPoint(2, 3) * 2 + FIntPoint(1, 1), FIntPoint(5, 7));
    // An input of 15 lies past the end of 0..10 and is held at 200. An input of 2.5 is a quarter
    // of the way, so it maps to 100 + 0.25 * 100 = 125.
    EXPECT_DOUBLE_EQ(FMath::GetMappedRangeValueClamped(FVector2D(0, 10), FVector2D(100, 200), 15.0), 200.0);
    EXPECT_DOUBLE_EQ(FMath::GetMappedRangeValueClamped(FVector2D(0, 10), FVector2D(100, 200), 2.5), 125.0);
}
