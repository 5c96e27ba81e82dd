// OverlayText: the overlay's lines of text, formatted into the shared
// message buffer and queued in Consolas 10, white, at (x, y) from the
// top-left corner.
#pragma once

#include "render/RenderContext.h"
#include "render/TextLayer.h"

#include <cwchar>
#include <iterator>
#include <string_view>

inline constexpr float kOverlayTextSize = 10;
inline constexpr uint32_t kOverlayTextColor = 0xFFFFFFFF;

template <typename... Values>
void QueueOverlayText(RenderContext& ctx, float x, float y, const wchar_t* format, Values... values)
{
    wchar_t* text = ctx.diagnostics.messageText;
    const int length = std::swprintf(text, std::size(ctx.diagnostics.messageText), format, values...);
    if (length > 0)
        QueueText(ctx, ctx.text.ConsolasText, kOverlayTextSize, x, std::wstring_view(text, static_cast<size_t>(length)),
                  y, kOverlayTextColor, 0);
}
