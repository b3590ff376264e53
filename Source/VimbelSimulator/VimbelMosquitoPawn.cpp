/*
 * Flies the player's mosquito through a round as a state machine stepped at a fixed 60 Hz. Tick
 * first updates body and camera cosmetics with the raw frame time, then banks that time and spends
 * it in whole steps that move the pawn, change Blood and Alert and test for landing and winning.
 * DoAction and DoEscape change state between steps, while Land, Escape and Kill switch attachment,
 * velocity and animation together with the state. Sleeper and room are looked up again while their
 * references are not valid, and constants stand in for their positions until then.
 */
#include "VimbelMosquitoPawn.h"

#include "Animation/AnimSequence.h"
#include "Camera/CameraComponent.h"
#include "Components/SkeletalMeshComponent.h"
#include "Components/SphereComponent.h"
#include "Engine/SkeletalMesh.h"
#include "EngineUtils.h"
#include "GameFramework/SpringArmComponent.h"
#include "UObject/ConstructorHelpers.h"
#include "VimbelRoom.h"
#include "VimbelSleeper.h"

namespace
{
    // Frame loop.
    constexpr float FixedStepLength = 1.f / 60.f;
    // A stall of more than a quarter second slows the game down instead of bursting 15+ steps.
    constexpr float MaxStepBank = 0.25f;
    // A bank short of a step by float rounding still steps.
    constexpr float StepBankSlack = 1e-6f;

    // Camera and body cosmetics.
    constexpr float CollisionRadius = 4.f;
    constexpr float MeshRestHeight = -2.f;
    constexpr float FieldOfView = 95.f;
    constexpr float FlyingArmLength = 35.f;
    // Pulled back on the arm so the player sees the sleeper's hand coming.
    constexpr float LandedArmLength = 85.f;
    // Interpolation speed, not uu/s: at 60 frames per second about 5% of the remaining distance
    // goes per frame, so 35 to 85 starts with 2.5 uu.
    constexpr float ArmLengthSpeed = 3.f;
    constexpr float BoomHeight = 11.f;
    constexpr float CameraLagSpeed = 12.f;
    constexpr float CameraRotationLagSpeed = 18.f;
    constexpr float BoomProbeSize = 3.f;
    constexpr float BobAmplitude = 0.5f;
    constexpr float BobFrequency = 9.f;
    constexpr float LandBounceDuration = 0.3f;
    // Scaled by the square of LandBounce: 8 uu at touchdown, 2 uu halfway through the 0.3 s, then
    // 0.
    constexpr float LandBounceHeight = 8.f;
    constexpr float FeedingFovAmplitude = 1.2f;
    constexpr float FeedingFovFrequency = 5.5f;
    constexpr float ShakeDuration = 0.4f;
    constexpr float ShakeSideAmplitude = 2.2f;
    constexpr float ShakeSideFrequency = 61.f;
    constexpr float ShakeUpAmplitude = 1.8f;
    constexpr float ShakeUpFrequency = 47.f;
    constexpr float ShakeFovAmplitude = 2.5f;
    constexpr float ShakeFovFrequency = 53.f;
    constexpr float BoomOffsetTolerance = 1e-4f;
    constexpr float MinLookPitch = -60.f;
    constexpr float MaxLookPitch = 40.f;
    // Above what the wobble reaches alone (7 / 3.5 = 2 uu/s in X, about 1.3 in Y), so a hovering
    // mosquito keeps its heading.
    constexpr float MinTurnSpeed = 5.f;
    // Degrees per uu/s: the full climb of 60 uu/s pitches the body 21 degrees, and the limit is
    // reached at about 71 uu/s.
    constexpr float PitchPerClimbSpeed = 0.35f;
    constexpr float MaxBodyPitch = 25.f;
    constexpr float BodyTurnSpeed = 8.f;

    // Feeding and alert.
    constexpr float LandedAlertDecay = 0.06f;
    constexpr float FeedSeconds = 3.8f;
    // Per second. One unbroken meal from empty adds 3.8 * 0.24 = 0.91, so a mosquito that starts
    // at zero alert fills up just before the meter does. Changing this or FeedSeconds shifts that
    // balance.
    constexpr float FeedingAlertGain = 0.24f;
    // Flying calms faster than sitting: a full meter empties in 10 s in the air against almost 17
    // s while landed.
    constexpr float FlightAlertDecay = 0.1f;

