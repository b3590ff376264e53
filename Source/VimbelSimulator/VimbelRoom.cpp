/*
 * Builds a night room out of scaled cubes, lights it and sways its curtains. The constructor lays
 * out the boxes through AddBox, which records each box and its material kind in two parallel
 * arrays, then adds the exit marker, lights, fog and post-process settings. ApplyMaterials walks
 * those arrays to dress the boxes and ApplyExposureBias settles the exposure; both run from
 * OnConstruction and again from BeginPlay, where the sky light is captured after them. From then
 * on Tick turns the curtains by an accumulated clock.
 */
#include "VimbelRoom.h"

#include "Components/DirectionalLightComponent.h"
#include "Components/ExponentialHeightFogComponent.h"
#include "Components/PointLightComponent.h"
#include "Components/PostProcessComponent.h"
#include "Components/SceneComponent.h"
#include "Components/SkyLightComponent.h"
#include "Components/SphereComponent.h"
#include "Components/StaticMeshComponent.h"
#include "Engine/CollisionProfile.h"
#include "Engine/StaticMesh.h"
#include "HAL/IConsoleManager.h"
#include "Materials/MaterialInstanceDynamic.h"
#include "Materials/MaterialInterface.h"
#include "Misc/CommandLine.h"
#include "Misc/Parse.h"
#include "UObject/ConstructorHelpers.h"

namespace VimbelRoom
{
    // The middle of the window opening (x -50..50, z 120..240), 10 uu in front of the wall's inner
    // face at y 280. Moving the opening in the constructor means moving this too.
    const FVector WindowExitLocation(0.0, 270.0, 180.0);
    const FVector ForearmTarget(48.0, -55.0, 94.0);
} // namespace VimbelRoom

static TAutoConsoleVariable<float>
    CVarVimbelExposureBias(TEXT("vimbel.ExposureBias"), -100.f,
                           TEXT("Override the room's manual exposure compensation (EV). -100 = use the actor default."),
                           ECVF_Default);

namespace
{
    const TCHAR* const CubePath = TEXT("/Engine/BasicShapes/Cube.Cube");
    const TCHAR* const BaseMaterialPath = TEXT("/Engine/BasicShapes/BasicShapeMaterial.BasicShapeMaterial");
    const TCHAR* const EmissiveMaterialPath = TEXT("/Engine/EngineMaterials/EmissiveMeshMaterial.EmissiveMeshMaterial");
    const TCHAR* const NightSkyPath = TEXT("/Game/Art/Surfaces/MI_SkyNight.MI_SkyNight");
    const TCHAR* const SurfacePathFormat = TEXT("/Game/Art/Surfaces/MI_%s.MI_%s");
    const TCHAR* const CommandLineExposureKey = TEXT("VimbelExposureBias=");

    // The console variable overrides only above this; its default -100 means "not set".
    constexpr float ExposureOverrideFloor = -99.f;

    // The exit marker spans the whole win radius, so it shows where the mosquito counts as out.
    constexpr float WindowExitRadius = 50.f;

    // Moonlight falls in through the window, down and towards the bed.
    const FVector MoonDirection(-0.35, -0.8, -0.55);
    constexpr float MoonIntensity = 7.f;
    const FLinearColor MoonColor(0.55f, 0.65f, 1.0f, 1.0f);
    // More than the room's inner diagonal of about 855 uu (600 x 530 x 300), so shadows hold
    // across the whole room from any viewpoint inside it.
    constexpr float MoonShadowDistance = 1500.f;

    constexpr float SkyIntensity = 0.25f;
    const FLinearColor SkyColor(0.6f, 0.7f, 1.0f, 1.0f);

    // Just under the ceiling, whose lower face is at z 300. The farthest corner is about 493 uu
    // away, well inside FillRadius.
    const FVector FillLocation(0.0, 15.0, 288.0);
    constexpr float FillCandelas = 5.f;
    const FLinearColor FillColor(0.38f, 0.52f, 1.0f, 1.0f);
    constexpr float FillRadius = 900.f;

    // Between the front wall's outer face at y 290 and the backdrop. With a radius of 400 its
    // light ends at y -95 and does not reach the back wall.
    const FVector WindowGlowLocation(0.0, 305.0, 200.0);
    constexpr float WindowGlowCandelas = 12.f;
    const FLinearColor WindowGlowColor(0.6f, 0.72f, 1.0f, 1.0f);
    constexpr float WindowGlowRadius = 400.f;

