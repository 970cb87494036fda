// Load of a generated 5,000-object JSON scene: 50 districts of 80 plain objects and 5 car prefab
// instances (4 objects each); every object has a renderer with a procedural mesh and a link
// component with three references (absolute, relative, component by index) and a bound call.
// Goal: the whole load (read, parse, build) at most 50 ms in a release build.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include "AllTypes.h"
#include "platform/engine/Core.h"
#include "platform/engine/SceneLoader.h"

using namespace ah;

namespace {

// Initialization --------------------------------------------------------------------------

class BenchLink : public Component {
  public:
    Ref<SceneObject> target;          // somewhere else in the scene
    Ref<Transform> parent;            // relative ".."
    Array<Ref<Component>> renderers;  // component references
    float speed = 1;
    CallList onClick;
    void Ping() {}
    static void Reflect(TypeBuilder<BenchLink>& t) {
        t.Field<&BenchLink::target>("target")
            .Field<&BenchLink::parent>("parent")
            .Field<&BenchLink::renderers>("renderers")
            .Field<&BenchLink::speed>("speed")
            .Field<&BenchLink::onClick>("onClick")
            .Method<&BenchLink::Ping>("Ping");
    }
};

constexpr int kDistricts = 50;
constexpr int kPlain = 80;  // plain objects per district
constexpr int kCars = 5;    // car instances per district, 4 objects each

Json Renderer() {
    return {{"type", "MeshRenderer"},
            {"mesh", {{"shape", "box"}, {"size", {2, 1, 4}}}},
            {"materials", {{{"color", {0.8, 0.1, 0.1, 1}}, {"offsets", {{"_MainTex", {0, 0}}}}}}}};
}

Json Link(int d, int i) {
    std::string other = "/District" + std::to_string((d + 1) % kDistricts) + "/Obj" + std::to_string(i);
    return {{"type", "BenchLink"},
            {"speed", i * 0.5},
            {"target", {{"ref", other}}},
            {"parent", {{"ref", ".."}}},
            {"renderers", {{{"ref", "."}, {"component", "MeshRenderer"}, {"index", 0}}}},
            {"onClick", {{{"ref", other}, {"component", "BenchLink"}, {"method", "Ping"}}}}};
}

std::string WriteAssets() {
    auto dir = std::filesystem::temp_directory_path() / "ah-scene-load-bench";
    std::filesystem::create_directories(dir / "scenes");
    std::filesystem::create_directories(dir / "prefabs");
    Json wheel = {{"components", {Renderer()}}};
    Json car = {{"name", "Car"},
                {"components", {Renderer(), {{"type", "BenchLink"}, {"parent", {{"ref", "./Body"}}}}}},
                {"children",
                 {{{"name", "Body"}, {"components", {Renderer()}}},
                  {{"name", "WheelL"}, {"position", {-1, 0, 0}}, {"components", {Renderer()}}},
                  {{"name", "WheelR"}, {"position", {1, 0, 0}}, {"components", {Renderer()}}}}}};
    std::ofstream(dir / "prefabs/Car.json") << car.dump();
    Json objects = Json::array();
    for (int d = 0; d < kDistricts; ++d) {
        Json children = Json::array();
        for (int i = 0; i < kPlain - 1; ++i)
            children.push_back({{"name", "Obj" + std::to_string(i)},
                                {"position", {i, 0, d}},
                                {"rotation", {0, i * 3, 0}},
                                {"components", {Renderer(), Link(d, i)}}});
        for (int c = 0; c < kCars; ++c)
            children.push_back({{"prefab", "Car"},
                                {"name", "Car" + std::to_string(c)},
                                {"position", {c * 5, 0, d}},
                                {"overrides", {{"Body", {{"MeshRenderer", {{"color", {0, 0, 1, 1}}}}}}}}});
        objects.push_back({{"name", "District" + std::to_string(d)}, {"children", children}});
    }
    Json scene = {{"scene", "Big"}, {"objects", objects}};
    std::ofstream(dir / "scenes/Big.json") << scene.dump(1);
    return dir.string();
}

const std::string& Assets() {
    static const std::string dir = [] {
        Log::SetEcho(false);
        RegisterEngineTypes();
        Registry::Get().Add<BenchLink>("BenchLink");
        return WriteAssets();
    }();
    return dir;
}

// Update ----------------------------------------------------------------------------------

void BM_LoadScene5000(benchmark::State& state) {
    const std::string& dir = Assets();
    size_t objects = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ForgetSceneSources();  // the first load of a scene: read and parse included
        state.ResumeTiming();
        SceneLoadResult r = LoadSceneFile(dir, "Big");
        if (!r.scene) {
            state.SkipWithError(r.errors.empty() ? "load failed" : r.errors[0].c_str());
            break;
        }
        objects = r.scene->Objects().size();
        state.PauseTiming();
        r.scene.reset();  // teardown is not part of the load
        state.ResumeTiming();
    }
    state.counters["objects"] = static_cast<double>(objects);
}
BENCHMARK(BM_LoadScene5000)->Unit(benchmark::kMillisecond);

// The part a background load runs on the worker thread, the first time a scene is read.
void BM_ReadAndParse5000(benchmark::State& state) {
    const std::string& dir = Assets();
    for (auto _ : state) {
        state.PauseTiming();
        ForgetSceneSources();
        state.ResumeTiming();
        benchmark::DoNotOptimize(ReadSceneSource(dir, "Big"));
    }
}
BENCHMARK(BM_ReadAndParse5000)->Unit(benchmark::kMillisecond);

// The same read once the scene was parsed before: its files are compared with what was kept.
void BM_ReadAgain5000(benchmark::State& state) {
    const std::string& dir = Assets();
    ReadSceneSource(dir, "Big");
    for (auto _ : state) benchmark::DoNotOptimize(ReadSceneSource(dir, "Big"));
}
BENCHMARK(BM_ReadAgain5000)->Unit(benchmark::kMillisecond);

// The part a background load runs on the main thread, in slices.
void BM_Instantiate5000(benchmark::State& state) {
    const std::string& dir = Assets();
    SceneSource parsed = ReadSceneSource(dir, "Big");
    for (auto _ : state) {
        state.PauseTiming();
        SceneSource copy = parsed;
        state.ResumeTiming();
        SceneInstantiator inst(std::move(copy));
        SceneLoadResult r = inst.Take();
        state.PauseTiming();
        r.scene.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Instantiate5000)->Unit(benchmark::kMillisecond);

}  // namespace
