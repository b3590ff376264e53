// SignallingServer: the signalling side of a local stream session, for development
// and tests. It listens on 127.0.0.1 unless told otherwise and takes WebSocket
// connections: the path /player (or /player/...) makes a player, any other path the
// streamer. Only one streamer at a time; a second one is turned away. The streamer is
// sent {"type":"identify"} and then one {"type":"playerConnected","playerId":...} for
// every player present and for every player who arrives, and
// {"type":"playerDisconnected","playerId":...} for every player who leaves. Every
// message is limited to MaxMessageBytes; a bigger one ends that connection. With
// --ping-interval the streamer is pinged. SIGINT or SIGTERM close every connection
// (peers get a second to answer the close) and end the server with status 0.
//
//   SignallingServer [--bind 127.0.0.1] [--port 8888] [--ping-interval 10] [--max-players 256]
//
// --port 0 picks a free port. Once listening it prints "listening on <address>:<port>"
// on its own line on stdout, which scripts and tests wait for.

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/signal_set.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>

#include <charconv>
#include <cstdio>
#include <deque>
#include <iostream>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;

namespace
{
    // Runs a small WebSocket relay of presence messages on one io_context thread, so its state
    // needs no locks. FServer accepts sockets and hands each to an FSession, which reads the
    // upgrade request, completes the handshake and asks Admit for a role. From then on the
    // session's read loop passes messages to Received and reports the end of the connection
    // through Left, while Admit and Left tell the streamer about players through Send. Sessions
    // are kept alive by their own pending handlers; the server holds only weak pointers to them.
    constexpr size_t MaxMessageBytes = 4096;

    struct FOptions
    {
        std::string Bind = "127.0.0.1";
        unsigned short Port = 8888;
        // Zero turns pings off; SchedulePing then never arms the timer.
        int PingSeconds = 0;
        size_t MaxPlayers = 256;
    };

    class FServer;

    // Must be created through a shared_ptr, because Start and the later steps capture
    // shared_from_this() in their handlers. Once no handler is pending, the last reference goes
    // and the session is destroyed along with its socket.
    class FSession : public std::enable_shared_from_this<FSession>
    {
    public:
        FSession(tcp::socket Socket, FServer& InServer) : Stream(std::move(Socket)), Server(InServer) {}

        void Start();
        void Send(std::string Message);
        void Close(websocket::close_code Code, const char* Reason);

        // Set by Admit together with PlayerId. It stays false for the streamer and for a
        // connection that was turned away, so Left has to tell those two apart by address.
        bool bPlayer = false;
        std::string PlayerId;

    private:
        void OnAccepted();
        void Read();
        void WriteNext();

        websocket::stream<beast::tcp_stream> Stream;
        FServer& Server;
        // Holds first the upgrade request and then one incoming message at a time.
        beast::flat_buffer Buffer;
        http::request<http::string_body> Request;
        // Messages waiting to be sent, oldest first; the front one is being written.
        std::deque<std::string> Outbox;
        // True from the finished handshake until Close or a failed read. Send and Close do nothing
        // while it is false, which makes a repeated Close harmless.
        bool bOpen = false;
    };

    class FServer
    {
    public:
        FServer(asio::io_context& InContext, const FOptions& InOptions)
            : Context(InContext), Options(InOptions), Acceptor(InContext), PingTimer(InContext)
        {
        }

        // Opens the acceptor and starts the accept and ping loops, which run only once main calls
        // Context.run(). Each setup step is skipped after the first failure, so the message names
        // the original error.
        bool Listen()
        {
            beast::error_code Error;
            const auto Address = asio::ip::make_address(Options.Bind, Error);
            if (Error)
            {
                std::cerr << "SignallingServer: bad --bind address " << Options.Bind << "\n";
                return false;
            }
            const tcp::endpoint Endpoint(Address, Options.Port);
            Acceptor.open(Endpoint.protocol(), Error);
            // Has to be set before bind to have an effect on it; it lets a restarted server take a
            // port whose old connections are still in TIME_WAIT.
            if (!Error) Acceptor.set_option(asio::socket_base::reuse_address(true), Error);
            if (!Error) Acceptor.bind(Endpoint, Error);
            if (!Error) Acceptor.listen(asio::socket_base::max_listen_connections, Error);
            if (Error)
            {
                std::cerr << "SignallingServer: cannot listen on " << Options.Bind << ":" << Options.Port << ": "
                          << Error.message() << "\n";
                return false;
            }
            // Takes the port from the socket, since Options.Port is still 0 when a free one was
            // requested. endl flushes, so a script reading through a pipe sees the line at once.
            std::cout << "listening on " << Options.Bind << ":" << Acceptor.local_endpoint().port() << std::endl;
            Accept();
            SchedulePing();
            return true;
        }