    // Flight model; full input and no wobble settle at 240 / 3.5 uu/s horizontally, 60 uu/s vertically.
    constexpr float HorizontalThrust = 240.f;
    constexpr float VerticalThrust = 210.f;
    // Share of the speed lost per second; a 1/60 s step without input keeps about 94% of the
    // velocity.
    constexpr double Drag = 3.5;
    constexpr float WobbleX = 7.f;
    constexpr float WobbleXFrequency = 0.7f;
    constexpr float WobbleY = 4.5f;
    constexpr float WobbleYFrequency = 0.5f;
    // A blocking hit keeps a fifth of the speed into the surface, pointing away from it.
    constexpr float HitBounce = 1.2f;

    // Room interior the mosquito may reach: 6 uu from the walls and ceiling, 8 uu above the floor.
    constexpr double RoomMinX = -294.0;
    constexpr double RoomMaxX = 294.0;
    constexpr double RoomMinY = -244.0;
    constexpr double RoomMaxY = 274.0;
    // Inside the window opening it may go 4 uu into the wall's depth.
    constexpr double WindowMaxY = 284.0;
    constexpr double WindowHalfWidth = 46.0;
    constexpr double WindowMinZ = 124.0;
    constexpr double WindowMaxZ = 236.0;
    constexpr double RoomMinZ = 8.0;
    constexpr double RoomMaxZ = 294.0;
    // Multiplies the velocity on the clamped axis: 50 uu/s becomes -10. This matches HitBounce,
    // since 1 - 1.2 = -0.2.
    constexpr double BoundsRebound = -0.2;

    // Landing and winning.
    constexpr double LandingRadius = 25.0;
    // Well below the top speeds of about 69 uu/s across and 60 up or down, so the player has to
    // slow down before landing.
    constexpr double LandingMaxSpeed = 38.0;
    constexpr float WinRadius = 50.f;
    constexpr double LandingHeight = 3.0;

    // Escape: a hop up, then 36 uu/s away from the sleeper and 60 uu/s upwards for 0.3 s.
    constexpr float EscapeBoostSeconds = 0.3f;
    constexpr double EscapeHop = 10.0;
    constexpr double EscapeSpeed = 60.0;
    constexpr double EscapeHorizontalShare = 0.6;
    // Squared length, so the sleeper counts as straight above or below when the horizontal gap is
    // under 0.01 uu.
    constexpr double EscapeMinAwaySquared = 1e-4;
    constexpr double SwattedRoll = 160.0;
} // namespace

