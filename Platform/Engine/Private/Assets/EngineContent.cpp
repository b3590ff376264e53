/*
 * Builds a fixed set of meshes and materials in code, chosen by object path. A static object
 * registers Load as an asset loader; Load filters by path prefix, Make picks the recipe, and the
 * result is rooted before it is returned. Each shape pairs a simple collision body with generated
 * triangles, and MakeShape joins them with the shared material, which it requests by path like
 * other content.
 */
#include "Assets/EngineContent.h"
#include "Assets/TextAssetLoader.h"
#include "Engine/StaticMesh.h"
#include "Materials/Material.h"
#include "UObject/UObjectGlobals.h"

namespace VimbelEngineContent
{
    namespace
    {
        // Distance from the centre to a face, pole or cap. Drawn geometry and collision both use
        // it, so changing it keeps them the same size.
        constexpr double HalfSize = 50.0;
        const TCHAR* const BasicShapeMaterialPath = TEXT("/Engine/BasicShapes/BasicShapeMaterial.BasicShapeMaterial");

        // Makes a white material. A Parameter other than NAME_None is declared with a white
        // default and then drives the emissive or the base colour, depending on bEmissive.
        UMaterial* MakeMaterial(const FAssetLoadRequest& Request, EMaterialShadingModel ShadingModel, FName Parameter,
                                bool bEmissive)
        {
            UMaterial* Material =
                Cast<UMaterial>(VimbelTextAssets::CreateAssetObject(UMaterial::StaticClass(), Request));
            if (!Material)
            {
                return nullptr;
            }
            Material->ShadingModel = ShadingModel;
            Material->BaseColor = FLinearColor(1.0f, 1.0f, 1.0f, 1.0f);
            if (!Parameter.IsNone())
            {
                // The name has to be declared as a parameter as well as assigned below: an
                // instance can override only what its base material declares.
                Material->SetVectorParameterDefault(Parameter, FLinearColor(1.0f, 1.0f, 1.0f, 1.0f));
                (bEmissive ? Material->EmissiveColorParameter : Material->BaseColorParameter) = Parameter;
            }
            return Material;
        }

        // Appends one cube face. U and V are unit vectors lying in the face. The corners run
        // around it, so triangles 0-1-2 and 0-2-3 share a diagonal and wind the same way. For
        // normal X with U = Y and V = Z, the first corner is (50, -50, -50).
        void AddQuad(FStaticMeshRenderGeometry& Geometry, const FVector& Normal, const FVector& U, const FVector& V)
        {
            // Taken before the corners are added, as the offset for this face's indices. Faces do
            // not share vertices because their normals differ at the cube's edges: six faces give
            // 24 vertices and 36 indices.
            const uint32 First = static_cast<uint32>(Geometry.Positions.Num());
            const FVector Center = Normal * HalfSize;
            const double Corners[4][2] = {{-1.0, -1.0}, {1.0, -1.0}, {1.0, 1.0}, {-1.0, 1.0}};
            for (const auto& Corner : Corners)
            {
                Geometry.Positions.Add(Center + U * (Corner[0] * HalfSize) + V * (Corner[1] * HalfSize));
                Geometry.Normals.Add(Normal);
                // Texture V runs downwards while the corner's V runs upwards, hence the flip:
                // corner (-1, -1) gets UV (0, 1) and corner (1, 1) gets (1, 0).
                Geometry.UVs.Add(FVector2D((Corner[0] + 1.0) * 0.5, (1.0 - Corner[1]) * 0.5));
            }
            for (const uint32 Index : {0u, 1u, 2u, 0u, 2u, 3u})
            {
                Geometry.Indices.Add(First + Index);
            }
        }

        FStaticMeshRenderGeometry MakeCubeGeometry()
        {
            FStaticMeshRenderGeometry Geometry;
            const FVector X(1.0, 0.0, 0.0);
            const FVector Y(0.0, 1.0, 0.0);
            const FVector Z(0.0, 0.0, 1.0);
            // U ^ V points along the face normal, so each face winds outwards.
            AddQuad(Geometry, X, Y, Z);
            AddQuad(Geometry, -X, Z, Y);
            AddQuad(Geometry, Y, Z, X);
            AddQuad(Geometry, -Y, X, Z);
            AddQuad(Geometry, Z, X, Y);
            AddQuad(Geometry, -Z, Y, X);
            return Geometry;
        }

