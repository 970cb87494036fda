// Encoding values for replies: numbers that came from float fields are printed as the float they
// are (0.1, not 0.10000000149011612), vectors as arrays, poses in world space, Euler degrees.
#pragma once

#include "platform/engine/Math.h"
#include "platform/engine/Reflection.h"

namespace ah::sim {

/// `v` with every float-exact number replaced by its shortest float spelling (recursively).
Json Tidy(Json v);
Json VecJson(Vec3 v);
/// Reads [x,y,z] (throws CommandError naming `key`).
Vec3 ReadVec3(const Json& v, const char* key);
/// Reads Euler degrees [x,y,z] or a quaternion [x,y,z,w].
Quat ReadRotation(const Json& v, const char* key);
/// One reply line: {"ok":true,...fields} with "ok" first. Invalid UTF-8 is replaced, never thrown.
std::string ReplyLine(const Json& reply);

}  // namespace ah::sim
