/*
 * Reads small JSON texts into a struct through its schema to check which values the ranges let
 * through, then checks that an engine can take on new systems while walking those it has. In the
 * range tests, Read parses the text, fills the struct in place and returns the collected errors.
 * The system test counts hook calls through one shared integer over two frames.
 */
#include <gtest/gtest.h>

#include <limits>
#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "engine/data/schema.h"

namespace {

// A Range call bounds the field declared just before it, so the order of this chain matters. On
// the vector it bounds each component by itself, so an error can name /size/1.
struct Limits {
    float radius = 0.5f;  // metres, >= 0
    int axis = 1;         // 0..2
    engine::Vector3 size{1, 1, 1};
    static void Describe(engine::Schema<Limits>& s) {
        s.Field("radius", &Limits::radius)
            .Range(0, std::numeric_limits<double>::infinity())
            .Field("axis", &Limits::axis)
            .Range(0, 2)
            .Field("size", &Limits::size)
            .Range(0, std::numeric_limits<double>::infinity());
    }
};

std::vector<std::string> Read(const char* text, Limits& out) {
    engine::ReadContext ctx("t.json");
    engine::SchemaOf<Limits>().ReadFields(&out, nlohmann::json::parse(text), ctx);
    return ctx.errors();
}

}  // namespace

TEST(SchemaRange, ValuesInsideTheRangeReadAndOutsideAreReportedWithTheirPath) {
    Limits ok;
    // Both ends count as inside: 0 is the lower bound of radius and 2 the upper bound of axis.
    EXPECT_TRUE(Read(R"({"radius": 0, "axis": 2, "size": [0, 3, 4]})", ok).empty());
    EXPECT_EQ(ok.radius, 0);
    EXPECT_EQ(ok.axis, 2);
    EXPECT_EQ(ok.size, engine::Vector3(0, 3, 4));

    Limits bad;
    const auto errors = Read(R"({"radius": -0.5, "axis": 3, "size": [1, -2, 1]})", bad);
    ASSERT_EQ(errors.size(), 3u);
    std::string all;
    for (auto& e : errors) all += e + "\n";
    EXPECT_NE(all.find("t.json: /radius: value -0.5 is out of range: expected at least 0"), std::string::npos) << all;
    EXPECT_NE(all.find("t.json: /axis: value 3 is out of range: expected 0 to 2"), std::string::npos) << all;
    EXPECT_NE(all.find("t.json: /size/1: value -2 is out of range: expected at least 0"), std::string::npos) << all;
    // The rejected values leave the defaults in place.
    EXPECT_EQ(bad.radius, 0.5f);
    EXPECT_EQ(bad.axis, 1);
    EXPECT_EQ(bad.size, engine::Vector3(1, 1, 1));
}

TEST(SchemaRange, AWrongTypeIsStillReportedByTheFieldsOwnReader) {
    Limits l;
    // A single error shows that the range check adds none of its own for a value that could not be
    // read.
    const auto errors = Read(R"({"axis": "y"})", l);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("expected an integer"), std::string::npos) << errors[0];
}

namespace {
struct CountingSystem : engine::EngineSystem {
    int* calls;
    explicit CountingSystem(int* c) : calls(c) {}
    void OnAnimate(float) override { ++*calls; }
};
// Installs another system from inside its own hook, the way a service installed on first use is
// added when a component created by an animation event needs it.
struct InstallingSystem : engine::EngineSystem {
    engine::Engine* engine;
    int* calls;
    bool done = false;
    InstallingSystem(engine::Engine* e, int* c) : engine(e), calls(c) {}
    void OnAnimate(float) override {
        if (done) return;
        // Stays set after the first frame: otherwise the second would add 64 more systems and the
        // total would be 64 + 128 = 192.
        done = true;
        for (int i = 0; i < 64; ++i) engine->AddSystem(std::make_unique<CountingSystem>(calls));
    }
};
}  // namespace

TEST(EngineSystems, ASystemAddedInsideAHookJoinsTheWalkSafely) {
    engine::Engine e;
    int calls = 0;
    e.AddSystem(std::make_unique<InstallingSystem>(&e, &calls));
    e.Frame(1.0 / 60);
    EXPECT_EQ(calls, 64);  // the new ones were reached in the same walk, without a dangling iterator
    e.Frame(1.0 / 60);
    EXPECT_EQ(calls, 128);
}
