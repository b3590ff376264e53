/*
 * Draws a world into a given target with forward shading: a shadow map for one directional light,
 * a small blurred bloom image, a depth prepass, then the shaded main pass. RenderScene gathers
 * primitives and lights first, and the passes share those lists, one uniform block and the GL
 * caches. Order matters: the shadow pass sets the light matrix that FillFrameUniforms uploads, and
 * FillFrameUniforms sets the light counts that choose the lit shader. Mesh buffers are cached per
 * asset and skinned vertices per component, and entries whose object is gone are pruned every 256
 * frames. All of it needs the GL context current.
 */
#include "SceneRenderer.h"

#include "Components/DirectionalLightComponent.h"
#include "Components/ExponentialHeightFogComponent.h"
#include "Components/PointLightComponent.h"
#include "Components/PostProcessComponent.h"
#include "Components/SkinnedMeshComponent.h"
#include "Components/SkyLightComponent.h"
#include "Components/StaticMeshComponent.h"
#include "Engine/SkeletalMesh.h"
#include "Engine/StaticMesh.h"
#include "Engine/World.h"
#include "EngineUtils.h"
#include "GameRenderer.h"
#include "Materials/Material.h"
#include "Materials/MaterialInterface.h"

#include <cmath>
#include <cstdio>
#include <cstring>

DEFINE_LOG_CATEGORY_STATIC(LogSceneRenderer, Log, All);

namespace
{
    // Position (3), normal (3) and texture coordinate (2), so 32 bytes per vertex. The attribute
    // offsets in MakeVertexArray and both vertex writers follow this layout.
    constexpr int32 FloatsPerVertex = 8;
    // Clip distances in world units. Moving the near plane closer costs depth precision far away.
    constexpr float NearPlane = 2.0f;
    constexpr float FarPlane = 50000.0f;
    // Luminance a sky light of intensity 1 adds as ambient: a clear night sky's.
    constexpr float SkyLightLuminance = 0.6f;
    // The engine's fog density and falloff are per thousand uu.
    constexpr float FogUnitScale = 0.001f;
    // Half the side of the square the moon's shadow map covers around the viewer.
    constexpr float ShadowHalfExtent = 900.0f;
    // A 1280x720 frame gets a 320x180 bloom image, a sixteenth of the pixels.
    constexpr int32 BloomDivisor = 4;

    // The block every mesh shader shares; FFrameUniforms mirrors it.
    static_assert(FSceneRenderer::MaxPointLights == 8, "the block's light arrays hold 8");
// Only mat4 and vec4 members, so std140 adds no padding and the block is 544 bytes. Spare w lanes
// carry data: uMoonDirection.w tells whether the shadow map is usable, uPointPositionRadius.w is 1
// / radius^2 and uPointColor.w the falloff exponent. uFog holds density at the eye, height
// falloff, start distance and greatest opacity; uPost holds exposure, bloom intensity, vignette
// and bloom threshold. A change here needs the same change in FFrameUniforms and
// FillFrameUniforms.
#define VIMBEL_FRAME_BLOCK                                                                                       \
    "layout(std140) uniform Frame\n"                                                                            \
    "{\n"                                                                                                       \
    "    mat4 uViewProjection;\n"                                                                               \
    "    mat4 uLightViewProjection;\n"                                                                          \
    "    vec4 uAmbient;\n"                                                                                      \
    "    vec4 uAmbientLower;\n"                                                                                 \
    "    vec4 uMoonDirection;\n"                                                                                \
    "    vec4 uMoonIlluminance;\n"                                                                              \
    "    vec4 uPointPositionRadius[8];\n"                                                                       \
    "    vec4 uPointColor[8];\n"                                                                                \
    "    vec4 uViewOrigin;\n"                                                                                   \
    "    vec4 uFog;\n"                                                                                          \
    "    vec4 uFogColor;\n"                                                                                     \
    "    vec4 uPost;\n"                                                                                         \
    "    vec4 uSaturation;\n"                                                                                   \
    "    vec4 uInvViewSize;\n"                                                                                  \
    "};\n"

    // Serves all surface modes. It has no #version line because Build puts that and the defines in
    // front. The normal leaves here with whatever length the matrix gives it, and the lit fragment
    // code normalises it. LocalPosition is there for the night sky, which is painted in the mesh's
    // own coordinates.
    const char* const MeshVertexShader = VIMBEL_FRAME_BLOCK R"(
layout(location = 0) in vec3 InPosition;
layout(location = 1) in vec3 InNormal;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
out vec3 WorldPosition;
out vec3 WorldNormal;
out vec3 LocalPosition;
out vec4 ShadowPosition;
// The depth prepass computes the same position: equal depths must pass LEQUAL.
invariant gl_Position;
void main()
{
    vec4 World = uModel * vec4(InPosition, 1.0);
    WorldPosition = World.xyz;
    WorldNormal = uNormalMatrix * InNormal;
    LocalPosition = InPosition;
    ShadowPosition = uLightViewProjection * World;
    gl_Position = uViewProjection * World;
}
)";

    // MODE: 0 unlit, 1 lit, 2 night sky. BRIGHT: the bloom source instead of the display colour.
    const char* const MeshFragmentShader = VIMBEL_FRAME_BLOCK R"(
in vec3 WorldPosition;
in vec3 WorldNormal;
in vec3 LocalPosition;
in vec4 ShadowPosition;
out vec4 OutColor;
uniform vec3 uBaseColor;
uniform vec3 uEmissive;
uniform vec3 uSkyHorizon;
uniform vec3 uSkyMoon;
uniform vec3 uSkyBokeh;
uniform sampler2DShadow uShadowMap;
uniform sampler2D uBloom;

#if MODE == 2
float Disc(vec2 P, vec2 Center, float Radius, float Softness)
{
    return 1.0 - smoothstep(Radius - Softness, Radius + Softness, length(P - Center));
}

vec3 Shade()
{
    // Painted on the face in its own 0..1 frame: x across, y down from the top.
    vec2 P = vec2(LocalPosition.x + 50.0, 50.0 - LocalPosition.z) / 100.0;
    vec3 Sky = mix(uEmissive, uSkyHorizon, smoothstep(0.35, 1.0, P.y));
    float Stars = 0.0;
    vec2 Cell = floor(P * vec2(70.0, 75.0));
    float Hash = fract(sin(dot(Cell, vec2(12.9898, 78.233))) * 43758.5453);
    if (Hash > 0.985 && P.y < 0.6)
    {
        vec2 Local = fract(P * vec2(70.0, 75.0)) - 0.5;
        Stars = (1.0 - smoothstep(0.05, 0.25, length(Local))) * (Hash - 0.985) * 60.0;
    }
    Sky += vec3(0.8, 0.85, 1.0) * Stars;
    Sky = mix(Sky, uSkyMoon, Disc(P, vec2(0.4, 0.34), 0.072, 0.006));
    Sky += uSkyMoon * 0.08 * Disc(P, vec2(0.4, 0.34), 0.16, 0.1);
    Sky = mix(Sky, uSkyBokeh, 0.85 * Disc(P, vec2(0.625, 0.66), 0.022, 0.012));
    Sky = mix(Sky, uSkyBokeh * 0.8, 0.85 * Disc(P, vec2(0.545, 0.69), 0.018, 0.01));
    Sky = mix(Sky, uSkyBokeh * 0.9, 0.85 * Disc(P, vec2(0.466, 0.64), 0.016, 0.01));
    Sky = mix(Sky, uSkyBokeh * 0.7, 0.85 * Disc(P, vec2(0.364, 0.70), 0.02, 0.012));
    return Sky;
}
#elif MODE == 0
vec3 Shade()
{
    return uEmissive;
}
#else
vec3 Shade()
{
    vec3 N = normalize(WorldNormal);
    vec3 Light = mix(uAmbientLower.rgb, uAmbient.rgb, N.z * 0.5 + 0.5);
    float MoonDot = max(dot(N, -uMoonDirection.xyz), 0.0);
    if (MoonDot > 0.0)
    {
        float Visible = 1.0;
        if (uMoonDirection.w > 0.0)
        {
            vec3 S = ShadowPosition.xyz / ShadowPosition.w * 0.5 + 0.5;
            S.z -= 0.0015;
            Visible = texture(uShadowMap, S);
        }
        Light += uMoonIlluminance.rgb * (MoonDot * Visible / 3.14159);
    }
    // Inverse-squared lights first, then those with an exponent falloff; the colours
    // come divided by pi and the radii as 1 / radius^2. The counts are compiled in: with
    // fixed indices the light data loads once for all pixels instead of once per pixel.
    for (int i = 0; i < NUM_INVERSE_SQUARED; ++i)
    {
        vec3 ToLight = uPointPositionRadius[i].xyz - WorldPosition;
        float DistanceSquared = dot(ToLight, ToLight);
        float Ratio2 = DistanceSquared * uPointPositionRadius[i].w;
        float Window = clamp(1.0 - Ratio2 * Ratio2, 0.0, 1.0);
        // Half a metre of softening stands in for the bulb's size: no hot spot on a near ceiling.
        float Falloff = Window * Window / (DistanceSquared * 0.0001 + 0.25);
        Light += uPointColor[i].rgb * (Falloff * max(dot(N, ToLight), 0.0) * inversesqrt(DistanceSquared + 1e-6));
    }
    for (int i = NUM_INVERSE_SQUARED; i < NUM_POINT_LIGHTS; ++i)
    {
        vec3 ToLight = uPointPositionRadius[i].xyz - WorldPosition;
        float DistanceSquared = dot(ToLight, ToLight);
        float Ratio = clamp(sqrt(DistanceSquared * uPointPositionRadius[i].w), 0.0, 1.0);
        float Falloff = pow(1.0 - Ratio, uPointColor[i].w);
        Light += uPointColor[i].rgb * (Falloff * max(dot(N, ToLight), 0.0) * inversesqrt(DistanceSquared + 1e-6));
    }
    return uBaseColor * Light + uEmissive;
}
#endif

