// veltrane-bench-frame: whole frames of the real engine (start-up on SDL's
// offscreen driver at 1280x720, VSync off, the real world) in several scenes:
//   startup_ms=S                       process start to the first presented frame
//   scene=NAME frames=F frame_ms=M p10=A p90=B update_ms=U draw_ms=D fps=R wall_fps=W
// Medians of F frames with their spread; W is F over the wall time of all F,
// which counts work the driver finishes between frames too. update_ms is the update step (clock,
// game state, platforms, player, physics, camera, frame start); draw_ms the
// scene passes and the draw step with the present.
//
// Scenes: the starting scene, also with every frame finished by the device
// before the next (start_finished: what to compare between builds); the timedemo of the demo kept in data/Demos
// (with end_bits, a hash of every body at its end, equal for builds that replay it alike);
// frames taking screenshots; 1000 and 10,000 cubes spawned on a grid over the
// ground and stepped until they rest; the 1000 while falling; the physics
// view (Debug, F8) over 100 and 1000 resting cubes, its lines drawn one by
// one next to batched:
//   scene=NAME frames=F per_line_ms=M [p10 p90] batched_ms=M [p10 p90] batched_fps=R
// the starting scene and 1000 resting cubes with 4x multisampling, the
// sun's light and shadows (ShadKind=1) at 1024 and 2048, and both; and bursts of
// cubes spawned at one point as one console command makes them (the figure
// that sets the console's spawn limit); maps of 2000 and 20,000 cubes loaded,
// saved and loaded back (world_files_N), and 20,000 cubes stacked in one
// block, saved while they fall onto each other (world_files_pile_20000); the
// first frames after a map of 20,000 cubes loads, awake and marked asleep
// (map_start_20000, map_start_20000_asleep); maps whose objects pile at one
// place, refused or loaded (crowd_*); the shipped course with its display
// (course).
#include "BenchStats.h"
#include "support/BodyHash.h"
#include "app/Engine.h"
#include "app/LiveSettings.h"
#include "overlay/DebugDrawer.h"
#include "render/Screenshot.h"
#include "world/Entity.h"
#include "world/PhysicsWorld.h"
#include "world/SpawnRegistry.h"
#include "maps/MapLoading.h"
#include "world/Simulation.h"
#include "world/Spawning.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
const Clock::time_point processStart = Clock::now();

