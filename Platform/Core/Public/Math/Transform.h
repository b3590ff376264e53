// FTransform: scale, then rotation, then translation, applied to a point in that
// order. A * B is A followed by B: (A * B).TransformPosition(P) equals
// B.TransformPosition(A.TransformPosition(P)), and GetRelativeTransform(Parent) is
// the child-in-parent transform with Child = Relative * Parent. The rotation must stay
// normalised (the setters do not normalise; IsValid tells). Zero scale components
// invert to zero rather than to infinity; negative scale goes through matrices.
#pragma once

#include "CoreTypes.h"
#include "Containers/UnrealString.h"
#include "Math/MathFwd.h"
#include "Math/UnrealMathUtility.h"
#include "Math/Axis.h"
#include "Math/Vector.h"
#include "Math/Rotator.h"
#include "Math/Quat.h"
#include "Math/Matrix.h"

// Keeps rotation, translation and scale as separate members, so points and vectors are moved by
// quaternion arithmetic without building a matrix. The inverse methods undo the same steps in
// reverse order. Both transform products go through Multiply, and the quaternion products wrap
// their argument in a transform first. Matrices enter through SetFromMatrix. Rotation must have
// unit length before the transform and inverse methods are used, since they do not check it.
struct FTransform
{
    static const FTransform Identity;

    constexpr FTransform() = default;
    // The argument is ignored: even ForceInitToZero gives the identity here, whereas FQuat built
    // from it gets W = 0.
    explicit constexpr FTransform(EForceInit) {}
    explicit constexpr FTransform(const FVector& InTranslation) : Translation(InTranslation) {}
    explicit constexpr FTransform(const FQuat& InRotation) : Rotation(InRotation) {}
    explicit FTransform(const FRotator& InRotation) : Rotation(InRotation.Quaternion()) {}
    constexpr FTransform(const FQuat& InRotation, const FVector& InTranslation,
                         const FVector& InScale3D = FVector::OneVector)
        : Rotation(InRotation), Translation(InTranslation), Scale3D(InScale3D)
    {
    }
    FTransform(const FRotator& InRotation, const FVector& InTranslation, const FVector& InScale3D = FVector::OneVector)
        : Rotation(InRotation.Quaternion()), Translation(InTranslation), Scale3D(InScale3D)
    {
    }
    // From a matrix with scale; a mirroring matrix gets a negative X scale.
    explicit FTransform(const FMatrix& InMatrix) { SetFromMatrix(InMatrix); }
    FTransform(const FVector& InX, const FVector& InY, const FVector& InZ, const FVector& InTranslation)
    {
        // The three axes become the matrix rows, and SetFromMatrix then overwrites the default
        // components.
        SetFromMatrix(FMatrix(InX, InY, InZ, InTranslation));
    }

    // Components.

    FVector GetLocation() const { return Translation; }
    void SetLocation(const FVector& Origin) { Translation = Origin; }
    // Returns a reference to the member, so it shows later changes and must not outlive the
    // transform; GetLocation returns a copy.
    const FVector& GetTranslation() const { return Translation; }
    void SetTranslation(const FVector& NewTranslation) { Translation = NewTranslation; }
    void AddToTranslation(const FVector& DeltaTranslation) { Translation += DeltaTranslation; }
    const FQuat& GetRotation() const { return Rotation; }
    void SetRotation(const FQuat& NewRotation) { Rotation = NewRotation; }
    // The delta is applied before the existing rotation, so it turns about the transform's own
    // axes, and Translation stays put. The product with a quaternion applies it afterwards
    // instead.
    void ConcatenateRotation(const FQuat& DeltaRotation) { Rotation = Rotation * DeltaRotation; }
    FRotator Rotator() const { return Rotation.Rotator(); }
    const FVector& GetScale3D() const { return Scale3D; }
    void SetScale3D(const FVector& NewScale3D) { Scale3D = NewScale3D; }
    void MultiplyScale3D(const FVector& Scale3DMultiplier) { Scale3D *= Scale3DMultiplier; }
    // Signs are dropped: a scale of (-3, 1, 2) gives 3 here and 1 from GetMinimumAxisScale.
    double GetMaximumAxisScale() const { return Scale3D.GetAbsMax(); }
    double GetMinimumAxisScale() const { return Scale3D.GetAbsMin(); }
    void SetComponents(const FQuat& InRotation, const FVector& InTranslation, const FVector& InScale3D)
    {
        Rotation = InRotation;
        Translation = InTranslation;
        Scale3D = InScale3D;
    }
    void SetIdentity() { *this = FTransform(); }
    // A quaternion too close to zero to be scaled becomes the identity, so the orientation is lost
    // rather than filled with NaN.
    void NormalizeRotation() { Rotation.Normalize(); }
    bool IsRotationNormalized() const { return Rotation.IsNormalized(); }
    bool ContainsNaN() const { return Translation.ContainsNaN() || Rotation.ContainsNaN() || Scale3D.ContainsNaN(); }
    // Scale is checked only for bad numbers, so a transform with zero scale passes although its
    // points cannot be fully recovered.
    bool IsValid() const { return !ContainsNaN() && Rotation.IsNormalized(); }

