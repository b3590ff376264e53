/*
 * Checks sphere sweeps, line traces and overlap tests against boxes, spheres, capsules and
 * cylinders under rotation and scale. Table-driven tests pass rows of start, end, radius and
 * expected contact through a shared checker, which also tests that the fields of a hit agree with
 * one another. Others compare two ways of computing the same contact, or test random hits against
 * the shape's own definition. Contact time is a fraction of the path, and the hit location is the
 * sphere's centre at that time. Together the cases pin down where touching ends and penetration
 * begins.
 */
#include "Collision/CollisionSweep.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace
{
    // Tolerance for results that have a closed form. Rows on curved or scaled shapes may set a
    // looser one.
    constexpr double Exact = 1.e-9;

    // Location comes first because many cases set nothing else, while the transform's constructor
    // takes the rotation first.
    FTransform Place(const FVector& Location, const FQuat& Rotation = FQuat::Identity,
                     const FVector& Scale = FVector(1.0, 1.0, 1.0))
    {
        return FTransform(Rotation, Location, Scale);
    }

    // The axis need not be of unit length, as it is normalised here.
    FQuat Turn(const FVector& Axis, double Degrees)
    {
        return FQuat(Axis.GetSafeNormal(), FMath::DegreesToRadians(Degrees));
    }

    // The cube is 100 uu wide, not 1, so a scale factor times 100 gives the full size: 0.2 makes a
    // side of 20 uu.
    FCollisionGeometry UnitCube(const FTransform& Transform)
    {
        return FCollisionGeometry::MakeBox(FVector(50.0, 50.0, 50.0), Transform);
    }

    // What a query is expected to give; Time < 0 means a miss.
    struct FExpect
    {
        double Time;
        FVector Normal;
        // Applies directly to the time and the normal. For positions the checker scales it by the
        // path length.
        double Tolerance = Exact;
    };

    void ExpectNear(const FVector& Actual, const FVector& Expected, double Tolerance, const char* What)
    {
        EXPECT_NEAR(Actual.X, Expected.X, Tolerance) << What;
        EXPECT_NEAR(Actual.Y, Expected.Y, Tolerance) << What;
        EXPECT_NEAR(Actual.Z, Expected.Z, Tolerance) << What;
    }

    // Runs one sweep and checks the full hit. It is meant for spheres that start clear of the
    // target, so starting in penetration counts as a failure. A failed ASSERT here leaves just
    // this function, and the caller's remaining rows still run.
    void ExpectSweep(const char* Name, const FVector& Start, const FVector& End, double Radius,
                     const FCollisionGeometry& Target, const FExpect& Expect)
    {
        SCOPED_TRACE(Name);
        FCollisionSweepHit Hit;
        const bool bHit = CollisionSweep::SweepSphere(Start, End, Radius, Target, Hit);
        if (Expect.Time < 0.0)
        {
            EXPECT_FALSE(bHit) << "the sphere passes the target";
            EXPECT_FALSE(Hit.bBlockingHit);
            return;
        }
        ASSERT_TRUE(bHit) << "the sphere hits the target";
        EXPECT_TRUE(Hit.bBlockingHit);
        EXPECT_FALSE(Hit.bStartPenetrating) << "a sphere that starts clear does not start in penetration";
        EXPECT_NEAR(Hit.Time, Expect.Time, Expect.Tolerance) << "first contact";
        ExpectNear(Hit.Normal, Expect.Normal, Expect.Tolerance, "contact normal");
        // An error e in the time moves the centre by e times the path length, so the tolerance
        // grows by the same factor.
        ExpectNear(Hit.Location, Start + (End - Start) * Expect.Time, Expect.Tolerance * (End - Start).Size(),
                   "sphere centre at contact");
        // Built from the hit's own location and normal, so this tests that the three fields agree,
        // apart from whether they match the expected contact.
        ExpectNear(Hit.ImpactPoint, Hit.Location - Hit.Normal * Radius,
                   Expect.Tolerance * 10.0 + 1.e-9 * (End - Start).Size(),
                   "impact point one radius from the centre along the normal");
        EXPECT_NEAR(Hit.Distance, Hit.Time * (End - Start).Size(), 1.e-6);
    }

    // Holds its target by value, so rows can build geometry in place without a named variable that
    // must outlive the table.
    struct FSweepCase
    {
        const char* Name;
        FCollisionGeometry Target;
        FVector Start;
        FVector End;
        double Radius;
        FExpect Expect;
    };

    // Takes a pointer and a count so that tables of different lengths can share it.
    void RunSweeps(const FSweepCase* Cases, int32 Num)
    {
        for (int32 Index = 0; Index < Num; ++Index)
        {
            const FSweepCase& Case = Cases[Index];
            ExpectSweep(Case.Name, Case.Start, Case.End, Case.Radius, Case.Target, Case.Expect);
        }
    }
} // namespace