        // Closes the streamer before the players: Left then finds no streamer, and no
        // playerDisconnected messages are sent for the players closed here.
        void Shutdown()
        {
            bStopping = true;
            beast::error_code Ignored;
            Acceptor.close(Ignored);
            if (auto Current = Streamer.lock())
            {
                Current->Close(websocket::close_code::going_away, "server shutting down");
            }
            // Closing a player takes it out of Players: close from a copy.
            std::vector<std::shared_ptr<FSession>> Open;
            for (const auto& [Id, Player] : Players)
            {
                if (auto Current = Player.lock())
                {
                    Open.push_back(std::move(Current));
                }
            }
            for (const std::shared_ptr<FSession>& Current : Open)
            {
                Current->Close(websocket::close_code::going_away, "server shutting down");
            }
            // Peers get a second to answer the close frames; one that does not is cut off.
            PingTimer.expires_after(std::chrono::seconds(1));
            // Reuses the ping timer: setting the new expiry cancels a pending ping wait, whose
            // handler sees the error and returns. Stopping the context is what makes run() return,
            // so shutdown takes the full second even if peers answer sooner.
            PingTimer.async_wait([this](beast::error_code) { Context.stop(); });
        }

        // The session's handshake is done; false turns it away.
        bool Admit(const std::shared_ptr<FSession>& Session, std::string_view Target)
        {
            // A handshake already under way when Shutdown began can still finish during the last
            // second.
            if (bStopping)
            {
                return false;
            }
            // Matches whole path segments: /player, /player/a and /player?a=1 are players, but
            // /players is taken as a streamer.
            if (Target == "/player" || Target.rfind("/player/", 0) == 0 || Target.rfind("/player?", 0) == 0)
            {
                if (Players.size() >= Options.MaxPlayers)
                {
                    std::cerr << "SignallingServer: player turned away, " << Players.size() << " connected\n";
                    return false;
                }
                Session->bPlayer = true;
                // The counter only goes up, so the id of a player who left is not reused: after
                // player-1 and player-2, the next is player-3 even if both are gone.
                Session->PlayerId = "player-" + std::to_string(++LastPlayerNumber);
                Players[Session->PlayerId] = Session;
                std::cerr << "SignallingServer: " << Session->PlayerId << " connected\n";
                if (auto Current = Streamer.lock())
                {
                    Current->Send(PlayerMessage("playerConnected", Session->PlayerId));
                }
                return true;
            }
            if (!Streamer.expired())
            {
                std::cerr << "SignallingServer: second streamer turned away\n";
                return false;
            }
            // Identify is queued ahead of the player list, and Outbox keeps that order. The map is
            // sorted by id text, so the list is not in order of arrival: player-10 comes before
            // player-2.
            Streamer = Session;
            std::cerr << "SignallingServer: streamer connected\n";
            Session->Send(R"({"type":"identify"})");
            for (const auto& [Id, Player] : Players)
            {
                Session->Send(PlayerMessage("playerConnected", Id));
            }
            return true;
        }

        // Can run twice for one session, from Close and again when its pending read fails. The
        // erase count makes the second call return early, so a departure is announced once.
        void Left(FSession& Session)
        {
            if (Session.bPlayer)
            {
                if (Players.erase(Session.PlayerId) == 0)
                {
                    return;
                }
                std::cerr << "SignallingServer: " << Session.PlayerId << " disconnected\n";
                if (auto Current = Streamer.lock())
                {
                    Current->Send(PlayerMessage("playerDisconnected", Session.PlayerId));
                }
                return;
            }
            // Compares addresses so that a second streamer or a player who was turned away does
            // not free the slot of the streamer still connected.
            if (Streamer.lock().get() == &Session)
            {
                Streamer.reset();
                std::cerr << "SignallingServer: streamer disconnected\n";
            }
        }

