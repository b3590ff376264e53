// UStaticMeshComponent: places a static mesh in the world. It draws the mesh with the
// per-element materials and collides with the mesh's simple collision, placed and
// scaled by the component's world transform. Without a mesh it draws nothing and
// blocks nothing. A static component's mesh cannot be changed once play has begun.
#pragma once

#include "CoreMinimal.h"
#include "Components/MeshComponent.h"
#include "StaticMeshComponent.generated.h"

class UStaticMesh;

UCLASS()
class ENGINE_API UStaticMeshComponent : public UMeshComponent
{
    GENERATED_BODY()

public:
    UStaticMeshComponent();

    // True when the mesh changed. Refused, with a log line, on a static component in play.
    virtual bool SetStaticMesh(UStaticMesh* NewMesh);
    UStaticMesh* GetStaticMesh() const { return StaticMesh; }

    // The mesh's element count (overrides beyond it are not drawn).
    virtual int32 GetNumMaterials() const override;
    virtual int32 GetMaterialIndex(FName MaterialSlotName) const override;

    virtual FCollisionShape GetCollisionShape(float Inflation = 0.0f) const override;
    virtual void GetCollisionGeometry(TArray<FCollisionGeometry>& OutGeometry) const override;

protected:
    virtual UMaterialInterface* GetAssetMaterial(int32 ElementIndex) const override;

private:
    UPROPERTY()
    TObjectPtr<UStaticMesh> StaticMesh;
};
