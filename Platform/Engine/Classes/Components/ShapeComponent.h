// UShapeComponent: a primitive that is only a collision shape (sphere, box). It is
// not drawn in game; ShapeColor is for debug drawing. Its size scales with the
// component's world scale as each subclass says.
#pragma once

#include "CoreMinimal.h"
#include "Components/PrimitiveComponent.h"
#include "ShapeComponent.generated.h"

UCLASS(Abstract)
class ENGINE_API UShapeComponent : public UPrimitiveComponent
{
    GENERATED_BODY()

public:
    UShapeComponent();

    FColor ShapeColor;
    bool bDrawOnlyIfSelected = false;
};
