/*
 * Holds the viewport's size and the last mouse position, both pushed in from outside through the
 * setters. A flag records whether that position lies inside the size, and GetMousePosition answers
 * only while it does.
 */
#include "Engine/GameViewportClient.h"

DEFINE_LOG_CATEGORY_STATIC(LogViewport, Log, All);

UGameViewportClient::UGameViewportClient() {}

void UGameViewportClient::Init(UGameInstance* OwningGameInstance)
{
    GameInstance = OwningGameInstance;
}

void UGameViewportClient::GetViewportSize(FVector2D& OutViewportSize) const
{
    OutViewportSize = FVector2D(static_cast<double>(SizeX), static_cast<double>(SizeY));
}

bool UGameViewportClient::GetMousePosition(FVector2D& OutMousePosition) const
{
    if (!bCursorInViewport)
    {
        return false;
    }
    OutMousePosition = MousePosition;
    return true;
}

void UGameViewportClient::SetViewportSize(int32 InSizeX, int32 InSizeY)
{
    if (InSizeX <= 0 || InSizeY <= 0)
    {
        UE_LOG(LogViewport, Warning, TEXT("SetViewportSize: %d x %d is not a size; the viewport stays %d x %d."),
               InSizeX, InSizeY, SizeX, SizeY);
        return;
    }
    SizeX = InSizeX;
    SizeY = InSizeY;
    // Shrinking can leave the cursor outside: at X 1000, a change from 1280 to 800 wide clears the
    // flag. Growing back does not set it; that takes another SetMousePosition.
    if (bCursorInViewport && (MousePosition.X >= SizeX || MousePosition.Y >= SizeY))
    {
        bCursorInViewport = false;
    }
}

void UGameViewportClient::SetMousePosition(const FVector2D& InPosition)
{
    MousePosition = InPosition;
    // The far edges are exclusive: with a width of 1280, X 1279.5 is inside and 1280 is not.
    bCursorInViewport = InPosition.X >= 0.0 && InPosition.Y >= 0.0 && InPosition.X < SizeX && InPosition.Y < SizeY;
}
