/*
 * Turns a canvas's element list into one stream of triangles and draws it over the bound target
 * with OpenGL. Render walks the elements in order: FindTexture and FindAtlas supply GL textures,
 * BeginBatch opens a run of vertices that share texture, mode and blend, and AddQuad, AddTriangle
 * and AddText append to that run. Nothing is drawn until the walk is done; the vertices then go up
 * in one upload and each non-empty batch becomes one draw call. Atlases and cached textures
 * outlive the frame. Initialize has to succeed before Render, and the GL context must be current
 * for both and for destruction.
 */
#include "CanvasRenderer.h"

#include "Engine/Font.h"
#include "Engine/Texture.h"

#include <cmath>

DEFINE_LOG_CATEGORY_STATIC(LogCanvasRenderer, Log, All);

namespace
{
    // Textures not drawn for this many frames are released.
    constexpr uint64 TextureIdleFrames = 600;

    // Maps canvas pixels to clip space and flips Y, since the canvas origin is top-left: pixel (0,
    // 0) becomes (-1, 1) and (width, height) becomes (1, -1). GLSL wants #version first, so the
    // raw string starts with it.
    const char* const CanvasVertexShader = R"(#version 330 core
layout(location = 0) in vec2 InPosition;
layout(location = 1) in vec2 InUV;
layout(location = 2) in vec4 InColor;
uniform vec2 uCanvasSize;
out vec2 UV;
out vec4 Color;
void main()
{
    UV = InUV;
    Color = InColor;
    gl_Position = vec4(InPosition.x / uCanvasSize.x * 2.0 - 1.0, 1.0 - InPosition.y / uCanvasSize.y * 2.0, 0.0, 1.0);
}
)";

    // uMode takes the values of FBatch::Mode. The result is encoded to sRGB here because Render
    // turns the framebuffer's own conversion off. step picks the linear segment below 0.0031308
    // and the power curve from there on: 0.001 becomes 0.0129, 0.5 becomes about 0.735.
    const char* const CanvasFragmentShader = R"(#version 330 core
in vec2 UV;
in vec4 Color;
out vec4 OutColor;
uniform int uMode;
uniform sampler2D uTexture;
vec3 LinearToSrgb(vec3 C)
{
    C = clamp(C, 0.0, 1.0);
    return mix(C * 12.92, 1.055 * pow(C, vec3(1.0 / 2.4)) - 0.055, step(vec3(0.0031308), C));
}
void main()
{
    if (uMode == 1)
    {
        OutColor = texture(uTexture, UV) * Color;
    }
    else if (uMode == 2)
    {
        OutColor = vec4(Color.rgb, Color.a * texture(uTexture, UV).r);
    }
    else
    {
        OutColor = Color;
    }
    OutColor.rgb = LinearToSrgb(OutColor.rgb);
}
)";

    // False for NaN and for either infinity in one of the two components.
    bool IsFinite(const FVector2D& V)
    {
        return std::isfinite(V.X) && std::isfinite(V.Y);
    }
}

FCanvasRenderer::FCanvasRenderer()
{
    // Room for 16384 vertices of 32 bytes, 512 KiB, so that ordinary frames need not grow the
    // arrays; larger frames still can.
    Vertices.Reserve(16384);
    Batches.Reserve(512);
}

FCanvasRenderer::~FCanvasRenderer()
{
    for (FGlyphAtlas& Atlas : Atlases)
    {
        glDeleteTextures(1, &Atlas.Texture);
    }
    for (FCachedTexture& Cached : Textures)
    {
        glDeleteTextures(1, &Cached.Texture);
    }
    // VertexArray stays 0 when Initialize was not run or its program failed to build, and then
    // there is no buffer to delete either.
    if (VertexArray)
    {
        glDeleteVertexArrays(1, &VertexArray);
        glDeleteBuffers(1, &VertexBuffer);
    }
}

