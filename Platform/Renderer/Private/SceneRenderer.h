// FSceneRenderer: draws a world from one view straight into the caller's display target
// (sRGB), forward-shaded: each pixel is lit, fogged, exposed, bloomed, tinted, vignetted
// and tone-mapped in one go, so the frame needs no full-size HDR copy (on a software
// driver every full-screen pass costs milliseconds). Bloom comes first, from the same
// scene drawn at a quarter of the size keeping only what shines above the threshold,
// blurred, and sampled by the main pass. It draws every registered primitive that
// should render (visible, not hidden in game, owner not hidden): static meshes from
// their render geometry and skinned meshes skinned on the CPU from their last published
// pose, each element with its material (base colour, emission, unlit or lit, and the
// night-sky material's painted moon and town lights), each kind of surface with a
// shader of its own. Lights: the first directional light (shadowed through a shadow
// map), up to MaxPointLights point lights, sky lights as ambient; the first exponential
// height fog. GPU buffers are made per asset on first sight and dropped when the asset
// is gone; per-frame lists keep their storage, so a steady frame allocates nothing.
#pragma once

#include "CoreMinimal.h"
#include "Camera/CameraTypes.h"
#include "GLResources.h"
#include "RenderMath.h"
#include "ScenePostProcess.h"
#include "UObject/WeakObjectPtrTemplates.h"

class UActorComponent;
class UDirectionalLightComponent;
class UExponentialHeightFogComponent;
class UMaterialInterface;
class UPointLightComponent;
class UPostProcessComponent;
class UPrimitiveComponent;
class USkinnedMeshComponent;
class USkyLightComponent;
class UStaticMesh;
class UWorld;
struct FRenderStats;

class FSceneRenderer
{
public:
    static constexpr int32 MaxPointLights = 8;
    static constexpr int32 ShadowMapSize = 1024;

    FSceneRenderer();
    ~FSceneRenderer();

    bool Initialize();
    // Draws World (null: black) from View into Target (an sRGB display target with a
    // depth buffer), with the view's post process resolved and applied.
    void RenderScene(const UWorld* World, const FMinimalViewInfo& View, const FGLRenderTarget& Target,
                     FRenderStats& Stats);

    const FResolvedPostProcess& GetResolvedPostProcess() const { return Resolved; }

private:
    struct FMeshBuffers
    {
        TWeakObjectPtr<UObject> Asset;
        GLuint VertexArray = 0;
        GLuint VertexBuffer = 0;
        GLuint IndexBuffer = 0;
        int32 NumVertices = 0;
        // Skinned meshes: one run per material element.
        TArray<int32> ElementFirstIndex;
        TArray<int32> ElementNumIndices;
        // Skinned meshes: the inverse of each bone's reference pose in component space.
        TArray<FTransform> InverseBindPose;
    };

    struct FSkinnedScratch
    {
        TWeakObjectPtr<UObject> Component;
        GLuint VertexArray = 0;
        GLuint VertexBuffer = 0;
        TArray<float> Vertices;
        TArray<FTransform> BoneMatrices;
        uint64 SkinnedFrame = 0;
    };

    enum ESurfaceMode
    {
        SM_Unlit,
        SM_Lit,
        SM_NightSky,
        SM_Count
    };

    // One permutation of the mesh shader and its per-draw uniforms.
    struct FMeshProgram
    {
        FGLProgram Program;
        GLint Model = -1;
        GLint NormalMatrix = -1;
        GLint BaseColor = -1;
        GLint Emissive = -1;
        GLint SkyHorizon = -1;
        GLint SkyMoon = -1;
        GLint SkyBokeh = -1;
        // Built, or failed to build (with a log line): not tried again.
        bool bTried = false;
    };

    // The per-frame values every mesh shader reads, laid out as the std140 block.
    struct FFrameUniforms
    {
        float ViewProjection[16];
        float LightViewProjection[16];
        float Ambient[4];
        float AmbientLower[4];
        // xyz towards the light's travel; w 1 when the shadow map is valid.
        float MoonDirection[4];
        float MoonIlluminance[4];
        // The shaders' arrays hold MaxPointLights.
        float PointPositionRadius[MaxPointLights][4];
        float PointColor[MaxPointLights][4];
        // xyz the eye.
        float ViewOrigin[4];
        // Density at the eye's height, height falloff, start distance, max opacity.
        float Fog[4];
        float FogColor[4];
        // Exposure, bloom intensity, vignette, bloom threshold.
        float Post[4];
        float Saturation[4];
        // 1 / width, 1 / height of the display target.
        float InvViewSize[4];
    };

