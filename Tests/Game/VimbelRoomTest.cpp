/*
 * Spawns the room in a test world and compares its parts with tables of expected values: boxes,
 * collision, window exit, lights, exposure, curtain sway and materials. The room keeps its boxes
 * and their material slots in two lists with matching indices, which the box and material tests
 * walk together. Some properties are there after the spawn, while the sky capture and the final
 * exposure come with BeginPlay, so the order of spawning and beginning play is part of several
 * tests. Command line and console variable are global and are put back after use; hidden assets
 * are confined to a fresh process.
 */
#include "VimbelRoom.h"

#include "Components/DirectionalLightComponent.h"
#include "Components/PostProcessComponent.h"
#include "Components/SkyLightComponent.h"
#include "Components/SphereComponent.h"
#include "Components/StaticMeshComponent.h"
#include "Engine/StaticMesh.h"
#include "Engine/World.h"
#include "HAL/IConsoleManager.h"
#include "HAL/UnrealMemory.h"
#include "Materials/MaterialInstanceDynamic.h"
#include "Misc/CommandLine.h"
#include "FreshProcess.h"
#include "TestWorld.h"
#include "UObject/AssetLoaderRegistry.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace
{
    using EMat = AVimbelRoom::EMat;

    // The mosquito's collision sphere.
    constexpr float MosquitoRadius = 4.f;

    // With this material hidden the room makes no instances at all, not even from surfaces that do
    // exist.
    const TCHAR* const BaseMaterialPath = TEXT("/Engine/BasicShapes/BasicShapeMaterial.BasicShapeMaterial");
    const TCHAR* const EmissiveMaterialPath = TEXT("/Engine/EngineMaterials/EmissiveMeshMaterial.EmissiveMeshMaterial");
    const TCHAR* const NightSkyPath = TEXT("/Game/Art/Surfaces/MI_SkyNight.MI_SkyNight");
    // What the material test hides to act as if the game's content were absent. The night sky
    // belongs in the list, since its presence also decides whether the moon and bokeh boxes are
    // shown.
    const TCHAR* const GameSurfacePaths[] = {TEXT("/Game/Art/Surfaces/MI_Wall.MI_Wall"),
                                             TEXT("/Game/Art/Surfaces/MI_Floor.MI_Floor"),
                                             TEXT("/Game/Art/Surfaces/MI_Fabric.MI_Fabric"), NightSkyPath};

    std::string Utf8(const FString& Str)
    {
        return Str.ToUtf8();
    }

    std::string Describe(const FVector& V)
    {
        return Utf8(FString::Printf(TEXT("(%.3f, %.3f, %.3f)"), V.X, V.Y, V.Z));
    }

    // Compares with a tolerance of 1e-5 a channel, alpha included. Colours written with three
    // numbers have alpha 1, so a parameter must have that too.
    bool SameColor(const FLinearColor& A, const FLinearColor& B)
    {
        return std::abs(A.R - B.R) < 1e-5f && std::abs(A.G - B.G) < 1e-5f && std::abs(A.B - B.B) < 1e-5f &&
               std::abs(A.A - B.A) < 1e-5f;
    }

    // Linear search by component name that passes over null entries and returns null when nothing
    // matches; callers assert on the result.
    UStaticMeshComponent* FindBox(const AVimbelRoom* Room, const TCHAR* Name)
    {
        for (UStaticMeshComponent* Box : Room->GetBoxes())
        {
            if (Box && Box->GetName().Equals(Name))
            {
                return Box;
            }
        }
        return nullptr;
    }


    // Sets the console variable and the command line for one case and puts both back.
    class FExposureInputs
    {
    public:
        // The old command line is saved in the initialiser list, before the body replaces it. A
        // missing variable is tolerated here so that the test can report it through Variable.
        FExposureInputs(float CVarValue, const TCHAR* CommandLine)
            : Variable(IConsoleManager::Get().FindConsoleVariable(TEXT("vimbel.ExposureBias"))),
              SavedCommandLine(FCommandLine::Get())
        {
            if (Variable)
            {
                Variable->Set(CVarValue);
            }
            FCommandLine::Set(CommandLine);
        }
        ~FExposureInputs()
        {
            if (Variable)
            {
                // Returns to -100, the registered default that stands for 'not set', and not to a
                // value read beforehand.
                Variable->Set(-100.f);
            }
            FCommandLine::Set(*SavedCommandLine);
        }

        // Public so the test can assert that the lookup succeeded; null means that no such
        // variable is registered.
        IConsoleVariable* const Variable;

    private:
        FString SavedCommandLine;
    };
} // namespace