bool FCanvasRenderer::Initialize()
{
    if (!Program.Build("Canvas", CanvasVertexShader, CanvasFragmentShader))
    {
        return false;
    }
    glGenVertexArrays(1, &VertexArray);
    glBindVertexArray(VertexArray);
    glGenBuffers(1, &VertexBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, VertexBuffer);
    // One FVertex is eight floats, 32 bytes: position at byte 0, UV at 8, colour at 16. The
    // offsets here, the field order of FVertex and the locations in the vertex shader have to
    // change together. glVertexAttribPointer records the buffer bound at the time of the call, so
    // the buffer is bound first.
    const GLsizei Stride = sizeof(FVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, Stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, Stride, reinterpret_cast<void*>(2 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, Stride, reinterpret_cast<void*>(4 * sizeof(float)));
    glBindVertexArray(0);
    return true;
}

// Makes sure the last batch has this state, continuing it if it already does. Only the last batch
// is compared: joining an earlier one would move the new vertices beneath elements drawn in
// between. Call it before AddQuad or AddTriangle, which add to the last batch and need one to
// exist.
void FCanvasRenderer::BeginBatch(GLuint Texture, int32 Mode, ESimpleElementBlendMode Blend)
{
    if (!Batches.IsEmpty())
    {
        FBatch& Last = Batches.Last();
        if (Last.Texture == Texture && Last.Mode == Mode && Last.Blend == Blend)
        {
            return;
        }
    }
    FBatch& Batch = Batches.Emplace_GetRef();
    Batch.Texture = Texture;
    Batch.Mode = Mode;
    Batch.Blend = Blend;
    Batch.FirstVertex = Vertices.Num();
}

// Splits the rectangle into triangles A-B-C and A-C-D, six vertices because no index buffer is
// used. X1 below X0 merely mirrors the quad, as face culling is off when it is drawn.
void FCanvasRenderer::AddQuad(float X0, float Y0, float X1, float Y1, float U0, float V0, float U1, float V1,
                              const FLinearColor& Color)
{
    const FVertex A{X0, Y0, U0, V0, Color.R, Color.G, Color.B, Color.A};
    const FVertex B{X1, Y0, U1, V0, Color.R, Color.G, Color.B, Color.A};
    const FVertex C{X1, Y1, U1, V1, Color.R, Color.G, Color.B, Color.A};
    const FVertex D{X0, Y1, U0, V1, Color.R, Color.G, Color.B, Color.A};
    Vertices.Add(A);
    Vertices.Add(B);
    Vertices.Add(C);
    Vertices.Add(A);
    Vertices.Add(C);
    Vertices.Add(D);
    Batches.Last().NumVertices += 6;
}

// The UVs are zero because this is used for solid batches, where the shader does not sample a
// texture.
void FCanvasRenderer::AddTriangle(const FVector2D& A, const FVector2D& B, const FVector2D& C,
                                  const FLinearColor& Color)
{
    for (const FVector2D* P : {&A, &B, &C})
    {
        Vertices.Add(FVertex{static_cast<float>(P->X), static_cast<float>(P->Y), 0.0f, 0.0f, Color.R, Color.G,
            Color.B, Color.A});
    }
    Batches.Last().NumVertices += 3;
}

// Returns the font's atlas, setting up an empty one if there is none. Fonts are held weakly, so
// the atlas does not keep a font alive, and a dead font's entry no longer matches a new font. The
// pointer goes into Atlases and is good only until that array grows.
FCanvasRenderer::FGlyphAtlas* FCanvasRenderer::FindAtlas(const UFont& Font)
{
    for (FGlyphAtlas& Atlas : Atlases)
    {
        if (Atlas.Font.Get() == &Font)
        {
            return &Atlas;
        }
    }
    // A slot whose font is gone is reused before a new atlas is made.
    FGlyphAtlas* Atlas = nullptr;
    for (FGlyphAtlas& Candidate : Atlases)
    {
        if (!Candidate.Font.IsValid())
        {
            Atlas = &Candidate;
            break;
        }
    }
    if (!Atlas)
    {
        Atlas = &Atlases.Emplace_GetRef();
        glGenTextures(1, &Atlas->Texture);
    }
    // A reused slot keeps its texture name but nothing else: pen, glyph list and full flag start
    // afresh, matching the texture that is cleared below.
    Atlas->Font = &Font;
    Atlas->PenX = 1;
    Atlas->PenY = 1;
    Atlas->RowHeight = 0;
    Atlas->Slots.Reset();
    Atlas->Slots.Reserve(256);
    Atlas->bFull = false;
    glBindTexture(GL_TEXTURE_2D, Atlas->Texture);
    // The whole texture is uploaded as zeros so the gaps between glyphs have no coverage;
    // undefined texels there would show at glyph edges under linear filtering.
    UploadScratch.SetNumZeroed(AtlasSize * AtlasSize);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, AtlasSize, AtlasSize, 0, GL_RED, GL_UNSIGNED_BYTE, UploadScratch.GetData());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return Atlas;
}

