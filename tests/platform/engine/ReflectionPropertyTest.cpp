// Fields behind accessors and fields answered at run time, read and written by name.
#include <gtest/gtest.h>

#include <map>

#include "platform/engine/Core.h"

namespace ah::test {
namespace {

// Exercises reading and writing fields by name where no plain member is bound: a clamped property,
// a computed one without a setter, and names looked up in a map at run time. The test goes through
// GetFieldValue and SetFieldValue on a derived type that adds nothing, so each answer comes from
// what the base reflects. Unknown names and refused values end in std::invalid_argument.
class Gauge : public Component {
  public:
    float level = 0;
    std::map<std::string, float> extra{{"needle", 0.25f}};
    float Level() const { return level; }
    void SetLevel(float v) { level = math::Clamp(v, 0, 10); }
    int Doubled() const { return static_cast<int>(level * 2); }
    // False means that the name isn't in the map, which is different from a known name with a bad
    // value: SetExtra throws for that.
    bool GetExtra(const std::string& n, Json& out) const {
        auto it = extra.find(n);
        if (it == extra.end()) return false;
        out = it->second;
        return true;
    }
    bool SetExtra(const std::string& n, const Json& v) {
        auto it = extra.find(n);
        if (it == extra.end()) return false;
        if (!v.is_number()) throw std::invalid_argument(n + ": expected a number");
        it->second = v.get<float>();
        return true;
    }
    static void Reflect(TypeBuilder<Gauge>& t) {
        // A property takes a getter and, optionally, a setter; without one, as for "doubled", it
        // is read-only.
        t.Property<&Gauge::Level, &Gauge::SetLevel>("level")
            .Property<&Gauge::Doubled>("doubled")
            .DynamicFields<&Gauge::GetExtra, &Gauge::SetExtra>();
    }
};

class BigGauge : public Gauge {
  public:
    static void Reflect(TypeBuilder<BigGauge>&) {}
};

TEST(ReflectionPropertyTest, AccessorsAndRunTimeNamesReadAndWriteByNameAndDerivedTypesKeepThem) {
    Registry::Get().Add<Gauge>("TestGauge");
    Registry::Get().Add<BigGauge>("TestBigGauge", 0, "TestGauge");
    Engine engine;
    Scene scene("Gauges");
    BigGauge& g = scene.CreateObject("G").AddComponent<BigGauge>();
    RefContext ctx{&scene, &g.Object(), "", nullptr};

    // 42 is clamped to 10, and "doubled" then gives 20.
    SetFieldValue(g, "level", 42, ctx);  // through the clamping setter
    EXPECT_EQ(g.level, 10);
    EXPECT_EQ(GetFieldValue(g, "level"), 10);
    EXPECT_EQ(GetFieldValue(g, "doubled"), 20);
    EXPECT_THROW(SetFieldValue(g, "doubled", 3, ctx), std::invalid_argument);  // read-only

    // 0.25 and 0.5 are exact in binary, so float and double compare equal.
    EXPECT_EQ(GetFieldValue(g, "needle"), 0.25);
    SetFieldValue(g, "needle", 0.5, ctx);
    EXPECT_EQ(g.extra["needle"], 0.5f);
    EXPECT_THROW(SetFieldValue(g, "needle", "up", ctx), std::invalid_argument);
    EXPECT_THROW(GetFieldValue(g, "pressure"), std::invalid_argument);
    EXPECT_THROW(SetFieldValue(g, "pressure", 1, ctx), std::invalid_argument);
}

}  // namespace
}  // namespace ah::test