    constexpr float FogDensity = 0.004f;
    constexpr float FogHeightFalloff = 0.3f;
    const FLinearColor FogInscatteringColor(0.05f, 0.07f, 0.12f, 1.0f);
    // Keeps the haze off the mosquito's own close-up view.
    constexpr float FogStartDistance = 60.f;

    constexpr float PostProcessPriority = 1.f;
    constexpr float VignetteIntensity = 0.45f;
    constexpr float BloomIntensity = 0.35f;
    const FVector4 ColorSaturation(0.9, 0.9, 0.9, 1.0);
    constexpr float MotionBlurAmount = 0.f;

    // Curtain sway: roll = amplitude * sin(rate * clock + phase), in degrees; the rates
    // differ so that the two curtains never swing together.
    constexpr float CurtainLAmplitude = 1.3f;
    // One full swing takes 2 * pi / 0.55, about 11.4 s, against about 13.4 s for the right
    // curtain.
    constexpr float CurtainLRate = 0.55f;
    constexpr float CurtainRAmplitude = -1.1f;
    constexpr float CurtainRRate = 0.47f;
    // Starts the curtains apart: at clock 0 the left hangs straight while the right is already at
    // -1.1 * sin(1.1), about -0.98 degrees.
    constexpr float CurtainRPhase = 1.1f;

    const FName TintParameter(TEXT("Tint"));
    const FName ColorParameter(TEXT("Color"));
    const FName EmissiveColorParameter(TEXT("EmissiveColor"));

    // What each material slot receives: a tinted surface instance when SurfaceName is
    // set and the instance loads, else a plain instance of an engine material in
    // FallbackColor.
    struct FSlotLook
    {
        // Fills both places in SurfacePathFormat: "Wall" becomes
        // /Game/Art/Surfaces/MI_Wall.MI_Wall. Null goes straight to the fallback.
        const TCHAR* SurfaceName;
        FLinearColor Tint;
        FLinearColor FallbackColor;
    };

    using EMat = AVimbelRoom::EMat;

    // The table is indexed by the enumerator's value, so its rows must stand in the order in which
    // EMat declares them.
    const FSlotLook& LookOf(EMat Mat)
    {
        static const FSlotLook Looks[] = {
            /* Wall */ {TEXT("Wall"), FLinearColor(0.5f, 0.56f, 0.64f), FLinearColor(0.16f, 0.21f, 0.25f)},
            /* Floor */ {TEXT("Floor"), FLinearColor(0.85f, 0.78f, 0.72f), FLinearColor(0.3f, 0.22f, 0.19f)},
            /* Ceiling */ {TEXT("Wall"), FLinearColor(0.58f, 0.6f, 0.64f), FLinearColor(0.22f, 0.25f, 0.28f)},
            /* Trim */ {nullptr, FLinearColor::White, FLinearColor(0.72f, 0.74f, 0.73f)},
            /* Rug */ {TEXT("Fabric"), FLinearColor(0.55f, 0.5f, 0.46f), FLinearColor(0.42f, 0.4f, 0.38f)},
            /* Fabric */ {TEXT("Fabric"), FLinearColor(0.22f, 0.36f, 0.42f), FLinearColor(0.14f, 0.25f, 0.29f)},
            /* NightSky */ {nullptr, FLinearColor::White, FLinearColor(0.05f, 0.09f, 0.22f)},
            // Above 1 so that the moon and the town lights bloom.
            /* MoonDisc */ {nullptr, FLinearColor::White, FLinearColor(2.6f, 2.8f, 3.2f)},
            /* Bokeh */ {nullptr, FLinearColor::White, FLinearColor(2.4f, 1.5f, 0.55f)},
        };
        // Guards the row count only, and relies on Bokeh being the last enumerator. Two swapped
        // rows would still compile, and a new kind belongs before Bokeh or needs this line
        // changed.
        static_assert(sizeof(Looks) / sizeof(Looks[0]) == static_cast<size_t>(EMat::Bokeh) + 1);
        return Looks[static_cast<uint8>(Mat)];
    }

    // The things seen through the window, which prefer the emissive parent so that they shine by
    // themselves instead of depending on the room's lights.
    bool IsBackdrop(EMat Mat)
    {
        return Mat == EMat::NightSky || Mat == EMat::MoonDisc || Mat == EMat::Bokeh;
    }
} // namespace

