/*
 * Paints the player's display straight onto the canvas and remembers where the clickable parts
 * landed. DrawHUD derives one scale from the canvas size, draws the status panel, and then goes
 * either to the end screen with its sponsor card or to the playing controls. The drawing methods
 * store centres, radii, rectangles and visibility flags as they paint, and the IsInside queries
 * read those, so a click is judged against the last drawn frame. The sponsor card also keeps its
 * start time and chosen line between frames, and play resets both.
 */
#include "VimbelHUD.h"

#include "CanvasItem.h"
#include "Engine/Canvas.h"
#include "Engine/Engine.h"
#include "Engine/Font.h"
#include "Engine/Texture2D.h"
#include "Engine/World.h"
#include "VimbelMosquitoPawn.h"
#include "VimbelSleeper.h"
#include "VimbelSponsorPolicy.h"

#include <utility>

namespace
{
    constexpr FLinearColor ColText(0.94f, 0.96f, 0.97f, 1.f);
    constexpr FLinearColor ColPanel(0.f, 0.f, 0.f, 0.6f);
    constexpr FLinearColor ColAlert(0.95f, 0.35f, 0.25f, 1.f);
    constexpr FLinearColor ColGreen(0.133f, 0.773f, 0.369f, 1.f);
    constexpr FLinearColor ColMuted(0.72f, 0.78f, 0.82f, 1.f);
    constexpr FLinearColor ColGreenDark(0.086f, 0.639f, 0.29f, 1.f);
    constexpr FLinearColor ColSlateLight(0.3f, 0.37f, 0.44f, 0.95f);
    constexpr FLinearColor ColSlate(0.118f, 0.161f, 0.212f, 0.92f);
    constexpr FLinearColor ColAmber(0.98f, 0.7f, 0.2f, 1.f);

    constexpr FLinearColor ColShade(0.f, 0.f, 0.f, 0.55f);
    constexpr FLinearColor ColCenteredShadow(0.f, 0.f, 0.f, 0.8f);

    constexpr int32 CircleSides = 48;
    // Alert at which the sleeper's defence leaves Idle; the meter turns red at three quarters of it.
    constexpr float DefenseAlert = 0.67f;
    constexpr float RedAlert = 0.5025f;

    constexpr const TCHAR* LogoPath = TEXT("/Game/Art/Sponsor/T_SV_Logo.T_SV_Logo");
    constexpr const TCHAR* QrPath = TEXT("/Game/Art/Sponsor/T_QR_Blut.T_QR_Blut");

    struct FStatus
    {
        const TCHAR* Title = nullptr;
        FLinearColor TitleColor = ColGreen;
        const TCHAR* Hint = nullptr;
    };

    // The moving hand takes precedence over being full while the mosquito sits on the skin, since
    // fleeing is then the urgent advice. In the air the hand changes only the title's colour.
    // States not listed return an empty status, which the caller recognises by its null title.
    FStatus ChooseStatus(EMosquitoState State, bool bHandAtRest, bool bFull, bool bCanLand)
    {
        const FLinearColor TitleColor = bHandAtRest ? ColGreen : ColAlert;
        const TCHAR* const Danger = TEXT("ACHTUNG - die Hand bewegt sich! Fliehen!");
        switch (State)
        {
        case EMosquitoState::Landed:
            return {TEXT("GELANDET"), TitleColor, bHandAtRest ? TEXT("Stechen - bei Abwehr sofort fliehen.") : Danger};
        case EMosquitoState::Feeding:
            if (!bHandAtRest)
            {
                return {TEXT("SAUGEN"), TitleColor, Danger};
            }
            return {TEXT("SAUGEN"), TitleColor,
                    bFull ? TEXT("Satt. Flüchten und zum Fenster.") : TEXT("Blut fliesst. Die Hand wird wach...")};
        case EMosquitoState::Flying:
        case EMosquitoState::Escaping:
            if (bFull)
            {
                return {TEXT("SATT"), TitleColor, TEXT("Zum Fenster! Blau leuchtet der Ausgang.")};
            }
            return {TEXT("FLUG"), TitleColor,
                    bCanLand ? TEXT("Jetzt landen.") : TEXT("Finde den warmen Unterarm. Langsam anfliegen.")};
        default:
            return {};
        }
    }