TEST(CollisionSweep, SphereAgainstBoxFacesEdgesAndCorners)
{
    // When the centre line runs 2 uu outside an edge, a sphere of radius 4 touches it sqrt(16 - 4)
    // = 3.464 uu before reaching the edge's level.
    const double Root12 = std::sqrt(12.0);
    // Beside a corner the centre is 2 uu off in two directions, which leaves sqrt(16 - 4 - 4) =
    // 2.828 uu.
    const double Root8 = std::sqrt(8.0);
    // A wall 20 uu thick along X, 200 uu deep along Y and 300 uu tall: a unit cube scaled
    // (0.2, 2, 3), then turned 90 degrees about Z and moved to x = 200.
    const FCollisionGeometry Wall =
        UnitCube(Place(FVector(200.0, 0.0, 0.0), Turn(FVector(0, 0, 1), 90.0), FVector(0.2, 2.0, 3.0)));
    // After the turn the wall spans 200 uu along X and 20 along Y. Head-on, the sphere stops at y
    // = -10 - 4 = -14, so the time is 86 / 200 = 0.43. Along X it stops at 100 - 4 = 96, or 16 /
    // 40 = 0.4. The two passes at y = 54.001 and 53.999 bracket the exact clearance of 50 + 4; the
    // closer one meets the edge 0.0894 uu before x = -50.
    const FSweepCase Cases[] = {
        {"head-on on a face",
         UnitCube(Place(FVector(0, 0, 0))),
         FVector(-100, 0, 0),
         FVector(0, 0, 0),
         4.0,
         {0.46, FVector(-1, 0, 0)}},
        {"head-on on a turned, non-uniformly scaled box",
         Wall,
         FVector(200, -100, 0),
         FVector(200, 100, 0),
         4.0,
         {0.43, FVector(0, -1, 0)}},
        {"the turned box is 200 uu wide along X",
         Wall,
         FVector(80, 0, 0),
         FVector(120, 0, 0),
         4.0,
         {0.4, FVector(-1, 0, 0)}},
        {"a glancing pass 0.001 uu clear of the face misses",
         UnitCube(Place(FVector(0, 0, 0))),
         FVector(-200, 54.001, 0),
         FVector(200, 54.001, 0),
         4.0,
         {-1.0, FVector(0, 0, 0)}},
        {"a pass 0.001 uu too close grazes the edge",
         UnitCube(Place(FVector(0, 0, 0))),
         FVector(-200, 53.999, 0),
         FVector(200, 53.999, 0),
         4.0,
         {(200.0 - 50.0 - std::sqrt(16.0 - 3.999 * 3.999)) / 400.0,
          FVector(-std::sqrt(16.0 - 3.999 * 3.999) / 4.0, 3.999 / 4.0, 0.0)}},
        {"an edge 2 uu inside the path",
         UnitCube(Place(FVector(0, 0, 0))),
         FVector(52, 100, 0),
         FVector(52, 0, 0),
         4.0,
         {(50.0 - Root12) / 100.0, FVector(0.5, Root12 / 4.0, 0.0)}},
        {"a corner",
         UnitCube(Place(FVector(0, 0, 0))),
         FVector(52, 52, 100),
         FVector(52, 52, 0),
         4.0,
         {(50.0 - Root8) / 100.0, FVector(0.5, 0.5, Root8 / 4.0)}},
        {"moving away from the box",
         UnitCube(Place(FVector(0, 0, 0))),
         FVector(-60, 0, 0),
         FVector(-100, 0, 0),
         4.0,
         {-1.0, FVector(0, 0, 0)}},
        {"stopping short of the box",
         UnitCube(Place(FVector(0, 0, 0))),
         FVector(-100, 0, 0),
         FVector(-54.001, 0, 0),
         4.0,
         {-1.0, FVector(0, 0, 0)}},
    };
    RunSweeps(Cases, UE_ARRAY_COUNT(Cases));
}

TEST(CollisionSweep, SphereAgainstArbitrarilyTurnedBoxMatchesItsLocalFrame)
{
    // A box with extents (30, 10, 20) turned about a skew axis: hits computed in its own
    // frame must come back through the transform.
    const FQuat Rotation = Turn(FVector(1, 2, 3), 37.0);
    // The negative Y scale mirrors the box. Its shape is unchanged, but a normal carried through
    // the scale without care would point inwards.
    const FTransform Transform = Place(FVector(10, -20, 30), Rotation, FVector(3.0, -1.0, 2.0));
    const FCollisionGeometry Box = FCollisionGeometry::MakeBox(FVector(10, 10, 10), Transform);
    // Local here means turned and moved but not scaled, so the distances in the rows are world
    // units.
    struct FLocalCase
    {
        const char* Name;
        FVector LocalStart;
        FVector LocalEnd;
        double Time;
        FVector LocalNormal;
    };
    // Half sizes after scaling are 30, 10 and 20, and the sphere adds 4. The +Y row therefore
    // stops at 14, giving (40 - 14) / 40 = 0.65, the -X row at 34 and the +Z row at 24.
    const FLocalCase Cases[] = {
        {"the +Y face, mirrored by negative scale", FVector(5, 40, 3), FVector(5, 0, 3), (40.0 - 14.0) / 40.0,
         FVector(0, 1, 0)},
        {"the -X face", FVector(-80, 2, -5), FVector(0, 2, -5), (80.0 - 34.0) / 80.0, FVector(-1, 0, 0)},
        {"the +Z face", FVector(1, 1, 50), FVector(1, 1, -50), (50.0 - 24.0) / 100.0, FVector(0, 0, 1)},
    };
    for (const FLocalCase& Case : Cases)
    {
        // Rotation and translation alone are applied. Using the full transform would scale the
        // path as well and spoil the expected times.
        const FVector Start = Rotation.RotateVector(Case.LocalStart) + Transform.GetLocation();
        const FVector End = Rotation.RotateVector(Case.LocalEnd) + Transform.GetLocation();
        ExpectSweep(Case.Name, Start, End, 4.0, Box, {Case.Time, Rotation.RotateVector(Case.LocalNormal), 1.e-9});
    }
}

