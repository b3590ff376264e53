// UPointLightComponent: a light shining in all directions from a sphere of
// SourceRadius (0: a point). With inverse-squared falloff (the default) it dims
// physically; otherwise by LightFalloffExponent.
#pragma once

#include "CoreMinimal.h"
#include "Components/LocalLightComponent.h"
#include "PointLightComponent.generated.h"

UCLASS()
class ENGINE_API UPointLightComponent : public ULocalLightComponent
{
    GENERATED_BODY()

public:
    UPointLightComponent();

    // Negative or non-finite sizes are logged and taken as 0.
    void SetSourceRadius(float NewValue);
    void SetSoftSourceRadius(float NewValue);
    void SetSourceLength(float NewValue);
    void SetLightFalloffExponent(float NewLightFalloffExponent) { LightFalloffExponent = NewLightFalloffExponent; }

    UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = "Light")
    bool bUseInverseSquaredFalloff = true;

    UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = "Light")
    float LightFalloffExponent = 8.0f;

    UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = "Light")
    float SourceRadius = 0.0f;

    float SoftSourceRadius = 0.0f;
    float SourceLength = 0.0f;
};
