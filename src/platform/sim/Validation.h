// The harness's "validate": every reference field of every component that does not resolve.
#pragma once

#include <string>
#include <vector>

namespace ah {
class Scene;
}

namespace ah::sim {

/// One line per problem ("/Path Type.Field is empty"), hierarchy order; empty when clean.
std::vector<std::string> ValidateScene(const Scene& scene);

}  // namespace ah::sim
