/*
 * Converts signalling messages between UTF-8 JSON text and FSignallingMessage. Parse walks the
 * top-level object with FJsonReader, keeps the text of three known members and merely checks and
 * skips other values, then looks the type up in TypeNames and validates the id that type needs.
 * Write builds its text from the same table, so a new type needs an entry there to work in both
 * directions. On failure Parse returns false with a reason and leaves OutMessage as it was.
 */
#include "PixelStreaming2Signalling.h"

#include <optional>

namespace
{
    // Nested values are only skipped; this bounds the recursion on hostile input.
    constexpr int32 MaxNestingDepth = 16;

    // A forward-only cursor that builds no document tree. The view does not own the text, which
    // must outlive the reader. Pos never passes Text.size(), as each advance follows a bounds
    // check or a match. After a failed read Pos may stand in the middle of a value, so the caller
    // has to give up instead of trying another read.
    class FJsonReader
    {
    public:
        explicit FJsonReader(std::string_view InText) : Text(InText) {}

        void SkipSpace()
        {
            while (Pos < Text.size() && (Text[Pos] == ' ' || Text[Pos] == '\t' || Text[Pos] == '\n' || Text[Pos] == '\r'))
            {
                ++Pos;
            }
        }
        bool AtEnd() const { return Pos >= Text.size(); }
        // Skips blanks first and takes the character only on a match, so it serves both to test
        // for an optional character and to demand a required one.
        bool Consume(char C)
        {
            SkipSpace();
            if (Pos < Text.size() && Text[Pos] == C)
            {
                ++Pos;
                return true;
            }
            return false;
        }
        // The NUL returned at the end of the text starts no value, so ReadValue falls through to
        // SkipNumber, which fails for want of digits.
        char Peek()
        {
            SkipSpace();
            return Pos < Text.size() ? Text[Pos] : '\0';
        }

        // A string; characters outside ASCII (raw or escaped) come out as 0xFF, which no
        // type or id accepts.
        std::optional<std::string> ReadString()
        {
            if (!Consume('"'))
            {
                return std::nullopt;
            }
            std::string Out;
            while (Pos < Text.size())
            {
                const unsigned char C = static_cast<unsigned char>(Text[Pos++]);
                if (C == '"')
                {
                    return Out;
                }
                if (C < 0x20)
                {
                    return std::nullopt;
                }
                if (C != '\\')
                {
                    // Works byte by byte: a two-byte UTF-8 letter gives two 0xFF bytes, so the
                    // result can be longer than the number of characters.
                    Out.push_back(C < 0x80 ? static_cast<char>(C) : '\xFF');
                    continue;
                }
                if (Pos >= Text.size())
                {
                    return std::nullopt;
                }
                const char E = Text[Pos++];
                switch (E)
                {
                case '"': Out.push_back('"'); break;
                case '\\': Out.push_back('\\'); break;
                case '/': Out.push_back('/'); break;
                case 'b': Out.push_back('\b'); break;
                case 'f': Out.push_back('\f'); break;
                case 'n': Out.push_back('\n'); break;
                case 'r': Out.push_back('\r'); break;
                case 't': Out.push_back('\t'); break;
                case 'u':
                {
                    // Four characters must remain, which lets the loop below read them without
                    // checking again.
                    if (Pos + 4 > Text.size())
                    {
                        return std::nullopt;
                    }
                    uint32 Code = 0;
                    for (int32 Digit = 0; Digit < 4; ++Digit)
                    {
                        const char H = Text[Pos++];
                        // Each digit shifts in four bits: 0041 gives 0, 0, 4, then 0x41, which is
                        // pushed as 'A'. 00e9 gives 0xE9, beyond ASCII, and becomes 0xFF.
                        Code <<= 4;
                        if (H >= '0' && H <= '9') Code |= uint32(H - '0');
                        else if (H >= 'a' && H <= 'f') Code |= uint32(H - 'a' + 10);
                        else if (H >= 'A' && H <= 'F') Code |= uint32(H - 'A' + 10);
                        else return std::nullopt;
                    }
                    Out.push_back(Code < 0x80 ? static_cast<char>(Code) : '\xFF');
                    break;
                }
                default: return std::nullopt;
                }
            }
            return std::nullopt;
        }

