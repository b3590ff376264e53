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

DEFINE_LOG_CATEGORY_STATIC(LogSceneRenderer, Log, All);

namespace
{
    constexpr int32 FloatsPerVertex = 8;
    constexpr float NearPlane = 2.0f;
    constexpr float FarPlane = 50000.0f;
    // Luminance a sky light of intensity 1 adds as ambient: a clear night sky's.
    constexpr float SkyLightLuminance = 0.6f;
    // The engine's fog density and falloff are per thousand uu.
    constexpr float FogUnitScale = 0.001f;
    // Half the side of the square the moon's shadow map covers around the viewer.
    constexpr float ShadowHalfExtent = 900.0f;
    constexpr int32 BloomDivisor = 4;

    const char* const MeshVertexShader = R"(#version 330 core
layout(location = 0) in vec3 InPosition;
layout(location = 1) in vec3 InNormal;
layout(location = 2) in vec2 InUV;
uniform mat4 uViewProjection;
uniform mat4 uModel;
uniform mat4 uLightViewProjection;
out vec3 WorldPosition;
out vec3 WorldNormal;
out vec3 LocalPosition;
out vec4 ShadowPosition;
void main()
{
    vec4 World = uModel * vec4(InPosition, 1.0);
    WorldPosition = World.xyz;
    WorldNormal = transpose(inverse(mat3(uModel))) * InNormal;
    LocalPosition = InPosition;
    ShadowPosition = uLightViewProjection * World;
    gl_Position = uViewProjection * World;
}
)";

    const char* const MeshFragmentShader = R"(#version 330 core
in vec3 WorldPosition;
in vec3 WorldNormal;
in vec3 LocalPosition;
in vec4 ShadowPosition;
out vec4 OutColor;
uniform int uMode;
uniform vec3 uBaseColor;
uniform vec3 uEmissive;
uniform vec3 uAmbient;
uniform vec3 uAmbientLower;
uniform vec3 uMoonDirection;
uniform vec3 uMoonIlluminance;
uniform int uShadowed;
uniform sampler2DShadow uShadowMap;
uniform int uNumPointLights;
uniform vec4 uPointPositionRadius[8];
uniform vec4 uPointColor[8];
uniform vec3 uViewOrigin;
uniform vec4 uFog;
uniform vec4 uFogColor;
uniform vec3 uSkyHorizon;
uniform vec3 uSkyMoon;
uniform vec3 uSkyBokeh;

float Disc(vec2 P, vec2 Center, float Radius, float Softness)
{
    return 1.0 - smoothstep(Radius - Softness, Radius + Softness, length(P - Center));
}

vec3 NightSky()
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

void main()
{
    vec3 Color;
    if (uMode == 2)
    {
        Color = NightSky();
    }
    else if (uMode == 0)
    {
        Color = uEmissive;
    }
    else
    {
        vec3 N = normalize(WorldNormal);
        float Up = N.z * 0.5 + 0.5;
        vec3 Light = mix(uAmbientLower, uAmbient, Up);
        float MoonDot = max(dot(N, -uMoonDirection), 0.0);
        if (MoonDot > 0.0)
        {
            float Visible = 1.0;
            if (uShadowed != 0)
            {
                vec3 S = ShadowPosition.xyz / ShadowPosition.w * 0.5 + 0.5;
                S.z -= 0.0015;
                Visible = texture(uShadowMap, S);
            }
            Light += uMoonIlluminance * MoonDot * Visible / 3.14159;
        }
        for (int i = 0; i < uNumPointLights; ++i)
        {
            vec3 ToLight = uPointPositionRadius[i].xyz - WorldPosition;
            float Distance = length(ToLight);
            float Radius = uPointPositionRadius[i].w;
            if (Distance >= Radius)
            {
                continue;
            }
            float Ratio = Distance / Radius;
            float Falloff;
            if (uPointColor[i].w <= 0.0)
            {
                float Window = clamp(1.0 - Ratio * Ratio * Ratio * Ratio, 0.0, 1.0);
                float Metres = Distance * 0.01;
                // Half a metre of softening stands in for the bulb's size: no hot spot on a near ceiling.
                Falloff = Window * Window / (Metres * Metres + 0.25);
            }
            else
            {
                Falloff = pow(1.0 - Ratio, uPointColor[i].w);
            }
            Light += uPointColor[i].rgb * Falloff * max(dot(N, ToLight / max(Distance, 0.001)), 0.0) / 3.14159;
        }
        Color = uBaseColor * Light + uEmissive;
    }
    if (uFog.x > 0.0)
    {
        vec3 Ray = WorldPosition - uViewOrigin;
        float Distance = length(Ray);
        float Length = max(Distance - uFog.z, 0.0);
        float Height = uFog.y * Ray.z;
        float Falloff = abs(Height) > 0.0001 ? (1.0 - exp(-Height)) / Height : 1.0;
        float Density = uFog.x * exp(-uFog.y * (uViewOrigin.z - uFogColor.w));
        float Opacity = min(1.0 - exp(-Density * Falloff * Length), uFog.w);
        Color = mix(Color, uFogColor.rgb, Opacity);
    }
    OutColor = vec4(Color, 1.0);
}
)";

    const char* const ShadowVertexShader = R"(#version 330 core
