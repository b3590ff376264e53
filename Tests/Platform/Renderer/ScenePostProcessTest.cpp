/*
 * Checks how post-process settings become render values: the exposure formula alone, then
 * components blended into one settings object that is resolved in turn. The blended bias runs
 * through both steps, so a blending error also shows in the resolved exposure.
 */
#include "ScenePostProcess.h"

#include "Components/PostProcessComponent.h"
#include "UObject/Package.h"
#include "UObject/UObjectGlobals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

TEST(FScenePostProcess, ExposureDoublesPerEVAgainstTheFixedMeter)
{
    const float Meter = FScenePostProcess::ExposureMeterEV100;
    struct FCase
    {
        float EV;
        float Scale;
    };
    // The expected scale is 2^(EV - Meter) / 1.2, so two EV below the meter gives 0.25 / 1.2. A
    // NaN bias has to count as 0, which leaves 2^-Meter / 1.2 instead of a NaN.
    const FCase Cases[] = {
        {Meter, 1.0f / 1.2f},
        {Meter + 1.0f, 2.0f / 1.2f},
        {Meter - 2.0f, 0.25f / 1.2f},
        {std::numeric_limits<float>::quiet_NaN(), std::exp2(-Meter) / 1.2f},
    };
    for (const FCase& Case : Cases)
    {
        EXPECT_NEAR(FScenePostProcess::ExposureScaleFromBias(Case.EV), Case.Scale, Case.Scale * 1e-5f) << Case.EV;
    }
}

TEST(FScenePostProcess, ComponentsBlendInPriorityOrderAndOnlyTheirOverrides)
{
    auto Make = [](float Priority, float Weight, float Bias, bool bEnabled, bool bUnbound)
    {
        UPostProcessComponent* Component = NewObject<UPostProcessComponent>(GetTransientPackage());
        Component->Priority = Priority;
        Component->BlendWeight = Weight;
        Component->bEnabled = bEnabled;
        Component->bUnbound = bUnbound;
        Component->Settings.bOverride_AutoExposureBias = true;
        Component->Settings.AutoExposureBias = Bias;
        return Component;
    };
    UPostProcessComponent* High = Make(2.0f, 1.0f, 6.0f, true, true);
    UPostProcessComponent* Low = Make(1.0f, 1.0f, 3.0f, true, true);
    UPostProcessComponent* Half = Make(3.0f, 0.5f, 10.0f, true, true);
    // Priority 9 would blend these two last and at full weight, leaving 99, so the expected 8 also
    // proves that both are skipped.
    UPostProcessComponent* Disabled = Make(9.0f, 1.0f, 99.0f, false, true);
    UPostProcessComponent* Bound = Make(9.0f, 1.0f, 99.0f, true, false);
    Low->Settings.bOverride_VignetteIntensity = true;
    Low->Settings.VignetteIntensity = 0.1f;

    // The array is not in priority order: blended as listed, the bias would go 6, 3, 6.5, while
    // sorted it goes 3, 6, then 6 + (10 - 6) * 0.5 = 8.
    TArray<const UPostProcessComponent*> Components = {High, Disabled, Low, Bound, Half};
    TArray<const UPostProcessComponent*> Scratch;
    FPostProcessSettings Settings;
    const float DefaultBloom = Settings.BloomIntensity;
    FScenePostProcess::BlendComponents(Components, Scratch, Settings);

    EXPECT_FLOAT_EQ(Settings.AutoExposureBias, 8.0f) << "low, then high, then half-way to the last";
    EXPECT_FLOAT_EQ(Settings.VignetteIntensity, 0.1f) << "a setting only one component overrides comes from it";
    EXPECT_FLOAT_EQ(Settings.BloomIntensity, DefaultBloom) << "settings nobody overrides keep the default";

    const FResolvedPostProcess Resolved = FScenePostProcess::Resolve(Settings);
    EXPECT_FLOAT_EQ(Resolved.BloomThreshold, 1.0f) << "the engine's -1 threshold means the default";
    EXPECT_FLOAT_EQ(Resolved.ExposureScale, FScenePostProcess::ExposureScaleFromBias(8.0f));
}