// Box number N must match row N, so adding or moving a box means changing this table at the same
// place. The loop also checks what depends on the slot: mobility, collision and shadows.
TEST(VimbelRoomTest, BuildsItsBoxesInOrderWithTheirSlotsAndCollision)
{
    struct FRow
    {
        const TCHAR* Name;
        EMat Mat;
    };
    const FRow Rows[] = {
        {TEXT("Floor"), EMat::Floor},
        {TEXT("Ceiling"), EMat::Ceiling},
        {TEXT("WallBack"), EMat::Wall},
        {TEXT("WallLeft"), EMat::Wall},
        {TEXT("WallRight"), EMat::Wall},
        {TEXT("WallFrontLeft"), EMat::Wall},
        {TEXT("WallFrontRight"), EMat::Wall},
        {TEXT("WallFrontSill"), EMat::Wall},
        {TEXT("WallFrontLintel"), EMat::Wall},
        {TEXT("FrameL"), EMat::Trim},
        {TEXT("FrameR"), EMat::Trim},
        {TEXT("FrameTop"), EMat::Trim},
        {TEXT("FrameBottom"), EMat::Trim},
        {TEXT("SillBoard"), EMat::Trim},
        {TEXT("CurtainL"), EMat::Fabric},
        {TEXT("CurtainR"), EMat::Fabric},
        {TEXT("SkyPlane"), EMat::NightSky},
        {TEXT("MoonDisc"), EMat::MoonDisc},
        {TEXT("Bokeh1"), EMat::Bokeh},
        {TEXT("Bokeh2"), EMat::Bokeh},
        {TEXT("Bokeh3"), EMat::Bokeh},
        {TEXT("Bokeh4"), EMat::Bokeh},
        {TEXT("Rug"), EMat::Rug},
        {TEXT("PictureFrame"), EMat::Trim},
        {TEXT("PictureCanvas"), EMat::Fabric},
    };
    FTestWorld Test;
    const AVimbelRoom* Room = Test.Spawn<AVimbelRoom>();
    ASSERT_NE(Room, nullptr);
    const TArray<TObjectPtr<UStaticMeshComponent>>& Boxes = Room->GetBoxes();
    // Both counts are fatal checks, as the loop uses one index for the table, the boxes and the
    // slots.
    ASSERT_EQ(Boxes.Num(), int32(std::size(Rows)));
    ASSERT_EQ(Room->GetBoxMats().Num(), Boxes.Num()) << "a slot for every box";
    for (int32 Index = 0; Index < Boxes.Num(); ++Index)
    {
        const FRow& Row = Rows[Index];
        const std::string Name = Utf8(Row.Name);
        const UStaticMeshComponent* Box = Boxes[Index];
        ASSERT_NE(Box, nullptr) << Name;
        EXPECT_TRUE(Box->GetName().Equals(Row.Name)) << "box " << Index << " is " << Name;
        EXPECT_EQ(Room->GetBoxMats()[Index], Row.Mat) << Name;
        EXPECT_EQ(Box->GetAttachParent(), Room->GetRootComponent()) << Name << " hangs on the root";
        ASSERT_NE(Box->GetStaticMesh(), nullptr) << Name << " is a cube";
        EXPECT_TRUE(Box->GetStaticMesh()->GetPathName().Equals(TEXT("/Engine/BasicShapes/Cube.Cube"))) << Name;

        // The slot alone does not settle it: PictureCanvas is fabric too but stays static.
        // Searching backwards from position 0 can match only at the start, so this tests for the
        // prefix.
        const bool bCurtain = Row.Mat == EMat::Fabric && Name.rfind("Curtain", 0) == 0;
        EXPECT_EQ(int(Box->Mobility), int(bCurtain ? EComponentMobility::Movable : EComponentMobility::Static))
            << Name << (bCurtain ? " sways, so it is movable" : " is static");
        const bool bSkyPlane = Row.Mat == EMat::NightSky;
        // Switching the sky plane's collision off afterwards turns its profile into a custom one.
        EXPECT_TRUE(bSkyPlane || Box->GetCollisionProfileName() == FName(TEXT("BlockAll"))) << Name;
        EXPECT_EQ(Box->GetCollisionObjectType(), ECC_WorldStatic) << Name;
        // The sky plane hangs behind the window, and a mosquito leaving through the opening must
        // be able to pass it.
        EXPECT_EQ(Box->GetCollisionEnabled(),
                  bSkyPlane ? ECollisionEnabled::NoCollision : ECollisionEnabled::QueryAndPhysics)
            << Name;
        EXPECT_EQ(Box->GetCollisionResponseToChannel(ECC_Pawn), ECR_Block) << Name << " answers the mosquito";
        EXPECT_EQ(Box->CastShadow, !bSkyPlane) << Name << (bSkyPlane ? " casts no shadow" : " casts shadows");
        EXPECT_FALSE(Box->CanEverAffectNavigation()) << Name;
        EXPECT_FALSE(Box->bReceivesDecals) << Name;
    }
}

