/*
 * Plays a one-second animation on a skeletal mesh and checks the playback time and the resulting
 * bone positions. Time moves only when the test ticks the component, by the frame time multiplied
 * by the play rate, and the tick then samples the tracks into the published pose. Single-node mode
 * has to be set before an animation is assigned or played. The last test checks the sequence
 * itself, without a component.
 */
#include "Animation/AnimSequence.h"
#include "Components/SkeletalMeshComponent.h"
#include "TestSkeleton.h"
#include "../../Core/LogCapture.h"

#include <gtest/gtest.h>

namespace
{
    // One second at 10 keys per second: the arm slides from x 10 to x 20 along the track.
    UAnimSequence* MakeSlide()
    {
        UAnimSequence* Slide = NewObject<UAnimSequence>();
        // EXPECT is used because ASSERT can only appear in a function that returns void.
        EXPECT_TRUE(Slide->InitSequence(1.0f, 10.0f));
        FRawAnimSequenceTrack Track;
        // One second at 10 keys per second has 10 intervals and so 11 keys, hence the inclusive
        // bound.
        for (int32 Key = 0; Key <= 10; ++Key)
        {
            Track.PosKeys.Add(FVector(10.0 + Key, 0.0, 0.0));
        }
        EXPECT_TRUE(Slide->AddBoneTrack(TEXT("arm"), Track));
        return Slide;
    }

