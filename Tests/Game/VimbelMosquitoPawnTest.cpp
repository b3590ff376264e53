#include "VimbelMosquitoPawn.h"

#include "Components/BoxComponent.h"
#include "Engine/World.h"
#include "EngineUtils.h"
#include "GameFramework/SpringArmComponent.h"
#include "HAL/UnrealMemory.h"
#include "TestWorld.h"
#include "VimbelRoom.h"
#include "VimbelSleeper.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>

namespace
{
    constexpr float Step = 1.f / 60.f;
    // Far from every wall and from the forearm and the window.
    const FVector MidRoom(0.0, 100.0, 150.0);

    std::string Describe(const FVector& V)
    {
        return FString::Printf(TEXT("(%.3f, %.3f, %.3f)"), V.X, V.Y, V.Z).ToUtf8();
    }

    // The wobble of the step that follows, from the clock before it.
    FVector WobbleAfter(float FlightTime)
    {
        const float T = FlightTime + Step;
        return FVector(7.f * std::sin(0.7f * T), 4.5f * std::cos(0.5f * T), 0.0);
    }

    class VimbelMosquitoPawnTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            Test = std::make_unique<FTestWorld>();
            Test->BeginPlay();
            World = Test->GetWorld();
            Pawn = Test->Spawn<AVimbelMosquitoPawn>(MidRoom);
            ASSERT_NE(Pawn, nullptr);
        }

        void TearDown() override { Test.reset(); }

        // A fresh world and mosquito, for tables whose rows each need their own.
        void Reset()
        {
            TearDown();
            SetUp();
        }

        void Frames(int32 Count, float DeltaSeconds = Step) { Test->Tick(Count, DeltaSeconds); }

        void Seconds(float Duration) { Frames(int32(std::lround(Duration / Step))); }

        // Places the mosquito with the velocity it will have after the next step's drag,
        // the wobble of that step cancelled on X.
        void Launch(const FVector& Location, const FVector& VelocityAfterDrag)
        {
            Pawn->SetActorLocation(Location);
            Pawn->FlightTime = -Step;
            Pawn->Velocity = VelocityAfterDrag / (1.0 - 3.5 * Step);
        }

        int32 StepsOf(float DeltaSeconds)
        {
            const float Before = Pawn->FlightTime;
            Pawn->Tick(DeltaSeconds);
            return int32(std::lround((Pawn->FlightTime - Before) / Step));
        }

        AVimbelSleeper* SpawnSleeper(const FVector& Location = FVector::ZeroVector)
        {
            return Test->Spawn<AVimbelSleeper>(Location);
        }

        AActor* SpawnWall(const FVector& Center, const FVector& HalfSize)
        {
            AActor* Wall = Test->Spawn<AActor>(Center);
            UBoxComponent* Box = NewObject<UBoxComponent>(Wall, TEXT("Wall"));
            Box->SetBoxExtent(HalfSize);
            Box->SetCollisionProfileName(TEXT("BlockAll"));
            Wall->SetRootComponent(Box);
            Box->RegisterComponent();
            Box->SetWorldLocation(Center);
            return Wall;
        }

        // Hovers onto the landing point and lands.
        void LandOnArm()
        {
            const AVimbelSleeper* Sleeper = nullptr;
            for (TActorIterator<AVimbelSleeper> It(World); It; ++It)
            {
                Sleeper = *It;
                break;
            }
            const FVector Point = Sleeper ? Sleeper->GetForearmLandingPoint() : VimbelRoom::ForearmTarget;
            Pawn->SetActorLocation(Point + FVector(0.0, 0.0, 10.0));
            Pawn->Velocity = FVector::ZeroVector;
            Frames(1);
            ASSERT_TRUE(Pawn->CanLand()) << "a hovering mosquito 10 uu above the point may land";
            Pawn->DoAction();
            ASSERT_EQ(Pawn->GetMosquitoState(), EMosquitoState::Landed);
        }

        void FeedUntilFull()
        {
            LandOnArm();
            Pawn->DoAction();
            ASSERT_EQ(Pawn->GetMosquitoState(), EMosquitoState::Feeding);
            Seconds(4.f);
            ASSERT_TRUE(Pawn->IsFull());
        }

        std::unique_ptr<FTestWorld> Test;
        UWorld* World = nullptr;
        AVimbelMosquitoPawn* Pawn = nullptr;
    };
} // namespace

