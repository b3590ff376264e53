// The look of one view: the post-process settings the renderer applies, resolved from
// the world's post-process components and the camera, and the exposure they give.
// Components count when enabled and unbound (bound volumes are not supported and are
// skipped); they blend in ascending Priority, each by BlendWeight, over the engine's
// defaults, then the camera's own settings by its PostProcessBlendWeight. Only settings
// whose override flag is set take part. Exposure is manual whatever the method: the
// compensation in EV scales the scene by 2^EV against a fixed meter of
// ExposureMeterEV100, so a night room with a compensation near that value reads dark
// but legible, while a surface brighter than 1 after exposure blooms.
#pragma once

#include "CoreMinimal.h"
#include "Camera/CameraTypes.h"
#include "Engine/Scene.h"

class UPostProcessComponent;
class UWorld;

struct FResolvedPostProcess
{
    // Linear multiplier from scene luminance to display-referred values before tone mapping.
    float ExposureScale = 1.0f;
    float BloomIntensity = 0.675f;
    // Exposed luminance above which a pixel blooms.
    float BloomThreshold = 1.0f;
    float VignetteIntensity = 0.4f;
    // Saturation of the final image per channel (1: unchanged, 0: grey); W scales all.
    FVector4 Saturation = FVector4(1.0, 1.0, 1.0, 1.0);
};

class RENDERER_API FScenePostProcess
{
public:
    // The meter the compensation is measured against: a dimly lit interior.
    static constexpr float ExposureMeterEV100 = 11.0f;

    // 2^EV / (1.2 * 2^ExposureMeterEV100); a non-finite EV counts as 0.
    static float ExposureScaleFromBias(float ExposureBiasEV);

    // Blends the components into Settings (engine defaults on entry) in priority order.
    // Components that are null, disabled, bound or of weight 0 are skipped. Scratch is
    // reordered storage the caller keeps between frames so nothing is allocated.
    static void BlendComponents(const TArray<const UPostProcessComponent*>& Components,
                                TArray<const UPostProcessComponent*>& Scratch, FPostProcessSettings& Settings);
    // Blends one set of settings by Weight (0..1) into Settings.
    static void BlendSettings(const FPostProcessSettings& Source, float Weight, FPostProcessSettings& Settings);
    // What the renderer uses from blended settings.
    static FResolvedPostProcess Resolve(const FPostProcessSettings& Settings);
};
