/*
 * Furnishes the bed area from basic shapes, lays a skeletal body on the mattress and makes it
 * strike at the player's mosquito. The constructor fills two parallel lists, parts and material
 * slots, from which the materials are made. BeginPlay poses the body first and then captures that
 * pose as rest; breathing and aiming later rotate from the captured values. A tick writes the
 * breathing, moves the landing point to match, then runs the Idle, Warning, Swat cycle against a
 * target fixed when the warning starts. Without a body the arm stays still, but the cycle's timers
 * and hits go on.
 */
#include "VimbelSleeper.h"

#include "Components/PointLightComponent.h"
#include "Components/PoseableMeshComponent.h"
#include "Components/SceneComponent.h"
#include "Components/StaticMeshComponent.h"
#include "Engine/CollisionProfile.h"
#include "Engine/SkeletalMesh.h"
#include "Engine/StaticMesh.h"
#include "Kismet/GameplayStatics.h"
#include "Materials/MaterialInstanceDynamic.h"
#include "Materials/MaterialInterface.h"
#include "UObject/ConstructorHelpers.h"
#include "VimbelMosquitoPawn.h"
#include "VimbelRoom.h"

namespace
{
    using EMat = AVimbelSleeper::EMat;
    using EPrim = AVimbelSleeper::EPrim;

    const TCHAR* const CubePath = TEXT("/Engine/BasicShapes/Cube.Cube");
    const TCHAR* const SpherePath = TEXT("/Engine/BasicShapes/Sphere.Sphere");
    const TCHAR* const CylinderPath = TEXT("/Engine/BasicShapes/Cylinder.Cylinder");
    const TCHAR* const BaseMaterialPath = TEXT("/Engine/BasicShapes/BasicShapeMaterial.BasicShapeMaterial");
    const TCHAR* const SleeperMeshPath = TEXT("/Game/Characters/Human/SK_Sleeper.SK_Sleeper");
    // The surface name goes in twice, as package and as object: Oak gives
    // /Game/Art/Surfaces/MI_Oak.MI_Oak.
    const TCHAR* const SurfacePathFormat = TEXT("/Game/Art/Surfaces/MI_%s.MI_%s");

    // Names are made once: a per-frame FName would look the table up every tick.
    const FName Spine01(TEXT("spine_01"));
    const FName Spine02(TEXT("spine_02"));
    const FName Head(TEXT("head"));
    const FName UpperArmL(TEXT("upperarm_l"));
    const FName UpperArmR(TEXT("upperarm_r"));
    const FName LowerArmL(TEXT("lowerarm_l"));
    const FName LowerArmR(TEXT("lowerarm_r"));
    const FName HandL(TEXT("hand_l"));
    const FName HandR(TEXT("hand_r"));
    // Must match the name given to the blanket's AddPart call, because FindBlanket looks the part
    // up by it.
    const FName BlanketName(TEXT("Blanket"));
    const FName TintParameter(TEXT("Tint"));
    const FName ColorParameter(TEXT("Color"));

    // The body lies on its back: mesh +X stays +X, mesh +Y points up, mesh +Z towards the headboard.
    const FVector BodyLocation(-14.0, 22.0, 86.0);
    // World directions of the mesh's Y and Z axes. The remaining axis follows as their cross
    // product: (0,0,1) x (0,-1,0) = (1,0,0).
    const FVector BodyRotY(0.0, 0.0, 1.0);
    const FVector BodyRotZ(0.0, -1.0, 0.0);

    // Where the right hand rests when there is no body to ask.
    const FVector RestingHandLocation(-53.0, -70.0, 102.0);
    // Inside the upper half of the lamp shade.
    const FVector LampLightLocation(163.0, -148.0, 136.0);
    constexpr float LampCandelas = 40.f;
    const FLinearColor LampColor(1.0f, 0.72f, 0.45f);
    constexpr float LampRadius = 420.f;
    constexpr float LampSourceRadius = 8.f;

    // Component Y is the world's vertical once the body lies; X runs across it, Z along it.
    const FVector BoneX(1.0, 0.0, 0.0);
    const FVector BoneY(0.0, 1.0, 0.0);
    const FVector BoneZ(0.0, 0.0, 1.0);

    // Arm search: the swing about the vertical through the shoulder that puts the hand
    // far towards the foot end, 30 uu beside the body's centre line and 98 uu high.
    constexpr int32 ArmSamples = 21;
    // Twenty-one samples of 5 degrees run from -50 to +50, so sample 10 is the unturned arm.
    constexpr float ArmFirstAngle = -50.f;
    constexpr float ArmAngleStep = 5.f;
    // Lies far below any score a hand near the room can get, so the first sample always replaces
    // it.
    constexpr float ArmNoScore = -1e9f;
    constexpr double ArmReachWeight = 0.5;
    constexpr double ArmSideOffset = 30.0;
    constexpr float ArmHeightWeight = 0.3f;
    constexpr double ArmHandHeight = 98.0;

