/*
 * Feeds the commands of a stream to a harness one at a time, replying to one before reading the
 * next, until the input ends.
 */
#include "platform/sim/ScriptRunner.h"

#include <istream>
#include <ostream>
#include <string>

#include "platform/sim/Harness.h"

namespace ah {

long RunScript(std::istream& in, std::ostream& out, Harness& harness) {
    long executed = 0;
    std::string line;
    while (std::getline(in, line)) {
        if (Harness::IsSkippable(line)) continue;
        out << harness.ExecuteLine(line) << '\n';
        out.flush();
        ++executed;
    }
    return executed;
}

}  // namespace ah
