// USkyLightComponent: ambient light captured from the distant scene. The capture is
// taken again only when asked (RecaptureSky) unless bRealTimeCapture is set; each
// request is counted so a renderer (and tests) can tell that one is due. Its colour
// setter takes no sRGB flag and stores the colour sRGB-encoded.
#pragma once

#include "CoreMinimal.h"
#include "Components/LightComponentBase.h"
#include "SkyLightComponent.generated.h"

UENUM()
enum ESkyLightSourceType : uint8
{
    SLS_CapturedScene,
    SLS_SpecifiedCubemap,
};

UCLASS()
class ENGINE_API USkyLightComponent : public ULightComponentBase
{
    GENERATED_BODY()

public:
    USkyLightComponent();

    // A negative or non-finite intensity is logged and taken as 0.
    void SetIntensity(float NewIntensity);
    void SetLightColor(FLinearColor NewLightColor);
    void SetLowerHemisphereColor(const FLinearColor& InLowerHemisphereColor)
    {
        LowerHemisphereColor = InLowerHemisphereColor;
    }
    void SetRealTimeCapture(bool bInRealTimeCapture) { bRealTimeCapture = bInRealTimeCapture; }

    // Asks for a new capture of the scene.
    void RecaptureSky() { ++RecaptureCount; }
    int32 GetRecaptureCount() const { return RecaptureCount; }

    UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = "Light")
    ESkyLightSourceType SourceType = SLS_CapturedScene;

    UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = "Light")
    bool bRealTimeCapture = false;

    UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = "Light")
    bool bLowerHemisphereIsBlack = true;

    FLinearColor LowerHemisphereColor = FLinearColor(0.0f, 0.0f, 0.0f, 1.0f);
    float SkyDistanceThreshold = 150000.0f;

private:
    int32 RecaptureCount = 0;
};
