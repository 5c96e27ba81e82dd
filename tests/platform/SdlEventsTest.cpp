// The SDL back end's translation of real SDL events into engine messages,
// on SDL's offscreen video driver.
#include "platform/Platform.h"
#include "platform/sdl/SdlWindow.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

namespace {

// Pushes hand-made events into SDL's own queue, lets Platform::PumpMessages translate them, and
// checks the engine messages that come out, in number and order. The push helpers fill in events,
// and Drain pumps them through a fresh MessageQueue into a vector. One window serves the whole
// suite, and SDL's queue is shared too, so each test starts by draining what is left there. The
// last test needs no window and exercises MessageQueue alone.
class SdlEvents : public testing::Test {
protected:
    // Runs once, before the first test. A window that failed to open shows up as the null check in
    // SetUp, which then fails every test of the suite.
    static void SetUpTestSuite()
    {
        Platform::WindowDesc desc;
        desc.title = "Veltrane";
        desc.width = 64;
        desc.height = 48;
        window = Platform::OpenWindow(desc);
    }

    void SetUp() override
    {
        ASSERT_NE(window, nullptr);
        // Throws away events from opening the window or from an earlier test; the tests check
        // exact message counts, so one stray event would break them.
        Drain();
    }

    // Pumps once, then takes until the queue reports that it is empty. The order of the messages
    // is kept, and the tests index into the result by it.
    std::vector<Message> Drain()
    {
        MessageQueue queue;
        Platform::PumpMessages(window, queue);
        std::vector<Message> messages;
        Message message;
        while (queue.Take(message))
            messages.push_back(message);
        return messages;
    }

    // Unset fields stay zero, including the window ID. SDL_PushEvent copies the event, so a local
    // one is enough. The state is derived from the type so that the two can't disagree.
    static void PushKey(Uint32 type, SDL_Scancode scancode, Uint16 mod = KMOD_NONE, Uint8 repeat = 0)
    {
        SDL_Event event{};
        event.key.type = type;
        event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.key.repeat = repeat;
        event.key.keysym.scancode = scancode;
        event.key.keysym.mod = mod;
        SDL_PushEvent(&event);
    }

    // Copies bytes without looking at them, so malformed UTF-8 reaches the translation unchanged.
    // Text longer than SDL's fixed buffer would be cut off.
    static void PushText(const char* text)
    {
        SDL_Event event{};
        event.text.type = SDL_TEXTINPUT;
        SDL_strlcpy(event.text.text, text, sizeof event.text.text);
        SDL_PushEvent(&event);
    }

    // Static because SetUpTestSuite has no test object to store it in.
    static inline Platform::Window* window = nullptr;
};

// The press gives two messages, the text one per character and the release only a raw one, five in
// all. The bytes C3 A9 are a single character: 3 * 64 + 0x29 = 0xE9.
TEST_F(SdlEvents, KeyDownGivesRawEventThenKeyDownThenCharacters)
{
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_W);
    PushText("w\xC3\xA9");
    PushKey(SDL_KEYUP, SDL_SCANCODE_W);
    const std::vector<Message> messages = Drain();
    ASSERT_EQ(messages.size(), 5u);
    EXPECT_EQ(messages[0].message, WM_INPUT);
    EXPECT_EQ(messages[0].raw.dwType, RIM_TYPEKEYBOARD);
    EXPECT_EQ(messages[0].raw.keyboard.VKey, 0x57);
    EXPECT_EQ(messages[0].raw.keyboard.Message, WM_KEYDOWN);
    EXPECT_EQ(messages[1].message, WM_KEYDOWN);
    EXPECT_EQ(messages[1].wParam, 0x57u);
    EXPECT_EQ(messages[2].message, WM_CHAR);
    EXPECT_EQ(messages[2].wParam, static_cast<uint64_t>('w'));
    EXPECT_EQ(messages[3].message, WM_CHAR);
    EXPECT_EQ(messages[3].wParam, 0xE9u);
    EXPECT_EQ(messages[4].raw.keyboard.Message, WM_KEYUP);
    for (const Message& message : messages)
        EXPECT_EQ(message.window, window);
}

