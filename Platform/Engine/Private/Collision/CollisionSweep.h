// Exact geometric queries of one probe against one FCollisionGeometry: a swept sphere,
// a line trace (a sphere of radius 0), a swept box or capsule, and overlap tests. The
// world runs them for every candidate primitive and keeps the earliest hit.
// Guarantees: sweeps are continuous, so nothing passes through a target however long
// the move; Time is the fraction of Start..End at first contact and Location the probe's
// centre there (no pull-back: the mover keeps its own skin distance); Normal is unit and
// points from the target towards the probe (on an edge or corner of a box, from the
// closest point of that edge or corner). A probe that already overlaps the target at
// Start by more than TouchTolerance gives a blocking hit with bStartPenetrating, Time 0,
// PenetrationDepth and Normal as the shortest way out. A probe that merely touches
// (overlap up to TouchTolerance) is blocked only if it moves on into the target by
// more than half that tolerance, so a move that stopped at a surface can slide along it.
// A zero-length sweep is an overlap test. Nothing here allocates (bad input aside,
// which is logged).
// Exactness: a sphere or a line against a box (at any scale) or against a uniformly
// scaled sphere or capsule is closed-form. Against an ellipsoid, a cylinder or a
// non-uniformly scaled capsule, and for box and capsule probes, a GJK ray cast on the
// exact support mapping of the scaled shape converges to GjkTolerance; a start within
// ten times that tolerance counts as touching. Approximations: the penetration depth of a
// centre inside a non-uniformly scaled curved shape is measured along the gradient of its
// surface, and that of a box or capsule probe is the least over the face normals and
// edge crosses of both shapes and the line of centres (exact for two boxes).
// Cost: about 0.1 us for a sphere against a box; an iterative hit takes some 20 us.
// Bad input (non-finite positions, negative sizes) is logged and gives no hit.
#pragma once

#include "CoreMinimal.h"
#include "CollisionShape.h"
#include "Collision/CollisionGeometry.h"

struct FCollisionSweepHit
{
    bool bBlockingHit = false;
    bool bStartPenetrating = false;
    double Time = 1.0;
    double Distance = 0.0;
    double PenetrationDepth = 0.0;
    FVector Location = FVector(0.0, 0.0, 0.0);
    FVector ImpactPoint = FVector(0.0, 0.0, 0.0);
    FVector Normal = FVector(0.0, 0.0, 0.0);
};

namespace CollisionSweep
{
    // Overlaps up to this depth (uu) count as touching, not penetrating.
    inline constexpr double TouchTolerance = 1.e-4;
    // Distance tolerance (uu) of the iterative queries.
    inline constexpr double GjkTolerance = 1.e-6;

    bool SweepSphere(const FVector& Start, const FVector& End, double Radius, const FCollisionGeometry& Target,
                     FCollisionSweepHit& OutHit);
    bool LineTrace(const FVector& Start, const FVector& End, const FCollisionGeometry& Target,
                   FCollisionSweepHit& OutHit);
    // Any query shape of the world; a box or capsule probe is turned by Rotation.
    bool SweepShape(const FVector& Start, const FVector& End, const FQuat& Rotation, const FCollisionShape& Shape,
                    const FCollisionGeometry& Target, FCollisionSweepHit& OutHit);

    // True when the probe overlaps the target by more than TouchTolerance; the
    // optional result then holds the penetration as a start-penetrating hit.
    bool OverlapSphere(const FVector& Centre, double Radius, const FCollisionGeometry& Target,
                       FCollisionSweepHit* OutPenetration = nullptr);
    bool OverlapShape(const FVector& Position, const FQuat& Rotation, const FCollisionShape& Shape,
                      const FCollisionGeometry& Target, FCollisionSweepHit* OutPenetration = nullptr);
} // namespace CollisionSweep
