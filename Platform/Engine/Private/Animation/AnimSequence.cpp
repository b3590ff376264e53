/*
 * Stores an animation as one key track per bone and samples it at a given time. InitSequence sets
 * the length, the frame rate and the key count that follows from them, and has to run before
 * AddBoneTrack, which measures tracks against that count. EvaluateTrack turns a time into two
 * neighbouring keys and a fraction, and blends location, rotation and scale independently, so a
 * track may animate one of them and leave the others to the reference pose.
 */
#include "Animation/AnimSequence.h"

DEFINE_LOG_CATEGORY_STATIC(LogAnimSequence, Log, All);

namespace
{
    // No keys leave the part to the reference pose, one key holds it constant, and otherwise there
    // is a key for each frame.
    bool IsValidKeyCount(int32 Count, int32 NumKeys)
    {
        return Count == 0 || Count == 1 || Count == NumKeys;
    }

    // Index of the key at or before Time and the fraction towards the next one.
    void LocateKeys(int32 Count, float Time, float FrameRate, int32& OutIndex0, int32& OutIndex1, float& OutAlpha)
    {
        // At 30 frames per second, time 0.05 is key position 1.5: keys 1 and 2 with fraction 0.5.
        // On the last key, or with a single key, both indices are equal and the fraction is 0.
        // Count must be at least 1, which EvaluateTrack ensures by testing for empty arrays first.
        const float KeyPosition = FMath::Max(0.0f, Time * FrameRate);
        OutIndex0 = FMath::Min(FMath::FloorToInt(KeyPosition), Count - 1);
        OutIndex1 = FMath::Min(OutIndex0 + 1, Count - 1);
        OutAlpha = OutIndex0 == OutIndex1 ? 0.0f : KeyPosition - static_cast<float>(OutIndex0);
    }
} // namespace

bool UAnimSequence::InitSequence(float InPlayLength, float InFrameRate)
{
    if (!FMath::IsFinite(InPlayLength) || InPlayLength < 0.0f || !FMath::IsFinite(InFrameRate) || InFrameRate <= 0.0f)
    {
        UE_LOG(LogAnimSequence, Warning, TEXT("%s: length %f at %f frames per second is not a sequence"),
               *GetPathName(), InPlayLength, InFrameRate);
        return false;
    }
    SequenceLength = InPlayLength;
    FrameRate = InFrameRate;
    // Keys sit at both ends of the range, hence the extra one: 1 second at 30 frames per second
    // has 31 keys, and length 0 has one.
    NumKeys = FMath::RoundToInt(InPlayLength * InFrameRate) + 1;
    // Old tracks were checked against the previous key count, so they cannot stay.
    Tracks.Reset();
    return true;
}

bool UAnimSequence::AddBoneTrack(FName BoneName, const FRawAnimSequenceTrack& Track)
{
    if (BoneName.IsNone() || !IsValidKeyCount(Track.PosKeys.Num(), NumKeys) ||
        !IsValidKeyCount(Track.RotKeys.Num(), NumKeys) || !IsValidKeyCount(Track.ScaleKeys.Num(), NumKeys))
    {
        UE_LOG(LogAnimSequence, Warning,
               TEXT("%s: track of bone '%s' has %d/%d/%d keys; each part takes 0, 1 or %d; not added"), *GetPathName(),
               *BoneName.ToString(), Track.PosKeys.Num(), Track.RotKeys.Num(), Track.ScaleKeys.Num(), NumKeys);
        return false;
    }
    // A second track for the same bone replaces the first, which keeps bone names unique in
    // Tracks.
    const int32 Existing = FindTrackIndex(BoneName);
    FBoneAnimationTrack& Target = Existing == INDEX_NONE ? Tracks.Emplace_GetRef() : Tracks[Existing];
    Target.Name = BoneName;
    Target.InternalTrackData = Track;
    return true;
}

int32 UAnimSequence::FindTrackIndex(FName BoneName) const
{
    return Tracks.IndexOfByPredicate([BoneName](const FBoneAnimationTrack& Track) { return Track.Name == BoneName; });
}

FTransform UAnimSequence::EvaluateTrack(int32 TrackIndex, float Time, const FTransform& RefPose) const
{
    if (!Tracks.IsValidIndex(TrackIndex))
    {
        return RefPose;
    }
    const FRawAnimSequenceTrack& Track = Tracks[TrackIndex].InternalTrackData;
    // Times outside the sequence hold the first or last pose; nothing loops here.
    const float Clamped = FMath::Clamp(Time, 0.0f, SequenceLength);
    int32 I0 = 0;
    int32 I1 = 0;
    float Alpha = 0.0f;

    FVector Location = RefPose.GetLocation();
    if (!Track.PosKeys.IsEmpty())
    {
        LocateKeys(Track.PosKeys.Num(), Clamped, FrameRate, I0, I1, Alpha);
        Location = FMath::Lerp(Track.PosKeys[I0], Track.PosKeys[I1], static_cast<double>(Alpha));
    }
    FQuat Rotation = RefPose.GetRotation();
    if (!Track.RotKeys.IsEmpty())
    {
        LocateKeys(Track.RotKeys.Num(), Clamped, FrameRate, I0, I1, Alpha);
        Rotation = FQuat::Slerp(Track.RotKeys[I0], Track.RotKeys[I1], static_cast<double>(Alpha));
    }
    FVector Scale = RefPose.GetScale3D();
    if (!Track.ScaleKeys.IsEmpty())
    {
        LocateKeys(Track.ScaleKeys.Num(), Clamped, FrameRate, I0, I1, Alpha);
        Scale = FMath::Lerp(Track.ScaleKeys[I0], Track.ScaleKeys[I1], static_cast<double>(Alpha));
    }
    return FTransform(Rotation, Location, Scale);
}