        // Lays a grid of vertices over the sphere, from the pole at +Z down to the one at -Z, then
        // joins neighbouring rings with triangles. With 16 rings and 32 segments that is 17 * 33 =
        // 561 vertices and 960 triangles.
        FStaticMeshRenderGeometry MakeSphereGeometry(int32 Rings, int32 Segments)
        {
            FStaticMeshRenderGeometry Geometry;
            for (int32 Ring = 0; Ring <= Rings; ++Ring)
            {
                const double Polar = UE_DOUBLE_PI * Ring / Rings;
                // The inclusive bound repeats the first column at the end of the ring. Both share
                // a position, but U is 0 in one and 1 in the other, so the texture does not run
                // backwards across the last segment.
                for (int32 Segment = 0; Segment <= Segments; ++Segment)
                {
                    const double Azimuth = UE_DOUBLE_TWO_PI * Segment / Segments;
                    const FVector Normal(FMath::Sin(Polar) * FMath::Cos(Azimuth),
                                         FMath::Sin(Polar) * FMath::Sin(Azimuth), FMath::Cos(Polar));
                    Geometry.Positions.Add(Normal * HalfSize);
                    Geometry.Normals.Add(Normal);
                    Geometry.UVs.Add(FVector2D(double(Segment) / Segments, double(Ring) / Rings));
                }
            }
            const uint32 Stride = static_cast<uint32>(Segments + 1);
            for (uint32 Ring = 0; Ring < static_cast<uint32>(Rings); ++Ring)
            {
                for (uint32 Segment = 0; Segment < static_cast<uint32>(Segments); ++Segment)
                {
                    // A is a vertex on the upper ring and B the one directly below it. With stride
                    // 33, ring 1 and segment 0 give A = 33 and B = 66, so the quad is split into
                    // 33-66-67 and 33-67-34.
                    const uint32 A = Ring * Stride + Segment;
                    const uint32 B = A + Stride;
                    // The rings at the poles collapse to a point: one triangle per quad there.
                    if (Ring + 1 < static_cast<uint32>(Rings))
                    {
                        for (const uint32 Index : {A, B, B + 1})
                        {
                            Geometry.Indices.Add(Index);
                        }
                    }
                    // In the top band A and A + 1 both lie on the pole, so this triangle would
                    // have no area. The test above drops the other triangle in the bottom band,
                    // where B and B + 1 coincide.
                    if (Ring > 0)
                    {
                        for (const uint32 Index : {A, B + 1, A + 1})
                        {
                            Geometry.Indices.Add(Index);
                        }
                    }
                }
            }
            return Geometry;
        }

        // Builds the side first and then two caps with vertices of their own, because the side's
        // normals point outwards and the caps' along Z; shared vertices would smooth the rim. 32
        // segments give 66 side vertices and 34 for each cap.
        FStaticMeshRenderGeometry MakeCylinderGeometry(int32 Segments)
        {
            FStaticMeshRenderGeometry Geometry;
            for (int32 Segment = 0; Segment <= Segments; ++Segment)
            {
                const double Azimuth = UE_DOUBLE_TWO_PI * Segment / Segments;
                const FVector Normal(FMath::Cos(Azimuth), FMath::Sin(Azimuth), 0.0);
                for (const double Z : {-HalfSize, HalfSize})
                {
                    Geometry.Positions.Add(Normal * HalfSize + FVector(0.0, 0.0, Z));
                    Geometry.Normals.Add(Normal);
                    Geometry.UVs.Add(FVector2D(double(Segment) / Segments, Z < 0.0 ? 1.0 : 0.0));
                }
            }
            for (uint32 Segment = 0; Segment < static_cast<uint32>(Segments); ++Segment)
            {
                // Each step around the side added a bottom vertex and then a top one, so even
                // indices are at the bottom and odd ones at the top. Segment 1 starts at 2 and
                // uses triangles 2-4-5 and 2-5-3.
                const uint32 A = Segment * 2;
                for (const uint32 Index : {A, A + 2, A + 3, A, A + 3, A + 1})
                {
                    Geometry.Indices.Add(Index);
                }
            }
            for (const double Side : {-1.0, 1.0})
            {
                // The cap's fan starts here: its centre has this index and the rim follows from
                // Center + 1. With 32 segments the bottom centre is vertex 66 and the top centre
                // vertex 100.
                const uint32 Center = static_cast<uint32>(Geometry.Positions.Num());
                const FVector Normal(0.0, 0.0, Side);
                Geometry.Positions.Add(Normal * HalfSize);
                Geometry.Normals.Add(Normal);
                Geometry.UVs.Add(FVector2D(0.5, 0.5));
                for (int32 Segment = 0; Segment <= Segments; ++Segment)
                {
                    const double Azimuth = UE_DOUBLE_TWO_PI * Segment / Segments;
                    Geometry.Positions.Add(FVector(FMath::Cos(Azimuth), FMath::Sin(Azimuth), Side) * HalfSize);
                    Geometry.Normals.Add(Normal);
                    Geometry.UVs.Add(FVector2D(0.5 + 0.5 * FMath::Cos(Azimuth), 0.5 + 0.5 * FMath::Sin(Azimuth)));
                }
                for (uint32 Segment = 0; Segment < static_cast<uint32>(Segments); ++Segment)
                {
                    const uint32 A = Center + 1 + Segment;
                    const uint32 B = A + 1;
                    // The top cap winds counter-clockwise seen from above, the bottom one from below.
                    Geometry.Indices.Add(Center);
                    Geometry.Indices.Add(Side > 0.0 ? A : B);
                    Geometry.Indices.Add(Side > 0.0 ? B : A);
                }
            }
            return Geometry;
        }

