// UGameViewportClient: the game's view of its window. It holds the viewport size, the
// cursor position over the viewport and how the mouse is locked and captured; the
// device layer (the launcher's window, or a test) writes size and cursor, the game's
// input modes set lock and capture. Without a cursor over the viewport GetMousePosition
// answers false.
#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "Engine/EngineBaseTypes.h"
#include "GameViewportClient.generated.h"

class UGameInstance;
class UWorld;

UCLASS(transient, config = Engine)
class ENGINE_API UGameViewportClient : public UObject
{
    GENERATED_BODY()

public:
    UGameViewportClient();

    virtual void Init(UGameInstance* OwningGameInstance);
    virtual UWorld* GetWorld() const override { return World; }
    UGameInstance* GetGameInstance() const { return GameInstance; }
    void SetWorld(UWorld* InWorld) { World = InWorld; }

    void GetViewportSize(FVector2D& OutViewportSize) const;
    bool GetMousePosition(FVector2D& MousePosition) const;
    bool IsCursorInViewport() const { return bCursorInViewport; }

    // Device side: the window's size in pixels and the cursor (ClearMousePosition when it left).
    void SetViewportSize(int32 InSizeX, int32 InSizeY);
    void SetMousePosition(const FVector2D& InPosition);
    void ClearMousePosition() { bCursorInViewport = false; }

    void SetMouseLockMode(EMouseLockMode InMouseLockMode) { MouseLockMode = InMouseLockMode; }
    EMouseLockMode GetMouseLockMode() const { return MouseLockMode; }
    void SetMouseCaptureMode(EMouseCaptureMode InMouseCaptureMode) { MouseCaptureMode = InMouseCaptureMode; }
    EMouseCaptureMode GetMouseCaptureMode() const { return MouseCaptureMode; }
    void SetHideCursorDuringCapture(bool bInHideCursorDuringCapture)
    {
        bHideCursorDuringCapture = bInHideCursorDuringCapture;
    }
    bool HideCursorDuringCapture() const { return bHideCursorDuringCapture; }
    void SetIgnoreInput(bool bInIgnoreInput) { bIgnoreInput = bInIgnoreInput; }
    bool IgnoreInput() const { return bIgnoreInput; }

private:
    UWorld* World = nullptr;
    UGameInstance* GameInstance = nullptr;
    FVector2D MousePosition;
    int32 SizeX = 1280;
    int32 SizeY = 720;
    EMouseLockMode MouseLockMode = EMouseLockMode::LockOnCapture;
    EMouseCaptureMode MouseCaptureMode = EMouseCaptureMode::CapturePermanently;
    bool bCursorInViewport = false;
    bool bHideCursorDuringCapture = false;
    bool bIgnoreInput = false;
};