    // Finger turn: tried both ways at the index knuckle, then applied at the first two joints.
    constexpr float FingerTurn = 22.f;
    constexpr double FingerHeightCap = 1e9;
    const TCHAR* const Fingers[] = {TEXT("index"), TEXT("middle"), TEXT("ring"), TEXT("pinky")};
    const TCHAR* const Sides[] = {TEXT("l"), TEXT("r")};
    constexpr float HeadTurn = 14.f;

    // Landing point: 55 % of the way from the elbow to the wrist, a little above the skin.
    constexpr double ForearmFraction = 0.55;
    const FVector ForearmLift(0.0, 0.0, 5.0);

    // Breathing and head motion; amplitudes in degrees.
    constexpr float BreathRate = 1.5f;
    // The breathing rate is in radians per second, so one breath takes 2 pi / 1.5, about 4.2 s.
    // The lag is a phase in radians: 0.8 puts the lower spine and the blanket about 0.53 s behind
    // the upper spine.
    constexpr float Spine02Amplitude = 1.6f;
    constexpr float Spine01Amplitude = 1.1f;
    constexpr float Spine01Lag = 0.8f;
    constexpr float BlanketSwell = 0.06f;
    constexpr float HeadYawAmplitude = 3.f;
    constexpr float HeadYawRate = 0.12f;
    constexpr float HeadRollAmplitude = 1.5f;
    constexpr float HeadRollRate = 0.09f;
    // Shifts the roll to another stretch of the noise, so that it does not follow the yaw. The
    // shift is a whole number, where this noise is zero, so both head motions start from rest at
    // time 0.
    constexpr float HeadRollSeed = 37.f;

    // Defence.
    constexpr float WarningAlert = 0.67f;
    constexpr float WarningSeconds = 1.75f;
    constexpr float TremorAmplitude = 0.05f;
    constexpr float TremorFrequency = 28.f;
    constexpr float TremorUntilProgress = 0.45f;
    const FVector RaisedHandOffset(0.0, 0.0, 54.0);
    constexpr double StrikeHandHeight = 3.5;
    // The swat timer counts down from here, so the limits below read backwards: rubbing starts
    // 0.24 s after the strike and the second hit test 0.30 s after it.
    constexpr float SwatSeconds = 0.6f;
    constexpr float StrikeKillRadius = 52.f;
    constexpr float RubStartsBelow = 0.36f;
    constexpr double RubAmplitudeX = 5.0;
    constexpr double RubAmplitudeY = 4.0;
    constexpr float RubRate = 9.f;
    constexpr float LateHitBelow = 0.3f;
    constexpr double LateKillRadius = 26.0;
    constexpr float AlertAfterSwat = 0.12f;
    constexpr float ElbowBend = -42.f;
    // A shoulder-to-hand or shoulder-to-target line shorter than this gives no direction.
    constexpr double AimMinDirection = 1e-4;

    // What each slot gets: a tinted surface instance when SurfaceName is set and loads.
    struct FSurfaceLook
    {
        // Null means that the slot has no surface and takes its fallback colour; Tint is then not
        // used.
        const TCHAR* SurfaceName;
        FLinearColor Tint;
    };

    // Indexes the table by the slot's value, so its rows have to stay in the order of the enum.
    // The reference points into a static table and stays valid after the call.
    const FSurfaceLook& SurfaceOf(EMat Mat)
    {
        static const FSurfaceLook Looks[] = {
            /* Peach */ {nullptr, FLinearColor::White},
            /* BlueGrey */ {nullptr, FLinearColor::White},
            /* Fabric */ {TEXT("Fabric"), FLinearColor(0.20f, 0.36f, 0.44f)},
            /* Oak */ {TEXT("Oak"), FLinearColor(0.90f, 0.80f, 0.70f)},
            /* DarkWood */ {TEXT("DarkWood"), FLinearColor(0.75f, 0.70f, 0.66f)},
            /* Charcoal */ {nullptr, FLinearColor::White},
            /* Cream */ {nullptr, FLinearColor::White},
            /* Metal */ {nullptr, FLinearColor::White},
            // Linen has no surface of its own; the wall's takes its tint.
            /* Linen */ {TEXT("Wall"), FLinearColor(0.92f, 0.90f, 0.86f)},
        };
        // The table is measured against Linen, which therefore has to stay the last slot: a slot
        // added behind it would pass this check and index beyond the table.
        static_assert(sizeof(Looks) / sizeof(Looks[0]) == static_cast<size_t>(EMat::Linen) + 1);
        return Looks[static_cast<uint8>(Mat)];
    }