layout(location = 0) in vec3 InPosition;
uniform mat4 uLightViewProjection;
uniform mat4 uModel;
void main()
{
    gl_Position = uLightViewProjection * uModel * vec4(InPosition, 1.0);
}
)";

    const char* const ShadowFragmentShader = R"(#version 330 core
void main() {}
)";

    const char* const FullscreenVertexShader = R"(#version 330 core
out vec2 UV;
void main()
{
    vec2 P = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2);
    UV = P;
    gl_Position = vec4(P * 2.0 - 1.0, 0.0, 1.0);
}
)";

    const char* const BloomDownFragmentShader = R"(#version 330 core
in vec2 UV;
out vec4 OutColor;
uniform sampler2D uSource;
uniform vec2 uTexel;
uniform float uExposure;
uniform float uThreshold;
void main()
{
    vec3 C = vec3(0.0);
    for (int y = -1; y <= 1; y += 2)
        for (int x = -1; x <= 1; x += 2)
            C += texture(uSource, UV + vec2(x, y) * uTexel).rgb;
    C = C * 0.25 * uExposure;
    float Luma = max(max(C.r, C.g), C.b);
    OutColor = vec4(C * max(Luma - uThreshold, 0.0) / max(Luma, 0.0001), 1.0);
}
)";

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

    const char* const PostFragmentShader = R"(#version 330 core
in vec2 UV;
out vec4 OutColor;
uniform sampler2D uScene;
uniform sampler2D uBloom;
uniform float uExposure;
uniform float uBloomIntensity;
uniform float uVignette;
uniform vec4 uSaturation;
void main()
{
    vec3 C = texture(uScene, UV).rgb * uExposure + texture(uBloom, UV).rgb * uBloomIntensity;
    float Luma = dot(C, vec3(0.2126, 0.7152, 0.0722));
    C = max(mix(vec3(Luma), C, uSaturation.rgb * uSaturation.a), 0.0);
    vec2 D = UV - 0.5;
    C *= 1.0 - uVignette * smoothstep(0.1, 0.55, dot(D, D) * 1.6);
    C = clamp((C * (2.51 * C + 0.03)) / (C * (2.43 * C + 0.59) + 0.14), 0.0, 1.0);
    OutColor = vec4(C, 1.0);
}
)";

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
            Component[Bone] = Parent >= 0 && Parent < Bone ? Local[Bone] * Component[Parent] : Local[Bone];
            OutInverse[Bone] = Component[Bone].Inverse();
        }
    }

    GLuint MakeVertexArray(GLuint& OutVertexBuffer, const float* Vertices, int32 NumFloats, bool bDynamic)
    {
        GLuint VertexArray = 0;
        glGenVertexArrays(1, &VertexArray);
        glBindVertexArray(VertexArray);
        glGenBuffers(1, &OutVertexBuffer);
        glBindBuffer(GL_ARRAY_BUFFER, OutVertexBuffer);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(NumFloats * sizeof(float)), Vertices,
            bDynamic ? GL_STREAM_DRAW : GL_STATIC_DRAW);
        const GLsizei Stride = FloatsPerVertex * sizeof(float);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, Stride, nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, Stride, reinterpret_cast<void*>(3 * sizeof(float)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, Stride, reinterpret_cast<void*>(6 * sizeof(float)));
        return VertexArray;
    }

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

