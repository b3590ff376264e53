/*
 * Composes, inverts and converts transforms made of a rotation, a translation and a scale per
 * axis, applied to a point in the order scale, rotate, translate. Multiply and
 * GetRelativeTransform work on the three parts directly, but switch to matrices as soon as either
 * scale has a negative component. ToMatrixWithScale and SetFromMatrix are the two directions of
 * the matrix conversion.
 */
#include "Math/Transform.h"
#include "Math/QuatRotationTranslationMatrix.h"

FVector FTransform::GetScaledAxis(EAxis::Type Axis) const
{
    switch (Axis)
    {
    case EAxis::X:
        return TransformVector(FVector(1.0, 0.0, 0.0));
    case EAxis::Y:
        return TransformVector(FVector(0.0, 1.0, 0.0));
    case EAxis::Z:
        return TransformVector(FVector(0.0, 0.0, 1.0));
    default:
        return FVector::ZeroVector;
    }
}

FVector FTransform::GetUnitAxis(EAxis::Type Axis) const
{
    switch (Axis)
    {
    case EAxis::X:
        return TransformVectorNoScale(FVector(1.0, 0.0, 0.0));
    case EAxis::Y:
        return TransformVectorNoScale(FVector(0.0, 1.0, 0.0));
    case EAxis::Z:
        return TransformVectorNoScale(FVector(0.0, 0.0, 1.0));
    default:
        return FVector::ZeroVector;
    }
}

FTransform FTransform::Inverse() const
{
    const FQuat InvRotation = Rotation.Inverse();
    const FVector InvScale3D = GetSafeScaleReciprocal(Scale3D);
    const FVector InvTranslation = InvRotation * (InvScale3D * -Translation);
    return FTransform(InvRotation, InvTranslation, InvScale3D);
}

void FTransform::ConstructTransformFromMatrixWithDesiredScale(const FMatrix& AMatrix, const FMatrix& BMatrix,
                                                              const FVector& DesiredScale, FTransform& OutTransform)
{
    // The matrix product gets the orientation right; the scale is put back afterwards
    // with its signs, since a matrix cannot tell which axes were mirrored.
    FMatrix M = AMatrix * BMatrix;
    // The quaternion constructor answers the identity for axes that are not of unit length, so the
    // scale must go before the conversion below.
    M.RemoveScaling();
    const FVector SignedScale = DesiredScale.GetSignVector();
    // Negating these axes cancels the mirroring in the product and leaves a rotation. For a
    // desired scale of (-2, 1, 1) the X row is flipped here, and Scale3D carries the -2.
    M.SetAxis(0, M.GetScaledAxis(EAxis::X) * SignedScale.X);
    M.SetAxis(1, M.GetScaledAxis(EAxis::Y) * SignedScale.Y);
    M.SetAxis(2, M.GetScaledAxis(EAxis::Z) * SignedScale.Z);
    FQuat NewRotation(M);
    NewRotation.Normalize();
    OutTransform.Scale3D = DesiredScale;
    OutTransform.Rotation = NewRotation;
    OutTransform.Translation = M.GetOrigin();
}

// A is applied first, then B: with A at (1, 0, 0) and an unrotated B of scale 2 at (5, 0, 0), the
// translation is 2 * 1 + 5 = 7.
void FTransform::Multiply(FTransform* OutTransform, const FTransform* A, const FTransform* B)
{
    check(OutTransform && A && B);
    if (AnyHasNegativeScale(A->Scale3D, B->Scale3D))
    {
        ConstructTransformFromMatrixWithDesiredScale(A->ToMatrixWithScale(), B->ToMatrixWithScale(),
                                                     A->Scale3D * B->Scale3D, *OutTransform);
        return;
    }
    // Read everything first: OutTransform may be A or B.
    const FQuat NewRotation = B->Rotation * A->Rotation;
    const FVector NewScale3D = A->Scale3D * B->Scale3D;
    const FVector NewTranslation = B->Rotation * (B->Scale3D * A->Translation) + B->Translation;
    OutTransform->Rotation = NewRotation;
    OutTransform->Scale3D = NewScale3D;
    OutTransform->Translation = NewTranslation;
}

