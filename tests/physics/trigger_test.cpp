// Trigger enter and exit: once per overlapping pair, on both objects, and an exit whenever
// either side goes away.
#include "physics_fixture.h"

using namespace engine;
using test::PhysicsTest;
using test::TriggerLog;
using V = std::vector<std::string>;

namespace {

class TriggerTest : public PhysicsTest {
protected:
    // A static trigger volume at the origin and a kinematic body that walks through it.
    void SetUp() override {
        zone = Box("Zone", {0, 0, 0}, {2, 2, 2}, true);
        zoneLog = zone->gameObject().AddComponent<TriggerLog>();
        walker = Ball("Walker", {-5, 0, 0}, 0.5f);
        Body(walker, 1, true);
        walkerLog = walker->gameObject().AddComponent<TriggerLog>();
    }
    void Place(float x) { walker->transform().SetLocalPosition({x, 0, 0}); }

    BoxCollider* zone = nullptr;
    SphereCollider* walker = nullptr;
    TriggerLog* zoneLog = nullptr;
    TriggerLog* walkerLog = nullptr;
};

TEST_F(TriggerTest, EnterAndExitOncePerPairOnBothObjects) {
    FixedStep(3);
    EXPECT_TRUE(zoneLog->events.empty());
    Place(-1.2f);  // overlapping the zone's face at x = -1
    FixedStep();
    EXPECT_EQ(zoneLog->events, (V{"enter Walker"}));
    EXPECT_EQ(walkerLog->events, (V{"enter Zone"}));
    for (float x = -1; x <= 1; x += 0.25f) {  // staying inside: nothing more
        Place(x);
        FixedStep();
    }
    EXPECT_EQ(zoneLog->events.size(), 1u);
    Place(5);
    FixedStep();
    EXPECT_EQ(zoneLog->events, (V{"enter Walker", "exit Walker"}));
    EXPECT_EQ(walkerLog->events, (V{"enter Zone", "exit Zone"}));
    Place(0);
    FixedStep();
    EXPECT_EQ(zoneLog->events.back(), "enter Walker");  // a new visit is a new pair
}

TEST_F(TriggerTest, TriggerAgainstTriggerCountsButTwoStaticCollidersNeverMeet) {
    walker->isTrigger = true;  // switched at run time: a moving trigger meets a static one
    Place(0);
    auto* post = Box("Post", {0, 0, 0}, {0.5f, 0.5f, 0.5f});    // static solid inside the zone
    auto* other = Box("Other", {0.5f, 0, 0}, {1, 1, 1}, true);  // static trigger inside too
    auto* postLog = post->gameObject().AddComponent<TriggerLog>();
    auto* otherLog = other->gameObject().AddComponent<TriggerLog>();
    FixedStep();
    std::vector<std::string> z = zoneLog->events;
    std::sort(z.begin(), z.end());
    EXPECT_EQ(z, (V{"enter Walker"}));
    std::vector<std::string> w = walkerLog->events;
    std::sort(w.begin(), w.end());
    EXPECT_EQ(w, (V{"enter Other", "enter Post", "enter Zone"}));
    EXPECT_EQ(postLog->events, (V{"enter Walker"}));
    EXPECT_EQ(otherLog->events, (V{"enter Walker"}));
}

TEST_F(TriggerTest, ASolidBodyRestingInsideStaysInsideWhenItSleeps) {
    Place(40);
    Ground(-1);
    auto* crate = Box("Crate", {0, -0.5f, 0}, {0.5f, 0.5f, 0.5f});
    Rigidbody* rb = Body(crate);
    world.Step(300);  // 5 s: long enough to fall asleep
    EXPECT_TRUE(rb->IsSleeping());
    EXPECT_EQ(zoneLog->events, (V{"enter Crate"}));
}

// Every way one side of a pair can go away, from either side: one exit for the survivor.
struct GoneCase {
    const char* name;
    bool zoneGoes;  // else the walker goes
    enum How { DisableCollider, Deactivate, DestroyObject, DestroyCollider } how;
};

class TriggerGone : public TriggerTest, public ::testing::WithParamInterface<GoneCase> {};

TEST_P(TriggerGone, TheOtherSideGetsOneExit) {
    const GoneCase& c = GetParam();
    Place(0);
    FixedStep();
    ASSERT_EQ(zoneLog->events, (V{"enter Walker"}));
    Collider* going = c.zoneGoes ? static_cast<Collider*>(zone) : walker;
    TriggerLog* survivor = c.zoneGoes ? walkerLog : zoneLog;
    const std::string goneName = going->gameObject().name;
    switch (c.how) {
        case GoneCase::DisableCollider: going->SetEnabled(false); break;
        case GoneCase::Deactivate: going->gameObject().SetActive(false); break;
        case GoneCase::DestroyObject: engine::Destroy(&going->gameObject()); break;
        case GoneCase::DestroyCollider: engine::Destroy(going); break;
    }
    world.Step(1, 0.001);  // a frame without a fixed step: destruction happens at its end
    if (c.how == GoneCase::DestroyObject || c.how == GoneCase::DestroyCollider) {
        EXPECT_EQ(survivor->events, (V{"enter " + goneName, "exit " + goneName}));
    } else {
        EXPECT_EQ(survivor->events.size(), 1u) << "switching off reports in the next fixed step";
    }
    FixedStep(3);
    EXPECT_EQ(survivor->events, (V{"enter " + goneName, "exit " + goneName}));
}

INSTANTIATE_TEST_SUITE_P(Sides, TriggerGone,
                         ::testing::Values(GoneCase{"ZoneDisabled", true, GoneCase::DisableCollider},
                                           GoneCase{"WalkerDisabled", false, GoneCase::DisableCollider},
                                           GoneCase{"ZoneDeactivated", true, GoneCase::Deactivate},
                                           GoneCase{"WalkerDeactivated", false, GoneCase::Deactivate},
                                           GoneCase{"ZoneDestroyed", true, GoneCase::DestroyObject},
                                           GoneCase{"WalkerDestroyed", false, GoneCase::DestroyObject},
                                           GoneCase{"ZoneColliderDestroyed", true, GoneCase::DestroyCollider},
                                           GoneCase{"WalkerColliderDestroyed", false, GoneCase::DestroyCollider}),
                         [](const ::testing::TestParamInfo<GoneCase>& i) { return std::string(i.param.name); });

TEST_F(TriggerTest, SwitchedOffAndOnAgainInsideIsAnExitAndANewEnter) {
    Place(0);
    FixedStep();
    walker->SetEnabled(false);
    walker->SetEnabled(true);
    FixedStep();
    EXPECT_EQ(zoneLog->events, (V{"enter Walker", "exit Walker", "enter Walker"}));
}

// A trigger on a child of a body with two solid parts names the part it touches.
TEST_F(PhysicsTest, APartOfACompoundBodyIsReportedByItself) {
    GameObject* body = Make("Body", {0, 0, 0});
    Body(body->AddComponent<BoxCollider>(), 1, true);
    GameObject* arm = world.engine().CreateObject("Arm", &body->transform());
    arm->transform().SetLocalPosition({3, 0, 0});
    arm->AddComponent<BoxCollider>();
    auto* hand = Ball("Hand", {3, 2, 0}, 0.4f, true);
    auto* log = hand->gameObject().AddComponent<TriggerLog>();
    FixedStep();
    EXPECT_TRUE(log->events.empty());
    hand->transform().SetLocalPosition({3, 0.6f, 0});
    FixedStep();
    EXPECT_EQ(log->events, (V{"enter Arm"}));
    // A trigger on the body itself never meets the body's own parts.
    auto* sense = Make("Sense", {0, 0, 0});
    sense->transform().SetParent(&body->transform());
    sense->AddComponent<SphereCollider>()->isTrigger = true;
    auto* senseLog = sense->AddComponent<TriggerLog>();
    FixedStep();
    EXPECT_TRUE(senseLog->events.empty());
}

// Callbacks that switch things off or destroy them while the physics world delivers.
class Disabler : public Component {
public:
    bool destroy = false;
    void OnTriggerEnter(Collider& other) override {
        if (destroy) engine::Destroy(&other.gameObject());
        else other.gameObject().SetActive(false);
    }
};

TEST_F(TriggerTest, ACallbackThatDeactivatesTheOtherSideIsSafe) {
    zone->gameObject().AddComponent<Disabler>();
    Place(0);
    FixedStep();
    EXPECT_FALSE(walker->gameObject().activeInHierarchy());
    FixedStep();
    EXPECT_EQ(zoneLog->events, (V{"enter Walker", "exit Walker"}));
    EXPECT_EQ(walkerLog->events, (V{"enter Zone", "exit Zone"}));  // an inactive object still hears it left
}

TEST_F(TriggerTest, ACallbackThatDestroysTheOtherSideIsSafe) {
    zone->gameObject().AddComponent<Disabler>()->destroy = true;
    Ref<GameObject> gone(&walker->gameObject());
    Place(0);
    FixedStep();
    EXPECT_FALSE(gone);
    EXPECT_EQ(zoneLog->events, (V{"enter Walker", "exit Walker"}));
    FixedStep();
    EXPECT_EQ(zoneLog->events.size(), 2u);
}

}  // namespace

