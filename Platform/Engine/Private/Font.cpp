/*
 * Loads font files through FreeType, turns characters into coverage bitmaps and measures text with
 * them. CreateFromFontFile looks the file up in the search folders and LoadFromFile gets a face
 * from OpenFace, which keeps one face per path and pixel size for the whole process. A UFont
 * merely points to such a face, so fonts of the same file and size share their glyphs. Measuring
 * goes through GetGlyph, which rasterises characters outside the prepared set when they are first
 * needed.
 */
#include "Engine/Font.h"
#include "Misc/Paths.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>
#include <cstdlib>
#include <memory>
#include <unordered_map>

DEFINE_LOG_CATEGORY_STATIC(LogFont, Log, All);

// One font file opened at one pixel size. The size is set on the FreeType face itself, so the same
// file at 10 and at 12 px needs two of these.
struct FVimbelFontFace
{
    FT_Face Face = nullptr;
    FString Path;
    int32 PixelSize = 0;
    float LineHeight = 0.0f;
    float Ascender = 0.0f;
    // Latin-1 by index; everything else by code point. Node-based, so references stay valid.
    FFontGlyph Latin1[256];
    std::unordered_map<uint32, FFontGlyph> Others;
};

namespace
{
    constexpr int32 MaxPixelSize = 512;

    // Symbols outside Latin-1 that German texts and HUDs commonly use.
    constexpr uint32 CommonSymbols[] = {
        0x2013, 0x2014, 0x2018, 0x2019, 0x201A, 0x201C, 0x201D, 0x201E, 0x2022,
        0x2026, 0x20AC, 0x2190, 0x2191, 0x2192, 0x2193, 0x2713, 0x2715, 0x2122,
    };

    // FreeType and the faces it opened, kept for the process: font objects of every engine
    // share them. Closed at exit.
    struct FFontCache
    {
        FT_Library Library = nullptr;
        bool bTriedLibrary = false;
        TArray<FVimbelFontFace*> Faces;

        ~FFontCache()
        {
            // Faces go first: FT_Done_FreeType also releases faces that are still open, so closing
            // them after it would touch freed memory.
            for (FVimbelFontFace* Face : Faces)
            {
                FT_Done_Face(Face->Face);
                delete Face;
            }
            if (Library)
            {
                FT_Done_FreeType(Library);
            }
        }
    };

    FFontCache& GetFontCache()
    {
        static FFontCache Cache;
        return Cache;
    }

    FT_Library GetFreeType()
    {
        FFontCache& Cache = GetFontCache();
        if (!Cache.bTriedLibrary)
        {
            // Set before the attempt, so a failed start is reported once and not tried again at
            // each load.
            Cache.bTriedLibrary = true;
            if (FT_Init_FreeType(&Cache.Library) != 0)
            {
                UE_LOG(LogFont, Error, TEXT("FreeType could not be started; no font can be loaded."));
                Cache.Library = nullptr;
            }
        }
        return Cache.Library;
    }

    TArray<FString>& CustomSearchDirs()
    {
        static TArray<FString> Dirs;
        return Dirs;
    }

    void Rasterise(FT_Face Face, uint32 CodePoint, FFontGlyph& Out)
    {
        FT_UInt Index = FT_Get_Char_Index(Face, CodePoint);
        // A character that the font lacks gives index 0, the font's missing-character glyph. If
        // another glyph fails to load, glyph 0 is tried in its place; if index 0 itself fails,
        // nothing is left to try and Out stays as it was passed in.
        if (FT_Load_Glyph(Face, Index, FT_LOAD_DEFAULT | FT_LOAD_TARGET_LIGHT) != 0 &&
            (Index == 0 || FT_Load_Glyph(Face, 0, FT_LOAD_DEFAULT | FT_LOAD_TARGET_LIGHT) != 0))
        {
            return;
        }
        FT_GlyphSlot Slot = Face->glyph;
        // linearHoriAdvance is 16.16 fixed point, so 491520 becomes 7.5 px. It is stored before
        // rendering, so a glyph that cannot be rendered still takes up its width.
        Out.Advance = static_cast<float>(Slot->linearHoriAdvance) / 65536.0f;
        if (FT_Render_Glyph(Slot, FT_RENDER_MODE_LIGHT) != 0)
        {
            return;
        }
        const FT_Bitmap& Bitmap = Slot->bitmap;
        Out.BearingX = Slot->bitmap_left;
        Out.BearingY = Slot->bitmap_top;
        Out.Width = static_cast<int32>(Bitmap.width);
        Out.Height = static_cast<int32>(Bitmap.rows);
        Out.Coverage.SetNumZeroed(Out.Width * Out.Height);
        for (int32 Row = 0; Row < Out.Height; ++Row)
        {
            // Rows in the bitmap lie pitch bytes apart, which can differ from the width, so they
            // are copied one at a time into a buffer without gaps.
            const unsigned char* Source = Bitmap.buffer + static_cast<ptrdiff_t>(Row) * Bitmap.pitch;
            FMemory::Memcpy(Out.Coverage.GetData() + Row * Out.Width, Source, static_cast<SIZE_T>(Out.Width));
        }
    }

