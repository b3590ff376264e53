/*
 * Holds the setters and starting intensities of the light component classes. Sizes, distances and
 * brightness pass through one filter that turns unusable numbers into 0, while colours are
 * converted to 8-bit channels on the way in. The constructors assign Intensity directly, so each
 * light type starts from its own brightness.
 */
#include "Components/DirectionalLightComponent.h"
#include "Components/LightComponent.h"
#include "Components/LightComponentBase.h"
#include "Components/LocalLightComponent.h"
#include "Components/PointLightComponent.h"
#include "Components/SkyLightComponent.h"

DEFINE_LOG_CATEGORY_STATIC(LogLight, Log, All);

namespace
{
    // Sizes and brightness are never negative; bad input becomes 0 with a log line.
    float SanitizeNonNegative(const UObject* Light, const TCHAR* What, float Value)
    {
        // NaN fails the comparison by itself; IsFinite also stops positive infinity.
        if (FMath::IsFinite(Value) && Value >= 0.0f)
        {
            return Value;
        }
        UE_LOG(LogLight, Warning, TEXT("%s: %s %f is not a non-negative number, using 0"), *Light->GetPathName(), What,
               Value);
        return 0.0f;
    }
} // namespace

ULightComponentBase::ULightComponentBase() = default;

void ULightComponent::SetIntensity(float NewIntensity)
{
    Intensity = SanitizeNonNegative(this, TEXT("intensity"), NewIntensity);
}

void ULightComponent::SetLightColor(FLinearColor NewLightColor, bool bSRGB)
{
    // Storing an FColor limits each channel to 0 to 255, so values above 1 lose their excess. With
    // bSRGB a linear 0.5 is stored as about 188, without it as about 128.
    LightColor = NewLightColor.ToFColor(bSRGB);
}

FVector ULightComponent::GetDirection() const
{
    // A light shines along its local X axis; the unit axis keeps component scale out of the
    // result.
    return GetComponentTransform().GetUnitAxis(EAxis::X);
}

ULocalLightComponent::ULocalLightComponent() = default;

void ULocalLightComponent::SetAttenuationRadius(float NewRadius)
{
    AttenuationRadius = SanitizeNonNegative(this, TEXT("attenuation radius"), NewRadius);
}

UPointLightComponent::UPointLightComponent()
{
    Intensity = 5000.0f;
}

void UPointLightComponent::SetSourceRadius(float NewValue)
{
    SourceRadius = SanitizeNonNegative(this, TEXT("source radius"), NewValue);
}

void UPointLightComponent::SetSoftSourceRadius(float NewValue)
{
    SoftSourceRadius = SanitizeNonNegative(this, TEXT("soft source radius"), NewValue);
}

void UPointLightComponent::SetSourceLength(float NewValue)
{
    SourceLength = SanitizeNonNegative(this, TEXT("source length"), NewValue);
}

UDirectionalLightComponent::UDirectionalLightComponent()
{
    Intensity = 10.0f;
}

void UDirectionalLightComponent::SetDynamicShadowDistanceMovableLight(float NewValue)
{
    DynamicShadowDistanceMovableLight = SanitizeNonNegative(this, TEXT("shadow distance"), NewValue);
}

void UDirectionalLightComponent::SetDynamicShadowDistanceStationaryLight(float NewValue)
{
    DynamicShadowDistanceStationaryLight = SanitizeNonNegative(this, TEXT("shadow distance"), NewValue);
}

USkyLightComponent::USkyLightComponent()
{
    Intensity = 1.0f;
}

void USkyLightComponent::SetIntensity(float NewIntensity)
{
    Intensity = SanitizeNonNegative(this, TEXT("intensity"), NewIntensity);
}

void USkyLightComponent::SetLightColor(FLinearColor NewLightColor)
{
    // There is no bSRGB choice here: the colour is always stored sRGB encoded.
    LightColor = NewLightColor.ToFColor(true);
}
