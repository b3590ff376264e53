#include "GameRenderer.h"
#include "RenderTestContext.h"
#include "Screenshot.h"
#include "TestWorld.h"

#include "CanvasTypes.h"
#include "Engine/Canvas.h"
#include "VimbelHUD.h"
#include "GameFramework/PlayerController.h"

#include <filesystem>

namespace
{
    constexpr int32 SizeX = 640;
    constexpr int32 SizeY = 360;

    struct FImage
    {
        TArray<uint8> Pixels;
        int32 SizeX = 0;
        int32 SizeY = 0;

        // Mean sRGB colour (0..255 per channel) of the pixels within Radius of Center.
        FVector MeanAround(const FVector2D& Center, int32 Radius) const
        {
            return MeanIn(Center - FVector2D(Radius, Radius), Center + FVector2D(Radius, Radius));
        }

        // Mean sRGB colour of the pixels in the rectangle spanned by two corners.
        FVector MeanIn(const FVector2D& A, const FVector2D& B) const
        {
            FVector Sum(0.0, 0.0, 0.0);
            int32 Count = 0;
            for (int32 Y = int32(FMath::Min(A.Y, B.Y)); Y <= int32(FMath::Max(A.Y, B.Y)); ++Y)
            {
                for (int32 X = int32(FMath::Min(A.X, B.X)); X <= int32(FMath::Max(A.X, B.X)); ++X)
                {
                    if (X < 0 || Y < 0 || X >= SizeX || Y >= SizeY)
                    {
                        continue;
                    }
                    const uint8* P = &Pixels[(Y * SizeX + X) * 4];
                    Sum += FVector(P[0], P[1], P[2]);
                    ++Count;
                }
            }
            return Count ? Sum / Count : Sum;
        }
    };

    double Luma(const FVector& C)
    {
        return 0.2126 * C.X + 0.7152 * C.Y + 0.0722 * C.Z;
    }

    FImage Read(const FGameRenderer& Renderer)
    {
        FImage Image;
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
            Test->GetEngine()->SetCanvasSize(SizeX, SizeY);
            Test->Tick(30);
            View = FGameRenderer::FindPlayerView(Test->GetWorld(), SizeX, SizeY);
        }

        FVector2D Project(const FVector& World) const
        {
            FVector2D Pixel;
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
    View.Rotation = FRotator(0.0, 90.0, 0.0);
    View.FOV = 90.0f;
    Renderer.RenderFrame(Test->GetWorld(), View, nullptr, SizeX, SizeY);
    const FImage Image = Read(Renderer);
    Keep(Image, "BedroomScene.png");

    // The opening spans x -50..50, z 120..240 in the front wall at y 280.
    const FVector Window = Image.MeanIn(Project(FVector(-45.0, 280.0, 235.0)), Project(FVector(45.0, 280.0, 125.0)));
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
    EXPECT_GT(Delta.Size(), 40.0) << "the action button is drawn at its laid-out centre";

    // The status panel: the first translucent black tile of the frame.
    const FCanvasDrawElement* Panel = nullptr;
    for (const FCanvasDrawElement& Element : Canvas->Canvas->GetElements())
    {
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
    EXPECT_LT(Luma(WithHud.MeanAround(Corner, 1)), Luma(Bare.MeanAround(Corner, 1)) * 0.6 + 1.0)
        << "the panel darkens the scene under it";
    const FVector2D Outside = Panel->Position + FVector2D(Panel->Size.X + 40.0, Panel->Size.Y * 0.5);
    EXPECT_NEAR(Luma(WithHud.MeanAround(Outside, 1)), Luma(Bare.MeanAround(Outside, 1)), 6.0)
        << "beside the panel the scene shows unchanged";
}
