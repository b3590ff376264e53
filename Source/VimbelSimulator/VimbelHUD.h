// The heads-up display, drawn directly on the canvas: status panel, action and flee
// buttons, alert meter, control hint, and the end screen with the sponsor card.
// Every frame stores the geometry of what can be tapped; the player controller's tap
// routing hit-tests it until the next frame replaces it.
#pragma once

#include "CoreMinimal.h"
#include "GameFramework/HUD.h"

#include "VimbelHUD.generated.h"

class AVimbelMosquitoPawn;
class UFont;
class UTexture2D;

UCLASS()
class VIMBELSIMULATOR_API AVimbelHUD : public AHUD
{
    GENERATED_BODY()

public:
    virtual ~AVimbelHUD() override;

    virtual void DrawHUD() override;

    // Within 1.15 times the radius of the button as drawn in the last frame; false
    // when that frame did not draw it.
    bool IsInsideActionButton(const FVector2D& Point) const;
    bool IsInsideEscapeButton(const FVector2D& Point) const;
    // Inside the sponsor card as last drawn, edges included; false while the sponsor
    // policy hides the card (asked again on every call).
    bool IsInsideSponsorCta(const FVector2D& Point) const;

protected:
    void DrawFilledCircle(const FVector2D& Center, float Radius, const FLinearColor& Color, int32 Sides);
    // The part of a circle's outline that Fraction covers, clockwise from the top.
    void DrawRing(FVector2D Center, float Radius, float Thickness, float Fraction, FLinearColor Color, int32 Segments);
    void DrawTextCentered(const FString& Text, FVector2D Center, UFont* Font, float Scale, FLinearColor Color,
                          bool bShadow);

    void DrawTile(const FVector2D& Position, const FVector2D& Size, const FLinearColor& Color);
    // Takes the text by value: it moves into the item's text without another copy.
    void DrawPanelText(FString Text, const FVector2D& Position, UFont* Font, float Scale, const FLinearColor& Color);

    void DrawStatusPanel(const AVimbelMosquitoPawn& Mosquito, bool bHandAtRest, float U);
    void DrawActionButton(const AVimbelMosquitoPawn& Mosquito, float W, float H, float U);
    void DrawAlertMeter(float Alert, float U);
    void DrawFleeButton(float U);
    void DrawControlHint(float H, float U);
    void DrawEndScreen(float W, float H, float U, bool bWon);
    void DrawSponsorCta(float W, float H, float U, bool bWon);
    void DrawSponsorLogo(const FVector2D& Position, float Size, float Alpha);
    void LoadSponsorAssets();

    // World time in seconds; 0 without a world.
    float GetGameTime() const;

private:
    // Reflected so that the garbage collector keeps the sponsor textures alive.
    UPROPERTY()
    TObjectPtr<UTexture2D> SponsorLogo;

    UPROPERTY()
    TObjectPtr<UTexture2D> SponsorQr;

    bool bSponsorAssetsLoaded = false;
    // World time the current end screen's card started; negative: not started.
    float SponsorShownAt = -1.0f;
    // Quip of the current end screen; -1: none chosen.
    int32 QuipIndex = -1;
    FVector2D SponsorCtaPos = FVector2D::ZeroVector;
    FVector2D SponsorCtaSize = FVector2D::ZeroVector;
    bool bSponsorCtaVisible = false;
    // Layout scale of the last drawn frame.
    float UiScale = 1.0f;
    FVector2D ActionButtonCenter = FVector2D::ZeroVector;
    float ActionButtonRadius = 0.0f;
    bool bActionButtonVisible = false;
    FVector2D EscapeButtonCenter = FVector2D::ZeroVector;
    float EscapeButtonRadius = 0.0f;
    bool bEscapeButtonVisible = false;
};
