/*
 * Checks that rotators, quaternions, matrices and transforms describe the same rotations and agree
 * on axis directions, signs and order of composition. Most tests send the same vectors through two
 * representations and compare the results, so a sign or order changed in one type shows up as a
 * disagreement with another. The sample tables and the Near helpers are shared and constant; each
 * test builds the rest itself, so the order of the tests does not matter. Tolerances carry
 * meaning: 0.0 demands identical values, 1e-12 allows rounding error, and 1e-9 allows for longer
 * chains of conversions.
 */
#include "CoreMinimal.h"

#include <gtest/gtest.h>

namespace
{
    ::testing::AssertionResult Near(const FVector& Got, const FVector& Want, double Tolerance = 1e-9)
    {
        // Returning an AssertionResult instead of a bool lets EXPECT_TRUE print both vectors when
        // the comparison fails.
        if (Got.Equals(Want, Tolerance))
        {
            return ::testing::AssertionSuccess();
        }
        return ::testing::AssertionFailure()
               << "got " << Got.ToString().ToUtf8() << ", want " << Want.ToString().ToUtf8();
    }

    ::testing::AssertionResult Near(const FQuat& Got, const FQuat& Want, double Tolerance = 1e-9)
    {
        // FQuat::Equals accepts q and -q as the same rotation, so this overload cannot tell the
        // two signs apart; a test that cares about the sign must look at a component itself.
        if (Got.Equals(Want, Tolerance))
        {
            return ::testing::AssertionSuccess();
        }
        return ::testing::AssertionFailure()
               << "got " << Got.ToString().ToUtf8() << ", want " << Want.ToString().ToUtf8();
    }

    FQuat AxisAngleDeg(const FVector& Axis, double Degrees)
    {
        // The FQuat constructor takes radians. The axis is passed on as it is, and the callers
        // here give it unit vectors.
        return FQuat(Axis, FMath::DegreesToRadians(Degrees));
    }

    // Arguments are pitch, yaw, roll in degrees. The set covers single axes, mixed angles, a pitch
    // of -89 just short of the pole, both poles with and without yaw, half turns, and angles
    // beyond one turn: (5, 400, -370) is the same orientation as (5, 40, -10).
    const FRotator SampleRotators[] = {
        FRotator(0, 0, 0),    FRotator(0, 90, 0),     FRotator(30, 0, 0),      FRotator(0, 0, -90),
        FRotator(10, 20, 30), FRotator(-45, 135, 60), FRotator(80, -170, -20), FRotator(-89, 179, 179),
        FRotator(90, 0, 0),   FRotator(-90, 0, 0),    FRotator(90, 30, 0),     FRotator(-90, -60, 0),
        FRotator(0, 180, 0),  FRotator(0, -180, 180), FRotator(5, 400, -370),
    };

    // The three unit axes together fix a rotation completely; the mixed vector adds a case where
    // all components contribute at once.
    const FVector SampleVectors[] = {FVector(1, 0, 0), FVector(0, 1, 0), FVector(0, 0, 1), FVector(3, -2, 5)};
} // namespace

