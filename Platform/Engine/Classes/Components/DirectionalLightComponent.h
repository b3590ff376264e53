// UDirectionalLightComponent: light from infinitely far away along the component's
// forward axis (GetDirection), such as sun or moon. Intensity is in lux. Movable lights
// cast dynamic shadows up to DynamicShadowDistanceMovableLight from the viewer.
#pragma once

#include "CoreMinimal.h"
#include "Components/LightComponent.h"
#include "DirectionalLightComponent.generated.h"

UCLASS()
class ENGINE_API UDirectionalLightComponent : public ULightComponent
{
    GENERATED_BODY()

public:
    UDirectionalLightComponent();

    // A negative or non-finite distance is logged and taken as 0.
    void SetDynamicShadowDistanceMovableLight(float NewValue);
    void SetDynamicShadowDistanceStationaryLight(float NewValue);
    void SetAtmosphereSunLight(bool bNewValue) { bAtmosphereSunLight = bNewValue; }
    void SetLightSourceAngle(float NewValue) { LightSourceAngle = NewValue; }

    UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = "Light")
    float DynamicShadowDistanceMovableLight = 20000.0f;

    UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = "Light")
    float DynamicShadowDistanceStationaryLight = 0.0f;

    UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = "Light")
    bool bAtmosphereSunLight = false;

    float LightSourceAngle = 0.5357f;
};
