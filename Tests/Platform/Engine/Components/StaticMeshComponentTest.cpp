/*
 * Checks the engine's basic shapes and the components that carry collision, from the loaded asset
 * up to a sweep through a world. The first test compares each mesh's collision, bounds, material
 * and triangles with a table of expected values. The next ones use components without a world, to
 * see how mesh, scale and material overrides change what the component reports. The last one
 * registers a cube in a world and sweeps a sphere at it, with its mesh and then without.
 */
#include "Components/BoxComponent.h"
#include "Components/SphereComponent.h"
#include "Components/StaticMeshComponent.h"
#include "Engine/StaticMesh.h"
#include "Engine/World.h"
#include "GameFramework/Actor.h"
#include "Materials/Material.h"
#include "Materials/MaterialInstanceDynamic.h"

#include <gtest/gtest.h>

namespace
{
    // Paths have the form package.object, so the name after the dot repeats the asset's name. The
    // outer is null because the path is already complete.
    UStaticMesh* LoadShape(const TCHAR* Path)
    {
        return LoadObject<UStaticMesh>(nullptr, Path);
    }

    // Expected collision of one basic shape. Sizes that a shape type has no use for are 0 and are
    // compared too, so a sphere that also carried a box extent would fail.
    struct FShapeCase
    {
        const TCHAR* Path;
        ECollisionGeometryType Type;
        FVector HalfExtent;
        double Radius;
        double HalfHeight;
    };

    TEST(BasicShapesTest, AreHundredUnitsAcrossWithMatchingCollision)
    {
        // The sizes are halves or radii, so 50 means 100 uu across. That holds for all three
        // shapes on each axis, which is why the bounds check in the loop can use one extent of 50.
        const FShapeCase Cases[] = {
            {TEXT("/Engine/BasicShapes/Cube.Cube"), ECollisionGeometryType::Box, FVector(50.0), 0.0, 0.0},
            {TEXT("/Engine/BasicShapes/Sphere.Sphere"), ECollisionGeometryType::Sphere, FVector(0.0), 50.0, 0.0},
            {TEXT("/Engine/BasicShapes/Cylinder.Cylinder"), ECollisionGeometryType::Cylinder, FVector(0.0), 50.0, 50.0},
        };
        UMaterialInterface* BasicShapeMaterial =
            LoadObject<UMaterialInterface>(nullptr, TEXT("/Engine/BasicShapes/BasicShapeMaterial.BasicShapeMaterial"));
        ASSERT_NE(BasicShapeMaterial, nullptr);
        for (const FShapeCase& Case : Cases)
        {
            SCOPED_TRACE(FString(Case.Path).ToUtf8());
            UStaticMesh* Mesh = LoadShape(Case.Path);
            ASSERT_NE(Mesh, nullptr);
            EXPECT_EQ(Mesh, LoadShape(Case.Path)) << "a second load finds the same mesh";
            EXPECT_TRUE(Mesh->IsRooted()) << "engine content stays loaded";
            // Must be an assertion that ends the test, since the next line reads element 0.
            ASSERT_EQ(Mesh->GetCollisionGeometry().Num(), 1);
            const FCollisionGeometry& Shape = Mesh->GetCollisionGeometry()[0];
            EXPECT_EQ(Shape.Type, Case.Type);
            EXPECT_TRUE(Shape.BoxHalfExtent.Equals(Case.HalfExtent));
            EXPECT_DOUBLE_EQ(Shape.Radius, Case.Radius);
            EXPECT_DOUBLE_EQ(Shape.HalfHeight, Case.HalfHeight);
            EXPECT_TRUE(Shape.Transform.Equals(FTransform::Identity)) << "centred on the origin";
            EXPECT_TRUE(Mesh->GetBoundsExtent().Equals(FVector(50.0), 1e-6));
            EXPECT_TRUE(Mesh->GetBoundsOrigin().Equals(FVector(0.0), 1e-6));
            EXPECT_EQ(Mesh->GetMaterial(0), BasicShapeMaterial);
            const FStaticMeshRenderGeometry& Render = Mesh->GetRenderGeometry();
            ASSERT_FALSE(Render.IsEmpty());
            int32 Inward = 0;
            // Three indices make one triangle; the i + 2 bound keeps the reads inside the array
            // even if the count were not a multiple of three.
            for (int32 i = 0; i + 2 < Render.Indices.Num(); i += 3)
            {
                const FVector& A = Render.Positions[Render.Indices[i]];
                const FVector& B = Render.Positions[Render.Indices[i + 1]];
                const FVector& C = Render.Positions[Render.Indices[i + 2]];
                // ^ is the cross product and gives the triangle's normal; | is the dot product
                // with A + B + C, which points from the origin towards the triangle's centre. For
                // A (50,0,0), B (50,1,0), C (50,0,1) the normal is (1,0,0) and the sum (150,1,1),
                // so the result is 150 and the triangle faces outwards. A triangle without area
                // gives 0 and is counted as wrong too.
                Inward += (((B - A) ^ (C - A)) | (A + B + C)) <= 0.0 ? 1 : 0;
            }
            EXPECT_EQ(Inward, 0) << "every triangle of a convex shape around the origin faces outwards";
        }
        FLinearColor Color;
        EXPECT_TRUE(BasicShapeMaterial->GetVectorParameterValue(TEXT("Color"), Color));
        UMaterialInterface* Emissive = LoadObject<UMaterialInterface>(
            nullptr, TEXT("/Engine/EngineMaterials/EmissiveMeshMaterial.EmissiveMeshMaterial"));
        ASSERT_NE(Emissive, nullptr);
        EXPECT_TRUE(Emissive->GetVectorParameterValue(TEXT("EmissiveColor"), Color));
        // Parameter names belong to the material: the name that works on the basic shape material
        // is unknown to this one, and the lookup reports that by returning false.
        EXPECT_FALSE(Emissive->GetVectorParameterValue(TEXT("Color"), Color));
        EXPECT_NE(UMaterial::GetDefaultMaterial(MD_Surface), nullptr);
    }