TEST(MathRotationTest, RotatorDirectionAndAxesMatchTheEngineFrame)
{
    // 450 is a whole turn plus 90, so it must point along +Y just as 90 would.
    for (double Yaw : {0.0, 37.0, -120.0, 180.0, 450.0})
    {
        const FRotator R(0, Yaw, 0);
        const double Rad = FMath::DegreesToRadians(Yaw);
        EXPECT_TRUE(Near(R.Vector(), FVector(FMath::Cos(Rad), FMath::Sin(Rad), 0), 1e-12)) << "forward at yaw " << Yaw;
        EXPECT_TRUE(
            Near(FRotationMatrix(R).GetUnitAxis(EAxis::Y), FVector(-FMath::Sin(Rad), FMath::Cos(Rad), 0), 1e-12))
            << "right at yaw " << Yaw;
    }
    // The forward vector at pitch 30 is (cos 30, 0, sin 30), about (0.866, 0, 0.5).
    EXPECT_TRUE(Near(FRotator(30, 0, 0).Vector(), FVector(FMath::Cos(UE_DOUBLE_PI / 6), 0, 0.5), 1e-12))
        << "positive pitch raises the nose";
    // Roll runs against the axis-angle sense: a quaternion of +90 degrees about +X takes +Y to +Z,
    // while a roll of +90 takes it to -Z. Pitch is likewise opposite to a positive turn about +Y;
    // yaw agrees with +Z.
    EXPECT_TRUE(Near(FRotator(0, 0, 90).RotateVector(FVector(0, 1, 0)), FVector(0, 0, -1), 1e-12))
        << "positive roll turns +Y down";
    // Euler vectors are ordered roll, pitch, yaw, unlike the pitch, yaw, roll of the constructor,
    // so the numbers move places both ways.
    EXPECT_EQ(FRotator(10, 20, 30).Euler(), FVector(30, 10, 20));
    EXPECT_EQ(FRotator::MakeFromEuler(FVector(30, 10, 20)), FRotator(10, 20, 30));
}

TEST(MathRotationTest, RotatorNormalisingAndComparing)
{
    // Normalising brings each axis into (-180, 180]: 190 - 360 = -170, -190 + 360 = 170 and 540 -
    // 360 = 180. Clamp and GetDenormalized use [0, 360) instead, so -10 becomes 350 and 725
    // becomes 5.
    EXPECT_EQ(FRotator(190, -190, 540).GetNormalized(), FRotator(-170, 170, 180));
    EXPECT_EQ(FRotator(-10, 360, 725).Clamp(), FRotator(350, 0, 5));
    EXPECT_EQ(FRotator(-10, 360, 725).GetDenormalized(), FRotator(350, 0, 5));
    EXPECT_TRUE(FRotator(0, 360, -720).IsNearlyZero()) << "whole turns are zero";
    EXPECT_TRUE(FRotator(0, 360, 0).IsZero());
    EXPECT_TRUE(FRotator(0, 359.99995, 0).Equals(FRotator(0, 0, 0))) << "Equals compares across the seam";
    EXPECT_FALSE(FRotator(0, 360, 0) == FRotator(0, 0, 0)) << "operator== is exact";
    EXPECT_EQ(FRotator(1, 2, 3) + FRotator(1, 1, 1), FRotator(2, 3, 4));
    EXPECT_EQ(FRotator(1, 2, 3) * 2.f, FRotator(2, 4, 6));
    // The raw difference of -340 degrees wraps to +20, and half of that added to 170 gives 180.
    // Blending the raw numbers would give 0, the opposite direction.
    EXPECT_TRUE(FMath::Lerp(FRotator(0, 170, 0), FRotator(0, -170, 0), 0.5).Equals(FRotator(0, 180, 0)))
        << "rotators lerp the short way round";
}

TEST(MathRotationTest, QuaternionProductAppliesTheRightOperandFirst)
{
    const FQuat AboutZ = AxisAngleDeg(FVector::UpVector, 90);
    const FQuat AboutX = AxisAngleDeg(FVector::ForwardVector, 90);
    // In a quaternion product the right operand acts first, the reverse of the order FTransform
    // uses further down.
    const FQuat Both = AboutZ * AboutX;
    for (const FVector& V : SampleVectors)
    {
        EXPECT_TRUE(Near(Both.RotateVector(V), AboutZ.RotateVector(AboutX.RotateVector(V)), 1e-12));
        EXPECT_TRUE(Near(Both * V, Both.RotateVector(V), 0.0)) << "operator*(FVector) rotates";
    }
    EXPECT_TRUE(Near(Both.RotateVector(FVector(0, 0, 1)), FVector(1, 0, 0), 1e-12))
        << "+Z turns to -Y about X first, then to +X about Z";
    EXPECT_TRUE(Near(AboutZ.RotateVector(FVector::ForwardVector), FVector::RightVector, 1e-12));
    // Half of 90 degrees is 45, and sin 45 = cos 45 = sqrt(0.5), which fills Z and W.
    EXPECT_TRUE(Near(AboutZ, FQuat(0, 0, FMath::Sqrt(0.5), FMath::Sqrt(0.5)), 1e-12)) << "half-angle axis-angle form";
}

