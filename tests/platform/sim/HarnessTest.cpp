// Harness command semantics, in-process over the fixture scene of HarnessTestSupport.h. Each table
// row is one command line and the reply it must give: the keys named must match ("error" by
// fragment); rows run in order, so a "set" is seen by the "get" after it.
#include <gtest/gtest.h>

#include "HarnessTestSupport.h"
#include "platform/Platform.h"

using namespace ah;
using namespace ah::simtest;

namespace {

// One row of a command table. Both members are JSON text, and expected is parsed only when its row
// runs, in RunSteps.
struct Step {
    std::string command;
    std::string expected;  // JSON object: a subset of the reply
};

// Walks the keys of expected, so further keys in the reply go unchecked. The subset rule holds at
// the top level only: a nested object or array must match whole. The ASSERT guards the const
// lookups of reply[key] below it, and when it fails it leaves this function alone, so RunSteps
// still goes on to the next row.
void ExpectReply(const Json& reply, const Json& expected, const std::string& command) {
    for (auto& [key, want] : expected.items()) {
        ASSERT_TRUE(reply.contains(key)) << command << "\nreply: " << reply.dump() << "\nlacks " << key;
        // Error texts are matched by substring, so a row may quote just the part that matters:
        // "whole number" passes whatever words stand around it. Every other key is compared for
        // equality.
        if (key == "error")
            EXPECT_NE(reply[key].get<std::string>().find(want.get<std::string>()), std::string::npos)
                << command << "\nreply: " << reply.dump();
        else
            EXPECT_EQ(reply[key], want) << command << "\nreply: " << reply.dump();
    }
}

// Runs the rows in order on one rig, so state left by a command carries into the rows below it. A
// failed row does not stop the table, which means one broken "set" can also fail the "get" rows
// that rely on it.
void RunSteps(HarnessRig& rig, const std::vector<Step>& steps) {
    for (const Step& s : steps) ExpectReply(rig.Run(s.command), Json::parse(s.expected), s.command);
}

// GoogleTest builds a new fixture object for each test, so each starts with its own rig and a
// newly loaded scene, and a Count changed in one test is 3 again in the next. If the load fails,
// the fatal assertion in SetUp keeps the test body from running.
class HarnessTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_EQ(rig.Run(R"({"cmd":"load","scene":"HarnessFixture"})")["ok"], true); }
    HarnessRig rig;
};

// A set answers with the value the field now holds, so most rows need no get after them. Speed
// must come back as exactly 0.1, not as a float widened to 0.10000000149. Object references are
// read as a path with two activity flags but written as {"ref":...}; "./Hidden" is resolved from
// the object that owns the component, giving /Root/Hidden. Null clears a reference, and an empty
// array slot reads as null.
TEST_F(HarnessTest, GetAndSetEveryFieldKind) {
    RunSteps(
        rig,
        {
            {R"({"cmd":"get","path":"/Root","component":"HarnessProbe","field":"Count"})",
             R"({"ok":true,"value":3})"},
            {R"({"cmd":"set","path":"/Root","component":"HarnessProbe","field":"Count","value":12})",
             R"({"ok":true,"value":12})"},
            {R"({"cmd":"get","path":"/Root","component":"HarnessProbe","field":"Count"})", R"({"value":12})"},
            {R"({"cmd":"get","path":"/Root","component":"HarnessProbe","field":"Speed"})",
             R"({"value":1.5})"},
            {R"({"cmd":"set","path":"/Root","component":"HarnessProbe","field":"Speed","value":0.1})",
             R"({"value":0.1})"},
            {R"({"cmd":"set","path":"/Root","component":"HarnessProbe","field":"Flag","value":true})",
             R"({"value":true})"},
            {R"({"cmd":"set","path":"/Root","component":"HarnessProbe","field":"Label","value":"yo"})",
             R"({"value":"yo"})"},
            {R"({"cmd":"get","path":"/Root","component":"HarnessProbe","field":"Offset"})",
             R"({"value":[1,2,3]})"},
            {R"({"cmd":"set","path":"/Root","component":"HarnessProbe","field":"Offset","value":[0,0.5,-1]})",
             R"({"value":[0,0.5,-1]})"},
            {R"({"cmd":"get","path":"/Root","component":"HarnessProbe","field":"Tint"})",
             R"({"value":[1,0,0,1]})"},
            {R"({"cmd":"set","path":"/Root","component":"HarnessProbe","field":"Tint","value":[0,1,0,0.5]})",
             R"({"value":[0,1,0,0.5]})"},
            {R"({"cmd":"get","path":"/Root","component":"HarnessProbe","field":"Target"})",
             R"({"value":{"path":"/Root/Child","active":true,"activeInHierarchy":true}})"},
            {R"({"cmd":"set","path":"/Root","component":"HarnessProbe","field":"Target","value":{"ref":"./Hidden"}})",
             R"({"value":{"path":"/Root/Hidden","active":false,"activeInHierarchy":false}})"},
            {R"({"cmd":"set","path":"/Root","component":"HarnessProbe","field":"Target","value":null})",
             R"({"value":null})"},
            {R"({"cmd":"get","path":"/Root","component":"HarnessProbe","field":"Levels"})",
             R"({"value":[1,2]})"},
            {R"({"cmd":"set","path":"/Root","component":"HarnessProbe","field":"Levels","value":[5,6,7]})",
             R"({"value":[5,6,7]})"},
            {R"({"cmd":"get","path":"/Root","component":"HarnessProbe","field":"Cars"})",
             R"({"value":[{"path":"/Root/Child","active":true,"activeInHierarchy":true},null]})"},
            // every component can be switched off, registered or not
            {R"({"cmd":"set","path":"/Root","component":"HarnessProbe","field":"enabled","value":false})",
             R"({"value":false})"},
        });
}

