/*
 * Turns canvas items into draw elements. Each Draw first validates its input, then starts an
 * element with MakeElement, fills in the fields of its own kind and adds it to the canvas; no
 * pixels are produced here. An item with unusable input is logged and skipped whole, so no element
 * with a coordinate that is not finite is recorded by these methods.
 */
#include "CanvasItem.h"
#include "Engine/Font.h"
#include "Engine/Texture.h"

DEFINE_LOG_CATEGORY_STATIC(LogCanvasItem, Log, All);

namespace
{
    // In this engine's math types ContainsNaN reports infinities as well as NaN, which is why its
    // negation serves as a finite test.
    bool IsFinite(const FVector2D& V)
    {
        return !V.ContainsNaN();
    }

    // Stops at the first bad value, so an item gives one warning per Draw however many coordinates
    // are bad.
    bool CheckFinite(const TCHAR* Kind, std::initializer_list<FVector2D> Values)
    {
        for (const FVector2D& Value : Values)
        {
            if (!IsFinite(Value))
            {
                UE_LOG(LogCanvasItem, Warning, TEXT("%s item with a coordinate that is not finite; not drawn."), Kind);
                return false;
            }
        }
        return true;
    }
} // namespace

// Copies the fields all items share. Draw methods adjust the returned copy, never the item, so an
// item can be drawn again with the same result.
FCanvasDrawElement FCanvasItem::MakeElement(ECanvasElementType Type) const
{
    FCanvasDrawElement Element;
    Element.Type = Type;
    Element.BlendMode = BlendMode;
    Element.Position = Position;
    Element.Color = Color;
    return Element;
}

FCanvasTileItem::FCanvasTileItem(const FVector2D& InPosition, const FVector2D& InSize, const FLinearColor& InColor)
    : FCanvasItem(InPosition), Size(InSize)
{
    // Color belongs to the base class, so it cannot go in the initializer list and is assigned
    // here; the other constructors do the same.
    Color = InColor;
}

FCanvasTileItem::FCanvasTileItem(const FVector2D& InPosition, const FTextureResource* InTexture,
                                 const FLinearColor& InColor)
    : FCanvasItem(InPosition), Texture(InTexture)
{
    Color = InColor;
    // The tile takes the texture's size in pixels, one unit per texel. With a null texture Size
    // keeps its default.
    if (InTexture)
    {
        Size = FVector2D(static_cast<double>(InTexture->GetSizeX()), static_cast<double>(InTexture->GetSizeY()));
    }
}

FCanvasTileItem::FCanvasTileItem(const FVector2D& InPosition, const FTextureResource* InTexture,
                                 const FVector2D& InSize, const FLinearColor& InColor)
    : FCanvasItem(InPosition), Size(InSize), Texture(InTexture)
{
    Color = InColor;
}

FCanvasTileItem::FCanvasTileItem(const FVector2D& InPosition, const FTextureResource* InTexture,
                                 const FVector2D& InSize, const FVector2D& InUV0, const FVector2D& InUV1,
                                 const FLinearColor& InColor)
    : FCanvasItem(InPosition), Size(InSize), UV0(InUV0), UV1(InUV1), Texture(InTexture)
{
    Color = InColor;
}

void FCanvasTileItem::Draw(FCanvas* InCanvas)
{
    check(InCanvas);
    // Size and UVs are checked only for being finite; zero or negative values pass through
    // unchanged.
    if (!CheckFinite(TEXT("Tile"), {Position, Size, UV0, UV1}))
    {
        return;
    }
    FCanvasDrawElement Element = MakeElement(ECanvasElementType::Tile);
    Element.Size = Size;
    Element.Texture = Texture;
    Element.UV0 = UV0;
    Element.UV1 = UV1;
    InCanvas->AddElement(Element);
}

FCanvasTextItem::FCanvasTextItem(const FVector2D& InPosition, const FText& InText, const UFont* InFont,
                                 const FLinearColor& InColor)
    : FCanvasItem(InPosition), Text(InText), Font(InFont)
{
    Color = InColor;
    // Replaces the base class's blend mode so that text blends with what lies beneath it. Both
    // text constructors must set it.
    BlendMode = SE_BLEND_Translucent;
}

