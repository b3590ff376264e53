/*
 * Checks how scene components combine their own transform with that of the parent, and how
 * attaching, detaching, absolute rotation and visibility change the result. The fixture spawns two
 * actors, a parent turned by 90 degrees and a child beside it, and the expected numbers are worked
 * out from that start. The transform tests attach the child, move or turn one of the two, and read
 * the world values back at once without ticking. An attachment that is not allowed has to return
 * false and leave the hierarchy as it was.
 */
#include "EngineTestTypes.h"
#include "../Core/LogCapture.h"
#include "../../Support/TestWorld.h"

#include <gtest/gtest.h>

namespace
{
    constexpr double Tolerance = 1e-9;

    ::testing::AssertionResult NearlyEqual(const FVector& Actual, const FVector& Expected)
    {
        // Wider than Tolerance because these locations pass through turned parents, where sines
        // and cosines leave small rounding errors.
        if (Actual.Equals(Expected, 1e-6))
        {
            return ::testing::AssertionSuccess();
        }
        return ::testing::AssertionFailure() << "(" << Actual.X << ", " << Actual.Y << ", " << Actual.Z << ") is not ("
                                             << Expected.X << ", " << Expected.Y << ", " << Expected.Z << ")";
    }

    class SceneComponentTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            // The rotator takes pitch, yaw and roll, so the parent's +X points along world +Y. The
            // child, 50 units further along world Y, therefore gets the relative location (50, 0,
            // 0) and the relative yaw 0 - 90 = -90 when attached in place.
            Parent = Test.Spawn<ATestActor>(FVector(100.0, 0.0, 0.0), FRotator(0.0, 90.0, 0.0));
            Child = Test.Spawn<ATestActor>(FVector(100.0, 50.0, 0.0), FRotator(0.0, 0.0, 0.0));
        }

        FTestWorld Test;
        ATestActor* Parent = nullptr;
        ATestActor* Child = nullptr;
    };

    TEST_F(SceneComponentTest, AttachRulesDecideWhereTheChildEndsUp)
    {
        // For the middle case, turning (100, 50) by 90 degrees gives (-50, 100), and adding the
        // parent's (100, 0) gives (50, 100). Snapping zeroes the relative location and rotation,
        // so the child takes the parent's place and yaw.
        const struct
        {
            const char* Rule;
            FAttachmentTransformRules Rules;
            FVector ExpectedLocation;
            double ExpectedYaw;
        } Cases[] = {
            {"KeepWorldTransform", FAttachmentTransformRules::KeepWorldTransform, FVector(100.0, 50.0, 0.0), 0.0},
            // The old world values become relative ones: (100, 50) turned by 90 degrees, from (100, 0).
            {"KeepRelativeTransform", FAttachmentTransformRules::KeepRelativeTransform, FVector(50.0, 100.0, 0.0),
             90.0},
            {"SnapToTargetNotIncludingScale", FAttachmentTransformRules::SnapToTargetNotIncludingScale,
             FVector(100.0, 0.0, 0.0), 90.0},
        };
        for (const auto& Case : Cases)
        {
            SCOPED_TRACE(Case.Rule);
            // The cases share one child, so each starts by undoing the last. Once detached, the
            // child's relative and world values are the same, and the next line resets both.
            Child->DetachFromActor(FDetachmentTransformRules::KeepRelativeTransform);
            Child->SetActorLocationAndRotation(FVector(100.0, 50.0, 0.0), FRotator(0.0, 0.0, 0.0));
            ASSERT_TRUE(Child->AttachToActor(Parent, Case.Rules));
            EXPECT_EQ(Child->GetAttachParentActor(), Parent);
            EXPECT_TRUE(NearlyEqual(Child->GetActorLocation(), Case.ExpectedLocation));
            EXPECT_NEAR(Child->GetActorRotation().Yaw, Case.ExpectedYaw, 1e-6);
        }
    }

    TEST_F(SceneComponentTest, ChildrenFollowTheirParentAtOnce)
    {
        ASSERT_TRUE(
            Child->AttachToComponent(Parent->GetRootComponent(), FAttachmentTransformRules::KeepWorldTransform));
        Parent->AddActorWorldOffset(FVector(0.0, 0.0, 10.0));
        EXPECT_TRUE(NearlyEqual(Child->GetActorLocation(), FVector(100.0, 50.0, 10.0)))
            << "a moved parent carries its child before the call returns";

        // The child sits 50 uu along the parent's own +X, which a half turn points at world -X.
        Parent->SetActorRotation(FRotator(0.0, 180.0, 0.0));
        // x is 100 - 50 = 50, and the yaw checked next is the parent's new 180 plus the relative
        // -90.
        EXPECT_TRUE(NearlyEqual(Child->GetActorLocation(), FVector(50.0, 0.0, 10.0)));
        EXPECT_NEAR(Child->GetActorRotation().Yaw, 90.0, 1e-6) << "the child turns with its parent";
    }

    TEST_F(SceneComponentTest, DetachKeepingTheWorldTransformLeavesTheChildInPlace)
    {
        Child->AttachToComponent(Parent->GetRootComponent(), FAttachmentTransformRules::KeepWorldTransform);
        Parent->AddActorWorldOffset(FVector(0.0, 0.0, 10.0));
        Child->DetachFromActor(FDetachmentTransformRules::KeepWorldTransform);
        EXPECT_EQ(Child->GetAttachParentActor(), nullptr);
        EXPECT_TRUE(NearlyEqual(Child->GetActorLocation(), FVector(100.0, 50.0, 10.0)));

        Parent->AddActorWorldOffset(FVector(0.0, 0.0, 10.0));
        EXPECT_TRUE(NearlyEqual(Child->GetActorLocation(), FVector(100.0, 50.0, 10.0)))
            << "a detached child no longer follows";
        EXPECT_TRUE(Parent->GetRootComponent()->GetAttachChildren().IsEmpty());
    }

    TEST_F(SceneComponentTest, AbsoluteRotationIgnoresTheParentsTurn)
    {
        USceneComponent* ChildRoot = Child->GetRootComponent();
        ChildRoot->SetUsingAbsoluteRotation(true);
        ChildRoot->AttachToComponent(Parent->GetRootComponent(), FAttachmentTransformRules::KeepWorldTransform);
        ChildRoot->SetWorldRotation(FRotator(-12.0, -90.0, 0.0));
        // A child without absolute rotation would turn along by -90 degrees, to a yaw of -180. The
        // location still uses the parent's rotation: 50 units along +X from x = 100 gives 150.
        Parent->SetActorRotation(FRotator(0.0, 0.0, 0.0));
        EXPECT_NEAR(ChildRoot->GetComponentRotation().Yaw, -90.0, Tolerance);
        EXPECT_NEAR(ChildRoot->GetComponentRotation().Pitch, -12.0, Tolerance);
        EXPECT_TRUE(NearlyEqual(Child->GetActorLocation(), FVector(150.0, 0.0, 0.0)))
            << "its location still follows the parent";
    }

    TEST_F(SceneComponentTest, AttachmentThatWouldMakeACycleIsRefused)
    {
        ASSERT_TRUE(Child->AttachToActor(Parent, FAttachmentTransformRules::KeepWorldTransform));
        FLogCapture Log;
        // World transforms are worked out through the parent, so two actors attached to each other
        // would have no root to start from.
        EXPECT_FALSE(Parent->AttachToActor(Child, FAttachmentTransformRules::KeepWorldTransform));
        EXPECT_EQ(Parent->GetAttachParentActor(), nullptr);
        EXPECT_GE(Log.WarningCount, 1);
        EXPECT_FALSE(Child->AttachToComponent(nullptr, FAttachmentTransformRules::KeepWorldTransform));
    }

    TEST_F(SceneComponentTest, RelativeAndWorldSettersAgree)
    {
        USceneComponent* Root = Child->GetRootComponent();
        Root->AttachToComponent(Parent->GetRootComponent(), FAttachmentTransformRules::KeepWorldTransform);
        Root->SetRelativeLocation(FVector(10.0, 0.0, 0.0));
        EXPECT_TRUE(NearlyEqual(Root->GetComponentLocation(), FVector(100.0, 10.0, 0.0)))
            << "relative +X of a parent turned 90 degrees is world +Y";
        Root->SetWorldLocation(FVector(0.0, 0.0, 0.0));
        // World (0, 0) is 100 units along -X from the parent; undoing its 90 degree turn makes
        // that +Y, hence (0, 100).
        EXPECT_TRUE(NearlyEqual(Root->GetRelativeLocation(), FVector(0.0, 100.0, 0.0)));
        Root->AddLocalOffset(FVector(0.0, 0.0, 5.0));
        EXPECT_TRUE(NearlyEqual(Root->GetComponentLocation(), FVector(0.0, 0.0, 5.0)));
        EXPECT_TRUE(NearlyEqual(Parent->GetActorForwardVector(), FVector(0.0, 1.0, 0.0)));

        Root->SetWorldScale3D(FVector(2.0, 2.0, 2.0));
        EXPECT_TRUE(NearlyEqual(Root->GetComponentScale(), FVector(2.0, 2.0, 2.0)));
    }

    TEST_F(SceneComponentTest, VisibilityPropagatesOnlyWhenAsked)
    {
        USceneComponent* ParentRoot = Parent->GetRootComponent();
        USceneComponent* ChildRoot = Child->GetRootComponent();
        ChildRoot->AttachToComponent(ParentRoot, FAttachmentTransformRules::KeepWorldTransform);
        ParentRoot->SetVisibility(false);
        EXPECT_TRUE(ChildRoot->IsVisible());
        ParentRoot->SetVisibility(false, true);
        EXPECT_FALSE(ChildRoot->IsVisible());
        EXPECT_FALSE(ChildRoot->ShouldRender());

        // The parent stays hidden, which shows that the child is drawn by its own flag and not its
        // parent's.
        ChildRoot->SetVisibility(true);
        EXPECT_TRUE(ChildRoot->ShouldRender());
        Child->SetActorHiddenInGame(true);
        EXPECT_FALSE(ChildRoot->ShouldRender()) << "a hidden actor's components are not drawn";
    }
} // namespace