// Three presses at two messages each make six, with the raw one at the even index. Alt turns both
// messages of the pair into system keys; F10 gives a system key without Alt, as on Windows.
TEST_F(SdlEvents, RepeatGivesThePairAgainAndAltMakesSystemKeys)
{
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_F6, KMOD_NONE, 1);
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_X, KMOD_LALT);
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_F10);
    const std::vector<Message> messages = Drain();
    ASSERT_EQ(messages.size(), 6u);
    EXPECT_EQ(messages[1].message, WM_KEYDOWN);
    EXPECT_EQ(messages[1].wParam, 0x75u);
    EXPECT_EQ(messages[2].raw.keyboard.Message, WM_SYSKEYDOWN);
    EXPECT_EQ(messages[3].message, WM_SYSKEYDOWN);
    EXPECT_EQ(messages[5].message, WM_SYSKEYDOWN);
}

// Left and right modifiers have codes of their own, and keypad digits differ from the top row:
// 0x60 against 0x30 for zero.
TEST_F(SdlEvents, ScancodesMapToTheBindingCodes)
{
    const std::pair<SDL_Scancode, uint16_t> keys[] = {
        {SDL_SCANCODE_A, 0x41}, {SDL_SCANCODE_Z, 0x5A}, {SDL_SCANCODE_0, 0x30}, {SDL_SCANCODE_9, 0x39},
        {SDL_SCANCODE_F1, 0x70}, {SDL_SCANCODE_F12, 0x7B}, {SDL_SCANCODE_F13, 0x7C}, {SDL_SCANCODE_F24, 0x87},
        {SDL_SCANCODE_LSHIFT, 0xA0}, {SDL_SCANCODE_RSHIFT, 0xA1}, {SDL_SCANCODE_LCTRL, 0xA2},
        {SDL_SCANCODE_RALT, 0xA5}, {SDL_SCANCODE_GRAVE, 0xC0}, {SDL_SCANCODE_COMMA, 0xBC},
        {SDL_SCANCODE_PERIOD, 0xBE}, {SDL_SCANCODE_ESCAPE, 0x1B}, {SDL_SCANCODE_SPACE, 0x20},
        {SDL_SCANCODE_KP_0, 0x60}, {SDL_SCANCODE_KP_9, 0x69}, {SDL_SCANCODE_KP_ENTER, 0x0D},
        {SDL_SCANCODE_LEFT, 0x25}, {SDL_SCANCODE_DELETE, 0x2E}, {SDL_SCANCODE_NONUSBACKSLASH, 0xE2},
        // National keyboards: Convert, Non Convert, the Japanese and Brazilian keys, keypad equals.
        {SDL_SCANCODE_INTERNATIONAL4, 0x1C}, {SDL_SCANCODE_INTERNATIONAL5, 0x1D},
        {SDL_SCANCODE_INTERNATIONAL1, 0xC1}, {SDL_SCANCODE_INTERNATIONAL2, 0x15},
        {SDL_SCANCODE_INTERNATIONAL3, 0xDC}, {SDL_SCANCODE_KP_EQUALS, 0x92},
    };
    // Releases are used because each gives exactly one message, so message i belongs to key i.
    // Presses would give two.
    for (const auto& [scancode, code] : keys)
        PushKey(SDL_KEYUP, scancode);
    const std::vector<Message> messages = Drain();
    ASSERT_EQ(messages.size(), std::size(keys));
    for (size_t i = 0; i < messages.size(); ++i)
        EXPECT_EQ(messages[i].raw.keyboard.VKey, keys[i].second) << SDL_GetScancodeName(keys[i].first);
}

