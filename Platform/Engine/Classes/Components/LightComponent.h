// ULightComponent: a light that lights the scene directly (point, spot, directional).
// SetLightColor stores the linear colour as FColor, sRGB-encoded when bSRGB is set
// (the default) and quantised linearly otherwise; values outside 0..1 are clamped.
// Colour temperature, when used, tints the light on top of its colour.
#pragma once

#include "CoreMinimal.h"
#include "Components/LightComponentBase.h"
#include "LightComponent.generated.h"

UCLASS(Abstract)
class ENGINE_API ULightComponent : public ULightComponentBase
{
    GENERATED_BODY()

public:
    // A negative or non-finite intensity is logged and taken as 0.
    void SetIntensity(float NewIntensity);
    void SetLightColor(FLinearColor NewLightColor, bool bSRGB = true);
    void SetTemperature(float NewTemperature) { Temperature = NewTemperature; }
    void SetUseTemperature(bool bNewValue) { bUseTemperature = bNewValue; }
    void SetIndirectLightingIntensity(float NewIntensity) { IndirectLightingIntensity = NewIntensity; }
    void SetVolumetricScatteringIntensity(float NewIntensity) { VolumetricScatteringIntensity = NewIntensity; }
    void SetAffectTranslucentLighting(bool bNewValue) { bAffectTranslucentLighting = bNewValue; }

    // The direction the light shines in: the component's forward axis in the world.
    FVector GetDirection() const;

    float Temperature = 6500.0f;
    bool bUseTemperature = false;
    float ShadowBias = 0.5f;
    float SpecularScale = 1.0f;
};
