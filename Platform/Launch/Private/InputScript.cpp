/*
 * Turns the text of an input script into a list of events ordered by time. LoadFromFile reads the
 * file and passes its text to Parse, which cuts it into lines, drops comments, splits the rest
 * into tokens and checks them verb by verb. Parsing stops at the first bad line, and Out then
 * still holds the events of the lines before it, so callers must look at the result first. Key
 * names are stored here but not checked.
 */
#include "InputScript.h"

#include <algorithm>
#include <cmath>
#include <cwchar>
#include <fstream>
#include <sstream>

namespace
{
    // The whole token has to be used up: "1.5" passes, while "1.5s" stops at the 's' and fails.
    // wcstod also accepts "inf" and "nan", which the finite test turns away. Out may be
    // overwritten even when the result is false.
    bool ParseNumber(const FString& Token, double& Out)
    {
        // On an empty string wcstod returns 0 with End at the terminator, which would pass as a
        // number.
        if (Token.IsEmpty())
        {
            return false;
        }
        wchar_t* End = nullptr;
        Out = std::wcstod(*Token, &End);
        return End && *End == L'\0' && std::isfinite(Out);
    }

    // Goes through a double, so "3.0" gives 3 and "1e2" gives 100, while "2.5", "-1" and "1001"
    // fail. The range is tested before the cast, so the cast cannot overflow, and Out stays as it
    // was on failure.
    bool ParseInt(const FString& Token, int32& Out)
    {
        double Value = 0.0;
        if (!ParseNumber(Token, Value) || Value != std::floor(Value) || Value < 0 || Value > 1000)
        {
            return false;
        }
        Out = static_cast<int32>(Value);
        return true;
    }

    // Clears Out first, so one array can serve all lines. Runs of whitespace count as one
    // separator, and a '\r' left over from a CRLF line end is dropped with them.
    void Tokenize(const FString& Line, TArray<FString>& Out)
    {
        Out.Reset();
        FString Current;
        for (TCHAR C : Line)
        {
            if (FChar::IsWhitespace(C))
            {
                if (!Current.IsEmpty())
                {
                    Out.Add(Current);
                    Current.Reset();
                }
            }
            else
            {
                Current += C;
            }
        }
        // The last token may have no whitespace after it to push it out of the loop.
        if (!Current.IsEmpty())
        {
            Out.Add(Current);
        }
    }
}

bool FInputScript::Parse(const FString& Text, FInputScript& Out, FString& OutError)
{
    // Also puts the delivery position back to the start, so a reused script object keeps nothing
    // from an earlier parse.
    Out = FInputScript();
    TArray<FString> Lines;
    // Empty lines are kept (false), so that index plus one is the line number in the file.
    Text.ParseIntoArray(Lines, TEXT("\n"), false);
    TArray<FString> Tokens;
    for (int32 LineIndex = 0; LineIndex < Lines.Num(); ++LineIndex)
    {
        const int32 LineNumber = LineIndex + 1;
        FString Line = Lines[LineIndex];
        int32 Hash = INDEX_NONE;
        // The cut comes before tokenizing, so a '#' inside a word counts too: "1 key A#B down"
        // becomes "1 key A" and fails for want of an argument.
        if (Line.FindChar(L'#', Hash))
        {
            Line = Line.Left(Hash);
        }
        Tokenize(Line, Tokens);
        if (Tokens.IsEmpty())
        {
            continue;
        }
        auto Fail = [&](const TCHAR* What)
        {
            OutError = FString::Printf(TEXT("line %d: %s: \"%s\""), LineNumber, What, *Line.TrimStartAndEnd());
            return false;
        };

        FInputScriptEvent Event;
        Event.Line = LineNumber;
        if (!ParseNumber(Tokens[0], Event.Time) || Event.Time < 0.0)
        {
            return Fail(TEXT("the time must be a number of seconds, 0 or more"));
        }
        if (Tokens.Num() < 2)
        {
            return Fail(TEXT("a verb must follow the time"));
        }
        const FString& Verb = Tokens[1];
        // Counts the tokens after the time and the verb: "1.5 key A down" has 2. The branches test
        // this first, and the short-circuit then keeps the Tokens indices below in range.
        const int32 Args = Tokens.Num() - 2;
        if (Verb == TEXT("key"))
        {
            Event.Verb = EInputScriptVerb::Key;
            if (Args != 2 || (Tokens[3] != TEXT("down") && Tokens[3] != TEXT("up")))
            {
                return Fail(TEXT("expected: key <name> down|up"));
            }
            Event.Name = Tokens[2];
            Event.bDown = Tokens[3] == TEXT("down");
        }
        else if (Verb == TEXT("axis"))
        {
            Event.Verb = EInputScriptVerb::Axis;
            if (Args != 2 || !ParseNumber(Tokens[3], Event.X))
            {
                return Fail(TEXT("expected: axis <name> <value>"));
            }
            Event.Name = Tokens[2];
        }
        else if (Verb == TEXT("mouse") || Verb == TEXT("mousepos"))
        {
            Event.Verb = Verb == TEXT("mouse") ? EInputScriptVerb::Mouse : EInputScriptVerb::MousePos;
            if (Args != 2 || !ParseNumber(Tokens[2], Event.X) || !ParseNumber(Tokens[3], Event.Y))
            {
                return Fail(Event.Verb == EInputScriptVerb::Mouse ? TEXT("expected: mouse <dx> <dy>")
                                                                  : TEXT("expected: mousepos <x> <y>"));
            }
        }
        else if (Verb == TEXT("touch"))
        {
            Event.Verb = EInputScriptVerb::Touch;
            // ParseInt lets through values up to 1000, so the finger needs its own upper limit.
            if (Args != 3 || !ParseInt(Tokens[2], Event.Finger) || Event.Finger > 9 || !ParseNumber(Tokens[3], Event.X) ||
                !ParseNumber(Tokens[4], Event.Y))
            {
                return Fail(TEXT("expected: touch <finger 0-9> <x> <y>"));
            }
        }
        else if (Verb == TEXT("peer"))
        {
            Event.Verb = EInputScriptVerb::Peer;
            if (Args != 2 || (Tokens[2] != TEXT("join") && Tokens[2] != TEXT("leave")))
            {
                return Fail(TEXT("expected: peer join|leave <id>"));
            }
            // The action comes before the id here, the reverse of a key line.
            Event.bDown = Tokens[2] == TEXT("join");
            Event.Name = Tokens[3];
        }
        else
        {
            return Fail(TEXT("unknown verb (key, axis, mouse, mousepos, touch, peer)"));
        }
        Out.Events.Add(Event);
    }
    // DeliverDue stops at the first event that is not yet due, so the times must ascend. Lines at
    // 2, 1 and 1 seconds play as second, third, first; a plain sort could swap the equal pair.
    std::stable_sort(Out.Events.begin(), Out.Events.end(),
        [](const FInputScriptEvent& A, const FInputScriptEvent& B) { return A.Time < B.Time; });
    return true;
}

bool FInputScript::LoadFromFile(const FString& Path, FInputScript& Out, FString& OutError)
{
    std::ifstream File(Path.ToUtf8(), std::ios::binary);
    if (!File)
    {
        OutError = FString::Printf(TEXT("cannot open %s"), *Path);
        return false;
    }
    std::ostringstream Buffer;
    // An empty file adds nothing to the buffer and gives a script without events, not an error.
    Buffer << File.rdbuf();
    if (!Parse(FString(Buffer.str()), Out, OutError))
    {
        OutError = Path + TEXT(": ") + OutError;
        return false;
    }
    return true;
}