TEST(CollisionSweep, SphereStartingInPenetrationReportsTheWayOut)
{
    const FCollisionGeometry Box = UnitCube(Place(FVector(0, 0, 0)));
    // The doubled X axis is turned onto Y, so the half width along Y is 100.
    const FCollisionGeometry Turned = UnitCube(Place(FVector(0, 0, 0), Turn(FVector(0, 0, 1), 90.0), FVector(2, 1, 1)));
    struct FPenetrationCase
    {
        const char* Name;
        const FCollisionGeometry& Target;
        FVector Centre;
        FVector Move;
        double Depth;
        FVector Normal;
    };
    const double Root8 = std::sqrt(8.0);
    // With the centre outside, depth is the radius less the distance to the surface: at x = 52
    // that is 4 - 2 = 2. With the centre inside, the distance to the nearest face is added: at x =
    // 48 it is 4 + 2 = 6. Beside the edge the distance is sqrt(8), so the depth is about 1.17.
    const FPenetrationCase Cases[] = {
        {"centre outside, 2 uu deep", Box, FVector(52, 0, 0), FVector(-10, 0, 0), 2.0, FVector(1, 0, 0)},
        {"centre inside near the +X face", Box, FVector(48, 10, -20), FVector(0, 0, 5), 6.0, FVector(1, 0, 0)},
        {"centre inside nearest the -Z face", Box, FVector(10, 10, -45), FVector(0, 0, 0), 9.0, FVector(0, 0, -1)},
        {"centre beside an edge", Box, FVector(52, 52, 0), FVector(-1, 0, 0), 4.0 - Root8,
         FVector(1, 1, 0) * (1.0 / std::sqrt(2.0))},
        {"sweeping away still reports the overlap", Box, FVector(52, 0, 0), FVector(50, 0, 0), 2.0, FVector(1, 0, 0)},
        {"the turned box is 100 uu half-wide along Y", Turned, FVector(0, 98, 0), FVector(0, 0, 0), 6.0,
         FVector(0, 1, 0)},
    };
    for (const FPenetrationCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        FCollisionSweepHit Hit;
        // The move must not affect the result: rows with no move and with a move away from the box
        // still report the overlap at the start.
        ASSERT_TRUE(CollisionSweep::SweepSphere(Case.Centre, Case.Centre + Case.Move, 4.0, Case.Target, Hit));
        EXPECT_TRUE(Hit.bBlockingHit);
        EXPECT_TRUE(Hit.bStartPenetrating) << "the sphere overlaps the box at the start";
        EXPECT_EQ(Hit.Time, 0.0);
        EXPECT_EQ(Hit.Distance, 0.0);
        EXPECT_NEAR(Hit.PenetrationDepth, Case.Depth, Exact);
        ExpectNear(Hit.Normal, Case.Normal, Exact, "push-out direction");
        // A tolerance of 0 demands the start position itself, with no push-out applied to it.
        ExpectNear(Hit.Location, Case.Centre, 0.0, "the sphere stays at the start");

        FCollisionSweepHit Overlap;
        EXPECT_TRUE(CollisionSweep::OverlapSphere(Case.Centre, 4.0, Case.Target, &Overlap));
        EXPECT_NEAR(Overlap.PenetrationDepth, Case.Depth, Exact) << "the overlap test measures the same depth";
    }
}

TEST(CollisionSweep, MoveThatStoppedAtASurfaceCanSlideAlongItButNotPushIn)
{
    // A turned box, a true sphere, an ellipsoid and a turned cylinder, so flat, round and unevenly
    // scaled surfaces go through the same steps.
    const FCollisionGeometry Targets[] = {
        UnitCube(Place(FVector(0, 0, 0), Turn(FVector(1, 1, 0), 30.0))),
        FCollisionGeometry::MakeSphere(50.0, Place(FVector(0, 0, 0))),
        FCollisionGeometry::MakeSphere(50.0, Place(FVector(0, 0, 0), FQuat::Identity, FVector(1.5, 1.0, 0.7))),
        FCollisionGeometry::MakeCylinder(30.0, 40.0, Place(FVector(0, 0, 0), Turn(FVector(0, 1, 0), 20.0))),
    };
    for (const FCollisionGeometry& Target : Targets)
    {
        SCOPED_TRACE(static_cast<int32>(Target.Type));
        const FVector Start(-150.0, 3.0, 2.0);
        const FVector End(50.0, 1.0, -1.0);
        FCollisionSweepHit First;
        ASSERT_TRUE(CollisionSweep::SweepSphere(Start, End, 4.0, Target, First));
        ASSERT_FALSE(First.bStartPenetrating);

        // The part of the move left over after the first contact, as a character or projectile
        // would carry it on.
        const FVector Remaining = (End - Start) * (1.0 - First.Time);
        // The | operator is the dot product. Subtracting the part along the normal leaves a move
        // that runs tangent to the surface. The inner parentheses are needed because | binds more
        // weakly than *.
        const FVector Slide = Remaining - First.Normal * (First.Normal | Remaining);
        FCollisionSweepHit Second;
        const bool bSlideBlocked =
            CollisionSweep::SweepSphere(First.Location, First.Location + Slide * 0.01, 4.0, Target, Second);
        // A later hit is acceptable; what must not happen is a hit at time 0, which would hold a
        // sliding object in place for good.
        EXPECT_TRUE(!bSlideBlocked || Second.Time > 0.0) << "a short slide along the surface is not stopped at once";
        EXPECT_FALSE(Second.bStartPenetrating) << "touching is not penetrating";

        FCollisionSweepHit Push;
        ASSERT_TRUE(
            CollisionSweep::SweepSphere(First.Location, First.Location - First.Normal * 10.0, 4.0, Target, Push))
            << "pushing on into the surface is blocked";
        EXPECT_FALSE(Push.bStartPenetrating);
        // On a 10 uu push this allows at most 1e-5 uu of travel before the block.
        EXPECT_LT(Push.Time, 1.e-6);
        EXPECT_GT(Push.Normal | First.Normal, 0.999);

        FCollisionSweepHit Away;
        // The same contact position with the opposite direction must be free, so the direction of
        // travel decides whether a touch blocks.
        EXPECT_FALSE(
            CollisionSweep::SweepSphere(First.Location, First.Location + First.Normal * 10.0, 4.0, Target, Away))
            << "leaving the surface is free";
        EXPECT_FALSE(CollisionSweep::OverlapSphere(First.Location, 4.0, Target))
            << "a touching sphere does not overlap";
    }
}

