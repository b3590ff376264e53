/*
 * Table-driven checks of the signalling text protocol and of the address a connection is made
 * from. Message rows go through PixelStreaming2Signalling::Parse, which returns a bool and fills
 * either an FSignallingMessage or an error text; the round-trip test puts Write in front of it.
 * Address rows go through FSignallingAddress::Parse, which has the same shape. The tests share no
 * state and need no order, and every row gets fresh output objects, so nothing carries over from
 * the row before. A new rule in either parser needs a row on both sides of its limit.
 */
#include "PixelStreaming2Signalling.h"
#include "SignallingAddress.h"

#include <gtest/gtest.h>

#include <string>

TEST(PixelStreaming2Signalling, AcceptsTheMessageSet)
{
    struct FCase
    {
        // A std::string rather than a literal pointer, because the longest-id row is put together
        // at run time.
        std::string Text;
        ESignallingMessageType Type;
        // The id expected after parsing; empty for the types that carry none (identify, ping,
        // pong).
        const TCHAR* Id;
    };
    const FCase Cases[] = {
        {R"({"type":"identify"})", ESignallingMessageType::Identify, TEXT("")},
        {R"({"type":"endpointId","id":"DefaultStreamer"})", ESignallingMessageType::EndpointId, TEXT("DefaultStreamer")},
        {R"({"type":"playerConnected","playerId":"player-1"})", ESignallingMessageType::PlayerConnected,
         TEXT("player-1")},
        {R"({"playerId":"p_2.x","type":"playerDisconnected"})", ESignallingMessageType::PlayerDisconnected,
         TEXT("p_2.x")},
        {R"({"type":"ping"})", ESignallingMessageType::Ping, TEXT("")},
        {" \r\n{ \"type\" : \"pong\" } \n", ESignallingMessageType::Pong, TEXT("")},
        {R"({"type":"playerConnected","playerId":"p1","dataChannel":true,"meta":{"a":[1,-2.5e3,null,"x"]}})",
         ESignallingMessageType::PlayerConnected, TEXT("p1")},
        {R"({"type":"\u0070ing"})", ESignallingMessageType::Ping, TEXT("")},
        {"{\"type\":\"playerConnected\",\"playerId\":\"" + std::string(64, 'a') + "\"}",
         ESignallingMessageType::PlayerConnected, TEXT("aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa")},
    };
    for (const FCase& Case : Cases)
    {
        FSignallingMessage Message;
        FString Error;
        // An assertion, because Type and Id mean nothing after a failed parse; the first refused
        // row therefore ends the test and prints the parser's own reason.
        ASSERT_TRUE(PixelStreaming2Signalling::Parse(Case.Text, Message, Error)) << Case.Text << ": " << Error.ToUtf8();
        EXPECT_EQ(Message.Type, Case.Type) << Case.Text;
        // Ids must come back exactly as sent, so a change of case alone fails the row.
        EXPECT_TRUE(Message.Id.Equals(Case.Id, ESearchCase::CaseSensitive)) << Case.Text;
    }
}

TEST(PixelStreaming2Signalling, RejectsMalformedAndUntrustedMessages)
{
    struct FCase
    {
        std::string Text;
        // Printed in place of Text when a row fails, since some texts hold control characters or
        // thousands of letters.
        const char* Why;
    };
    // Most rows break one rule in an otherwise acceptable message, so that nothing else can
    // explain the refusal. The size row, for example, is a valid ping with 5000 letters in an
    // unknown member, and the nesting row is a valid ping holding 40 arrays inside each other.
    // Syntax is checked in skipped members too: a bad number under "n" refuses a message whose
    // type is fine.
    const FCase Cases[] = {
        {"", "an empty message"},
        {"ping", "not JSON"},
        {R"(["type","ping"])", "an array is not a message"},
        {R"({"type":"ping")", "an unclosed object"},
        {R"({"type":"ping"} {})", "text after the object"},
        {R"({"type":"ping",})", "a trailing comma"},
        {R"({type:"ping"})", "an unquoted key"},
        {R"({"type":'ping'})", "single quotes"},
        {"{\"type\":\"pi\nng\"}", "a raw control character in a string"},
        {R"({"type":"ping\q"})", "an unknown escape"},
        {R"({"type":"\u00zz"})", "a broken unicode escape"},
        {R"({"kind":"ping"})", "no type"},
        {R"({"type":7})", "a type that is not a string"},
        {R"({"type":"PING"})", "types are case-sensitive"},
        {R"({"type":"offer","sdp":"..."})", "an unknown type"},
        {R"({"type":"ping","type":"identify"})", "a duplicated type"},
        {R"({"type":"playerConnected"})", "a join without its player id"},
        {R"({"type":"playerConnected","playerId":42})", "a numeric player id"},
        {R"({"type":"playerConnected","playerId":""})", "an empty player id"},
        {R"({"type":"playerConnected","playerId":"a b"})", "a blank in an id"},
        {R"({"type":"playerDisconnected","playerId":"p1\"; rm"})", "quotes in an id"},
        {R"({"type":"playerConnected","playerId":"p\u00e9"})", "an escaped character outside ASCII"},
        {"{\"type\":\"playerConnected\",\"playerId\":\"p\xc3\xa9\"}", "a raw character outside ASCII"},
        {R"({"type":"playerConnected","playerId":"p\u0000"})", "an escaped NUL in an id"},
        {R"({"type":"playerConnected","playerId":"p1","playerId":"p2"})", "a duplicated player id"},
        {"{\"type\":\"playerConnected\",\"playerId\":\"" + std::string(65, 'a') + "\"}", "an id of 65 characters"},
        {R"({"type":"endpointId","playerId":"x"})", "an endpoint id in the wrong member"},
        {"{\"type\":\"ping\",\"pad\":\"" + std::string(5000, 'x') + "\"}", "a message over the size limit"},
        {std::string(40, '[') + std::string(40, ']'), "deep nesting as the message"},
        {"{\"type\":\"ping\",\"x\":" + std::string(40, '[') + std::string(40, ']') + "}", "nesting past the limit"},
        {R"({"type":"ping","n":-})", "a number without digits"},
        {R"({"type":"ping","n":1.})", "a number with an empty fraction"},
        {R"({"type":"ping","b":tru})", "a cut literal"},
    };
    for (const FCase& Case : Cases)
    {
        FSignallingMessage Message;
        // Declared inside the loop, so a reason left by an earlier row cannot satisfy the check
        // that this one gives its own.
        FString Error;
        // An expectation rather than an assertion: one wrongly accepted row does not hide the
        // results of the rows after it.
        EXPECT_FALSE(PixelStreaming2Signalling::Parse(Case.Text, Message, Error)) << Case.Why;
        EXPECT_FALSE(Error.IsEmpty()) << "a rejection says why: " << Case.Why;
    }
}

