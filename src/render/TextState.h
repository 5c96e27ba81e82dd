// TextState: the records of the text layers: the layouts cached in slots by
// call order, the blocks drawn as images, and the two layers' fonts and
// glyph quads. TextLayer.h has the operations on them.
#pragma once

#include "platform/Text.h"

#include <cstdint>
#include <string>
#include <vector>

struct TextLayout {
    Platform::Font* font = nullptr;
    float size = 0;
    bool centred = false;
    Platform::LineExtent extent;
    std::vector<Platform::GlyphPlacement> glyphs;
};

struct TextSlot {
    uint32_t lastUse = 0;
    std::wstring text;
    std::wstring family;
    TextLayout layout;
    float x = 0, y = 0;
    float size = 0;
    uint32_t color = 0;
    float clipRight = 0;
};

// The texts queued between BeginTextBlock and EndTextBlock, drawn into an
// image of their own whenever any of them changes (text, place, size, colour,
// clip) and otherwise shown as that image: a screen of console output that
// stays as it is costs one quad a frame instead of a quad per glyph. Blocks
// are matched by call order in the frame, as slots are.
struct TextBlock {
    size_t firstSlot = 0; // its slots this frame
    size_t endSlot = 0;
    bool changed = true;
    uint32_t redraws = 0; // how many times its image was drawn
    Platform::TextImage* image = nullptr;
};

struct TextLayer {
    bool active = false;
    Platform::Font* font = nullptr;
    const wchar_t* family = L"";
    std::vector<Platform::TextVertex> geometry; // this frame's glyph quads
    std::vector<Platform::GlyphPlacement> measureScratch;
};

inline constexpr size_t kNoTextBlock = static_cast<size_t>(-1);

// The two layers, the shared slot cache and its counter, and the blocks.
struct TextState {
    TextLayer ArialText;
    TextLayer ConsolasText;
    std::vector<TextSlot> textSlots;
    size_t textSlotIndex = 0;
    std::vector<TextBlock> blocks;
    size_t textBlockIndex = 0;
    size_t openBlock = kNoTextBlock;
    std::vector<Platform::TextVertex> blockGeometry; // the last redrawn block's glyph quads
    std::vector<const Platform::TextImage*> shownImages; // this frame's blocks, drawn before the layers
};
