/*
 * Renders the Bedroom level offscreen and judges the frames by mean colours of regions instead of
 * stored reference images. The fixture starts the level, lets it run briefly and takes the
 * player's view; a test may replace that view, renders, and copies the result into an FImage.
 * World points are turned into pixels with the same view, so the view must be set before both
 * rendering and projecting. HUD tests render the same moment with and without the canvas, so the
 * difference is the HUD's own. The last test counts allocations instead of looking at pixels.
 */
#include "GameRenderer.h"
#include "RenderTestContext.h"
#include "Screenshot.h"
#include "TestWorld.h"

#include "CanvasTypes.h"
#include "Engine/Canvas.h"
#include "VimbelHUD.h"
#include "VimbelMosquitoPawn.h"
#include "VimbelSponsorPolicy.h"
#include "GameFramework/PlayerController.h"

#include <filesystem>

namespace
{
    // Used for the engine's canvas as well as for the frame, so HUD coordinates are also frame
    // pixels.
    constexpr int32 SizeX = 640;
    constexpr int32 SizeY = 360;

    struct FImage
    {
        TArray<uint8> Pixels;
        // Inside FImage these hide the constants of the same name; they hold the size that
        // ReadPixels reported and stay 0 until then.
        int32 SizeX = 0;
        int32 SizeY = 0;

        // Mean sRGB colour (0..255 per channel) of the pixels within Radius of Center.
        FVector MeanAround(const FVector2D& Center, int32 Radius) const
        {
            // Both ends are included: a radius of 4 around a whole pixel averages 9 x 9 = 81
            // pixels.
            return MeanIn(Center - FVector2D(Radius, Radius), Center + FVector2D(Radius, Radius));
        }

        // Mean sRGB colour of the pixels in the rectangle spanned by two corners.
        FVector MeanIn(const FVector2D& A, const FVector2D& B) const
        {
            FVector Sum(0.0, 0.0, 0.0);
            int32 Count = 0;
            // Taking the smaller and larger coordinate lets callers pass any two opposite corners.
            // That matters for projected points, as a higher world Z gives a smaller pixel Y.
            for (int32 Y = int32(FMath::Min(A.Y, B.Y)); Y <= int32(FMath::Max(A.Y, B.Y)); ++Y)
            {
                for (int32 X = int32(FMath::Min(A.X, B.X)); X <= int32(FMath::Max(A.X, B.X)); ++X)
                {
                    // Pixels beyond the frame are left out of both the sum and the count, so a
                    // region cut by the border still gives a true mean.
                    if (X < 0 || Y < 0 || X >= SizeX || Y >= SizeY)
                    {
                        continue;
                    }
                    const uint8* P = &Pixels[(Y * SizeX + X) * 4];
                    Sum += FVector(P[0], P[1], P[2]);
                    ++Count;
                }
            }
            // With no pixel inside the frame the result is black, not a division by zero. A test
            // that expects darkness must therefore make sure its region is in view.
            return Count ? Sum / Count : Sum;
        }
    };

    double Luma(const FVector& C)
    {
        // The weights add up to 1, so the result keeps the 0 to 255 range of the channels. They
        // are applied to the sRGB values as stored, so thresholds in these tests are display
        // levels, not amounts of light.
        return 0.2126 * C.X + 0.7152 * C.Y + 0.0722 * C.Z;
    }

    FImage Read(const FGameRenderer& Renderer)
    {
        FImage Image;
        // An expectation, because GoogleTest's assertions need a function returning void. The copy
        // shows the latest RenderFrame, so it has to be taken before the next one.
        EXPECT_TRUE(Renderer.ReadPixels(Image.Pixels, Image.SizeX, Image.SizeY));
        return Image;
    }

    // Keeps the frame next to the test binary, for a person to look at.
    void Keep(const FImage& Image, const char* Name)
    {
        const std::string Path = (std::filesystem::current_path() / "RenderedFrames" / Name).string();
        FScreenshotSchedule::WritePng(FString(Path.c_str()), Image.Pixels, Image.SizeX, Image.SizeY);
    }