TEST(CollisionSweep, TouchingSphereIsStoppedOnlyWhenItWouldSinkIn)
{
    // The sphere rests against the +X face (centre at x = 54 when exactly touching).
    const FCollisionGeometry Box = UnitCube(Place(FVector(0, 0, 0)));
    // Overlap is how far the sphere starts inside the exact touching position, and Move is the
    // whole displacement in uu.
    struct FTouchCase
    {
        const char* Name;
        double Overlap;
        FVector Move;
        bool bBlocked;
        bool bPenetrating;
    };
    // The rows bracket two limits. A depth of 5e-5 uu still counts as touching, while 2e-4 counts
    // as penetrating. An inward drift of 1e-6 uu over the move is ignored, while 1e-3 uu is
    // blocked, though without being reported as penetration.
    const FTouchCase Cases[] = {
        {"sliding with a drift of 1e-6 uu into the face", 1.e-6, FVector(-1.e-6, 10, 0), false, false},
        {"sliding 5e-5 uu deep", 5.e-5, FVector(0, 10, 3), false, false},
        {"pushing 1e-3 uu on into the face", 1.e-6, FVector(-1.e-3, 10, 0), true, false},
        {"leaving the face", 1.e-6, FVector(1, 0, 0), false, false},
        {"2e-4 uu deep is penetrating", 2.e-4, FVector(0, 10, 0), true, true},
    };
    for (const FTouchCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        const FVector Start(54.0 - Case.Overlap, 0, 0);
        FCollisionSweepHit Hit;
        EXPECT_EQ(CollisionSweep::SweepSphere(Start, Start + Case.Move, 4.0, Box, Hit), Case.bBlocked);
        EXPECT_EQ(Hit.bStartPenetrating, Case.bPenetrating);
        if (Case.bBlocked)
        {
            // A blocked touch stops at the very start, whether or not it counts as penetrating.
            EXPECT_EQ(Hit.Time, 0.0);
            ExpectNear(Hit.Normal, FVector(1, 0, 0), Exact, "the face's normal");
        }
    }
}

TEST(CollisionSweep, FastSphereNeverTunnelsThroughAThinWall)
{
    // A 10 uu wall at x = 0..10.
    const FCollisionGeometry Wall = FCollisionGeometry::MakeBox(FVector(5, 200, 200), Place(FVector(5, 0, 0)));
    // The sphere's centre stops at x = -4 coming from the left and at x = 10 + 4 = 14 coming from
    // the right, giving 4996 / 10000 and 4986 / 10000. The oblique path gains nothing from its Y
    // part, as a face contact depends on X alone. A time tolerance of 1e-12 is 1e-8 uu on a path
    // of 10,000 uu.
    const FSweepCase Cases[] = {
        {"10,000 uu/s for a whole second",
         Wall,
         FVector(-5000, 0, 0),
         FVector(5000, 0, 0),
         4.0,
         {(5000.0 - 4.0) / 10000.0, FVector(-1, 0, 0), 1.e-12}},
        {"a far-reaching oblique segment",
         Wall,
         FVector(-20000, -1000, 50),
         FVector(20000, 1000, 50),
         4.0,
         {(20000.0 - 4.0) / 40000.0, FVector(-1, 0, 0), 1.e-12}},
        {"a tiny sphere",
         Wall,
         FVector(-1.e6, 0, 0),
         FVector(1.e6, 0, 0),
         0.01,
         {(1.e6 - 0.01) / 2.e6, FVector(-1, 0, 0), 1.e-12}},
        {"from the far side",
         Wall,
         FVector(5000, 0, 0),
         FVector(-5000, 0, 0),
         4.0,
         {(5000.0 - 14.0) / 10000.0, FVector(1, 0, 0), 1.e-12}},
    };
    RunSweeps(Cases, UE_ARRAY_COUNT(Cases));

    FCollisionSweepHit Hit;
    // A trace has no radius, so it must stop at the face itself, even on a path 20,000 times as
    // long as the wall is thick.
    EXPECT_TRUE(CollisionSweep::LineTrace(FVector(-1.e5, 1, 1), FVector(1.e5, 1, 1), Wall, Hit));
    EXPECT_NEAR(Hit.Location.X, 0.0, 1.e-9) << "a fast line trace stops on the wall's face";
}

TEST(CollisionSweep, WindowOpeningIsFreeAndItsWallBlocks)
{
    // The front wall y 280..290 with an opening x -50..50, z 120..240, from four boxes.
    auto Box = [](const FVector& Centre, const FVector& Size)
    { return FCollisionGeometry::MakeBox(FVector(50, 50, 50), Place(Centre, FQuat::Identity, Size * 0.01)); };
    // In order: the left part, the right part, the part below the opening up to z = 120, and the
    // lintel from z = 240 to 300.
    const FCollisionGeometry Wall[] = {
        Box(FVector(-175, 285, 150), FVector(250, 10, 300)),
        Box(FVector(175, 285, 150), FVector(250, 10, 300)),
        Box(FVector(0, 285, 60), FVector(100, 10, 120)),
        Box(FVector(0, 285, 270), FVector(100, 10, 60)),
    };
    struct FWindowCase
    {
        const char* Name;
        FVector Start;
        FVector End;
        double Time;
        FVector Normal;
    };
    // Passing 4.1 uu from an edge leaves 0.1 uu of clearance for a radius of 4. From the front the
    // sphere stops at y = 280 - 4 = 276, so the time is 76 / 200 = 0.38. From behind it stops at
    // 290 + 4 = 294, giving 106 / 200 = 0.53.
    const FWindowCase Cases[] = {
        {"through the middle of the opening", FVector(0, 200, 180), FVector(0, 400, 180), -1.0, FVector(0, 0, 0)},
        {"through the opening 4.1 uu from its left edge", FVector(-45.9, 200, 180), FVector(-45.9, 400, 180), -1.0,
         FVector(0, 0, 0)},
        {"through the opening 4.1 uu above the sill", FVector(0, 200, 124.1), FVector(0, 400, 124.1), -1.0,
         FVector(0, 0, 0)},
        {"at the wall beside the opening", FVector(-100, 200, 180), FVector(-100, 400, 180), (276.0 - 200.0) / 200.0,
         FVector(0, -1, 0)},
        {"at the sill", FVector(0, 200, 100), FVector(0, 400, 100), (276.0 - 200.0) / 200.0, FVector(0, -1, 0)},
        {"at the lintel from outside", FVector(0, 400, 250), FVector(0, 200, 250), (400.0 - 294.0) / 200.0,
         FVector(0, 1, 0)},
    };
    for (const FWindowCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        FCollisionSweepHit Earliest;
        bool bAnyHit = false;
        for (const FCollisionGeometry& Part : Wall)
        {
            FCollisionSweepHit Hit;
            // Each part is swept separately over the full path, and the smallest time is kept,
            // since the order of the parts says nothing about which one is met first.
            if (CollisionSweep::SweepSphere(Case.Start, Case.End, 4.0, Part, Hit) &&
                (!bAnyHit || Hit.Time < Earliest.Time))
            {
                Earliest = Hit;
                bAnyHit = true;
            }
        }
        if (Case.Time < 0.0)
        {
            EXPECT_FALSE(bAnyHit) << "a sphere of radius 4 flies through the opening";
            continue;
        }
        ASSERT_TRUE(bAnyHit) << "the wall blocks the sphere";
        EXPECT_NEAR(Earliest.Time, Case.Time, Exact);
        ExpectNear(Earliest.Normal, Case.Normal, Exact, "wall normal");
    }
}