    // Whole percent, a half rounding up.
    int32 BloodPercent(float Blood)
    {
        // For example 0.125 gives 12.5 + 0.5 = 13 and shows 13, while 0.124 gives 12.9 and shows
        // 12.
        return FMath::FloorToInt(Blood * 100.f + 0.5f);
    }
} // namespace

AVimbelHUD::~AVimbelHUD() = default;

void AVimbelHUD::DrawHUD()
{
    Super::DrawHUD();
    if (!Canvas)
    {
        return;
    }
    const AVimbelMosquitoPawn* Mosquito = Cast<AVimbelMosquitoPawn>(GetOwningPawn());
    // The helpers below use the engine and its fonts without asking again, so this check has to
    // stay ahead of them.
    if (!GEngine || !GEngine->GetLargeFont() || !GEngine->GetMediumFont())
    {
        return;
    }
    const float W = static_cast<float>(Canvas->SizeX);
    const float H = static_cast<float>(Canvas->SizeY);
    // The tighter axis decides, so the layout keeps its proportions: 1920x1080 gives 1.5 * 1.3 =
    // 1.95. The floor of 0.6 keeps text readable on small canvases, so 640x360 gives 0.78 and not
    // 0.65.
    const float U = FMath::Max(FMath::Min(W / 1280.f, H / 720.f), 0.6f) * 1.3f;
    UiScale = U;
    // Cleared before anything is drawn and set again only by the methods that draw the buttons, so
    // a button absent from this frame cannot be hit.
    bActionButtonVisible = false;
    bEscapeButtonVisible = false;

    if (!Mosquito)
    {
        DrawTextCentered(TEXT("Vimbel"), FVector2D(0.5f * W, 0.5f * H), GEngine->GetLargeFont(), 2.f * U, ColText,
                         true);
        return;
    }

    const EMosquitoState State = Mosquito->GetMosquitoState();
    const AVimbelSleeper* Sleeper = Mosquito->GetSleeper();
    // A level without a sleeper has no hand to fear and counts as at rest.
    const bool bHandAtRest = !Sleeper || Sleeper->GetDefenseState() == ESleeperDefense::Idle;
    DrawStatusPanel(*Mosquito, bHandAtRest, U);

    if (Vimbel::IsMatchOver(State))
    {
        DrawEndScreen(W, H, U, State == EMosquitoState::Won);
        // Leaving here keeps both buttons hidden, so clicks on the end screen cannot trigger a
        // flight action through them.
        return;
    }

    // Back to "not shown yet", so the next end screen in this HUD waits out its delay again and
    // picks a new line.
    SponsorShownAt = -1.f;
    QuipIndex = -1;
    bSponsorCtaVisible = false;
    // This comes first because it stores the button's centre and radius, from which the alert
    // meter and the flee button take their places.
    DrawActionButton(*Mosquito, W, H, U);
    DrawAlertMeter(Mosquito->GetAlert(), U);
    // The separate flee button appears only while the mosquito sits on a resting hand and is not
    // yet full.
    if (State == EMosquitoState::Landed && bHandAtRest && !Mosquito->IsFull())
    {
        DrawFleeButton(U);
    }
    DrawControlHint(H, U);
}

void AVimbelHUD::DrawFilledCircle(const FVector2D& Center, float Radius, const FLinearColor& Color, int32 Sides)
{
    FCanvasNGonItem Disc(Center, FVector2D(Radius, Radius), Sides, Color);
    Disc.BlendMode = SE_BLEND_Translucent;
    Canvas->DrawItem(Disc);
}

