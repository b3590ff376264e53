// Small owners of OpenGL objects: a linked program and a framebuffer with its colour
// (and optional depth) texture. They need the renderer's context current when made,
// resized or destroyed. A program that fails to compile logs the driver's message and
// stays invalid (0); drawing with it is the caller's check.
#pragma once

#include "CoreMinimal.h"

#include <epoxy/gl.h>

class FGLProgram
{
public:
    FGLProgram() = default;
    ~FGLProgram();
    FGLProgram(const FGLProgram&) = delete;
    FGLProgram& operator=(const FGLProgram&) = delete;

    bool Build(const char* Name, const char* VertexSource, const char* FragmentSource);
    // For sources without a #version line: both stages get "#version 330 core" and then
    // Defines, so one source compiles into several permutations.
    bool Build(const char* Name, const char* VertexSource, const char* FragmentSource, const char* Defines);
    bool IsValid() const { return Program != 0; }
    GLuint Get() const { return Program; }
    GLint Uniform(const char* UniformName) const { return glGetUniformLocation(Program, UniformName); }

private:
    GLuint Program = 0;
};

class FGLRenderTarget
{
public:
    FGLRenderTarget() = default;
    ~FGLRenderTarget();
    FGLRenderTarget(const FGLRenderTarget&) = delete;
    FGLRenderTarget& operator=(const FGLRenderTarget&) = delete;

    // (Re)makes the target at a size; nothing happens when the size and format are the
    // same. ColorFormat 0 makes a depth-only target. False, with a log line, when the
    // driver reports the framebuffer incomplete.
    bool Resize(int32 InSizeX, int32 InSizeY, GLenum InColorFormat, bool bInDepth, bool bLinearFilter = true);
    void Bind() const;
    GLuint GetFramebuffer() const { return Framebuffer; }
    GLuint GetColorTexture() const { return ColorTexture; }
    GLuint GetDepthTexture() const { return DepthTexture; }
    int32 GetSizeX() const { return SizeX; }
    int32 GetSizeY() const { return SizeY; }

private:
    void Release();

    GLuint Framebuffer = 0;
    GLuint ColorTexture = 0;
    GLuint DepthTexture = 0;
    GLenum ColorFormat = 0;
    bool bDepth = false;
    int32 SizeX = 0;
    int32 SizeY = 0;
};
