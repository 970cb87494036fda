// Load errors: every bad input is reported with its file, object path and field, never crashes,
// and fails the load as a whole.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "SceneTestSupport.h"

using namespace ah;
using namespace ah::test;

namespace {

// A component whose construction fails.
class LoaderGrenade : public Component {
  public:
    // Throwing from the constructor makes the failure happen while the loader is creating the
    // component. The matching case expects the error at /A/[0], the child's index rather than its
    // name B.
    LoaderGrenade() { throw std::runtime_error("pin pulled"); }
    static void Reflect(TypeBuilder<LoaderGrenade>&) {}
};

// One row of the table: a scene text and the fragments its error must contain. The fragments have
// to occur together in a single reported line, though their order is not checked.
struct ErrorCase {
    // Printed when a check fails and also turned into the test's name, so it must stay unique
    // after punctuation and spaces become underscores.
    const char* what;
    const char* scene;                  // text of scenes/Bad.json (nullptr: no file)
    std::vector<std::string> expected;  // fragments of one error line
};

// Cases depend on this exact shape: the root has a LoaderProbe, while the child Body has no
// components. That is why overriding LoaderProbe on Body reports "no such component" and why there
// is no "Roof" to override.
const char* kGoodPrefab = R"({ "name": "Car", "components": [ { "type": "LoaderProbe" } ],
                              "children": [ { "name": "Body" } ] })";