    // Plain colours for slots 0..6; the slots after them share the last grey.
    FLinearColor FallbackColorOf(EMat Mat)
    {
        static const FLinearColor Colors[] = {
            /* Peach */ FLinearColor(0.62f, 0.40f, 0.30f),
            /* BlueGrey */ FLinearColor(0.28f, 0.36f, 0.40f),
            /* Fabric */ FLinearColor(0.20f, 0.33f, 0.40f),
            /* Oak */ FLinearColor(0.36f, 0.24f, 0.17f),
            /* DarkWood */ FLinearColor(0.20f, 0.15f, 0.12f),
            /* Charcoal */ FLinearColor(0.12f, 0.09f, 0.08f),
            /* Cream */ FLinearColor(0.95f, 0.78f, 0.52f),
        };
        // The table has seven entries, so index 6 (Cream) still reads its own colour while 7
        // (Metal) and 8 (Linen) take the grey.
        const uint8 Index = static_cast<uint8>(Mat);
        return Index < sizeof(Colors) / sizeof(Colors[0]) ? Colors[Index] : FLinearColor(0.55f, 0.57f, 0.58f);
    }

    // The rotation by AngleDeg about a unit axis; a zero axis turns nothing.
    FQuat AxisAngle(const FVector& UnitAxis, float AngleDeg)
    {
        // FQuat needs a unit axis; a zero one would give a quaternion that is not of unit length
        // instead of no turn.
        if (UnitAxis.IsZero())
        {
            return FQuat::Identity;
        }
        return FQuat(UnitAxis, FMath::DegreesToRadians(AngleDeg));
    }

    bool HasBone(const UPoseableMeshComponent& Body, const FName& Bone)
    {
        return Body.GetBoneIndex(Bone) != INDEX_NONE;
    }

    // Reads the stored pose, so it sees every write made before it.
    FQuat CurrentRotation(const UPoseableMeshComponent& Body, const FName& Bone, EBoneSpaces::Type Space)
    {
        return Body.GetBoneTransformByName(Bone, Space).GetRotation();
    }

    // The pose setter takes a rotator, hence the conversion. A component-space or world-space
    // write is stored relative to the parent bone, so child bones follow it, and a parent has to
    // be written before a child that must end at an exact angle.
    void SetRotation(UPoseableMeshComponent& Body, const FName& Bone, const FQuat& Rotation, EBoneSpaces::Type Space)
    {
        Body.SetBoneRotationByName(Bone, Rotation.Rotator(), Space);
    }

    // Tries each sample angle on the real pose, reads back where the hand lands and keeps the
    // angle with the best score. The body has to be in its lying place already, since the score
    // uses world positions. A missing bone leaves the arm as it was.
    void SearchArm(UPoseableMeshComponent& Body, const FName& UpperArm, const FName& Hand, float X0)
    {
        if (!HasBone(Body, UpperArm) || !HasBone(Body, Hand))
        {
            return;
        }
        // Each trial turns this saved rotation rather than the current one, otherwise the angles
        // would add up from sample to sample.
        const FQuat Rest = CurrentRotation(Body, UpperArm, EBoneSpaces::ComponentSpace);
        float BestAngle = 0.f;
        float BestScore = ArmNoScore;
        for (int32 Sample = 0; Sample < ArmSamples; ++Sample)
        {
            const float Angle = ArmFirstAngle + ArmAngleStep * float(Sample);
            SetRotation(Body, UpperArm, AxisAngle(BoneY, Angle) * Rest, EBoneSpaces::ComponentSpace);
            const FVector H = Body.GetBoneLocationByName(Hand, EBoneSpaces::WorldSpace);
            // Reach towards +Y earns points, while distance from the wanted side offset and height
            // costs them. A hand at Y -20, 36 uu beside the centre line and 108 high scores 0.5 *
            // -20 - |36 - 30| - 0.3 * |108 - 98| = -10 - 6 - 3 = -19. The inner Abs lets one
            // formula serve both arms.
            const float Score = float(ArmReachWeight * H.Y - FMath::Abs(FMath::Abs(H.X - X0) - ArmSideOffset) -
                                      ArmHeightWeight * FMath::Abs(H.Z - ArmHandHeight));
            // Strictly greater: among equal scores the first angle stays.
            if (Score > BestScore)
            {
                BestScore = Score;
                BestAngle = Angle;
            }
        }
        // The loop leaves the arm at its last sample, +50 degrees, so the winner has to be written
        // again.
        SetRotation(Body, UpperArm, AxisAngle(BoneY, BestAngle) * Rest, EBoneSpaces::ComponentSpace);
    }

