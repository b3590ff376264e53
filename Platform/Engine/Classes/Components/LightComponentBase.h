// ULightComponentBase: what every light has: brightness (Intensity, in the unit of
// the light's kind), colour and shadow settings. The colour is stored as an 8-bit
// FColor the way the engine stores it; GetLightColor reads it back as a linear colour
// (decoding sRGB), so a colour set with the sRGB flag comes back close to what was set.
// Values are stored for the renderer; setters take effect at once.
#pragma once

#include "CoreMinimal.h"
#include "Components/SceneComponent.h"
#include "LightComponentBase.generated.h"

UCLASS(Abstract)
class ENGINE_API ULightComponentBase : public USceneComponent
{
    GENERATED_BODY()

public:
    ULightComponentBase();

    void SetCastShadows(bool bNewValue) { CastShadows = bNewValue; }
    void SetCastVolumetricShadow(bool bNewValue) { bCastVolumetricShadow = bNewValue; }
    void SetAffectReflection(bool bNewValue) { bAffectReflection = bNewValue; }
    FLinearColor GetLightColor() const { return FLinearColor(LightColor); }

    UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = "Light")
    float Intensity = 3.14159f;

    UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = "Light")
    FColor LightColor = FColor(255, 255, 255, 255);

    UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = "Light")
    bool bAffectsWorld = true;

    UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = "Light")
    bool CastShadows = true;

    bool CastStaticShadows = true;
    bool CastDynamicShadows = true;
    bool bAffectTranslucentLighting = true;
    bool bCastVolumetricShadow = true;
    bool bAffectReflection = true;
    float IndirectLightingIntensity = 1.0f;
    float VolumetricScatteringIntensity = 1.0f;
};