FSceneRenderer::FSceneRenderer()
{
    Primitives.Reserve(1024);
    PointLights.Reserve(64);
    PostProcessComponents.Reserve(16);
    PostProcessScratch.Reserve(16);
    ComponentScratch.Reserve(128);
}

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
}

bool FSceneRenderer::Initialize()
{
    bool bOk = MeshProgram.Build("Mesh", MeshVertexShader, MeshFragmentShader);
    bOk &= ShadowProgram.Build("Shadow", ShadowVertexShader, ShadowFragmentShader);
    bOk &= BloomDownProgram.Build("BloomDown", FullscreenVertexShader, BloomDownFragmentShader);
    bOk &= BlurProgram.Build("Blur", FullscreenVertexShader, BlurFragmentShader);
    bOk &= PostProgram.Build("Post", FullscreenVertexShader, PostFragmentShader);
    glGenVertexArrays(1, &EmptyVertexArray);
    bOk &= ShadowMap.Resize(ShadowMapSize, ShadowMapSize, 0, true);
    return bOk;
}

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
                    const FLinearColor Color = Scaled(Sky->GetLightColor(), Sky->Intensity * SkyLightLuminance);
                    Ambient = FLinearColor(Ambient.R + Color.R, Ambient.G + Color.G, Ambient.B + Color.B, 1.0f);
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

