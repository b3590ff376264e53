/*
 * Plays a single animation asset on a skeletal mesh and turns it into a bone-space pose. TickPose
 * advances CurrentTime, and UpdateBoneSpacePose later samples the animation at that time through
 * BoneTracks, a bone-to-track table that must match both the current mesh and the current
 * animation. The playback setters work only in single-node mode, so the mode has to be chosen
 * first. SetAnimation resets time, rate and looping, so custom values must be set after it.
 */
#include "Components/SkeletalMeshComponent.h"
#include "Animation/AnimSequence.h"
#include "Engine/SkeletalMesh.h"

DEFINE_LOG_CATEGORY_STATIC(LogSkeletalMesh, Log, All);

void USkeletalMeshComponent::SetSkeletalMesh(USkeletalMesh* NewMesh, bool bReinitPose)
{
    SetSkinnedAssetAndUpdate(NewMesh, bReinitPose);
}

USkeletalMesh* USkeletalMeshComponent::GetSkeletalMeshAsset() const
{
    return Cast<USkeletalMesh>(GetSkinnedAsset());
}

void USkeletalMeshComponent::SetSkinnedAssetAndUpdate(USkinnedAsset* NewMesh, bool bReinitPose)
{
    // Null passes this test on purpose, as it is how the mesh is cleared. A refused asset leaves
    // the current mesh in place.
    if (NewMesh && !NewMesh->IsA<USkeletalMesh>())
    {
        UE_LOG(LogSkeletalMesh, Warning, TEXT("%s: %s is not a skeletal mesh; not set"), *GetPathName(),
               *NewMesh->GetPathName());
        return;
    }
    Super::SetSkinnedAssetAndUpdate(NewMesh, bReinitPose);
}

void USkeletalMeshComponent::AllocateTransformData(bool bReinitPose)
{
    Super::AllocateTransformData(bReinitPose);
    // A new mesh can reorder or resize the bones, so the table is rebuilt here, after the base has
    // sized its arrays and before the next pose is sampled.
    MapTracksToBones();
}

void USkeletalMeshComponent::SetAnimationMode(EAnimationMode::Type InAnimationMode, bool bForceInitAnimScriptInstance)
{
    // Leaving single-node mode ends playback, so switching back later does not resume it until
    // Play is called. The animation and its time are kept.
    if (InAnimationMode != EAnimationMode::AnimationSingleNode)
    {
        bPlaying = false;
    }
    AnimationMode = InAnimationMode;
}

bool USkeletalMeshComponent::CheckSingleNodeMode(const TCHAR* Function) const
{
    if (AnimationMode == EAnimationMode::AnimationSingleNode)
    {
        return true;
    }
    UE_LOG(LogSkeletalMesh, Warning, TEXT("%s: %s needs the single-node animation mode; ignored"), *GetPathName(),
           Function);
    return false;
}

void USkeletalMeshComponent::SetAnimation(UAnimationAsset* NewAnimToPlay)
{
    if (!CheckSingleNodeMode(TEXT("SetAnimation")))
    {
        return;
    }
    AnimToPlay = NewAnimToPlay;
    CurrentTime = 0.0f;
    PlayRate = 1.0f;
    bLooping = false;
    MapTracksToBones();
}

void USkeletalMeshComponent::PlayAnimation(UAnimationAsset* NewAnimToPlay, bool bInLooping)
{
    // Must come first: SetAnimation and Play are ignored in any other mode.
    SetAnimationMode(EAnimationMode::AnimationSingleNode);
    SetAnimation(NewAnimToPlay);
    Play(bInLooping);
}

void USkeletalMeshComponent::Play(bool bInLooping)
{
    if (CheckSingleNodeMode(TEXT("Play")))
    {
        bPlaying = true;
        bLooping = bInLooping;
    }
}

void USkeletalMeshComponent::Stop()
{
    if (CheckSingleNodeMode(TEXT("Stop")))
    {
        bPlaying = false;
    }
}

bool USkeletalMeshComponent::IsPlaying() const
{
    return AnimationMode == EAnimationMode::AnimationSingleNode && bPlaying;
}

