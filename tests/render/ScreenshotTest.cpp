// Screenshots: the PNG file holds the pixels the renderer reads back, names
// never repeat, and a folder that cannot be written is reported.
#include "render/Device.h"
#include "render/RenderFixture.h"
#include "render/Screenshot.h"
#include "render/ShaderPrograms.h"
#include "support/FileSizeLimit.h"

#include <png.h>
#include <sys/stat.h>

#include <cstdio>
#include <ctime>
#include <filesystem>

namespace {

// The RGB pixels of a PNG file, rows from the top; empty when it is no PNG.
std::vector<uint8_t> DecodePng(const std::filesystem::path& path, int& width, int& height)
{
    // libpng's simplified reader needs a zeroed image with its version set before the first call.
    // A failed read returns before width and height are written, so the caller's values stay as
    // they were.
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&image, path.c_str()) == 0)
        return {};
    // The format is set between the two calls: the first fills in the file's own format, and this
    // replaces it so that PNG_IMAGE_SIZE counts three bytes a pixel and the second call converts
    // to match. The row stride of 0 means tightly packed rows.
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
    if (png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr) == 0)
        return {};
    width = static_cast<int>(image.width);
    height = static_cast<int>(image.height);
    return rgb;
}

// The folder is checked first because directory_iterator throws on one that doesn't exist; no
// folder counts as no shots. The order of the paths is unspecified.
std::vector<std::filesystem::path> Shots()
{
    std::vector<std::filesystem::path> files;
    if (std::filesystem::is_directory(kScreenshotFolder))
        for (const auto& entry : std::filesystem::directory_iterator(kScreenshotFolder))
            files.push_back(entry.path());
    return files;
}

class Screenshots : public RenderFixture {};

TEST_F(Screenshots, ThePngHoldsThePixelsTheRendererReadsBack)
{
    ASSERT_TRUE(StartGraphics(320, 240, 320, 240));
    ScreenshotState screenshots;
    BeginFrame(ctx);
    DrawScreenTriangles(renderer.plainProgram, Quad(-100, -20, 60, 90, 0.5f, {1, 0.5f, 0.25f, 1}));
    // The request goes in before PresentFrame, and the same state then passes to
    // ReportScreenshots; the folder is listed only after that.
    RequestScreenshot(screenshots);
    PresentFrame(ctx, screenshots);
    ReadBack();
    ReportScreenshots(diagnostics, screenshots, true);

    const std::vector<std::filesystem::path> files = Shots();
    ASSERT_EQ(files.size(), 1u);
    int pngWidth = 0, pngHeight = 0;
    const std::vector<uint8_t> rgb = DecodePng(files[0], pngWidth, pngHeight);
    // A failed decode leaves both sizes 0 and stops here, before the loop indexes an empty vector.
    ASSERT_EQ(pngWidth, width);
    ASSERT_EQ(pngHeight, height);
    size_t differing = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const Pixel p = At(x, y);
            // Three bytes a pixel, row by row: at width 320, x = 1 and y = 2 give (2 * 320 + 1) *
            // 3 = 1923.
            const uint8_t* q = &rgb[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 3];
            // Each pixel adds 0 or 1, however many of its channels differ; alpha is not compared.
            differing += p[0] != q[0] || p[1] != q[1] || p[2] != q[2];
        }
    EXPECT_EQ(differing, 0u);
    // The middle of the quad: (-100 + 60) / 2 = -20 and (-20 + 90) / 2 = 35, the latter subtracted
    // because rows count down from the top. Without this check two blank pictures would pass as
    // equal.
    EXPECT_NE(At(160 - 20, 120 - 35), kClearPixel) << "the quad is in the picture";

    // Only a request takes one.
    BeginFrame(ctx);
    // The state is reused without a new request, so a request that outlived its frame would show
    // up as a second file.
    PresentFrame(ctx, screenshots);
    ReportScreenshots(diagnostics, screenshots, true);
    EXPECT_EQ(Shots().size(), 1u);
}

