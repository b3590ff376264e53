#include "SignallingAddress.h"

namespace
{
    constexpr int32 MaxUrlLength = 512;

    bool IsHostChar(TCHAR C)
    {
        return (C >= 'a' && C <= 'z') || (C >= 'A' && C <= 'Z') || (C >= '0' && C <= '9') || C == '.' || C == '-';
    }
}

bool FSignallingAddress::Parse(const FString& Url, FSignallingAddress& OutAddress, FString& OutError)
{
    if (Url.Len() > MaxUrlLength)
    {
        OutError = TEXT("address too long");
        return false;
    }
    const FString Scheme = TEXT("ws://");
    if (!Url.StartsWith(Scheme, ESearchCase::IgnoreCase))
    {
        OutError = Url.StartsWith(TEXT("wss://"), ESearchCase::IgnoreCase) ? TEXT("wss:// is not supported, use ws://")
                                                                          : TEXT("not a ws:// address");
        return false;
    }
    FSignallingAddress Address;
    int32 Pos = Scheme.Len();
    const int32 HostStart = Pos;
    while (Pos < Url.Len() && IsHostChar(Url[Pos]))
    {
        ++Pos;
    }
    Address.Host = Url.Mid(HostStart, Pos - HostStart);
    if (Address.Host.IsEmpty())
    {
        OutError = TEXT("no host");
        return false;
    }
    if (Pos < Url.Len() && Url[Pos] == ':')
    {
        ++Pos;
        int64 Port = 0;
        const int32 PortStart = Pos;
        // At most six digits are read, so Port stays under a million and a long run cannot
        // overflow it. 8080 passes; 70000 fails the range check, and so does 1234567, read as
        // 123456.
        while (Pos < Url.Len() && Url[Pos] >= '0' && Url[Pos] <= '9' && Pos - PortStart < 6)
        {
            Port = Port * 10 + (Url[Pos] - '0');
            ++Pos;
        }
        if (Pos == PortStart || Port < 1 || Port > 65535)
        {
            OutError = TEXT("port must be 1 to 65535");
            return false;
        }
        Address.Port = static_cast<int32>(Port);
    }
    if (Pos < Url.Len())
    {
        if (Url[Pos] != '/')
        {
            OutError = TEXT("unexpected character after the host");
            return false;
        }
        Address.Path = Url.Mid(Pos);
        for (int32 Index = 0; Index < Address.Path.Len(); ++Index)
        {
            const TCHAR C = Address.Path[Index];
            // The path becomes part of the request line of the WebSocket handshake, where a blank
            // or a line break would end it early. The upper bound also refuses DEL.
            if (C <= ' ' || C > '~')
            {
                OutError = TEXT("the path has blanks or characters outside ASCII");
                return false;
            }
        }
    }
    OutAddress = Address;
    return true;
}
