/*
 * Checks what the HUD draws and how it routes taps by running a real test world and reading back
 * the canvas's list of draw elements. The fixture writes a small project, starts the map, sets the
 * mosquito's reflected fields and draws a frame; the find helpers then pick texts, tiles, discs
 * and lines out of the list by position, size or wording. DrawFrame runs the HUD alone, while
 * Frame also ticks input and the world. The command line, the streaming variable, the input
 * settings and the launch hook are process-wide, so TearDown puts each of them back after a test.
 */
#include "VimbelHUD.h"

#include "CanvasTypes.h"
#include "Engine/Canvas.h"
#include "Engine/Font.h"
#include "Engine/GameViewportClient.h"
#include "Engine/World.h"
#include "GameFramework/InputSettings.h"
#include "GameFramework/PlayerInput.h"
#include "HAL/IConsoleManager.h"
#include "HAL/PlatformProcess.h"
#include "InputCoreTypes.h"
#include "Kismet/GameplayStatics.h"
#include "Misc/CommandLine.h"
#include "TestProjectDir.h"
#include "TestWorld.h"
#include "UObject/UnrealType.h"
#include "VimbelMosquitoPawn.h"
#include "VimbelPlayerController.h"
#include "VimbelRoom.h"
#include "VimbelSleeper.h"
#include "VimbelSponsorPolicy.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>

namespace
{
    // The game's input settings: the controller binds only on an enhanced input component.
    const char* const InputIni = "[/Script/Engine.InputSettings]\n"
                                 "DefaultPlayerInputClass=/Script/EnhancedInput.EnhancedPlayerInput\n"
                                 "DefaultInputComponentClass=/Script/EnhancedInput.EnhancedInputComponent\n";
    // Must match the level name "Bedroom" that each FTestWorld here is started with.
    const char* const MapPath = "Content/Maps/Bedroom.umap";
    const char* const MapText = "GameMode=/Script/VimbelSimulator.VimbelGameMode\n"
                                "/Script/Engine.PlayerStart Start 0 100 150 0 -90 0\n";
    // The same level with a sleeper added; the status panel test needs one because the title's
    // colour depends on the defending hand.
    const char* const MapWithSleeper = "GameMode=/Script/VimbelSimulator.VimbelGameMode\n"
                                       "/Script/Engine.PlayerStart Start 0 100 150 0 -90 0\n"
                                       "/Script/VimbelSimulator.VimbelSleeper Sleeper 0 0 0 0 0 0\n";

    constexpr FLinearColor Green(0.133f, 0.773f, 0.369f, 1.f);
    constexpr FLinearColor GreenDark(0.086f, 0.639f, 0.29f, 1.f);
    constexpr FLinearColor Red(0.95f, 0.35f, 0.25f, 1.f);
    constexpr FLinearColor Amber(0.98f, 0.7f, 0.2f, 1.f);
    constexpr FLinearColor Muted(0.72f, 0.78f, 0.82f, 1.f);
    // Tolerance in pixels for drawn geometry: wide enough for single-precision rounding, yet
    // narrow enough to tell apart two alert fills that differ by 0.013 px.
    constexpr double Near = 1e-3;

    // Alpha counts too, so a half-faded element does not match its opaque colour.
    bool SameColor(const FLinearColor& A, const FLinearColor& B, float Tolerance = 1e-5f)
    {
        return FMath::Abs(A.R - B.R) <= Tolerance && FMath::Abs(A.G - B.G) <= Tolerance &&
               FMath::Abs(A.B - B.B) <= Tolerance && FMath::Abs(A.A - B.A) <= Tolerance;
    }

    bool NearPoint(const FVector2D& A, const FVector2D& B, double Tolerance = Near)
    {
        return FMath::Abs(A.X - B.X) <= Tolerance && FMath::Abs(A.Y - B.Y) <= Tolerance;
    }

    // Text elements keep their top-left corner even when the HUD centred them, so a centring check
    // has to add half the drawn size.
    FVector2D CentreOf(const FCanvasDrawElement& Text)
    {
        return Text.Position + Text.TextSize * 0.5;
    }