AVimbelMosquitoPawn::AVimbelMosquitoPawn()
{
    PrimaryActorTick.bCanEverTick = true;
    // The game mode's default-pawn spawn possesses it.
    AutoPossessPlayer = EAutoReceiveInput::Disabled;

    Collision = CreateDefaultSubobject<USphereComponent>(TEXT("Collision"));
    // Swept moves test the root component, so the sphere has to be the root for the flight sweeps
    // to hit the room.
    RootComponent = Collision;
    Collision->InitSphereRadius(CollisionRadius);
    // The profile comes first because setting it replaces the channel responses; the two overrides
    // below would be lost the other way round. They let the flight sweeps ignore pawns and keep
    // camera-channel probes from hitting the sphere.
    Collision->SetCollisionProfileName(TEXT("Pawn"), true);
    Collision->SetCollisionResponseToChannel(ECC_Pawn, ECR_Ignore);
    Collision->SetCollisionResponseToChannel(ECC_Camera, ECR_Ignore);
    Collision->SetGenerateOverlapEvents(true);
    Collision->SetCanEverAffectNavigation(false);

    Mesh = CreateDefaultSubobject<USkeletalMeshComponent>(TEXT("Mesh"));
    Mesh->SetupAttachment(Collision);
    // The sphere alone collides; the mesh can bob and bounce without disturbing the flight.
    Mesh->SetCollisionEnabled(ECollisionEnabled::NoCollision);
    // Single-node mode lets PlayLoopingAnim and HoldAnimFirstFrame drive clips directly, without
    // an animation blueprint.
    Mesh->SetAnimationMode(EAnimationMode::AnimationSingleNode, true);
    Mesh->bReceivesDecals = false;
    Mesh->SetRelativeLocation(FVector(0.0, 0.0, MeshRestHeight));
    // Asset finders work only inside constructors. A missing asset leaves the mesh or clip unset,
    // and the animation helpers return early on a null clip.
    static ConstructorHelpers::FObjectFinder<USkeletalMesh> MosquitoMesh(
        TEXT("/Game/Characters/Mosquito/SK_Mosquito.SK_Mosquito"));
    if (MosquitoMesh.Succeeded())
    {
        Mesh->SetSkeletalMesh(MosquitoMesh.Object, false);
    }

    SpringArm = CreateDefaultSubobject<USpringArmComponent>(TEXT("SpringArm"));
    SpringArm->SetupAttachment(Collision);
    // The camera turns with the look input only, never with the body.
    SpringArm->SetUsingAbsoluteRotation(true);
    // Equal to the target for Flying, so the arm does not glide at the start.
    SpringArm->TargetArmLength = FlyingArmLength;
    SpringArm->SocketOffset = FVector(0.0, 0.0, BoomHeight);
    SpringArm->bEnableCameraLag = true;
    SpringArm->CameraLagSpeed = CameraLagSpeed;
    SpringArm->bEnableCameraRotationLag = true;
    SpringArm->CameraRotationLagSpeed = CameraRotationLagSpeed;
    // Shortens the arm when a wall comes between mosquito and camera.
    SpringArm->bDoCollisionTest = true;
    SpringArm->ProbeSize = BoomProbeSize;
    SpringArm->ProbeChannel = ECC_Camera;
    SpringArm->bInheritPitch = false;
    SpringArm->bInheritYaw = false;
    SpringArm->bInheritRoll = false;

    Camera = CreateDefaultSubobject<UCameraComponent>(TEXT("Camera"));
    Camera->SetupAttachment(SpringArm, USpringArmComponent::SocketName);
    // UpdateCameraEffects reads this back once as the base for its field-of-view effects.
    Camera->SetFieldOfView(FieldOfView);

    static ConstructorHelpers::FObjectFinder<UAnimSequence> FlyLoop(
        TEXT("/Game/Characters/Mosquito/A_Mosquito_Fly.A_Mosquito_Fly"));
    if (FlyLoop.Succeeded())
    {
        FlyAnim = FlyLoop.Object;
    }
    static ConstructorHelpers::FObjectFinder<UAnimSequence> SuckLoop(
        TEXT("/Game/Characters/Mosquito/A_Mosquito_Suck.A_Mosquito_Suck"));
    if (SuckLoop.Succeeded())
    {
        SuckAnim = SuckLoop.Object;
    }
}

void AVimbelMosquitoPawn::BeginPlay()
{
    Super::BeginPlay();
    // May come up empty if the actors do not exist yet; Tick repeats the search.
    FindWorldActors();
    if (SpringArm)
    {
        SpringArm->SetWorldRotation(FRotator(CameraPitch, CameraYaw, 0.f));
    }
    SetActorRotation(FRotator(0.f, CameraYaw, 0.f));
    PlayLoopingAnim(FlyAnim);
}

// Takes the first actor of each kind and searches just for a reference that is not valid, so
// calling it again is harmless.
void AVimbelMosquitoPawn::FindWorldActors()
{
    UWorld* World = GetWorld();
    if (!World)
    {
        return;
    }
    if (!Sleeper.IsValid())
    {
        for (TActorIterator<AVimbelSleeper> It(World); It; ++It)
        {
            Sleeper = *It;
            break;
        }
    }
    if (!Room.IsValid())
    {
        for (TActorIterator<AVimbelRoom> It(World); It; ++It)
        {
            Room = *It;
            break;
        }
    }
}

// Adds degrees to the look direction, with yaw kept in -180..180: 170 + 20 = 190 becomes -170. A
// NaN or infinite delta is dropped, because once stored it would spoil every later sum. The camera
// turns when Tick next writes the boom rotation.
void AVimbelMosquitoPawn::AddLookInput(const FVector2D& Delta)
{
    if (IsMatchOver() || !FMath::IsFinite(Delta.X) || !FMath::IsFinite(Delta.Y))
    {
        return;
    }
    double Yaw = double(CameraYaw) + Delta.X;
    // Only an absurd delta needs more than one turn removed; the loops below keep exact wrap-around.
    if (FMath::Abs(Yaw) > 540.0)
    {
        // For example, 1000 becomes 280 here and -80 in the loop below.
        Yaw = FMath::Fmod(Yaw, 360.0);
    }
    while (Yaw > 180.0)
    {
        Yaw -= 360.0;
    }
    while (Yaw < -180.0)
    {
        Yaw += 360.0;
    }
    CameraYaw = float(Yaw);
    CameraPitch = float(FMath::Clamp(double(CameraPitch) + Delta.Y, double(MinLookPitch), double(MaxLookPitch)));
}