// The list of fields in the first error is cut after Speed, so fields that follow it can change
// without breaking the row. 1e300 is a valid JSON number but too large for the Speed field, and
// 1e39 is above the float maximum of about 3.4e38, so teleport refuses it with the same message as
// a wrongly shaped position. The last row reads Count because two of the refused sets above aimed
// at it.
TEST_F(HarnessTest, BadFieldsAndValuesAreErrors) {
    RunSteps(
        rig,
        {
            {R"({"cmd":"get","path":"/Root","component":"HarnessProbe","field":"Nope"})",
             R"x({"ok":false,"error":"HarnessProbe has no field \"Nope\" (fields: Count, Speed"})x"},
            {R"({"cmd":"set","path":"/Root","component":"HarnessProbe","field":"Count","value":"x"})",
             R"({"ok":false,"error":"HarnessProbe.Count: expected a number"})"},
            {R"({"cmd":"set","path":"/Root","component":"HarnessProbe","field":"Offset","value":[1,2]})",
             R"({"ok":false,"error":"expected an array of 3 numbers"})"},
            {R"({"cmd":"set","path":"/Root","component":"HarnessProbe","field":"Target","value":{"ref":"/Nowhere"}})",
             R"({"ok":false,"error":"does not resolve"})"},
            {R"({"cmd":"set","path":"/Root","component":"HarnessProbe","field":"Count"})",
             R"({"ok":false,"error":"missing \"value\""})"},
            {R"({"cmd":"get","path":"/Root","component":"HarnessProbe"})",
             R"({"ok":false,"error":"missing \"field\""})"},
            {R"({"cmd":"set","path":"/Root","component":"HarnessProbe","field":"Speed","value":1e300})",
             R"({"ok":false,"error":"out of range"})"},
            {R"({"cmd":"teleport","path":"/Root","position":[1e39,0,0]})",
             R"({"ok":false,"error":"\"position\" must be [x, y, z]"})"},
            // a failed set leaves the field as it was
            {R"({"cmd":"get","path":"/Root","component":"HarnessProbe","field":"Count"})",
             R"({"ok":true,"value":3})"},
        });
}

// A target is either a path plus a component, or a type plus an index that defaults to 0. The
// scene has three probes, with Count 3, 7 and 9 at indexes 0 to 2, so index 3 is the first one
// past the end. An unknown type name, a missing object and an object without the component each
// have their own error, so a script can tell which part of its target was wrong.
TEST_F(HarnessTest, TargetsByPathOrType) {
    RunSteps(rig, {
                      {R"({"cmd":"get","type":"HarnessProbe","field":"Count"})", R"({"value":3})"},
                      {R"({"cmd":"get","type":"HarnessProbe","index":1,"field":"Count"})",
                       R"({"value":7})"},  // inactive too
                      {R"({"cmd":"get","type":"HarnessProbe","index":2,"field":"Count"})", R"({"value":9})"},
                      {R"({"cmd":"object","type":"HarnessProbe","index":1})", R"({"path":"/Root/Hidden"})"},
                      {R"({"cmd":"get","type":"HarnessProbe","index":3,"field":"Count"})",
                       R"({"ok":false,"error":"no HarnessProbe #3 in scene HarnessFixture"})"},
                      {R"({"cmd":"get","type":"NoSuchType","field":"Count"})",
                       R"({"ok":false,"error":"unknown component type \"NoSuchType\""})"},
                      {R"({"cmd":"get","path":"/Root/Nope","component":"HarnessProbe","field":"Count"})",
                       R"({"ok":false,"error":"no object at \"/Root/Nope\""})"},
                      {R"({"cmd":"get","path":"/Root/Child","component":"HarnessProbe","field":"Count"})",
                       R"({"ok":false,"error":"no HarnessProbe on /Root/Child"})"},
                      {R"({"cmd":"get","path":"/Root","field":"Count"})",
                       R"({"ok":false,"error":"missing \"component\""})"},
                      {R"({"cmd":"get","component":"HarnessProbe","field":"Count"})",
                       R"({"ok":false,"error":"needs a target"})"},
                      {R"({"cmd":"get","type":"HarnessProbe","index":-1,"field":"Count"})",
                       R"({"ok":false,"error":"\"index\" must be between 0"})"},
                  });
}

// Count starts at 3, Bump makes it 4 and Add with 10 makes it 14. The four calls after that are
// refused for their argument or method name, and the final get still finds 14, so a refused call
// never runs the method. A null "fault" means the method ran to its end.
TEST_F(HarnessTest, CallsBoundMethods) {
    RunSteps(
        rig,
        {
            {R"({"cmd":"call","path":"/Root","component":"HarnessProbe","method":"Bump"})",
             R"({"ok":true,"fault":null})"},
            {R"({"cmd":"call","path":"/Root","component":"HarnessProbe","method":"Add","arg":10})",
             R"({"ok":true,"fault":null})"},
            {R"({"cmd":"get","path":"/Root","component":"HarnessProbe","field":"Count"})", R"({"value":14})"},
            {R"({"cmd":"call","path":"/Root","component":"HarnessProbe","method":"Add","arg":"ten"})",
             R"({"ok":false,"error":"HarnessProbe.Add takes an int argument"})"},
            {R"({"cmd":"call","path":"/Root","component":"HarnessProbe","method":"Add"})",
             R"({"ok":false,"error":"takes an int argument"})"},
            {R"({"cmd":"call","path":"/Root","component":"HarnessProbe","method":"Bump","arg":1})",
             R"({"ok":false,"error":"takes no argument"})"},
            {R"({"cmd":"call","path":"/Root","component":"HarnessProbe","method":"Nope"})",
             R"({"ok":false,"error":"no bindable method \"Nope\" (methods: Bump, Add"})"},
            {R"({"cmd":"get","path":"/Root","component":"HarnessProbe","field":"Count"})", R"({"value":14})"},
        });
}