TEST(CollisionSweep, SphereAgainstCurvedShapes)
{
    // The rim row passes 2 uu outside the cylinder's radius, so a radius of 4 leaves sqrt(16 - 4)
    // = 3.464 uu of height above the cap.
    const double Root12 = std::sqrt(12.0);
    // Semi-axes 100, 50 and 25: a sphere of radius 50 scaled (2, 1, 0.5).
    const FCollisionGeometry Ellipsoid =
        FCollisionGeometry::MakeSphere(50.0, Place(FVector(0, 0, 0), FQuat::Identity, FVector(2.0, 1.0, 0.5)));
    const FCollisionGeometry Cylinder = FCollisionGeometry::MakeCylinder(20.0, 40.0, Place(FVector(0, 0, 0)));
    const FCollisionGeometry Elliptic =
        FCollisionGeometry::MakeCylinder(20.0, 40.0, Place(FVector(0, 0, 0), FQuat::Identity, FVector(2.0, 1.0, 1.0)));
    // The turn about Y lays the axis along X at z = 100, so the cylinder spans x from -40 to 40
    // and its underside is at z = 80.
    const FCollisionGeometry Lying =
        FCollisionGeometry::MakeCylinder(20.0, 40.0, Place(FVector(0, 0, 100), Turn(FVector(0, 1, 0), 90.0)));
    const FCollisionGeometry Capsule = FCollisionGeometry::MakeCapsule(10.0, 30.0, Place(FVector(0, 0, 0)));
    // Half the scale on each axis keeps it a true sphere, of radius 25. With the sweeping radius
    // the centres meet at 29 uu.
    const FCollisionGeometry Sphere =
        FCollisionGeometry::MakeSphere(50.0, Place(FVector(0, 0, 0), FQuat::Identity, FVector(0.5, 0.5, 0.5)));
    // Looser than the closed-form tolerance, for the ellipsoid and cylinder rows.
    constexpr double Iterative = 1.e-6;
    // Times follow from scaled size plus 4. The ellipsoid's long axis stops at 104, giving 96 /
    // 200 = 0.48, and its short axis at 29. Off-centre by 10, the spheres meet at x = -sqrt(29 *
    // 29 - 100) = -27.22, which also fixes the slanted normal. The two misses are close ones: 45
    // against a reach of 40 + 4, and 34.5 against the capsule's 30 + 4.
    const FSweepCase Cases[] = {
        {"uniformly scaled sphere",
         Sphere,
         FVector(0, -100, 0),
         FVector(0, 100, 0),
         4.0,
         {(100.0 - 29.0) / 200.0, FVector(0, -1, 0)}},
        {"uniform sphere off-centre",
         Sphere,
         FVector(-100, 10, 0),
         FVector(100, 10, 0),
         4.0,
         {(100.0 - std::sqrt(29.0 * 29.0 - 100.0)) / 200.0, FVector(-std::sqrt(741.0), 10.0, 0.0) / 29.0}},
        {"ellipsoid's long axis",
         Ellipsoid,
         FVector(-200, 0, 0),
         FVector(0, 0, 0),
         4.0,
         {(200.0 - 104.0) / 200.0, FVector(-1, 0, 0), Iterative}},
        {"ellipsoid's short axis",
         Ellipsoid,
         FVector(0, 0, 100),
         FVector(0, 0, -100),
         4.0,
         {(100.0 - 29.0) / 200.0, FVector(0, 0, 1), Iterative}},
        {"cylinder side",
         Cylinder,
         FVector(100, 0, 0),
         FVector(0, 0, 0),
         4.0,
         {(100.0 - 24.0) / 100.0, FVector(1, 0, 0), Iterative}},
        {"cylinder cap",
         Cylinder,
         FVector(5, 5, 100),
         FVector(5, 5, 0),
         4.0,
         {(100.0 - 44.0) / 100.0, FVector(0, 0, 1), Iterative}},
        {"cylinder rim",
         Cylinder,
         FVector(22, 0, 100),
         FVector(22, 0, 0),
         4.0,
         {(60.0 - Root12) / 100.0, FVector(0.5, 0.0, Root12 / 4.0), Iterative}},
        {"elliptical cylinder's wide side",
         Elliptic,
         FVector(100, 0, 10),
         FVector(0, 0, 10),
         4.0,
         {(100.0 - 44.0) / 100.0, FVector(1, 0, 0), Iterative}},
        {"a cylinder lying along X",
         Lying,
         FVector(30, 0, 0),
         FVector(30, 0, 100),
         4.0,
         {(100.0 - 24.0) / 100.0, FVector(0, 0, -1), Iterative}},
        {"a cylinder's end, passing beside it",
         Lying,
         FVector(45, 0, 0),
         FVector(45, 0, 200),
         4.0,
         {-1.0, FVector(0, 0, 0)}},
        {"capsule side",
         Capsule,
         FVector(-50, 0, 10),
         FVector(50, 0, 10),
         4.0,
         {(50.0 - 14.0) / 100.0, FVector(-1, 0, 0)}},
        {"capsule cap", Capsule, FVector(0, 0, 100), FVector(0, 0, 0), 4.0, {(100.0 - 34.0) / 100.0, FVector(0, 0, 1)}},
        {"passing the capsule's cap",
         Capsule,
         FVector(-50, 0, 34.5),
         FVector(50, 0, 34.5),
         4.0,
         {-1.0, FVector(0, 0, 0)}},
    };
    RunSweeps(Cases, UE_ARRAY_COUNT(Cases));
}

