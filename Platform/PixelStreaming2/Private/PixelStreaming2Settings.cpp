#include "CoreMinimal.h"
#include "HAL/IConsoleManager.h"

namespace
{
    // Empty means no signalling server: the game runs without a stream.
    TAutoConsoleVariable<FString> CVarConnectionURL(
        TEXT("PixelStreaming2.ConnectionURL"), FString(),
        TEXT("The signalling server's address (ws:// or wss://) this process streams to; empty for none."),
        ECVF_Default);
} // namespace