// Does nothing when the clip is already running, so repeated calls do not restart it. The
// IsPlaying test matters because Land holds SuckAnim as a still: when feeding starts, the same
// clip is current but stopped and must be started.
void AVimbelMosquitoPawn::PlayLoopingAnim(UAnimSequence* Anim)
{
    if (!Anim || !Mesh || (CurrentAnim == Anim && Mesh->IsPlaying()))
    {
        return;
    }
    CurrentAnim = Anim;
    Mesh->SetAnimation(Anim);
    Mesh->Play(true);
}

// Counterpart of PlayLoopingAnim: skips a clip that is already held, but stops one that is
// running, as when the mosquito is killed while feeding.
void AVimbelMosquitoPawn::HoldAnimFirstFrame(UAnimSequence* Anim)
{
    if (!Anim || !Mesh || (CurrentAnim == Anim && !Mesh->IsPlaying()))
    {
        return;
    }
    CurrentAnim = Anim;
    Mesh->SetAnimation(Anim);
    Mesh->SetPosition(0.f, true);
    Mesh->Stop();
}

void AVimbelMosquitoPawn::Tick(float DeltaSeconds)
{
    Super::Tick(DeltaSeconds);
    // The three cosmetic updates run before the match-over exit, so a shake or landing bounce
    // still plays out on the end screen. They see the state left by the previous frame's steps.
    UpdateBodyMotion(DeltaSeconds);
    UpdateArmLength(DeltaSeconds);
    UpdateCameraEffects(DeltaSeconds);
    if (!Sleeper.IsValid() || !Room.IsValid())
    {
        FindWorldActors();
    }
    if (IsMatchOver())
    {
        UpdateBoomRotation();
        return;
    }
    // Steps come before the body turn, so TurnBody uses the new velocity and state.
    RunFixedSteps(DeltaSeconds);
    UpdateBoomRotation();
    TurnBody(DeltaSeconds);
}

void AVimbelMosquitoPawn::UpdateBodyMotion(float DeltaSeconds)
{
    if (!Mesh)
    {
        return;
    }
    if (LandBounce > 0.f)
    {
        // Falls from 1 to 0 in LandBounceDuration seconds whatever the frame rate.
        LandBounce = FMath::Max(LandBounce - DeltaSeconds / LandBounceDuration, 0.f);
    }
    // AnimTime still holds last frame's value here.
    const float Bob = State == EMosquitoState::Flying ? BobAmplitude * FMath::Sin(BobFrequency * AnimTime) : 0.f;
    Mesh->SetRelativeLocation(FVector(0.0, 0.0, Bob + LandBounceHeight * LandBounce * LandBounce));
}

void AVimbelMosquitoPawn::UpdateArmLength(float DeltaSeconds)
{
    if (!SpringArm)
    {
        return;
    }
    const bool bOnArm = State == EMosquitoState::Landed || State == EMosquitoState::Feeding;
    const float Target = bOnArm ? LandedArmLength : FlyingArmLength;
    // Eases from the current length, so a quick landing and escape reverses the movement without a
    // jump.
    SpringArm->TargetArmLength = FMath::FInterpTo(SpringArm->TargetArmLength, Target, DeltaSeconds, ArmLengthSpeed);
}