void main()
{
    vec3 Color = Shade();
    if (uFog.x > 0.0)
    {
        vec3 Ray = WorldPosition - uViewOrigin.xyz;
        float Length = max(length(Ray) - uFog.z, 0.0);
        float Height = uFog.y * Ray.z;
        float Falloff = abs(Height) > 0.0001 ? (1.0 - exp(-Height)) / Height : 1.0;
        float Opacity = min(1.0 - exp(-uFog.x * Falloff * Length), uFog.w);
        Color = mix(Color, uFogColor.rgb, Opacity);
    }
    vec3 C = Color * uPost.x;
#if BRIGHT
    float Luma = max(max(C.r, C.g), C.b);
    OutColor = vec4(C * (max(Luma - uPost.w, 0.0) / max(Luma, 0.0001)), 1.0);
#else
    vec2 UV = gl_FragCoord.xy * uInvViewSize.xy;
    C += texture(uBloom, UV).rgb * uPost.y;
    float Luma = dot(C, vec3(0.2126, 0.7152, 0.0722));
    C = max(mix(vec3(Luma), C, uSaturation.rgb * uSaturation.a), 0.0);
    vec2 D = UV - 0.5;
    C *= 1.0 - uPost.z * smoothstep(0.1, 0.55, dot(D, D) * 1.6);
    C = clamp((C * (2.51 * C + 0.03)) / (C * (2.43 * C + 0.59) + 0.14), 0.0, 1.0);
    OutColor = vec4(C, 1.0);
#endif
}
)";

    // Multiplies in the same order as the mesh shader, model first and then view-projection, so
    // that both give identical depths. The matrix is a plain uniform rather than part of the
    // block, which lets one program draw from the camera and from the moon.
    const char* const DepthVertexShader = R"(
layout(location = 0) in vec3 InPosition;
uniform mat4 uViewProjection;
uniform mat4 uModel;
invariant gl_Position;
void main()
{
    vec4 World = uModel * vec4(InPosition, 1.0);
    gl_Position = uViewProjection * World;
}
)";

    // Empty on purpose: depth is written without any help from the fragment stage.
    const char* const DepthFragmentShader = R"(
void main() {}
)";

    // Makes one triangle from the vertex number alone. Numbers 0, 1 and 2 give UV (0,0), (2,0) and
    // (0,2), so the corners are (-1,-1), (3,-1) and (-1,3) and the visible square lies inside the
    // triangle.
    const char* const FullscreenVertexShader = R"(#version 330 core
out vec2 UV;
void main()
{
    vec2 P = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2);
    UV = P;
    gl_Position = vec4(P * 2.0 - 1.0, 0.0, 1.0);
}
)";

    // One direction of a separable blur; uStep chooses the axis and the reach. The offsets fall
    // between texels, so linear filtering blends two texels per fetch and five fetches cover nine
    // texels. The source therefore has to be filtered linearly. The weights add up to 0.227 + 2 *
    // 0.316 + 2 * 0.070 = 0.999, which keeps the brightness.
    const char* const BlurFragmentShader = R"(#version 330 core
in vec2 UV;
out vec4 OutColor;
uniform sampler2D uSource;
uniform vec2 uStep;
void main()
{
    vec3 C = texture(uSource, UV).rgb * 0.227;
    C += (texture(uSource, UV + uStep * 1.385).rgb + texture(uSource, UV - uStep * 1.385).rgb) * 0.316;
    C += (texture(uSource, UV + uStep * 3.231).rgb + texture(uSource, UV - uStep * 3.231).rgb) * 0.070;
    OutColor = vec4(C, 1.0);
}
)";

    // Drops the colour's alpha; the fourth lane is free for a value of the caller's.
    void Store(float* Out, const FLinearColor& Color, float W = 0.0f)
    {
        Out[0] = Color.R;
        Out[1] = Color.G;
        Out[2] = Color.B;
        Out[3] = W;
    }

    void Store(float* Out, const FVector& V, float W = 0.0f)
    {
        Out[0] = static_cast<float>(V.X);
        Out[1] = static_cast<float>(V.Y);
        Out[2] = static_cast<float>(V.Z);
        Out[3] = W;
    }

    // Component-space reference pose of every bone.
    void ComputeBindPose(const FReferenceSkeleton& Skeleton, TArray<FTransform>& OutInverse)
    {
        const TArray<FTransform>& Local = Skeleton.GetRefBonePose();
        TArray<FTransform> Component;
        Component.SetNum(Local.Num());
        OutInverse.SetNum(Local.Num());
        for (int32 Bone = 0; Bone < Local.Num(); ++Bone)
        {
            const int32 Parent = Skeleton.GetParentIndex(Bone);
            // Builds on the parent's finished transform, so parents have to come before their
            // children. A bone whose parent index is negative, or not lower than its own, is
            // treated as a root.
            Component[Bone] = Parent >= 0 && Parent < Bone ? Local[Bone] * Component[Parent] : Local[Bone];
            // Takes a vertex from the reference pose into the bone's own space, ready for the
            // current pose to be applied.
            OutInverse[Bone] = Component[Bone].Inverse();
        }
    }

    // Null Vertices only reserves the storage, which is how the skinned buffers start. The vertex
    // array is still bound on return, and FindStaticBuffers relies on that to attach its index
    // buffer.
    GLuint MakeVertexArray(GLuint& OutVertexBuffer, const float* Vertices, int32 NumFloats, bool bDynamic)
    {
        GLuint VertexArray = 0;
        glGenVertexArrays(1, &VertexArray);
        glBindVertexArray(VertexArray);
        glGenBuffers(1, &OutVertexBuffer);
        glBindBuffer(GL_ARRAY_BUFFER, OutVertexBuffer);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(NumFloats * sizeof(float)), Vertices,
            bDynamic ? GL_STREAM_DRAW : GL_STATIC_DRAW);
        // In bytes the stride is 32, with the normal at 12 and the texture coordinate at 24.
        const GLsizei Stride = FloatsPerVertex * sizeof(float);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, Stride, nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, Stride, reinterpret_cast<void*>(3 * sizeof(float)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, Stride, reinterpret_cast<void*>(6 * sizeof(float)));
        return VertexArray;
    }

    // A permutation that does not use a colour reports location -1, and GL ignores a write to
    // that.
    void SetColor(GLint Location, const FLinearColor& Color)
    {
        glUniform3f(Location, Color.R, Color.G, Color.B);
    }

    FLinearColor Scaled(const FLinearColor& Color, float Scale)
    {
        return FLinearColor(Color.R * Scale, Color.G * Scale, Color.B * Scale, 1.0f);
    }

    // A point light's intensity in candelas.
    float PointLightCandelas(const UPointLightComponent& Light)
    {
        // A lumen value is spread over the full sphere of 4 pi steradians, so 1257 lm is about 100
        // cd. An EV of 3 is 0.125 * 8 = 1 cd. Other units pass through unchanged.
        switch (Light.IntensityUnits)
        {
        case ELightUnits::Lumens:
            return Light.Intensity / (4.0f * 3.14159265f);
        case ELightUnits::EV:
            return 0.125f * std::exp2(Light.Intensity);
        default:
            return Light.Intensity;
        }
    }
}

