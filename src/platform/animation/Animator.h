// Drives simple clips on an object's children from named parameters (bool, float, trigger).
// Parameters are declared by the scene ("parameters": {"walk": false, "speed": 0}) and by the
// clips that name them; setting one that does not exist logs "Parameter 'x' does not exist." and
// does nothing. The harness reads and writes parameters as fields of the Animator by their names.
// Clips advance in Update by scaled time (updateMode unscaled: real time), so a paused game
// freezes gates and walk cycles.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/animation/AnimatorClip.h"
#include "platform/engine/Core.h"

namespace ah {

class Animator : public Component {
  public:
    float playbackSpeed = 1;    // rate of every clip ("speed" is a parameter name scenes use)
    bool unscaledTime = false;  // advance by real time (menus shown while paused)

    void SetBool(const std::string& name, bool v);
    bool GetBool(const std::string& name) const;
    void SetFloat(const std::string& name, float v);
    float GetFloat(const std::string& name) const;
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    bool HasParameter(const std::string& name) const { return params_.count(name) > 0; }

    /// Scene side: the declared parameters and the clips (JSON, see AnimatorClip.h).
    Json Parameters() const;
    void SetParameters(Json j);
    Json Clips() const;
    void SetClips(Json j);
    const std::vector<AnimatorClip>& ClipList() const { return clips_; }

    void Update() override;

    // Parameters as fields (harness).
    bool GetParamField(const std::string& name, Json& out) const;
    bool SetParamField(const std::string& name, const Json& v);

    static void Reflect(TypeBuilder<Animator>& t);

  private:
    enum class ParamType { Bool, Float, Trigger };
    struct Param {
        ParamType type = ParamType::Bool;
        float value = 0;  // bools and triggers: 0 or 1
    };
    Param* Find(const std::string& name, ParamType type, bool logMissing);
    const Param* Find(const std::string& name) const;
    void Declare(const std::string& name, ParamType type);
    // The parameters each clip reads, looked up once rather than by name every frame (map
    // nodes stay put: parameters are only ever added). Remade after any declaration.
    struct ClipParams {
        Param* param;
        Param* speed;
    };
    void BindParams();
    void Step(AnimatorClip& c, const ClipParams& p, float dt);
    std::map<std::string, Param> params_;
    std::vector<AnimatorClip> clips_;
    std::vector<ClipParams> bound_;
    const Animator* boundFor_ = nullptr;  // whose map bound_ points into (null: remake)
};

}  // namespace ah