TEST_F(SdlEvents, MouseMotionButtonsAndWheel)
{
    SDL_Event event{};
    event.motion.type = SDL_MOUSEMOTION;
    event.motion.xrel = 7;
    event.motion.yrel = -3;
    SDL_PushEvent(&event);
    // SDL_Event is a union, so it is cleared before each new kind; otherwise the motion values
    // would be read as button or wheel fields.
    event = {};
    event.button.type = SDL_MOUSEBUTTONDOWN;
    event.button.button = SDL_BUTTON_MIDDLE;
    SDL_PushEvent(&event);
    event = {};
    event.wheel.type = SDL_MOUSEWHEEL;
    event.wheel.y = -2;
    SDL_PushEvent(&event);
    const std::vector<Message> messages = Drain();
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_EQ(messages[0].raw.dwType, RIM_TYPEMOUSE);
    EXPECT_EQ(messages[0].raw.mouse.lLastX, 7);
    EXPECT_EQ(messages[0].raw.mouse.lLastY, -3);
    EXPECT_EQ(messages[1].raw.mouse.usButtonFlags, RI_MOUSE_MIDDLE_BUTTON_DOWN);
    EXPECT_EQ(messages[2].raw.mouse.usButtonFlags, RI_MOUSE_WHEEL);
    // One wheel step is 120 units, so -2 becomes -240. As an unsigned 16-bit value that is 65296,
    // and the cast brings the sign back.
    EXPECT_EQ(static_cast<int16_t>(messages[2].raw.mouse.usButtonData), -240);
}

TEST_F(SdlEvents, QuitBecomesWindowDestruction)
{
    SDL_Event event{};
    event.type = SDL_QUIT;
    SDL_PushEvent(&event);
    const std::vector<Message> messages = Drain();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].message, WM_DESTROY);
}

TEST_F(SdlEvents, InvalidUtf8TextGivesReplacementCharacters)
{
    // The literal is split because a hex escape takes every hex digit after it, and the 'a' would
    // become part of it. FF can't start a character, and E2 82 is a three-byte form cut short,
    // which gives one replacement for both bytes.
    PushText("\xFF" "a\xE2\x82");
    const std::vector<Message> messages = Drain();
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_EQ(messages[0].wParam, 0xFFFDu);
    EXPECT_EQ(messages[1].wParam, static_cast<uint64_t>('a'));
    EXPECT_EQ(messages[2].wParam, 0xFFFDu);
}

TEST_F(SdlEvents, OverlongFormsAndEncodedSurrogatesAreRefused)
{
    // A lenient decoder reads these as '/' and U+D800.
    PushText("\xC0\xAF\xED\xA0\x80");
    const std::vector<Message> messages = Drain();
    // Five bytes give five replacements: no byte here forms a valid beginning with the next,
    // unlike the cut-off E2 82 in the test above.
    ASSERT_EQ(messages.size(), 5u);
    for (const Message& message : messages)
        EXPECT_EQ(message.wParam, 0xFFFDu);
}

TEST_F(SdlEvents, FocusLossBecomesAKillFocusMessage)
{
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    // The event carries the real window's ID, which the other tests leave at zero.
    event.window.windowID = SDL_GetWindowID(window->sdl);
    SDL_PushEvent(&event);
    const std::vector<Message> messages = Drain();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].message, WM_KILLFOCUS);
}

TEST(MessageQueue, KeepsOrderAcrossGrowth)
{
    MessageQueue queue;
    Message message;
    // Each message is taken before the next is posted, so the queue never holds more than one
    // while its positions move on.
    for (uint64_t i = 0; i < 100; ++i) { // wrap the ring first
        message.wParam = i;
        queue.Post(message);
        ASSERT_TRUE(queue.Take(message));
    }
    // Nothing is taken during this loop, so all 1000 messages must be held at once and come out in
    // the order they went in.
    for (uint64_t i = 0; i < 1000; ++i) {
        message.wParam = i;
        queue.Post(message);
    }
    for (uint64_t i = 0; i < 1000; ++i) {
        ASSERT_TRUE(queue.Take(message));
        ASSERT_EQ(message.wParam, i);
    }
    // An empty queue returns false, which is what ends the loop in Drain.
    EXPECT_FALSE(queue.Take(message));
}

} // namespace
