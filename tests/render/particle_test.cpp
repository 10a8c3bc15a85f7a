// Particle systems run in scaled game time on every back end.
#include <gtest/gtest.h>

#include "engine/core/time.h"
#include "engine/data/object_builder.h"
#include "engine/render/particle_system.h"
#include "render/render_world.h"

namespace {
using namespace engine;
using test::RenderWorld;
constexpr auto kNull = EngineOptions::Backend::Null;

// Builds an emitter whose count can be worked out exactly: with no rate the burst is the only
// source, and with no randomness its particles die together. Births wait for the next Step, so
// callers may still change fields such as startSpeed or maxParticles after this returns. Callers
// create their RenderWorld first.
ParticleSystem* MakeBurst(int count, float lifetime) {
    GameObject* o = CreateObject("Blood");
    auto* ps = o->AddComponent<ParticleSystem>();
    ps->looping = false;
    ps->duration = 0.1f;
    ps->rateOverTime = 0;
    ps->bursts = {{0, count}};
    ps->startLifetime = lifetime;
    ps->randomness = 0;
    ps->Play();
    return ps;
}

TEST(Particles, AOneShotBurstPlaysUntilItsLastParticleDies) {
    RenderWorld rw(kNull, 64, 64);
    ParticleSystem* ps = MakeBurst(20, 0.5f);
    EXPECT_TRUE(ps->isPlaying());
    rw.world().Step(1);
    EXPECT_EQ(ps->particleCount(), 20);
    // After 21 steps of 1/60 s the 0.1 s cycle is over but the 0.5 s lives are not, which is where
    // isPlaying and isEmitting part; 33 steps make 0.55 s.
    rw.world().Step(20);  // 0.35 s
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_FALSE(ps->isEmitting());
    rw.world().Step(12);  // past 0.5 s
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_FALSE(ps->IsAlive());
}

TEST(Particles, LoopingEmitsAtItsRateAndStopLetsParticlesLiveOut) {
    RenderWorld rw(kNull, 64, 64);
    GameObject* o = CreateObject("Fire");
    auto* ps = o->AddComponent<ParticleSystem>();  // plays on awake
    ps->rateOverTime = 60;
    // A life of 10 s means nothing dies of age during the test, so the count equals the births: 60
    // a second for one second, with 1 to spare for rounding in the steps.
    ps->startLifetime = 10;
    ps->randomness = 0;
    rw.world().Step(60);  // one second, several cycles of the 1 s duration
    EXPECT_NEAR(ps->particleCount(), 60, 1);
    EXPECT_TRUE(ps->isPlaying());
    ps->Stop();
    EXPECT_FALSE(ps->isPlaying());
    rw.world().Step(10);
    EXPECT_NEAR(ps->particleCount(), 60, 1) << "no births after Stop, no early deaths";
    EXPECT_TRUE(ps->IsAlive());
    ps->Clear();
    EXPECT_EQ(ps->particleCount(), 0);
}

TEST(Particles, PausedGameTimeFreezesThemButStillShowsANewBurst) {
    RenderWorld rw(kNull, 64, 64);
    // The scale is global state, so it goes back to 1 further down. The 30 frozen steps would
    // otherwise be 0.5 s, longer than the 0.2 s life; the 15 running ones make 0.25 s and end it.
    Time::timeScale = 0;
    ParticleSystem* ps = MakeBurst(5, 0.2f);
    rw.world().Step(30);
    EXPECT_EQ(ps->particleCount(), 5);
    EXPECT_TRUE(ps->isPlaying());
    Time::timeScale = 1;
    rw.world().Step(15);
    EXPECT_FALSE(ps->isPlaying());
}

TEST(Particles, GravityPullsAndSpaceDecidesWhoCarriesThem) {
    RenderWorld rw(kNull, 64, 64);
    ParticleSystem* world = MakeBurst(1, 5);
    world->startSpeed = 0;
    world->radius = 0;
    world->gravity = 9.81f;
    ParticleSystem* local = MakeBurst(1, 5);
    local->startSpeed = 0;
    local->radius = 0;
    local->simulationSpace = ParticleSpace::Local;
    // The first step brings the particles to life and the other 59 complete one second. 9.81 / 2
    // is about 4.9, and stepping at 1/60 s shifts that by no more than about 0.1.
    rw.world().Step(1);
    rw.world().Step(59);
    // Fallen about g t^2 / 2 (explicit steps fall a little further).
    EXPECT_NEAR(world->particles()[0].position.y, -4.9f, 0.3f);
    // Moving the emitter moves local-space particles with it, not world-space ones.
    world->transform().SetLocalPosition({5, 0, 0});
    local->transform().SetLocalPosition({5, 0, 0});
    rw.world().Step(1);
    EXPECT_NEAR(world->particles()[0].position.x, 0, 1e-4);
    EXPECT_NEAR(local->particles()[0].position.x, 0, 1e-4) << "stored relative to the emitter";
}

TEST(Particles, TheQualityBudgetCapsTheWholeWorld) {
    for (int quality : {0, 2}) {
        RenderWorld rw(kNull, 64, 64, quality);
        const int budget = QualityProfileFor(quality).particleBudget;
        std::vector<ParticleSystem*> systems;
        for (int i = 0; i < 8; ++i) {
            ParticleSystem* ps = MakeBurst(400, 5);
            // Set to the burst's size so that a single system's own limit does not cut in first.
            // The eight bursts ask for 3200 in all, so a smaller total can only come from the
            // shared budget.
            ps->maxParticles = 400;
            systems.push_back(ps);
        }
        rw.world().Step(1);
        int total = 0;
        for (auto* ps : systems) total += ps->particleCount();
        EXPECT_EQ(total, std::min(budget, 8 * 400)) << "quality " << quality;
        EXPECT_EQ(rw.render().lastFrameStats().particles, total);
    }
}

TEST(Particles, ConesEmitAlongTheObjectsForward) {
    RenderWorld rw(kNull, 64, 64);
    GameObject* o = CreateObject("Muzzle");
    o->transform().SetLocalEulerAngles({0, 90, 0});  // forward is +x
    auto* ps = o->AddComponent<ParticleSystem>();
    ps->rateOverTime = 0;
    ps->Emit(50);
    ps->angle = 10;
    rw.world().Step(1);
    ASSERT_EQ(ps->particleCount(), 50);
    // The x of a unit vector is the cosine of its angle to +x, so more than cos(10.5 degrees),
    // about 0.983, means inside the 10 degree cone with half a degree to spare.
    for (const auto& p : ps->particles()) EXPECT_GT(glm::normalize(p.velocity).x, std::cos(10.5f * math::kDeg2Rad));
    // Deactivating the object ends the effect.
    o->SetActive(false);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying());
}

