/*
 * Converts between engine values and the JSON of commands and replies. Outgoing numbers go through
 * Tidy, and ReplyLine turns a finished reply into text. The two readers turn a malformed argument
 * into a CommandError that names its key.
 */
#include "platform/sim/ReplyValues.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "platform/sim/CommandArgs.h"

namespace ah::sim {

namespace {
// The float 0.1 widened to double is 0.10000000149011612. Printed as a float it is "0.1", and
// reading that back gives the double that prints as 0.1.
double ShortestFloat(double d) {
    float f = static_cast<float>(d);
    if (d == 0) return 0.0;                                          // no "-0.0" in replies
    if (!std::isfinite(d) || static_cast<double>(f) != d) return d;  // a real double: keep it
    char buf[32];
    // to_chars writes no closing zero, but strtod needs one; the byte held back from the buffer
    // size leaves room for it.
    auto res = std::to_chars(buf, buf + sizeof buf - 1, f);
    *res.ptr = '\0';
    return std::strtod(buf, nullptr);
}
}  // namespace

Json Tidy(Json v) {
    if (v.is_number_float()) return ShortestFloat(v.get<double>());
    // Integers, text and booleans pass through unchanged.
    if (v.is_array() || v.is_object())
        for (auto& e : v) e = Tidy(std::move(e));
    return v;
}

Json VecJson(Vec3 v) {
    return Tidy(Json::array({v.x, v.y, v.z}));
}

Vec3 ReadVec3(const Json& v, const char* key) {
    Vec3 out;
    try {
        // Writes three floats from &out.x on, so x, y and z must lie next to each other in Vec3.
        reflect::ReadFloats(v, &out.x, 3);
    } catch (const std::invalid_argument&) {
        throw CommandError(std::string("\"") + key + "\" must be [x, y, z]");
    }
    return out;
}

Quat ReadRotation(const Json& v, const char* key) {
    if (v.is_array() && v.size() == 4) {
        float f[4] = {};
        try {
            reflect::ReadFloats(v, f, 4);
        } catch (const std::invalid_argument&) {
        }
        // The squared length is compared, so this refuses lengths under 0.000001, such as [0, 0,
        // 0, 0].
        if (f[0] * f[0] + f[1] * f[1] + f[2] * f[2] + f[3] * f[3] <
            1e-12f)  // would silently turn into no rotation
            throw CommandError(std::string("\"") + key + "\" is not a rotation");
    }
    Quat q;
    try {
        reflect::Codec<Quat>::Set(q, v, RefContext{});
    } catch (const std::invalid_argument&) {
        throw CommandError(std::string("\"") + key +
                           "\" must be Euler degrees [x, y, z] or a quaternion [x, y, z, w]");
    }
    return q;
}

std::string ReplyLine(const Json& reply) {
    Json rest = reply;
    bool ok = rest.value("ok", false);
    // Removed from the copy and written by hand so that it comes first whatever the key order.
    rest.erase("ok");
    std::string body = rest.dump(-1, ' ', false, Json::error_handler_t::replace);
    std::string head = ok ? "{\"ok\":true" : "{\"ok\":false";
    // Dropping the opening brace joins the two parts: {"n":1} becomes {"ok":true,"n":1}. An empty
    // body must get no comma.
    return body == "{}" ? head + "}" : head + "," + body.substr(1);
}

}  // namespace ah::sim
