/*
 * Keeps a text WebSocket connection to one server on a thread of its own and reconnects after
 * failures. Connect, Handshake and Read each start an asynchronous step whose handler starts the
 * next; an error in one of them goes to Fail, which waits and begins again with Connect. One
 * thread runs the io_context, so handlers never overlap and the connection state needs no lock;
 * bConnected is atomic because IsConnected may read it from another thread. The callbacks run on
 * the network thread too, and Stop must be called from a different one, since it joins it.
 */
#include "WebSocketClient.h"

#include <boost/asio/connect.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <deque>
#include <thread>

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;

namespace
{
    constexpr std::chrono::milliseconds FirstRetry(500);
    constexpr std::chrono::milliseconds LastRetry(8000);
}

struct FWebSocketClient::FImpl
{
    std::string Host;
    std::string Port;
    std::string Target;
    FCallbacks Callbacks;

    // Declared before the resolver, timer and socket that refer to it, so it is destroyed after
    // them.
    asio::io_context Context;
    tcp::resolver Resolver{Context};
    asio::steady_timer RetryTimer{Context};
    std::unique_ptr<websocket::stream<beast::tcp_stream>> Socket;
    beast::flat_buffer Buffer;
    std::deque<std::string> Outbox;
    std::chrono::milliseconds Retry = FirstRetry;
    std::atomic<bool> bConnected{false};
    bool bStopping = false;
    std::thread Thread;

    void Log(const std::string& Line)
    {
        if (Callbacks.OnLog)
        {
            Callbacks.OnLog(Line);
        }
    }

    void Connect()
    {
        if (bStopping)
        {
            return;
        }
        // Each attempt gets a new stream, and the clears drop a half-read message or unsent
        // replies of the last connection.
        Socket = std::make_unique<websocket::stream<beast::tcp_stream>>(Context);
        Socket->read_message_max(MaxReadBytes);
        Buffer.clear();
        Outbox.clear();
        Resolver.async_resolve(Host, Port,
            [this](beast::error_code Error, tcp::resolver::results_type Results)
            {
                if (Error)
                {
                    return Fail("resolve", Error, false);
                }
                // Limits the TCP connect to five seconds; the name resolution before it is not
                // covered.
                beast::get_lowest_layer(*Socket).expires_after(std::chrono::seconds(5));
                beast::get_lowest_layer(*Socket).async_connect(Results,
                    [this](beast::error_code ConnectError, const tcp::endpoint&)
                    {
                        if (ConnectError)
                        {
                            return Fail("connect", ConnectError, false);
                        }
                        Handshake();
                    });
            });
    }

    void Handshake()
    {
        // From here the WebSocket stream's own timeouts apply; the five-second limit set for the
        // connect would otherwise keep running.
        beast::get_lowest_layer(*Socket).expires_never();
        Socket->set_option(websocket::stream_base::timeout::suggested(beast::role_type::client));
        Socket->async_handshake(Host + ":" + Port, Target,
            [this](beast::error_code Error)
            {
                if (Error)
                {
                    return Fail("handshake", Error, false);
                }
                // Only a finished handshake resets the wait, so a server that accepts TCP but
                // refuses the upgrade still gets growing pauses.
                Retry = FirstRetry;
                bConnected = true;
                if (Callbacks.OnConnected)
                {
                    Callbacks.OnConnected();
                }
                Read();
            });
    }

    void Read()
    {
        Socket->async_read(Buffer,
            [this](beast::error_code Error, size_t)
            {
                if (Error)
                {
                    return Fail("read", Error, true);
                }
                if (!Socket->got_text())
                {
                    Log("binary message dropped");
                }
                else if (Callbacks.OnText)
                {
                    const auto Data = Buffer.cdata();
                    std::string Reply =
                        Callbacks.OnText(std::string_view(static_cast<const char*>(Data.data()), Data.size()));
                    if (!Reply.empty())
                    {
                        Send(std::move(Reply));
                    }
                }
                // async_read appends to Buffer, so the handled message has to go before the next
                // read. The view given to OnText is invalid from here on.
                Buffer.consume(Buffer.size());
                Read();
            });
    }

    void Send(std::string Message)
    {
        Outbox.push_back(std::move(Message));
        // A size above 1 means a write is already running, and its handler sends the rest: a
        // WebSocket stream allows one write at a time. The front string stays in the deque until
        // its write finishes, because async_write only refers to its bytes.
        if (Outbox.size() == 1)
        {
            WriteNext();
        }
    }

    void WriteNext()
    {
        Socket->text(true);
        Socket->async_write(asio::buffer(Outbox.front()),
            [this](beast::error_code Error, size_t)
            {
                if (Error)
                {
                    // The read side sees the same failure and reconnects.
                    return;
                }
                Outbox.pop_front();
                if (!Outbox.empty())
                {
                    WriteNext();
                }
            });
    }

    void Fail(const char* What, beast::error_code Error, bool bWasConnected)
    {
        if (bStopping)
        {
            return;
        }
        // The exchange makes OnDisconnected run once per established connection; attempts that
        // never got through the handshake are only logged.
        if (bConnected.exchange(false) && Callbacks.OnDisconnected)
        {
            Callbacks.OnDisconnected();
        }
        Log(std::string(What) + " failed: " + Error.message() + "; retrying in " + std::to_string(Retry.count()) +
            " ms");
        if (Socket)
        {
            beast::error_code Ignored;
            beast::get_lowest_layer(*Socket).socket().close(Ignored);
        }
        RetryTimer.expires_after(Retry);
        // The waits go 500, 1000, 2000, 4000 and then stay at 8000 ms.
        Retry = std::min(Retry * 2, LastRetry);
        RetryTimer.async_wait(
            [this](beast::error_code WaitError)
            {
                if (!WaitError)
                {
                    Connect();
                }
            });
    }
};

FWebSocketClient::FWebSocketClient(std::string Host, std::string Port, std::string Target, FCallbacks Callbacks)
    : Impl(std::make_unique<FImpl>())
{
    Impl->Host = std::move(Host);
    Impl->Port = std::move(Port);
    Impl->Target = std::move(Target);
    Impl->Callbacks = std::move(Callbacks);
}

FWebSocketClient::~FWebSocketClient()
{
    Stop();
}

void FWebSocketClient::Start()
{
    if (Impl->Thread.joinable())
    {
        return;
    }
    // Posted before the thread starts, since run() returns at once when the context has no work.
    asio::post(Impl->Context, [this] { Impl->Connect(); });
    Impl->Thread = std::thread([this] { Impl->Context.run(); });
}

void FWebSocketClient::Stop()
{
    if (!Impl->Thread.joinable())
    {
        return;
    }
    // The socket, timer and resolver belong to the network thread, so they are cancelled there.
    // Handlers that then end with an error find bStopping set in Fail and neither retry nor report
    // a disconnect; the join returns once run() has no work left. bStopping is not set back, so a
    // stopped client does not connect again.
    asio::post(Impl->Context,
        [this]
        {
            Impl->bStopping = true;
            Impl->bConnected = false;
            Impl->RetryTimer.cancel();
            Impl->Resolver.cancel();
            if (Impl->Socket)
            {
                beast::error_code Ignored;
                beast::get_lowest_layer(*Impl->Socket).socket().close(Ignored);
            }
        });
    Impl->Thread.join();
}

bool FWebSocketClient::IsConnected() const
{
    return Impl->bConnected;
}
