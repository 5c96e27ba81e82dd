// InputView: the keyboard, mouse and controller diagrams of page 1.
#include "overlay/InputView.h"

#include "input/InputIntake.h"
#include "overlay/OverlayText.h"
#include "render/GpuBuffers.h"
#include "render/Shapes.h"

#include <array>

namespace {

// Draws the input diagrams from one small set of geometry: a unit quad for keys and buttons, and
// an outline for the controller body. BeginDiagram must come first, as it fills the current
// program's vertex buffer and the shared index buffer and sets the ObjectMatrix that DrawElement
// builds on. DrawElement then sizes, places and colours one element per draw call. Colours come
// from the button states through StateColour, and the controller's sticks are added as ellipses in
// pixels.
constexpr Rgba kInactiveColor{0.3f, 0.3f, 0.3f, 1};
// Slightly lighter than the inactive grey, so a bound key that is inactive still differs from an
// unbound one.
constexpr Rgba kUnboundColor{0.4f, 0.4f, 0.4f, 1};
constexpr float kPixelsPerUnit = 2200;
// The first six indices are the quad's two triangles; the next 18 are the body's six triangles
// over vertices 4 to 11. These ranges must follow any change to kSharedIndices.
constexpr uint32_t kQuadIndexCount = 6;
constexpr uint32_t kBodyFirstIndex = 6;
constexpr uint32_t kBodyIndexCount = 18;

// The element quad (centred on x, bottom edge on y), then the controller body.
constexpr std::array<ColorVertex, 12> kSharedVertices{{
    {-0.5f, 0, 0, 1, 1, 1, 1}, {0.5f, 0, 0, 1, 1, 1, 1}, {0.5f, 1, 0, 1, 1, 1, 1}, {-0.5f, 1, 0, 1, 1, 1, 1},
    {-1.44f, -1, 0, 1, 1, 1, 1}, {-1.75f, 1, 0, 1, 1, 1, 1}, {-0.8f, 1, 0, 1, 1, 1, 1}, {-0.56f, 0.25f, 0, 1, 1, 1, 1},
    {0.56f, 0.25f, 0, 1, 1, 1, 1}, {0.8f, 1, 0, 1, 1, 1, 1}, {1.75f, 1, 0, 1, 1, 1, 1}, {1.44f, -1, 0, 1, 1, 1, 1},
}};
// Triangles run clockwise with y upward, the winding of front faces, so back-face culling keeps
// them.
constexpr std::array<uint32_t, 24> kSharedIndices{0, 2, 1, 0, 3, 2, 4, 5, 6, 4, 6, 7, 4, 7, 8, 4, 8, 11, 11, 8, 9, 11, 9, 10};

// Which binding a keyboard key shows; Unbound keys are grey.
enum class KeyBinding : uint8_t { Unbound, Forward, Backward, Left, Right, Sprint, Jump, Action };

struct Element {
    float x, y, w, h; // diagram units: centre x, bottom y, size
    KeyBinding binding = KeyBinding::Unbound;
};

// Must equal the number of keys BuildKeyboard adds. One too many would write past the array, which
// the compiler rejects in a constant expression; one too few would leave a key of zero size.
constexpr size_t kKeyboardKeys = 86;

// The 86 keys, row by row from the top; the seven bound keys sit where W, E,
// A, S, D, the left Shift and Space are.
constexpr std::array<Element, kKeyboardKeys> BuildKeyboard()
{
    std::array<Element, kKeyboardKeys> keys{};
    size_t n = 0;
    const auto key = [&](float x, float y, float w, float h, KeyBinding b = KeyBinding::Unbound) { keys[n++] = {x, y, w, h, b}; };
    // A step of 0.015 with keys 0.01 wide leaves 0.005 between neighbours: 33 pixels from key to
    // key, 11 of them gap.
    const auto run = [&](int count, float firstX, float y) {
        for (int k = 0; k < count; ++k)
            key(firstX + 0.015f * static_cast<float>(k), y, 0.01f, 0.01f);
    };
    key(0.107775f, -0.09f, 0.01f, 0.009f);
    // The uneven centres leave a wider gap after the fourth and the eighth key.
    for (float x : {0.124775f, 0.137775f, 0.150775f, 0.163775f, 0.179775f, 0.192775f, 0.205775f, 0.217775f, 0.234775f,
                    0.247775f, 0.260775f, 0.273775f})
        key(x, -0.09f, 0.009f, 0.009f);
    for (float y : {-0.078f, -0.09f})
        for (float x : {0.28875f, 0.30275f, 0.31675f})
            key(x, y, 0.009f, 0.008f);
    run(13, 0.107775f, -0.105f);
    key(0.3105f, -0.105f, 0.026f, 0.01f);
    key(0.11275f, -0.12f, 0.0195f, 0.01f);
    // Taken after the wide key at the row's start, so offsets count from the first key of the run.
    // Here it is 34, which makes keys[35] Forward and keys[36] Action. Adding keys earlier does
    // not disturb these bindings, but adding them inside the run does.
    const size_t row4 = n;
    run(13, 0.1325f, -0.12f);
    keys[row4 + 1].binding = KeyBinding::Forward;
    keys[row4 + 2].binding = KeyBinding::Action;
    key(0.114f, -0.135f, 0.022f, 0.01f);
    // Again the index after the row's wide first key: 48, so Left, Backward and Right are keys 48,
    // 49 and 50.
    const size_t row5 = n;
    run(12, 0.135f, -0.135f);
    keys[row5].binding = KeyBinding::Left;
    keys[row5 + 1].binding = KeyBinding::Backward;
    keys[row5 + 2].binding = KeyBinding::Right;
    // Its height of 0.025 reaches from this row's bottom edge to the top of the row above, -0.11.
    key(0.317f, -0.135f, 0.014f, 0.025f);
    key(0.11f, -0.15f, 0.014f, 0.01f, KeyBinding::Sprint);
    run(11, 0.1275f, -0.15f);
    key(0.3055f, -0.15f, 0.036f, 0.01f);
    for (float x : {0.10775f, 0.12275f, 0.13775f, 0.15275f})
        key(x, -0.165f, 0.01f, 0.01f);
    key(0.19775f, -0.165f, 0.07f, 0.01f, KeyBinding::Jump);
    for (float x : {0.24275f, 0.25775f, 0.27275f})
        key(x, -0.165f, 0.01f, 0.01f);
    key(0.30275f, -0.163f, 0.01f, 0.008f);
    for (float x : {0.28875f, 0.30275f, 0.31675f})
        key(x, -0.175f, 0.01f, 0.008f);
    return keys;
}

constexpr std::array<Element, kKeyboardKeys> kKeyboard = BuildKeyboard();

// Controller buttons by their index in ControllerSlot::buttons.
struct PadElement {
    Element element;
    size_t button;
};
// The order is also the draw order. A bumper shares its bottom edge with the trigger above it and
// is drawn later, so it covers the trigger's lowest 0.0025 units. Index 4, the left stick's click,
// is used by the stick's knob instead.
constexpr PadElement kControllerButtons[] = {
    {{0.225f, -0.045f, 0.0045f, 0.004f}, 15},  // Back
    {{0.235f, -0.045f, 0.0045f, 0.004f}, 14},  // Start
    {{0.2075f, -0.045f, 0.005f, 0.005f}, 12},  // D-pad left
    {{0.2175f, -0.045f, 0.005f, 0.005f}, 13},  // D-pad right
    {{0.2125f, -0.05f, 0.005f, 0.005f}, 11},   // D-pad down
    {{0.2125f, -0.04f, 0.005f, 0.005f}, 10},   // D-pad up
    {{0.2425f, -0.045f, 0.005f, 0.005f}, 8},   // X
    {{0.2525f, -0.045f, 0.005f, 0.005f}, 7},   // B
    {{0.2475f, -0.05f, 0.005f, 0.005f}, 6},    // A
    {{0.2475f, -0.04f, 0.005f, 0.005f}, 9},    // Y
    {{0.2125f, -0.0325f, 0.0075f, 0.0075f}, 0}, // left trigger
    {{0.2475f, -0.0325f, 0.0075f, 0.0075f}, 1}, // right trigger
    {{0.2125f, -0.0325f, 0.01f, 0.0025f}, 2},  // left bumper
    {{0.2475f, -0.0325f, 0.01f, 0.0025f}, 3},  // right bumper
};
// The body's vertices run from -1 to 1 in y, so here y is the centre, not the bottom edge. The
// outline is 0.035 units high, or 77 pixels.
constexpr Element kControllerBody{0.23f, -0.05f, 0.0175f, 0.0175f};
constexpr size_t kLeftStickClick = 4;
// The stick measures are pixels, not diagram units. With a delta of 1 along one axis the knob's
// edge reaches 4.4 + 9.9 = 14.3 pixels from the centre, still inside the well's 15.4.
constexpr float kWellRadius = 15.4f;
constexpr float kKnobRadius = 9.9f;
constexpr float kKnobTravel = 4.4f;
constexpr float kLeftStickX = 487.3f;
constexpr float kRightStickX = 524.7f;
// Positive because shape coordinates count y downward: 116.6 pixels is 0.053 units below the
// origin, just under the body's centre at 0.05.
constexpr float kSticksY = 116.6f;

constexpr Element kMouseLeft{0.1f, -0.05f, 0.0075f, 0.01f};
constexpr Element kMouseMiddle{0.11f, -0.05f, 0.0035f, 0.01f};
constexpr Element kMouseRight{0.12f, -0.05f, 0.0075f, 0.01f};
constexpr Element kMouseBody{0.11f, -0.0775f, 0.028f, 0.0235f};

// Writes the shared geometry and places the diagram at (ox, oy).
void BeginDiagram(RenderContext& ctx, float originX, float originY)
{
    // Both buffers belong to the renderer, not to this view, so each diagram writes them again
    // before its first element.
    FillBuffer(ctx.diagnostics, ctx.renderer.CurrentProgram->vertexBuffer, kSharedVertices.data(), sizeof kSharedVertices);
    FillBuffer(ctx.diagnostics, ctx.renderer.SharedIndexBuffer, kSharedIndices.data(), sizeof kSharedIndices);
    // Scaling comes first, so the origin stays in pixels. Its y is negated because vertices count
    // y upward and shape coordinates downward.
    ctx.transforms.ObjectMatrix = Multiply(Scaling(kPixelsPerUnit, kPixelsPerUnit, 1), Translation(originX, -originY, 0));
}

void DrawElement(RenderContext& ctx, const Element& e, const Rgba& color, uint32_t indexCount = kQuadIndexCount,
                 uint32_t firstIndex = 0)
{
    // The element's own size and place apply before the diagram's matrix. For the Forward key,
    // centred at 0.1475 and 0.01 wide, the edges 0.1425 and 0.1525 become 313.5 and 335.5 pixels
    // from the origin.
    const Matrix4x4 placed = Multiply(Multiply(Scaling(e.w, e.h, 1), Translation(e.x, e.y, 0)), ctx.transforms.ObjectMatrix);
    SetTransforms(ctx.renderer, ctx.diagnostics, placed, ctx.transforms.ScreenViewMatrix, ctx.transforms.ScreenProjectionMatrix, color);
    Platform::DrawIndexed(Platform::Topology::Triangles, indexCount, firstIndex);
}

Rgba KeyColour(KeyboardState& keyboard, KeyBinding binding)
{
    switch (binding) {
    case KeyBinding::Forward: return StateColour(keyboard.kForward());
    case KeyBinding::Backward: return StateColour(keyboard.kBackward());
    case KeyBinding::Left: return StateColour(keyboard.kLeft());
    case KeyBinding::Right: return StateColour(keyboard.kRight());
    case KeyBinding::Sprint: return StateColour(keyboard.kSprint());
    case KeyBinding::Jump: return StateColour(keyboard.kJump());
    case KeyBinding::Action: return StateColour(keyboard.kAction());
    default: return kUnboundColor;
    }
}

} // namespace