// Builds field of view and boom offset afresh from their rest values each frame. Adding to last
// frame's result instead would let the sine offsets pile up.
void AVimbelMosquitoPawn::UpdateCameraEffects(float DeltaSeconds)
{
    float Fov = BaseFov;
    // A base of zero or less means it has not been read yet. It must be taken before the first
    // effect changes the camera's own value.
    if (BaseFov <= 0.f && Camera)
    {
        BaseFov = Camera->FieldOfView;
        Fov = BaseFov;
    }

    AnimTime += DeltaSeconds;
    if (State == EMosquitoState::Feeding)
    {
        Fov += FeedingFovAmplitude * FMath::Sin(FeedingFovFrequency * AnimTime);
    }

    const FVector RestOffset(0.0, 0.0, BoomHeight);
    if (ShakeTime > 0.f)
    {
        ShakeTime -= DeltaSeconds;
        // Fades the shake linearly: with 0.2 s left K is 0.5 and the sideways swing at most 1.1
        // uu. The last frame can take ShakeTime below zero; the clamp then gives 0, not a reversed
        // swing.
        const float K = FMath::Clamp(ShakeTime / ShakeDuration, 0.f, 1.f);
        if (SpringArm)
        {
            SpringArm->SocketOffset =
                FVector(0.0, ShakeSideAmplitude * K * FMath::Sin(ShakeSideFrequency * AnimTime),
                        BoomHeight + ShakeUpAmplitude * K * FMath::Sin(ShakeUpFrequency * AnimTime));
        }
        Fov += ShakeFovAmplitude * K * FMath::Sin(ShakeFovFrequency * AnimTime);
    }
    else if (SpringArm && !SpringArm->SocketOffset.Equals(RestOffset, BoomOffsetTolerance))
    {
        SpringArm->SocketOffset = RestOffset;
    }

    if (Camera && BaseFov > 0.f)
    {
        Camera->SetFieldOfView(Fov);
    }
}

void AVimbelMosquitoPawn::UpdateBoomRotation()
{
    if (SpringArm)
    {
        SpringArm->SetWorldRotation(FRotator(CameraPitch, CameraYaw, 0.f));
    }
}

// Turns uneven frames into equal steps and carries the remainder over. Frames of 20 ms run one
// step each and bank 3.3 ms more every time, until the fifth has enough for two. A negative delta
// adds nothing, and a full bank of 0.25 s gives 15 steps.
void AVimbelMosquitoPawn::RunFixedSteps(float DeltaSeconds)
{
    StepAccumulator = FMath::Min(StepAccumulator + FMath::Max(DeltaSeconds, 0.f), MaxStepBank);
    while (StepAccumulator + StepBankSlack >= FixedStepLength)
    {
        FixedStep(FixedStepLength);
        // The slack can leave the bank a hair below zero; the next frame makes up for it.
        StepAccumulator -= FixedStepLength;
        // A step can win the match, so the rest of the bank is not played.
        if (IsMatchOver())
        {
            break;
        }
    }
}

// Eases the body towards its flight direction. States other than Flying and Escaping are left
// alone, which keeps the levelled pose set by Land.
void AVimbelMosquitoPawn::TurnBody(float DeltaSeconds)
{
    const bool bInFlight = State == EMosquitoState::Flying || State == EMosquitoState::Escaping;
    if (!bInFlight || float(Velocity.Size()) <= MinTurnSpeed)
    {
        return;
    }
    const float Pitch = FMath::Clamp(PitchPerClimbSpeed * float(Velocity.Z), -MaxBodyPitch, MaxBodyPitch);
    const FRotator Target(Pitch, Velocity.ToOrientationRotator().Yaw, 0.0);
    SetActorRotation(FMath::RInterpTo(GetActorRotation(), Target, DeltaSeconds, BodyTurnSpeed));
}

void AVimbelMosquitoPawn::FixedStep(float DeltaTime)
{
    // Runs on while landed and feeding, so the wobble does not restart at each take-off.
    FlightTime += DeltaTime;
    switch (State)
    {
    case EMosquitoState::Flying:
        FlightStep(DeltaTime);
        break;
    // Escaping flies with the same thrust and drag as Flying, so the player can steer at once; the
    // difference is that landing is barred for about 18 steps. The state changes before
    // FlightStep, so the step that ends the boost can already offer a landing.
    case EMosquitoState::Escaping:
        EscapeTime -= DeltaTime;
        if (EscapeTime <= 0.f)
        {
            State = EMosquitoState::Flying;
        }
        FlightStep(DeltaTime);
        break;
    case EMosquitoState::Landed:
        Alert = FMath::Max(0.f, Alert - LandedAlertDecay * DeltaTime);
        Velocity = FVector::ZeroVector;
        break;
    case EMosquitoState::Feeding:
        // Feeding goes on when full: only the player's flight or the sleeper's strike ends it.
        Blood = FMath::Clamp(Blood + DeltaTime / FeedSeconds, 0.f, 1.f);
        Alert = FMath::Clamp(Alert + FeedingAlertGain * DeltaTime, 0.f, 1.f);
        Velocity = FVector::ZeroVector;
        if (Blood >= 1.f)
        {
            // Stays set after take-off: it allows the win at the window and makes the action on
            // the arm flee instead of bite.
            bFull = true;
        }
        break;
    case EMosquitoState::Won:
    case EMosquitoState::Lost:
        break;
    }
}