    // Finds which sign of the turn lowers the index fingertip, then gives that sign to the four
    // fingers of this hand. The trial needs both index bones; in the final loop a missing finger
    // bone is merely passed over.
    void TurnFingers(UPoseableMeshComponent& Body, const TCHAR* Side)
    {
        const FName Tip(*FString::Printf(TEXT("index_03_%s"), Side));
        const FName Knuckle(*FString::Printf(TEXT("index_01_%s"), Side));
        if (!HasBone(Body, Tip) || !HasBone(Body, Knuckle))
        {
            return;
        }
        const FQuat K0 = CurrentRotation(Body, Knuckle, EBoneSpaces::ComponentSpace);
        SetRotation(Body, Knuckle, AxisAngle(BoneY, FingerTurn) * K0, EBoneSpaces::ComponentSpace);
        const double HeightA = Body.GetBoneLocationByName(Tip, EBoneSpaces::WorldSpace).Z;
        SetRotation(Body, Knuckle, AxisAngle(BoneY, -FingerTurn) * K0, EBoneSpaces::ComponentSpace);
        const double HeightB = Body.GetBoneLocationByName(Tip, EBoneSpaces::WorldSpace).Z;
        // Undoes the trial. Without this the index knuckle would enter the loop already turned by
        // -22 degrees and end up different from the other fingers.
        SetRotation(Body, Knuckle, K0, EBoneSpaces::ComponentSpace);

        // Turn the way that lowers the fingertip; equal heights turn by +22.
        const float Turn = float(FMath::Min(HeightA, FingerHeightCap)) > float(HeightB) ? -FingerTurn : FingerTurn;
        for (const TCHAR* Finger : Fingers)
        {
            // Knuckle first, then the next joint. The second joint is read after the knuckle has
            // carried it along, so it gains its own 22 degrees on top and stands 44 degrees from
            // where it began, which curls the finger.
            for (int32 Segment = 1; Segment <= 2; ++Segment)
            {
                const FName Bone(*FString::Printf(TEXT("%s_0%d_%s"), Finger, Segment, Side));
                if (HasBone(Body, Bone))
                {
                    const FQuat Current = CurrentRotation(Body, Bone, EBoneSpaces::ComponentSpace);
                    SetRotation(Body, Bone, AxisAngle(BoneY, Turn) * Current, EBoneSpaces::ComponentSpace);
                }
            }
        }
    }
} // namespace

AVimbelSleeper::AVimbelSleeper()
{
    PrimaryActorTick.bCanEverTick = true;

    Root = CreateDefaultSubobject<USceneComponent>(TEXT("Root"));
    RootComponent = Root;

    // Asset finders may run only inside a constructor; being static, they search once and later
    // instances reuse the result. The members have to be set before the first AddPart, which takes
    // its shape from them. An asset that is not found leaves a null pointer, and the code below
    // copes with that.
    static ConstructorHelpers::FObjectFinder<UStaticMesh> CubeFinder(CubePath);
    static ConstructorHelpers::FObjectFinder<UStaticMesh> SphereFinder(SpherePath);
    static ConstructorHelpers::FObjectFinder<UStaticMesh> CylinderFinder(CylinderPath);
    static ConstructorHelpers::FObjectFinder<UMaterialInterface> BaseMaterialFinder(BaseMaterialPath);
    static ConstructorHelpers::FObjectFinder<USkeletalMesh> SleeperMeshFinder(SleeperMeshPath);
    CubeMesh = CubeFinder.Object;
    SphereMesh = SphereFinder.Object;
    CylinderMesh = CylinderFinder.Object;
    BaseMaterial = BaseMaterialFinder.Object;
    SleeperMesh = SleeperMeshFinder.Object;

    // AddPart takes the centre and the full size, so a part standing on the floor has half its
    // height as Z: the bed base, 72 high and centred at 36, spans 0 to 72.
    AddPart(TEXT("BedBase"), EPrim::Cube, EMat::DarkWood, FVector(0, -47.5, 36), FVector(210, 275, 72));
    AddPart(TEXT("Headboard"), EPrim::Cube, EMat::Oak, FVector(0, -192, 95), FVector(214, 12, 58));
    AddPart(TEXT("Mattress"), EPrim::Cube, EMat::Linen, FVector(0, -47.5, 70), FVector(203, 265, 13));
    AddPart(TEXT("Blanket"), EPrim::Cube, EMat::Fabric, FVector(-14, 45, 98), FVector(150, 150, 14));
    AddPart(TEXT("Pillow"), EPrim::Sphere, EMat::Linen, FVector(-14, -152, 79), FVector(100, 64, 22));

    Body = CreateDefaultSubobject<UPoseableMeshComponent>(TEXT("Body"));
    Body->SetupAttachment(Root);
    Body->SetRelativeLocation(BodyLocation);
    Body->SetRelativeRotation(FRotationMatrix::MakeFromYZ(BodyRotY, BodyRotZ).Rotator());
    Body->SetMobility(EComponentMobility::Movable);
    // The body collider below blocks the mosquito in the body's place.
    Body->SetCollisionProfileName(UCollisionProfile::NoCollision_ProfileName, true);
    Body->SetCanEverAffectNavigation(false);
    Body->SetReceivesDecals(false);
    Body->SetCastShadow(true);
    if (SleeperMesh)
    {
        Body->SetSkinnedAssetAndUpdate(SleeperMesh, false);
    }

    BodyCollider =
        AddPart(TEXT("BodyCollider"), EPrim::Cube, EMat::BlueGrey, FVector(-14, -60, 88), FVector(60, 170, 22));
    // Hiding a component leaves its collision on, so the box goes on blocking while the body is
    // what shows.
    BodyCollider->SetVisibility(false);
    BodyCollider->SetHiddenInGame(true);
    BodyCollider->SetCastShadow(false);

    // Stays here while there is no body to put it on.
    LandingPoint = CreateDefaultSubobject<USceneComponent>(TEXT("LandingPoint"));
    LandingPoint->SetupAttachment(Root);
    LandingPoint->SetRelativeLocation(VimbelRoom::ForearmTarget);

    AddPart(TEXT("Nightstand"), EPrim::Cube, EMat::Oak, FVector(161.5, -136, 41.5), FVector(67, 68, 83));
    AddPart(TEXT("Book"), EPrim::Cube, EMat::Linen, FVector(158, -130, 85), FVector(30, 23, 2.5));
    // The stem is centred at 101 and 37 high, so it spans 82.5 to 119.5: it starts just inside the
    // nightstand, whose top is at 83, and ends inside the shade, which begins at 117.5. Moving one
    // of them means moving the others and the lamp light.
    AddPart(TEXT("LampStem"), EPrim::Cylinder, EMat::Metal, FVector(163, -148, 101), FVector(6, 6, 37));
    AddPart(TEXT("LampShade"), EPrim::Cylinder, EMat::Cream, FVector(163, -148, 131), FVector(36, 36, 27));
    AddPart(TEXT("Clock"), EPrim::Cube, EMat::Charcoal, FVector(182, -115, 90), FVector(21, 8, 12));

    LampLight = CreateDefaultSubobject<UPointLightComponent>(TEXT("LampLight"));
    LampLight->SetupAttachment(Root);
    LampLight->SetRelativeLocation(LampLightLocation);
    LampLight->SetMobility(EComponentMobility::Movable);
    LampLight->SetIntensityUnits(ELightUnits::Candelas);
    LampLight->SetIntensity(LampCandelas);
    LampLight->SetLightColor(LampColor, true);
    LampLight->SetAttenuationRadius(LampRadius);
    LampLight->SetSourceRadius(LampSourceRadius);
    LampLight->SetCastShadows(true);

    AddPart(TEXT("Wardrobe"), EPrim::Cube, EMat::DarkWood, FVector(-247.5, -157.5, 105), FVector(75, 155, 210));
    AddPart(TEXT("WardrobeHandleL"), EPrim::Cylinder, EMat::Metal, FVector(-208, -140, 108), FVector(2, 2, 18));
    AddPart(TEXT("WardrobeHandleR"), EPrim::Cylinder, EMat::Metal, FVector(-208, -175, 108), FVector(2, 2, 18));
}