// Reserves room for the per-frame lists once. Reset keeps that memory, so frames within these
// sizes do not allocate for them.
FSceneRenderer::FSceneRenderer()
{
    Primitives.Reserve(1024);
    PointLights.Reserve(64);
    PostProcessComponents.Reserve(16);
    PostProcessScratch.Reserve(16);
    ComponentScratch.Reserve(128);
}

// Runs with the context current, as the owning renderer arranges. Skinned assets own only an index
// buffer; their vertex arrays and vertex buffers belong to the per-component scratch entries.
FSceneRenderer::~FSceneRenderer()
{
    for (FMeshBuffers& Buffers : StaticBuffers)
    {
        glDeleteVertexArrays(1, &Buffers.VertexArray);
        glDeleteBuffers(1, &Buffers.VertexBuffer);
        glDeleteBuffers(1, &Buffers.IndexBuffer);
    }
    for (FMeshBuffers& Buffers : SkinnedBuffers)
    {
        glDeleteBuffers(1, &Buffers.IndexBuffer);
    }
    for (FSkinnedScratch& Scratch : SkinnedScratch)
    {
        glDeleteVertexArrays(1, &Scratch.VertexArray);
        glDeleteBuffers(1, &Scratch.VertexBuffer);
    }
    if (EmptyVertexArray)
    {
        glDeleteVertexArrays(1, &EmptyVertexArray);
    }
    if (FrameUniformBuffer)
    {
        glDeleteBuffers(1, &FrameUniformBuffer);
    }
}

// Compiles one permutation of the mesh shader and looks up its uniforms. NumPointLights is the
// total, so the second number in the logged name is the remainder: 2 and 3 on a bright lit shader
// read "MeshLitBright (2+1 lights)".
bool FSceneRenderer::BuildMeshProgram(FMeshProgram& Mesh, int32 Mode, bool bBright, int32 NumInverseSquared,
                                      int32 NumPointLights)
{
    static const char* const ModeNames[SM_Count] = {"Unlit", "Lit", "NightSky"};
    char Defines[160];
    std::snprintf(Defines, sizeof(Defines),
        "#define MODE %d\n#define BRIGHT %d\n#define NUM_INVERSE_SQUARED %d\n#define NUM_POINT_LIGHTS %d\n", Mode,
        bBright ? 1 : 0, NumInverseSquared, NumPointLights);
    char Name[64];
    std::snprintf(Name, sizeof(Name), "Mesh%s%s (%d+%d lights)", ModeNames[Mode], bBright ? "Bright" : "",
        NumInverseSquared, NumPointLights - NumInverseSquared);
    // Set before the build, so a permutation that fails is not compiled again for every draw.
    Mesh.bTried = true;
    if (!Mesh.Program.Build(Name, MeshVertexShader, MeshFragmentShader, Defines))
    {
        return false;
    }
    const GLuint Program = Mesh.Program.Get();
    const GLuint Block = glGetUniformBlockIndex(Program, "Frame");
    if (Block != GL_INVALID_INDEX)
    {
        // Binding point 0 is where RenderScene attaches the frame's uniform buffer.
        glUniformBlockBinding(Program, Block, 0);
    }
    // glUniform calls act on the program in use, so it is bound for the two sampler settings. Left
    // alone, both samplers would read unit 0, and GL refuses to draw when a shadow sampler and a
    // plain one share a unit.
    glUseProgram(Program);
    glUniform1i(Mesh.Program.Uniform("uShadowMap"), 0);
    glUniform1i(Mesh.Program.Uniform("uBloom"), 1);
    Mesh.Model = Mesh.Program.Uniform("uModel");
    Mesh.NormalMatrix = Mesh.Program.Uniform("uNormalMatrix");
    Mesh.BaseColor = Mesh.Program.Uniform("uBaseColor");
    Mesh.Emissive = Mesh.Program.Uniform("uEmissive");
    Mesh.SkyHorizon = Mesh.Program.Uniform("uSkyHorizon");
    Mesh.SkyMoon = Mesh.Program.Uniform("uSkyMoon");
    Mesh.SkyBokeh = Mesh.Program.Uniform("uSkyBokeh");
    glUseProgram(0);
    return true;
}

// Reads the light counts that FillFrameUniforms stored, so within a frame it may run only after
// that. Unlit and night sky surfaces do not depend on lights and have one program per output kind.
const FSceneRenderer::FMeshProgram& FSceneRenderer::FindMeshProgram(ESurfaceMode Mode, bool bBright)
{
    if (Mode != SM_Lit)
    {
        return MeshPrograms[bBright ? 1 : 0][Mode];
    }
    // Indexed by output kind, number of inverse-squared lights and total number of point lights.
    FMeshProgram& Lit = LitPrograms[bBright ? 1 : 0][NumInverseSquaredLights][NumPointLightsInFrame];
    if (!Lit.bTried)
    {
        // Made on first need: a scene keeps its lights, so this happens once or twice.
        BuildMeshProgram(Lit, SM_Lit, bBright, NumInverseSquaredLights, NumPointLightsInFrame);
    }
    return Lit;
}

// Uses &= rather than stopping at the first failure, so one run tries all the shaders and logs
// each one that is broken.
bool FSceneRenderer::Initialize()
{
    bool bOk = true;
    for (int32 Bright = 0; Bright < 2; ++Bright)
    {
        bOk &= BuildMeshProgram(MeshPrograms[Bright][SM_Unlit], SM_Unlit, Bright != 0, 0, 0);
        bOk &= BuildMeshProgram(MeshPrograms[Bright][SM_NightSky], SM_NightSky, Bright != 0, 0, 0);
        // The lit shader without lights, so a broken source shows here rather than in play.
        bOk &= BuildMeshProgram(LitPrograms[Bright][0][0], SM_Lit, Bright != 0, 0, 0);
    }
    // The depth sources have no #version line, so they take the overload with defines, here empty.
    // The blur sources bring their own line and use the other overload.
    bOk &= DepthProgram.Build("Depth", DepthVertexShader, DepthFragmentShader, "");
    DepthViewProjection = DepthProgram.Uniform("uViewProjection");
    DepthModel = DepthProgram.Uniform("uModel");
    bOk &= BlurProgram.Build("Blur", FullscreenVertexShader, BlurFragmentShader);
    glUseProgram(0);
    // A core profile draws nothing without a bound vertex array, even when the shader reads no
    // attributes, as in the blur.
    glGenVertexArrays(1, &EmptyVertexArray);
    glGenBuffers(1, &FrameUniformBuffer);
    glBindBuffer(GL_UNIFORM_BUFFER, FrameUniformBuffer);
    // Only sized here; FillFrameUniforms writes the contents each frame.
    glBufferData(GL_UNIFORM_BUFFER, sizeof(FFrameUniforms), nullptr, GL_DYNAMIC_DRAW);
    glBindBuffer(GL_UNIFORM_BUFFER, 0);
    // Colour format 0 asks for depth alone.
    bOk &= ShadowMap.Resize(ShadowMapSize, ShadowMapSize, 0, true);
    return bOk;
}

