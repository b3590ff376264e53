/*
 * Checks sweeps and overlaps of shaped probes against collision geometry, and how bad input is
 * handled. Most tests are tables of cases: a loop runs one query per row and compares the hit with
 * numbers worked out by hand from the shapes' sizes. Sweep times are fractions of the path from
 * start to end. The last two tests attach a log capture to GLog, because refusing or repairing
 * input must also leave a message.
 */
#include "Collision/CollisionSweep.h"
#include "Misc/OutputDevice.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace
{
    // Takes the location first, as most cases set nothing else, while the transform's constructor
    // wants the rotation first.
    FTransform Place(const FVector& Location, const FQuat& Rotation = FQuat::Identity,
                     const FVector& Scale = FVector(1.0, 1.0, 1.0))
    {
        return FTransform(Rotation, Location, Scale);
    }

    // Normalises the axis, so callers can write any non-zero direction.
    FQuat Turn(const FVector& Axis, double Degrees)
    {
        return FQuat(Axis.GetSafeNormal(), FMath::DegreesToRadians(Degrees));
    }

    // Compares by component without ending the test. A tolerance of 0 demands equality, and a NaN
    // component fails.
    void ExpectNear(const FVector& Actual, const FVector& Expected, double Tolerance, const char* What)
    {
        EXPECT_NEAR(Actual.X, Expected.X, Tolerance) << What;
        EXPECT_NEAR(Actual.Y, Expected.Y, Tolerance) << What;
        EXPECT_NEAR(Actual.Z, Expected.Z, Tolerance) << What;
    }

    // Listens to the global log for as long as the object lives. It must be removed in the
    // destructor, or GLog would keep a pointer to a dead object.
    class FLogCapture : public FOutputDevice
    {
    public:
        FLogCapture() { GLog->AddOutputDevice(this); }
        ~FLogCapture() override { GLog->RemoveOutputDevice(this); }
        void Serialize(const TCHAR* Message, ELogVerbosity::Type Verbosity, const FName& Category) override
        {
            // Stored as UTF-8 in a standard string so that the tests can search it and stream it
            // into a failure message.
            Lines += FString(Message).ToUtf8();
            Lines += "\n";
        }
        std::string Lines;
    };
} // namespace

TEST(CollisionProbe, BoxAndCapsuleProbesSweepAgainstShapes)
{
    const FCollisionGeometry Cube = FCollisionGeometry::MakeBox(FVector(50, 50, 50), Place(FVector(0, 0, 0)));
    const FCollisionGeometry Sphere = FCollisionGeometry::MakeSphere(50.0, Place(FVector(0, 0, 0)));
    const FCollisionShape Box = FCollisionShape::MakeBox(FVector(10, 10, 10));
    const FCollisionShape Capsule = FCollisionShape::MakeCapsule(5.0f, 20.0f);
    // Distance from the centre of the 10 uu half-extent box to its vertical edge, about 14.142. It
    // is the box's reach once turned 45 degrees about Z.
    const double Diagonal = 10.0 * std::sqrt(2.0);
    // A negative Time marks a row that must miss; its Normal is then unused. Target is a
    // reference, so the geometry must outlive the table.
    struct FProbeCase
    {
        const char* Name;
        const FCollisionGeometry& Target;
        FCollisionShape Shape;
        FQuat Rotation;
        FVector Start;
        FVector End;
        double Time;
        FVector Normal;
    };
    // Time is the start distance less both shapes' reach, divided by the path length. For box
    // against box that is (100 - 50 - 10) / 100 = 0.4. The capsule's half height of 20 includes
    // its caps, so standing it touches at 50 + 20 = 70, and lying along Y its side touches at 50 +
    // 5 = 55. The last row passes at 60.5, half a unit beyond the combined reach of 60.
    const FProbeCase Cases[] = {
        {"box face to box face", Cube, Box, FQuat::Identity, FVector(-100, 0, 0), FVector(0, 0, 0), 0.4,
         FVector(-1, 0, 0)},
        {"box turned 45 degrees leads with its edge", Cube, Box, Turn(FVector(0, 0, 1), 45.0), FVector(-100, 0, 0),
         FVector(0, 0, 0), (100.0 - 50.0 - Diagonal) / 100.0, FVector(-1, 0, 0)},
        {"box onto a sphere", Sphere, Box, FQuat::Identity, FVector(0, 0, 100), FVector(0, 0, 0), 0.4,
         FVector(0, 0, 1)},
        {"standing capsule onto a box", Cube, Capsule, FQuat::Identity, FVector(0, 0, 200), FVector(0, 0, 0),
         (200.0 - 70.0) / 200.0, FVector(0, 0, 1)},
        {"lying capsule along Y into a box's side", Cube, Capsule, Turn(FVector(1, 0, 0), 90.0), FVector(-100, 0, 0),
         FVector(0, 0, 0), (100.0 - 55.0) / 100.0, FVector(-1, 0, 0)},
        {"lying capsule along Y leading with its cap", Cube, Capsule, Turn(FVector(1, 0, 0), 90.0), FVector(0, -100, 0),
         FVector(0, 0, 0), (100.0 - 70.0) / 100.0, FVector(0, -1, 0)},
        {"box passing beside the box", Cube, Box, FQuat::Identity, FVector(-100, 60.5, 0), FVector(100, 60.5, 0), -1.0,
         FVector(0, 0, 0)},
    };
    for (const FProbeCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        FCollisionSweepHit Hit;
        const bool bHit = CollisionSweep::SweepShape(Case.Start, Case.End, Case.Rotation, Case.Shape, Case.Target, Hit);
        if (Case.Time < 0.0)
        {
            EXPECT_FALSE(bHit) << "the probe passes the target";
            continue;
        }
        // A fatal assertion: a missed hit ends the whole test, so later rows are not run.
        ASSERT_TRUE(bHit) << "the probe hits the target";
        EXPECT_FALSE(Hit.bStartPenetrating);
        EXPECT_NEAR(Hit.Time, Case.Time, 1.e-6) << "first contact";
        ExpectNear(Hit.Normal, Case.Normal, 1.e-5, "contact normal");
    }
}