TEST_F(VimbelMosquitoPawnTest, TimeBankRunsFixedStepsOfOneSixtieth)
{
    struct FCase
    {
        float Bank;
        float DeltaSeconds;
        int32 Steps;
        const char* Why;
    };
    const FCase Cases[] = {
        {0.f, 0.f, 0, "a frame time of 0 runs no step"},
        {0.f, -1.f, 0, "a negative frame time adds nothing"},
        {0.01f, -1.f, 0, "a negative frame time takes nothing from the bank either"},
        {0.f, 1.f, 15, "a 1 s frame fills the bank only to 0.25 s"},
        {0.24f, 1.f, 15, "the cap holds whatever the bank held"},
        {0.f, Step, 1, "a frame of exactly 1/60 s runs one step"},
        {0.f, 0.01f, 0, "a short frame only banks its time"},
        {0.01f, 0.01f, 1, "banked time carries to the next frame"},
        {Step - 5e-7f, 0.f, 1, "a bank short of a step by less than 1e-6 still steps"},
        {Step - 5e-6f, 0.f, 0, "a bank short by more than that waits"},
    };
    for (const FCase& Case : Cases)
    {
        Pawn->StepAccumulator = Case.Bank;
        EXPECT_EQ(StepsOf(Case.DeltaSeconds), Case.Steps) << Case.Why;
        EXPECT_GE(Pawn->StepAccumulator, -1e-5f) << Case.Why;
        EXPECT_LT(Pawn->StepAccumulator, Step) << Case.Why;
    }
}

TEST_F(VimbelMosquitoPawnTest, FramesOfOneSixtiethKeepTheBankEmpty)
{
    for (int32 Frame = 0; Frame < 600; ++Frame)
    {
        ASSERT_EQ(StepsOf(Step), 1) << "frame " << Frame;
    }
    EXPECT_NEAR(Pawn->StepAccumulator, 0.f, 1e-5f);
}

TEST_F(VimbelMosquitoPawnTest, NoStepAndNoLookOnceTheMatchIsOver)
{
    Pawn->Velocity = FVector(0.0, 30.0, 0.0);
    Pawn->Kill();
    const FVector Where = Pawn->GetActorLocation();
    const float Yaw = Pawn->CameraYaw;

    EXPECT_EQ(StepsOf(0.2f), 0) << "a lost match runs no fixed step";
    Pawn->AddLookInput(FVector2D(30.0, 10.0));
    EXPECT_EQ(Pawn->CameraYaw, Yaw) << "look input is ignored after the match";
    Frames(6);
    EXPECT_EQ(Pawn->GetActorLocation(), Where) << "the swatted mosquito stays where it was hit";
    EXPECT_NEAR(Pawn->ShakeTime, 0.4f - 0.2f - 6 * Step, 1e-4f) << "the shake still plays out";
}

TEST_F(VimbelMosquitoPawnTest, WinningEndsTheFrameAtThatStep)
{
    FeedUntilFull();
    Pawn->DoEscape();
    Launch(VimbelRoom::WindowExitLocation - FVector(0.0, 49.5, 0.0), FVector(0.0, 1.0, 0.0));
    const FRotator Before = Pawn->GetActorRotation();
    EXPECT_EQ(StepsOf(0.25f), 1) << "the winning step is the frame's last";
    EXPECT_EQ(Pawn->GetMosquitoState(), EMosquitoState::Won);
    EXPECT_EQ(Pawn->GetActorRotation(), Before) << "the body does not turn after the win";
}

