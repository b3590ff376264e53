/*
 * Sets colours, sizes and directions on light components and reads back what they store.
 * Components are created without a world, so the checks cover stored state and not rendered light.
 * Colours go through an 8-bit form, which is why they are compared with a tolerance.
 */
#include "Components/DirectionalLightComponent.h"
#include "Components/PointLightComponent.h"
#include "Components/SkyLightComponent.h"

#include <gtest/gtest.h>

namespace
{
    TEST(LightComponentTest, ColourIsStoredAsEightBitsWithOrWithoutSRGB)
    {
        // Linear 0.5 encodes to about 0.735 in sRGB, and 0.735 * 255 is about 188. Without the
        // encoding 0.5 * 255 gives about 128. Channels at 0 and 1 are the same either way.
        const struct
        {
            bool bSRGB;
            uint8 ExpectedHalf;
        } Cases[] = {
            {true, 188},
            {false, 128},
        };
        for (const auto& Case : Cases)
        {
            UPointLightComponent* Light = NewObject<UPointLightComponent>();
            Light->SetLightColor(FLinearColor(0.5f, 0.0f, 1.0f, 1.0f), Case.bSRGB);
            SCOPED_TRACE(testing::Message() << "sRGB " << Case.bSRGB);
            EXPECT_NEAR(Light->LightColor.R, Case.ExpectedHalf, 1) << "linear 0.5 as stored";
            EXPECT_EQ(Light->LightColor.G, 0);
            EXPECT_EQ(Light->LightColor.B, 255);
        }
        UPointLightComponent* Light = NewObject<UPointLightComponent>();
        Light->SetLightColor(FLinearColor(0.5f, 0.72f, 0.45f, 1.0f));
        const FLinearColor Back = Light->GetLightColor();
        EXPECT_NEAR(Back.R, 0.5f, 0.005f) << "an sRGB-stored colour reads back close to what was set";
        EXPECT_NEAR(Back.G, 0.72f, 0.005f);

        USkyLightComponent* Sky = NewObject<USkyLightComponent>();
        Sky->SetLightColor(FLinearColor(0.5f, 0.5f, 0.5f, 1.0f));
        EXPECT_NEAR(Sky->LightColor.R, 188, 1) << "the sky light stores its colour sRGB-encoded";
    }

    TEST(LightComponentTest, BadSizesBecomeZeroAndRequestsAreCounted)
    {
        UPointLightComponent* Point = NewObject<UPointLightComponent>();
        // A valid radius goes first, so the final 0 proves that -1 was stored as 0 and not merely
        // ignored.
        Point->SetAttenuationRadius(420.0f);
        Point->SetAttenuationRadius(-1.0f);
        Point->SetIntensity(NAN);
        EXPECT_FLOAT_EQ(Point->AttenuationRadius, 0.0f) << "a negative radius becomes 0";
        EXPECT_FLOAT_EQ(Point->Intensity, 0.0f) << "a non-finite intensity becomes 0";

        UDirectionalLightComponent* Moon = NewObject<UDirectionalLightComponent>();
        Moon->SetWorldRotation(FRotator(-30.0, 90.0, 0.0));
        EXPECT_TRUE(Moon->GetDirection().Equals(FRotator(-30.0, 90.0, 0.0).Vector(), 1e-6))
            << "a directional light shines along its forward axis";

        USkyLightComponent* Sky = NewObject<USkyLightComponent>();
        // Two requests in a row, with no tick between them, must not be merged into one.
        Sky->RecaptureSky();
        Sky->RecaptureSky();
        EXPECT_EQ(Sky->GetRecaptureCount(), 2) << "every recapture request is counted";
    }
} // namespace