// Sorts the visible actors' components into the frame's light lists. The first directional light
// and the first fog found win, sky lights add up, and point lights are taken in actor order until
// MaxPointLights is reached, however near a later one may be.
void FSceneRenderer::GatherLights(const UWorld& World)
{
    Moon = nullptr;
    Fog = nullptr;
    Ambient = FLinearColor(0.0f, 0.0f, 0.0f, 1.0f);
    AmbientLower = Ambient;
    PointLights.Reset();
    PostProcessComponents.Reset();
    for (TActorIterator<AActor> It(&World); It; ++It)
    {
        AActor* Actor = *It;
        if (Actor->IsHidden())
        {
            continue;
        }
        Actor->GetComponents(ComponentScratch);
        for (UActorComponent* Component : ComponentScratch)
        {
            if (const UPostProcessComponent* PostProcess = Cast<UPostProcessComponent>(Component))
            {
                PostProcessComponents.Add(PostProcess);
                continue;
            }
            const USceneComponent* Scene = Cast<USceneComponent>(Component);
            if (!Scene || !Scene->IsVisible() || !Component->IsRegistered())
            {
                continue;
            }
            if (const UExponentialHeightFogComponent* FogComponent = Cast<UExponentialHeightFogComponent>(Component))
            {
                Fog = Fog ? Fog : FogComponent;
            }
            else if (const ULightComponentBase* LightBase = Cast<ULightComponentBase>(Component))
            {
                // Lights that add nothing are dropped before they can take up one of the point
                // light slots or the single directional one.
                if (!LightBase->bAffectsWorld || LightBase->Intensity <= 0.0f)
                {
                    continue;
                }
                if (const UDirectionalLightComponent* Directional = Cast<UDirectionalLightComponent>(Component))
                {
                    Moon = Moon ? Moon : Directional;
                }
                else if (const UPointLightComponent* Point = Cast<UPointLightComponent>(Component))
                {
                    if (PointLights.Num() < MaxPointLights)
                    {
                        PointLights.Add(Point);
                    }
                }
                else if (const USkyLightComponent* Sky = Cast<USkyLightComponent>(Component))
                {
                    // A white sky light of intensity 2 adds 2 * 0.6 = 1.2 to each channel.
                    const FLinearColor Color = Scaled(Sky->GetLightColor(), Sky->Intensity * SkyLightLuminance);
                    Ambient = FLinearColor(Ambient.R + Color.R, Ambient.G + Color.G, Ambient.B + Color.B, 1.0f);
                    // This is the light on surfaces facing down; the shader blends from it to
                    // Ambient by the normal's Z, half and half for a vertical wall. With the black
                    // flag set, 15 percent of the sky's own light is still used from below.
                    const FLinearColor Lower = Sky->bLowerHemisphereIsBlack
                        ? Scaled(Color, 0.15f)
                        : Scaled(Sky->LowerHemisphereColor, Sky->Intensity * SkyLightLuminance);
                    AmbientLower =
                        FLinearColor(AmbientLower.R + Lower.R, AmbientLower.G + Lower.G, AmbientLower.B + Lower.B, 1.0f);
                }
            }
        }
    }
}

// Target must already have its size, since the aspect ratio divides by its height. The component
// pointers gathered here are meant for this frame only.
void FSceneRenderer::RenderScene(const UWorld* World, const FMinimalViewInfo& View, const FGLRenderTarget& Target,
                                 FRenderStats& Stats)
{
    // Also marks which skinned meshes are already posed this frame, so it has to change before any
    // pass draws.
    ++FrameNumber;
    const int32 SizeX = Target.GetSizeX();
    const int32 SizeY = Target.GetSizeY();
    // At least one texel each way, even for a target under 4 pixels. BloomA gets depth because the
    // scene is drawn into it; BloomB only holds the blur's halfway result.
    BloomA.Resize(FMath::Max(1, SizeX / BloomDivisor), FMath::Max(1, SizeY / BloomDivisor), GL_RGBA16F, true);
    BloomB.Resize(BloomA.GetSizeX(), BloomA.GetSizeY(), GL_RGBA16F, false);

    // Emptied before the world check, so a frame without a world keeps no pointers from the one
    // before.
    Primitives.Reset();
    PointLights.Reset();
    PostProcessComponents.Reset();
    Moon = nullptr;
    Fog = nullptr;
    if (World)
    {
        for (const UPrimitiveComponent* Primitive : World->GetRegisteredPrimitives())
        {
            if (Primitive && Primitive->ShouldRender() && Primitive->bRenderInMainPass)
            {
                Primitives.Add(Primitive);
            }
        }
        GatherLights(*World);
    }

    FPostProcessSettings Settings;
    FScenePostProcess::BlendComponents(PostProcessComponents, PostProcessScratch, Settings);
    // The view's own settings are blended after the world's components, so at full weight they
    // override them.
    FScenePostProcess::BlendSettings(View.PostProcessSettings, View.PostProcessBlendWeight, Settings);
    Resolved = FScenePostProcess::Resolve(Settings);

    const FQuat ViewQuat = View.Rotation.Quaternion();
    ViewOrigin = View.Location;
    const FMat4 ViewMatrix =
        FMat4::View(View.Location, ViewQuat.GetForwardVector(), ViewQuat.GetRightVector(), ViewQuat.GetUpVector());
    const float Aspect = static_cast<float>(SizeX) / static_cast<float>(SizeY);
    // The view matrix stands on the right because it applies to a point first.
    ViewProjection = FMat4::Perspective(View.FOV, Aspect, NearPlane, FarPlane) * ViewMatrix;

    // Sets all the state the passes count on instead of trusting what earlier drawing left behind.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // BindSurface skips glUseProgram when this matches, so it must be cleared wherever another
    // program may have been bound.
    CurrentProgram = nullptr;

    // Without a world the target becomes plain black, and the canvas can still be drawn over it.
    if (!World)
    {
        Target.Bind();
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        return;
    }

    // Stays false unless RenderShadowMap finishes; the shader then counts the moon as unshadowed
    // and does not sample the map.
    bShadowsValid = false;
    if (Moon && Moon->CastShadows && Moon->CastDynamicShadows)
    {
        RenderShadowMap(View, Stats);
    }
    // After the shadow pass, which sets the light matrix and the valid flag, and before the bloom
    // pass, which already needs the uniforms and the light counts.
    FillFrameUniforms(SizeX, SizeY);
    glBindBufferBase(GL_UNIFORM_BUFFER, 0, FrameUniformBuffer);
    glActiveTexture(GL_TEXTURE0);
    // Stays on unit 0 for both the bloom and the main pass; the blur works on unit 2 so as not to
    // disturb it.
    glBindTexture(GL_TEXTURE_2D, ShadowMap.GetDepthTexture());

    RenderBloom(Stats);

    // RenderBloom ends with its own framebuffer bound and, when it blurs, with depth test and
    // culling off, so target and state are set again.
    Target.Bind();
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    // Depth first, so the main pass shades each pixel once: the software driver pays
    // for every shaded fragment.
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glUseProgram(DepthProgram.Get());
    glUniformMatrix4fv(DepthViewProjection, 1, GL_FALSE, ViewProjection.M);
    DrawPrimitives(EPass::Depth, Stats);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    // The nearest surface now has exactly the stored depth. GL_LESS would reject it, while LEQUAL
    // lets it through and drops what lies behind. Depth is complete, so writing it is turned off.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);

    // The display target takes linear values and stores them sRGB-encoded.
    glEnable(GL_FRAMEBUFFER_SRGB);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, BloomA.GetColorTexture());
    glActiveTexture(GL_TEXTURE0);
    CurrentProgram = nullptr;
    DrawPrimitives(EPass::Main, Stats);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
    glUseProgram(0);
    // The bloom target is drawn into next frame: no unit may keep it bound.
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, 0);
    glActiveTexture(GL_TEXTURE0);

    // Runs on frames 256, 512 and so on, roughly every four seconds at 60 frames per second.
    if ((FrameNumber & 255) == 0)
    {
        PruneCaches();
    }
}