TEST_F(VimbelMosquitoPawnTest, LookWrapsYawAndClampsPitch)
{
    struct FCase
    {
        float Yaw, Pitch;
        FVector2D Delta;
        float WantYaw, WantPitch;
    };
    const FCase Cases[] = {
        {170.f, 0.f, {30.0, 0.0}, -160.f, 0.f}, {-175.f, 0.f, {-10.0, 0.0}, 175.f, 0.f},
        {180.f, 0.f, {0.0, 0.0}, 180.f, 0.f},   {0.f, -50.f, {0.0, -20.0}, 0.f, -60.f},
        {0.f, 35.f, {0.0, 10.0}, 0.f, 40.f},    {-90.f, -12.f, {725.0, 0.0}, -85.f, -12.f},
    };
    USpringArmComponent* Boom = Pawn->FindComponentByClass<USpringArmComponent>();
    ASSERT_NE(Boom, nullptr);
    for (const FCase& Case : Cases)
    {
        Pawn->CameraYaw = Case.Yaw;
        Pawn->CameraPitch = Case.Pitch;
        Pawn->AddLookInput(Case.Delta);
        EXPECT_NEAR(Pawn->CameraYaw, Case.WantYaw, 1e-3f) << Case.Yaw << " + " << Case.Delta.X;
        EXPECT_NEAR(Pawn->CameraPitch, Case.WantPitch, 1e-3f) << Case.Pitch << " + " << Case.Delta.Y;
        Frames(1);
        const FRotator Rotation = Boom->GetComponentRotation();
        EXPECT_NEAR(FRotator::NormalizeAxis(Rotation.Yaw - Case.WantYaw), 0.0, 1e-3) << "the boom follows the yaw";
        EXPECT_NEAR(Rotation.Pitch, Case.WantPitch, 1e-3) << "the boom follows the pitch";
    }
}

TEST_F(VimbelMosquitoPawnTest, BodyTurnsOnlyAboveFiveUnitsPerSecond)
{
    struct FCase
    {
        FVector Velocity;
        bool bTurns;
        const char* Why;
    };
    const FCase Cases[] = {
        {{0.0, 5.0, 0.0}, false, "exactly 5 uu/s keeps the heading"},
        {{0.0, 6.0, 0.0}, true, "above 5 uu/s the body turns towards the flight"},
        {{0.0, 0.0, -40.0}, true, "sinking tilts the body down"},
    };
    for (const FCase& Case : Cases)
    {
        Pawn->SetActorRotation(FRotator::ZeroRotator);
        Pawn->StepAccumulator = 0.f;
        Pawn->Velocity = Case.Velocity;
        Pawn->Tick(0.01f);
        const FRotator Rotation = Pawn->GetActorRotation();
        EXPECT_EQ(!Rotation.IsNearlyZero(1e-6), Case.bTurns) << Case.Why;
    }
    Pawn->SetActorRotation(FRotator::ZeroRotator);
    for (int32 I = 0; I < 200; ++I)
    {
        Pawn->StepAccumulator = 0.f;
        Pawn->Velocity = FVector(0.0, 10.0, -200.0);
        Pawn->Tick(0.01f);
    }
    EXPECT_NEAR(Pawn->GetActorRotation().Pitch, -25.0, 0.1) << "the body pitches at most 25 degrees";
    EXPECT_NEAR(Pawn->GetActorRotation().Yaw, 90.0, 0.1) << "the body heads along the flight";
}

TEST_F(VimbelMosquitoPawnTest, ThrustFollowsTheLookYawAndIsScaledToFullInput)
{
    struct FCase
    {
        float Yaw;
        FVector2D Move;
        float Vertical;
        FVector Thrust;
        const char* Why;
    };
    const double D = 240.0 / std::sqrt(2.0);
    const double T = 240.0 / std::sqrt(3.0);
    const FCase Cases[] = {
        {-90.f, {1.0, 1.0}, 0.f, {D, -D, 0.0}, "a diagonal is scaled to length 1"},
        {-90.f, {0.5, 0.0}, 0.f, {120.0, 0.0, 0.0}, "a gentle input is not scaled up; right is +X"},
        {-90.f, {0.0, 1.0}, 0.f, {0.0, -240.0, 0.0}, "forward at the start yaw is -Y"},
        {-90.f, {2.0, 0.0}, 0.f, {240.0, 0.0, 0.0}, "an input of 2 counts as 1"},
        {-90.f, {1.0, 1.0}, 1.f, {T, -T, 210.0 / std::sqrt(3.0)}, "three full inputs share 1/sqrt(3)"},
        {-90.f, {0.0, 0.0}, -3.f, {0.0, 0.0, -210.0}, "sinking is clamped to full"},
        {0.f, {0.0, 1.0}, 0.f, {240.0, 0.0, 0.0}, "at yaw 0 forward is +X"},
        {0.f, {1.0, 0.0}, 0.f, {0.0, 240.0, 0.0}, "at yaw 0 right is +Y"},
    };
    for (const FCase& Case : Cases)
    {
        Pawn->SetActorLocation(MidRoom);
        Pawn->Velocity = FVector::ZeroVector;
        Pawn->CameraYaw = Case.Yaw;
        Pawn->CameraPitch = -60.f;
        Pawn->MoveInput = Case.Move;
        Pawn->VerticalInput = Case.Vertical;
        const FVector Wobble = WobbleAfter(Pawn->FlightTime);
        Frames(1);
        const FVector Thrust = Pawn->GetVelocity() / Step - Wobble;
        EXPECT_TRUE(Thrust.Equals(Case.Thrust, 0.01)) << Case.Why << ": " << Describe(Thrust);
    }
}

