/*
 * Moves a sphere pawn against a box wall and checks where a swept move ends and what its hit
 * result reports. The fixture spawns both in a fresh world for each test, so a collision response
 * changed in one test does not reach the next. Within a test the pawn is put back with
 * SetActorLocation before a new case. The later tests ask the world directly with traces, sweeps
 * and overlaps, and count the allocations of repeated moves.
 */
#include "EngineTestTypes.h"
#include "HAL/UnrealMemory.h"
#include "../../Support/TestWorld.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
    // A 10 uu thick wall (its faces at X = 95 and X = 105) and a 4 uu sphere pawn at the origin.
    class SweepTest : public ::testing::Test
    {
    protected:
        // The extent is half the size, so 5 around X = 100 gives the faces at 95 and 105. With the
        // sphere's radius of 4, the pawn's centre is in contact at X = 91, the number the
        // expectations below start from.
        void SetUp() override
        {
            Wall = Test.Spawn<ATestWall>(FVector(100.0, 0.0, 0.0));
            Wall->Box->BoxExtent = FVector(5.0, 50.0, 50.0);
            Mover = Test.Spawn<ATestPawn>();
            Test.BeginPlay();
        }

        FTestWorld Test;
        ATestWall* Wall = nullptr;
        ATestPawn* Mover = nullptr;
    };

    TEST_F(SweepTest, SweptMoveStopsShortOfTheWallWithTimeAndNormal)
    {
        // Contact is at X = 91 and a blocked move ends 0.1 uu earlier along its own path, so a
        // straight one stops at 90.9. The diagonal (200, 100) is 223.607 long, so its 0.1 uu takes
        // only 0.0894 off X and it ends at about 90.9106.
        const struct
        {
            const char* What;
            FVector Delta;
            bool bExpectHit;
            double ExpectedX;
        } Cases[] = {
            {"a move that stays short of the wall is not blocked", FVector(50.0, 0.0, 0.0), false, 50.0},
            {"a move into the wall stops 0.1 uu before contact", FVector(200.0, 0.0, 0.0), true, 90.9},
            {"a move that only reaches the surface stops before it", FVector(91.0, 0.0, 0.0), true, 90.9},
            {"a diagonal move stops 0.1 uu back along itself", FVector(200.0, 100.0, 0.0), true,
             91.0 - 0.1 * 200.0 / std::sqrt(200.0 * 200.0 + 100.0 * 100.0)},
        };
        for (const auto& Case : Cases)
        {
            SCOPED_TRACE(Case.What);
            // Each delta is measured from the origin, so where the last case stopped must not
            // carry over.
            Mover->SetActorLocation(FVector(0.0, 0.0, 0.0));
            FHitResult Hit;
            Mover->AddActorWorldOffset(Case.Delta, true, &Hit);
            EXPECT_EQ(Hit.bBlockingHit, Case.bExpectHit);
            EXPECT_FALSE(Hit.bStartPenetrating);
            EXPECT_NEAR(Mover->GetActorLocation().X, Case.ExpectedX, 1e-4);
            // For the straight blocked move this is 90.9 / 200 = 0.4545, and for the free one 50 /
            // 50 = 1. The division needs a delta with X other than zero, which a new case has to
            // keep to.
            EXPECT_NEAR(Hit.Time, Case.ExpectedX / Case.Delta.X, 1e-6) << "Time is the fraction of the move made";
            EXPECT_NEAR(Mover->GetActorLocation().Y, Case.Delta.Y * Hit.Time, 1e-4) << "the move keeps its direction";
            if (Case.bExpectHit)
            {
                EXPECT_TRUE(Hit.Normal.Equals(FVector(-1.0, 0.0, 0.0), 1e-9));
                EXPECT_EQ(Hit.GetActor(), Wall);
                EXPECT_EQ(Hit.GetComponent(), Wall->Box.Get());
                EXPECT_TRUE(Hit.IsValidBlockingHit());
            }
        }
    }

    TEST_F(SweepTest, NoMoveTunnelsThroughATenUnitWall)
    {
        // The distances run from one that would end just inside the near face, 96, to one that
        // would end far behind the wall. A check of the end position alone would miss the long
        // ones.
        for (const double Distance : {96.0, 120.0, 1000.0, 1.0e5, 1.0e7})
        {
            SCOPED_TRACE(Distance);
            Mover->SetActorLocation(FVector(0.0, 0.0, 0.0));
            FHitResult Hit;
            Mover->AddActorWorldOffset(FVector(Distance, 0.0, 0.0), true, &Hit);
            EXPECT_TRUE(Hit.bBlockingHit);
            EXPECT_LT(Mover->GetActorLocation().X, 91.0) << "the sphere never reaches the wall's face";
        }
        // In steps of a frame at high speed, too.
        Mover->SetActorLocation(FVector(0.0, 0.0, 0.0));
        // Three steps bring the pawn to X = 90, still short of contact, and the fourth is the
        // first the wall stops. The other 96 push against the wall from rest, so a small gain in
        // each would add up and show here.
        for (int32 Step = 0; Step < 100; ++Step)
        {
            Mover->AddActorWorldOffset(FVector(30.0, 0.0, 0.0), true);
        }
        EXPECT_LT(Mover->GetActorLocation().X, 91.0);
    }

    TEST_F(SweepTest, MovesWithoutSweepOrWithoutBlockingResponsesPassThrough)
    {
        Mover->AddActorWorldOffset(FVector(200.0, 0.0, 0.0), false);
        EXPECT_DOUBLE_EQ(Mover->GetActorLocation().X, 200.0) << "an unswept move ignores collision";

        const struct
        {
            const char* What;
            ECollisionChannel Channel;
            ECollisionResponse Response;
        } Cases[] = {
            {"the wall ignores pawns", ECC_Pawn, ECR_Ignore},
            {"the wall only overlaps pawns", ECC_Pawn, ECR_Overlap},
        };
        for (const auto& Case : Cases)
        {
            SCOPED_TRACE(Case.What);
            // The pawn keeps its own responses here, so the wall's side alone decides that there
            // is no block. The response goes back to Block at the end of each case, since the
            // checks after the loop change the pawn's side and need a wall that would stop it.
            Wall->Box->SetCollisionResponseToChannel(Case.Channel, Case.Response);
            Mover->SetActorLocation(FVector(0.0, 0.0, 0.0));
            FHitResult Hit;
            Mover->AddActorWorldOffset(FVector(200.0, 0.0, 0.0), true, &Hit);
            EXPECT_FALSE(Hit.bBlockingHit);
            EXPECT_DOUBLE_EQ(Mover->GetActorLocation().X, 200.0);
            Wall->Box->SetCollisionResponseToChannel(Case.Channel, ECR_Block);
        }

        // A block needs both sides to agree: the wall blocks pawns again, and the pawn's Ignore
        // alone lets it through.
        Mover->Sphere->SetCollisionResponseToChannel(ECC_WorldStatic, ECR_Ignore);
        Mover->SetActorLocation(FVector(0.0, 0.0, 0.0));
        Mover->AddActorWorldOffset(FVector(200.0, 0.0, 0.0), true);
        EXPECT_DOUBLE_EQ(Mover->GetActorLocation().X, 200.0) << "a mover that ignores the wall's type passes";

        // The pawn's response is restored first, so that only the wall's disabled collision can
        // explain the free move.
        Mover->Sphere->SetCollisionResponseToChannel(ECC_WorldStatic, ECR_Block);
        Wall->Box->SetCollisionEnabled(ECollisionEnabled::NoCollision);
        Mover->SetActorLocation(FVector(0.0, 0.0, 0.0));
        Mover->AddActorWorldOffset(FVector(200.0, 0.0, 0.0), true);
        EXPECT_DOUBLE_EQ(Mover->GetActorLocation().X, 200.0) << "a wall without query collision is not there";
    }

    TEST_F(SweepTest, StartingInsideAShapeAllowsOnlyMovesLeadingOut)
    {
        // At X = 97 the sphere spans 93 to 101 and so already overlaps the wall, which begins at
        // 95.
        Mover->SetActorLocation(FVector(97.0, 0.0, 0.0));
        FHitResult Hit;
        Mover->AddActorWorldOffset(FVector(1.0, 0.0, 0.0), true, &Hit);
        EXPECT_TRUE(Hit.bBlockingHit);
        EXPECT_TRUE(Hit.bStartPenetrating);
        EXPECT_FALSE(Hit.IsValidBlockingHit());
        // No part of the move is made, which is also why the location can be compared exactly.
        EXPECT_EQ(Hit.Time, 0.0f);
        EXPECT_DOUBLE_EQ(Mover->GetActorLocation().X, 97.0) << "a move deeper in does not move";
        EXPECT_TRUE(Hit.Normal.Equals(FVector(-1.0, 0.0, 0.0), 1e-9)) << "the normal points out the near side";
        // The shortest way out is back to contact at X = 91, and 97 - 91 = 6. Leaving by the far
        // side would take 12, to X = 109.
        EXPECT_NEAR(Hit.PenetrationDepth, 6.0, 1e-6);

        // The sphere still overlaps the wall when this move starts. It is let through because it
        // leads along the normal, and it runs its full length from 97 to 77.
        Mover->AddActorWorldOffset(FVector(-20.0, 0.0, 0.0), true, &Hit);
        EXPECT_FALSE(Hit.bBlockingHit);
        EXPECT_DOUBLE_EQ(Mover->GetActorLocation().X, 77.0) << "a move out of the wall is allowed";
    }

    TEST_F(SweepTest, SlidingAlongTheWallAfterAHitIsNotBlocked)
    {
        FHitResult Hit;
        const FVector Move(200.0, 100.0, 0.0);
        Mover->AddActorWorldOffset(Move, true, &Hit);
        ASSERT_TRUE(Hit.bBlockingHit);
        // The first move stops at a Time of about 0.45455, which leaves about (109.09, 54.55) of
        // the 200 by 100 still to go.
        const FVector Remaining = Move * (1.0 - Hit.Time);
        // Taking out the part along the normal (-1, 0, 0) removes all of X and leaves (0, 54.55),
        // a move parallel to the face. The 0.1 uu gap from the first hit keeps the sphere off the
        // wall while it slides.
        const FVector Slide = Remaining - Hit.Normal * FVector::DotProduct(Hit.Normal, Remaining);
        const FVector Before = Mover->GetActorLocation();
        Mover->AddActorWorldOffset(Slide, true, &Hit);
        EXPECT_FALSE(Hit.bBlockingHit);
        EXPECT_TRUE(Mover->GetActorLocation().Equals(Before + Slide, 1e-9));
    }

    TEST_F(SweepTest, ChannelQueriesSeeBlockingPrimitivesOnly)
    {
        UWorld* World = Test.GetWorld();
        // Lifts the pawn out of the line from the origin to X = 200, so that the wall is the one
        // actor the queries can meet there.
        Mover->SetActorLocation(FVector(0.0, 0.0, 300.0));
        FHitResult Hit;
        EXPECT_TRUE(
            World->LineTraceSingleByChannel(Hit, FVector(0.0, 0.0, 0.0), FVector(200.0, 0.0, 0.0), ECC_Visibility));
        // The queries report the contact itself, without the 0.1 uu a move keeps back: a line
        // meets the face at 95, and a sphere of radius 3 at 95 - 3 = 92.
        EXPECT_NEAR(Hit.Time, 95.0 / 200.0, 1e-6);
        EXPECT_EQ(Hit.GetActor(), Wall);

        EXPECT_TRUE(World->SweepSingleByChannel(Hit, FVector(0.0, 0.0, 0.0), FVector(200.0, 0.0, 0.0), FQuat::Identity,
                                                ECC_Camera, FCollisionShape::MakeSphere(3.0f)));
        EXPECT_NEAR(Hit.Time, 92.0 / 200.0, 1e-6) << "a probe's radius stops it short of the face";

        // The last argument names an actor the query leaves out, so the same line that hit above
        // now finds nothing.
        FCollisionQueryParams IgnoreWall(FName(TEXT("Test")), false, Wall);
        EXPECT_FALSE(World->LineTraceSingleByChannel(Hit, FVector(0.0, 0.0, 0.0), FVector(200.0, 0.0, 0.0),
                                                     ECC_Visibility, IgnoreWall));

        // Only the camera channel is changed, so the visibility overlaps further down still meet
        // the wall.
        Wall->Box->SetCollisionResponseToChannel(ECC_Camera, ECR_Ignore);
        EXPECT_FALSE(World->SweepSingleByChannel(Hit, FVector(0.0, 0.0, 0.0), FVector(200.0, 0.0, 0.0), FQuat::Identity,
                                                 ECC_Camera, FCollisionShape::MakeSphere(3.0f)));

        EXPECT_TRUE(World->OverlapAnyTestByChannel(FVector(100.0, 0.0, 0.0), FQuat::Identity, ECC_Visibility,
                                                   FCollisionShape::MakeSphere(1.0f)));
        EXPECT_FALSE(World->OverlapAnyTestByChannel(FVector(0.0, 0.0, 0.0), FQuat::Identity, ECC_Visibility,
                                                    FCollisionShape::MakeSphere(1.0f)))
            << "nothing blocks visibility at the origin";
    }

    TEST_F(SweepTest, SweptMovesAllocateNothing)
    {
        // One swept move runs before the count is read, so that memory taken once on first use is
        // not held against the loop.
        Mover->AddActorWorldOffset(FVector(200.0, 0.0, 0.0), true);
        const uint64 Before = FMemory::GetAllocationCount();
        for (int32 Step = 0; Step < 100; ++Step)
        {
            FHitResult Hit;
            Mover->SetActorLocation(FVector(0.0, 0.0, 0.0));
            // The pawn starts from the origin each time, so every one of the hundred moves reaches
            // the wall and fills in a hit.
            Mover->AddActorWorldOffset(FVector(200.0, 10.0, 0.0), true, &Hit);
        }
        EXPECT_EQ(FMemory::GetAllocationCount(), Before);
    }
} // namespace
