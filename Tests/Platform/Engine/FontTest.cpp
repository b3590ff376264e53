/*
 * Measures text and inspects glyphs with the real DejaVu fonts, then checks what the engine does
 * when those fonts are absent, broken or asked for at a bad size. The fixture looks both files up
 * through the engine's normal search before a test body runs. The test for missing fonts then
 * turns the search to a private folder and fills it from a path found earlier, so the lookup has
 * to come first. Text is measured through a canvas, while glyph bitmaps are read from the font
 * itself.
 */
#include "Engine/Canvas.h"
#include "Engine/Font.h"
#include "TestWorld.h"
#include "UObject/Package.h"
#include "../Core/LogCapture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace
{
    const char* const RegularFile = "DejaVuSans.ttf";
    const char* const BoldFile = "DejaVuSans-Bold.ttf";

    // A font folder holding only what a test puts in it; the engine searches nothing else
    // while it lives.
    class FScopedFontDir
    {
    public:
        FScopedFontDir()
        {
            // mkdtemp overwrites the six X's in place with a unique suffix, so it needs the
            // writable buffer of Pattern and not a constant.
            std::string Pattern = (std::filesystem::temp_directory_path() / "vimbel-fonts-XXXXXX").string();
            Root = mkdtemp(Pattern.data()) ? Pattern : std::string();
            UFont::SetFontSearchDirs({FString(Root.c_str())});
        }
        ~FScopedFontDir()
        {
            // The override is dropped before the folder goes, because the next fixture's SetUp has
            // to find the system fonts again.
            UFont::SetFontSearchDirs({});
            std::error_code Ignored;
            // The overload with an error code does not throw on a file error, which in a
            // destructor would end the program. It deletes the links themselves and leaves the
            // fonts they point to.
            std::filesystem::remove_all(Root, Ignored);
        }
        // Links a font file of the system into the folder.
        void Link(const FString& Source, const char* FileName) const
        {
            std::filesystem::create_symlink(Source.ToUtf8(), std::filesystem::path(Root) / FileName);
        }
        void Write(const char* FileName, const std::string& Bytes) const
        {
            // The temporary stream is destroyed at the end of this statement, which flushes and
            // closes the file before the engine reads it.
            std::ofstream(std::filesystem::path(Root) / FileName, std::ios::binary) << Bytes;
        }

        std::string Root;
    };

    float Width(UFont* Font, const TCHAR* Text)
    {
        float XL = 0.0f;
        float YL = 0.0f;
        UCanvas* Canvas = NewObject<UCanvas>();
        Canvas->StrLen(Font, FString(Text), XL, YL);
        return XL;
    }

    class EngineFontTest : public ::testing::Test
    {
    protected:
        // A fatal failure here makes GoogleTest skip the test body, so the tests can rely on both
        // paths being set.
        void SetUp() override
        {
            RegularPath = UFont::FindFontFile(FString(RegularFile));
            BoldPath = UFont::FindFontFile(FString(BoldFile));
            ASSERT_FALSE(RegularPath.IsEmpty()) << "fonts-dejavu-core is installed";
            ASSERT_FALSE(BoldPath.IsEmpty()) << "fonts-dejavu-core is installed";
        }

        FString RegularPath;
        FString BoldPath;
    };

    TEST_F(EngineFontTest, GermanTextsMeasureWithTheFontsAdvances)
    {
        FTestWorld Test;
        UFont* Medium = Test.GetEngine()->GetMediumFont();
        UFont* Large = Test.GetEngine()->GetLargeFont();
        ASSERT_NE(Medium, nullptr);
        ASSERT_NE(Large, nullptr);
        EXPECT_EQ(Medium->LegacyFontSize, 11);
        EXPECT_EQ(Large->LegacyFontSize, 12);

        // Sums of the files' advance widths (hmtx) at 11 px regular and 12 px bold.
        const struct
        {
            bool bLarge;
            const TCHAR* Text;
            float Expected;
        } Cases[] = {
            {false, TEXT("FL\u00DCCHTEN"), 58.3569f},
            {false, TEXT("Blutspendeaktion Sanvela  \u2192"), 159.7471f},
            {false, TEXT("Du hast heute 3 \u00B5l erbeutet."), 156.4277f},
            {false, TEXT("WERBUNG \u00B7 DEMO \u2013 Logo/Freigabe Sanvela ausstehend"), 307.5058f},
            {true, TEXT("Statt Blut zu saugen \u2013 lieber Leben schenken?"), 312.4864f},
            {true, TEXT("FL\u00DCCHTEN"), 70.8633f},
        };
        for (const auto& Case : Cases)
        {
            // None of the expected widths is within 0.01 of a whole number, so advances rounded to
            // full pixels would fail: 58.3569 could at best come out as 58.
            EXPECT_NEAR(Width(Case.bLarge ? Large : Medium, Case.Text), Case.Expected, 0.01f)
                << FString(Case.Text).ToUtf8() << (Case.bLarge ? " in the large font" : " in the medium font");
        }

        // (ascender - descender + line gap) / units per em, which FreeType rounds to a pixel.
        EXPECT_NEAR(Medium->GetLineHeight(), 12.8047f, 0.5f);
        // Half a pixel of tolerance leaves room for one whole number each, 13 for the medium font
        // and 14 for the large one.
        EXPECT_NEAR(Large->GetLineHeight(), 13.9688f, 0.5f);
        float XL = 0.0f;
        float YL = 0.0f;
        NewObject<UCanvas>()->StrLen(Medium, FString(TEXT("Vimbel\nVimbel")), XL, YL);
        EXPECT_FLOAT_EQ(YL, 2.0f * Medium->GetLineHeight()) << "each line adds a line height";
        EXPECT_FLOAT_EQ(XL, Width(Medium, TEXT("Vimbel"))) << "the width is the widest line's";
    }

    TEST_F(EngineFontTest, SymbolsHaveTheirOwnGlyphsNotTheMissingBox)
    {
        FTestWorld Test;
        UFont* Medium = Test.GetEngine()->GetMediumFont();
        ASSERT_NE(Medium, nullptr);
        // U+10FFFD is a private-use code point, used here to obtain the glyph that is drawn for a
        // character the font lacks.
        const FFontGlyph& Missing = Medium->GetGlyph(0x10FFFD);
        for (const uint32 CodePoint : {0xDCu, 0xFCu, 0x2013u, 0xB5u, 0xB7u, 0x2192u})
        {
            const FFontGlyph& Glyph = Medium->GetGlyph(CodePoint);
            EXPECT_GT(Glyph.Width * Glyph.Height, 0) << "U+" << std::hex << CodePoint << " has a bitmap";
            EXPECT_FALSE(Glyph.Width == Missing.Width && Glyph.Height == Missing.Height &&
                         Glyph.Coverage == Missing.Coverage)
                << "U+" << std::hex << CodePoint << " is not drawn as the missing-glyph box";
            EXPECT_EQ(Glyph.Coverage.Num(), Glyph.Width * Glyph.Height);
        }
    }

    TEST_F(EngineFontTest, AMissingOrBrokenFontFileIsAMissingFont)
    {
        const struct
        {
            const char* Name;
            bool bBold;
            bool bRegular;
            bool bBrokenRegular;
        } Cases[] = {
            {"no font files", false, false, false},
            {"only the bold file", true, false, false},
            {"a regular file that is not a font", true, false, true},
        };
        for (const auto& Case : Cases)
        {
            // Declared before the log and the world, so the folder is in place when the engine is
            // created and is removed only after the engine is gone.
            FScopedFontDir Fonts;
            if (Case.bBold)
            {
                Fonts.Link(BoldPath, BoldFile);
            }
            if (Case.bBrokenRegular)
            {
                Fonts.Write(RegularFile, "this is no TrueType file");
            }
            FLogCapture Log;
            FTestWorld Test;
            EXPECT_EQ(Test.GetEngine()->GetLargeFont() != nullptr, Case.bBold) << Case.Name;
            EXPECT_EQ(Test.GetEngine()->GetMediumFont(), nullptr) << Case.Name;
            // A broken file is still found by name and fails only on reading, so its message
            // differs from that of an absent one.
            EXPECT_TRUE(Log.Contains(Case.bBrokenRegular ? TEXT("not a readable font file")
                                                         : TEXT("DejaVuSans.ttf was not found")))
                << Case.Name << ": the missing font is logged";
        }
    }

    TEST_F(EngineFontTest, LoadingRefusesSizesOutOfRange)
    {
        const FString& Path = RegularPath;
        UFont* Font = NewObject<UFont>(GetTransientPackage());
        FLogCapture Log;
        EXPECT_FALSE(Font->LoadFromFile(Path, 0));
        EXPECT_FALSE(Font->LoadFromFile(Path, 513));
        EXPECT_FALSE(Font->IsLoaded());
        EXPECT_EQ(Log.WarningCount, 2);
        // Starting at 1 tells a written zero from an output that was not touched.
        float XL = 1.0f;
        float YL = 1.0f;
        Font->GetCharSize(TEXT('A'), XL, YL);
        EXPECT_EQ(XL, 0.0f) << "a font that is not loaded measures nothing";
        EXPECT_TRUE(Font->LoadFromFile(Path, 16));
        EXPECT_EQ(Font->GetPixelSize(), 16);
    }
} // namespace