// Returns the glyph's place in the atlas, packing and uploading it on first use. Null means there
// is nothing to draw: the glyph has no area, or the atlas has no room. The pointer goes into
// Slots, so use it before another glyph is added.
const FCanvasRenderer::FGlyphSlot* FCanvasRenderer::FindGlyph(FGlyphAtlas& Atlas, const UFont& Font, uint32 CodePoint)
{
    for (const FGlyphSlot& Slot : Atlas.Slots)
    {
        if (Slot.CodePoint == CodePoint)
        {
            return &Slot;
        }
    }
    const FFontGlyph& Glyph = Font.GetGlyph(CodePoint);
    // Glyphs without area, such as a typical space, get no slot. Once bFull is set no new glyph is
    // tried, while those already packed are still found by the loop above.
    if (Glyph.Width <= 0 || Glyph.Height <= 0 || Atlas.bFull)
    {
        return nullptr;
    }
    // Glyphs are packed left to right in rows. With the pen at 1000, a glyph 30 wide would need
    // 1031 of 1024 texels, so it starts a new row below the tallest glyph of the current one, plus
    // one texel of gap.
    if (Atlas.PenX + Glyph.Width + 1 > AtlasSize)
    {
        Atlas.PenX = 1;
        Atlas.PenY += Atlas.RowHeight + 1;
        Atlas.RowHeight = 0;
    }
    // Out of rows, or a glyph too wide for even an empty row. The flag also keeps the warning to
    // one per filling of the atlas.
    if (Atlas.PenY + Glyph.Height + 1 > AtlasSize || Glyph.Width + 2 > AtlasSize)
    {
        UE_LOG(LogCanvasRenderer, Warning, TEXT("The glyph atlas of %s is full; further characters are not drawn"),
            *Font.GetName());
        Atlas.bFull = true;
        return nullptr;
    }
    glBindTexture(GL_TEXTURE_2D, Atlas.Texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, Atlas.PenX, Atlas.PenY, Glyph.Width, Glyph.Height, GL_RED, GL_UNSIGNED_BYTE,
        Glyph.Coverage.GetData());
    FGlyphSlot& Slot = Atlas.Slots.Emplace_GetRef();
    Slot.CodePoint = CodePoint;
    // UVs run along the glyph's outer texel edges: 10 texels wide at pen 1 gives 1/1024 to
    // 11/1024.
    Slot.U0 = static_cast<float>(Atlas.PenX) / AtlasSize;
    Slot.V0 = static_cast<float>(Atlas.PenY) / AtlasSize;
    Slot.U1 = static_cast<float>(Atlas.PenX + Glyph.Width) / AtlasSize;
    Slot.V1 = static_cast<float>(Atlas.PenY + Glyph.Height) / AtlasSize;
    // The extra texel keeps linear filtering from picking up the neighbouring glyph.
    Atlas.PenX += Glyph.Width + 1;
    Atlas.RowHeight = FMath::Max(Atlas.RowHeight, Glyph.Height);
    return &Slot;
}

