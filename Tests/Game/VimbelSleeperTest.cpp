#include "VimbelSleeper.h"

#include "Components/PointLightComponent.h"
#include "Components/PoseableMeshComponent.h"
#include "Components/StaticMeshComponent.h"
#include "Engine/SkeletalMesh.h"
#include "Engine/StaticMesh.h"
#include "Engine/World.h"
#include "GameFramework/PlayerController.h"
#include "HAL/UnrealMemory.h"
#include "Materials/MaterialInstanceDynamic.h"
#include "TestProjectDir.h"
#include "FreshProcess.h"
#include "TestWorld.h"
#include "UObject/AssetLoaderRegistry.h"
#include "UObject/GarbageCollection.h"
#include "VimbelMosquitoPawn.h"
#include "VimbelRoom.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{
    using EMat = AVimbelSleeper::EMat;

    const TCHAR* const SleeperMeshPath = TEXT("/Game/Characters/Human/SK_Sleeper.SK_Sleeper");
    const TCHAR* const BaseMaterialPath = TEXT("/Engine/BasicShapes/BasicShapeMaterial.BasicShapeMaterial");
    const FVector ComponentY(0.0, 1.0, 0.0);
    // Far from the forearm: a mosquito here is never hit unless the test moves it.
    const FVector FarAway(0.0, 150.0, 200.0);

    std::string Utf8(const FString& Str)
    {
        return Str.ToUtf8();
    }

    std::string Describe(const FVector& V)
    {
        return Utf8(FString::Printf(TEXT("(%.3f, %.3f, %.3f)"), V.X, V.Y, V.Z));
    }

    bool SameColor(const FLinearColor& A, const FLinearColor& B)
    {
        return std::abs(A.R - B.R) < 1e-5f && std::abs(A.G - B.G) < 1e-5f && std::abs(A.B - B.B) < 1e-5f &&
               std::abs(A.A - B.A) < 1e-5f;
    }

    double DegreesBetween(const FQuat& A, const FQuat& B)
    {
        return FMath::RadiansToDegrees(A.GetNormalized().AngularDistance(B.GetNormalized()));
    }

    FQuat TurnAboutY(double Degrees)
    {
        return FQuat(ComponentY, FMath::DegreesToRadians(Degrees));
    }

    // A test skeleton: bones by their component-space location, rest rotations identity.
    struct FTestBone
    {
        FString Name;
        // Empty for the root.
        FString Parent;
        FVector Location;
    };

    USkeletalMesh* MakeSkeleton(const std::vector<FTestBone>& Bones)
    {
        USkeletalMesh* Mesh = NewObject<USkeletalMesh>();
        FReferenceSkeleton& Skeleton = Mesh->GetRefSkeleton();
        FReferenceSkeletonModifier Modifier(Skeleton);
        for (const FTestBone& Bone : Bones)
        {
            const int32 Parent = Bone.Parent.IsEmpty() ? INDEX_NONE : Skeleton.FindBoneIndex(FName(Bone.Parent));
            const FVector ParentLocation = Parent == INDEX_NONE ? FVector::ZeroVector : Bones[Parent].Location;
            Modifier.Add(FMeshBoneInfo(FName(Bone.Name), Parent), FTransform(Bone.Location - ParentLocation));
        }
        return Mesh;
    }


    using FMakeBody = std::function<USkeletalMesh*()>;

    USkeletalMesh* NoBody()
    {
        return nullptr;
    }

    USkeletalMesh* ContentBody()
    {
        return LoadObject<USkeletalMesh>(nullptr, SleeperMeshPath);
    }

    // A world with one sleeper and, as player pawn 0, a flying mosquito far from the arm.
    // The defence is driven by calling the sleeper's Tick, so the mosquito stands still
    // and keeps whatever alert and place the test gives it.
    class VimbelSleeperTest : public ::testing::Test
    {
    protected:
        void TearDown() override { Test.reset(); }

        void Start(const FMakeBody& MakeBody, bool bMosquito = true, const FVector& Location = FVector::ZeroVector,
                   const FRotator& Rotation = FRotator::ZeroRotator, bool bFirstFrame = true)
        {
            Test.reset();
            Test = std::make_unique<FTestWorld>();
            Sleeper = Test->Spawn<AVimbelSleeper>(Location, Rotation);
            ASSERT_NE(Sleeper, nullptr);
            Body = Sleeper->FindComponentByClass<UPoseableMeshComponent>();
            ASSERT_NE(Body, nullptr);
            // The class default object may have found the content mesh; every test picks its own.
            USkeletalMesh* Mesh = MakeBody();
            Body->SetSkinnedAssetAndUpdate(Mesh, true);
            Mosquito = nullptr;
            if (bMosquito)
            {
                Mosquito = Test->Spawn<AVimbelMosquitoPawn>(FarAway);
                ASSERT_NE(Mosquito, nullptr);
                APlayerController* Controller = Test->Spawn<APlayerController>();
                ASSERT_NE(Controller, nullptr);
                Controller->Possess(Mosquito);
            }
            Test->BeginPlay();
            // The first frame of play, in which the body shows its rest pose.
            if (bFirstFrame)
            {
                Test->Tick();
            }
        }

        void SleeperTicks(int32 Count, float DeltaSeconds)
        {
            for (int32 Index = 0; Index < Count; ++Index)
            {
                Sleeper->Tick(DeltaSeconds);
            }
        }

        // Lands the mosquito on the sleeper's landing point, as a player would.
        void Land()
        {
            Mosquito->SetActorLocation(Sleeper->GetForearmLandingPoint() + FVector(0.0, 0.0, 10.0));
            Mosquito->Velocity = FVector::ZeroVector;
            Test->Tick();
            ASSERT_TRUE(Mosquito->CanLand());
            Mosquito->DoAction();
            ASSERT_EQ(Mosquito->GetMosquitoState(), EMosquitoState::Landed);
        }

        // Starts a warning against the flying mosquito; returns the point the hand will strike.
        FVector StartWarning(float DeltaSeconds = 0.1f)
        {
            Mosquito->SetAlert(0.67f);
            Sleeper->Tick(DeltaSeconds);
            EXPECT_NE(Sleeper->GetDefenseState(), ESleeperDefense::Idle) << "an alert of 0.67 starts a warning";
            return Sleeper->GetForearmLandingPoint();
        }

        FQuat Bone(const TCHAR* Name, EBoneSpaces::Type Space = EBoneSpaces::ComponentSpace) const
        {
            return Body->GetBoneTransformByName(Name, Space).GetRotation();
        }

        FVector BoneAt(const TCHAR* Name) const { return Body->GetBoneLocationByName(Name, EBoneSpaces::WorldSpace); }

        // How far the last aim blended the right arm, read from the elbow's bend of 42 degrees.
        double ElbowBlend(const FQuat& RestForearm) const
        {
            return DegreesBetween(Bone(TEXT("lowerarm_r")), RestForearm) / 42.0;
        }

        std::unique_ptr<FTestWorld> Test;
        AVimbelSleeper* Sleeper = nullptr;
        UPoseableMeshComponent* Body = nullptr;
        AVimbelMosquitoPawn* Mosquito = nullptr;
    };

    // Every timing, kill and counter of the defence is the same with a body and without.
    struct FBodyKind
    {
        const char* Name;
        FMakeBody Make;
    };
    const FBodyKind BodyKinds[] = {{"without a body", NoBody}, {"with the content body", ContentBody}};
} // namespace