TEST(MathRotationTest, QuaternionAndRotatorRoundTrip)
{
    for (const FRotator& R : SampleRotators)
    {
        const FQuat Q = R.Quaternion();
        EXPECT_NEAR(Q.Size(), 1.0, 1e-12);
        // Different angles can name one orientation, so the result is first judged as a quaternion
        // and by what it does to vectors; the angles themselves are compared only away from the
        // poles.
        const FRotator Back = Q.Rotator();
        EXPECT_TRUE(Near(Back.Quaternion(), Q, 1e-9))
            << R.ToString().ToUtf8() << " came back as " << Back.ToString().ToUtf8();
        for (const FVector& V : SampleVectors)
        {
            EXPECT_TRUE(Near(Back.RotateVector(V), R.RotateVector(V), 1e-9))
                << "same orientation for " << R.ToString().ToUtf8();
        }
        // Equals ignores whole turns, so (5, 400, -370) may come back as (5, 40, -10). At a pitch
        // of +-90, yaw and roll turn about the same line and only their combination is fixed, so
        // the original pair cannot be asked for.
        if (FMath::Abs(R.Pitch) < 89.9)
        {
            EXPECT_TRUE(Back.Equals(R, 1e-9)) << R.ToString().ToUtf8() << " came back as " << Back.ToString().ToUtf8();
        }
        else
        {
            EXPECT_EQ(FMath::Abs(Back.Pitch), 90.0) << "gimbal lock gives exactly +-90 pitch";
        }
        EXPECT_TRUE(FRotator(FQuat(R)).Equals(Back, 0.0)) << "the conversion constructors agree";
    }
}

TEST(MathRotationTest, RotateVectorMatchesTheRotationMatrixAndUnrotateUndoesIt)
{
    for (const FRotator& R : SampleRotators)
    {
        // The matrix serves as the reference for both the rotator and the quaternion. The
        // quaternion comparisons get the wider tolerance of 1e-9.
        const FMatrix M = FRotationMatrix(R);
        const FQuat Q = R.Quaternion();
        for (const FVector& V : SampleVectors)
        {
            const FVector ByMatrix = M.TransformVector(V);
            EXPECT_TRUE(Near(R.RotateVector(V), ByMatrix, 1e-12)) << R.ToString().ToUtf8();
            EXPECT_TRUE(Near(Q.RotateVector(V), ByMatrix, 1e-9)) << R.ToString().ToUtf8();
            EXPECT_TRUE(Near(R.UnrotateVector(R.RotateVector(V)), V, 1e-9));
            EXPECT_TRUE(Near(Q.UnrotateVector(Q.RotateVector(V)), V, 1e-9));
        }
        EXPECT_TRUE(Near(M.ToQuat(), Q, 1e-9)) << "matrix to quaternion for " << R.ToString().ToUtf8();
        EXPECT_TRUE(Near(FQuatRotationMatrix(Q).GetScaledAxis(EAxis::Z), M.GetScaledAxis(EAxis::Z), 1e-9));
        EXPECT_TRUE(M.Rotator().Quaternion().Equals(Q, 1e-9)) << "matrix to rotator for " << R.ToString().ToUtf8();
        EXPECT_TRUE(Near(Q.GetForwardVector(), R.Vector(), 1e-9));
        // Both inverses are applied after the rotation they undo, and the uneven vector (1, 2, 3)
        // would expose an axis left turned or flipped.
        EXPECT_TRUE(Near(Q.Inverse().RotateVector(Q.RotateVector(FVector(1, 2, 3))), FVector(1, 2, 3), 1e-9));
        EXPECT_TRUE(Near(R.GetInverse().RotateVector(R.RotateVector(FVector(1, 2, 3))), FVector(1, 2, 3), 1e-9));
    }
}