    // The game as it runs: the map's game mode spawns the mosquito, its controller and the HUD.
    class VimbelHUDTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            SavedCommandLine = FCommandLine::Get();
            Project = std::make_unique<FTestProjectDir>();
            // The ini has to be on disk before ReloadConfig reads it, and both have to happen
            // before Start, because the controller sets up its input while the world starts.
            Project->Write("Config/DefaultInput.ini", InputIni);
            UInputSettings::GetInputSettings()->ReloadConfig();
            Start(MapText);
        }
        void TearDown() override
        {
            // The world goes before the project directory it was started from.
            Test.reset();
            // Later tests read the engine's own input settings again.
            Project.reset();
            UInputSettings::GetInputSettings()->ReloadConfig();
            FCommandLine::Set(*SavedCommandLine);
            // A streaming address left behind would hide the sponsor card in later tests.
            ConnectionUrl()->Set(TEXT(""), ECVF_SetByConsole);
            FGenericPlatformProcess::SetLaunchURLHook(FLaunchURLHook());
        }

        void Start(const char* Map)
        {
            // make_unique would build the new world before the assignment destroyed the old one,
            // so the old world is dropped first and two never exist side by side.
            Test.reset();
            Project->Write(MapPath, Map);
            Test = std::make_unique<FTestWorld>(TEXT("Bedroom"));
            // One tick lets play begin and draws a first frame; the world clock is therefore
            // already past zero when a test body starts.
            Test->Tick();
        }

        static IConsoleVariable* ConnectionUrl()
        {
            return IConsoleManager::Get().FindConsoleVariable(TEXT("PixelStreaming2.ConnectionURL"));
        }

        AVimbelMosquitoPawn* Mosquito() const
        {
            return Cast<AVimbelMosquitoPawn>(UGameplayStatics::GetPlayerPawn(Test->GetWorld(), 0));
        }
        AVimbelPlayerController* Controller() const
        {
            return Cast<AVimbelPlayerController>(UGameplayStatics::GetPlayerController(Test->GetWorld(), 0));
        }
        AVimbelHUD* Hud() const { return Controller()->GetHUD<AVimbelHUD>(); }
        UCanvas* Canvas() const { return Test->GetEngine()->GetCanvas(); }

        // A reflected property of the mosquito, written as a script or the editor would.
        template <typename T>
        T& Field(const TCHAR* Name) const
        {
            const FProperty* Property = AVimbelMosquitoPawn::StaticClass()->FindPropertyByName(FName(Name));
            check(Property);
            return *Property->ContainerPtrToValuePtr<T>(Mosquito());
        }
        // Writes all five fields on each call, so arguments left out reset theirs to zero or false
        // instead of keeping the previous case's values. Nothing ticks here; the values hold until
        // the next world tick.
        void SetMosquito(EMosquitoState State, float Blood = 0.f, float Alert = 0.f, bool bFull = false,
                         bool bCanLand = false) const
        {
            Field<EMosquitoState>(TEXT("State")) = State;
            Field<float>(TEXT("Blood")) = Blood;
            Field<float>(TEXT("Alert")) = Alert;
            Field<bool>(TEXT("bFull")) = bFull;
            Field<bool>(TEXT("bCanLand")) = bCanLand;
        }

        // Takes effect on the engine of the current world, so call it after Start, not before.
        void Resize(int32 W, int32 H) const { Test->GetEngine()->SetCanvasSize(W, H); }

        // The engine's HUD step on its own: the world does not tick, so the mosquito keeps
        // exactly what the test gave it.
        void DrawFrame() const
        {
            Canvas()->Update();
            Hud()->SetCanvas(Canvas(), Canvas());
            Hud()->PostRender();
            Hud()->SetCanvas(nullptr, nullptr);
        }

        // A full engine frame of Seconds: input, the world, then the HUD.
        void Frame(float Seconds = FTestWorld::FrameSeconds) const { Test->Tick(1, Seconds); }

        // The list belongs to the canvas and describes the latest frame. The find helpers return
        // pointers into it, so use them before drawing again.
        const TArray<FCanvasDrawElement>& Drawn() const { return Canvas()->Canvas->GetElements(); }
        FString TextOf(const FCanvasDrawElement& Element) const { return Canvas()->Canvas->GetText(Element); }

        const FCanvasDrawElement* FindText(const FString& Text) const
        {
            for (const FCanvasDrawElement& Element : Drawn())
            {
                if (Element.Type == ECanvasElementType::Text &&
                    TextOf(Element).Equals(Text, ESearchCase::CaseSensitive))
                {
                    return &Element;
                }
            }
            return nullptr;
        }
        // For texts whose tail varies or does not matter, such as the stats line after its blood
        // percentage.
        const FCanvasDrawElement* FindTextStarting(const TCHAR* Prefix) const
        {
            for (const FCanvasDrawElement& Element : Drawn())
            {
                if (Element.Type == ECanvasElementType::Text &&
                    TextOf(Element).StartsWith(FString(Prefix), ESearchCase::CaseSensitive))
                {
                    return &Element;
                }
            }
            return nullptr;
        }
        // Returns the first match, or with bLast the last one drawn. The last one matters where
        // two tiles share a rectangle: a full alert meter's fill covers exactly the same area as
        // its background, and only the draw order tells them apart.
        const FCanvasDrawElement* FindTile(const FVector2D& Position, const FVector2D& Size, bool bLast = false) const
        {
            const FCanvasDrawElement* Found = nullptr;
            for (const FCanvasDrawElement& Element : Drawn())
            {
                if (Element.Type == ECanvasElementType::Tile && NearPoint(Element.Position, Position) &&
                    NearPoint(Element.Size, Size))
                {
                    Found = &Element;
                    if (!bLast)
                    {
                        break;
                    }
                }
            }
            return Found;
        }
        // Compares the horizontal radius only, which is enough for the round buttons.
        const FCanvasDrawElement* FindDisc(const FVector2D& Centre, float Radius) const
        {
            for (const FCanvasDrawElement& Element : Drawn())
            {
                if (Element.Type == ECanvasElementType::NGon && NearPoint(Element.Position, Centre) &&
                    FMath::Abs(Element.Radius.X - Radius) <= Near)
                {
                    return &Element;
                }
            }
            return nullptr;
        }
        int32 CountLines(const FLinearColor& Color) const
        {
            int32 Count = 0;
            for (const FCanvasDrawElement& Element : Drawn())
            {
                Count += Element.Type == ECanvasElementType::Line && SameColor(Element.Color, Color) ? 1 : 0;
            }
            return Count;
        }
        // Gives the draw position by pointer distance, so Element must come from the current list.
        // Null gives INDEX_NONE, which would sort before every real element.
        int32 IndexOf(const FCanvasDrawElement* Element) const
        {
            return Element ? static_cast<int32>(Element - Drawn().GetData()) : INDEX_NONE;
        }

        // Ends the match and runs the end screen until its card has been up for Seconds.
        void EndMatch(EMosquitoState Result, float Seconds)
        {
            SetMosquito(Result);
            Frame();
            Frame(Seconds);
        }

        // Declared before Test, so that even without TearDown the world would be destroyed before
        // its project directory.
        std::unique_ptr<FTestProjectDir> Project;
        std::unique_ptr<FTestWorld> Test;
        // The command line as it was before the test, put back in TearDown because several tests
        // overwrite it.
        FString SavedCommandLine;
    };
} // namespace

TEST_F(VimbelHUDTest, LayoutScaleFollowsTheSmallerRatioWithAFloor)
{
    const struct
    {
        int32 W;
        int32 H;
        // U is 1.3 times the smaller of W / 1280 and H / 720. For 1920 x 1080 that is 1.3 * 1.5 =
        // 1.95, and for 2560 x 720 the height decides, giving 1.3. For 640 x 360 it would be 0.65,
        // but the floor holds it at 0.78.
        float U;
    } Cases[] = {{1280, 720, 1.3f}, {1920, 1080, 1.95f}, {640, 360, 0.78f}, {2560, 720, 1.3f}};
    for (const auto& Case : Cases)
    {
        Resize(Case.W, Case.H);
        DrawFrame();
        const float U = Case.U;
        // Finding the panel at the scaled corner and size proves U for drawing; the button check
        // below proves that the hit areas use the same U.
        EXPECT_NE(FindTile(FVector2D(24.f * U, 24.f * U), FVector2D(430.f * U, 84.f * U)), nullptr)
            << Case.W << " x " << Case.H << ": the status panel is 430U by 84U at 24U with U " << U;
        EXPECT_TRUE(Hud()->IsInsideActionButton(FVector2D(Case.W - 100.f * U, Case.H - 290.f * U)))
            << Case.W << " x " << Case.H << ": the action button sits 100U from the right, 290U from the bottom";
    }
}

