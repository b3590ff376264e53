/*
 * Poses single bones of a poseable mesh and checks which reads see a write at once and which wait.
 * The ByName functions work on the pose being edited, while GetBoneLocation, GetBoneQuaternion and
 * attached children use the pose last published. Setting the mesh publishes the reference pose,
 * and after that a tick publishes the edits. Bones are stored relative to their parents, so
 * turning one carries its children along.
 */
#include "Components/PoseableMeshComponent.h"
#include "TestSkeleton.h"
#include "../../Core/LogCapture.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
    std::string Describe(const FVector& V)
    {
        return FString::Printf(TEXT("(%.4f, %.4f, %.4f)"), V.X, V.Y, V.Z).ToUtf8();
    }

    // FRotator takes pitch, yaw, roll. This yaw turns +X onto +Y, which the expected positions
    // below rely on.
    const FRotator Yaw90(0.0, 90.0, 0.0);

    class PoseableMeshComponentTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            Body = NewObject<UPoseableMeshComponent>();
            Body->SetSkinnedAssetAndUpdate(MakeTestSkeletalMesh(), false);
        }

        // Calls the component's tick directly, since no world is running to do it.
        void Tick() { Body->TickComponent(1.0f / 60.0f, LEVELTICK_All, nullptr); }

        UPoseableMeshComponent* Body = nullptr;
    };

    TEST_F(PoseableMeshComponentTest, ReferencePoseIsPublishedWhenTheMeshIsSet)
    {
        EXPECT_EQ(Body->GetBoneIndex(TEXT("hand")), 3);
        EXPECT_EQ(Body->GetBoneIndex(TEXT("HAND")), 3) << "bone names ignore case";
        EXPECT_EQ(Body->GetBoneName(4), FName(TEXT("head")));
        EXPECT_EQ(Body->GetParentBone(TEXT("hand")), FName(TEXT("arm")));
        // No tick has run yet, so this published position can only come from setting the mesh.
        EXPECT_TRUE(Body->GetBoneLocation(TEXT("hand"), EBoneSpaces::ComponentSpace).Equals(FVector(20.0, 0.0, 10.0)));
        EXPECT_TRUE(
            Body->GetBoneLocationByName(TEXT("hand"), EBoneSpaces::ComponentSpace).Equals(FVector(20.0, 0.0, 10.0)));
    }

    TEST_F(PoseableMeshComponentTest, ChildrenFollowAParentTurnedLater)
    {
        // The arm is turned before its parent on purpose: the later spine turn has to combine with
        // it. The roll is about X, the axis along which the hand is offset from the arm, so it
        // does not move the hand.
        Body->SetBoneRotationByName(TEXT("arm"), FRotator(0.0, 0.0, 30.0), EBoneSpaces::ComponentSpace);
        Body->SetBoneRotationByName(TEXT("spine"), Yaw90, EBoneSpaces::ComponentSpace);

        const FVector Hand = Body->GetBoneLocationByName(TEXT("hand"), EBoneSpaces::ComponentSpace);
        EXPECT_TRUE(Hand.Equals(FVector(0.0, 20.0, 10.0), 1e-4))
            << "turning the spine 90 degrees swings the hand from +X to +Y, got " << Describe(Hand);
        const FQuat Arm = Body->GetBoneTransformByName(TEXT("arm"), EBoneSpaces::ComponentSpace).GetRotation();
        // The right-hand quaternion applies first: the arm's own roll, then the spine's yaw.
        const FQuat Expected = FQuat(Yaw90) * FQuat(FRotator(0.0, 0.0, 30.0));
        EXPECT_TRUE(Arm.Equals(Expected, 1e-6)) << "the arm's earlier turn is carried along by the spine's";
        // Index 2 is the arm. Taking the spine's yaw out of its component-space rotation leaves
        // the original 30 degree roll.
        EXPECT_TRUE(Body->GetBoneSpaceTransforms()[2].GetRotation().Equals(FQuat(FRotator(0.0, 0.0, 30.0)), 1e-6))
            << "the arm is stored relative to its parent";
    }

    TEST_F(PoseableMeshComponentTest, ReadsByNameReflectEveryWriteAtOnce)
    {
        // The component is moved and turned so that component space and world space give different
        // numbers and a mix-up would show.
        Body->SetWorldLocationAndRotation(FVector(100.0, 0.0, 0.0), Yaw90);
        const struct
        {
            EBoneSpaces::Type Space;
            FVector Target;
        } Cases[] = {
            {EBoneSpaces::ComponentSpace, FVector(5.0, 5.0, 5.0)},
            {EBoneSpaces::WorldSpace, FVector(90.0, 30.0, 12.0)},
        };
        for (const auto& Case : Cases)
        {
            // For the world case, (90, 30, 12) less the component's location is (-10, 30, 12), and
            // undoing the yaw gives (30, 10, 12) in component space. The read has to reverse both
            // steps.
            Body->SetBoneLocationByName(TEXT("hand"), Case.Target, Case.Space);
            const FVector Read = Body->GetBoneLocationByName(TEXT("hand"), Case.Space);
            EXPECT_TRUE(Read.Equals(Case.Target, 1e-4))
                << "wrote " << Describe(Case.Target) << ", read " << Describe(Read);
        }
        const FVector World = Body->GetBoneLocationByName(TEXT("arm"), EBoneSpaces::WorldSpace);
        // The arm sits at (10, 0, 10) in the component. The yaw takes that to (0, 10, 10), and the
        // location adds 100 in X. Moving the hand did not affect it, since the hand is its child.
        EXPECT_TRUE(World.Equals(FVector(100.0, 10.0, 10.0), 1e-4))
            << "world space goes through the component's transform, got " << Describe(World);

        Body->SetBoneScaleByName(TEXT("arm"), FVector(2.0), EBoneSpaces::ComponentSpace);
        EXPECT_TRUE(Body->GetBoneScaleByName(TEXT("arm"), EBoneSpaces::ComponentSpace).Equals(FVector(2.0), 1e-6));
    }

    TEST_F(PoseableMeshComponentTest, BoneQuaternionAnswersFromTheLastTick)
    {
        const FQuat Before = Body->GetBoneQuaternion(TEXT("arm"), EBoneSpaces::ComponentSpace);
        Body->SetBoneRotationByName(TEXT("arm"), Yaw90, EBoneSpaces::ComponentSpace);
        EXPECT_TRUE(Body->GetBoneQuaternion(TEXT("arm"), EBoneSpaces::ComponentSpace).Equals(Before))
            << "a write is not seen before the pose is refreshed";
        EXPECT_TRUE(Body->GetBoneLocation(TEXT("hand"), EBoneSpaces::ComponentSpace).Equals(FVector(20.0, 0.0, 10.0)));

        Tick();
        EXPECT_TRUE(Body->GetBoneQuaternion(TEXT("arm"), EBoneSpaces::ComponentSpace).Equals(FQuat(Yaw90), 1e-6))
            << "the tick publishes the pose";
        // The arm stays at (10, 0, 10), and the hand's offset of 10 along X now points along Y.
        EXPECT_TRUE(
            Body->GetBoneLocation(TEXT("hand"), EBoneSpaces::ComponentSpace).Equals(FVector(10.0, 10.0, 10.0), 1e-4));

        Body->SetWorldRotation(Yaw90);
        // The published yaw of 90 plus the component's yaw of 90 makes 180. No tick is needed,
        // because only the bone pose is held back, not the component's transform.
        EXPECT_TRUE(Body->GetBoneQuaternion(TEXT("arm"), EBoneSpaces::WorldSpace)
                        .Equals(FQuat(FRotator(0.0, 180.0, 0.0)), 1e-6))
            << "world space uses the component's current rotation";
    }

    TEST_F(PoseableMeshComponentTest, ChildAtABoneFollowsItWhenThePoseIsPublished)
    {
        USceneComponent* OnHand = NewObject<USceneComponent>();
        OnHand->AttachToComponent(Body, FAttachmentTransformRules::SnapToTargetNotIncludingScale, TEXT("hand"));
        EXPECT_TRUE(OnHand->GetComponentLocation().Equals(FVector(20.0, 0.0, 10.0), 1e-4));
        EXPECT_TRUE(Body->DoesSocketExist(TEXT("hand")));

        Body->SetBoneRotationByName(TEXT("spine"), Yaw90, EBoneSpaces::ComponentSpace);
        // An attached child reads the published pose, so it must not move on the write alone.
        EXPECT_TRUE(OnHand->GetComponentLocation().Equals(FVector(20.0, 0.0, 10.0), 1e-4))
            << "the child waits for the pose refresh";
        Tick();
        EXPECT_TRUE(OnHand->GetComponentLocation().Equals(FVector(0.0, 20.0, 10.0), 1e-4))
            << "after the tick the child sits on the turned hand, got " << Describe(OnHand->GetComponentLocation());
    }

    TEST_F(PoseableMeshComponentTest, UnknownBonesReadIdentityAndIgnoreWrites)
    {
        // Opened before the first unknown name, because the warning count below covers all misses
        // in this test.
        FLogCapture Log;
        // Moves the component off the origin, so that a world-space zero cannot be mistaken for
        // the component's own location.
        Body->SetWorldLocation(FVector(50.0, 60.0, 70.0));
        EXPECT_EQ(Body->GetBoneIndex(TEXT("tail")), INDEX_NONE);
        EXPECT_TRUE(Body->GetBoneLocationByName(TEXT("tail"), EBoneSpaces::WorldSpace).Equals(FVector::ZeroVector))
            << "an unknown bone sits at the world origin";
        EXPECT_TRUE(
            Body->GetBoneRotationByName(TEXT("tail"), EBoneSpaces::ComponentSpace).Equals(FRotator::ZeroRotator));
        EXPECT_TRUE(Body->GetBoneQuaternion(TEXT("tail")).IsIdentity());
        EXPECT_TRUE(Body->GetBoneLocation(TEXT("tail")).Equals(FVector::ZeroVector));

        // A copy, not a reference, so that the writes below can be compared with the pose before
        // them.
        const TArray<FTransform> Pose = Body->GetBoneSpaceTransforms();
        Body->SetBoneRotationByName(TEXT("tail"), Yaw90, EBoneSpaces::WorldSpace);
        Body->SetBoneLocationByName(TEXT("tail"), FVector(1.0), EBoneSpaces::ComponentSpace);
        for (int32 i = 0; i < Pose.Num(); ++i)
        {
            EXPECT_TRUE(Body->GetBoneSpaceTransforms()[i].Equals(Pose[i]))
                << "a write to an unknown bone changes nothing";
        }
        // A second unknown name, which shows that the limit of one warning is per component and
        // not per name.
        Body->GetBoneQuaternion(TEXT("wing"));
        EXPECT_EQ(Log.WarningCount, 1) << "only the first miss of a component is logged";

        UPoseableMeshComponent* Empty = NewObject<UPoseableMeshComponent>();
        EXPECT_EQ(Empty->GetBoneIndex(TEXT("root")), INDEX_NONE) << "without a mesh there are no bones";
        // Nothing is checked after these two calls; they only have to return on a component that
        // has no bones.
        Empty->SetBoneRotationByName(TEXT("root"), Yaw90, EBoneSpaces::ComponentSpace);
        Empty->TickComponent(0.1f, LEVELTICK_All, nullptr);
    }
} // namespace