void AVimbelHUD::DrawRing(FVector2D Center, float Radius, float Thickness, float Fraction, FLinearColor Color,
                          int32 Segments)
{
    const float Covered = FMath::Clamp(Fraction, 0.f, 1.f);
    // Rounds to whole segments: with 48 of them, 0.5 draws 24, while 0.01 gives 0.48 and draws
    // none. Fractions outside 0 to 1 were clamped above, so a bad value cannot overrun the circle.
    const int32 Drawn = FMath::Min(FMath::FloorToInt(Covered * static_cast<float>(Segments) + 0.5f), Segments);
    auto PointAt = [&](int32 K)
    {
        // Canvas Y grows downwards, so subtracting a quarter turn starts the ring at the top and
        // rising K runs clockwise. With 48 segments, K = 12 lies at the right, and K = 48 meets K
        // = 0 to close a full ring.
        const float Angle = static_cast<float>(K) * 2.f * PI / static_cast<float>(Segments) - HALF_PI;
        return FVector2D(Center.X + Radius * FMath::Cos(Angle), Center.Y + Radius * FMath::Sin(Angle));
    };
    for (int32 Segment = 0; Segment < Drawn; ++Segment)
    {
        FCanvasLineItem Line(PointAt(Segment), PointAt(Segment + 1));
        Line.LineThickness = Thickness;
        Line.SetColor(Color);
        Line.BlendMode = SE_BLEND_Translucent;
        Canvas->DrawItem(Line);
    }
}

void AVimbelHUD::DrawTextCentered(const FString& Text, FVector2D Center, UFont* Font, float Scale, FLinearColor Color,
                                  bool bShadow)
{
    if (!Font)
    {
        return;
    }
    float TextW = 0.f;
    float TextH = 0.f;
    // The size is measured unscaled, so it is multiplied by Scale before centring. Text of 200x20
    // at scale 1.5 covers 300x30 and starts 150 left of and 15 above the centre.
    Canvas->StrLen(Font, Text, TextW, TextH);
    TextW *= Scale;
    TextH *= Scale;
    FCanvasTextItem Item(Center - FVector2D(TextW * 0.5f, TextH * 0.5f), FText::FromString(Text), Font, Color);
    Item.Scale = FVector2D(Scale, Scale);
    if (bShadow)
    {
        Item.EnableShadow(ColCenteredShadow, FVector2D(1.0, 1.0));
    }
    else
    {
        Item.DisableShadow();
    }
    Canvas->DrawItem(Item);
}

void AVimbelHUD::DrawTile(const FVector2D& Position, const FVector2D& Size, const FLinearColor& Color)
{
    FCanvasTileItem Tile(Position, Size, Color);
    Tile.BlendMode = SE_BLEND_Translucent;
    Canvas->DrawItem(Tile);
}

void AVimbelHUD::DrawPanelText(FString Text, const FVector2D& Position, UFont* Font, float Scale,
                               const FLinearColor& Color)
{
    FCanvasTextItem Item(Position, FText::FromString(std::move(Text)), Font, Color);
    Item.Scale = FVector2D(Scale, Scale);
    Item.EnableShadow(FLinearColor::Black, FVector2D(1.0, 1.0));
    Canvas->DrawItem(Item);
}

void AVimbelHUD::DrawStatusPanel(const AVimbelMosquitoPawn& Mosquito, bool bHandAtRest, float U)
{
    const FStatus Status =
        ChooseStatus(Mosquito.GetMosquitoState(), bHandAtRest, Mosquito.IsFull(), Mosquito.CanLand());
    // A state without a title gets no panel at all, the blood and window line included.
    if (!Status.Title)
    {
        return;
    }
    const float Left = 24.f * U + 16.f * U;
    DrawTile(FVector2D(24.f * U, 24.f * U), FVector2D(430.f * U, 84.f * U), ColPanel);
    DrawPanelText(Status.Title, FVector2D(Left, 24.f * U + 10.f * U), GEngine->GetLargeFont(), 1.35f * U,
                  Status.TitleColor);
    DrawPanelText(Status.Hint, FVector2D(Left, 24.f * U + 46.f * U), GEngine->GetMediumFont(), 1.35f * U, ColMuted);
    // World distances are in centimetres: 350 is shown as 3.5 m.
    const float WindowMetres = Mosquito.GetDistanceToWindow() / 100.f;
    DrawPanelText(FString::Printf(TEXT("Blut %d %%   Fenster %.1f m"), BloodPercent(Mosquito.GetBlood()),
                                  static_cast<double>(WindowMetres)),
                  FVector2D(Left, 24.f * U + 92.f * U), GEngine->GetMediumFont(), 1.3f * U, ColMuted);
}