TEST_F(VimbelHUDTest, ButtonsMeterAndFleeGeometryAt1280x720)
{
    // Landed and not yet full is a state in which both the action and the flee button are up.
    SetMosquito(EMosquitoState::Landed);
    DrawFrame();

    // With U = 1.3 the centre is 1280 - 130 = 1150 by 720 - 377 = 343, and the radius is 50U = 65.
    // The shadow reaches 10U farther, to 78.
    EXPECT_NE(FindDisc(FVector2D(1150.0, 343.0), 65.f + 13.f), nullptr) << "the action button's shadow disc";
    EXPECT_NE(FindDisc(FVector2D(1150.0, 343.0), 65.f - 5.2f), nullptr) << "its face, R - 4U";
    EXPECT_NE(FindTile(FVector2D(1085.0, 239.0), FVector2D(130.0, 9.1)), nullptr)
        << "the alert meter spans x 1085..1215, y 239..248.1";
    // The marker is centred on 0.67 of the meter: 1085 + 87.1 - 1 = 1171.1. It sticks out 2U above
    // the bar and is 11U high, while its width of 2 px does not scale.
    EXPECT_NE(FindTile(FVector2D(1085.0 + 0.67 * 130.0 - 1.0, 239.0 - 2.6), FVector2D(2.0, 14.3)), nullptr)
        << "the marker at the defence threshold, 2 px wide";
    // Its centre lies 44U + 50U + 40U = 174.2 to the left, so both radii plus a 40U gap, and 10U
    // lower: 1150 - 174.2 = 975.8 and 343 + 13 = 356.
    EXPECT_NE(FindDisc(FVector2D(975.8, 356.0), 57.2f), nullptr)
        << "the flee button left of and below the action button";
    EXPECT_NE(FindText(TEXT("FL\u00DCCHTEN")), nullptr);

    // The stored geometry, computed as the HUD does in single precision.
    const float U = 1.3f;
    const FVector2D Action(1280.f - 100.f * U, 720.f - 290.f * U);
    // Taps count up to 1.15 times the drawn radius: 65 * 1.15 = 74.75 here and 57.2 * 1.15 = 65.78
    // for the flee button. The edge itself still counts, so the test points need the same rounding
    // as the HUD's stored values.
    const double ActionReach = 50.f * U * 1.15f;
    const FVector2D Flee(static_cast<float>(Action.X) - (44.f * U + 50.f * U + 40.f * U),
                         static_cast<float>(Action.Y) + 10.f * U);
    const double FleeReach = 44.f * U * 1.15f;
    const struct
    {
        const char* Name;
        FVector2D Point;
        bool bAction;
        bool bEscape;
    } Taps[] = {
        {"at 1.15 R from the action button", Action + FVector2D(ActionReach, 0.0), true, false},
        {"a pixel farther", Action + FVector2D(ActionReach + 1.0, 0.0), false, false},
        {"at 1.15 R above the flee button", Flee - FVector2D(0.0, FleeReach), false, true},
        {"a pixel farther from the flee button", Flee - FVector2D(0.0, FleeReach + 1.0), false, false},
        {"between the buttons' reach", FVector2D(1060.0, 450.0), false, false},
    };
    // Both buttons are asked about each point, so a tap that wrongly hit the other button would
    // show up as well.
    for (const auto& Tap : Taps)
    {
        EXPECT_EQ(Hud()->IsInsideActionButton(Tap.Point), Tap.bAction) << Tap.Name;
        EXPECT_EQ(Hud()->IsInsideEscapeButton(Tap.Point), Tap.bEscape) << Tap.Name;
    }

    // Still landed, but with the full flag set: the flee button must vanish from the drawing and
    // from the hit test together.
    SetMosquito(EMosquitoState::Landed, 1.f, 0.f, true);
    DrawFrame();
    EXPECT_FALSE(Hud()->IsInsideEscapeButton(FVector2D(975.8, 356.0))) << "no flee button once full";
    EXPECT_EQ(FindDisc(FVector2D(975.8, 356.0), 57.2f), nullptr);

    // The hit areas were stored by the frames before; the end screen's frame has to clear them, or
    // a tap there would still hit the action button.
    SetMosquito(EMosquitoState::Lost);
    DrawFrame();
    EXPECT_FALSE(Hud()->IsInsideActionButton(FVector2D(1150.0, 343.0))) << "the end screen has no action button";
}

TEST_F(VimbelHUDTest, BloodPercentRoundsAHalfUp)
{
    const struct
    {
        float Blood;
        const TCHAR* Percent;
    } Cases[] = {{0.37f, TEXT("37 %")}, {0.375f, TEXT("38 %")}, {1.f, TEXT("100 %")}};
    for (const auto& Case : Cases)
    {
        // Flying with nothing to land on leaves the action button without an action, and it then
        // shows the percentage.
        SetMosquito(EMosquitoState::Flying, Case.Blood);
        DrawFrame();
        EXPECT_NE(FindText(Case.Percent), nullptr)
            << "the empty action button shows " << FString(Case.Percent).ToUtf8();
        // The prefix runs on to the next entry, so the number is compared as a whole together with
        // its spacing.
        EXPECT_NE(FindTextStarting(*(FString(TEXT("Blut ")) + Case.Percent + TEXT("   Fenster "))), nullptr)
            << "the stats line shows " << FString(Case.Percent).ToUtf8();
    }
}

TEST_F(VimbelHUDTest, BloodRingDrawsTheSegmentsItsFractionCovers)
{
    const struct
    {
        float Blood;
        // The ring has 48 segments and rounds to the nearest: 0.01 * 48 = 0.48 draws none, 0.02 *
        // 48 = 0.96 draws one. Cutting off would lose the second, rounding up would add one to the
        // first.
        int32 Segments;
    } Cases[] = {{0.01f, 0}, {0.02f, 1}, {0.5f, 24}, {1.f, 48}};
    for (const auto& Case : Cases)
    {
        SetMosquito(EMosquitoState::Flying, Case.Blood);
        DrawFrame();
        // Track and ring are both made of lines, so colour alone tells them apart.
        EXPECT_EQ(CountLines(GreenDark), Case.Segments) << "blood " << Case.Blood;
        EXPECT_EQ(CountLines(FLinearColor(1.f, 1.f, 1.f, 0.08f)), 48) << "the track is always whole";
    }
    // Reads the frame of the last case, blood 1, where the whole ring is drawn. The first dark
    // green line in draw order is the ring's first segment.
    const FCanvasDrawElement* First = nullptr;
    for (const FCanvasDrawElement& Element : Drawn())
    {
        if (!First && Element.Type == ECanvasElementType::Line && SameColor(Element.Color, GreenDark))
        {
            First = &Element;
        }
    }
    ASSERT_NE(First, nullptr);
    // The ring's radius is 55U = 71.5, so it runs just outside the 65 px button. Its top is at y =
    // 343 - 71.5 = 271.5.
    EXPECT_TRUE(NearPoint(First->Position, FVector2D(1150.0, 343.0 - 71.5))) << "the ring starts at the top";
    EXPECT_GT(First->EndPos.X, First->Position.X) << "and runs clockwise";
    EXPECT_FLOAT_EQ(First->LineThickness, 7.8f);

    // The colour follows the full flag and not the amount: blood 1 without the flag was still dark
    // green in the loop above.
    SetMosquito(EMosquitoState::Flying, 1.f, 0.f, true);
    DrawFrame();
    EXPECT_EQ(CountLines(Green), 48) << "a full mosquito's ring is bright green";
}

