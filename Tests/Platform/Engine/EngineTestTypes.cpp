/*
 * Implements test actors, components, a game mode and a subsystem that note engine callbacks, so
 * that tests can check their order. Most overrides call the engine's version and pass a name to
 * RecordEvent, which appends a line to one log shared by the whole process. Whether the line is
 * written before or after the Super call decides where it stands among the lines that Super itself
 * causes. The HUD's drawing and the subsystem keep counters in place of log lines.
 */
#include "EngineTestTypes.h"
#include "Engine/Canvas.h"
#include "Engine/World.h"

// The array is created on first use and lives until the process ends, so lines from an earlier
// test remain until somebody empties it.
TArray<FString>& TestEvents()
{
    static TArray<FString> Events;
    return Events;
}

// Returns a reference, so tests switch recording by assigning to the call. The value outlasts the
// test, so one that turns it off has to turn it on again.
bool& RecordingTestEvents()
{
    static bool bRecording = true;
    return bRecording;
}

void RecordEvent(const UObject* Object, const TCHAR* What)
{
    // Tested before the text is built, so nothing is allocated while recording is off. For an
    // object named Foo and the word Tick the line is Foo.Tick.
    if (RecordingTestEvents())
    {
        TestEvents().Add(Object->GetName() + TEXT(".") + What);
    }
}

FCollisionShape UTestBoxComponent::GetCollisionShape(float Inflation) const
{
    // Inflation is added after scaling, so it stays in world units: an extent of 50 at scale 2
    // with an inflation of 1 gives 101.
    return FCollisionShape::MakeBox(BoxExtent * GetComponentScale() + FVector(Inflation, Inflation, Inflation));
}

void UTestBoxComponent::GetCollisionGeometry(TArray<FCollisionGeometry>& OutGeometry) const
{
    // Passes the unscaled extent, because the transform brings the scale along; scaling here as
    // well would count it twice. The entry is appended and the array is not emptied first.
    OutGeometry.Add(FCollisionGeometry::MakeBox(BoxExtent, GetComponentTransform()));
}

FCollisionShape UTestSphereComponent::GetCollisionShape(float Inflation) const
{
    // A sphere cannot be stretched, so the smallest absolute axis counts: radius 4 at scale
    // (3,-2,5) with an inflation of 1 gives 4 * 2 + 1 = 9.
    return FCollisionShape::MakeSphere(SphereRadius * static_cast<float>(GetComponentScale().GetAbsMin()) + Inflation);
}

void UTestSphereComponent::GetCollisionGeometry(TArray<FCollisionGeometry>& OutGeometry) const
{
    OutGeometry.Add(FCollisionGeometry::MakeSphere(SphereRadius, GetComponentTransform()));
}

UTestTickComponent::UTestTickComponent()
{
    PrimaryComponentTick.bCanEverTick = true;
}

void UTestTickComponent::BeginPlay()
{
    Super::BeginPlay();
    RecordEvent(this, TEXT("BeginPlay"));
}

void UTestTickComponent::TickComponent(float DeltaTime, ELevelTick TickType,
                                       FActorComponentTickFunction* ThisTickFunction)
{
    Super::TickComponent(DeltaTime, TickType, ThisTickFunction);
    // Logs the owner's name, not the component's, so the line can be matched with the Tick line of
    // the same actor.
    RecordEvent(GetOwner(), TEXT("TickComponent"));
}

ATestActor::ATestActor()
{
    PrimaryActorTick.bCanEverTick = true;
    Root = CreateDefaultSubobject<USceneComponent>(TEXT("Root"));
    RootComponent = Root;
    Ticker = CreateDefaultSubobject<UTestTickComponent>(TEXT("Ticker"));
}

void ATestActor::OnConstruction(const FTransform& Transform)
{
    Super::OnConstruction(Transform);
    RecordEvent(this, TEXT("OnConstruction"));
}

void ATestActor::PostInitializeComponents()
{
    Super::PostInitializeComponents();
    RecordEvent(this, TEXT("PostInitializeComponents"));
}

void ATestActor::BeginPlay()
{
    // The actor's components begin play inside this call, so the line of Ticker comes before the
    // actor's own.
    Super::BeginPlay();
    RecordEvent(this, TEXT("BeginPlay"));
}