// Shoots lines from inside the room and checks both which box is hit first and where. The contact
// point is the box's inner face, so a wall that is shifted or has the wrong thickness fails even
// if its name is right.
TEST(VimbelRoomTest, EnclosesTheInteriorWithItsWallsFloorCeilingAndPicture)
{
    struct FCase
    {
        FVector Start;
        FVector End;
        const TCHAR* Hit;
        FVector Contact;
    };
    const FVector Middle(0.0, 15.0, 150.0);
    // The line to the front wall starts at x = 150, because from the middle it would leave through
    // the window. The picture is met at y = -245, 5 units in front of the back wall's face at
    // -250.
    const FCase Cases[] = {
        {Middle, {-400.0, 15.0, 150.0}, TEXT("WallLeft"), {-300.0, 15.0, 150.0}},
        {Middle, {400.0, 15.0, 150.0}, TEXT("WallRight"), {300.0, 15.0, 150.0}},
        {Middle, {0.0, -400.0, 150.0}, TEXT("WallBack"), {0.0, -250.0, 150.0}},
        {{150.0, 15.0, 150.0}, {150.0, 400.0, 150.0}, TEXT("WallFrontRight"), {150.0, 280.0, 150.0}},
        {Middle, {0.0, 15.0, -100.0}, TEXT("Floor"), {0.0, 15.0, 0.0}},
        {Middle, {0.0, 15.0, 400.0}, TEXT("Ceiling"), {0.0, 15.0, 300.0}},
        {{0.0, 170.0, 50.0}, {0.0, 170.0, -50.0}, TEXT("Rug"), {0.0, 170.0, 1.2}},
        {{130.0, 0.0, 190.0}, {130.0, -400.0, 190.0}, TEXT("PictureCanvas"), {130.0, -245.0, 190.0}},
    };
    FTestWorld Test;
    ASSERT_NE(Test.Spawn<AVimbelRoom>(), nullptr);
    for (const FCase& Case : Cases)
    {
        const std::string Name = Utf8(Case.Hit);
        FHitResult Hit;
        // A line has no radius, so the location is the contact point itself. The exit marker
        // ignores this channel and cannot be hit by mistake.
        ASSERT_TRUE(Test.GetWorld()->LineTraceSingleByChannel(Hit, Case.Start, Case.End, ECC_Visibility)) << Name;
        ASSERT_NE(Hit.GetComponent(), nullptr) << Name;
        EXPECT_TRUE(Hit.GetComponent()->GetName().Equals(Case.Hit))
            << "expected " << Name << ", hit " << Utf8(Hit.GetComponent()->GetName());
        EXPECT_TRUE(Hit.Location.Equals(Case.Contact, 1e-3))
            << Name << " faces the room at " << Describe(Case.Contact) << ", hit at " << Describe(Hit.Location);
    }
}