TEST_F(VimbelHUDTest, AlertFillTurnsRedAboveThreeQuartersOfTheThreshold)
{
    const struct
    {
        float Alert;
        double Width;
        FLinearColor Color;
    } Cases[] = {
        {0.5025f, 0.5025 * 130.0, Amber}, {0.5026f, 0.5026 * 130.0, Red}, {1.5f, 130.0, Red}, {0.f, 0.0, Amber}};
    for (const auto& Case : Cases)
    {
        SetMosquito(EMosquitoState::Flying, 0.f, Case.Alert);
        DrawFrame();
        // The fill lies over the background from the same corner.
        const FCanvasDrawElement* Fill = FindTile(FVector2D(1085.0, 239.0), FVector2D(Case.Width, 9.1), true);
        // An alert of 0 has to draw a fill too, as a tile of zero width; skipping the tile would
        // fail here.
        ASSERT_NE(Fill, nullptr) << "alert " << Case.Alert << " fills " << Case.Width << " px";
        EXPECT_TRUE(SameColor(Fill->Color, Case.Color)) << "alert " << Case.Alert;
    }
}

TEST_F(VimbelHUDTest, StatusPanelShowsTitleHintAndColourOfTheState)
{
    Start(MapWithSleeper);
    // The rows also fix which hint wins. A moving hand beats the full hint while feeding, being
    // full beats the landing hint while escaping, and in flight the hand turns the title red but
    // leaves the hint alone. Escaping is titled SATT only when full, otherwise FLUG.
    const struct
    {
        EMosquitoState State;
        bool bFull;
        bool bCanLand;
        bool bHandAtRest;
        const TCHAR* Title;
        FLinearColor Color;
        const TCHAR* Hint;
    } Rows[] = {
        {EMosquitoState::Landed, false, false, true, TEXT("GELANDET"), Green,
         TEXT("Stechen - bei Abwehr sofort fliehen.")},
        {EMosquitoState::Landed, false, false, false, TEXT("GELANDET"), Red,
         TEXT("ACHTUNG - die Hand bewegt sich! Fliehen!")},
        {EMosquitoState::Feeding, true, false, true, TEXT("SAUGEN"), Green,
         TEXT("Satt. Fl\u00FCchten und zum Fenster.")},
        {EMosquitoState::Feeding, false, false, true, TEXT("SAUGEN"), Green,
         TEXT("Blut fliesst. Die Hand wird wach...")},
        {EMosquitoState::Feeding, true, false, false, TEXT("SAUGEN"), Red,
         TEXT("ACHTUNG - die Hand bewegt sich! Fliehen!")},
        {EMosquitoState::Escaping, true, true, true, TEXT("SATT"), Green,
         TEXT("Zum Fenster! Blau leuchtet der Ausgang.")},
        {EMosquitoState::Escaping, false, true, true, TEXT("FLUG"), Green, TEXT("Jetzt landen.")},
        {EMosquitoState::Flying, false, true, false, TEXT("FLUG"), Red, TEXT("Jetzt landen.")},
        {EMosquitoState::Flying, false, false, true, TEXT("FLUG"), Green,
         TEXT("Finde den warmen Unterarm. Langsam anfliegen.")},
    };
    AVimbelSleeper* Sleeper = Mosquito()->GetSleeper();
    ASSERT_NE(Sleeper, nullptr);
    const float U = 1.3f;
    for (const auto& Row : Rows)
    {
        const FString Name = FString(Row.Title) + TEXT(" / ") + Row.Hint;
        // Acts only when the hand is in the wrong state for the row. Neighbouring rows share a
        // sleeper, since DrawFrame does not tick the world and so cannot calm or wake it.
        if (Row.bHandAtRest != (Sleeper->GetDefenseState() == ESleeperDefense::Idle))
        {
            // Wake the sleeper, or let a new level bring a calm one.
            if (Row.bHandAtRest)
            {
                Start(MapWithSleeper);
                // Start destroyed the old world with its sleeper, so the pointer has to be fetched
                // again.
                Sleeper = Mosquito()->GetSleeper();
            }
            else
            {
                // An alert of 1 lies above the 0.67 threshold, and one world tick lets the sleeper
                // react to it. DrawFrame alone would not do.
                SetMosquito(EMosquitoState::Flying, 0.f, 1.f);
                Frame();
            }
            // Confirms the setup before judging the colours; otherwise a sleeper that failed to
            // wake would look like a HUD error.
            ASSERT_EQ(Sleeper->GetDefenseState() == ESleeperDefense::Idle, Row.bHandAtRest) << Name.ToUtf8();
        }
        // Comes after the waking step because that step overwrote the mosquito's fields and ticked
        // the world.
        SetMosquito(Row.State, Row.bFull ? 1.f : 0.4f, 0.f, Row.bFull, Row.bCanLand);
        DrawFrame();
        ASSERT_NE(FindTile(FVector2D(24.f * U, 24.f * U), FVector2D(430.f * U, 84.f * U)), nullptr) << Name.ToUtf8();
        const FCanvasDrawElement* Title = FindText(Row.Title);
        const FCanvasDrawElement* Hint = FindText(Row.Hint);
        ASSERT_NE(Title, nullptr) << Name.ToUtf8();
        ASSERT_NE(Hint, nullptr) << Name.ToUtf8();
        EXPECT_TRUE(SameColor(Title->Color, Row.Color)) << Name.ToUtf8();
        EXPECT_TRUE(NearPoint(Title->Position, FVector2D(40.f * U, 34.f * U))) << "placed by its top-left corner";
        EXPECT_TRUE(NearPoint(Hint->Position, FVector2D(40.f * U, 70.f * U))) << Name.ToUtf8();
        EXPECT_TRUE(SameColor(Hint->Color, Muted));
        EXPECT_EQ(Title->ShadowOffset, FVector2D(1.0, 1.0));
        EXPECT_TRUE(SameColor(Title->ShadowColor, FLinearColor::Black));
        EXPECT_FLOAT_EQ(static_cast<float>(Title->Scale.X), 1.35f * U);
    }
    SetMosquito(EMosquitoState::Won);
    DrawFrame();
    EXPECT_EQ(FindTile(FVector2D(24.f * U, 24.f * U), FVector2D(430.f * U, 84.f * U)), nullptr)
        << "the end screen has no status panel";
}