void AVimbelHUD::DrawActionButton(const AVimbelMosquitoPawn& Mosquito, float W, float H, float U)
{
    const float R = 50.f * U;
    // Anchored to the lower right corner, so it stays at the thumb whatever the width. At
    // 1280x720, U is 1.3 and the centre is (1150, 343) with a radius of 65.
    const FVector2D C(W - 100.f * U, H - 290.f * U);
    ActionButtonRadius = R;
    ActionButtonCenter = C;
    bActionButtonVisible = true;

    const FText Label = Mosquito.GetActionLabel();
    // The layers are painted from back to front. In units of U, the shade reaches 60, both rings
    // lie between 52 and 58, and the inner disc ends at 46, so a dark rim stays visible around the
    // ring.
    DrawFilledCircle(C, R + 10.f * U, ColShade, CircleSides);
    DrawRing(C, R + 5.f * U, 6.f * U, 1.f, FLinearColor(1.f, 1.f, 1.f, 0.08f), CircleSides);
    // The blood level covers the faint full ring drawn just before, which remains visible as the
    // part still to fill.
    DrawRing(C, R + 5.f * U, 6.f * U, Mosquito.GetBlood(), Mosquito.IsFull() ? ColGreen : ColGreenDark, CircleSides);
    DrawFilledCircle(C, R - 4.f * U, Label.IsEmpty() ? ColSlate : ColSlateLight, CircleSides);
    // An empty label means there is no action to offer, so the middle shows the blood level
    // instead. With an action, its name goes below the button and the middle stays free.
    if (Label.IsEmpty())
    {
        DrawTextCentered(FString::Printf(TEXT("%d %%"), BloodPercent(Mosquito.GetBlood())), C, GEngine->GetLargeFont(),
                         1.1f * U, ColMuted, true);
        return;
    }
    DrawFilledCircle(C, R - 10.f * U, FLinearColor(0.16f, 0.22f, 0.27f, 0.95f), CircleSides);
    DrawTextCentered(Label.ToString(), FVector2D(C.X, C.Y + (R + 22.f * U)), GEngine->GetLargeFont(), 1.1f * U, ColText,
                     true);
}

void AVimbelHUD::DrawAlertMeter(float Alert, float U)
{
    // The bar is as wide as the button and hangs above it: in units of U it ends 73 above the
    // centre, clear of the shade that reaches 60.
    const float R = ActionButtonRadius;
    const float Left = static_cast<float>(ActionButtonCenter.X) - R;
    const float Top = static_cast<float>(ActionButtonCenter.Y) - R - 30.f * U;
    const float Width = 2.f * R;
    DrawTile(FVector2D(Left, Top), FVector2D(Width, 7.f * U), ColShade);
    DrawTile(FVector2D(Left, Top), FVector2D(FMath::Clamp(Alert, 0.f, 1.f) * Width, 7.f * U),
             Alert > RedAlert ? ColAlert : ColAmber);
    // Marks where the defence sets in, at 67 percent of the width. The line is 2 pixels wide at
    // any scale and is shifted by 1 to centre it on that spot.
    DrawTile(FVector2D(Left + DefenseAlert * Width - 1.f, Top - 2.f * U), FVector2D(2.f, 11.f * U),
             FLinearColor(1.f, 1.f, 1.f, 0.7f));
}

void AVimbelHUD::DrawFleeButton(float U)
{
    const float R = 44.f * U;
    // Both radii plus 40 U separate the two centres sideways, 134 U in all, which leaves a gap
    // between the circles whatever the scale.
    const FVector2D Center(static_cast<float>(ActionButtonCenter.X) - (R + ActionButtonRadius + 40.f * U),
                           static_cast<float>(ActionButtonCenter.Y) + 10.f * U);
    bEscapeButtonVisible = true;
    EscapeButtonRadius = R;
    EscapeButtonCenter = Center;
    DrawFilledCircle(Center, R + 6.f * U, ColShade, CircleSides);
    DrawFilledCircle(Center, R, ColSlate, CircleSides);
    DrawTextCentered(TEXT("FLÜCHTEN"), Center, GEngine->GetMediumFont(), 0.95f * U, ColText, true);
}

