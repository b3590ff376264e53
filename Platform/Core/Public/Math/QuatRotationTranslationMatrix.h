// FQuatRotationTranslationMatrix and FQuatRotationMatrix: the matrix of a normalised
// quaternion's rotation, optionally followed by a move to an origin. Normalising the
// quaternion is the caller's job.
#pragma once

#include "Math/Matrix.h"

// Builds the matrix straight from doubled products of the quaternion's components, without
// trigonometry, and puts the origin in the last row, which suits row vectors multiplied from the
// left.
class FQuatRotationTranslationMatrix : public FMatrix
{
public:
    FQuatRotationTranslationMatrix(const FQuat& Q, const FVector& Origin)
    {
        const double X2 = Q.X + Q.X;
        const double Y2 = Q.Y + Q.Y;
        const double Z2 = Q.Z + Q.Z;
        const double XX = Q.X * X2;
        const double XY = Q.X * Y2;
        const double XZ = Q.X * Z2;
        const double YY = Q.Y * Y2;
        const double YZ = Q.Y * Z2;
        const double ZZ = Q.Z * Z2;
        const double WX = Q.W * X2;
        const double WY = Q.W * Y2;
        const double WZ = Q.W * Z2;

        // Rows 0 to 2 are the rotated X, Y and Z axes. A quarter turn about +Z has Z = W = 0.7071,
        // so ZZ and WZ are both 1 and row 0 becomes (0, 1, 0). The "1.0 -" diagonal holds only for
        // a unit quaternion.
        M[0][0] = 1.0 - (YY + ZZ);
        M[0][1] = XY + WZ;
        M[0][2] = XZ - WY;
        M[0][3] = 0.0;

        M[1][0] = XY - WZ;
        M[1][1] = 1.0 - (XX + ZZ);
        M[1][2] = YZ + WX;
        M[1][3] = 0.0;

        M[2][0] = XZ + WY;
        M[2][1] = YZ - WX;
        M[2][2] = 1.0 - (XX + YY);
        M[2][3] = 0.0;

        M[3][0] = Origin.X;
        M[3][1] = Origin.Y;
        M[3][2] = Origin.Z;
        M[3][3] = 1.0;
    }

    static FMatrix Make(const FQuat& Q, const FVector& Origin) { return FQuatRotationTranslationMatrix(Q, Origin); }
};

class FQuatRotationMatrix : public FQuatRotationTranslationMatrix
{
public:
    explicit FQuatRotationMatrix(const FQuat& Q) : FQuatRotationTranslationMatrix(Q, FVector::ZeroVector) {}

    static FMatrix Make(const FQuat& Q) { return FQuatRotationMatrix(Q); }
};
