// UAnimSequence: keyed bone motion sampled at a fixed frame rate. A sequence of length
// L at rate R has round(L * R) + 1 keys, key k at time k / R (the last at L). Each
// bone track holds, for translation, rotation and scale separately, either no key
// (that part stays at the bone's reference pose), one key (constant) or one key per
// frame. Sampling between keys interpolates linearly (rotations spherically); times
// outside 0..L read the nearest end. Bones without a track keep their reference pose.
#pragma once

#include "CoreMinimal.h"
#include "Animation/AnimSequenceBase.h"
#include "AnimSequence.generated.h"

struct FRawAnimSequenceTrack
{
    TArray<FVector> PosKeys;
    TArray<FQuat> RotKeys;
    TArray<FVector> ScaleKeys;
};

struct FBoneAnimationTrack
{
    FName Name;
    FRawAnimSequenceTrack InternalTrackData;
};

UCLASS()
class ENGINE_API UAnimSequence : public UAnimSequenceBase
{
    GENERATED_BODY()

public:
    // Sets length and rate and drops every track. False, with a log line and nothing
    // changed, for a negative or non-finite length or a rate that is not positive.
    bool InitSequence(float InPlayLength, float InFrameRate);
    // Adds or replaces a bone's track. False, with a log line, when a key array holds
    // neither 0, 1 nor GetNumberOfSampledKeys() keys.
    bool AddBoneTrack(FName BoneName, const FRawAnimSequenceTrack& Track);

    float GetFrameRate() const { return FrameRate; }
    int32 GetNumberOfSampledKeys() const { return NumKeys; }
    const TArray<FBoneAnimationTrack>& GetBoneAnimationTracks() const { return Tracks; }
    // INDEX_NONE when the bone has no track.
    int32 FindTrackIndex(FName BoneName) const;

    // The track's transform at Time; parts without keys come from RefPose.
    FTransform EvaluateTrack(int32 TrackIndex, float Time, const FTransform& RefPose) const;

private:
    float FrameRate = 30.0f;
    int32 NumKeys = 1;
    TArray<FBoneAnimationTrack> Tracks;
};
