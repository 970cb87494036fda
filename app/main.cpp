// autohaul: the windowed game. An SDL2 window with an OpenGL ES 3 context, OpenAL Soft sound and
// SDL input around the same engine, scenes and components the headless harness runs.
//
// `autohaul --help` lists the command line (platform/sim/GameOptions.cpp).
// F3 (or --overlay) switches the developer overlay of waypoint paths on and off.
#include <GLES3/gl3.h>
#include <SDL2/SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "AdScreen.h"
#include "AllTypes.h"
#include "FramePacer.h"
#include "HeapTrim.h"
#include "WindowManners.h"
#include "WindowPlay.h"
#include "actors/GizmosWayPointShower.h"
#include "platform/Platform.h"
#include "platform/ads/AdOverlay.h"
#include "platform/ads/LocalAdService.h"
#include "platform/audio/AudioBackend.h"
#include "platform/audio/MuteGate.h"
#include "platform/audio/openal/OpenAlBackend.h"
#include "platform/engine/Core.h"
#include "platform/engine/FrameGuard.h"
#include "platform/engine/MemoryStore.h"
#include "platform/engine/SqliteStore.h"
#include "platform/input/Input.h"
#include "platform/input/sdl/SdlInputBridge.h"
#include "platform/render/SceneRenderer.h"
#include "platform/render/StatsOverlay.h"
#include "platform/render/UiRenderer.h"
#include "platform/sim/GameOptions.h"
#include "platform/sim/Harness.h"
#include "platform/sim/ScriptRunner.h"
#include "platform/sim/SimOptions.h"
#include "platform/sim/WindowScript.h"
#include "platform/ui/Ui.h"