TEST(CollisionSweep, IterativeShapesAgreeWithExactOnes)
{
    // A sphere scaled by a hair less than uniform takes the iterative path; it must agree
    // with the exact sphere sweep. The same holds for a capsule.
    const FQuat Rotation = Turn(FVector(3, -1, 2), 50.0);
    // Both members describe the same shape to within 1e-9 of scale, so differences in the results
    // come from the way they are computed. The member Exact hides the tolerance constant of that
    // name inside the struct.
    struct FPair
    {
        const char* Name;
        FCollisionGeometry Exact;
        FCollisionGeometry Iterative;
    };
    const FPair Pairs[] = {
        {"sphere", FCollisionGeometry::MakeSphere(30.0, Place(FVector(5, 6, 7), Rotation, FVector(2, 2, 2))),
         FCollisionGeometry::MakeSphere(30.0, Place(FVector(5, 6, 7), Rotation, FVector(2, 2, 2.0 + 1.e-9)))},
        {"capsule", FCollisionGeometry::MakeCapsule(10.0, 35.0, Place(FVector(5, 6, 7), Rotation, FVector(2, 2, 2))),
         FCollisionGeometry::MakeCapsule(10.0, 35.0, Place(FVector(5, 6, 7), Rotation, FVector(2, 2.0 + 1.e-9, 2)))},
    };
    // The fixed seed makes runs repeatable with one toolchain. The distribution's output and the
    // order in which constructor arguments are evaluated may differ between toolchains, so the
    // checks must hold for any sequence.
    std::mt19937 Random(7);
    std::uniform_real_distribution<double> Coordinate(-200.0, 200.0);
    for (const FPair& Pair : Pairs)
    {
        SCOPED_TRACE(Pair.Name);
        int32 Hits = 0;
        for (int32 Trial = 0; Trial < 300; ++Trial)
        {
            const FVector Start(Coordinate(Random), Coordinate(Random), Coordinate(Random));
            // Aims within 100 uu of the shape's centre on each axis. The end lies twice as far, so
            // the path goes through the aim point at its middle.
            const FVector Aim =
                FVector(5, 6, 7) + FVector(Coordinate(Random), Coordinate(Random), Coordinate(Random)) * 0.5;
            const FVector End = Start + (Aim - Start) * 2.0;
            // Radius 0 covers the plain ray, and 4 covers a real sphere.
            for (const double Radius : {0.0, 4.0})
            {
                FCollisionSweepHit ExactHit;
                FCollisionSweepHit IterativeHit;
                const bool bExact = CollisionSweep::SweepSphere(Start, End, Radius, Pair.Exact, ExactHit);
                const bool bIterative = CollisionSweep::SweepSphere(Start, End, Radius, Pair.Iterative, IterativeHit);
                if (bExact != bIterative)
                {
                    // Only a graze within the tolerance may differ.
                    const FCollisionSweepHit& Either = bExact ? ExactHit : IterativeHit;
                    // On a graze the path runs along the surface, so the dot product of normal and
                    // direction is near 0. A disagreement on a squarer hit would be a real one.
                    EXPECT_LT(FMath::Abs(Either.Normal | (End - Start).GetSafeNormal()), 1.e-2)
                        << "the paths only disagree on a graze";
                    continue;
                }
                // The random start can lie inside the shape. Such a hit has no first contact to
                // compare, so it is left out along with the shared misses.
                if (!bExact || ExactHit.bStartPenetrating)
                {
                    continue;
                }
                ++Hits;
                // The iterative tolerance is along the normal; a slanting ray stretches it.
                const double Slant = FMath::Max(FMath::Abs(ExactHit.Normal | (End - Start).GetSafeNormal()), 1.e-3);
                // For a head-on hit the slant is 1 and the contacts may differ by 1e-5 uu; at a
                // slant of 0.1 they may differ by 1e-4. The floor of 1e-3 caps the allowance at
                // 0.01 uu.
                EXPECT_LT((ExactHit.Location - IterativeHit.Location).Size(), 1.e-5 / Slant)
                    << "same contact, trial " << Trial;
                EXPECT_GT(ExactHit.Normal | IterativeHit.Normal, 1.0 - 1.e-6) << "same normal, trial " << Trial;
            }
        }
        // Guards against the comparison passing because hardly any sweep reached it.
        EXPECT_GT(Hits, 100) << "the random rays mostly hit";
    }
}

