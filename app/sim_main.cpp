// autohaul-sim: the headless scripted-play harness. Sets up the engine as the game does (every
// type registered, the platform modules installed, the settings store opened), then answers
// one JSON command per script line (platform/sim/Harness.h has the commands).
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>

#include "AllTypes.h"
#include "platform/Platform.h"
#include "platform/engine/Core.h"
#include "platform/sim/Harness.h"
#include "platform/sim/PlayAll.h"
#include "platform/sim/ScriptRunner.h"
#include "platform/sim/SimOptions.h"
#include "platform/sim/SimStore.h"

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
    if (!options.script.empty()) {
        file.open(options.script);
        if (!file) {
            std::error_code ec(errno, std::generic_category());
            std::cerr << "autohaul-sim: cannot read " << options.script << ": " << ec.message() << "\n";
            return 1;
        }
    }

    std::error_code ec;
    std::string exe = std::filesystem::read_symlink("/proc/self/exe", ec).string();
    std::string assets =
        options.assetsDir.empty()
            ? sim::FindAssetsDir(ec ? std::string(argv[0]) : exe, std::filesystem::current_path(ec).string())
            : options.assetsDir;

    RegisterAllTypes();
    Random::Seed(options.seed);
    if (options.playAll) options.memoryStore = true;  // a play-through starts from a fresh store
    std::unique_ptr<Store> store = sim::OpenSimStore(options);

    Engine engine;
    engine.SetAssetsDir(assets);
    engine.SetStore(store.get());
    Platform platform(engine);
    Harness harness(engine, Harness::Options{options.dt});
    if (options.playAll) {
        Log::SetEcho(false);  // the level lines are the output
        sim::PlayAllReport report = sim::PlayAll(harness, &std::cout, options.playOnly);
        return report.AllWon() ? 0 : 1;
    }
    RunScript(file.is_open() ? static_cast<std::istream&>(file) : std::cin, std::cout, harness);
    return 0;
}