Rgba StateColour(const InputButton& button)
{
    switch (button.state) {
    case ButtonState::Up: return kWhite;
    case ButtonState::Pressed: return {0, 1, 0, 1};
    case ButtonState::Held: return {0, 0, 1, 1};
    case ButtonState::Released: return {1, 0, 0, 1};
    // A state outside the four above counts as inactive.
    default: return kInactiveColor;
    }
}

void DrawInputView(RenderContext& ctx, InputState& input)
{
    // Keyboard and controller can share an origin: the controller body ends at -0.0675 and the
    // highest keys begin at -0.07.
    DrawKeyboardDiagram(ctx, input.keyboard, 0, -300);
    DrawMouseDiagram(ctx, input.mouse, 90, -330);
    DrawControllerDiagram(ctx, input.controllers[0], 0, -300);
    const Settings& s = ctx.settings;
    // Text is placed from the top-left corner, unlike the diagrams, which take shape coordinates.
    QueueOverlayText(ctx, s.screenRight + 260, s.screenTop - 180, L"%.3f", static_cast<double>(input.mouse.accumulatedX));
    QueueOverlayText(ctx, s.screenRight + 320, s.screenTop - 150, L"%.3f", static_cast<double>(input.mouse.accumulatedY));
}

void DrawKeyboardDiagram(RenderContext& ctx, KeyboardState& keyboard, float originX, float originY)
{
    BeginDiagram(ctx, originX, originY);
    for (const Element& key : kKeyboard)
        DrawElement(ctx, key, KeyColour(keyboard, key.binding));
}

