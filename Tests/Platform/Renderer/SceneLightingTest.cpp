// A small lit stage in an empty world: a grey wall seen head-on, with nothing else in
// the level unless a test adds it, so every bit of light in the frame is the test's.
#include "GameRenderer.h"
#include "RenderTestContext.h"
#include "TestWorld.h"

#include "GameFramework/Actor.h"
#include "Components/PointLightComponent.h"
#include "Components/PostProcessComponent.h"
#include "Components/StaticMeshComponent.h"
#include "Engine/StaticMesh.h"
#include "Materials/Material.h"
#include "UObject/Package.h"

namespace
{
    constexpr int32 SizeX = 320;
    constexpr int32 SizeY = 180;

    class FLitStage : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            REQUIRE_RENDER_CONTEXT();
            ASSERT_TRUE(Renderer.Initialize(*GetRenderTestContext()));
            Cube = LoadObject<UStaticMesh>(nullptr, TEXT("/Engine/BasicShapes/Cube.Cube"));
            ASSERT_NE(Cube, nullptr);
            // The camera at the origin looks down +X at a wall 4 m away, 10 m by 10 m.
            View.Location = FVector(0.0, 0.0, 0.0);
            View.Rotation = FRotator(0.0, 0.0, 0.0);
            View.FOV = 90.0f;
            AddBox(FVector(400.0, 0.0, 0.0), FVector(0.1, 10.0, 10.0),
                MakeMaterial(MSM_DefaultLit, FLinearColor(1.0f, 1.0f, 1.0f, 1.0f)));
        }

        UMaterial* MakeMaterial(EMaterialShadingModel Model, const FLinearColor& Color)
        {
            UMaterial* Material = NewObject<UMaterial>(GetTransientPackage());
            Material->ShadingModel = Model;
            Material->BaseColor = Color;
            if (Model == MSM_Unlit)
            {
                Material->EmissiveColorParameter = TEXT("Emissive");
                Material->SetVectorParameterDefault(TEXT("Emissive"), Color);
            }
            return Material;
        }

        // A cube of Scale (1 = 1 m) centred at Center.
        void AddBox(const FVector& Center, const FVector& Scale, UMaterial* Material)
        {
            AActor* Actor = Test.Spawn<AActor>(Center);
            UStaticMeshComponent* Mesh = NewObject<UStaticMeshComponent>(Actor);
            Mesh->SetStaticMesh(Cube);
            Mesh->SetMaterial(0, Material);
            Actor->SetRootComponent(Mesh);
            Mesh->RegisterComponent();
            Mesh->SetWorldLocation(Center);
            Mesh->SetWorldScale3D(Scale);
        }

        UPointLightComponent* AddPointLight(const FVector& Location, float Radius)
        {
            AActor* Actor = Test.Spawn<AActor>(Location);
            UPointLightComponent* Light = NewObject<UPointLightComponent>(Actor);
            Actor->SetRootComponent(Light);
            Light->RegisterComponent();
            Light->SetWorldLocation(Location);
            Light->SetIntensityUnits(ELightUnits::Candelas);
            Light->SetIntensity(4.0f);
            Light->SetAttenuationRadius(Radius);
            return Light;
        }

        // Neutral exposure and no vignette, so what a pixel shows is the light on it.
        UPostProcessComponent* AddPostProcess()
        {
            AActor* Actor = Test.Spawn<AActor>();
            UPostProcessComponent* PostProcess = NewObject<UPostProcessComponent>(Actor);
            Actor->SetRootComponent(PostProcess);
            PostProcess->RegisterComponent();
            PostProcess->bUnbound = true;
            PostProcess->Settings.bOverride_AutoExposureBias = true;
            PostProcess->Settings.AutoExposureBias = 11.0f;
            PostProcess->Settings.bOverride_VignetteIntensity = true;
            PostProcess->Settings.VignetteIntensity = 0.0f;
            return PostProcess;
        }

        // Mean luma (0..255, sRGB) of the pixels around a frame pixel.
        double LumaAround(int32 X, int32 Y, int32 Radius = 2)
        {
            TArray<uint8> Pixels;
            int32 Width = 0;
            int32 Height = 0;
            EXPECT_TRUE(Renderer.ReadPixels(Pixels, Width, Height));
            double Sum = 0.0;
            int32 Count = 0;
            for (int32 PY = Y - Radius; PY <= Y + Radius; ++PY)
            {
                for (int32 PX = X - Radius; PX <= X + Radius; ++PX)
                {
                    const uint8* P = &Pixels[(PY * Width + PX) * 4];
                    Sum += 0.2126 * P[0] + 0.7152 * P[1] + 0.0722 * P[2];
                    ++Count;
                }
            }
            return Sum / Count;
        }

        void Render() { Renderer.RenderFrame(Test.GetWorld(), View, nullptr, SizeX, SizeY); }

        FTestWorld Test;
        FGameRenderer Renderer;
        FMinimalViewInfo View;
        UStaticMesh* Cube = nullptr;
    };
}