// Layers the game keeps apart never meet; the setting is the program's, so the test puts it back.
TEST_F(TriggerTest, LayersThatIgnoreEachOtherNeverPair) {
    zone->gameObject().layer = 20;
    walker->gameObject().layer = 21;
    auto* solidWall = Box("Wall", {3, 0, 0}, {1, 4, 4}, false, 22);
    auto* ball = Ball("Ball", {3, 3, 0}, 0.4f, false, 21);
    Body(ball);
    Physics::IgnoreLayerCollision(20, 21);
    Physics::IgnoreLayerCollision(21, 22);
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(21, 20));
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(20, 22));
    Place(0);
    FixedStep(60);
    EXPECT_TRUE(zoneLog->events.empty()) << "no trigger pair";
    EXPECT_LT(ball->transform().position().y, 1.0f) << "falls through the wall it ignores";
    // Queries still see every layer.
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 0.5f, 1 << 21).size(), 1u);
    Physics::IgnoreLayerCollision(20, 21, false);
    Physics::IgnoreLayerCollision(21, 22, false);
    (void)solidWall;
}

namespace {
// Hears only exits.
class ExitOnly : public Component {
public:
    void OnTriggerExit(Collider&) override {}
};
class LogSubclass : public TriggerLog {};
class Deaf : public Component {
public:
    void Update() override {}
};
static_assert(HearsTriggers<TriggerLog>() && HearsTriggers<ExitOnly>() && HearsTriggers<LogSubclass>());
static_assert(!HearsTriggers<Deaf>() && !HearsTriggers<BoxCollider>() && !HearsTriggers<Rigidbody>());
}  // namespace