void AVimbelHUD::DrawControlHint(float H, float U)
{
    // The hint is fully visible up to 6 seconds of game time, half faded at 6.75 and gone from 7.5
    // on.
    const float Fade = FMath::Clamp((7.5f - GetGameTime()) / 1.5f, 0.f, 1.f);
    if (Fade <= 0.f)
    {
        return;
    }
    static const FString Hint(
        TEXT("WASD fliegen   Q/E hoch-runter   Maus umsehen   Leertaste Aktion   F flüchten   R Neustart"));
    float TextW = 0.f;
    float TextH = 0.f;
    Canvas->StrLen(GEngine->GetMediumFont(), Hint, TextW, TextH);
    const float S = 1.15f * U;
    // The box adds 32 U to the width and 18 U to the height, twice the text's offset of 16 U and 9
    // U below, so the margins are equal on opposite sides. Changing one means changing the other.
    const FVector2D BoxSize(TextW * S + 32.f * U, TextH * S + 18.f * U);
    const FVector2D BoxPos(16.f * U, H - static_cast<float>(BoxSize.Y) - 16.f * U);
    DrawTile(BoxPos, BoxSize, FLinearColor(0.f, 0.f, 0.f, 0.55f * Fade));
    FCanvasTextItem Text(BoxPos + FVector2D(16.f * U, 9.f * U), FText::FromString(Hint), GEngine->GetMediumFont(),
                         FLinearColor(1.f, 1.f, 1.f, 0.9f * Fade));
    Text.Scale = FVector2D(S, S);
    Text.DisableShadow();
    Canvas->DrawItem(Text);
}

void AVimbelHUD::DrawEndScreen(float W, float H, float U, bool bWon)
{
    // Dims the scene and the panel drawn earlier, so it must come before the texts of this screen.
    DrawTile(FVector2D(0.0, 0.0), FVector2D(W, H), FLinearColor(0.f, 0.f, 0.f, 0.86f));
    DrawTextCentered(bWon ? TEXT("GESCHAFFT") : TEXT("ERWISCHT"), FVector2D(0.5f * W, 0.2f * H),
                     GEngine->GetLargeFont(), 4.4f * U, ColText, true);
    DrawTile(FVector2D(0.5f * W - 150.f * U, 0.2f * H + 46.f * U), FVector2D(300.f * U, 6.f * U),
             bWon ? ColGreen : ColAlert);
    DrawTextCentered(bWon ? TEXT("Eine Mahlzeit, eine ganze Nacht.") : TEXT("Beim nächsten Mal früher abheben."),
                     FVector2D(0.5f * W, 0.32f * H), GEngine->GetMediumFont(), 1.3f * U, ColText, true);
    DrawSponsorCta(W, H, U, bWon);
    // Placed 36 U below the card's lower edge, computed from the card's top of 0.4 H and height of
    // 262 U. It keeps that place while the card is still hidden, so nothing jumps when the card
    // appears.
    DrawTextCentered(TEXT("Tippen / Leertaste / R für Neustart"), FVector2D(0.5f * W, 0.4f * H + 262.f * U + 36.f * U),
                     GEngine->GetMediumFont(), 1.3f * U, ColMuted, true);
}

