// A sound named by its path under assets/. The length is read from the file when it can be
// (WAV header); otherwise it is unknown (0) and a source plays it until stopped. A missing file is
// logged and still yields a named clip, so headless runs never fail on sound.
#pragma once

#include <memory>
#include <string>

#include "platform/engine/Reflection.h"

namespace ah {

class AudioClip : public Asset {
  public:
    float length = 0;    // seconds at pitch 1; 0 = unknown
    bool found = false;  // the file exists

    static std::shared_ptr<AudioClip> Load(const std::string& relPath);
    static std::shared_ptr<AudioClip> FromJson(const Json&) { return nullptr; }  // no procedural clips
};

}  // namespace ah
