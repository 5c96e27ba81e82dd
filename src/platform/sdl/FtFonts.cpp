// FtFonts: fontconfig finds the font for a family name, FreeType opens it,
// lays out lines and rasterises glyphs into the glyph atlas.
#include "platform/Text.h"
#include "platform/sdl/GlText.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>
#include <memory>
#include <unordered_map>

namespace Platform {

// OpenFont starts both libraries on first use, has fontconfig pick a file and keeps the opened
// face in the shared library, which owns it until CloseFonts. LayOutLine turns text into glyph
// indices with pen positions, and AppendGlyphQuads turns those into textured triangles, taking the
// bitmaps from the atlas. Both set the pixel size first, since a face has one current size on
// which the metrics, advances and bitmaps read after it depend.
struct Font {
    FT_Face face = nullptr;
    // Position in the library's list, and the part of the atlas key that keeps fonts apart.
    uint32_t id = 0;
    // Each glyph's advance by pixel size and glyph index: loading a glyph runs
    // the font's hinting program, far too slow to do for every character of
    // every layout.
    std::unordered_map<uint64_t, float> advances;
};

namespace {

struct FontLibrary {
    FT_Library freetype = nullptr;
    // Held by pointer because OpenFont hands out raw addresses, which must survive the vector
    // growing.
    std::vector<std::unique_ptr<Font>> fonts;
};

FontLibrary library;

constexpr float kFixed26_6 = 64.0f;

// FreeType counts in 1/64 pixel here: 640 becomes 10.0.
float FromFixed(FT_Pos value) { return static_cast<float>(value) / kFixed26_6; }

// The file and face index fontconfig matches to the family.
bool MatchFamily(const std::string& family, std::string& path, int& index, std::string& description)
{
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(family.c_str()));
    if (pattern == nullptr)
        return false;
    // FcFontMatch expects a pattern that went through both substitutions; without them the
    // configured aliases and defaults would not take part.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (match == nullptr)
        return false;
    FcChar8* file = nullptr;
    FcChar8* name = nullptr;
    const bool found = FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch;
    if (found) {
        // The string belongs to the match, so it is copied before the match is destroyed.
        path = reinterpret_cast<const char*>(file);
        if (FcPatternGetInteger(match, FC_INDEX, 0, &index) != FcResultMatch)
            index = 0;
        description = FcPatternGetString(match, FC_FULLNAME, 0, &name) == FcResultMatch
                          ? reinterpret_cast<const char*>(name)
                          : path;
        description += " (" + path + ")";
    }
    FcPatternDestroy(match);
    return found;
}

// The glyph from the atlas, rasterised on first use; null when the font
// cannot render it.
const AtlasGlyph* GlyphOf(Font* font, uint32_t pixelSize, uint32_t glyphIndex)
{
    // Font id from bit 48, size from bit 32, glyph index below: font 1, size 16, glyph 36 gives
    // 0x0001001000000024. A size must stay below 65536 to keep out of the id.
    const uint64_t key = (uint64_t{font->id} << 48) | (uint64_t{pixelSize} << 32) | glyphIndex;
    if (const AtlasGlyph* cached = FindGlyph(key))
        return cached;
    // Renders at the face's current size, so the caller must have set the size that pixelSize
    // names.
    if (FT_Load_Glyph(font->face, glyphIndex, FT_LOAD_RENDER) != 0)
        return nullptr;
    // The face has a single slot, overwritten by the next load, so the bitmap is handed on at
    // once.
    const FT_GlyphSlot slot = font->face->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    return StoreGlyph(key, {bitmap.buffer, static_cast<int>(bitmap.width), static_cast<int>(bitmap.rows), bitmap.pitch,
                            slot->bitmap_left, slot->bitmap_top});
}

void SetSize(Font* font, float pixelSize)
{
    // Width 0 means the same as the height. The size keys elsewhere repeat this rounding and must
    // stay in step: 15.6 gives 16, and 0.3 gives 1.
    FT_Set_Pixel_Sizes(font->face, 0, static_cast<FT_UInt>(std::lround(std::max(pixelSize, 1.0f))));
}

// The glyph's advance at the face's current size; 0 for a glyph that does
// not load.
float AdvanceOf(Font* font, float pixelSize, FT_UInt glyph)
{
    const uint64_t key = (uint64_t{static_cast<uint32_t>(std::lround(std::max(pixelSize, 1.0f)))} << 32) | glyph;
    // One lookup both finds and reserves the entry. A failed load leaves its 0 there and is not
    // tried again.
    const auto [entry, added] = font->advances.try_emplace(key, 0.0f);
    if (added && FT_Load_Glyph(font->face, glyph, FT_LOAD_DEFAULT) == 0)
        entry->second = FromFixed(font->face->glyph->advance.x);
    return entry->second;
}

} // namespace

