/*
 * Checks how config files are read, how the input settings choose a class from them, and how paths
 * are joined and split. The config tests write an ini file into a temporary project folder, read
 * it through GConfig or by reloading the settings object, and watch the log for complaints. The
 * folder has to exist before anything is read, and the log capture has to be running by then.
 */
#include "Components/InputComponent.h"
#include "GameFramework/InputSettings.h"
#include "Misc/ConfigCacheIni.h"
#include "Misc/Paths.h"
#include "../Core/LogCapture.h"
#include "../../Support/TestProjectDir.h"

#include <gtest/gtest.h>

namespace
{
    TEST(ConfigTest, ReadsSectionsKeysArraysAndReportsBadLines)
    {
        FTestProjectDir Project;
        // The order of these lines matters: the second Count must come after the first, -Item=B
        // after the line that adds B, and the broken line must stay the eleventh, because its
        // number is checked below.
        Project.Write("Config/DefaultGame.ini", "; a comment\n"
                                                "[/Script/Test.Settings]\n"
                                                "Name=\"Quoted value\"\n"
                                                "Count=42\n"
                                                "Ratio=0.25\n"
                                                "bEnabled=True\n"
                                                "+Item=A\n"
                                                "+Item=B\n"
                                                "+Item=A\n"
                                                "-Item=B\n"
                                                "this line is broken\n"
                                                "Count=43\n");
        // Starts before the first read, so the report about the broken line falls inside the
        // capture.
        FLogCapture Log;
        FString Name;
        int32 Count = 0;
        float Ratio = 0.0f;
        bool bEnabled = false;
        TArray<FString> Items;
        EXPECT_TRUE(GConfig->GetString(TEXT("/Script/Test.Settings"), TEXT("Name"), Name, GGameIni));
        EXPECT_EQ(Name, FString(TEXT("Quoted value")));
        EXPECT_TRUE(GConfig->GetInt(TEXT("/Script/Test.Settings"), TEXT("Count"), Count, GGameIni));
        EXPECT_EQ(Count, 43) << "a later plain key replaces an earlier one";
        EXPECT_TRUE(GConfig->GetFloat(TEXT("/Script/Test.Settings"), TEXT("Ratio"), Ratio, GGameIni));
        EXPECT_EQ(Ratio, 0.25f);
        EXPECT_TRUE(GConfig->GetBool(TEXT("/Script/Test.Settings"), TEXT("bEnabled"), bEnabled, GGameIni));
        EXPECT_TRUE(bEnabled);
        // A and B are added, the second A is dropped as a duplicate and B is taken out again,
        // which leaves one item.
        EXPECT_EQ(GConfig->GetArray(TEXT("/Script/Test.Settings"), TEXT("Item"), Items, GGameIni), 1);
        EXPECT_EQ(Items, TArray<FString>{TEXT("A")}) << "+ adds once, - removes";
        EXPECT_TRUE(Log.Contains(TEXT("DefaultGame.ini:11")));

        // The starting text shows that a failed lookup leaves the output alone. The three lookups
        // miss by key, by section and by file in turn.
        FString Missing = TEXT("unchanged");
        EXPECT_FALSE(GConfig->GetString(TEXT("/Script/Test.Settings"), TEXT("Nope"), Missing, GGameIni));
        EXPECT_FALSE(GConfig->GetString(TEXT("/Script/Nope"), TEXT("Name"), Missing, GGameIni));
        EXPECT_FALSE(GConfig->GetString(TEXT("/Script/Test.Settings"), TEXT("Name"), Missing, GEngineIni))
            << "a missing file is an empty branch";
        EXPECT_EQ(Missing, FString(TEXT("unchanged")));
    }

    TEST(ConfigTest, InputComponentClassFallsBackWhenUnsetOrUnknown)
    {
        InitializeAllClassDefaultObjects();
        // The cases are: nothing set, a class that does not exist, a class that exists but is no
        // input component, and a valid one. All four end at UInputComponent, so only the warning
        // tells a fallback from a proper choice.
        const struct
        {
            const char* Ini;
            bool bExpectWarning;
        } Cases[] = {
            {"", false},
            {"[/Script/Engine.InputSettings]\nDefaultInputComponentClass=/Script/Nowhere.NoSuchComponent\n", true},
            {"[/Script/Engine.InputSettings]\nDefaultInputComponentClass=/Script/Engine.Actor\n", true},
            {"[/Script/Engine.InputSettings]\nDefaultInputComponentClass=/Script/Engine.InputComponent\n", false},
        };
        for (const auto& Case : Cases)
        {
            SCOPED_TRACE(Case.Ini);
            // A new folder and a new log capture for each case keep the ini text and the warning
            // count of one case out of the next.
            FTestProjectDir Project;
            Project.Write("Config/DefaultInput.ini", Case.Ini);
            FLogCapture Log;
            // The settings object lives longer than a single case, so it has to reload to take in
            // the file just written.
            UInputSettings::GetInputSettings()->ReloadConfig();
            EXPECT_EQ(UInputSettings::GetDefaultInputComponentClass().Get(), UInputComponent::StaticClass());
            EXPECT_EQ(Log.WarningCount > 0, Case.bExpectWarning);
        }
        // The last case's folder is out of scope by now, so this reload stops its values from
        // staying in the settings that later tests share.
        UInputSettings::GetInputSettings()->ReloadConfig();
    }

    TEST(PathsTest, CombineAndFileNameParts)
    {
        // Slashes on both sides of a join become one, and in the next check an empty part adds no
        // separator of its own.
        EXPECT_EQ(FPaths::Combine(FString(TEXT("a/")), TEXT("/b"), TEXT("c")), FString(TEXT("a/b/c")));
        EXPECT_EQ(FPaths::Combine(FString(TEXT("a")), TEXT(""), TEXT("c")), FString(TEXT("a/c")));
        EXPECT_EQ(FPaths::GetBaseFilename(TEXT("Content/Maps/Bedroom.umap")), FString(TEXT("Bedroom")));
        EXPECT_EQ(FPaths::GetExtension(TEXT("Content/Maps/Bedroom.umap")), FString(TEXT("umap")));
        EXPECT_EQ(FPaths::GetPath(TEXT("Content/Maps/Bedroom.umap")), FString(TEXT("Content/Maps")));

        FTestProjectDir Project;
        EXPECT_TRUE(FPaths::ProjectContentDir().EndsWith(TEXT("/Content/")));
        EXPECT_TRUE(FPaths::DirectoryExists(FPaths::ProjectDir()));
    }
} // namespace
