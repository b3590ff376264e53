// FTranslationMatrix: moves by Delta; no rotation, no scale.
#pragma once

#include "Math/Matrix.h"

// Hands FMatrix an identity whose fourth vector starts with Delta and ends in 1; Make returns that
// matrix as a plain FMatrix.
class FTranslationMatrix : public FMatrix
{
public:
    explicit FTranslationMatrix(const FVector& Delta)
        : FMatrix(FVector4(1.0, 0.0, 0.0, 0.0), FVector4(0.0, 1.0, 0.0, 0.0), FVector4(0.0, 0.0, 1.0, 0.0),
                  FVector4(Delta.X, Delta.Y, Delta.Z, 1.0))
    {
    }

    static FMatrix Make(const FVector& Delta) { return FTranslationMatrix(Delta); }
};