TEST_F(VimbelSleeperTest, BuildsItsFourteenPartsInOrder)
{
    struct FRow
    {
        const TCHAR* Name;
        const TCHAR* Shape;
        EMat Mat;
        FVector Location;
        FVector Size;
    };
    const FRow Rows[] = {
        {TEXT("BedBase"), TEXT("Cube"), EMat::DarkWood, {0, -47.5, 36}, {210, 275, 72}},
        {TEXT("Headboard"), TEXT("Cube"), EMat::Oak, {0, -192, 95}, {214, 12, 58}},
        {TEXT("Mattress"), TEXT("Cube"), EMat::Linen, {0, -47.5, 70}, {203, 265, 13}},
        {TEXT("Blanket"), TEXT("Cube"), EMat::Fabric, {-14, 45, 98}, {150, 150, 14}},
        {TEXT("Pillow"), TEXT("Sphere"), EMat::Linen, {-14, -152, 79}, {100, 64, 22}},
        {TEXT("BodyCollider"), TEXT("Cube"), EMat::BlueGrey, {-14, -60, 88}, {60, 170, 22}},
        {TEXT("Nightstand"), TEXT("Cube"), EMat::Oak, {161.5, -136, 41.5}, {67, 68, 83}},
        {TEXT("Book"), TEXT("Cube"), EMat::Linen, {158, -130, 85}, {30, 23, 2.5}},
        {TEXT("LampStem"), TEXT("Cylinder"), EMat::Metal, {163, -148, 101}, {6, 6, 37}},
        {TEXT("LampShade"), TEXT("Cylinder"), EMat::Cream, {163, -148, 131}, {36, 36, 27}},
        {TEXT("Clock"), TEXT("Cube"), EMat::Charcoal, {182, -115, 90}, {21, 8, 12}},
        {TEXT("Wardrobe"), TEXT("Cube"), EMat::DarkWood, {-247.5, -157.5, 105}, {75, 155, 210}},
        {TEXT("WardrobeHandleL"), TEXT("Cylinder"), EMat::Metal, {-208, -140, 108}, {2, 2, 18}},
        {TEXT("WardrobeHandleR"), TEXT("Cylinder"), EMat::Metal, {-208, -175, 108}, {2, 2, 18}},
    };
    Start(NoBody, false);
    const TArray<UStaticMeshComponent*>& Parts = Sleeper->GetParts();
    ASSERT_EQ(Parts.Num(), int32(std::size(Rows)));
    ASSERT_EQ(Sleeper->GetPartMats().Num(), Parts.Num()) << "a slot for every part";
    for (int32 Index = 0; Index < Parts.Num(); ++Index)
    {
        const FRow& Row = Rows[Index];
        const std::string Name = Utf8(Row.Name);
        const UStaticMeshComponent* Part = Parts[Index];
        ASSERT_NE(Part, nullptr) << Name;
        EXPECT_TRUE(Part->GetName().Equals(Row.Name)) << "part " << Index << " is " << Name;
        EXPECT_EQ(Sleeper->GetPartMats()[Index], Row.Mat) << Name;
        EXPECT_EQ(Part->GetAttachParent(), Sleeper->GetRootComponent()) << Name << " hangs on the root";
        ASSERT_NE(Part->GetStaticMesh(), nullptr) << Name;
        const FString Shape = FString::Printf(TEXT("/Engine/BasicShapes/%s.%s"), Row.Shape, Row.Shape);
        EXPECT_TRUE(Part->GetStaticMesh()->GetPathName().Equals(Shape)) << Name << " is a " << Utf8(Row.Shape);
        EXPECT_TRUE(Part->GetRelativeLocation().Equals(Row.Location, 1e-9)) << Name;
        EXPECT_TRUE(Part->GetRelativeScale3D().Equals(Row.Size * 0.01, 1e-12)) << Name << " is scaled to its size";
        EXPECT_TRUE(Part->IsMovable()) << Name;
        EXPECT_EQ(Part->GetCollisionObjectType(), ECC_WorldStatic) << Name;
        EXPECT_EQ(Part->GetCollisionResponseToChannel(ECC_Visibility), ECR_Block) << Name;
        EXPECT_EQ(Part->GetCollisionResponseToChannel(ECC_Pawn), ECR_Block) << Name << " stops the mosquito";
        EXPECT_EQ(Part->GetCollisionResponseToChannel(ECC_Camera), ECR_Ignore) << Name << " lets the camera through";
        EXPECT_FALSE(Part->CanEverAffectNavigation()) << Name;
        EXPECT_FALSE(Part->bReceivesDecals) << Name;
    }

    const UPointLightComponent* Lamp = Sleeper->FindComponentByClass<UPointLightComponent>();
    ASSERT_NE(Lamp, nullptr);
    EXPECT_TRUE(Lamp->GetComponentLocation().Equals(FVector(163.0, -148.0, 136.0), 1e-9))
        << "the lamp light sits inside the shade";
}