// Velocity is updated first and the move then uses the new value. The landing and win checks come
// last, so they judge the position after collisions and room bounds.
void AVimbelMosquitoPawn::FlightStep(float DeltaTime)
{
    const FVector Accel = ComputeThrust();
    Velocity += (Accel - Velocity * Drag) * DeltaTime;
    StepFlight(DeltaTime);
    Alert = FMath::Max(0.f, Alert - FlightAlertDecay * DeltaTime);
    UpdateLandingCheck();
    UpdateWinCheck();
}

// Returns the acceleration from player input and wobble; drag is added by FlightStep. Forward and
// right together have length 1.41, so each axis gets about 170 of the 240 uu/s². Half input on one
// axis has length 0.5, which the lower limit of 1 leaves unscaled, giving 120.
FVector AVimbelMosquitoPawn::ComputeThrust() const
{
    const float Climb = FMath::Clamp(VerticalInput, -1.f, 1.f);
    const float Strafe = FMath::Clamp(float(MoveInput.X), -1.f, 1.f);
    const float Forward = FMath::Clamp(float(MoveInput.Y), -1.f, 1.f);
    // Two keys or a diagonal stick are scaled back to full input; a gentle input keeps its size.
    const float InputLength = FMath::Max(FMath::Sqrt(Strafe * Strafe + Forward * Forward + Climb * Climb), 1.f);

    // Thrust follows the look yaw only; looking down never tilts it.
    const FRotator Heading(0.f, CameraYaw, 0.f);
    const FVector ForwardDir = Heading.Vector();
    const FVector RightDir = FRotationMatrix(Heading).GetUnitAxis(EAxis::Y);

    const float HorizontalScale = HorizontalThrust / InputLength;
    FVector Accel;
    Accel.X = (ForwardDir.X * Forward + RightDir.X * Strafe) * HorizontalScale;
    Accel.Y = (ForwardDir.Y * Forward + RightDir.Y * Strafe) * HorizontalScale;
    // Climb shares the same length, so climbing while flying forward weakens both.
    Accel.Z = Climb * VerticalThrust / InputLength;

    // The wobble keeps a hovering mosquito drifting to and fro.
    Accel.X += WobbleX * FMath::Sin(WobbleXFrequency * FlightTime);
    Accel.Y += WobbleY * FMath::Cos(WobbleYFrequency * FlightTime);
    return Accel;
}

// Moves with a sweep and, on a hit, slides the unused part of the move along the surface. If the
// hit comes at 0.4 of a 1 uu move, 0.6 uu remain, less their part along the normal. The slide is
// swept too, so a corner stops it.
void AVimbelMosquitoPawn::StepFlight(float DeltaTime)
{
    const FVector Move = Velocity * DeltaTime;
    FHitResult Hit;
    AddActorWorldOffset(Move, true, &Hit, ETeleportType::None);
    if (Hit.bBlockingHit && !Hit.bStartPenetrating)
    {
        const FVector Normal = Hit.Normal;
        const FVector Remaining = Move * (1.f - Hit.Time);
        AddActorWorldOffset(Remaining - Normal * FVector::DotProduct(Normal, Remaining), true);

        const float IntoSurface = float(FVector::DotProduct(Normal, Velocity));
        // A negative dot product means flying into the surface. At 50 uu/s head-on it is -50, the
        // normal gains 60, and 10 uu/s lead away. Speed along the surface is unchanged.
        if (IntoSurface < 0.f)
        {
            Velocity -= Normal * (HitBounce * IntoSurface);
        }
    }
    // Runs without a hit as well, so the limits hold where no geometry blocks the sweep.
    ApplyRoomBounds();
}

