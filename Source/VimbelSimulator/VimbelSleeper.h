// The sleeping man with his bed and bedside furniture, standing at the world origin.
// His left forearm carries the landing point the mosquito attaches to; his right hand
// defends him once the mosquito's alert is high (Idle -> Warning -> Swat -> Idle).
#pragma once

#include "CoreMinimal.h"
#include "GameFramework/Actor.h"
#include "VimbelTypes.h"

#include "VimbelSleeper.generated.h"

class AVimbelMosquitoPawn;
class UMaterialInstanceDynamic;
class UMaterialInterface;
class UPointLightComponent;
class UPoseableMeshComponent;
class USceneComponent;
class USkeletalMesh;
class UStaticMesh;
class UStaticMeshComponent;

UCLASS()
class VIMBELSIMULATOR_API AVimbelSleeper : public AActor
{
    GENERATED_BODY()

public:
    AVimbelSleeper();

    // Basic shape of a furniture part.
    enum class EPrim
    {
        Cube,
        Sphere,
        Cylinder
    };

    // Material slot of a furniture part.
    enum class EMat : uint8
    {
        Peach,
        BlueGrey,
        Fabric,
        Oak,
        DarkWood,
        Charcoal,
        Cream,
        Metal,
        Linen
    };

    UFUNCTION(BlueprintCallable, BlueprintPure, Category = "Vimbel")
    ESleeperDefense GetDefenseState() const { return DefenseState; }

    // Seconds left in the current defence phase; the last value while Idle.
    UFUNCTION(BlueprintCallable, BlueprintPure, Category = "Vimbel")
    float GetDefenseTimer() const { return DefenseTimer; }

    // World position of the landing point on the left forearm.
    UFUNCTION(BlueprintCallable, BlueprintPure, Category = "Vimbel")
    FVector GetForearmLandingPoint() const;

    // World position of the right hand.
    UFUNCTION(BlueprintCallable, BlueprintPure, Category = "Vimbel")
    FVector GetHandLocation() const;

    // Strikes made, hit or miss.
    UFUNCTION(BlueprintCallable, BlueprintPure, Category = "Vimbel")
    int32 GetSwatCount() const { return SwatCount; }

    // The body exists, has its skeletal mesh, and that mesh has the right upper arm.
    UFUNCTION(BlueprintCallable, BlueprintPure, Category = "Vimbel")
    bool HasBody() const;

    // The component a landed mosquito attaches to; may be null.
    USceneComponent* GetLandingPointComponent() const { return LandingPoint; }

    // Read-only views for inspection: the parts in creation order, their slots, and the
    // material instances of the last ApplyMaterials.
    const TArray<UStaticMeshComponent*>& GetParts() const { return Parts; }
    const TArray<EMat>& GetPartMats() const { return PartMats; }
    const TArray<TObjectPtr<UMaterialInstanceDynamic>>& GetMids() const { return Mids; }

    virtual void Tick(float DeltaSeconds) override;
    // Applies the materials only; the transform is not used.
    virtual void OnConstruction(const FTransform& Transform) override;

protected:
    virtual void BeginPlay() override;

    // Makes one furniture part; constructor only, as it makes a default subobject.
    UStaticMeshComponent* AddPart(const TCHAR* Name, EPrim Prim, EMat Mat, const FVector& Location,
                                  const FVector& Size);
    // Gives every part a fresh dynamic material instance of its slot.
    void ApplyMaterials();

    // Lays the arms out on the bed, turns the fingers and the head.
    void ApplyRestPose();
    // Turns a bone about a component-space axis, on top of its current rotation.
    void RotateBoneComponent(const FName& Bone, const FVector& Axis, float AngleDeg);
    UStaticMeshComponent* FindBlanket() const;
    // Puts the landing point on the left forearm.
    void UpdateLandingPoint();

    // One step of Idle -> Warning -> Swat -> Idle against a live mosquito.
    void UpdateDefense(float DeltaSeconds, AVimbelMosquitoPawn* InMosquito);
    // Turns the right arm from rest towards Target by Alpha (0 rest, 1 aimed) and bends the elbow.
    void AimRightArm(const FVector& Target, float Alpha);

    UPROPERTY(VisibleAnywhere, Category = "Vimbel")
    TObjectPtr<USceneComponent> Root;

    UPROPERTY(VisibleAnywhere, Category = "Vimbel")
    TObjectPtr<USceneComponent> LandingPoint;

    UPROPERTY(VisibleAnywhere, Category = "Vimbel")
    TObjectPtr<UPoseableMeshComponent> Body;

    // Invisible box over the body: the mosquito's sweeps stop against it.
    UPROPERTY(VisibleAnywhere, Category = "Vimbel")
    TObjectPtr<UStaticMeshComponent> BodyCollider;

    UPROPERTY(VisibleAnywhere, Category = "Vimbel")
    TObjectPtr<UPointLightComponent> LampLight;

    // Every furniture part in creation order; owned by the actor as default subobjects.
    TArray<UStaticMeshComponent*> Parts;

    // Reflected only so that the garbage collector keeps the instances alive.
    UPROPERTY()
    TArray<TObjectPtr<UMaterialInstanceDynamic>> Mids;

    TObjectPtr<UStaticMesh> CubeMesh;
    TObjectPtr<UStaticMesh> SphereMesh;
    TObjectPtr<UStaticMesh> CylinderMesh;
    TObjectPtr<UMaterialInterface> BaseMaterial;
    TObjectPtr<USkeletalMesh> SleeperMesh;
    // Slot of each entry of Parts, same index.
    TArray<EMat> PartMats;
    FQuat RestUpperArmR = FQuat::Identity;
    FQuat RestSpine02 = FQuat::Identity;
    FQuat RestSpine01 = FQuat::Identity;
    FQuat RestHead = FQuat::Identity;
    FQuat RestLowerArmR = FQuat::Identity;
    bool bLowerArmRestCaptured = false;
    FVector BlanketRestScale = FVector::OneVector;
    bool bRestCaptured = false;
    FVector SwatTarget = FVector::ZeroVector;
    ESleeperDefense DefenseState = ESleeperDefense::Idle;
    float DefenseTimer = 0.f;
    float ClockTime = 0.f;
    int32 SwatCount = 0;
    TWeakObjectPtr<AVimbelMosquitoPawn> Mosquito;
};
