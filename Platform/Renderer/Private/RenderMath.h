// Column-major 4x4 float matrices as OpenGL takes them, and the engine-to-GL view
// conventions: the engine's world is left-handed (X forward, Y right, Z up); a view
// maps right to +x, up to +y and forward to -z, so screen space keeps the engine's
// handedness flipped, and the renderer treats clockwise triangles as front faces.
#pragma once

#include "CoreMinimal.h"

struct FMat4
{
    float M[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    float& At(int32 Row, int32 Col) { return M[Col * 4 + Row]; }
    float At(int32 Row, int32 Col) const { return M[Col * 4 + Row]; }

    FMat4 operator*(const FMat4& Other) const
    {
        FMat4 Result;
        for (int32 Row = 0; Row < 4; ++Row)
        {
            for (int32 Col = 0; Col < 4; ++Col)
            {
                float Sum = 0.0f;
                for (int32 K = 0; K < 4; ++K)
                {
                    Sum += At(Row, K) * Other.At(K, Col);
                }
                Result.At(Row, Col) = Sum;
            }
        }
        return Result;
    }

    // Scale, then rotation, then translation, as the engine's transforms apply them.
    static FMat4 FromTransform(const FTransform& Transform)
    {
        FMat4 Result;
        const FVector Scale = Transform.GetScale3D();
        const FVector X = Transform.GetRotation().RotateVector(FVector(Scale.X, 0.0, 0.0));
        const FVector Y = Transform.GetRotation().RotateVector(FVector(0.0, Scale.Y, 0.0));
        const FVector Z = Transform.GetRotation().RotateVector(FVector(0.0, 0.0, Scale.Z));
        const FVector T = Transform.GetLocation();
        const FVector Cols[4] = {X, Y, Z, T};
        for (int32 Col = 0; Col < 4; ++Col)
        {
            Result.At(0, Col) = static_cast<float>(Cols[Col].X);
            Result.At(1, Col) = static_cast<float>(Cols[Col].Y);
            Result.At(2, Col) = static_cast<float>(Cols[Col].Z);
        }
        return Result;
    }

    // World to view for an eye at Origin with the given axes.
    static FMat4 View(const FVector& Origin, const FVector& Forward, const FVector& Right, const FVector& Up)
    {
        FMat4 Result;
        const FVector Rows[3] = {Right, Up, -Forward};
        for (int32 Row = 0; Row < 3; ++Row)
        {
            Result.At(Row, 0) = static_cast<float>(Rows[Row].X);
            Result.At(Row, 1) = static_cast<float>(Rows[Row].Y);
            Result.At(Row, 2) = static_cast<float>(Rows[Row].Z);
            Result.At(Row, 3) = static_cast<float>(-FVector::DotProduct(Rows[Row], Origin));
        }
        return Result;
    }

    // Perspective from a horizontal field of view (degrees) and width / height.
    static FMat4 Perspective(float HorizontalFOVDegrees, float Aspect, float Near, float Far)
    {
        FMat4 Result;
        const float ScaleX = 1.0f / std::tan(HorizontalFOVDegrees * 0.5f * 3.14159265f / 180.0f);
        Result.At(0, 0) = ScaleX;
        Result.At(1, 1) = ScaleX * Aspect;
        Result.At(2, 2) = (Far + Near) / (Near - Far);
        Result.At(2, 3) = 2.0f * Far * Near / (Near - Far);
        Result.At(3, 2) = -1.0f;
        Result.At(3, 3) = 0.0f;
        return Result;
    }

    static FMat4 Ortho(float HalfWidth, float HalfHeight, float Near, float Far)
    {
        FMat4 Result;
        Result.At(0, 0) = 1.0f / HalfWidth;
        Result.At(1, 1) = 1.0f / HalfHeight;
        Result.At(2, 2) = -2.0f / (Far - Near);
        Result.At(2, 3) = -(Far + Near) / (Far - Near);
        return Result;
    }
};
