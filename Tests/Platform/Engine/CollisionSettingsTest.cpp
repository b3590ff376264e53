/*
 * Checks how a box component takes on named collision profiles and when it stops following one. A
 * table-driven test applies each listed profile to a new component and compares the enabled state,
 * object type and three channel responses. The other two tests start from the Pawn profile, then
 * try an unknown name or edit single channel responses. Each test initialises the class default
 * objects before it creates a component, and log captures are opened only just before the call
 * whose output is checked.
 */
#include "EngineTestTypes.h"
#include "Engine/CollisionProfile.h"
#include "../Core/LogCapture.h"

#include <gtest/gtest.h>

namespace
{
    TEST(CollisionSettingsTest, ProfilesSetEnabledStateObjectTypeAndResponses)
    {
        InitializeAllClassDefaultObjects();
        // One row per profile name, holding the settings expected after it is applied. The last
        // row repeats Pawn in lower case with the same values, so a case-sensitive lookup would
        // fail there.
        const struct
        {
            const TCHAR* Profile;
            ECollisionEnabled::Type Enabled;
            ECollisionChannel ObjectType;
            ECollisionResponse ToWorldStatic;
            ECollisionResponse ToPawn;
            ECollisionResponse ToVisibility;
        } Cases[] = {
            {TEXT("NoCollision"), ECollisionEnabled::NoCollision, ECC_WorldStatic, ECR_Ignore, ECR_Ignore, ECR_Ignore},
            {TEXT("BlockAll"), ECollisionEnabled::QueryAndPhysics, ECC_WorldStatic, ECR_Block, ECR_Block, ECR_Block},
            {TEXT("BlockAllDynamic"), ECollisionEnabled::QueryAndPhysics, ECC_WorldDynamic, ECR_Block, ECR_Block,
             ECR_Block},
            {TEXT("OverlapAll"), ECollisionEnabled::QueryOnly, ECC_WorldStatic, ECR_Overlap, ECR_Overlap, ECR_Overlap},
            {TEXT("OverlapAllDynamic"), ECollisionEnabled::QueryOnly, ECC_WorldDynamic, ECR_Overlap, ECR_Overlap,
             ECR_Overlap},
            {TEXT("Pawn"), ECollisionEnabled::QueryAndPhysics, ECC_Pawn, ECR_Block, ECR_Block, ECR_Ignore},
            {TEXT("Spectator"), ECollisionEnabled::QueryOnly, ECC_Pawn, ECR_Block, ECR_Ignore, ECR_Ignore},
            {TEXT("PhysicsActor"), ECollisionEnabled::QueryAndPhysics, ECC_PhysicsBody, ECR_Block, ECR_Block,
             ECR_Block},
            {TEXT("Trigger"), ECollisionEnabled::QueryOnly, ECC_WorldDynamic, ECR_Overlap, ECR_Overlap, ECR_Overlap},
            {TEXT("InvisibleWall"), ECollisionEnabled::QueryAndPhysics, ECC_WorldStatic, ECR_Block, ECR_Block,
             ECR_Ignore},
            {TEXT("UI"), ECollisionEnabled::QueryOnly, ECC_WorldDynamic, ECR_Overlap, ECR_Overlap, ECR_Block},
            {TEXT("pawn"), ECollisionEnabled::QueryAndPhysics, ECC_Pawn, ECR_Block, ECR_Block, ECR_Ignore},
        };
        for (const auto& Case : Cases)
        {
            // Puts the profile name into any failure message, since all rows share the same
            // expectations below.
            SCOPED_TRACE(FString(Case.Profile).ToUtf8());
            // A new component per row keeps settings from the previous profile from hiding one
            // that was not applied.
            UTestBoxComponent* Box = NewObject<UTestBoxComponent>();
            Box->SetCollisionProfileName(FName(Case.Profile));
            EXPECT_EQ(Box->GetCollisionProfileName(), FName(Case.Profile)) << "names are case-insensitive";
            EXPECT_EQ(Box->GetCollisionEnabled(), Case.Enabled);
            EXPECT_EQ(Box->GetCollisionObjectType(), Case.ObjectType);
            EXPECT_EQ(Box->GetCollisionResponseToChannel(ECC_WorldStatic), Case.ToWorldStatic);
            EXPECT_EQ(Box->GetCollisionResponseToChannel(ECC_Pawn), Case.ToPawn);
            EXPECT_EQ(Box->GetCollisionResponseToChannel(ECC_Visibility), Case.ToVisibility);
        }
    }

    TEST(CollisionSettingsTest, AnUnknownProfileIsLoggedAndChangesNothing)
    {
        InitializeAllClassDefaultObjects();
        UTestBoxComponent* Box = NewObject<UTestBoxComponent>();
        // Pawn gives a recognisable starting state: object type ECC_Pawn and Visibility ignored.
        // BlockAll, for example, would differ on both, so a partial reset shows up below.
        Box->SetCollisionProfileName(TEXT("Pawn"));
        FLogCapture Log;
        Box->SetCollisionProfileName(TEXT("NoSuchProfile"));
        EXPECT_TRUE(Log.Contains(TEXT("NoSuchProfile")));
        EXPECT_EQ(Box->GetCollisionProfileName(), FName(TEXT("Pawn")));
        EXPECT_EQ(Box->GetCollisionObjectType(), ECC_Pawn);
        EXPECT_EQ(Box->GetCollisionResponseToChannel(ECC_Visibility), ECR_Ignore);
    }

    TEST(CollisionSettingsTest, ChangingOneSettingMakesTheProfileCustom)
    {
        InitializeAllClassDefaultObjects();
        UTestBoxComponent* Box = NewObject<UTestBoxComponent>();
        Box->SetCollisionProfileName(TEXT("Pawn"));
        // Pawn already blocks ECC_Pawn, as the table in the first test shows, so this call must
        // keep the profile name.
        Box->SetCollisionResponseToChannel(ECC_Pawn, ECR_Block);
        EXPECT_EQ(Box->GetCollisionProfileName(), FName(TEXT("Pawn"))) << "setting what it already was is no change";
        Box->SetCollisionResponseToChannel(ECC_Camera, ECR_Ignore);
        EXPECT_EQ(Box->GetCollisionProfileName(), UCollisionProfile::CustomCollisionProfileName);
        EXPECT_EQ(Box->GetCollisionResponseToChannel(ECC_Camera), ECR_Ignore);
        EXPECT_EQ(Box->GetCollisionResponseToChannel(ECC_MAX), ECR_Ignore) << "an out-of-range channel reads Ignore";

        // Opened after the out-of-range read above, so the count covers only the write to ECC_MAX.
        // Exactly one warning is required: silence fails, and so does a repeated message.
        FLogCapture Log;
        Box->SetCollisionResponseToChannel(ECC_MAX, ECR_Block);
        EXPECT_EQ(Log.WarningCount, 1);
    }
} // namespace