void FSceneRenderer::RenderScene(const UWorld* World, const FMinimalViewInfo& View, int32 SizeX, int32 SizeY,
                                 FRenderStats& Stats)
{
    ++FrameNumber;
    SceneColor.Resize(SizeX, SizeY, GL_RGBA16F, true);
    BloomA.Resize(FMath::Max(1, SizeX / BloomDivisor), FMath::Max(1, SizeY / BloomDivisor), GL_RGBA16F, false);
    BloomB.Resize(BloomA.GetSizeX(), BloomA.GetSizeY(), GL_RGBA16F, false);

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
    FScenePostProcess::BlendSettings(View.PostProcessSettings, View.PostProcessBlendWeight, Settings);
    Resolved = FScenePostProcess::Resolve(Settings);

    const FQuat ViewQuat = View.Rotation.Quaternion();
    ViewOrigin = View.Location;
    const FMat4 ViewMatrix =
        FMat4::View(View.Location, ViewQuat.GetForwardVector(), ViewQuat.GetRightVector(), ViewQuat.GetUpVector());
    const float Aspect = static_cast<float>(SizeX) / static_cast<float>(SizeY);
    ViewProjection = FMat4::Perspective(View.FOV, Aspect, NearPlane, FarPlane) * ViewMatrix;

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);

    bShadowsValid = false;
    if (Moon && Moon->CastShadows && Moon->CastDynamicShadows)
    {
        RenderShadowMap(View, Stats);
    }

    SceneColor.Bind();
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (!World)
    {
        return;
    }

    // Depth first, so the lit pass shades each pixel once: the software driver pays
    // for every shaded fragment.
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glUseProgram(ShadowProgram.Get());
    glUniformMatrix4fv(ShadowProgram.Uniform("uLightViewProjection"), 1, GL_FALSE, ViewProjection.M);
    DrawPrimitives(true, Stats, false);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);

    glUseProgram(MeshProgram.Get());
    glUniformMatrix4fv(MeshProgram.Uniform("uViewProjection"), 1, GL_FALSE, ViewProjection.M);
    glUniformMatrix4fv(MeshProgram.Uniform("uLightViewProjection"), 1, GL_FALSE, LightViewProjection.M);
    SetColor(MeshProgram.Uniform("uAmbient"), Ambient);
    SetColor(MeshProgram.Uniform("uAmbientLower"), AmbientLower);
    if (Moon)
    {
        const FVector Direction = Moon->GetDirection().GetSafeNormal();
        glUniform3f(MeshProgram.Uniform("uMoonDirection"), static_cast<float>(Direction.X),
            static_cast<float>(Direction.Y), static_cast<float>(Direction.Z));
        SetColor(MeshProgram.Uniform("uMoonIlluminance"), Scaled(Moon->GetLightColor(), Moon->Intensity));
    }
    else
    {
        glUniform3f(MeshProgram.Uniform("uMoonIlluminance"), 0.0f, 0.0f, 0.0f);
    }
    glUniform1i(MeshProgram.Uniform("uShadowed"), bShadowsValid ? 1 : 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, ShadowMap.GetDepthTexture());
    glUniform1i(MeshProgram.Uniform("uShadowMap"), 0);

    float PositionRadius[MaxPointLights * 4] = {};
    float Colors[MaxPointLights * 4] = {};
    for (int32 i = 0; i < PointLights.Num(); ++i)
    {
        const UPointLightComponent& Light = *PointLights[i];
        const FVector Location = Light.GetComponentLocation();
        PositionRadius[i * 4 + 0] = static_cast<float>(Location.X);
        PositionRadius[i * 4 + 1] = static_cast<float>(Location.Y);
        PositionRadius[i * 4 + 2] = static_cast<float>(Location.Z);
        PositionRadius[i * 4 + 3] = FMath::Max(Light.AttenuationRadius, 1.0f);
        const FLinearColor Color = Scaled(Light.GetLightColor(), PointLightCandelas(Light));
        Colors[i * 4 + 0] = Color.R;
        Colors[i * 4 + 1] = Color.G;
        Colors[i * 4 + 2] = Color.B;
        Colors[i * 4 + 3] = Light.bUseInverseSquaredFalloff ? 0.0f : FMath::Max(Light.LightFalloffExponent, 0.01f);
    }
    glUniform1i(MeshProgram.Uniform("uNumPointLights"), PointLights.Num());
    glUniform4fv(MeshProgram.Uniform("uPointPositionRadius"), MaxPointLights, PositionRadius);
    glUniform4fv(MeshProgram.Uniform("uPointColor"), MaxPointLights, Colors);
    glUniform3f(MeshProgram.Uniform("uViewOrigin"), static_cast<float>(ViewOrigin.X),
        static_cast<float>(ViewOrigin.Y), static_cast<float>(ViewOrigin.Z));
    if (Fog && Fog->FogDensity > 0.0f)
    {
        glUniform4f(MeshProgram.Uniform("uFog"), Fog->FogDensity * FogUnitScale,
            FMath::Max(Fog->FogHeightFalloff * FogUnitScale, 1e-7f), Fog->StartDistance, Fog->FogMaxOpacity);
        const FLinearColor& FogColor = Fog->FogInscatteringLuminance;
        glUniform4f(MeshProgram.Uniform("uFogColor"), FogColor.R, FogColor.G, FogColor.B, Fog->GetFogHeight());
    }
    else
    {
        glUniform4f(MeshProgram.Uniform("uFog"), 0.0f, 0.0f, 0.0f, 0.0f);
    }
    DrawPrimitives(false, Stats);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);

    if ((FrameNumber & 255) == 0)
    {
        PruneCaches();
    }
}

