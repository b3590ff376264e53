// Records the log lines written while it exists.
#pragma once

#include "Containers/Array.h"
#include "Containers/UnrealString.h"
#include "Misc/OutputDevice.h"

class FLogCapture : public FOutputDevice
{
public:
    // The log is given this object's address, so the destructor has to take it back before the
    // object goes away.
    FLogCapture() { GLog->AddOutputDevice(this); }
    ~FLogCapture() override { GLog->RemoveOutputDevice(this); }

    // Keeps the text alone, in order of arrival; verbosity and category are dropped, so tests
    // match on wording.
    void Serialize(const TCHAR* Message, ELogVerbosity::Type Verbosity, const FName& Category) override
    {
        Lines.Add(FString(Message));
    }

    bool Contains(const TCHAR* Fragment) const
    {
        for (const FString& Line : Lines)
        {
            if (Line.Contains(Fragment))
            {
                return true;
            }
        }
        return false;
    }

    TArray<FString> Lines;
};
