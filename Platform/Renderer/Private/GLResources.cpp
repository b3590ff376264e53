/*
 * Wraps the two kinds of GL object that take several steps to make: linked shader programs and
 * framebuffers with their attachments. Both builders drop the old objects before making new ones,
 * log a failure and return false with the object left empty. Their destructors delete GL names, so
 * the context must still be current then.
 */
#include "GLResources.h"

DEFINE_LOG_CATEGORY_STATIC(LogRenderer, Log, All);

namespace
{
    // Compiles one stage and returns its name, or 0 after logging the compiler's message. With
    // Defines, the version line is put in front, so Source must not bring its own; without
    // Defines, Source has to begin with one, since GLSL allows nothing but comments and blanks
    // before it.
    GLuint CompileStage(const char* Name, GLenum Stage, const char* Source, const char* Defines)
    {
        const GLuint Shader = glCreateShader(Stage);
        if (Defines)
        {
            const char* Parts[3] = {"#version 330 core\n", Defines, Source};
            glShaderSource(Shader, 3, Parts, nullptr);
        }
        else
        {
            glShaderSource(Shader, 1, &Source, nullptr);
        }
        glCompileShader(Shader);
        GLint bOk = GL_FALSE;
        glGetShaderiv(Shader, GL_COMPILE_STATUS, &bOk);
        if (!bOk)
        {
            // The buffer starts zeroed and one byte is held back, so the text is terminated even
            // if the driver writes nothing.
            char Log[2048] = {};
            glGetShaderInfoLog(Shader, sizeof(Log) - 1, nullptr, Log);
            UE_LOG(LogRenderer, Error, TEXT("Shader %s (%s) does not compile: %s"), *FString(Name),
                Stage == GL_VERTEX_SHADER ? TEXT("vertex") : TEXT("fragment"), *FString(Log));
            glDeleteShader(Shader);
            return 0;
        }
        return Shader;
    }
}

FGLProgram::~FGLProgram()
{
    if (Program)
    {
        glDeleteProgram(Program);
    }
}

bool FGLProgram::Build(const char* Name, const char* VertexSource, const char* FragmentSource)
{
    return Build(Name, VertexSource, FragmentSource, nullptr);
}

bool FGLProgram::Build(const char* Name, const char* VertexSource, const char* FragmentSource, const char* Defines)
{
    // The old program goes first, so a failed rebuild leaves Program at 0 and not at the previous
    // shader.
    if (Program)
    {
        glDeleteProgram(Program);
        Program = 0;
    }
    // Both stages are compiled before either result is tested, so one run logs the errors of both.
    const GLuint Vertex = CompileStage(Name, GL_VERTEX_SHADER, VertexSource, Defines);
    const GLuint Fragment = CompileStage(Name, GL_FRAGMENT_SHADER, FragmentSource, Defines);
    if (!Vertex || !Fragment)
    {
        // One of the two may be 0, which glDeleteShader silently ignores.
        glDeleteShader(Vertex);
        glDeleteShader(Fragment);
        return false;
    }
    const GLuint Linked = glCreateProgram();
    glAttachShader(Linked, Vertex);
    glAttachShader(Linked, Fragment);
    glLinkProgram(Linked);
    // Attached shaders are merely marked for deletion here; GL frees them together with the
    // program.
    glDeleteShader(Vertex);
    glDeleteShader(Fragment);
    GLint bOk = GL_FALSE;
    glGetProgramiv(Linked, GL_LINK_STATUS, &bOk);
    if (!bOk)
    {
        char Log[2048] = {};
        glGetProgramInfoLog(Linked, sizeof(Log) - 1, nullptr, Log);
        UE_LOG(LogRenderer, Error, TEXT("Shader %s does not link: %s"), *FString(Name), *FString(Log));
        glDeleteProgram(Linked);
        return false;
    }
    Program = Linked;
    return true;
}

FGLRenderTarget::~FGLRenderTarget()
{
    Release();
}

// Deletes whatever exists and zeroes the names and size, so a second call does nothing and the
// next Resize builds anew.
void FGLRenderTarget::Release()
{
    if (Framebuffer)
    {
        glDeleteFramebuffers(1, &Framebuffer);
    }
    if (ColorTexture)
    {
        glDeleteTextures(1, &ColorTexture);
    }
    if (DepthTexture)
    {
        glDeleteTextures(1, &DepthTexture);
    }
    Framebuffer = ColorTexture = DepthTexture = 0;
    SizeX = SizeY = 0;
}

// Makes the target match the request, returning early if size, colour format and depth flag
// already agree. Otherwise the attachments are recreated and their contents lost. InColorFormat 0
// means no colour attachment. A rebuild leaves the new framebuffer bound and the early return
// binds nothing, so call Bind before drawing.
bool FGLRenderTarget::Resize(int32 InSizeX, int32 InSizeY, GLenum InColorFormat, bool bInDepth, bool bLinearFilter)
{
    // Both sizes must be positive; a caller with a zero-sized window has to skip the call.
    check(InSizeX > 0 && InSizeY > 0);
    if (Framebuffer && InSizeX == SizeX && InSizeY == SizeY && InColorFormat == ColorFormat && bInDepth == bDepth)
    {
        return true;
    }
    Release();
    SizeX = InSizeX;
    SizeY = InSizeY;
    ColorFormat = InColorFormat;
    bDepth = bInDepth;

    glGenFramebuffers(1, &Framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, Framebuffer);
    const GLint Filter = bLinearFilter ? GL_LINEAR : GL_NEAREST;
    if (ColorFormat)
    {
        glGenTextures(1, &ColorTexture);
        glBindTexture(GL_TEXTURE_2D, ColorTexture);
        // No pixels are passed, so the type merely has to be a legal partner for the format.
        const bool bFloat = ColorFormat == GL_RGBA16F || ColorFormat == GL_R11F_G11F_B10F;
        glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(ColorFormat), SizeX, SizeY, 0, GL_RGBA,
            bFloat ? GL_HALF_FLOAT : GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, Filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, Filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, ColorTexture, 0);
    }
    else
    {
        // With no colour attachment, the draw and read buffers must be off, or the completeness
        // check below fails.
        glDrawBuffer(GL_NONE);
        glReadBuffer(GL_NONE);
    }
    if (bDepth)
    {
        glGenTextures(1, &DepthTexture);
        glBindTexture(GL_TEXTURE_2D, DepthTexture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, SizeX, SizeY, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
            nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_BORDER);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_BORDER);
        // Depth 1 is the far plane. A lookup outside the map therefore reads as farthest, and with
        // the comparison below a reference of 0.7 passes since 0.7 <= 1: outside a shadow map
        // nothing is in shadow.
        const float White[4] = {1.0f, 1.0f, 1.0f, 1.0f};
        glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, White);
        // Depth-only targets are shadow maps, sampled with a hardware comparison.
        if (!ColorFormat)
        {
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        }
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, DepthTexture, 0);
    }
    const GLenum Status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (Status != GL_FRAMEBUFFER_COMPLETE)
    {
        UE_LOG(LogRenderer, Error, TEXT("A %dx%d render target is incomplete (status 0x%x)"), SizeX, SizeY, Status);
        // Release also clears the size, so the same request is tried again next time instead of
        // being taken as done.
        Release();
        return false;
    }
    return true;
}

// Sets the viewport along with the framebuffer, since GL keeps the viewport of the previous
// target. On a released target this binds framebuffer 0 with an empty viewport.
void FGLRenderTarget::Bind() const
{
    glBindFramebuffer(GL_FRAMEBUFFER, Framebuffer);
    glViewport(0, 0, SizeX, SizeY);
}