TEST_F(VimbelSleeperTest, TheBodyLiesOnItsBackAndOnlyTheColliderBlocks)
{
    Start(ContentBody, false);
    EXPECT_TRUE(Body->GetComponentLocation().Equals(FVector(-14.0, 22.0, 86.0), 1e-9));
    EXPECT_TRUE(Body->GetComponentRotation().Equals(FRotator(0.0, 0.0, -90.0), 1e-6))
        << "roll -90: mesh +Y up, mesh +Z towards the headboard";
    EXPECT_TRUE(Body->GetComponentQuat().RotateVector(FVector(0.0, 0.0, 1.0)).Equals(FVector(0.0, -1.0, 0.0), 1e-9));
    EXPECT_FALSE(Body->IsCollisionEnabled()) << "the body itself collides with nothing";

    const UStaticMeshComponent* Collider = Sleeper->GetParts()[5];
    ASSERT_NE(Collider, nullptr);
    EXPECT_FALSE(Collider->IsVisible());
    EXPECT_TRUE(Collider->bHiddenInGame);
    EXPECT_FALSE(Collider->CastShadow);

    // The mosquito drops onto the chest, which only the invisible collider covers.
    AVimbelMosquitoPawn* Dropped = Test->Spawn<AVimbelMosquitoPawn>(FVector(-14.0, -60.0, 130.0));
    ASSERT_NE(Dropped, nullptr);
    FHitResult Hit;
    Dropped->AddActorWorldOffset(FVector(0.0, 0.0, -60.0), true, &Hit);
    ASSERT_TRUE(Hit.bBlockingHit) << "the mosquito's sweep stops on the body";
    EXPECT_EQ(Hit.GetComponent(), Collider);
    EXPECT_NEAR(Dropped->GetActorLocation().Z, 99.0 + 4.0, 0.2) << "on top of the collider";

    const FVector Probes[][2] = {
        {{-14.0, -60.0, 130.0}, {-14.0, -60.0, -10.0}},
        {{0.0, 200.0, 60.0}, {0.0, -250.0, 60.0}},
        {{-300.0, -150.0, 100.0}, {250.0, -150.0, 100.0}},
    };
    for (const auto& Probe : Probes)
    {
        FHitResult CameraHit;
        EXPECT_FALSE(Test->GetWorld()->LineTraceSingleByChannel(CameraHit, Probe[0], Probe[1], ECC_Camera))
            << "a camera probe from " << Describe(Probe[0]) << " passes every part";
    }
}