TEST(ScreenshotFiles, SavesInTheSameSecondGetNamesOfTheirOwn)
{
    ScratchFolder folder;
    std::tm day{};
    // tm_year counts from 1900 and tm_mon from 0, so 126 and 11 mean December 2026. mktime takes
    // the fields as local time, which the expected names repeat.
    day.tm_year = 126, day.tm_mon = 11, day.tm_mday = 16, day.tm_hour = 3, day.tm_min = 4, day.tm_sec = 5;
    const std::time_t time = std::mktime(&day);
    const std::vector<uint8_t> pixels(2 * 2 * 4, 200);
    const ScreenshotResult first = SavePng("Shots", pixels, 2, 2, time);
    const ScreenshotResult second = SavePng("Shots", pixels, 2, 2, time);
    ASSERT_TRUE(first.saved) << first.reason;
    ASSERT_TRUE(second.saved) << second.reason;
    EXPECT_EQ(first.path, "Shots/2026-12-16_03-04-05.png");
    EXPECT_EQ(second.path, "Shots/2026-12-16_03-04-05_2.png");
    int w = 0, h = 0;
    // Four bytes a pixel went in and three come back, 16 against 12, as the decoder asks for RGB.
    EXPECT_EQ(DecodePng(first.path, w, h), std::vector<uint8_t>(2 * 2 * 3, 200));
}

// Whatever stands at a name (a picture, a link to a file elsewhere, a FIFO)
// is passed over: nothing is written through it and nothing blocks.
TEST(ScreenshotFiles, NamesTakenByFilesLinksOrFifosArePassedOver)
{
    ScratchFolder folder;
    std::filesystem::create_directory("Shots");
    folder.Write("outside", "keep");
    folder.Write("Shots/2026-12-16_03-04-05.png", "an older picture");
    std::filesystem::create_symlink(folder.Path() / "outside", "Shots/2026-12-16_03-04-05_2.png");
    // Opening a FIFO for writing normally waits for a reader, and there is none here, so a save
    // that tried it would hang the test.
    ASSERT_EQ(mkfifo("Shots/2026-12-16_03-04-05_3.png", 0600), 0);
    std::tm day{};
    day.tm_year = 126, day.tm_mon = 11, day.tm_mday = 16, day.tm_hour = 3, day.tm_min = 4, day.tm_sec = 5;
    const ScreenshotResult result = SavePng("Shots", std::vector<uint8_t>(4, 9), 1, 1, std::mktime(&day));
    ASSERT_TRUE(result.saved) << result.reason;
    EXPECT_EQ(result.path, "Shots/2026-12-16_03-04-05_4.png");
    EXPECT_EQ(folder.Read("outside"), "keep");
    EXPECT_EQ(folder.Read("Shots/2026-12-16_03-04-05.png"), "an older picture");
}

TEST(ScreenshotFiles, AFullDiskIsReportedInWordsAndLeavesNoFile)
{
    ScratchFolder folder;
    ScreenshotResult result;
    {
        // The inner block ends the limit's lifetime before the checks run, while result, declared
        // outside, outlives it.
        const FileSizeLimit full(100);
        result = SavePng("Shots", std::vector<uint8_t>(64 * 64 * 4, 7), 64, 64, 0);
    }
    EXPECT_FALSE(result.saved);
    EXPECT_NE(result.reason.find("too large"), std::string::npos) << result.reason;
    EXPECT_FALSE(std::filesystem::exists(result.path)) << "a half-written picture was left";
}

TEST(ScreenshotFiles, AFolderThatCannotBeMadeIsReportedAndNothingWritten)
{
    ScratchFolder folder;
    // A regular file holding the folder's name makes creating the directory fail.
    folder.Write("Shots", "a file where the folder would go");
    const ScreenshotResult result = SavePng("Shots", std::vector<uint8_t>(4, 0), 1, 1, 0);
    EXPECT_FALSE(result.saved);
    EXPECT_FALSE(result.reason.empty());
    EXPECT_EQ(folder.Read("Shots"), "a file where the folder would go");
}

} // namespace
