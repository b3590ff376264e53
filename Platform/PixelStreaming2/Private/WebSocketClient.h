// FWebSocketClient: one WebSocket client connection on its own thread, reconnecting
// with back-off (0.5 s doubling to 8 s, back to 0.5 s after a successful handshake)
// until Stop. All callbacks run on that thread; OnText may return a reply to send.
// Kept free of engine headers: the socket library's headers and the engine's macros
// do not mix, so this unit talks std types only.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

class FWebSocketClient
{
public:
    struct FCallbacks
    {
        std::function<void()> OnConnected;
        // The reply, or an empty string for none.
        std::function<std::string(std::string_view)> OnText;
        // Called once for every connection that had been established and then was lost.
        std::function<void()> OnDisconnected;
        std::function<void(const std::string&)> OnLog;
    };

    // Bigger messages end the connection (which then reconnects); smaller ones are the
    // caller's to validate.
    static constexpr size_t MaxReadBytes = 64 * 1024;

    FWebSocketClient(std::string Host, std::string Port, std::string Target, FCallbacks Callbacks);
    ~FWebSocketClient();

    void Start();
    // Closes the connection and joins the thread; no callback runs after it returns.
    void Stop();
    bool IsConnected() const;

private:
    struct FImpl;
    std::unique_ptr<FImpl> Impl;
};
