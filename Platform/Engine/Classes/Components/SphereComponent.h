// USphereComponent: a collision sphere of SphereRadius (unscaled, default 32), scaled
// by the smallest absolute axis of the component's world scale so it stays a sphere.
// SphereRadius may be written directly; InitSphereRadius sets it without any update
// (for constructors), SetSphereRadius sets it for a live component. A negative radius
// is logged and taken as 0.
#pragma once

#include "CoreMinimal.h"
#include "Components/ShapeComponent.h"
#include "SphereComponent.generated.h"

UCLASS()
class ENGINE_API USphereComponent : public UShapeComponent
{
    GENERATED_BODY()

public:
    USphereComponent();

    void InitSphereRadius(float InSphereRadius);
    void SetSphereRadius(float InSphereRadius, bool bUpdateOverlaps = true);

    float GetUnscaledSphereRadius() const { return SphereRadius; }
    float GetScaledSphereRadius() const { return SphereRadius * GetShapeScale(); }
    // The smallest absolute axis of the world scale.
    float GetShapeScale() const;

    virtual FCollisionShape GetCollisionShape(float Inflation = 0.0f) const override;
    virtual void GetCollisionGeometry(TArray<FCollisionGeometry>& OutGeometry) const override;

    UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = "Shape")
    float SphereRadius = 32.0f;
};