TEST_F(VimbelMosquitoPawnTest, DragSettlesIntoTheWobble)
{
    Pawn->SetActorLocation(FVector(-280.0, 0.0, 20.0));
    Pawn->MoveInput = FVector2D(0.0, 1.0);
    Pawn->VerticalInput = 1.f;
    Pawn->CameraYaw = 0.f;
    // Alone, each input settles at thrust / drag; together they share the full input.
    Seconds(3.f);
    EXPECT_NEAR(Pawn->GetVelocity().X, 240.0 / 3.5 / std::sqrt(2.0), 2.1);
    EXPECT_NEAR(Pawn->GetVelocity().Z, 60.0 / std::sqrt(2.0), 0.01);

    Pawn->MoveInput = FVector2D::ZeroVector;
    Pawn->VerticalInput = 0.f;
    Seconds(5.f);
    double MaxX = 0.0, MaxY = 0.0;
    for (int32 I = 0; I < 60 * 20; ++I)
    {
        Frames(1);
        MaxX = FMath::Max(MaxX, std::abs(Pawn->GetVelocity().X));
        MaxY = FMath::Max(MaxY, std::abs(Pawn->GetVelocity().Y));
        ASSERT_NEAR(Pawn->GetVelocity().Z, 0.0, 1e-5) << "no wobble on Z";
    }
    EXPECT_NEAR(MaxX, 1.96, 0.05) << "the hover drifts about 2 uu/s on X";
    EXPECT_NEAR(MaxY, 1.27, 0.05) << "and about 1.3 uu/s on Y";
}

TEST_F(VimbelMosquitoPawnTest, RoomBoundsKeepTheMosquitoInsideAndOpenTheWindow)
{
    struct FCase
    {
        FVector Start;
        FVector Want;
        const char* Why;
    };
    const FCase Cases[] = {
        {{300.0, 0.0, 150.0}, {294.0, 0.0, 150.0}, "the right wall"},
        {{-300.0, 0.0, 150.0}, {-294.0, 0.0, 150.0}, "the left wall"},
        {{0.0, -250.0, 150.0}, {0.0, -244.0, 150.0}, "the back wall"},
        {{100.0, 290.0, 150.0}, {100.0, 274.0, 150.0}, "the window wall beside the opening"},
        {{0.0, 282.0, 180.0}, {0.0, 282.0, 180.0}, "inside the window opening"},
        {{0.0, 290.0, 180.0}, {0.0, 284.0, 180.0}, "4 uu into the opening's depth at most"},
        {{0.0, 282.0, 124.0}, {0.0, 274.0, 124.0}, "the opening's lower edge is outside it"},
        {{0.0, 282.0, 240.0}, {0.0, 274.0, 240.0}, "above the opening"},
        {{46.0, 282.0, 180.0}, {46.0, 274.0, 180.0}, "the opening's side edge is outside it"},
        {{0.0, 0.0, 2.0}, {0.0, 0.0, 8.0}, "8 uu above the floor"},
        {{0.0, 0.0, 299.0}, {0.0, 0.0, 294.0}, "the ceiling"},
        {{310.0, 300.0, 400.0}, {294.0, 274.0, 294.0}, "a corner clamps all three"},
    };
    for (const FCase& Case : Cases)
    {
        Launch(Case.Start, FVector::ZeroVector);
        Frames(1);
        EXPECT_TRUE(Pawn->GetActorLocation().Equals(Case.Want, 0.01))
            << Case.Why << ": " << Describe(Pawn->GetActorLocation());
    }

    Launch(FVector(293.5, 0.0, 150.0), FVector(60.0, 0.0, 0.0));
    Frames(1);
    EXPECT_EQ(Pawn->GetActorLocation().X, 294.0);
    EXPECT_NEAR(Pawn->GetVelocity().X, -12.0, 1e-3) << "the wall sends back a fifth of the speed";
}

