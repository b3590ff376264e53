/*
 * Checks canvas drawing pixel by pixel on a small offscreen frame. A test draws items onto the
 * fixture's Canvas, calls Render() once to rasterise them and copy the frame back, then reads
 * single pixels with At(). The order matters: At() reads the copy made by the last Render(), so
 * items drawn later do not show in it. With no world behind the canvas, each colour comes from the
 * items or from the black background.
 */
#include "CanvasItem.h"
#include "CanvasTypes.h"
#include "Engine/Engine.h"
#include "Engine/Font.h"
#include "GameRenderer.h"
#include "RenderTestContext.h"
#include "UObject/Package.h"

namespace
{
    constexpr int32 SizeX = 200;
    constexpr int32 SizeY = 100;

    // Draws Canvas over an empty (black) world and answers the pixel at (X, Y).
    class FCanvasFrame : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            // Without a context this skips and returns from SetUp; GoogleTest then leaves the test
            // body out, so the uninitialised Renderer is not used.
            REQUIRE_RENDER_CONTEXT();
            ASSERT_TRUE(Renderer.Initialize(*GetRenderTestContext()));
        }

        void Render()
        {
            Renderer.RenderFrame(nullptr, FMinimalViewInfo(), &Canvas, SizeX, SizeY);
            int32 X = 0;
            int32 Y = 0;
            ASSERT_TRUE(Renderer.ReadPixels(Pixels, X, Y));
            // At() takes SizeX as the row length, so a frame of another size would make it read
            // the wrong pixels.
            ASSERT_EQ(X, SizeX);
            ASSERT_EQ(Y, SizeY);
        }

        FColor At(int32 X, int32 Y) const
        {
            // Four bytes per pixel, rows stored one after another from the top: (15, 15) starts at
            // byte (15 * 200 + 15) * 4 = 12060.
            const uint8* P = &Pixels[(Y * SizeX + X) * 4];
            return FColor(P[0], P[1], P[2], P[3]);
        }

        FGameRenderer Renderer;
        FCanvas Canvas;
        TArray<uint8> Pixels;
    };
}

TEST_F(FCanvasFrame, ElementsLandOnTheirPixelsWithTheirBlending)
{
    FCanvasTileItem Opaque(FVector2D(10, 10), FVector2D(20, 20), FLinearColor(1.0f, 0.0f, 0.0f, 1.0f));
    Opaque.Draw(&Canvas);
    FCanvasTileItem Half(FVector2D(50, 10), FVector2D(20, 20), FLinearColor(1.0f, 1.0f, 1.0f, 0.5f));
    Half.BlendMode = SE_BLEND_Translucent;
    Half.Draw(&Canvas);
    FCanvasNGonItem Disc(FVector2D(110, 20), FVector2D(10, 10), 24, FLinearColor(0.0f, 1.0f, 0.0f, 1.0f));
    Disc.Draw(&Canvas);
    FCanvasLineItem Line(FVector2D(10, 60), FVector2D(190, 60));
    // Centred on y 60, a thickness of 6 covers about y 57 to 63, which is why the probes sit at 58
    // and 66.
    Line.LineThickness = 6.0f;
    Line.SetColor(FLinearColor(0.0f, 0.0f, 1.0f, 1.0f));
    Line.Draw(&Canvas);
    // Drawn last and over the red tile: later elements cover earlier ones.
    FCanvasTileItem Cover(FVector2D(25, 25), FVector2D(10, 10), FLinearColor(1.0f, 1.0f, 0.0f, 1.0f));
    // Covers 25 to 35 on both axes and the red tile 10 to 30, so the probe at (28, 28) lies in
    // both and shows which one won.
    Cover.Draw(&Canvas);
    Render();

    struct FProbe
    {
        int32 X, Y;
        // Only red, green and blue are compared; the alpha here is not checked.
        FColor Expected;
        const char* What;
    };
    const FProbe Probes[] = {
        {15, 15, FColor(255, 0, 0, 255), "inside the opaque red tile"},
        {9, 15, FColor(0, 0, 0, 255), "left of the red tile"},
        {60, 20, FColor(128, 128, 128, 255),
         "half white over black blends on the sRGB values, as the engine's canvas does"},
        {110, 20, FColor(0, 255, 0, 255), "the polygon's centre"},
        {110, 8, FColor(0, 0, 0, 255), "outside the polygon's radius"},
        {100, 58, FColor(0, 0, 255, 255), "within the line's thickness"},
        {100, 66, FColor(0, 0, 0, 255), "beyond the line's thickness"},
        {28, 28, FColor(255, 255, 0, 255), "the later tile on top"},
    };
    for (const FProbe& Probe : Probes)
    {
        const FColor Got = At(Probe.X, Probe.Y);
        // The margin of 3 levels absorbs rounding: half of 255 is 127.5, which may come out as 127
        // or 128.
        EXPECT_NEAR(Got.R, Probe.Expected.R, 3) << Probe.What;
        EXPECT_NEAR(Got.G, Probe.Expected.G, 3) << Probe.What;
        EXPECT_NEAR(Got.B, Probe.Expected.B, 3) << Probe.What;
    }
}

TEST_F(FCanvasFrame, TextCoversPixelsOnlyInsideItsMeasuredBox)
{
    UFont* Font = UFont::CreateFromFontFile(GetTransientPackage(), FName(TEXT("TestFont")), TEXT("DejaVuSans-Bold.ttf"), 24);
    if (!Font)
    {
        GTEST_SKIP() << "fonts-dejavu-core is not installed";
    }
    FCanvasTextItem Text(FVector2D(20, 30), FText::FromString(TEXT("HUD")), Font, FLinearColor::White);
    Text.Draw(&Canvas);
    Render();

    int32 Lit = 0;
    int32 LitOutside = 0;
    for (int32 Y = 0; Y < SizeY; ++Y)
    {
        for (int32 X = 0; X < SizeX; ++X)
        {
            // DrawnSize is read after Draw(), which measures the text. The extra pixel on the
            // right and bottom leaves room for a glyph edge that covers a pixel partly.
            const bool bInside = X >= 20 && Y >= 30 && X < 20 + Text.DrawnSize.X + 1 && Y < 30 + Text.DrawnSize.Y + 1;
            // White text on black makes red alone a measure of coverage; faint edge pixels up to
            // 128 count on neither side.
            if (At(X, Y).R > 128)
            {
                ++(bInside ? Lit : LitOutside);
            }
        }
    }
    EXPECT_GT(Lit, 60) << "the glyphs are drawn";
    EXPECT_EQ(LitOutside, 0) << "no glyph pixel falls outside the measured text";
}