TEST(MathRotationTest, MakeFromYZKeepsTheBodyFrame)
{
    // X is not given and has to follow from Y ^ Z: (0, 0, 1) ^ (0, -1, 0) is (1, 0, 0). The frame
    // is therefore a pure roll, and it is -90 because positive roll turns +Y down while here +Y
    // points up.
    const FMatrix M = FRotationMatrix::MakeFromYZ(FVector(0, 0, 1), FVector(0, -1, 0));
    EXPECT_TRUE(Near(M.GetUnitAxis(EAxis::X), FVector(1, 0, 0), 1e-12)) << "X stays along +X";
    EXPECT_TRUE(Near(M.GetUnitAxis(EAxis::Y), FVector(0, 0, 1), 1e-12)) << "Y points up";
    EXPECT_TRUE(Near(M.GetUnitAxis(EAxis::Z), FVector(0, -1, 0), 1e-12)) << "Z points to -Y";
    const FRotator R = M.Rotator();
    EXPECT_NEAR(R.Pitch, 0.0, 1e-12);
    EXPECT_NEAR(R.Yaw, 0.0, 1e-12);
    EXPECT_NEAR(R.Roll, -90.0, 1e-12);
}

TEST(MathRotationTest, TwoAxisBuildersKeepTheFirstAxisAndOrthogonaliseTheSecond)
{
    using FBuilder = FMatrix (*)(const FVector&, const FVector&);
    // First and Second name the matrix axes that Build fills from its first and second argument,
    // so one loop can check all six builders.
    struct FCase
    {
        FBuilder Build;
        EAxis::Type First, Second;
        const char* Name;
    };
    const FCase Cases[] = {
        {&FRotationMatrix::MakeFromXY, EAxis::X, EAxis::Y, "XY"},
        {&FRotationMatrix::MakeFromXZ, EAxis::X, EAxis::Z, "XZ"},
        {&FRotationMatrix::MakeFromYX, EAxis::Y, EAxis::X, "YX"},
        {&FRotationMatrix::MakeFromYZ, EAxis::Y, EAxis::Z, "YZ"},
        {&FRotationMatrix::MakeFromZX, EAxis::Z, EAxis::X, "ZX"},
        {&FRotationMatrix::MakeFromZY, EAxis::Z, EAxis::Y, "ZY"},
    };
    // The dot product of these two is -2 + 3 - 2 = -1, so they are not perpendicular and the
    // builders really have to adjust the second axis.
    const FVector First = FVector(2, 1, -1);
    const FVector Second = FVector(-1, 3, 2);
    for (const FCase& Case : Cases)
    {
        // First * -3.0 is parallel to the first axis and gives no direction for the second. The
        // builder must then choose one itself and still return unit, orthogonal axes.
        for (const FVector& SecondIn : {Second, First * -3.0})
        {
            const FMatrix M = Case.Build(First, SecondIn);
            const FVector A = M.GetScaledAxis(Case.First);
            const FVector B = M.GetScaledAxis(Case.Second);
            EXPECT_TRUE(Near(A, First.GetSafeNormal(), 1e-12)) << Case.Name << ": the first axis is kept";
            EXPECT_NEAR(B.Size(), 1.0, 1e-12) << Case.Name;
            EXPECT_NEAR(A | B, 0.0, 1e-12) << Case.Name << ": the second axis is orthogonal";
            // A determinant of -1 would mean a left-over axis with the wrong sign, which the
            // length and dot product checks above cannot see.
            EXPECT_NEAR(M.RotDeterminant(), 1.0, 1e-12) << Case.Name << ": a proper rotation, no mirror";
            // The formula below works only for the non-parallel input: for the parallel one,
            // nothing is left after the part along A is removed.
            if (SecondIn == Second)
            {
                const FVector Wanted = SecondIn.GetSafeNormal();
                // Taking away the part of Wanted that lies along A and normalising the rest gives
                // the one perpendicular direction in the plane of both inputs, on Wanted's side.
                EXPECT_TRUE(Near(B, (Wanted - A * (A | Wanted)).GetSafeNormal(), 1e-12))
                    << Case.Name << ": the second axis stays in the plane of the two inputs";
            }
        }
    }
    for (FMatrix (*Build)(const FVector&) :
         {&FRotationMatrix::MakeFromX, &FRotationMatrix::MakeFromY, &FRotationMatrix::MakeFromZ})
    {
        // (0, 0, 5) lies along +Z, so for this input up cannot serve as the helper direction for
        // the other axes. Neither input has unit length.
        for (const FVector& Axis : {FVector(1, 2, 3), FVector(0, 0, 5)})
        {
            EXPECT_NEAR(Build(Axis).RotDeterminant(), 1.0, 1e-12) << "one-axis builders make proper rotations";
        }
    }
    EXPECT_TRUE(Near(FRotationMatrix::MakeFromX(FVector(0, 3, 0)).Rotator().Vector(), FVector(0, 1, 0), 1e-12));
    EXPECT_TRUE(FRotationMatrix::MakeFromX(FVector(0, 3, 0)).Rotator().Equals(FRotator(0, 90, 0), 1e-12))
        << "MakeFromX of a level direction has no roll";
}