// Expected paths use object names where they are known and the position in the list otherwise: the
// second root without a name is /[1], and the non-object after C is /A/B/[1]. An override that
// says Collider is reported under the real type, BoxCollider. Problems inside a prefab name the
// prefab's file but keep the path of the instance in the scene. The numbers 1e400 and 6E666 are
// beyond double, and their messages quote the digits as written.
const ErrorCase kCases[] = {
    {"unknown type",
     R"({"objects": [{"name": "A", "children": [{"name": "B", "components": [{"type": "Nope"}]}]}]})",
     {"scenes/Bad.json: /A/B: Nope: unknown component type"}},
    {"unknown field",
     R"({"objects": [{"name": "A", "components": [{"type": "LoaderProbe", "speeed": 1}]}]})",
     {"scenes/Bad.json: /A: LoaderProbe.speeed: unknown field"}},
    {"wrong JSON type",
     R"({"objects": [{"name": "A", "components": [{"type": "LoaderProbe", "count": "many"}]}]})",
     {"scenes/Bad.json: /A: LoaderProbe.count: expected a number"}},
    {"wrong array length",
     R"({"objects": [{"name": "A", "components": [{"type": "LoaderProbe", "offset": [1, 2]}]}]})",
     {"scenes/Bad.json: /A: LoaderProbe.offset: expected an array of 3 numbers"}},
    {"bad pose",
     R"({"objects": [{"name": "A", "position": [0, "up", 0]}]})",
     {"scenes/Bad.json: /A: position:"}},
    {"unresolved reference",
     R"({"objects": [{"name": "A", "components": [{"type": "LoaderProbe", "target": {"ref": "/Gone"}}]}]})",
     {"scenes/Bad.json: /A: LoaderProbe.target: reference", "/Gone", "does not resolve"}},
    {"missing component on reference",
     R"({"objects": [{"name": "A", "components": [{"type": "LoaderProbe", "peer": {"ref": ".", "component": "LoaderProbe", "index": 1}}]}]})",
     {"scenes/Bad.json: /A: LoaderProbe.peer: no component LoaderProbe #1 on /A"}},
    {"bad array entry",
     R"({"objects": [{"name": "A", "components": [{"type": "LoaderProbe", "list": [null, {"ref": "/X"}]}]}]})",
     {"scenes/Bad.json: /A: LoaderProbe.list: [1]:"}},
    {"unknown bound method",
     R"({"objects": [{"name": "A", "components": [{"type": "LoaderProbe", "onClick": [{"ref": ".", "component": "LoaderProbe", "method": "Fly"}]}]}]})",
     {"scenes/Bad.json: /A: LoaderProbe.onClick:", "no bindable method Fly"}},
    {"unknown prefab",
     R"({"objects": [{"name": "Road", "children": [{"prefab": "Tank", "name": "T"}]}]})",
     {"scenes/Bad.json: /Road/T: prefab Tank: unknown prefab", "prefabs/Tank.json"}},
    {"unknown override target",
     R"({"objects": [{"prefab": "Car", "name": "C", "overrides": {"Roof": {"active": false}}}]})",
     {"scenes/Bad.json: /C: overrides: no object \"Roof\" in prefab Car"}},
    {"override of a missing component",
     R"({"objects": [{"prefab": "Car", "name": "C", "overrides": {"Body": {"LoaderProbe": {"count": 1}}}}]})",
     {"scenes/Bad.json: /C/Body: LoaderProbe: no such component"}},
    {"enabled that is not a bool",
     R"({"objects": [{"name": "A", "components": [{"type": "LoaderProbe", "enabled": "yes"}]}]})",
     {"scenes/Bad.json: /A: LoaderProbe.enabled: expected a bool"}},
    {"enabled in an override that is not a bool",
     R"({"objects": [{"prefab": "Crate", "name": "C", "overrides": {".": {"Collider": {"enabled": 0}}}}]})",
     {"scenes/Bad.json: /C: BoxCollider.enabled: expected a bool"}},
    {"unknown field in an override",
     R"({"objects": [{"prefab": "Car", "name": "C", "overrides": {".": {"LoaderProbe": {"cont": 1}}}}]})",
     {"scenes/Bad.json: /C: LoaderProbe.cont: unknown field"}},
    {"unknown field in an override naming a base type",
     R"({"objects": [{"prefab": "Crate", "name": "C", "overrides": {".": {"Collider": {"size": [1, 1, 1], "nope": 1}}}}]})",
     {"scenes/Bad.json: /C: BoxCollider.nope: unknown field"}},
    {"object keys in an override",
     R"({"objects": [{"prefab": "Car", "name": "C", "overrides": {"Body": {"children": []}}}]})",
     {"scenes/Bad.json: /C/Body: children: unknown component type"}},
    {"unknown key beside a prefab",
     R"({"objects": [{"prefab": "Car", "name": "C", "chidren": []}]})",
     {"scenes/Bad.json: /C: unknown key \"chidren\""}},
    {"child that is not an object",
     R"({"objects": [{"name": "A", "children": [{"name": "B", "children": [{"name": "C"}, 7]}]}]})",
     {"scenes/Bad.json: /A/B/[1]: expected an object"}},
    {"relative reference leaving its prefab instance",
     R"({"objects": [{"name": "Out"}, {"prefab": "Leaky", "name": "L"}]})",
     {"prefabs/Leaky.json: /L: LoaderProbe.target:", "does not resolve"}},
    {"prefab cycle",
     R"({"objects": [{"prefab": "Loop", "name": "L"}]})",
     {"prefabs/Loop.json: /L/Inner: prefab Loop: prefab cycle: Loop -> Loop"}},
    {"missing name",
     R"({"objects": [{"name": "A"}, {"tag": "x"}]})",
     {"scenes/Bad.json: /[1]: name: missing"}},
    {"static flag that is not a bool",
     R"({"objects": [{"name": "A", "children": [{"name": "Kerb", "static": "yes"}]}]})",
     {"scenes/Bad.json: /A/Kerb: static: expected a bool"}},
    {"unknown object key",
     R"({"objects": [{"name": "A", "chidren": []}]})",
     {"scenes/Bad.json: /A: unknown key \"chidren\""}},
    {"malformed JSON", R"({"objects": [{"name": "A",}]})", {"scenes/Bad.json: malformed JSON", "line 1"}},
    {"not an object", R"([1, 2])", {"scenes/Bad.json: /: a scene file holds one JSON object"}},
    {"component that throws on creation",
     R"({"objects": [{"name": "A", "children": [{"name": "B", "components": [{"type": "LoaderGrenade"}]}]}]})",
     {"scenes/Bad.json: /A/[0]: unexpected failure: pin pulled"}},
    {"missing file", nullptr, {"scenes/Bad.json: cannot open", "No such file"}},
    {"number out of range",
     "{\"objects\": [\n  {\"name\": \"A\", \"position\": [0, 1e400, 0]}]}",
     {"scenes/Bad.json: line 2, field \"position\": number out of range: 1e400"}},
    {"integer out of range",
     R"({"objects": [{"name": "A", "components": [{"type": "LoaderProbe", "count": 99999999999999999999999}]}]})",
     {"scenes/Bad.json: line 1, field \"count\": number out of range: 99999999999999999999999"}},
    {"number out of range in a prefab",
     R"({"objects": [{"prefab": "Huge", "name": "H"}]})",
     {"prefabs/Huge.json", "line 3, field \"scale\": number out of range: 6E666"}},
};