// "ok" and "fault" answer different questions: "ok" says the command found its method and called
// it, "fault" holds what went wrong inside the method. A script that looks only at "ok" would miss
// the failure.
TEST_F(HarnessTest, FaultInACallStopsTheStepAndIsReported) {
    // The scene gives Target a value, so it has to be cleared first for Fail to meet a missing
    // reference.
    rig.Run(R"({"cmd":"set","path":"/Root","component":"HarnessProbe","field":"Target","value":null})");
    Json r = rig.Run(R"({"cmd":"call","path":"/Root","component":"HarnessProbe","method":"Fail"})");
    ASSERT_EQ(r["ok"], true) << r.dump();
    // Checked with ASSERT because the next line converts the value to a string, which would throw
    // if the fault were null.
    ASSERT_TRUE(r["fault"].is_string()) << r.dump();
    std::string fault = r["fault"];
    EXPECT_NE(fault.find("MissingReference: Target is missing in HarnessProbe.Fail on /Root"),
              std::string::npos)
        << fault;
    // The step stopped at the fault: the line after it did not run.
    ExpectReply(rig.Run(R"({"cmd":"get","path":"/Root","component":"HarnessProbe","field":"Count"})"),
                Json{{"value", -1}}, "get");

    // An exception of another kind takes the same route as the missing reference: it comes back as
    // text in "fault" and does not leave Run. The frame count of 2 expected further down also
    // shows that loading the scene and calling methods advance no frames.
    r = rig.Run(R"({"cmd":"call","path":"/Root","component":"HarnessProbe","method":"Throw"})");
    EXPECT_NE(r["fault"].get<std::string>().find("probe broke"), std::string::npos) << r.dump();
    // A contained fault leaves the harness and the scene running.
    ExpectReply(rig.Run(R"({"cmd":"frames","n":2})"),
                Json{{"ok", true}, {"frame", 2}, {"scene", "HarnessFixture"}}, "frames");
}

// "children" lists bare names while "find" returns full paths, which can be used as targets in
// later commands. Teleport takes a position, a rotation or both, but not neither. The rotation is
// given as three angles in degrees; the four-number form must be a usable quaternion, and four
// zeros cannot be normalised into one.
TEST_F(HarnessTest, ObjectAndFind) {
    RunSteps(
        rig,
        {
            {R"({"cmd":"object","path":"/Root/Child"})",
             R"({"ok":true,"name":"Child","path":"/Root/Child","tag":"Player","active":true,"activeInHierarchy":true,
             "position":[1,2,3],"rotation":[0,0,0],"children":[],"components":[]})"},
            {R"({"cmd":"object","path":"/Root"})",
             R"({"children":["Child","Hidden"],"components":["HarnessProbe"]})"},
            {R"({"cmd":"object","path":"/Root/Hidden"})", R"({"active":false,"activeInHierarchy":false})"},
            {R"({"cmd":"find","tag":"Player"})",
             R"({"paths":["/Root","/Root/Child"]})"},  // not the inactive one
            {R"({"cmd":"find","tag":"Nobody"})", R"({"paths":[]})"},
            {R"({"cmd":"teleport","path":"/Root/Child","position":[4,5,6],"rotation":[0,90,0]})",
             R"({"ok":true,"position":[4,5,6]})"},
            {R"({"cmd":"teleport","path":"/Root/Child"})",
             R"({"ok":false,"error":"needs \"position\" or \"rotation\""})"},
            {R"({"cmd":"teleport","path":"/Root/Child","rotation":[0,0,0,0]})",
             R"({"ok":false,"error":"not a rotation"})"},
        });
    // Read back after the two refused teleports, so this shows both that the good one reached the
    // object and that the refused ones left it alone. The angle gets a tolerance because it is
    // computed in floating point, while the small whole position values are exact.
    Json o = rig.Run(R"({"cmd":"object","path":"/Root/Child"})");
    EXPECT_EQ(o["position"], Json::parse("[4,5,6]"));
    EXPECT_NEAR(o["rotation"][1].get<double>(), 90.0, 1e-3);
}

// "frames" takes a count and an optional "dt" that holds for that command only, so the later "run"
// is back at 1/60 s per frame. "run" takes seconds and turns them into frames: 1 s gives 60,
// moving the count from 60 to 120. SetScale changes timeScale from within the scene, between the
// first and second batch of frames.
TEST_F(HarnessTest, TimeFollowsFramesAndTimeScale) {
    RunSteps(rig,
             {
                 {R"({"cmd":"time"})", R"({"timeScale":1,"frameCount":0})"},
                 {R"({"cmd":"frames","n":30})", R"({"frame":30,"scene":"HarnessFixture"})"},
                 {R"({"cmd":"call","path":"/Root","component":"HarnessProbe","method":"SetScale","arg":0.5})",
                  R"({"ok":true})"},
                 {R"({"cmd":"frames","n":30,"dt":0.05})", R"({"frame":60})"},
                 {R"({"cmd":"run","seconds":1})", R"({"frame":120})"},  // 60 frames of the default 1/60 s
                 {R"({"cmd":"frames","n":-1})", R"({"ok":false,"error":"\"n\" must be between 0"})"},
                 {R"({"cmd":"frames","n":1,"dt":0})", R"({"ok":false,"error":"\"dt\" must be at least"})"},
                 {R"({"cmd":"run","seconds":-2})", R"({"ok":false,"error":"must not be negative"})"},
             });
    Json t = rig.Run(R"({"cmd":"time"})");
    EXPECT_EQ(t["timeScale"], 0.5);
    // 30 + 30 + 60 frames; the three refused commands at the end of the table add none.
    EXPECT_EQ(t["frameCount"], 120);
    // 0.5 s at scale 1, then 1.5 s and 1 s at scale 0.5
    EXPECT_NEAR(t["time"].get<double>(), 0.5 + 0.75 + 0.5, 1e-4);
    // Unscaled time leaves the time scale out, so it reaches 3 s while scaled time stands at 1.75
    // s.
    EXPECT_NEAR(t["unscaledTime"].get<double>(), 0.5 + 1.5 + 1, 1e-4);
}