// Creates a default subobject, so it can be called only from the constructor, after Root and the
// shape meshes are set. A missing mesh still yields a component, which keeps its place in the
// lists but has nothing to draw.
UStaticMeshComponent* AVimbelSleeper::AddPart(const TCHAR* Name, EPrim Prim, EMat Mat, const FVector& Location,
                                              const FVector& Size)
{
    UStaticMeshComponent* Part = CreateDefaultSubobject<UStaticMeshComponent>(Name);
    Part->SetupAttachment(Root);
    UStaticMesh* Shape = Prim == EPrim::Cube     ? CubeMesh.Get()
                         : Prim == EPrim::Sphere ? SphereMesh.Get()
                                                 : CylinderMesh.Get();
    if (Shape)
    {
        Part->SetStaticMesh(Shape);
    }
    // The basic shapes are 100 uu across and centred on their origin.
    Part->SetRelativeLocation(Location);
    // A size of (210, 275, 72) becomes a scale of (2.1, 2.75, 0.72).
    Part->SetRelativeScale3D(Size * 0.01);
    Part->SetMobility(EComponentMobility::Movable);
    Part->SetCollisionProfileName(UCollisionProfile::BlockAll_ProfileName, true);
    // The mosquito's camera boom passes through the furniture.
    Part->SetCollisionResponseToChannel(ECC_Camera, ECR_Ignore);
    Part->SetCanEverAffectNavigation(false);
    Part->SetReceivesDecals(false);
    // Both lists grow together: ApplyMaterials pairs a part with its slot by index.
    Parts.Add(Part);
    PartMats.Add(Mat);
    return Part;
}

