/*
 * Holds the shared rule sets for attaching and detaching and the data that collision queries work
 * with: responses per channel, hit and overlap results, and query filters. A response container
 * keeps one value per channel, and its setters report whether something changed. Query parameters
 * collect actors and components to ignore, while object query parameters hold a bit mask of the
 * object types to look for. The constants defined here serve as ready-made defaults.
 */
#include "Engine/EngineTypes.h"
#include "Engine/HitResult.h"
#include "CollisionQueryParams.h"
#include "CollisionShape.h"
#include "WorldCollision.h"
#include "Components/PrimitiveComponent.h"
#include "GameFramework/Actor.h"

const FAttachmentTransformRules FAttachmentTransformRules::KeepRelativeTransform(EAttachmentRule::KeepRelative, false);
const FAttachmentTransformRules FAttachmentTransformRules::KeepWorldTransform(EAttachmentRule::KeepWorld, false);
// Location and rotation snap to the target while the world scale is kept, so attaching to a scaled
// parent does not resize the object.
const FAttachmentTransformRules FAttachmentTransformRules::SnapToTargetNotIncludingScale(EAttachmentRule::SnapToTarget,
                                                                                         EAttachmentRule::SnapToTarget,
                                                                                         EAttachmentRule::KeepWorld,
                                                                                         false);
const FAttachmentTransformRules FAttachmentTransformRules::SnapToTargetIncludingScale(EAttachmentRule::SnapToTarget,
                                                                                      false);

const FDetachmentTransformRules FDetachmentTransformRules::KeepRelativeTransform(EDetachmentRule::KeepRelative, true);
const FDetachmentTransformRules FDetachmentTransformRules::KeepWorldTransform(EDetachmentRule::KeepWorld, true);

namespace
{
    // Snapping has no counterpart when detaching, so SnapToTarget becomes KeepWorld and the object
    // stays where it is in the world.
    EDetachmentRule ToDetachmentRule(EAttachmentRule Rule)
    {
        return Rule == EAttachmentRule::KeepRelative ? EDetachmentRule::KeepRelative : EDetachmentRule::KeepWorld;
    }
} // namespace

FDetachmentTransformRules::FDetachmentTransformRules(const FAttachmentTransformRules& AttachmentRules,
                                                     bool bInCallModify)
    : LocationRule(ToDetachmentRule(AttachmentRules.LocationRule)),
      RotationRule(ToDetachmentRule(AttachmentRules.RotationRule)),
      ScaleRule(ToDetachmentRule(AttachmentRules.ScaleRule)), bCallModify(bInCallModify)
{
}

// Returns true only if the stored value differs from before. A channel or response out of range
// changes nothing and also gives false, so false alone does not tell a refused call from one that
// set the same value again.
bool FCollisionResponseContainer::SetResponse(ECollisionChannel Channel, ECollisionResponse NewResponse)
{
    if (Channel < 0 || Channel >= NumCollisionChannels || NewResponse >= ECR_MAX)
    {
        return false;
    }
    const bool bChanged = EnumArray[Channel] != NewResponse;
    EnumArray[Channel] = NewResponse;
    return bChanged;
}

bool FCollisionResponseContainer::SetAllChannels(ECollisionResponse NewResponse)
{
    if (NewResponse >= ECR_MAX)
    {
        return false;
    }
    bool bChanged = false;
    for (uint8& Response : EnumArray)
    {
        // The |= keeps an earlier difference, so a single changed channel is enough for true.
        bChanged |= Response != NewResponse;
        Response = NewResponse;
    }
    return bChanged;
}

bool FCollisionResponseContainer::ReplaceChannels(ECollisionResponse OldResponse, ECollisionResponse NewResponse)
{
    if (NewResponse >= ECR_MAX)
    {
        return false;
    }
    bool bChanged = false;
    for (uint8& Response : EnumArray)
    {
        // Equal old and new values are ruled out here, so such a call reports no change even when
        // channels hold that value.
        if (Response == OldResponse && OldResponse != NewResponse)
        {
            Response = NewResponse;
            bChanged = true;
        }
    }
    return bChanged;
}

ECollisionResponse FCollisionResponseContainer::GetResponse(ECollisionChannel Channel) const
{
    if (Channel < 0 || Channel >= NumCollisionChannels)
    {
        // A channel out of range reads as ignored, so it does not count as blocking.
        return ECR_Ignore;
    }
    return static_cast<ECollisionResponse>(EnumArray[Channel]);
}

bool FCollisionResponseContainer::operator==(const FCollisionResponseContainer& Other) const
{
    for (int32 Index = 0; Index < NumCollisionChannels; ++Index)
    {
        if (EnumArray[Index] != Other.EnumArray[Index])
        {
            return false;
        }
    }
    return true;
}

