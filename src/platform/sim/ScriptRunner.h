// The read-execute-reply loop of autohaul-sim: one reply line per command line, flushed at once
// so a driving process can wait on each; blank lines and "//" comments get no reply.
#pragma once

#include <iosfwd>

namespace ah {

class Harness;

/// Run every command of `in`, replying on `out`. Returns the number of commands executed.
long RunScript(std::istream& in, std::ostream& out, Harness& harness);

}  // namespace ah
