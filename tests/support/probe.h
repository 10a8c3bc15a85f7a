#pragma once
// Test components that record what the engine does to them.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/data/action.h"
#include "engine/data/schema.h"

namespace test {

// Every lifecycle call as "label.Call", in order, across all probes.
std::vector<std::string>& Events();

class Probe : public engine::Component {
public:
    std::string label = "probe";
    int number = 0;
    float speed = 1;  // units per second
    std::vector<int> table;
    engine::Ref<engine::GameObject> other;
    engine::Ref<Probe> otherProbe;
    engine::ActionList onPing;
    bool destroySelfInAwake = false;

    static void Describe(engine::Schema<Probe>& s);
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void FixedUpdate() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

    void Ping(int n);
    void Hello();
    engine::Routine Count();
    int pings = 0;
    int counted = 0;
    bool recordFrames = false;
};

// Keeps the first copy alive across scenes; later copies destroy themselves in Awake.
class TestSingleton : public engine::Component {
public:
    static inline TestSingleton* instance = nullptr;
    int value = 0;
    static void Describe(engine::Schema<TestSingleton>& s);
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace test