FCanvasTextItem::FCanvasTextItem(const FVector2D& InPosition, FText&& InText, const UFont* InFont,
                                 const FLinearColor& InColor)
    : FCanvasItem(InPosition), Text(std::move(InText)), Font(InFont)
{
    Color = InColor;
    BlendMode = SE_BLEND_Translucent;
}

void FCanvasTextItem::Draw(FCanvas* InCanvas)
{
    check(InCanvas);
    const FString& String = Text.ToString();
    // Tested first because the size, and with it the centring, comes from the font.
    if (!Font)
    {
        UE_LOG(LogCanvasItem, Warning, TEXT("Text item \"%s\" has no font; not drawn."), *String);
        return;
    }
    if (!CheckFinite(TEXT("Text"), {Position, Scale, ShadowOffset}))
    {
        return;
    }
    float Width = 0.0f;
    float Height = 0.0f;
    Font->MeasureText(*String, String.Len(), Width, Height);
    // Kept in the item, so a caller can read the scaled size after Draw. A text measuring 100 x 20
    // at scale 2 x 1 gives 200 x 20. The early returns above leave the value of the previous Draw.
    DrawnSize = FVector2D(static_cast<double>(Width) * Scale.X, static_cast<double>(Height) * Scale.Y);

    FCanvasDrawElement Element = MakeElement(ECanvasElementType::Text);
    // Moves back by half the drawn size: at X = 400 with a width of 200 the text starts at 300.
    // Changing the item's own Position instead would shift the text further on every Draw.
    if (bCentreX)
    {
        Element.Position.X -= DrawnSize.X * 0.5;
    }
    if (bCentreY)
    {
        Element.Position.Y -= DrawnSize.Y * 0.5;
    }
    Element.Font = Font;
    Element.Scale = Scale;
    Element.TextSize = DrawnSize;
    Element.ShadowOffset = ShadowOffset;
    Element.ShadowColor = ShadowColor;
    Element.bOutlined = bOutlined;
    Element.OutlineColor = OutlineColor;
    // AddElement copies the characters into the canvas pool, so the item and its text may go away
    // before the element is used.
    InCanvas->AddElement(Element, *String, String.Len());
}

FCanvasNGonItem::FCanvasNGonItem(const FVector2D& InPosition, const FVector2D& InRadius, int32 InNumSides,
                                 const FLinearColor& InColor)
    : FCanvasItem(InPosition), Radius(InRadius), NumSides(InNumSides)
{
    Color = InColor;
}

void FCanvasNGonItem::Draw(FCanvas* InCanvas)
{
    check(InCanvas);
    // Fewer than 3 sides enclose no area. This also catches zero and negative counts.
    if (NumSides < 3)
    {
        UE_LOG(LogCanvasItem, Warning, TEXT("Polygon item with %d sides (at least 3); not drawn."), NumSides);
        return;
    }
    if (!CheckFinite(TEXT("Polygon"), {Position, Radius}))
    {
        return;
    }
    // Only centre, radii and side count are recorded; the corners are left to whatever consumes
    // the element.
    FCanvasDrawElement Element = MakeElement(ECanvasElementType::NGon);
    Element.Radius = Radius;
    Element.NumSides = NumSides;
    InCanvas->AddElement(Element);
}

void FCanvasLineItem::Draw(FCanvas* InCanvas)
{
    check(InCanvas);
    // The thickness is a single number, so it is wrapped in a vector with a harmless 0 to go
    // through the same check as the two end points.
    if (!CheckFinite(TEXT("Line"), {Position, EndPos, FVector2D(LineThickness, 0.0)}))
    {
        return;
    }
    FCanvasDrawElement Element = MakeElement(ECanvasElementType::Line);
    Element.EndPos = EndPos;
    Element.LineThickness = LineThickness;
    InCanvas->AddElement(Element);
}
