/*
 * Decides whether the sponsor card is hidden and hands out its two addresses. The stream session
 * test, the console variable and the command line are asked in turn, and the first that applies
 * hides the card. The command-line part takes its text as a parameter, so it can run on a string
 * other than the process's own.
 */
#include "VimbelSponsorPolicy.h"

#include "HAL/IConsoleManager.h"
#include "Misc/CommandLine.h"
#include "Misc/Parse.h"
#include "VimbelStreamSession.h"

#if !defined(VIMBEL_SPONSOR_URL) || !defined(VIMBEL_SPONSOR_URL_SHORT)
#error "The build defines the sponsor's address: VIMBEL_SPONSOR_URL and VIMBEL_SPONSOR_URL_SHORT."
#endif

bool VimbelSponsorPolicy::IsSuppressed()
{
    if (UVimbelStreamSessionSubsystem::IsStreamSession())
    {
        return true;
    }
    // Without the Pixel Streaming 2 module the variable does not exist: that counts as empty.
    if (const IConsoleVariable* ConnectionUrl =
            IConsoleManager::Get().FindConsoleVariable(TEXT("PixelStreaming2.ConnectionURL")))
    {
        if (!ConnectionUrl->GetString().IsEmpty())
        {
            return true;
        }
    }
    // Still needed after the session test said no: -VimbelNoStreamSession turns that test off, yet
    // a Pixel Streaming key beside it hides the card.
    return IsSuppressedForCommandLine(FCommandLine::Get());
}

bool VimbelSponsorPolicy::IsSuppressedForCommandLine(const TCHAR* CommandLine)
{
    if (!CommandLine)
    {
        return false;
    }
    if (FParse::Param(CommandLine, TEXT("VimbelStreamSession")))
    {
        return true;
    }
    FString Ignored;
    for (const TCHAR* Key :
         {TEXT("PixelStreamingConnectionURL="), TEXT("PixelStreamingURL="), TEXT("PixelStreamingIP=")})
    {
        // Only the key's presence counts; the value read is thrown away.
        if (FParse::Value(CommandLine, Key, Ignored))
        {
            return true;
        }
    }
    return false;
}

const TCHAR* VimbelSponsorPolicy::GetSponsorUrl()
{
    return TEXT(VIMBEL_SPONSOR_URL);
}

const TCHAR* VimbelSponsorPolicy::GetSponsorUrlShort()
{
    return TEXT(VIMBEL_SPONSOR_URL_SHORT);
}