void FSceneRenderer::RenderShadowMap(const FMinimalViewInfo& View, FRenderStats& Stats)
{
    const FVector Direction = Moon->GetDirection().GetSafeNormal();
    if (Direction.IsNearlyZero())
    {
        return;
    }
    const FVector Helper = FMath::Abs(Direction.Z) > 0.9 ? FVector(1.0, 0.0, 0.0) : FVector(0.0, 0.0, 1.0);
    const FVector Right = FVector::CrossProduct(Helper, Direction).GetSafeNormal();
    const FVector Up = FVector::CrossProduct(Direction, Right).GetSafeNormal();
    const float Extent = FMath::Min(ShadowHalfExtent, FMath::Max(Moon->DynamicShadowDistanceMovableLight, 100.0f));
    // Texel-snapped so the shadow edges do not crawl as the camera moves.
    const double Texel = 2.0 * Extent / ShadowMapSize;
    FVector Center = View.Location;
    const double SnapRight = std::floor(FVector::DotProduct(Center, Right) / Texel) * Texel;
    const double SnapUp = std::floor(FVector::DotProduct(Center, Up) / Texel) * Texel;
    const double Along = FVector::DotProduct(Center, Direction);
    Center = Right * SnapRight + Up * SnapUp + Direction * Along;
    const FVector Eye = Center - Direction * (Extent * 2.0);
    LightViewProjection = FMat4::Ortho(Extent, Extent, 1.0f, Extent * 4.0f) * FMat4::View(Eye, Direction, Right, Up);

    ShadowMap.Bind();
    glClear(GL_DEPTH_BUFFER_BIT);
    glUseProgram(ShadowProgram.Get());
    glUniformMatrix4fv(ShadowProgram.Uniform("uLightViewProjection"), 1, GL_FALSE, LightViewProjection.M);
    // Both faces cast: the room's walls are thin boxes seen from either side.
    glDisable(GL_CULL_FACE);
    DrawPrimitives(true, Stats);
    glEnable(GL_CULL_FACE);
    bShadowsValid = true;
}

void FSceneRenderer::DrawPrimitives(bool bShadowPass, FRenderStats& Stats, bool bCastersOnly)
{
    for (const UPrimitiveComponent* Primitive : Primitives)
    {
        if (bShadowPass && bCastersOnly && !(Primitive->CastShadow && Primitive->bCastDynamicShadow))
        {
            continue;
        }
        if (const UStaticMeshComponent* StaticComponent = Cast<UStaticMeshComponent>(Primitive))
        {
            if (const UStaticMesh* Mesh = StaticComponent->GetStaticMesh())
            {
                DrawStaticMesh(*Primitive, *Mesh, bShadowPass, Stats);
            }
        }
        else if (const USkinnedMeshComponent* Skinned = Cast<USkinnedMeshComponent>(Primitive))
        {
            DrawSkinnedMesh(*Skinned, bShadowPass, Stats);
        }
    }
}

void FSceneRenderer::SetModel(const FTransform& Transform, bool bShadowPass)
{
    const FMat4 Model = FMat4::FromTransform(Transform);
    const FGLProgram& Program = bShadowPass ? ShadowProgram : MeshProgram;
    glUniformMatrix4fv(Program.Uniform("uModel"), 1, GL_FALSE, Model.M);
    const FVector S = Transform.GetScale3D();
    // A mirroring scale turns the winding around.
    glFrontFace(S.X * S.Y * S.Z < 0.0 ? GL_CCW : GL_CW);
}

