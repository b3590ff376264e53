// UExponentialHeightFogComponent: fog whose density falls off exponentially above
// the component's height. FogDensity is the density at that height, FogHeightFalloff
// how fast it thins upwards; no fog is drawn closer than StartDistance to the viewer,
// and the fog never gets more opaque than FogMaxOpacity. Values are stored for the
// renderer; negative sizes are logged and taken as 0.
#pragma once

#include "CoreMinimal.h"
#include "Components/SceneComponent.h"
#include "ExponentialHeightFogComponent.generated.h"

UCLASS()
class ENGINE_API UExponentialHeightFogComponent : public USceneComponent
{
    GENERATED_BODY()

public:
    void SetFogDensity(float Value);
    void SetFogHeightFalloff(float Value);
    void SetFogInscatteringColor(FLinearColor Value) { FogInscatteringLuminance = Value; }
    void SetStartDistance(float Value);
    void SetFogMaxOpacity(float Value) { FogMaxOpacity = FMath::Clamp(Value, 0.0f, 1.0f); }
    void SetFogCutoffDistance(float Value);
    void SetVolumetricFog(bool bNewValue) { bEnableVolumetricFog = bNewValue; }

    // The height the density is given at: the component's world Z.
    float GetFogHeight() const { return static_cast<float>(GetComponentLocation().Z); }

    UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = "Fog")
    float FogDensity = 0.02f;

    UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = "Fog")
    float FogHeightFalloff = 0.2f;

    UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = "Fog")
    FLinearColor FogInscatteringLuminance = FLinearColor(0.447f, 0.638f, 1.0f, 1.0f);

    UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = "Fog")
    float StartDistance = 0.0f;

    UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = "Fog")
    float FogMaxOpacity = 1.0f;

    float FogCutoffDistance = 0.0f;
    bool bEnableVolumetricFog = false;
};