TEST_F(VimbelSleeperTest, MaterialsFollowTheContentThatExists)
{
    struct FSlot
    {
        const TCHAR* Surface;
        FLinearColor Tint;
        FLinearColor Fallback;
    };
    // Indexed by EMat.
    const FSlot Slots[] = {
        {nullptr, {}, {0.62f, 0.40f, 0.30f}},
        {nullptr, {}, {0.28f, 0.36f, 0.40f}},
        {TEXT("Fabric"), {0.20f, 0.36f, 0.44f}, {0.20f, 0.33f, 0.40f}},
        {TEXT("Oak"), {0.90f, 0.80f, 0.70f}, {0.36f, 0.24f, 0.17f}},
        {TEXT("DarkWood"), {0.75f, 0.70f, 0.66f}, {0.20f, 0.15f, 0.12f}},
        {nullptr, {}, {0.12f, 0.09f, 0.08f}},
        {nullptr, {}, {0.95f, 0.78f, 0.52f}},
        {nullptr, {}, {0.55f, 0.57f, 0.58f}},
        {TEXT("Wall"), {0.92f, 0.90f, 0.86f}, {0.55f, 0.57f, 0.58f}},
    };
    struct FSituation
    {
        const char* Name;
        bool bSurfaces;
        bool bBase;
    };
    const FSituation Situations[] = {
        {"every surface instance", true, true},
        {"no surface instance", false, true},
        {"no basic shape material", true, false},
    };
    for (const FSituation& Situation : Situations)
    {
        SCOPED_TRACE(Situation.Name);
        RunInFreshProcess(
            [&]
            {
                FTestProjectDir Project;
                if (Situation.bSurfaces)
                {
                    Project.Write("Content/Art/Surfaces/M_Surface.vasset",
                                  "Class Material\nVector Tint 1 1 1 1\nBaseColorParameter Tint\n");
                    for (const char* Surface : {"Fabric", "Oak", "DarkWood", "Wall"})
                    {
                        Project.Write(std::string("Content/Art/Surfaces/MI_") + Surface + ".vasset",
                                      "Class MaterialInstanceConstant\n"
                                      "Parent /Game/Art/Surfaces/M_Surface.M_Surface\n");
                    }
                }
                if (!Situation.bBase)
                {
                    FAssetLoaderRegistry::Get().HideAsset(BaseMaterialPath);
                }
                FTestWorld Test;
                AVimbelSleeper* Sleeper = Test.Spawn<AVimbelSleeper>();
                ASSERT_NE(Sleeper, nullptr);
                const int32 AfterConstruction = Sleeper->GetMids().Num();
                Test.BeginPlay();
                Sleeper->OnConstruction(Sleeper->GetActorTransform());

                const TArray<TObjectPtr<UMaterialInstanceDynamic>>& Mids = Sleeper->GetMids();
                EXPECT_EQ(AfterConstruction, Situation.bBase ? 14 : 0);
                EXPECT_EQ(Mids.Num(), Situation.bBase ? 14 : 0) << "every call starts the list afresh";
                for (int32 Index = 0; Index < Sleeper->GetParts().Num(); ++Index)
                {
                    const UStaticMeshComponent* Part = Sleeper->GetParts()[Index];
                    const std::string Name = Utf8(Part->GetName());
                    const FSlot& Slot = Slots[static_cast<uint8>(Sleeper->GetPartMats()[Index])];
                    UMaterialInstanceDynamic* Mid = Cast<UMaterialInstanceDynamic>(Part->GetMaterial(0));
                    if (!Situation.bBase)
                    {
                        EXPECT_EQ(Mid, nullptr) << Name << " keeps its shape's own material, surface or not";
                        continue;
                    }
                    ASSERT_NE(Mid, nullptr) << Name;
                    EXPECT_EQ(Mids[Index].Get(), Mid) << Name << "'s instance is kept in order";
                    EXPECT_EQ(Mid->GetOuter(), Sleeper) << Name;
                    ASSERT_NE(Mid->GetParent(), nullptr) << Name;
                    const FString Parent = Mid->GetParent()->GetPathName();
                    if (Situation.bSurfaces && Slot.Surface)
                    {
                        const FString Surface =
                            FString::Printf(TEXT("/Game/Art/Surfaces/MI_%s.MI_%s"), Slot.Surface, Slot.Surface);
                        EXPECT_TRUE(Parent.Equals(Surface)) << Name << " derives from " << Utf8(Parent);
                        EXPECT_TRUE(SameColor(Mid->K2_GetVectorParameterValue(TEXT("Tint")), Slot.Tint)) << Name;
                        continue;
                    }
                    EXPECT_TRUE(Parent.Equals(BaseMaterialPath)) << Name << " falls back on " << Utf8(Parent);
                    EXPECT_TRUE(SameColor(Mid->K2_GetVectorParameterValue(TEXT("Color")), Slot.Fallback))
                        << Name << " is painted in its slot's plain colour";
                }
            });
    }
}

TEST_F(VimbelSleeperTest, ReapplyingMaterialsReleasesTheOldInstances)
{
    Start(NoBody, false);
    std::vector<TWeakObjectPtr<UMaterialInstanceDynamic>> Old;
    for (const TObjectPtr<UMaterialInstanceDynamic>& Mid : Sleeper->GetMids())
    {
        Old.emplace_back(Mid.Get());
    }
    ASSERT_EQ(Old.size(), 14u);
    Sleeper->OnConstruction(Sleeper->GetActorTransform());
    CollectGarbage(GARBAGE_COLLECTION_KEEPFLAGS);
    for (const TWeakObjectPtr<UMaterialInstanceDynamic>& Mid : Old)
    {
        EXPECT_FALSE(Mid.IsValid()) << "the replaced instances are left to the garbage collector";
    }
    for (const TObjectPtr<UMaterialInstanceDynamic>& Mid : Sleeper->GetMids())
    {
        EXPECT_TRUE(IsValid(Mid.Get())) << "the new ones are kept";
    }
}

TEST_F(VimbelSleeperTest, HasBodyNeedsAMeshWithTheRightUpperArm)
{
    struct FCase
    {
        const char* Why;
        FMakeBody MakeBody;
        bool bHasBody;
    };
    const FCase Cases[] = {
        {"no mesh", NoBody, false},
        {"a mesh without upperarm_r",
         []
         {
             return MakeSkeleton({{TEXT("root"), TEXT(""), {0, 0, 0}},
                                  {TEXT("upperarm_l"), TEXT("root"), {20, 0, 0}},
                                  {TEXT("lowerarm_l"), TEXT("upperarm_l"), {40, 0, 0}},
                                  {TEXT("hand_l"), TEXT("lowerarm_l"), {60, 0, 0}}});
         },
         false},
        {"a mesh with upperarm_r",
         []
         {
             return MakeSkeleton({{TEXT("root"), TEXT(""), {0, 0, 0}},
                                  {TEXT("upperarm_r"), TEXT("root"), {-20, 0, 0}},
                                  {TEXT("lowerarm_l"), TEXT("root"), {40, 0, 0}},
                                  {TEXT("hand_l"), TEXT("lowerarm_l"), {60, 0, 0}}});
         },
         true},
    };
    for (const FCase& Case : Cases)
    {
        Start(Case.MakeBody, false);
        EXPECT_EQ(Sleeper->HasBody(), Case.bHasBody) << Case.Why;
        const FVector Point = Sleeper->GetForearmLandingPoint();
        if (Case.bHasBody)
        {
            // Elbow at mesh x 40, wrist at x 60: the point lies at x 51 of the lying mesh, 5 uu up.
            EXPECT_TRUE(Point.Equals(FVector(-14.0 + 51.0, 22.0, 86.0 + 5.0), 1e-6))
                << Case.Why << ": the point moves onto the forearm, " << Describe(Point);
        }
        else
        {
            EXPECT_TRUE(Point.Equals(VimbelRoom::ForearmTarget, 1e-9))
                << Case.Why << ": no pose, the point stays, " << Describe(Point);
            EXPECT_TRUE(Sleeper->GetHandLocation().Equals(FVector(-53.0, -70.0, 102.0), 1e-9)) << Case.Why;
        }
    }
}