// Default subobjects can be created only in a constructor, so the whole layout is fixed here and
// just the materials and exposure are left for later. Sizes are in uu, and the inner faces of the
// shell bound x -300..300, y -250..280 and z 0..300.
AVimbelRoom::AVimbelRoom()
{
    PrimaryActorTick.bCanEverTick = true;

    Root = CreateDefaultSubobject<USceneComponent>(TEXT("Root"));
    // The boxes are static, and a static component cannot be attached to a movable parent. Movable
    // children such as the lights may hang from a static root.
    Root->SetMobility(EComponentMobility::Static);
    RootComponent = Root;

    static ConstructorHelpers::FObjectFinder<UStaticMesh> CubeFinder(CubePath);
    static ConstructorHelpers::FObjectFinder<UMaterialInterface> BaseMaterialFinder(BaseMaterialPath);
    static ConstructorHelpers::FObjectFinder<UMaterialInterface> EmissiveMaterialFinder(EmissiveMaterialPath);
    // Must be set before the first AddBox call, which reads it.
    CubeMesh = CubeFinder.Object;
    BaseMaterial = BaseMaterialFinder.Object;
    EmissiveMaterial = EmissiveMaterialFinder.Object;

    // Boxes are given by centre and full size: a centre at z -5 with a height of 10 puts the
    // floor's top at z 0.
    AddBox(TEXT("Floor"), EMat::Floor, FVector(0, 15, -5), FVector(620, 550, 10));
    AddBox(TEXT("Ceiling"), EMat::Ceiling, FVector(0, 15, 305), FVector(620, 550, 10));
    AddBox(TEXT("WallBack"), EMat::Wall, FVector(0, -255, 150), FVector(620, 10, 300));
    AddBox(TEXT("WallLeft"), EMat::Wall, FVector(-305, 15, 150), FVector(10, 550, 300));
    AddBox(TEXT("WallRight"), EMat::Wall, FVector(305, 15, 150), FVector(10, 550, 300));
    // The front wall is four pieces around the window opening x -50..50, z 120..240.
    AddBox(TEXT("WallFrontLeft"), EMat::Wall, FVector(-175, 285, 150), FVector(250, 10, 300));
    AddBox(TEXT("WallFrontRight"), EMat::Wall, FVector(175, 285, 150), FVector(250, 10, 300));
    AddBox(TEXT("WallFrontSill"), EMat::Wall, FVector(0, 285, 60), FVector(100, 10, 120));
    AddBox(TEXT("WallFrontLintel"), EMat::Wall, FVector(0, 285, 270), FVector(100, 10, 60));
    // The trim spans y 274..282, so it stands 6 uu out of the wall and sinks 2 uu into it, leaving
    // no gap or coplanar faces.
    AddBox(TEXT("FrameL"), EMat::Trim, FVector(-53, 278, 180), FVector(6, 8, 132));
    AddBox(TEXT("FrameR"), EMat::Trim, FVector(53, 278, 180), FVector(6, 8, 132));
    AddBox(TEXT("FrameTop"), EMat::Trim, FVector(0, 278, 243), FVector(100, 8, 6));
    AddBox(TEXT("FrameBottom"), EMat::Trim, FVector(0, 278, 117), FVector(100, 8, 6));
    AddBox(TEXT("SillBoard"), EMat::Trim, FVector(0, 268, 118), FVector(120, 28, 4));
    // Each curtain starts at x 60 on its side, clear of the frame, which ends at 56. The pointers
    // are kept because Tick turns them.
    CurtainL = AddBox(TEXT("CurtainL"), EMat::Fabric, FVector(-74, 266, 170), FVector(28, 8, 235));
    CurtainR = AddBox(TEXT("CurtainR"), EMat::Fabric, FVector(74, 266, 170), FVector(28, 8, 235));
    // The engine refuses to move a static component in play, and the curtains sway.
    CurtainL->SetMobility(EComponentMobility::Movable);
    CurtainR->SetMobility(EComponentMobility::Movable);
    // Wider and taller than the opening, so that slanting views through the window still meet sky.
    // The moon and the lights sit 4 uu nearer the room, in front of the plane.
    SkyPlane = AddBox(TEXT("SkyPlane"), EMat::NightSky, FVector(0, 320, 180), FVector(220, 2, 240));
    AddBox(TEXT("MoonDisc"), EMat::MoonDisc, FVector(-22.5, 316, 218), FVector(16, 1, 16));
    AddBox(TEXT("Bokeh1"), EMat::Bokeh, FVector(27.5, 316, 142), FVector(5, 1, 5));
    AddBox(TEXT("Bokeh2"), EMat::Bokeh, FVector(10, 316, 135), FVector(4, 1, 4));
    AddBox(TEXT("Bokeh3"), EMat::Bokeh, FVector(-7.5, 316, 146), FVector(3.5, 1, 3.5));
    AddBox(TEXT("Bokeh4"), EMat::Bokeh, FVector(-30, 316, 132), FVector(4.5, 1, 4.5));
    // A backdrop only: it must neither stop the mosquito nor shade the room.
    SkyPlane->SetCollisionEnabled(ECollisionEnabled::NoCollision);
    SkyPlane->SetCastShadow(false);
    AddBox(TEXT("Rug"), EMat::Rug, FVector(0, 170, 0.6), FVector(240, 110, 1.2));
    AddBox(TEXT("PictureFrame"), EMat::Trim, FVector(130, -248, 190), FVector(70, 4, 90));
    // Lies directly on the frame's front face at y -246 and leaves a border of 6 uu on each side.
    AddBox(TEXT("PictureCanvas"), EMat::Fabric, FVector(130, -245.5, 190), FVector(58, 1, 78));

    WindowExit = CreateDefaultSubobject<USphereComponent>(TEXT("WindowExit"));
    WindowExit->SetupAttachment(Root);
    WindowExit->SetRelativeLocation(VimbelRoom::WindowExitLocation);
    WindowExit->InitSphereRadius(WindowExitRadius);
    // Marks the goal and blocks nothing; the win is the pawn's own distance test.
    WindowExit->SetCollisionEnabled(ECollisionEnabled::QueryOnly);
    WindowExit->SetCollisionResponseToAllChannels(ECR_Ignore);
    WindowExit->SetCollisionResponseToChannel(ECC_Pawn, ECR_Overlap);
    WindowExit->SetHiddenInGame(true);

    Moon = CreateDefaultSubobject<UDirectionalLightComponent>(TEXT("Moon"));
    Moon->SetupAttachment(Root);
    // The root has no transform yet, so this is the rotation relative to the room.
    Moon->SetWorldRotation(MoonDirection.GetSafeNormal().Rotation());
    Moon->SetMobility(EComponentMobility::Movable);
    Moon->SetIntensity(MoonIntensity);
    Moon->SetLightColor(MoonColor, true);
    Moon->SetCastShadows(true);
    Moon->SetDynamicShadowDistanceMovableLight(MoonShadowDistance);
    Moon->bAtmosphereSunLight = false;

    Sky = CreateDefaultSubobject<USkyLightComponent>(TEXT("Sky"));
    Sky->SetupAttachment(Root);
    Sky->SetMobility(EComponentMobility::Movable);
    Sky->SetIntensity(SkyIntensity);
    Sky->SetLightColor(SkyColor);
    // There is no continuous capture, so BeginPlay has to request one.
    Sky->bRealTimeCapture = false;
    Sky->bLowerHemisphereIsBlack = true;

    Fill = CreateDefaultSubobject<UPointLightComponent>(TEXT("Fill"));
    Fill->SetupAttachment(Root);
    Fill->SetRelativeLocation(FillLocation);
    Fill->SetMobility(EComponentMobility::Movable);
    Fill->SetIntensityUnits(ELightUnits::Candelas);
    Fill->SetIntensity(FillCandelas);
    Fill->SetLightColor(FillColor, true);
    Fill->SetAttenuationRadius(FillRadius);
    // Without shadows this light also passes through boxes, so it lifts the dark evenly and costs
    // no shadow rendering.
    Fill->SetCastShadows(false);

    WindowGlow = CreateDefaultSubobject<UPointLightComponent>(TEXT("WindowGlow"));
    WindowGlow->SetupAttachment(Root);
    WindowGlow->SetRelativeLocation(WindowGlowLocation);
    WindowGlow->SetMobility(EComponentMobility::Movable);
    WindowGlow->SetIntensityUnits(ELightUnits::Candelas);
    WindowGlow->SetIntensity(WindowGlowCandelas);
    WindowGlow->SetLightColor(WindowGlowColor, true);
    WindowGlow->SetAttenuationRadius(WindowGlowRadius);
    WindowGlow->SetCastShadows(false);

    Fog = CreateDefaultSubobject<UExponentialHeightFogComponent>(TEXT("Fog"));
    Fog->SetupAttachment(Root);
    Fog->SetFogDensity(FogDensity);
    Fog->SetFogHeightFalloff(FogHeightFalloff);
    Fog->SetFogInscatteringColor(FogInscatteringColor);
    Fog->SetStartDistance(FogStartDistance);

    PostProcess = CreateDefaultSubobject<UPostProcessComponent>(TEXT("PostProcess"));
    PostProcess->SetupAttachment(Root);
    // Applies the settings wherever the camera is; the parent is a plain scene component with no
    // volume to bound them.
    PostProcess->bUnbound = true;
    PostProcess->Priority = PostProcessPriority;
    // The engine uses a setting only when its bOverride flag is set, so value and flag go in
    // pairs. This holds for zero as well: motion blur is off because its flag is set.
    FPostProcessSettings& Settings = PostProcess->Settings;
    // Manual exposure: the dark room must not be brightened by eye adaptation.
    Settings.bOverride_AutoExposureMethod = true;
    Settings.AutoExposureMethod = AEM_Manual;
    Settings.bOverride_AutoExposureBias = true;
    // A starting value; ApplyExposureBias writes the final one.
    Settings.AutoExposureBias = ExposureBias;
    Settings.bOverride_VignetteIntensity = true;
    Settings.VignetteIntensity = VignetteIntensity;
    Settings.bOverride_BloomIntensity = true;
    Settings.BloomIntensity = BloomIntensity;
    Settings.bOverride_ColorSaturation = true;
    Settings.ColorSaturation = ColorSaturation;
    Settings.bOverride_MotionBlurAmount = true;
    Settings.MotionBlurAmount = MotionBlurAmount;
}