void FSceneRenderer::ResolveSurface(const UMaterialInterface* Material, FSurface& Out)
{
    Out = FSurface();
    const UMaterial* Base = Material ? Material->GetMaterial() : nullptr;
    if (!Base)
    {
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
    Out.Mode = Base->ShadingModel == MSM_Unlit ? 0 : 1;
    static const FName MoonColor(TEXT("MoonColor"));
    static const FName HorizonColor(TEXT("HorizonColor"));
    static const FName BokehColor(TEXT("BokehColor"));
    // A material that declares the moon paints the night sky with it.
    if (Out.Mode == 0 && Material->GetVectorParameterValue(FMaterialParameterInfo(MoonColor), Out.SkyMoon))
    {
        Out.Mode = 2;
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

void FSceneRenderer::BindSurface(const UPrimitiveComponent& Component, int32 Element)
{
    FSurface Surface;
    ResolveSurface(Component.GetMaterial(Element), Surface);
    glUniform1i(MeshProgram.Uniform("uMode"), Surface.Mode);
    SetColor(MeshProgram.Uniform("uBaseColor"), Surface.BaseColor);
    SetColor(MeshProgram.Uniform("uEmissive"), Surface.Emissive);
    if (Surface.Mode == 2)
    {
        SetColor(MeshProgram.Uniform("uSkyHorizon"), Surface.SkyHorizon);
        SetColor(MeshProgram.Uniform("uSkyMoon"), Surface.SkyMoon);
        SetColor(MeshProgram.Uniform("uSkyBokeh"), Surface.SkyBokeh);
    }
}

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
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, Buffers.IndexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(Geometry.Indices.Num() * sizeof(uint32)),
        Geometry.Indices.GetData(), GL_STATIC_DRAW);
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
    glBindVertexArray(0);
    return &Buffers;
}

void FSceneRenderer::DrawStaticMesh(const UPrimitiveComponent& Component, const UStaticMesh& Mesh, bool bShadowPass,
                                    FRenderStats& Stats)
{
    FMeshBuffers* Buffers = FindStaticBuffers(Mesh);
    if (!Buffers)
    {
        return;
    }
    SetModel(Component.GetComponentTransform(), bShadowPass);
    glBindVertexArray(Buffers->VertexArray);
    const TArray<FStaticMeshSection>& Sections = Mesh.GetRenderGeometry().Sections;
    for (int32 i = 0; i < Buffers->ElementFirstIndex.Num(); ++i)
    {
        if (!bShadowPass)
        {
            BindSurface(Component, i < Sections.Num() ? Sections[i].MaterialIndex : 0);
        }
        glDrawElements(GL_TRIANGLES, Buffers->ElementNumIndices[i], GL_UNSIGNED_INT,
            reinterpret_cast<void*>(static_cast<uintptr_t>(Buffers->ElementFirstIndex[i]) * sizeof(uint32)));
        ++Stats.DrawCalls;
        Stats.Triangles += Buffers->ElementNumIndices[i] / 3;
    }
}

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
    for (int32 Element = 0; Element < NumElements; ++Element)
    {
        Buffers.ElementFirstIndex.Add(Sorted.Num());
        for (int32 Triangle = 0; Triangle < NumTriangles; ++Triangle)
        {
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
    if (Found->Vertices.Num() != NumFloats)
    {
        if (Found->VertexArray)
        {
            glDeleteVertexArrays(1, &Found->VertexArray);
            glDeleteBuffers(1, &Found->VertexBuffer);
        }
        Found->Vertices.SetNumZeroed(NumFloats);
        Found->VertexArray = MakeVertexArray(Found->VertexBuffer, nullptr, NumFloats, true);
    }
    return Found;
}

void FSceneRenderer::DrawSkinnedMesh(const USkinnedMeshComponent& Component, bool bShadowPass, FRenderStats& Stats)
{
    const UObject* Asset = Component.GetSkinnedAsset();
    FMeshBuffers* Buffers = Asset ? FindSkinnedBuffers(*Asset) : nullptr;
    if (!Buffers)
    {
        return;
    }
    const TArray<FTransform>& Pose = Component.GetComponentSpaceTransforms();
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
            Scratch->BoneMatrices[Bone] = Buffers->InverseBindPose[Bone] * Pose[Bone];
        }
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
                if (Weight <= 0.0f || Bone < 0 || Bone >= Pose.Num())
                {
                    continue;
                }
                const FTransform& Skin = Scratch->BoneMatrices[Bone];
                Position += Skin.TransformPosition(Vertex.Position) * Weight;
                Normal += Skin.TransformVector(Vertex.Normal) * Weight;
            }
            Normal = Normal.GetSafeNormal();
            Out[0] = static_cast<float>(Position.X);
            Out[1] = static_cast<float>(Position.Y);
            Out[2] = static_cast<float>(Position.Z);
            Out[3] = static_cast<float>(Normal.X);
            Out[4] = static_cast<float>(Normal.Y);
            Out[5] = static_cast<float>(Normal.Z);
            Out[6] = 0.0f;
            Out[7] = 0.0f;
            Out += FloatsPerVertex;
        }
        glBindBuffer(GL_ARRAY_BUFFER, Scratch->VertexBuffer);
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(Scratch->Vertices.Num() * sizeof(float)),
            Scratch->Vertices.GetData());
    }
    SetModel(Component.GetComponentTransform(), bShadowPass);
    glBindVertexArray(Scratch->VertexArray);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, Buffers->IndexBuffer);
    for (int32 Element = 0; Element < Buffers->ElementFirstIndex.Num(); ++Element)
    {
        if (Buffers->ElementNumIndices[Element] == 0)
        {
            continue;
        }
        if (!bShadowPass)
        {
            BindSurface(Component, Element);
        }
        glDrawElements(GL_TRIANGLES, Buffers->ElementNumIndices[Element], GL_UNSIGNED_INT,
            reinterpret_cast<void*>(static_cast<uintptr_t>(Buffers->ElementFirstIndex[Element]) * sizeof(uint32)));
        ++Stats.DrawCalls;
        Stats.Triangles += Buffers->ElementNumIndices[Element] / 3;
    }
}