// Sweeps a sphere of the mosquito's size across the front wall on the pawn channel, so the size of
// the opening is tested together with the clearance the mosquito needs.
TEST(VimbelRoomTest, TheWindowOpeningLetsTheMosquitoThroughAndTheWallAroundItDoesNot)
{
    struct FCase
    {
        const char* Why;
        FVector Start;
        FVector End;
        // Null when the sweep must pass unblocked.
        const TCHAR* Blocker;
        // Where the sphere's centre stops, one radius short of the surface: the front wall begins
        // at y = 280, giving 280 - 4 = 276. The curtain's face is at 262, giving 258. Unused when
        // Blocker is null.
        double BlockedAtY;
    };
    // The corner sweeps measure the opening: a centre at x = -44, z = 126 with radius 4 reaches
    // -48 and 122, and the opposite corner reaches 48 and 238. The opening must be at least that
    // large.
    const FCase Cases[] = {
        {"through the middle of the window, past the exit marker and the sky plane",
         {0.0, 200.0, 180.0},
         {0.0, 340.0, 180.0},
         nullptr,
         0.0},
        {"through the window's lower left corner", {-44.0, 200.0, 126.0}, {-44.0, 340.0, 126.0}, nullptr, 0.0},
        {"through the window's upper right corner", {44.0, 200.0, 234.0}, {44.0, 340.0, 234.0}, nullptr, 0.0},
        {"into the wall left of the window",
         {-100.0, 200.0, 180.0},
         {-100.0, 340.0, 180.0},
         TEXT("WallFrontLeft"),
         276.0},
        {"into the wall right of the window",
         {100.0, 200.0, 180.0},
         {100.0, 340.0, 180.0},
         TEXT("WallFrontRight"),
         276.0},
        {"into the wall below the window", {0.0, 200.0, 100.0}, {0.0, 340.0, 100.0}, TEXT("WallFrontSill"), 276.0},
        {"into the wall above the window", {0.0, 200.0, 265.0}, {0.0, 340.0, 265.0}, TEXT("WallFrontLintel"), 276.0},
        {"into the left curtain", {-74.0, 200.0, 170.0}, {-74.0, 340.0, 170.0}, TEXT("CurtainL"), 258.0},
    };
    FTestWorld Test;
    ASSERT_NE(Test.Spawn<AVimbelRoom>(), nullptr);
    for (const FCase& Case : Cases)
    {
        FHitResult Hit;
        // The exit marker overlaps pawns without blocking them, so it does not end this sweep
        // although the path leads through it.
        const bool bBlocked = Test.GetWorld()->SweepSingleByChannel(
            Hit, Case.Start, Case.End, FQuat::Identity, ECC_Pawn, FCollisionShape::MakeSphere(MosquitoRadius));
        if (!Case.Blocker)
        {
            EXPECT_FALSE(bBlocked) << "a sweep " << Case.Why << " is free, but hit "
                                   << (Hit.GetComponent() ? Utf8(Hit.GetComponent()->GetName()) : "?");
            // Nothing was hit, so there is no component or location to check.
            continue;
        }
        ASSERT_TRUE(bBlocked) << "a sweep " << Case.Why << " is blocked";
        ASSERT_NE(Hit.GetComponent(), nullptr) << Case.Why;
        EXPECT_TRUE(Hit.GetComponent()->GetName().Equals(Case.Blocker))
            << Case.Why << ": hit " << Utf8(Hit.GetComponent()->GetName());
        EXPECT_NEAR(Hit.Location.Y, Case.BlockedAtY, 1e-3) << Case.Why;
    }
}

// The marker must notice the mosquito without stopping it, and must stay out of the way of traces
// and other objects, which is why its response is checked on every channel.
TEST(VimbelRoomTest, TheWindowExitIsAHiddenQueryOnlyMarkerThatOnlyPawnsOverlap)
{
    FTestWorld Test;
    const AVimbelRoom* Room = Test.Spawn<AVimbelRoom>();
    ASSERT_NE(Room, nullptr);
    const USphereComponent* Exit = Room->FindComponentByClass<USphereComponent>();
    ASSERT_NE(Exit, nullptr);
    EXPECT_TRUE(Exit->GetName().Equals(TEXT("WindowExit")));
    EXPECT_EQ(Exit->GetAttachParent(), Room->GetRootComponent());
    // A tolerance of 0 asks for the exact constant, so the marker and the code that uses the
    // constant cannot drift apart.
    EXPECT_TRUE(Exit->GetRelativeLocation().Equals(VimbelRoom::WindowExitLocation, 0.0));
    EXPECT_FLOAT_EQ(Exit->GetUnscaledSphereRadius(), 50.f) << "the marker spans the win radius";
    EXPECT_EQ(Exit->GetCollisionEnabled(), ECollisionEnabled::QueryOnly);
    for (int32 Channel = 0; Channel < ECC_MAX; ++Channel)
    {
        const ECollisionResponse Want = Channel == ECC_Pawn ? ECR_Overlap : ECR_Ignore;
        EXPECT_EQ(Exit->GetCollisionResponseToChannel(ECollisionChannel(Channel)), Want) << "channel " << Channel;
    }
    EXPECT_TRUE(Exit->bHiddenInGame);
}