    class FBedroomFrame : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            REQUIRE_RENDER_CONTEXT();
            ASSERT_TRUE(Renderer.Initialize(*GetRenderTestContext()));
            Test = std::make_unique<FTestWorld>(TEXT("Bedroom"));
            // Set before the first ticks, so that the HUD lays itself out for the frame size the
            // tests render and probe.
            Test->GetEngine()->SetCanvasSize(SizeX, SizeY);
            Test->Tick(30);
            // Taken after the ticks, once the player has a view; tests that need another viewpoint
            // overwrite it.
            View = FGameRenderer::FindPlayerView(Test->GetWorld(), SizeX, SizeY);
        }

        FVector2D Project(const FVector& World) const
        {
            FVector2D Pixel;
            // Uses View as it is at the time of the call. A point that cannot be projected fails
            // the test here instead of quietly sampling a wrong place.
            EXPECT_TRUE(FGameRenderer::ProjectWorldToPixel(View, SizeX, SizeY, World, Pixel));
            return Pixel;
        }

        FGameRenderer Renderer;
        std::unique_ptr<FTestWorld> Test;
        FMinimalViewInfo View;
    };
}

TEST_F(FBedroomFrame, WindowOpeningReadsBrighterAndBluerThanTheWallsAroundIt)
{
    // Standing by the back wall, facing the window.
    View.Location = FVector(0.0, -200.0, 170.0);
    // A yaw of 90 looks along +Y, straight at the front wall 480 units away. With a 90 degree view
    // across 640 pixels, 45 units on that wall take about 320 * 45 / 480 = 30 pixels.
    View.Rotation = FRotator(0.0, 90.0, 0.0);
    View.FOV = 90.0f;
    // No canvas is passed, so no HUD element can tint the regions measured below.
    Renderer.RenderFrame(Test->GetWorld(), View, nullptr, SizeX, SizeY);
    const FImage Image = Read(Renderer);
    Keep(Image, "BedroomScene.png");

    // The opening spans x -50..50, z 120..240 in the front wall at y 280.
    const FVector Window = Image.MeanIn(Project(FVector(-45.0, 280.0, 235.0)), Project(FVector(45.0, 280.0, 125.0)));
    // Wall points to the left and right of the opening and above its top edge at z 240; all lie in
    // the same plane as the window, so distance does not explain the difference.
    for (const FVector& WallPoint : {FVector(-150.0, 280.0, 180.0), FVector(150.0, 280.0, 180.0),
                                     FVector(0.0, 280.0, 262.0)})
    {
        const FVector Wall = Image.MeanAround(Project(WallPoint), 6);
        EXPECT_GT(Luma(Window), Luma(Wall) + 3.0)
            << "the window is brighter than the wall at " << WallPoint.X << "," << WallPoint.Z;
        EXPECT_GT(Window.Z, Wall.Z + 3.0) << "the window gives more blue light than the wall at " << WallPoint.X;
    }
    EXPECT_GT(Window.Z, Window.X) << "the moonlit sky is blue, not the town lights' orange";
    EXPECT_LT(Luma(Image.MeanAround(FVector2D(SizeX / 2, SizeY / 2), 40)), 140.0) << "the night room reads dark";
    EXPECT_GT(Renderer.GetStats().DrawCalls, 20) << "the room's boxes are drawn";
}