    // Transforming points, vectors and rotations.

    FVector TransformPosition(const FVector& V) const { return Rotation.RotateVector(Scale3D * V) + Translation; }
    FVector TransformPositionNoScale(const FVector& V) const { return Rotation.RotateVector(V) + Translation; }
    // Translation is left out because a direction or offset has no position; the scale still
    // changes its length.
    FVector TransformVector(const FVector& V) const { return Rotation.RotateVector(Scale3D * V); }
    FVector TransformVectorNoScale(const FVector& V) const { return Rotation.RotateVector(V); }
    // Q is applied first, then this rotation. Scale plays no part, not even a mirroring one.
    FQuat TransformRotation(const FQuat& Q) const { return Rotation * Q; }
    FVector InverseTransformPosition(const FVector& V) const
    {
        // With scale 2, yaw 90 and translation (10, 0, 0), the point (1, 0, 0) was sent to (10, 2,
        // 0). Removing the translation gives (0, 2, 0), unrotating gives (2, 0, 0) and the
        // reciprocal 0.5 restores (1, 0, 0). An axis with zero scale comes back as 0.
        return Rotation.UnrotateVector(V - Translation) * GetSafeScaleReciprocal(Scale3D);
    }
    FVector InverseTransformPositionNoScale(const FVector& V) const { return Rotation.UnrotateVector(V - Translation); }
    FVector InverseTransformVector(const FVector& V) const
    {
        return Rotation.UnrotateVector(V) * GetSafeScaleReciprocal(Scale3D);
    }
    FVector InverseTransformVectorNoScale(const FVector& V) const { return Rotation.UnrotateVector(V); }
    // Undoes TransformRotation only at unit length, because Inverse is just the conjugate.
    FQuat InverseTransformRotation(const FQuat& Q) const { return Rotation.Inverse() * Q; }

    // The transformed axis (scaled) or its direction (unit).
    FVector GetScaledAxis(EAxis::Type Axis) const;
    FVector GetUnitAxis(EAxis::Type Axis) const;

    // Composition.

    FTransform Inverse() const;
    // This transform expressed in Other's space: *this == Result * Other.
    FTransform GetRelativeTransform(const FTransform& Other) const;
    // OutTransform = A followed by B.
    static void Multiply(FTransform* OutTransform, const FTransform* A, const FTransform* B);
    FTransform operator*(const FTransform& Other) const
    {
        FTransform Output;
        Multiply(&Output, this, &Other);
        return Output;
    }
    FTransform& operator*=(const FTransform& Other)
    {
        // The output is also the first input here, so Multiply has to read what it needs from A
        // before overwriting it.
        Multiply(this, this, &Other);
        return *this;
    }
    // This transform followed by a pure rotation.
    FTransform operator*(const FQuat& Other) const { return *this * FTransform(Other); }
    // The wrapped rotation has zero translation and unit scale. It acts after this transform, so
    // it also swings Translation around the origin, unlike ConcatenateRotation.
    FTransform& operator*=(const FQuat& Other) { return *this *= FTransform(Other); }

    // Matrices.