// Places the room at several locations and angles and checks that the exit and the boxes follow,
// which would fail if either used world coordinates fixed at the origin.
TEST(VimbelRoomTest, WindowExitFollowsThePlacedRoom)
{
    struct FCase
    {
        FVector Location;
        FRotator Rotation;
        FVector Want;
        const char* Why;
    };
    // Rotators list pitch, yaw, roll. A yaw of 90 turns (x, y) into (-y, x), so the exit at (0,
    // 270) goes to (-270, 0). Adding the location (100, -20, 5) afterwards gives (-170, -20, 185),
    // the last row.
    const FCase Cases[] = {
        {FVector::ZeroVector,
         FRotator::ZeroRotator,
         {0.0, 270.0, 180.0},
         "a room at the origin has its exit in the window"},
        {{100.0, -20.0, 5.0}, FRotator::ZeroRotator, {100.0, 250.0, 185.0}, "a moved room carries its exit along"},
        {FVector::ZeroVector, {0.0, 90.0, 0.0}, {-270.0, 0.0, 180.0}, "a turned room turns its exit"},
        {{100.0, -20.0, 5.0}, {0.0, 90.0, 0.0}, {-170.0, -20.0, 185.0}, "a moved and turned room does both"},
    };
    for (const FCase& Case : Cases)
    {
        FTestWorld Test;
        Test.BeginPlay();
        const AVimbelRoom* Room = Test.Spawn<AVimbelRoom>(Case.Location, Case.Rotation);
        ASSERT_NE(Room, nullptr);
        EXPECT_TRUE(Room->GetWindowExitLocation().Equals(Case.Want, 1e-6))
            << Case.Why << ": got " << Describe(Room->GetWindowExitLocation());
        const UStaticMeshComponent* SkyPlane = FindBox(Room, TEXT("SkyPlane"));
        ASSERT_NE(SkyPlane, nullptr);
        // The transform turns first and moves second, the same order as for the exit. The point is
        // the sky plane's place within the room.
        const FVector SkyWant = FTransform(Case.Rotation, Case.Location).TransformPosition(FVector(0.0, 320.0, 180.0));
        EXPECT_TRUE(SkyPlane->GetComponentLocation().Equals(SkyWant, 1e-6)) << Case.Why << ": the boxes move too";
    }
}

// The room is spawned before play here, so the test can look at the sky light on both sides of
// BeginPlay.
TEST(VimbelRoomTest, TheMoonShinesInThroughTheWindowAndThePostProcessIsManual)
{
    FTestWorld Test;
    const AVimbelRoom* Room = Test.Spawn<AVimbelRoom>();
    ASSERT_NE(Room, nullptr);
    const UDirectionalLightComponent* Moon = Room->FindComponentByClass<UDirectionalLightComponent>();
    ASSERT_NE(Moon, nullptr);
    // The vector given has a length of about 1.03 and the light returns a unit direction, so it is
    // normalised before the comparison.
    EXPECT_TRUE(Moon->GetDirection().Equals(FVector(-0.35, -0.8, -0.55).GetSafeNormal(), 1e-5))
        << "down, away from the window and a little to the left: " << Describe(Moon->GetDirection());

    const USkyLightComponent* Sky = Room->FindComponentByClass<USkyLightComponent>();
    ASSERT_NE(Sky, nullptr);
    EXPECT_EQ(Sky->GetRecaptureCount(), 0) << "no capture before play";
    Test.BeginPlay();
    EXPECT_EQ(Sky->GetRecaptureCount(), 1) << "the sky is captured once play begins";

    const UPostProcessComponent* PostProcess = Room->FindComponentByClass<UPostProcessComponent>();
    ASSERT_NE(PostProcess, nullptr);
    EXPECT_TRUE(PostProcess->bUnbound);
    EXPECT_FLOAT_EQ(PostProcess->Priority, 1.f);
    const FPostProcessSettings& Settings = PostProcess->Settings;
    // A post-process value has an effect only when its override flag is set, so flag and value are
    // checked together.
    EXPECT_TRUE(Settings.bOverride_AutoExposureMethod && Settings.AutoExposureMethod == AEM_Manual)
        << "the exposure is manual";
    EXPECT_TRUE(Settings.bOverride_AutoExposureBias);
    EXPECT_TRUE(Settings.bOverride_VignetteIntensity && Settings.bOverride_BloomIntensity &&
                Settings.bOverride_ColorSaturation && Settings.bOverride_MotionBlurAmount);
    EXPECT_FLOAT_EQ(Settings.MotionBlurAmount, 0.f) << "no motion blur";
    // The reverse check: a flag set here by accident would replace the engine's value with
    // whatever the struct holds.
    EXPECT_FALSE(Settings.bOverride_BloomThreshold || Settings.bOverride_AutoExposureMinBrightness ||
                 Settings.bOverride_AutoExposureMaxBrightness || Settings.bOverride_ColorContrast ||
                 Settings.bOverride_FilmGrainIntensity)
        << "everything else keeps the engine's defaults";
}

