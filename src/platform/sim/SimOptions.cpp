#include "platform/sim/SimOptions.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <system_error>

namespace ah::sim {

const char* const kSimUsage =
    "usage: autohaul-sim [--assets DIR] [--data-dir DIR | --memory-store] [--seed N] [--dt S] [SCRIPT]\n"
    "Reads one JSON command per line from SCRIPT (or stdin) and writes one JSON reply per command.\n";

namespace {
bool ParseU64(const std::string& s, uint64_t& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size() && !s.empty();
}

bool ParseSeconds(const std::string& s, float& out) {
    double d = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), d);
    if (ec != std::errc() || p != s.data() + s.size() || !std::isfinite(d) || d < 1e-6) return false;
    out = static_cast<float>(d);
    return true;
}
}  // namespace

std::optional<SimOptions> ParseSimOptions(int argc, const char* const* argv, std::string& error) {
    SimOptions o;
    bool dataDirGiven = false;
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
        if (a == "--assets") {
            if (!value(o.assetsDir)) return std::nullopt;
        } else if (a == "--data-dir") {
            if (!value(o.dataDir)) return std::nullopt;
            dataDirGiven = true;
        } else if (a == "--memory-store") {
            o.memoryStore = true;
        } else if (a == "--seed") {
            if (!value(v)) return std::nullopt;
            if (!ParseU64(v, o.seed)) {
                error = "--seed needs a whole number >= 0, not \"" + v + "\"";
                return std::nullopt;
            }
        } else if (a == "--dt") {
            if (!value(v)) return std::nullopt;
            if (!ParseSeconds(v, o.dt)) {
                error = "--dt needs a frame time in seconds (at least 0.000001), not \"" + v + "\"";
                return std::nullopt;
            }
        } else if (a.size() > 1 && a[0] == '-') {
            error = "unknown option " + a;
            return std::nullopt;
        } else if (o.script.empty()) {
            o.script = a;
        } else {
            error = "only one SCRIPT may be given";
            return std::nullopt;
        }
    }
    if (dataDirGiven && o.memoryStore) {
        error = "--data-dir and --memory-store exclude each other";
        return std::nullopt;
    }
    if (dataDirGiven && o.dataDir.empty()) {
        error = "--data-dir needs a directory";
        return std::nullopt;
    }
    return o;
}

std::string FindAssetsDir(const std::string& executablePath, const std::string& currentDir) {
    namespace fs = std::filesystem;
    for (fs::path start : {fs::path(executablePath).parent_path(), fs::path(currentDir)}) {
        std::error_code ec;
        fs::path dir = start.empty() ? fs::path() : fs::absolute(start, ec);
        for (; !ec && !dir.empty(); dir = dir.parent_path()) {
            std::error_code missing;  // a folder that is not there is no error here
            if (fs::is_directory(dir / "assets" / "scenes", missing)) return (dir / "assets").string();
            if (dir == dir.parent_path()) break;
        }
    }
    return "assets";
}

std::string DefaultAssetsDir(const std::string& executablePath, const std::string& currentDir) {
    std::error_code missing;
    if (std::filesystem::is_directory(std::filesystem::path(AH_DEFAULT_ASSETS_DIR) / "scenes", missing))
        return AH_DEFAULT_ASSETS_DIR;
    return FindAssetsDir(executablePath, currentDir);
}

}  // namespace ah::sim