TEST_F(VimbelSleeperTest, WithoutABodyTheLandingPointAndHandKeepTheirPlaces)
{
    struct FCase
    {
        FVector Location;
        FVector Offset;
    };
    const FCase Cases[] = {{FVector::ZeroVector, FVector::ZeroVector}, {{30.0, 10.0, -4.0}, {30.0, 10.0, -4.0}}};
    for (const FCase& Case : Cases)
    {
        Start(NoBody, true, Case.Location);
        EXPECT_FALSE(Sleeper->HasBody());
        EXPECT_TRUE(Sleeper->GetForearmLandingPoint().Equals(VimbelRoom::ForearmTarget + Case.Offset, 1e-6))
            << "the landing point stays at the forearm constant";
        EXPECT_TRUE(Sleeper->GetHandLocation().Equals(FVector(-53.0, -70.0, 102.0) + Case.Offset, 1e-6))
            << "the hand rests beside the body";
        ASSERT_NE(Sleeper->GetLandingPointComponent(), nullptr);
        SleeperTicks(120, 1.f / 60.f);
        EXPECT_TRUE(Sleeper->GetForearmLandingPoint().Equals(VimbelRoom::ForearmTarget + Case.Offset, 1e-6))
            << "nothing breathes without a body";
        EXPECT_EQ(Sleeper->GetDefenseState(), ESleeperDefense::Idle);
        EXPECT_EQ(Sleeper->GetSwatCount(), 0);
    }
}

TEST_F(VimbelSleeperTest, TheArmSearchPicksTheBestOfItsSamples)
{
    struct FCase
    {
        const char* Why;
        FVector Hand;
        double Angle;
    };
    const FCase Cases[] = {
        // Out along mesh +X from a shoulder on the centre line: the score peaks near 26.6 degrees.
        {"the best sample wins", {30.0, 0.0, 0.0}, 25.0},
        {"equal scores keep the first sample", {0.0, 20.0, 0.0}, -50.0},
        {"no score above -1e9 keeps the rest", {0.0, 4e9, 0.0}, 0.0},
    };
    for (const FCase& Case : Cases)
    {
        Start(
            [&Case]
            {
                return MakeSkeleton({{TEXT("root"), TEXT(""), {0, 0, 0}},
                                     {TEXT("upperarm_l"), TEXT("root"), {0, 0, 0}},
                                     {TEXT("hand_l"), TEXT("upperarm_l"), Case.Hand},
                                     {TEXT("upperarm_r"), TEXT("root"), {-20, 0, 0}}});
            },
            false);
        EXPECT_LT(DegreesBetween(Bone(TEXT("upperarm_l")), TurnAboutY(Case.Angle)), 1e-4)
            << Case.Why << ": the upper arm turns " << Case.Angle << " degrees about the vertical";
        EXPECT_LT(DegreesBetween(Bone(TEXT("upperarm_r")), FQuat::Identity), 1e-9)
            << Case.Why << ": an arm without its hand is not searched";
    }
}

