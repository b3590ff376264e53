// Forward declarations of the math types, for headers that only pass them around.
// The vector, rotator, quaternion, matrix and transform types hold doubles; colours
// hold floats; FVector3f is the float vector for packed data.
#pragma once

struct FVector;
struct FVector3f;
struct FVector2D;
struct FVector4;
struct FIntPoint;
struct FRotator;
struct FQuat;
struct FMatrix;
struct FTransform;
struct FLinearColor;
struct FColor;
class FRotationMatrix;
class FRotationTranslationMatrix;
class FQuatRotationMatrix;
class FQuatRotationTranslationMatrix;
class FScaleMatrix;
class FTranslationMatrix;

using FVector3d = FVector;
using FVector2d = FVector2D;
using FVector4d = FVector4;
using FRotator3d = FRotator;
using FQuat4d = FQuat;
using FMatrix44d = FMatrix;
using FTransform3d = FTransform;