    // Returns a face that the cache owns, so callers must not free it. A face enters the cache
    // only when fully set up; after a failure nothing is kept, and a later call tries the file
    // again.
    FVimbelFontFace* OpenFace(const FString& FilePath, int32 PixelSize)
    {
        for (FVimbelFontFace* Cached : GetFontCache().Faces)
        {
            if (Cached->PixelSize == PixelSize && Cached->Path.Equals(FilePath, ESearchCase::CaseSensitive))
            {
                return Cached;
            }
        }
        FT_Library Library = GetFreeType();
        if (!Library)
        {
            return nullptr;
        }
        FT_Face Face = nullptr;
        if (FT_New_Face(Library, FilePath.ToUtf8().c_str(), 0, &Face) != 0)
        {
            UE_LOG(LogFont, Error, TEXT("%s: not a readable font file."), *FilePath);
            return nullptr;
        }
        // Fonts that hold only fixed-size bitmaps are refused. A width of 0 tells FreeType to use
        // the height for both.
        if (!FT_IS_SCALABLE(Face) || FT_Set_Pixel_Sizes(Face, 0, static_cast<FT_UInt>(PixelSize)) != 0)
        {
            UE_LOG(LogFont, Error, TEXT("%s: cannot be scaled to %d px."), *FilePath, PixelSize);
            FT_Done_Face(Face);
            return nullptr;
        }
        FVimbelFontFace* Result = new FVimbelFontFace();
        Result->Face = Face;
        Result->Path = FilePath;
        Result->PixelSize = PixelSize;
        // These metrics are in 1/64 px, so a height of 896 gives 14 px.
        Result->LineHeight = static_cast<float>(Face->size->metrics.height) / 64.0f;
        Result->Ascender = static_cast<float>(Face->size->metrics.ascender) / 64.0f;
        for (uint32 CodePoint = 0; CodePoint < 256; ++CodePoint)
        {
            Rasterise(Face, CodePoint, Result->Latin1[CodePoint]);
        }
        for (uint32 CodePoint : CommonSymbols)
        {
            Rasterise(Face, CodePoint, Result->Others[CodePoint]);
        }
        GetFontCache().Faces.Add(Result);
        return Result;
    }

    void AddUserFontDirs(TArray<FString>& Dirs)
    {
        const char* Home = std::getenv("HOME");
        // Without a home folder the paths would start at the file system root, as in /.fonts/, so
        // nothing is added.
        if (!Home || !*Home)
        {
            return;
        }
        const FString HomeDir(Home);
        Dirs.Add(HomeDir + TEXT("/.local/share/fonts/"));
        Dirs.Add(HomeDir + TEXT("/.fonts/"));
    }
} // namespace

UFont::UFont() {}

UFont* UFont::CreateFromFontFile(UObject* Outer, FName Name, const FString& FileName, int32 PixelSize)
{
    const FString Path = FindFontFile(FileName);
    if (Path.IsEmpty())
    {
        UE_LOG(LogFont, Error, TEXT("Font file %s was not found in the font folders; the font %s is missing."),
               *FileName, *Name.ToString());
        return nullptr;
    }
    UFont* Font = NewObject<UFont>(Outer, Name);
    if (!Font->LoadFromFile(Path, PixelSize))
    {
        // The object already exists under its name by now, so it is given up for collection
        // instead of being returned without a face.
        Font->MarkAsGarbage();
        return nullptr;
    }
    return Font;
}

bool UFont::LoadFromFile(const FString& FilePath, int32 PixelSize)
{
    if (PixelSize < 1 || PixelSize > MaxPixelSize)
    {
        UE_LOG(LogFont, Error, TEXT("%s: font size %d px is outside 1..%d; not loaded."), *FilePath, PixelSize,
               MaxPixelSize);
        return false;
    }
    FVimbelFontFace* Opened = OpenFace(FilePath, PixelSize);
    if (!Opened)
    {
        return false;
    }
    // Set only after opening has succeeded, so a failed reload leaves the font with its former
    // face and size.
    Face = Opened;
    LegacyFontSize = PixelSize;
    return true;
}