    TEST(StaticMeshComponentTest, CollisionFollowsTheMeshAndTheWorldScale)
    {
        // The component has no owner and is never registered, so its transform and geometry must
        // be right without a world.
        UStaticMeshComponent* Component = NewObject<UStaticMeshComponent>();
        TArray<FCollisionGeometry> Geometry;
        Component->GetCollisionGeometry(Geometry);
        EXPECT_TRUE(Geometry.IsEmpty()) << "without a mesh a component blocks nothing";
        EXPECT_EQ(Component->GetNumMaterials(), 0);

        ASSERT_TRUE(Component->SetStaticMesh(LoadShape(TEXT("/Engine/BasicShapes/Cube.Cube"))));
        EXPECT_FALSE(Component->SetStaticMesh(Component->GetStaticMesh())) << "the same mesh is no change";
        Component->SetWorldLocation(FVector(10.0, 20.0, 30.0));
        Component->SetWorldScale3D(FVector(2.0, 0.5, 1.0));
        // The array is still empty from the first call, so the single entry expected next comes
        // from this call alone.
        Component->GetCollisionGeometry(Geometry);
        ASSERT_EQ(Geometry.Num(), 1);
        const FTransform& Placed = Geometry[0].Transform;
        EXPECT_TRUE(Placed.GetLocation().Equals(FVector(10.0, 20.0, 30.0)));
        EXPECT_TRUE(Placed.GetScale3D().Equals(FVector(2.0, 0.5, 1.0)));
        // The half extent stays at the mesh's own 50 and the transform carries scale and place:
        // the corner (50,50,50) becomes (100,25,50) by the scale, and adding (10,20,30) gives
        // (110,45,80).
        EXPECT_TRUE(Placed.TransformPosition(Geometry[0].BoxHalfExtent).Equals(FVector(110.0, 45.0, 80.0)))
            << "a 100 uu cube scaled (2, 0.5, 1) reaches 100, 25 and 50 uu from its centre";
        // Unlike the geometry entry, the collision shape has no transform, so the scale is already
        // multiplied into its extent.
        EXPECT_TRUE(Component->GetCollisionShape().GetBox().Equals(FVector(100.0, 25.0, 50.0)));
    }

    TEST(StaticMeshComponentTest, OverrideMaterialsFallBackToTheMesh)
    {
        UStaticMeshComponent* Component = NewObject<UStaticMeshComponent>();
        Component->SetStaticMesh(LoadShape(TEXT("/Engine/BasicShapes/Sphere.Sphere")));
        UMaterialInterface* MeshMaterial = Component->GetStaticMesh()->GetMaterial(0);
        EXPECT_EQ(Component->GetNumMaterials(), 1);
        EXPECT_EQ(Component->GetMaterial(0), MeshMaterial);

        UMaterialInstanceDynamic* Override = UMaterialInstanceDynamic::Create(MeshMaterial, Component);
        Component->SetMaterial(0, Override);
        EXPECT_EQ(Component->GetMaterial(0), Override);
        // Setting null removes the override for that element and does not leave the element
        // without a material.
        Component->SetMaterial(0, nullptr);
        EXPECT_EQ(Component->GetMaterial(0), MeshMaterial) << "clearing the override shows the mesh's material";
        EXPECT_EQ(Component->GetMaterial(1), nullptr) << "an element the mesh lacks has no material";

        // These two indices lie just outside the valid range, one below 0 and one at the limit.
        // The array may keep the slot used for element 0 earlier, hence at most 1 and not exactly
        // 0.
        Component->SetMaterial(-1, Override);
        Component->SetMaterial(UMeshComponent::MaxMaterialElements, Override);
        EXPECT_LE(Component->OverrideMaterials.Num(), 1) << "bad element indices are ignored";
    }