void USkeletalMeshComponent::SetPosition(float InPos, bool bFireNotifies)
{
    if (!CheckSingleNodeMode(TEXT("SetPosition")))
    {
        return;
    }
    const float Length = AnimToPlay ? AnimToPlay->GetPlayLength() : 0.0f;
    // NaN would slip through the comparisons in a clamp, so non-finite input becomes 0. With no
    // animation Length is 0 and so is the result. Bones move only at the next pose refresh.
    CurrentTime = FMath::IsFinite(InPos) ? FMath::Clamp(InPos, 0.0f, Length) : 0.0f;
}

float USkeletalMeshComponent::GetPosition() const
{
    return AnimationMode == EAnimationMode::AnimationSingleNode ? CurrentTime : 0.0f;
}

void USkeletalMeshComponent::SetPlayRate(float Rate)
{
    if (CheckSingleNodeMode(TEXT("SetPlayRate")))
    {
        PlayRate = FMath::IsFinite(Rate) ? Rate : 1.0f;
    }
}

float USkeletalMeshComponent::GetPlayRate() const
{
    return AnimationMode == EAnimationMode::AnimationSingleNode ? PlayRate : 0.0f;
}

void USkeletalMeshComponent::TickPose(float DeltaTime, bool bNeedsValidRootMotion)
{
    if (!IsPlaying() || !AnimToPlay || DeltaTime <= 0.0f)
    {
        return;
    }
    const UAnimSequenceBase* Sequence = Cast<UAnimSequenceBase>(AnimToPlay);
    const float Length = AnimToPlay->GetPlayLength();
    // Both factors may be negative, which plays backwards. Assets that are not sequences have no
    // RateScale and use PlayRate alone.
    const float Rate = PlayRate * (Sequence ? Sequence->RateScale : 1.0f);
    // Handled apart because wrapping below would divide by zero. A looping animation stays playing
    // at time 0, any other one ends.
    if (Length <= 0.0f)
    {
        CurrentTime = 0.0f;
        bPlaying = bLooping;
        return;
    }
    float NewTime = CurrentTime + DeltaTime * Rate;
    if (bLooping)
    {
        // Fmod keeps the sign of its input, so backward play needs the extra step. With length 2,
        // a time of 2.2 wraps to 0.2, while -0.2 stays -0.2 and becomes 1.8.
        NewTime = FMath::Fmod(NewTime, Length);
        if (NewTime < 0.0f)
        {
            NewTime += Length;
        }
    }
    else if (NewTime >= Length || NewTime <= 0.0f)
    {
        NewTime = FMath::Clamp(NewTime, 0.0f, Length);
        bPlaying = false;
    }
    CurrentTime = NewTime;
}

// Fills one entry per bone, INDEX_NONE where the animation has no track for that bone name, so
// that sampling needs no name lookups each frame.
void USkeletalMeshComponent::MapTracksToBones()
{
    const UAnimSequence* Sequence = Cast<UAnimSequence>(AnimToPlay);
    const int32 NumBones = GetNumBones();
    BoneTracks.Reset(NumBones);
    for (int32 i = 0; i < NumBones; ++i)
    {
        BoneTracks.Add(Sequence ? Sequence->FindTrackIndex(GetBoneName(i)) : INDEX_NONE);
    }
}

void USkeletalMeshComponent::UpdateBoneSpacePose()
{
    const TArray<FTransform>& RefPose = GetRefSkeletonOrEmpty().GetRefBonePose();
    const UAnimSequence* Sequence =
        AnimationMode == EAnimationMode::AnimationSingleNode ? Cast<UAnimSequence>(AnimToPlay) : nullptr;
    const int32 NumBones = FMath::Min(RefPose.Num(), BoneSpaceTransforms.Num());
    for (int32 i = 0; i < NumBones; ++i)
    {
        const int32 Track = Sequence && BoneTracks.IsValidIndex(i) ? BoneTracks[i] : INDEX_NONE;
        // Bones without a track hold their reference pose. A valid Track implies a non-null
        // Sequence, so the dereference is guarded by the line above.
        BoneSpaceTransforms[i] =
            Track == INDEX_NONE ? RefPose[i] : Sequence->EvaluateTrack(Track, CurrentTime, RefPose[i]);
    }
}
