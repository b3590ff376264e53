// The types of world collision queries (UWorld::SweepSingleByChannel and friends):
// the query shape, its parameters, the hit and the overlap result.
#pragma once

#include "CoreMinimal.h"
#include "CollisionShape.h"
#include "CollisionQueryParams.h"
#include "Engine/HitResult.h"

struct FOverlapResult
{
    TWeakObjectPtr<AActor> OverlapActor;
    TWeakObjectPtr<UPrimitiveComponent> Component;
    int32 ItemIndex = INDEX_NONE;
    bool bBlockingHit = false;

    AActor* GetActor() const;
    UPrimitiveComponent* GetComponent() const;
};