TEST(CollisionProbe, BoxProbeStartingInsideABoxFindsTheShallowestWayOut)
{
    const FCollisionGeometry Cube = FCollisionGeometry::MakeBox(FVector(50, 50, 50), Place(FVector(0, 0, 0)));
    struct FPenetrationCase
    {
        const char* Name;
        FQuat Rotation;
        FVector Position;
        double Depth;
        FVector Normal;
    };
    // Depth is the combined reach along the shallowest axis less the centre distance. At x = 57
    // that is 50 + 10 - 57 = 3. At (0, 5, -40) it is 60 - 40 = 20 along Z, against 55 along Y, so
    // Z wins.
    const FPenetrationCase Cases[] = {
        {"overlapping the +X face by 3", FQuat::Identity, FVector(57, 0, 0), 3.0, FVector(1, 0, 0)},
        {"deep under the -Z face", FQuat::Identity, FVector(0, 5, -40), 20.0, FVector(0, 0, -1)},
        {"a turned box's edge 2 uu into the +Y face", Turn(FVector(0, 0, 1), 45.0),
         FVector(0, 50.0 + 10.0 * std::sqrt(2.0) - 2.0, 0), 2.0, FVector(0, 1, 0)},
    };
    for (const FPenetrationCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        FCollisionSweepHit Hit;
        ASSERT_TRUE(CollisionSweep::OverlapShape(Case.Position, Case.Rotation,
                                                 FCollisionShape::MakeBox(FVector(10, 10, 10)), Cube, &Hit));
        EXPECT_TRUE(Hit.bStartPenetrating);
        EXPECT_NEAR(Hit.PenetrationDepth, Case.Depth, 1.e-9);
        ExpectNear(Hit.Normal, Case.Normal, 1.e-9, "push-out direction");
    }
    // The near side of the probe is at 61 - 10 = 51, one unit outside the face at 50. The optional
    // hit result is left out here.
    EXPECT_FALSE(CollisionSweep::OverlapShape(FVector(61, 0, 0), FQuat::Identity,
                                              FCollisionShape::MakeBox(FVector(10, 10, 10)), Cube))
        << "a box 1 uu clear does not overlap";
}

TEST(CollisionProbe, SphereLikeShapesTakeTheSphereSweep)
{
    const FCollisionGeometry Cube = FCollisionGeometry::MakeBox(FVector(50, 50, 50), Place(FVector(0, 0, 0)));
    struct FShapeCase
    {
        const char* Name;
        FCollisionShape Shape;
        double Time;
    };
    // The face is 50 uu from the start on a 100 uu path, so a shape of radius r arrives at (50 -
    // r) / 100: 0.5 for a point and 0.46 for radius 4. A capsule whose half height equals its
    // radius has no straight part and counts as a sphere.
    const FShapeCase Cases[] = {
        {"a line", FCollisionShape(), 0.5},
        {"a sphere", FCollisionShape::MakeSphere(4.0f), 0.46},
        {"a capsule no taller than its radius", FCollisionShape::MakeCapsule(4.0f, 4.0f), 0.46},
        {"a box of no size", FCollisionShape::MakeBox(FVector(0, 0, 0)), 0.5},
    };
    for (const FShapeCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        FCollisionSweepHit Hit;
        // The 30 degree turn must not change the result, since these shapes look the same from any
        // side. The tolerance is far tighter than for the box and capsule probes above.
        ASSERT_TRUE(CollisionSweep::SweepShape(FVector(-100, 0, 0), FVector(0, 0, 0), Turn(FVector(0, 1, 0), 30.0),
                                               Case.Shape, Cube, Hit));
        EXPECT_NEAR(Hit.Time, Case.Time, 1.e-12);
    }
}