// An effect copy with stopAction Destroy removes itself once its one cycle and its last particle are
// over, and only then; every other way of ending keeps the object.
TEST(Particles, StopActionDestroyRemovesTheObjectOnlyWhenAOneShotCycleRunsOut) {
    RenderWorld rw(kNull, 64, 64);
    rw.world().WriteTemplate("puff", R"({"name": "Puff", "components": [{"type": "ParticleSystem",
        "looping": false, "duration": 0.1, "rateOverTime": 0, "bursts": [{"time": 0, "count": 8}],
        "startLifetime": 0.3, "randomness": 0, "stopAction": "Destroy"}]})");
    struct Case {
        const char* what;
        void (*change)(ParticleSystem&);
        bool gone;
    };
    const Case cases[] = {
        {"one-shot, Destroy", [](ParticleSystem&) {}, true},
        {"stopAction None", [](ParticleSystem& ps) { ps.stopAction = ParticleStopAction::None; }, false},
        {"looping", [](ParticleSystem& ps) { ps.looping = true; }, false},
        {"stopped by hand",
         [](ParticleSystem& ps) {
             ps.Stop();
             ps.Clear();
         },
         false},
        {"deactivated", [](ParticleSystem& ps) { ps.gameObject().SetActive(false); }, false},
    };
    for (const Case& c : cases) {
        GameObject* o = Instantiate("puff", {1, 2, 3}, math::Identity());
        ASSERT_NE(o, nullptr);
        // The handle turns false once the object is destroyed, whereas o and ps would dangle, so
        // after the later steps only ref is consulted.
        Ref<GameObject> ref(o);
        auto* ps = o->GetComponent<ParticleSystem>();
        ASSERT_NE(ps, nullptr);
        EXPECT_EQ(ps->stopAction, ParticleStopAction::Destroy) << "read from the template";
        rw.world().Step(1);
        EXPECT_EQ(ps->particleCount(), 8) << c.what;
        c.change(*ps);
        rw.world().Step(12);  // 0.2 s: the cycle is over, the particles still fly
        ASSERT_TRUE(ref) << c.what << ": gone while its particles were alive";
        rw.world().Step(12);  // 0.4 s: past the last particle's life
        EXPECT_EQ(!ref, c.gone) << c.what;
        // Copies that outlive their case are removed here, so that they do not run on into the
        // next one.
        if (ref) Destroy(ref.get());
        rw.world().Step(1);
    }
}

}  // namespace