TEST(MathRotationTest, FindBetweenNormalsGivesTheShortestArc)
{
    struct FCase
    {
        FVector A, B;
        FQuat Want;
        const char* What;
    };
    const double H = FMath::Sqrt(0.5);
    // A turn by angle t has W = cos(t / 2), so 90 degrees gives H and a half turn gives 0. For
    // opposite normals A ^ B is zero and every perpendicular axis would do; the last two rows fix
    // which one is used.
    const FCase Cases[] = {
        {FVector(0, 1, 0), FVector(0, 1, 0), FQuat::Identity, "parallel normals need no turn"},
        {FVector(1, 0, 0), FVector(0, 1, 0), FQuat(0, 0, H, H), "perpendicular: 90 degrees about A ^ B"},
        {FVector(0, 0, 1), FVector(1, 0, 0), FQuat(0, H, 0, H), "Z to X about +Y"},
        {FVector(1, 0, 0), FVector(-1, 0, 0), FQuat(0, 0, 1, 0), "opposite X: half a turn about A ^ Y"},
        {FVector(0, 0, 1), FVector(0, 0, -1), FQuat(0, -1, 0, 0), "opposite Z: half a turn about A ^ -X"},
    };
    for (const FCase& Case : Cases)
    {
        const FQuat Q = FQuat::FindBetweenNormals(Case.A, Case.B);
        EXPECT_TRUE(Near(Q, Case.Want, 1e-12)) << Case.What;
        EXPECT_TRUE(Near(Q.RotateVector(Case.A), Case.B, 1e-12)) << Case.What << ": A is turned onto B";
    }
    const FVector A = FVector(1, 2, 3).GetSafeNormal();
    const FVector B = FVector(-2, 0.5, 1).GetSafeNormal();
    EXPECT_TRUE(Near(FQuat::FindBetweenNormals(A, B).RotateVector(A), B, 1e-12));
    // Turning A onto B is possible with larger angles about other axes; the shortest arc is
    // exactly the angle between them, acos(A | B).
    EXPECT_NEAR(FQuat::FindBetweenNormals(A, B).GetAngle(), FMath::Acos(A | B), 1e-12) << "no more turn than needed";
    EXPECT_TRUE(Near(FQuat::FindBetweenVectors(A * 5.0, B * 0.2), FQuat::FindBetweenNormals(A, B), 1e-12))
        << "lengths do not matter for FindBetweenVectors";
}