// Fills the CPU copy of the block and uploads it in one call. On the way it sets
// NumInverseSquaredLights and NumPointLightsInFrame, which decide the lit permutation for the
// frame.
void FSceneRenderer::FillFrameUniforms(int32 SizeX, int32 SizeY)
{
    FFrameUniforms& U = FrameUniforms;
    std::memcpy(U.ViewProjection, ViewProjection.M, sizeof(U.ViewProjection));
    std::memcpy(U.LightViewProjection, LightViewProjection.M, sizeof(U.LightViewProjection));
    Store(U.Ambient, Ambient);
    Store(U.AmbientLower, AmbientLower);
    if (Moon)
    {
        Store(U.MoonDirection, Moon->GetDirection().GetSafeNormal(), bShadowsValid ? 1.0f : 0.0f);
        Store(U.MoonIlluminance, Scaled(Moon->GetLightColor(), Moon->Intensity));
    }
    else
    {
        // Black illuminance makes the moon term add nothing, and the zero in w keeps the shadow
        // map out of it.
        Store(U.MoonDirection, FVector(0.0, 0.0, -1.0));
        Store(U.MoonIlluminance, FLinearColor(0.0f, 0.0f, 0.0f, 1.0f));
    }
    std::memset(U.PointPositionRadius, 0, sizeof(U.PointPositionRadius));
    std::memset(U.PointColor, 0, sizeof(U.PointColor));
    int32 NumInverseSquared = 0;
    // Two rounds over the same list put inverse-squared lights in front, because the shader has
    // one loop for each kind. Lights A (inverse-squared), B (exponent) and C (inverse-squared) go
    // to slots A, C, B; the counts become 2 and 3, so the first loop covers slots 0 and 1 and the
    // second covers slot 2.
    for (int32 Pass = 0; Pass < 2; ++Pass)
    {
        int32 Slot = Pass == 0 ? 0 : NumInverseSquared;
        for (const UPointLightComponent* Light : PointLights)
        {
            if (Light->bUseInverseSquaredFalloff != (Pass == 0))
            {
                continue;
            }
            // A radius of at least 1 keeps the reciprocal finite.
            const float Radius = FMath::Max(Light->AttenuationRadius, 1.0f);
            Store(U.PointPositionRadius[Slot], Light->GetComponentLocation(), 1.0f / (Radius * Radius));
            // The division by pi is done once here rather than per pixel. The exponent stays above
            // zero because GLSL leaves pow(0, 0) undefined, and the base is 0 at the light's edge.
            Store(U.PointColor[Slot], Scaled(Light->GetLightColor(), PointLightCandelas(*Light) / 3.14159265f),
                FMath::Max(Light->LightFalloffExponent, 0.01f));
            ++Slot;
        }
        // The second round must not change the count, as its Slot has run on past the
        // inverse-squared lights.
        NumInverseSquared = Pass == 0 ? Slot : NumInverseSquared;
    }
    Store(U.ViewOrigin, ViewOrigin);
    NumInverseSquaredLights = NumInverseSquared;
    NumPointLightsInFrame = PointLights.Num();
    if (Fog && Fog->FogDensity > 0.0f)
    {
        // Worked through: density 0.02 and falloff 0.2 become 0.00002 and 0.0002 per unit, and an
        // eye 1000 above the fog height has 0.00002 * exp(-0.2), about 0.0000164. The small floor
        // keeps the falloff positive.
        const float Falloff = FMath::Max(Fog->FogHeightFalloff * FogUnitScale, 1e-7f);
        // The density along a ray is the density at the eye times a height term per pixel.
        const float EyeDensity = Fog->FogDensity * FogUnitScale *
            std::exp(-Falloff * static_cast<float>(ViewOrigin.Z - Fog->GetFogHeight()));
        U.Fog[0] = EyeDensity;
        U.Fog[1] = Falloff;
        U.Fog[2] = Fog->StartDistance;
        U.Fog[3] = Fog->FogMaxOpacity;
        Store(U.FogColor, Fog->FogInscatteringLuminance);
    }
    else
    {
        // A density of zero in the first lane makes the shader skip fog.
        std::memset(U.Fog, 0, sizeof(U.Fog));
        std::memset(U.FogColor, 0, sizeof(U.FogColor));
    }
    const bool bBloom = Resolved.BloomIntensity > 0.0f;
    // The bright pass multiplies by exposure before it compares with the threshold, so the
    // threshold applies to exposed values.
    U.Post[0] = Resolved.ExposureScale;
    U.Post[1] = bBloom ? Resolved.BloomIntensity : 0.0f;
    U.Post[2] = Resolved.VignetteIntensity;
    U.Post[3] = Resolved.BloomThreshold;
    const FVector4& S = Resolved.Saturation;
    U.Saturation[0] = static_cast<float>(S.X);
    U.Saturation[1] = static_cast<float>(S.Y);
    U.Saturation[2] = static_cast<float>(S.Z);
    U.Saturation[3] = static_cast<float>(S.W);
    // Turns the main pass's pixel coordinates into 0..1 for the bloom lookup and the vignette.
    U.InvViewSize[0] = 1.0f / static_cast<float>(SizeX);
    U.InvViewSize[1] = 1.0f / static_cast<float>(SizeY);
    U.InvViewSize[2] = 0.0f;
    U.InvViewSize[3] = 0.0f;
    glBindBuffer(GL_UNIFORM_BUFFER, FrameUniformBuffer);
    glBufferSubData(GL_UNIFORM_BUFFER, 0, sizeof(FFrameUniforms), &FrameUniforms);
    glBindBuffer(GL_UNIFORM_BUFFER, 0);
}