// Runs on construction and again at BeginPlay, so it has to be repeatable. Each part gets its own
// instance: the tinted surface if that loads, else the basic shape material in a plain colour.
void AVimbelSleeper::ApplyMaterials()
{
    if (!BaseMaterial)
    {
        return;
    }
    // Drops the instances of the previous run, which would otherwise pile up here. Skipped parts
    // add no entry below, so an index into Mids need not match one into Parts.
    Mids.Reset();
    const int32 Count = FMath::Min(Parts.Num(), PartMats.Num());
    for (int32 Index = 0; Index < Count; ++Index)
    {
        UStaticMeshComponent* Part = Parts[Index];
        if (!Part)
        {
            continue;
        }
        const EMat Mat = PartMats[Index];
        const FSurfaceLook& Look = SurfaceOf(Mat);

        UMaterialInstanceDynamic* Mid = nullptr;
        if (Look.SurfaceName)
        {
            const FString Path = FString::Printf(SurfacePathFormat, Look.SurfaceName, Look.SurfaceName);
            if (UMaterialInterface* Surface = LoadObject<UMaterialInterface>(nullptr, *Path))
            {
                Mid = UMaterialInstanceDynamic::Create(Surface, this);
                if (Mid)
                {
                    Mid->SetVectorParameterValue(TintParameter, Look.Tint);
                }
            }
        }
        // Reached with no instance both when the slot names no surface and when its surface failed
        // to load.
        if (!Mid)
        {
            Mid = UMaterialInstanceDynamic::Create(BaseMaterial, this);
            if (!Mid)
            {
                continue;
            }
            Mid->SetVectorParameterValue(ColorParameter, FallbackColorOf(Mat));
        }
        Part->SetMaterial(0, Mid);
        Mids.Add(Mid);
    }
}

void AVimbelSleeper::OnConstruction(const FTransform& Transform)
{
    ApplyMaterials();
}

// One bone stands for the skeleton: a mesh without upperarm_r counts as no body, and the hand and
// landing queries then use their fixed places.
bool AVimbelSleeper::HasBody() const
{
    return Body && Body->GetSkinnedAsset() && Body->GetBoneIndex(UpperArmR) != INDEX_NONE;
}

void AVimbelSleeper::BeginPlay()
{
    Super::BeginPlay();
    ApplyMaterials();
    if (!HasBody())
    {
        return;
    }
    // Has to come before the captures below, which would otherwise record the pose of the asset
    // instead of the resting one.
    ApplyRestPose();

    // Kept in world space, unlike the other rest rotations, so it is right only while the actor
    // keeps the orientation it had here.
    RestUpperArmR = CurrentRotation(*Body, UpperArmR, EBoneSpaces::WorldSpace);
    RestSpine01 = CurrentRotation(*Body, Spine01, EBoneSpaces::ComponentSpace);
    RestHead = CurrentRotation(*Body, Head, EBoneSpaces::ComponentSpace);
    if (const UStaticMeshComponent* Blanket = FindBlanket())
    {
        BlanketRestScale = Blanket->GetRelativeScale3D();
    }
    RestSpine02 = CurrentRotation(*Body, Spine02, EBoneSpaces::ComponentSpace);
    // Tick and AimRightArm write bones only when this is set. Set earlier, it would let them
    // rotate from rest values not yet filled in.
    bRestCaptured = true;
    UpdateLandingPoint();
}

void AVimbelSleeper::ApplyRestPose()
{
    check(Body);
    // The body's centre line, which the arm search keeps the hands beside.
    const float X0 = float(GetActorTransform().TransformPosition(BodyLocation).X);

    Body->SetBoneScaleByName(HandL, FVector::OneVector, EBoneSpaces::ComponentSpace);
    Body->SetBoneScaleByName(HandR, FVector::OneVector, EBoneSpaces::ComponentSpace);

    SearchArm(*Body, UpperArmL, HandL, X0);
    SearchArm(*Body, UpperArmR, HandR, X0);
    for (const TCHAR* Side : Sides)
    {
        TurnFingers(*Body, Side);
    }
    // Adds to the head's current angle, so a second run of this method would turn the head another
    // 14 degrees.
    RotateBoneComponent(Head, BoneZ, HeadTurn);
}

void AVimbelSleeper::RotateBoneComponent(const FName& Bone, const FVector& Axis, float AngleDeg)
{
    if (!Body || !HasBone(*Body, Bone))
    {
        return;
    }
    const FQuat Current = CurrentRotation(*Body, Bone, EBoneSpaces::ComponentSpace);
    // The axis is normalised here because AxisAngle expects a unit one; a zero axis stays zero and
    // leaves the bone as it is. The turn is multiplied on the left, so it is about the component's
    // axis, not the bone's own.
    SetRotation(*Body, Bone, AxisAngle(Axis.GetSafeNormal(), AngleDeg) * Current, EBoneSpaces::ComponentSpace);
}

UStaticMeshComponent* AVimbelSleeper::FindBlanket() const
{
    // Names compare without regard to case.
    for (UStaticMeshComponent* Part : Parts)
    {
        if (Part && Part->GetFName() == BlanketName)
        {
            return Part;
        }
    }
    return nullptr;
}

void AVimbelSleeper::UpdateLandingPoint()
{
    if (!LandingPoint || !HasBody())
    {
        return;
    }
    const FVector Elbow = Body->GetBoneLocationByName(LowerArmL, EBoneSpaces::WorldSpace);
    const FVector Wrist = Body->GetBoneLocationByName(HandL, EBoneSpaces::WorldSpace);
    // With the elbow at (0, 0, 100) and the wrist at (0, 20, 90) the point is (0, 11, 94.5) plus
    // the lift, (0, 11, 99.5). The lift is along the world's Z. No sweep is made, so nothing can
    // stop the point on its way.
    LandingPoint->SetWorldLocation(Elbow + ForearmFraction * (Wrist - Elbow) + ForearmLift, false, nullptr,
                                   ETeleportType::None);
}

