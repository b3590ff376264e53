/*
 * Builds a table of named collision presets and finds them by name or by index. The first call to
 * Get constructs the shared instance, whose constructor fills Profiles through MakeProfile, and
 * the two lookups read that array. A preset is one default response for all channels plus optional
 * exceptions for single channels. The table spells its names as literals instead of using the
 * static names, so renaming a preset means changing both. "Custom" has a static name but no row
 * here.
 */
#include "Engine/CollisionProfile.h"

const FName UCollisionProfile::NoCollision_ProfileName(TEXT("NoCollision"));
const FName UCollisionProfile::BlockAll_ProfileName(TEXT("BlockAll"));
const FName UCollisionProfile::BlockAllDynamic_ProfileName(TEXT("BlockAllDynamic"));
const FName UCollisionProfile::PhysicsActor_ProfileName(TEXT("PhysicsActor"));
const FName UCollisionProfile::Pawn_ProfileName(TEXT("Pawn"));
const FName UCollisionProfile::Vehicle_ProfileName(TEXT("Vehicle"));
const FName UCollisionProfile::CustomCollisionProfileName(TEXT("Custom"));

namespace
{
    struct FChannelOverride
    {
        ECollisionChannel Channel;
        ECollisionResponse Response;
    };

    // The default goes in first and Overrides are applied on top in list order, so a later entry
    // for the same channel wins.
    FCollisionResponseTemplate MakeProfile(const TCHAR* Name, ECollisionEnabled::Type Enabled,
                                           ECollisionChannel ObjectType, ECollisionResponse AllChannels,
                                           std::initializer_list<FChannelOverride> Overrides = {})
    {
        FCollisionResponseTemplate Profile;
        Profile.Name = FName(Name);
        Profile.CollisionEnabled = Enabled;
        Profile.ObjectType = ObjectType;
        Profile.ResponseToChannels.SetAllChannels(AllChannels);
        for (const FChannelOverride& Override : Overrides)
        {
            Profile.ResponseToChannels.SetResponse(Override.Channel, Override.Response);
        }
        return Profile;
    }
} // namespace

// Row order is the index that GetProfileByIndex takes (0 is NoCollision, 1 BlockAll, 2
// OverlapAll), so a row inserted in the middle shifts those after it. Names must stay unique,
// because the search by name stops at the first match.
UCollisionProfile::UCollisionProfile()
{
    using namespace ECollisionEnabled;
    Profiles.Add(MakeProfile(TEXT("NoCollision"), NoCollision, ECC_WorldStatic, ECR_Ignore));
    Profiles.Add(MakeProfile(TEXT("BlockAll"), QueryAndPhysics, ECC_WorldStatic, ECR_Block));
    Profiles.Add(MakeProfile(TEXT("OverlapAll"), QueryOnly, ECC_WorldStatic, ECR_Overlap));
    Profiles.Add(MakeProfile(TEXT("BlockAllDynamic"), QueryAndPhysics, ECC_WorldDynamic, ECR_Block));
    Profiles.Add(MakeProfile(TEXT("OverlapAllDynamic"), QueryOnly, ECC_WorldDynamic, ECR_Overlap));
    // The exceptions cover vehicles and the camera as well as pawns: ECC_WorldStatic gets
    // ECR_Block here, while those three get ECR_Ignore.
    Profiles.Add(MakeProfile(TEXT("IgnoreOnlyPawn"), QueryOnly, ECC_WorldDynamic, ECR_Block,
                             {{ECC_Pawn, ECR_Ignore}, {ECC_Vehicle, ECR_Ignore}, {ECC_Camera, ECR_Ignore}}));
    Profiles.Add(MakeProfile(TEXT("OverlapOnlyPawn"), QueryOnly, ECC_WorldDynamic, ECR_Block,
                             {{ECC_Pawn, ECR_Overlap}, {ECC_Vehicle, ECR_Overlap}, {ECC_Camera, ECR_Overlap}}));
    Profiles.Add(MakeProfile(TEXT("Pawn"), QueryAndPhysics, ECC_Pawn, ECR_Block, {{ECC_Visibility, ECR_Ignore}}));
    // The reverse pattern: everything is ignored except ECC_WorldStatic, which still blocks.
    Profiles.Add(MakeProfile(TEXT("Spectator"), QueryOnly, ECC_Pawn, ECR_Ignore, {{ECC_WorldStatic, ECR_Block}}));
    Profiles.Add(MakeProfile(TEXT("CharacterMesh"), QueryOnly, ECC_Pawn, ECR_Block,
                             {{ECC_Pawn, ECR_Ignore}, {ECC_Vehicle, ECR_Ignore}, {ECC_Visibility, ECR_Ignore}}));
    Profiles.Add(MakeProfile(TEXT("PhysicsActor"), QueryAndPhysics, ECC_PhysicsBody, ECR_Block));
    Profiles.Add(MakeProfile(TEXT("Destructible"), QueryAndPhysics, ECC_Destructible, ECR_Block));
    Profiles.Add(MakeProfile(TEXT("InvisibleWall"), QueryAndPhysics, ECC_WorldStatic, ECR_Block,
                             {{ECC_Visibility, ECR_Ignore}}));
    Profiles.Add(MakeProfile(TEXT("InvisibleWallDynamic"), QueryAndPhysics, ECC_WorldDynamic, ECR_Block,
                             {{ECC_Visibility, ECR_Ignore}}));
    Profiles.Add(MakeProfile(TEXT("Trigger"), QueryOnly, ECC_WorldDynamic, ECR_Overlap));
    Profiles.Add(MakeProfile(TEXT("Ragdoll"), QueryAndPhysics, ECC_PhysicsBody, ECR_Block,
                             {{ECC_Pawn, ECR_Ignore}, {ECC_Visibility, ECR_Ignore}}));
    Profiles.Add(MakeProfile(TEXT("Vehicle"), QueryAndPhysics, ECC_Vehicle, ECR_Block));
    Profiles.Add(MakeProfile(TEXT("UI"), QueryOnly, ECC_WorldDynamic, ECR_Overlap, {{ECC_Visibility, ECR_Block}}));
}

UCollisionProfile* UCollisionProfile::Get()
{
    // Constructed on the first call and kept until the program exits, so callers must not delete
    // the returned pointer.
    static UCollisionProfile Instance;
    return &Instance;
}

// On a match the whole preset is copied into Template. On failure Template keeps its old contents,
// so check the result before using it.
bool UCollisionProfile::GetProfileTemplate(FName ProfileName, FCollisionResponseTemplate& Template) const
{
    for (const FCollisionResponseTemplate& Profile : Profiles)
    {
        if (Profile.Name == ProfileName)
        {
            Template = Profile;
            return true;
        }
    }
    return false;
}

// Returns a pointer into Profiles, or null for an index out of range such as -1. Adding rows later
// may move the array and leave the pointer dangling.
const FCollisionResponseTemplate* UCollisionProfile::GetProfileByIndex(int32 Index) const
{
    return Profiles.IsValidIndex(Index) ? &Profiles[Index] : nullptr;
}
