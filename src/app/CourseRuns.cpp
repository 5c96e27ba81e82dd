// CourseRuns: course events into lines, the best time's file, the display.
#include "app/CourseRuns.h"

#include "app/EngineContext.h"
#include "core/FileRead.h"
#include "core/FileWrite.h"
#include "core/TextEncoding.h"
#include "diagnostics/Log.h"
#include "maps/WorldSaving.h"
#include "render/TextLayer.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace {

// Turns what the course did in the last update into log lines, keeps a best time per map on disk,
// and queues the text of the head-up display. ReportCourse walks the world's events and hands a
// finish to ReportFinish, which compares the run with the kept time, may write it, and leaves the
// finish line in ctx.courseRun. DrawCourseHud later reads that line together with the live course
// state, so the drawing side touches no file. Messages take a separate path through DrawMessage,
// which caches the converted text in the same courseRun.
constexpr float kHudTextSize = 22.0f;
constexpr float kHudMargin = 16.0f;
constexpr float kFinishTextSize = 30.0f;
constexpr float kFinishTextY = 120.0f;
constexpr uint32_t kHudColour = 0xFFFFFFFFu;
constexpr float kMessageMargin = 80.0f; // pixels from the bottom to the message's line
constexpr double kLongestRun = 1e9; // seconds a best-time file may say

std::string BestTimePath(const std::string& map)
{
    return std::string(kSaveFolder) + "/" + map + kBestTimeExtension;
}

// Two decimals with the unit, so 83.456 gives "83.46 s"; for display only, as the file keeps the
// full value.
std::wstring Seconds(double seconds)
{
    wchar_t text[48];
    std::swprintf(text, std::size(text), L"%.2f s", seconds);
    return text;
}

void Say(EngineContext& ctx, LineKind kind, const std::wstring& line)
{
    Log(ctx.diagnostics, kind, true, line + L"\n");
}

// Writes `seconds` as the map's best, whole or not at all.
void WriteBestTime(EngineContext& ctx, const std::string& map, double seconds)
{
    // The folder's error is not looked at here: if the folder could not be made, opening the file
    // in it fails below and gives the reason for the warning.
    std::error_code folderError;
    std::filesystem::create_directories(kSaveFolder, folderError);
    const std::string path = BestTimePath(map);
    char text[48];
    // Seventeen significant digits bring a double back exactly, so a later run is compared with
    // the very time that was kept and not with a rounded one.
    std::snprintf(text, sizeof text, "%.17g\n", seconds);
    std::string error = RefusalToWrite(path, true, {});
    PendingFile file;
    // Only a successful commit returns; a refusal, a failed open and a failed commit all fall
    // through to the one warning with their reason in `error`.
    if (error.empty() && file.Open(path, error)) {
        file.Write(text);
        if (file.Commit(error))
            return;
    }
    Say(ctx, LineKind::Warning, L"Could not keep the best time in " + FromUtf8(path) + L": " + FromUtf8(error));
}

// The kept time is read before anything is written, so the line can name the better of the two.
// With 40.00 kept, a run of 38.50 is written and reads "(best 38.50 s)"; a run of 41.00 writes
// nothing and reads "(best 40.00 s)".
void ReportFinish(EngineContext& ctx, double seconds)
{
    const std::string& map = ctx.world.map.name;
    const std::optional<double> kept = ReadBestTime(map);
    const double best = kept ? std::min(*kept, seconds) : seconds;
    // An equal time is not written again. While a demo plays, its time can still show as the best
    // in the line, but the file stays as it is.
    if ((!kept || seconds < *kept) && ctx.demos.mode != DemoMode::Playing)
        WriteBestTime(ctx, map, seconds);
    ctx.courseRun.finishLine = L"Finished in " + Seconds(seconds) + L" (best " + Seconds(best) + L")";
    Say(ctx, LineKind::Notable, ctx.courseRun.finishLine);
}

} // namespace