    FMatrix ToMatrixWithScale() const;
    FMatrix ToMatrixNoScale() const;
    // Inverts the matrix rather than the transform: undoing a non-uniform scale after a rotation
    // can need shear, which a matrix can hold and the three components cannot.
    FMatrix ToInverseMatrixWithScale() const { return ToMatrixWithScale().Inverse(); }
    void SetFromMatrix(const FMatrix& InMatrix);

    // Comparison.

    bool RotationEquals(const FTransform& Other, double Tolerance = UE_KINDA_SMALL_NUMBER) const
    {
        // Accepts q and -q as the same rotation. The tolerance is per quaternion component, not an
        // angle.
        return Rotation.Equals(Other.Rotation, Tolerance);
    }
    bool TranslationEquals(const FTransform& Other, double Tolerance = UE_KINDA_SMALL_NUMBER) const
    {
        return Translation.Equals(Other.Translation, Tolerance);
    }
    bool Scale3DEquals(const FTransform& Other, double Tolerance = UE_KINDA_SMALL_NUMBER) const
    {
        return Scale3D.Equals(Other.Scale3D, Tolerance);
    }
    bool Equals(const FTransform& Other, double Tolerance = UE_KINDA_SMALL_NUMBER) const
    {
        // Compares components, not their effect: scale (-1, -1, 1) without rotation maps points
        // like a half turn about Z with unit scale, yet the two are unequal. One tolerance serves
        // all three parts.
        return RotationEquals(Other, Tolerance) && TranslationEquals(Other, Tolerance) &&
               Scale3DEquals(Other, Tolerance);
    }
    bool EqualsNoScale(const FTransform& Other, double Tolerance = UE_KINDA_SMALL_NUMBER) const
    {
        return RotationEquals(Other, Tolerance) && TranslationEquals(Other, Tolerance);
    }
    static bool AreRotationsEqual(const FTransform& A, const FTransform& B, double Tolerance = UE_KINDA_SMALL_NUMBER)
    {
        return A.RotationEquals(B, Tolerance);
    }

    // 1 / Scale per component, 0 where the component is within Tolerance of zero.
    static FVector GetSafeScaleReciprocal(const FVector& InScale, double Tolerance = UE_SMALL_NUMBER)
    {
        // A scale of (2, 0, -4) gives (0.5, 0, -0.25): the sign survives, and the zero axis
        // collapses instead of producing infinity.
        FVector SafeReciprocalScale;
        SafeReciprocalScale.X = FMath::Abs(InScale.X) <= Tolerance ? 0.0 : 1.0 / InScale.X;
        SafeReciprocalScale.Y = FMath::Abs(InScale.Y) <= Tolerance ? 0.0 : 1.0 / InScale.Y;
        SafeReciprocalScale.Z = FMath::Abs(InScale.Z) <= Tolerance ? 0.0 : 1.0 / InScale.Z;
        return SafeReciprocalScale;
    }

    // "Translation|Rotator|Scale", each as three comma-separated numbers.
    FString ToString() const;
    FString ToHumanReadableString() const;

private:
    static void ConstructTransformFromMatrixWithDesiredScale(const FMatrix& AMatrix, const FMatrix& BMatrix,
                                                             const FVector& DesiredScale, FTransform& OutTransform);
    static bool AnyHasNegativeScale(const FVector& InScale3D, const FVector& InOtherScale3D)
    {
        // One negative component in either scale is enough, even where two of them amount to a
        // plain half turn. Zero does not count.
        return InScale3D.X < 0.0 || InScale3D.Y < 0.0 || InScale3D.Z < 0.0 || InOtherScale3D.X < 0.0 ||
               InOtherScale3D.Y < 0.0 || InOtherScale3D.Z < 0.0;
    }

    // Unit length is the callers' duty, as constructors and setters store quaternions as given.
    FQuat Rotation = FQuat::Identity;
    FVector Translation = FVector::ZeroVector;
    // Applied before the rotation, so it stretches along the transform's own axes.
    FVector Scale3D = FVector::OneVector;
};

// Defined after the struct because a constexpr object needs the complete type; inline lets every
// including source file share one definition.
inline constexpr FTransform FTransform::Identity{};
