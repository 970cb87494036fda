#include "platform/sim/PlayAll.h"

#include <cstdio>
#include <ostream>

#include "platform/engine/Engine.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/sim/Autopilot.h"
#include "platform/sim/Harness.h"
#include "platform/sim/ReplyValues.h"

namespace ah::sim {

namespace {

Json Must(Harness& h, const Json& command) {
    Json reply = h.Execute(command);
    if (!reply.value("ok", false))
        throw std::runtime_error(command.dump() + " -> " + reply.value("error", std::string("failed")));
    return reply;
}

int PrefOf(Harness& h, const std::string& key, int fallback) {
    Json v = Must(h, {{"cmd", "pref"}, {"key", key}})["value"];
    return v.is_number() ? v.get<int>() : fallback;
}

/// The seconds the level's countdown has left, read as the harness's "get" replies them.
double TimerLeft(const Ref<Component>& timer) {
    Component* c = timer.Get();
    if (!c) return 0;
    try {
        Json v = Tidy(GetFieldValue(*c, "time"));
        return v.is_number() ? v.get<double>() : 0;
    } catch (const std::exception&) {
        return 0;
    }
}

/// How many levels the mode has: the entries of its per-level array on the level controller.
int LevelsOf(Harness& h, int mode) {
    Json r = h.Execute(
        {{"cmd", "get"}, {"type", "GameManager"}, {"field", mode == 0 ? "PointsArray" : "PointsArrayMode2"}});
    return r.value("ok", false) && r["value"].is_array() ? static_cast<int>(r["value"].size()) : 0;
}

/// What the level selection leaves in the store when the player picks a level.
void PickLevel(Harness& h, int mode, int level) {
    Must(h, {{"cmd", "pref"}, {"key", "ModeNo"}, {"value", mode}});
    Must(h, {{"cmd", "pref"}, {"key", "LevelNo" + std::to_string(mode)}, {"value", level}});
    Must(h, {{"cmd", "load"}, {"scene", "GamePlay"}});
}

/// What a level is judged by, found in one walk over the scene (a walk costs as much as a few
/// frames of play): the bags lying out to collect, and the countdown (the first TimerController,
/// as the harness's "get" by type finds it).
struct LevelMarks {
    std::vector<Ref<SceneObject>> bags;
    Ref<Component> timer;
};

LevelMarks FindMarks(Engine& e) {
    LevelMarks m;
    const TypeInfo* timerType = Registry::Get().Find("TimerController");
    if (Scene* s = e.ActiveScene())
        s->ForEachInHierarchy([&](SceneObject& o) {
            if (o.CompareTag("TrashBag") && o.ActiveInHierarchy()) m.bags.emplace_back(&o);
            if (m.timer || !timerType) return;
            for (auto& c : o.Components())
                for (const TypeInfo* t = c->Type(); t; t = t->base)
                    if (t == timerType) {
                        m.timer = Ref<Component>(c.get());
                        return;
                    }
        });
    return m;
}

LevelResult PlayLevel(Harness& h, int mode, int level) {
    LevelResult r;
    r.mode = mode;
    r.level = level;
    Autopilot& pilot = h.GetAutopilot();
    pilot.Reset();
    pilot.GetOptions().goOn = false;
    h.SetAutopilot(true);
    const float dt = h.FrameTime();
    h.Frame(dt);  // the level starts: staging, the objective
    LevelMarks marks = FindMarks(h.GetEngine());
    // The countdown ends a level the autopilot cannot finish; the cap only guards a stuck panel.
    const double cap = TimerLeft(marks.timer) + 120;
    double played = 0;
    while (pilot.LastOutcome() == Autopilot::Outcome::None && played < cap) {
        h.Frame(dt);
        played += Time::deltaTime();
        if (Time::timeScale() == 0) played += dt * 0.05;  // a panel left unanswered still ends the wait
    }
    r.won = pilot.LastOutcome() == Autopilot::Outcome::Won;
    r.seconds = played;
    r.countdown = TimerLeft(marks.timer ? marks.timer : FindMarks(h.GetEngine()).timer);
    r.cash = PrefOf(h, "TotalCash", 200);
    for (auto& b : marks.bags)
        if (b && !b->ActiveInHierarchy()) ++r.bags;
    h.SetAutopilot(false);
    pilot.Release();
    return r;
}

}  // namespace

int PlayAllReport::Won() const {
    int n = 0;
    for (auto& l : levels) n += l.won;
    return n;
}

std::string FormatLevel(const LevelResult& r) {
    char line[160];
    std::snprintf(line, sizeof line,
                  "mode %d level %2d  %-4s  %7.1f s  countdown left %6.1f s  cash %6d  bags %d", r.mode,
                  r.level, r.won ? "won" : "LOST", r.seconds, r.countdown, r.cash, r.bags);
    return line;
}

std::string FormatSummary(const PlayAllReport& report) {
    double seconds = 0;
    int bags = 0;
    for (auto& l : report.levels) seconds += l.seconds, bags += l.bags;
    char line[160];
    std::snprintf(line, sizeof line, "%d of %zu levels won, %.1f game seconds, %d bags, cash %d",
                  report.Won(), report.levels.size(), seconds, bags,
                  report.levels.empty() ? 0 : report.levels.back().cash);
    return line;
}

PlayAllReport PlayAll(Harness& h, std::ostream* out, int only) {
    PlayAllReport report;
    for (int mode = 0; mode <= 1; ++mode) {
        PickLevel(h, mode, 1);
        int levels = LevelsOf(h, mode);
        if (only > 0) levels = std::min(levels, only);
        for (int level = 1; level <= levels; ++level) {
            LevelResult r = PlayLevel(h, mode, level);
            report.levels.push_back(r);
            if (out) *out << FormatLevel(r) << std::endl;
            if (level == levels) break;
            // On to the next level as the player goes: "next" on the completion panel; after a
            // loss, the next level picked in the level selection.
            if (!r.won || !h.GetAutopilot().TapCommand("BtnActions", "next")) PickLevel(h, mode, level + 1);
        }
    }
    if (out) *out << FormatSummary(report) << std::endl;
    return report;
}

}  // namespace ah::sim