// Usable only during construction, since it creates a default subobject, and Name must be unique
// within the actor. The box comes out static and blocking; callers that need something else change
// the returned component afterwards.
UStaticMeshComponent* AVimbelRoom::AddBox(const TCHAR* Name, EMat Mat, const FVector& Center, const FVector& Size)
{
    UStaticMeshComponent* Box = CreateDefaultSubobject<UStaticMeshComponent>(Name);
    Box->SetupAttachment(Root);
    // Without the mesh the box draws nothing but is still recorded, so the arrays stay in step.
    if (CubeMesh)
    {
        Box->SetStaticMesh(CubeMesh);
    }
    // The basic cube is 100 uu on each side with its pivot at the centre.
    Box->SetRelativeLocation(Center);
    // The floor's size of (620, 550, 10) becomes a scale of (6.2, 5.5, 0.1).
    Box->SetRelativeScale3D(Size * 0.01);
    Box->SetMobility(EComponentMobility::Static);
    Box->SetCollisionProfileName(UCollisionProfile::BlockAll_ProfileName, true);
    Box->SetCanEverAffectNavigation(false);
    Box->bReceivesDecals = false;
    // Boxes and BoxMats are matched by index in ApplyMaterials, so they must always grow together.
    Boxes.Add(Box);
    BoxMats.Add(Mat);
    return Box;
}