        // Takes over Geometry, gives it a single section and puts it into a new mesh with one
        // material slot and one collision body.
        UStaticMesh* MakeShape(const FAssetLoadRequest& Request, const FCollisionGeometry& Collision,
                               FStaticMeshRenderGeometry&& Geometry)
        {
            UStaticMesh* Mesh =
                Cast<UStaticMesh>(VimbelTextAssets::CreateAssetObject(UStaticMesh::StaticClass(), Request));
            if (!Mesh)
            {
                return nullptr;
            }
            Mesh->AddMaterial(LoadObject<UMaterialInterface>(nullptr, BasicShapeMaterialPath), FName(TEXT("Material")));
            Mesh->SetCollisionGeometry({Collision});
            FStaticMeshSection& Section = Geometry.Sections.Emplace_GetRef();
            // The section must be filled in before the geometry is moved into the mesh. It covers
            // the whole index list, three indices to a triangle.
            Section.NumTriangles = Geometry.Indices.Num() / 3;
            Mesh->SetRenderGeometry(std::move(Geometry));
            return Mesh;
        }

        UObject* Make(const FAssetLoadRequest& Request)
        {
            const FString& Path = Request.ObjectPath;
            const FTransform Centered;
            if (Path == TEXT("/Engine/BasicShapes/Cube.Cube"))
            {
                return MakeShape(Request, FCollisionGeometry::MakeBox(FVector(HalfSize), Centered), MakeCubeGeometry());
            }
            if (Path == TEXT("/Engine/BasicShapes/Sphere.Sphere"))
            {
                return MakeShape(Request, FCollisionGeometry::MakeSphere(HalfSize, Centered),
                                 MakeSphereGeometry(16, 32));
            }
            if (Path == TEXT("/Engine/BasicShapes/Cylinder.Cylinder"))
            {
                return MakeShape(Request, FCollisionGeometry::MakeCylinder(HalfSize, HalfSize, Centered),
                                 MakeCylinderGeometry(32));
            }
            if (Path == BasicShapeMaterialPath)
            {
                return MakeMaterial(Request, MSM_DefaultLit, FName(TEXT("Color")), false);
            }
            if (Path == TEXT("/Engine/EngineMaterials/EmissiveMeshMaterial.EmissiveMeshMaterial"))
            {
                return MakeMaterial(Request, MSM_Unlit, FName(TEXT("EmissiveColor")), true);
            }
            if (Path == TEXT("/Engine/EngineMaterials/DefaultMaterial.DefaultMaterial"))
            {
                // NAME_None means no parameter is declared, so this colour is fixed for instances
                // too. MakeMaterial has set white, which the grey below replaces.
                UMaterial* Material = MakeMaterial(Request, MSM_DefaultLit, NAME_None, false);
                if (Material)
                {
                    Material->BaseColor = FLinearColor(0.5f, 0.5f, 0.5f, 1.0f);
                }
                return Material;
            }
            return nullptr;
        }
    } // namespace

    UObject* Load(const FAssetLoadRequest& Request)
    {
        // Request paths compare exactly; the class check happens when the object is made.
        if (!Request.ObjectPath.StartsWith(TEXT("/Engine/"), ESearchCase::CaseSensitive))
        {
            return nullptr;
        }
        UObject* Made = Make(Request);
        if (Made)
        {
            // Garbage collection could otherwise take the object as soon as nothing refers to it.
            Made->AddToRoot();
        }
        return Made;
    }

    namespace
    {
        struct FRegisterEngineContent
        {
            FRegisterEngineContent() { RegisterAssetLoader(FName(TEXT("EngineContent")), &Load); }
        };
        // Its constructor runs during static initialisation and registers the loader, so no other
        // code has to call into this one to make the content available.
        FRegisterEngineContent GRegisterEngineContent;
    } // namespace
} // namespace VimbelEngineContent
