/*
 * Makes an OpenGL 3.3 core context through EGL with no window or surface, for drawing into
 * framebuffer objects only. CreateOffscreen opens Mesa's surfaceless display, binds desktop
 * OpenGL, picks a config if the driver needs one, then creates the context and makes it current.
 * The steps depend on each other in that order. A failing step puts its reason in OutError and
 * returns null.
 */
#include "RenderContext.h"

// epoxy first: it must see the GL headers before EGL's do.
#include <epoxy/gl.h>
#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <cstring>

namespace
{
    // Owns the EGL context but only borrows the display.
    class FOffscreenRenderContext final : public FRenderContext
    {
    public:
        FOffscreenRenderContext(EGLDisplay InDisplay, EGLContext InContext) : Display(InDisplay), Context(InContext) {}

        virtual ~FOffscreenRenderContext() override
        {
            // Unbound first, because EGL puts off destroying a context for as long as it is
            // current.
            eglMakeCurrent(Display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
            eglDestroyContext(Display, Context);
            // The display is shared by every context of the process; it stays initialised.
        }

        virtual bool MakeCurrent() override
        {
            return eglMakeCurrent(Display, EGL_NO_SURFACE, EGL_NO_SURFACE, Context) == EGL_TRUE;
        }

    private:
        EGLDisplay Display;
        EGLContext Context;
    };

    // Matches whole names in a space-separated list, since one extension's name can begin
    // another's. Looking for "EGL_KHR_image" in "EGL_KHR_image_base EGL_KHR_image" rejects the
    // first hit, which is followed by an underscore, and accepts the second. A null list counts as
    // empty.
    bool HasExtension(const char* List, const char* Name)
    {
        if (!List)
        {
            return false;
        }
        const size_t Length = std::strlen(Name);
        for (const char* At = std::strstr(List, Name); At; At = std::strstr(At + 1, Name))
        {
            if ((At == List || At[-1] == ' ') && (At[Length] == ' ' || At[Length] == '\0'))
            {
                return true;
            }
        }
        return false;
    }

    EGLDisplay OpenSurfacelessDisplay(FString& OutError)
    {
        // Asked without a display, EGL lists its client extensions; it returns null if it has no
        // such list, which ends in the error below.
        const char* ClientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
        if (!HasExtension(ClientExtensions, "EGL_MESA_platform_surfaceless"))
        {
            OutError = TEXT("EGL has no surfaceless platform (EGL_MESA_platform_surfaceless)");
            return EGL_NO_DISPLAY;
        }
        auto GetPlatformDisplay =
            reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
        if (!GetPlatformDisplay)
        {
            OutError = TEXT("EGL lacks eglGetPlatformDisplayEXT");
            return EGL_NO_DISPLAY;
        }
        EGLDisplay Display = GetPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        EGLint Major = 0;
        EGLint Minor = 0;
        // Initialising a display that is already initialised is allowed, so a second context can
        // come through here too.
        if (Display == EGL_NO_DISPLAY || !eglInitialize(Display, &Major, &Minor))
        {
            OutError = FString::Printf(TEXT("EGL surfaceless display did not initialise (error 0x%x)"), eglGetError());
            return EGL_NO_DISPLAY;
        }
        return Display;
    }
}

std::unique_ptr<FRenderContext> FRenderContext::CreateOffscreen(FString& OutError)
{
    EGLDisplay Display = OpenSurfacelessDisplay(OutError);
    if (Display == EGL_NO_DISPLAY)
    {
        return nullptr;
    }
    // EGL creates contexts for the API bound on this thread, so this has to come before
    // eglCreateContext.
    if (!eglBindAPI(EGL_OPENGL_API))
    {
        OutError = TEXT("EGL cannot bind desktop OpenGL");
        return nullptr;
    }
    // A null config is what EGL_KHR_no_config_context accepts as "no config"; a real one is looked
    // up only when that extension is absent.
    EGLConfig Config = nullptr;
    if (!HasExtension(eglQueryString(Display, EGL_EXTENSIONS), "EGL_KHR_no_config_context"))
    {
        const EGLint ConfigAttributes[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT, EGL_NONE};
        EGLint NumConfigs = 0;
        // The call can succeed and still match nothing, so the count is checked as well.
        if (!eglChooseConfig(Display, ConfigAttributes, &Config, 1, &NumConfigs) || NumConfigs < 1)
        {
            OutError = TEXT("EGL offers no OpenGL config");
            return nullptr;
        }
    }
    const EGLint ContextAttributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 3,
                                        EGL_CONTEXT_OPENGL_PROFILE_MASK, EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT, EGL_NONE};
    EGLContext Context = eglCreateContext(Display, Config, EGL_NO_CONTEXT, ContextAttributes);
    if (Context == EGL_NO_CONTEXT)
    {
        OutError = FString::Printf(TEXT("EGL gives no OpenGL 3.3 core context (error 0x%x)"), eglGetError());
        return nullptr;
    }
    auto Result = std::make_unique<FOffscreenRenderContext>(Display, Context);
    // On failure Result goes out of scope and destroys the context. On success the context is
    // already current when the caller gets it.
    if (!Result->MakeCurrent())
    {
        OutError = TEXT("the offscreen OpenGL context cannot be made current");
        return nullptr;
    }
    return Result;
}
