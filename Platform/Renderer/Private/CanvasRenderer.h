// FCanvasRenderer: replays one frame's canvas draw list (CanvasTypes.h) over the
// display target, in draw order, at the canvas size (pixels, origin top-left). Tiles
// are solid or textured (a texture resource is uploaded on first use and again when its
// pixels change), texts come from a glyph atlas per font built as characters are first
// drawn, polygons are fans, lines are quads of their thickness (at least one pixel).
// Opaque elements overwrite; translucent, masked and alpha-blend ones blend by alpha,
// additive ones add, modulate multiplies. Colours are linear; blending happens in
// linear space on the sRGB target. Storage is kept between frames.
#pragma once

#include "CoreMinimal.h"
#include "CanvasTypes.h"
#include "GLResources.h"
#include "UObject/WeakObjectPtrTemplates.h"

class FCanvas;
class FTextureResource;
class UFont;
struct FFontGlyph;

class FCanvasRenderer
{
public:
    static constexpr int32 AtlasSize = 1024;

    FCanvasRenderer();
    ~FCanvasRenderer();

    bool Initialize();
    // Draws Canvas over the currently bound target of SizeX by SizeY pixels.
    void Render(const FCanvas& Canvas, int32 SizeX, int32 SizeY);

private:
    struct FVertex
    {
        float X, Y, U, V, R, G, B, A;
    };

    struct FBatch
    {
        GLuint Texture = 0;
        // 0 solid, 1 RGBA texture, 2 glyph coverage.
        int32 Mode = 0;
        ESimpleElementBlendMode Blend = SE_BLEND_Opaque;
        int32 FirstVertex = 0;
        int32 NumVertices = 0;
    };

    struct FGlyphSlot
    {
        uint32 CodePoint = 0;
        float U0 = 0, V0 = 0, U1 = 0, V1 = 0;
    };

    struct FGlyphAtlas
    {
        TWeakObjectPtr<UFont> Font;
        GLuint Texture = 0;
        int32 PenX = 1;
        int32 PenY = 1;
        int32 RowHeight = 0;
        TArray<FGlyphSlot> Slots;
        bool bFull = false;
    };

    struct FCachedTexture
    {
        const FTextureResource* Resource = nullptr;
        const uint8* Pixels = nullptr;
        uint32 SizeX = 0;
        uint32 SizeY = 0;
        GLuint Texture = 0;
        uint64 LastUsedFrame = 0;
    };

    void BeginBatch(GLuint Texture, int32 Mode, ESimpleElementBlendMode Blend);
    void AddQuad(float X0, float Y0, float X1, float Y1, float U0, float V0, float U1, float V1,
                 const FLinearColor& Color);
    void AddTriangle(const FVector2D& A, const FVector2D& B, const FVector2D& C, const FLinearColor& Color);
    void AddText(const FCanvas& Canvas, const FCanvasDrawElement& Element, const FVector2D& Offset,
                 const FLinearColor& Color);
    FGlyphAtlas* FindAtlas(const UFont& Font);
    const FGlyphSlot* FindGlyph(FGlyphAtlas& Atlas, const UFont& Font, uint32 CodePoint);
    GLuint FindTexture(const FTextureResource& Resource);

    FGLProgram Program;
    GLuint VertexArray = 0;
    GLuint VertexBuffer = 0;
    int32 VertexBufferCapacity = 0;
    TArray<FVertex> Vertices;
    TArray<FBatch> Batches;
    TArray<FGlyphAtlas> Atlases;
    TArray<FCachedTexture> Textures;
    TArray<uint8> UploadScratch;
    uint64 FrameNumber = 0;
};
