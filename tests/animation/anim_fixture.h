#pragma once
// A small world for animation tests: clip, controller and override files written into the world's
// content folder, a rig of plain objects, and a component that records every clip event it gets.
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/animation/animator.h"
#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "engine/data/asset.h"
#include "engine/data/component_registry.h"
#include "engine/data/schema.h"
#include "support/clip_event_recorder.h"
#include "support/world.h"

namespace animtest {

using Call = test::ClipEventCall;

// Receives clip events: every call lands in calls() with the frame it came in.
class EventRecorder : public test::ClipEventRecorder<EventRecorder> {
public:
    static void Describe(engine::Schema<EventRecorder>& s) {
        s.Method("Hit", &EventRecorder::Hit)
            .Method("EndAttack", &EventRecorder::EndAttack)
            .Method("Tick", &EventRecorder::Tick)
            .Method("Note", &EventRecorder::Note)
            .Method("Count", &EventRecorder::Count)
            .Method("Later", &EventRecorder::Later);
    }
    void Hit() { Record("Hit"); }
    void EndAttack() { Record("EndAttack"); }
    void Tick() { Record("Tick"); }
    void Note(std::string s) { Record("Note", s); }
    void Count(int n) { Record("Count", std::to_string(n)); }
    engine::Routine Later() {
        Record("Later.begin");
        co_await engine::NextFrame();
        Record("Later.end");
    }
};

inline std::vector<std::string> Methods() { return EventRecorder::Methods(); }

class AnimWorld : public ::testing::Test {
protected:
    void SetUp() override {
        engine::ComponentRegistry::Global().Register<EventRecorder>("EventRecorder");
        EventRecorder::calls().clear();
    }

    void Write(const std::string& relative, const std::string& text) {
        const auto p = world.assetsDir() / relative;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << text;
        engine::Assets::ClearCache();
    }
    void WriteClip(const std::string& name, const std::string& json) { Write("clips/" + name + ".json", json); }
    void WriteController(const std::string& name, const std::string& json) {
        Write("controllers/" + name + ".json", json);
    }
    void WriteOverrides(const std::string& name, const std::string& json) {
        Write("overrides/" + name + ".json", json);
    }

    // A root with a recorder and an animator on `controller`, bones "Hips" and "Hips/Spine".
    engine::Animator* MakeAnimated(const std::string& controllerName, const std::string& name = "Zombie") {
        engine::GameObject* root = world.engine().CreateObject(name);
        engine::GameObject* hips = world.engine().CreateObject("Hips", &root->transform());
        hips->transform().SetLocalPosition({0, 1, 0});
        world.engine().CreateObject("Spine", &hips->transform());
        root->AddComponent<EventRecorder>();
        auto* a = root->AddComponent<engine::Animator>();
        a->controller = engine::Assets::Get<engine::AnimatorController>(controllerName);
        EXPECT_TRUE(a->controller) << "controller " << controllerName << " did not load";
        return a;
    }

    test::World world;
};

}  // namespace animtest