TEST_F(VimbelMosquitoPawnTest, BlockingHitSlidesAndBouncesOffTheSurface)
{
    // The wall's face is 0.5 uu in front of the sphere's surface.
    SpawnWall(MidRoom + FVector(14.5, 0.0, 0.0), FVector(10.0, 100.0, 100.0));

    Launch(MidRoom, FVector(60.0, 0.0, 0.0));
    Frames(1);
    EXPECT_NEAR(Pawn->GetVelocity().X, -12.0, 0.01) << "head-on at 60 uu/s leaves 12 uu/s away from the wall";
    EXPECT_NEAR(Pawn->GetActorLocation().X, MidRoom.X + 0.5, 0.15) << "the sweep stops at the wall";

    Launch(MidRoom, FVector(60.0, 60.0, 0.0));
    const double Tangential = 60.0 + 4.5 * Step;
    Frames(1);
    EXPECT_NEAR(Pawn->GetVelocity().X, -12.0, 0.01) << "the normal part bounces";
    EXPECT_NEAR(Pawn->GetVelocity().Y, Tangential, 0.01) << "a glancing hit keeps the tangential speed";
    EXPECT_NEAR(Pawn->GetActorLocation().Y, MidRoom.Y + Tangential * Step, 0.05)
        << "the rest of the move slides along the wall";
}

TEST_F(VimbelMosquitoPawnTest, LandingNeedsToBeCloseAndSlow)
{
    struct FCase
    {
        double Distance;
        double Speed;
        bool bCanLand;
    };
    const FCase Cases[] = {
        {24.0, 37.0, true},
        {24.0, 38.1, false},
        {25.1, 0.0, false},
        {0.0, 0.0, true},
    };
    for (const FCase& Case : Cases)
    {
        Launch(VimbelRoom::ForearmTarget + FVector(0.0, Case.Distance, 0.0), FVector(0.0, 0.0, Case.Speed));
        Frames(1);
        EXPECT_EQ(Pawn->CanLand(), Case.bCanLand) << Case.Distance << " uu away at " << Case.Speed << " uu/s";
        EXPECT_EQ(Pawn->GetActionLabel().IsEmpty(), !Case.bCanLand);
    }

    LandOnArm();
    Pawn->DoEscape();
    Launch(VimbelRoom::ForearmTarget, FVector::ZeroVector);
    Frames(1);
    EXPECT_EQ(Pawn->GetMosquitoState(), EMosquitoState::Escaping);
    EXPECT_FALSE(Pawn->CanLand()) << "an escaping mosquito never may land";
}

TEST_F(VimbelMosquitoPawnTest, FeedingFillsAndAlertsWhileFlightCalms)
{
    LandOnArm();
    Pawn->DoAction();
    Seconds(3.7f);
    EXPECT_FALSE(Pawn->IsFull());
    EXPECT_NEAR(Pawn->GetAlert(), 0.24f * 3.7f, 0.01f);
    Seconds(0.2f);
    EXPECT_TRUE(Pawn->IsFull()) << "full after about 3.8 s";
    EXPECT_EQ(Pawn->GetBlood(), 1.f);
    EXPECT_EQ(Pawn->GetMosquitoState(), EMosquitoState::Feeding) << "feeding goes on when full";
    Seconds(0.5f);
    EXPECT_NEAR(Pawn->GetAlert(), 1.f, 1e-6f) << "the alert is capped at 1";
    EXPECT_EQ(Pawn->GetVelocity(), FVector::ZeroVector);

    Pawn->DoEscape();
    Seconds(5.f);
    EXPECT_NEAR(Pawn->GetAlert(), 0.5f, 0.01f) << "flight calms the sleeper by 0.1 per second";
    EXPECT_TRUE(Pawn->IsFull()) << "full stays latched";
}

