// The headless runner's input script: timed input for unattended play. One event a
// line, "<seconds since start> <verb> <args>", '#' starts a comment, blank lines are
// fine. Verbs:
//   key <EKeys name> down|up       a key or button goes down or up
//   axis <EKeys name> <value>      an axis value, held until changed
//   mouse <dx> <dy>                one frame of mouse motion
//   mousepos <x> <y>               the cursor moves to canvas pixel (x, y)
//   touch <finger> <x> <y>         a finger presses at canvas pixel (x, y)
//   peer join|leave <id>           a stream peer joins or leaves
// A malformed line is an error naming its line; the runner then refuses to start.
// Events keep their file order among equal times.
#pragma once

#include "CoreMinimal.h"

enum class EInputScriptVerb : uint8
{
    Key,
    Axis,
    Mouse,
    MousePos,
    Touch,
    Peer,
};

struct FInputScriptEvent
{
    double Time = 0.0;
    EInputScriptVerb Verb = EInputScriptVerb::Key;
    // Key and axis name, or the peer id.
    FString Name;
    // key: down; peer: join.
    bool bDown = false;
    double X = 0.0;
    double Y = 0.0;
    int32 Finger = 0;
    int32 Line = 0;
};

class FInputScript
{
public:
    // Parses a whole script; on failure OutError names the line and what is wrong.
    static bool Parse(const FString& Text, FInputScript& Out, FString& OutError);
    static bool LoadFromFile(const FString& Path, FInputScript& Out, FString& OutError);

    const TArray<FInputScriptEvent>& GetEvents() const { return Events; }

    // Hands every event due by RunTime (seconds) to Sink, in order, once each.
    template <typename SinkType>
    void DeliverDue(double RunTime, SinkType&& Sink)
    {
        while (NextEvent < Events.Num() && Events[NextEvent].Time <= RunTime + 1e-9)
        {
            Sink(Events[NextEvent]);
            ++NextEvent;
        }
    }

    bool IsFinished() const { return NextEvent >= Events.Num(); }

private:
    TArray<FInputScriptEvent> Events;
    int32 NextEvent = 0;
};