TEST_F(FBedroomFrame, HudPanelAndActionButtonAppearWhereTheHudLaidThemOut)
{
    UCanvas* Canvas = Test->GetEngine()->GetCanvas();
    ASSERT_NE(Canvas, nullptr);
    // No tick happens between the two renders and the view stays the same, so the canvas is the
    // only thing that differs.
    Renderer.RenderFrame(Test->GetWorld(), View, nullptr, SizeX, SizeY);
    const FImage Bare = Read(Renderer);
    Renderer.RenderFrame(Test->GetWorld(), View, Canvas->Canvas, SizeX, SizeY);
    const FImage WithHud = Read(Renderer);
    Keep(WithHud, "BedroomHud.png");

    const APlayerController* Player = Test->GetWorld()->GetFirstPlayerController();
    ASSERT_NE(Player, nullptr);
    const AVimbelHUD* Hud = Cast<AVimbelHUD>(Player->GetHUD());
    ASSERT_NE(Hud, nullptr);

    // The button's centre: the centroid of the points the HUD itself counts as inside.
    FVector2D Sum(0.0, 0.0);
    // Every second pixel on each axis is enough for a centroid and saves three quarters of the
    // queries.
    int32 Inside = 0;
    for (int32 Y = 0; Y < SizeY; Y += 2)
    {
        for (int32 X = 0; X < SizeX; X += 2)
        {
            if (Hud->IsInsideActionButton(FVector2D(X, Y)))
            {
                Sum += FVector2D(X, Y);
                ++Inside;
            }
        }
    }
    ASSERT_GT(Inside, 0) << "the HUD lays out an action button";
    const FVector2D Button = Sum / Inside;
    const FVector Delta = WithHud.MeanAround(Button, 4) - Bare.MeanAround(Button, 4);
    // The length of the colour change over all three channels, so the button may be lighter,
    // darker or just another hue than the scene.
    EXPECT_GT(Delta.Size(), 40.0) << "the action button is drawn at its laid-out centre";

    // The status panel: the first translucent black tile of the frame.
    const FCanvasDrawElement* Panel = nullptr;
    for (const FCanvasDrawElement& Element : Canvas->Canvas->GetElements())
    {
        // The position is found by look, not by fixed coordinates: untextured, almost black,
        // partly transparent and wider than 60 pixels. A restyled panel outside these ranges is no
        // longer found.
        if (Element.Type == ECanvasElementType::Tile && !Element.Texture && Element.Color.R < 0.01f &&
            Element.Color.A > 0.3f && Element.Color.A < 0.95f && Element.Size.X > 60.0)
        {
            Panel = &Element;
            break;
        }
    }
    ASSERT_NE(Panel, nullptr) << "the HUD draws a status panel";
    // A corner of the panel, inside it but clear of its text.
    const FVector2D Corner = Panel->Position + FVector2D(3.0, Panel->Size.Y - 3.0);
    // Relative to the scene, with one level of slack for places that are nearly black already: a
    // bare luma of 50 must fall below 31.
    EXPECT_LT(Luma(WithHud.MeanAround(Corner, 1)), Luma(Bare.MeanAround(Corner, 1)) * 0.6 + 1.0)
        << "the panel darkens the scene under it";
    // Well to the right of the panel at half its height; this shows that the darkening ends with
    // the panel and is not a change of the whole frame.
    const FVector2D Outside = Panel->Position + FVector2D(Panel->Size.X + 40.0, Panel->Size.Y * 0.5);
    EXPECT_NEAR(Luma(WithHud.MeanAround(Outside, 1)), Luma(Bare.MeanAround(Outside, 1)), 6.0)
        << "beside the panel the scene shows unchanged";
}