void AVimbelHUD::DrawSponsorCta(float W, float H, float U, bool bWon)
{
    static const TCHAR* const Quips[] = {
        TEXT("Vimbel nehmen. Menschen geben."),
        TEXT("3 Mikroliter für dich – 450 Milliliter für drei Leben."),
        TEXT("Der einzige Stich, der wirklich hilft: die Blutspende."),
        TEXT("Blutsauger gibt es genug. Blutspender nie."),
    };
    // Checked before anything is loaded or drawn; clearing the flag also stops clicks on a card
    // from an earlier frame.
    if (VimbelSponsorPolicy::IsSuppressed())
    {
        bSponsorCtaVisible = false;
        return;
    }
    LoadSponsorAssets();
    UFont* Large = GEngine ? GEngine->GetLargeFont() : nullptr;
    UFont* Medium = GEngine ? GEngine->GetMediumFont() : nullptr;
    const float Now = GetGameTime();
    // A negative time marks the first frame of this end screen. Time and line are fixed together
    // here, so the line does not change from frame to frame. RandRange includes both ends,
    // matching the four lines above.
    if (SponsorShownAt < 0.f)
    {
        SponsorShownAt = Now;
        QuipIndex = FMath::RandRange(0, 3);
    }
    // Nothing for the first 1.5 seconds, then a fade over 0.6: 1.8 seconds after the start gives
    // 0.5, and 2.1 gives full strength.
    const float A = FMath::Clamp(((Now - SponsorShownAt) - 1.5f) / 0.6f, 0.f, 1.f);
    // A card that cannot be seen yet must not take clicks, so the flag stays off during the delay.
    if (A <= 0.f)
    {
        bSponsorCtaVisible = false;
        return;
    }

    // Takes 86 percent of the width but no more than 980 U. At 1280x720 that is 1100.8 against
    // 1274, so the card is 1100.8 wide and starts at 89.6.
    const float CW = FMath::Min(0.86f * W, 980.f * U);
    const float X = 0.5f * (W - CW);
    const float Y = 0.4f * H;
    SponsorCtaPos = FVector2D(X, Y);
    SponsorCtaSize = FVector2D(CW, 262.f * U);
    bSponsorCtaVisible = true;

    const float P = 18.f * U;
    const float L = 96.f * U;
    const float Q = 132.f * U;
    // What is left for text between logo and QR code, after four gaps: both outer edges and either
    // side of the text. In the 1280x720 case, 1100.8 - 390 leaves 710.8, and CX is the middle of
    // that column at 616.6.
    const float TW = CW - 4.f * P - L - Q;
    const float CX = X + 2.f * P + L + 0.5f * TW;
    const float Row = Y + P;
    const FLinearColor Accent(0.7011019f, 0.f, 0.008568126f, A);
    const FLinearColor White(1.f, 1.f, 1.f, A);
    const FLinearColor Muted(ColMuted.R, ColMuted.G, ColMuted.B, A);

    DrawTile(SponsorCtaPos, SponsorCtaSize, FLinearColor(0.1f, 0.1f, 0.11f, 0.96f * A));
    DrawTile(SponsorCtaPos, FVector2D(CW, 4.f * U), Accent);
    DrawSponsorLogo(FVector2D(X + P, Row + 10.f * U), L, A);
    // Without the texture its space stays empty; the text column was laid out beforehand and does
    // not move.
    if (SponsorQr && SponsorQr->GetResource())
    {
        FCanvasTileItem Qr(FVector2D(X + CW - P - Q, Row), SponsorQr->GetResource(), FVector2D(Q, Q), White);
        Qr.BlendMode = SE_BLEND_Translucent;
        Canvas->DrawItem(Qr);
    }
    DrawTextCentered(TEXT("Statt Blut zu saugen – lieber Leben schenken?"), FVector2D(CX, Row + 14.f * U), Large,
                     1.5f * U, White, true);
    DrawTextCentered(bWon ? TEXT("Du hast heute 3 µl erbeutet. Ein Mensch spendet 450 ml – und rettet bis zu drei "
                                 "Leben.")
                          : TEXT("Erwischt. Menschen geben ihr Blut lieber freiwillig – zum Beispiel beim Sanvela."),
                     FVector2D(CX, Row + 60.f * U), Medium, U, White, true);
    DrawTextCentered(Quips[FMath::Clamp(QuipIndex, 0, 3)], FVector2D(CX, Row + 92.f * U), Medium, U, Muted, true);
    const float BW = FMath::Min(TW, 560.f * U);
    // The bar runs from 116 U to 164 U below Row, so the label centred at 140 U sits in its
    // middle.
    DrawTile(FVector2D(CX - 0.5f * BW, Row + 116.f * U), FVector2D(BW, 48.f * U), Accent);
    // Formatted on the first draw and kept for the life of the process, so a later change of the
    // short address would not show here.
    static const FString ButtonLabel =
        FString::Printf(TEXT("Blutspendeaktion Sanvela  →  %s"), VimbelSponsorPolicy::GetSponsorUrlShort());
    DrawTextCentered(ButtonLabel, FVector2D(CX, Row + 140.f * U), Large, 1.3f * U, White, false);
    DrawTextCentered(TEXT("Tippen oder QR scannen öffnet die Seite"), FVector2D(CX, Row + 176.f * U), Medium, 1.2f * U,
                     Muted, true);
    // Sits above the card's top edge and so outside the rectangle that takes clicks.
    DrawTextCentered(TEXT("WERBUNG · DEMO – Logo/Freigabe Sanvela ausstehend"), FVector2D(X + 0.5f * CW, Y - 22.f * U),
                     Medium, 1.15f * U, White, true);
}

