/*
 * Registers a game module and a plug-in module that write their start-up and shutdown into one
 * shared event list, then drives the module manager and reads the list back to check the order.
 * The manager and the list live as long as the process, so the tests that load modules also unload
 * them, and the order test clears the list before it counts.
 */
#include "CoreMinimal.h"
#include "LogCapture.h"
#include "Modules/ModuleManager.h"

#include <gtest/gtest.h>

namespace
{
    // A static inside a function is built on first use, so a module can record an event no matter
    // when it is started.
    TArray<FString>& Events()
    {
        static TArray<FString> Recorded;
        return Recorded;
    }

    class FRecordingPluginModule : public IModuleInterface
    {
    public:
        void StartupModule() override { Events().Add(TEXT("plugin up")); }
        void ShutdownModule() override { Events().Add(TEXT("plugin down")); }
        // Answer is not part of the module interface, so calling it proves that the typed lookups
        // hand back the concrete module.
        int32 Answer() const { return 42; }
    };

    class FRecordingGameModule : public FDefaultGameModuleImpl
    {
    public:
        void StartupModule() override
        {
            // Asking the manager during the game module's own start-up shows whether the plug-in
            // was already loaded at that moment, not merely by the end of start-up.
            const bool bPluginUp = FModuleManager::Get().IsModuleLoaded(TEXT("VimbelCoreTestPlugin"));
            Events().Add(bPluginUp ? TEXT("game up after plugin") : TEXT("game up before plugin"));
        }
        void ShutdownModule() override { Events().Add(TEXT("game down")); }
    };
}

// This test program's primary module: it also routes operator new and delete to FMemory.
IMPLEMENT_PRIMARY_GAME_MODULE(FRecordingGameModule, VimbelCoreTestGame, "VimbelCoreTestGame");
// The plug-in stands after the game module here, yet the start-up test expects it to load first.
IMPLEMENT_MODULE(FRecordingPluginModule, VimbelCoreTestPlugin)

TEST(ModuleManagerTest, PrimaryModuleNamesTheTargetAndTheProject)
{
    EXPECT_TRUE(FString(FPlatformMisc::GetUBTTargetName()).Equals(TEXT("VimbelCoreTestGame")));
    EXPECT_TRUE(FString(GInternalProjectName).Equals(TEXT("VimbelCoreTestGame")));
    EXPECT_TRUE(FModuleManager::Get().ModuleExists(TEXT("VimbelCoreTestGame")));
    EXPECT_TRUE(FModuleManager::Get().ModuleExists(TEXT("vimbelcoretestplugin"))) << "module names ignore case";
    EXPECT_FALSE(FModuleManager::Get().ModuleExists(TEXT("PixelStreaming2")));
}

TEST(ModuleManagerTest, StartupLoadsPluginsBeforeGameModulesAndShutdownReverses)
{
    FModuleManager& Manager = FModuleManager::Get();
    // Unload first, then clear: the unloading may itself record events, and these would spoil the
    // count of two below.
    Manager.UnloadModulesAtShutdown();
    Events().Reset();
    EXPECT_FALSE(Manager.IsModuleLoaded(TEXT("VimbelCoreTestGame"))) << "registered modules wait for start-up";
    EXPECT_EQ(FModuleManager::GetModulePtr<FRecordingPluginModule>(TEXT("VimbelCoreTestPlugin")), nullptr);

    Manager.StartupModules();
    EXPECT_TRUE(Manager.IsModuleLoaded(TEXT("VimbelCoreTestGame")));
    EXPECT_TRUE(Manager.IsModuleLoaded(TEXT("VimbelCoreTestPlugin")));
    // This stops the test on a wrong count, because the lines below index into the list.
    ASSERT_EQ(Events().Num(), 2);
    EXPECT_TRUE(Events()[1].Equals(TEXT("game up after plugin"))) << "a game module finds its plug-ins loaded";
    EXPECT_TRUE(Manager.GetModule(TEXT("VimbelCoreTestGame"))->IsGameModule());
    EXPECT_EQ(FModuleManager::GetModulePtr<FRecordingPluginModule>(TEXT("VimbelCoreTestPlugin"))->Answer(), 42);

    Manager.StartupModules();
    EXPECT_EQ(Events().Num(), 2) << "a second start-up loads nothing twice";

    Manager.UnloadModulesAtShutdown();
    ASSERT_EQ(Events().Num(), 4);
    EXPECT_TRUE(Events()[2].Equals(TEXT("game down"))) << "unloading runs in reverse load order";
    EXPECT_TRUE(Events()[3].Equals(TEXT("plugin down")));
}

TEST(ModuleManagerTest, AModuleCanBeUnloadedToActAsIfItWereMissing)
{
    FModuleManager& Manager = FModuleManager::Get();
    ASSERT_NE(Manager.LoadModule(TEXT("VimbelCoreTestPlugin")), nullptr);
    EXPECT_TRUE(Manager.IsModuleLoaded(TEXT("VimbelCoreTestPlugin")));
    EXPECT_TRUE(Manager.UnloadModule(TEXT("VimbelCoreTestPlugin")));
    EXPECT_FALSE(Manager.IsModuleLoaded(TEXT("VimbelCoreTestPlugin")));
    EXPECT_EQ(Manager.GetModule(TEXT("VimbelCoreTestPlugin")), nullptr);
    EXPECT_FALSE(Manager.UnloadModule(TEXT("VimbelCoreTestPlugin"))) << "nothing left to unload";
    EXPECT_EQ(FModuleManager::LoadModuleChecked<FRecordingPluginModule>(TEXT("VimbelCoreTestPlugin")).Answer(), 42)
        << "and it loads again on request";

    // The capture starts only now, so what it holds comes from the request for the unknown module
    // and not from the loads above.
    FLogCapture Log;
    EXPECT_EQ(Manager.LoadModule(TEXT("PixelStreaming2")), nullptr);
    EXPECT_TRUE(Log.Contains(TEXT("PixelStreaming2"))) << "an unknown module is reported";
    EXPECT_FALSE(Manager.IsModuleLoaded(TEXT("PixelStreaming2")));
    // LoadModuleChecked above loaded the plug-in again, so it is unloaded here to leave nothing
    // behind for other tests.
    Manager.UnloadModulesAtShutdown();
}
