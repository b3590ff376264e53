// Actors, components, a game mode and subsystems made for the engine's tests. They
// record what the engine does to them in a shared event log, so a test can check order.
#pragma once

#include "CoreMinimal.h"
#include "Collision/CollisionGeometry.h"
#include "Components/PrimitiveComponent.h"
#include "GameFramework/GameModeBase.h"
#include "GameFramework/HUD.h"
#include "GameFramework/Pawn.h"
#include "GameFramework/PlayerController.h"
#include "Subsystems/GameInstanceSubsystem.h"
#include "EngineTestTypes.generated.h"

// "<Name>.<What>" lines in the order they happened; tests clear it first. Recording
// allocates, so tests that count allocations switch it off.
TArray<FString>& TestEvents();
bool& RecordingTestEvents();
void RecordEvent(const UObject* Object, const TCHAR* What);

// A box collider with half extent BoxExtent, scaled by the world scale.
UCLASS()
class UTestBoxComponent : public UPrimitiveComponent
{
    GENERATED_BODY()

public:
    virtual FCollisionShape GetCollisionShape(float Inflation = 0.0f) const override;
    virtual void GetCollisionGeometry(TArray<FCollisionGeometry>& OutGeometry) const override;

    FVector BoxExtent = FVector(50.0, 50.0, 50.0);
};

// A sphere collider of radius SphereRadius (scaled by the smallest world scale axis).
UCLASS()
class UTestSphereComponent : public UPrimitiveComponent
{
    GENERATED_BODY()

public:
    virtual FCollisionShape GetCollisionShape(float Inflation = 0.0f) const override;
    virtual void GetCollisionGeometry(TArray<FCollisionGeometry>& OutGeometry) const override;

    float SphereRadius = 4.0f;
};

// A component that ticks and records its ticks.
UCLASS()
class UTestTickComponent : public UActorComponent
{
    GENERATED_BODY()

public:
    UTestTickComponent();

    virtual void BeginPlay() override;
    virtual void TickComponent(float DeltaTime, ELevelTick TickType,
                               FActorComponentTickFunction* ThisTickFunction) override;
};

// An actor that ticks (with a ticking component) and records its lifecycle.
UCLASS()
class ATestActor : public AActor
{
    GENERATED_BODY()

public:
    ATestActor();

    virtual void OnConstruction(const FTransform& Transform) override;
    virtual void PostInitializeComponents() override;
    virtual void BeginPlay() override;
    virtual void EndPlay(const EEndPlayReason::Type EndPlayReason) override;
    virtual void Tick(float DeltaSeconds) override;

    UPROPERTY()
    TObjectPtr<USceneComponent> Root;

    UPROPERTY()
    TObjectPtr<UTestTickComponent> Ticker;

    // What GetWorld()->GetTimeSeconds() said at the last tick.
    double TimeAtLastTick = -1.0;
    int32 TickCount = 0;
    // Spawns one ATestActor from the first Tick (to see when it starts ticking).
    bool bSpawnOnFirstTick = false;
    // The actor this one destroys from its next Tick.
    TWeakObjectPtr<AActor> DestroyOnTick;
};

// A static wall: a box collider root blocking everything.
UCLASS()
class ATestWall : public AActor
{
    GENERATED_BODY()

public:
    ATestWall();

    UPROPERTY()
    TObjectPtr<UTestBoxComponent> Box;
};

// A pawn with a small sphere collider root, the way the mosquito is built.
UCLASS()
class ATestPawn : public APawn
{
    GENERATED_BODY()

public:
    ATestPawn();

    virtual void PossessedBy(AController* NewController) override;
    virtual void BeginPlay() override;

    UPROPERTY()
    TObjectPtr<UTestSphereComponent> Sphere;
};

// A pawn that player 0 possesses as soon as it begins play.
UCLASS()
class ATestAutoPossessPawn : public ATestPawn
{
    GENERATED_BODY()

public:
    ATestAutoPossessPawn();
};

UCLASS()
class ATestPlayerController : public APlayerController
{
    GENERATED_BODY()

public:
    virtual void BeginPlay() override;
    virtual void Tick(float DeltaSeconds) override;

protected:
    virtual void OnPossess(APawn* InPawn) override;
};

UCLASS()
class ATestHUD : public AHUD
{
    GENERATED_BODY()

public:
    virtual void BeginPlay() override;
    virtual void DrawHUD() override;

    int32 DrawCount = 0;
    // The canvas width DrawHUD last saw.
    int32 CanvasWidth = 0;
};

UCLASS()
class ATestGameMode : public AGameModeBase
{
    GENERATED_BODY()

public:
    ATestGameMode();

    virtual void InitGame(const FString& MapName, const FString& Options, FString& ErrorMessage) override;
    virtual void StartPlay() override;
};

// Created only while bAllowCreation is set; counts its lifecycle calls.
UCLASS()
class UTestGatedSubsystem : public UGameInstanceSubsystem
{
    GENERATED_BODY()

public:
    virtual bool ShouldCreateSubsystem(UObject* Outer) const override;
    virtual void Initialize(FSubsystemCollectionBase& Collection) override;
    virtual void Deinitialize() override;

    static bool bAllowCreation;
    static int32 NumInitialized;
    static int32 NumDeinitialized;
};

// Always created.
UCLASS()
class UTestAlwaysSubsystem : public UGameInstanceSubsystem
{
    GENERATED_BODY()

public:
    int32 Counter = 0;
};

// Abstract: never created, whatever it answers.
UCLASS(Abstract)
class UTestAbstractSubsystem : public UGameInstanceSubsystem
{
    GENERATED_BODY()
};