// Pairs nobody on either side would hear are left out of the physics world; a listener added later
// while the two overlap hears the enter on the next step, like any new pair.
TEST_F(PhysicsTest, AListenerAddedWhileInsideHearsTheEnterOnTheNextStep) {
    auto* zone = Box("Zone", {0, 0, 0}, {2, 2, 2}, true);
    auto* walker = Ball("Walker", {0, 0, 0}, 0.5f);
    Body(walker, 1, true);
    auto* post = Box("Post", {0.5f, 0, 0}, {0.2f, 0.2f, 0.2f});  // a second body in the zone
    Body(post, 1, true);
    FixedStep(3);
    EXPECT_FALSE(zone->gameObject().hearsTriggers());

    auto* walkerLog = walker->gameObject().AddComponent<TriggerLog>();
    FixedStep();
    EXPECT_EQ(walkerLog->events, (V{"enter Zone"}));
    // The post's pair with the zone starts only when one of the two listens.
    auto* zoneLog = zone->gameObject().AddComponent<ExitOnly>();
    auto* postLog = post->gameObject().AddComponent<TriggerLog>();
    FixedStep();
    EXPECT_EQ(postLog->events, (V{"enter Zone"}));
    walker->transform().SetLocalPosition({5, 0, 0});
    FixedStep();
    EXPECT_EQ(walkerLog->events, (V{"enter Zone", "exit Zone"}));
    (void)zoneLog;
}

TEST_F(PhysicsTest, AListenerOnOnePartOfACompoundBodyMakesTheBodyHear) {
    auto* zone = Box("Zone", {0, 0, 0}, {4, 4, 4}, true);
    GameObject* root = Make("Cart", {0, 0, 0});
    auto* rb = root->AddComponent<Rigidbody>();
    rb->isKinematic = true;
    auto* wheel = Make("Wheel", {1, 0, 0});
    wheel->transform().SetParent(&root->transform(), false);
    wheel->AddComponent<SphereCollider>()->radius = 0.3f;
    root->AddComponent<BoxCollider>()->size = {1, 1, 1};
    FixedStep(2);
    auto* log = wheel->AddComponent<TriggerLog>();
    FixedStep();
    EXPECT_EQ(log->events, (V{"enter Zone"}));
    (void)zone;
}

