// FPostProcessSettings: the look a post-process component asks for. Every setting has
// an override flag; a renderer blends only the settings whose flag is set, in the
// order of the components' priorities, and keeps the engine's default for the rest.
// The defaults here are the engine's.
#pragma once

#include "CoreMinimal.h"
#include "UObject/ObjectMacros.h"
#include "Scene.generated.h"

UENUM()
enum EAutoExposureMethod : uint8
{
    AEM_Histogram,
    AEM_Basic,
    AEM_Manual,
};

USTRUCT()
struct FPostProcessSettings
{
    GENERATED_BODY()

    uint8 bOverride_WhiteTemp : 1 = 0;
    uint8 bOverride_WhiteTint : 1 = 0;
    uint8 bOverride_ColorSaturation : 1 = 0;
    uint8 bOverride_ColorContrast : 1 = 0;
    uint8 bOverride_ColorGamma : 1 = 0;
    uint8 bOverride_ColorGain : 1 = 0;
    uint8 bOverride_ColorOffset : 1 = 0;
    uint8 bOverride_BloomIntensity : 1 = 0;
    uint8 bOverride_BloomThreshold : 1 = 0;
    uint8 bOverride_AutoExposureMethod : 1 = 0;
    uint8 bOverride_AutoExposureBias : 1 = 0;
    uint8 bOverride_AutoExposureMinBrightness : 1 = 0;
    uint8 bOverride_AutoExposureMaxBrightness : 1 = 0;
    uint8 bOverride_AutoExposureSpeedUp : 1 = 0;
    uint8 bOverride_AutoExposureSpeedDown : 1 = 0;
    uint8 bOverride_VignetteIntensity : 1 = 0;
    uint8 bOverride_SceneFringeIntensity : 1 = 0;
    uint8 bOverride_FilmGrainIntensity : 1 = 0;
    uint8 bOverride_MotionBlurAmount : 1 = 0;
    uint8 bOverride_MotionBlurMax : 1 = 0;
    uint8 bOverride_AmbientOcclusionIntensity : 1 = 0;
    uint8 bOverride_DepthOfFieldFstop : 1 = 0;

    float WhiteTemp = 6500.0f;
    float WhiteTint = 0.0f;
    FVector4 ColorSaturation = FVector4(1.0, 1.0, 1.0, 1.0);
    FVector4 ColorContrast = FVector4(1.0, 1.0, 1.0, 1.0);
    FVector4 ColorGamma = FVector4(1.0, 1.0, 1.0, 1.0);
    FVector4 ColorGain = FVector4(1.0, 1.0, 1.0, 1.0);
    FVector4 ColorOffset = FVector4(0.0, 0.0, 0.0, 0.0);
    float BloomIntensity = 0.675f;
    float BloomThreshold = -1.0f;
    EAutoExposureMethod AutoExposureMethod = AEM_Histogram;
    // Exposure compensation in EV.
    float AutoExposureBias = 1.0f;
    float AutoExposureMinBrightness = 0.03f;
    float AutoExposureMaxBrightness = 8.0f;
    float AutoExposureSpeedUp = 3.0f;
    float AutoExposureSpeedDown = 1.0f;
    float VignetteIntensity = 0.4f;
    float SceneFringeIntensity = 0.0f;
    float FilmGrainIntensity = 0.0f;
    float MotionBlurAmount = 0.5f;
    float MotionBlurMax = 5.0f;
    float AmbientOcclusionIntensity = 0.5f;
    float DepthOfFieldFstop = 4.0f;
};
