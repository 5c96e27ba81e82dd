// TextLayer: fonts, the slot cache, glyph geometry and drawing.
#include "render/TextLayer.h"

#include "render/RenderContext.h"
#include "diagnostics/FailureReport.h"
#include "diagnostics/Log.h"
#include "core/TextEncoding.h"

#include <algorithm>
#include <span>

namespace {

// Lays text out when it is queued, keeps the layouts from frame to frame and draws the result at
// the end of the frame. QueueText takes the next slot and then goes one of two ways: outside a
// block it adds glyph quads to its layer's geometry, inside one it only updates the slot and marks
// the block if something changed. EndTextBlock then redraws a changed block from its slots and
// lists its image for FinishTextFrame. The caching rests on call order, so ResetTextSlots has to
// run between frames, and StartTextFrame before the first text is queued.
HRESULT CreateLayer(RenderContext& ctx, TextLayer& layer, const wchar_t* family, std::vector<std::wstring>& found)
{
    layer.active = true;
    layer.family = family;
    std::string description;
    const HRESULT status = Platform::OpenFont(ToUtf8(family), layer.font, description);
    if (status == VT_E_FONT_LIBRARY)
        return ReportFailure(ctx.diagnostics, status, Messages::kFontFactory);
    if (FAILED(status))
        return ReportFailure(ctx.diagnostics, status, Messages::kFontWrapper, family);
    found.push_back(std::wstring(family) + L": " + FromUtf8(description));
    return S_OK;
}

constexpr size_t kSlotCharacters = 48;

void MakeLayout(TextLayout& layout, const TextLayer& layer, float size, std::wstring_view text, uint32_t flags)
{
    layout.font = layer.font;
    layout.size = size;
    layout.centred = (flags & kTextCentred) != 0;
    layout.extent = Platform::LayOutLine(layer.font, size, text, layout.glyphs);
}

// The layout's glyphs into the layer's geometry at (x, y): its top-left
// corner, or its centre for a centred layout. Glyphs whose pen position lies
// at or past `clipRight` are left out: a long line costs what its visible
// part costs.
void AppendLayoutQuads(std::vector<Platform::TextVertex>& geometry, const TextLayout& layout, float x, float y,
                       uint32_t color, float clipRight)
{
    // A centred layout is moved back by half its size: width 80 at x = 400 starts at 360, and
    // ascent 12 with descent 4 at y = 100 gives top 92 and baseline 104.
    const Platform::LineExtent& extent = layout.extent;
    const float height = extent.ascent + extent.descent;
    const float left = layout.centred ? x - extent.width / 2.0f : x;
    const float top = layout.centred ? y - height / 2.0f : y;
    // The binary search needs pen positions that do not decrease along the line. With kNoClip
    // every finite position passes, so the whole line is kept.
    const auto visibleEnd = std::partition_point(layout.glyphs.begin(), layout.glyphs.end(),
                                                 [&](const Platform::GlyphPlacement& g) { return left + g.penX < clipRight; });
    Platform::AppendGlyphQuads(layout.font, layout.size, std::span(layout.glyphs.begin(), visibleEnd), left,
                               top + extent.ascent, color, geometry);
}

// Whether the slot, kept from an earlier frame, would draw differently now.
bool SlotMoved(const TextSlot& slot, float x, float y, float size, uint32_t color, float clipRight)
{
    // Compared exactly, so the smallest move counts; two unclipped texts match, as infinity equals
    // infinity. The text itself is compared in QueueText.
    return slot.x != x || slot.y != y || slot.size != size || slot.color != color || slot.clipRight != clipRight;
}

// Works from the places and colours stored in the slots, so firstSlot and endSlot must already be
// this frame's. The geometry buffer is shared by the blocks and holds one block at a time.
void RedrawBlock(TextState& text, TextBlock& block)
{
    text.blockGeometry.clear();
    for (size_t k = block.firstSlot; k < block.endSlot; ++k) {
        const TextSlot& slot = text.textSlots[k];
        AppendLayoutQuads(text.blockGeometry, slot.layout, slot.x, slot.y, slot.color, slot.clipRight);
    }
    Platform::RenderTextImage(block.image, text.blockGeometry);
    ++block.redraws;
}

} // namespace

HRESULT LoadFonts(RenderContext& ctx)
{
    Log(ctx.diagnostics, LineKind::Progress, true, L"Loading fonts...");
    std::vector<std::wstring> found; // what the system gave for each family
    if (const HRESULT status = CreateLayer(ctx, ctx.text.ArialText, L"Arial", found); FAILED(status))
        return status;
    if (const HRESULT status = CreateLayer(ctx, ctx.text.ConsolasText, L"Consolas", found); FAILED(status))
        return status;
    // The descriptions are held back until here, so they do not break into the progress message.
    Log(ctx.diagnostics, LineKind::Completion, false, L" done!\n");
    for (const std::wstring& description : found)
        Log(ctx.diagnostics, LineKind::Hardware, true, L"> " + description + L"\n");
    return S_OK;
}