        // Answers a streamer message that contains "ping" in quotes anywhere; the JSON is not
        // parsed. Everything else, including all text from players, is dropped. Text points into
        // the session's buffer and is valid only during the call.
        void Received(FSession& Session, std::string_view Text)
        {
            if (!Session.bPlayer && Text.find("\"ping\"") != std::string_view::npos)
            {
                Session.Send(R"({"type":"pong"})");
            }
        }

    private:
        static std::string PlayerMessage(const char* Type, const std::string& Id)
        {
            // Ids are made here ("player-<n>"): nothing in them needs escaping.
            return std::string("{\"type\":\"") + Type + "\",\"playerId\":\"" + Id + "\"}";
        }

        // Keeps one accept pending by calling itself from the handler. Shutdown sets bStopping
        // before closing the acceptor, so the resulting error ends the loop instead of restarting
        // it.
        void Accept()
        {
            Acceptor.async_accept(
                [this](beast::error_code Error, tcp::socket Socket)
                {
                    if (Error)
                    {
                        if (!bStopping)
                        {
                            Accept();
                        }
                        return;
                    }
                    std::make_shared<FSession>(std::move(Socket), *this)->Start();
                    Accept();
                });
        }

        // Arms one wait and re-arms it after each ping, whether or not a streamer is present. The
        // bStopping test keeps a late handler from resetting the timer that Shutdown now uses.
        void SchedulePing()
        {
            if (Options.PingSeconds <= 0 || bStopping)
            {
                return;
            }
            PingTimer.expires_after(std::chrono::seconds(Options.PingSeconds));
            PingTimer.async_wait(
                [this](beast::error_code Error)
                {
                    if (Error)
                    {
                        return;
                    }
                    if (auto Current = Streamer.lock())
                    {
                        Current->Send(R"({"type":"ping"})");
                    }
                    SchedulePing();
                });
        }

        asio::io_context& Context;
        FOptions Options;
        tcp::acceptor Acceptor;
        asio::steady_timer PingTimer;
        // Empty or expired means the streamer's place is free.
        std::weak_ptr<FSession> Streamer;
        // Left removes entries as players go, so the size is the number checked against
        // MaxPlayers.
        std::map<std::string, std::weak_ptr<FSession>> Players;
        unsigned long long LastPlayerNumber = 0;
        bool bStopping = false;
    };

    void FSession::Start()
    {
        Stream.read_message_max(MaxMessageBytes);
        // Limits how long a client may take to send its upgrade request, so a silent connection
        // does not stay open.
        beast::get_lowest_layer(Stream).expires_after(std::chrono::seconds(10));
        // Read the upgrade request ourselves: its path says who is connecting.
        http::async_read(beast::get_lowest_layer(Stream), Buffer, Request,
            [Self = shared_from_this()](beast::error_code Error, size_t)
            {
                // The session has no role yet, so closing the socket is enough and Left is not
                // called.
                if (Error || !websocket::is_upgrade(Self->Request) || Self->Request.target().size() > 256)
                {
                    beast::error_code Ignored;
                    beast::get_lowest_layer(Self->Stream).socket().close(Ignored);
                    return;
                }
                // The WebSocket layer has its own timeouts, set on the next line; the TCP stream's
                // timer must be off or the ten-second limit would cut off the running connection.
                beast::get_lowest_layer(Self->Stream).expires_never();
                Self->Stream.set_option(websocket::stream_base::timeout::suggested(beast::role_type::server));
                Self->Stream.async_accept(Self->Request,
                    [Self](beast::error_code AcceptError)
                    {
                        if (!AcceptError)
                        {
                            Self->OnAccepted();
                        }
                    });
            });
    }

    void FSession::OnAccepted()
    {
        // Must come before Admit, which may send the streamer its first messages, and before
        // Close, which needs an open session to send the refusal.
        bOpen = true;
        const std::string Target(Request.target());
        if (!Server.Admit(shared_from_this(), Target))
        {
            Close(websocket::close_code::policy_error, "not admitted");
            return;
        }
        // Received is given everything in Buffer, so leftovers from the HTTP request must not
        // precede the first message.
        Buffer.consume(Buffer.size());
        Read();
    }

    // Reads one message, handles it and starts the next read. A failed read, including one caused
    // by a message over the limit, ends the loop and reports the departure.
    void FSession::Read()
    {
        Stream.async_read(Buffer,
            [Self = shared_from_this()](beast::error_code Error, size_t)
            {
                if (Error)
                {
                    Self->bOpen = false;
                    Self->Server.Left(*Self);
                    return;
                }
                // A flat_buffer is contiguous, so a single string_view covers the whole message.
                const auto Data = Self->Buffer.cdata();
                Self->Server.Received(*Self, std::string_view(static_cast<const char*>(Data.data()), Data.size()));
                Self->Buffer.consume(Self->Buffer.size());
                Self->Read();
            });
    }

