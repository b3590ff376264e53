/*
 * Connects to a signalling server when the command line names one, and feeds peer changes from
 * that connection and from simulated calls into one queue. The client's callbacks run on its
 * network thread, where they log, parse, answer and push; the ticker drains the queue once per
 * frame, and that is where the events are broadcast. The static functions at the end reach the
 * running module through Active, so they have an effect only between StartupModule and
 * ShutdownModule.
 */
#include "Containers/Ticker.h"
#include "Misc/CommandLine.h"
#include "Misc/Parse.h"
#include "Modules/ModuleManager.h"
#include "PixelStreaming2Delegates.h"
#include "PixelStreaming2PeerQueue.h"
#include "PixelStreaming2Signalling.h"
#include "PixelStreaming2StandIn.h"
#include "SignallingAddress.h"
#include "WebSocketClient.h"

#include <memory>

DEFINE_LOG_CATEGORY_STATIC(LogPixelStreaming2, Log, All);

namespace
{
    class FPixelStreaming2Module : public IModuleInterface
    {
    public:
        void StartupModule() override
        {
            // Created before the ticker and the client exist, so the first Tick that applies a
            // change finds the delegates in place.
            UPixelStreaming2Delegates::CreateInstance();
            TickerHandle = FTSTicker::GetCoreTicker().AddTicker(
                FTickerDelegate::CreateRaw(this, &FPixelStreaming2Module::Tick));
            Active = this;
            StartSignalling();
        }

        void ShutdownModule() override
        {
            if (Client)
            {
                // Stop joins the network thread, so no callback that captured this can push into
                // Queue afterwards; only then is the rest taken down. The delegates go last
                // because Tick broadcasts through them.
                Client->Stop();
                Client.reset();
            }
            FTSTicker::GetCoreTicker().RemoveTicker(TickerHandle);
            Active = nullptr;
            UPixelStreaming2Delegates::DestroyInstance();
        }

        // Null unless the module is started; the simulated calls and queries below test it first.
        static FPixelStreaming2Module* Active;

        FPixelStreaming2PeerQueue Queue;
        std::unique_ptr<FWebSocketClient> Client;

    private:
        bool Tick(float DeltaTime)
        {
            Queue.ProcessPending(StreamerId);
            // True keeps the ticker registered for the next frame.
            return true;
        }

        void StartSignalling()
        {
            FString Url;
            // Without an address Client stays null and no network thread starts, while simulated
            // peers still pass through the queue.
            if (!FParse::Value(FCommandLine::Get(), TEXT("PixelStreamingConnectionURL="), Url) || Url.IsEmpty())
            {
                return;
            }
            FSignallingAddress Address;
            FString Error;
            if (!FSignallingAddress::Parse(Url, Address, Error))
            {
                UE_LOG(LogPixelStreaming2, Error, TEXT("PixelStreamingConnectionURL=%s not used: %s"), *Url, *Error);
                return;
            }
            UE_LOG(LogPixelStreaming2, Log, TEXT("Streaming as %s to the signalling server at %s"),
                PixelStreaming2Signalling::DefaultStreamerId, *Url);
            FWebSocketClient::FCallbacks Callbacks;
            Callbacks.OnConnected = [] { UE_LOG(LogPixelStreaming2, Log, TEXT("Connected to the signalling server")); };
            Callbacks.OnText = [this](std::string_view Text) { return HandleMessage(Text); };
            Callbacks.OnDisconnected = [this]
            {
                UE_LOG(LogPixelStreaming2, Warning, TEXT("Lost the signalling server"));
                // Pushed from the same thread as the server's joins, so it lands behind those of
                // the lost connection and closes them too. The empty id is not read for
                // ServerLost.
                Queue.Push(FPeerChange{EPeerChange::ServerLost, FString(), true});
            };
            Callbacks.OnLog = [](const std::string& Line)
            { UE_LOG(LogPixelStreaming2, Log, TEXT("Signalling: %s"), UTF8_TO_TCHAR(Line.c_str())); };
            Client = std::make_unique<FWebSocketClient>(Address.Host.ToUtf8(), std::to_string(Address.Port),
                Address.Path.ToUtf8(), std::move(Callbacks));
            Client->Start();
        }