// Triggers on a layer that does not meet itself (sense volumes) are paired by the engine instead
// of Bullet's broadphase. They must agree with an ordinary trigger in every case: each shape
// against each shape, just touching and just apart, and through the queries.
namespace {
enum class Shape { Ball, Box, Capsule, Mesh };
const char* Name(Shape s) {
    switch (s) {
        case Shape::Ball: return "Ball";
        case Shape::Box: return "Box";
        case Shape::Capsule: return "Capsule";
        case Shape::Mesh: return "Mesh";
    }
    return "?";
}
struct SensorCase {
    Shape sensor, other;
    float gap;  // metres between the two along x; negative overlaps
};
std::ostream& operator<<(std::ostream& o, const SensorCase& c) {
    return o << Name(c.sensor) << " against " << Name(c.other) << " at " << c.gap;
}

constexpr int kSensorLayer = 20, kSensedLayer = 21, kOrdinaryLayer = 22;

// A sensor layer for the test's life: layer 20 meets only layer 21.
class SensorLayers {
public:
    SensorLayers() {
        for (int l = 0; l < 32; ++l) Physics::IgnoreLayerCollision(kSensorLayer, l, l != kSensedLayer);
    }
    ~SensorLayers() {
        for (int l = 0; l < 32; ++l) Physics::IgnoreLayerCollision(kSensorLayer, l, false);
    }
};

class SensorTest : public PhysicsTest, public ::testing::WithParamInterface<SensorCase> {
protected:
    SensorLayers layers;