// "next" is the index that the next logged line will get, and "since" includes its own index. A
// script therefore passes the last "next" it saw as the new "since", and neither misses a line nor
// reads one twice.
TEST_F(HarnessTest, LogSinceReturnsOnlyNewerLines) {
    // The start index is read rather than taken as 0, because lines may have been logged before
    // this point.
    int next = rig.Run(R"({"cmd":"log"})")["next"];
    rig.Run(R"({"cmd":"call","path":"/Root","component":"HarnessProbe","method":"Say","arg":"one"})");
    rig.Run(R"({"cmd":"call","path":"/Root","component":"HarnessProbe","method":"Say","arg":"two"})");
    Json r = rig.Run(R"({"cmd":"log","since":)" + std::to_string(next) + "}");
    ASSERT_EQ(r["lines"].size(), 2u) << r.dump();
    // Compares the whole entry, so a log line has exactly the keys i, level and text. The extra
    // parentheses are needed: braces do not shield commas from the preprocessor, which would
    // otherwise split the expression into several macro arguments.
    EXPECT_EQ(r["lines"][0], (Json{{"i", next}, {"level", "info"}, {"text", "HarnessProbe says one"}}));
    EXPECT_EQ(r["lines"][1]["text"], "HarnessProbe says two");
    EXPECT_EQ(r["next"], next + 2);
    // With nothing newer to report, "lines" is an empty array and not null, so a script can loop
    // over it without a special case.
    EXPECT_EQ(rig.Run(R"({"cmd":"log","since":)" + std::to_string(next + 2) + "}")["lines"], Json::array());
}

// "pref" reads when it has no "value" and writes when it has one. A key that was never written
// reads as null, which sets it apart from a stored 0 such as Sound. Values must be whole and fit
// an int: 4294967296 is 2 to the power 32, and it is refused instead of being cut down to 0.
TEST_F(HarnessTest, PrefsReadAndWriteTheStore) {
    RunSteps(rig,
             {
                 {R"({"cmd":"prefs"})", R"({"ok":true,"prefs":{}})"},
                 {R"({"cmd":"pref","key":"Cash"})", R"({"ok":true,"key":"Cash","value":null})"},
                 {R"({"cmd":"pref","key":"Cash","value":1500})", R"({"ok":true,"value":1500})"},
                 {R"({"cmd":"pref","key":"Sound","value":0})", R"({"ok":true})"},
                 {R"({"cmd":"pref","key":"Cash"})", R"({"value":1500})"},
                 {R"({"cmd":"prefs"})", R"({"prefs":{"Cash":1500,"Sound":0}})"},
                 {R"({"cmd":"pref","key":"Cash","value":1.5})", R"({"ok":false,"error":"whole number"})"},
                 {R"({"cmd":"pref","key":"Cash","value":4294967296})", R"({"ok":false,"error":"between"})"},
                 {R"({"cmd":"pref"})", R"({"ok":false,"error":"missing \"key\""})"},
             });
    // Looks in the rig's store itself, so a harness that kept the values only on its own side
    // would fail here. The two refused writes came after 1500 and must not have replaced it.
    EXPECT_EQ(rig.store.GetInt("Cash", 0), 1500);
}

// Open with a file URL still answers ok, since the method itself ran without trouble; the address
// is just left out of the list. Quit only raises a flag that "quit_requested" reads, and the
// harness goes on answering after it.
TEST_F(HarnessTest, LinksAndQuitRequest) {
    RunSteps(
        rig,
        {
            {R"({"cmd":"links"})", R"({"ok":true,"links":[]})"},
            {R"({"cmd":"call","path":"/Root","component":"HarnessProbe","method":"Open","arg":"https://example.com/a"})",
             R"({"ok":true})"},
            {R"({"cmd":"call","path":"/Root","component":"HarnessProbe","method":"Open","arg":"file:///etc/passwd"})",
             R"({"ok":true})"},
            {R"({"cmd":"links"})", R"({"links":["https://example.com/a"]})"},  // only http(s) is opened
            {R"({"cmd":"quit_requested"})", R"({"value":false})"},
            {R"({"cmd":"call","path":"/Root","component":"HarnessProbe","method":"Quit"})", R"({"ok":true})"},
            {R"({"cmd":"quit_requested"})", R"({"value":true})"},
        });
}

// "problems" is compared as a whole array, so the order of the entries counts as well as their
// text. Array elements are named with their index, as in Cars[1], while a single reference has
// only its field name.
TEST_F(HarnessTest, ValidateListsReferencesThatDoNotResolve) {
    // /Root has its Target and one of its two Cars; the other probes have no Target.
    ExpectReply(rig.Run(R"({"cmd":"validate"})"),
                Json::parse(R"({"ok":true,"problems":["/Root: HarnessProbe.Cars[1] is empty",
                    "/Root/Hidden: HarnessProbe.Target is empty","/Other: HarnessProbe.Target is empty"]})"),
                "validate");
    // A reference can also be set from a plain path string, without the {"ref":...} wrapper. This
    // fills one of the three gaps, so two problems remain.
    rig.Run(R"({"cmd":"set","path":"/Other","component":"HarnessProbe","field":"Target","value":"/Root"})");
    Json r = rig.Run(R"({"cmd":"validate"})");
    EXPECT_EQ(r["problems"].size(), 2u) << r.dump();
}