TEST_F(VimbelSleeperTest, TheFingersTurnTheWayThatLowersTheFingertip)
{
    struct FCase
    {
        const char* Why;
        FRotator SleeperRotation;
        double Direction;
        bool bRingMiddle;
        double Turn;
    };
    // Rolled by 90 degrees the sleeper stands its body upright: component Y turns horizontal,
    // so the two trial turns move the fingertip up and down.
    const FCase Cases[] = {
        {"equal heights turn by +22", FRotator::ZeroRotator, 1.0, true, 22.0},
        {"+22 lowers a fingertip pointing along +X", {0.0, 0.0, 90.0}, 1.0, true, 22.0},
        {"-22 lowers a fingertip pointing along -X", {0.0, 0.0, 90.0}, -1.0, true, -22.0},
        {"a missing segment is skipped", FRotator::ZeroRotator, 1.0, false, 22.0},
    };
    const TCHAR* const Fingers[] = {TEXT("index"), TEXT("middle"), TEXT("ring"), TEXT("pinky")};
    for (const FCase& Case : Cases)
    {
        Start(
            [&]
            {
                std::vector<FTestBone> Bones = {{TEXT("root"), TEXT(""), {0, 0, 0}},
                                                {TEXT("upperarm_r"), TEXT("root"), {-20, 0, 0}}};
                for (const TCHAR* Finger : Fingers)
                {
                    FString Parent = TEXT("root");
                    for (int32 Segment = 1; Segment <= 3; ++Segment)
                    {
                        if (!Case.bRingMiddle && Segment == 2 && FString(Finger).Equals(TEXT("ring")))
                        {
                            continue;
                        }
                        const FString Name = FString::Printf(TEXT("%s_0%d_l"), Finger, Segment);
                        Bones.push_back({Name, Parent, FVector(Case.Direction * 4.0 * Segment, 0.0, 0.0)});
                        Parent = Name;
                    }
                }
                return MakeSkeleton(Bones);
            },
            false, FVector::ZeroVector, Case.SleeperRotation);
        for (const TCHAR* Finger : Fingers)
        {
            const bool bRing = FString(Finger).Equals(TEXT("ring"));
            const FString First = FString::Printf(TEXT("%s_01_l"), Finger);
            const FString Second = FString::Printf(TEXT("%s_02_l"), Finger);
            const FString Third = FString::Printf(TEXT("%s_03_l"), Finger);
            EXPECT_LT(DegreesBetween(Bone(*First), TurnAboutY(Case.Turn)), 1e-4)
                << Case.Why << ": " << Utf8(First) << " turns once";
            if (bRing && !Case.bRingMiddle)
            {
                EXPECT_LT(DegreesBetween(Bone(*Third), TurnAboutY(Case.Turn)), 1e-4)
                    << Case.Why << ": the tip follows the first joint only";
                continue;
            }
            EXPECT_LT(DegreesBetween(Bone(*Second), TurnAboutY(2.0 * Case.Turn)), 1e-4)
                << Case.Why << ": " << Utf8(Second) << " adds its own turn to the inherited one";
            EXPECT_LT(DegreesBetween(Bone(*Third), TurnAboutY(2.0 * Case.Turn)), 1e-4)
                << Case.Why << ": the tip is not turned itself";
        }
    }
}

TEST_F(VimbelSleeperTest, TheContentBodyLiesOnTheBedWithItsForearmAtTheLandingPlace)
{
    Start(ContentBody, false);
    ASSERT_TRUE(Sleeper->HasBody()) << "the content mesh " << Utf8(SleeperMeshPath) << " loads";
    for (const TCHAR* Name :
         {TEXT("spine_01"), TEXT("spine_02"), TEXT("head"), TEXT("upperarm_l"), TEXT("lowerarm_l"), TEXT("hand_l"),
          TEXT("upperarm_r"), TEXT("lowerarm_r"), TEXT("hand_r"), TEXT("index_01_l"), TEXT("index_03_l"),
          TEXT("pinky_02_r"), TEXT("thumb_01_l"), TEXT("foot_r")})
    {
        EXPECT_NE(Body->GetBoneIndex(Name), INDEX_NONE) << Utf8(Name);
    }
    const FVector Head = BoneAt(TEXT("head"));
    EXPECT_NEAR(Head.X, -14.0, 2.0) << "the head on the centre line, give or take a breath";
    EXPECT_TRUE(FMath::Abs(Head.Y + 152.0) < 32.0) << "the head lies on the pillow: " << Describe(Head);
    const FVector Point = Sleeper->GetForearmLandingPoint();
    EXPECT_LT(FVector::Dist(Point, VimbelRoom::ForearmTarget), 6.0)
        << "the left forearm lies near the default landing place: " << Describe(Point);
    for (const TCHAR* Name : {TEXT("hand_l"), TEXT("hand_r"), TEXT("foot_l"), TEXT("foot_r")})
    {
        const FVector At = BoneAt(Name);
        EXPECT_TRUE(FMath::Abs(At.X) < 101.5 && At.Y > -180.0 && At.Y < 85.0 && At.Z > 76.5)
            << Utf8(Name) << " lies on the mattress: " << Describe(At);
    }
}

TEST_F(VimbelSleeperTest, TheLandingPointRidesTheForearmWhileTheSleeperBreathes)
{
    Start(ContentBody, true);
    const UStaticMeshComponent* Blanket = Sleeper->GetParts()[3];
    const FVector Start = Sleeper->GetForearmLandingPoint();
    double MostMoved = 0.0;
    double LeastSwell = 1.0;
    double MostSwell = 1.0;
    for (int32 Frame = 0; Frame < 240; ++Frame)
    {
        if (Frame == 120)
        {
            Mosquito->Kill();
        }
        Test->Tick();
        const FVector Elbow = BoneAt(TEXT("lowerarm_l"));
        const FVector Wrist = BoneAt(TEXT("hand_l"));
        const FVector Point = Sleeper->GetForearmLandingPoint();
        ASSERT_TRUE(Point.Equals(Elbow + 0.55 * (Wrist - Elbow) + FVector(0.0, 0.0, 5.0), 1e-6))
            << "frame " << Frame << ": 55 % along the forearm, 5 uu up";
        MostMoved = FMath::Max(MostMoved, FVector::Dist(Point, Start));
        const double Swell = Blanket->GetRelativeScale3D().Z / 0.14;
        LeastSwell = FMath::Min(LeastSwell, Swell);
        MostSwell = FMath::Max(MostSwell, Swell);
        if (Frame == 119)
        {
            EXPECT_GT(MostMoved, 0.5) << "breathing carries the arm along";
            MostMoved = 0.0;
        }
    }
    EXPECT_GT(MostMoved, 0.5) << "and goes on after the match";
    EXPECT_NEAR(LeastSwell, 0.94, 0.01) << "the blanket sinks by 6 %";
    EXPECT_NEAR(MostSwell, 1.06, 0.01) << "and swells by 6 %";
    EXPECT_DOUBLE_EQ(Blanket->GetRelativeScale3D().X, 1.5) << "only its height breathes";
}