namespace {

// The developer overlay (F3): waypoint paths as their components describe them.
std::vector<ah::render::OverlayShape> OverlayShapes(ah::Scene& scene) {
    using ah::GizmoShape;
    using ah::render::OverlayShape;
    std::vector<OverlayShape> out;
    for (auto* shower : scene.FindObjectsOfType<ah::GizmosWayPointShower>()) {
        for (const GizmoShape& g : shower->DrawGizmos()) {
            OverlayShape o;
            o.kind = g.kind == GizmoShape::Kind::Line     ? OverlayShape::Kind::Line
                     : g.kind == GizmoShape::Kind::Sphere ? OverlayShape::Kind::Sphere
                                                          : OverlayShape::Kind::Cube;
            o.from = g.from;
            o.to = g.to;
            o.size = g.size;
            o.color = g.color;
            out.push_back(o);
        }
    }
    return out;
}

// A font every Debian desktop has (fonts-dejavu-core); the game ships no font of its own.
std::string FindFont(const std::string& assetsDir) {
    for (const std::string& p : {assetsDir + "/fonts/DejaVuSans.ttf",
                                 std::string("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf")})
        if (std::filesystem::exists(p)) return p;
    return "";
}

bool SaveScreenshot(const std::string& path, int w, int h) {
    std::vector<unsigned char> pixels(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ABGR8888);
    if (!s) return false;
    for (int y = 0; y < h; ++y)  // GL rows start at the bottom
        std::memcpy(
            static_cast<unsigned char*>(s->pixels) + static_cast<size_t>(y) * static_cast<size_t>(s->pitch),
            pixels.data() + static_cast<size_t>(h - 1 - y) * static_cast<size_t>(w) * 4,
            static_cast<size_t>(w) * 4);
    bool ok = SDL_SaveBMP(s, path.c_str()) == 0;
    SDL_FreeSurface(s);
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    const auto started = std::chrono::steady_clock::now();
    ah::HeapTrim::Configure();
    // Where the cold start goes (printed with AH_RENDER_STATS): milliseconds since main() per step.
    std::vector<std::pair<const char*, double>> startup;
    auto stepDone = [&](const char* step) {
        startup.emplace_back(
            step,
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count());
    };
    using namespace ah;
    sim::GameOptions opt;
    sim::CommandLineResult cli = sim::ParseGameOptions(argc, argv, opt);
    if (!cli.Run()) {
        std::cout << cli.out;
        std::cerr << cli.err;
        return cli.exitCode;
    }
    GizmosWayPointShower::showGizmos = opt.overlay;
    if (opt.verbose) Log::SetEchoLevel(LogLevel::Info);
    // The game reads its own log only for a script's replies, right after each command: the latest
    // lines are enough, and their room is made now rather than line by line through a long game.
    Log::SetKeep(2000);
    std::error_code ec;
    std::string exe = std::filesystem::read_symlink("/proc/self/exe", ec).string();
    if (opt.assetsDir.empty())
        opt.assetsDir = sim::DefaultAssetsDir(ec ? std::string(argv[0]) : exe,
                                              std::filesystem::current_path(ec).string());

    // Without a display there is no window to open: say what to use instead, not SDL's words alone.
    // SDL falls back to its invisible "offscreen" driver by itself; only an explicit SDL_VIDEODRIVER
    // may choose that.
    bool noDisplay = SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0;
    stepDone("sdl");
    std::string why = noDisplay ? SDL_GetError() : "";
    if (!noDisplay && !SDL_getenv("SDL_VIDEODRIVER")) {
        std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
        noDisplay = driver == "offscreen" || driver == "dummy";
        why = "neither DISPLAY nor WAYLAND_DISPLAY reaches one";
    }
    if (noDisplay) {
        std::cerr << "autohaul: no display to open the game's window on (" << why << ").\n"
                  << "autohaul: to play without a display, use the scripted-play harness autohaul-sim "
                     "(autohaul-sim --help).\n";
        SDL_Quit();
        return 2;
    }
    // Gamepads are optional (and sound, see OpenAlBackend): the game runs keyboard-only without them.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        std::cerr << "autohaul: no gamepads: " << SDL_GetError() << "\n";
    stepDone("gamepads");
    // A replay runs on the recording's seed and settings, never on the player's saved progress.
    std::optional<sim::ReplayHeader> replay;
    if (!opt.replay.empty()) {
        std::string error;
        replay = WindowPlay::ReadHeader(opt.replay, error);
        if (!replay) {
            std::cerr << "autohaul: " << opt.replay << ": " << error << "\n";
            SDL_Quit();
            return 1;
        }
        opt.seed = replay->seed;
    }
    if (!opt.seed) opt.seed = static_cast<uint64_t>(SDL_GetPerformanceCounter());

    // What needs no window (the types, the saved progress, sound, the engine and its first scene)
    // is made on a second thread while this one opens the window and its GL context, which is
    // most of the cold start (the GL driver loads). Nothing here logs until the two meet.
    struct Prepared {
        std::unique_ptr<Store> store;
        MuteGate* sound = nullptr;
        std::unique_ptr<Engine> engine;
        std::unique_ptr<Platform> platform;
        bool loaded = false;
        std::vector<std::pair<const char*, double>> steps;  // ms per step
    } prepared;
    std::jthread preparing([&] {
        auto last = std::chrono::steady_clock::now();
        auto step = [&](const char* name) {
            auto now = std::chrono::steady_clock::now();
            prepared.steps.emplace_back(name, std::chrono::duration<double, std::milli>(now - last).count());
            last = now;
        };
        RegisterAllTypes();
        Random::Seed(opt.seed);
        step("types");
        if (replay) {
            prepared.store = std::make_unique<MemoryStore>();
            for (auto& [key, value] : replay->store.items()) prepared.store->SetInt(key, value.get<int>());
        } else {
            prepared.store = opt.dataDir.empty() ? std::make_unique<SqliteStore>()
                                                 : std::make_unique<SqliteStore>(opt.dataDir);
        }
        step("store");
        auto gate = std::make_unique<MuteGate>(std::make_unique<OpenAlBackend>());
        prepared.sound = gate.get();
        AudioBackend::Install(std::move(gate));
        step("audio");
        prepared.engine = std::make_unique<Engine>();
        prepared.engine->SetAssetsDir(opt.assetsDir);
        prepared.engine->SetStore(prepared.store.get());
        prepared.platform = std::make_unique<Platform>(*prepared.engine);
        ConfigureAdScreen(opt.adSeconds);
        step("engine");
        prepared.loaded = prepared.engine->Scenes().LoadSceneNow(opt.scene);
        step("load");
    });

    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    // A plain window: the scene is multisampled offscreen (SceneRenderer::SetSamples) from the
    // second frame on, since a multisampled window visual took a few hundred milliseconds more to
    // create and the first frame waited for it.
    SDL_Window* window =
        SDL_CreateWindow("Autohaul", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, opt.width, opt.height,
                         SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
                             (opt.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0));
    if (!window) {
        std::cerr << "autohaul: no window: " << SDL_GetError() << "\n";
        SDL_Quit();
        return 1;
    }
    stepDone("window");
    SDL_GLContext gl = SDL_GL_CreateContext(window);
    stepDone("context");
    if (!gl) {
        std::cerr << "autohaul: no OpenGL ES 3 context: " << SDL_GetError() << "\n";
        SDL_DestroyWindow(window);
        SDL_Quit();
        return 1;
    }
    FramePacer pacer(window, opt.frames < 0);  // fixed frames (screenshots, tests) run unpaced
    Application::SetOpener([](const std::string& url) { SDL_OpenURL(url.c_str()); });

    stepDone("pacer");
    preparing.join();
    stepDone("join");
    std::unique_ptr<Store> store = std::move(prepared.store);
    MuteGate* sound = prepared.sound;
    int status = 0;
    {
        Engine& engine = *prepared.engine;
        render::SceneRenderer sceneRenderer(opt.assetsDir);
        render::UiRenderer uiRenderer(FindFont(opt.assetsDir), opt.assetsDir);
        render::StatsOverlay statsOverlay;
        stepDone("renderers");
        // AH_RENDER_STATS=1: one line of the renderer's figures at exit (bench/render_window.sh).
        const bool printStats = std::getenv("AH_RENDER_STATS") != nullptr;
        double firstFrameMs = -1, sceneFrameMs = -1, drawnMs = 0;
        int samples = 1;
        long drawnFrames = 0;
        double tickMs = 0, sceneMs = 0, uiMs = 0, swapMs = 0;  // summed over the counted frames
        SdlInputBridge input;
        DecorateWindow(window, opt.assetsDir);
        WindowManners manners(window, engine, sound);
        Harness harness(engine);
        HeapTrim heapTrim;
        std::unique_ptr<WindowScript> script;
        if (!opt.playScript.empty())
            script = std::make_unique<WindowScript>(opt.playScript, harness, std::cout);
        if (script)
            script->SetFigures([&](Json& out) {
                const render::RenderStats& st = sceneRenderer.Stats();
                const render::UiCacheFigures ui = uiRenderer.CacheFigures();
                out["gpu_meshes"] = st.meshes;
                out["gpu_textures"] = st.textures;
                out["texture_kb"] = st.textureBytes / 1024;
                out["buffer_kb"] = st.bufferBytes / 1024;
                out["plan_rebuilds"] = st.rebuilds;
                out["uploaded_kb"] = st.uploadedBytes / 1024;
                out["ui_texts"] = ui.texts;
                out["ui_text_kb"] = ui.textBytes / 1024;
                out["ui_sprites"] = ui.sprites;
                out["ui_sprite_kb"] = ui.spriteBytes / 1024;
                out["ui_fonts"] = ui.fonts;
                out["ui_fits"] = ui.fits;
                out["heap_trims"] = heapTrim.Trims();
                out["heap_trim_ms_max"] = heapTrim.LongestMs();
            });
        stepDone("setup");
        if (!prepared.loaded) {
            std::cerr << "autohaul: the " << opt.scene << " scene could not be loaded (see the log above)\n";
            status = 1;
        }
        if (status == 0 && !opt.script.empty()) {
            int w = 0, h = 0;  // the layout the commands see is the window's
            SDL_GL_GetDrawableSize(window, &w, &h);
            Ui::SetScreenSize(Vec2(static_cast<float>(w), static_cast<float>(h)));
            // Scripted set-up (screenshots, demos): the harness plays the commands on this engine; a
            // command that fails is reported, the game then shows where the script left it.
            std::ifstream in(opt.script);
            if (!in) {
                std::cerr << "autohaul: cannot read the script " << opt.script << "\n";
                status = 1;
            } else {
                Harness harness(engine);
                std::ostringstream replies;
                RunScript(in, replies, harness);
                std::istringstream lines(replies.str());
                for (std::string line; std::getline(lines, line);)
                    if (line.find("\"ok\":false") != std::string::npos)
                        std::cerr << "autohaul: script: " << line << "\n";
            }
        }
        WindowPlay play(engine, opt.autopilot);
        if (status == 0) {
            std::string error;
            if (!opt.record.empty() && !play.Record(opt.record, opt.seed, error)) status = 1;
            if (!opt.replay.empty() && !play.Replay(opt.replay, error)) status = 1;
            if (status) std::cerr << "autohaul: " << error << "\n";
        }
        Uint64 last = SDL_GetPerformanceCounter();
        const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
        bool running = status == 0;
        FrameGuard frameGuard;
        int w = 0, h = 0;
        bool quit = false;
        // A replay's events take the real ones' way in (the window, a shown ad, the input). Made
        // once: a closure this size would be copied to the heap every frame.
        const std::function<void(const SDL_Event&)> deliver = [&](const SDL_Event& e) {
            if (manners.Handle(e)) quit = true;
            if (!AdScreenTakes(e, w, h)) input.Handle(e);
        };
        for (long frame = 0; running; ++frame) {
            w = 0, h = 0;
            SDL_GL_GetDrawableSize(window, &w, &h);
            play.Screen(w, h);
            input.SetWindowSize(w, h);
            Ui::SetScreenSize(Vec2(static_cast<float>(w), static_cast<float>(h)));
            SDL_Event e;
            while (SDL_PollEvent(&e)) {
                if (!play.Event(e)) continue;  // a replay feeds its own
                if (manners.Handle(e)) running = false;
                if (!AdScreenTakes(e, w, h)) input.Handle(e);
            }
            if (!pacer.Visible()) {  // minimised: no drawing, no game time, hardly any CPU
                last = SDL_GetPerformanceCounter();
                continue;
            }
            Uint64 now = SDL_GetPerformanceCounter();
            const double frameMs = static_cast<double>(now - last) * 1000.0 / freq;
            float dt =
                opt.frames >= 0 ? 1.f / 60.f : static_cast<float>(static_cast<double>(now - last) / freq);
            last = now;
            if (script) {
                script->BeforeFrame(dt);
                if (script->Done()) running = false;
            }
            quit = false;
            dt = play.BeforeTick(dt, deliver);
            if (quit || play.Finished()) break;  // a finished replay runs no frame past its end
            auto tickStart = std::chrono::steady_clock::now();
            auto tickEnd = tickStart, sceneEnd = tickStart;
            const bool frameOk = frameGuard.Run([&] {
                tickStart = std::chrono::steady_clock::now();
                engine.Tick(dt);
                tickEnd = std::chrono::steady_clock::now();
                if (Input::GetKeyDown("f3"))
                    GizmosWayPointShower::showGizmos = !GizmosWayPointShower::showGizmos;
                sceneEnd = tickEnd;
                // The very first frame shows the menu's screen over its background at once; the 3D
                // scene (its shaders compiled, its meshes merged and uploaded) follows a frame later.
                const bool backgroundOnly = frame == 0 && opt.frames != 1;
                if (Scene* s = engine.ActiveScene(); s && backgroundOnly) {
                    sceneRenderer.DrawBackground(*s, w, h);
                    sceneEnd = std::chrono::steady_clock::now();
                    uiRenderer.Draw(*s, w, h);
                } else if (s) {
                    sceneRenderer.Draw(*s, w, h);
                    if (GizmosWayPointShower::showGizmos) sceneRenderer.DrawOverlay(OverlayShapes(*s));
                    sceneEnd = std::chrono::steady_clock::now();
                    uiRenderer.Draw(*s, w, h);
                    if (GizmosWayPointShower::showGizmos)
                        statsOverlay.Draw(frameMs, sceneRenderer.Stats(), w, h);
                }
            });
            if (!frameOk) {
                std::cerr << "autohaul: " << frameGuard.QuitMessage() << "\n";
                status = 1;
                running = false;
            }
            if (LocalAdService* ads = LocalAdService::Instance())
                uiRenderer.DrawAds(AdOverlay::View(*ads, Vec2(static_cast<float>(w), static_cast<float>(h))),
                                   w, h);
            if (opt.frames >= 0 && frame + 1 >= opt.frames) {
                if (!opt.screenshot.empty() && !SaveScreenshot(opt.screenshot, w, h)) {
                    std::cerr << "autohaul: could not write " << opt.screenshot << ": " << SDL_GetError()
                              << "\n";
                    status = 1;
                }
                running = false;
            }
            const auto swapStart = std::chrono::steady_clock::now();
            SDL_GL_SwapWindow(window);
            pacer.EndFrame();
            const auto swapEnd = std::chrono::steady_clock::now();
            if (firstFrameMs < 0) {
                using Ms = std::chrono::duration<double, std::milli>;
                startup.emplace_back("tick", Ms(tickEnd - started).count());
                startup.emplace_back("scene", Ms(sceneEnd - started).count());
                startup.emplace_back("ui", Ms(swapStart - started).count());
                firstFrameMs = Ms(std::chrono::steady_clock::now() - started).count();
                startup.emplace_back("swap", firstFrameMs);
                samples = sceneRenderer.SetSamples(4);  // 4x multisampling where the driver offers it
            } else if (sceneFrameMs < 0) {
                sceneFrameMs =
                    std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started)
                        .count();
            }
            if (frame >= 10) {  // past the first frames' uploads
                drawnMs += frameMs;
                ++drawnFrames;
                using Ms = std::chrono::duration<double, std::milli>;
                tickMs += Ms(tickEnd - tickStart).count();
                sceneMs += Ms(sceneEnd - tickEnd).count();
                uiMs += Ms(swapStart - sceneEnd).count();
                swapMs += Ms(swapEnd - swapStart).count();
            }
            heapTrim.AfterFrame(engine.ActiveScene());
            if (Application::QuitRequested()) running = false;
        }
        if (!play.Finish()) status = 1;
        if (printStats) {
            const render::RenderStats& st = sceneRenderer.Stats();
            std::printf(
                "render: first_frame_ms %.1f first_scene_frame_ms %.1f fps %.1f draw_calls %d "
                "shadow_draw_calls %d triangles %lld "
                "cpu_ms %.3f texture_mib %.2f buffer_mib %.2f msaa %d tick_ms %.2f scene_ms %.2f ui_ms %.2f "
                "swap_ms %.2f\n",
                firstFrameMs, sceneFrameMs,
                drawnFrames > 0 && drawnMs > 0 ? 1000.0 * drawnFrames / drawnMs : 0.0, st.drawCalls,
                st.shadowDrawCalls, static_cast<long long>(st.triangles), st.cpuMs,
                static_cast<double>(st.textureBytes) / 1048576.0,
                static_cast<double>(st.bufferBytes) / 1048576.0, samples, tickMs / std::max(drawnFrames, 1L),
                sceneMs / std::max(drawnFrames, 1L), uiMs / std::max(drawnFrames, 1L),
                swapMs / std::max(drawnFrames, 1L));
            std::printf("startup:");
            double before = 0;
            for (const auto& [step, at] : startup) {
                std::printf(" %s %.1f", step, at - before);
                before = at;
            }
            std::printf(" | beside the window:");
            for (const auto& [step, ms] : prepared.steps) std::printf(" %s %.1f", step, ms);
            std::printf("\n");
        }
    }
    prepared.platform.reset();  // the scene goes before the store it may still write to
    prepared.engine.reset();
    store.reset();  // closed before the process ends, so the saved progress is complete on disk
    AudioBackend::Install(nullptr);
    SDL_GL_DeleteContext(gl);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return status;
}