TEST(CollisionProbe, BadInputIsLoggedAndHitsNothing)
{
    const double NaN = std::numeric_limits<double>::quiet_NaN();
    const FCollisionGeometry Cube = FCollisionGeometry::MakeBox(FVector(50, 50, 50), Place(FVector(0, 0, 0)));
    // The bad values are written after construction, because MakeBox would replace a negative
    // extent with 0 and the query would then see a valid box.
    FCollisionGeometry Broken = Cube;
    Broken.BoxHalfExtent.Y = -1.0;
    FCollisionGeometry Misplaced = Cube;
    Misplaced.Transform.SetTranslation(FVector(NaN, 0, 0));
    // Shared by the rows, so a query that refuses its input must still leave the hit marked as not
    // blocking.
    FCollisionSweepHit Hit;
    struct FBadCase
    {
        const char* Name;
        // A plain function pointer, which the lambdas convert to because they capture nothing.
        // That is why they spell out the NaN instead of using the local one.
        bool (*Query)(const FCollisionGeometry&, FCollisionSweepHit&);
        const FCollisionGeometry& Target;
    };
    const FBadCase Cases[] = {
        {"a non-finite start",
         [](const FCollisionGeometry& T, FCollisionSweepHit& H)
         {
             return CollisionSweep::SweepSphere(FVector(std::numeric_limits<double>::quiet_NaN(), 0, 0),
                                                FVector(0, 0, 0), 4.0, T, H);
         },
         Cube},
        {"a negative radius",
         [](const FCollisionGeometry& T, FCollisionSweepHit& H)
         { return CollisionSweep::SweepSphere(FVector(-100, 0, 0), FVector(0, 0, 0), -4.0, T, H); },
         Cube},
        {"an infinite end of a trace",
         [](const FCollisionGeometry& T, FCollisionSweepHit& H)
         {
             return CollisionSweep::LineTrace(FVector(-100, 0, 0),
                                              FVector(std::numeric_limits<double>::infinity(), 0, 0), T, H);
         },
         Cube},
        {"a target with a negative size",
         [](const FCollisionGeometry& T, FCollisionSweepHit& H)
         { return CollisionSweep::SweepSphere(FVector(-100, 0, 0), FVector(0, 0, 0), 4.0, T, H); },
         Broken},
        {"a target at a non-finite place",
         [](const FCollisionGeometry& T, FCollisionSweepHit& H)
         { return CollisionSweep::SweepSphere(FVector(-100, 0, 0), FVector(0, 0, 0), 4.0, T, H); },
         Misplaced},
        {"a box probe with a non-finite rotation",
         [](const FCollisionGeometry& T, FCollisionSweepHit& H)
         {
             return CollisionSweep::SweepShape(FVector(-100, 0, 0), FVector(0, 0, 0),
                                               FQuat(std::numeric_limits<double>::quiet_NaN(), 0, 0, 1),
                                               FCollisionShape::MakeBox(FVector(5, 5, 5)), T, H);
         },
         Cube},
    };
    for (const FBadCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        // A fresh capture per row, so a message from an earlier row cannot satisfy the search.
        FLogCapture Log;
        EXPECT_FALSE(Case.Query(Case.Target, Hit));
        EXPECT_FALSE(Hit.bBlockingHit);
        EXPECT_NE(Log.Lines.find("ignored"), std::string::npos) << "the query says what it ignored: " << Log.Lines;
    }
}

TEST(CollisionGeometry, MakeFunctionsRepairBadSizes)
{
    const double NaN = std::numeric_limits<double>::quiet_NaN();
    FLogCapture Log;
    // Extents are repaired one by one: the negative and the NaN become 0, while the valid 3 is
    // kept.
    const FCollisionGeometry Box = FCollisionGeometry::MakeBox(FVector(-1, NaN, 3), FTransform());
    ExpectNear(Box.BoxHalfExtent, FVector(0, 0, 3), 0.0, "bad half extents become 0");
    EXPECT_EQ(FCollisionGeometry::MakeSphere(-2.0, FTransform()).Radius, 0.0);
    // The half height of 4 is less than the radius of 10 and is raised to 10, which leaves a
    // sphere.
    const FCollisionGeometry Capsule = FCollisionGeometry::MakeCapsule(10.0, 4.0, FTransform());
    EXPECT_EQ(Capsule.HalfHeight, 10.0) << "a capsule is at least as tall as its caps";
    const FCollisionGeometry Cylinder = FCollisionGeometry::MakeCylinder(5.0, NaN, FTransform());
    EXPECT_EQ(Cylinder.HalfHeight, 0.0);
    EXPECT_EQ(Cylinder.Type, ECollisionGeometryType::Cylinder);
    // One capture covers the calls above, so the messages are told apart by the name of the size
    // they complain about.
    EXPECT_NE(Log.Lines.find("box half extent X"), std::string::npos) << Log.Lines;
    EXPECT_NE(Log.Lines.find("cylinder half height"), std::string::npos) << Log.Lines;
}
