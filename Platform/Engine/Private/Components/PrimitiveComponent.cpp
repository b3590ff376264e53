/*
 * Manages collision settings, shape queries and swept movement for components that can be hit.
 * Registration makes a component known to its world, whose sweep MoveComponentImpl asks for the
 * first obstacle. SweepComponent works the other way and tests a given shape against this
 * component's own geometry. The collision setters keep the profile name honest: an individual
 * change marks it custom, while applying a profile writes the settings and the name together. The
 * base class has no geometry or materials of its own; derived classes supply them.
 */
#include "Components/PrimitiveComponent.h"
#include "Collision/CollisionGeometry.h"
#include "Collision/CollisionSweep.h"
#include "Engine/CollisionProfile.h"
#include "Engine/World.h"
#include "GameFramework/Actor.h"

DEFINE_LOG_CATEGORY_STATIC(LogPrimitiveComponent, Log, All);

namespace
{
    void FillHitFromSweep(FHitResult& OutHit, const FCollisionSweepHit& Sweep, const FVector& Start, const FVector& End,
                          UPrimitiveComponent* Component)
    {
        // Clear the whole result first, so nothing from an earlier, more distant piece survives.
        OutHit.Reset(1.0f, false);
        OutHit.TraceStart = Start;
        OutHit.TraceEnd = End;
        OutHit.bBlockingHit = Sweep.bBlockingHit;
        OutHit.bStartPenetrating = Sweep.bStartPenetrating;
        OutHit.Time = static_cast<float>(Sweep.Time);
        OutHit.Distance = static_cast<float>(Sweep.Distance);
        OutHit.Location = Sweep.Location;
        OutHit.ImpactPoint = Sweep.ImpactPoint;
        OutHit.Normal = Sweep.Normal;
        // The sweep yields a single normal, so both fields receive it.
        OutHit.ImpactNormal = Sweep.Normal;
        OutHit.PenetrationDepth = static_cast<float>(Sweep.PenetrationDepth);
        OutHit.Component = Component;
        OutHit.HitActor = Component ? Component->GetOwner() : nullptr;
    }
} // namespace

UPrimitiveComponent::UPrimitiveComponent()
{
    CollisionProfileName = UCollisionProfile::CustomCollisionProfileName;
}

void UPrimitiveComponent::OnRegister()
{
    // The base class goes first because it computes the world transform, which is then current
    // when the world learns of this primitive. Unregistering runs in the reverse order.
    Super::OnRegister();
    if (UWorld* World = GetWorld())
    {
        World->RegisterPrimitive(this);
    }
}

void UPrimitiveComponent::OnUnregister()
{
    if (UWorld* World = GetWorld())
    {
        World->UnregisterPrimitive(this);
    }
    Super::OnUnregister();
}

void UPrimitiveComponent::SetCollisionEnabled(ECollisionEnabled::Type NewType)
{
    // Setting the value already in place keeps the profile name; only a real change makes it
    // custom.
    if (CollisionEnabled != NewType)
    {
        CollisionEnabled = NewType;
        CollisionProfileName = UCollisionProfile::CustomCollisionProfileName;
    }
}

void UPrimitiveComponent::SetCollisionProfileName(FName InCollisionProfileName, bool bUpdateOverlaps)
{
    FCollisionResponseTemplate Template;
    // The template is a local, so a failed lookup leaves every setting as it was.
    if (!UCollisionProfile::Get()->GetProfileTemplate(InCollisionProfileName, Template))
    {
        UE_LOG(LogPrimitiveComponent, Warning,
               TEXT("SetCollisionProfileName: %s has no collision profile named '%s'; its settings are unchanged."),
               *GetName(), *InCollisionProfileName.ToString());
        return;
    }
    // The fields are written directly because the individual setters would rename the profile to
    // custom.
    CollisionEnabled = Template.CollisionEnabled;
    ObjectType = Template.ObjectType;
    ResponseToChannels = Template.ResponseToChannels;
    CollisionProfileName = Template.Name;
}

