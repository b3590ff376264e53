// UStaticMesh: a rigid mesh asset. It holds the material of each element (slot), its
// simple collision (shapes in the mesh's own space, which a component places with its
// world transform, scale included) and the render geometry a renderer draws. A mesh
// without collision shapes blocks nothing. The engine's basic shapes
// (/Engine/BasicShapes/Cube, Sphere, Cylinder) are 100 uu across, centred on their
// origin, with one element drawn with BasicShapeMaterial.
#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "Collision/CollisionGeometry.h"
#include "StaticMesh.generated.h"

class UMaterialInterface;

USTRUCT()
struct FStaticMaterial
{
    GENERATED_BODY()

    FStaticMaterial() = default;
    FStaticMaterial(UMaterialInterface* InMaterial, FName InSlotName)
        : MaterialInterface(InMaterial), MaterialSlotName(InSlotName)
    {
    }

    UPROPERTY()
    TObjectPtr<UMaterialInterface> MaterialInterface;

    UPROPERTY()
    FName MaterialSlotName;
};

// Triangles with per-vertex normals and texture coordinates, in mesh space; for a
// triangle (A, B, C), (B - A) ^ (C - A) points out of the surface. Each section draws
// a run of indices with one material element.
struct FStaticMeshSection
{
    int32 MaterialIndex = 0;
    int32 FirstIndex = 0;
    int32 NumTriangles = 0;
};

struct FStaticMeshRenderGeometry
{
    TArray<FVector> Positions;
    TArray<FVector> Normals;
    TArray<FVector2D> UVs;
    TArray<uint32> Indices;
    TArray<FStaticMeshSection> Sections;

    bool IsEmpty() const { return Indices.IsEmpty(); }
};

UCLASS()
class ENGINE_API UStaticMesh : public UObject
{
    GENERATED_BODY()

public:
    const TArray<FStaticMaterial>& GetStaticMaterials() const { return StaticMaterials; }
    void SetStaticMaterials(const TArray<FStaticMaterial>& InMaterials) { StaticMaterials = InMaterials; }
    // Null for an element the mesh does not have.
    UMaterialInterface* GetMaterial(int32 MaterialIndex) const;
    // Logs and ignores an element the mesh does not have.
    void SetMaterial(int32 MaterialIndex, UMaterialInterface* NewMaterial);
    int32 AddMaterial(UMaterialInterface* Material, FName SlotName = NAME_None);
    int32 GetMaterialIndex(FName MaterialSlotName) const;
    int32 GetNumSections() const { return StaticMaterials.Num(); }

    // Simple collision in mesh space: each shape's Transform places it in the mesh.
    const TArray<FCollisionGeometry>& GetCollisionGeometry() const { return CollisionGeometry; }
    void SetCollisionGeometry(const TArray<FCollisionGeometry>& InGeometry) { CollisionGeometry = InGeometry; }

    // Half the size of the mesh's bounding box, and its centre, in mesh space.
    FVector GetBoundsExtent() const { return BoundsExtent; }
    FVector GetBoundsOrigin() const { return BoundsOrigin; }
    void SetBounds(const FVector& Origin, const FVector& Extent);

    const FStaticMeshRenderGeometry& GetRenderGeometry() const { return RenderGeometry; }
    // Takes the geometry and fits the bounds around its positions.
    void SetRenderGeometry(FStaticMeshRenderGeometry&& InGeometry);

private:
    UPROPERTY()
    TArray<FStaticMaterial> StaticMaterials;

    TArray<FCollisionGeometry> CollisionGeometry;
    FVector BoundsOrigin = FVector(0.0, 0.0, 0.0);
    FVector BoundsExtent = FVector(0.0, 0.0, 0.0);
    FStaticMeshRenderGeometry RenderGeometry;
};
