/*
 * Checks what a canvas records when items are drawn on it, without any rendering. Items go in
 * through DrawItem, and the tests read back the resulting element list, whose order is the drawing
 * order. Canvas Update starts a new frame by emptying that list. The engine owned by the fixture
 * supplies the canvas and the font, and log capture counts the warnings for refused input. The
 * last test also holds repeated frames to zero heap allocations.
 */
#include "CanvasItem.h"
#include "CanvasTypes.h"
#include "Engine/Canvas.h"
#include "Engine/Font.h"
#include "Engine/Texture2D.h"
#include "HAL/UnrealMemory.h"
#include "TestWorld.h"
#include "../Core/LogCapture.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
    // The four components are exact in binary, so colours can be compared with plain equality.
    constexpr FLinearColor Half(1.0f, 0.5f, 0.25f, 0.5f);

    class CanvasTest : public ::testing::Test
    {
    protected:
        UCanvas* Canvas() const { return Test.GetEngine()->GetCanvas(); }
        // Returns the live list, not a snapshot: later draws add to it and Update empties it, so
        // references to its elements should not be held across either.
        const TArray<FCanvasDrawElement>& Drawn() const { return Canvas()->Canvas->GetElements(); }
        UFont* Medium() const { return Test.GetEngine()->GetMediumFont(); }

        FTestWorld Test;
    };

    TEST_F(CanvasTest, TheEngineDrawsOnACanvasOfTheFrameSize)
    {
        ASSERT_NE(Canvas(), nullptr) << "the engine has a canvas without a renderer";
        EXPECT_EQ(Canvas()->SizeX, 1280);
        EXPECT_EQ(Canvas()->SizeY, 720);
        Test.GetEngine()->SetCanvasSize(640, 360);
        EXPECT_EQ(Canvas()->SizeX, 640);
        EXPECT_EQ(Canvas()->SizeY, 360);
        EXPECT_EQ(Canvas()->ClipX, 640.0f);

        FLogCapture Log;
        // One bad dimension is enough to refuse the call as a whole. The width stays at 640 and a
        // single warning is logged.
        Canvas()->Init(0, 200);
        EXPECT_EQ(Canvas()->SizeX, 640) << "a size that is not positive is refused";
        EXPECT_EQ(Log.WarningCount, 1);
    }

    TEST_F(CanvasTest, ItemsAreRecordedInDrawOrderWithTheirValues)
    {
        UTexture2D* Texture = UTexture2D::CreateTransient(8, 4);
        // Without a resource the textured tile below could not be told from a solid one, whose
        // texture is null.
        ASSERT_NE(Texture->GetResource(), nullptr);

        FCanvasTileItem Solid(FVector2D(10.0, 20.0), FVector2D(30.0, 40.0), Half);
        Solid.BlendMode = SE_BLEND_Translucent;
        FCanvasTileItem Textured(FVector2D(1.0, 2.0), Texture->GetResource(), FLinearColor::White);
        FCanvasTextItem Text(FVector2D(100.0, 50.0), FText::FromString(TEXT("FL\u00DCCHTEN")), Medium(), Half);
        Text.Scale = FVector2D(2.0, 2.0);
        // Centring moves the recorded position left by half the scaled text width, while Y stays
        // the top edge. A text 80 wide at X = 100 would be recorded at X = 60.
        Text.bCentreX = true;
        Text.EnableShadow(FLinearColor(0.0f, 0.0f, 0.0f, 0.8f));
        FCanvasNGonItem Disc(FVector2D(5.0, 6.0), FVector2D(7.0, 7.0), 48, Half);
        FCanvasLineItem Line(FVector2D(0.0, 0.0), FVector2D(3.0, 4.0));
        Line.LineThickness = 6.0f;
        Line.SetColor(Half);

        Canvas()->DrawItem(Solid);
        Canvas()->DrawItem(Textured);
        Canvas()->DrawItem(Text);
        // The position passed here replaces the (5, 6) the item was built with.
        Canvas()->DrawItem(Disc, FVector2D(50.0, 60.0));
        Canvas()->DrawItem(Line);

        ASSERT_EQ(Drawn().Num(), 5);
        const FCanvasDrawElement& Tile = Drawn()[0];
        EXPECT_EQ(Tile.Type, ECanvasElementType::Tile);
        EXPECT_EQ(Tile.BlendMode, SE_BLEND_Translucent);
        EXPECT_EQ(Tile.Size, FVector2D(30.0, 40.0));
        EXPECT_EQ(Tile.Texture, nullptr) << "a tile without a texture is solid";
        EXPECT_EQ(Tile.Color, Half);

        EXPECT_EQ(Drawn()[1].Texture, Texture->GetResource());
        EXPECT_EQ(Drawn()[1].Size, FVector2D(8.0, 4.0)) << "a texture tile without a size takes the texture's";
        EXPECT_EQ(Drawn()[1].BlendMode, SE_BLEND_Opaque) << "tiles start opaque";

        const FCanvasDrawElement& Label = Drawn()[2];
        EXPECT_EQ(Label.Type, ECanvasElementType::Text);
        EXPECT_EQ(Canvas()->Canvas->GetText(Label), FString(TEXT("FL\u00DCCHTEN")));
        EXPECT_EQ(Label.BlendMode, SE_BLEND_Translucent) << "texts start translucent";
        EXPECT_EQ(Label.Font, Medium());
        float XL = 0.0f;
        float YL = 0.0f;
        // Measures the same string at the same scale of 2 through the canvas, so the recorded size
        // is checked against the public measuring call and not against fixed font numbers.
        Canvas()->TextSize(Medium(), FString(TEXT("FL\u00DCCHTEN")), XL, YL, 2.0f, 2.0f);
        EXPECT_NEAR(Label.TextSize.X, XL, 1e-4);
        EXPECT_NEAR(Label.TextSize.Y, YL, 1e-4);
        EXPECT_NEAR(Label.Position.X, 100.0 - 0.5 * XL, 1e-4) << "centred on X, top on Y";
        EXPECT_EQ(Label.Position.Y, 50.0);
        EXPECT_EQ(Label.ShadowOffset, FVector2D(1.0, 1.0));
        EXPECT_EQ(Label.ShadowColor.A, 0.8f);
        // DrawItem also writes the measured size back into the item, so a caller can lay out
        // further text from it.
        EXPECT_EQ(Text.DrawnSize, Label.TextSize);

        EXPECT_EQ(Drawn()[3].Type, ECanvasElementType::NGon);
        EXPECT_EQ(Drawn()[3].Position, FVector2D(50.0, 60.0)) << "drawn at the position DrawItem gave";
        EXPECT_EQ(Drawn()[3].NumSides, 48);
        EXPECT_EQ(Drawn()[3].Radius, FVector2D(7.0, 7.0));

        EXPECT_EQ(Drawn()[4].Type, ECanvasElementType::Line);
        EXPECT_EQ(Drawn()[4].EndPos, FVector2D(3.0, 4.0));
        EXPECT_EQ(Drawn()[4].LineThickness, 6.0f);
        EXPECT_EQ(Drawn()[4].Color, Half);
    }

    TEST_F(CanvasTest, ItemsThatCannotBeDrawnAreSkippedWithALogLine)
    {
        const double NaN = std::numeric_limits<double>::quiet_NaN();
        // Each of the four items has one fault: no font, two sides where a polygon needs three, a
        // NaN position, and a NaN end point.
        FCanvasTextItem NoFont(FVector2D(0.0, 0.0), FText::FromString(TEXT("Vimbel")), nullptr, Half);
        FCanvasNGonItem Flat(FVector2D(0.0, 0.0), FVector2D(5.0, 5.0), 2, Half);
        FCanvasTileItem Lost(FVector2D(NaN, 0.0), FVector2D(5.0, 5.0), Half);
        FCanvasLineItem Endless(FVector2D(0.0, 0.0), FVector2D(0.0, NaN));
        FLogCapture Log;
        // The list type is spelled out because pointers to different derived items give no common
        // type to deduce.
        for (FCanvasItem* Item : std::initializer_list<FCanvasItem*>{&NoFont, &Flat, &Lost, &Endless})
        {
            Canvas()->DrawItem(*Item);
        }
        EXPECT_EQ(Drawn().Num(), 0);
        EXPECT_EQ(Log.WarningCount, 4);

        // Starts from 1 so that the zeros checked below must have been written by StrLen.
        float XL = 1.0f;
        float YL = 1.0f;
        Canvas()->StrLen(nullptr, FString(TEXT("Vimbel")), XL, YL);
        EXPECT_EQ(XL, 0.0f) << "no font measures nothing";
        EXPECT_EQ(YL, 0.0f);
    }

    TEST_F(CanvasTest, EachFrameStartsEmptyAndSteadyFramesAllocateNothing)
    {
        const FString Measured(TEXT("Statt Blut zu saugen \u2013 lieber Leben \u2192 schenken? \u20BD"));
        FCanvasTileItem Tile(FVector2D(0.0, 0.0), FVector2D(4.0, 4.0), Half);
        FCanvasTextItem Text(FVector2D(0.0, 0.0), FText::FromString(Measured), Medium(), Half);
        FCanvasLineItem Line(FVector2D(0.0, 0.0), FVector2D(1.0, 1.0));
        // One frame's work: 100 rounds of three items give 300 elements, followed by one text
        // measurement.
        auto Frame = [&]
        {
            Canvas()->Update();
            for (int32 i = 0; i < 100; ++i)
            {
                Canvas()->DrawItem(Tile);
                Canvas()->DrawItem(Text);
                Canvas()->DrawItem(Line);
            }
            float XL = 0.0f;
            float YL = 0.0f;
            Canvas()->StrLen(Medium(), Measured, XL, YL);
        };
        // The first frame may allocate, as it grows the element list and meets the text's rarer
        // characters for the first time. The counted frames come after it.
        Frame();
        ASSERT_EQ(Drawn().Num(), 300);
        Canvas()->Update();
        EXPECT_EQ(Drawn().Num(), 0) << "a new frame starts with an empty list";

        {
            // Proves that the counter moves when something allocates. Without this the equality
            // below would also hold in an executable that counts nothing.
            const uint64 Probe = FMemory::GetAllocationCount();
            TArray<int32> Counted;
            Counted.Reserve(4);
            ASSERT_GT(FMemory::GetAllocationCount(), Probe) << "this executable must count allocations";
        }
        const uint64 Before = FMemory::GetAllocationCount();
        for (int32 i = 0; i < 10; ++i)
        {
            Frame();
        }
        EXPECT_EQ(FMemory::GetAllocationCount(), Before)
            << "drawing and measuring, rare characters included once seen, allocate nothing";
        // Items repeat as tile, text, line, so the text of the last round is element 3 * 99 + 1 =
        // 298. Its content must have survived the reuse of storage between frames.
        EXPECT_EQ(Canvas()->Canvas->GetText(Drawn()[298]), Measured);
    }
} // namespace