TEST_F(VimbelSleeperTest, TheDefenceWaitsForAMosquitoAsPlayerPawn)
{
    Start(NoBody, false);
    AVimbelMosquitoPawn* Late = Test->Spawn<AVimbelMosquitoPawn>(FarAway);
    ASSERT_NE(Late, nullptr);
    Late->SetAlert(1.f);
    SleeperTicks(3, 0.1f);
    EXPECT_EQ(Sleeper->GetDefenseState(), ESleeperDefense::Idle) << "a mosquito nobody plays is not player pawn 0";

    APlayerController* Controller = Test->Spawn<APlayerController>();
    ASSERT_NE(Controller, nullptr);
    Controller->Possess(Test->Spawn<APawn>(FarAway));
    SleeperTicks(3, 0.1f);
    EXPECT_EQ(Sleeper->GetDefenseState(), ESleeperDefense::Idle) << "a player pawn of another class is no mosquito";

    Controller->Possess(Late);
    Sleeper->Tick(0.1f);
    EXPECT_EQ(Sleeper->GetDefenseState(), ESleeperDefense::Warning) << "the next tick finds the mosquito";
}

TEST_F(VimbelSleeperTest, OneDefenceRunsWarningSwatAndCalm)
{
    for (const FBodyKind& Kind : BodyKinds)
    {
        SCOPED_TRACE(Kind.Name);
        Start(Kind.Make);
        Mosquito->SetAlert(0.6699f);
        Sleeper->Tick(0.1f);
        EXPECT_EQ(Sleeper->GetDefenseState(), ESleeperDefense::Idle) << "below 0.67 the sleeper stays calm";
        EXPECT_EQ(Sleeper->GetDefenseTimer(), 0.f);

        StartWarning(0.1f);
        EXPECT_NEAR(Sleeper->GetDefenseTimer(), 1.65f, 1e-6f) << "the first warning step runs in the same tick";
        Sleeper->Tick(1.6f);
        EXPECT_EQ(Sleeper->GetDefenseState(), ESleeperDefense::Warning);
        EXPECT_EQ(Sleeper->GetSwatCount(), 0);

        Sleeper->Tick(0.06f);
        EXPECT_EQ(Sleeper->GetDefenseState(), ESleeperDefense::Swat) << "the tick that uses up the warning strikes";
        EXPECT_EQ(Sleeper->GetDefenseTimer(), 0.6f);
        EXPECT_EQ(Sleeper->GetSwatCount(), 1) << "a miss counts too";
        EXPECT_EQ(Mosquito->GetMosquitoState(), EMosquitoState::Flying);

        Mosquito->SetAlert(0.95f);
        Sleeper->Tick(0.3f);
        EXPECT_EQ(Sleeper->GetDefenseState(), ESleeperDefense::Swat);
        Sleeper->Tick(0.3f);
        EXPECT_EQ(Sleeper->GetDefenseState(), ESleeperDefense::Idle) << "0.6 s after the strike";
        EXPECT_LE(Sleeper->GetDefenseTimer(), 0.f) << "the timer keeps its last value";
        EXPECT_FLOAT_EQ(Mosquito->GetAlert(), 0.12f) << "the sleeper calms the alert down to 0.12";

        Sleeper->Tick(0.1f);
        EXPECT_EQ(Sleeper->GetDefenseState(), ESleeperDefense::Idle) << "a new warning needs 0.67 again";
        StartWarning(0.1f);
        Sleeper->Tick(1.7f);
        EXPECT_EQ(Sleeper->GetSwatCount(), 2);
    }
}

TEST_F(VimbelSleeperTest, TheStrikeKillsWithin52AndTheRubbingWithin26)
{
    struct FCase
    {
        double AtStrike;
        // Where the mosquito goes after the strike, and how much of the swat is left when it gets there.
        double Later;
        float LeftWhenThere;
        bool bDiesAtStrike;
        bool bDiesLater;
    };
    const FCase Cases[] = {
        {50.0, 50.0, 0.5f, true, true},     {52.0, 52.0, 0.5f, true, true},    {53.0, 53.0, 0.5f, false, false},
        {53.0, 25.99, 0.35f, false, false}, {53.0, 25.99, 0.25f, false, true}, {53.0, 26.5, 0.1f, false, false},
    };
    for (const FBodyKind& Kind : BodyKinds)
    {
        SCOPED_TRACE(Kind.Name);
        for (const FCase& Case : Cases)
        {
            Start(Kind.Make);
            const FVector Target = StartWarning();
            Sleeper->Tick(1.6f);
            Mosquito->SetActorLocation(Target + FVector(0.0, Case.AtStrike, 0.0));
            Sleeper->Tick(0.06f);
            ASSERT_EQ(Sleeper->GetDefenseState(), ESleeperDefense::Swat);
            EXPECT_EQ(Mosquito->IsMatchOver(), Case.bDiesAtStrike)
                << "a mosquito " << Case.AtStrike << " uu from the target at the strike";
            if (Case.bDiesAtStrike)
            {
                EXPECT_EQ(Mosquito->GetMosquitoState(), EMosquitoState::Lost);
                Sleeper->Tick(0.7f);
                EXPECT_EQ(Sleeper->GetDefenseState(), ESleeperDefense::Swat) << "after a kill the defence stands still";
                continue;
            }
            Sleeper->Tick(0.6f - 0.01f - Case.LeftWhenThere);
            Mosquito->SetActorLocation(Target + FVector(Case.Later, 0.0, 0.0));
            Sleeper->Tick(0.01f);
            EXPECT_EQ(Mosquito->IsMatchOver(), Case.bDiesLater)
                << "then " << Case.Later << " uu away with " << Case.LeftWhenThere << " s of the swat left";
        }
    }
}

