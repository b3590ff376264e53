// FHitResult: what a sweep, trace or swept move found. Time is the fraction (0..1) of
// the requested movement at which the hit happened; Location is where the moving shape's
// centre stopped and ImpactPoint where the shapes touched. A hit with bStartPenetrating
// began inside the other shape: Time and Distance are 0, Normal is the direction that
// leads out of it and PenetrationDepth how far in it was. Actor and component are held
// weakly, so a hit kept across frames does not keep them alive.
#pragma once

#include "CoreMinimal.h"
#include "UObject/WeakObjectPtrTemplates.h"

class AActor;
class UPrimitiveComponent;

struct FHitResult
{
    FHitResult() { Init(); }
    explicit FHitResult(float InTime)
    {
        Init();
        Time = InTime;
    }
    FHitResult(const FVector& Start, const FVector& End)
    {
        Init();
        TraceStart = Start;
        TraceEnd = End;
    }

    // Clears the result; bPreserveTraceData keeps TraceStart and TraceEnd.
    void Reset(float InTime = 1.0f, bool bPreserveTraceData = true);

    AActor* GetActor() const;
    UPrimitiveComponent* GetComponent() const;
    bool HasValidHitObjectHandle() const { return GetActor() != nullptr; }

    // A blocking hit that did not start inside the other shape.
    bool IsValidBlockingHit() const { return bBlockingHit && !bStartPenetrating; }

    int32 FaceIndex;
    float Time;
    float Distance;
    FVector Location;
    FVector ImpactPoint;
    FVector Normal;
    FVector ImpactNormal;
    FVector TraceStart;
    FVector TraceEnd;
    float PenetrationDepth;
    int32 Item;
    int32 ElementIndex;
    bool bBlockingHit;
    bool bStartPenetrating;
    FName BoneName;
    FName MyBoneName;

    TWeakObjectPtr<AActor> HitActor;
    TWeakObjectPtr<UPrimitiveComponent> Component;

private:
    void Init();
};