// The same scheme as HarnessTest over a scene with widgets under /Canvas, whose bindings act on
// the component at /Probe. Tests read that probe to see whether a binding really ran.
class HarnessUiTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_EQ(rig.Run(R"({"cmd":"load","scene":"HarnessUi"})")["ok"], true); }
    HarnessRig rig;
};

// A widget that exists but cannot be tapped gives "ok" true with "clicked" false; an error is kept
// for targets that are not a Button at all. Count is 4 after the one click that landed and still 4
// at the end, so the refused clicks fired no binding. Play stops reacting once its interactable
// field is set to false, which shows that the state is looked up at each click.
TEST_F(HarnessUiTest, ClicksActOnlyOnWidgetsAPlayerCouldTap) {
    RunSteps(
        rig,
        {
            {R"({"cmd":"click","path":"/Canvas/Play"})", R"({"ok":true,"clicked":true,"faults":[]})"},
            {R"({"cmd":"click","path":"/Canvas/Locked"})", R"({"ok":true,"clicked":false})"},
            {R"({"cmd":"click","path":"/Canvas/Hidden"})", R"({"ok":true,"clicked":false})"},
            {R"({"cmd":"click","type":"Button","index":1})",
             R"({"ok":true,"clicked":false})"},  // Locked again
            {R"({"cmd":"get","path":"/Probe","component":"HarnessProbe","field":"Count"})", R"({"value":4})"},
            {R"({"cmd":"set","path":"/Canvas/Play","component":"Button","field":"interactable","value":false})",
             R"({"ok":true})"},
            {R"({"cmd":"click","path":"/Canvas/Play"})", R"({"ok":true,"clicked":false})"},
            {R"({"cmd":"get","path":"/Probe","component":"HarnessProbe","field":"Count"})", R"({"value":4})"},
            {R"({"cmd":"click","path":"/Probe"})", R"({"ok":false,"error":"no Button on /Probe"})"},
            {R"({"cmd":"click","type":"Toggle"})", R"({"ok":false,"error":"is not a Button"})"},
        });
}

// The Broken button has two bindings on the same probe, Fail and then Bump. Fail leaves Count at
// -1 and Bump raises it to 0, so a final value of -1 would mean that the fault had cut off the
// bindings after it.
TEST_F(HarnessUiTest, AFaultingBindingIsReportedAndTheNextBindingStillRuns) {
    Json r = rig.Run(R"({"cmd":"click","path":"/Canvas/Broken"})");
    // The click counts as done although a binding failed, because it did reach the button. Faults
    // are listed apart, one entry for each binding that failed.
    ASSERT_EQ(r["clicked"], true) << r.dump();
    ASSERT_EQ(r["faults"].size(), 1u) << r.dump();
    EXPECT_NE(r["faults"][0].get<std::string>().find("MissingReference"), std::string::npos) << r.dump();
    // Fail set -1 and stopped; the Bump bound after it ran.
    ExpectReply(rig.Run(R"({"cmd":"get","path":"/Probe","component":"HarnessProbe","field":"Count"})"),
                Json{{"value", 0}}, "get");
}

// "plays" counts starts, so it goes to 1 on the press and stays there through three frames and the
// release, while "isPlaying" follows the press and goes back to false. "handled" is false for a
// hidden widget, as "clicked" is for buttons, but an object with nothing to receive pointer events
// is an error. The pitch of 1.25 has an exact float form, so comparing it for equality works.
TEST_F(HarnessUiTest, PointerEventsAndAudio) {
    RunSteps(
        rig,
        {
            {R"({"cmd":"audio"})",
             R"({"ok":true,"sources":[{"path":"/Horn","clip":"audio/horn.wav","isPlaying":false,"plays":0,"pitch":1.25}]})"},
            {R"({"cmd":"pointer","path":"/Canvas/Honk","event":"down"})", R"({"ok":true,"handled":true})"},
            {R"({"cmd":"frames","n":3})", R"({"ok":true})"},
            {R"({"cmd":"audio"})",
             R"({"sources":[{"path":"/Horn","clip":"audio/horn.wav","isPlaying":true,"plays":1,"pitch":1.25}]})"},
            {R"({"cmd":"get","path":"/Horn","component":"AudioSource","field":"isPlaying"})",
             R"({"value":true})"},
            {R"({"cmd":"pointer","path":"/Canvas/Honk","event":"up"})", R"({"ok":true,"handled":true})"},
            {R"({"cmd":"audio"})",
             R"({"sources":[{"path":"/Horn","clip":"audio/horn.wav","isPlaying":false,"plays":1,"pitch":1.25}]})"},
            {R"({"cmd":"pointer","path":"/Canvas/Hidden","event":"down"})", R"({"ok":true,"handled":false})"},
            {R"({"cmd":"pointer","path":"/Canvas/Honk","event":"sideways"})",
             R"({"ok":false,"error":"\"event\" must be down, up"})"},
            {R"({"cmd":"pointer","path":"/Probe","event":"down"})",
             R"({"ok":false,"error":"nothing on /Probe takes pointer events"})"},
        });
}