    // A shape whose faces along x lie 0.5 m from its centre.
    Collider* Put(Shape s, const std::string& name, float x, bool trigger, int layer) {
        GameObject* o = Make(name, {x, 0, 0}, layer);
        switch (s) {
            case Shape::Ball: {
                auto* c = o->AddComponent<SphereCollider>();
                c->radius = 0.5f;
                c->isTrigger = trigger;
                return c;
            }
            case Shape::Box: {
                auto* c = o->AddComponent<BoxCollider>();
                c->size = {1, 0.6f, 0.8f};
                c->isTrigger = trigger;
                return c;
            }
            case Shape::Capsule: {
                auto* c = o->AddComponent<CapsuleCollider>();
                c->radius = 0.2f;
                c->height = 1;
                c->direction = 0;
                c->isTrigger = trigger;
                return c;
            }
            case Shape::Mesh: {
                auto* c = o->AddComponent<MeshCollider>();
                c->mesh.shape = MeshShape::Box;
                c->mesh.size = {1, 0.6f, 0.8f};
                c->isTrigger = trigger;
                return c;
            }
        }
        return nullptr;
    }
};

TEST_P(SensorTest, AgreesWithAnOrdinaryTrigger) {
    const SensorCase& c = GetParam();
    // Each volume is carried by a kinematic body (triggers on nothing never meet static things);
    // the other side is a static collider. The ordinary copy sits 10 m away with its own partner.
    Collider* sensor = Put(c.sensor, "Sensor", 0, true, kSensorLayer);
    Body(sensor, 1, true);
    Put(c.other, "Sensed", 1 + c.gap, false, kSensedLayer);
    Collider* ordinary = Put(c.sensor, "Ordinary", 0, true, kOrdinaryLayer);
    ordinary->transform().SetLocalPosition({0, 0, 10});
    Body(ordinary, 1, true);
    Put(c.other, "Partner", 1 + c.gap, false, kOrdinaryLayer)->transform().SetLocalPosition({1 + c.gap, 0, 10});
    auto* sensorLog = sensor->gameObject().AddComponent<TriggerLog>();
    auto* ordinaryLog = ordinary->gameObject().AddComponent<TriggerLog>();
    FixedStep(2);
    EXPECT_EQ(ordinaryLog->events, c.gap < 0 ? V{"enter Partner"} : V{}) << "Bullet's own answer";
    EXPECT_EQ(sensorLog->events, c.gap < 0 ? V{"enter Sensed"} : V{});
}

std::vector<SensorCase> SensorCases() {
    std::vector<SensorCase> out;
    for (Shape s : {Shape::Ball, Shape::Box, Shape::Capsule, Shape::Mesh})
        for (Shape o : {Shape::Ball, Shape::Box, Shape::Capsule, Shape::Mesh})
            for (float gap : {-0.03f, 0.03f}) out.push_back({s, o, gap});
    return out;
}
INSTANTIATE_TEST_SUITE_P(Shapes, SensorTest, ::testing::ValuesIn(SensorCases()));

class SensorPairs : public PhysicsTest {
protected:
    SensorLayers layers;
};

TEST_F(SensorPairs, MeetOnlyTheLayersTheirLayerMeetsAndAreSeenByQueries) {
    auto* ear = Ball("Ear", {0, 0, 0}, 3, true, kSensorLayer);
    Body(ear, 1, true);
    auto* earLog = ear->gameObject().AddComponent<TriggerLog>();
    auto* walker = Ball("Walker", {8, 0, 0}, 0.5f, false, kSensedLayer);
    Body(walker, 1, true);
    Body(Ball("Stranger", {1, 0, 0}, 0.5f, false, kOrdinaryLayer), 1, true);
    auto* otherEar = Ball("OtherEar", {1, 0, 0}, 3, true, kSensorLayer);  // its own layer: never met
    Body(otherEar, 1, true);
    FixedStep();
    EXPECT_TRUE(earLog->events.empty());
    walker->transform().SetLocalPosition({3.2f, 0, 0});
    FixedStep();
    EXPECT_EQ(earLog->events, (V{"enter Walker"}));
    walker->transform().SetLocalPosition({8, 0, 0});
    FixedStep();
    EXPECT_EQ(earLog->events, (V{"enter Walker", "exit Walker"}));

    // Rays and overlaps find sensors as they find any trigger, and the layer mask keeps them off.
    RaycastHit hit;
    EXPECT_TRUE(Physics::Raycast({-10, 0, 0}, {1, 0, 0}, 20, 1 << kSensorLayer, hit));
    EXPECT_EQ(hit.collider, ear);
    EXPECT_NEAR(hit.distance, 7, 1e-3);
    EXPECT_FALSE(Physics::Raycast({-10, 0, 0}, {1, 0, 0}, 20, 1 << kOrdinaryLayer, hit) && hit.collider == ear);
    const auto near = Physics::OverlapSphere({-3.5f, 0, 0}, 0.6f, ~0);
    EXPECT_EQ(near, (std::vector<Collider*>{ear}));
    // Switched off, it is gone from both.
    ear->SetEnabled(false);
    EXPECT_TRUE(Physics::OverlapSphere({-3.5f, 0, 0}, 0.6f, ~0).empty());
}

TEST_F(SensorPairs, SensorsOfTwoLayersThatMeetEachOtherPair) {
    // Layer 23 is a second sensor layer, meeting only layer 20.
    for (int l = 0; l < 32; ++l) Physics::IgnoreLayerCollision(23, l, l != kSensorLayer);
    Physics::IgnoreLayerCollision(kSensorLayer, 23, false);
    auto* ear = Ball("Ear", {0, 0, 0}, 1, true, kSensorLayer);
    Body(ear, 1, true);
    auto* fist = Box("Fist", {1.2f, 0, 0}, {0.5f, 0.5f, 0.5f}, true, 23);
    auto* log = fist->gameObject().AddComponent<TriggerLog>();
    FixedStep();
    EXPECT_EQ(log->events, (V{"enter Ear"}));
    for (int l = 0; l < 32; ++l) Physics::IgnoreLayerCollision(23, l, false);
}

TEST_F(SensorPairs, ALayerThatComesToMeetItselfPairsItsTriggersAgain) {
    auto* a = Ball("A", {0, 0, 0}, 1, true, kSensorLayer);
    Body(a, 1, true);
    auto* b = Ball("B", {1, 0, 0}, 1, true, kSensorLayer);
    auto* log = b->gameObject().AddComponent<TriggerLog>();
    FixedStep();
    EXPECT_TRUE(log->events.empty());
    Physics::IgnoreLayerCollision(kSensorLayer, kSensorLayer, false);  // now an ordinary layer
    FixedStep();
    EXPECT_EQ(log->events, (V{"enter A"}));
    Physics::IgnoreLayerCollision(kSensorLayer, kSensorLayer, true);  // a sensor layer once more
    FixedStep();
    EXPECT_EQ(log->events, (V{"enter A", "exit A"}));
    (void)a;
}

TEST_F(SensorPairs, ASensorWhoseBodyGoesMeetsStaticThingsNoMore) {
    auto* ear = Ball("Ear", {0, 0, 0}, 2, true, kSensorLayer);
    auto* rb = Body(ear, 1, true);
    auto* walker = Ball("Walker", {1, 0, 0}, 0.5f, false, kSensedLayer);
    auto* log = walker->gameObject().AddComponent<TriggerLog>();
    FixedStep();
    EXPECT_EQ(log->events, (V{"enter Ear"}));
    world.engine().Destroy(rb);  // a static trigger and a static collider never meet
    FixedStep(2);
    EXPECT_EQ(log->events, (V{"enter Ear", "exit Ear"}));
}
}  // namespace
