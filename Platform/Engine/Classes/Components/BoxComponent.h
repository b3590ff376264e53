// UBoxComponent: a collision box of BoxExtent (half size per local axis, unscaled,
// default 32), oriented and scaled per axis with the component. A negative extent
// is logged and taken as 0.
#pragma once

#include "CoreMinimal.h"
#include "Components/ShapeComponent.h"
#include "BoxComponent.generated.h"

UCLASS()
class ENGINE_API UBoxComponent : public UShapeComponent
{
    GENERATED_BODY()

public:
    UBoxComponent();

    void InitBoxExtent(const FVector& InBoxExtent);
    void SetBoxExtent(FVector InBoxExtent, bool bUpdateOverlaps = true);

    FVector GetUnscaledBoxExtent() const { return BoxExtent; }
    FVector GetScaledBoxExtent() const;

    virtual FCollisionShape GetCollisionShape(float Inflation = 0.0f) const override;
    virtual void GetCollisionGeometry(TArray<FCollisionGeometry>& OutGeometry) const override;

protected:
    UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = "Shape")
    FVector BoxExtent = FVector(32.0, 32.0, 32.0);
};