// "toggled" says whether the widget accepted the change and "isOn" gives its state afterwards, so
// the refused switch reports false and true. Flag on the probe follows each accepted change, which
// shows that the toggle's event fired and not just that its state moved. "on" is required: the
// command sets a state and does not flip it.
TEST_F(HarnessUiTest, TogglesSwitchAsThePlayerWouldAndFireTheirEvent) {
    RunSteps(
        rig,
        {
            {R"({"cmd":"toggle","path":"/Canvas/Sound","on":false})",
             R"({"ok":true,"toggled":true,"isOn":false})"},
            {R"({"cmd":"get","path":"/Probe","component":"HarnessProbe","field":"Flag"})",
             R"({"value":false})"},
            {R"({"cmd":"toggle","type":"Toggle","on":true})", R"({"ok":true,"isOn":true})"},
            {R"({"cmd":"get","path":"/Probe","component":"HarnessProbe","field":"Flag"})",
             R"({"value":true})"},
            {R"({"cmd":"set","path":"/Canvas/Sound","component":"Toggle","field":"interactable","value":false})",
             R"({"ok":true})"},
            {R"({"cmd":"toggle","path":"/Canvas/Sound","on":false})",
             R"({"ok":true,"toggled":false,"isOn":true})"},
            {R"({"cmd":"toggle","path":"/Canvas/Sound"})", R"({"ok":false,"error":"missing \"on\""})"},
            {R"({"cmd":"toggle","path":"/Canvas/Play","on":true})",
             R"({"ok":false,"error":"no Toggle on /Canvas/Play"})"},
        });
}

// Each input command changes just the parts it names: adding brake 0.25 keeps throttle 1 and steer
// -0.5, and two frames reset nothing. The command with tilt 3 also carries throttle 0, and the
// last row still shows throttle 1, so the values are checked before any is applied. A null
// joystick lets go of the stick, while leaving the key out keeps it where it was.
TEST_F(HarnessUiTest, InputIsHeldUntilChanged) {
    RunSteps(
        rig,
        {
            {R"({"cmd":"input","vehicle":{"throttle":1,"steer":-0.5}})",
             R"({"ok":true,"vehicle":{"throttle":1,"brake":0,"steer":-0.5,"handbrake":0},"joystick":null})"},
            {R"({"cmd":"input","vehicle":{"brake":0.25},"joystick":[0.5,0.5],"axes":{"Horizontal":0.5},"tilt":0.5})",
             R"({"vehicle":{"throttle":1,"brake":0.25,"steer":-0.5,"handbrake":0},"joystick":[0.5,0.5],
             "axes":{"Horizontal":0.5},"tilt":0.5})"},
            {R"({"cmd":"frames","n":2})", R"({"ok":true})"},
            {R"({"cmd":"input"})",
             R"({"vehicle":{"throttle":1,"brake":0.25,"steer":-0.5,"handbrake":0},"joystick":[0.5,0.5],"tilt":0.5})"},
            // a bad value changes nothing, not even the valid parts of the command
            {R"({"cmd":"input","vehicle":{"throttle":0},"tilt":3})",
             R"({"ok":false,"error":"\"tilt\" must be within -1..1"})"},
            {R"({"cmd":"input","vehicle":{"gear":2}})", R"({"ok":false,"error":"no input \"gear\""})"},
            {R"({"cmd":"input","joystick":[1]})",
             R"({"ok":false,"error":"\"joystick\" must be [x, y] or null"})"},
            {R"({"cmd":"input","joystick":null})",
             R"({"vehicle":{"throttle":1,"brake":0.25,"steer":-0.5,"handbrake":0},"joystick":null})"},
        });
    // Asks Input itself, since the replies could show values that never got to the code reading
    // them. Neither the axis nor the tilt was named in the later commands, so both are still held;
    // the tilt arrives as the x part of the acceleration.
    EXPECT_FLOAT_EQ(ah::Input::GetAxis("Horizontal"), 0.5f);
    EXPECT_NEAR(ah::Input::Acceleration().x, 0.5f, 1e-6);
}

// Made-up axis names are outside input: the reply (and what the harness keeps for it) stays
// within the names Input gives codes to, however many a script sends.
TEST_F(HarnessUiTest, FedAxisNamesStayBounded) {
    // 400 names are well over the 256 checked below, so the limit has to come into play.
    Json axes = Json::object();
    for (int i = 0; i < 400; ++i) axes["MadeUp" + std::to_string(i)] = 0.5;
    Json reply;
    // The same names are sent twice and the second reply is checked, so a repeat must not let the
    // list grow past the bound either.
    for (int round = 0; round < 2; ++round) reply = rig.Run(Json{{"cmd", "input"}, {"axes", axes}}.dump());
    ASSERT_TRUE(reply.contains("axes")) << reply.dump();
    EXPECT_LE(reply["axes"].size(), 256u);
    // Without this an empty reply would satisfy the upper bound, and the loop below would check
    // nothing.
    EXPECT_GT(reply["axes"].size(), 0u);
    for (auto& [name, value] : reply["axes"].items()) EXPECT_EQ(value, 0.5) << name;
}