// Runs each row of kCases as its own test. SetUp writes the prefabs the rows refer to, then the
// test body writes the scene itself, so a prefab used by a new row has to be added here.
class SceneLoaderErrorTest : public ::testing::TestWithParam<ErrorCase> {
  protected:
    void SetUp() override {
        Log::SetEcho(false);
        RegisterSceneTestTypes();
        RegisterPhysicsTypes();  // colliders: a type with a registered base
        // LoaderGrenade exists only in this test, so the shared registration helpers do not cover
        // it.
        Registry::Get().Add<LoaderGrenade>("LoaderGrenade");
        assets.Prefab("Car", kGoodPrefab);
        assets.Prefab("Crate", R"({ "name": "Crate", "components": [ { "type": "BoxCollider" } ] })");
        // The case using this prefab puts an object named Out right beside the instance. "../Out"
        // would therefore find something if the path could climb out of the prefab, and the
        // expected failure shows that it may not.
        assets.Prefab("Leaky",
                      R"({ "components": [ { "type": "LoaderProbe", "target": { "ref": "../Out" } } ] })");
        // The prefab contains itself, so expanding it without cycle detection would never end. The
        // error appears at /L/Inner, the first point where Loop is met again.
        assets.Prefab("Loop", R"({ "children": [ { "prefab": "Loop", "name": "Inner" } ] })");
        assets.Prefab("Huge", "{ \"name\": \"H\",\n  \"position\": [0, 0, 0],\n  \"scale\": [6E666, 1, 1] }");
    }
    TempAssets assets;
};

TEST_P(SceneLoaderErrorTest, FailsWithOneLineNamingFileObjectAndField) {
    const ErrorCase& c = GetParam();
    // For the row with a null text nothing is written, so the load really meets a missing file.
    if (c.scene) assets.Scene("Bad", c.scene);
    SceneLoadResult r = LoadSceneFile(assets.Dir(), "Bad");
    EXPECT_FALSE(r.scene) << c.what;
    // Stops here on an empty list, since the search below would have nothing to look at.
    ASSERT_FALSE(r.errors.empty()) << c.what;
    bool found = false;
    for (const std::string& line : r.errors) {
        bool all = true;
        // Every fragment must be in this one line; a match spread over two error lines does not
        // count. Other errors may be present as well, because one matching line is enough.
        for (const std::string& frag : c.expected) all = all && line.find(frag) != std::string::npos;
        found = found || all;
    }
    EXPECT_TRUE(found) << c.what << ": got\n" << Joined(r.errors);
}

INSTANTIATE_TEST_SUITE_P(Cases, SceneLoaderErrorTest, ::testing::ValuesIn(kCases), [](const auto& info) {
    // GoogleTest accepts only letters, digits and underscores in parameter names, so "unknown
    // type" becomes "unknown_type".
    std::string n = info.param.what;
    for (char& ch : n)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    // Two rows that end up with the same name would be rejected by GoogleTest when the suite is
    // registered.
    return n;
});

