// UCameraComponent: a viewpoint. It looks along its forward axis from its world
// location with a horizontal field of view of FieldOfView degrees. GetCameraView fills
// the view for the renderer (with the owning pawn's view rotation instead, when
// bUsePawnControlRotation is set). A field of view outside (0, 170] or not finite is
// logged and left unchanged.
#pragma once

#include "CoreMinimal.h"
#include "Camera/CameraTypes.h"
#include "Components/SceneComponent.h"
#include "CameraComponent.generated.h"

UCLASS()
class ENGINE_API UCameraComponent : public USceneComponent
{
    GENERATED_BODY()

public:
    virtual void SetFieldOfView(float InFieldOfView);
    void SetAspectRatio(float InAspectRatio);
    void SetConstraintAspectRatio(bool bInConstrainAspectRatio) { bConstrainAspectRatio = bInConstrainAspectRatio; }
    void SetProjectionMode(ECameraProjectionMode::Type InProjectionMode) { ProjectionMode = InProjectionMode; }
    void SetOrthoWidth(float InOrthoWidth) { OrthoWidth = InOrthoWidth; }
    void SetPostProcessBlendWeight(float InPostProcessBlendWeight)
    {
        PostProcessBlendWeight = InPostProcessBlendWeight;
    }

    virtual void GetCameraView(float DeltaTime, FMinimalViewInfo& DesiredView);

    UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "CameraSettings")
    float FieldOfView = 90.0f;

    UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "CameraSettings")
    float AspectRatio = 1.777778f;

    UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "CameraSettings")
    bool bConstrainAspectRatio = false;

    UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "CameraSettings")
    bool bUsePawnControlRotation = false;

    float OrthoWidth = 512.0f;
    ECameraProjectionMode::Type ProjectionMode = ECameraProjectionMode::Perspective;
    float PostProcessBlendWeight = 1.0f;
    FPostProcessSettings PostProcessSettings;
};