// Leaves the finished bloom image in BloomA, where the main pass reads it. Needs the uniform block
// bound and filled, since it draws the scene with the mesh shaders.
void FSceneRenderer::RenderBloom(FRenderStats& Stats)
{
    BloomA.Bind();
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // BloomA was cleared first, so the main pass reads black when bloom is off.
    if (Resolved.BloomIntensity <= 0.0f)
    {
        return;
    }
    // The scene again at the bloom size, keeping only what shines above the threshold;
    // small enough that no depth prepass pays off.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    CurrentProgram = nullptr;
    DrawPrimitives(EPass::Bright, Stats);

    glDisable(GL_DEPTH_TEST);
    // The fullscreen triangle runs counter-clockwise, and SetModel leaves clockwise as the front
    // for unmirrored meshes, so culling would remove it.
    glDisable(GL_CULL_FACE);
    glBindVertexArray(EmptyVertexArray);
    glUseProgram(BlurProgram.Get());
    // Unit 2 leaves units 0 and 1 to the samplers of the mesh programs.
    glUniform1i(BlurProgram.Uniform("uSource"), 2);
    glActiveTexture(GL_TEXTURE2);
    const GLint StepLocation = BlurProgram.Uniform("uStep");
    // Each round blurs sideways from A into B and then vertically from B back into A, so no draw
    // reads the texture it writes and the result ends in A. The second round doubles the step: for
    // a width of 320 it is 1/320 and then 2/320, which widens the glow without more fetches.
    for (int32 Pass = 0; Pass < 2; ++Pass)
    {
        BloomB.Bind();
        glBindTexture(GL_TEXTURE_2D, BloomA.GetColorTexture());
        glUniform2f(StepLocation, (Pass + 1.0f) / BloomA.GetSizeX(), 0.0f);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        BloomA.Bind();
        glBindTexture(GL_TEXTURE_2D, BloomB.GetColorTexture());
        glUniform2f(StepLocation, 0.0f, (Pass + 1.0f) / BloomA.GetSizeY());
        glDrawArrays(GL_TRIANGLES, 0, 3);
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    glActiveTexture(GL_TEXTURE0);
    // The blur program was bound directly, so the remembered mesh program no longer holds.
    CurrentProgram = nullptr;
}

// Fits an orthographic box around the viewer, looks along the moon's direction and draws the
// casters' depth. Needs Moon set. A moon without a usable direction returns early and leaves
// bShadowsValid false.
void FSceneRenderer::RenderShadowMap(const FMinimalViewInfo& View, FRenderStats& Stats)
{
    const FVector Direction = Moon->GetDirection().GetSafeNormal();
    if (Direction.IsNearlyZero())
    {
        return;
    }
    // The helper axis must not run nearly parallel to the light, or the cross product shrinks to
    // nothing; a steep light therefore uses X instead of Z. Direction (1,0,0) gives right (0,1,0)
    // and up (0,0,1).
    const FVector Helper = FMath::Abs(Direction.Z) > 0.9 ? FVector(1.0, 0.0, 0.0) : FVector(0.0, 0.0, 1.0);
    const FVector Right = FVector::CrossProduct(Helper, Direction).GetSafeNormal();
    const FVector Up = FVector::CrossProduct(Direction, Right).GetSafeNormal();
    // The light's own shadow distance, held between 100 and ShadowHalfExtent.
    const float Extent = FMath::Min(ShadowHalfExtent, FMath::Max(Moon->DynamicShadowDistanceMovableLight, 100.0f));
    // Texel-snapped so the shadow edges do not crawl as the camera moves.
    const double Texel = 2.0 * Extent / ShadowMapSize;
    FVector Center = View.Location;
    // With texels of 0.5, an offset of 10.3 becomes 10.0, so the map moves only in whole texels
    // across the light. The position along the light stays unsnapped, as it shifts depth and not
    // the texel grid.
    const double SnapRight = std::floor(FVector::DotProduct(Center, Right) / Texel) * Texel;
    const double SnapUp = std::floor(FVector::DotProduct(Center, Up) / Texel) * Texel;
    const double Along = FVector::DotProduct(Center, Direction);
    Center = Right * SnapRight + Up * SnapUp + Direction * Along;
    // Standing two extents back with a far plane at four puts the viewer in the middle of the
    // depth range. At an extent of 900 the range is 1 to 3600 with the viewer at 1800, so casters
    // well towards the moon are included.
    const FVector Eye = Center - Direction * (Extent * 2.0);
    LightViewProjection = FMat4::Ortho(Extent, Extent, 1.0f, Extent * 4.0f) * FMat4::View(Eye, Direction, Right, Up);

    ShadowMap.Bind();
    glClear(GL_DEPTH_BUFFER_BIT);
    glUseProgram(DepthProgram.Get());
    // The same program later draws the depth prepass, and RenderScene puts the camera's matrix
    // here before that.
    glUniformMatrix4fv(DepthViewProjection, 1, GL_FALSE, LightViewProjection.M);
    // Both faces cast: the room's walls are thin boxes seen from either side.
    glDisable(GL_CULL_FACE);
    DrawPrimitives(EPass::Shadow, Stats);
    glEnable(GL_CULL_FACE);
    bShadowsValid = true;
}

// Runs one pass over the gathered primitives and sends each to the static or the skinned path;
// other kinds are passed over. Only the shadow pass filters, so the depth and main passes draw the
// same set, which the main pass's depth test relies on.
void FSceneRenderer::DrawPrimitives(EPass Pass, FRenderStats& Stats)
{
    for (const UPrimitiveComponent* Primitive : Primitives)
    {
        if (Pass == EPass::Shadow && !(Primitive->CastShadow && Primitive->bCastDynamicShadow))
        {
            continue;
        }
        if (const UStaticMeshComponent* StaticComponent = Cast<UStaticMeshComponent>(Primitive))
        {
            if (const UStaticMesh* Mesh = StaticComponent->GetStaticMesh())
            {
                DrawStaticMesh(*Primitive, *Mesh, Pass, Stats);
            }
        }
        else if (const USkinnedMeshComponent* Skinned = Cast<USkinnedMeshComponent>(Primitive))
        {
            DrawSkinnedMesh(*Skinned, Pass, Stats);
        }
    }
}

// Sets the winding and returns the matrices for one object. In the depth-only passes it also
// uploads the model matrix, so DepthProgram must be in use. In the colour passes BindSurface
// uploads, because the program depends on each element's material.
FSceneRenderer::FModelMatrices FSceneRenderer::SetModel(const FTransform& Transform, EPass Pass)
{
    FModelMatrices Matrices;
    Matrices.Model = FMat4::FromTransform(Transform);
    const FVector S = Transform.GetScale3D();
    // A mirroring scale turns the winding around.
    glFrontFace(S.X * S.Y * S.Z < 0.0 ? GL_CCW : GL_CW);
    // Normal is left unfilled here, as nothing in these passes reads it.
    if (Pass == EPass::Shadow || Pass == EPass::Depth)
    {
        glUniformMatrix4fv(DepthModel, 1, GL_FALSE, Matrices.Model.M);
        return Matrices;
    }
    // Normals go through the inverse transpose: the rotation with the reciprocal scale.
    const FQuat Rotation = Transform.GetRotation();
    // A scale of 2 along X gives 0.5, so a slanted normal leans away from the stretched axis as
    // the surface does. A flattened axis uses 0 instead of dividing by zero.
    const FVector InvScale(S.X != 0.0 ? 1.0 / S.X : 0.0, S.Y != 0.0 ? 1.0 / S.Y : 0.0, S.Z != 0.0 ? 1.0 / S.Z : 0.0);
    const FVector Columns[3] = {Rotation.RotateVector(FVector(InvScale.X, 0.0, 0.0)),
        Rotation.RotateVector(FVector(0.0, InvScale.Y, 0.0)), Rotation.RotateVector(FVector(0.0, 0.0, InvScale.Z))};
    // Stored column after column, the order in which glUniformMatrix3fv reads it without
    // transposing.
    for (int32 Col = 0; Col < 3; ++Col)
    {
        Matrices.Normal[Col * 3 + 0] = static_cast<float>(Columns[Col].X);
        Matrices.Normal[Col * 3 + 1] = static_cast<float>(Columns[Col].Y);
        Matrices.Normal[Col * 3 + 2] = static_cast<float>(Columns[Col].Z);
    }
    return Matrices;
}

// Reduces a material to the colours and the shader mode a draw needs. Parameter names come from
// the base material and values are asked of the given one, so an instance can supply its own.
void FSceneRenderer::ResolveSurface(const UMaterialInterface* Material, FSurface& Out)
{
    Out = FSurface();
    const UMaterial* Base = Material ? Material->GetMaterial() : nullptr;
    if (!Base)
    {
        // Material is pointed at the default too, because the parameter lookups below go through
        // it. If there is no default either, the surface keeps FSurface's initial values.
        Base = UMaterial::GetDefaultMaterial(MD_Surface);
        Material = Base;
    }
    if (!Base)
    {
        return;
    }
    Out.BaseColor = Base->BaseColor;
    if (!Base->BaseColorParameter.IsNone())
    {
        Material->GetVectorParameterValue(FMaterialParameterInfo(Base->BaseColorParameter), Out.BaseColor);
    }
    if (!Base->EmissiveColorParameter.IsNone())
    {
        Material->GetVectorParameterValue(FMaterialParameterInfo(Base->EmissiveColorParameter), Out.Emissive);
    }
    // Anything that is not unlit is shaded as lit.
    Out.Mode = Base->ShadingModel == MSM_Unlit ? SM_Unlit : SM_Lit;
    static const FName MoonColor(TEXT("MoonColor"));
    static const FName HorizonColor(TEXT("HorizonColor"));
    static const FName BokehColor(TEXT("BokehColor"));
    // A material that declares the moon paints the night sky with it.
    if (Out.Mode == SM_Unlit && Material->GetVectorParameterValue(FMaterialParameterInfo(MoonColor), Out.SkyMoon))
    {
        Out.Mode = SM_NightSky;
        // Without a horizon colour the sky's gradient runs from emissive to emissive, which is a
        // flat colour; the small light discs fall back in the same way.
        if (!Material->GetVectorParameterValue(FMaterialParameterInfo(HorizonColor), Out.SkyHorizon))
        {
            Out.SkyHorizon = Out.Emissive;
        }
        if (!Material->GetVectorParameterValue(FMaterialParameterInfo(BokehColor), Out.SkyBokeh))
        {
            Out.SkyBokeh = Out.Emissive;
        }
    }
}

// Prepares one element for a colour pass: resolves its material, selects the program and sets its
// uniforms.
void FSceneRenderer::BindSurface(const UPrimitiveComponent& Component, int32 Element, EPass Pass,
                                 const FModelMatrices& Matrices)
{
    FSurface Surface;
    ResolveSurface(Component.GetMaterial(Element), Surface);
    const FMeshProgram& Program = FindMeshProgram(Surface.Mode, Pass == EPass::Bright);
    // Compares addresses to save program switches between neighbouring draws. The uniforms below
    // are set every time, since they change from object to object.
    if (CurrentProgram != &Program)
    {
        CurrentProgram = &Program;
        glUseProgram(Program.Program.Get());
    }
    glUniformMatrix4fv(Program.Model, 1, GL_FALSE, Matrices.Model.M);
    glUniformMatrix3fv(Program.NormalMatrix, 1, GL_FALSE, Matrices.Normal);
    SetColor(Program.BaseColor, Surface.BaseColor);
    SetColor(Program.Emissive, Surface.Emissive);
    if (Surface.Mode == SM_NightSky)
    {
        SetColor(Program.SkyHorizon, Surface.SkyHorizon);
        SetColor(Program.SkyMoon, Surface.SkyMoon);
        SetColor(Program.SkyBokeh, Surface.SkyBokeh);
    }
}

// Finds or uploads a static mesh. Geometry is read once per asset, so a change made to it later
// does not reach the GPU while the entry lives. The pointer leads into StaticBuffers, and adding
// or pruning an entry can move it, so use it at once and do not keep it.
FSceneRenderer::FMeshBuffers* FSceneRenderer::FindStaticBuffers(const UStaticMesh& Mesh)
{
    for (FMeshBuffers& Buffers : StaticBuffers)
    {
        if (Buffers.Asset.Get() == &Mesh)
        {
            return &Buffers;
        }
    }
    const FStaticMeshRenderGeometry& Geometry = Mesh.GetRenderGeometry();
    // Each vertex needs a normal, so unequal counts mean the mesh is not drawn. Missing texture
    // coordinates are tolerated and become zero.
    if (Geometry.IsEmpty() || Geometry.Positions.Num() != Geometry.Normals.Num())
    {
        return nullptr;
    }
    TArray<float> Vertices;
    Vertices.Reserve(Geometry.Positions.Num() * FloatsPerVertex);
    for (int32 i = 0; i < Geometry.Positions.Num(); ++i)
    {
        const FVector& P = Geometry.Positions[i];
        const FVector& N = Geometry.Normals[i];
        const FVector2D UV = i < Geometry.UVs.Num() ? Geometry.UVs[i] : FVector2D(0.0, 0.0);
        const float V[FloatsPerVertex] = {static_cast<float>(P.X), static_cast<float>(P.Y), static_cast<float>(P.Z),
            static_cast<float>(N.X), static_cast<float>(N.Y), static_cast<float>(N.Z), static_cast<float>(UV.X),
            static_cast<float>(UV.Y)};
        Vertices.Append(V, FloatsPerVertex);
    }
    FMeshBuffers& Buffers = StaticBuffers.Emplace_GetRef();
    Buffers.Asset = &Mesh;
    Buffers.NumVertices = Geometry.Positions.Num();
    Buffers.VertexArray = MakeVertexArray(Buffers.VertexBuffer, Vertices.GetData(), Vertices.Num(), false);
    glGenBuffers(1, &Buffers.IndexBuffer);
    // The vertex array records this binding, so drawing later needs only the vertex array.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, Buffers.IndexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(Geometry.Indices.Num() * sizeof(uint32)),
        Geometry.Indices.GetData(), GL_STATIC_DRAW);
    // A mesh without sections becomes a single element that covers all its indices.
    if (Geometry.Sections.IsEmpty())
    {
        Buffers.ElementFirstIndex.Add(0);
        Buffers.ElementNumIndices.Add(Geometry.Indices.Num());
    }
    for (const FStaticMeshSection& Section : Geometry.Sections)
    {
        Buffers.ElementFirstIndex.Add(Section.FirstIndex);
        Buffers.ElementNumIndices.Add(Section.NumTriangles * 3);
    }
    // Unbound so that a later index buffer binding cannot change this mesh's vertex array.
    glBindVertexArray(0);
    return &Buffers;
}

