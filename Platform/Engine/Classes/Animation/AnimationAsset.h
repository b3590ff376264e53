// UAnimationAsset: anything a skeletal mesh component can play. Only its length is
// common to all kinds; sampling the pose is the subclass's.
#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "AnimationAsset.generated.h"

UCLASS(Abstract)
class ENGINE_API UAnimationAsset : public UObject
{
    GENERATED_BODY()

public:
    // Seconds from the first to the last frame.
    virtual float GetPlayLength() const { return 0.0f; }
};
