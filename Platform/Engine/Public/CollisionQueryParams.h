// Parameters of world collision queries. FCollisionQueryParams names what a query
// skips (actors, components) and how it tests; FCollisionObjectQueryParams picks
// object types for object queries; FCollisionResponseParams is the query's own
// response to every channel (a trace channel query blocks on a primitive only when
// both the primitive's response to the trace channel and this response are Block).
// The ignore lists hold raw pointers for the duration of one query; the caller keeps
// the objects alive.
#pragma once

#include "CoreMinimal.h"
#include "Engine/EngineTypes.h"

class AActor;
class UPrimitiveComponent;

struct FCollisionQueryParams
{
    FCollisionQueryParams() = default;
    explicit FCollisionQueryParams(FName InTraceTag, bool bInTraceComplex = false,
                                   const AActor* InIgnoreActor = nullptr)
        : TraceTag(InTraceTag), bTraceComplex(bInTraceComplex)
    {
        AddIgnoredActor(InIgnoreActor);
    }

    void AddIgnoredActor(const AActor* InIgnoreActor);
    void AddIgnoredActors(const TArray<AActor*>& InIgnoreActors);
    void AddIgnoredComponent(const UPrimitiveComponent* InIgnoreComponent);
    void ClearIgnoredActors() { IgnoredActors.Reset(); }
    void ClearIgnoredComponents() { IgnoredComponents.Reset(); }

    const TArray<const AActor*>& GetIgnoredActors() const { return IgnoredActors; }
    const TArray<const UPrimitiveComponent*>& GetIgnoredComponents() const { return IgnoredComponents; }
    bool IsIgnored(const AActor* Actor) const { return Actor && IgnoredActors.Contains(Actor); }
    bool IsIgnored(const UPrimitiveComponent* Component) const
    {
        return Component && IgnoredComponents.Contains(Component);
    }

    FName TraceTag;
    FName OwnerTag;
    // Accepted for the engine's API; every primitive has one collision form here.
    bool bTraceComplex = false;
    // When false, a shape that starts inside a primitive does not report it.
    bool bFindInitialOverlaps = true;
    bool bReturnFaceIndex = false;
    bool bReturnPhysicalMaterial = false;
    bool bIgnoreBlocks = false;
    bool bIgnoreTouches = false;

    static const FCollisionQueryParams DefaultQueryParam;

private:
    TArray<const AActor*> IgnoredActors;
    TArray<const UPrimitiveComponent*> IgnoredComponents;
};

struct FCollisionObjectQueryParams
{
    enum InitType
    {
        AllObjects,
        AllStaticObjects,
        AllDynamicObjects,
    };

    FCollisionObjectQueryParams() = default;
    explicit FCollisionObjectQueryParams(ECollisionChannel QueryChannel) { AddObjectTypesToQuery(QueryChannel); }
    explicit FCollisionObjectQueryParams(int32 InObjectTypesToQuery) : ObjectTypesToQuery(InObjectTypesToQuery) {}
    explicit FCollisionObjectQueryParams(InitType QueryType);

    void AddObjectTypesToQuery(ECollisionChannel QueryChannel)
    {
        if (QueryChannel >= 0 && QueryChannel < NumCollisionChannels)
        {
            ObjectTypesToQuery |= (1 << QueryChannel);
        }
    }
    void RemoveObjectTypesToQuery(ECollisionChannel QueryChannel)
    {
        if (QueryChannel >= 0 && QueryChannel < NumCollisionChannels)
        {
            ObjectTypesToQuery &= ~(1 << QueryChannel);
        }
    }
    bool IsValid() const { return ObjectTypesToQuery != 0; }
    bool ContainsChannel(ECollisionChannel Channel) const
    {
        return Channel >= 0 && Channel < NumCollisionChannels && (ObjectTypesToQuery & (1 << Channel)) != 0;
    }
    int32 GetQueryBitfield() const { return ObjectTypesToQuery; }

    int32 ObjectTypesToQuery = 0;

    static const FCollisionObjectQueryParams DefaultObjectQueryParam;
};

struct FCollisionResponseParams
{
    explicit FCollisionResponseParams(ECollisionResponse DefaultResponse = ECR_Block)
        : CollisionResponse(DefaultResponse)
    {
    }
    explicit FCollisionResponseParams(const FCollisionResponseContainer& ResponseContainer)
        : CollisionResponse(ResponseContainer)
    {
    }

    FCollisionResponseContainer CollisionResponse;

    static const FCollisionResponseParams DefaultResponseParam;
};
