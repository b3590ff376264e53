// FRotationMatrix: the pure rotation matrix of a rotator, and the builders that make
// a rotation from one or two wanted axes. In the two-axis builders the first axis is
// kept exactly (normalised) and the second is made orthogonal to it; when the two are
// parallel a world axis stands in for the second. The one-axis builders pick the rest
// using world up (or +X when the axis is nearly vertical). Zero-length axes are the
// caller's job: they give a degenerate matrix.
#pragma once

#include "Math/Matrix.h"
#include "Math/RotationTranslationMatrix.h"
#include "Math/QuatRotationTranslationMatrix.h"

class FRotationMatrix : public FRotationTranslationMatrix
{
public:
    explicit FRotationMatrix(const FRotator& Rot) : FRotationTranslationMatrix(Rot, FVector::ZeroVector) {}

    static FMatrix Make(const FRotator& Rot) { return FRotationMatrix(Rot); }
    static FMatrix Make(const FQuat& Rot) { return FQuatRotationMatrix(Rot); }

    static FMatrix MakeFromX(const FVector& XAxis)
    {
        const FVector NewX = XAxis.GetSafeNormal();
        const FVector UpVector = UpFor(NewX);
        const FVector NewY = (UpVector ^ NewX).GetSafeNormal();
        const FVector NewZ = NewX ^ NewY;
        return FMatrix(NewX, NewY, NewZ, FVector::ZeroVector);
    }
    static FMatrix MakeFromY(const FVector& YAxis)
    {
        const FVector NewY = YAxis.GetSafeNormal();
        const FVector UpVector = UpFor(NewY);
        const FVector NewZ = (UpVector ^ NewY).GetSafeNormal();
        const FVector NewX = NewY ^ NewZ;
        return FMatrix(NewX, NewY, NewZ, FVector::ZeroVector);
    }
    static FMatrix MakeFromZ(const FVector& ZAxis)
    {
        const FVector NewZ = ZAxis.GetSafeNormal();
        const FVector UpVector = UpFor(NewZ);
        const FVector NewX = (UpVector ^ NewZ).GetSafeNormal();
        const FVector NewY = NewZ ^ NewX;
        return FMatrix(NewX, NewY, NewZ, FVector::ZeroVector);
    }

    static FMatrix MakeFromXY(const FVector& XAxis, const FVector& YAxis)
    {
        const FVector NewX = XAxis.GetSafeNormal();
        const FVector Norm = SecondAxis(NewX, YAxis);
        const FVector NewZ = (NewX ^ Norm).GetSafeNormal();
        const FVector NewY = NewZ ^ NewX;
        return FMatrix(NewX, NewY, NewZ, FVector::ZeroVector);
    }
    static FMatrix MakeFromXZ(const FVector& XAxis, const FVector& ZAxis)
    {
        const FVector NewX = XAxis.GetSafeNormal();
        const FVector Norm = SecondAxis(NewX, ZAxis);
        const FVector NewY = (Norm ^ NewX).GetSafeNormal();
        const FVector NewZ = NewX ^ NewY;
        return FMatrix(NewX, NewY, NewZ, FVector::ZeroVector);
    }
    static FMatrix MakeFromYX(const FVector& YAxis, const FVector& XAxis)
    {
        const FVector NewY = YAxis.GetSafeNormal();
        const FVector Norm = SecondAxis(NewY, XAxis);
        const FVector NewZ = (Norm ^ NewY).GetSafeNormal();
        const FVector NewX = NewY ^ NewZ;
        return FMatrix(NewX, NewY, NewZ, FVector::ZeroVector);
    }
    static FMatrix MakeFromYZ(const FVector& YAxis, const FVector& ZAxis)
    {
        const FVector NewY = YAxis.GetSafeNormal();
        const FVector Norm = SecondAxis(NewY, ZAxis);
        const FVector NewX = (NewY ^ Norm).GetSafeNormal();
        const FVector NewZ = NewX ^ NewY;
        return FMatrix(NewX, NewY, NewZ, FVector::ZeroVector);
    }
    static FMatrix MakeFromZX(const FVector& ZAxis, const FVector& XAxis)
    {
        const FVector NewZ = ZAxis.GetSafeNormal();
        const FVector Norm = SecondAxis(NewZ, XAxis);
        const FVector NewY = (NewZ ^ Norm).GetSafeNormal();
        const FVector NewX = NewY ^ NewZ;
        return FMatrix(NewX, NewY, NewZ, FVector::ZeroVector);
    }
    static FMatrix MakeFromZY(const FVector& ZAxis, const FVector& YAxis)
    {
        const FVector NewZ = ZAxis.GetSafeNormal();
        const FVector Norm = SecondAxis(NewZ, YAxis);
        const FVector NewX = (Norm ^ NewZ).GetSafeNormal();
        const FVector NewY = NewZ ^ NewX;
        return FMatrix(NewX, NewY, NewZ, FVector::ZeroVector);
    }

private:
    // World up, or +X when the axis itself is (nearly) vertical.
    static FVector UpFor(const FVector& Axis)
    {
        return (FMath::Abs(Axis.Z) < (1.0 - UE_KINDA_SMALL_NUMBER)) ? FVector(0.0, 0.0, 1.0) : FVector(1.0, 0.0, 0.0);
    }
    // The normalised second axis, or a world axis that is not parallel to First.
    static FVector SecondAxis(const FVector& First, const FVector& Second)
    {
        const FVector Norm = Second.GetSafeNormal();
        if (FMath::IsNearlyEqual(FMath::Abs(First | Norm), 1.0))
        {
            return UpFor(First);
        }
        return Norm;
    }
};