TEST_F(VimbelHUDTest, ControlHintFadesOutAfterSixSeconds)
{
    const FString Hint(
        TEXT("WASD fliegen   Q/E hoch-runter   Maus umsehen   Leertaste Aktion   F fl\u00FCchten   R Neustart"));
    const float U = 1.3f;
    // Start has already ticked, so only the remainder up to 6.75 s of world time is added. The
    // fade runs from 6 s to 7.5 s, which makes this its midpoint.
    Frame(6.75f - static_cast<float>(Test->GetWorld()->GetTimeSeconds()));
    const FCanvasDrawElement* Text = FindText(Hint);
    ASSERT_NE(Text, nullptr) << "the hint is still fading at 6.75 s";
    // At the midpoint 0.45 is half of 0.9, and the box's 0.275 below is half of 0.55: text and box
    // fade together from different opacities.
    EXPECT_NEAR(Text->Color.A, 0.45f, 1e-4f);
    // The faded alpha was checked above, so it is replaced by 1 here to compare red, green and
    // blue alone.
    EXPECT_TRUE(SameColor(FLinearColor(Text->Color.R, Text->Color.G, Text->Color.B, 1.f), FLinearColor::White));
    EXPECT_EQ(Text->ShadowOffset, FVector2D::ZeroVector) << "no shadow";
    float W = 0.f;
    float H = 0.f;
    Canvas()->StrLen(Test->GetEngine()->GetMediumFont(), Hint, W, H);
    // StrLen measures the unscaled text, so the size is multiplied by the drawing scale 1.15U. The
    // padding is 16U on the left and right and 9U above and below.
    const FVector2D BoxSize(W * 1.15f * U + 32.f * U, H * 1.15f * U + 18.f * U);
    // The box grows upwards from the bottom edge, so its top depends on the measured text height.
    const FVector2D BoxPos(16.f * U, 720.f - static_cast<float>(BoxSize.Y) - 16.f * U);
    const FCanvasDrawElement* Box = FindTile(BoxPos, BoxSize);
    ASSERT_NE(Box, nullptr) << "the box hugs the scaled text, 16U from the bottom-left corner";
    EXPECT_NEAR(Box->Color.A, 0.275f, 1e-4f);
    EXPECT_TRUE(NearPoint(Text->Position, BoxPos + FVector2D(16.f * U, 9.f * U)));

    Frame(0.75f);
    EXPECT_EQ(FindText(Hint), nullptr) << "gone at 7.5 s";
    EXPECT_EQ(FindTile(BoxPos, BoxSize), nullptr);
}

TEST_F(VimbelHUDTest, WithoutAMosquitoOnlyTheTitleIsDrawn)
{
    // The controller keeps its HUD after giving up the pawn, so Hud() still works, while
    // Mosquito() would now find no pawn.
    Controller()->UnPossess();
    DrawFrame();
    // Exactly one element: no panel, meter, button or control hint may be drawn beside the title.
    ASSERT_EQ(Drawn().Num(), 1);
    EXPECT_EQ(TextOf(Drawn()[0]), FString(TEXT("Vimbel")));
    EXPECT_TRUE(NearPoint(CentreOf(Drawn()[0]), FVector2D(640.0, 360.0)));
    EXPECT_EQ(Drawn()[0].Font, Test->GetEngine()->GetLargeFont());
    EXPECT_FALSE(Hud()->IsInsideActionButton(FVector2D(1150.0, 343.0))) << "no buttons without a mosquito";
}

