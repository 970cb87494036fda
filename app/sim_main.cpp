// autohaul-sim: the headless scripted-play harness. Sets up the engine as the game does (every
// type registered, the platform modules installed, the settings store opened), then answers
// one JSON command per script line (platform/sim/Harness.h has the commands).
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>

#include "AllTypes.h"
#include "platform/Platform.h"
#include "platform/engine/Core.h"
#include "platform/sim/Harness.h"
#include "platform/sim/PlayAll.h"
#include "platform/sim/Replay.h"
#include "platform/sim/ScriptRunner.h"
#include "platform/sim/SimOptions.h"
#include "platform/sim/SimStore.h"

// Runs one of three jobs: a replay, a play-through, or a script from a file or standard input; a
// replay takes precedence, then a play-through. Input files are opened first, so a bad path ends
// with status 1 before any engine exists. A replay header may then override the seed, frame time
// and store choice, which is why the store, engine and harness are built only afterwards. A
// recording can wrap a play-through or a script: it begins before the first command and ends after
// the last with a hash of the engine's state.
int main(int argc, char** argv) {
    using namespace ah;
    sim::SimOptions options;
    sim::CommandLineResult cli = sim::ParseSimOptions(argc, argv, options);
    if (!cli.Run()) {
        std::cout << cli.out;
        std::cerr << cli.err;
        return cli.exitCode;
    }
    std::ifstream file;
    if (!options.replay.empty()) {
        file.open(options.replay);
        if (!file) {
            // errno is captured at once, before the output calls can overwrite it.
            std::error_code ec(errno, std::generic_category());
            std::cerr << "autohaul-sim: cannot read " << options.replay << ": " << ec.message() << "\n";
            return 1;
        }
    } else if (!options.script.empty()) {
        file.open(options.script);
        if (!file) {
            std::error_code ec(errno, std::generic_category());
            std::cerr << "autohaul-sim: cannot read " << options.script << ": " << ec.message() << "\n";
            return 1;
        }
    }

    std::error_code ec;
    std::string exe = std::filesystem::read_symlink("/proc/self/exe", ec).string();
    std::string assets = options.assetsDir.empty()
                             ? sim::DefaultAssetsDir(ec ? std::string(argv[0]) : exe,
                                                     std::filesystem::current_path(ec).string())
                             : options.assetsDir;

    // A replay starts where its recording did: the seed, the frame time and the stored settings.
    std::optional<sim::ReplayHeader> replay;
    if (!options.replay.empty()) {
        std::string error;
        // The stream stays open: with its read position it is handed on to sim::Replay once the
        // harness exists.
        replay = sim::ReadReplayHeader(file, error);
        if (!replay) {
            std::cerr << "autohaul-sim: " << options.replay << ": " << error << "\n";
            return 1;
        }
        options.seed = replay->seed;
        options.dt = replay->dt;
        options.memoryStore = true;
    }
    sim::Recorder recorder;
    if (!options.record.empty()) {
        std::string error;
        if (!recorder.Open(options.record, error)) {
            std::cerr << "autohaul-sim: " << error << "\n";
            return 1;
        }
    }

    RegisterAllTypes();
    Random::Seed(options.seed);
    if (options.playAll) options.memoryStore = true;  // a play-through starts from a fresh store
    // The engine receives a raw pointer, so the store is declared before it and, by reverse
    // destruction order, outlives the engine, platform and harness.
    std::unique_ptr<Store> store = sim::OpenSimStore(options);
    if (replay)
        for (auto& [key, value] : replay->store.items()) store->SetInt(key, value.get<int>());

    Engine engine;
    engine.SetAssetsDir(assets);
    engine.SetStore(store.get());
    Platform platform(engine);
    Harness harness(engine, Harness::Options{options.dt});
    if (replay) {
        Log::SetEcho(false);
        sim::ReplayResult r = sim::Replay(file, harness);
        if (!r.ok) {
            std::cerr << "autohaul-sim: " << options.replay << ": " << r.error << "\n";
            return 1;
        }
        // A recording without an end hash has nothing to compare with, so it counts as the same
        // and exits with 0. With one, any difference exits with 1.
        bool same = !r.recorded || *r.recorded == r.hash;
        std::cout << "replayed " << r.frames << " frames; end state hash " << sim::HashText(r.hash);
        if (r.recorded)
            std::cout << (same ? " (as recorded)"
                               : " (recorded " + sim::HashText(*r.recorded) + ": DIFFERENT)");
        std::cout << std::endl;
        return same ? 0 : 1;
    }
    if (recorder.IsOpen()) {
        // Begin comes before SetRecorder, so the seed and frame time are handed over before the
        // harness can report to the recorder.
        recorder.Begin(engine, options.seed, options.dt);
        harness.SetRecorder(&recorder);
    }
    int status = 0;
    if (options.playAll) {
        Log::SetEcho(false);  // the level lines are the output
        sim::PlayAllReport report = sim::PlayAll(harness, &std::cout, options.playOnly);
        status = report.AllWon() ? 0 : 1;
    } else {
        // Without a script option the file was never opened, and commands come from standard
        // input.
        RunScript(file.is_open() ? static_cast<std::istream&>(file) : std::cin, std::cout, harness);
    }
    if (recorder.IsOpen()) {
        // Taken after the last command while the engine is still alive; a replay compares its own
        // end hash with this value. The summary goes to standard error, apart from the answers on
        // standard output.
        uint64_t hash = sim::StateHash(engine);
        if (!recorder.End(harness.FramesRun(), hash)) {
            std::cerr << "autohaul-sim: could not finish writing " << options.record << "\n";
            return 1;
        }
        std::cerr << "autohaul-sim: recorded " << harness.FramesRun() << " frames to " << options.record
                  << "; end state hash " << sim::HashText(hash) << "\n";
    }
    return status;
}