float QueueText(RenderContext& ctx, TextLayer& layer, float size, float x, std::wstring_view text, float y,
                uint32_t color, uint32_t flags, float clipRight)
{
    // Returns before a slot is taken, so text on an inactive layer does not shift the slots of the
    // texts after it.
    if (!layer.active)
        return 0.0f;
    std::vector<TextSlot>& slots = ctx.text.textSlots;
    const size_t k = ctx.text.textSlotIndex;
    if (k == slots.size()) {
        // Room for a line of figures from the start: a rate or a percentage
        // that gains a digit is then laid out again without allocating.
        slots.emplace_back();
        slots.back().text.reserve(kSlotCharacters);
        slots.back().layout.glyphs.reserve(kSlotCharacters);
    }
    // Bound only after the growth above, because emplace_back may move the slots.
    TextSlot& slot = slots[k];
    // Must come before the fields are overwritten below, or nothing would ever count as moved.
    bool changed = SlotMoved(slot, x, y, size, color, clipRight);
    // The font test catches a slot that was never laid out: its text is empty, so an empty string
    // would otherwise match it and be left without a layout.
    if (slot.layout.font == nullptr || slot.text != text) {
        MakeLayout(slot.layout, layer, size, text, flags);
        slot.text.assign(text);
        slot.family = layer.family;
        changed = true;
    }
    slot.lastUse = Platform::MillisecondsSinceStart();
    slot.x = x;
    slot.y = y;
    slot.size = size;
    slot.color = color;
    slot.clipRight = clipRight;
    // Layer geometry is emptied each frame, so its quads are added even for an unchanged slot. A
    // block's image outlasts the frame, so there only a change matters.
    if (ctx.text.openBlock == kNoTextBlock)
        AppendLayoutQuads(layer.geometry, slot.layout, x, y, color, clipRight);
    else if (changed)
        ctx.text.blocks[ctx.text.openBlock].changed = true;
    ++ctx.text.textSlotIndex;
    return slot.layout.extent.width;
}

// Uses the layer's scratch glyphs and no slot, so measuring between queued texts does not disturb
// their order.
TextRect MeasureString(TextLayer& layer, std::wstring_view text, float size)
{
    if (!layer.active)
        return {};
    const Platform::LineExtent extent = Platform::LayOutLine(layer.font, size, text, layer.measureScratch);
    return {0.0f, 0.0f, extent.width, extent.ascent + extent.descent};
}

void BeginTextBlock(TextState& text)
{
    // A second begin is ignored: its texts join the block already open, and the first EndTextBlock
    // closes that one.
    if (text.openBlock != kNoTextBlock)
        return;
    if (text.textBlockIndex == text.blocks.size())
        text.blocks.emplace_back();
    TextBlock& block = text.blocks[text.textBlockIndex];
    // The block now starts at another slot, so its image may show other texts. Tested before
    // firstSlot is replaced.
    block.changed = block.changed || block.firstSlot != text.textSlotIndex;
    block.firstSlot = text.textSlotIndex;
    text.openBlock = text.textBlockIndex++;
}

void EndTextBlock(TextState& text)
{
    if (text.openBlock == kNoTextBlock)
        return;
    TextBlock& block = text.blocks[text.openBlock];
    text.openBlock = kNoTextBlock;
    // Catches a text dropped from the end, which changes no remaining slot: a block that ended at
    // slot 10 and now ends at 9 is redrawn for this reason alone.
    block.changed = block.changed || block.endSlot != text.textSlotIndex;
    block.endSlot = text.textSlotIndex;
    if (block.changed)
        RedrawBlock(text, block);
    block.changed = false;
    // Pushed after the redraw, since a new block's image is null until then, and pushed for
    // unchanged blocks too, as the list starts empty each frame.
    text.shownImages.push_back(block.image);
}

void StartTextFrame(TextState& text)
{
    text.ConsolasText.geometry.clear();
    text.ArialText.geometry.clear();
    text.shownImages.clear();
}

void FinishTextFrame(TextState& text)
{
    for (const Platform::TextImage* image : text.shownImages)
        Platform::DrawTextImage(image);
    for (TextLayer* layer : {&text.ConsolasText, &text.ArialText}) {
        if (layer->active)
            Platform::DrawTextVertices(layer->geometry);
    }
}

// Only the counters go back; the slots and blocks stay, as they are the cache. Without this the
// next frame would match none of them and add new ones. A block left open is dropped without being
// shown.
void ResetTextSlots(TextState& text)
{
    text.textSlotIndex = 0;
    text.textBlockIndex = 0;
    text.openBlock = kNoTextBlock;
}

// Everything holding a font pointer, slots and layers alike, is dropped before the fonts close.
// The fresh layers are inactive, so queuing on them returns 0.
void ReleaseFonts(RenderContext& ctx)
{
    for (TextBlock& block : ctx.text.blocks)
        Platform::ReleaseTextImage(block.image);
    ctx.text.blocks.clear();
    ctx.text.textSlots.clear();
    ctx.text.ConsolasText = TextLayer{};
    ctx.text.ArialText = TextLayer{};
    Platform::CloseFonts();
}
