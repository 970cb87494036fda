// autohaul: the windowed game. An SDL2 window with an OpenGL ES 3 context, SDL2_mixer sound and
// SDL input around the same engine, scenes and components the headless harness runs.
//
//   autohaul [--assets DIR] [--data-dir DIR] [--seed N] [--size WxH] [--scene NAME] [--overlay]
//            [--frames N] [--screenshot FILE.bmp]   (run N frames, save the last one, quit)
// F3 (or --overlay) switches the developer overlay of waypoint paths on and off.
#include <SDL2/SDL.h>
#include <GLES3/gl3.h>

#include <cstring>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "AllTypes.h"
#include "actors/GizmosWayPointShower.h"
#include "platform/Platform.h"
#include "platform/audio/AudioBackend.h"
#include "platform/audio/sdl/SdlMixerBackend.h"
#include "platform/engine/Core.h"
#include "platform/engine/SqliteStore.h"
#include "platform/input/Input.h"
#include "platform/input/sdl/SdlInputBridge.h"
#include "platform/render/SceneRenderer.h"
#include "platform/render/UiRenderer.h"
#include "platform/sim/SimOptions.h"
#include "platform/ui/Ui.h"

namespace {

struct AppOptions {
    std::string assetsDir, dataDir, screenshot, scene = "MainMenu";
    uint64_t seed = 0;
    int width = 1280, height = 720;
    long frames = -1;  // < 0: run until the window closes
};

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

const char* kUsage =
    "usage: autohaul [--assets DIR] [--data-dir DIR] [--seed N] [--size WxH] [--scene NAME] [--overlay] [--frames N]\n"
    "                [--screenshot FILE.bmp]\n";

bool ParseArgs(int argc, char** argv, AppOptions& o, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) {
                error = a + " needs a value";
                return false;
            }
            out = argv[++i];
            return true;
        };
        std::string v;
        try {
            if (a == "--overlay") {
                ah::GizmosWayPointShower::showGizmos = true;
            } else if (a == "--scene") {
                if (!value(o.scene)) return false;
            } else if (a == "--assets") {
                if (!value(o.assetsDir)) return false;
            } else if (a == "--data-dir") {
                if (!value(o.dataDir)) return false;
            } else if (a == "--screenshot") {
                if (!value(o.screenshot)) return false;
            } else if (a == "--seed") {
                if (!value(v)) return false;
                o.seed = std::stoull(v);
            } else if (a == "--frames") {
                if (!value(v)) return false;
                o.frames = std::stol(v);
            } else if (a == "--size") {
                if (!value(v)) return false;
                size_t x = v.find('x');
                if (x == std::string::npos) throw std::invalid_argument(v);
                o.width = std::stoi(v.substr(0, x));
                o.height = std::stoi(v.substr(x + 1));
            } else {
                error = "unknown argument " + a;
                return false;
            }
        } catch (const std::exception&) {
            error = "bad value for " + a + ": " + v;
            return false;
        }
    }
    return true;
}

// A font every Debian desktop has (fonts-dejavu-core); the game ships no font of its own.
std::string FindFont(const std::string& assetsDir) {
    for (const std::string& p : {assetsDir + "/fonts/DejaVuSans.ttf", std::string("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf")})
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
        std::memcpy(static_cast<unsigned char*>(s->pixels) + static_cast<size_t>(y) * static_cast<size_t>(s->pitch),
                    pixels.data() + static_cast<size_t>(h - 1 - y) * static_cast<size_t>(w) * 4, static_cast<size_t>(w) * 4);
    bool ok = SDL_SaveBMP(s, path.c_str()) == 0;
    SDL_FreeSurface(s);
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace ah;
    AppOptions opt;
    std::string error;
    if (!ParseArgs(argc, argv, opt, error)) {
        std::cerr << "autohaul: " << error << "\n" << kUsage;
        return 2;
    }
    std::error_code ec;
    std::string exe = std::filesystem::read_symlink("/proc/self/exe", ec).string();
    if (opt.assetsDir.empty())
        opt.assetsDir = sim::DefaultAssetsDir(ec ? std::string(argv[0]) : exe, std::filesystem::current_path(ec).string());

    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_AUDIO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS) != 0) {
        std::cerr << "autohaul: SDL could not start: " << SDL_GetError() << "\n";
        return 1;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_Window* window = SDL_CreateWindow("Autohaul", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, opt.width,
                                          opt.height, SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) {
        std::cerr << "autohaul: no window: " << SDL_GetError() << "\n";
        SDL_Quit();
        return 1;
    }
    SDL_GLContext gl = SDL_GL_CreateContext(window);
    if (!gl) {
        std::cerr << "autohaul: no OpenGL ES 3 context: " << SDL_GetError() << "\n";
        SDL_DestroyWindow(window);
        SDL_Quit();
        return 1;
    }
    SDL_GL_SetSwapInterval(opt.frames < 0 ? 1 : 0);
    Application::SetOpener([](const std::string& url) { SDL_OpenURL(url.c_str()); });

    RegisterAllTypes();
    Random::Seed(opt.seed ? opt.seed : static_cast<uint64_t>(SDL_GetPerformanceCounter()));
    auto store = opt.dataDir.empty() ? std::make_unique<SqliteStore>() : std::make_unique<SqliteStore>(opt.dataDir);
    AudioBackend::Install(std::make_unique<SdlMixerBackend>());
    int status = 0;
    {
        Engine engine;
        engine.SetAssetsDir(opt.assetsDir);
        engine.SetStore(store.get());
        Platform platform(engine);
        render::SceneRenderer sceneRenderer;
        render::UiRenderer uiRenderer(FindFont(opt.assetsDir), opt.assetsDir);
        SdlInputBridge input;
        if (!engine.Scenes().LoadSceneNow(opt.scene)) {
            std::cerr << "autohaul: the " << opt.scene << " scene could not be loaded (see the log above)\n";
            status = 1;
        }
        Uint64 last = SDL_GetPerformanceCounter();
        const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
        bool running = status == 0;
        for (long frame = 0; running; ++frame) {
            int w = 0, h = 0;
            SDL_GL_GetDrawableSize(window, &w, &h);
            input.SetWindowSize(w, h);
            Ui::SetScreenSize(Vec2(static_cast<float>(w), static_cast<float>(h)));
            SDL_Event e;
            while (SDL_PollEvent(&e)) {
                if (e.type == SDL_QUIT) running = false;
                input.Handle(e);
            }
            Uint64 now = SDL_GetPerformanceCounter();
            float dt = opt.frames >= 0 ? 1.f / 60.f : static_cast<float>(static_cast<double>(now - last) / freq);
            last = now;
            engine.Tick(dt);
            if (Input::GetKeyDown("f3")) GizmosWayPointShower::showGizmos = !GizmosWayPointShower::showGizmos;
            if (Scene* s = engine.ActiveScene()) {
                sceneRenderer.Draw(*s, w, h);
                if (GizmosWayPointShower::showGizmos) sceneRenderer.DrawOverlay(OverlayShapes(*s));
                uiRenderer.Draw(*s, w, h);
            }
            if (opt.frames >= 0 && frame + 1 >= opt.frames) {
                if (!opt.screenshot.empty() && !SaveScreenshot(opt.screenshot, w, h)) {
                    std::cerr << "autohaul: could not write " << opt.screenshot << ": " << SDL_GetError() << "\n";
                    status = 1;
                }
                running = false;
            }
            SDL_GL_SwapWindow(window);
            if (Application::QuitRequested()) running = false;
        }
    }
    AudioBackend::Install(nullptr);
    SDL_GL_DeleteContext(gl);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return status;
}
