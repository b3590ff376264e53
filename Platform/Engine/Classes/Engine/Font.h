// UFont: a typeface at one pixel size, which the canvas measures and draws text with.
// A font is read from a TrueType file with FreeType; its metrics are exact for the
// file: per code point the pen advance at the size (unhinted, so scaled text measures
// in proportion) and one line height for the face (ascender to descender plus the
// line gap). Text is UTF-32 (TCHAR); a line break starts a new line; a character the
// file lacks takes the width of the font's missing-glyph box. Kerning is not applied.
// The engine's fonts (UEngine::GetLargeFont and the others) come from Debian's
// fonts-dejavu-core, looked up by file name in the font folders (GetFontSearchDirs):
//   Large     DejaVuSans-Bold.ttf  12 px
//   Subtitle  DejaVuSans.ttf       20 px
//   Medium    DejaVuSans.ttf       11 px
//   Small     DejaVuSans.ttf       12 px
//   Tiny      DejaVuSans.ttf       10 px
// DejaVu is wider than the engine's own face, so the large and medium sizes are set
// for the HUD's longest texts to fit the widths its layout gives them.
// A file that is missing or unreadable is logged and that font is null.
// Loaded faces are shared by path and size and kept for the process, so engines made
// one after another (tests) read each file once. Glyph bitmaps (8-bit coverage) of
// Latin-1 and the common typographic symbols are rasterised at load; any other code
// point on its first use. Measuring such text therefore allocates nothing. Game thread
// only.
#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "Font.generated.h"

struct FVimbelFontFace;

// One rasterised character.
struct FFontGlyph
{
    // Horizontal pen advance in pixels.
    float Advance = 0.0f;
    // The bitmap's top-left corner relative to the pen on the baseline; y grows upwards.
    int32 BearingX = 0;
    int32 BearingY = 0;
    int32 Width = 0;
    int32 Height = 0;
    // Width * Height coverage values (0..255), rows top to bottom.
    TArray<uint8> Coverage;
};

UCLASS()
class ENGINE_API UFont : public UObject
{
    GENERATED_BODY()

public:
    UFont();

    // A font object of file FileName (looked up in the font folders) at PixelSize;
    // null, with a log line, when the file is not found or cannot be read.
    static UFont* CreateFromFontFile(UObject* Outer, FName Name, const FString& FileName, int32 PixelSize);
    // Reads the file at FilePath at PixelSize (1..512). False, with a log line and the
    // font left as it was, when the size is out of range or the file is not a font.
    bool LoadFromFile(const FString& FilePath, int32 PixelSize);
    bool IsLoaded() const { return Face != nullptr; }

    // The first folder of GetFontSearchDirs holding FileName; empty when none does.
    static FString FindFontFile(const FString& FileName);
    // The folders searched, in order: the project's Content/Fonts, the user's font
    // folders, then the system's (/usr/local/share/fonts, /usr/share/fonts, with the
    // dejavu and truetype/dejavu subfolders).
    static TArray<FString> GetFontSearchDirs();
    // Replaces the search folders; an empty list restores the default ones.
    static void SetFontSearchDirs(const TArray<FString>& Dirs);

    // The width (advance) and height (line height) of one character; zero when not loaded.
    void GetCharSize(TCHAR InCh, float& Width, float& Height) const;
    // Width and height of a text in whole pixels, rounded up.
    int32 GetStringSize(const TCHAR* Text) const;
    int32 GetStringHeightSize(const TCHAR* Text) const;
    float GetMaxCharHeight() const { return GetLineHeight(); }

    // Width of the widest line and height of all lines; (0, 0) for an empty text.
    void MeasureText(const TCHAR* Text, int32 Length, float& OutWidth, float& OutHeight) const;
    // The glyph of a code point (the missing-glyph box when the font lacks it). Must
    // not be called on a font that is not loaded.
    const FFontGlyph& GetGlyph(uint32 CodePoint) const;

    float GetLineHeight() const;
    // Baseline distance from the top of a line.
    float GetAscender() const;
    int32 GetPixelSize() const;
    const FString& GetFontFilePath() const;

    // The size the font was loaded at, in pixels (the engine's legacy font size).
    int32 LegacyFontSize = 0;

private:
    // Owned by the process-wide face cache, which closes it at exit.
    FVimbelFontFace* Face = nullptr;
};