    class SkeletalMeshComponentTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            Mesh = NewObject<USkeletalMeshComponent>();
            Mesh->SetSkeletalMesh(MakeTestSkeletalMesh(), false);
            // Comes before SetAnimation, which is ignored in any other mode.
            Mesh->SetAnimationMode(EAnimationMode::AnimationSingleNode);
            Slide = MakeSlide();
            Mesh->SetAnimation(Slide);
        }

        void Tick(float DeltaTime) { Mesh->TickComponent(DeltaTime, LEVELTICK_All, nullptr); }
        double ArmX() const { return Mesh->GetBoneLocation(TEXT("arm"), EBoneSpaces::ComponentSpace).X; }

        USkeletalMeshComponent* Mesh = nullptr;
        UAnimSequence* Slide = nullptr;
    };

    TEST_F(SkeletalMeshComponentTest, TimeAdvancesInTheTickAndWrapsOrStops)
    {
        // Looping, 0.25 + 0.5 + 0.5 = 1.25 wraps to 0.25. Without looping the same frames stop at
        // the end, 1.0. At rate 2, 0.2 seconds advance 0.4. At rate -1 the first frame would go
        // below 0, so playback stops at 0.
        const struct
        {
            bool bLooping;
            float PlayRate;
            float Frames[3];
            float ExpectedPosition;
            bool bExpectPlaying;
        } Cases[] = {
            {true, 1.0f, {0.25f, 0.5f, 0.5f}, 0.25f, true},
            {false, 1.0f, {0.25f, 0.5f, 0.5f}, 1.0f, false},
            {false, 2.0f, {0.1f, 0.1f, 0.0f}, 0.4f, true},
            {false, -1.0f, {0.1f, 0.0f, 0.0f}, 0.0f, false},
        };
        for (const auto& Case : Cases)
        {
            SCOPED_TRACE(testing::Message() << "looping " << Case.bLooping << ", rate " << Case.PlayRate);
            // Assigning the animation again puts the time back to 0. The last case needs this, as
            // the one before it ends at 0.4.
            Mesh->SetAnimation(Slide);
            Mesh->SetPlayRate(Case.PlayRate);
            Mesh->Play(Case.bLooping);
            ASSERT_TRUE(Mesh->IsPlaying());
            for (const float Frame : Case.Frames)
            {
                Tick(Frame);
            }
            EXPECT_NEAR(Mesh->GetPosition(), Case.ExpectedPosition, 1e-5);
            EXPECT_EQ(Mesh->IsPlaying(), Case.bExpectPlaying);
        }
    }

    TEST_F(SkeletalMeshComponentTest, PoseFollowsTheTimeWhetherPlayingOrNot)
    {
        EXPECT_DOUBLE_EQ(ArmX(), 10.0) << "a new animation starts at its first frame";
        Mesh->Play(true);
        // 0.35 seconds lies halfway between key 3 at x 13 and key 4 at x 14.
        Tick(0.35f);
        EXPECT_NEAR(ArmX(), 13.5, 1e-4) << "keys are interpolated between frames";

        Mesh->SetPosition(0.0f);
        Mesh->Stop();
        // Time stands still, but the tick still samples the pose, which brings the arm back from
        // 13.5 to 10.
        Tick(0.5f);
        EXPECT_FALSE(Mesh->IsPlaying());
        EXPECT_FLOAT_EQ(Mesh->GetPosition(), 0.0f) << "a stopped animation holds its frame";
        EXPECT_DOUBLE_EQ(ArmX(), 10.0);
        EXPECT_TRUE(Mesh->GetBoneLocation(TEXT("hand"), EBoneSpaces::ComponentSpace).Equals(FVector(20.0, 0.0, 10.0)))
            << "bones without a track keep their reference pose under an animated parent";

        Mesh->SetPosition(7.0f);
        EXPECT_FLOAT_EQ(Mesh->GetPosition(), 1.0f) << "positions are clamped to the length";
        Mesh->SetAnimation(nullptr);
        Tick(0.1f);
        EXPECT_DOUBLE_EQ(ArmX(), 10.0) << "without an animation the reference pose shows";
    }

    TEST_F(SkeletalMeshComponentTest, SingleNodeCallsNeedTheSingleNodeMode)
    {
        // Never given the single-node mode, so both calls below must be ignored with a warning
        // each.
        USkeletalMeshComponent* Other = NewObject<USkeletalMeshComponent>();
        FLogCapture Log;
        Other->SetAnimation(Slide);
        Other->Play(true);
        EXPECT_FALSE(Other->IsPlaying());
        EXPECT_EQ(Other->GetSingleNodeAnimation(), nullptr);
        EXPECT_GE(Log.WarningCount, 2) << "each ignored call is logged";
    }

    TEST(AnimSequenceTest, RejectsTracksWithTheWrongNumberOfKeys)
    {
        UAnimSequence* Sequence = NewObject<UAnimSequence>();
        // 0.5 seconds at 4 keys per second is 2 intervals, so a full track has 3 keys.
        ASSERT_TRUE(Sequence->InitSequence(0.5f, 4.0f));
        EXPECT_EQ(Sequence->GetNumberOfSampledKeys(), 3);
        FRawAnimSequenceTrack Track;
        Track.RotKeys = {FQuat::Identity, FQuat::Identity};
        EXPECT_FALSE(Sequence->AddBoneTrack(TEXT("arm"), Track)) << "two rotation keys fit neither 1 nor 3";
        Track.RotKeys.Add(FQuat::Identity);
        // One track now covers all the accepted key counts: three for rotation, one for position
        // and none for scale.
        Track.PosKeys.Add(FVector(1.0, 2.0, 3.0));
        EXPECT_TRUE(Sequence->AddBoneTrack(TEXT("arm"), Track));
        // The scale of 3 is not a default, so finding it in the sample shows that it came from the
        // rest pose.
        const FTransform Rest(FQuat::Identity, FVector(0.0), FVector(3.0));
        // The rejected track was not added, so the accepted one has index 0.
        const FTransform Sampled = Sequence->EvaluateTrack(0, 0.3f, Rest);
        EXPECT_TRUE(Sampled.GetLocation().Equals(FVector(1.0, 2.0, 3.0))) << "one key is constant";
        EXPECT_TRUE(Sampled.GetScale3D().Equals(FVector(3.0))) << "a part without keys keeps the rest pose";
        EXPECT_FALSE(Sequence->InitSequence(-1.0f, 30.0f));
        EXPECT_FALSE(Sequence->InitSequence(1.0f, 0.0f));
    }
} // namespace
