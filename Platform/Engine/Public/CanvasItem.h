// Canvas items: what game code draws on the canvas, as in the engine. An item holds
// its position, colour, blend mode and kind-specific values; Draw appends one
// element with those values to the canvas's draw list (CanvasTypes.h), so an item
// can be drawn again, moved or recoloured between draws. Items other than texts
// start opaque (SE_BLEND_Opaque); set BlendMode for translucency. Texts start
// translucent, unscaled and without shadow or outline.
// - FCanvasTileItem: a rectangle, solid in its colour without a texture, or a
//   texture resource tinted by the colour over the UV range UV0..UV1.
// - FCanvasTextItem: a text in a font, placed by its top-left corner (or centred with
//   bCentreX/bCentreY); Draw measures it and stores the scaled size in DrawnSize.
// - FCanvasNGonItem: a filled regular polygon around Position with a radius per axis.
// - FCanvasLineItem: a line from Position to EndPos, LineThickness pixels wide.
// An item that cannot be drawn (no font, fewer than 3 sides, a coordinate that is not
// finite) is skipped with a log line and leaves the draw list as it was.
#pragma once

#include "CoreMinimal.h"
#include "CanvasTypes.h"

class FTextureResource;
class UFont;

class ENGINE_API FCanvasItem
{
public:
    explicit FCanvasItem(const FVector2D& InPosition) : Position(InPosition) {}
    virtual ~FCanvasItem() = default;

    virtual void Draw(FCanvas* InCanvas) = 0;
    virtual void Draw(FCanvas* InCanvas, const FVector2D& InPosition)
    {
        Position = InPosition;
        Draw(InCanvas);
    }
    virtual void Draw(FCanvas* InCanvas, float X, float Y) { Draw(InCanvas, FVector2D(X, Y)); }

    virtual void SetColor(const FLinearColor& InColor) { Color = InColor; }

    FVector2D Position;
    ESimpleElementBlendMode BlendMode = SE_BLEND_Opaque;
    FLinearColor Color = FLinearColor(1.0f, 1.0f, 1.0f, 1.0f);

protected:
    // The element with the fields every item shares.
    FCanvasDrawElement MakeElement(ECanvasElementType Type) const;
};

class ENGINE_API FCanvasTileItem : public FCanvasItem
{
public:
    // A solid rectangle.
    FCanvasTileItem(const FVector2D& InPosition, const FVector2D& InSize, const FLinearColor& InColor);
    // A texture at its own size in pixels.
    FCanvasTileItem(const FVector2D& InPosition, const FTextureResource* InTexture, const FLinearColor& InColor);
    FCanvasTileItem(const FVector2D& InPosition, const FTextureResource* InTexture, const FVector2D& InSize,
                    const FLinearColor& InColor);
    FCanvasTileItem(const FVector2D& InPosition, const FTextureResource* InTexture, const FVector2D& InSize,
                    const FVector2D& InUV0, const FVector2D& InUV1, const FLinearColor& InColor);

    using FCanvasItem::Draw;
    virtual void Draw(FCanvas* InCanvas) override;

    FVector2D Size;
    FVector2D UV0 = FVector2D(0.0, 0.0);
    FVector2D UV1 = FVector2D(1.0, 1.0);
    // Null draws a solid rectangle.
    const FTextureResource* Texture = nullptr;
};

class ENGINE_API FCanvasTextItem : public FCanvasItem
{
public:
    FCanvasTextItem(const FVector2D& InPosition, const FText& InText, const UFont* InFont, const FLinearColor& InColor);
    FCanvasTextItem(const FVector2D& InPosition, FText&& InText, const UFont* InFont, const FLinearColor& InColor);

    using FCanvasItem::Draw;
    virtual void Draw(FCanvas* InCanvas) override;

    void EnableShadow(const FLinearColor& InColor, const FVector2D& InOffset = FVector2D(1.0, 1.0))
    {
        ShadowColor = InColor;
        ShadowOffset = InOffset;
    }
    void DisableShadow() { ShadowOffset = FVector2D::ZeroVector; }

    FText Text;
    const UFont* Font = nullptr;
    FVector2D Scale = FVector2D(1.0, 1.0);
    // Zero: no shadow.
    FVector2D ShadowOffset = FVector2D::ZeroVector;
    FLinearColor ShadowColor = FLinearColor(0.0f, 0.0f, 0.0f, 1.0f);
    bool bOutlined = false;
    FLinearColor OutlineColor = FLinearColor(0.0f, 0.0f, 0.0f, 1.0f);
    // Position is the centre of the text on that axis instead of its left or top edge.
    bool bCentreX = false;
    bool bCentreY = false;
    // The scaled size of the text as last drawn.
    FVector2D DrawnSize = FVector2D::ZeroVector;
};

class ENGINE_API FCanvasNGonItem : public FCanvasItem
{
public:
    FCanvasNGonItem(const FVector2D& InPosition, const FVector2D& InRadius, int32 InNumSides,
                    const FLinearColor& InColor);

    using FCanvasItem::Draw;
    virtual void Draw(FCanvas* InCanvas) override;

    FVector2D Radius;
    int32 NumSides = 0;
};

class ENGINE_API FCanvasLineItem : public FCanvasItem
{
public:
    FCanvasLineItem() : FCanvasItem(FVector2D::ZeroVector) {}
    FCanvasLineItem(const FVector2D& InPosition, const FVector2D& InEndPos) : FCanvasItem(InPosition), EndPos(InEndPos)
    {
    }

    using FCanvasItem::Draw;
    virtual void Draw(FCanvas* InCanvas) override;

    void SetEndPos(const FVector2D& InEndPos) { EndPos = InEndPos; }

    FVector2D EndPos = FVector2D::ZeroVector;
    // Pixels; 0 is the thinnest line the renderer draws.
    float LineThickness = 0.0f;
};
