// The signalling server's address from PixelStreamingConnectionURL=: ws://host[:port][/path].
// Only plain ws:// is supported (no TLS in this build); the port defaults to 80 and the
// path to "/". The host is a name or an IPv4 address of A-Z a-z 0-9 . - characters.
#pragma once

#include "CoreMinimal.h"

struct FSignallingAddress
{
    FString Host;
    int32 Port = 80;
    FString Path = TEXT("/");

    static bool Parse(const FString& Url, FSignallingAddress& OutAddress, FString& OutError);
};
