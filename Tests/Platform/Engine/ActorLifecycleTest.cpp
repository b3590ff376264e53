/*
 * Checks the life of an actor in a test world: spawning, beginning play, ticking, destruction and
 * the world's own teardown. The test actors and their ticking component append lines such as
 * "A.Tick" to one shared event list, and most order checks compare that whole list with an
 * expected one. A test therefore empties the list just before the step it wants to observe. The
 * fixture owns the world, and a test moves it forward by calling BeginPlay and then Tick with a
 * frame count and frame length.
 */
#include "EngineTestTypes.h"
#include "EngineUtils.h"
#include "HAL/UnrealMemory.h"
#include "TimerManager.h"
#include "../../Support/TestWorld.h"

#include <gtest/gtest.h>

// Every allocation of this executable goes through FMemory, so frames can be counted.
REPLACEMENT_OPERATOR_NEW_AND_DELETE

namespace
{
    // The name given here is the prefix of the actor's entries in the event list, so the expected
    // strings in the tests depend on it.
    ATestActor* SpawnNamed(UWorld* World, const TCHAR* Name, const FVector& Location = FVector(0.0, 0.0, 0.0))
    {
        FActorSpawnParameters Params;
        Params.Name = FName(Name);
        const FRotator Rotation(0.0, 0.0, 0.0);
        return World->SpawnActor<ATestActor>(ATestActor::StaticClass(), Location, Rotation, Params);
    }

    // Keeps the recorded order and drops entries with other prefixes, for checks that should not
    // depend on what else was recorded.
    TArray<FString> EventsStartingWith(const TCHAR* Prefix)
    {
        TArray<FString> Out;
        for (const FString& Event : TestEvents())
        {
            if (Event.StartsWith(Prefix))
            {
                Out.Add(Event);
            }
        }
        return Out;
    }

    class ActorLifecycleTest : public ::testing::Test
    {
    protected:
        // The world member is constructed before SetUp runs, so this reset also discards anything
        // recorded while the world was being created.
        void SetUp() override
        {
            TestEvents().Reset();
            RecordingTestEvents() = true;
        }
        // Turns recording back on after a test that switched it off, even when that test ended
        // early on a failed assertion.
        void TearDown() override { RecordingTestEvents() = true; }

        FTestWorld Test;
    };

    TEST_F(ActorLifecycleTest, SpawnRunsConstructionThenBeginsPlayInSpawnOrder)
    {
        UWorld* World = Test.GetWorld();
        SpawnNamed(World, TEXT("A"));
        SpawnNamed(World, TEXT("B"));
        // The parentheses around the array keep the commas in its braces from being read as
        // separate macro arguments.
        EXPECT_EQ(TestEvents(), (TArray<FString>{TEXT("A.OnConstruction"), TEXT("A.PostInitializeComponents"),
                                                 TEXT("B.OnConstruction"), TEXT("B.PostInitializeComponents")}))
            << "before the world begins play, spawning only constructs";

        TestEvents().Reset();
        Test.BeginPlay();
        EXPECT_EQ(TestEvents(), (TArray<FString>{TEXT("Ticker.BeginPlay"), TEXT("A.BeginPlay"),
                                                 TEXT("Ticker.BeginPlay"), TEXT("B.BeginPlay")}))
            << "BeginPlay runs in spawn order, components inside their actor's";

        TestEvents().Reset();
        // Construction and begin play both happen inside this one spawn call, so the test looks
        // just at the last entry.
        ATestActor* Late = SpawnNamed(World, TEXT("Late"));
        EXPECT_TRUE(Late->HasActorBegunPlay()) << "an actor spawned into a playing world begins play at once";
        EXPECT_EQ(TestEvents().Last(), FString(TEXT("Late.BeginPlay")));
    }

    TEST_F(ActorLifecycleTest, SpawnPlacesTheRootAtTheRequestedTransform)
    {
        const FVector Location(10.0, -20.0, 30.0);
        // A yaw of -90 is the same direction as 270, so the exact comparison below fails if
        // spawning normalises the rotator on the way in or out.
        const FRotator Rotation(0.0, -90.0, 0.0);
        ATestActor* Actor = Test.GetWorld()->SpawnActor<ATestActor>(Location, Rotation);
        ASSERT_NE(Actor, nullptr);
        EXPECT_EQ(Actor->GetActorLocation(), Location);
        EXPECT_EQ(Actor->GetActorRotation(), Rotation) << "the rotator asked for is the one read back";
        EXPECT_TRUE(Actor->GetRootComponent()->IsRegistered());
        EXPECT_EQ(Actor->GetWorld(), Test.GetWorld());
    }