TEST(CollisionSweep, ContactIsFirstTouchOnRandomTurnedScaledShapes)
{
    // Checks each hit against the geometry itself: at the reported centre the sphere touches
    // the shape along the normal, and earlier along the path it is clear of it.
    std::mt19937 Random(11);
    std::uniform_real_distribution<double> Unit(-1.0, 1.0);
    std::uniform_real_distribution<double> Size(0.2, 3.0);
    int32 Hits = 0;
    for (int32 Trial = 0; Trial < 400; ++Trial)
    {
        // Adding 2 keeps the axis's Z component at 1 or more, so it cannot be near zero and fail
        // to normalise.
        const FQuat Rotation = Turn(FVector(Unit(Random), Unit(Random), Unit(Random) + 2.0), 180.0 * Unit(Random));
        const FVector Scale(Size(Random), Size(Random), Size(Random));
        const FTransform Transform = Place(FVector(Unit(Random), Unit(Random), Unit(Random)) * 20.0, Rotation, Scale);
        // Cycles through cube, sphere and cylinder. The radius below is 0 on a cycle of four, and
        // as 3 and 4 share no factor, each kind of shape also meets the plain ray.
        const int32 Kind = Trial % 3;
        const FCollisionGeometry Target = Kind == 0
                                              ? UnitCube(Transform)
                                              : (Kind == 1 ? FCollisionGeometry::MakeSphere(50.0, Transform)
                                                           : FCollisionGeometry::MakeCylinder(50.0, 50.0, Transform));
        const double Radius = Trial % 4 == 0 ? 0.0 : 5.0 * Size(Random);
        // Starts 400 uu from the origin. The farthest reach is a cube corner at 50 * 3 * sqrt(3) =
        // 260, plus a shift of up to 35 and a radius of up to 15, about 310 in sum. No trial can
        // therefore start in penetration.
        const FVector Start = FVector(Unit(Random), Unit(Random), Unit(Random)).GetSafeNormal() * 400.0;
        const FVector End = FVector(Unit(Random), Unit(Random), Unit(Random)) * 120.0 - Start * 0.5;

        // Signed clearance of a point from the shape, in the shape's unscaled local frame.
        auto Inside = [&](const FVector& World)
        {
            // Undoes the transform in reverse order: translation, rotation, then scale. The point
            // can then be compared with the unscaled size of 50, and the answer is a plain yes or
            // no.
            const FVector P = Rotation.UnrotateVector(World - Transform.GetLocation()) / Scale;
            if (Kind == 0)
            {
                return FMath::Max3(FMath::Abs(P.X), FMath::Abs(P.Y), FMath::Abs(P.Z)) <= 50.0;
            }
            if (Kind == 1)
            {
                return P.Size() <= 50.0;
            }
            return P.Size2D() <= 50.0 && FMath::Abs(P.Z) <= 50.0;
        };
        FCollisionSweepHit Hit;
        if (!CollisionSweep::SweepSphere(Start, End, Radius, Target, Hit))
        {
            continue;
        }
        ++Hits;
        SCOPED_TRACE(Trial);
        EXPECT_FALSE(Hit.bStartPenetrating);
        EXPECT_NEAR(Hit.Normal.Size(), 1.0, 1.e-9) << "the normal is unit";
        // Steps of 1e-3 uu to either side of the impact point bracket the surface: one must land
        // inside the shape and the other outside.
        EXPECT_TRUE(Inside(Hit.ImpactPoint - Hit.Normal * 1.e-3)) << "the impact point lies on the shape";
        EXPECT_FALSE(Inside(Hit.ImpactPoint + Hit.Normal * 1.e-3)) << "the normal points out of the shape";
        ExpectNear(Hit.Location - Hit.Normal * Radius, Hit.ImpactPoint, 1.e-4, "the sphere touches at the impact");
        EXPECT_LT(Hit.Normal | (End - Start), 0.0) << "the sphere was moving into the surface";
        // Just before contact, every point of the sphere facing the shape is outside it.
        const FVector Before = Start + (End - Start) * FMath::Max(0.0, Hit.Time - 1.e-3);
        // Samples lie on the surface of the sphere placed slightly earlier on the path. The path
        // is roughly 600 uu long, so 1e-3 of it is about 0.6 uu before contact. With radius 0 the
        // samples fall together on the centre.
        for (int32 Sample = 0; Sample < 50; ++Sample)
        {
            const FVector Offset = FVector(Unit(Random), Unit(Random), Unit(Random)).GetSafeNormal() * Radius;
            EXPECT_FALSE(Inside(Before + Offset)) << "the sphere was clear of the shape just before contact";
        }
    }
    // Keeps the test from passing on misses alone, as a miss is skipped without any check.
    EXPECT_GT(Hits, 100);
}

TEST(CollisionSweep, LineTracesHitSurfacesWithTheirNormals)
{
    const FCollisionGeometry Box = UnitCube(Place(FVector(0, 0, 0), Turn(FVector(0, 0, 1), 45.0)));
    const FCollisionGeometry Cylinder = FCollisionGeometry::MakeCylinder(20.0, 40.0, Place(FVector(0, 0, 0)));
    const FCollisionGeometry Ellipsoid =
        FCollisionGeometry::MakeSphere(10.0, Place(FVector(0, 0, 0), FQuat::Identity, FVector(1.0, 2.0, 3.0)));
    // Distance from the centre to the vertical edge of the turned cube, about 70.71.
    const double Half = 50.0 * std::sqrt(2.0);
    struct FTraceCase
    {
        const char* Name;
        const FCollisionGeometry& Target;
        FVector Start;
        FVector End;
        FVector Impact;
        FVector Normal;
    };
    // The first ray runs 10 uu beside the edge, where the 45 degree face has receded by 10, so it
    // hits at x = -60.71 with a diagonal normal. The ellipsoid's pole is at 10 * 3 = 30.
    const FTraceCase Cases[] = {
        {"the turned box's corner faces the ray", Box, FVector(-200, 10, 0), FVector(0, 10, 0),
         FVector(-Half + 10.0, 10, 0), FVector(-1, 1, 0) * (1.0 / std::sqrt(2.0))},
        {"cylinder cap", Cylinder, FVector(3, 4, 100), FVector(3, 4, -100), FVector(3, 4, 40), FVector(0, 0, 1)},
        {"cylinder side", Cylinder, FVector(0, -100, 0), FVector(0, 100, 0), FVector(0, -20, 0), FVector(0, -1, 0)},
        {"ellipsoid pole", Ellipsoid, FVector(0, 0, -100), FVector(0, 0, 0), FVector(0, 0, -30), FVector(0, 0, -1)},
    };
    for (const FTraceCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        FCollisionSweepHit Hit;
        ASSERT_TRUE(CollisionSweep::LineTrace(Case.Start, Case.End, Case.Target, Hit));
        ExpectNear(Hit.Location, Case.Impact, 1.e-5, "trace stops on the surface");
        // With no radius the centre and the impact point are the same, so both are compared with
        // one expected value.
        ExpectNear(Hit.ImpactPoint, Case.Impact, 1.e-5, "impact point");
        ExpectNear(Hit.Normal, Case.Normal, 1.e-5, "surface normal");
    }
    // The cap is at z = 40, so a trace at 41 passes 1 uu above it.
    FCollisionSweepHit Miss;
    EXPECT_FALSE(CollisionSweep::LineTrace(FVector(-200, 0, 41), FVector(200, 0, 41), Cylinder, Miss))
        << "a trace just over the cap misses";
}

