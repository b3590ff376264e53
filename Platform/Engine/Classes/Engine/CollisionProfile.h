// UCollisionProfile: the named collision presets a primitive can take with
// SetCollisionProfileName: an enabled state, an object type and a response to every
// channel. The table is the engine's own set of profiles (NoCollision, BlockAll,
// BlockAllDynamic, OverlapAll, OverlapAllDynamic, IgnoreOnlyPawn, OverlapOnlyPawn,
// Pawn, Spectator, CharacterMesh, PhysicsActor, Destructible, InvisibleWall,
// InvisibleWallDynamic, Trigger, Ragdoll, Vehicle, UI), fixed in code. Names compare
// case-insensitively.
#pragma once

#include "CoreMinimal.h"
#include "Engine/EngineTypes.h"

struct FCollisionResponseTemplate
{
    FName Name;
    ECollisionEnabled::Type CollisionEnabled = ECollisionEnabled::NoCollision;
    ECollisionChannel ObjectType = ECC_WorldStatic;
    FCollisionResponseContainer ResponseToChannels;
};

class ENGINE_API UCollisionProfile
{
public:
    static UCollisionProfile* Get();

    // Fills Template with the profile ProfileName; false (Template untouched) when unknown.
    bool GetProfileTemplate(FName ProfileName, FCollisionResponseTemplate& Template) const;
    int32 GetNumOfProfiles() const { return Profiles.Num(); }
    const FCollisionResponseTemplate* GetProfileByIndex(int32 Index) const;

    static const FName NoCollision_ProfileName;
    static const FName BlockAll_ProfileName;
    static const FName BlockAllDynamic_ProfileName;
    static const FName PhysicsActor_ProfileName;
    static const FName Pawn_ProfileName;
    static const FName Vehicle_ProfileName;
    static const FName CustomCollisionProfileName;

private:
    UCollisionProfile();

    TArray<FCollisionResponseTemplate> Profiles;
};