TEST_F(VimbelMosquitoPawnTest, EscapeBoostLastsEighteenSteps)
{
    LandOnArm();
    Pawn->DoEscape();
    Frames(17);
    EXPECT_EQ(Pawn->GetMosquitoState(), EMosquitoState::Escaping);
    Frames(1);
    EXPECT_EQ(Pawn->GetMosquitoState(), EMosquitoState::Flying) << "0.3 s after the escape it flies again";
}

TEST_F(VimbelMosquitoPawnTest, FullMosquitoWinsInsideTheWindowRadius)
{
    struct FCase
    {
        double Distance;
        bool bWins;
    };
    const FCase Cases[] = {{49.0, true}, {50.1, false}, {5.0, true}};
    for (const FCase& Case : Cases)
    {
        Reset();
        FeedUntilFull();
        Pawn->DoEscape();
        Launch(VimbelRoom::WindowExitLocation - FVector(0.0, Case.Distance, 0.0), FVector::ZeroVector);
        Frames(1);
        EXPECT_EQ(Pawn->GetMosquitoState() == EMosquitoState::Won, Case.bWins)
            << "a full mosquito " << Case.Distance << " uu from the window";
        if (Case.bWins)
        {
            EXPECT_EQ(Pawn->GetVelocity(), FVector::ZeroVector);
        }
    }

    Reset();
    Launch(VimbelRoom::WindowExitLocation, FVector::ZeroVector);
    Frames(1);
    EXPECT_EQ(Pawn->GetMosquitoState(), EMosquitoState::Flying) << "a mosquito that is not full never wins";
    EXPECT_NEAR(Pawn->GetDistanceToWindow(), 0.f, 0.1f);
}

TEST_F(VimbelMosquitoPawnTest, WorldActorsReplaceTheConstants)
{
    AVimbelSleeper* Sleeper = SpawnSleeper(FVector(100.0, 0.0, 0.0));
    AVimbelRoom* Room = Test->Spawn<AVimbelRoom>(FVector(0.0, -20.0, 0.0));
    ASSERT_NE(Room, nullptr);
    Frames(1);
    EXPECT_NEAR(Pawn->GetDistanceToWindow(), FVector::Dist(MidRoom, FVector(0.0, 250.0, 180.0)), 0.5)
        << "the room found after spawning gives the window";

    LandOnArm();
    EXPECT_TRUE(Pawn->GetActorLocation().Equals(Sleeper->GetForearmLandingPoint() + FVector(0.0, 0.0, 3.0), 1e-6))
        << "it lands 3 uu above the sleeper's landing point";
    EXPECT_EQ(Pawn->GetRootComponent()->GetAttachParent(), Sleeper->GetLandingPointComponent()) << "and rides on it";
}

TEST_F(VimbelMosquitoPawnTest, ActionFollowsTheStateAndItsLabel)
{
    struct FCase
    {
        const char* Name;
        std::function<void()> Arrange;
        const TCHAR* LabelKey;
        EMosquitoState After;
    };
    const FCase Cases[] = {
        {"flying far from the arm", [] {}, nullptr, EMosquitoState::Flying},
        {"flying slowly near the arm",
         [this]
         {
             Launch(VimbelRoom::ForearmTarget + FVector(0.0, 0.0, 10.0), FVector::ZeroVector);
             Frames(1);
         },
         TEXT("Land"), EMosquitoState::Landed},
        {"landed, calm and hungry", [this] { LandOnArm(); }, TEXT("Bite"), EMosquitoState::Feeding},
        {"landed and full",
         [this]
         {
             FeedUntilFull();
             Pawn->DoEscape();
             Frames(30);
             LandOnArm();
         },
         TEXT("Flee"), EMosquitoState::Escaping},
        {"feeding",
         [this]
         {
             LandOnArm();
             Pawn->DoAction();
         },
         TEXT("Flee"), EMosquitoState::Escaping},
        {"escaping",
         [this]
         {
             LandOnArm();
             Pawn->DoEscape();
         },
         nullptr, EMosquitoState::Escaping},
        {"lost", [this] { Pawn->Kill(); }, nullptr, EMosquitoState::Lost},
        {"won",
         [this]
         {
             FeedUntilFull();
             Pawn->DoEscape();
             Launch(VimbelRoom::WindowExitLocation, FVector::ZeroVector);
             Frames(1);
         },
         nullptr, EMosquitoState::Won},
    };
    const TCHAR* Sources[][2] = {
        {TEXT("Land"), TEXT("LANDEN")}, {TEXT("Bite"), TEXT("STECHEN")}, {TEXT("Flee"), TEXT("FLÜCHTEN")}};
    for (const FCase& Case : Cases)
    {
        Reset();
        Case.Arrange();
        const FText Label = Pawn->GetActionLabel();
        if (!Case.LabelKey)
        {
            EXPECT_TRUE(Label.IsEmpty()) << Case.Name << ": the action would do nothing";
        }
        else
        {
            EXPECT_TRUE(Label.GetNamespace().Equals(TEXT("Vimbel"))) << Case.Name;
            EXPECT_TRUE(Label.GetKey().Equals(Case.LabelKey)) << Case.Name;
            for (const auto& Source : Sources)
            {
                if (FString(Source[0]).Equals(Case.LabelKey))
                {
                    EXPECT_TRUE(Label.ToString().Equals(Source[1])) << Case.Name;
                }
            }
        }
        const float Blood = Pawn->GetBlood();
        Pawn->DoAction();
        EXPECT_EQ(Pawn->GetMosquitoState(), Case.After) << Case.Name;
        EXPECT_EQ(Pawn->GetBlood(), Blood) << Case.Name << ": the action keeps the blood drunk so far";
    }
}

