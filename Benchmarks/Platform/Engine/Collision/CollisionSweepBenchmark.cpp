/*
 * Times sphere sweeps against a single box, a squashed sphere and a fixed room of 40 boxes. Each
 * benchmark builds its targets before the timed loop, so only the sweeps and the search for the
 * earliest hit are measured. The two room benchmarks share MakeRoom, which gives both the same 40
 * boxes on each run, and differ in the path swept: one very short, one right across the room.
 * Results go through DoNotOptimize, since the compiler could otherwise drop work whose outcome
 * nobody reads.
 */
#include "Collision/CollisionSweep.h"

#include <benchmark/benchmark.h>

namespace
{
    // Size is the full edge length and Yaw is in degrees about Z. The base box has half extents of
    // 50, so a scale of Size * 0.01 gives the wanted edges: 620 becomes scale 6.2, half extent
    // 310, full width 620.
    FCollisionGeometry Box(const FVector& Centre, const FVector& Size, double Yaw = 0.0)
    {
        const FQuat Rotation(FVector(0.0, 0.0, 1.0), FMath::DegreesToRadians(Yaw));
        return FCollisionGeometry::MakeBox(FVector(50.0, 50.0, 50.0), FTransform(Rotation, Centre, Size * 0.01));
    }

    // A room of 25 boxes and furniture boxes, 40 in all.
    void MakeRoom(FCollisionGeometry* Out)
    {
        // The four pieces of the wall at Y 285 leave a window opening from X -50 to 50 and from Z
        // 120 to 240. The boxes may touch or overlap.
        const FCollisionGeometry Room[] = {
            Box(FVector(0, 15, -5), FVector(620, 550, 10)),
            Box(FVector(0, 15, 305), FVector(620, 550, 10)),
            Box(FVector(0, -255, 150), FVector(620, 10, 300)),
            Box(FVector(-305, 15, 150), FVector(10, 550, 300)),
            Box(FVector(305, 15, 150), FVector(10, 550, 300)),
            Box(FVector(-175, 285, 150), FVector(250, 10, 300)),
            Box(FVector(175, 285, 150), FVector(250, 10, 300)),
            Box(FVector(0, 285, 60), FVector(100, 10, 120)),
            Box(FVector(0, 285, 270), FVector(100, 10, 60)),
            Box(FVector(-53, 278, 180), FVector(6, 8, 132)),
            Box(FVector(53, 278, 180), FVector(6, 8, 132)),
            Box(FVector(0, 278, 243), FVector(100, 8, 6)),
            Box(FVector(0, 278, 117), FVector(100, 8, 6)),
            Box(FVector(0, 268, 118), FVector(120, 28, 4)),
            Box(FVector(-74, 266, 170), FVector(28, 8, 235), 3.0),
            Box(FVector(74, 266, 170), FVector(28, 8, 235), -3.0),
            Box(FVector(-22.5, 316, 218), FVector(16, 1, 16)),
            Box(FVector(27.5, 316, 142), FVector(5, 1, 5)),
            Box(FVector(10, 316, 135), FVector(4, 1, 4)),
            Box(FVector(-7.5, 316, 146), FVector(3.5, 1, 3.5)),
            Box(FVector(-30, 316, 132), FVector(4.5, 1, 4.5)),
            Box(FVector(0, 170, 0.6), FVector(240, 110, 1.2)),
            Box(FVector(130, -248, 190), FVector(70, 4, 90)),
            Box(FVector(130, -245.5, 190), FVector(58, 1, 78)),
            Box(FVector(-14, -60, 88), FVector(60, 170, 22)),
        };
        int32 Count = 0;
        for (const FCollisionGeometry& Geometry : Room)
        {
            Out[Count++] = Geometry;
        }
        // Fills the slots after the 25 listed boxes: Index runs from 0 to 14, X from -250 to 240
        // and yaw from 0 to 168 degrees. Out must have room for 40 elements, and both callers'
        // arrays are sized to match.
        for (int32 Index = 0; Count < 40; ++Index)
        {
            const double X = -250.0 + 35.0 * Index;
            Out[Count++] =
                Box(FVector(X, -150.0 + 20.0 * (Index % 4), 40.0 + 5.0 * Index), FVector(40, 30, 60), 12.0 * Index);
        }
    }

    void BM_SphereSweepAgainstOneBox(benchmark::State& State)
    {
        const FCollisionGeometry Target = Box(FVector(0, 0, 0), FVector(100, 60, 80), 30.0);
        FCollisionSweepHit Hit;
        for (auto _ : State)
        {
            benchmark::DoNotOptimize(
                CollisionSweep::SweepSphere(FVector(-150, 20, 10), FVector(150, -10, 5), 4.0, Target, Hit));
            benchmark::DoNotOptimize(Hit);
        }
    }
    BENCHMARK(BM_SphereSweepAgainstOneBox);

    // One fixed step of a small flyer: a 1 uu move of a radius-4 sphere, tested
    // against every box of the room, keeping the earliest hit.
    void BM_SphereStepAgainstRoom(benchmark::State& State)
    {
        FCollisionGeometry Room[40];
        MakeRoom(Room);
        const FVector Start(20.0, -20.0, 100.0);
        const FVector End = Start + FVector(0.8, -0.5, 0.3);
        for (auto _ : State)
        {
            // Stays at 2.0 when no box reports an earlier hit.
            double Earliest = 2.0;
            FCollisionSweepHit Hit;
            for (const FCollisionGeometry& Target : Room)
            {
                // Hit is reused for each box, so its Time is read only after SweepSphere has
                // returned true for this one.
                if (CollisionSweep::SweepSphere(Start, End, 4.0, Target, Hit) && Hit.Time < Earliest)
                {
                    Earliest = Hit.Time;
                }
            }
            benchmark::DoNotOptimize(Earliest);
        }
    }
    BENCHMARK(BM_SphereStepAgainstRoom);

    // A sweep across the whole room that meets the back wall.
    void BM_LongSweepAgainstRoom(benchmark::State& State)
    {
        FCollisionGeometry Room[40];
        MakeRoom(Room);
        for (auto _ : State)
        {
            double Earliest = 2.0;
            FCollisionSweepHit Hit;
            for (const FCollisionGeometry& Target : Room)
            {
                // The path ends at Y -400, 150 beyond the wall's inner face at Y -250, so the
                // sweep cannot stop short of the wall.
                if (CollisionSweep::SweepSphere(FVector(200, 250, 250), FVector(-200, -400, 20), 4.0, Target, Hit) &&
                    Hit.Time < Earliest)
                {
                    Earliest = Hit.Time;
                }
            }
            benchmark::DoNotOptimize(Earliest);
        }
    }
    BENCHMARK(BM_LongSweepAgainstRoom);

    void BM_SphereSweepAgainstEllipsoid(benchmark::State& State)
    {
        // Radius 50 under this scale gives semi-axes of 50, 32 and 11. The sweep below starts
        // above the shape, passes through it and ends underneath.
        const FCollisionGeometry Cushion = FCollisionGeometry::MakeSphere(
            50.0, FTransform(FQuat::Identity, FVector(-14, -152, 79), FVector(1.0, 0.64, 0.22)));
        FCollisionSweepHit Hit;
        for (auto _ : State)
        {
            benchmark::DoNotOptimize(
                CollisionSweep::SweepSphere(FVector(-20, -100, 120), FVector(-10, -160, 60), 4.0, Cushion, Hit));
            benchmark::DoNotOptimize(Hit);
        }
    }
    BENCHMARK(BM_SphereSweepAgainstEllipsoid);
} // namespace

BENCHMARK_MAIN();