void FSceneRenderer::DrawStaticMesh(const UPrimitiveComponent& Component, const UStaticMesh& Mesh, EPass Pass,
                                    FRenderStats& Stats)
{
    FMeshBuffers* Buffers = FindStaticBuffers(Mesh);
    if (!Buffers)
    {
        return;
    }
    const FModelMatrices Matrices = SetModel(Component.GetComponentTransform(), Pass);
    const bool bColorPass = Pass == EPass::Bright || Pass == EPass::Main;
    glBindVertexArray(Buffers->VertexArray);
    const TArray<FStaticMeshSection>& Sections = Mesh.GetRenderGeometry().Sections;
    for (int32 i = 0; i < Buffers->ElementFirstIndex.Num(); ++i)
    {
        if (bColorPass)
        {
            // The single element of a mesh without sections uses material 0.
            BindSurface(Component, i < Sections.Num() ? Sections[i].MaterialIndex : 0, Pass, Matrices);
        }
        // The offset is in bytes: a first index of 300 means byte 1200.
        glDrawElements(GL_TRIANGLES, Buffers->ElementNumIndices[i], GL_UNSIGNED_INT,
            reinterpret_cast<void*>(static_cast<uintptr_t>(Buffers->ElementFirstIndex[i]) * sizeof(uint32)));
        // Counts draws and not objects, so a mesh that goes through the shadow, bright, depth and
        // main passes is counted in all four.
        ++Stats.DrawCalls;
        Stats.Triangles += Buffers->ElementNumIndices[i] / 3;
    }
}

// Holds what components with the same skeletal mesh can share: the index buffer, the element runs
// and the inverse bind pose. Vertices depend on the pose and live in the per-component scratch.
FSceneRenderer::FMeshBuffers* FSceneRenderer::FindSkinnedBuffers(const UObject& Mesh)
{
    for (FMeshBuffers& Buffers : SkinnedBuffers)
    {
        if (Buffers.Asset.Get() == &Mesh)
        {
            return &Buffers;
        }
    }
    const USkeletalMesh* Skeletal = Cast<USkeletalMesh>(&Mesh);
    if (!Skeletal || Skeletal->GetRenderGeometry().IsEmpty())
    {
        return nullptr;
    }
    const FSkeletalMeshRenderGeometry& Geometry = Skeletal->GetRenderGeometry();
    // Indices regrouped by element so each material draws one run.
    int32 NumElements = 1;
    // One element per material slot up to the highest in use, so that an element's number is also
    // its material's. Slots without triangles get an empty run.
    for (int32 Material : Geometry.TriangleMaterials)
    {
        NumElements = FMath::Max(NumElements, Material + 1);
    }
    TArray<uint32> Sorted;
    Sorted.Reserve(Geometry.Indices.Num());
    FMeshBuffers& Buffers = SkinnedBuffers.Emplace_GetRef();
    Buffers.Asset = &Mesh;
    Buffers.NumVertices = Geometry.Vertices.Num();
    const int32 NumTriangles = Geometry.Indices.Num() / 3;
    // Goes over all triangles once per element, which is paid only when the asset is first drawn.
    // Triangle materials 1, 0, 1 give element 0 the indices from 0 with count 3, and element 1
    // those from 3 with count 6.
    for (int32 Element = 0; Element < NumElements; ++Element)
    {
        Buffers.ElementFirstIndex.Add(Sorted.Num());
        for (int32 Triangle = 0; Triangle < NumTriangles; ++Triangle)
        {
            // Triangles beyond the end of the material list belong to element 0.
            const int32 Material = Triangle < Geometry.TriangleMaterials.Num() ? Geometry.TriangleMaterials[Triangle] : 0;
            if (Material == Element)
            {
                Sorted.Append(&Geometry.Indices[Triangle * 3], 3);
            }
        }
        Buffers.ElementNumIndices.Add(Sorted.Num() - Buffers.ElementFirstIndex.Last());
    }
    // No vertex array may be bound: the element binding would land in it.
    glBindVertexArray(0);
    glGenBuffers(1, &Buffers.IndexBuffer);
    ComputeBindPose(Skeletal->GetRefSkeleton(), Buffers.InverseBindPose);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, Buffers.IndexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(Sorted.Num() * sizeof(uint32)), Sorted.GetData(),
        GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    return &Buffers;
}