// Both falloff models light what lies inside the radius, brightest nearest the light,
// and nothing beyond it; the two kinds of light are shaded in separate groups.
TEST_F(FLitStage, PointLightsOfEitherFalloffLightOnlyWithinTheirRadius)
{
    AddPostProcess();
    struct FCase
    {
        const char* Name;
        bool bInverseSquared;
    };
    const FCase Cases[] = {{"inverse squared", true}, {"exponent", false}};
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        // 1 m in front of the wall, level with the centre, 2 m of reach: the frame's
        // centre is lit, its left and right edges (about 4 m off) are not.
        UPointLightComponent* Light = AddPointLight(FVector(300.0, 0.0, 0.0), 200.0f);
        Light->bUseInverseSquaredFalloff = Case.bInverseSquared;
        Light->LightFalloffExponent = 2.0f;
        Render();
        const double Center = LumaAround(SizeX / 2, SizeY / 2);
        const double Near = LumaAround(SizeX / 2 + 20, SizeY / 2);
        const double Edge = LumaAround(5, SizeY / 2);
        EXPECT_GT(Center, 40.0);
        EXPECT_GT(Center, Near);
        EXPECT_LT(Edge, 2.0);
        Light->GetOwner()->Destroy();
        Test.Tick(1);
    }
}

// A surface far above the bloom threshold spills light onto the dark wall beside it,
// unless the post process turns bloom off.
TEST_F(FLitStage, BrightSurfacesBloomOntoTheirNeighboursUnlessBloomIsOff)
{
    UPostProcessComponent* PostProcess = AddPostProcess();
    // A small, very bright panel just in front of the unlit wall, in the frame's centre.
    AddBox(FVector(390.0, 0.0, 0.0), FVector(0.05, 1.0, 1.0), MakeMaterial(MSM_Unlit, FLinearColor(40.0f, 40.0f, 40.0f)));
    Render();
    const double Panel = LumaAround(SizeX / 2, SizeY / 2);
    // 30 pixels right of the centre: the wall, clear of the panel's 20-pixel half width.
    const double Beside = LumaAround(SizeX / 2 + 30, SizeY / 2);
    const double Far = LumaAround(10, 10);
    EXPECT_GT(Panel, 250.0);
    EXPECT_GT(Beside, Far + 3.0) << "the glow reaches past the panel's edge";

    PostProcess->Settings.bOverride_BloomIntensity = true;
    PostProcess->Settings.BloomIntensity = 0.0f;
    Render();
    EXPECT_LT(LumaAround(SizeX / 2 + 30, SizeY / 2), 1.0) << "without bloom the unlit wall stays black";
    EXPECT_GT(LumaAround(SizeX / 2, SizeY / 2), 250.0);
}
