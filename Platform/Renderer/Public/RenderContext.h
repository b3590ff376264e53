// FRenderContext: an OpenGL 3.3 core context the renderer draws with, either a window's
// (the window layer makes those) or an offscreen one made here on EGL's surfaceless
// platform, which needs no display and runs on Mesa's software driver. A context is
// current on the thread that made it; MakeCurrent makes it current again. An offscreen
// context has no default framebuffer: the renderer draws into its own targets and
// Present does nothing. Creating a context never crashes: without a device it answers
// null and says why in OutError.
#pragma once

#include "CoreMinimal.h"

#include <memory>

class RENDERER_API FRenderContext
{
public:
    virtual ~FRenderContext() = default;

    virtual bool MakeCurrent() = 0;
    // Shows the default framebuffer (a window's back buffer); nothing offscreen.
    virtual void Present() {}
    // Whether framebuffer 0 is a real drawable the renderer should end each frame on.
    virtual bool HasDefaultFramebuffer() const { return false; }
    // The drawable's size in pixels; (0, 0) offscreen.
    virtual void GetDrawableSize(int32& OutSizeX, int32& OutSizeY) const
    {
        OutSizeX = 0;
        OutSizeY = 0;
    }

    // An offscreen context, current on return; null, with the reason, when no EGL
    // device gives a 3.3 core context.
    static std::unique_ptr<FRenderContext> CreateOffscreen(FString& OutError);
};