FString UFont::FindFontFile(const FString& FileName)
{
    // Takes plain file names only. An empty name or one with a folder in it counts as not found.
    if (FileName.IsEmpty() || FileName.Contains(TEXT("/")))
    {
        return FString();
    }
    for (const FString& Dir : GetFontSearchDirs())
    {
        const FString Candidate = FPaths::Combine(Dir, FileName);
        if (FPaths::FileExists(Candidate))
        {
            return Candidate;
        }
    }
    return FString();
}

TArray<FString> UFont::GetFontSearchDirs()
{
    // A custom list replaces the standard folders instead of adding to them, and setting an empty
    // list brings them back.
    if (!CustomSearchDirs().IsEmpty())
    {
        return CustomSearchDirs();
    }
    TArray<FString> Dirs;
    Dirs.Add(FPaths::ProjectContentDir() + TEXT("Fonts/"));
    AddUserFontDirs(Dirs);
    for (const TCHAR* Root : {TEXT("/usr/local/share/fonts/"), TEXT("/usr/share/fonts/")})
    {
        // The lookup does not descend into subfolders, so these are named one by one and come
        // before their root. The first folder holding the file wins.
        Dirs.Add(FString(Root) + TEXT("truetype/dejavu/"));
        Dirs.Add(FString(Root) + TEXT("dejavu/"));
        Dirs.Add(FString(Root) + TEXT("TTF/"));
        Dirs.Add(FString(Root));
    }
    return Dirs;
}

void UFont::SetFontSearchDirs(const TArray<FString>& Dirs)
{
    CustomSearchDirs() = Dirs;
}

void UFont::GetCharSize(TCHAR InCh, float& Width, float& Height) const
{
    Width = 0.0f;
    Height = 0.0f;
    if (!Face)
    {
        return;
    }
    Width = GetGlyph(static_cast<uint32>(InCh)).Advance;
    Height = Face->LineHeight;
}

int32 UFont::GetStringSize(const TCHAR* Text) const
{
    float Width = 0.0f;
    float Height = 0.0f;
    MeasureText(Text, Text ? static_cast<int32>(FCString::Strlen(Text)) : 0, Width, Height);
    return static_cast<int32>(std::ceil(Width));
}

int32 UFont::GetStringHeightSize(const TCHAR* Text) const
{
    float Width = 0.0f;
    float Height = 0.0f;
    MeasureText(Text, Text ? static_cast<int32>(FCString::Strlen(Text)) : 0, Width, Height);
    return static_cast<int32>(std::ceil(Height));
}

// Adds up advances without kerning. The width is that of the widest line and the height counts
// lines: at a line height of 14, two lines are 28 high, and so is one line that ends in a line
// break.
void UFont::MeasureText(const TCHAR* Text, int32 Length, float& OutWidth, float& OutHeight) const
{
    OutWidth = 0.0f;
    OutHeight = 0.0f;
    if (!Face || !Text || Length <= 0)
    {
        return;
    }
    float LineWidth = 0.0f;
    int32 Lines = 1;
    for (int32 Index = 0; Index < Length; ++Index)
    {
        const TCHAR Char = Text[Index];
        if (Char == TEXT('\n'))
        {
            OutWidth = FMath::Max(OutWidth, LineWidth);
            LineWidth = 0.0f;
            ++Lines;
            continue;
        }
        if (Char == TEXT('\r'))
        {
            continue;
        }
        LineWidth += GetGlyph(static_cast<uint32>(Char)).Advance;
    }
    OutWidth = FMath::Max(OutWidth, LineWidth);
    OutHeight = Face->LineHeight * static_cast<float>(Lines);
}

const FFontGlyph& UFont::GetGlyph(uint32 CodePoint) const
{
    check(Face);
    if (CodePoint < 256)
    {
        return Face->Latin1[CodePoint];
    }
    auto Found = Face->Others.find(CodePoint);
    if (Found != Face->Others.end())
    {
        return Found->second;
    }
    // Although the method is const, this adds to the shared face. The entry stays even if
    // rasterising fails, so the same character is not tried again later.
    FFontGlyph& Glyph = Face->Others[CodePoint];
    Rasterise(Face->Face, CodePoint, Glyph);
    return Glyph;
}

float UFont::GetLineHeight() const
{
    return Face ? Face->LineHeight : 0.0f;
}

float UFont::GetAscender() const
{
    return Face ? Face->Ascender : 0.0f;
}

int32 UFont::GetPixelSize() const
{
    return Face ? Face->PixelSize : 0;
}

const FString& UFont::GetFontFilePath() const
{
    // The method returns a reference, so the empty case needs a string that outlives the call.
    static const FString None;
    return Face ? Face->Path : None;
}