// Stands outside the fixture because the fonts have to be swapped before any world exists.
TEST(VimbelHUDFontTest, AFrameWithoutTheMediumFontDrawsNothing)
{
    std::string Pattern = (std::filesystem::temp_directory_path() / "vimbel-fonts-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so Pattern holds the real directory name from
    // here on.
    ASSERT_NE(mkdtemp(Pattern.data()), nullptr);
    // Must be looked up before the search directories change, while the normal font folders are
    // still searched.
    const FString Bold = UFont::FindFontFile(TEXT("DejaVuSans-Bold.ttf"));
    ASSERT_FALSE(Bold.IsEmpty());
    std::filesystem::create_symlink(Bold.ToUtf8(), std::filesystem::path(Pattern) / "DejaVuSans-Bold.ttf");
    // The only directory now holds just the bold face. The large font can load from it and the
    // medium one cannot.
    UFont::SetFontSearchDirs({FString(Pattern.c_str())});
    {
        FTestProjectDir Project;
        Project.Write(MapPath, MapText);
        FTestWorld Test(TEXT("Bedroom"));
        Test.Tick();
        EXPECT_NE(Test.GetEngine()->GetLargeFont(), nullptr);
        EXPECT_EQ(Test.GetEngine()->GetMediumFont(), nullptr);
        EXPECT_EQ(Test.GetEngine()->GetCanvas()->Canvas->NumElements(), 0) << "not even the title";
    }
    UFont::SetFontSearchDirs({});
    std::filesystem::remove_all(Pattern);
}

TEST_F(VimbelHUDTest, SponsorCardGeometry)
{
    const struct
    {
        int32 W;
        float U;
        FVector2D CardPos;
        float CardWidth;
        float ButtonWidth;
    } Cases[] = {
        {1280, 1.3f, FVector2D(89.6, 288.0), 1100.8f, 710.8f},
        {2560, 1.3f, FVector2D(643.0, 288.0), 1274.f, 728.f},
    };
    for (const auto& Case : Cases)
    {
        // Each case needs a match that has not ended, and Resize has to follow because Start
        // brings a new engine.
        Start(MapText);
        Resize(Case.W, 720);
        EndMatch(EMosquitoState::Lost, 2.2f);
        const float U = Case.U;
        const double X = Case.CardPos.X;
        const double Y = Case.CardPos.Y;
        const double CW = Case.CardWidth;
        // The text column starts after a 36U gap and the 96U logo and is CW - 300U wide. For 1280
        // its centre is 89.6 + 171.6 + 355.4 = 616.6, which is not the card's own centre of 640.
        const double TextCentre = X + 36.0 * U + 96.0 * U + 0.5 * (CW - 300.0 * U);

        const FCanvasDrawElement* Card = FindTile(Case.CardPos, FVector2D(CW, 262.f * U));
        ASSERT_NE(Card, nullptr) << Case.W << ": the card";
        EXPECT_TRUE(SameColor(Card->Color, FLinearColor(0.1f, 0.1f, 0.11f, 0.96f)));
        const FCanvasDrawElement* Accent = FindTile(Case.CardPos, FVector2D(CW, 4.f * U));
        const FCanvasDrawElement* Logo = FindTile(FVector2D(X + 18.0 * U, Y + 28.0 * U), FVector2D(96.f * U, 96.f * U));
        const FCanvasDrawElement* Headline = FindText(TEXT("Statt Blut zu saugen \u2013 lieber Leben schenken?"));
        const FCanvasDrawElement* Message = FindTextStarting(TEXT("Erwischt. "));
        const FCanvasDrawElement* Button = FindTile(FVector2D(TextCentre - 0.5 * Case.ButtonWidth, Y + 134.0 * U),
                                                    FVector2D(Case.ButtonWidth, 48.f * U));
        // Built from the policy's own short address, so the test follows a change of that address
        // and checks only the wording around it.
        const FCanvasDrawElement* Label =
            FindText(FString(TEXT("Blutspendeaktion Sanvela  \u2192  ")) + VimbelSponsorPolicy::GetSponsorUrlShort());
        const FCanvasDrawElement* Prompt = FindText(TEXT("Tippen oder QR scannen \u00F6ffnet die Seite"));
        const FCanvasDrawElement* Notice =
            FindText(TEXT("WERBUNG \u00B7 DEMO \u2013 Logo/Freigabe Sanvela ausstehend"));
        const FCanvasDrawElement* Restart = FindText(TEXT("Tippen / Leertaste / R f\u00FCr Neustart"));
        for (const FCanvasDrawElement* Element :
             {Accent, Logo, Headline, Message, Button, Label, Prompt, Notice, Restart})
        {
            ASSERT_NE(Element, nullptr) << Case.W << ": every part of the card is drawn";
        }
        // Later elements cover earlier ones, so the card must come before its contents and the
        // button before its label. A wrong order could hide a part although it was drawn.
        const int32 Order[] = {IndexOf(Card),   IndexOf(Accent), IndexOf(Logo),   IndexOf(Headline), IndexOf(Message),
                               IndexOf(Button), IndexOf(Label),  IndexOf(Prompt), IndexOf(Notice),   IndexOf(Restart)};
        EXPECT_TRUE(std::is_sorted(std::begin(Order), std::end(Order))) << Case.W << ": drawn in the card's order";
        EXPECT_NEAR(CentreOf(*Headline).X, TextCentre, Near) << "the text column's centre";
        // The button starts at 134U and is 48U high, so its middle is at 134U + 24U = 158U.
        EXPECT_NEAR(CentreOf(*Label).Y, Y + 158.0 * U, Near) << "the label sits in the button's middle";
        EXPECT_EQ(Label->ShadowOffset, FVector2D::ZeroVector) << "the label has no shadow";
        EXPECT_TRUE(SameColor(Button->Color, FLinearColor(0.7011019f, 0.f, 0.008568126f, 1.f)));
        EXPECT_NEAR(CentreOf(*Notice).Y, Y - 22.0 * U, Near) << "the notice stands above the card";
        EXPECT_NEAR(CentreOf(*Restart).Y, 0.4 * 720.0 + 298.0 * U, Near);
        EXPECT_TRUE(SameColor(Logo->Color, FLinearColor::White)) << "the placeholder square without the logo";

        // The card tile is drawn exactly over the stored rectangle.
        const FVector2D Corner = Card->Position + Card->Size;
        // All edges are inclusive: the exact corner hits, while a hundredth of a pixel farther
        // right misses.
        EXPECT_TRUE(Hud()->IsInsideSponsorCta(Corner)) << "the bottom-right corner belongs to the card";
        EXPECT_TRUE(Hud()->IsInsideSponsorCta(Card->Position)) << "so does the top-left";
        EXPECT_FALSE(Hud()->IsInsideSponsorCta(Corner + FVector2D(0.01, 0.0)));
        EXPECT_FALSE(Hud()->IsInsideSponsorCta(CentreOf(*Notice))) << "the notice is not tappable";
    }
    // Checks the formula in the loop against a plain number: 288 + 298 * 1.3 = 675.4. It reads the
    // frame of the last case, whose height is also 720.
    EXPECT_NEAR(CentreOf(*FindText(TEXT("Tippen / Leertaste / R f\u00FCr Neustart"))).Y, 675.4, Near);
}

TEST_F(VimbelHUDTest, EndScreenTextsAndBarFollowTheResult)
{
    const struct
    {
        EMosquitoState Result;
        const TCHAR* Title;
        const TCHAR* Line;
        const TCHAR* Message;
        FLinearColor Bar;
    } Cases[] = {
        {EMosquitoState::Won, TEXT("GESCHAFFT"), TEXT("Eine Mahlzeit, eine ganze Nacht."),
         TEXT("Du hast heute 3 \u00B5l erbeutet. Ein Mensch spendet 450 ml \u2013 und rettet bis zu drei Leben."),
         Green},
        {EMosquitoState::Lost, TEXT("ERWISCHT"), TEXT("Beim n\u00E4chsten Mal fr\u00FCher abheben."),
         TEXT("Erwischt. Menschen geben ihr Blut lieber freiwillig \u2013 zum Beispiel beim Sanvela."), Red},
    };
    for (const auto& Case : Cases)
    {
        // A new match for each result, since the previous case has already run its end screen.
        Start(MapText);
        EndMatch(Case.Result, 2.2f);
        const float U = 1.3f;
        EXPECT_NE(FindTile(FVector2D(0.0, 0.0), FVector2D(1280.0, 720.0)), nullptr) << "the dark overlay";
        const FCanvasDrawElement* Title = FindText(Case.Title);
        ASSERT_NE(Title, nullptr);
        EXPECT_TRUE(NearPoint(CentreOf(*Title), FVector2D(640.0, 144.0)));
        EXPECT_FLOAT_EQ(static_cast<float>(Title->Scale.X), 4.4f * U);
        // The bar is 300U = 390 wide and centred on x = 640. Its top lies 46U = 59.8 below the
        // title's centre.
        const FCanvasDrawElement* Bar = FindTile(FVector2D(640.0 - 195.0, 144.0 + 59.8), FVector2D(390.0, 7.8));
        ASSERT_NE(Bar, nullptr);
        EXPECT_TRUE(SameColor(Bar->Color, Case.Bar));
        EXPECT_NE(FindText(Case.Line), nullptr);
        EXPECT_NE(FindText(Case.Message), nullptr);
    }
}

TEST_F(VimbelHUDTest, SponsorCardWaitsThenFadesIn)
{
    SetMosquito(EMosquitoState::Lost);
    // Draws the first end-screen frame, from which the times below are counted. The first row
    // advances by nothing and judges this frame.
    Frame();
    const struct
    {
        float Advance;
        bool bShown;
        // The expected alpha is (Since - 1.5) / 0.6, clamped. After 1.4 + 0.4 = 1.8 s it is 0.3 /
        // 0.6 = 0.5, and at 2.1 s it reaches 1 and stays there.
        float Alpha;
    } Timeline[] = {{0.f, false, 0.f}, {1.4f, false, 0.f}, {0.4f, true, 0.5f}, {0.3f, true, 1.f}, {5.f, true, 1.f}};
    float Since = 0.f;
    for (const auto& Step : Timeline)
    {
        if (Step.Advance > 0.f)
        {
            Frame(Step.Advance);
        }
        Since += Step.Advance;
        const FCanvasDrawElement* Card = FindTile(FVector2D(89.6, 288.0), FVector2D(1100.8, 340.6));
        EXPECT_EQ(Card != nullptr, Step.bShown) << Since << " s into the end screen";
        // The point lies inside the card. The card must become tappable together with its drawing,
        // even while half faded, and not before.
        EXPECT_EQ(Hud()->IsInsideSponsorCta(FVector2D(640.0, 400.0)), Step.bShown) << Since << " s";
        EXPECT_NE(FindText(TEXT("Tippen / Leertaste / R f\u00FCr Neustart")), nullptr) << "the prompt is always drawn";
        if (Card)
        {
            // The card's own alpha of 0.96 is multiplied by the fade, so halfway through it is
            // 0.48.
            EXPECT_NEAR(Card->Color.A, 0.96f * Step.Alpha, 1e-4f) << Since << " s";
            const FCanvasDrawElement* Notice = FindTextStarting(TEXT("WERBUNG"));
            ASSERT_NE(Notice, nullptr);
            EXPECT_NEAR(Notice->Color.A, Step.Alpha, 1e-4f);
            EXPECT_FLOAT_EQ(Notice->ShadowColor.A, 0.8f) << "shadows do not fade";
        }
    }
}

TEST_F(VimbelHUDTest, QuipIsChosenOnceFromRand)
{
    const TCHAR* const Quips[] = {
        TEXT("Vimbel nehmen. Menschen geben."),
        TEXT("3 Mikroliter f\u00FCr dich \u2013 450 Milliliter f\u00FCr drei Leben."),
        TEXT("Der einzige Stich, der wirklich hilft: die Blutspende."),
        TEXT("Blutsauger gibt es genug. Blutspender nie."),
    };
    EXPECT_EQ(FMath::RandRangeFromRaw(0, 0, 3), 0) << "rand() 0 picks the first quip";
    EXPECT_EQ(FMath::RandRangeFromRaw(0xFFFFFF, 0, 3), 3) << "all 24 low bits set reach 4 and are capped at 3";

    for (int32 Wanted = 0; Wanted < 4; ++Wanted)
    {
        // Searches for a seed whose first rand() value maps to the wanted quip, because rand()
        // sequences differ between C libraries and a fixed seed would not carry over.
        uint32 Seed = 1;
        while (true)
        {
            std::srand(Seed);
            if (FMath::RandRangeFromRaw(std::rand(), 0, 3) == Wanted)
            {
                break;
            }
            ++Seed;
        }
        Start(MapText);
        SetMosquito(EMosquitoState::Won);
        // Seeding comes last, since starting the world may itself use up random numbers. DrawFrame
        // then shows the end screen without a world tick in between, so the HUD's choice gets the
        // first value after the seed.
        std::srand(Seed);
        DrawFrame();
        Frame(2.2f);
        EXPECT_NE(FindText(Quips[Wanted]), nullptr) << "seed " << Seed << " shows quip " << Wanted;
        // A choice repeated on each frame would take further values from rand() and could change
        // the text here.
        Frame(1.f);
        EXPECT_NE(FindText(Quips[Wanted]), nullptr) << "the quip stays for the whole end screen";
    }
}

TEST_F(VimbelHUDTest, SponsorPolicyReadsTheCommandLine)
{
    const struct
    {
        const TCHAR* CommandLine;
        bool bSuppressed;
    } Cases[] = {
        {TEXT(""), false},
        {TEXT("-VimbelStreamSession"), true},
        {TEXT("-VimbelNoStreamSession"), false},
        {TEXT("-VimbelNoStreamSession -PixelStreamingURL="), true},
        {TEXT("-PixelStreamingConnectionURL="), true},
        {TEXT("-PixelStreamingIP=10.0.0.2 -windowed"), true},
        {TEXT("-PixelStreamingConnectionURL=ws://signal:8888"), true},
        {TEXT("VimbelStreamSession"), false},
        {TEXT("-MyPixelStreamingURL=x"), false},
    };
    for (const auto& Case : Cases)
    {
        EXPECT_EQ(VimbelSponsorPolicy::IsSuppressedForCommandLine(Case.CommandLine), Case.bSuppressed)
            << FString(Case.CommandLine).ToUtf8();
        // The same row through the process-wide command line. IsSuppressed looks at the streaming
        // variable as well, so the false rows hold only while that is empty.
        FCommandLine::Set(Case.CommandLine);
        EXPECT_EQ(VimbelSponsorPolicy::IsSuppressed(), Case.bSuppressed)
            << "the process command line " << FString(Case.CommandLine).ToUtf8();
    }
    EXPECT_FALSE(VimbelSponsorPolicy::IsSuppressedForCommandLine(nullptr));
}

TEST_F(VimbelHUDTest, SponsorPolicyReadsTheStreamingConsoleVariable)
{
    ASSERT_NE(ConnectionUrl(), nullptr) << "the Pixel Streaming 2 module registers it";
    // Clears the command line so that the console variable is the only thing that can suppress the
    // card.
    FCommandLine::Set(TEXT(""));
    EndMatch(EMosquitoState::Lost, 2.2f);
    ASSERT_TRUE(Hud()->IsInsideSponsorCta(FVector2D(640.0, 400.0)));

    ConnectionUrl()->Set(TEXT("ws://signal:8888"), ECVF_SetByConsole);
    EXPECT_TRUE(VimbelSponsorPolicy::IsSuppressed());
    // Nothing has been drawn since the variable changed, so the hit test must ask the policy
    // itself and not rely on the rectangle stored by the last frame.
    EXPECT_FALSE(Hud()->IsInsideSponsorCta(FVector2D(640.0, 400.0))) << "taps on the card's place miss at once";
    Frame();
    EXPECT_EQ(FindTextStarting(TEXT("WERBUNG")), nullptr) << "the card vanishes from the next frame on";
    EXPECT_NE(FindText(TEXT("Tippen / Leertaste / R f\u00FCr Neustart")), nullptr);

    ConnectionUrl()->Set(TEXT(""), ECVF_SetByConsole);
    EXPECT_FALSE(VimbelSponsorPolicy::IsSuppressed()) << "an empty address hides nothing";
}

TEST_F(VimbelHUDTest, TapsAndClicksFollowTheRoutingTable)
{
    TArray<FString> Launched;
    // Records each opened address in Launched, so the rows can count launches. The lambda refers
    // to this local list; TearDown replaces the hook.
    FGenericPlatformProcess::SetLaunchURLHook(
        FLaunchURLHook::CreateLambda([&Launched](const FString& Url) { Launched.Add(Url); }));

    auto Land = [this]
    {
        // Hovers 10 units above the landing point at rest. The first frame lets the mosquito
        // notice that it can land, DoAction asks for it, and the second frame carries it out.
        Mosquito()->SetActorLocation(VimbelRoom::ForearmTarget + FVector(0.0, 0.0, 10.0));
        Mosquito()->Velocity = FVector::ZeroVector;
        Frame();
        Mosquito()->DoAction();
        Frame();
        ASSERT_EQ(Mosquito()->GetMosquitoState(), EMosquitoState::Landed);
    };
    auto Touch = [this](uint32 Finger, const FVector2D& Point)
    {
        // The press has to be in the queue before the frame that handles it. The release is queued
        // afterwards and is left for a later frame.
        Controller()->PlayerInput->InputTouch(Finger, ETouchType::Began, Point);
        Frame();
        Controller()->PlayerInput->InputTouch(Finger, ETouchType::Ended, Point);
    };
    auto Click = [this](const FVector2D& Point)
    {
        // A mouse key event carries no position, so the cursor has to be placed on the viewport
        // beforehand.
        Test->GetEngine()->GameViewport->SetMousePosition(Point);
        Controller()->PlayerInput->InputKey(EKeys::LeftMouseButton, IE_Pressed);
        Frame();
        Controller()->PlayerInput->InputKey(EKeys::LeftMouseButton, IE_Released);
    };
    const FVector2D ActionButton(1150.0, 343.0);
    const FVector2D FleeButton(975.8, 356.0);
    const FVector2D Elsewhere(640.0, 100.0);
    const FVector2D OnCard(640.0, 400.0);

    const struct
    {
        const char* Name;
        std::function<void()> Act;
        EMosquitoState After;
        // A restart is seen only as pending travel: the old world is still there, so the mosquito
        // keeps its Won or Lost state in those rows.
        bool bRestart;
        bool bLaunch;
    } Rows[] = {
        {"running: a tap on the action button bites",
         [&]
         {
             Land();
             Touch(0, ActionButton);
         },
         EMosquitoState::Feeding, false, false},
        {"running: a second finger works alike",
         [&]
         {
             Land();
             Touch(1, ActionButton);
         },
         EMosquitoState::Feeding, false, false},
        {"running: a click on the flee button flees",
         [&]
         {
             Land();
             Click(FleeButton);
         },
         EMosquitoState::Escaping, false, false},
        {"running: a tap elsewhere does nothing",
         [&]
         {
             Land();
             Touch(0, Elsewhere);
         },
         EMosquitoState::Landed, false, false},
        {"over: a tap on the card opens the sponsor's page",
         [&]
         {
             EndMatch(EMosquitoState::Lost, 2.2f);
             Touch(0, OnCard);
         },
         EMosquitoState::Lost, false, true},
        {"over: a click elsewhere restarts",
         [&]
         {
             EndMatch(EMosquitoState::Lost, 2.2f);
             Click(Elsewhere);
         },
         EMosquitoState::Lost, true, false},
        {"over: a tap on the card in its first 1.5 s restarts",
         [&]
         {
             // One second plus the tap's own frame stays below the 1.5 s delay, so the card's
             // place is still an ordinary part of the screen.
             EndMatch(EMosquitoState::Won, 1.f);
             Touch(0, OnCard);
         },
         EMosquitoState::Won, true, false},
        {"over: a tap on a suppressed card restarts",
         [&]
         {
             // The card is fully shown before streaming is switched on, so the tap lands where a
             // card was just drawn and must still restart without opening the page.
             EndMatch(EMosquitoState::Lost, 2.2f);
             ConnectionUrl()->Set(TEXT("wss://signal"), ECVF_SetByConsole);
             Touch(0, OnCard);
         },
         EMosquitoState::Lost, true, false},
    };
    for (const auto& Row : Rows)
    {
        Start(MapText);
        // The last row leaves an address set, and a row that failed early could do so too; each
        // row therefore starts with the card allowed.
        ConnectionUrl()->Set(TEXT(""), ECVF_SetByConsole);
        Launched.Reset();
        Row.Act();
        EXPECT_EQ(Mosquito()->GetMosquitoState(), Row.After) << Row.Name;
        EXPECT_EQ(Test->GetEngine()->HasPendingTravel(), Row.bRestart) << Row.Name;
        // Stops the test on a wrong count, since the next check reads the first entry.
        ASSERT_EQ(Launched.Num(), Row.bLaunch ? 1 : 0) << Row.Name;
        if (Row.bLaunch)
        {
            EXPECT_EQ(Launched[0], FString(VimbelSponsorPolicy::GetSponsorUrl())) << Row.Name;
        }
        EXPECT_TRUE(Controller()->bHadInput) << Row.Name << ": every tap and click counts as input";
    }

    // A new world gives a controller that has not seen any input yet, so the flag can only be set
    // by the click below.
    Start(MapText);
    Test->GetEngine()->GameViewport->ClearMousePosition();
    Controller()->PlayerInput->InputKey(EKeys::LeftMouseButton, IE_Pressed);
    Frame();
    EXPECT_FALSE(Controller()->bHadInput) << "a click without a cursor position is ignored";
}
