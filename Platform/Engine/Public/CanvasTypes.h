// FCanvas: one frame's draw list. Canvas items (CanvasItem.h) append plain
// elements to it in draw order: solid or textured tiles, texts, filled polygons and
// lines, with every value the item had when it was drawn. Nothing is rasterised here;
// tests read the list, and a renderer would replay it. Clear() starts the next frame
// and keeps the storage, so a frame that draws no more than an earlier one allocates
// nothing. Texts are copied into one character pool; an element keeps its offset and
// length there. Texture resources and fonts are referenced, not owned: they must
// outlive the frame (the caller's job, as in the engine).
#pragma once

#include "CoreMinimal.h"

class FTextureResource;
class UFont;

// How a drawn element is blended with what lies under it.
enum ESimpleElementBlendMode : uint8
{
    SE_BLEND_Opaque = 0,
    SE_BLEND_Masked,
    SE_BLEND_Translucent,
    SE_BLEND_Additive,
    SE_BLEND_Modulate,
    SE_BLEND_MaskedDistanceField,
    SE_BLEND_MaskedDistanceFieldShadowed,
    SE_BLEND_TranslucentDistanceField,
    SE_BLEND_TranslucentDistanceFieldShadowed,
    SE_BLEND_AlphaComposite,
    SE_BLEND_AlphaHoldout,
    SE_BLEND_AlphaBlend,
    SE_BLEND_MAX,
};

enum class ECanvasElementType : uint8
{
    Tile,
    Text,
    NGon,
    Line,
};

// One drawn element. Fields that do not belong to its type keep their defaults.
struct FCanvasDrawElement
{
    ECanvasElementType Type = ECanvasElementType::Tile;
    ESimpleElementBlendMode BlendMode = SE_BLEND_Opaque;
    // Tile and text: top-left corner; polygon: centre; line: start. Canvas pixels.
    FVector2D Position = FVector2D::ZeroVector;
    FLinearColor Color = FLinearColor(1.0f, 1.0f, 1.0f, 1.0f);

    // Tile: size in pixels, texture (null: a solid rectangle) and its corner UVs.
    FVector2D Size = FVector2D::ZeroVector;
    const FTextureResource* Texture = nullptr;
    FVector2D UV0 = FVector2D(0.0, 0.0);
    FVector2D UV1 = FVector2D(1.0, 1.0);

    // Text: font, scale, the measured size with the scale applied, shadow (offset
    // zero means none) and outline; the characters are in the canvas's pool.
    const UFont* Font = nullptr;
    FVector2D Scale = FVector2D(1.0, 1.0);
    FVector2D TextSize = FVector2D::ZeroVector;
    FVector2D ShadowOffset = FVector2D::ZeroVector;
    FLinearColor ShadowColor = FLinearColor(0.0f, 0.0f, 0.0f, 1.0f);
    bool bOutlined = false;
    FLinearColor OutlineColor = FLinearColor(0.0f, 0.0f, 0.0f, 1.0f);
    int32 TextOffset = 0;
    int32 TextLength = 0;

    // Polygon: radius on each axis and number of sides.
    FVector2D Radius = FVector2D::ZeroVector;
    int32 NumSides = 0;

    // Line: end point and thickness in pixels (0: the thinnest line).
    FVector2D EndPos = FVector2D::ZeroVector;
    float LineThickness = 0.0f;
};

class ENGINE_API FCanvas
{
public:
    // Room for a typical HUD frame, so the first frames do not grow the storage.
    static constexpr int32 InitialElementCapacity = 256;
    static constexpr int32 InitialTextCapacity = 8192;

    FCanvas();

    // Forgets the drawn elements; keeps the storage.
    void Clear();

    // Appends an element; a text element's characters (Text, TextLength) are copied to
    // the pool and its TextOffset and TextLength are set here.
    void AddElement(const FCanvasDrawElement& Element, const TCHAR* Text = nullptr, int32 TextLength = 0);

    const TArray<FCanvasDrawElement>& GetElements() const { return Elements; }
    int32 NumElements() const { return Elements.Num(); }
    // The characters of a text element, not terminated: read TextLength of them.
    const TCHAR* GetTextChars(const FCanvasDrawElement& Element) const;
    // The text of a text element as a string (allocates: for tests and tools).
    FString GetText(const FCanvasDrawElement& Element) const;

private:
    TArray<FCanvasDrawElement> Elements;
    TArray<TCHAR> TextPool;
};
