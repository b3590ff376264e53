/*
 * Tests the screenshot schedule from command line to file. Parsing turns path@seconds switches
 * into requests, collecting hands over those whose time has come, and writing stores RGBA bytes as
 * a PNG that libpng reads back. Each stage is tested separately, so no renderer is needed.
 */
#include "Screenshot.h"

#include <gtest/gtest.h>
#include <png.h>

#include <filesystem>

TEST(FScreenshotSchedule, ParsesEveryWellFormedRequestAndIgnoresTheRest)
{
    struct FCase
    {
        const TCHAR* CommandLine;
        TArray<FString> Paths;
        TArray<double> Seconds;
    };
    const FCase Cases[] = {
        {TEXT("-RenderOffscreen -Screenshot=a.png@1.5"), {TEXT("a.png")}, {1.5}},
        {TEXT("-Screenshot=a.png@1 -ExitAfter=3 -screenshot=out/b.png@2"), {TEXT("a.png"), TEXT("out/b.png")}, {1.0, 2.0}},
        {TEXT("-Screenshot=\"my shots/c.png@0\""), {TEXT("my shots/c.png")}, {0.0}},
        {TEXT("-Screenshot=mail@host.png@4"), {TEXT("mail@host.png")}, {4.0}},
        {TEXT("-Screenshot=nosuffix.png -Screenshot=@2 -Screenshot=x.png@-1 -Screenshot=y.png@soon"), {}, {}},
        {TEXT("-NoScreenshot=z.png@1"), {}, {}},
        {TEXT(""), {}, {}},
    };
    for (const FCase& Case : Cases)
    {
        const FScreenshotSchedule Schedule = FScreenshotSchedule::Parse(Case.CommandLine);
        ASSERT_EQ(Schedule.GetRequests().Num(), Case.Paths.Num()) << FString(Case.CommandLine).ToUtf8();
        for (int32 i = 0; i < Case.Paths.Num(); ++i)
        {
            EXPECT_EQ(Schedule.GetRequests()[i].Path, Case.Paths[i]) << FString(Case.CommandLine).ToUtf8();
            EXPECT_DOUBLE_EQ(Schedule.GetRequests()[i].Seconds, Case.Seconds[i]);
        }
    }
}

TEST(FScreenshotSchedule, EachRequestIsTakenOnceByTheFirstFrameAtItsTime)
{
    // The later shot is listed first, so at 1.0 the schedule has to pick by time and not by
    // position.
    FScreenshotSchedule Schedule = FScreenshotSchedule::Parse(TEXT("-Screenshot=late.png@2 -Screenshot=early.png@1"));
    TArray<const FScreenshotRequest*> Due;
    Schedule.CollectDue(0.5, Due);
    EXPECT_TRUE(Due.IsEmpty()) << "nothing is due before its time";
    Schedule.CollectDue(1.0, Due);
    ASSERT_EQ(Due.Num(), 1);
    EXPECT_EQ(Due[0]->Path, FString(TEXT("early.png")));
    Due.Reset();
    Schedule.CollectDue(5.0, Due);
    ASSERT_EQ(Due.Num(), 1) << "a taken request is not taken again";
    EXPECT_EQ(Due[0]->Path, FString(TEXT("late.png")));
}

TEST(FScreenshotSchedule, WritesAPngThatReadsBackPixelForPixel)
{
    const std::filesystem::path Dir = std::filesystem::temp_directory_path() / "vimbel-screenshot-test" / "nested";
    std::filesystem::remove_all(Dir.parent_path());
    const std::string File = (Dir / "shot.png").string();
    TArray<uint8> Pixels;
    // The six pixels all differ, so swapped rows, columns or channels would break the comparison;
    // i * 40 peaks at 200 and fits a byte.
    for (int32 i = 0; i < 3 * 2; ++i)
    {
        const uint8 Pixel[4] = {uint8(i * 40), uint8(255 - i * 40), uint8(i * 7), 255};
        Pixels.Append(Pixel, 4);
    }
    ASSERT_TRUE(FScreenshotSchedule::WritePng(FString(File.c_str()), Pixels, 3, 2)) << "missing folders are made";

    png_image Image = {};
    Image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_file(&Image, File.c_str()));
    // The output format is set between the two read calls because PNG_IMAGE_SIZE depends on it: 3
    // * 2 * 4 = 24 bytes here.
    Image.format = PNG_FORMAT_RGBA;
    TArray<uint8> Read;
    Read.SetNumZeroed(PNG_IMAGE_SIZE(Image));
    ASSERT_TRUE(png_image_finish_read(&Image, nullptr, Read.GetData(), 0, nullptr));
    EXPECT_EQ(Image.width, 3u);
    EXPECT_EQ(Image.height, 2u);
    EXPECT_EQ(Read, Pixels);
    std::filesystem::remove_all(Dir.parent_path());

    // 4 x 2 pixels would need 32 bytes, and the buffer holds 24.
    EXPECT_FALSE(FScreenshotSchedule::WritePng(FString(File.c_str()), Pixels, 4, 2)) << "a size that does not fit is refused";
    EXPECT_FALSE(FScreenshotSchedule::WritePng(TEXT("/proc/no/such/dir/x.png"), Pixels, 3, 2)) << "an unwritable path fails";
}