double Since(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The 1280x720, VSync-off config, with more display keys when given.
void WriteConfig(const std::string& displayKeys = "")
{
    std::ofstream("config.ini") << "[display]\nWindowWidth=1280\nWindowHeight=720\nResolutionX=1280\n"
                                   "ResolutionY=720\nVSync=0\n"
                                << displayKeys << "[game]\nCameraWobble=0\n";
}

// A scratch working directory with the data and the config.
std::filesystem::path PrepareFolder()
{
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "veltrane-bench-frame";
    std::filesystem::remove_all(folder);
    std::filesystem::copy(VELTRANE_DATA_DIR, folder, std::filesystem::copy_options::recursive);
    std::filesystem::current_path(folder);
    WriteConfig();
    return folder;
}

struct Engine {
    EngineContext ctx;
    FrameClock clock;

    bool Start()
    {
        ctx.diagnostics.showErrorBox = [](Platform::Window*, std::string_view text) {
            std::fprintf(stderr, "start-up failed: %.*s\n", static_cast<int>(text.size()), text.data());
        };
        if (!InitializeEngine(ctx))
            return false;
        BuildStartingWorld(ctx);
        return true;
    }

    // One frame as RunFrame runs it, with its two halves timed.
    void Frame(double& updateMs, double& drawMs)
    {
        Platform::PumpMessages(ctx.mainWindow, ctx.messages);
        Message ignored;
        while (ctx.messages.Take(ignored)) {
        }
        const Clock::time_point start = Clock::now();
        RunCommands(ctx);
        UpdateStep(ctx, clock);
        updateMs = Since(start);
        const Clock::time_point drawStart = Clock::now();
        DrawStep(ctx, clock);
        PresentStep(ctx);
        EndFrame(ctx);
        drawMs = Since(drawStart);
    }

    // Frames for `seconds` of wall time.
    void RunFor(double seconds)
    {
        const Clock::time_point start = Clock::now();
        double update = 0, draw = 0;
        while (Since(start) < seconds * 1000.0)
            Frame(update, draw);
    }

    void Run(int frames)
    {
        double update = 0, draw = 0;
        for (int i = 0; i < frames; ++i)
            Frame(update, draw);
    }

    // Each frame's whole, update and draw times.
    struct FrameTimes {
        std::vector<double> total, update, draw;
    };

    void TimedFrame(FrameTimes& times)
    {
        double u = 0, d = 0;
        const Clock::time_point start = Clock::now();
        Frame(u, d);
        times.total.push_back(Since(start));
        times.update.push_back(u);
        times.draw.push_back(d);
    }

    void Measure(const char* name, int frames)
    {
        FrameTimes times;
        const Clock::time_point runStart = Clock::now();
        for (int i = 0; i < frames; ++i)
            TimedFrame(times);
        const double wallMs = Since(runStart);
        const double median = Percentile(times.total, 0.5);
        std::printf("scene=%s frames=%d frame_ms=%.2f p10=%.2f p90=%.2f update_ms=%.2f draw_ms=%.2f fps=%.1f wall_fps=%.1f\n",
                    name, frames, median, Percentile(times.total, 0.1), Percentile(times.total, 0.9),
                    Percentile(times.update, 0.5), Percentile(times.draw, 0.5), 1000.0 / median, 1000.0 * frames / wallMs);
        std::fflush(stdout);
    }

    // Frames that each wait for the device to finish them, so that builds
    // compare by what a frame costs whole (the plain scenes let the driver
    // finish a frame while the next is built), with the device's own time
    // of each frame where the driver keeps it:
    //   scene=NAME frames=F finished_ms=M [p10 p90] gpu_ms=G [p10 p90] fps=R
    void MeasureFinished(const char* name, int frames)
    {
        std::vector<double> whole, gpu;
        for (int i = 0; i < frames; ++i) {
            double u = 0, d = 0;
            const Clock::time_point start = Clock::now();
            Platform::BeginGpuTimer();
            Frame(u, d);
            gpu.push_back(Platform::EndGpuTimer());
            Platform::WaitForGpu();
            whole.push_back(Since(start));
        }
        const double median = Percentile(whole, 0.5);
        std::printf("scene=%s frames=%d finished_ms=%.2f [%.2f %.2f] gpu_ms=%.2f [%.2f %.2f] fps=%.1f\n", name, frames,
                    median, Percentile(whole, 0.1), Percentile(whole, 0.9), Percentile(gpu, 0.5), Percentile(gpu, 0.1),
                    Percentile(gpu, 0.9), 1000.0 / median);
        std::fflush(stdout);
    }

    // The physics view (Debug and F8 on) with the debug drawer's lines drawn
    // one by one and batched, frame by frame in turn.
    void MeasurePhysicsView(const char* name, int frames)
    {
        ctx.settings.Debug = true;
        ctx.debugViews.physicsViewVisible = true;
        auto& drawer = static_cast<DXDebugDrawer&>(*ctx.world.dynamicsWorld->debugDrawer);
        std::vector<double> perLine, batched;
        for (int i = 0; i < frames; ++i)
            for (bool eachLine : {true, false}) {
                drawer.drawEachLine = eachLine;
                double u = 0, d = 0;
                const Clock::time_point start = Clock::now();
                Frame(u, d);
                (eachLine ? perLine : batched).push_back(Since(start));
            }
        std::printf("scene=%s frames=%d per_line_ms=%.2f [%.2f %.2f] batched_ms=%.2f [%.2f %.2f] batched_fps=%.1f\n", name,
                    frames, Percentile(perLine, 0.5), Percentile(perLine, 0.1), Percentile(perLine, 0.9),
                    Percentile(batched, 0.5), Percentile(batched, 0.1), Percentile(batched, 0.9),
                    1000.0 / Percentile(batched, 0.5));
        std::fflush(stdout);
    }

    // The console open over 20 short lines and over 20 lines of 10,000
    // characters, in blocks of 10 frames taken in turn; the first 2 frames of
    // a block (the new lines' layouts) are left out of the figures.
    void MeasureConsoleLines(const char* name, int blocks, size_t kLongLine = 10000)
    {
        std::vector<std::wstring> shortLines, longLines;
        for (int i = 0; i < 20; ++i) {
            const std::wstring words = L"spawn cube " + std::to_wstring(i) + L" 1.5 2 -3 ";
            shortLines.push_back(L"&#05>> " + words);
            std::wstring text;
            while (text.size() < kLongLine)
                text += words;
            longLines.push_back(L"&#05>> " + text.substr(0, kLongLine));
        }
        DevConsole& console = ctx.devConsole;
        console.enabled = console.open = true;
        console.openness = 1.0f;
        std::vector<double> shortMs, longMs;
        for (int block = 0; block < 2 * blocks; ++block) {
            const bool useLong = block % 2 == 1;
            console.lines = useLong ? longLines : shortLines;
            console.ScrollToNewest();
            for (int frame = 0; frame < 10; ++frame) {
                double u = 0, d = 0;
                const Clock::time_point start = Clock::now();
                Frame(u, d);
                if (frame >= 2)
                    (useLong ? longMs : shortMs).push_back(Since(start));
            }
        }
        const double shortMedian = Percentile(shortMs, 0.5), longMedian = Percentile(longMs, 0.5);
        std::printf("scene=%s short_ms=%.2f [%.2f %.2f] long_ms=%.2f [%.2f %.2f] long_minus_short_ms=%.2f\n", name,
                    shortMedian, Percentile(shortMs, 0.1), Percentile(shortMs, 0.9), longMedian,
                    Percentile(longMs, 0.1), Percentile(longMs, 0.9), longMedian - shortMedian);
        std::fflush(stdout);
    }

    // Frames that take a screenshot next to frames that do not, in turn (the
    // read-back is on the frame, the encoding on a worker thread), and the
    // time a worker takes to encode and write one:
    //   scene=NAME frames=F plain_ms=M [p10 p90] screenshot_ms=M [p10 p90] encode_ms=E
    void MeasureScreenshots(const char* name, int frames)
    {
        std::vector<double> plain, shot;
        for (int i = 0; i < frames; ++i)
            for (bool take : {false, true}) {
                if (take)
                    RequestScreenshot(ctx.screenshots);
                double u = 0, d = 0;
                const Clock::time_point start = Clock::now();
                Frame(u, d);
                (take ? shot : plain).push_back(Since(start));
                ReportScreenshots(ctx.diagnostics, ctx.screenshots, true);
            }
        int width = 0, height = 0;
        const std::vector<uint8_t> pixels = Platform::ReadColorTarget(width, height);
        std::vector<double> encode;
        for (int i = 0; i < 10; ++i) {
            const Clock::time_point start = Clock::now();
            SavePng(kScreenshotFolder, pixels, width, height, 0);
            encode.push_back(Since(start));
        }
        std::printf("scene=%s frames=%d plain_ms=%.2f [%.2f %.2f] screenshot_ms=%.2f [%.2f %.2f] encode_ms=%.1f\n", name,
                    frames, Percentile(plain, 0.5), Percentile(plain, 0.1), Percentile(plain, 0.9), Percentile(shot, 0.5),
                    Percentile(shot, 0.1), Percentile(shot, 0.9), Percentile(encode, 0.5));
        std::fflush(stdout);
    }

    // The demo Demos/NAME.vdemo played by timedemo, one recorded frame per
    // drawn frame until its end:
    //   scene=NAME frames=F frame_ms=M p10=A p90=B update_ms=U draw_ms=D seconds=S fps=R end_bits=H
    // R is F over S, the wall time of the whole playback, as timedemo gives it;
    // H the bodies' hash where it ends, equal for builds that replay it alike.
    void MeasureTimedemo(const char* name, const wchar_t* demo)
    {
        ctx.devConsole.Execute(ctx.commands, std::wstring(L"timedemo ") + demo);
        if (ctx.demos.mode != DemoMode::Playing) {
            std::fprintf(stderr, "the demo did not start; see log.txt\n");
            std::exit(1);
        }
        FrameTimes times;
        const Clock::time_point runStart = Clock::now();
        while (ctx.demos.mode == DemoMode::Playing)
            TimedFrame(times);
        const double seconds = Since(runStart) / 1000.0;
        const std::vector<double>& total = times.total;
        std::printf("scene=%s frames=%zu frame_ms=%.2f p10=%.2f p90=%.2f update_ms=%.2f draw_ms=%.2f seconds=%.1f fps=%.1f "
                    "end_bits=%016llx\n",
                    name, total.size(), Percentile(total, 0.5), Percentile(total, 0.1), Percentile(total, 0.9),
                    Percentile(times.update, 0.5), Percentile(times.draw, 0.5), seconds,
                    static_cast<double>(total.size()) / seconds, static_cast<unsigned long long>(BodyHash(ctx.world)));
        std::fflush(stdout);
    }

    // vid_restart between the default display settings and AA 4x with
    // 1024 shadows, a few frames drawn after each; its time, and the
    // resident memory after the first and after the last:
    //   scene=NAME restarts=N restart_ms=M [p10 p90] resident_first_mb=A resident_last_mb=B growth_pct=G
    void MeasureVidRestarts(const char* name, int restarts)
    {
        std::vector<double> times;
        uint64_t first = 0, last = 0;
        for (int i = 0; i < restarts; ++i) {
            const bool quality = i % 2 == 0;
            ctx.latchedSettings.AAKind = quality ? 1 : 0;
            ctx.latchedSettings.AAMult = 4;
            ctx.latchedSettings.ShadKind = quality ? 1 : 0;
            const Clock::time_point start = Clock::now();
            if (!RestartVideo(ctx)) {
                std::fprintf(stderr, "vid_restart failed; see log.txt\n");
                std::exit(1);
            }
            times.push_back(Since(start));
            Run(3);
            Platform::ReadResidentSetBytes(i == 0 ? first : last);
        }
        const auto mb = [](uint64_t bytes) { return static_cast<double>(bytes) / (1024.0 * 1024.0); };
        std::printf("scene=%s restarts=%d restart_ms=%.1f [%.1f %.1f] resident_first_mb=%.1f resident_last_mb=%.1f "
                    "growth_pct=%.1f\n",
                    name, restarts, Percentile(times, 0.5), Percentile(times, 0.1), Percentile(times, 0.9), mb(first),
                    mb(last), 100.0 * (mb(last) - mb(first)) / mb(first));
        std::fflush(stdout);
    }

    // Maps/bench.map: `cubes` cubes lying apart on the ground, or stacked in
    // one block (`pile`); `asleep` marks them to start asleep.
    static void WriteBenchMap(int cubes, bool pile, bool asleep = false)
    {
        std::ofstream map("Maps/bench.map");
        map << "[ground]\n[player]\nposition = 0 0.3 -3\n";
        for (int i = 0; i < cubes; ++i) {
            if (pile)
                map << "[dynamic]\nsize = 0.2\nposition = " << (i % 20) * 0.41 << " " << 0.2 + (i / 400) * 0.41 << " "
                    << (i / 20 % 20) * 0.41 << "\n";
            else
                map << "[dynamic]\nposition = " << (i % 141) * 0.8 << " " << (0.3 + (i % 7) * 0.01) << " "
                    << (i / 141) * 0.8 << "\n";
            if (asleep)
                map << "asleep = yes\n";
        }
    }

    // The frames right after a map of `cubes` cubes lying apart loads: awake,
    // every cube takes part in the physics until it settles; asleep, none.
    // Then what R costs there, five times, a frame after each:
    //   scene=NAME_reset resets=5 reset_ms=M [p10 p90]
    void MeasureMapStart(const char* name, int cubes, bool asleep)
    {
        WriteBenchMap(cubes, false, asleep);
        ctx.devConsole.Execute(ctx.commands, L"loadmap bench");
        Measure(name, 20);
        std::vector<double> resets;
        for (int i = 0; i < 5; ++i) {
            const Clock::time_point start = Clock::now();
            ResetEntities(ctx.world);
            resets.push_back(Since(start));
            Run(1);
        }
        std::printf("scene=%s_reset resets=5 reset_ms=%.1f [%.1f %.1f]\n", name, Percentile(resets, 0.5),
                    Percentile(resets, 0.1), Percentile(resets, 0.9));
        std::fflush(stdout);
    }

    // Maps whose objects pile at one place, each loaded by loadmap: the time
    // to load or refuse it, and the frames after one that loads:
    //   scene=NAME objects=N loadmap_ms=M loaded=0|1 [frame_ms=F p90=P]
    void MeasureCrowd(const char* name, int count, const char* object)
    {
        {
            std::ofstream map("Maps/crowd.map");
            map << "[ground]\n[player]\nposition = -20 0.3 -20\n";
            for (int i = 0; i < count; ++i)
                map << object;
        }
        const size_t before = ctx.world.generation;
        const Clock::time_point start = Clock::now();
        ctx.devConsole.Execute(ctx.commands, L"loadmap crowd");
        const double loadMs = Since(start);
        const bool loaded = ctx.world.generation != before;
        std::printf("scene=%s objects=%d loadmap_ms=%.1f loaded=%d", name, count, loadMs, loaded ? 1 : 0);
        if (loaded) {
            FrameTimes times;
            for (int i = 0; i < 10; ++i)
                TimedFrame(times);
            std::printf(" frame_ms=%.1f p90=%.1f", Percentile(times.total, 0.5), Percentile(times.total, 0.9));
        }
        std::printf("\n");
        std::fflush(stdout);
    }

    // A map of `cubes` cubes on a flat lattice, loaded by loadmap; the world
    // saved, and the save loaded, each `repeats` times; a loaded world then
    // played a second for each, so that the cubes move and some sleep:
    //   scene=NAME cubes=C loadmap_ms=M [p10 p90] save_ms=M [p10 p90] load_ms=M [p10 p90] map_kb=K save_kb=K
    // Cubes on the ground apart from each other, or (`pile`) stacked 20 by
    // 20 in layers, touching: the tower a player builds and topples.
    void MeasureWorldFiles(const char* name, int cubes, int repeats, bool pile = false)
    {
        WriteBenchMap(cubes, pile);
        std::vector<double> loadmap, save, load;
        const auto timed = [this](std::vector<double>& times, const wchar_t* line) {
            const Clock::time_point start = Clock::now();
            ctx.devConsole.Execute(ctx.commands, line);
            times.push_back(Since(start));
        };
        for (int i = 0; i < repeats; ++i) {
            timed(loadmap, L"loadmap bench");
            if (ctx.world.entityList.size() != static_cast<size_t>(cubes) + 2) {
                std::fprintf(stderr, "the map did not load; see log.txt\n");
                std::exit(1);
            }
            RunFor(1.0);
            timed(save, L"save bench");
            timed(load, L"load bench");
        }
        const auto kb = [](const char* file) { return static_cast<double>(std::filesystem::file_size(file)) / 1024.0; };
        std::printf("scene=%s cubes=%d loadmap_ms=%.1f [%.1f %.1f] save_ms=%.1f [%.1f %.1f] load_ms=%.1f [%.1f %.1f] "
                    "map_kb=%.0f save_kb=%.0f\n",
                    name, cubes, Percentile(loadmap, 0.5), Percentile(loadmap, 0.1), Percentile(loadmap, 0.9),
                    Percentile(save, 0.5), Percentile(save, 0.1), Percentile(save, 0.9), Percentile(load, 0.5),
                    Percentile(load, 0.1), Percentile(load, 0.9), kb("Maps/bench.map"), kb("Saves/bench.vsave"));
        std::fflush(stdout);
    }

    // The sound subsystem's main-thread time per frame (hearing the world
    // after each update, the frame's mix) over the `seconds` in which 1000
    // cubes dropped from 6 m land, with what it was asked for and gave:
    //   scene=NAME frames=F audio_ms=M [p10 p90] max_ms=X frame_ms=T sounds=S dropped=D busiest_voices=V
    void MeasureSoundBurst(const char* name, double seconds)
    {
        SpawnObjects(ctx.world, {}, 1000, 1.0f, 6.0f, 4.0f, L"cube");
        std::vector<double> audio, whole;
        const uint64_t droppedBefore = ctx.audio.dropped;
        const uint64_t soundsBefore = ctx.audio.events;
        const Clock::time_point runStart = Clock::now();
        while (Since(runStart) < seconds * 1000.0) {
            const double workBefore = ctx.audio.workSeconds;
            const Clock::time_point start = Clock::now();
            double u = 0, d = 0;
            Frame(u, d);
            whole.push_back(Since(start));
            audio.push_back(1000.0 * (ctx.audio.workSeconds - workBefore));
        }
        std::printf("scene=%s frames=%d audio_ms=%.3f [%.3f %.3f] max_ms=%.3f frame_ms=%.2f sounds=%llu dropped=%llu "
                    "busiest_voices=%d\n",
                    name, static_cast<int>(audio.size()), Percentile(audio, 0.5), Percentile(audio, 0.1),
                    Percentile(audio, 0.9), Percentile(audio, 1.0), Percentile(whole, 0.5),
                    static_cast<unsigned long long>(ctx.audio.events - soundsBefore),
                    static_cast<unsigned long long>(ctx.audio.dropped - droppedBefore), ctx.audio.busiestVoices);
        std::fflush(stdout);
    }

    // `count` cubes on a square grid 1.5 m apart, 1 to 3 m above the ground.
    void SpawnGrid(int count)
    {
        const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(count))));
        for (int i = 0; i < count; ++i) {
            const float x = 1.5f * static_cast<float>(i % side - side / 2);
            const float z = 1.5f * static_cast<float>(i / side - side / 2) + 8.0f;
            SpawnObjects(ctx.world, {}, 1, x, 1.0f + static_cast<float>(i % 3), z, L"cube");
        }
    }

    // The bodies the world still simulates, and the cubes among them:
    //   scene=NAME awake_bodies=A awake_cubes=C cubes=N
    void ReportAwake(const char* name)
    {
        const std::vector<btRigidBody*>& awake = ctx.world.dynamicsWorld->world->AwakeBodies();
        size_t cubes = 0, awakeCubes = 0;
        for (const Entity* entity : ctx.world.entityList)
            if (entity->kind == EntityKind::Cube) {
                ++cubes;
                awakeCubes += std::count(awake.begin(), awake.end(), entity->body.get()) > 0 ? 1 : 0;
            }
        std::printf("scene=%s awake_bodies=%zu awake_cubes=%zu cubes=%zu\n", name, awake.size(), awakeCubes, cubes);
        std::fflush(stdout);
    }

    // Steps the world alone until every cube sleeps, or 20 s of game time.
    void SettleCubes()
    {
        for (int step = 0; step < 20 * 60; ++step) {
            StepSimulation(ctx.world, 1.0 / 60.0);
            const bool resting = std::all_of(ctx.world.entityList.begin(), ctx.world.entityList.end(), [](Entity* e) {
                return e->kind != EntityKind::Cube || e->body->getActivationState() == ISLAND_SLEEPING;
            });
            if (resting)
                return;
        }
    }
};