        // Network thread: nothing from the server is trusted before it passed Parse.
        std::string HandleMessage(std::string_view Text)
        {
            FSignallingMessage Message;
            FString Error;
            if (!PixelStreaming2Signalling::Parse(Text, Message, Error))
            {
                UE_LOG(LogPixelStreaming2, Warning, TEXT("Signalling message dropped: %s"), *Error);
                // An empty reply makes the client send nothing; a bad message does not end the
                // connection.
                return std::string();
            }
            switch (Message.Type)
            {
            case ESignallingMessageType::Identify:
            {
                // The answer carries the same id that the events report as StreamerId.
                FSignallingMessage Answer;
                Answer.Type = ESignallingMessageType::EndpointId;
                Answer.Id = PixelStreaming2Signalling::DefaultStreamerId;
                return PixelStreaming2Signalling::Write(Answer);
            }
            case ESignallingMessageType::Ping:
            {
                FSignallingMessage Answer;
                Answer.Type = ESignallingMessageType::Pong;
                return PixelStreaming2Signalling::Write(Answer);
            }
            case ESignallingMessageType::PlayerConnected:
                Queue.Push(FPeerChange{EPeerChange::Joined, Message.Id, true});
                return std::string();
            case ESignallingMessageType::PlayerDisconnected:
                Queue.Push(FPeerChange{EPeerChange::Left, Message.Id, true});
                return std::string();
            case ESignallingMessageType::EndpointId:
            case ESignallingMessageType::Pong:
                return std::string();
            }
            return std::string();
        }

        FDelegateHandle TickerHandle;
        // Kept as a string so the frame's hand-over makes no temporary.
        const FString StreamerId = PixelStreaming2Signalling::DefaultStreamerId;
    };

    FPixelStreaming2Module* FPixelStreaming2Module::Active = nullptr;

    // Shared path of both simulated calls. True means the change was queued, not applied: a second
    // join for a connected id returns true here and is dropped with a warning when Tick processes
    // it.
    bool QueueSimulated(const FString& PlayerId, EPeerChange Change)
    {
        if (!FPixelStreaming2Module::Active)
        {
            UE_LOG(LogPixelStreaming2, Warning, TEXT("Simulated peer %s ignored: the PixelStreaming2 module is not loaded"),
                *PlayerId);
            return false;
        }
        if (!PixelStreaming2Signalling::IsValidId(PlayerId))
        {
            UE_LOG(LogPixelStreaming2, Warning,
                TEXT("Simulated peer \"%s\" ignored: ids are 1 to %d characters of A-Z a-z 0-9 _ - ."), *PlayerId,
                PixelStreaming2Signalling::MaxIdLength);
            return false;
        }
        // The false marks the peer as not announced by the server, so a lost connection leaves it
        // connected.
        FPixelStreaming2Module::Active->Queue.Push(FPeerChange{Change, PlayerId, false});
        return true;
    }
} // namespace

bool FPixelStreaming2StandIn::SimulatePeerJoined(const FString& PlayerId)
{
    return QueueSimulated(PlayerId, EPeerChange::Joined);
}

bool FPixelStreaming2StandIn::SimulatePeerLeft(const FString& PlayerId)
{
    return QueueSimulated(PlayerId, EPeerChange::Left);
}

int32 FPixelStreaming2StandIn::GetConnectedPeerCount()
{
    // Counts server and simulated peers alike. A join simulated in this frame shows up only after
    // Tick has processed the queue.
    return FPixelStreaming2Module::Active ? FPixelStreaming2Module::Active->Queue.GetPeerCount() : 0;
}

bool FPixelStreaming2StandIn::IsConnectedToSignallingServer()
{
    return FPixelStreaming2Module::Active && FPixelStreaming2Module::Active->Client &&
           FPixelStreaming2Module::Active->Client->IsConnected();
}

IMPLEMENT_MODULE(FPixelStreaming2Module, PixelStreaming2)