const FCollisionResponseContainer& FCollisionResponseContainer::GetDefaultResponseContainer()
{
    // Built on first use and then shared by reference, so initializers of other static objects can
    // already ask for it.
    static const FCollisionResponseContainer Default(ECR_Block);
    return Default;
}

void FHitResult::Init()
{
    FaceIndex = INDEX_NONE;
    // Time is the fraction of the trace covered before the hit. 1 means that the end was reached
    // without one.
    Time = 1.0f;
    Distance = 0.0f;
    Location = FVector(0.0, 0.0, 0.0);
    ImpactPoint = FVector(0.0, 0.0, 0.0);
    Normal = FVector(0.0, 0.0, 0.0);
    ImpactNormal = FVector(0.0, 0.0, 0.0);
    TraceStart = FVector(0.0, 0.0, 0.0);
    TraceEnd = FVector(0.0, 0.0, 0.0);
    PenetrationDepth = 0.0f;
    Item = INDEX_NONE;
    ElementIndex = INDEX_NONE;
    bBlockingHit = false;
    bStartPenetrating = false;
    BoneName = NAME_None;
    MyBoneName = NAME_None;
    HitActor = nullptr;
    Component = nullptr;
}

void FHitResult::Reset(float InTime, bool bPreserveTraceData)
{
    // Init clears both points, so they are copied out first and put back if the caller wants to
    // keep them.
    const FVector SavedStart = TraceStart;
    const FVector SavedEnd = TraceEnd;
    Init();
    Time = InTime;
    if (bPreserveTraceData)
    {
        TraceStart = SavedStart;
        TraceEnd = SavedEnd;
    }
}

AActor* FHitResult::GetActor() const
{
    return HitActor.Get();
}

UPrimitiveComponent* FHitResult::GetComponent() const
{
    return Component.Get();
}

AActor* FOverlapResult::GetActor() const
{
    return OverlapActor.Get();
}

UPrimitiveComponent* FOverlapResult::GetComponent() const
{
    return Component.Get();
}

const FCollisionShape FCollisionShape::LineShape;

const FCollisionQueryParams FCollisionQueryParams::DefaultQueryParam(FName(TEXT("DefaultQueryParam")), false);
const FCollisionObjectQueryParams FCollisionObjectQueryParams::DefaultObjectQueryParam;
const FCollisionResponseParams FCollisionResponseParams::DefaultResponseParam;

void FCollisionQueryParams::AddIgnoredActor(const AActor* InIgnoreActor)
{
    // Null and actors already listed are dropped, so repeated calls do not make the list grow.
    if (InIgnoreActor && !IgnoredActors.Contains(InIgnoreActor))
    {
        IgnoredActors.Add(InIgnoreActor);
    }
}

// Goes through AddIgnoredActor, so null entries and duplicates in the given list are dropped as
// well.
void FCollisionQueryParams::AddIgnoredActors(const TArray<AActor*>& InIgnoreActors)
{
    for (const AActor* Actor : InIgnoreActors)
    {
        AddIgnoredActor(Actor);
    }
}

void FCollisionQueryParams::AddIgnoredComponent(const UPrimitiveComponent* InIgnoreComponent)
{
    if (InIgnoreComponent && !IgnoredComponents.Contains(InIgnoreComponent))
    {
        IgnoredComponents.Add(InIgnoreComponent);
    }
}

// Turns a preset into a mask in which bit n stands for channel n. The static and dynamic presets
// name their channels one by one, while AllObjects walks the whole range.
FCollisionObjectQueryParams::FCollisionObjectQueryParams(InitType QueryType)
{
    switch (QueryType)
    {
    case AllObjects:
        for (int32 Channel = ECC_WorldStatic; Channel < NumCollisionChannels; ++Channel)
        {
            // Visibility and Camera are channels to trace along, not types that an object has, so
            // they stay out of the mask. A channel numbered 5 would add 1 << 5 = 32.
            if (Channel != ECC_Visibility && Channel != ECC_Camera)
            {
                ObjectTypesToQuery |= (1 << Channel);
            }
        }
        break;
    case AllStaticObjects:
        AddObjectTypesToQuery(ECC_WorldStatic);
        break;
    case AllDynamicObjects:
        AddObjectTypesToQuery(ECC_WorldDynamic);
        AddObjectTypesToQuery(ECC_Pawn);
        AddObjectTypesToQuery(ECC_PhysicsBody);
        AddObjectTypesToQuery(ECC_Vehicle);
        AddObjectTypesToQuery(ECC_Destructible);
        break;
    }
}
