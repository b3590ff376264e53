/*
 * Turns post-process settings from several sources into the few numbers the shaders use.
 * BlendComponents filters and sorts the world's components and folds them one by one into Settings
 * through BlendSettings; Resolve then clamps the outcome and works out the exposure. Blending is
 * sequential, so a later source at full weight replaces what earlier ones set.
 */
#include "ScenePostProcess.h"

#include "Components/PostProcessComponent.h"

#include <cmath>

namespace
{
    float Lerp(float A, float B, float Alpha)
    {
        return A + (B - A) * Alpha;
    }

    FVector4 Lerp(const FVector4& A, const FVector4& B, float Alpha)
    {
        return FVector4(A.X + (B.X - A.X) * Alpha, A.Y + (B.Y - A.Y) * Alpha, A.Z + (B.Z - A.Z) * Alpha,
            A.W + (B.W - A.W) * Alpha);
    }
}

// Raising the bias by 1 doubles the scale and lowering it by 1 halves it. The clamp keeps exp2 in
// range, and a NaN or infinite bias counts as 0.
float FScenePostProcess::ExposureScaleFromBias(float ExposureBiasEV)
{
    const float EV = std::isfinite(ExposureBiasEV) ? FMath::Clamp(ExposureBiasEV, -32.0f, 32.0f) : 0.0f;
    return std::exp2(EV) / (1.2f * std::exp2(ExposureMeterEV100));
}

void FScenePostProcess::BlendSettings(const FPostProcessSettings& Source, float Weight, FPostProcessSettings& Settings)
{
    // Written as a negated test so that a NaN weight is turned away along with zero and negative
    // ones.
    if (!(Weight > 0.0f))
    {
        return;
    }
    const float W = FMath::Min(Weight, 1.0f);
    // A method cannot be interpolated, so it switches over at half weight.
    if (Source.bOverride_AutoExposureMethod && W >= 0.5f)
    {
        Settings.AutoExposureMethod = Source.AutoExposureMethod;
    }
    if (Source.bOverride_AutoExposureBias)
    {
        Settings.AutoExposureBias = Lerp(Settings.AutoExposureBias, Source.AutoExposureBias, W);
    }
    if (Source.bOverride_BloomIntensity)
    {
        Settings.BloomIntensity = Lerp(Settings.BloomIntensity, Source.BloomIntensity, W);
    }
    if (Source.bOverride_BloomThreshold)
    {
        Settings.BloomThreshold = Lerp(Settings.BloomThreshold, Source.BloomThreshold, W);
    }
    if (Source.bOverride_VignetteIntensity)
    {
        Settings.VignetteIntensity = Lerp(Settings.VignetteIntensity, Source.VignetteIntensity, W);
    }
    if (Source.bOverride_ColorSaturation)
    {
        Settings.ColorSaturation = Lerp(Settings.ColorSaturation, Source.ColorSaturation, W);
    }
}

// Works on top of what Settings already holds. Scratch must be a different array from Components,
// since it is emptied first; the caller keeps it between frames to reuse its memory.
void FScenePostProcess::BlendComponents(const TArray<const UPostProcessComponent*>& Components,
                                        TArray<const UPostProcessComponent*>& Scratch, FPostProcessSettings& Settings)
{
    Scratch.Reset();
    for (const UPostProcessComponent* Component : Components)
    {
        if (Component && Component->bEnabled && Component->bUnbound && Component->BlendWeight > 0.0f)
        {
            Scratch.Add(Component);
        }
    }
    // Insertion sort: stable (equal priorities keep the world's order) and, unlike
    // std::stable_sort, free of allocation.
    for (int32 i = 1; i < Scratch.Num(); ++i)
    {
        const UPostProcessComponent* Moving = Scratch[i];
        int32 j = i;
        // The strict comparison is what keeps equal priorities in order. Priorities 2, 0, 2, 1 end
        // as 0, 1, 2, 2, so the highest is blended last.
        for (; j > 0 && Scratch[j - 1]->Priority > Moving->Priority; --j)
        {
            Scratch[j] = Scratch[j - 1];
        }
        Scratch[j] = Moving;
    }
    for (const UPostProcessComponent* Component : Scratch)
    {
        BlendSettings(Component->Settings, Component->BlendWeight, Settings);
    }
}

FResolvedPostProcess FScenePostProcess::Resolve(const FPostProcessSettings& Settings)
{
    FResolvedPostProcess Result;
    Result.ExposureScale = ExposureScaleFromBias(Settings.AutoExposureBias);
    // Zero makes the scene renderer skip the bloom passes altogether.
    Result.BloomIntensity = FMath::Max(0.0f, Settings.BloomIntensity);
    // The engine's -1 means its default threshold.
    Result.BloomThreshold = Settings.BloomThreshold < 0.0f ? 1.0f : Settings.BloomThreshold;
    // Kept to 0..1 so that the shader's darkening factor, one minus this times a 0..1 ramp, cannot
    // go negative.
    Result.VignetteIntensity = FMath::Clamp(Settings.VignetteIntensity, 0.0f, 1.0f);
    Result.Saturation = Settings.ColorSaturation;
    return Result;
}
