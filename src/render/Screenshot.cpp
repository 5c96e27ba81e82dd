// Screenshot: reading the target, the PNG encoding (libpng) and the report.
#include "render/Screenshot.h"

#include "core/TextEncoding.h"
#include "diagnostics/Log.h"
#include "platform/Graphics.h"
#include "render/RenderContext.h"

#include <png.h>

#include <cerrno>
#include <chrono>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <ctime>

namespace {

std::string FileStem(std::time_t time)
{
    std::tm local{};
    localtime_r(&time, &local);
    char stem[32];
    std::strftime(stem, sizeof stem, "%Y-%m-%d_%H-%M-%S", &local);
    return stem;
}

constexpr int kCopiesPerSecond = 999;

// Creates the first free name of the stem; the file is new, never one that
// was there ("x" opens exclusively, so a link or a FIFO at a name is passed
// over like a file). Null with the reason when none could be made.
std::FILE* CreateNewFile(const std::filesystem::path& folder, const std::string& stem, std::string& path,
                         std::string& reason)
{
    for (int copy = 1; copy <= kCopiesPerSecond; ++copy) {
        path = (folder / (stem + (copy > 1 ? "_" + std::to_string(copy) : "") + ".png")).string();
        if (std::FILE* file = std::fopen(path.c_str(), "wbx"))
            return file;
        if (errno != EEXIST) {
            reason = std::strerror(errno);
            return nullptr;
        }
    }
    reason = "every name of this second is taken, up to _" + std::to_string(kCopiesPerSecond);
    return nullptr;
}

// libpng reports errors by longjmp; this keeps its message, with the
// system's reason when a write failed ("Write Error" alone says nothing of a
// full disk).
void OnPngError(png_structp png, png_const_charp message)
{
    auto* reason = static_cast<std::string*>(png_get_error_ptr(png));
    *reason = errno != 0 ? std::string(std::strerror(errno)) + " (" + message + ")" : std::string(message);
    png_longjmp(png, 1);
}

bool WriteRows(std::FILE* file, const std::vector<uint8_t>& rgba, int width, int height, std::string& reason)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &reason, &OnPngError, nullptr);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    if (info == nullptr) {
        png_destroy_write_struct(&png, nullptr);
        reason = "out of memory";
        return false;
    }
    std::vector<png_bytep> rows(static_cast<size_t>(height));
    for (size_t row = 0; row < rows.size(); ++row)
        rows[row] = const_cast<png_bytep>(rgba.data() + row * static_cast<size_t>(width) * 4);
    volatile bool written = false; // set after the last call that may jump back
    errno = 0;
    if (setjmp(png_jmpbuf(png)) == 0) {
        png_init_io(png, file);
        // The targets keep no alpha: RGB, the fourth byte of each pixel left out.
        png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, PNG_COLOR_TYPE_RGB,
                     PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        // Fast settings: a third of the default's time for a somewhat larger file.
        png_set_compression_level(png, 1);
        png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
        png_write_info(png, info);
        png_set_filler(png, 0, PNG_FILLER_AFTER);
        png_write_image(png, rows.data());
        png_write_end(png, nullptr);
        written = true;
    }
    png_destroy_write_struct(&png, &info);
    return written;
}

} // namespace

ScreenshotResult SavePng(const std::filesystem::path& folder, std::vector<uint8_t> rgba, int width, int height,
                         std::time_t time)
{
    ScreenshotResult result;
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        result.path = folder.string();
        result.reason = error.message();
        return result;
    }
    std::FILE* file = CreateNewFile(folder, FileStem(time), result.path, result.reason);
    if (file == nullptr)
        return result;
    const bool written = WriteRows(file, rgba, width, height, result.reason);
    if (std::fclose(file) != 0 && written)
        result.reason = std::strerror(errno);
    result.saved = written && result.reason.empty();
    if (!result.saved)
        std::remove(result.path.c_str()); // no half-written picture is left behind
    return result;
}

void RequestScreenshot(ScreenshotState& state)
{
    state.requested = true;
}

void CaptureRequestedScreenshot(RenderContext& ctx, ScreenshotState& state)
{
    if (!state.requested || !Platform::DeviceReady())
        return;
    state.requested = false;
    if (state.pending.size() >= kMaxPendingScreenshots) {
        Log(ctx.diagnostics, LineKind::Warning, true,
            L"Screenshot skipped: " + std::to_wstring(state.pending.size()) + L" are still being saved\n");
        return;
    }
    int width = 0, height = 0;
    std::vector<uint8_t> rgba = Platform::ReadColorTarget(width, height);
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    state.pending.push_back(std::async(std::launch::async, [rgba = std::move(rgba), width, height, now]() mutable {
        return SavePng(kScreenshotFolder, std::move(rgba), width, height, now);
    }));
}

void ReportScreenshots(Diagnostics& diagnostics, ScreenshotState& state, bool wait)
{
    for (size_t i = 0; i < state.pending.size();) {
        std::future<ScreenshotResult>& save = state.pending[i];
        if (!wait && save.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
            ++i;
            continue;
        }
        const ScreenshotResult result = save.get();
        if (result.saved)
            Log(diagnostics, LineKind::Notable, true, L"Screenshot saved to " + FromUtf8(result.path) + L"\n");
        else
            Log(diagnostics, LineKind::Warning, true,
                L"Could not save a screenshot to " + FromUtf8(result.path) + L": " + FromUtf8(result.reason) + L"\n");
        state.pending.erase(state.pending.begin() + static_cast<std::ptrdiff_t>(i));
    }
}
