// FTSTicker: callbacks run once per engine frame. The core ticker (GetCoreTicker) is
// ticked by the game engine at the start of every frame, on the game thread; that is
// where a module hands work noticed on its own threads to the game thread.
// - AddTicker and RemoveTicker may be called from any thread, also from inside a
//   ticker's own callback. A ticker removed on another thread may still be running at
//   that moment; once RemoveTicker returns on the game thread it will not run again.
// - A callback returns true to keep ticking, false to be removed.
// - With a delay, the callback first runs once that much frame time has passed and
//   from then on every Delay seconds; with none, every frame.
// - Tick with no ticker due allocates nothing.
#pragma once

#include "CoreTypes.h"
#include "Containers/Array.h"
#include "Delegates/Delegate.h"

#include <mutex>

DECLARE_DELEGATE_RetVal_OneParam(bool, FTickerDelegate, float);

class FTSTicker
{
public:
    static FTSTicker& GetCoreTicker();

    FDelegateHandle AddTicker(const FTickerDelegate& InDelegate, float InDelay = 0.0f);
    void RemoveTicker(FDelegateHandle Handle);
    void Tick(float DeltaTime);

private:
    struct FElement
    {
        FTickerDelegate Delegate;
        FDelegateHandle Handle;
        float Delay = 0.0f;
        float TimeUntilDue = 0.0f;
        bool bRemoved = false;
    };

    std::recursive_mutex Mutex;
    TArray<FElement> Elements;
    // Ticks in progress: while positive, removed elements are only marked.
    int32 TickDepth = 0;
};
