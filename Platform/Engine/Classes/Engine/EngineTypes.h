// The shared vocabulary of actors and components: mobility, teleport and attachment
// rules, end-play reasons, auto-possession, and the collision channels, responses and
// enabled states that every query and primitive is described by.
// Collision is decided per pair: a primitive has one object type (a channel) and a
// response to every channel; two primitives block each other only when each one's
// response to the other's object type is Block.
#pragma once

#include "CoreMinimal.h"
#include "Engine/EngineBaseTypes.h"

namespace EComponentMobility
{
    enum Type : uint8
    {
        Static,
        Stationary,
        Movable,
    };
}

enum class ETeleportType : uint8
{
    None,
    TeleportPhysics,
    ResetPhysics,
};

enum ERelativeTransformSpace
{
    RTS_World,
    RTS_Actor,
    RTS_Component,
    RTS_ParentBoneSpace,
};

enum class EAttachmentRule : uint8
{
    // Keeps the relative transform as it is: the child jumps with the parent.
    KeepRelative,
    // Recomputes the relative transform so the world transform stays where it is.
    KeepWorld,
    // Puts the child at the parent's socket (relative identity).
    SnapToTarget,
};

struct FAttachmentTransformRules
{
    static const FAttachmentTransformRules KeepRelativeTransform;
    static const FAttachmentTransformRules KeepWorldTransform;
    static const FAttachmentTransformRules SnapToTargetNotIncludingScale;
    static const FAttachmentTransformRules SnapToTargetIncludingScale;

    FAttachmentTransformRules(EAttachmentRule InRule, bool bInWeldSimulatedBodies)
        : LocationRule(InRule), RotationRule(InRule), ScaleRule(InRule), bWeldSimulatedBodies(bInWeldSimulatedBodies)
    {
    }
    FAttachmentTransformRules(EAttachmentRule InLocationRule, EAttachmentRule InRotationRule,
                              EAttachmentRule InScaleRule, bool bInWeldSimulatedBodies)
        : LocationRule(InLocationRule), RotationRule(InRotationRule), ScaleRule(InScaleRule),
          bWeldSimulatedBodies(bInWeldSimulatedBodies)
    {
    }

    EAttachmentRule LocationRule;
    EAttachmentRule RotationRule;
    EAttachmentRule ScaleRule;
    bool bWeldSimulatedBodies;
};

enum class EDetachmentRule : uint8
{
    KeepRelative,
    KeepWorld,
};

struct FDetachmentTransformRules
{
    static const FDetachmentTransformRules KeepRelativeTransform;
    static const FDetachmentTransformRules KeepWorldTransform;

    FDetachmentTransformRules(EDetachmentRule InRule, bool bInCallModify)
        : LocationRule(InRule), RotationRule(InRule), ScaleRule(InRule), bCallModify(bInCallModify)
    {
    }
    FDetachmentTransformRules(EDetachmentRule InLocationRule, EDetachmentRule InRotationRule,
                              EDetachmentRule InScaleRule, bool bInCallModify)
        : LocationRule(InLocationRule), RotationRule(InRotationRule), ScaleRule(InScaleRule), bCallModify(bInCallModify)
    {
    }
    explicit FDetachmentTransformRules(const FAttachmentTransformRules& AttachmentRules, bool bInCallModify);

    EDetachmentRule LocationRule;
    EDetachmentRule RotationRule;
    EDetachmentRule ScaleRule;
    bool bCallModify;
};

namespace EEndPlayReason
{
    enum Type : uint8
    {
        Destroyed,
        LevelTransition,
        EndPlayInEditor,
        RemovedFromWorld,
        Quit,
    };
}

namespace EAutoReceiveInput
{
    enum Type : uint8
    {
        Disabled,
        Player0,
        Player1,
        Player2,
        Player3,
        Player4,
        Player5,
        Player6,
        Player7,
    };
}

enum class ESpawnActorCollisionHandlingMethod : uint8
{
    Undefined,
    AlwaysSpawn,
    AdjustIfPossibleButAlwaysSpawn,
    AdjustIfPossibleButDontSpawnIfColliding,
    DontSpawnIfColliding,
};

enum ECollisionChannel : int
{
    ECC_WorldStatic,
    ECC_WorldDynamic,
    ECC_Pawn,
    ECC_Visibility,
    ECC_Camera,
    ECC_PhysicsBody,
    ECC_Vehicle,
    ECC_Destructible,

    ECC_EngineTraceChannel1,
    ECC_EngineTraceChannel2,
    ECC_EngineTraceChannel3,
    ECC_EngineTraceChannel4,
    ECC_EngineTraceChannel5,
    ECC_EngineTraceChannel6,

    ECC_GameTraceChannel1,
    ECC_GameTraceChannel2,
    ECC_GameTraceChannel3,
    ECC_GameTraceChannel4,
    ECC_GameTraceChannel5,
    ECC_GameTraceChannel6,
    ECC_GameTraceChannel7,
    ECC_GameTraceChannel8,
    ECC_GameTraceChannel9,
    ECC_GameTraceChannel10,
    ECC_GameTraceChannel11,
    ECC_GameTraceChannel12,
    ECC_GameTraceChannel13,
    ECC_GameTraceChannel14,
    ECC_GameTraceChannel15,
    ECC_GameTraceChannel16,
    ECC_GameTraceChannel17,
    ECC_GameTraceChannel18,

    ECC_OverlapAll_Deprecated,
    ECC_MAX,
};

// Number of channels a response container holds (every channel below ECC_OverlapAll_Deprecated).
inline constexpr int32 NumCollisionChannels = 32;

enum ECollisionResponse : uint8
{
    ECR_Ignore,
    ECR_Overlap,
    ECR_Block,
    ECR_MAX,
};

namespace ECollisionEnabled
{
    enum Type : uint8
    {
        NoCollision,
        QueryOnly,
        PhysicsOnly,
        QueryAndPhysics,
        ProbeOnly,
        QueryAndProbe,
    };
}

inline bool CollisionEnabledHasQuery(ECollisionEnabled::Type Enabled)
{
    return Enabled == ECollisionEnabled::QueryOnly || Enabled == ECollisionEnabled::QueryAndPhysics ||
           Enabled == ECollisionEnabled::QueryAndProbe;
}

inline bool CollisionEnabledHasPhysics(ECollisionEnabled::Type Enabled)
{
    return Enabled == ECollisionEnabled::PhysicsOnly || Enabled == ECollisionEnabled::QueryAndPhysics;
}

// A response to every channel. Out-of-range channels read as Ignore and are not written.
struct FCollisionResponseContainer
{
    FCollisionResponseContainer() { SetAllChannels(ECR_Block); }
    explicit FCollisionResponseContainer(ECollisionResponse DefaultResponse) { SetAllChannels(DefaultResponse); }

    // Returns true when the response changed.
    bool SetResponse(ECollisionChannel Channel, ECollisionResponse NewResponse);
    bool SetAllChannels(ECollisionResponse NewResponse);
    // Every channel that answers OldResponse now answers NewResponse.
    bool ReplaceChannels(ECollisionResponse OldResponse, ECollisionResponse NewResponse);
    ECollisionResponse GetResponse(ECollisionChannel Channel) const;

    bool operator==(const FCollisionResponseContainer& Other) const;
    bool operator!=(const FCollisionResponseContainer& Other) const { return !(*this == Other); }

    static const FCollisionResponseContainer& GetDefaultResponseContainer();

    uint8 EnumArray[NumCollisionChannels];
};
