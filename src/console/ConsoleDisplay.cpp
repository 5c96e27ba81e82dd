// ConsoleDisplay: the slide, the caret blink, the panel and input box, the
// input row and the output lines in their kind colours.
#include "console/ConsoleDisplay.h"

#include "console/DevConsole.h"
#include "render/RenderContext.h"
#include "render/ShaderPrograms.h"
#include "render/Shapes.h"
#include "render/TextLayer.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kLinePitch = 20.0f;
constexpr float kInputBoxHeight = 25.0f;
constexpr float kInputBoxGap = 21.0f;
constexpr float kInputTextInset = 4.0f; // from the input box's top to its text's
constexpr float kMargin = 10.0f;
constexpr float kTextX = 20.0f;
constexpr float kInputX = 28.0f; // the first input character, after the prompt
constexpr float kCharacterPitch = 7.0f;
constexpr float kTextSize = 12.0f;
constexpr float kCaretSize = 10.0f;
constexpr float kSlideSpeed = 10.0f;
constexpr double kBlinkSpeed = 1.5;
constexpr float kWheelNotch = 120.0f;
constexpr int kLinesPerNotch = 3;
constexpr uint32_t kPromptColor = 0xBBFFFFFF;
constexpr uint32_t kInputColor = 0xFFFFFFFF;
constexpr uint32_t kCaretFlags = 0x20;
constexpr Rgba kPanelFill{0, 0, 0, 0.75f};
constexpr Rgba kPanelOutline{0.3f, 0.1f, 0.1f, 1.0f};
constexpr uint32_t kKindColors[] = {0xFFFFFFFF, 0xFF88FF88, 0xFF3333BB, 0xFF7777AA, 0xFFFFCECE, 0xFF9A9A9A};

// Where text inside the boxes must end: the boxes' inner right edge, less
// one character so a glyph starting before it stays inside.
float ClipRight(const Settings& settings)
{
    return static_cast<float>(settings.ResolutionX) - kMargin - kCharacterPitch;
}

// How many input characters fit in the input box after the prompt.
int32_t InputCapacity(const Settings& settings)
{
    const float room = ClipRight(settings) - kInputX;
    return std::max(static_cast<int32_t>(room / kCharacterPitch), 1);
}

// The input line scrolls under the fixed box so that the caret stays in it.
void FollowCaret(DevConsole& console, int32_t capacity)
{
    if (console.cursor < console.inputScroll)
        console.inputScroll = console.cursor;
    if (console.cursor >= console.inputScroll + capacity)
        console.inputScroll = console.cursor - capacity + 1;
}

void Box(RenderContext& ctx, float height, float bottom)
{
    const Settings& s = ctx.settings;
    const float width = static_cast<float>(s.ResolutionX) - 2 * kMargin;
    ShaderProgram& plain = ctx.renderer.plainProgram;
    FillRect2D(ctx, width, height, s.screenLeft + kMargin, bottom, plain, kPanelFill, kWhite);
    DrawRect2D(ctx, width, height, s.screenLeft + kMargin, bottom, 2, plain, kPanelOutline, kWhite);
}

float PanelHeight(const DevConsole& console)
{
    return kLinePitch * console.visibleLines;
}

// How far down the screen the panel and the input box reach as the console
// slides: both come down with it, and the text inside moves with its box.
float PanelBottom(const DevConsole& console)
{
    return PanelHeight(console) * console.openness;
}

float InputBoxBottom(const DevConsole& console)
{
    return (PanelHeight(console) + kInputBoxGap) * console.openness;
}

void DrawBoxes(RenderContext& ctx, const DevConsole& console)
{
    Platform::SetDepthState(DepthOffState);
    if (!BindProgram(ctx.renderer, ctx.renderer.plainProgram))
        return;
    Box(ctx, PanelHeight(console), ctx.settings.screenBottom + PanelBottom(console));
    Box(ctx, kInputBoxHeight, ctx.settings.screenBottom + InputBoxBottom(console));
}

float Queue(RenderContext& ctx, float size, float x, std::wstring_view text, float y, uint32_t color,
            uint32_t flags = 0)
{
    return QueueText(ctx, ctx.text.ConsolasText, size, x, text, y, color, flags, ClipRight(ctx.settings));
}