FVector AVimbelSleeper::GetForearmLandingPoint() const
{
    if (LandingPoint)
    {
        return LandingPoint->GetComponentLocation();
    }
    // The default place is relative to the sleeper, so it goes through the actor's transform to
    // give a world position.
    return GetActorTransform().TransformPosition(VimbelRoom::ForearmTarget);
}

FVector AVimbelSleeper::GetHandLocation() const
{
    if (HasBody())
    {
        return Body->GetBoneLocationByName(HandR, EBoneSpaces::WorldSpace);
    }
    return GetActorTransform().TransformPosition(RestingHandLocation);
}

void AVimbelSleeper::Tick(float DeltaSeconds)
{
    Super::Tick(DeltaSeconds);
    ClockTime += DeltaSeconds;
    const float T = ClockTime;

    if (bRestCaptured && HasBody())
    {
        // Always from the captured rest, so nothing accumulates.
        const float Breath = FMath::Sin(BreathRate * T);
        const float LateBreath = FMath::Sin(BreathRate * T - Spine01Lag);
        SetRotation(*Body, Spine02, AxisAngle(BoneY, Spine02Amplitude * Breath) * RestSpine02,
                    EBoneSpaces::ComponentSpace);
        SetRotation(*Body, Spine01, AxisAngle(BoneY, Spine01Amplitude * LateBreath) * RestSpine01,
                    EBoneSpaces::ComponentSpace);
        if (UStaticMeshComponent* Blanket = FindBlanket())
        {
            // The swell stays between 0.94 and 1.06 of the rest scale: the 14 uu blanket varies
            // from 13.16 to 14.84. It grows about its centre, so its top rises by at most 0.42 uu.
            const float Swell = 1.f + BlanketSwell * LateBreath;
            Blanket->SetRelativeScale3D(FVector(BlanketRestScale.X, BlanketRestScale.Y, BlanketRestScale.Z * Swell));
        }
        const float Yaw = HeadYawAmplitude * FMath::PerlinNoise1D(HeadYawRate * T);
        const float Roll = HeadRollAmplitude * FMath::PerlinNoise1D(HeadRollRate * T + HeadRollSeed);
        // Written after the spine bones, so that their sway does not carry the head away from this
        // angle.
        SetRotation(*Body, Head, AxisAngle(BoneZ, Yaw) * AxisAngle(BoneX, Roll) * RestHead,
                    EBoneSpaces::ComponentSpace);
        // Comes after the pose writes and before the defence, which may take this point as its
        // target in the same tick.
        UpdateLandingPoint();
    }

    // Looked up again whenever the stored pawn is gone. If the player's pawn is missing or of
    // another class the cast gives null, and the next tick tries again.
    if (!Mosquito.IsValid())
    {
        Mosquito = Cast<AVimbelMosquitoPawn>(UGameplayStatics::GetPlayerPawn(this, 0));
    }
    AVimbelMosquitoPawn* Found = Mosquito.Get();
    // Once the match is over the defence freezes: its state and timer keep their values and the
    // arm is no longer aimed, while the breathing above goes on.
    if (Found && !Found->IsMatchOver())
    {
        UpdateDefense(DeltaSeconds, Found);
    }
}

