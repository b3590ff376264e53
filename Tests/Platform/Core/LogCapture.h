// Collects the log lines written while it exists, for tests that check what was logged.
#pragma once

#include "CoreMinimal.h"
#include "Misc/OutputDevice.h"

class FLogCapture : public FOutputDevice
{
public:
    FLogCapture() { GLog->AddOutputDevice(this); }
    ~FLogCapture() override { GLog->RemoveOutputDevice(this); }

    void Serialize(const TCHAR* Message, ELogVerbosity::Type Verbosity, const FName& Category) override
    {
        Lines.Add(FString(Message));
        if (Verbosity <= ELogVerbosity::Warning)
        {
            ++WarningCount;
        }
    }

    bool Contains(const TCHAR* Text) const
    {
        return Lines.ContainsByPredicate([Text](const FString& Line) { return Line.Contains(FString(Text)); });
    }

    TArray<FString> Lines;
    int32 WarningCount = 0;
};
