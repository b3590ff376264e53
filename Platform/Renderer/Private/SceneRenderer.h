// FSceneRenderer: draws a world from one view into a linear HDR target, then exposes,
// blooms, tints and tone-maps it into the caller's display target. It draws every
// registered primitive that should render (visible, not hidden in game, owner not
// hidden): static meshes from their render geometry and skinned meshes skinned on the
// CPU from their last published pose, each element with its material (base colour,
// emission, unlit or lit, and the night-sky material's painted moon and town lights).
// Lights: the first directional light (shadowed through a shadow map), up to
// MaxPointLights point lights, sky lights as ambient; the first exponential height fog.
// GPU buffers are made per asset on first sight and dropped when the asset is gone;
// per-frame lists keep their storage, so a steady frame allocates nothing.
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
    // Draws World (null: black) from View into the HDR target at the size given, and
    // resolves the view's post process.
    void RenderScene(const UWorld* World, const FMinimalViewInfo& View, int32 SizeX, int32 SizeY,
                     FRenderStats& Stats);
    // Exposes and tone-maps the HDR target into Target (an sRGB display target).
    void PostProcess(const FGLRenderTarget& Target);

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

    struct FSurface
    {
        FLinearColor BaseColor = FLinearColor(0.5f, 0.5f, 0.5f, 1.0f);
        FLinearColor Emissive = FLinearColor(0.0f, 0.0f, 0.0f, 1.0f);
        // 0 unlit, 1 lit, 2 night sky.
        int32 Mode = 1;
        FLinearColor SkyHorizon;
        FLinearColor SkyMoon;
        FLinearColor SkyBokeh;
    };

    void GatherLights(const UWorld& World);
    void RenderShadowMap(const FMinimalViewInfo& View, FRenderStats& Stats);
    // The depth-only passes (shadow map, depth prepass) draw with the shadow program;
    // the shadow map takes only shadow casters.
    void DrawPrimitives(bool bShadowPass, FRenderStats& Stats, bool bCastersOnly = true);
    void DrawStaticMesh(const UPrimitiveComponent& Component, const UStaticMesh& Mesh, bool bShadowPass,
                        FRenderStats& Stats);
    void DrawSkinnedMesh(const USkinnedMeshComponent& Component, bool bShadowPass, FRenderStats& Stats);
    void SetModel(const FTransform& Transform, bool bShadowPass);
    void BindSurface(const UPrimitiveComponent& Component, int32 Element);
    FMeshBuffers* FindStaticBuffers(const UStaticMesh& Mesh);
    FMeshBuffers* FindSkinnedBuffers(const UObject& Mesh);
    FSkinnedScratch* FindSkinnedScratch(const USkinnedMeshComponent& Component, int32 NumFloats);
    static void ResolveSurface(const UMaterialInterface* Material, FSurface& Out);
    void PruneCaches();

    FGLProgram MeshProgram;
    FGLProgram ShadowProgram;
    FGLProgram BloomDownProgram;
    FGLProgram BlurProgram;
    FGLProgram PostProgram;
    GLuint EmptyVertexArray = 0;

    FGLRenderTarget SceneColor;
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