// Checks the order of precedence: a key on the command line wins, then a variable above -99, and
// the room's own property is used when neither is given.
TEST(VimbelRoomTest, ExposureComesFromTheCommandLineThenTheConsoleVariableThenTheProperty)
{
    struct FCase
    {
        const char* Why;
        float Property;
        float CVar;
        const TCHAR* CommandLine;
        float Want;
    };
    // The rows at -99 and -98.9 stand on either side of the bound, which is itself still 'not
    // set'. In the last row the key is present but unreadable, and its 0 still beats the
    // variable's 5: being present counts, not being valid.
    const FCase Cases[] = {
        {"nothing set gives the room's default", 8.3f, -100.f, TEXT(""), 8.3f},
        {"an edited room keeps its own value", 3.f, -100.f, TEXT(""), 3.f},
        {"the variable at -99 is still 'not set'", 3.f, -99.f, TEXT(""), 3.f},
        {"the variable just above -99 overrides", 3.f, -98.9f, TEXT(""), -98.9f},
        {"the command line beats the variable", 3.f, 5.f, TEXT("-VimbelExposureBias=2"), 2.f},
        {"the key is read whatever its case", 3.f, -100.f, TEXT("-vimbelexposurebias=1.5 -log"), 1.5f},
        {"a key that is not a number reads as 0", 3.f, 5.f, TEXT("-VimbelExposureBias=bright"), 0.f},
    };
    for (const FCase& Case : Cases)
    {
        // Declared before the world, so it is destroyed after it, and the inputs hold for the
        // world's whole life.
        FExposureInputs Inputs(Case.CVar, Case.CommandLine);
        ASSERT_NE(Inputs.Variable, nullptr) << "vimbel.ExposureBias is registered";
        FTestWorld Test;
        AVimbelRoom* Room = Test.Spawn<AVimbelRoom>();
        ASSERT_NE(Room, nullptr);
        // Changed after construction and before play, as an edited room would be; the value
        // expected below must therefore be taken up when play begins.
        Room->ExposureBias = Case.Property;
        Test.BeginPlay();
        const UPostProcessComponent* PostProcess = Room->FindComponentByClass<UPostProcessComponent>();
        ASSERT_NE(PostProcess, nullptr);
        EXPECT_TRUE(PostProcess->Settings.bOverride_AutoExposureBias) << Case.Why;
        EXPECT_FLOAT_EQ(PostProcess->Settings.AutoExposureBias, Case.Want) << Case.Why;
        EXPECT_EQ(PostProcess->Settings.AutoExposureMethod, AEM_Manual) << Case.Why;
    }
}

// The default matters to the rest of the exposure logic, since it has to lie at or below -99 to
// count as 'not set'.
TEST(VimbelRoomTest, TheExposureVariableIsRegisteredWithItsDefaultAndHelp)
{
    IConsoleVariable* Variable = IConsoleManager::Get().FindConsoleVariable(TEXT("vimbel.ExposureBias"));
    ASSERT_NE(Variable, nullptr);
    EXPECT_FLOAT_EQ(Variable->GetFloat(), -100.f);
    EXPECT_TRUE(
        FString(Variable->GetHelp())
            .Equals(TEXT("Override the room's manual exposure compensation (EV). -100 = use the actor default.")));
    // The mask removes the bits that record who last set the variable. Other tests set it, so
    // without the mask the result could depend on which tests ran before.
    EXPECT_EQ(Variable->GetFlags() & ECVF_FlagMask, ECVF_Default);
}

// Each curtain's roll is a sine of the elapsed time with its own size and speed, and the right one
// is also mirrored and shifted, so the two do not move together.
TEST(VimbelRoomTest, TheCurtainsSwayOutOfStep)
{
    struct FCase
    {
        int32 Frames;
        float DeltaSeconds;
        float LeftRoll;
        float RightRoll;
    };
    // The angles are speed times seconds. 60 frames of 1/60 s make 1 s, giving 0.55 on the left
    // and 0.47 + 1.1 on the right; 600 frames make 10 s, giving 5.5 and 4.7 + 1.1. The first row
    // is a frame of no length, so just the right curtain's offset remains.
    const FCase Cases[] = {
        {1, 0.f, 0.f, -1.1f * std::sin(1.1f)},
        {60, 1.f / 60.f, 1.3f * std::sin(0.55f), -1.1f * std::sin(0.47f + 1.1f)},
        {600, 1.f / 60.f, 1.3f * std::sin(5.5f), -1.1f * std::sin(4.7f + 1.1f)},
    };
    EXPECT_NEAR(Cases[0].RightRoll, -0.980f, 1e-3f) << "the right curtain starts a little out of rest";
    for (const FCase& Case : Cases)
    {
        FTestWorld Test;
        // Play begins before the room exists, so the room has been through no more than the frames
        // ticked below when its curtains are read.
        Test.BeginPlay();
        const AVimbelRoom* Room = Test.Spawn<AVimbelRoom>();
        ASSERT_NE(Room, nullptr);
        Test.Tick(Case.Frames, Case.DeltaSeconds);
        const float Seconds = Case.Frames * Case.DeltaSeconds;
        const UStaticMeshComponent* Left = FindBox(Room, TEXT("CurtainL"));
        const UStaticMeshComponent* Right = FindBox(Room, TEXT("CurtainR"));
        ASSERT_NE(Left, nullptr);
        ASSERT_NE(Right, nullptr);
        // Roll is the third argument, and the zeros require that pitch and yaw stay untouched.
        EXPECT_TRUE(Left->GetRelativeRotation().Equals(FRotator(0.0, 0.0, Case.LeftRoll), 1e-3))
            << "left curtain after " << Seconds << " s: roll " << Left->GetRelativeRotation().Roll;
        EXPECT_TRUE(Right->GetRelativeRotation().Equals(FRotator(0.0, 0.0, Case.RightRoll), 1e-3))
            << "right curtain after " << Seconds << " s: roll " << Right->GetRelativeRotation().Roll;
        EXPECT_TRUE(Left->GetRelativeLocation().Equals(FVector(-74.0, 266.0, 170.0), 1e-9))
            << "a curtain turns about its own centre";
    }
}