// Each scene in an engine of its own, so that none inherits another's cubes;
// its end (the shutdown steps and the engine's release) is timed too:
//   scene=NAME shutdown_ms=M
void Scene(const std::string& name, const std::function<void(Engine&)>& body, const std::string& displayKeys = "")
{
    WriteConfig(displayKeys);
    auto engine = std::make_unique<Engine>();
    if (!engine->Start())
        std::exit(1);
    body(*engine);
    const Clock::time_point start = Clock::now();
    ShutdownEngine(engine->ctx);
    engine.reset();
    std::printf("scene=%s shutdown_ms=%.1f\n", name.c_str(), Since(start));
    std::fflush(stdout);
}

struct NamedScene {
    NamedScene(std::string sceneName, std::function<void(Engine&)> sceneBody, std::string keys = "")
        : name(std::move(sceneName)), body(std::move(sceneBody)), displayKeys(std::move(keys))
    {
    }
    std::string name;
    std::function<void(Engine&)> body;
    std::string displayKeys; // config.ini's display keys beyond the common ones
};

std::vector<NamedScene> Scenes()
{
    std::vector<NamedScene> scenes{
        {"start", [](Engine& engine) { engine.Run(30); engine.Measure("start", 300); }},
        {"start_finished", [](Engine& engine) { engine.Run(30); engine.MeasureFinished("start_finished", 300); }},
        {"1000_falling", [](Engine& engine) {
             engine.SpawnGrid(1000);
             engine.Run(1);
             engine.Measure("1000_falling", 60);
         }},
        {"1000_resting", [](Engine& engine) {
             engine.SpawnGrid(1000);
             engine.SettleCubes();
             engine.Run(10);
             engine.Measure("1000_resting", 60);
             engine.ReportAwake("1000_resting");
         }},
        {"10000_resting", [](Engine& engine) {
             engine.SpawnGrid(10000);
             engine.SettleCubes();
             engine.Run(5);
             engine.Measure("10000_resting", 300);
             engine.ReportAwake("10000_resting");
         }},
    };
    // The starting scene and 1000 resting cubes with the quality settings:
    // 4x multisampling, the sun's light and shadows at two map sizes, both.
    const struct {
        const char* suffix;
        const char* displayKeys;
    } qualities[] = {{"_aa4", "AAKind=1\nAAMult=4\n"},
                     {"_shadow1024", "ShadKind=1\nShadResolution=1024\n"},
                     {"_shadow2048", "ShadKind=1\nShadResolution=2048\n"},
                     {"_aa4_shadow1024", "AAKind=1\nAAMult=4\nShadKind=1\nShadResolution=1024\n"},
                     {"_aa4_shadow2048", "AAKind=1\nAAMult=4\nShadKind=1\nShadResolution=2048\n"}};
    for (const auto& quality : qualities) {
        const std::string start = std::string("start") + quality.suffix;
        const std::string resting = std::string("1000_resting") + quality.suffix;
        const std::string finished = start + "_finished";
        scenes.push_back({start, [start](Engine& engine) { engine.Run(30); engine.Measure(start.c_str(), 300); },
                          quality.displayKeys});
        scenes.push_back({finished, [finished](Engine& engine) { engine.Run(30); engine.MeasureFinished(finished.c_str(), 300); },
                          quality.displayKeys});
        scenes.push_back({resting, [resting](Engine& engine) {
                              engine.SpawnGrid(1000);
                              engine.SettleCubes();
                              engine.Run(10);
                              engine.Measure(resting.c_str(), 60);
                          },
                          quality.displayKeys});
    }
    // 10,000 resting cubes with shadows: the map covers the play area around
    // the player, a small part of the grid.
    scenes.push_back({"10000_resting_shadow1024", [](Engine& engine) {
                          engine.SpawnGrid(10000);
                          engine.SettleCubes();
                          engine.Run(5);
                          engine.Measure("10000_resting_shadow1024", 100);
                      },
                      "ShadKind=1\nShadResolution=1024\n"});
    // The benchmark of record: a minute of play recorded in the game
    // (walking, jumping, turning, three spawn commands, a reset).
    scenes.push_back({"timedemo", [](Engine& engine) { engine.MeasureTimedemo("timedemo", L"tour"); }});
    scenes.push_back({"sound_burst_1000", [](Engine& engine) {
                          engine.Run(30);
                          engine.MeasureSoundBurst("sound_burst_1000", 3.0);
                      }});
    for (int cubes : {2000, 20000}) {
        const std::string name = "world_files_" + std::to_string(cubes);
        scenes.push_back({name, [cubes, name](Engine& engine) {
                              engine.Run(10);
                              engine.MeasureWorldFiles(name.c_str(), cubes, 5);
                          }});
    }
    for (const bool asleep : {false, true}) {
        const std::string name = std::string("map_start_20000") + (asleep ? "_asleep" : "");
        scenes.push_back({name, [asleep, name](Engine& engine) {
                              engine.Run(10);
                              engine.MeasureMapStart(name.c_str(), 20000, asleep);
                          }});
    }
    // The layouts that made loading quadratic, at the map's limit (refused
    // before the world is built) and at the most each cap lets through.
    struct Crowd {
        const char* name;
        int count;
        const char* object;
    };
    static const Crowd kCrowds[] = {
        {"crowd_statics_49998", 49998, "[static]\nposition = -20 0.5 -20\n"},
        {"crowd_turning_49998", 49998, "[platform]\nposition = 5 1 5\nmotion = turn\n"},
        {"crowd_grounds_49998", 49998, "[ground]\n"},
        {"crowd_awake_2000", 2000, "[dynamic]\nposition = 5 3 5\n"},
        {"crowd_asleep_5000", 5000, "[dynamic]\nposition = 5 3 5\nasleep = yes\n"},
        {"crowd_statics_1400", 1400, "[static]\nposition = -20 0.5 -20\n"},
        {"crowd_turning_890", 890, "[platform]\nposition = 5 1 5\nmotion = turn\n"},
        {"crowd_awake_140", 140, "[dynamic]\nposition = 5 3 5\n"},
    };
    for (const Crowd& crowd : kCrowds)
        scenes.push_back({crowd.name, [&crowd](Engine& engine) {
                              engine.Run(10);
                              engine.MeasureCrowd(crowd.name, crowd.count, crowd.object);
                          }});
    scenes.push_back({"world_files_pile_20000", [](Engine& engine) {
                          engine.Run(10);
                          engine.MeasureWorldFiles("world_files_pile_20000", 20000, 3, true);
                      }});
    // The shipped course: its volumes drawn, its display's text remade as
    // the time counts, its volumes looked up each update.
    scenes.push_back({"course", [](Engine& engine) {
                          engine.ctx.devConsole.Execute(engine.ctx.commands, L"loadmap course");
                          engine.Run(10);
                          engine.Measure("course", 300);
                      }});
    scenes.push_back({"vid_restart", [](Engine& engine) {
                          engine.Run(10);
                          engine.MeasureVidRestarts("vid_restart", 50);
                      }});
    scenes.push_back({"screenshot", [](Engine& engine) {
                          engine.Run(10);
                          engine.MeasureScreenshots("screenshot", 30);
                      }});
    scenes.push_back({"console_long_lines", [](Engine& engine) {
                          engine.Run(10);
                          engine.MeasureConsoleLines("console_long_lines", 15);
                          engine.MeasureConsoleLines("console_screen_lines", 15, 180);
                      }});
    for (int cubes : {100, 1000}) {
        const std::string name = "physics_view_" + std::to_string(cubes);
        scenes.push_back({name, [cubes, name](Engine& engine) {
                              engine.SpawnGrid(cubes);
                              engine.SettleCubes();
                              engine.Run(5);
                              engine.MeasurePhysicsView(name.c_str(), 30);
                          }});
    }
    // Spawn commands at the player's feet, as the console gives them: the
    // frames after a settling time, and the resident memory then.
    const struct {
        int commands, quantity;
        double settleSeconds;
    } bursts[] = {{1, 250, 2}, {1, 500, 2}, {1, 1000, 2}, {1, 2000, 2}, {10, 1000, 5}, {10, 1000, 10}, {20, 1000, 10}};
    for (const auto& burst : bursts) {
        const std::string name = "burst_" + (burst.commands > 1 ? std::to_string(burst.commands) + "x" : "") +
                                 std::to_string(burst.quantity) + "_after_" + std::to_string(static_cast<int>(burst.settleSeconds)) + "s";
        scenes.push_back({name, [burst, name](Engine& engine) {
                              engine.Run(30);
                              for (int command = 0; command < burst.commands; ++command)
                                  SpawnObjects(engine.ctx.world, {}, burst.quantity, 1.0f, 0.3f, -1.0f, L"cube");
                              engine.RunFor(burst.settleSeconds);
                              engine.Measure(name.c_str(), 60);
                              uint64_t resident = 0;
                              Platform::ReadResidentSetBytes(resident);
                              std::printf("scene=%s resident_mb=%.0f after_s=%.0f\n", name.c_str(),
                                          static_cast<double>(resident) / (1024.0 * 1024.0), burst.settleSeconds);
                          }});
    }
    return scenes;
}

} // namespace

// With an argument, only the scenes whose names start with it ("start",
// "1000", "burst"); the start-up time is always measured.
int main(int argc, char** argv)
{
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("ALSOFT_DRIVERS", "null", 0); // the mix runs, on its own thread, with no device needed
    const std::filesystem::path folder = PrepareFolder();
    const std::string only = argc > 1 ? argv[1] : "";

    Scene("startup", [&](Engine& engine) {
        double u = 0, d = 0;
        engine.Frame(u, d);
        std::printf("startup_ms=%.1f\n", Since(processStart));
    });
    for (const NamedScene& scene : Scenes())
        if (scene.name.starts_with(only))
            Scene(scene.name, scene.body, scene.displayKeys);
    std::filesystem::current_path(folder.parent_path());
    std::filesystem::remove_all(folder);
    return 0;
}