void ATestActor::EndPlay(const EEndPlayReason::Type EndPlayReason)
{
    // Any reason other than Destroyed is logged as LevelTransition, so the log cannot tell those
    // apart.
    RecordEvent(this, EndPlayReason == EEndPlayReason::Destroyed ? TEXT("EndPlay(Destroyed)")
                                                                 : TEXT("EndPlay(LevelTransition)"));
    Super::EndPlay(EndPlayReason);
}

void ATestActor::Tick(float DeltaSeconds)
{
    Super::Tick(DeltaSeconds);
    ++TickCount;
    TimeAtLastTick = GetWorld()->GetTimeSeconds();
    RecordEvent(this, TEXT("Tick"));
    // TickCount has already been raised, so 1 means the first tick. The new actor has the flag at
    // its default of false, so it does not spawn another.
    if (bSpawnOnFirstTick && TickCount == 1)
    {
        GetWorld()->SpawnActor<ATestActor>(FActorSpawnParameters());
    }
    // The weak pointer gives null once its actor is gone, so later ticks skip this step.
    if (AActor* Victim = DestroyOnTick.Get())
    {
        Victim->Destroy();
    }
}

ATestWall::ATestWall()
{
    Box = CreateDefaultSubobject<UTestBoxComponent>(TEXT("Box"));
    RootComponent = Box;
    Box->SetCollisionProfileName(TEXT("BlockAll"));
}

ATestPawn::ATestPawn()
{
    Sphere = CreateDefaultSubobject<UTestSphereComponent>(TEXT("Sphere"));
    RootComponent = Sphere;
    Sphere->SetCollisionProfileName(TEXT("Pawn"));
}

void ATestPawn::PossessedBy(AController* NewController)
{
    Super::PossessedBy(NewController);
    RecordEvent(this, TEXT("PossessedBy"));
}

void ATestPawn::BeginPlay()
{
    Super::BeginPlay();
    RecordEvent(this, TEXT("BeginPlay"));
}

ATestAutoPossessPawn::ATestAutoPossessPawn()
{
    AutoPossessPlayer = EAutoReceiveInput::Player0;
}

void ATestPlayerController::BeginPlay()
{
    Super::BeginPlay();
    RecordEvent(this, TEXT("BeginPlay"));
}

void ATestPlayerController::Tick(float DeltaSeconds)
{
    Super::Tick(DeltaSeconds);
    RecordEvent(this, TEXT("Tick"));
}

void ATestPlayerController::OnPossess(APawn* InPawn)
{
    // The engine's version calls PossessedBy on the pawn, so the pawn's line comes before the
    // controller's.
    Super::OnPossess(InPawn);
    RecordEvent(this, TEXT("OnPossess"));
}

void ATestHUD::BeginPlay()
{
    Super::BeginPlay();
    RecordEvent(this, TEXT("BeginPlay"));
}

void ATestHUD::DrawHUD()
{
    ++DrawCount;
    // -1 marks a draw without a canvas, which differs from the 0 of a HUD that has not drawn yet.
    CanvasWidth = Canvas ? Canvas->SizeX : -1;
}

ATestGameMode::ATestGameMode()
{
    DefaultPawnClass = ATestPawn::StaticClass();
    PlayerControllerClass = ATestPlayerController::StaticClass();
    HUDClass = ATestHUD::StaticClass();
}

void ATestGameMode::InitGame(const FString& MapName, const FString& Options, FString& ErrorMessage)
{
    Super::InitGame(MapName, Options, ErrorMessage);
    RecordEvent(this, TEXT("InitGame"));
}

void ATestGameMode::StartPlay()
{
    // Recorded before Super, because that call starts play for the actors in the world and their
    // BeginPlay lines should follow this one.
    RecordEvent(this, TEXT("StartPlay"));
    Super::StartPlay();
}

// Static, so the counts carry on from one game instance to the next, and a test has to reset them
// or compare differences.
bool UTestGatedSubsystem::bAllowCreation = false;
int32 UTestGatedSubsystem::NumInitialized = 0;
int32 UTestGatedSubsystem::NumDeinitialized = 0;

// The engine asks this on the class default object before an instance exists, so the answer has to
// come from a static flag.
bool UTestGatedSubsystem::ShouldCreateSubsystem(UObject* Outer) const
{
    return bAllowCreation;
}

void UTestGatedSubsystem::Initialize(FSubsystemCollectionBase& Collection)
{
    ++NumInitialized;
}

void UTestGatedSubsystem::Deinitialize()
{
    ++NumDeinitialized;
}