        // Checks the shape only and computes no value. A minus, a point or an exponent mark must
        // lead to at least one digit, so "-", "1." and "2e+" all fail.
        bool SkipNumber()
        {
            SkipSpace();
            const size_t Start = Pos;
            if (Pos < Text.size() && Text[Pos] == '-') ++Pos;
            if (!Digits()) return false;
            if (Pos < Text.size() && Text[Pos] == '.')
            {
                ++Pos;
                if (!Digits()) return false;
            }
            if (Pos < Text.size() && (Text[Pos] == 'e' || Text[Pos] == 'E'))
            {
                ++Pos;
                if (Pos < Text.size() && (Text[Pos] == '+' || Text[Pos] == '-')) ++Pos;
                if (!Digits()) return false;
            }
            return Pos > Start;
        }

        bool SkipLiteral(std::string_view Word)
        {
            SkipSpace();
            // Near the end substr returns fewer characters, so a cut-off word compares unequal.
            // Text glued on behind, as in "truex", is caught by the caller, which then expects a
            // comma or a closing bracket.
            if (Text.substr(Pos, Word.size()) != Word) return false;
            Pos += Word.size();
            return true;
        }

        // Any value; a string's text goes to OutString when asked for.
        bool ReadValue(int32 Depth, std::optional<std::string>* OutString)
        {
            // Parse starts at depth 1 and SkipContainer adds one per level. Fifteen nested arrays
            // around a number pass, as the number is read at 16; with sixteen arrays it would be
            // at 17 and is refused.
            if (Depth > MaxNestingDepth)
            {
                return false;
            }
            const char C = Peek();
            if (C == '"')
            {
                std::optional<std::string> S = ReadString();
                if (!S) return false;
                // Set for a string only. Any other value leaves the optional empty, which is how
                // Parse tells a wrongly typed member from a good one.
                if (OutString) *OutString = std::move(S);
                return true;
            }
            if (C == '{') return SkipContainer('{', '}', Depth, true);
            if (C == '[') return SkipContainer('[', ']', Depth, false);
            if (C == 't') return SkipLiteral("true");
            if (C == 'f') return SkipLiteral("false");
            if (C == 'n') return SkipLiteral("null");
            return SkipNumber();
        }

    private:
        bool Digits()
        {
            const size_t Start = Pos;
            while (Pos < Text.size() && Text[Pos] >= '0' && Text[Pos] <= '9') ++Pos;
            return Pos > Start;
        }

        // Skips an object or array whose opening bracket ReadValue has already seen, and calls
        // back into ReadValue for what it holds. An empty one ends at once; after a comma another
        // member or element must follow, so "[1,]" fails.
        bool SkipContainer(char Open, char Close, int32 Depth, bool bObject)
        {
            Consume(Open);
            if (Consume(Close)) return true;
            while (true)
            {
                if (bObject)
                {
                    if (!ReadString() || !Consume(':')) return false;
                }
                if (!ReadValue(Depth + 1, nullptr)) return false;
                if (Consume(Close)) return true;
                if (!Consume(',')) return false;
            }
        }

        std::string_view Text;
        size_t Pos = 0;
    };

    struct FTypeName
    {
        const char* Name;
        ESignallingMessageType Type;
        // The member holding the id, or null for a type without one.
        const char* IdMember;
    };
    constexpr FTypeName TypeNames[] = {
        {"identify", ESignallingMessageType::Identify, nullptr},
        {"endpointId", ESignallingMessageType::EndpointId, "id"},
        {"playerConnected", ESignallingMessageType::PlayerConnected, "playerId"},
        {"playerDisconnected", ESignallingMessageType::PlayerDisconnected, "playerId"},
        {"ping", ESignallingMessageType::Ping, nullptr},
        {"pong", ESignallingMessageType::Pong, nullptr},
    };

    bool IsIdChar(TCHAR C)
    {
        return (C >= 'a' && C <= 'z') || (C >= 'A' && C <= 'Z') || (C >= '0' && C <= '9') || C == '_' || C == '-' ||
               C == '.';
    }
} // namespace

bool PixelStreaming2Signalling::IsValidId(const FString& Id)
{
    if (Id.IsEmpty() || Id.Len() > MaxIdLength)
    {
        return false;
    }
    for (int32 Index = 0; Index < Id.Len(); ++Index)
    {
        if (!IsIdChar(Id[Index]))
        {
            return false;
        }
    }
    return true;
}