// Advances the cycle by one tick. Idle can pass into Warning within one call, so the warning's
// first step is taken at once; a strike returns, so the swat timer starts running on the next
// call.
void AVimbelSleeper::UpdateDefense(float DeltaSeconds, AVimbelMosquitoPawn* InMosquito)
{
    check(InMosquito);
    if (DefenseState == ESleeperDefense::Idle)
    {
        if (InMosquito->GetAlert() < WarningAlert)
        {
            return;
        }
        DefenseState = ESleeperDefense::Warning;
        DefenseTimer = WarningSeconds;
        // A mosquito on the arm is struck where it sits; one in the air where it would land.
        const EMosquitoState State = InMosquito->GetMosquitoState();
        const bool bOnArm = State == EMosquitoState::Landed || State == EMosquitoState::Feeding;
        // Not updated again before the next warning, so a mosquito that leaves the spot in time
        // escapes the strike.
        SwatTarget = bOnArm ? InMosquito->GetActorLocation() : GetForearmLandingPoint();
    }

    if (DefenseState == ESleeperDefense::Warning)
    {
        DefenseTimer -= DeltaSeconds;
        const float Progress = 1.f - FMath::Clamp(DefenseTimer / WarningSeconds, 0.f, 1.f);
        // The tremor makes about two full swings, since 28 * 0.45 = 12.6 is close to 4 pi. It is
        // therefore almost zero when it is cut off and the arm does not jump.
        const float Tremor =
            Progress < TremorUntilProgress ? TremorAmplitude * FMath::Sin(TremorFrequency * Progress) : 0.f;
        // Squaring makes the arm rise slowly at first: halfway through the warning it is a quarter
        // raised. The clamp is needed early on: at progress 0.17 the sum is 0.029 - 0.050, which
        // would be a negative blend.
        AimRightArm(SwatTarget + RaisedHandOffset, FMath::Clamp(Progress * Progress + Tremor, 0.f, 1.f));
        if (DefenseTimer > 0.f)
        {
            return;
        }
        DefenseState = ESleeperDefense::Swat;
        DefenseTimer = SwatSeconds;
        ++SwatCount;
        // Moves the hand from above the target down onto it in a single tick, at full blend.
        AimRightArm(SwatTarget + FVector(0.0, 0.0, StrikeHandHeight), 1.f);
        if (float(FVector::Dist(SwatTarget, InMosquito->GetActorLocation())) <= StrikeKillRadius)
        {
            InMosquito->Kill();
        }
        return;
    }

    DefenseTimer -= DeltaSeconds;
    if (DefenseTimer < RubStartsBelow)
    {
        const float Phase = RubRate * ClockTime;
        // The hand circles in a flat ellipse, 5 uu along X and 4 along Y, at the height of the
        // strike.
        const FVector Rub(RubAmplitudeX * FMath::Sin(Phase), RubAmplitudeY * FMath::Cos(Phase), StrikeHandHeight);
        AimRightArm(SwatTarget + Rub, 1.f);
    }
    // A second chance with half the reach: it catches a mosquito that comes within 26 uu of the
    // struck spot while the hand is still there.
    if (DefenseTimer < LateHitBelow && !InMosquito->IsMatchOver() &&
        FVector::Dist(SwatTarget, InMosquito->GetActorLocation()) <= LateKillRadius)
    {
        InMosquito->Kill();
    }
    if (DefenseTimer > 0.f)
    {
        return;
    }
    DefenseState = ESleeperDefense::Idle;
    // Lowers the alert below the warning threshold of 0.67; if it stayed above, the next tick
    // would start a new warning.
    InMosquito->SetAlert(AlertAfterSwat);
    // The forearm keeps the bend of the last aim until the next one.
    if (bRestCaptured && HasBody())
    {
        // AimRightArm is not called while idle, so the upper arm has to be put back here.
        SetRotation(*Body, UpperArmR, RestUpperArmR, EBoneSpaces::WorldSpace);
    }
}

// Turns the upper arm so that the line from shoulder to hand swings towards Target, by the share
// Alpha, and bends the elbow by the same share. Target is in world space. An Alpha outside 0 to 1
// is clamped.
void AVimbelSleeper::AimRightArm(const FVector& Target, float Alpha)
{
    if (!bRestCaptured || !HasBody())
    {
        return;
    }
    // Every aim starts from rest, so the blend is always measured from there.
    SetRotation(*Body, UpperArmR, RestUpperArmR, EBoneSpaces::WorldSpace);
    const FVector Shoulder = Body->GetBoneLocationByName(UpperArmR, EBoneSpaces::WorldSpace);
    const FVector Hand = Body->GetBoneLocationByName(HandR, EBoneSpaces::WorldSpace);
    const FVector ToHand = (Hand - Shoulder).GetSafeNormal();
    const FVector ToTarget = (Target - Shoulder).GetSafeNormal();
    // GetSafeNormal gives zero for a line too short to have a direction, and FindBetweenNormals
    // needs unit vectors. Returning here leaves the upper arm at rest.
    if (ToHand.IsNearlyZero(AimMinDirection) || ToTarget.IsNearlyZero(AimMinDirection))
    {
        return;
    }
    const FQuat Turn = FQuat::FindBetweenNormals(ToHand, ToTarget);
    const float Blend = FMath::Clamp(Alpha, 0.f, 1.f);
    // Blend 0 gives the rest rotation and 1 the full turn. The slerp's result is not of unit
    // length by itself, hence the normalising.
    const FQuat Aimed = FQuat::Slerp_NotNormalized(RestUpperArmR, Turn * RestUpperArmR, Blend).GetNormalized();
    SetRotation(*Body, UpperArmR, Aimed, EBoneSpaces::WorldSpace);

    // Captured once, at the first aim; a later capture would take in the bend written below, and
    // the elbow would fold further with every call.
    if (!bLowerArmRestCaptured)
    {
        // The forearm as last shown, before this call's write.
        RestLowerArmR = Body->GetBoneQuaternion(LowerArmR, EBoneSpaces::ComponentSpace);
        bLowerArmRestCaptured = true;
    }
    // Half a blend bends the elbow by -21 degrees, a full one by -42. The write follows the upper
    // arm's, because turning the upper arm afterwards would carry the forearm off this angle.
    SetRotation(*Body, LowerArmR, AxisAngle(BoneY, ElbowBend * Blend) * RestLowerArmR, EBoneSpaces::ComponentSpace);
}