TEST(MathRotationTest, SlerpFollowsTheArcAndFallsBackToLinear)
{
    const FQuat A = FQuat::Identity;
    const FQuat B = AxisAngleDeg(FVector::UpVector, 90);
    EXPECT_TRUE(Near(FQuat::Slerp_NotNormalized(A, B, 0.0), A, 1e-12));
    EXPECT_TRUE(Near(FQuat::Slerp_NotNormalized(A, B, 1.0), B, 1e-12));
    EXPECT_TRUE(Near(FQuat::Slerp_NotNormalized(A, B, 0.5), AxisAngleDeg(FVector::UpVector, 45), 1e-12))
        << "halfway along the arc";
    // Negating B makes its dot product with A negative. Without a sign change the blend would run
    // the long way, so Slerp has to flip one side first.
    const FQuat Mid = FQuat::Slerp_NotNormalized(A, B * -1.0, 0.5);
    EXPECT_TRUE(Near(Mid, AxisAngleDeg(FVector::UpVector, 45), 1e-12)) << "-B is the same rotation: same short path";
    // Near accepts either sign of a quaternion, so the sign of the blend needs this check of its
    // own.
    EXPECT_EQ(Mid.W > 0.0, true) << "the blend stays on A's side";

    // With an angle of only 0.01 radians the two quaternions are almost equal. Their average is a
    // chord midpoint of length cos(0.0025), about 0.999997, which is why the unnormalised result
    // falls just short of 1.
    const FQuat Close = FQuat(FVector::UpVector, 0.01);
    const FQuat Linear = FQuat::Slerp_NotNormalized(A, Close, 0.5);
    EXPECT_TRUE(Near(Linear, (A + Close) * 0.5, 1e-15)) << "nearly parallel quaternions blend linearly";
    EXPECT_LT(Linear.Size(), 1.0) << "without normalising";
    EXPECT_NEAR(FQuat::Slerp(A, Close, 0.5).Size(), 1.0, 1e-15) << "Slerp normalises";
}

TEST(MathRotationTest, QuaternionMiscellany)
{
    const FQuat Q = FRotator(10, 20, 30).Quaternion();
    EXPECT_TRUE(Q.Equals(Q * -1.0)) << "q and -q are the same rotation";
    EXPECT_FALSE(Q == Q * -1.0);
    EXPECT_TRUE(Near(Q * Q.Inverse(), FQuat::Identity, 1e-12));

    FVector Axis;
    double Angle = 0.0;
    // The axis and angle come back through the reference arguments, with the angle in radians.
    AxisAngleDeg(FVector(0, -1, 0), 60).ToAxisAndAngle(Axis, Angle);
    EXPECT_TRUE(Near(Axis, FVector(0, -1, 0), 1e-12));
    EXPECT_NEAR(Angle, FMath::DegreesToRadians(60.0), 1e-12);
    EXPECT_EQ(FQuat::Identity.GetRotationAxis(), FVector::XAxisVector) << "no rotation reports +X as its axis";
    EXPECT_NEAR(FQuat::Identity.AngularDistance(AxisAngleDeg(FVector::UpVector, 50)), FMath::DegreesToRadians(50.0),
                1e-9);

    // A zero quaternion has no direction to scale to unit length, so normalising it has to fall
    // back to a fixed value.
    FQuat Zero(0, 0, 0, 0);
    Zero.Normalize();
    EXPECT_EQ(Zero, FQuat::Identity) << "a zero quaternion normalises to the identity";
    EXPECT_TRUE(Near(FQuat(0, 0, 2, 2).GetNormalized(), FQuat(0, 0, FMath::Sqrt(0.5), FMath::Sqrt(0.5)), 1e-12));
    EXPECT_TRUE(Near(FQuat::MakeFromEuler(FVector(30, 10, 20)), FRotator(10, 20, 30).Quaternion(), 1e-12));
    EXPECT_TRUE(Near(AxisAngleDeg(FVector::UpVector, 90).GetRightVector(), FVector(-1, 0, 0), 1e-12));
}