void UPrimitiveComponent::SetCollisionObjectType(ECollisionChannel Channel)
{
    // Reject values outside the channel range before they are stored, since BlocksWith later
    // passes ObjectType to a response lookup.
    if (Channel < 0 || Channel >= NumCollisionChannels)
    {
        UE_LOG(LogPrimitiveComponent, Warning, TEXT("SetCollisionObjectType: %d is not a channel; ignored."),
               static_cast<int32>(Channel));
        return;
    }
    if (ObjectType != Channel)
    {
        ObjectType = Channel;
        CollisionProfileName = UCollisionProfile::CustomCollisionProfileName;
    }
}

void UPrimitiveComponent::SetCollisionResponseToChannel(ECollisionChannel Channel, ECollisionResponse NewResponse)
{
    if (Channel < 0 || Channel >= NumCollisionChannels || NewResponse >= ECR_MAX)
    {
        UE_LOG(LogPrimitiveComponent, Warning,
               TEXT("SetCollisionResponseToChannel: channel %d / response %d out of range; ignored."),
               static_cast<int32>(Channel), static_cast<int32>(NewResponse));
        return;
    }
    // The name changes only when SetResponse returns true.
    if (ResponseToChannels.SetResponse(Channel, NewResponse))
    {
        CollisionProfileName = UCollisionProfile::CustomCollisionProfileName;
    }
}

void UPrimitiveComponent::SetCollisionResponseToAllChannels(ECollisionResponse NewResponse)
{
    if (NewResponse >= ECR_MAX)
    {
        UE_LOG(LogPrimitiveComponent, Warning, TEXT("SetCollisionResponseToAllChannels: response %d out of range."),
               static_cast<int32>(NewResponse));
        return;
    }
    if (ResponseToChannels.SetAllChannels(NewResponse))
    {
        CollisionProfileName = UCollisionProfile::CustomCollisionProfileName;
    }
}

void UPrimitiveComponent::SetCollisionResponseToChannels(const FCollisionResponseContainer& NewResponses)
{
    if (ResponseToChannels != NewResponses)
    {
        ResponseToChannels = NewResponses;
        CollisionProfileName = UCollisionProfile::CustomCollisionProfileName;
    }
}

ECollisionResponse UPrimitiveComponent::GetCollisionResponseToChannel(ECollisionChannel Channel) const
{
    return ResponseToChannels.GetResponse(Channel);
}

bool UPrimitiveComponent::BlocksWith(ECollisionChannel OtherType,
                                     const FCollisionResponseContainer& OtherResponses) const
{
    // Blocking has to be mutual. If this component blocks the other's type but the other merely
    // overlaps this one's, the result is false.
    return ResponseToChannels.GetResponse(OtherType) == ECR_Block &&
           OtherResponses.GetResponse(ObjectType) == ECR_Block;
}

int32 UPrimitiveComponent::GetNumMaterials() const
{
    return 0;
}

UMaterialInterface* UPrimitiveComponent::GetMaterial(int32 ElementIndex) const
{
    return nullptr;
}

void UPrimitiveComponent::SetMaterial(int32 ElementIndex, UMaterialInterface* Material) {}

FCollisionShape UPrimitiveComponent::GetCollisionShape(float Inflation) const
{
    // A line tells MoveComponentImpl that there is no volume to sweep, so such a component moves
    // without collision.
    return FCollisionShape::LineShape;
}

void UPrimitiveComponent::GetCollisionGeometry(TArray<FCollisionGeometry>& OutGeometry) const {}