// Clamps each axis on its own and turns back the velocity on the axis that was clamped, so a glide
// along a wall goes on. The actor is moved at most once, at the end.
void AVimbelMosquitoPawn::ApplyRoomBounds()
{
    FVector Location = GetActorLocation();
    bool bClamped = false;

    if (Location.X < RoomMinX)
    {
        Location.X = RoomMinX;
        Velocity.X *= BoundsRebound;
        bClamped = true;
    }
    else if (Location.X > RoomMaxX)
    {
        Location.X = RoomMaxX;
        Velocity.X *= BoundsRebound;
        bClamped = true;
    }

    if (Location.Y < RoomMinY)
    {
        Location.Y = RoomMinY;
        Velocity.Y *= BoundsRebound;
        bClamped = true;
    }
    else
    {
        // Z is still unclamped here, which does not matter because the window's height range lies
        // well within the room's.
        const bool bInWindow =
            Location.Z > WindowMinZ && FMath::Abs(Location.X) < WindowHalfWidth && Location.Z < WindowMaxZ;
        // The limit depends on the current X and Z: a mosquito at Y 280 that drifts sideways out
        // of the opening is set back to 274.
        const double MaxY = bInWindow ? WindowMaxY : RoomMaxY;
        if (Location.Y > MaxY)
        {
            Location.Y = MaxY;
            Velocity.Y *= BoundsRebound;
            bClamped = true;
        }
    }

    if (Location.Z < RoomMinZ)
    {
        Location.Z = RoomMinZ;
        Velocity.Z *= BoundsRebound;
        bClamped = true;
    }
    else if (Location.Z > RoomMaxZ)
    {
        Location.Z = RoomMaxZ;
        Velocity.Z *= BoundsRebound;
        bClamped = true;
    }

    if (bClamped)
    {
        // Without a sweep, so geometry cannot stop the correction.
        SetActorLocation(Location, false, nullptr, ETeleportType::None);
    }
}

// Refreshes bCanLand after every flight step. DoAction and GetActionLabel both rely on it, so the
// offer and the action agree. Distance and speed must both be below their limits.
void AVimbelMosquitoPawn::UpdateLandingCheck()
{
    if (State != EMosquitoState::Flying)
    {
        bCanLand = false;
        return;
    }
    const bool bNear = FVector::Dist(GetActorLocation(), GetLandingPoint()) < LandingRadius;
    bCanLand = bNear && Velocity.Size() < LandingMaxSpeed;
}

// Reached from FlightStep alone, so a full mosquito has to take off first; the escape boost counts
// as flight.
void AVimbelMosquitoPawn::UpdateWinCheck()
{
    if (bFull && GetDistanceToWindow() < WinRadius)
    {
        State = EMosquitoState::Won;
        Velocity = FVector::ZeroVector;
    }
}

float AVimbelMosquitoPawn::GetDistanceToWindow() const
{
    return float(FVector::Dist(GetWindowExit(), GetActorLocation()));
}

AVimbelSleeper* AVimbelMosquitoPawn::GetSleeper() const
{
    return Sleeper.Get();
}

// Falls back to a fixed point without a sleeper, so the landing check still has a target.
FVector AVimbelMosquitoPawn::GetLandingPoint() const
{
    const AVimbelSleeper* Found = Sleeper.Get();
    return Found ? Found->GetForearmLandingPoint() : VimbelRoom::ForearmTarget;
}

FVector AVimbelMosquitoPawn::GetWindowExit() const
{
    const AVimbelRoom* Found = Room.Get();
    return Found ? Found->GetWindowExitLocation() : VimbelRoom::WindowExitLocation;
}

// A missing sleeper counts as calm, so biting is still possible then.
bool AVimbelMosquitoPawn::IsSleeperCalm() const
{
    const AVimbelSleeper* Found = Sleeper.Get();
    return !Found || Found->GetDefenseState() == ESleeperDefense::Idle;
}

// The one action button, read according to state: land, bite or flee. GetActionLabel repeats these
// conditions for the button text, so change both together.
void AVimbelMosquitoPawn::DoAction()
{
    switch (State)
    {
    case EMosquitoState::Flying:
        if (bCanLand)
        {
            Land();
        }
        break;
    case EMosquitoState::Landed:
        // A bite cannot start while the sleeper is defending itself or once the mosquito is full;
        // the press takes off instead.
        if (!IsSleeperCalm() || bFull)
        {
            Escape();
        }
        else
        {
            State = EMosquitoState::Feeding;
            PlayLoopingAnim(SuckAnim);
        }
        break;
    case EMosquitoState::Feeding:
        Escape();
        break;
    case EMosquitoState::Escaping:
    case EMosquitoState::Won:
    case EMosquitoState::Lost:
        break;
    }
}

