// ConsoleDisplay: the console's slide, caret blink and wheel scrolling, and
// its panel, input box, input row and output lines in their kind colours.
#pragma once

struct DevConsole;
struct RenderContext;

// Slides the console by the frame's time, blinks the caret and scrolls by
// the wheel's turn; a closed console forgets its input. Once per frame, in
// the update.
void AdvanceConsole(DevConsole& console, double frameTime, float wheelDelta);
// Queues the box, the output and the input row as they stand; once per
// frame, in the draw.
void DrawConsole(RenderContext& ctx, DevConsole& console);