TEST(PixelStreaming2Signalling, WrittenMessagesParseBack)
{
    // One message of each type. Those without an id are written from an empty Id and must read
    // back with an empty one.
    const FSignallingMessage Messages[] = {
        {ESignallingMessageType::EndpointId, TEXT("DefaultStreamer")},
        {ESignallingMessageType::PlayerConnected, TEXT("player-7")},
        {ESignallingMessageType::PlayerDisconnected, TEXT("player-7")},
        {ESignallingMessageType::Identify, TEXT("")},
        {ESignallingMessageType::Ping, TEXT("")},
        {ESignallingMessageType::Pong, TEXT("")},
    };
    for (const FSignallingMessage& Written : Messages)
    {
        // The text itself is not compared, only what Parse makes of it, so Write may change its
        // spacing or member order without breaking this test.
        const std::string Text = PixelStreaming2Signalling::Write(Written);
        FSignallingMessage Read;
        FString Error;
        ASSERT_TRUE(PixelStreaming2Signalling::Parse(Text, Read, Error)) << Text;
        EXPECT_EQ(Read.Type, Written.Type) << Text;
        EXPECT_TRUE(Read.Id.Equals(Written.Id, ESearchCase::CaseSensitive)) << Text;
    }
}

TEST(PixelStreaming2Signalling, ParsesTheSignallingAddress)
{
    struct FCase
    {
        const TCHAR* Url;
        // When false, the remaining fields are unused and stay null or 0.
        bool bValid;
        const TCHAR* Host;
        int32 Port;
        const TCHAR* Path;
    };
    // The accepted rows show the defaults: without a port it is 80, without a path it is "/", and
    // the scheme matches in any case. Port limits are probed at 0 and at 65536, one past the
    // largest 16-bit value; 99999999999 does not even fit an int32, so it must be refused rather
    // than wrapped into range.
    const FCase Cases[] = {
        {TEXT("ws://127.0.0.1:8888"), true, TEXT("127.0.0.1"), 8888, TEXT("/")},
        {TEXT("ws://localhost"), true, TEXT("localhost"), 80, TEXT("/")},
        {TEXT("WS://signal-host.local:80/streamer"), true, TEXT("signal-host.local"), 80, TEXT("/streamer")},
        {TEXT("wss://127.0.0.1:443"), false, nullptr, 0, nullptr},
        {TEXT("http://127.0.0.1:80"), false, nullptr, 0, nullptr},
        {TEXT("127.0.0.1:8888"), false, nullptr, 0, nullptr},
        {TEXT("ws://"), false, nullptr, 0, nullptr},
        {TEXT("ws://:8888"), false, nullptr, 0, nullptr},
        {TEXT("ws://host:0"), false, nullptr, 0, nullptr},
        {TEXT("ws://host:65536"), false, nullptr, 0, nullptr},
        {TEXT("ws://host:99999999999"), false, nullptr, 0, nullptr},
        {TEXT("ws://host:"), false, nullptr, 0, nullptr},
        {TEXT("ws://host:80x"), false, nullptr, 0, nullptr},
        {TEXT("ws://ho st:80"), false, nullptr, 0, nullptr},
        {TEXT("ws://host:80/a b"), false, nullptr, 0, nullptr},
    };
    for (const FCase& Case : Cases)
    {
        FSignallingAddress Address;
        FString Error;
        const bool bValid = FSignallingAddress::Parse(Case.Url, Address, Error);
        EXPECT_EQ(bValid, Case.bValid) << FString(Case.Url).ToUtf8() << ": " << Error.ToUtf8();
        // Both flags are needed: a refused row has null Host and Path, so a URL accepted by
        // mistake must not reach the comparisons. The mismatch has already been reported above.
        if (bValid && Case.bValid)
        {
            EXPECT_TRUE(Address.Host.Equals(Case.Host, ESearchCase::CaseSensitive)) << FString(Case.Url).ToUtf8();
            EXPECT_EQ(Address.Port, Case.Port) << FString(Case.Url).ToUtf8();
            EXPECT_TRUE(Address.Path.Equals(Case.Path, ESearchCase::CaseSensitive)) << FString(Case.Url).ToUtf8();
        }
    }
}