bool UPrimitiveComponent::SweepComponent(FHitResult& OutHit, const FVector Start, const FVector End,
                                         const FQuat& ShapeWorldRotation, const FCollisionShape& CollisionShape,
                                         bool bTraceComplex)
{
    // Fill the result before testing, so a miss still reports time 1 and the trace's end points.
    OutHit.Reset(1.0f, false);
    OutHit.TraceStart = Start;
    OutHit.TraceEnd = End;
    TArray<FCollisionGeometry> Geometry;
    GetCollisionGeometry(Geometry);
    bool bHit = false;
    for (const FCollisionGeometry& Piece : Geometry)
    {
        FCollisionSweepHit Sweep;
        // Keep the earliest hit: times 0.7, 0.3 and 0.5 leave 0.3, and a tie keeps the first
        // piece. bHit lets a first hit at exactly time 1 count, which the comparison with the
        // initial time would drop.
        if (CollisionSweep::SweepShape(Start, End, ShapeWorldRotation, CollisionShape, Piece, Sweep) &&
            (!bHit || Sweep.Time < OutHit.Time))
        {
            FillHitFromSweep(OutHit, Sweep, Start, End, this);
            bHit = true;
        }
    }
    return bHit;
}

bool UPrimitiveComponent::LineTraceComponent(FHitResult& OutHit, const FVector Start, const FVector End,
                                             const FCollisionQueryParams& Params)
{
    // A trace is a sweep of a shape without volume, so its rotation does not matter and identity
    // will do.
    return SweepComponent(OutHit, Start, End, FQuat::Identity, FCollisionShape::LineShape, Params.bTraceComplex);
}

bool UPrimitiveComponent::MoveComponentImpl(const FVector& Delta, const FQuat& NewRotation, bool bSweep,
                                            FHitResult* OutHit, EMoveComponentFlags MoveFlags, ETeleportType Teleport)
{
    // Written before the mobility check, so a refused move reports no hit instead of old data.
    if (OutHit)
    {
        *OutHit = FHitResult(1.0f);
    }
    if (!CheckStaticMobilityAndWarn())
    {
        return false;
    }

    const FVector TraceStart = GetComponentLocation();
    const FVector TraceEnd = TraceStart + Delta;
    const double DeltaSize = Delta.Size();
    UWorld* World = GetWorld();
    const AActor* Owner = GetOwner();
    // The positive length also protects the division by DeltaSize below. A pure rotation has
    // length 0 and is therefore never swept.
    const bool bCollide = bSweep && World && IsRegistered() && IsQueryCollisionEnabled() && DeltaSize > 0.0 &&
                          (!Owner || Owner->GetActorEnableCollision()) && !GetCollisionShape().IsLine();

    FHitResult BlockingHit(1.0f);
    BlockingHit.TraceStart = TraceStart;
    BlockingHit.TraceEnd = TraceEnd;
    FVector NewLocation = TraceEnd;
    bool bMoved = true;
    // The sweep uses the current rotation; NewRotation is applied only at the end and is not
    // tested itself.
    if (bCollide && World->ComponentSweepSingle(BlockingHit, this, TraceStart, TraceEnd, GetComponentQuat(), Owner))
    {
        if (BlockingHit.bStartPenetrating)
        {
            // The sweep only reports penetrations the move leads deeper into: stay put.
            NewLocation = TraceStart;
            BlockingHit.Time = 0.0f;
            BlockingHit.Distance = 0.0f;
            BlockingHit.Location = TraceStart;
            // Only the translation is refused: the call below still applies NewRotation, although
            // the method returns false.
            bMoved = false;
        }
        else
        {
            // Stay MoveSkinDistance short of the contact along the move, never behind the start.
            const double PulledBackTime =
                FMath::Clamp(double(BlockingHit.Time) - double(MoveSkinDistance) / DeltaSize, 0.0, 1.0);
            // Time, distance and location now describe where the component stops; ImpactPoint
            // remains the actual contact.
            BlockingHit.Time = static_cast<float>(PulledBackTime);
            BlockingHit.Distance = static_cast<float>(PulledBackTime * DeltaSize);
            NewLocation = TraceStart + Delta * PulledBackTime;
            BlockingHit.Location = NewLocation;
        }
    }

    InternalSetWorldLocationAndRotation(NewLocation, NewRotation, false, Teleport);
    if (OutHit)
    {
        *OutHit = BlockingHit;
    }
    // A move cut short by a hit still returns true, so callers must look at OutHit to learn
    // whether it arrived.
    return bMoved;
}