// Lays the text out from its top-left corner and adds one quad per visible glyph. Offset moves the
// whole text in unscaled pixels, which lets Render call this several times for shadow, outline and
// fill. The caller has already checked that the font is present and loaded.
void FCanvasRenderer::AddText(const FCanvas& Canvas, const FCanvasDrawElement& Element, const FVector2D& Offset,
                              const FLinearColor& Color)
{
    const UFont& Font = *Element.Font;
    FGlyphAtlas* Atlas = FindAtlas(Font);
    // Glyph coverage travels in alpha, which the opaque mode ignores; without this switch each
    // glyph would come out as a filled box.
    BeginBatch(Atlas->Texture, 2, Element.BlendMode == SE_BLEND_Opaque ? SE_BLEND_Translucent : Element.BlendMode);
    const float ScaleX = static_cast<float>(Element.Scale.X);
    const float ScaleY = static_cast<float>(Element.Scale.Y);
    const float StartX = static_cast<float>(Element.Position.X + Offset.X);
    float PenX = StartX;
    // Position is the top of the line while glyphs hang from the baseline. At Y 100 with ascender
    // 20 and scale 2 the baseline is 140, and a glyph with BearingY 15 starts at 110.
    float Baseline = static_cast<float>(Element.Position.Y + Offset.Y) + Font.GetAscender() * ScaleY;
    const TCHAR* Chars = Canvas.GetTextChars(Element);
    for (int32 i = 0; i < Element.TextLength; ++i)
    {
        const uint32 CodePoint = static_cast<uint32>(Chars[i]);
        if (CodePoint == '\n')
        {
            PenX = StartX;
            Baseline += Font.GetLineHeight() * ScaleY;
            continue;
        }
        const FFontGlyph& Glyph = Font.GetGlyph(CodePoint);
        if (const FGlyphSlot* Slot = FindGlyph(*Atlas, Font, CodePoint))
        {
            const float X0 = PenX + Glyph.BearingX * ScaleX;
            const float Y0 = Baseline - Glyph.BearingY * ScaleY;
            AddQuad(X0, Y0, X0 + Glyph.Width * ScaleX, Y0 + Glyph.Height * ScaleY, Slot->U0, Slot->V0, Slot->U1,
                Slot->V1, Color);
        }
        // The pen advances even when no quad was added, so spaces and glyphs that found no room
        // keep their width.
        PenX += Glyph.Advance * ScaleX;
    }
}

// Returns the GL texture for a resource, or 0 if it has no pixels or no size. Entries are looked
// up by resource address; a different pixel pointer or size causes a new upload into the same
// texture name.
GLuint FCanvasRenderer::FindTexture(const FTextureResource& Resource)
{
    const uint8* Pixels = Resource.GetPixels();
    const uint32 SizeX = Resource.GetSizeX();
    const uint32 SizeY = Resource.GetSizeY();
    if (!Pixels || SizeX == 0 || SizeY == 0)
    {
        return 0;
    }
    FCachedTexture* Cached = nullptr;
    for (FCachedTexture& Candidate : Textures)
    {
        if (Candidate.Resource == &Resource)
        {
            Cached = &Candidate;
            break;
        }
    }
    if (Cached && Cached->Pixels == Pixels && Cached->SizeX == SizeX && Cached->SizeY == SizeY)
    {
        Cached->LastUsedFrame = FrameNumber;
        return Cached->Texture;
    }
    if (!Cached)
    {
        Cached = &Textures.Emplace_GetRef();
        glGenTextures(1, &Cached->Texture);
    }
    Cached->Resource = &Resource;
    Cached->Pixels = Pixels;
    Cached->SizeX = SizeX;
    Cached->SizeY = SizeY;
    Cached->LastUsedFrame = FrameNumber;
    glBindTexture(GL_TEXTURE_2D, Cached->Texture);
    // Unpack alignment is global GL state and the glyph code sets it to 1, so it is set again
    // here. RGBA rows are multiples of 4 bytes anyway.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // Images are authored in sRGB: sampling decodes them so the tint applies in linear light.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_SRGB8_ALPHA8, static_cast<GLsizei>(SizeX), static_cast<GLsizei>(SizeY), 0,
        GL_RGBA, GL_UNSIGNED_BYTE, Pixels);
    // The default minifying filter needs mipmaps, and only level 0 is uploaded; without this the
    // texture would be incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return Cached->Texture;
}

