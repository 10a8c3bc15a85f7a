/*
 * Records component callbacks as strings in one shared list, so a test can check what ran and in
 * which order. Probe joins its label to the call's name, and adds the per-frame calls only while
 * recordFrames is set. TestSingleton keeps a static pointer to its first live copy and destroys
 * the object of a later one.
 */
#include "support/probe.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/data/component_registry.h"
#include "support/world.h"

namespace test {

std::vector<std::string>& Events() {
    // Built on the first call and shared from then on. Nothing here empties it, so entries stay
    // until a caller clears them through the reference.
    static std::vector<std::string> events;
    return events;
}

void Probe::Describe(engine::Schema<Probe>& s) {
    s.Field("label", &Probe::label)
        .Field("number", &Probe::number)
        .Field("speed", &Probe::speed)
        .Field("table", &Probe::table)
        .Length(4)
        .Field("other", &Probe::other)
        .Field("otherProbe", &Probe::otherProbe)
        .Field("onPing", &Probe::onPing)
        .Field("destroySelfInAwake", &Probe::destroySelfInAwake)
        .Method("Ping", &Probe::Ping)
        .Method("Hello", &Probe::Hello)
        .Method("Count", &Probe::Count);
}

void Probe::Awake() {
    Events().push_back(label + ".Awake");
    // The event is pushed first, so Awake is on record even when the probe destroys its own
    // object.
    if (destroySelfInAwake) engine::Destroy(&gameObject());
}
void Probe::OnEnable() { Events().push_back(label + ".OnEnable"); }
void Probe::OnDisable() { Events().push_back(label + ".OnDisable"); }
void Probe::Start() { Events().push_back(label + ".Start"); }
void Probe::FixedUpdate() {
    if (recordFrames) Events().push_back(label + ".FixedUpdate");
}
void Probe::Update() {
    if (recordFrames) Events().push_back(label + ".Update");
}
void Probe::LateUpdate() {
    if (recordFrames) Events().push_back(label + ".LateUpdate");
}
void Probe::OnDestroy() { Events().push_back(label + ".OnDestroy"); }
void Probe::Ping(int n) {
    pings += n;
    engine::Invoke(onPing);
}
void Probe::Hello() { Events().push_back(label + ".Hello"); }
engine::Routine Probe::Count() {
    for (;;) {
        // Counts before it yields, so the first run already gives 1.
        ++counted;
        co_await engine::NextFrame();
    }
}

void TestSingleton::Describe(engine::Schema<TestSingleton>& s) { s.Field("value", &TestSingleton::value); }
void TestSingleton::Awake() {
    if (instance && instance != this) {
        engine::Destroy(&gameObject());
        return;
    }
    instance = this;
    engine::DontDestroyOnLoad(&gameObject());
}
void TestSingleton::OnDestroy() {
    // A duplicate is destroyed too, and must not clear the pointer to the first copy.
    if (instance == this) instance = nullptr;
}

void RegisterTestComponents(engine::ComponentRegistry& registry) {
    registry.Register<Probe>("Probe");
    registry.Register<TestSingleton>("TestSingleton");
}

}  // namespace test