TEST_F(VimbelMosquitoPawnTest, LandingKeepsTheHeadingAndSquashes)
{
    Pawn->SetActorRotation(FRotator(10.0, 30.0, 5.0));
    LandOnArm();
    const FRotator Rotation = Pawn->GetActorRotation();
    EXPECT_NEAR(Rotation.Pitch, 0.0, 1e-6);
    EXPECT_NEAR(Rotation.Roll, 0.0, 1e-6);
    EXPECT_NEAR(Rotation.Yaw, 30.0, 0.5) << "the heading stays";
    EXPECT_TRUE(Pawn->GetActorLocation().Equals(VimbelRoom::ForearmTarget + FVector(0.0, 0.0, 3.0), 1e-6))
        << "without a sleeper it lands 3 uu above the constant forearm point";
    EXPECT_EQ(Pawn->LandBounce, 1.f);
    Frames(1);
    EXPECT_NEAR(Pawn->LandBounce, 1.f - Step / 0.3f, 1e-6f);
    Seconds(0.3f);
    EXPECT_EQ(Pawn->LandBounce, 0.f) << "the squash is over after 0.3 s";
}

TEST_F(VimbelMosquitoPawnTest, EscapeFleesUpAndAwayFromTheSleeper)
{
    struct FCase
    {
        const char* Name;
        bool bSleeper;
        FVector SleeperAt;
        FVector Direction;
    };
    const FVector Away = FVector(48.0, -55.0, 0.0).GetSafeNormal();
    const FCase Cases[] = {
        {"without a sleeper towards the window wall", false, {}, {0.0, 1.0, 0.0}},
        {"from the forearm away from the sleeper's origin", true, {0.0, 0.0, 0.0}, Away},
        {"from straight above the sleeper's origin towards the window wall", true, {48.0, -55.0, 0.0}, {0.0, 1.0, 0.0}},
    };
    for (const FCase& Case : Cases)
    {
        Reset();
        LandOnArm();
        if (Case.bSleeper)
        {
            ASSERT_NE(SpawnSleeper(Case.SleeperAt), nullptr);
            Pawn->Tick(0.f);
        }
        const FVector Before = Pawn->GetActorLocation();
        Pawn->DoEscape();
        EXPECT_EQ(Pawn->GetMosquitoState(), EMosquitoState::Escaping) << Case.Name;
        EXPECT_TRUE(Pawn->GetActorLocation().Equals(Before + FVector(0.0, 0.0, 10.0), 1e-9))
            << Case.Name << ": a 10 uu hop up first";
        const FVector Want(Case.Direction.X * 36.0, Case.Direction.Y * 36.0, 60.0);
        EXPECT_TRUE(Pawn->GetVelocity().Equals(Want, 1e-6)) << Case.Name << ": " << Describe(Pawn->GetVelocity());
    }
}

