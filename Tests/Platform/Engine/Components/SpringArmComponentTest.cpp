/*
 * Checks where a spring arm puts its far end, by ticking the arm by hand and reading back its
 * socket transform. The fixture builds a fresh world holding one actor with a colliding sphere as
 * root, an arm attached to that sphere and a camera attached to the arm's socket. A test sets
 * fields on the arm, may put a wall behind the actor, calls Tick and then compares End with a
 * position worked out by hand. The world itself is not ticked, so a test chooses when the arm
 * updates and with what time step. The last test needs none of this and checks a camera component
 * on its own.
 */
#include "Camera/CameraComponent.h"
#include "Components/BoxComponent.h"
#include "Components/SphereComponent.h"
#include "Engine/World.h"
#include "GameFramework/Actor.h"
#include "GameFramework/SpringArmComponent.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
    std::string Describe(const FVector& V)
    {
        return FString::Printf(TEXT("(%.3f, %.3f, %.3f)"), V.X, V.Y, V.Z).ToUtf8();
    }

    // An actor at the origin whose arm points along +X, so its end lies behind it at -X.
    class SpringArmComponentTest : public ::testing::Test
    {
    protected:
        // The hierarchy is complete before anything is registered, and registration runs from the
        // root outwards, so a parent is registered before the child that hangs on it.
        void SetUp() override
        {
            World = UWorld::CreateWorld(EWorldType::Game, false);
            ASSERT_NE(World, nullptr);
            World->BeginPlay();
            Owner = World->SpawnActor<AActor>(FVector::ZeroVector, FRotator::ZeroRotator);
            Body = NewObject<USphereComponent>(Owner, TEXT("Body"));
            Body->InitSphereRadius(20.0f);
            // The arm starts at the centre of this blocking sphere, so a probe that did not skip
            // its own actor would be stopped here and no test would see the full 100 uu.
            Body->SetCollisionProfileName(TEXT("BlockAll"));
            Owner->SetRootComponent(Body);
            Arm = NewObject<USpringArmComponent>(Owner, TEXT("Arm"));
            Arm->SetupAttachment(Body);
            Arm->TargetArmLength = 100.0f;
            Arm->ProbeSize = 3.0f;
            Camera = NewObject<UCameraComponent>(Owner, TEXT("Camera"));
            Camera->SetupAttachment(Arm, USpringArmComponent::SocketName);
            Body->RegisterComponent();
            Arm->RegisterComponent();
            Camera->RegisterComponent();
        }

        void TearDown() override { World->DestroyWorld(false); }

        // HalfSize is measured from the centre: a wall at x = -60 with a half size of 5 fills -65
        // to -55.
        void SpawnWall(const FVector& Center, const FVector& HalfSize, ECollisionResponse CameraResponse)
        {
            AActor* Wall = World->SpawnActor<AActor>(Center, FRotator::ZeroRotator);
            UBoxComponent* Box = NewObject<UBoxComponent>(Wall, TEXT("Wall"));
            Box->SetBoxExtent(HalfSize);
            Box->SetCollisionProfileName(TEXT("BlockAll"));
            // This has to follow the profile, because applying a profile sets the responses of the
            // channels and would overwrite a single one set earlier.
            Box->SetCollisionResponseToChannel(ECC_Camera, CameraResponse);
            Wall->SetRootComponent(Box);
            Box->RegisterComponent();
            // The actor was spawned before it had a root component to hold its place, so the
            // location is given again to the box.
            Box->SetWorldLocation(Center);
        }

        void Tick(float DeltaTime = 1.0f / 60.0f) { Arm->TickComponent(DeltaTime, LEVELTICK_All, nullptr); }
        FVector End() const { return Arm->GetSocketTransform(USpringArmComponent::SocketName).GetLocation(); }

        UWorld* World = nullptr;
        AActor* Owner = nullptr;
        USphereComponent* Body = nullptr;
        USpringArmComponent* Arm = nullptr;
        UCameraComponent* Camera = nullptr;
    };

    TEST_F(SpringArmComponentTest, EndSitsBehindTheOriginWithTheSocketOffset)
    {
        // TargetOffset is applied in world space and SocketOffset in the arm's own space. Both
        // point along Z here, so they add up to 5 + 11 = 16, and the yaw further down leaves that
        // sum alone.
        Arm->SocketOffset = FVector(0.0, 0.0, 11.0);
        Arm->TargetOffset = FVector(0.0, 0.0, 5.0);
        Tick();
        EXPECT_TRUE(End().Equals(FVector(-100.0, 0.0, 16.0), 1e-4))
            << "nothing in the way: the full arm, got " << Describe(End()) << "; the owner's own body is ignored";
        EXPECT_FALSE(Arm->IsCollisionFixApplied());
        EXPECT_TRUE(Camera->GetComponentLocation().Equals(End(), 1e-4)) << "the camera rides on the socket";

        // A yaw of 90 turns the arm's forward from +X to +Y, so the end moves from -X to -Y at the
        // same distance.
        Arm->SetWorldRotation(FRotator(0.0, 90.0, 0.0));
        Tick();
        EXPECT_TRUE(End().Equals(FVector(0.0, -100.0, 16.0), 1e-4)) << "got " << Describe(End());
        EXPECT_TRUE(Camera->GetComponentRotation().Equals(FRotator(0.0, 90.0, 0.0), 1e-4))
            << "the camera looks along the arm";
    }

    TEST_F(SpringArmComponentTest, ProbeShortensTheArmInFrontOfAWall)
    {
        SpawnWall(FVector(-60.0, 0.0, 0.0), FVector(5.0, 100.0, 100.0), ECR_Block);
        Tick();
        EXPECT_NEAR(End().X, -52.0, 0.2) << "a 3 uu probe stops 3 uu before the wall face at -55";
        EXPECT_TRUE(Arm->IsCollisionFixApplied());
        // The unfixed position is where the end would be with nothing in the way, so it stays at
        // the full length while the real end is pulled in.
        EXPECT_TRUE(Arm->GetUnfixedCameraPosition().Equals(FVector(-100.0, 0.0, 0.0), 1e-4));
        EXPECT_TRUE(Camera->GetComponentLocation().Equals(End(), 1e-4)) << "the camera is pulled in with the end";

        Arm->bDoCollisionTest = false;
        Tick();
        EXPECT_NEAR(End().X, -100.0, 1e-4) << "without the probe the wall is ignored";
    }

    TEST_F(SpringArmComponentTest, ProbeIgnoresWhatDoesNotBlockItsChannel)
    {
        // Same wall as in the blocking test, with only the camera response changed, so the full
        // arm length can only come from that response.
        SpawnWall(FVector(-60.0, 0.0, 0.0), FVector(5.0, 100.0, 100.0), ECR_Ignore);
        Tick();
        EXPECT_NEAR(End().X, -100.0, 1e-4);
    }

    TEST_F(SpringArmComponentTest, LagEasesTheEndTowardsItsTarget)
    {
        Arm->bEnableCameraLag = true;
        Arm->CameraLagSpeed = 10.0f;
        Arm->bEnableCameraRotationLag = true;
        Arm->CameraRotationLagSpeed = 10.0f;
        // Ticks once before the move, so the lag starts from a pose the arm has already reached.
        Tick();
        Owner->SetActorLocation(FVector(0.0, 0.0, 100.0));
        Arm->SetWorldRotation(FRotator(0.0, 90.0, 0.0));
        Tick(0.05f);
        const FVector Lagged = End();
        // The bounds of 1 and 99 are loose on purpose of the check: they prove a partial move
        // without fixing the exact easing curve.
        EXPECT_GT(Lagged.Z, 1.0) << "the end starts moving up, got " << Describe(Lagged);
        EXPECT_LT(Lagged.Z, 99.0) << "but does not jump there";
        // 300 steps of 0.05 s make 15 s, far longer than a lag speed of 10 needs to close the gap.
        for (int32 i = 0; i < 300; ++i)
        {
            Tick(0.05f);
        }
        EXPECT_TRUE(End().Equals(FVector(0.0, -100.0, 100.0), 0.01)) << "and settles, got " << Describe(End());
    }

    TEST(CameraComponentTest, FieldOfViewAndView)
    {
        UCameraComponent* Camera = NewObject<UCameraComponent>();
        EXPECT_FLOAT_EQ(Camera->FieldOfView, 90.0f);
        Camera->SetFieldOfView(95.0f);
        EXPECT_FLOAT_EQ(Camera->FieldOfView, 95.0f);
        // The refused value must leave the earlier 95 in place, which the view read at the end
        // relies on as well.
        Camera->SetFieldOfView(-5.0f);
        EXPECT_FLOAT_EQ(Camera->FieldOfView, 95.0f) << "a bad field of view is refused";
        Camera->SetWorldLocationAndRotation(FVector(1.0, 2.0, 3.0), FRotator(-10.0, 20.0, 0.0));
        FMinimalViewInfo View;
        Camera->GetCameraView(0.0f, View);
        EXPECT_TRUE(View.Location.Equals(FVector(1.0, 2.0, 3.0)));
        EXPECT_TRUE(View.Rotation.Equals(FRotator(-10.0, 20.0, 0.0), 1e-6));
        EXPECT_FLOAT_EQ(View.FOV, 95.0f);
    }
} // namespace
