// Checks on JSON text before it is parsed: nesting depth (deep nesting overflows the stack of
// anything that walks or copies the tree recursively) and numbers no 64-bit integer or double
// holds. Both parsers refuse such numbers without saying where; this says on which line and in
// which field.
#pragma once

#include <string>
#include <string_view>

namespace ah::JsonText {

struct Problem {
    int line = 0;       // 1-based
    std::string field;  // the key of the innermost member holding the value; empty at the top
    std::string what;   // "number out of range: 1e400", "nested deeper than 64 levels"
};

/// The first number out of range, or the first place nesting exceeds `maxDepth`, in `text`;
/// false when there is none. Tolerates malformed text (the parser reports that).
bool FindProblem(std::string_view text, int maxDepth, Problem& out);

/// "line L, field \"K\": WHAT" (the field part only when known).
std::string Describe(const Problem& p);

}  // namespace ah::JsonText
