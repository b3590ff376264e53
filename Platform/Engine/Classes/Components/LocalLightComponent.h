// ULocalLightComponent: a light with a position and a reach (point and spot lights).
// Intensity is read in IntensityUnits; changing the unit does not convert the value.
// Light stops at AttenuationRadius.
#pragma once

#include "CoreMinimal.h"
#include "Components/LightComponent.h"
#include "LocalLightComponent.generated.h"

UENUM()
enum class ELightUnits : uint8
{
    Unitless,
    Candelas,
    Lumens,
    EV,
    Nits,
};

UCLASS(Abstract)
class ENGINE_API ULocalLightComponent : public ULightComponent
{
    GENERATED_BODY()

public:
    ULocalLightComponent();

    // A negative or non-finite radius is logged and taken as 0.
    void SetAttenuationRadius(float NewRadius);
    void SetIntensityUnits(ELightUnits NewIntensityUnits) { IntensityUnits = NewIntensityUnits; }
    ELightUnits GetIntensityUnits() const { return IntensityUnits; }

    UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = "Light")
    float AttenuationRadius = 1000.0f;

    UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = "Light")
    ELightUnits IntensityUnits = ELightUnits::Unitless;
};
