#include "platform/engine/JsonText.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace ah::JsonText {

namespace {

bool IsNumberChar(char c) {
    return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E';
}

// A number token both parsers would refuse: a double beyond its range, or an integer (no
// fraction, no exponent) beyond both int64 and uint64, which the fast parser refuses.
bool OutOfRange(const std::string& token) {
    if (token.find_first_of(".eE") == std::string::npos) {
        errno = 0;
        if (token[0] == '-')
            (void)std::strtoll(token.c_str(), nullptr, 10);
        else
            (void)std::strtoull(token.c_str(), nullptr, 10);
        return errno == ERANGE;
    }
    errno = 0;
    double d = std::strtod(token.c_str(), nullptr);
    return errno == ERANGE && std::isinf(d);
}

// The text of the string whose opening quote is at `open`, as the key of a message: escapes
// reduced to the escaped character, at most 200 characters.
std::string StringAt(std::string_view text, size_t open) {
    std::string s;
    for (size_t i = open + 1; i < text.size() && text[i] != '"'; ++i) {
        if (text[i] == '\\' && i + 1 < text.size()) ++i;
        if (s.size() < 200) s.push_back(text[i]);
    }
    return s;
}

// Most numbers cannot be out of range: up to 18 digits fit any integer, and a double overflows
// only past 308 digits or through its exponent. Only the others are converted.
bool MayBeOutOfRange(std::string_view token) {
    return token.size() > 18 || token.find_first_of("eE") != std::string_view::npos;
}

}  // namespace

bool FindProblem(std::string_view text, int maxDepth, Problem& out) {
    constexpr size_t kNone = std::string_view::npos;
    int line = 1;
    int depth = 0;
    size_t lastString = kNone;  // opening quote of the last string read: the key when a ':' follows
    size_t key = kNone;
    auto keyText = [&] { return key == kNone ? std::string() : StringAt(text, key); };
    size_t i = 0;
    while (i < text.size()) {
        char c = text[i];
        if (c == '\n') {
            ++line;
            ++i;
        } else if (c == '"') {
            lastString = i;
            for (++i; i < text.size() && text[i] != '"'; ++i) {
                if (text[i] == '\\' && i + 1 < text.size()) ++i;
                if (text[i] == '\n') ++line;
            }
            ++i;
        } else if (c == ':') {
            key = lastString;
            ++i;
        } else if (c == '{' || c == '[') {
            if (++depth > maxDepth) {
                out = {line, keyText(), "nested deeper than " + std::to_string(maxDepth) + " levels"};
                return true;
            }
            ++i;
        } else if (c == '}' || c == ']') {
            --depth;
            ++i;
        } else if (c == '-' || (c >= '0' && c <= '9')) {
            size_t start = i;
            while (i < text.size() && IsNumberChar(text[i])) ++i;
            std::string_view view = text.substr(start, i - start);
            if (!MayBeOutOfRange(view)) continue;
            std::string token(view);
            if (OutOfRange(token)) {
                if (token.size() > 40) token = token.substr(0, 40) + "...";
                out = {line, keyText(), "number out of range: " + token};
                return true;
            }
        } else {
            ++i;
        }
    }
    return false;
}

std::string Describe(const Problem& p) {
    std::string s = "line " + std::to_string(p.line);
    if (!p.field.empty()) s += ", field \"" + p.field + "\"";
    return s + ": " + p.what;
}

}  // namespace ah::JsonText
