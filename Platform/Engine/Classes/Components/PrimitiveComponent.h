// UPrimitiveComponent: a scene component with collision and materials. Its collision
// settings are an enabled state, an object type and a response to every channel,
// set one by one or from a named profile (Engine/CollisionProfile.h). A registered
// primitive with query collision is seen by the world's sweeps and traces through the
// geometry it reports from GetCollisionGeometry (world space, at the current
// transform). A swept move (MoveComponent with bSweep) moves the primitive's own
// shape (GetCollisionShape) against every other registered primitive of the world
// except those of its own actor; the pair blocks when each side's response to the
// other's object type is Block. The move stops at the first blocking hit, pulled back
// from the surface by MoveSkinDistance along the move, and never passes through a
// blocking primitive whatever the speed. Materials are per element; subclasses that
// hold materials override the three material virtuals.
#pragma once

#include "CoreMinimal.h"
#include "Components/SceneComponent.h"
#include "CollisionShape.h"
#include "CollisionQueryParams.h"
#include "PrimitiveComponent.generated.h"

class UMaterialInterface;
struct FCollisionGeometry;

UCLASS(Abstract)
class ENGINE_API UPrimitiveComponent : public USceneComponent
{
    GENERATED_BODY()

public:
    UPrimitiveComponent();

    virtual void OnRegister() override;
    virtual void OnUnregister() override;

    // Collision settings.
    void SetCollisionEnabled(ECollisionEnabled::Type NewType);
    ECollisionEnabled::Type GetCollisionEnabled() const { return CollisionEnabled; }
    bool IsCollisionEnabled() const { return CollisionEnabled != ECollisionEnabled::NoCollision; }
    bool IsQueryCollisionEnabled() const { return CollisionEnabledHasQuery(CollisionEnabled); }
    // Applies a named profile (enabled state, object type, responses). An unknown name
    // is logged and leaves the settings as they were.
    void SetCollisionProfileName(FName InCollisionProfileName, bool bUpdateOverlaps = true);
    FName GetCollisionProfileName() const { return CollisionProfileName; }
    void SetCollisionObjectType(ECollisionChannel Channel);
    ECollisionChannel GetCollisionObjectType() const { return ObjectType; }
    void SetCollisionResponseToChannel(ECollisionChannel Channel, ECollisionResponse NewResponse);
    void SetCollisionResponseToAllChannels(ECollisionResponse NewResponse);
    void SetCollisionResponseToChannels(const FCollisionResponseContainer& NewResponses);
    ECollisionResponse GetCollisionResponseToChannel(ECollisionChannel Channel) const;
    const FCollisionResponseContainer& GetCollisionResponseToChannels() const { return ResponseToChannels; }
    void SetGenerateOverlapEvents(bool bInGenerateOverlapEvents) { bGenerateOverlapEvents = bInGenerateOverlapEvents; }
    bool GetGenerateOverlapEvents() const { return bGenerateOverlapEvents; }
    void SetCanEverAffectNavigation(bool bRelevant) { bCanEverAffectNavigation = bRelevant; }
    bool CanEverAffectNavigation() const { return bCanEverAffectNavigation; }

    // Rendering flags the renderer reads.
    void SetCastShadow(bool bNewCastShadow) { CastShadow = bNewCastShadow; }
    void SetReceivesDecals(bool bNewReceivesDecals) { bReceivesDecals = bNewReceivesDecals; }

    // Materials per element; the base primitive has none.
    virtual int32 GetNumMaterials() const;
    virtual UMaterialInterface* GetMaterial(int32 ElementIndex) const;
    virtual void SetMaterial(int32 ElementIndex, UMaterialInterface* Material);

    // The shape this primitive sweeps with when it moves, scaled to world size. The base
    // primitive has none (a line): it moves without colliding.
    virtual FCollisionShape GetCollisionShape(float Inflation = 0.0f) const;
    // Appends this primitive's collision geometry in world space at its current transform.
    virtual void GetCollisionGeometry(TArray<FCollisionGeometry>& OutGeometry) const;

    // Sweeps a shape against this primitive alone (whatever its responses).
    bool SweepComponent(FHitResult& OutHit, const FVector Start, const FVector End, const FQuat& ShapeWorldRotation,
                        const FCollisionShape& CollisionShape, bool bTraceComplex = false);
    bool LineTraceComponent(FHitResult& OutHit, const FVector Start, const FVector End,
                            const FCollisionQueryParams& Params);

    // Whether a moving primitive of object type OtherType with responses OtherResponses
    // and this one block each other.
    bool BlocksWith(ECollisionChannel OtherType, const FCollisionResponseContainer& OtherResponses) const;

    // How far a blocked swept move stays short of the surface, in uu along the move.
    static constexpr float MoveSkinDistance = 0.1f;

    bool bReceivesDecals = true;
    bool CastShadow = true;
    bool bCastDynamicShadow = true;
    bool bCastStaticShadow = true;
    bool bRenderCustomDepth = false;
    bool bRenderInMainPass = true;
    bool bSelectable = true;
    float TranslucencySortPriority = 0.0f;

protected:
    virtual bool MoveComponentImpl(const FVector& Delta, const FQuat& NewRotation, bool bSweep, FHitResult* OutHit,
                                   EMoveComponentFlags MoveFlags, ETeleportType Teleport) override;

    ECollisionEnabled::Type CollisionEnabled = ECollisionEnabled::QueryAndPhysics;
    ECollisionChannel ObjectType = ECC_WorldStatic;
    FCollisionResponseContainer ResponseToChannels;
    FName CollisionProfileName;
    bool bGenerateOverlapEvents = true;
    bool bCanEverAffectNavigation = true;
};