TEST(MathRotationTest, MatrixInverseDeterminantAndTransforms)
{
    // Matrix products apply the left factor first, so points are scaled, then rotated, then moved.
    // That order keeps the scale out of the translation and in the row lengths, which is why
    // GetScaleVector and GetOrigin return the inputs below.
    const FMatrix M =
        FScaleMatrix(FVector(2, 3, 4)) * FRotationTranslationMatrix(FRotator(10, 20, 30), FVector(5, -6, 7));
    EXPECT_NEAR(M.Determinant(), 24.0, 1e-9) << "rotation keeps volume, scale multiplies it";
    EXPECT_TRUE((M * M.Inverse()).Equals(FMatrix::Identity, 1e-12));
    const FVector P(1, 2, 3);
    EXPECT_TRUE(Near(M.InverseTransformPosition(M.TransformPosition(P)), P, 1e-12));
    EXPECT_TRUE(Near(FTranslationMatrix(FVector(1, 2, 3)).TransformPosition(P), FVector(2, 4, 6), 0.0));
    EXPECT_TRUE(Near(FTranslationMatrix(FVector(1, 2, 3)).TransformVector(P), P, 0.0)) << "vectors ignore translation";
    EXPECT_TRUE(Near(M.GetScaleVector(), FVector(2, 3, 4), 1e-12));
    EXPECT_TRUE(Near(M.GetOrigin(), FVector(5, -6, 7), 0.0));
    EXPECT_EQ(M.GetTransposed().M[1][0], M.M[0][1]);
    // All three axes are zero and only the translation is set. This case gives the zero matrix,
    // not the identity.
    EXPECT_EQ(FMatrix(FVector::ZeroVector, FVector::ZeroVector, FVector::ZeroVector, FVector(1, 2, 3)).Inverse(),
              FMatrix(ForceInit))
        << "a zero-scale matrix inverts to zero, which scales away what it is applied to";
}

TEST(MathRotationTest, TransformCompositionAppliesTheLeftOperandFirst)
{
    const FTransform Move(FVector(10, 0, 0));
    const FTransform Turn(FRotator(0, 90, 0));
    // The origin moves to (10, 0, 0) and the yaw of 90 takes that to (0, 10, 0). In the other
    // order the turn leaves the origin in place, so only the move shows.
    EXPECT_TRUE(Near((Move * Turn).TransformPosition(FVector::ZeroVector), FVector(0, 10, 0), 1e-12))
        << "moved along X first, then turned onto +Y";
    EXPECT_TRUE(Near((Turn * Move).TransformPosition(FVector::ZeroVector), FVector(10, 0, 0), 1e-12));

    // Each scale is uniform on purpose of the identities below: combining uneven scale with
    // rotation can produce shear, which one rotation, one translation and one scale vector cannot
    // hold.
    const FTransform Transforms[] = {
        FTransform(FRotator(10, 20, 30), FVector(1, 2, 3), FVector(2, 2, 2)),
        FTransform(FRotator(-40, 100, 5), FVector(-5, 0, 8), FVector(1.5, 1.5, 1.5)),
        FTransform(FQuat::Identity, FVector(0, 0, 3), FVector(0.5, 0.5, 0.5)),
    };
    const FVector P(3, -1, 2);
    for (const FTransform& A : Transforms)
    {
        for (const FTransform& B : Transforms)
        {
            const FTransform AB = A * B;
            EXPECT_TRUE(Near(AB.TransformPosition(P), B.TransformPosition(A.TransformPosition(P)), 1e-9));
            FTransform Static;
            FTransform::Multiply(&Static, &A, &B);
            EXPECT_TRUE(Static.Equals(AB, 0.0)) << "Multiply and operator* agree";
            EXPECT_TRUE(A.GetRelativeTransform(B).Equals(A * B.Inverse(), 1e-9)) << "relative is A * inverse(B)";
            EXPECT_TRUE((A.GetRelativeTransform(B) * B).Equals(A, 1e-9)) << "relative then parent gives back the child";
        }
        EXPECT_TRUE(Near(A.Inverse().TransformPosition(A.TransformPosition(P)), P, 1e-9));
        EXPECT_TRUE(Near(A.InverseTransformPosition(A.TransformPosition(P)), P, 1e-9));
        EXPECT_TRUE(Near(A.ToMatrixWithScale().TransformPosition(P), A.TransformPosition(P), 1e-9));
        EXPECT_TRUE(FTransform(A.ToMatrixWithScale()).Equals(A, 1e-9)) << "matrix round trip";
        EXPECT_TRUE((A * A.Inverse()).Equals(FTransform::Identity, 1e-9));
    }
    // The left operand is also the destination, so a product that stored its new rotation or scale
    // too early would compute the translation from changed values.
    FTransform InPlace = Move;
    InPlace *= Turn;
    EXPECT_TRUE(InPlace.Equals(Move * Turn, 0.0)) << "*= reads both operands before writing";
}