TEST(VimbelRoomTest, ASwayingRoomAllocatesNothingFrameByFrame)
{
    FTestWorld Test;
    Test.BeginPlay();
    ASSERT_NE(Test.Spawn<AVimbelRoom>(), nullptr);
    // Two frames first, so that memory set aside once at the start is not counted against the
    // steady state.
    Test.Tick(2);
    const uint64 Before = FMemory::GetAllocationCount();
    // At the usual 1/60 s a frame, 120 frames are two seconds, so the curtains move throughout the
    // measurement.
    Test.Tick(120);
    EXPECT_EQ(FMemory::GetAllocationCount() - Before, 0u) << "two seconds of curtain sway allocate nothing";
}

// Hides different groups of assets and checks what each box ends up with. The order of preference
// is the game's surface with a tint, then a plain colour on an engine material, and without the
// basic shape material the cube's own look.
TEST(VimbelRoomTest, MaterialsFollowTheContentThatExists)
{
    struct FSlot
    {
        // Null when the slot has no surface instance.
        const TCHAR* Surface;
        // Applied when the surface exists, through the parameter of the same name on an instance
        // of it.
        FLinearColor Tint;
        // Painted on an engine material when the surface is missing, and also for slots that have
        // none, such as the trim, even if the game's content is there.
        FLinearColor Fallback;
    };
    // Indexed by EMat.
    const FSlot Slots[] = {
        {TEXT("/Game/Art/Surfaces/MI_Wall.MI_Wall"), {0.5f, 0.56f, 0.64f}, {0.16f, 0.21f, 0.25f}},
        {TEXT("/Game/Art/Surfaces/MI_Floor.MI_Floor"), {0.85f, 0.78f, 0.72f}, {0.3f, 0.22f, 0.19f}},
        {TEXT("/Game/Art/Surfaces/MI_Wall.MI_Wall"), {0.58f, 0.6f, 0.64f}, {0.22f, 0.25f, 0.28f}},
        {nullptr, {}, {0.72f, 0.74f, 0.73f}},
        {TEXT("/Game/Art/Surfaces/MI_Fabric.MI_Fabric"), {0.55f, 0.5f, 0.46f}, {0.42f, 0.4f, 0.38f}},
        {TEXT("/Game/Art/Surfaces/MI_Fabric.MI_Fabric"), {0.22f, 0.36f, 0.42f}, {0.14f, 0.25f, 0.29f}},
        {nullptr, {}, {0.05f, 0.09f, 0.22f}},
        {nullptr, {}, {2.6f, 2.8f, 3.2f}},
        {nullptr, {}, {2.4f, 1.5f, 0.55f}},
    };
    struct FSituation
    {
        const char* Name;
        bool bGameContent;
        bool bEmissive;
        bool bBase;
        // How many instances the room keeps. With all assets, 6 of the 25 boxes get none: the sky
        // plane shows its material directly, and the moon disc and four bokehs are hidden, leaving
        // 19. Without the game's content every box is painted, hence 25.
        int32 Mids;
    };
    const FSituation Situations[] = {
        {"all assets", true, true, true, 19},
        {"no game content", false, true, true, 25},
        {"only the basic shape material", false, false, true, 25},
        {"no basic shape material", true, true, false, 0},
    };
    for (const FSituation& Situation : Situations)
    {
        SCOPED_TRACE(Situation.Name);
        // Hiding an asset changes a registry shared by the whole process, so each situation runs
        // in a process of its own and cannot affect the next one or other tests.
        RunInFreshProcess(
            [&]
            {
                FAssetLoaderRegistry& Registry = FAssetLoaderRegistry::Get();
                // The hiding must happen before the room is spawned, because construction already
                // applies materials.
                if (!Situation.bGameContent)
                {
                    for (const TCHAR* Path : GameSurfacePaths)
                    {
                        Registry.HideAsset(Path);
                    }
                }
                if (!Situation.bEmissive)
                {
                    Registry.HideAsset(EmissiveMaterialPath);
                }
                if (!Situation.bBase)
                {
                    Registry.HideAsset(BaseMaterialPath);
                }
                FTestWorld Test;
                const AVimbelRoom* Room = Test.Spawn<AVimbelRoom>();
                ASSERT_NE(Room, nullptr);
                // Construction and play each apply the materials; the second replaces the first.
                Test.BeginPlay();

                const TArray<TObjectPtr<UMaterialInstanceDynamic>>& Mids = Room->GetMids();
                // The exact count also shows that BeginPlay replaced the instances made at
                // construction; appending to them would double it.
                EXPECT_EQ(Mids.Num(), Situation.Mids) << Situation.Name;
                // Counts instances, not boxes. It moves on only when a box has one, because boxes
                // without an instance leave no gap in the list.
                int32 NextMid = 0;
                for (int32 Index = 0; Index < Room->GetBoxes().Num(); ++Index)
                {
                    const UStaticMeshComponent* Box = Room->GetBoxes()[Index];
                    const EMat Mat = Room->GetBoxMats()[Index];
                    const FSlot& Slot = Slots[static_cast<uint8>(Mat)];
                    const std::string Name = Utf8(Box->GetName());
                    const bool bBackdrop = Mat == EMat::NightSky || Mat == EMat::MoonDisc || Mat == EMat::Bokeh;
                    // The night sky surface takes the place of the moon disc and bokeh boxes, so
                    // these are hidden when the game's content is present.
                    const bool bPaintedBySky = Situation.bGameContent && (Mat == EMat::MoonDisc || Mat == EMat::Bokeh);
                    // Without the basic shape material nothing is applied at all, so these boxes
                    // stay visible even though the sky surface exists.
                    EXPECT_EQ(Box->IsVisible(), !(Situation.bBase && bPaintedBySky)) << Name;
                    EXPECT_EQ(Box->bHiddenInGame, Situation.bBase && bPaintedBySky) << Name;

                    UMaterialInterface* Material = Box->GetMaterial(0);
                    // Null when the box carries a material that is not a dynamic instance; the
                    // branches below rely on that to tell the cases apart.
                    UMaterialInstanceDynamic* Mid = Cast<UMaterialInstanceDynamic>(Material);
                    if (!Situation.bBase || bPaintedBySky)
                    {
                        EXPECT_EQ(Mid, nullptr) << Name << " keeps the cube's own material";
                        continue;
                    }
                    // The night sky needs no tint, so the box gets the surface itself. Skipping
                    // the rest also leaves NextMid where it is.
                    if (Situation.bGameContent && Mat == EMat::NightSky)
                    {
                        ASSERT_NE(Material, nullptr) << Name;
                        EXPECT_TRUE(Material->GetPathName().Equals(NightSkyPath)) << Name << " shows the night sky";
                        continue;
                    }
                    ASSERT_NE(Mid, nullptr) << Name << " gets an instance";
                    // Checked before the index is used, since a missing instance would otherwise
                    // read past the end of the list.
                    ASSERT_LT(NextMid, Mids.Num()) << Name;
                    EXPECT_EQ(Mids[NextMid++].Get(), Mid) << Name << "'s instance is kept in order";
                    ASSERT_NE(Mid->GetParent(), nullptr) << Name;
                    const FString Parent = Mid->GetParent()->GetPathName();
                    if (Situation.bGameContent && Slot.Surface)
                    {
                        EXPECT_TRUE(Parent.Equals(Slot.Surface))
                            << Name << " is tinted " << Utf8(Slot.Surface) << ", not " << Utf8(Parent);
                        EXPECT_TRUE(SameColor(Mid->K2_GetVectorParameterValue(TEXT("Tint")), Slot.Tint)) << Name;
                        continue;
                    }
                    // Just the backdrop slots glow, and only if the emissive material can be
                    // loaded; if not, they fall back on the basic shape material like the others.
                    const bool bEmissiveParent = bBackdrop && Situation.bEmissive;
                    EXPECT_TRUE(Parent.Equals(bEmissiveParent ? EmissiveMaterialPath : BaseMaterialPath))
                        << Name << " falls back on " << Utf8(Parent);
                    // The two parents name their colour parameter differently, so the name has to
                    // follow the parent actually used.
                    const TCHAR* ColorParameter = bEmissiveParent ? TEXT("EmissiveColor") : TEXT("Color");
                    EXPECT_TRUE(SameColor(Mid->K2_GetVectorParameterValue(ColorParameter), Slot.Fallback))
                        << Name << " is painted in its slot's plain colour";
                }
            });
    }
}
