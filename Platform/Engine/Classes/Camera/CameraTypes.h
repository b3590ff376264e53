// FMinimalViewInfo: what a camera hands to the renderer for one view: where it is,
// where it looks, its horizontal field of view (degrees) and aspect ratio, and the
// post-process settings it contributes (blended by PostProcessBlendWeight).
#pragma once

#include "CoreMinimal.h"
#include "Engine/Scene.h"

namespace ECameraProjectionMode
{
    enum Type : uint8
    {
        Perspective,
        Orthographic,
    };
}

struct FMinimalViewInfo
{
    FVector Location = FVector(0.0, 0.0, 0.0);
    FRotator Rotation = FRotator(0.0, 0.0, 0.0);
    float FOV = 90.0f;
    float DesiredFOV = 90.0f;
    float OrthoWidth = 512.0f;
    float AspectRatio = 1.33333333f;
    bool bConstrainAspectRatio = false;
    ECameraProjectionMode::Type ProjectionMode = ECameraProjectionMode::Perspective;
    float PostProcessBlendWeight = 0.0f;
    FPostProcessSettings PostProcessSettings;
};