// Tries the looks for each box in order: the tinted surface, the night sky material, hiding what
// that sky already shows, and last a plain coloured instance. It can run repeatedly, since it
// replaces the materials set before. Without the base material the boxes keep what their mesh
// brings.
void AVimbelRoom::ApplyMaterials()
{
    if (!BaseMaterial)
    {
        return;
    }
    // Holds just the instances made by this call. Boxes that take the shared sky or are hidden add
    // none, so its indices do not match those of Boxes.
    Mids.Reset();
    const int32 Count = FMath::Min(Boxes.Num(), BoxMats.Num());
    for (int32 Index = 0; Index < Count; ++Index)
    {
        UStaticMeshComponent* Box = Boxes[Index];
        if (!Box)
        {
            continue;
        }
        const EMat Mat = BoxMats[Index];
        const FSlotLook& Look = LookOf(Mat);

        UMaterialInstanceDynamic* Mid = nullptr;
        if (Look.SurfaceName)
        {
            const FString Path = FString::Printf(SurfacePathFormat, Look.SurfaceName, Look.SurfaceName);
            UMaterialInterface* Surface =
                Cast<UMaterialInterface>(StaticLoadObject(UMaterialInterface::StaticClass(), nullptr, *Path));
            // If the load fails, Mid stays null and the box drops to the fallback colour below.
            if (Surface)
            {
                Mid = UMaterialInstanceDynamic::Create(Surface, this);
                if (Mid)
                {
                    Mid->SetVectorParameterValue(TintParameter, Look.Tint);
                }
            }
        }

        if (!Mid)
        {
            // Looked up once per process; rooted because only this static holds it.
            static UMaterialInterface* const NightSky = []
            {
                UMaterialInterface* Loaded = Cast<UMaterialInterface>(
                    StaticLoadObject(UMaterialInterface::StaticClass(), nullptr, NightSkyPath));
                // A failure is remembered too: the static then stays null for the rest of the
                // process and the backdrop keeps its emissive colours.
                if (Loaded)
                {
                    Loaded->AddToRoot();
                }
                return Loaded;
            }();
            if (NightSky && Mat == EMat::NightSky)
            {
                // The material is used as it is, without an instance, so the table's colours for
                // NightSky have no effect here.
                Box->SetMaterial(0, NightSky);
                continue;
            }
            // The night sky paints its own moon and town lights.
            if (NightSky && (Mat == EMat::MoonDisc || Mat == EMat::Bokeh))
            {
                Box->SetVisibility(false);
                Box->SetHiddenInGame(true);
                continue;
            }
            // Without the emissive material even the backdrop takes the base one, which is certain
            // to exist after the check at the top.
            UMaterialInterface* Parent =
                IsBackdrop(Mat) && EmissiveMaterial ? EmissiveMaterial.Get() : BaseMaterial.Get();
            Mid = UMaterialInstanceDynamic::Create(Parent, this);
            if (!Mid)
            {
                continue;
            }
            // Set both: the basic shape material reads "Color", the emissive one "EmissiveColor".
            Mid->SetVectorParameterValue(ColorParameter, Look.FallbackColor);
            Mid->SetVectorParameterValue(EmissiveColorParameter, Look.FallbackColor);
        }

        Box->SetMaterial(0, Mid);
        Mids.Add(Mid);
    }
}