void DrawMouseDiagram(RenderContext& ctx, MouseState& mouse, float originX, float originY)
{
    BeginDiagram(ctx, originX, originY);
    DrawElement(ctx, kMouseLeft, StateColour(mouse.Left()));
    DrawElement(ctx, kMouseMiddle, StateColour(mouse.Middle()));
    DrawElement(ctx, kMouseRight, StateColour(mouse.Right()));
    DrawElement(ctx, kMouseBody, kUnboundColor);
}

void DrawControllerDiagram(RenderContext& ctx, const ControllerSlot& pad, float originX, float originY)
{
    BeginDiagram(ctx, originX, originY);
    // The body goes first, so that the buttons and sticks are painted over it.
    DrawElement(ctx, kControllerBody, kUnboundColor, kBodyIndexCount, kBodyFirstIndex);
    for (const PadElement& button : kControllerButtons)
        DrawElement(ctx, button.element, StateColour(pad.buttons[button.button]));

    ShaderProgram& program = *ctx.renderer.CurrentProgram;
    const float y = originY + kSticksY;
    FillEllipse2D(ctx, kWellRadius, kWellRadius, originX + kLeftStickX, y, program, kUnboundColor, kWhite);
    FillEllipse2D(ctx, kWellRadius, kWellRadius, originX + kRightStickX, y, program, kUnboundColor, kWhite);
    // The knob follows the stick and takes its click's colour; a positive leftY delta moves it
    // down the screen.
    FillEllipse2D(ctx, kKnobRadius, kKnobRadius, originX + kLeftStickX + kKnobTravel * pad.leftX.delta,
                  y + kKnobTravel * pad.leftY.delta, program, StateColour(pad.buttons[kLeftStickClick]), kWhite);
    FillEllipse2D(ctx, kKnobRadius, kKnobRadius, originX + kRightStickX + kKnobTravel * pad.rightX.delta,
                  y + kKnobTravel * pad.rightY.delta, program, StateColour(pad.RightStick()), kWhite);
}
