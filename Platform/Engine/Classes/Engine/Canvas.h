// UCanvas: the surface a HUD draws on during one frame. SizeX and SizeY are the
// frame's size in pixels (origin top-left, x right, y down); ClipX and ClipY equal
// them. DrawItem appends the item to the frame's draw list (Canvas, an FCanvas that
// tests and a renderer read); StrLen and TextSize measure text in a font the way a
// text item draws it. The game engine owns one canvas, sized by -ResX and -ResY (see
// UGameEngine), calls Update() at the start of every frame, which empties the draw
// list but keeps its storage, and then lets the HUD draw, with or without a renderer.
// Measuring and drawing allocate nothing once the list has grown to the frame's size.
// A null font measures (0, 0) with a log line; items that cannot be drawn are skipped
// (CanvasItem.h).
#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "Canvas.generated.h"

class FCanvas;
class FCanvasItem;
class UFont;

UCLASS(transient)
class ENGINE_API UCanvas : public UObject
{
    GENERATED_BODY()

public:
    UCanvas();
    virtual ~UCanvas() override;

    // Sets the frame size; a size that is not positive is logged and leaves it unchanged.
    void Init(int32 InSizeX, int32 InSizeY);
    // Starts a frame: empties the draw list and resets the clip to the full size.
    void Update();

    void DrawItem(FCanvasItem& Item);
    void DrawItem(FCanvasItem& Item, const FVector2D& InPosition);
    void DrawItem(FCanvasItem& Item, float X, float Y);

    // Size of a text in a font, unscaled. bDPIAware changes nothing here: the canvas
    // has one pixel per point.
    void StrLen(const UFont* InFont, const FString& InText, float& XL, float& YL, bool bDPIAware = false);
    // Size of a text in a font with a scale applied.
    void TextSize(const UFont* InFont, const FString& InText, float& XL, float& YL, float ScaleX = 1.0f,
                  float ScaleY = 1.0f);

    int32 SizeX = 0;
    int32 SizeY = 0;
    float ClipX = 0.0f;
    float ClipY = 0.0f;
    float OrgX = 0.0f;
    float OrgY = 0.0f;

    // The frame's draw list; owned by the canvas.
    FCanvas* Canvas = nullptr;
};
