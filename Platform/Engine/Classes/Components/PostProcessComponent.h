// UPostProcessComponent: post-process settings for the view. An unbound component
// affects the whole world; a bound one only views inside its owner's shape (within
// BlendRadius). Several components blend in the order of Priority (higher last), each
// by BlendWeight. The settings are stored for the renderer.
#pragma once

#include "CoreMinimal.h"
#include "Components/SceneComponent.h"
#include "Engine/Scene.h"
#include "PostProcessComponent.generated.h"

UCLASS()
class ENGINE_API UPostProcessComponent : public USceneComponent
{
    GENERATED_BODY()

public:
    UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "PostProcess")
    FPostProcessSettings Settings;

    UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "PostProcess")
    float Priority = 0.0f;

    UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "PostProcess")
    float BlendRadius = 100.0f;

    UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "PostProcess")
    float BlendWeight = 1.0f;

    UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "PostProcess")
    bool bEnabled = true;

    UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "PostProcess")
    bool bUnbound = true;
};
