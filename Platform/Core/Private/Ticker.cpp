/*
 * Calls delegates from Tick at their chosen interval until they return false or are removed. A
 * recursive mutex guards the list, so a callback can add or remove tickers on the same thread
 * while other threads wait for the tick to end. TickDepth tells whether a tick is running;
 * removals are then just marked and swept when the outermost tick ends.
 */
#include "Containers/Ticker.h"

#include "Logging/LogMacros.h"

DEFINE_LOG_CATEGORY_STATIC(LogTicker, Log, All);

FTSTicker& FTSTicker::GetCoreTicker()
{
    static FTSTicker CoreTicker;
    return CoreTicker;
}

FDelegateHandle FTSTicker::AddTicker(const FTickerDelegate& InDelegate, float InDelay)
{
    if (!InDelegate.IsBound())
    {
        UE_LOG(LogTicker, Warning, TEXT("AddTicker: unbound delegate ignored"));
        return FDelegateHandle();
    }
    // Negative and NaN delays become 0, which makes the ticker due on every tick.
    const float Delay = InDelay > 0.0f ? InDelay : 0.0f;
    std::lock_guard<std::recursive_mutex> Lock(Mutex);
    FElement Element;
    Element.Delegate = InDelegate;
    Element.Handle = Element.Delegate.GetHandle();
    Element.Delay = Delay;
    Element.TimeUntilDue = Delay;
    Elements.Add(std::move(Element));
    return Elements.Last().Handle;
}

void FTSTicker::RemoveTicker(FDelegateHandle Handle)
{
    if (!Handle.IsValid())
    {
        return;
    }
    std::lock_guard<std::recursive_mutex> Lock(Mutex);
    for (int32 Index = 0; Index < Elements.Num(); ++Index)
    {
        if (Elements[Index].Handle == Handle)
        {
            if (TickDepth > 0)
            {
                // Erasing here would shift the elements under the index that Tick is using.
                Elements[Index].bRemoved = true;
            }
            else
            {
                Elements.RemoveAt(Index);
            }
            return;
        }
    }
}

void FTSTicker::Tick(float DeltaTime)
{
    std::lock_guard<std::recursive_mutex> Lock(Mutex);
    ++TickDepth;
    // Tickers added by a callback wait for the next frame.
    const int32 Count = Elements.Num();
    for (int32 Index = 0; Index < Count; ++Index)
    {
        if (Elements[Index].bRemoved)
        {
            continue;
        }
        Elements[Index].TimeUntilDue -= DeltaTime;
        if (Elements[Index].TimeUntilDue > 0.0f)
        {
            continue;
        }
        // Restarts from the full delay and drops the overshoot: with a delay of 1.0 and ticks of
        // 0.4 it runs at 1.2, then at 2.4. A long tick still gives one call.
        Elements[Index].TimeUntilDue = Elements[Index].Delay;
        // Held by index: a callback may add tickers and so move the array.
        const bool bKeep = Elements[Index].Delegate.IsBound() && Elements[Index].Delegate.Execute(DeltaTime);
        if (!bKeep)
        {
            Elements[Index].bRemoved = true;
        }
    }
    --TickDepth;
    // A callback may call Tick again; the inner call must leave the sweep to the outer one, whose
    // indices are still in use.
    if (TickDepth == 0)
    {
        // Goes backwards so that a removal does not move elements still to be visited.
        for (int32 Index = Elements.Num() - 1; Index >= 0; --Index)
        {
            if (Elements[Index].bRemoved)
            {
                Elements.RemoveAt(Index);
            }
        }
    }
}