// Gives a component its own vertex buffer, because two components with the same mesh can hold
// different poses. The pointer leads into an array that can grow, so it is good only until the
// next lookup.
FSceneRenderer::FSkinnedScratch* FSceneRenderer::FindSkinnedScratch(const USkinnedMeshComponent& Component,
                                                                    int32 NumFloats)
{
    FSkinnedScratch* Found = nullptr;
    for (FSkinnedScratch& Scratch : SkinnedScratch)
    {
        if (Scratch.Component.Get() == &Component)
        {
            Found = &Scratch;
            break;
        }
    }
    if (!Found)
    {
        Found = &SkinnedScratch.Emplace_GetRef();
        Found->Component = &Component;
    }
    // True for a new entry, whose list is empty, and for a component whose mesh now has another
    // vertex count; the GL buffer must match the size that is uploaded later.
    if (Found->Vertices.Num() != NumFloats)
    {
        if (Found->VertexArray)
        {
            glDeleteVertexArrays(1, &Found->VertexArray);
            glDeleteBuffers(1, &Found->VertexBuffer);
        }
        Found->Vertices.SetNumZeroed(NumFloats);
        // Allocates without data; DrawSkinnedMesh fills it.
        Found->VertexArray = MakeVertexArray(Found->VertexBuffer, nullptr, NumFloats, true);
    }
    return Found;
}

// Skins on the CPU and draws the result one element at a time, with the same transform and
// material steps as a static mesh.
void FSceneRenderer::DrawSkinnedMesh(const USkinnedMeshComponent& Component, EPass Pass, FRenderStats& Stats)
{
    const UObject* Asset = Component.GetSkinnedAsset();
    FMeshBuffers* Buffers = Asset ? FindSkinnedBuffers(*Asset) : nullptr;
    if (!Buffers)
    {
        return;
    }
    const TArray<FTransform>& Pose = Component.GetComponentSpaceTransforms();
    // The pose is paired with the bind pose by bone number, so a component whose pose has a
    // different number of bones is not drawn.
    if (Pose.Num() != Buffers->InverseBindPose.Num())
    {
        return;
    }
    FSkinnedScratch* Scratch = FindSkinnedScratch(Component, Buffers->NumVertices * FloatsPerVertex);
    // Skinned once per frame, by whichever pass draws the mesh first.
    if (Scratch->SkinnedFrame != FrameNumber)
    {
        Scratch->SkinnedFrame = FrameNumber;
        Scratch->BoneMatrices.SetNum(Pose.Num());
        for (int32 Bone = 0; Bone < Pose.Num(); ++Bone)
        {
            // The left transform applies first: out of the reference pose into bone space, then to
            // where the bone is now. In the reference pose the two cancel out and the mesh keeps
            // its shape.
            Scratch->BoneMatrices[Bone] = Buffers->InverseBindPose[Bone] * Pose[Bone];
        }
        // The cast cannot give null here, since FindSkinnedBuffers returns buffers only for a
        // USkeletalMesh.
        const TArray<FSkinnedVertex>& Vertices = Cast<USkeletalMesh>(Asset)->GetRenderGeometry().Vertices;
        float* Out = Scratch->Vertices.GetData();
        for (const FSkinnedVertex& Vertex : Vertices)
        {
            FVector Position(0.0, 0.0, 0.0);
            FVector Normal(0.0, 0.0, 0.0);
            for (int32 Influence = 0; Influence < 4; ++Influence)
            {
                const float Weight = Vertex.BoneWeights[Influence];
                const int32 Bone = Vertex.BoneIndices[Influence];
                // Unused influences and bone numbers outside the pose are skipped. The remaining
                // weights are used as they are and not scaled back up to 1.
                if (Weight <= 0.0f || Bone < 0 || Bone >= Pose.Num())
                {
                    continue;
                }
                const FTransform& Skin = Scratch->BoneMatrices[Bone];
                // Weighted sum of where each bone would put the vertex: x = 10 at weight 0.75 and
                // x = 2 at 0.25 give 8.
                Position += Skin.TransformPosition(Vertex.Position) * Weight;
                Normal += Skin.TransformVector(Vertex.Normal) * Weight;
            }
            // Blending and bone scale change the length, so it is brought back to 1.
            Normal = Normal.GetSafeNormal();
            Out[0] = static_cast<float>(Position.X);
            Out[1] = static_cast<float>(Position.Y);
            Out[2] = static_cast<float>(Position.Z);
            Out[3] = static_cast<float>(Normal.X);
            Out[4] = static_cast<float>(Normal.Y);
            Out[5] = static_cast<float>(Normal.Z);
            // The texture coordinates are filled with zeros to keep the shared vertex layout; no
            // shader here reads them.
            Out[6] = 0.0f;
            Out[7] = 0.0f;
            Out += FloatsPerVertex;
        }
        glBindBuffer(GL_ARRAY_BUFFER, Scratch->VertexBuffer);
        // Overwrites the whole buffer, which FindSkinnedScratch made for this number of floats.
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(Scratch->Vertices.Num() * sizeof(float)),
            Scratch->Vertices.GetData());
    }
    const FModelMatrices Matrices = SetModel(Component.GetComponentTransform(), Pass);
    const bool bColorPass = Pass == EPass::Bright || Pass == EPass::Main;
    glBindVertexArray(Scratch->VertexArray);
    // Must follow the vertex array, which stores the binding. It is made at each draw because
    // MakeVertexArray attaches no indices.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, Buffers->IndexBuffer);
    for (int32 Element = 0; Element < Buffers->ElementFirstIndex.Num(); ++Element)
    {
        if (Buffers->ElementNumIndices[Element] == 0)
        {
            continue;
        }
        if (bColorPass)
        {
            BindSurface(Component, Element, Pass, Matrices);
        }
        glDrawElements(GL_TRIANGLES, Buffers->ElementNumIndices[Element], GL_UNSIGNED_INT,
            reinterpret_cast<void*>(static_cast<uintptr_t>(Buffers->ElementFirstIndex[Element]) * sizeof(uint32)));
        ++Stats.DrawCalls;
        Stats.Triangles += Buffers->ElementNumIndices[Element] / 3;
    }
}

// Frees GL objects whose asset or component no longer exists; without it they would stay allocated
// until the renderer is destroyed. Needs the context current.
void FSceneRenderer::PruneCaches()
{
    // Goes backwards because RemoveAtSwap moves the last entry into the gap, and that entry has
    // already been checked.
    for (int32 i = StaticBuffers.Num() - 1; i >= 0; --i)
    {
        if (!StaticBuffers[i].Asset.IsValid())
        {
            glDeleteVertexArrays(1, &StaticBuffers[i].VertexArray);
            glDeleteBuffers(1, &StaticBuffers[i].VertexBuffer);
            glDeleteBuffers(1, &StaticBuffers[i].IndexBuffer);
            StaticBuffers.RemoveAtSwap(i);
        }
    }
    for (int32 i = SkinnedBuffers.Num() - 1; i >= 0; --i)
    {
        if (!SkinnedBuffers[i].Asset.IsValid())
        {
            glDeleteBuffers(1, &SkinnedBuffers[i].IndexBuffer);
            SkinnedBuffers.RemoveAtSwap(i);
        }
    }
    // Entries here follow the component and not the mesh, so they go when the component does, even
    // if its mesh is still in use.
    for (int32 i = SkinnedScratch.Num() - 1; i >= 0; --i)
    {
        if (!SkinnedScratch[i].Component.IsValid())
        {
            glDeleteVertexArrays(1, &SkinnedScratch[i].VertexArray);
            glDeleteBuffers(1, &SkinnedScratch[i].VertexBuffer);
            SkinnedScratch.RemoveAtSwap(i);
        }
    }
}
