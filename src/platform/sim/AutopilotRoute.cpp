// The autopilot's planning: what the level holds (read once per scene), which park point is
// open, and the route to it: off a transporter's ramp, along the road graph, lined up with a
// ramp or a long park point, corners rounded and a speed for every metre.
#include <algorithm>
#include <cmath>
#include <limits>
#include <queue>

#include "platform/engine/Scene.h"
#include "platform/engine/SceneObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/sim/Autopilot.h"
#include "platform/ui/Button.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleWheel.h"

namespace ah::sim {

namespace {

Vec3 Flat(Vec3 v) {
    v.y = 0;
    return v;
}

float FlatDistance(const Vec3& a, const Vec3& b) {
    return glm::length(Flat(b - a));
}

Vec3 FlatDir(const Vec3& v) {
    Vec3 f = Flat(v);
    float l = glm::length(f);
    return l > 1e-5f ? f / l : Vec3(0, 0, 1);
}

const BoxCollider* SolidBox(const SceneObject& o) {
    for (auto& c : o.Components())
        if (auto* col = dynamic_cast<const BoxCollider*>(c.get()); col && !col->IsTrigger()) return col;
    return nullptr;
}

const BoxCollider* AnyBox(const SceneObject& o) {
    for (auto& c : o.Components())
        if (auto* col = dynamic_cast<const BoxCollider*>(c.get())) return col;
    return nullptr;
}

/// The ends of a ramp's driving surface: its higher (top) and lower (foot) end, world space.
void RampEnds(const SceneObject& ramp, Vec3& top, Vec3& foot) {
    const BoxCollider* c = SolidBox(ramp);
    float half = c ? c->Size().z * 0.5f : 3.f;
    const Transform& t = ramp.Xform();
    Vec3 a = t.TransformPoint(Vec3(0, 0, half)), b = t.TransformPoint(Vec3(0, 0, -half));
    top = a.y > b.y ? a : b;
    foot = a.y > b.y ? b : a;
}

/// Vehicle kinds the plan tunes for: turning room, speeds, braking.
struct Handling {
    float radius, vmax, aLat, aDec, rampSpeed;
};

Handling HandlingOf(const VehicleController& v) {
    if (v.floating) return {80, 11, 0.4f, 0.12f, 2};
    float front = -1e9f, rear = 1e9f;
    for (VehicleWheel* w : v.Wheels()) {
        float z = v.Xform().InverseTransformPoint(w->Xform().Position()).z;
        front = std::max(front, z);
        rear = std::min(rear, z);
    }
    float base = front > rear ? front - rear : 2.6f;
    if (base > 5) return {12, 12, 1.8f, 1.6f, 2.5f};  // a truck
    return {5, 8, 2.8f, 2.5f, 3.f};                   // a car
}

}  // namespace

const SceneObject* ObjectOf(const Object* target) {
    if (auto* o = dynamic_cast<const SceneObject*>(target)) return o;
    if (auto* t = dynamic_cast<const Transform*>(target)) return &t->Object();
    if (auto* c = dynamic_cast<const Component*>(target)) return &c->Object();
    return nullptr;
}

namespace {

/// A reference field's entry on the component's own type, so reading it needs no name look-up
/// (null when the type has no such reference field: it is then read by name, and that fails).
const FieldInfo* RefField(const Component& c, const char* name) {
    const FieldInfo* f = c.Type() ? c.Type()->FindField(name) : nullptr;
    return f && f->target ? f : nullptr;
}

}  // namespace

void Autopilot::ReadLevel(Scene& scene) {
    Reset();
    scene_ = &scene;
    // The types looked for, found once; a component is one of them when its type or a base is.
    const Registry& registry = Registry::Get();
    const TypeInfo* const parkType = registry.Find("PointActivityController");
    const TypeInfo* const trafficType = registry.Find("WayPointHandler");
    const TypeInfo* const doorType = registry.Find("TruckInHandler");
    const TypeInfo* const objectiveType = registry.Find("ObjectivePanelController");
    const TypeInfo* const graphType = registry.Find("RoadGraph");
    const TypeInfo* const buttonType = registry.Of<Button>();
    auto isA = [](const Component& c, const TypeInfo* type) {
        for (const TypeInfo* t = c.Type(); t && type; t = t->base)
            if (t == type) return true;
        return false;
    };
    scene.ForEachInHierarchy([&](SceneObject& o) {
        if (!sceneMark_) sceneMark_ = Ref<SceneObject>(&o);
        Component *park = nullptr, *graph = nullptr, *objective = nullptr;
        Button* button = nullptr;
        bool traffic = false, door = false;
        for (auto& comp : o.Components()) {  // the first of each kind, as a look-up by type finds it
            Component& c = *comp;
            if (!park && isA(c, parkType)) park = &c;
            if (!traffic && isA(c, trafficType)) traffic = true;
            if (!door && isA(c, doorType)) door = true;
            if (!objective && isA(c, objectiveType)) objective = &c;
            if (!graph && isA(c, graphType)) graph = &c;
            if (!button && isA(c, buttonType)) button = dynamic_cast<Button*>(&c);
        }
        if (park) {
            BoxCollider* box = o.GetComponent<BoxCollider>();
            LevelView::Park p;
            p.object = Ref<SceneObject>(&o);
            p.controller = Ref<Component>(park);
            if (park->Type()) p.isEnter = park->Type()->FindField("IsEnter");
            p.slider = RefField(*park, "ProgressSlider");
            if (box) p.box = Ref<Component>(box);
            view_.parkPoints.push_back(std::move(p));
        }
        if (traffic) view_.traffic.emplace_back(&o);
        if (door) view_.doors.emplace_back(&o);
        const std::string& name = o.Name();
        if (name.size() >= 4 && name.compare(name.size() - 4, 4, "Ramp") == 0 && SolidBox(o))
            view_.ramps.emplace_back(&o);
        if (o.CompareTag("Character") && !view_.driver) view_.driver = Ref<SceneObject>(&o);
        if (objective) {
            view_.objective = Ref<SceneObject>(&o);
            view_.objectiveController = Ref<Component>(objective);
            view_.objectivePanel = RefField(*objective, "ObjPanel");
        }
        if (button && !button->onClick.Calls().empty()) {
            const BoundCall& call = button->onClick.Calls().front();
            view_.buttons.push_back({Ref<SceneObject>(&o), call.method, call.arg, CallNamed(call.method)});
        }
        if (graph) {
            Json nodes = GetFieldValue(*graph, "Nodes"), links = GetFieldValue(*graph, "Links");
            view_.nodes.clear();
            for (auto& n : nodes)
                if (n.is_array() && n.size() == 3)
                    view_.nodes.emplace_back(n[0].get<float>(), n[1].get<float>(), n[2].get<float>());
            view_.links.assign(view_.nodes.size(), {});
            for (size_t i = 0; i + 1 < links.size(); i += 2) {
                int a = links[i].get<int>(), b = links[i + 1].get<int>();
                if (a < 0 || b < 0 || a >= static_cast<int>(view_.nodes.size()) ||
                    b >= static_cast<int>(view_.nodes.size()))
                    continue;  // a broken link is left out, the rest still routes
                view_.links[a].push_back(b);
                view_.links[b].push_back(a);
            }
        }
    });
}

const LevelView::Park* Autopilot::OpenParkPoint(const Vec3& from) const {
    if (scene_ && scene_->ActivityVersion() != parksSeen_) {
        parksSeen_ = scene_->ActivityVersion();
        shownParks_.clear();
        for (const LevelView::Park& p : view_.parkPoints)
            if (SceneObject* o = p.object.Get(); o && o->ActiveInHierarchy()) shownParks_.push_back(&p);
    }
    const LevelView::Park* best = nullptr;
    float bestD = std::numeric_limits<float>::max();
    for (const LevelView::Park* park : shownParks_) {
        const LevelView::Park& p = *park;
        SceneObject* o = p.object.Get();
        if (!o || !o->ActiveInHierarchy()) continue;
        Component* c = p.controller.Get();
        if (!c || (p.isEnter ? p.isEnter->get(*c) : GetFieldValue(*c, "IsEnter")).get<bool>()) continue;
        float d = FlatDistance(from, o->Xform().Position());
        if (d < bestD) bestD = d, best = &p;
    }
    return best;
}

SceneObject* Autopilot::RampNear(const Vec3& at) const {
    SceneObject* best = nullptr;
    float bestD = 40;  // a ramp farther than this belongs to another transporter
    for (auto& r : view_.ramps) {
        if (!r || !r->ActiveInHierarchy()) continue;
        Vec3 top, foot;
        RampEnds(*r, top, foot);
        float d = FlatDistance(at, top);
        if (d < bestD) bestD = d, best = r.Get();
    }
    return best;
}

std::vector<Vec3> Autopilot::GraphRoute(const Vec3& from, const Vec3& to) const {
    const int n = static_cast<int>(view_.nodes.size());
    if (n == 0) return {};
    auto nearest = [&](const Vec3& p) {
        int best = 0;
        for (int i = 1; i < n; ++i)
            if (FlatDistance(p, view_.nodes[i]) < FlatDistance(p, view_.nodes[best])) best = i;
        return best;
    };
    int a = nearest(from), b = nearest(to);
    // Going by the graph must beat the straight line by a margin, or the line is the road.
    std::vector<float> dist(n, std::numeric_limits<float>::max());
    std::vector<int> prev(n, -1);
    using Item = std::pair<float, int>;
    std::priority_queue<Item, std::vector<Item>, std::greater<>> open;
    dist[a] = 0;
    open.push({0, a});
    while (!open.empty()) {
        auto [d, i] = open.top();
        open.pop();
        if (d > dist[i]) continue;
        if (i == b) break;
        for (int j : view_.links[i]) {
            float nd = d + FlatDistance(view_.nodes[i], view_.nodes[j]);
            if (nd < dist[j]) {
                dist[j] = nd;
                prev[j] = i;
                open.push({nd, j});
            }
        }
    }
    if (a != b && prev[b] < 0) return {};  // not connected: drive straight
    std::vector<Vec3> path;
    for (int i = b; i >= 0; i = prev[i]) path.push_back(view_.nodes[i]);
    std::reverse(path.begin(), path.end());
    // A node behind the start (or past the goal) is skipped when the next one is nearer.
    if (path.size() >= 2 && FlatDistance(from, path[1]) < FlatDistance(path[0], path[1]))
        path.erase(path.begin());
    if (path.size() >= 2 &&
        FlatDistance(to, path[path.size() - 2]) < FlatDistance(path.back(), path[path.size() - 2]))
        path.pop_back();
    return path;
}

void Autopilot::Plan(VehicleController& vehicle, SceneObject& park) {
    const Handling h = HandlingOf(vehicle);
    const Transform& vt = vehicle.Xform();
    const Vec3 start = vt.Position();
    const Vec3 heading = FlatDir(vt.Forward());
    const BoxCollider* box = AnyBox(park);
    const Vec3 target = park.Xform().Position();

    struct Leg {
        Vec3 p;
        float speed;  // cap at this point
        bool ramp;
    };
    std::vector<Leg> head, tail;
    Vec3 from = start, goal = target;
    head.push_back({start, h.vmax, false});

    // Off a transporter's deck: down its ramp and clear of the foot.
    if (!vehicle.floating && start.y > 0.9f)
        if (SceneObject* r = RampNear(start)) {
            Vec3 top, foot;
            RampEnds(*r, top, foot);
            Vec3 out = FlatDir(foot - top);
            head.push_back({top, h.rampSpeed, true});
            head.push_back({foot, h.rampSpeed, true});
            from = foot + out * 7.f;
            head.push_back({from, h.rampSpeed + 1, true});
        }

    backup_ = 0;
    if (!vehicle.floating && target.y > 0.9f) {
        // Onto a deck: line up on the ramp's axis behind its foot, then straight up.
        if (SceneObject* r = RampNear(target)) {
            Vec3 top, foot;
            RampEnds(*r, top, foot);
            Vec3 out = FlatDir(foot - top);
            Vec3 line = foot + out * 9.f;
            tail = {{line, h.rampSpeed + 0.5f, true}, {foot, h.rampSpeed, true}, {top, h.rampSpeed, true}};
            goal = line;
            // Too close beside the line to turn onto it: back up straight first.
            float ahead = glm::dot(Flat(line - from), -out);
            float side = glm::length(Flat(line - from) + out * ahead);
            if (glm::dot(heading, -out) > 0.6f && side > 1.5f) {
                float need = 1.2f * side + 3;
                if (ahead < need) backup_ = std::min(need - ahead, 14.f);
            }
        }
    } else if (!vehicle.floating && box && box->Size().z >= 15 && box->Size().z > 2 * box->Size().x) {
        // A long park point (a truck's bay, the ship's garage): come in along its axis.
        Vec3 axis = FlatDir(park.Xform().Forward());
        float reach = box->Size().z * 0.5f + 10;
        Vec3 a = target - axis * reach, b = target + axis * reach;
        Vec3 approach = FlatDistance(from, a) <= FlatDistance(from, b) ? a : b;
        tail = {{approach, 4, true}};
        goal = approach;
    }

    std::vector<Leg> legs = head;
    if (!vehicle.floating && FlatDistance(from, goal) > 60)  // boats have no roads
        for (const Vec3& n : GraphRoute(from, goal)) legs.push_back({Vec3(n.x, from.y, n.z), h.vmax, false});
    if (goal != target || tail.empty())
        legs.push_back({goal, tail.empty() ? h.vmax : tail.front().speed, !tail.empty()});
    for (size_t i = tail.empty() ? 0 : 1; i < tail.size(); ++i) legs.push_back(tail[i]);
    legs.push_back({target, 0, !tail.empty()});
    // Drop points that nearly coincide (a start already on the line, a node at the goal).
    std::vector<Leg> pts;
    for (const Leg& l : legs)
        if (pts.empty() || FlatDistance(pts.back().p, l.p) > 0.5f)
            pts.push_back(l);
        else
            pts.back().speed = std::min(pts.back().speed, l.speed);

    // Round every corner with the vehicle's turning room (less where the legs are short), then
    // lay a point every metre with the speed the corner allows.
    route_.clear();
    auto lay = [&](const Vec3& a, const Vec3& b, float speed, bool ramp) {
        float len = FlatDistance(a, b);
        if (!std::isfinite(len)) return;
        int steps = std::clamp(static_cast<int>(std::ceil(len)), 1, 100000);
        for (int s = 1; s <= steps; ++s)
            route_.push_back({a + (b - a) * (static_cast<float>(s) / steps), speed, ramp});
    };
    route_.push_back({pts.front().p, pts.front().speed, pts.front().ramp});
    Vec3 cursor = pts.front().p;
    for (size_t i = 1; i < pts.size(); ++i) {
        const Vec3& v = pts[i].p;
        if (i + 1 == pts.size()) {
            lay(cursor, v, pts[i - 1].speed, pts[i].ramp);
            break;
        }
        Vec3 d1 = FlatDir(v - pts[i - 1].p), d2 = FlatDir(pts[i + 1].p - v);
        float cosT = std::clamp(glm::dot(d1, d2), -1.f, 1.f);
        float theta = std::acos(cosT);
        if (theta < 0.02f || pts[i].ramp) {
            lay(cursor, v, std::min(pts[i - 1].speed, pts[i].speed), pts[i].ramp);
            cursor = v;
            continue;
        }
        float tanHalf = std::tan(theta * 0.5f);
        float t = std::min(
            {h.radius * tanHalf, 0.5f * FlatDistance(pts[i - 1].p, v), 0.5f * FlatDistance(v, pts[i + 1].p)});
        float radius = t / std::max(tanHalf, 1e-3f);
        float cornerSpeed = std::min(pts[i].speed, std::sqrt(h.aLat * radius));
        Vec3 in = v - d1 * t, out = v + d2 * t;
        lay(cursor, in, pts[i - 1].speed, pts[i - 1].ramp && pts[i].ramp);
        int steps = std::clamp(static_cast<int>(std::ceil(radius * theta)), 2, 1000);
        for (int s = 1; s <= steps; ++s) {
            float u = static_cast<float>(s) / steps;
            Vec3 q = (1 - u) * (1 - u) * in + 2 * (1 - u) * u * v + u * u * out;  // close to the arc
            route_.push_back({q, cornerSpeed, false});
        }
        cursor = out;
    }
    route_.back().speed = 0;
    // Brake in time: no point faster than the one after it allows with the vehicle's braking.
    for (size_t i = route_.size() - 1; i-- > 0;) {
        float ds = FlatDistance(route_[i].p, route_[i + 1].p);
        route_[i].speed =
            std::min(route_[i].speed, std::sqrt(route_[i + 1].speed * route_[i + 1].speed + 2 * h.aDec * ds));
    }
    progress_ = 0;
    bestRemaining_ = 1e9f;
    planFor_ = Ref<SceneObject>(&park);
    planVehicle_ = Ref<SceneObject>(&vehicle.Object());
}

}  // namespace ah::sim
