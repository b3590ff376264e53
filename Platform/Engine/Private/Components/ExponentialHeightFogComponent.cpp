/*
 * Stores fog parameters after passing each through one shared filter. Unlike a setter that keeps
 * its old value, a rejected number here overwrites the field with 0.
 */
#include "Components/ExponentialHeightFogComponent.h"

DEFINE_LOG_CATEGORY_STATIC(LogHeightFog, Log, All);

namespace
{
    float NonNegative(const UObject* Fog, const TCHAR* What, float Value)
    {
        // The comparison already rejects NaN; IsFinite is needed for positive infinity. For
        // example, 0.02 is returned unchanged, while -0.5 is logged and becomes 0.
        if (FMath::IsFinite(Value) && Value >= 0.0f)
        {
            return Value;
        }
        UE_LOG(LogHeightFog, Warning, TEXT("%s: %s %f is not a non-negative number, using 0"), *Fog->GetPathName(),
               What, Value);
        return 0.0f;
    }
} // namespace

void UExponentialHeightFogComponent::SetFogDensity(float Value)
{
    FogDensity = NonNegative(this, TEXT("fog density"), Value);
}

void UExponentialHeightFogComponent::SetFogHeightFalloff(float Value)
{
    FogHeightFalloff = NonNegative(this, TEXT("height falloff"), Value);
}

void UExponentialHeightFogComponent::SetStartDistance(float Value)
{
    StartDistance = NonNegative(this, TEXT("start distance"), Value);
}

void UExponentialHeightFogComponent::SetFogCutoffDistance(float Value)
{
    FogCutoffDistance = NonNegative(this, TEXT("cutoff distance"), Value);
}
