/*
 * Builds a small world with a spring arm, an animated mesh and a poseable mesh, then counts heap
 * allocations while they are ticked by hand. The Frame lambda drives one simulated frame at 60 per
 * second and is shared by the warm-up and the measured run. Setup, warm-up and a check of the
 * counter itself must all finish before the baseline is read, because the test demands an
 * unchanged count afterwards.
 */
#include "Animation/AnimSequence.h"
#include "Components/BoxComponent.h"
#include "Components/PoseableMeshComponent.h"
#include "Components/SkeletalMeshComponent.h"
#include "Engine/World.h"
#include "GameFramework/Actor.h"
#include "GameFramework/SpringArmComponent.h"
#include "HAL/UnrealMemory.h"
#include "TestSkeleton.h"

#include <gtest/gtest.h>

namespace
{
    // What the mosquito and the sleeper do to these components every frame, once the
    // level runs, must not allocate.
    TEST(ComponentFrameAllocationTest, SteadyFramesAllocateNothing)
    {
        UWorld* World = UWorld::CreateWorld(EWorldType::Game, false);
        ASSERT_NE(World, nullptr);
        World->BeginPlay();
        AActor* Owner = World->SpawnActor<AActor>(FVector::ZeroVector, FRotator::ZeroRotator);
        USceneComponent* Root = NewObject<USceneComponent>(Owner, TEXT("Root"));
        Owner->SetRootComponent(Root);
        USpringArmComponent* Arm = NewObject<USpringArmComponent>(Owner, TEXT("Arm"));
        Arm->SetupAttachment(Root);
        Arm->bEnableCameraLag = true;
        Arm->bEnableCameraRotationLag = true;
        USkeletalMeshComponent* Mesh = NewObject<USkeletalMeshComponent>(Owner, TEXT("Mesh"));
        Mesh->SetupAttachment(Root);
        UPoseableMeshComponent* Body = NewObject<UPoseableMeshComponent>(Owner, TEXT("Body"));
        Body->SetupAttachment(Root);
        USceneComponent* OnHand = NewObject<USceneComponent>(Owner, TEXT("OnHand"));
        // Attached to a bone name rather than to the component alone, so posing Body also involves
        // a child that depends on the bone.
        OnHand->SetupAttachment(Body, TEXT("hand"));
        // Parents come before their children here: Root first, and Body ahead of OnHand.
        for (USceneComponent* Component :
             {Root, static_cast<USceneComponent*>(Arm), static_cast<USceneComponent*>(Mesh),
              static_cast<USceneComponent*>(Body), OnHand})
        {
            Component->RegisterComponent();
        }
        AActor* Wall = World->SpawnActor<AActor>(FVector(-150.0, 0.0, 0.0), FRotator::ZeroRotator);
        UBoxComponent* Box = NewObject<UBoxComponent>(Wall, TEXT("Wall"));
        Box->SetBoxExtent(FVector(5.0, 200.0, 200.0));
        Box->SetCollisionProfileName(TEXT("BlockAll"));
        Wall->SetRootComponent(Box);
        Box->RegisterComponent();

        USkeletalMesh* Skeleton = MakeTestSkeletalMesh();
        Mesh->SetSkeletalMesh(Skeleton, false);
        Body->SetSkinnedAssetAndUpdate(Skeleton, false);
        UAnimSequence* Sequence = NewObject<UAnimSequence>();
        Sequence->InitSequence(1.0f, 30.0f);
        FRawAnimSequenceTrack Track;
        for (int32 Key = 0; Key < Sequence->GetNumberOfSampledKeys(); ++Key)
        {
            // Yaw grows by 3 degrees per key, so key 10 holds 30 degrees and neighbouring keys
            // always differ.
            Track.RotKeys.Add(FQuat(FRotator(0.0, Key * 3.0, 0.0)));
        }
        Sequence->AddBoneTrack(TEXT("arm"), Track);
        Mesh->SetAnimationMode(EAnimationMode::AnimationSingleNode);
        Mesh->SetAnimation(Sequence);
        // Looping matters because the 250 frames run for about 4.2 seconds, while the sequence
        // lasts one.
        Mesh->Play(true);

        // The names are built once, outside the lambda, so the measured frames only reuse them.
        const FName Arm_(TEXT("arm"));
        const FName Hand(TEXT("hand"));
        const FName Missing(TEXT("tail"));
        float Clock = 0.0f;
        auto Frame = [&]
        {
            const float DeltaTime = 1.0f / 60.0f;
            // Clock is captured by reference and runs on from warm-up into the measured frames.
            // The sine terms therefore keep changing the rotations, with arm yaw swinging between
            // -110 and -70 degrees, instead of repeating one pose.
            Clock += DeltaTime;
            Arm->SetWorldRotation(FRotator(-12.0, -90.0 + 20.0 * FMath::Sin(Clock), 0.0));
            Arm->TickComponent(DeltaTime, LEVELTICK_All, nullptr);
            Mesh->TickComponent(DeltaTime, LEVELTICK_All, nullptr);
            Body->SetBoneRotationByName(Arm_, FRotator(0.0, 10.0 * FMath::Sin(Clock), 0.0),
                                        EBoneSpaces::ComponentSpace);
            Body->SetBoneRotationByName(Missing, FRotator(0.0, 1.0, 0.0), EBoneSpaces::WorldSpace);
            // The results of both bone queries are dropped, as only their allocations matter here.
            Body->GetBoneLocationByName(Hand, EBoneSpaces::WorldSpace);
            Body->GetBoneQuaternion(Missing);
            Body->TickComponent(DeltaTime, LEVELTICK_All, nullptr);
        };
        // Ten uncounted frames let buffers that are filled on first use reach their working size
        // before the baseline.
        for (int32 i = 0; i < 10; ++i)
        {
            Frame();
        }
        {
            // Proves that the counter moves when an array reserves memory. With a counter that
            // never changed, the comparison below would pass without testing anything. The inner
            // scope also releases the array before the baseline is taken.
            const uint64 Probe = FMemory::GetAllocationCount();
            TArray<int32> Counted;
            Counted.Reserve(4);
            ASSERT_GT(FMemory::GetAllocationCount(), Probe) << "this executable must count allocations";
        }
        // Read after all setup, so the next 240 frames, four simulated seconds, are the only work
        // between the two readings. A single allocation in any of them fails the test.
        const uint64 Before = FMemory::GetAllocationCount();
        for (int32 i = 0; i < 240; ++i)
        {
            Frame();
        }
        EXPECT_EQ(FMemory::GetAllocationCount(), Before)
            << "animation, posing, bone queries and the camera probe allocate nothing per frame";
        EXPECT_TRUE(Arm->IsCollisionFixApplied()) << "the probe was really running against the wall";
        World->DestroyWorld(false);
    }
} // namespace
