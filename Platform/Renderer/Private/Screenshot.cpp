/*
 * Parses the screenshot switches of a command line into a list, hands out entries as run time
 * reaches them, and saves finished pixels as PNG. Parse builds the schedule once, and CollectDue
 * is then asked with the current run time and flips each entry's taken flag as it returns it.
 * WritePng is static and shares no state with the schedule, so the caller joins the two by passing
 * a due request's path along with the frame's pixels.
 */
#include "Screenshot.h"

#include <png.h>

#include <cmath>
#include <cstdio>
#include <filesystem>

DEFINE_LOG_CATEGORY_STATIC(LogScreenshot, Log, All);

namespace
{
    const TCHAR* const SwitchName = TEXT("-Screenshot=");

    // The value after the switch: quoted, or up to the next blank.
    FString ReadValue(const TCHAR*& At)
    {
        FString Value;
        if (*At == TEXT('"'))
        {
            ++At;
            while (*At && *At != TEXT('"'))
            {
                Value.AppendChar(*At++);
            }
            if (*At == TEXT('"'))
            {
                ++At;
            }
            return Value;
        }
        while (*At && *At != TEXT(' ') && *At != TEXT('\t'))
        {
            Value.AppendChar(*At++);
        }
        return Value;
    }

    bool StartsWithNoCase(const TCHAR* Text, const TCHAR* Prefix)
    {
        for (; *Prefix; ++Text, ++Prefix)
        {
            if (!*Text || FChar::ToLower(*Text) != FChar::ToLower(*Prefix))
            {
                return false;
            }
        }
        return true;
    }
}

FScreenshotSchedule FScreenshotSchedule::Parse(const TCHAR* CommandLine)
{
    FScreenshotSchedule Schedule;
    if (!CommandLine)
    {
        return Schedule;
    }
    const int32 SwitchLength = FCString::Strlen(SwitchName);
    for (const TCHAR* At = CommandLine; *At; ++At)
    {
        // The switch counts only at the start of a word, so the same text in the middle of another
        // argument is passed over.
        const bool bWordStart = At == CommandLine || At[-1] == TEXT(' ') || At[-1] == TEXT('\t');
        if (!bWordStart || !StartsWithNoCase(At, SwitchName))
        {
            continue;
        }
        At += SwitchLength;
        const FString Value = ReadValue(At);
        const int32 AtSign = Value.Find(TEXT("@"), ESearchCase::CaseSensitive, ESearchDir::FromEnd);
        FScreenshotRequest Request;
        bool bValid = AtSign > 0;
        if (bValid)
        {
            Request.Path = Value.Left(AtSign);
            const FString Seconds = Value.Mid(AtSign + 1);
            wchar_t* End = nullptr;
            Request.Seconds = std::wcstod(*Seconds, &End);
            // The number must use up the whole text: 2.5 passes, 2.5s stops at the s. Empty text
            // needs its own test because the end pointer would then already rest on the
            // terminator.
            bValid = !Seconds.IsEmpty() && End && *End == L'\0' && std::isfinite(Request.Seconds) &&
                Request.Seconds >= 0.0;
        }
        if (!bValid)
        {
            UE_LOG(LogScreenshot, Warning, TEXT("-Screenshot=%s is not FILE.png@SECONDS; ignored"), *Value);
        }
        else
        {
            Schedule.Requests.Add(Request);
        }
        // ReadValue may have stopped on the terminator, and the loop's own increment would then
        // step past the end of the string.
        if (!*At)
        {
            break;
        }
    }
    return Schedule;
}

void FScreenshotSchedule::CollectDue(double RunTime, TArray<const FScreenshotRequest*>& OutDue)
{
    for (FScreenshotRequest& Request : Requests)
    {
        if (!Request.bTaken && RunTime >= Request.Seconds - 1e-9)
        {
            Request.bTaken = true;
            // The pointer leads into Requests, so it holds only while that array is neither
            // changed nor destroyed.
            OutDue.Add(&Request);
        }
    }
}

bool FScreenshotSchedule::WritePng(const FString& Path, const TArray<uint8>& RGBA, int32 SizeX, int32 SizeY)
{
    if (Path.IsEmpty() || SizeX <= 0 || SizeY <= 0 || RGBA.Num() != SizeX * SizeY * 4)
    {
        UE_LOG(LogScreenshot, Error, TEXT("Screenshot %s: no image of %dx%d to write"), *Path, SizeX, SizeY);
        return false;
    }
    const std::string NativePath = TCHAR_TO_UTF8(*Path);
    std::error_code Ignored;
    const std::filesystem::path Parent = std::filesystem::path(NativePath).parent_path();
    if (!Parent.empty())
    {
        // A failure here is not reported on its own; the write below then fails and logs it.
        std::filesystem::create_directories(Parent, Ignored);
    }
    png_image Image = {};
    Image.version = PNG_IMAGE_VERSION;
    Image.width = static_cast<png_uint_32>(SizeX);
    Image.height = static_cast<png_uint_32>(SizeY);
    Image.format = PNG_FORMAT_RGBA;
    if (!png_image_write_to_file(&Image, NativePath.c_str(), 0, RGBA.GetData(), SizeX * 4, nullptr))
    {
        UE_LOG(LogScreenshot, Error, TEXT("Screenshot %s could not be written: %s"), *Path, *FString(Image.message));
        png_image_free(&Image);
        return false;
    }
    UE_LOG(LogScreenshot, Display, TEXT("Screenshot written: %s (%dx%d)"), *Path, SizeX, SizeY);
    return true;
}
