// TextLayer: fonts, the slot cache, glyph geometry and drawing.
#include "render/TextLayer.h"

#include "render/RenderContext.h"
#include "diagnostics/FailureReport.h"
#include "diagnostics/Log.h"
#include "core/TextEncoding.h"

#include <algorithm>
#include <span>

namespace {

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
void AppendLayoutQuads(TextLayer& layer, const TextLayout& layout, float x, float y, uint32_t color, float clipRight)
{
    const Platform::LineExtent& extent = layout.extent;
    const float height = extent.ascent + extent.descent;
    const float left = layout.centred ? x - extent.width / 2.0f : x;
    const float top = layout.centred ? y - height / 2.0f : y;
    const auto visibleEnd = std::partition_point(layout.glyphs.begin(), layout.glyphs.end(),
                                                 [&](const Platform::GlyphPlacement& g) { return left + g.penX < clipRight; });
    Platform::AppendGlyphQuads(layout.font, layout.size, std::span(layout.glyphs.begin(), visibleEnd), left,
                               top + extent.ascent, color, layer.geometry);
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
    Log(ctx.diagnostics, LineKind::Completion, false, L" done!\n");
    for (const std::wstring& description : found)
        Log(ctx.diagnostics, LineKind::Hardware, true, L"> " + description + L"\n");
    return S_OK;
}

float QueueText(RenderContext& ctx, TextLayer& layer, float size, float x, std::wstring_view text, float y,
                uint32_t color, uint32_t flags, float clipRight)
{
    if (!layer.active)
        return 0.0f;
    std::vector<TextSlot>& slots = ctx.text.textSlots;
    const size_t k = ctx.text.textSlotIndex;
    if (k == slots.size())
        slots.emplace_back();
    TextSlot& slot = slots[k];
    if (slot.layout.font == nullptr || slot.text != text) {
        MakeLayout(slot.layout, layer, size, text, flags);
        slot.text.assign(text);
        slot.family = layer.family;
    }
    slot.lastUse = Platform::MillisecondsSinceStart();
    slot.x = x;
    slot.y = y;
    slot.size = size;
    slot.color = color;
    AppendLayoutQuads(layer, slot.layout, x, y, color, clipRight);
    ++ctx.text.textSlotIndex;
    return slot.layout.extent.width;
}

TextRect MeasureString(TextLayer& layer, std::wstring_view text, float size)
{
    if (!layer.active)
        return {};
    const Platform::LineExtent extent = Platform::LayOutLine(layer.font, size, text, layer.measureScratch);
    return {0.0f, 0.0f, extent.width, extent.ascent + extent.descent};
}

void StartTextFrame(TextState& text)
{
    text.ConsolasText.geometry.clear();
    text.ArialText.geometry.clear();
}

void FinishTextFrame(TextState& text)
{
    for (TextLayer* layer : {&text.ConsolasText, &text.ArialText}) {
        if (layer->active)
            Platform::DrawTextVertices(layer->geometry);
    }
}

void ResetTextSlots(TextState& text)
{
    text.textSlotIndex = 0;
}

void ReleaseFonts(RenderContext& ctx)
{
    ctx.text.textSlots.clear();
    ctx.text.ConsolasText = TextLayer{};
    ctx.text.ArialText = TextLayer{};
    Platform::CloseFonts();
}