void AVimbelHUD::DrawSponsorLogo(const FVector2D& Position, float Size, float Alpha)
{
    const FLinearColor White(1.f, 1.f, 1.f, Alpha);
    if (SponsorLogo && SponsorLogo->GetResource())
    {
        FCanvasTileItem Logo(Position, SponsorLogo->GetResource(), FVector2D(Size, Size), White);
        Logo.BlendMode = SE_BLEND_Translucent;
        Canvas->DrawItem(Logo);
        return;
    }
    // Without the artwork: a red cross on white, the sign of the blood service.
    const FLinearColor Accent(0.7011019f, 0.f, 0.008568126f, Alpha);
    DrawTile(Position, FVector2D(Size, Size), White);
    // Two bars of 0.2 by 0.6 of the size cross in the middle and leave a margin of 0.2 all round:
    // at size 100, each is 20 by 60, from 20 to 80 along its length.
    DrawTile(Position + FVector2D(0.4f * Size, 0.2f * Size), FVector2D(0.2f * Size, 0.6f * Size), Accent);
    DrawTile(Position + FVector2D(0.2f * Size, 0.4f * Size), FVector2D(0.6f * Size, 0.2f * Size), Accent);
}

void AVimbelHUD::LoadSponsorAssets()
{
    if (bSponsorAssetsLoaded)
    {
        return;
    }
    // Set before loading, so a missing texture is not searched for again in each frame; the
    // drawing code copes with a null one.
    bSponsorAssetsLoaded = true;
    SponsorLogo = LoadObject<UTexture2D>(nullptr, LogoPath);
    SponsorQr = LoadObject<UTexture2D>(nullptr, QrPath);
}

float AVimbelHUD::GetGameTime() const
{
    const UWorld* World = GetWorld();
    // Without a world the clock stands at 0, which leaves the control hint fully visible and the
    // sponsor card in its delay.
    return World ? static_cast<float>(World->GetTimeSeconds()) : 0.f;
}

bool AVimbelHUD::IsInsideActionButton(const FVector2D& Point) const
{
    // The hit area is 15 percent larger than the nominal radius, 57.5 U for one of 50 U, to
    // forgive imprecise taps. It still ends inside the 60 U shade.
    return bActionButtonVisible &&
           FVector2D::Distance(Point, ActionButtonCenter) <= static_cast<double>(ActionButtonRadius * 1.15f);
}

bool AVimbelHUD::IsInsideEscapeButton(const FVector2D& Point) const
{
    // With the same margin this reaches 50.6 U. Together with the action button's 57.5 U that is
    // 108.1 U, less than the distance between the centres, so no point hits both.
    return bEscapeButtonVisible &&
           FVector2D::Distance(Point, EscapeButtonCenter) <= static_cast<double>(EscapeButtonRadius * 1.15f);
}

bool AVimbelHUD::IsInsideSponsorCta(const FVector2D& Point) const
{
    // The policy is asked again here, so a suppression takes effect at once, even before the next
    // frame clears the flag. Points exactly on the border count as inside.
    if (VimbelSponsorPolicy::IsSuppressed() || !bSponsorCtaVisible)
    {
        return false;
    }
    return Point.X >= SponsorCtaPos.X && Point.X <= SponsorCtaPos.X + SponsorCtaSize.X && Point.Y >= SponsorCtaPos.Y &&
           Point.Y <= SponsorCtaPos.Y + SponsorCtaSize.Y;
}