void FSceneRenderer::PruneCaches()
{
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

void FSceneRenderer::PostProcess(const FGLRenderTarget& Target)
{
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glBindVertexArray(EmptyVertexArray);
    glActiveTexture(GL_TEXTURE0);

    const bool bBloom = Resolved.BloomIntensity > 0.0f;
    if (bBloom)
    {
        BloomA.Bind();
        glUseProgram(BloomDownProgram.Get());
        glBindTexture(GL_TEXTURE_2D, SceneColor.GetColorTexture());
        glUniform1i(BloomDownProgram.Uniform("uSource"), 0);
        glUniform2f(BloomDownProgram.Uniform("uTexel"), 1.0f / SceneColor.GetSizeX(), 1.0f / SceneColor.GetSizeY());
        glUniform1f(BloomDownProgram.Uniform("uExposure"), Resolved.ExposureScale);
        glUniform1f(BloomDownProgram.Uniform("uThreshold"), Resolved.BloomThreshold);
        glDrawArrays(GL_TRIANGLES, 0, 3);

        glUseProgram(BlurProgram.Get());
        glUniform1i(BlurProgram.Uniform("uSource"), 0);
        for (int32 Pass = 0; Pass < 2; ++Pass)
        {
            BloomB.Bind();
            glBindTexture(GL_TEXTURE_2D, BloomA.GetColorTexture());
            glUniform2f(BlurProgram.Uniform("uStep"), (Pass + 1.0f) / BloomA.GetSizeX(), 0.0f);
            glDrawArrays(GL_TRIANGLES, 0, 3);
            BloomA.Bind();
            glBindTexture(GL_TEXTURE_2D, BloomB.GetColorTexture());
            glUniform2f(BlurProgram.Uniform("uStep"), 0.0f, (Pass + 1.0f) / BloomA.GetSizeY());
            glDrawArrays(GL_TRIANGLES, 0, 3);
        }
    }

    Target.Bind();
    glEnable(GL_FRAMEBUFFER_SRGB);
    glUseProgram(PostProgram.Get());
    glBindTexture(GL_TEXTURE_2D, SceneColor.GetColorTexture());
    glUniform1i(PostProgram.Uniform("uScene"), 0);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, BloomA.GetColorTexture());
    glUniform1i(PostProgram.Uniform("uBloom"), 1);
    glActiveTexture(GL_TEXTURE0);
    glUniform1f(PostProgram.Uniform("uExposure"), Resolved.ExposureScale);
    glUniform1f(PostProgram.Uniform("uBloomIntensity"), bBloom ? Resolved.BloomIntensity : 0.0f);
    glUniform1f(PostProgram.Uniform("uVignette"), Resolved.VignetteIntensity);
    const FVector4& S = Resolved.Saturation;
    glUniform4f(PostProgram.Uniform("uSaturation"), static_cast<float>(S.X), static_cast<float>(S.Y),
        static_cast<float>(S.Z), static_cast<float>(S.W));
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
}
