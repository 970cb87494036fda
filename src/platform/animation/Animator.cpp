/*
 * Moves transforms according to named parameters. Game code sets bools, floats and triggers; on
 * each Update every clip reads its parameter, advances its progress and applies it to its target
 * transform. Clips reach their parameters through cached pointers, so code that adds or redefines
 * parameters or replaces clips clears boundFor_, and the next Update binds them again.
 */
#include "platform/animation/Animator.h"

#include <cmath>

namespace ah {

namespace {
// Removes one leading "./", so "./Body" becomes "Body"; a lone "." is left for Update, which takes
// it as the animator's own transform.
std::string StripDot(const std::string& path) {
    if (path.rfind("./", 0) == 0) return path.substr(2);
    return path;
}
}  // namespace

const Animator::Param* Animator::Find(const std::string& name) const {
    auto it = params_.find(name);
    return it == params_.end() ? nullptr : &it->second;
}

Animator::Param* Animator::Find(const std::string& name, ParamType type, bool logMissing) {
    auto it = params_.find(name);
    if (it == params_.end()) {
        // logMissing silences only this case; a type mismatch is logged regardless.
        if (logMissing) Log::Warning("Parameter '" + name + "' does not exist. (" + Describe() + ")");
        return nullptr;
    }
    // Bools and triggers are both on/off switches; floats stand apart.
    bool boolish = type != ParamType::Float, isBoolish = it->second.type != ParamType::Float;
    if (boolish != isBoolish) {
        Log::Warning("Parameter '" + name + "' has another type. (" + Describe() + ")");
        return nullptr;
    }
    return &it->second;
}

void Animator::Declare(const std::string& name, ParamType type) {
    // An existing parameter keeps both its type and its current value.
    if (!name.empty() && !params_.count(name)) params_[name] = Param{type, 0};
    // A clip bound while the parameter was absent holds a null pointer, so it has to be looked up
    // again.
    boundFor_ = nullptr;
}

void Animator::SetBool(const std::string& name, bool v) {
    if (Param* p = Find(name, ParamType::Bool, true)) p->value = v ? 1.f : 0.f;
}
bool Animator::GetBool(const std::string& name) const {
    const Param* p = Find(name);
    // A trigger that is set but not yet used up also reads as true.
    return p && p->type != ParamType::Float && p->value != 0;
}
void Animator::SetFloat(const std::string& name, float v) {
    // An infinite or NaN speed would turn a loop's progress into NaN through fmod, so such values
    // are ignored and the last one stays.
    if (!std::isfinite(v)) return;
    if (Param* p = Find(name, ParamType::Float, true)) p->value = v;
}
float Animator::GetFloat(const std::string& name) const {
    const Param* p = Find(name);
    return p && p->type == ParamType::Float ? p->value : 0.f;
}
void Animator::SetTrigger(const std::string& name) {
    // The trigger stays set until a Once clip uses it up in Step or ResetTrigger clears it.
    if (Param* p = Find(name, ParamType::Trigger, true)) p->value = 1;
}
void Animator::ResetTrigger(const std::string& name) {
    if (Param* p = Find(name, ParamType::Trigger, true)) p->value = 0;
}

Json Animator::Parameters() const {
    Json j = Json::object();
    for (auto& [name, p] : params_) {
        if (p.type == ParamType::Float)
            j[name] = p.value;
        else if (p.type == ParamType::Bool)
            j[name] = p.value != 0;
        else
            j[name] = "trigger";
    }
    return j;
}

// Adds or overwrites the parameters listed and leaves others alone. Overwriting here and skipping
// known names in Declare means an explicit type wins whether parameters or clips are set first.
// Triggers come back unset, since Parameters writes only the word "trigger" for them.
void Animator::SetParameters(Json j) {
    if (!j.is_object()) throw std::invalid_argument("parameters: expected {\"name\": value}");
    boundFor_ = nullptr;
    for (auto& [name, v] : j.items()) {
        if (v.is_boolean())
            params_[name] = Param{ParamType::Bool, v.get<bool>() ? 1.f : 0.f};
        else if (v.is_number())
            params_[name] = Param{ParamType::Float, v.get<float>()};
        else if (v == "trigger")
            params_[name] = Param{ParamType::Trigger, 0};
        else
            throw std::invalid_argument("parameters: " + name + " must be a bool, a number or \"trigger\"");
    }
}

Json Animator::Clips() const {
    Json j = Json::array();
    for (auto& c : clips_) j.push_back(c.ToJson());
    return j;
}

void Animator::SetClips(Json j) {
    if (!j.is_array()) throw std::invalid_argument("clips: expected a list of clips");
    // Parsed into a local list first, so a bad clip throws with the old clips still in place; the
    // error gains the clip's index.
    std::vector<AnimatorClip> clips;
    for (size_t i = 0; i < j.size(); ++i) {
        try {
            clips.push_back(AnimatorClip::FromJson(j[i]));
        } catch (const std::invalid_argument& e) {
            throw std::invalid_argument("clips[" + std::to_string(i) + "]: " + e.what());
        }
    }
    clips_ = std::move(clips);
    boundFor_ = nullptr;
    // Clips declare the parameters they name; explicit declarations keep their own type.
    for (auto& c : clips_) {
        Declare(c.param, c.kind == AnimatorClip::Kind::Once    ? ParamType::Trigger
                         : c.kind == AnimatorClip::Kind::Blend ? ParamType::Float
                                                               : ParamType::Bool);
        Declare(c.speedParam, ParamType::Float);
    }
}

// Fills bound_ in step with clips_, so bound_[i] belongs to clips_[i]. The pointers lead into
// params_, and a name that is not there gives null.
void Animator::BindParams() {
    bound_.clear();
    for (const AnimatorClip& c : clips_) {
        auto at = [this](const std::string& name) -> Param* {
            auto it = params_.find(name);
            return it == params_.end() ? nullptr : &it->second;
        };
        bound_.push_back({at(c.param), c.speedParam.empty() ? nullptr : at(c.speedParam)});
    }
    // Storing the owner's address means a value carried over from another animator does not match,
    // so pointers into that one's parameters are not used.
    boundFor_ = this;
}

void Animator::Step(AnimatorClip& c, const ClipParams& p, float dt) {
    // The share of the clip this step covers: dt 0.1 with duration 0.5 gives 0.2. A duration of
    // zero covers the whole clip in one step.
    float rate = c.duration > 0 ? dt / c.duration : 1.f;
    const Param* on = p.param;
    const bool isOn = on && on->type != ParamType::Float && on->value != 0;
    switch (c.kind) {
        case AnimatorClip::Kind::Hold:
            // Runs towards 1 while on and back towards 0 at the same rate while off, resting at
            // either end.
            c.progress = math::Clamp01(c.progress + (isOn ? rate : -rate));
            break;
        case AnimatorClip::Kind::Loop:
            if (isOn) {
                const Param* s = p.speed;
                // Without a speed parameter the loop runs at normal speed; one that is named but
                // absent or not a float makes it stand still. The sign is dropped below, so a
                // negative speed still plays forwards.
                float k = c.speedParam.empty() ? 1.f : s && s->type == ParamType::Float ? s->value : 0.f;
                // Wraps while keeping the remainder: 0.9 plus 0.2 becomes 0.1, not 0.
                c.progress = std::fmod(c.progress + rate * std::fabs(k), 1.f);
            } else {
                c.progress = 0;
            }
            break;
        case AnimatorClip::Kind::Once:
            // Setting the trigger again during a run restarts the clip from 0. A bool is not used
            // up, so while it stays on the clip restarts on every step.
            if (p.param && p.param->value != 0) {
                if (p.param->type == ParamType::Trigger) p.param->value = 0;  // a trigger is used up
                c.running = true;
                c.progress = 0;
            }
            if (c.running) {
                c.progress += rate;
                // Ends back at 0, not at 1: with a rate of 0.4 the progress goes 0.4, 0.8, then 0
                // and stops.
                if (c.progress >= 1) {
                    c.progress = 0;
                    c.running = false;
                }
            }
            break;
        case AnimatorClip::Kind::Blend:
            // Time plays no part here; the float itself is the progress, limited to 0..1, and 0
            // when there is none.
            c.progress = math::Clamp01(on && on->type == ParamType::Float ? on->value : 0.f);
            break;
    }
}

void Animator::Update() {
    float dt = (unscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime()) * playbackSpeed;
    // The loop below indexes bound_ by clip, so the sizes must match before it starts.
    if (boundFor_ != this || bound_.size() != clips_.size()) [[unlikely]]
        BindParams();
    for (size_t i = 0; i < clips_.size(); ++i) {
        AnimatorClip& c = clips_[i];
        // Steps before looking for the target, so progress moves on and triggers are used up even
        // while the target is missing.
        Step(c, bound_[i], dt);
        Transform* t = c.resolved.Get();
        // The path is searched only while no live target is held, so one that appears later is
        // picked up by a following Update.
        if (!t) {
            t = c.target == "." || c.target.empty() ? &Xform() : Xform().Find(StripDot(c.target));
            c.resolved.Reset(t);
        }
        if (!t) {
            // The search repeats every frame, but the error is logged once per clip.
            if (!c.missingLogged)
                Log::Error("MissingReference: clip target " + c.target + " of " + Describe() + " is missing");
            c.missingLogged = true;
            continue;
        }
        c.Apply(*t);
    }
}

bool Animator::GetParamField(const std::string& name, Json& out) const {
    const Param* p = Find(name);
    if (!p) return false;
    // For a trigger this tells whether it is currently set, not the word "trigger" that Parameters
    // gives.
    out = p->type == ParamType::Float ? Json(p->value) : Json(p->value != 0);
    return true;
}

bool Animator::SetParamField(const std::string& name, const Json& v) {
    auto it = params_.find(name);
    if (it == params_.end()) return false;
    // The value changes in place and the type is kept, so the bound pointers stay good and no
    // rebinding is needed.
    Param& p = it->second;
    if (p.type == ParamType::Float) {
        if (!v.is_number()) throw std::invalid_argument(name + ": expected a number");
        p.value = v.get<float>();
    } else {
        if (!v.is_boolean() && !v.is_number()) throw std::invalid_argument(name + ": expected a bool");
        // Numbers count as switches too: 0 is off and anything else, such as 0.5, is stored as 1.
        p.value = (v.is_boolean() ? v.get<bool>() : v.get<double>() != 0) ? 1.f : 0.f;
    }
    return true;
}

void Animator::Reflect(TypeBuilder<Animator>& t) {
    t.Field<&Animator::playbackSpeed>("playbackSpeed")
        .Field<&Animator::unscaledTime>("unscaledTime")
        .Property<&Animator::Parameters, &Animator::SetParameters>("parameters")
        .Property<&Animator::Clips, &Animator::SetClips>("clips")
        .Method<&Animator::SetTrigger>("SetTrigger")
        .DynamicFields<&Animator::GetParamField, &Animator::SetParamField>();
}

}  // namespace ah
