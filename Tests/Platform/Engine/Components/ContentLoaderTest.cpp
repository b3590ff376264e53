/*
 * Writes small text assets into a test content folder and loads them by object path, checking what
 * gets built, what is rejected and how long the results live. The fixture puts a base material on
 * disk before each of its tests, and a test adds whatever further files it needs. Parsing,
 * resolving references and logging are all observed through LoadObject, so a file has to be
 * written before the load that reaches it, directly or through a reference. The last test uses no
 * fixture and reads the shipped surface materials instead.
 */
#include "Animation/AnimSequence.h"
#include "ComponentTestTypes.h"
#include "Engine/SkeletalMesh.h"
#include "Engine/StaticMesh.h"
#include "Materials/Material.h"
#include "Materials/MaterialInstanceConstant.h"
#include "TestContentDir.h"
#include "UObject/ConstructorHelpers.h"
#include "UObject/GarbageCollection.h"
#include "../../Core/LogCapture.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
    // Declares Tint with a white default. Instances can override only what their base declares, so
    // the Tint override in MI_Good depends on this line.
    const char* const Base = "Class Material\n"
                             "Vector Tint 1 1 1\n"
                             "BaseColorParameter Tint\n";

    // Compares with a small tolerance, alpha included, because the expected values are parsed from
    // decimal text.
    bool SameColor(const FLinearColor& A, const FLinearColor& B)
    {
        return FMath::Abs(A.R - B.R) < 1e-6f && FMath::Abs(A.G - B.G) < 1e-6f && FMath::Abs(A.B - B.B) < 1e-6f &&
               FMath::Abs(A.A - B.A) < 1e-6f;
    }

    class ContentLoaderTest : public ::testing::Test
    {
    protected:
        // Runs before each fixture test, so instance files can name M_Base as their parent without
        // writing it themselves.
        void SetUp() override { Content.Write("Test/M_Base.vasset", Base); }

        FTestContentDir Content;
    };

    TEST_F(ContentLoaderTest, MaterialInstanceTakesItsParentAndOverrides)
    {
        // Saved by an editor that writes a byte order mark and CRLF line ends.
        Content.Write("Test/MI_Good.vasset", "\xEF\xBB\xBF# a test instance\r\n"
                                             "Class MaterialInstanceConstant\r\n"
                                             "Parent /Game/Test/M_Base.M_Base\r\n"
                                             "Vector Tint 0.5 0.25 0.125   # alpha defaults to 1\r\n");
        // The path maps to the file Test/MI_Good.vasset, with the asset name repeated after the
        // dot. Asking for the interface class also shows that a derived class satisfies the
        // request.
        UMaterialInterface* Loaded = LoadObject<UMaterialInterface>(nullptr, TEXT("/Game/Test/MI_Good.MI_Good"));
        UMaterialInstanceConstant* Instance = Cast<UMaterialInstanceConstant>(Loaded);
        ASSERT_NE(Instance, nullptr);
        EXPECT_EQ(Instance->GetPathName(), FString(TEXT("/Game/Test/MI_Good.MI_Good")));
        ASSERT_NE(Instance->GetMaterial(), nullptr);
        EXPECT_EQ(Instance->GetMaterial()->GetPathName(), FString(TEXT("/Game/Test/M_Base.M_Base")));
        FLinearColor Tint;
        ASSERT_TRUE(Instance->GetVectorParameterValue(TEXT("Tint"), Tint));
        // The file gives three numbers, so the fourth component must come out as 1. A parent's
        // value would be white, which rules out a fallthrough to M_Base.
        EXPECT_TRUE(SameColor(Tint, FLinearColor(0.5f, 0.25f, 0.125f, 1.0f)));
        EXPECT_EQ(LoadObject<UMaterialInterface>(nullptr, TEXT("/Game/Test/MI_Good.MI_Good")), Loaded)
            << "a second load finds the loaded instance";
        // The instance is already in memory here, so the class check has to cover objects that are
        // found as well as files that are read.
        EXPECT_EQ(LoadObject<UStaticMesh>(nullptr, TEXT("/Game/Test/MI_Good.MI_Good")), nullptr)
            << "an asset is not returned as another class";
    }

    TEST_F(ContentLoaderTest, MalformedFilesAreMissingWithTheirLineLogged)
    {
        const struct
        {
            const char* Name;
            const char* Text;
            int32 Line;
        } Cases[] = {
            {"MI_NoClass", "Parent /Game/Test/M_Base.M_Base\n", 1},
            {"MI_Kind", "Class Widget\n", 1},
            {"MI_Count", "Class MaterialInstanceConstant\nParent /Game/Test/M_Base.M_Base\nVector Tint 1 1\n", 3},
            {"MI_Number", "Class MaterialInstanceConstant\nParent /Game/Test/M_Base.M_Base\nVector Tint 1 x 1\n", 3},
            {"MI_Statement", "Class MaterialInstanceConstant\n\nColour Tint 1 1 1\n", 3},
            {"MI_Orphan", "Class MaterialInstanceConstant\nParent /Game/Test/M_None.M_None\n", 2},
            {"MI_Self", "Class MaterialInstanceConstant\nParent /Game/Test/MI_Self.MI_Self\n", 2},
            {"SK_Parent", "Class SkeletalMesh\nBone root - 0 0 0 0 0 0\nBone arm spine 0 0 0 0 0 0\n", 3},
            {"SK_Twice", "Class SkeletalMesh\nBone root - 0 0 0 0 0 0\nBone root root 0 0 0 0 0 0\n", 3},
            {"A_Keys", "Class AnimSequence\nLength 1\nFrameRate 2\nTrack arm\nPos 0 0 0\nPos 1 0 0\n", 4},
            {"A_Inf", "Class AnimSequence\nLength inf\n", 2},
            {"SM_Index", "Class StaticMesh\nVertex 0 0 0 0 0 1\nTriangle 0 0 1\n", 3},
        };
        for (const auto& Case : Cases)
        {
            SCOPED_TRACE(Case.Name);
            Content.Write(std::string("Test/") + Case.Name + ".vasset", Case.Text);
            const FString Path = FString::Printf(TEXT("/Game/Test/%s.%s"), *FString(Case.Name), *FString(Case.Name));
            // Opened before the load, since the message is written while the file is being read.
            FLogCapture Log;
            EXPECT_EQ(LoadObject<UObject>(nullptr, *Path), nullptr) << "a malformed file gives no asset";
            // A failed load must not leave its object registered, or a later lookup by the same
            // path would return an incomplete asset.
            EXPECT_EQ(FindObject<UObject>(nullptr, *Path), nullptr) << "and leaves no half-built object behind";
            const FString Where = FString::Printf(TEXT("%s.vasset:%d: "), *FString(Case.Name), Case.Line);
            EXPECT_TRUE(Log.Contains(*Where)) << "the log names the file and line " << Case.Line;
        }
    }

    TEST_F(ContentLoaderTest, MeshesAndAnimationsLoadFromText)
    {
        // A bone line holds name, parent, location and rotation, with "-" for no parent. The scale
        // is optional: root leaves it out and arm spells it out. A parent has to appear before its
        // children, as the SK_Parent case shows.
        Content.Write("Test/SK_Arm.vasset", "Class SkeletalMesh\n"
                                            "Bone root - 0 0 0 0 0 0\n"
                                            "Bone arm root 10 0 0 0 90 0 1 1 1\n"
                                            "Material Skin /Game/Test/M_Base.M_Base\n");
        // Half a second at 4 frames per second is 2 intervals and so 3 keys, which matches the
        // three Rot lines.
        Content.Write("Test/A_Wave.vasset", "Class AnimSequence\n"
                                            "Length 0.5\nFrameRate 4\n"
                                            "Track arm\nRot 0 0 0\nRot 0 45 0\nRot 0 90 0\n");
        Content.Write("Test/SM_Tri.vasset", "Class StaticMesh\n"
                                            "Material Face None\n"
                                            "Box 0 0 5 10 10 5\n"
                                            "Vertex 0 0 0 0 0 1\nVertex 1 0 0 0 0 1\nVertex 0 1 0 0 0 1 0.5 0.5\n"
                                            "Triangle 0 1 2\n");

        USkeletalMesh* Mesh = LoadObject<USkeletalMesh>(nullptr, TEXT("/Game/Test/SK_Arm.SK_Arm"));
        ASSERT_NE(Mesh, nullptr);
        const FReferenceSkeleton& Skeleton = Mesh->GetRefSkeleton();
        ASSERT_EQ(Skeleton.GetNum(), 2);
        EXPECT_EQ(Skeleton.GetParentIndex(1), 0);
        EXPECT_TRUE(Skeleton.GetRefBonePose()[1].GetLocation().Equals(FVector(10.0, 0.0, 0.0)));
        // The file's rotation numbers are in FRotator order, pitch, yaw, roll, so "0 90 0" is a
        // yaw of 90 degrees.
        EXPECT_TRUE(Skeleton.GetRefBonePose()[1].Rotator().Equals(FRotator(0.0, 90.0, 0.0), 1e-6));
        ASSERT_EQ(Mesh->GetNumMaterials(), 1);
        EXPECT_NE(Mesh->GetMaterial(0), nullptr);

        UAnimSequence* Wave = LoadObject<UAnimSequence>(nullptr, TEXT("/Game/Test/A_Wave.A_Wave"));
        ASSERT_NE(Wave, nullptr);
        EXPECT_FLOAT_EQ(Wave->GetPlayLength(), 0.5f);
        EXPECT_EQ(Wave->GetNumberOfSampledKeys(), 3);
        const int32 Track = Wave->FindTrackIndex(TEXT("arm"));
        ASSERT_NE(Track, INDEX_NONE);
        // Keys are 0.25 seconds apart, so 0.125 lies halfway between yaw 0 and yaw 45 and gives
        // 22.5.
        EXPECT_TRUE(
            Wave->EvaluateTrack(Track, 0.125f, FTransform::Identity).Rotator().Equals(FRotator(0.0, 22.5, 0.0), 1e-4));

        UStaticMesh* Tri = LoadObject<UStaticMesh>(nullptr, TEXT("/Game/Test/SM_Tri.SM_Tri"));
        ASSERT_NE(Tri, nullptr);
        // "None" is a valid material reference that leaves the slot empty; it does not make the
        // file malformed.
        EXPECT_EQ(Tri->GetMaterial(0), nullptr);
        ASSERT_EQ(Tri->GetCollisionGeometry().Num(), 1);
        // The first three Box numbers are the centre of the shape.
        EXPECT_TRUE(Tri->GetCollisionGeometry()[0].Transform.GetLocation().Equals(FVector(0.0, 0.0, 5.0)));
        EXPECT_EQ(Tri->GetRenderGeometry().Indices.Num(), 3);
        // The vertices span 0 to 1 in X and Y and are flat in Z, giving half sizes 0.5, 0.5 and 0.
        // The larger collision box does not widen these bounds.
        EXPECT_TRUE(Tri->GetBoundsExtent().Equals(FVector(0.5, 0.5, 0.0)));
    }

    TEST_F(ContentLoaderTest, LoadedAssetsKeepWhatTheyReference)
    {
        // The instance is written before its parent, which is fine because nothing is read until
        // the mesh is loaded.
        Content.Write("Test/MI_Kept.vasset", "Class MaterialInstanceConstant\nParent /Game/Test/M_Kept.M_Kept\n");
        Content.Write("Test/M_Kept.vasset", Base);
        Content.Write("Test/SM_Kept.vasset", "Class StaticMesh\nMaterial Face /Game/Test/MI_Kept.MI_Kept\n");
        UStaticMesh* Mesh = LoadObject<UStaticMesh>(nullptr, TEXT("/Game/Test/SM_Kept.SM_Kept"));
        ASSERT_NE(Mesh, nullptr);
        // Only the mesh is rooted. The instance can then survive solely through the mesh, and the
        // parent solely through the instance.
        Mesh->AddToRoot();
        // Weak pointers observe the materials without keeping them alive; a strong reference here
        // would hide a missing one in the assets.
        TWeakObjectPtr<UMaterialInterface> Instance(Mesh->GetMaterial(0));
        TWeakObjectPtr<UMaterialInterface> Parent(Cast<UMaterialInstance>(Mesh->GetMaterial(0))->GetParent());
        CollectGarbage();
        EXPECT_TRUE(Instance.IsValid()) << "a mesh keeps its element materials";
        EXPECT_TRUE(Parent.IsValid()) << "an instance keeps its parent";
        // With the root gone the next collection may destroy the mesh, so the Mesh pointer must
        // not be used after it.
        Mesh->RemoveFromRoot();
        CollectGarbage();
        EXPECT_FALSE(Instance.IsValid()) << "unreferenced content is collected";
        EXPECT_NE(LoadObject<UStaticMesh>(nullptr, TEXT("/Game/Test/SM_Kept.SM_Kept")), nullptr)
            << "and loads again when asked for";
    }

    TEST_F(ContentLoaderTest, OnlyPlainGamePathsReachTheContentFolder)
    {
        Content.Write("Test/M_Base2.vasset", Base);
        // One path per rule: no ".." segment, an object name equal to the file name, and the /Game
        // root. The file itself exists, so a null result comes from the path; the load at the end
        // confirms that.
        const TCHAR* const Refused[] = {
            TEXT("/Game/Test/../Test/M_Base2.M_Base2"),
            TEXT("/Game/Test/M_Base2.Other"),
            TEXT("/Other/Test/M_Base2.M_Base2"),
        };
        for (const TCHAR* Path : Refused)
        {
            EXPECT_EQ(LoadObject<UObject>(nullptr, Path), nullptr) << FString(Path).ToUtf8();
        }
        EXPECT_NE(LoadObject<UMaterial>(nullptr, TEXT("/Game/Test/M_Base2.M_Base2")), nullptr);
    }

    TEST_F(ContentLoaderTest, ObjectFinderKeepsWhatItFindsAndLogsWhatItDoesNot)
    {
        // The constructor reads this static, so it has to be set before NewObject.
        UComponentTestFinder::PathToFind = TEXT("/Game/Test/M_Base.M_Base");
        const UComponentTestFinder* Present = NewObject<UComponentTestFinder>();
        ASSERT_TRUE(Present->bSucceeded);
        EXPECT_TRUE(Present->Found->IsRooted()) << "a found asset stays loaded for the process";

        FLogCapture Log;
        UComponentTestFinder::PathToFind = TEXT("/Game/Test/MI_Nowhere.MI_Nowhere");
        const UComponentTestFinder* Missing = NewObject<UComponentTestFinder>();
        // Cleared once the object is built, so that later constructions of this class look nothing
        // up.
        UComponentTestFinder::PathToFind = nullptr;
        EXPECT_FALSE(Missing->bSucceeded);
        EXPECT_EQ(Missing->Found, nullptr);
        // The class appears in the message without its U prefix, as the engine's reflected names
        // do.
        EXPECT_TRUE(Log.Contains(
            TEXT("CDO Constructor (ComponentTestFinder): Failed to find /Game/Test/MI_Nowhere.MI_Nowhere")))
            << "the miss is logged like the engine's finder does";
    }

    TEST(ShippedContentTest, SurfaceInstancesTintTheirSurfaceBase)
    {
        for (const TCHAR* Name : {TEXT("Wall"), TEXT("Floor"), TEXT("Fabric")})
        {
            const FString Path = FString::Printf(TEXT("/Game/Art/Surfaces/MI_%s.MI_%s"), Name, Name);
            UMaterialInterface* Surface = LoadObject<UMaterialInterface>(nullptr, *Path);
            ASSERT_NE(Surface, nullptr) << Path.ToUtf8();
            FLinearColor Tint;
            EXPECT_TRUE(Surface->GetVectorParameterValue(TEXT("Tint"), Tint)) << Path.ToUtf8();
            // Color must be undeclared in the base, which distinguishes it from a material that
            // exposes both names. Tint serves only as an output slot here.
            EXPECT_FALSE(Surface->GetVectorParameterValue(TEXT("Color"), Tint));
        }
        EXPECT_NE(LoadObject<UMaterialInterface>(nullptr, TEXT("/Game/Art/Surfaces/MI_SkyNight.MI_SkyNight")), nullptr);
    }
} // namespace