HRESULT OpenFont(const std::string& family, Font*& font, std::string& description)
{
    if (library.freetype == nullptr && (FT_Init_FreeType(&library.freetype) != 0 || !FcInit()))
        return VT_E_FONT_LIBRARY;
    std::string path;
    int index = 0;
    if (!MatchFamily(family, path, index, description))
        return VT_E_FONT_NOT_FOUND;
    // Joins the list only once its face has opened; on failure it frees itself and `font` stays
    // untouched.
    auto opened = std::make_unique<Font>();
    if (FT_New_Face(library.freetype, path.c_str(), index, &opened->face) != 0)
        return VT_E_FONT_FILE;
    opened->id = static_cast<uint32_t>(library.fonts.size());
    library.fonts.push_back(std::move(opened));
    font = library.fonts.back().get();
    return S_OK;
}

LineExtent LayOutLine(Font* font, float pixelSize, std::wstring_view text, std::vector<GlyphPlacement>& glyphs)
{
    SetSize(font, pixelSize);
    FT_Face face = font->face;
    glyphs.clear();
    float pen = 0.0f;
    FT_UInt previous = 0;
    for (const wchar_t character : text) {
        // A character the font lacks gives glyph 0, which is still placed and advanced but takes
        // no part in kerning.
        const FT_UInt glyph = FT_Get_Char_Index(face, static_cast<FT_ULong>(character));
        if (previous != 0 && glyph != 0 && FT_HAS_KERNING(face)) {
            FT_Vector kerning{};
            FT_Get_Kerning(face, previous, glyph, FT_KERNING_DEFAULT, &kerning);
            pen += FromFixed(kerning.x);
        }
        // With advances 10 and 8 and a kerning of -1, the glyphs stand at 0 and 9 and the line is
        // 17 wide.
        glyphs.push_back({glyph, pen});
        pen += AdvanceOf(font, pixelSize, glyph);
        previous = glyph;
    }
    const FT_Size_Metrics& metrics = face->size->metrics;
    // FreeType's descender is negative below the baseline; the sign is turned to give a positive
    // depth.
    return {pen, FromFixed(metrics.ascender), -FromFixed(metrics.descender)};
}

void AppendGlyphQuads(Font* font, float pixelSize, std::span<const GlyphPlacement> glyphs, float originX,
                      float baselineY, uint32_t color, std::vector<TextVertex>& out)
{
    SetSize(font, pixelSize);
    const auto sizeKey = static_cast<uint32_t>(std::lround(std::max(pixelSize, 1.0f)));
    for (const GlyphPlacement& placement : glyphs) {
        const AtlasGlyph* glyph = GlyphOf(font, sizeKey, placement.glyphIndex);
        // A blank glyph such as a space has no pixels; its advance is already in the pen
        // positions.
        if (glyph == nullptr || glyph->width == 0)
            continue;
        const float x0 = std::round(originX + placement.penX) + static_cast<float>(glyph->left);
        // Whole pixels keep the bitmap's texels on the screen's. `top` counts upwards from the
        // baseline while y grows downwards: baseline 20.4, top 9 and height 12 span y 11 to 23.
        const float y0 = std::round(baselineY) - static_cast<float>(glyph->top);
        const float x1 = x0 + static_cast<float>(glyph->width);
        const float y1 = y0 + static_cast<float>(glyph->height);
        const TextVertex topLeft{x0, y0, glyph->u0, glyph->v0, color};
        const TextVertex topRight{x1, y0, glyph->u1, glyph->v0, color};
        const TextVertex bottomRight{x1, y1, glyph->u1, glyph->v1, color};
        const TextVertex bottomLeft{x0, y1, glyph->u0, glyph->v1, color};
        out.insert(out.end(), {topLeft, topRight, bottomRight, topLeft, bottomRight, bottomLeft});
    }
}

void CloseFonts()
{
    // Faces belong to the FreeType library, so they are closed before it. Font pointers handed out
    // earlier end here.
    for (auto& font : library.fonts)
        FT_Done_Face(font->face);
    library.fonts.clear();
    if (library.freetype != nullptr) {
        FT_Done_FreeType(library.freetype);
        FcFini();
    }
    // Null makes the next OpenFont start the libraries again.
    library.freetype = nullptr;
}

} // namespace Platform