TEST_F(FBedroomFrame, CaughtMosquitoGetsTheDarkEndScreenWithItsTitleThenTheSponsorCard)
{
    const APlayerController* Player = Test->GetWorld()->GetFirstPlayerController();
    ASSERT_NE(Player, nullptr);
    AVimbelMosquitoPawn* Mosquito = Cast<AVimbelMosquitoPawn>(Player->GetPawn());
    ASSERT_NE(Mosquito, nullptr) << "the Bedroom level possesses a mosquito";
    const AVimbelHUD* Hud = Cast<AVimbelHUD>(Player->GetHUD());
    ASSERT_NE(Hud, nullptr);
    UCanvas* Canvas = Test->GetEngine()->GetCanvas();
    ASSERT_NE(Canvas, nullptr);

    Mosquito->Kill();
    // Gives the game time to end the match and the HUD time to draw the end screen, yet stays far
    // below the card's delay: 10 ticks are about 0.17 s.
    Test->Tick(10);
    ASSERT_TRUE(Mosquito->IsMatchOver()) << "a killed mosquito ends the match";
    // Standing by the back wall, facing the lit window, so there is scene to darken.
    View.Location = FVector(0.0, -200.0, 170.0);
    View.Rotation = FRotator(0.0, 90.0, 0.0);
    View.FOV = 90.0f;
    // Rendered after the kill and from the same view as the end screen, so the pair differs only
    // by the canvas.
    Renderer.RenderFrame(Test->GetWorld(), View, nullptr, SizeX, SizeY);
    const FImage Bare = Read(Renderer);
    Renderer.RenderFrame(Test->GetWorld(), View, Canvas->Canvas, SizeX, SizeY);
    const FImage End = Read(Renderer);
    Keep(End, "BedroomEndScreen.png");

    // Away from the lettering: the whole lower half and the top corners.
    const FVector2D Regions[][2] = {
        {FVector2D(0.0, 0.45 * SizeY), FVector2D(SizeX - 1.0, SizeY - 1.0)},
        {FVector2D(0.0, 0.0), FVector2D(0.1 * SizeX, 0.1 * SizeY)},
        {FVector2D(0.9 * SizeX, 0.0), FVector2D(SizeX - 1.0, 0.1 * SizeY)},
    };
    for (const auto& Region : Regions)
    {
        const double Under = Luma(Bare.MeanIn(Region[0], Region[1]));
        const double Over = Luma(End.MeanIn(Region[0], Region[1]));
        // Seven tenths of the scene's light must go, with 2 levels of slack for dark corners: a
        // luma of 40 has to drop below 14.
        EXPECT_LT(Over, Under * 0.3 + 2.0) << "the end screen's overlay darkens the scene at " << Region[0].X << ","
                                           << Region[0].Y << " (" << Under << " -> " << Over << ")";
    }
    // Guards the loop above, which a scene that was black from the start would pass without any
    // overlay.
    EXPECT_GT(Luma(Bare.MeanIn(Regions[0][0], Regions[0][1])), 8.0) << "the scene under the overlay is not black";

    // The title: bright glyph pixels near (0.5 W, 0.2 H), none in the dark band below it.
    auto BrightPixels = [&End](const FVector2D& A, const FVector2D& B)
    {
        int32 Count = 0;
        // There is no bounds check here, unlike in MeanIn, so both corners must lie inside the
        // frame and be given upper left first.
        for (int32 Y = int32(A.Y); Y <= int32(B.Y); ++Y)
        {
            for (int32 X = int32(A.X); X <= int32(B.X); ++X)
            {
                const uint8* P = &End.Pixels[(Y * End.SizeX + X) * 4];
                Count += Luma(FVector(P[0], P[1], P[2])) > 180.0 ? 1 : 0;
            }
        }
        return Count;
    };
    // In pixels this is x 192 to 448 and y 43 to 97.
    const int32 Title = BrightPixels(FVector2D(0.3 * SizeX, 0.12 * SizeY), FVector2D(0.7 * SizeX, 0.27 * SizeY));
    EXPECT_GT(Title, 150) << "the title is written in bright letters around (0.5 W, 0.2 H)";
    EXPECT_EQ(BrightPixels(FVector2D(0.3 * SizeX, 0.5 * SizeY), FVector2D(0.7 * SizeX, 0.65 * SizeY)), 0)
        << "below the lines of text the overlay holds no bright pixels before the card fades in";
    EXPECT_FALSE(Hud->IsInsideSponsorCta(FVector2D(0.5 * SizeX, 0.6 * SizeY))) << "the card waits 1.5 s";

    // When the policy suppresses the sponsor there is no card to test; returning keeps the end
    // screen results above as a normal pass.
    if (VimbelSponsorPolicy::IsSuppressed())
    {
        return;
    }
    // Together with the 10 ticks before, 160 ticks at 60 per second make about 2.67 s, past the
    // card's 1.5 s delay.
    Test->Tick(150);
    Renderer.RenderFrame(Test->GetWorld(), View, Canvas->Canvas, SizeX, SizeY);
    const FImage Card = Read(Renderer);
    Keep(Card, "BedroomSponsorCard.png");
    ASSERT_TRUE(Hud->IsInsideSponsorCta(FVector2D(0.5 * SizeX, 0.6 * SizeY))) << "the card is up 2.6 s after the end";
    // The card's lower left corner, from the points the HUD itself counts as inside it.
    FVector2D Corner(SizeX, 0.0);
    for (int32 Y = 0; Y < SizeY; ++Y)
    {
        for (int32 X = 0; X < SizeX; ++X)
        {
            if (Hud->IsInsideSponsorCta(FVector2D(X, Y)))
            {
                // Smallest X and largest Y are kept separately; Y grows downwards, so for an
                // upright rectangle they meet in its lower left corner. The start value (SizeX, 0)
                // gives way to the first point found.
                Corner = FVector2D(FMath::Min(Corner.X, double(X)), FMath::Max(Corner.Y, double(Y)));
            }
        }
    }
    // Four pixels in from both edges, so the sample of radius 2 stays on the card's face.
    const FVector2D Inside = Corner + FVector2D(4.0, -4.0);
    EXPECT_GT(Luma(Card.MeanAround(Inside, 2)), Luma(End.MeanAround(Inside, 2)) + 20.0)
        << "the card's grey face stands out from the black overlay";
}

