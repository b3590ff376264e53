// FScaleMatrix: scales each axis; no rotation, no translation.
#pragma once

#include "Math/Matrix.h"

// Puts the three factors on the diagonal of an otherwise identity matrix; a single number is first
// spread to all three, and a zero factor makes the matrix singular.
class FScaleMatrix : public FMatrix
{
public:
    explicit FScaleMatrix(double Scale) : FScaleMatrix(FVector(Scale)) {}
    explicit FScaleMatrix(const FVector& Scale)
        : FMatrix(FVector4(Scale.X, 0.0, 0.0, 0.0), FVector4(0.0, Scale.Y, 0.0, 0.0), FVector4(0.0, 0.0, Scale.Z, 0.0),
                  FVector4(0.0, 0.0, 0.0, 1.0))
    {
    }

    static FMatrix Make(double Scale) { return FScaleMatrix(Scale); }
    static FMatrix Make(const FVector& Scale) { return FScaleMatrix(Scale); }
};
