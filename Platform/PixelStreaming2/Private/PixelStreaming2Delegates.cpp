/*
 * Creates, hands out and tears down the one delegates object through which peer events are
 * broadcast; Get returns null before CreateInstance and after DestroyInstance.
 */
#include "PixelStreaming2Delegates.h"

#include "UObject/Package.h"
#include "UObject/UObjectGlobals.h"

namespace
{
    UPixelStreaming2Delegates* GDelegates = nullptr;
}

UPixelStreaming2Delegates* UPixelStreaming2Delegates::Get()
{
    return GDelegates;
}

void UPixelStreaming2Delegates::CreateInstance()
{
    if (GDelegates)
    {
        return;
    }
    GDelegates = NewObject<UPixelStreaming2Delegates>(GetTransientPackage(), UPixelStreaming2Delegates::StaticClass(),
        FName(TEXT("PixelStreaming2Delegates")));
    // GDelegates is a plain pointer the garbage collector does not see, so the root set keeps the
    // object alive until DestroyInstance.
    GDelegates->AddToRoot();
}

void UPixelStreaming2Delegates::DestroyInstance()
{
    if (!GDelegates)
    {
        return;
    }
    GDelegates->OnNewConnectionNative.Clear();
    GDelegates->OnClosedConnectionNative.Clear();
    GDelegates->OnAllConnectionsClosedNative.Clear();
    GDelegates->RemoveFromRoot();
    GDelegates->MarkAsGarbage();
    GDelegates = nullptr;
}