TEST(MathRotationTest, TransformScaleAxesAndMirrors)
{
    const FTransform T(FRotator(0, 90, 0), FVector(1, 2, 3), FVector(2, 3, 4));
    const FVector P(1, 1, 1);
    // (1, 1, 1) scales to (2, 3, 4), the yaw of 90 turns it to (-3, 2, 4), and adding (1, 2, 3)
    // gives (-2, 4, 7). The variants below leave out the scale or the translation.
    EXPECT_TRUE(Near(T.TransformPosition(P), FVector(-2, 4, 7), 1e-12)) << "scale, then rotate, then translate";
    EXPECT_TRUE(Near(T.TransformPositionNoScale(P), FVector(0, 3, 4), 1e-12));
    EXPECT_TRUE(Near(T.TransformVector(P), FVector(-3, 2, 4), 1e-12));
    EXPECT_TRUE(Near(T.InverseTransformPosition(T.TransformPosition(P)), P, 1e-12)) << "exact even for uneven scale";
    EXPECT_TRUE(Near(T.InverseTransformVector(T.TransformVector(P)), P, 1e-12));
    EXPECT_TRUE(Near(T.GetScaledAxis(EAxis::X), FVector(0, 2, 0), 1e-12));
    EXPECT_TRUE(Near(T.GetUnitAxis(EAxis::Y), FVector(-1, 0, 0), 1e-12));
    EXPECT_TRUE(Near(T.GetLocation(), FVector(1, 2, 3), 0.0));
    EXPECT_TRUE(T.Rotator().Equals(FRotator(0, 90, 0), 1e-9));
    EXPECT_TRUE(T.IsValid());
    EXPECT_TRUE(Near(FTransform::GetSafeScaleReciprocal(FVector(0, 2, -4)), FVector(0, 0.5, -0.25), 0.0))
        << "zero scale inverts to zero, not infinity";

    // Y is flattened to 0 and cannot be recovered, so the inverse returns 0 for it while X and Z
    // come back unchanged.
    const FTransform Flat(FQuat::Identity, FVector::ZeroVector, FVector(1, 0, 1));
    EXPECT_TRUE(Near(Flat.InverseTransformPosition(FVector(1, 2, 3)), FVector(1, 0, 3), 0.0));

    // Mirror takes (1, 2, 3) to (0, 2, 3), and Turn takes that to (-2, 0, 8). The composed
    // transform must carry the negative scale through to match.
    const FTransform Mirror(FQuat::Identity, FVector(1, 0, 0), FVector(-1, 1, 1));
    const FTransform Turn(FRotator(0, 90, 0), FVector(0, 0, 5));
    for (const FVector& Point : {FVector(1, 2, 3), FVector(-4, 0.5, 2)})
    {
        EXPECT_TRUE(Near((Mirror * Turn).TransformPosition(Point),
                         Turn.TransformPosition(Mirror.TransformPosition(Point)), 1e-9))
            << "a mirrored transform composes like any other";
    }
    // A quaternion cannot express a reflection, so the minus sign has to end up in the scale, here
    // on X.
    const FTransform FromMirrorMatrix(FScaleMatrix(FVector(-2, 1, 1)));
    EXPECT_TRUE(Near(FromMirrorMatrix.TransformPosition(P), FVector(-2, 1, 1), 1e-12)) << "a mirroring matrix survives";
    EXPECT_LT(FromMirrorMatrix.GetScale3D().X, 0.0);
}