std::optional<double> ReadBestTime(const std::string& map)
{
    std::string text, reason;
    if (ReadRegularFileUpTo(BestTimePath(map), 64, text, reason) != FileReadError::None)
        return std::nullopt;
    char* end = nullptr;
    const double seconds = std::strtod(text.c_str(), &end);
    // `end` still at the start means no number was found; text after a number, such as the written
    // newline, is let through. Infinities, NaN, negative and overlong times count as no best, so
    // the next live finish writes a new one.
    if (end == text.c_str() || !std::isfinite(seconds) || seconds < 0.0 || seconds > kLongestRun)
        return std::nullopt;
    return seconds;
}

// The events are read and left in place, so a second call before the next update would log them
// again.
void ReportCourse(EngineContext& ctx)
{
    for (const CourseEvent& event : ctx.world.course.events) {
        const std::wstring number = std::to_wstring(event.number), of = std::to_wstring(event.of);
        switch (event.kind) {
        case CourseEventKind::Reached:
            Say(ctx, LineKind::Notable, L"Checkpoint " + number + L" reached");
            break;
        case CourseEventKind::Fell:
            // Number 0 stands for the start, before any checkpoint; 2 gives "Fell: back at
            // checkpoint 2".
            Say(ctx, LineKind::Notable,
                event.number == 0 ? std::wstring(L"Fell: back at the start") : L"Fell: back at checkpoint " + number);
            break;
        case CourseEventKind::PickedUp:
            Say(ctx, LineKind::Notable, L"Picked up " + number + L" of " + of);
            break;
        case CourseEventKind::GoalNeeds:
            // Here `of` is what the goal asks for and `number` what has been taken so far.
            Say(ctx, LineKind::Progress, L"The goal needs " + of + L" pickups (" + number + L" taken)");
            break;
        case CourseEventKind::Finished:
            ReportFinish(ctx, event.seconds);
            break;
        case CourseEventKind::Thrown:
        case CourseEventKind::Teleported:
            break;
        }
    }
}

// The text of the message the player stands in, at the bottom of the
// screen, unless Subtitles=0 hides it.
void DrawMessage(EngineContext& ctx)
{
    CourseRun& run = ctx.courseRun;
    const CourseVolume* message = ShownMessage(ctx.world.course, ctx.world.map);
    // The pointer alone is not enough: after a map change another volume may sit at the same
    // address, so the world's generation is compared too.
    if (message != run.message || ctx.world.generation != run.messageWorld) {
        run.message = message;
        run.messageWorld = ctx.world.generation;
        run.messageText = message != nullptr ? FromUtf8(message->text) : std::wstring();
    }
    // Tested after the cache is refreshed, so turning Subtitles on while standing in a message
    // shows the right text at once.
    if (message == nullptr || !ctx.settings.Subtitles)
        return;
    const float y = static_cast<float>(ctx.settings.ResolutionY) - kMessageMargin;
    QueueText(ctx.render, ctx.text.ArialText, kHudTextSize, ctx.settings.screenRight, run.messageText, y, kHudColour,
              kTextCentred);
}

void DrawCourseHud(EngineContext& ctx)
{
    // Drawn before the early return below, so maps with neither pickups nor a goal still show
    // their messages.
    DrawMessage(ctx);
    const CourseState& course = ctx.world.course;
    if (course.pickups == 0 && !course.hasGoal)
        return;
    wchar_t line[96];
    if (course.pickups > 0)
        std::swprintf(line, std::size(line), L"Pickups %d/%d   Time %.1f s", course.pickupsTaken, course.pickups,
                      course.runSeconds);
    else
        std::swprintf(line, std::size(line), L"Time %.1f s", course.runSeconds);
    QueueText(ctx.render, ctx.text.ArialText, kHudTextSize, kHudMargin, line, kHudMargin, kHudColour, 0);
    // The finish line outlives the run it describes, so the course's own flag decides whether it
    // still applies.
    if (course.finished && !ctx.courseRun.finishLine.empty())
        QueueText(ctx.render, ctx.text.ArialText, kFinishTextSize, ctx.settings.screenRight, ctx.courseRun.finishLine,
                  kFinishTextY, kHudColour, kTextCentred);
}
