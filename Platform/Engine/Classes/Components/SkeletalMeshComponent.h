// USkeletalMeshComponent: a skinned mesh posed by animation. In single-node mode it
// plays one animation asset: SetAnimation picks it (time 0, not looping, rate 1),
// Play and Stop start and pause it, SetPosition moves the time (clamped to the
// asset's length). Time advances in the component's tick by DeltaTime times the play
// rate (and the asset's RateScale); a looping animation wraps, one that does not stops
// at its end (or at 0 when playing backwards). Each refresh evaluates the pose at the
// current time; bones without a track, and every bone when no sequence is set, take
// the reference pose. In another mode the single-node calls are logged and ignored.
// The component keeps the asset it plays alive.
#pragma once

#include "CoreMinimal.h"
#include "Components/SkinnedMeshComponent.h"
#include "SkeletalMeshComponent.generated.h"

class UAnimationAsset;
class UAnimSequence;
class USkeletalMesh;

namespace EAnimationMode
{
    enum Type : uint8
    {
        AnimationBlueprint,
        AnimationSingleNode,
        AnimationCustomMode,
    };
}

UCLASS()
class ENGINE_API USkeletalMeshComponent : public USkinnedMeshComponent
{
    GENERATED_BODY()

public:
    void SetSkeletalMesh(USkeletalMesh* NewMesh, bool bReinitPose = true);
    void SetSkeletalMeshAsset(USkeletalMesh* NewMesh) { SetSkeletalMesh(NewMesh, true); }
    USkeletalMesh* GetSkeletalMeshAsset() const;
    virtual void SetSkinnedAssetAndUpdate(USkinnedAsset* NewMesh, bool bReinitPose = true) override;

    void SetAnimationMode(EAnimationMode::Type InAnimationMode, bool bForceInitAnimScriptInstance = true);
    EAnimationMode::Type GetAnimationMode() const { return AnimationMode; }

    void SetAnimation(UAnimationAsset* NewAnimToPlay);
    void PlayAnimation(UAnimationAsset* NewAnimToPlay, bool bLooping);
    void Play(bool bLooping);
    void Stop();
    bool IsPlaying() const;
    bool IsLooping() const { return bLooping; }
    void SetPosition(float InPos, bool bFireNotifies = true);
    float GetPosition() const;
    void SetPlayRate(float Rate);
    float GetPlayRate() const;
    UAnimationAsset* GetSingleNodeAnimation() const { return AnimToPlay; }

    virtual void TickPose(float DeltaTime, bool bNeedsValidRootMotion) override;

protected:
    virtual void AllocateTransformData(bool bReinitPose) override;
    virtual void UpdateBoneSpacePose() override;

private:
    bool CheckSingleNodeMode(const TCHAR* Function) const;
    // Which track of the sequence drives each bone.
    void MapTracksToBones();

    UPROPERTY()
    TObjectPtr<UAnimationAsset> AnimToPlay;

    EAnimationMode::Type AnimationMode = EAnimationMode::AnimationBlueprint;
    float CurrentTime = 0.0f;
    float PlayRate = 1.0f;
    bool bPlaying = false;
    bool bLooping = false;
    TArray<int32> BoneTracks;
};
