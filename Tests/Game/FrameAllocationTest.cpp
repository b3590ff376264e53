/*
 * Counts heap allocations over 120 ticks of a running bedroom level and expects none, once while
 * the mosquito flies, once while it sits on the arm and once while it feeds. The fixture writes
 * the input settings and the map, loads the level and runs it past start-up before a test begins.
 * Each test then brings the pawn into its state and reads how far the FMemory counter moved.
 * Checks on state, distance and drawn text show that the measured frames did real work.
 */
#include "VimbelHUD.h"

#include "CanvasTypes.h"
#include "Engine/Canvas.h"
#include "Engine/World.h"
#include "EngineUtils.h"
#include "GameFramework/InputSettings.h"
#include "HAL/UnrealMemory.h"
#include "Kismet/GameplayStatics.h"
#include "TestProjectDir.h"
#include "TestWorld.h"
#include "VimbelMosquitoPawn.h"
#include "VimbelSleeper.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
    const char* const InputIni = "[/Script/Engine.InputSettings]\n"
                                 "DefaultPlayerInputClass=/Script/EnhancedInput.EnhancedPlayerInput\n"
                                 "DefaultInputComponentClass=/Script/EnhancedInput.EnhancedInputComponent\n";
    const char* const BedroomMap = "GameMode=/Script/VimbelSimulator.VimbelGameMode\n"
                                   "/Script/VimbelSimulator.VimbelRoom Room 0 0 0\n"
                                   "/Script/VimbelSimulator.VimbelSleeper Sleeper 0 0 0\n"
                                   "/Script/Engine.PlayerStart PlayerStart 0 150 150 0 -90 0\n";
    // The messages below call this two seconds, so a tick is 1/60 s and the 8 * 60 + 10 = 490
    // ticks in SetUp last a little over eight seconds.
    constexpr int32 SteadyFrames = 120;

    // The whole bedroom as it runs, HUD drawn every frame on a 1280x720 canvas.
    class FrameAllocationTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            // Both files have to be on disk before the settings are reloaded and the world opens
            // "Bedroom".
            Project = std::make_unique<FTestProjectDir>();
            Project->Write("Config/DefaultInput.ini", InputIni);
            Project->Write("Content/Maps/Bedroom.umap", BedroomMap);
            UInputSettings::GetInputSettings()->ReloadConfig();
            Test = std::make_unique<FTestWorld>(TEXT("Bedroom"));
            Test->GetEngine()->SetCanvasSize(1280, 720);
            // Past the fading control hint and the first frames' one-off setup.
            Test->Tick(8 * 60 + 10);
            Mosquito = Cast<AVimbelMosquitoPawn>(UGameplayStatics::GetPlayerPawn(Test->GetWorld(), 0));
            // A fatal failure here makes gtest skip the test body, so the tests use Mosquito
            // without checking it.
            ASSERT_NE(Mosquito, nullptr);
        }
        void TearDown() override
        {
            // The world goes before the directory it was loaded from. The last reload follows
            // both, because the settings object outlives the fixture.
            Test.reset();
            Project.reset();
            UInputSettings::GetInputSettings()->ReloadConfig();
        }

        AVimbelSleeper* Sleeper() const
        {
            for (TActorIterator<AVimbelSleeper> It(Test->GetWorld()); It; ++It)
            {
                return *It;
            }
            return nullptr;
        }

        // Only the input assignment and the tick run between the two counter readings, so the
        // difference belongs to them.
        uint64 AllocationsOverSteadyFrames(const FVector2D& Move) const
        {
            const uint64 Before = FMemory::GetAllocationCount();
            for (int32 Frame = 0; Frame < SteadyFrames; ++Frame)
            {
                Mosquito->MoveInput = Move;
                Test->Tick();
            }
            return FMemory::GetAllocationCount() - Before;
        }

        // Searches the elements the last tick left on the canvas. Matching a prefix lets the
        // numbers after it vary.
        bool HudDrew(const TCHAR* Prefix) const
        {
            const FCanvas* Canvas = Test->GetEngine()->GetCanvas()->Canvas;
            for (const FCanvasDrawElement& Element : Canvas->GetElements())
            {
                if (Element.Type == ECanvasElementType::Text && Canvas->GetText(Element).StartsWith(Prefix))
                {
                    return true;
                }
            }
            return false;
        }

        std::unique_ptr<FTestProjectDir> Project;
        std::unique_ptr<FTestWorld> Test;
        // Owned by the world, so it is valid only until Test is reset.
        AVimbelMosquitoPawn* Mosquito = nullptr;
    };
} // namespace

TEST_F(FrameAllocationTest, FlyingThroughTheBedroomAllocatesNothing)
{
    const FVector Start = Mosquito->GetActorLocation();
    const uint64 Allocations = AllocationsOverSteadyFrames(FVector2D(0.4, 0.6));
    EXPECT_EQ(Allocations, 0u) << "two seconds of flight with the HUD drawn allocate nothing";
    // Guards against a zero count that merely comes from a pawn standing still.
    EXPECT_GT(FVector::Dist(Start, Mosquito->GetActorLocation()), 10.0) << "the mosquito really flew";
    EXPECT_EQ(Mosquito->GetMosquitoState(), EMosquitoState::Flying);
    EXPECT_TRUE(HudDrew(TEXT("Blut "))) << "the HUD drew its stats line in those frames";
}

TEST_F(FrameAllocationTest, LandedAndFeedingAllocateNothing)
{
    AVimbelSleeper* Target = Sleeper();
    ASSERT_NE(Target, nullptr);
    Mosquito->SetActorLocation(Target->GetForearmLandingPoint() + FVector(0.0, 0.0, 10.0));
    Mosquito->Velocity = FVector::ZeroVector;
    // CanLand is read after a tick at the new place, with the old speed cleared.
    Test->Tick();
    ASSERT_TRUE(Mosquito->CanLand()) << "a mosquito hovering 10 uu above the forearm may land";
    Mosquito->DoAction();
    ASSERT_EQ(Mosquito->GetMosquitoState(), EMosquitoState::Landed);
    // These ticks keep the change of state itself out of the count.
    Test->Tick(5);
    EXPECT_EQ(AllocationsOverSteadyFrames(FVector2D::ZeroVector), 0u) << "two seconds on the arm allocate nothing";

    ASSERT_EQ(Mosquito->GetMosquitoState(), EMosquitoState::Landed);
    Mosquito->DoAction();
    ASSERT_EQ(Mosquito->GetMosquitoState(), EMosquitoState::Feeding);
    Test->Tick(5);
    EXPECT_EQ(AllocationsOverSteadyFrames(FVector2D::ZeroVector), 0u) << "two seconds of feeding allocate nothing";
    EXPECT_TRUE(HudDrew(TEXT("FLÜCHTEN"))) << "the HUD drew the flee button while feeding";
}
