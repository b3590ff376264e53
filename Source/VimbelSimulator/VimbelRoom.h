// The bedroom, built in code around the world origin: interior x -300..300, y -250..280,
// z 0..300, with a window opening (x -50..50, z 120..240) in the front wall at y 280..290.
// The layout constants below are shared by every unit; the pawn falls back on them
// when it finds no room or no sleeper.
#pragma once

#include "CoreMinimal.h"
#include "GameFramework/Actor.h"

#include "VimbelRoom.generated.h"

class UDirectionalLightComponent;
class UExponentialHeightFogComponent;
class UMaterialInstanceDynamic;
class UMaterialInterface;
class UPointLightComponent;
class UPostProcessComponent;
class USceneComponent;
class USkyLightComponent;
class USphereComponent;
class UStaticMesh;
class UStaticMeshComponent;

namespace VimbelRoom
{
    // The goal in the window: 10 uu inside the front wall, at the opening's mid-height.
    extern VIMBELSIMULATOR_API const FVector WindowExitLocation;
    // The landing point's default place relative to the sleeper, on the left forearm.
    extern VIMBELSIMULATOR_API const FVector ForearmTarget;
} // namespace VimbelRoom

UCLASS()
class VIMBELSIMULATOR_API AVimbelRoom : public AActor
{
    GENERATED_BODY()

public:
    AVimbelRoom();

    // World position of the window exit.
    UFUNCTION(BlueprintCallable, BlueprintPure, Category = "Vimbel")
    FVector GetWindowExitLocation() const;

    virtual void OnConstruction(const FTransform& Transform) override;
    virtual void BeginPlay() override;
    virtual void Tick(float DeltaSeconds) override;

    // Manual exposure compensation in EV; the console variable and the command line override it.
    UPROPERTY(EditAnywhere, Category = "Vimbel")
    float ExposureBias = 8.3f;

    // Material slot of a box.
    enum class EMat : uint8
    {
        Wall,
        Floor,
        Ceiling,
        Trim,
        Rug,
        Fabric,
        NightSky,
        MoonDisc,
        Bokeh
    };

    // Read-only views for inspection; only the room changes them.
    const TArray<TObjectPtr<UStaticMeshComponent>>& GetBoxes() const { return Boxes; }
    const TArray<EMat>& GetBoxMats() const { return BoxMats; }
    const TArray<TObjectPtr<UMaterialInstanceDynamic>>& GetMids() const { return Mids; }

protected:
    UPROPERTY(VisibleAnywhere, Category = "Vimbel")
    TObjectPtr<USceneComponent> Root;

    UPROPERTY(VisibleAnywhere, Category = "Vimbel")
    TObjectPtr<USphereComponent> WindowExit;

    UPROPERTY(VisibleAnywhere, Category = "Vimbel")
    TObjectPtr<UDirectionalLightComponent> Moon;

    UPROPERTY(VisibleAnywhere, Category = "Vimbel")
    TObjectPtr<USkyLightComponent> Sky;

    UPROPERTY(VisibleAnywhere, Category = "Vimbel")
    TObjectPtr<UPointLightComponent> Fill;

    UPROPERTY(VisibleAnywhere, Category = "Vimbel")
    TObjectPtr<UPointLightComponent> WindowGlow;

    UPROPERTY(VisibleAnywhere, Category = "Vimbel")
    TObjectPtr<UExponentialHeightFogComponent> Fog;

    UPROPERTY(VisibleAnywhere, Category = "Vimbel")
    TObjectPtr<UPostProcessComponent> PostProcess;

    UPROPERTY(VisibleAnywhere, Category = "Vimbel")
    TObjectPtr<UStaticMeshComponent> SkyPlane;

    // Every box in creation order; owned by the actor as default subobjects.
    TArray<TObjectPtr<UStaticMeshComponent>> Boxes;

    // Reflected only so that the garbage collector keeps the instances alive.
    UPROPERTY()
    TArray<TObjectPtr<UMaterialInstanceDynamic>> Mids;

    TObjectPtr<UStaticMeshComponent> CurtainL;
    TObjectPtr<UStaticMeshComponent> CurtainR;
    float ClockTime = 0.f;
    TObjectPtr<UStaticMesh> CubeMesh;
    TObjectPtr<UMaterialInterface> BaseMaterial;
    TObjectPtr<UMaterialInterface> EmissiveMaterial;
    // Slot of each entry of Boxes, same index.
    TArray<EMat> BoxMats;

    // One cube box of Size (its extent in uu) centred at Center, attached to Root; constructor only.
    UStaticMeshComponent* AddBox(const TCHAR* Name, EMat Mat, const FVector& Center, const FVector& Size);
    // Gives every box the material of its slot; does nothing without the basic shape material.
    void ApplyMaterials();
    // The post process's exposure compensation: the property, overridden by the console
    // variable, overridden by the command line.
    void ApplyExposureBias();
};
