// UAnimSequenceBase: an animation played along a time line from 0 to its length.
// RateScale multiplies the play rate of every player of it.
#pragma once

#include "CoreMinimal.h"
#include "Animation/AnimationAsset.h"
#include "AnimSequenceBase.generated.h"

UCLASS(Abstract)
class ENGINE_API UAnimSequenceBase : public UAnimationAsset
{
    GENERATED_BODY()

public:
    virtual float GetPlayLength() const override { return SequenceLength; }

    UPROPERTY(EditAnywhere, Category = "Animation")
    float RateScale = 1.0f;

protected:
    float SequenceLength = 0.0f;
};