void DrawInputRow(RenderContext& ctx, const DevConsole& console, float top)
{
    Queue(ctx, kTextSize, kTextX, L">", top, kPromptColor);
    const auto first = static_cast<size_t>(console.inputScroll);
    const size_t end = std::min(console.input.size(), first + static_cast<size_t>(InputCapacity(ctx.settings)));
    for (size_t k = first; k < end; ++k)
        Queue(ctx, kTextSize, kInputX + kCharacterPitch * static_cast<float>(k - first),
              std::wstring_view(console.input).substr(k, 1), top, kInputColor);
    if (console.caretVisible)
        Queue(ctx, kCaretSize, kInputX - 1 + kCharacterPitch * static_cast<float>(console.cursor - console.inputScroll),
              L"|", top + 1, kPromptColor, kCaretFlags);
}

// One stored line: each piece in the colour of the code before it, side by
// side, up to the box's edge. Text before the first code is not shown.
void DrawSegments(RenderContext& ctx, std::wstring_view line, float y)
{
    const float clipRight = ClipRight(ctx.settings);
    uint8_t kind = 0;
    size_t from = 0;
    if (const size_t code = FindColourCode(line, 0); code != std::wstring_view::npos) {
        kind = static_cast<uint8_t>(line[code + 3] - L'0');
        from = code + 4;
    }
    float offset = 0.0f;
    while (kTextX + offset < clipRight) {
        const size_t next = FindColourCode(line, from);
        const std::wstring_view segment = line.substr(from, next == std::wstring_view::npos ? line.npos : next - from);
        if (!segment.empty())
            offset += Queue(ctx, kTextSize, kTextX + offset, segment, y, kKindColors[kind]);
        if (next == std::wstring_view::npos)
            return;
        kind = static_cast<uint8_t>(line[next + 3] - L'0');
        from = next + 4;
    }
}

// The view's lines, never past the end of the list; the last one drawn sits
// just above the input row. They form one text block: while the view stays
// as it is, the screen of output is one picture.
void DrawOutput(RenderContext& ctx, const DevConsole& console, float panelBottom)
{
    const size_t count = console.lines.size();
    const size_t shown = std::min<size_t>(console.visibleLines, count);
    const size_t first = std::min(static_cast<size_t>(std::max(console.scroll, 0.0f)), count - shown);
    BeginTextBlock(ctx.text);
    for (size_t w = first; w < first + shown; ++w) {
        const float y = panelBottom - kLinePitch * static_cast<float>(first + shown - w + 1) + 15.0f;
        DrawSegments(ctx, console.lines[w], y);
    }
    EndTextBlock(ctx.text);
}

} // namespace

void AdvanceConsole(DevConsole& console, double frameTime, float wheelDelta)
{
    float& openness = console.openness;
    if (!console.open) {
        if (openness > 0.0f)
            openness = std::max(openness - kSlideSpeed * static_cast<float>(frameTime), 0.0f);
        console.ResetInput();
        console.ScrollToNewest();
        return;
    }
    if (openness < 1.0f)
        openness = std::min(openness + kSlideSpeed * static_cast<float>(frameTime), 1.0f);
    console.caretTimer += kBlinkSpeed * frameTime;
    if (console.caretTimer > 1.0) {
        console.caretTimer = 0.0;
        console.caretVisible = !console.caretVisible;
    }
    if (wheelDelta != 0.0f)
        console.ScrollBy(-static_cast<int>(std::lround(wheelDelta / kWheelNotch)) * kLinesPerNotch);
}

void DrawConsole(RenderContext& ctx, DevConsole& console)
{
    if (console.openness > 0.0f)
        DrawBoxes(ctx, console);
    if (!console.open)
        return;
    FollowCaret(console, InputCapacity(ctx.settings));
    // The output first: its text slots then stay put while the input row
    // grows, blinks and scrolls, so its layouts are kept from frame to frame.
    DrawOutput(ctx, console, PanelBottom(console));
    DrawInputRow(ctx, console, InputBoxBottom(console) - kInputBoxHeight + kInputTextInset);
}
