// Whether the end screen's sponsor card may be shown, and where it leads. The card is
// hidden in a stream session and whenever the process was started for Pixel Streaming
// (its console variable set, or one of its command-line keys present), even in a local
// game: a remote viewer must never be sent to a web page on the host's desktop.
#pragma once

#include "CoreMinimal.h"

struct VIMBELSIMULATOR_API VimbelSponsorPolicy
{
    // True in a stream session, with a non-empty "PixelStreaming2.ConnectionURL", or
    // when the process command line hides the card; read anew on every call.
    static bool IsSuppressed();

    // True when the command line carries -VimbelStreamSession or any of the keys
    // PixelStreamingConnectionURL=, PixelStreamingURL= or PixelStreamingIP=, with or
    // without a value. -VimbelNoStreamSession does not bring the card back.
    static bool IsSuppressedForCommandLine(const TCHAR* CommandLine);

    // The sponsor's web page, and the short form of it that the card's button shows.
    static const TCHAR* GetSponsorUrl();
    static const TCHAR* GetSponsorUrlShort();
};