TEST_F(FBedroomFrame, BedsideLampCastsAWarmPoolOnTheNightstand)
{
    // The view from SetUp is kept, so this also depends on where the player starts and looks.
    Renderer.RenderFrame(Test->GetWorld(), View, nullptr, SizeX, SizeY);
    const FImage Image = Read(Renderer);

    // The nightstand's top beside the lamp's stem, clear of the book; the wardrobe across the room.
    const FVector2D PoolPixel = Project(FVector(140.0, -160.0, 83.0));
    const FVector2D WardrobePixel = Project(FVector(-210.0, -120.0, 150.0));
    for (const FVector2D& Pixel : {PoolPixel, WardrobePixel})
    {
        // The margin of 3 matches the larger sampling radius below. Without this check, pixels off
        // the frame would be dropped by the mean, and an unseen wardrobe would count as a dark
        // one.
        ASSERT_TRUE(Pixel.X >= 3 && Pixel.Y >= 3 && Pixel.X < SizeX - 3 && Pixel.Y < SizeY - 3)
            << "the player's first view shows both places (" << Pixel.X << "," << Pixel.Y << ")";
    }
    const FVector Pool = Image.MeanAround(PoolPixel, 2);
    const FVector Wardrobe = Image.MeanAround(WardrobePixel, 3);
    EXPECT_GT(Pool.X, Pool.Z + 8.0) << "the lamp's light on the nightstand is warm (" << Pool.X << " red, " << Pool.Z
                                    << " blue)";
    EXPECT_GT(Luma(Pool), Luma(Wardrobe) + 30.0) << "the lamp's pool is brighter than the far wardrobe";
    // Red minus blue compares the tint apart from brightness, so a merely darker wardrobe is not
    // enough to pass.
    EXPECT_LT(Wardrobe.X - Wardrobe.Z, Pool.X - Pool.Z) << "away from the lamp the moonlight's blue takes over";
}

TEST_F(FBedroomFrame, SteadyFramesOfTheRunningLevelAllocateNothing)
{
    // The first frames make the GPU buffers and the frame lists' storage.
    for (int32 Frame = 0; Frame < 3; ++Frame)
    {
        Test->Tick(1);
        Renderer.RenderFrame(*Test->GetEngine());
    }
    // Read only after the warm-up frames, so storage that is made once and then reused does not
    // count.
    const uint64 Before = FMemory::GetAllocationCount();
    for (int32 Frame = 0; Frame < 30; ++Frame)
    {
        Test->Tick(1);
        // This overload takes its input from the engine, so ticking and rendering are measured
        // together; an allocation in either one fails the test.
        Renderer.RenderFrame(*Test->GetEngine());
    }
    EXPECT_EQ(FMemory::GetAllocationCount() - Before, 0u) << "half a second of rendered play allocates nothing";
}