// Takes off from the arm and does nothing in the air. Unlike DoAction, it cannot turn into a
// landing or a bite.
void AVimbelMosquitoPawn::DoEscape()
{
    if (State == EMosquitoState::Landed || State == EMosquitoState::Feeding)
    {
        Escape();
    }
}

void AVimbelMosquitoPawn::Land()
{
    State = EMosquitoState::Landed;
    Velocity = FVector::ZeroVector;
    bCanLand = false;

    const FVector Point = GetLandingPoint();
    // Attached, the mosquito rides the forearm while the sleeper breathes.
    if (AVimbelSleeper* Found = Sleeper.Get())
    {
        if (USceneComponent* LandingPoint = Found->GetLandingPointComponent())
        {
            AttachToComponent(LandingPoint, FAttachmentTransformRules::KeepWorldTransform);
        }
    }
    // A world position set after attaching, so the offset from the forearm is fixed here and kept
    // as the arm moves. No sweep, so the arm cannot block the last bit of the way.
    SetActorLocation(Point + FVector(0.0, 0.0, LandingHeight), false);
    // Levels pitch and roll from flight and keeps the heading.
    SetActorRotation(FRotator(0.0, GetActorRotation().Yaw, 0.0));
    LandBounce = 1.f;
    HoldAnimFirstFrame(SuckAnim);
}

void AVimbelMosquitoPawn::Escape()
{
    // Detached first; otherwise the forearm would go on carrying the mosquito during its flight.
    DetachFromActor(FDetachmentTransformRules::KeepWorldTransform);
    State = EMosquitoState::Escaping;
    EscapeTime = EscapeBoostSeconds;

    // Away from the sleeper, or towards the window wall when there is no "away".
    const FVector TowardsWindow(0.0, 1.0, 0.0);
    FVector Direction = TowardsWindow;
    if (const AVimbelSleeper* Found = Sleeper.Get())
    {
        FVector Away = GetActorLocation() - Found->GetActorLocation();
        // Height is dropped so that the direction is purely horizontal; the upward part is set
        // separately below.
        Away.Z = 0.0;
        if (Away.SizeSquared() >= EscapeMinAwaySquared)
        {
            Direction = Away.GetSafeNormal(EscapeMinAwaySquared);
        }
    }

    // The hop is not swept, so the arm cannot hold the mosquito back. Room bounds are applied in
    // the next flight step.
    AddActorWorldOffset(FVector(0.0, 0.0, EscapeHop), false);
    // Replaces the old velocity. A direction of (0.6, 0.8) gives (21.6, 28.8, 60) uu/s, which drag
    // and input change from the next step on.
    Velocity = FVector(Direction.X * EscapeSpeed * EscapeHorizontalShare,
                       Direction.Y * EscapeSpeed * EscapeHorizontalShare, EscapeSpeed);
    PlayLoopingAnim(FlyAnim);
}

void AVimbelMosquitoPawn::Kill()
{
    // Set before the match-over test, so a blow after the end still shakes the camera without
    // changing the result.
    ShakeTime = ShakeDuration;
    if (IsMatchOver())
    {
        return;
    }
    // Lets go of the forearm so the body stays where it was hit while the arm moves on.
    DetachFromActor(FDetachmentTransformRules::KeepWorldTransform);
    State = EMosquitoState::Lost;
    Velocity = FVector::ZeroVector;
    bCanLand = false;
    HoldAnimFirstFrame(SuckAnim);
    // Rolled over where the hand hit.
    SetActorRotation(FRotator(0.0, GetActorRotation().Yaw, SwattedRoll));
}

// Text for what DoAction would do now; empty when a press would have no effect.
FText AVimbelMosquitoPawn::GetActionLabel() const
{
    switch (State)
    {
    case EMosquitoState::Flying:
        return bCanLand ? NSLOCTEXT("Vimbel", "Land", "LANDEN") : FText::GetEmpty();
    case EMosquitoState::Landed:
        return (!IsSleeperCalm() || bFull) ? NSLOCTEXT("Vimbel", "Flee", "FLÜCHTEN")
                                           : NSLOCTEXT("Vimbel", "Bite", "STECHEN");
    case EMosquitoState::Feeding:
        return NSLOCTEXT("Vimbel", "Flee", "FLÜCHTEN");
    case EMosquitoState::Escaping:
    case EMosquitoState::Won:
    case EMosquitoState::Lost:
        break;
    }
    return FText::GetEmpty();
}