    TEST_F(ActorLifecycleTest, SpawnRejectsWhatIsNotAnActorClass)
    {
        EXPECT_EQ(Test.GetWorld()->SpawnActor(nullptr), nullptr);
        EXPECT_EQ(Test.GetWorld()->SpawnActor(UTestBoxComponent::StaticClass()), nullptr);
        EXPECT_EQ(Test.GetWorld()->SpawnActor(AController::StaticClass()), nullptr) << "abstract";
    }

    TEST_F(ActorLifecycleTest, DestroyEndsPlayAndInvalidatesWeakPointersAtOnce)
    {
        Test.BeginPlay();
        ATestActor* Actor = SpawnNamed(Test.GetWorld(), TEXT("Doomed"));
        // Weak pointers do not keep their target alive, so they can show the moment at which the
        // actor and its component stop counting as valid.
        TWeakObjectPtr<ATestActor> WeakActor = Actor;
        TWeakObjectPtr<UTestTickComponent> WeakComponent = Actor->Ticker.Get();
        TestEvents().Reset();

        EXPECT_TRUE(Actor->Destroy());
        EXPECT_EQ(TestEvents(), (TArray<FString>{TEXT("Doomed.EndPlay(Destroyed)")}));
        EXPECT_FALSE(WeakActor.IsValid()) << "the actor is garbage before any collection";
        EXPECT_FALSE(WeakComponent.IsValid()) << "so are its components";
        EXPECT_FALSE(Test.GetWorld()->PersistentLevel->Actors.Contains(Actor)) << "the level no longer lists it";
        // The raw pointer is dereferenced again after the first Destroy, which relies on no
        // garbage collection running in between.
        EXPECT_TRUE(Actor->Destroy()) << "a second Destroy is harmless";
    }

    TEST_F(ActorLifecycleTest, ActorIteratorSkipsDestroyedActorsAndFindsLaterOnes)
    {
        Test.BeginPlay();
        ATestActor* First = SpawnNamed(Test.GetWorld(), TEXT("First"));
        First->Destroy();
        ATestActor* Second = SpawnNamed(Test.GetWorld(), TEXT("Second"));

        TArray<ATestActor*> Found;
        for (TActorIterator<ATestActor> It(Test.GetWorld()); It; ++It)
        {
            Found.Add(*It);
        }
        EXPECT_EQ(Found, TArray<ATestActor*>{Second}) << "the destroyed one is skipped, the later one found";

        // Constructing the iterator already moves it to the first match, so with no wall in the
        // world it converts to false before any increment.
        TActorIterator<ATestWall> NoWalls(Test.GetWorld());
        EXPECT_FALSE(NoWalls) << "an iterator over a class with no actors is empty";
    }

    TEST_F(ActorLifecycleTest, WorldTimeStartsAtZeroAndAdvancesBeforeActorsTick)
    {
        EXPECT_EQ(Test.GetWorld()->GetTimeSeconds(), 0.0);
        Test.BeginPlay();
        ATestActor* Actor = SpawnNamed(Test.GetWorld(), TEXT("Clock"));
        // Three frames of 0.25 s give 0.75 s, which binary floating point holds exactly.
        Test.Tick(3, 0.25f);
        EXPECT_DOUBLE_EQ(Test.GetWorld()->GetTimeSeconds(), 0.75);
        EXPECT_DOUBLE_EQ(Actor->TimeAtLastTick, 0.75) << "an actor's tick sees the frame's advanced time";
        EXPECT_FLOAT_EQ(Test.GetWorld()->GetDeltaSeconds(), 0.25f);
        EXPECT_DOUBLE_EQ(Test.GetWorld()->GetRealTimeSeconds(), 0.75);
        EXPECT_DOUBLE_EQ(Test.GetWorld()->GetUnpausedTimeSeconds(), 0.75);

        Test.Tick(1, -1.0f);
        EXPECT_DOUBLE_EQ(Test.GetWorld()->GetTimeSeconds(), 0.75) << "a negative frame time adds nothing";
    }

    TEST_F(ActorLifecycleTest, TickRunsActorThenItsComponentsThenTimers)
    {
        UWorld* World = Test.GetWorld();
        SpawnNamed(World, TEXT("A"));
        SpawnNamed(World, TEXT("B"));
        Test.BeginPlay();
        FTimerHandle Handle;
        // The timer is one-shot and must fire in the second frame. If it fired in the first, the
        // reset below would drop its entry and the final comparison would lack "Timer".
        World->GetTimerManager().SetTimer(
            Handle, [] { TestEvents().Add(TEXT("Timer")); }, 0.001f, false);
        // A timer set before its manager ticked this frame starts counting after that tick.
        Test.Tick();
        TestEvents().Reset();

        Test.Tick();
        EXPECT_EQ(TestEvents(), (TArray<FString>{TEXT("A.Tick"), TEXT("A.TickComponent"), TEXT("B.Tick"),
                                                 TEXT("B.TickComponent"), TEXT("Timer")}));
    }

