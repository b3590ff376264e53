/*
 * Records 2D drawing as a flat list of elements, with the characters of all texts in one shared
 * pool. UCanvas owns an FCanvas and passes it to each item's Draw, which adds elements to it.
 * Update empties the recording and resets origin and clip to the full size, and a successful Init
 * does the same after storing the new size.
 */
#include "Engine/Canvas.h"
#include "CanvasItem.h"
#include "CanvasTypes.h"
#include "Engine/Font.h"

DEFINE_LOG_CATEGORY_STATIC(LogCanvas, Log, All);

FCanvas::FCanvas()
{
    Elements.Reserve(InitialElementCapacity);
    TextPool.Reserve(InitialTextCapacity);
}

void FCanvas::Clear()
{
    // Reset keeps the allocated memory, so refilling a cleared canvas need not allocate again.
    Elements.Reset();
    TextPool.Reset();
}

void FCanvas::AddElement(const FCanvasDrawElement& Element, const TCHAR* Text, int32 TextLength)
{
    FCanvasDrawElement& Added = Elements.Emplace_GetRef(Element);
    // Taken before the append, so it is where this text will start: with 5 characters in the pool,
    // "Hi" gets offset 5 and length 2. An offset survives the pool being reallocated, which a
    // pointer would not.
    Added.TextOffset = TextPool.Num();
    Added.TextLength = Text && TextLength > 0 ? TextLength : 0;
    if (Added.TextLength > 0)
    {
        TextPool.Append(Text, Added.TextLength);
    }
}

// The characters are not null-terminated, as the next text follows directly; use them with
// TextLength. The pointer holds only until the next AddElement with text or Clear.
const TCHAR* FCanvas::GetTextChars(const FCanvasDrawElement& Element) const
{
    check(Element.TextLength == 0 || Element.TextOffset + Element.TextLength <= TextPool.Num());
    return Element.TextLength > 0 ? TextPool.GetData() + Element.TextOffset : TEXT("");
}

FString FCanvas::GetText(const FCanvasDrawElement& Element) const
{
    return FString(GetTextChars(Element), Element.TextLength);
}

UCanvas::UCanvas() : Canvas(new FCanvas()) {}

UCanvas::~UCanvas()
{
    delete Canvas;
}

void UCanvas::Init(int32 InSizeX, int32 InSizeY)
{
    // A refused size returns before Update, so the old size and everything recorded so far remain.
    if (InSizeX <= 0 || InSizeY <= 0)
    {
        UE_LOG(LogCanvas, Warning, TEXT("UCanvas::Init: %d x %d is not a size; the canvas stays %d x %d."), InSizeX,
               InSizeY, SizeX, SizeY);
        return;
    }
    SizeX = InSizeX;
    SizeY = InSizeY;
    Update();
}

void UCanvas::Update()
{
    Canvas->Clear();
    OrgX = 0.0f;
    OrgY = 0.0f;
    ClipX = static_cast<float>(SizeX);
    ClipY = static_cast<float>(SizeY);
}

void UCanvas::DrawItem(FCanvasItem& Item)
{
    Item.Draw(Canvas);
}

void UCanvas::DrawItem(FCanvasItem& Item, const FVector2D& InPosition)
{
    Item.Draw(Canvas, InPosition);
}

void UCanvas::DrawItem(FCanvasItem& Item, float X, float Y)
{
    Item.Draw(Canvas, X, Y);
}

void UCanvas::StrLen(const UFont* InFont, const FString& InText, float& XL, float& YL, bool bDPIAware)
{
    // Set first, so the caller gets 0 x 0 and not stale values when there is no font.
    XL = 0.0f;
    YL = 0.0f;
    if (!InFont)
    {
        UE_LOG(LogCanvas, Warning, TEXT("UCanvas::StrLen: no font; \"%s\" measures 0 x 0."), *InText);
        return;
    }
    InFont->MeasureText(*InText, InText.Len(), XL, YL);
}

// Scales the unscaled measurement: a text of 50 x 10 at scale 2 x 1 gives 100 x 10.
void UCanvas::TextSize(const UFont* InFont, const FString& InText, float& XL, float& YL, float ScaleX, float ScaleY)
{
    StrLen(InFont, InText, XL, YL);
    XL *= ScaleX;
    YL *= ScaleY;
}