// Undoes Multiply: the result followed by Other gives this transform again. With this at (7, 0, 0)
// and an unrotated Other of scale 2 at (5, 0, 0), the translation is (7 - 5) * 0.5 = 1.
FTransform FTransform::GetRelativeTransform(const FTransform& Other) const
{
    FTransform Result;
    if (AnyHasNegativeScale(Scale3D, Other.Scale3D))
    {
        const FVector SafeRecipScale3D = GetSafeScaleReciprocal(Other.Scale3D, UE_SMALL_NUMBER);
        ConstructTransformFromMatrixWithDesiredScale(ToMatrixWithScale(), Other.ToMatrixWithScale().Inverse(),
                                                     Scale3D * SafeRecipScale3D, Result);
        return Result;
    }
    // The inverse below is a sound rotation only for a unit quaternion, so the whole answer falls
    // back to the identity.
    if (!Other.Rotation.IsNormalized())
    {
        return Identity;
    }
    const FVector SafeRecipScale3D = GetSafeScaleReciprocal(Other.Scale3D, UE_SMALL_NUMBER);
    const FQuat InverseRotation = Other.Rotation.Inverse();
    Result.Scale3D = Scale3D * SafeRecipScale3D;
    Result.Rotation = InverseRotation * Rotation;
    Result.Translation = (InverseRotation * (Translation - Other.Translation)) * SafeRecipScale3D;
    return Result;
}

FMatrix FTransform::ToMatrixWithScale() const
{
    FMatrix Result = FQuatRotationTranslationMatrix(Rotation, Translation);
    for (int32 Col = 0; Col < 3; ++Col)
    {
        // Scaling whole rows applies the scale before the rotation. Row 3 is left alone, so the
        // translation stays unscaled.
        Result.M[0][Col] *= Scale3D.X;
        Result.M[1][Col] *= Scale3D.Y;
        Result.M[2][Col] *= Scale3D.Z;
    }
    return Result;
}

FMatrix FTransform::ToMatrixNoScale() const
{
    return FQuatRotationTranslationMatrix(Rotation, Translation);
}

void FTransform::SetFromMatrix(const FMatrix& InMatrix)
{
    FMatrix M = InMatrix;
    // Returns the axis lengths and leaves unit axes in M, as the quaternion constructor needs.
    // Lengths carry no sign, hence the determinant test on the untouched input.
    Scale3D = M.ExtractScaling();
    // A mirroring matrix: put the mirror on X; any axis gives the same appearance.
    if (InMatrix.Determinant() < 0.0)
    {
        // Scale and axis flip together, so their product is unchanged. For a diagonal of (-2, 3,
        // 4) the lengths are (2, 3, 4) and the determinant is -24; X becomes -2 and the axis (-1,
        // 0, 0) turns into (1, 0, 0). Two mirrored axes give a positive determinant and end up as
        // a half turn in the rotation.
        Scale3D.X *= -1.0;
        M.SetAxis(0, -M.GetScaledAxis(EAxis::X));
    }
    Rotation = FQuat(M);
    Rotation.Normalize();
    Translation = InMatrix.GetOrigin();
}

// The order is translation, then pitch, yaw and roll, then scale, with a bar between the groups.
FString FTransform::ToString() const
{
    const FRotator R = Rotator();
    return FString::Printf(TEXT("%f,%f,%f|%f,%f,%f|%f,%f,%f"), Translation.X, Translation.Y, Translation.Z, R.Pitch,
                           R.Yaw, R.Roll, Scale3D.X, Scale3D.Y, Scale3D.Z);
}

FString FTransform::ToHumanReadableString() const
{
    const FRotator R = Rotator();
    return FString::Printf(TEXT("Rotation: Pitch %f Yaw %f Roll %f\nTranslation: %f %f %f\nScale3D: %f %f %f"), R.Pitch,
                           R.Yaw, R.Roll, Translation.X, Translation.Y, Translation.Z, Scale3D.X, Scale3D.Y, Scale3D.Z);
}