    struct FSurface
    {
        FLinearColor BaseColor = FLinearColor(0.5f, 0.5f, 0.5f, 1.0f);
        FLinearColor Emissive = FLinearColor(0.0f, 0.0f, 0.0f, 1.0f);
        ESurfaceMode Mode = SM_Lit;
        FLinearColor SkyHorizon;
        FLinearColor SkyMoon;
        FLinearColor SkyBokeh;
    };

    enum class EPass
    {
        // Depth only, shadow casters only, both faces.
        Shadow,
        // Depth only, before the main pass, so that pass shades each pixel once.
        Depth,
        // Colour above the bloom threshold, at the bloom size.
        Bright,
        Main
    };

    void GatherLights(const UWorld& World);
    void RenderShadowMap(const FMinimalViewInfo& View, FRenderStats& Stats);
    void FillFrameUniforms(int32 SizeX, int32 SizeY);
    void RenderBloom(FRenderStats& Stats);
    void DrawPrimitives(EPass Pass, FRenderStats& Stats);
    void DrawStaticMesh(const UPrimitiveComponent& Component, const UStaticMesh& Mesh, EPass Pass,
                        FRenderStats& Stats);
    void DrawSkinnedMesh(const USkinnedMeshComponent& Component, EPass Pass, FRenderStats& Stats);
    struct FModelMatrices
    {
        FMat4 Model;
        float Normal[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    };
    // Sets the winding (and for the depth passes the model matrix) for a transform.
    FModelMatrices SetModel(const FTransform& Transform, EPass Pass);
    // Switches to the program of the element's surface and sets its model and material.
    void BindSurface(const UPrimitiveComponent& Component, int32 Element, EPass Pass, const FModelMatrices& Matrices);
    FMeshBuffers* FindStaticBuffers(const UStaticMesh& Mesh);
    FMeshBuffers* FindSkinnedBuffers(const UObject& Mesh);
    FSkinnedScratch* FindSkinnedScratch(const USkinnedMeshComponent& Component, int32 NumFloats);
    static void ResolveSurface(const UMaterialInterface* Material, FSurface& Out);
    void PruneCaches();

    bool BuildMeshProgram(FMeshProgram& Mesh, int32 Mode, bool bBright, int32 NumInverseSquared,
                          int32 NumPointLights);
    // The program for a surface in this frame, lit ones for the frame's lights.
    const FMeshProgram& FindMeshProgram(ESurfaceMode Mode, bool bBright);

    // [bright pass][surface mode]; the lit slot stays empty, see LitPrograms.
    FMeshProgram MeshPrograms[2][SM_Count];
    // [bright pass][inverse-squared lights][all point lights], made on first need.
    FMeshProgram LitPrograms[2][MaxPointLights + 1][MaxPointLights + 1];
    int32 NumInverseSquaredLights = 0;
    int32 NumPointLightsInFrame = 0;
    const FMeshProgram* CurrentProgram = nullptr;
    FGLProgram DepthProgram;
    GLint DepthViewProjection = -1;
    GLint DepthModel = -1;
    FGLProgram BlurProgram;
    GLuint EmptyVertexArray = 0;
    GLuint FrameUniformBuffer = 0;
    FFrameUniforms FrameUniforms;

    FGLRenderTarget ShadowMap;
    FGLRenderTarget BloomA;
    FGLRenderTarget BloomB;

    TArray<FMeshBuffers> StaticBuffers;
    TArray<FMeshBuffers> SkinnedBuffers;
    TArray<FSkinnedScratch> SkinnedScratch;

    // The frame's gathered scene; storage kept between frames.
    TArray<const UPrimitiveComponent*> Primitives;
    TArray<const UPointLightComponent*> PointLights;
    TArray<const UPostProcessComponent*> PostProcessComponents;
    TArray<const UPostProcessComponent*> PostProcessScratch;
    TArray<UActorComponent*> ComponentScratch;
    const UDirectionalLightComponent* Moon = nullptr;
    const UExponentialHeightFogComponent* Fog = nullptr;
    FLinearColor Ambient = FLinearColor(0.0f, 0.0f, 0.0f, 1.0f);
    FLinearColor AmbientLower = FLinearColor(0.0f, 0.0f, 0.0f, 1.0f);

    FMat4 ViewProjection;
    FMat4 LightViewProjection;
    FVector ViewOrigin = FVector(0.0, 0.0, 0.0);
    bool bShadowsValid = false;
    FResolvedPostProcess Resolved;
    uint64 FrameNumber = 0;
};