// The engine components' field names scripts rely on, read and written through the harness.
TEST(HarnessEngineFields, EngineComponentsAnswerToTheirFieldNames) {
    HarnessRig rig;
    ASSERT_EQ(rig.Run(R"({"cmd":"load","scene":"HarnessEngineFields"})")["ok"], true);
    // loaded and written hold JSON text, so a string value carries its own quotes inside the raw
    // literal, as in "Cash: 200" for the label.
    struct Case {
        const char* path;
        const char* component;
        const char* field;
        const char* loaded;   // as the scene set it
        const char* written;  // set, then read back; nullptr: read-only
    };
    // All rows share one rig and one loaded scene, so a write stays in force for the rows after
    // it. The slider's new value 7 is written while its maximum is still 10; the maximum goes to
    // 20 in the following row.
    const Case cases[] = {
        {"/Label", "Text", "text", R"("Cash: 200")", R"("Cash: 350")"},
        {"/Icon", "Image", "color", "[1,0,0,1]", "[0,0.5,1,1]"},
        {"/Icon", "Image", "sprite", "null", "null"},
        {"/Btn", "Button", "interactable", "false", "true"},
        {"/Tog", "Toggle", "isOn", "false", "true"},
        {"/Vol", "Slider", "value", "4", "7"},
        {"/Vol", "Slider", "maxValue", "10", "20"},
        {"/Horn", "AudioSource", "isPlaying", "false", nullptr},
        {"/Crate", "RigidBody", "isKinematic", "true", "false"},
        {"/Crate", "BoxCollider", "isTrigger", "true", "false"},
        {"/Rock", "MeshCollider", "convex", "true", "false"},
        {"/Gate", "Animator", "open", "false", "true"},  // animator parameters read as fields
        {"/Gate", "Animator", "speed", "0.5", "2"},
    };
    for (const Case& c : cases) {
        // The part shared by both commands. get and set are copies of it, so adding "cmd" or
        // "value" to one does not leak into the other.
        Json target = {{"path", c.path}, {"component", c.component}, {"field", c.field}};
        Json get = target;
        get["cmd"] = "get";
        // Execute takes a command that is already a Json object and skips the text parsing that
        // ExecuteLine does.
        Json r = rig.harness.Execute(get);
        EXPECT_EQ(r["value"], Json::parse(c.loaded)) << c.component << "." << c.field << ": " << r.dump();
        // Read-only fields end here, after their loaded value has been checked.
        if (!c.written) continue;
        Json set = target;
        set["cmd"] = "set";
        set["value"] = Json::parse(c.written);
        r = rig.harness.Execute(set);
        EXPECT_EQ(r["value"], Json::parse(c.written)) << c.component << "." << c.field << ": " << r.dump();
    }
    // Animator parameters are looked up by name like fields, so a name that matches no parameter
    // has to end in the usual error and must not create one.
    ExpectReply(rig.Run(R"({"cmd":"set","path":"/Gate","component":"Animator","field":"nope","value":1})"),
                Json::parse(R"({"ok":false,"error":"Animator has no field \"nope\""})"), "set nope");
}

// Teleport has to move the physics body as well as the object, because the simulation writes the
// body's pose back to the object on its next step.
TEST(HarnessPhysics, TeleportMovesTheBodyWithTheObject) {
    HarnessRig rig;
    // Made before the scene is loaded, and declared after rig so that it is destroyed first, while
    // the engine it was given still exists.
    Platform platform(rig.engine);  // the physics module steps the world
    ASSERT_EQ(rig.Run(R"({"cmd":"load","scene":"HarnessPhysics"})")["ok"], true);
    // Ten frames at the default 1/60 s let the crate fall for about 0.17 s, so its body is already
    // moving when the teleport comes.
    rig.Run(R"({"cmd":"frames","n":10})");
    EXPECT_LT(rig.Run(R"({"cmd":"object","path":"/Crate"})")["position"][1].get<double>(), 1.0);  // it falls
    rig.Run(R"({"cmd":"teleport","path":"/Crate","position":[5,10,0],"rotation":[0,90,0]})");
    rig.Run(R"({"cmd":"frames","n":2})");
    // Had the body stayed behind, the next step would have put the crate back where it was.
    Json o = rig.Run(R"({"cmd":"object","path":"/Crate"})");
    EXPECT_NEAR(o["position"][0].get<double>(), 5, 1e-3) << o.dump();
    // Two frames last about 0.03 s, in which the crate drops by a few centimetres at most. A
    // height above 9.5 shows the body went along, and one below 10 shows that it is still being
    // simulated and was not frozen by the move.
    EXPECT_GT(o["position"][1].get<double>(), 9.5) << o.dump();
    EXPECT_LT(o["position"][1].get<double>(), 10.0) << o.dump();
    EXPECT_NEAR(o["rotation"][1].get<double>(), 90, 0.5) << o.dump();
}

// Settings come first, because they decide how the later requests turn out. ShowRewarded does not
// give its result at once: the callback comes while frames run, so Label is read only after three
// of them. "ads_config" changes just the keys it is given and, with none, reports the current
// settings.
TEST_F(HarnessTest, AdRequestsAreRecordedAndTheStandInServesAsConfigured) {
    Platform platform(rig.engine);  // the ad module delivers rewarded callbacks
    RunSteps(
        rig,
        {
            {R"({"cmd":"ads"})", R"({"ok":true,"requests":[]})"},
            {R"({"cmd":"ads_config","interstitial_ready":false,"rewarded":"close_early","rewarded_advertiser":"AppLovin"})",
             R"({"ok":true,"interstitial_ready":false,"rewarded":"close_early","rewarded_advertiser":"AppLovin"})"},
            {R"({"cmd":"call","path":"/Root","component":"HarnessProbe","method":"ShowAd","arg":1})",
             R"({"ok":true})"},
            {R"({"cmd":"call","path":"/Root","component":"HarnessProbe","method":"ShowRewarded"})",
             R"({"ok":true})"},
            {R"({"cmd":"frames","n":3})", R"({"ok":true})"},
            {R"({"cmd":"get","path":"/Root","component":"HarnessProbe","field":"Label"})",
             R"({"value":"AppLovin early"})"},
            // a bad setting is refused whole: interstitial_ready stays false
            {R"({"cmd":"ads_config","interstitial_ready":true,"rewarded":"maybe"})",
             R"({"ok":false,"error":"rewarded must be"})"},
            {R"({"cmd":"ads_config","bogus":1})", R"({"ok":false,"error":"unknown ads_config key bogus"})"},
            {R"({"cmd":"ads_config"})", R"({"ok":true,"interstitial_ready":false})"},
        });
    Json requests = rig.Run(R"({"cmd":"ads"})")["requests"];
    // Only the two ad calls count as requests, listed in the order they were made; the config
    // commands leave no entry.
    ASSERT_EQ(requests.size(), 2u) << requests.dump();
    EXPECT_EQ(requests[0]["kind"], "interstitial");
    EXPECT_EQ(requests[0]["advertiser"], "AppLovin");
    // The request is recorded even though interstitial_ready was false and nothing was shown, so a
    // script can tell "asked but not ready" from "never asked".
    EXPECT_EQ(requests[0]["shown"], false);
    EXPECT_EQ(requests[1]["kind"], "rewarded");
    EXPECT_EQ(requests[1]["outcome"], "close_early");
}

