/*
 * Runs the CLI11 parse and folds its outcome into a CommandLineResult. A successful parse leaves
 * exitCode at -1, while help, version and faults all arrive as a ParseError.
 */
#include "platform/sim/CommandLine.h"

#include <CLI/CLI.hpp>
#include <sstream>

#ifndef AH_VERSION
#define AH_VERSION "0.0.0"
#endif

namespace ah::sim {

const char* const kVersion = AH_VERSION;

CommandLineResult ParseCommandLine(CLI::App& app, int argc, const char* const* argv) {
    app.set_version_flag("--version", app.get_name() + " " + kVersion, "Print the version and exit");
    CommandLineResult r;
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // Given these streams, exit prints nothing itself and the caller decides where the text
        // goes.
        std::ostringstream out, err;
        int code = app.exit(e, out, err);
        r.out = out.str();
        r.err = err.str();
        if (code != 0) {
            // CLI11 numbers its faults itself; a bad command line is 2 for both programs.
            r.err = app.get_name() + ": " + e.what() + "\n" + app.help();
            code = 2;
        }
        r.exitCode = code;
    }
    return r;
}

}  // namespace ah::sim