// Later sources win: the actor's ExposureBias, then the console variable, then the command line.
// With the variable at -2 and VimbelExposureBias=1 given, the result is 1. Tick does not call
// this, so a console change takes effect at the next call.
void AVimbelRoom::ApplyExposureBias()
{
    float Bias = ExposureBias;
    const float Override = CVarVimbelExposureBias.GetValueOnGameThread();
    if (Override > ExposureOverrideFloor)
    {
        Bias = Override;
    }
    // Leaves Bias untouched when the key is absent.
    FParse::Value(FCommandLine::Get(), CommandLineExposureKey, Bias);
    if (PostProcess)
    {
        PostProcess->Settings.bOverride_AutoExposureBias = true;
        PostProcess->Settings.AutoExposureBias = Bias;
    }
}

void AVimbelRoom::OnConstruction(const FTransform& Transform)
{
    Super::OnConstruction(Transform);
    ApplyMaterials();
    ApplyExposureBias();
}

void AVimbelRoom::BeginPlay()
{
    Super::BeginPlay();
    // Repeated so that play does not depend on OnConstruction having just run, and placed before
    // the capture so that it sees the final materials.
    ApplyMaterials();
    ApplyExposureBias();
    if (Sky)
    {
        Sky->RecaptureSky();
    }
}

void AVimbelRoom::Tick(float DeltaSeconds)
{
    Super::Tick(DeltaSeconds);
    ClockTime += DeltaSeconds;
    if (CurtainL)
    {
        // The third argument is roll, a turn about X, so the curtain tilts into and out of the
        // room. It pivots at the box's centre, so top and bottom move opposite ways: at the peak
        // of 1.3 degrees, first reached after about 2.9 s, each end of the 235 uu cloth shifts by
        // about 2.7 uu.
        CurtainL->SetRelativeRotation(FRotator(0.0, 0.0, CurtainLAmplitude * FMath::Sin(CurtainLRate * ClockTime)));
    }
    if (CurtainR)
    {
        CurtainR->SetRelativeRotation(
            FRotator(0.0, 0.0, CurtainRAmplitude * FMath::Sin(CurtainRRate * ClockTime + CurtainRPhase)));
    }
}

// A world position that follows the actor's transform. The fallback applies that transform to the
// same constant the marker was placed with, so both ways agree as long as the marker is not moved
// by itself.
FVector AVimbelRoom::GetWindowExitLocation() const
{
    if (WindowExit)
    {
        return WindowExit->GetComponentLocation();
    }
    return GetActorTransform().TransformPosition(VimbelRoom::WindowExitLocation);
}