// The order of the rows matters. The get comes before any load, so it fails for want of a scene,
// and the load of a missing scene must leave the harness able to load a real one. The last two
// rows check that the earlier errors left no quit request and no links behind.
TEST(HarnessProtocol, BadCommandsAreErrorRepliesAndTheRunGoesOn) {
    HarnessRig rig;
    const std::vector<Step> steps = {
        {R"(not json)", R"({"ok":false,"error":"malformed JSON"})"},
        {R"([1,2])", R"({"ok":false,"error":"a command is a JSON object"})"},
        {R"({"scene":"HarnessFixture"})", R"({"ok":false,"error":"missing \"cmd\""})"},
        {R"({"cmd":7})", R"({"ok":false,"error":"\"cmd\" must be a string"})"},
        {R"({"cmd":"fly"})", R"({"ok":false,"error":"unknown command \"fly\""})"},
        {R"({"cmd":"get","path":"/Root","component":"HarnessProbe","field":"Count"})",
         R"({"ok":false,"error":"no scene is loaded"})"},
        {R"({"cmd":"load","scene":"Nowhere"})",
         R"({"ok":false,"error":"scene \"Nowhere\" could not be loaded: Scene load error: scenes/Nowhere.json"})"},
        {R"({"cmd":"autopilot","on":"yes"})", R"({"ok":false,"error":"\"on\" must be true or false"})"},
        {R"({"cmd":"load","scene":"HarnessFixture"})", R"({"ok":true,"scene":"HarnessFixture"})"},
        {R"({"cmd":"quit_requested"})", R"({"ok":true,"value":false})"},
        {R"({"cmd":"links"})", R"({"ok":true,"links":[]})"},
    };
    RunSteps(rig, steps);
    // Replies are single lines with "ok" first, whatever the command.
    std::string line = rig.harness.ExecuteLine(R"({"cmd":"time"})");
    // rfind with position 0 can match only at the very start, which makes it a "starts with" test.
    // It runs on the raw text because the order of keys cannot be seen in a parsed object.
    EXPECT_EQ(line.rfind(R"({"ok":true,)", 0), 0u) << line;
    EXPECT_EQ(line.find('\n'), std::string::npos);
    EXPECT_EQ(rig.harness.ExecuteLine("{}").rfind(R"({"ok":false,"error":)", 0), 0u);
}

// These lines go through ExecuteLine as text, since the limits on nesting and number size apply
// while the text is being parsed.
TEST(HarnessProtocol, HostileLinesGetAnErrorReplyNotACrash) {
    HarnessRig rig;
    // 50000 nested arrays would use up the stack of a parser that calls itself for each level, so
    // the depth has to be cut off during parsing and not checked afterwards.
    const std::string deep =
        R"({"cmd":"ads_config","rewarded":)" + std::string(50000, '[') + std::string(50000, ']') + "}";
    // With no closing brackets the text is malformed as well, but the depth error is the one
    // expected: the limit is reached long before the end of the line.
    const std::string deepArg = R"({"cmd":"call","arg":)" + std::string(50000, '[');  // never closed
    struct Case {
        std::string line;
        std::string error;  // fragment of the reply's error
    };
    // The fragments are looked for in the raw reply, where quotes inside a string are escaped,
    // hence the backslashes in the raw literals. 1e400 is beyond the range of a double, and the
    // 23-digit value is beyond a 64-bit integer; both are refused rather than rounded or clamped.
    const Case cases[] = {
        {deep, R"(bad command: line 1, field \"rewarded\": nested deeper than 64 levels)"},
        {deepArg, "nested deeper than 64 levels"},
        {R"({"cmd":"frames","n":1e400})", R"(field \"n\": number out of range: 1e400)"},
        {R"({"cmd":"pref","key":"TotalCash","value":-99999999999999999999999})", "number out of range"},
        {R"({"cmd":"frames","n":)", "malformed JSON"},
    };
    for (const Case& c : cases) {
        std::string reply = rig.harness.ExecuteLine(c.line);
        // Messages on failure show just the first 200 characters, so a reply that repeated its
        // huge input would not flood the test log.
        EXPECT_EQ(reply.rfind(R"({"ok":false,"error":)", 0), 0u) << reply.substr(0, 200);
        EXPECT_NE(reply.find(c.error), std::string::npos) << reply.substr(0, 200);
    }
    // A command nested as deep as the limit allows is still parsed and answered.
    std::string ok =
        rig.harness.ExecuteLine(R"({"cmd":"time","x":)" + std::string(60, '[') + std::string(60, ']') + "}");
    // 60 arrays inside the command object make 61 levels, within the 64 allowed. "time" has no use
    // for "x" and ignores it.
    EXPECT_EQ(ok.rfind(R"({"ok":true,)", 0), 0u) << ok;
}

// Whitespace before the slashes is allowed, and a lone carriage return counts as blank, so files
// with Windows line ends work too.
TEST(HarnessProtocol, SkipsBlankLinesAndComments) {
    for (const char* skip : {"", "   ", "\t\r", "// a comment", "  // indented comment"})
        EXPECT_TRUE(Harness::IsSkippable(skip)) << '"' << skip << '"';
    // A comment must be the first thing on its line. A single slash or a // after other text is
    // not skipped, so such a line goes on to the parser and gets an error reply instead of being
    // dropped in silence.
    for (const char* keep : {R"({"cmd":"time"})", "/ not a comment", "x // y"})
        EXPECT_FALSE(Harness::IsSkippable(keep)) << keep;
}

}  // namespace
