/*
 * Builds a test world per test and checks how its game instance creates, finds and keeps
 * subsystems. The gated class reports through static members, which the test sets before a world
 * is built and reads again after it is gone. The other tests look subsystems up by class and run a
 * garbage collection over them.
 */
#include "EngineTestTypes.h"
#include "../../Support/TestWorld.h"

#include <gtest/gtest.h>

namespace
{
    TEST(SubsystemTest, CreationIsGatedByShouldCreateSubsystem)
    {
        for (const bool bAllow : {false, true})
        {
            SCOPED_TRACE(bAllow ? "allowed" : "refused");
            // The flag is set before the world is built, because the subsystem is already created
            // or refused when FTestWorld's constructor returns. The counters are static too, so
            // without the reset the second pass would add to the first.
            UTestGatedSubsystem::bAllowCreation = bAllow;
            UTestGatedSubsystem::NumInitialized = 0;
            UTestGatedSubsystem::NumDeinitialized = 0;
            {
                // The inner block ends the world's life, so the deinitialization can be counted
                // after it.
                FTestWorld Test;
                UTestGatedSubsystem* Gated = Test.GetGameInstance()->GetSubsystem<UTestGatedSubsystem>();
                EXPECT_EQ(Gated != nullptr, bAllow);
                EXPECT_EQ(UTestGatedSubsystem::NumInitialized, bAllow ? 1 : 0);
                if (Gated)
                {
                    EXPECT_EQ(Gated->GetGameInstance(), Test.GetGameInstance());
                }
            }
            EXPECT_EQ(UTestGatedSubsystem::NumDeinitialized, bAllow ? 1 : 0) << "shutdown deinitializes it";
        }
        UTestGatedSubsystem::bAllowCreation = false;
    }

    TEST(SubsystemTest, AbstractClassesAreNeverCreated)
    {
        FTestWorld Test;
        UGameInstance* GameInstance = Test.GetGameInstance();
        EXPECT_NE(GameInstance->GetSubsystem<UTestAlwaysSubsystem>(), nullptr);
        EXPECT_EQ(GameInstance->GetSubsystem<UTestAbstractSubsystem>(), nullptr);
        for (UGameInstanceSubsystem* Subsystem : GameInstance->GetSubsystemArray<UGameInstanceSubsystem>())
        {
            EXPECT_FALSE(Subsystem->GetClass()->HasAnyClassFlags(CLASS_Abstract));
        }
        EXPECT_EQ(GameInstance->GetSubsystemBase(UTestAlwaysSubsystem::StaticClass()),
                  GameInstance->GetSubsystem<UTestAlwaysSubsystem>());
    }

    TEST(SubsystemTest, SubsystemsSurviveGarbageCollection)
    {
        FTestWorld Test;
        // A weak pointer does not keep its object alive, so it shows whether something else does.
        TWeakObjectPtr<UTestAlwaysSubsystem> Subsystem = Test.GetGameInstance()->GetSubsystem<UTestAlwaysSubsystem>();
        CollectGarbage(GARBAGE_COLLECTION_KEEPFLAGS);
        EXPECT_TRUE(Subsystem.IsValid()) << "the game instance's reflected list keeps its subsystems";
        EXPECT_TRUE(IsValid(Test.GetGameInstance()));
        EXPECT_TRUE(IsValid(Test.GetWorld())) << "the engine keeps its world";
    }
} // namespace
