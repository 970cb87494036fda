#include "FuzzTargets.h"

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>

#include "AllTypes.h"
#include "platform/Platform.h"
#include "platform/engine/Core.h"
#include "platform/engine/MemoryStore.h"
#include "platform/engine/SceneLoader.h"
#include "platform/engine/SqliteStore.h"
#include "platform/sim/Harness.h"

namespace ah::fuzz {

namespace {

// One engine for the whole run, as in the game: scenes, stored settings, the harness.
struct World {
    World() {
        Log::SetEcho(false);
        RegisterAllTypes();
        engine.SetStore(&store);
        engine.SetAssetsDir(AH_FUZZ_ASSETS_DIR);
        platform = std::make_unique<Platform>(engine);
        // A command may ask for up to a hundred million frames: legal, but hours of fuzzing time.
        harness = std::make_unique<Harness>(engine, Harness::Options{.maxFrames = 20'000});
    }
    MemoryStore store;  // outlives the engine, whose scene may still read settings as it unloads
    Engine engine;
    std::unique_ptr<Platform> platform;
    std::unique_ptr<Harness> harness;
};

std::unique_ptr<World>& WorldSlot() {
    static std::unique_ptr<World> world;
    return world;
}

World& TheWorld() {
    auto& w = WorldSlot();
    if (!w) {
        w = std::make_unique<World>();
        // Gone before the statics it used (camera and sound lists) are torn down at exit.
        std::atexit(ReleaseWorld);
    }
    return *w;
}

// A private folder for the store's files, on tmpfs when there is one.
const std::string& StoreDir() {
    static const std::string dir = [] {
        std::error_code ec;
        const char* base = std::filesystem::is_directory("/dev/shm", ec) ? "/dev/shm" : "/tmp";
        std::string tmpl = std::string(base) + "/autohaul-fuzz-XXXXXX";
        return std::string(mkdtemp(tmpl.data()) ? tmpl : std::string(base));
    }();
    return dir;
}

void WriteBytes(const std::string& path, const uint8_t* data, size_t size) {
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

}  // namespace

void ReleaseWorld() {
    WorldSlot().reset();
}

void SceneLoader(const uint8_t* data, size_t size) {
    TheWorld();
    Log::Clear();
    SceneLoadResult r =
        LoadSceneText(AH_FUZZ_ASSETS_DIR, "Fuzz", std::string(reinterpret_cast<const char*>(data), size));
    (void)r;
}

void StoreOpen(const uint8_t* data, size_t size) {
    Log::SetEcho(false);
    Log::Clear();
    namespace fs = std::filesystem;
    const std::string& dir = StoreDir();
    std::error_code ec;
    for (const char* f : {"settings.db", "settings.db-wal", "settings.db-shm"})
        fs::remove(fs::path(dir) / f, ec);
    for (const auto& e : fs::directory_iterator(dir, ec)) fs::remove_all(e.path(), ec);  // damaged copies
    const std::string db = dir + "/settings.db";
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const size_t split = bytes.find(kWalSeparator);
    if (split != std::string_view::npos) {
        const size_t wal = split + std::string_view(kWalSeparator).size();
        WriteBytes(db, data, split);
        WriteBytes(db + "-wal", data + wal, size - wal);
    } else {
        WriteBytes(db, data, size);
    }
    SqliteStore store(dir);
    (void)store.GetInt("TotalCash", 200);
    store.SetInt("TotalCash", 300);
    (void)store.All();
}

void HarnessLine(const uint8_t* data, size_t size) {
    World& w = TheWorld();
    Log::Clear();
    (void)w.harness->ExecuteLine(std::string(reinterpret_cast<const char*>(data), size));
}

}  // namespace ah::fuzz