    void FSession::Send(std::string Message)
    {
        if (!bOpen)
        {
            return;
        }
        Outbox.push_back(std::move(Message));
        // Beast allows one write at a time. A size of 1 means nothing was in progress; with three
        // quick sends the first starts writing, and WriteNext sends the other two as each write
        // completes.
        if (Outbox.size() == 1)
        {
            WriteNext();
        }
    }

    void FSession::WriteNext()
    {
        Stream.text(true);
        Stream.async_write(asio::buffer(Outbox.front()),
            [Self = shared_from_this()](beast::error_code Error, size_t)
            {
                if (Error)
                {
                    // Only stops the writing; Left is called from the read side.
                    return;
                }
                Self->Outbox.pop_front();
                if (!Self->Outbox.empty())
                {
                    Self->WriteNext();
                }
            });
    }

    void FSession::Close(websocket::close_code Code, const char* Reason)
    {
        if (!bOpen)
        {
            return;
        }
        bOpen = false;
        Outbox.clear();
        Server.Left(*this);
        Stream.async_close(websocket::close_reason(Code, Reason),
            [Self = shared_from_this()](beast::error_code) {
                beast::error_code Ignored;
                beast::get_lowest_layer(Self->Stream).socket().close(Ignored);
            });
    }

    // Accepts a decimal number only if it fills the whole text and lies in Min..Max. "80x" fails
    // because End stops at the x, and empty or overflowing text sets Error. Out is left alone on
    // failure.
    bool ReadNumber(std::string_view Text, long Min, long Max, long& Out)
    {
        long Value = 0;
        const auto [End, Error] = std::from_chars(Text.data(), Text.data() + Text.size(), Value);
        if (Error != std::errc() || End != Text.data() + Text.size() || Value < Min || Value > Max)
        {
            return false;
        }
        Out = Value;
        return true;
    }

    // Every option takes a value, so arguments are consumed in pairs. A number out of range makes
    // its branch fail and falls through to the last one: --port 70000 is reported as a bad option.
    bool ParseOptions(int ArgC, char** ArgV, FOptions& Options)
    {
        for (int Index = 1; Index < ArgC; ++Index)
        {
            const std::string_view Arg = ArgV[Index];
            if (Index + 1 >= ArgC)
            {
                std::cerr << "SignallingServer: " << Arg << " needs a value\n";
                return false;
            }
            const std::string_view Value = ArgV[++Index];
            long Number = 0;
            if (Arg == "--bind")
            {
                Options.Bind = std::string(Value);
            }
            else if (Arg == "--port" && ReadNumber(Value, 0, 65535, Number))
            {
                Options.Port = static_cast<unsigned short>(Number);
            }
            else if (Arg == "--ping-interval" && ReadNumber(Value, 0, 3600, Number))
            {
                Options.PingSeconds = static_cast<int>(Number);
            }
            else if (Arg == "--max-players" && ReadNumber(Value, 1, 100000, Number))
            {
                Options.MaxPlayers = static_cast<size_t>(Number);
            }
            else
            {
                std::cerr << "SignallingServer: bad option " << Arg << " " << Value << "\n";
                return false;
            }
        }
        return true;
    }
} // namespace

int main(int ArgC, char** ArgV)
{
    FOptions Options;
    if (!ParseOptions(ArgC, ArgV, Options))
    {
        std::cerr << "usage: SignallingServer [--bind 127.0.0.1] [--port 8888] [--ping-interval 0] [--max-players 256]\n";
        return 2;
    }
    // Declared before Server and Signals, which use it and so must be destroyed first.
    asio::io_context Context;
    FServer Server(Context, Options);
    if (!Server.Listen())
    {
        return 1;
    }
    asio::signal_set Signals(Context, SIGINT, SIGTERM);
    // Waits for one signal only, so Shutdown is not started a second time by another Ctrl+C.
    Signals.async_wait(
        [&](beast::error_code Error, int)
        {
            if (!Error)
            {
                std::cerr << "SignallingServer: shutting down\n";
                Server.Shutdown();
            }
        });
    Context.run();
    return 0;
}