    TEST(ShapeComponentTest, SphereRadiusScalesByTheSmallestAxis)
    {
        USphereComponent* Sphere = NewObject<USphereComponent>();
        EXPECT_FLOAT_EQ(Sphere->SphereRadius, 32.0f);
        Sphere->SphereRadius = 4.0f;
        // The scale counts by its absolute values 3, 2 and 5. The smallest is 2, so the radius of
        // 4 becomes 8, and the negative sign has no effect.
        Sphere->SetWorldScale3D(FVector(3.0, -2.0, 5.0));
        EXPECT_FLOAT_EQ(Sphere->GetScaledSphereRadius(), 8.0f);
        EXPECT_FLOAT_EQ(Sphere->GetCollisionShape().GetSphereRadius(), 8.0f);
        TArray<FCollisionGeometry> Geometry;
        Sphere->GetCollisionGeometry(Geometry);
        ASSERT_EQ(Geometry.Num(), 1);
        EXPECT_EQ(Geometry[0].Type, ECollisionGeometryType::Sphere);
        // Compares the product, not its factors, so the radius may be stored scaled or unscaled as
        // long as the transform's scale makes up the difference.
        EXPECT_DOUBLE_EQ(Geometry[0].Radius * Geometry[0].Transform.GetScale3D().X, 8.0);

        Sphere->SetSphereRadius(-1.0f);
        EXPECT_FLOAT_EQ(Sphere->GetUnscaledSphereRadius(), 0.0f) << "a negative radius becomes 0";

        UBoxComponent* Box = NewObject<UBoxComponent>();
        // Each axis is limited by itself: -5 becomes 0 while 10 and 2 stay as they are.
        Box->SetBoxExtent(FVector(10.0, -5.0, 2.0));
        EXPECT_TRUE(Box->GetUnscaledBoxExtent().Equals(FVector(10.0, 0.0, 2.0)));
    }

    TEST(StaticMeshComponentTest, WorldSweepStopsAtABasicCube)
    {
        UWorld* World = UWorld::CreateWorld(EWorldType::Game, false);
        ASSERT_NE(World, nullptr);
        World->BeginPlay();
        AActor* Block = World->SpawnActor<AActor>(FVector(200.0, 0.0, 0.0), FRotator::ZeroRotator);
        UStaticMeshComponent* Cube = NewObject<UStaticMeshComponent>(Block, TEXT("Cube"));
        Cube->SetStaticMesh(LoadShape(TEXT("/Engine/BasicShapes/Cube.Cube")));
        Cube->SetCollisionProfileName(TEXT("BlockAll"));
        Block->SetRootComponent(Cube);
        Cube->RegisterComponent();
        // The block was spawned without a root component, so the cube is moved to its place here.
        // Its near face is then at 200 - 50 = 150.
        Cube->SetWorldLocation(FVector(200.0, 0.0, 0.0));

        FHitResult Hit;
        const bool bHit = World->SweepSingleByChannel(Hit, FVector(0.0), FVector(400.0, 0.0, 0.0), FQuat::Identity,
                                                      ECC_Visibility, FCollisionShape::MakeSphere(10.0f));
        EXPECT_TRUE(bHit);
        EXPECT_NEAR(Hit.Location.X, 140.0, 0.5) << "a 10 uu sphere stops 10 uu before the cube's face at 150";

        // The component stays registered, so the change of mesh has to reach the world's collision
        // without registering it again.
        Cube->SetStaticMesh(nullptr);
        EXPECT_FALSE(World->SweepSingleByChannel(Hit, FVector(0.0), FVector(400.0, 0.0, 0.0), FQuat::Identity,
                                                 ECC_Visibility, FCollisionShape::MakeSphere(10.0f)))
            << "without its mesh the component blocks nothing";
        World->DestroyWorld(false);
    }
} // namespace
