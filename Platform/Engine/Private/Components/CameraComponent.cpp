/*
 * Validates a camera's lens settings and copies them into a view description. Both setters keep
 * the old value when the new one is rejected, and GetCameraView copies the fields without checking
 * them again. With pawn control rotation on, GetCameraView first turns the component itself, so
 * asking for a view can also move whatever is attached to it.
 */
#include "Camera/CameraComponent.h"
#include "GameFramework/Pawn.h"

DEFINE_LOG_CATEGORY_STATIC(LogCameraComponent, Log, All);

void UCameraComponent::SetFieldOfView(float InFieldOfView)
{
    // NaN fails every comparison, so the two range tests alone would let it through.
    if (!FMath::IsFinite(InFieldOfView) || InFieldOfView <= 0.0f || InFieldOfView > 170.0f)
    {
        UE_LOG(LogCameraComponent, Warning, TEXT("%s: field of view %f is outside (0, 170]; kept %f"), *GetPathName(),
               InFieldOfView, FieldOfView);
        return;
    }
    FieldOfView = InFieldOfView;
}

void UCameraComponent::SetAspectRatio(float InAspectRatio)
{
    if (!FMath::IsFinite(InAspectRatio) || InAspectRatio <= 0.0f)
    {
        UE_LOG(LogCameraComponent, Warning, TEXT("%s: aspect ratio %f is not positive; kept %f"), *GetPathName(),
               InAspectRatio, AspectRatio);
        return;
    }
    AspectRatio = InAspectRatio;
}

void UCameraComponent::GetCameraView(float DeltaTime, FMinimalViewInfo& DesiredView)
{
    if (bUsePawnControlRotation)
    {
        if (const APawn* OwningPawn = Cast<APawn>(GetOwner()))
        {
            const FRotator PawnViewRotation = OwningPawn->GetViewRotation();
            if (!PawnViewRotation.Equals(GetComponentRotation()))
            {
                SetWorldRotation(PawnViewRotation);
            }
        }
    }
    DesiredView.Location = GetComponentLocation();
    DesiredView.Rotation = GetComponentRotation();
    DesiredView.FOV = FieldOfView;
    DesiredView.DesiredFOV = FieldOfView;
    DesiredView.AspectRatio = AspectRatio;
    DesiredView.bConstrainAspectRatio = bConstrainAspectRatio;
    DesiredView.ProjectionMode = ProjectionMode;
    DesiredView.OrthoWidth = OrthoWidth;
    DesiredView.PostProcessBlendWeight = PostProcessBlendWeight;
    // At weight 0 the settings already in DesiredView stay as the caller passed them.
    if (PostProcessBlendWeight > 0.0f)
    {
        DesiredView.PostProcessSettings = PostProcessSettings;
    }
}