TEST_F(VimbelMosquitoPawnTest, KillStopsTheMosquitoOnceAndAlwaysShakes)
{
    ASSERT_NE(SpawnSleeper(), nullptr);
    LandOnArm();
    ASSERT_NE(Pawn->GetRootComponent()->GetAttachParent(), nullptr);
    Pawn->DoEscape();
    Frames(5);
    Pawn->SetActorRotation(FRotator(10.0, 40.0, 0.0));
    const FVector Where = Pawn->GetActorLocation();
    Pawn->Kill();
    EXPECT_EQ(Pawn->GetMosquitoState(), EMosquitoState::Lost);
    EXPECT_EQ(Pawn->GetVelocity(), FVector::ZeroVector) << "stopped in mid-air";
    EXPECT_FALSE(Pawn->CanLand());
    EXPECT_EQ(Pawn->ShakeTime, 0.4f);
    const FRotator Rotation = Pawn->GetActorRotation();
    EXPECT_NEAR(Rotation.Pitch, 0.0, 1e-6);
    EXPECT_NEAR(Rotation.Yaw, 40.0, 1e-6);
    EXPECT_NEAR(Rotation.Roll, 160.0, 1e-6) << "rolled over where it was hit";
    Frames(60);
    EXPECT_EQ(Pawn->GetActorLocation(), Where);

    Pawn->Kill();
    EXPECT_EQ(Pawn->ShakeTime, 0.4f) << "a second kill restarts the shake";
    EXPECT_EQ(Pawn->GetMosquitoState(), EMosquitoState::Lost);
    EXPECT_NEAR(Pawn->GetActorRotation().Roll, 160.0, 1e-6) << "and changes nothing else";
}

TEST_F(VimbelMosquitoPawnTest, KillWhileLandedDetachesFromTheArm)
{
    AVimbelSleeper* Sleeper = SpawnSleeper();
    LandOnArm();
    ASSERT_EQ(Pawn->GetRootComponent()->GetAttachParent(), Sleeper->GetLandingPointComponent());
    Pawn->Kill();
    EXPECT_EQ(Pawn->GetRootComponent()->GetAttachParent(), nullptr);
}

TEST_F(VimbelMosquitoPawnTest, KillAfterAWinOnlyShakes)
{
    FeedUntilFull();
    Pawn->DoEscape();
    Launch(VimbelRoom::WindowExitLocation, FVector::ZeroVector);
    Frames(1);
    ASSERT_EQ(Pawn->GetMosquitoState(), EMosquitoState::Won);
    Pawn->Kill();
    EXPECT_EQ(Pawn->GetMosquitoState(), EMosquitoState::Won);
    EXPECT_EQ(Pawn->ShakeTime, 0.4f);
}

TEST_F(VimbelMosquitoPawnTest, FrameLoopAllocatesNothing)
{
    struct FCase
    {
        const char* Name;
        std::function<void()> Arrange;
    };
    const FCase Cases[] = {
        {"flying with no sleeper or room to find", [this] { Pawn->MoveInput = FVector2D(1.0, 0.3); }},
        {"flying into a wall with sleeper and room",
         [this]
         {
             SpawnSleeper();
             Test->Spawn<AVimbelRoom>();
             SpawnWall(MidRoom + FVector(30.0, 0.0, 0.0), FVector(10.0, 100.0, 100.0));
             Pawn->CameraYaw = 0.f;
             Pawn->MoveInput = FVector2D(0.0, 1.0);
         }},
        {"feeding on the arm",
         [this]
         {
             SpawnSleeper();
             LandOnArm();
             Pawn->DoAction();
         }},
        {"swatted, the camera shaking", [this] { Pawn->Kill(); }},
    };
    for (const FCase& Case : Cases)
    {
        Reset();
        Case.Arrange();
        Pawn->Tick(Step);
        const uint64 Before = FMemory::GetAllocationCount();
        for (int32 Frame = 0; Frame < 120; ++Frame)
        {
            Pawn->Tick(Frame % 3 ? Step : 2.5f * Step);
            Pawn->AddLookInput(FVector2D(0.5, -0.1));
        }
        EXPECT_EQ(FMemory::GetAllocationCount(), Before) << Case.Name;
    }
}