TEST_F(VimbelSleeperTest, TheTargetIsTheMosquitoOnTheArmElseTheLandingPoint)
{
    struct FCase
    {
        const char* Why;
        std::function<void()> Arrange;
        bool bStruckWhereItIs;
    };
    const FCase Cases[] = {
        {"flying", [] {}, false},
        {"landed", [this] { Land(); }, true},
        {"feeding",
         [this]
         {
             Land();
             Mosquito->DoAction();
         },
         true},
        {"escaping",
         [this]
         {
             Land();
             Mosquito->DoEscape();
         },
         false},
    };
    for (const FCase& Case : Cases)
    {
        Start(ContentBody);
        Case.Arrange();
        // 80 uu off the arm, whatever its state: only a strike at the mosquito itself reaches it.
        Mosquito->SetActorLocation(Sleeper->GetForearmLandingPoint() + FVector(0.0, 80.0, 0.0));
        const FVector Hand = Sleeper->GetHandLocation();
        StartWarning();
        Sleeper->Tick(1.7f);
        ASSERT_EQ(Sleeper->GetDefenseState(), ESleeperDefense::Swat) << Case.Why;
        EXPECT_EQ(Mosquito->GetMosquitoState() == EMosquitoState::Lost, Case.bStruckWhereItIs)
            << "a mosquito " << Case.Why
            << (Case.bStruckWhereItIs ? " is struck where it is" : " is struck at the landing point");
        EXPECT_FALSE(Sleeper->GetHandLocation().Equals(Hand, 1.0)) << Case.Why << ": the hand has come down";
    }
}

TEST_F(VimbelSleeperTest, TheRaisedHandBlendsWithTheSquareOfTheProgressAndTrembles)
{
    struct FCase
    {
        float Progress;
        double Blend;
        const char* Why;
    };
    const FCase Cases[] = {
        {0.15f, 0.0, "the tremor makes the blend negative, which is held at rest"},
        {0.3f, 0.09 + 0.05 * std::sin(8.4), "the tremor adds to the square early on"},
        {0.5f, 0.25, "from 0.45 on the blend is the square alone"},
        {0.8f, 0.64, "late in the warning"},
        {1.f, 1.0, "a tick that uses up the warning strikes with the full blend"},
    };
    for (const FCase& Case : Cases)
    {
        Start(ContentBody);
        const FQuat RestForearm = Body->GetBoneQuaternion(TEXT("lowerarm_r"), EBoneSpaces::ComponentSpace);
        StartWarning(Case.Progress * 1.75f);
        EXPECT_NEAR(ElbowBlend(RestForearm), Case.Blend, 1e-4) << Case.Why;
        EXPECT_EQ(Sleeper->GetDefenseState(), Case.Progress < 1.f ? ESleeperDefense::Warning : ESleeperDefense::Swat);
    }
}

TEST_F(VimbelSleeperTest, TheFirstAimCapturesTheForearmRestForEveryLaterAim)
{
    Start(ContentBody, true, FVector::ZeroVector, FRotator::ZeroRotator, false);
    const FQuat RestUpperArm = Bone(TEXT("upperarm_r"), EBoneSpaces::WorldSpace);
    Test->Tick();
    const FQuat RestForearm = Body->GetBoneQuaternion(TEXT("lowerarm_r"), EBoneSpaces::ComponentSpace);
    const FVector RestHand = Sleeper->GetHandLocation();
    const FVector Target = StartWarning();
    Sleeper->Tick(1.7f);
    const FQuat Struck = Bone(TEXT("lowerarm_r"));
    EXPECT_NEAR(DegreesBetween(Struck, RestForearm), 42.0, 1e-4) << "the strike bends the elbow by 42 degrees";
    EXPECT_LT(FVector::Dist(Sleeper->GetHandLocation(), Target), FVector::Dist(RestHand, Target) - 20.0)
        << "the hand comes down towards the target";

    SleeperTicks(1, 0.6f);
    ASSERT_EQ(Sleeper->GetDefenseState(), ESleeperDefense::Idle);
    EXPECT_LT(DegreesBetween(Bone(TEXT("upperarm_r"), EBoneSpaces::WorldSpace), RestUpperArm), 1e-4)
        << "the upper arm is back at rest";
    // The body shows the bent forearm from here on; the next aim must not start from it.
    Test->Tick(3);
    ASSERT_GT(DegreesBetween(Body->GetBoneQuaternion(TEXT("lowerarm_r"), EBoneSpaces::ComponentSpace), RestForearm),
              1.0);
    StartWarning();
    Sleeper->Tick(1.7f);
    EXPECT_LT(DegreesBetween(Bone(TEXT("lowerarm_r")), Struck), 1e-4) << "the second strike bends like the first";
}

TEST_F(VimbelSleeperTest, ABreathingSleeperAndItsDefenceAllocateNothing)
{
    Start(ContentBody);
    Mosquito->SetAlert(0.7f);
    Test->Tick(5);
    const uint64 Before = FMemory::GetAllocationCount();
    for (int32 Frame = 0; Frame < 240; ++Frame)
    {
        Sleeper->Tick(1.f / 60.f);
    }
    EXPECT_EQ(FMemory::GetAllocationCount() - Before, 0u) << "four seconds of breathing, warning and swat";
    EXPECT_GE(Sleeper->GetSwatCount(), 1);
}