TEST(CollisionSweep, ZeroLengthSweepIsAnOverlapTest)
{
    const FCollisionGeometry Box = UnitCube(Place(FVector(0, 0, 0)));
    struct FOverlapCase
    {
        const char* Name;
        FVector Centre;
        bool bOverlaps;
    };
    // For the corner the straight-line distance decides. At (53, 53, 53) it is sqrt(27) = 5.2,
    // more than the radius of 4, and at (52, 52, 52) it is sqrt(12) = 3.46. Exact touching at x =
    // 54 does not count as overlap.
    const FOverlapCase Cases[] = {
        {"deep inside", FVector(0, 0, 0), true},         {"1 uu into the face", FVector(53, 0, 0), true},
        {"touching the face", FVector(54, 0, 0), false}, {"clear of the corner", FVector(53, 53, 53), false},
        {"into the corner", FVector(52, 52, 52), true},
    };
    for (const FOverlapCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        FCollisionSweepHit Hit;
        // Start equals end, so there is no direction of travel, and the sweep must give the same
        // answer as the overlap call below.
        EXPECT_EQ(CollisionSweep::SweepSphere(Case.Centre, Case.Centre, 4.0, Box, Hit), Case.bOverlaps);
        EXPECT_EQ(Hit.bStartPenetrating, Case.bOverlaps);
        EXPECT_EQ(CollisionSweep::OverlapSphere(Case.Centre, 4.0, Box), Case.bOverlaps);
    }
}

TEST(CollisionSweep, DegenerateShapesGiveFiniteResults)
{
    // Shapes without height stop the centre at z = 4, which is 96 / 200 = 0.48 of the path. The
    // cylinder of no radius still reaches up to z = 50, so contact is at 54 and the time is 46 /
    // 200 = 0.23.
    struct FDegenerateCase
    {
        const char* Name;
        FCollisionGeometry Target;
        double Time;
    };
    // A sphere of radius 4 falls from z = 100 to z = -100 onto each shape at the origin.
    const FDegenerateCase Cases[] = {
        {"flat box", FCollisionGeometry::MakeBox(FVector(50, 50, 0), Place(FVector(0, 0, 0))), 0.48},
        {"point box", FCollisionGeometry::MakeBox(FVector(0, 0, 0), Place(FVector(0, 0, 0))), 0.48},
        {"box scaled to nothing",
         FCollisionGeometry::MakeBox(FVector(50, 50, 50), Place(FVector(0, 0, 0), FQuat::Identity, FVector(0, 0, 0))),
         0.48},
        {"point sphere", FCollisionGeometry::MakeSphere(0.0, Place(FVector(0, 0, 0))), 0.48},
        {"sphere squashed to a disc",
         FCollisionGeometry::MakeSphere(50.0, Place(FVector(0, 0, 0), FQuat::Identity, FVector(1, 1, 0))), 0.48},
        {"cylinder of no radius", FCollisionGeometry::MakeCylinder(0.0, 50.0, Place(FVector(0, 0, 0))), 0.23},
        {"cylinder of no height", FCollisionGeometry::MakeCylinder(50.0, 0.0, Place(FVector(0, 0, 0))), 0.48},
        {"point capsule", FCollisionGeometry::MakeCapsule(0.0, 0.0, Place(FVector(0, 0, 0))), 0.48},
    };
    for (const FDegenerateCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        FCollisionSweepHit Hit;
        ASSERT_TRUE(CollisionSweep::SweepSphere(FVector(0, 0, 100), FVector(0, 0, -100), 4.0, Case.Target, Hit))
            << "a flat or point-like shape still blocks a sphere aimed at it";
        EXPECT_NEAR(Hit.Time, Case.Time, 1.e-6);
        ExpectNear(Hit.Normal, FVector(0, 0, 1), 1.e-6, "normal");
        // The first centre coincides with the point shapes, where the offset between centre and
        // shape is zero and gives no direction. The next two are 1 uu away from the origin, within
        // the sphere's radius.
        for (const FVector& Centre : {FVector(0, 0, 0), FVector(0, 0, 1), FVector(1, 0, 0)})
        {
            FCollisionSweepHit Inside;
            ASSERT_TRUE(CollisionSweep::SweepSphere(Centre, Centre + FVector(0, 0, 1), 4.0, Case.Target, Inside));
            EXPECT_TRUE(Inside.bStartPenetrating);
            EXPECT_TRUE(std::isfinite(Inside.PenetrationDepth) && Inside.PenetrationDepth > 0.0);
            // A direction of unit length is required even when the geometry suggests none, because
            // a caller multiplies it by the depth to push the sphere out.
            EXPECT_NEAR(Inside.Normal.Size(), 1.0, 1.e-9) << "a usable push-out direction";
        }
        FCollisionSweepHit Trace;
        // The trace runs 1 uu beside the origin, so it passes the point shapes but may meet the
        // wider flat ones. The return value is ignored for that reason, and the test asks just for
        // finite numbers.
        CollisionSweep::LineTrace(FVector(-100, 1, 0), FVector(100, 1, 0), Case.Target, Trace);
        EXPECT_TRUE(std::isfinite(Trace.Time) && std::isfinite(Trace.Normal.X));
    }
}