    TEST_F(ActorLifecycleTest, ActorsSpawnedDuringATickStartNextFrameAndDestroyedOnesAreSkipped)
    {
        UWorld* World = Test.GetWorld();
        // The spawn order matters: the spawner ticks first and destroys the victim before the
        // victim's turn. Spawned the other way round, the victim would already have ticked once.
        ATestActor* Spawner = SpawnNamed(World, TEXT("Spawner"));
        ATestActor* Victim = SpawnNamed(World, TEXT("Victim"));
        Spawner->bSpawnOnFirstTick = true;
        Spawner->DestroyOnTick = Victim;
        Test.BeginPlay();

        Test.Tick();
        int32 Newcomers = 0;
        ATestActor* Newcomer = nullptr;
        for (TActorIterator<ATestActor> It(World); It; ++It)
        {
            if (*It != Spawner)
            {
                Newcomer = *It;
                ++Newcomers;
            }
        }
        // A fatal assertion, because with no newcomer found the pointer dereferenced below would
        // be null.
        ASSERT_EQ(Newcomers, 1) << "the victim is gone and the spawned actor exists";
        EXPECT_EQ(Newcomer->TickCount, 0) << "an actor spawned during the tick does not tick that frame";
        EXPECT_EQ(Victim->TickCount, 0) << "an actor destroyed earlier in the tick is skipped";

        Test.Tick();
        EXPECT_EQ(Newcomer->TickCount, 1) << "it ticks from the next frame on";
    }

    TEST_F(ActorLifecycleTest, DisabledTicksDoNotRun)
    {
        ATestActor* Actor = SpawnNamed(Test.GetWorld(), TEXT("Quiet"));
        Test.BeginPlay();
        // The actor and its component have separate tick switches, and both write to the event
        // list, so both must be off for it to stay empty.
        Actor->SetActorTickEnabled(false);
        Actor->Ticker->SetComponentTickEnabled(false);
        TestEvents().Reset();
        Test.Tick(2);
        EXPECT_TRUE(TestEvents().IsEmpty());
        Test.Tick(1);
        EXPECT_EQ(Actor->TickCount, 0);
    }

    TEST_F(ActorLifecycleTest, ATickIntervalRunsTheTickWithTheTimeSinceItLastRan)
    {
        ATestActor* Actor = SpawnNamed(Test.GetWorld(), TEXT("Slow"));
        Actor->SetActorTickInterval(0.1f);
        Test.BeginPlay();
        // The frames end at 0.05, 0.10, 0.15, 0.20 and 0.25 s. With an interval of 0.1 s the tick
        // runs at 0.10 and 0.20, hence two ticks with the last near 0.2.
        Test.Tick(5, 0.05f);
        EXPECT_EQ(Actor->TickCount, 2) << "every other 0.05 s frame";
        EXPECT_NEAR(Actor->TimeAtLastTick, 0.2, 1e-6);
    }

    TEST_F(ActorLifecycleTest, SteadyFramesAllocateNothing)
    {
        UWorld* World = Test.GetWorld();
        for (int32 Index = 0; Index < 8; ++Index)
        {
            World->SpawnActor<ATestActor>(FVector(Index * 10.0, 0.0, 0.0), FRotator(0.0, 0.0, 0.0));
        }
        Test.BeginPlay();
        // These warm-up frames let containers grow to their working size, so that the later count
        // covers the steady state alone.
        Test.Tick(5);
        // Recording an event builds a string and may grow the list, which would be counted as
        // allocations of the frame.
        RecordingTestEvents() = false;

        const uint64 Before = FMemory::GetAllocationCount();
        Test.Tick(60);
        EXPECT_EQ(FMemory::GetAllocationCount(), Before) << "a running level's frames allocate nothing";
    }

    TEST_F(ActorLifecycleTest, DestroyWorldEndsPlayForEveryActorAsALevelTransition)
    {
        UWorld* World = Test.GetWorld();
        SpawnNamed(World, TEXT("A"));
        Test.BeginPlay();
        TestEvents().Reset();
        // Holds the world weakly, so the test can see that destroying it invalidates it while the
        // fixture still exists.
        TWeakObjectPtr<UWorld> WeakWorld = World;
        World->DestroyWorld(true);
        EXPECT_EQ(EventsStartingWith(TEXT("A.")), (TArray<FString>{TEXT("A.EndPlay(LevelTransition)")}));
        EXPECT_FALSE(WeakWorld.IsValid());
        EXPECT_EQ(Test.GetGameInstance()->GetWorld(), nullptr);
    }
} // namespace
