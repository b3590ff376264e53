// FRotationTranslationMatrix: the matrix that rotates by a rotator (roll, then pitch,
// then yaw) and then moves by an origin. Its rows are the rotator's X, Y and Z axes.
#pragma once

#include "Math/Matrix.h"

class FRotationTranslationMatrix : public FMatrix
{
public:
    FRotationTranslationMatrix(const FRotator& Rot, const FVector& Origin)
    {
        double SP = 0.0;
        double CP = 1.0;
        double SY = 0.0;
        double CY = 1.0;
        double SR = 0.0;
        double CR = 1.0;
        FMath::SinCos(&SP, &CP, FMath::DegreesToRadians(Rot.Pitch));
        FMath::SinCos(&SY, &CY, FMath::DegreesToRadians(Rot.Yaw));
        FMath::SinCos(&SR, &CR, FMath::DegreesToRadians(Rot.Roll));

        M[0][0] = CP * CY;
        M[0][1] = CP * SY;
        M[0][2] = SP;
        M[0][3] = 0.0;

        M[1][0] = SR * SP * CY - CR * SY;
        M[1][1] = SR * SP * SY + CR * CY;
        M[1][2] = -SR * CP;
        M[1][3] = 0.0;

        M[2][0] = -(CR * SP * CY + SR * SY);
        M[2][1] = CY * SR - CR * SP * SY;
        M[2][2] = CR * CP;
        M[2][3] = 0.0;

        M[3][0] = Origin.X;
        M[3][1] = Origin.Y;
        M[3][2] = Origin.Z;
        M[3][3] = 1.0;
    }

    static FMatrix Make(const FRotator& Rot, const FVector& Origin) { return FRotationTranslationMatrix(Rot, Origin); }
};
