// Harness commands on objects and components: get, set, call, object, find, teleport. Fields
// and methods are the ones each type registers for reflection, under their registered names.
#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/sim/CommandArgs.h"
#include "platform/sim/Harness.h"
#include "platform/sim/ReplyValues.h"
#include "platform/sim/Targets.h"

namespace ah {

using namespace sim;

namespace {
// Every component can be switched on and off; types need not register "enabled" themselves.
constexpr const char* kEnabled = "enabled";

// Joins the registered names with ", " for the error replies. The separator is chosen by whether
// anything has been written yet, so names a and b give "a, b", and an empty list reads "none".
template <class Items>
std::string NameList(const Items& items) {
    std::string out;
    for (auto& i : items) out += (out.empty() ? "" : ", ") + i.name;
    return out.empty() ? "none" : out;
}

// Being [[noreturn]], this can end ReadField without a return value after it. A component with no
// type information gets "none" as its list of fields.
[[noreturn]] void NoSuchField(const Component& comp, const std::string& name) {
    throw CommandError(comp.TypeName() + " has no field \"" + name +
                       "\" (fields: " + (comp.Type() ? NameList(comp.Type()->fields) : "none") + ")");
}

// Lookup order: the registered fields, the type's run-time names (animator parameters), "enabled".
Json ReadField(const Component& comp, const std::string& name) {
    // A component may have no type information; then "enabled" is the one field that can be read.
    if (const TypeInfo* t = comp.Type()) {
        if (const FieldInfo* f = t->FindField(name)) return Tidy(f->get(comp));
        Json out;
        // The hook is optional and answers true once it has filled `out`. False means it does not
        // know the name, and the lookup goes on to "enabled".
        if (t->dynamicGet && t->dynamicGet(comp, name, out)) return Tidy(std::move(out));
    }
    if (name == kEnabled) return comp.IsEnabled();
    NoSuchField(comp, name);
}

// Follows the same lookup order as ReadField, so the read-back in Set reaches the field that was
// written. Setters refuse a value by throwing std::invalid_argument, which becomes a CommandError
// naming the type and the field.
void WriteField(Component& comp, const std::string& name, const Json& value, const RefContext& ctx) {
    const TypeInfo* t = comp.Type();
    try {
        if (const FieldInfo* f = t ? t->FindField(name) : nullptr) return f->set(comp, value, ctx);
        if (t && t->dynamicSet && t->dynamicSet(comp, name, value)) return;
    } catch (const std::invalid_argument& e) {
        throw CommandError(comp.TypeName() + "." + name + ": " + e.what());
    }
    if (name != kEnabled) NoSuchField(comp, name);
    // Only a JSON boolean passes: 1 or "true" is refused before the component is touched.
    if (!value.is_boolean()) throw CommandError(comp.TypeName() + ".enabled: expected true or false");
    comp.SetEnabled(value.get<bool>());
}

// The words carry their own article because Call puts them between "takes " and " argument", as in
// "takes an int argument". A value outside the enumeration falls through to "an", which still
// reads as "takes an argument".
const char* ArgKindName(MethodInfo::Arg a) {
    switch (a) {
        case MethodInfo::Arg::None:
            return "no";
        case MethodInfo::Arg::Int:
            return "an int";
        case MethodInfo::Arg::Float:
            return "a float";
        case MethodInfo::Arg::Bool:
            return "a bool";
        case MethodInfo::Arg::String:
            return "a string";
    }
    return "an";
}
}  // namespace

Json Harness::Get(const Json& c) {
    Component& comp = TargetComponent(RunningScene(), c);
    return {{"value", ReadField(comp, NeedString(c, "field"))}};
}

Json Harness::Set(const Json& c) {
    Scene& scene = RunningScene();
    Component& comp = TargetComponent(scene, c);
    std::string name = NeedString(c, "field");
    const Json& value = Need(c, "value");
    std::vector<std::string> errors;
    // The setter gets the scene and the owning object as context, and a list where it can report
    // trouble without throwing.
    RefContext ctx{&scene, &comp.Object(), "harness", &errors};
    WriteField(comp, name, value, ctx);
    // The setter has already run at this point. Any reported error still fails the command, and
    // the reply quotes the first one.
    if (!errors.empty()) throw CommandError(comp.TypeName() + "." + name + ": " + errors.front());
    // The reply holds what the field reads as now, which shows any change the setter made to the
    // value sent.
    return {{"value", ReadField(comp, name)}};
}

Json Harness::Call(const Json& c) {
    Component& comp = TargetComponent(RunningScene(), c);
    std::string name = NeedString(c, "method");
    const MethodInfo* m = comp.Type() ? comp.Type()->FindMethod(name) : nullptr;
    if (!m)
        throw CommandError(comp.TypeName() + " has no bindable method \"" + name +
                           "\" (methods: " + (comp.Type() ? NameList(comp.Type()->methods) : "none") + ")");
    // A missing "arg" and an explicit null are treated alike. The contains test has to come first,
    // since operator[] on a const Json must not be given an absent key.
    Json arg = c.contains("arg") ? c["arg"] : Json();
    if (m->arg == MethodInfo::Arg::None && !arg.is_null())
        throw CommandError(comp.TypeName() + "." + name + " takes no argument");
    if (m->arg != MethodInfo::Arg::None) {
        try {
            // When the check throws, the assignment does not happen, so the message below still
            // dumps what the command sent; for a missing argument that is "not null".
            arg = reflect::ArgFromJsonCheck(arg, m->arg);
        } catch (const std::invalid_argument&) {
            throw CommandError(comp.TypeName() + "." + name + " takes " + ArgKindName(m->arg) +
                               " argument, not " + arg.dump());
        }
    }
    // The call is contained like any button handler: a fault stops it, is logged, and the reply
    // carries the logged line. Faults contained deeper down (a nested bound call) are not ours.
    int faultFrom = -1;
    Scene::Guard(comp, m->name.c_str(), [&] {
        try {
            m->call(comp, arg);
        } catch (...) {
            // The index is taken before the rethrow, while Guard has yet to log the fault, so
            // reading from it includes the logged line. Taken later, it would point past that
            // line.
            faultFrom = Log::NextIndex();
            throw;
        }
    });
    Json fault;
    // A method that returned normally leaves faultFrom at -1 and the reply's "fault" null. Several
    // log lines are joined with newlines.
    if (faultFrom >= 0) {
        std::string text;
        for (const LogLine& l : Log::Since(faultFrom)) text += (text.empty() ? "" : "\n") + l.text;
        fault = text;
    }
    return {{"fault", fault}};
}

Json Harness::ObjectInfo(const Json& c) {
    SceneObject& o = TargetObject(RunningScene(), c);
    Json children = Json::array();
    for (Transform* t : o.Xform().Children()) children.push_back(t->Name());
    Json components = Json::array();
    for (auto& comp : o.Components()) components.push_back(comp->TypeName());
    return {{"name", o.Name()},
            {"path", o.Path()},
            {"tag", o.Tag()},
            {"active", o.ActiveSelf()},
            {"activeInHierarchy", o.ActiveInHierarchy()},
            {"static", o.IsStaticInHierarchy()},
            {"position", VecJson(o.Xform().Position())},
            {"rotation", VecJson(o.Xform().EulerAngles())},
            {"children", std::move(children)},
            {"components", std::move(components)}};
}

Json Harness::Find(const Json& c) {
    std::string tag = NeedString(c, "tag");
    Json paths = Json::array();
    // A tag that nothing carries gives an empty array and still a successful reply.
    for (SceneObject* o : RunningScene().FindAllWithTag(tag)) paths.push_back(o->Path());
    return {{"paths", std::move(paths)}};
}

Json Harness::Teleport(const Json& c) {
    SceneObject& o = TargetObject(RunningScene(), c);
    if (!c.contains("position") && !c.contains("rotation"))
        throw CommandError("needs \"position\" or \"rotation\"");
    Transform& t = o.Xform();
    // Whichever half is not given keeps its current value. Both are read before the pose is set,
    // so an error in the rotation leaves the object where it was.
    Vec3 p = c.contains("position") ? ReadVec3(c["position"], "position") : t.Position();
    Quat q = c.contains("rotation") ? ReadRotation(c["rotation"], "rotation") : t.Rotation();
    // Setting the pose bumps the transform's change stamp: the physics world moves the body with it.
    t.SetPositionAndRotation(p, q);
    // Read back from the transform. The rotation was set as a quaternion, so the Euler angles may
    // differ from those sent and still mean the same orientation.
    return {{"position", VecJson(t.Position())}, {"rotation", VecJson(t.EulerAngles())}};
}

}  // namespace ah
