// One offscreen render context for the whole test executable, made on first use.
// Tests that draw call RequireContext() first: without an EGL device they skip.
#pragma once

#include "RenderContext.h"

#include <gtest/gtest.h>

#include <memory>

inline FRenderContext* GetRenderTestContext()
{
    static FString Error;
    static std::unique_ptr<FRenderContext> Context = FRenderContext::CreateOffscreen(Error);
    if (Context)
    {
        Context->MakeCurrent();
    }
    return Context.get();
}

#define REQUIRE_RENDER_CONTEXT()                                                                                      \
    if (!GetRenderTestContext())                                                                                      \
    {                                                                                                                 \
        GTEST_SKIP() << "no EGL device for an offscreen OpenGL 3.3 context";                                         \
    }