// Builds the frame's vertices and batches, uploads them, draws, then drops textures that have been
// idle. Leaves blending, depth test, culling and sRGB conversion disabled, so later passes must
// set the state they need.
void FCanvasRenderer::Render(const FCanvas& Canvas, int32 SizeX, int32 SizeY)
{
    ++FrameNumber;
    Vertices.Reset();
    Batches.Reset();
    for (const FCanvasDrawElement& Element : Canvas.GetElements())
    {
        if (!IsFinite(Element.Position))
        {
            continue;
        }
        switch (Element.Type)
        {
        case ECanvasElementType::Tile:
        {
            GLuint Texture = Element.Texture ? FindTexture(*Element.Texture) : 0;
            // A tile without a usable texture falls back to mode 0 and is filled with its colour.
            BeginBatch(Texture, Texture ? 1 : 0, Element.BlendMode);
            const float X0 = static_cast<float>(Element.Position.X);
            const float Y0 = static_cast<float>(Element.Position.Y);
            AddQuad(X0, Y0, X0 + static_cast<float>(Element.Size.X), Y0 + static_cast<float>(Element.Size.Y),
                static_cast<float>(Element.UV0.X), static_cast<float>(Element.UV0.Y),
                static_cast<float>(Element.UV1.X), static_cast<float>(Element.UV1.Y), Element.Color);
            break;
        }
        case ECanvasElementType::Text:
            if (!Element.Font || !Element.Font->IsLoaded() || Element.TextLength <= 0)
            {
                break;
            }
            // Later passes cover earlier ones: shadow first, then four copies shifted by one pixel
            // for the outline, the fill last. Ten visible glyphs with both effects make 6 * 10 * 6
            // = 360 vertices.
            if (!Element.ShadowOffset.IsZero())
            {
                AddText(Canvas, Element, Element.ShadowOffset, Element.ShadowColor);
            }
            if (Element.bOutlined)
            {
                for (const FVector2D& Offset :
                     {FVector2D(-1.0, 0.0), FVector2D(1.0, 0.0), FVector2D(0.0, -1.0), FVector2D(0.0, 1.0)})
                {
                    AddText(Canvas, Element, Offset, Element.OutlineColor);
                }
            }
            AddText(Canvas, Element, FVector2D::ZeroVector, Element.Color);
            break;
        case ECanvasElementType::NGon:
        {
            if (Element.NumSides < 3)
            {
                break;
            }
            BeginBatch(0, 0, Element.BlendMode);
            // Walks the rim in equal angles from the +X side, one triangle per side around the
            // centre. Four sides give corners at 0, 90, 180 and 270 degrees; unequal radii stretch
            // the shape.
            const double Step = 2.0 * 3.14159265358979 / Element.NumSides;
            FVector2D Previous = Element.Position + FVector2D(Element.Radius.X, 0.0);
            for (int32 Side = 1; Side <= Element.NumSides; ++Side)
            {
                const FVector2D Next = Element.Position +
                    FVector2D(std::cos(Side * Step) * Element.Radius.X, std::sin(Side * Step) * Element.Radius.Y);
                AddTriangle(Element.Position, Previous, Next, Element.Color);
                Previous = Next;
            }
            break;
        }
        case ECanvasElementType::Line:
        {
            const FVector2D Delta = Element.EndPos - Element.Position;
            const double Length = Delta.Size();
            // A zero length has no direction and would divide by zero below.
            if (!IsFinite(Element.EndPos) || Length <= 0.0)
            {
                break;
            }
            BeginBatch(0, 0, Element.BlendMode);
            // Half the thickness goes to each side of the line. From (0, 0) to (10, 0) at
            // thickness 4, Normal is (0, 10) * (2 / 10) = (0, 2), so the corners lie at Y 2 and
            // -2.
            const double Half = FMath::Max(1.0, static_cast<double>(Element.LineThickness)) * 0.5;
            const FVector2D Normal = FVector2D(-Delta.Y, Delta.X) * (Half / Length);
            const FVector2D A = Element.Position + Normal;
            const FVector2D B = Element.EndPos + Normal;
            const FVector2D C = Element.EndPos - Normal;
            const FVector2D D = Element.Position - Normal;
            AddTriangle(A, B, C, Element.Color);
            AddTriangle(A, C, D, Element.Color);
            break;
        }
        }
    }
    if (Vertices.IsEmpty())
    {
        return;
    }

    glBindVertexArray(VertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, VertexBuffer);
    // Capacity counts vertices, not bytes, and at least doubles on growth to make reallocation
    // rare: from 1000, a need of 1500 gives 2000 and a need of 5000 gives 5000.
    if (Vertices.Num() > VertexBufferCapacity)
    {
        VertexBufferCapacity = FMath::Max(Vertices.Num(), VertexBufferCapacity * 2);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(VertexBufferCapacity * sizeof(FVertex)), nullptr,
            GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(Vertices.Num() * sizeof(FVertex)), Vertices.GetData());

    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    // Like the engine's canvas, the HUD blends on the display's sRGB values, not in linear light:
    // the shader encodes and the target takes the bytes as they come.
    glDisable(GL_FRAMEBUFFER_SRGB);
    glUseProgram(Program.Get());
    glUniform2f(Program.Uniform("uCanvasSize"), static_cast<float>(SizeX), static_cast<float>(SizeY));
    glUniform1i(Program.Uniform("uTexture"), 0);
    glActiveTexture(GL_TEXTURE0);
    for (const FBatch& Batch : Batches)
    {
        // Text made up solely of glyphs without quads leaves a batch with no vertices.
        if (Batch.NumVertices == 0)
        {
            continue;
        }
        switch (Batch.Blend)
        {
        case SE_BLEND_Opaque:
            glDisable(GL_BLEND);
            break;
        case SE_BLEND_Additive:
            glEnable(GL_BLEND);
            // The source is weighted by its alpha and added, so alpha 0 leaves the target
            // unchanged.
            glBlendFunc(GL_SRC_ALPHA, GL_ONE);
            break;
        case SE_BLEND_Modulate:
            glEnable(GL_BLEND);
            // Source times destination: white leaves the target as it is, black turns it black.
            glBlendFunc(GL_DST_COLOR, GL_ZERO);
            break;
        default:
            glEnable(GL_BLEND);
            // Alpha has its own factors so an opaque target stays opaque: source alpha 0.5 over 1
            // gives 0.5 + 1 * 0.5 = 1, where the colour factors would give 0.75.
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            break;
        }
        glUniform1i(Program.Uniform("uMode"), Batch.Mode);
        glBindTexture(GL_TEXTURE_2D, Batch.Texture);
        glDrawArrays(GL_TRIANGLES, Batch.FirstVertex, Batch.NumVertices);
    }
    glDisable(GL_BLEND);
    glBindVertexArray(0);

    // Runs backwards because RemoveAtSwap fills the hole with the last entry, which has then
    // already been checked. A texture last used in frame 100 goes in frame 701 at the earliest.
    for (int32 i = Textures.Num() - 1; i >= 0; --i)
    {
        if (FrameNumber - Textures[i].LastUsedFrame > TextureIdleFrames)
        {
            glDeleteTextures(1, &Textures[i].Texture);
            Textures.RemoveAtSwap(i);
        }
    }
}
