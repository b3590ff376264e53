/*
 * Loads PNG files through the object loader and checks the pixels, or the log when there is no
 * usable picture. Each test writes its files into a temporary content directory and then asks for
 * them by their /Game path. PixelAt reads single pixels back from the texture's render resource.
 * The pictures are a tiny one built into the test, artwork read from the repository, and broken
 * variants that must load as null.
 */
#include "Engine/Texture2D.h"
#include "UObject/UObjectGlobals.h"
#include "Components/TestContentDir.h"
#include "../Core/LogCapture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace
{
    // 2 x 2 RGB, 8 bits: red, green / blue, (10, 20, 30).
    const std::string TinyPng(
        "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x02\x00\x00\x00\x02\x08\x02"
        "\x00\x00\x00\xfd\xd4\x9a\x73\x00\x00\x00\x13\x49\x44\x41\x54\x78\xda\x63\xf8\xcf\xc0\xc0\x00\xc2\x0c\xff"
        "\xb9\x44\xe4\x00\x1a\x58\x03\x3a\xe2\x92\x6e\xd9\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42\x60\x82",
        76);

    // Opened as binary so that no byte is translated on the way. A file that cannot be opened
    // gives an empty string.
    std::string ReadRepositoryFile(const char* RelativePath)
    {
        std::ifstream File(std::string(VIMBEL_SOURCE_DIR) + "/" + RelativePath, std::ios::binary);
        std::ostringstream Bytes;
        Bytes << File.rdbuf();
        return Bytes.str();
    }

    // Pixels lie row by row with four bytes each, so (1, 1) in a texture 2 wide starts at byte (1
    // * 2 + 1) * 4 = 12. There is no range check: the caller needs a texture with a resource, and
    // X and Y inside its size.
    TArray<uint8> PixelAt(const UTexture2D& Texture, int32 X, int32 Y)
    {
        const uint8* Pixel = Texture.GetResource()->GetPixels() + (Y * Texture.GetSizeX() + X) * 4;
        return TArray<uint8>(Pixel, 4);
    }

    TEST(PngTextureTest, APngInContentLoadsAsATextureWithItsPixels)
    {
        FTestContentDir Content;
        // TinyPng is built with an explicit length, because its zero bytes would otherwise end the
        // string early.
        Content.Write("Art/T_Tiny.png", TinyPng);
        UTexture2D* Texture = LoadObject<UTexture2D>(nullptr, TEXT("/Game/Art/T_Tiny.T_Tiny"));
        ASSERT_NE(Texture, nullptr);
        ASSERT_NE(Texture->GetResource(), nullptr) << "a texture with pixels has a render resource";
        EXPECT_EQ(Texture->GetResource()->GetSizeX(), 2u);
        EXPECT_EQ(Texture->GetResource()->GetSizeY(), 2u);
        EXPECT_EQ(PixelAt(*Texture, 0, 0), TArray<uint8>({255, 0, 0, 255})) << "rows top to bottom, RGBA";
        EXPECT_EQ(PixelAt(*Texture, 1, 0), TArray<uint8>({0, 255, 0, 255}));
        EXPECT_EQ(PixelAt(*Texture, 0, 1), TArray<uint8>({0, 0, 255, 255}));
        EXPECT_EQ(PixelAt(*Texture, 1, 1), TArray<uint8>({10, 20, 30, 255})) << "no alpha channel reads opaque";
        // The pointers are compared, so an equal copy would not pass.
        EXPECT_EQ(LoadObject<UTexture2D>(nullptr, TEXT("/Game/Art/T_Tiny.T_Tiny")), Texture)
            << "a second load finds the loaded texture";
    }

    TEST(PngTextureTest, TheSponsorArtworkDecodes)
    {
        FTestContentDir Content;
        // The artwork is copied to the same place under the test's content directory, where its
        // /Game path leads.
        Content.Write("Art/Sponsor/T_QR_Blut.png", ReadRepositoryFile("Content/Art/Sponsor/T_QR_Blut.png"));
        Content.Write("Art/Sponsor/T_SV_Logo.png", ReadRepositoryFile("Content/Art/Sponsor/T_SV_Logo.png"));

        UTexture2D* Qr = LoadObject<UTexture2D>(nullptr, TEXT("/Game/Art/Sponsor/T_QR_Blut.T_QR_Blut"));
        ASSERT_NE(Qr, nullptr) << "a 1-bit palette image";
        EXPECT_EQ(Qr->GetSizeX(), Qr->GetSizeY());
        EXPECT_EQ(PixelAt(*Qr, 0, 0), TArray<uint8>({255, 255, 255, 255})) << "the quiet zone is white";

        UTexture2D* Logo = LoadObject<UTexture2D>(nullptr, TEXT("/Game/Art/Sponsor/T_SV_Logo.T_SV_Logo"));
        ASSERT_NE(Logo, nullptr);
        EXPECT_EQ(PixelAt(*Logo, 0, 0)[3], 0) << "transparent around the drop";
        // Looks at the red byte in the middle column, 30 rows up from the bottom, so the logo must
        // be at least 30 pixels high.
        EXPECT_GT(PixelAt(*Logo, Logo->GetSizeX() / 2, Logo->GetSizeY() - 30)[0], 200) << "red in the drop";
    }

    TEST(PngTextureTest, MissingAndUnreadablePngsAreMissingTextures)
    {
        // A null File means that nothing is written, and a null Logged that the log is not
        // checked. The cut picture keeps the first 40 of 76 bytes, so it starts like a PNG and
        // then ends too soon.
        const struct
        {
            const char* Name;
            const char* File;
            std::string Bytes;
            const TCHAR* Logged;
        } Cases[] = {
            {"T_None", nullptr, "", nullptr},
            {"T_Text", "Art/T_Text.png", "this is not a picture", TEXT("T_Text.png: cannot be read as PNG")},
            {"T_Cut", "Art/T_Cut.png", TinyPng.substr(0, 40), TEXT("T_Cut.png: cannot be read as PNG")},
        };
        for (const auto& Case : Cases)
        {
            // A new directory for each case keeps the files of one out of the next.
            FTestContentDir Content;
            if (Case.File)
            {
                Content.Write(Case.File, Case.Bytes);
            }
            // The capture starts after the file is written and before the load, whose messages it
            // has to hold.
            FLogCapture Log;
            const FString Path = FString::Printf(TEXT("/Game/Art/%s.%s"), *FString(Case.Name), *FString(Case.Name));
            EXPECT_EQ(LoadObject<UTexture2D>(nullptr, *Path), nullptr) << Case.Name;
            if (Case.Logged)
            {
                EXPECT_TRUE(Log.Contains(Case.Logged)) << Case.Name << ": the file is named in the log";
                EXPECT_TRUE(Log.Contains(TEXT("treated as missing"))) << Case.Name;
            }
        }
    }
} // namespace