bool PixelStreaming2Signalling::Parse(std::string_view Utf8, FSignallingMessage& OutMessage, FString& OutError)
{
    // Checked before any parsing, so the work below is bounded by MaxMessageBytes.
    if (Utf8.size() > static_cast<size_t>(MaxMessageBytes))
    {
        OutError = FString::Printf(TEXT("message of %d bytes is over the limit of %d"), static_cast<int32>(Utf8.size()),
            MaxMessageBytes);
        return false;
    }
    FJsonReader Reader(Utf8);
    if (!Reader.Consume('{'))
    {
        OutError = TEXT("not a JSON object");
        return false;
    }
    // Members of interest; a duplicate of one of them makes the message ambiguous.
    std::optional<std::string> Members[3];
    // The order fixes the slots used below: 0 for the type, 1 for id, 2 for playerId.
    const char* const MemberNames[3] = {"type", "id", "playerId"};
    bool bSeen[3] = {false, false, false};
    if (!Reader.Consume('}'))
    {
        while (true)
        {
            std::optional<std::string> Key = Reader.ReadString();
            if (!Key || !Reader.Consume(':'))
            {
                OutError = TEXT("malformed JSON");
                return false;
            }
            int32 Slot = -1;
            for (int32 Index = 0; Index < 3; ++Index)
            {
                if (*Key == MemberNames[Index])
                {
                    Slot = Index;
                }
            }
            if (Slot >= 0 && bSeen[Slot])
            {
                OutError = FString::Printf(TEXT("member \"%s\" appears twice"), UTF8_TO_TCHAR(MemberNames[Slot]));
                return false;
            }
            std::optional<std::string> Value;
            if (!Reader.ReadValue(1, Slot >= 0 ? &Value : nullptr))
            {
                OutError = TEXT("malformed JSON");
                return false;
            }
            if (Slot >= 0)
            {
                bSeen[Slot] = true;
                Members[Slot] = std::move(Value);
                // The three known members must be strings in a message of any type, needed or not:
                // a ping with a numeric id is refused as well.
                if (!Members[Slot])
                {
                    OutError = FString::Printf(TEXT("member \"%s\" is not a string"), UTF8_TO_TCHAR(MemberNames[Slot]));
                    return false;
                }
            }
            if (Reader.Consume('}'))
            {
                break;
            }
            if (!Reader.Consume(','))
            {
                OutError = TEXT("malformed JSON");
                return false;
            }
        }
    }
    Reader.SkipSpace();
    // A second object or stray text behind the first makes the whole message invalid; trailing
    // blanks do not.
    if (!Reader.AtEnd())
    {
        OutError = TEXT("text after the JSON object");
        return false;
    }
    if (!Members[0])
    {
        OutError = TEXT("no \"type\"");
        return false;
    }
    const FTypeName* Found = nullptr;
    for (const FTypeName& Entry : TypeNames)
    {
        if (*Members[0] == Entry.Name)
        {
            Found = &Entry;
        }
    }
    if (!Found)
    {
        OutError = TEXT("unknown type");
        return false;
    }
    FSignallingMessage Message;
    Message.Type = Found->Type;
    if (Found->IdMember)
    {
        // The first letter tells the table's two member names apart: id is slot 1, playerId slot
        // 2. A further id member in TypeNames would need its own case here.
        const int32 Slot = Found->IdMember[0] == 'i' ? 1 : 2;
        if (!Members[Slot])
        {
            OutError = FString::Printf(TEXT("%s without \"%s\""), UTF8_TO_TCHAR(Found->Name), UTF8_TO_TCHAR(Found->IdMember));
            return false;
        }
        // Checked on the bytes: the id check only passes ASCII, so the conversion is exact.
        if (Members[Slot]->size() > static_cast<size_t>(MaxIdLength))
        {
            OutError = TEXT("id too long");
            return false;
        }
        Message.Id = UTF8_TO_TCHAR(Members[Slot]->c_str());
        // c_str() ends at the first NUL, so an id of "ab", an escaped NUL and "cd" would arrive as
        // "ab" and pass IsValidId. Looking for NUL in the original bytes refuses it.
        if (Members[Slot]->find('\0') != std::string::npos || !IsValidId(Message.Id))
        {
            OutError = TEXT("id empty or with characters outside A-Z a-z 0-9 _ - .");
            return false;
        }
    }
    OutMessage = std::move(Message);
    return true;
}

std::string PixelStreaming2Signalling::Write(const FSignallingMessage& Message)
{
    for (const FTypeName& Entry : TypeNames)
    {
        if (Entry.Type == Message.Type)
        {
            // The id goes in unescaped, so it has to be one that IsValidId accepts: none of those
            // characters needs escaping in JSON. A ping gives {"type":"ping"}.
            std::string Out = std::string("{\"type\":\"") + Entry.Name + "\"";
            if (Entry.IdMember)
            {
                Out += std::string(",\"") + Entry.IdMember + "\":\"" + Message.Id.ToUtf8() + "\"";
            }
            return Out + "}";
        }
    }
    return "{}";
}
