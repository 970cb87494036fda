// A picture named by its path under assets/. The size comes from the file when it can be read
// (PNG); a missing file is logged and still yields a named sprite, so headless runs never fail
// on art.
#pragma once

#include <memory>
#include <string>

#include "platform/engine/Reflection.h"

namespace ah {

class Sprite : public Asset {
  public:
    int width = 0;       // pixels, 0 when unknown
    int height = 0;      // pixels, 0 when unknown
    bool found = false;  // the file exists
    /// Nine-slice border in pixels (left, bottom, right, top): corners keep their size, edges and
    /// the middle stretch. Read from the picture's sidecar "<name>.json" ({"border": [l, b, r, t]});
    /// all 0 for a picture drawn whole.
    Vec4 border{0};
    bool Sliced() const { return border.x > 0 || border.y > 0 || border.z > 0 || border.w > 0; }

    static std::shared_ptr<Sprite> Load(const std::string& relPath);
    static std::shared_ptr<Sprite> FromJson(const Json&) { return nullptr; }  // no procedural sprites
};

}  // namespace ah