TEST(SceneLoaderErrors, EveryProblemOfAFileIsCollectedAndLoggedAsOneLineEach) {
    Log::SetEcho(false);
    RegisterSceneTestTypes();
    TempAssets assets;
    // Holds three separate mistakes: count is a bool, nope is not a field, and Missing is not a
    // type. The first two sit in one component and the third in another object, so loading must
    // carry on past each of them.
    assets.Scene("Two", R"({"objects": [
        {"name": "A", "components": [{"type": "LoaderProbe", "count": true, "nope": 1}]},
        {"name": "B", "components": [{"type": "Missing"}]}]})");
    SceneLoadResult r = LoadSceneFile(assets.Dir(), "Two");
    EXPECT_EQ(r.errors.size(), 3u) << Joined(r.errors);
    // Remembers where the log stands, so that Since returns only what LogLoadResult writes.
    int before = Log::NextIndex();
    // The result is moved in and must not be used afterwards; a failed load comes back as a null
    // scene.
    EXPECT_EQ(LogLoadResult(std::move(r), "Two"), nullptr);
    auto lines = Log::Since(before);
    // One line for each of the three errors plus the closing summary. The assertion is fatal
    // because the lines are indexed next.
    ASSERT_EQ(lines.size(), 4u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(lines[i].level, LogLevel::Error);
        // rfind with position 0 can match only at the start, so this is a prefix test.
        EXPECT_EQ(lines[i].text.rfind("Scene load error: scenes/Two.json: /", 0), 0u) << lines[i].text;
    }
    EXPECT_EQ(lines[3].text, "Scene 'Two' couldn't be loaded: 3 errors");
}

// Neither a directory (whose size reads as 2^63), nor a FIFO (whose open blocks for good), nor
// nesting deep enough to exhaust the stack of the tree walks.
TEST(SceneLoaderErrors, OnlyRegularFilesOfSaneNestingAreRead) {
    Log::SetEcho(false);
    RegisterSceneTestTypes();
    TempAssets assets;
    // The directory carries the .json extension, so the scene name "Folder" leads straight to it.
    std::filesystem::create_directories(std::filesystem::path(assets.Dir()) / "scenes" / "Folder.json");
    // If the pipe could not be made, the "Pipe" case would meet a missing file instead, so failure
    // stops the test.
    ASSERT_EQ(mkfifo((assets.Dir() + "/scenes/Pipe.json").c_str(), 0600), 0);
    // The 100000 opening brackets are matched by as many closing ones, so the text is balanced and
    // only its depth, far above the 512 levels allowed, can be the complaint.
    assets.Scene("Deep", R"({"objects": [{"name": "A", "position": )" + std::string(100000, '[') +
                             std::string(100000, ']') + "}]}");
    const std::pair<const char*, const char*> cases[] = {
        {"Folder", "scenes/Folder.json: cannot read"},
        {"Pipe", "scenes/Pipe.json: cannot read"},
        {"Deep", "scenes/Deep.json: line 1, field \"position\": nested deeper than 512 levels"},
    };
    for (auto [name, expected] : cases) {
        SceneLoadResult r = LoadSceneFile(assets.Dir(), name);
        EXPECT_FALSE(r.scene) << name;
        EXPECT_NE(Joined(r.errors).find(expected), std::string::npos) << Joined(r.errors);
        // Deep.json is a regular file and fails for its nesting, so the file-kind message is
        // expected only for the other two.
        if (std::string(name) != "Deep") {
            EXPECT_NE(Joined(r.errors).find("not a regular file"), std::string::npos) << Joined(r.errors);
        }
    }
}

TEST(SceneLoaderErrors, NamesThatWouldLeaveTheAssetFoldersAreRefused) {
    Log::SetEcho(false);
    RegisterSceneTestTypes();
    TempAssets assets;
    // Placed beside the scenes folder, where "../secret" would lead from inside it. Because the
    // file exists, the refusal cannot be put down to a missing file.
    assets.Write("secret.json", R"({"objects": []})");
    assets.Write("scenes/../prefabs/Evil.json", R"({"name": "E"})");
    EXPECT_FALSE(LoadSceneFile(assets.Dir(), "../secret").scene);
    // The same name is tried as a prefab, which has its own check and its own message.
    SceneLoadResult r = LoadText(assets, R"({"objects": [{"prefab": "../secret", "name": "P"}]})");
    EXPECT_FALSE(r.scene);
    EXPECT_NE(Joined(r.errors).find("bad prefab name"), std::string::npos) << Joined(r.errors);
}

}  // namespace
