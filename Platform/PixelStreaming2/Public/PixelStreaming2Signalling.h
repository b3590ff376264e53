// The signalling messages between this process (the streamer) and a signalling server,
// one JSON object per WebSocket text message, UTF-8, at most MaxMessageBytes:
//   server -> streamer  {"type":"identify"}                         who are you?
//   streamer -> server  {"type":"endpointId","id":"<streamer id>"}  the answer
//   server -> streamer  {"type":"playerConnected","playerId":"<id>"}
//   server -> streamer  {"type":"playerDisconnected","playerId":"<id>"}
//   either way          {"type":"ping"}  answered with  {"type":"pong"}
// Other members are allowed and ignored. A message that is too long, not one JSON
// object, of an unknown type, or missing a required member of string type is rejected
// whole, as is an id that is empty, longer than MaxIdLength or has characters outside
// A-Z a-z 0-9 _ - . (ids end up in logs and events, so nothing else is trusted).
// Parsing is pure and thread-safe: the network thread validates before it queues.
#pragma once

#include "CoreMinimal.h"

#include <string>
#include <string_view>

enum class ESignallingMessageType : uint8
{
    Identify,
    EndpointId,
    PlayerConnected,
    PlayerDisconnected,
    Ping,
    Pong,
};

struct FSignallingMessage
{
    ESignallingMessageType Type = ESignallingMessageType::Ping;
    // The endpoint or player id; empty for the types without one.
    FString Id;
};

namespace PixelStreaming2Signalling
{
    inline constexpr int32 MaxMessageBytes = 4096;
    inline constexpr int32 MaxIdLength = 64;
    inline constexpr const TCHAR* DefaultStreamerId = TEXT("DefaultStreamer");

    // Fills OutMessage and returns true for a valid message; otherwise says why in OutError.
    PIXELSTREAMING2_API bool Parse(std::string_view Utf8, FSignallingMessage& OutMessage, FString& OutError);
    PIXELSTREAMING2_API bool IsValidId(const FString& Id);
    // The message as JSON text; ids are written as they are (callers pass valid ones).
    PIXELSTREAMING2_API std::string Write(const FSignallingMessage& Message);
} // namespace PixelStreaming2Signalling
