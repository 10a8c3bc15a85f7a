// The three level scenes as the game loads them: through the background loader, with the objects
// the game components look for, surfaces tagged for the shot effects, the level's canvas with the
// widgets the arena, mission and pause code reference beside the player's own HUD, spawn points out
// of the start view, and a start view that shows sky above and ground below.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/engine.h"
#include "engine/data/asset.h"
#include "engine/data/scene_flatten.h"
#include "engine/data/scene_manager.h"
#include "engine/data/validate.h"
#include "engine/modules.h"
#include "engine/platform/application.h"
#include "engine/render/bitmap.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "engine/ui/canvas.h"
#include "support/shipped_assets.h"
#include "support/world.h"

using engine::GameObject;
using engine::SceneManager;

namespace {

const char* const kLevels[] = {"Level1", "Level2", "Level3"};

class LevelWorld {
public:
    LevelWorld() {
        test::UseShippedAssets();
        engine::Assets::ClearCache();
    }
    ~LevelWorld() { engine::Assets::ClearCache(); }

    // Loads in the background as the loading screen does; the milliseconds it took.
    double LoadAsync(const std::string& name) {
        const auto start = std::chrono::steady_clock::now();
        auto op = SceneManager::LoadSceneAsync(name);
        for (int i = 0; i < 5000 && !op->isDone(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            world.Step();
        }
        EXPECT_TRUE(op->isDone()) << name;
        EXPECT_EQ(SceneManager::ActiveSceneName(), name);
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        world.Step();  // the level's components start
        return ms;
    }

    test::World world;
};

engine::Vector3 Flat(engine::Vector3 v) { return {v.x, 0, v.z}; }

// The arena spawner's object, also when switched off (a level started with no arena chosen).
GameObject* SpawnerRoot() {
    for (GameObject* r : engine::Engine::current().RootsInSearchOrder())
        if (r->tag == "ArenaSpawner") return r;
    return nullptr;
}

class Levels : public ::testing::TestWithParam<const char*> {};

TEST_P(Levels, LoadInTheBackgroundWithWhatTheGameLooksFor) {
    LevelWorld lw;
    const double ms = lw.LoadAsync(GetParam());
    std::printf("[ info ] %s: background load %.0f ms\n", GetParam(), ms);

    for (const char* tag : {"Canvas", "MainCamera", "GameController"})
        EXPECT_EQ(engine::FindObjectsWithTag(tag).size(), 1u) << GetParam() << ": tag " << tag;
    // With no mission chosen the mission controller switches itself off too, but it is there.
    int controllers = 0;
    for (GameObject* r : engine::Engine::current().RootsInSearchOrder())
        if (r->tag == "MissionController") {
            ++controllers;
            EXPECT_FALSE(r->activeSelf()) << GetParam();
        }
    EXPECT_EQ(controllers, 1) << GetParam() << ": tag MissionController";
    // With no arena chosen the spawner switches itself off, but it is there.
    ASSERT_NE(SpawnerRoot(), nullptr) << GetParam() << ": tag ArenaSpawner";
    EXPECT_FALSE(SpawnerRoot()->activeSelf());
    GameObject* start = lw.world.engine().Find("PlayerStart");
    ASSERT_NE(start, nullptr);
    GameObject* cam = engine::FindWithTag("MainCamera");
    ASSERT_NE(cam->GetComponent<engine::Camera>(), nullptr);
    EXPECT_LT(glm::length(Flat(cam->transform().position() - start->transform().position())), 0.01f);

    // Spawn points: 8 to 12, named in order, children of the spawner.
    GameObject* spawner = SpawnerRoot();
    const auto& points = spawner->transform().children();
    EXPECT_GE(points.size(), 8u);
    EXPECT_LE(points.size(), 12u);
    for (size_t i = 0; i < points.size(); ++i)
        EXPECT_EQ(points[i]->gameObject().name, "SpawnPoint" + std::to_string(i + 1));

    // Every surface kind is there for the impact effects.
    for (const char* tag : {"Wall", "Ground", "Wood"})
        EXPECT_FALSE(engine::FindObjectsWithTag(tag).empty()) << GetParam() << ": surfaces tagged " << tag;
}

TEST_P(Levels, TheHudHoldsTheWidgetsTheGameFills) {
    LevelWorld lw;
    lw.LoadAsync(GetParam());
    // The level's canvas: what the level and its game mode fill, and the menus.
    const char* const paths[] = {
        "Canvas/GameMenu/WavePanel/WaveText", "Canvas/GameMenu/RemainingZombiesPanel/RemainingZombiesText",
        "Canvas/GameMenu/PauseButton", "Canvas/CashText", "Canvas/PickupNotice", "Canvas/PickupNotice/Text",
        "Canvas/PauseMenu", "Canvas/PauseMenu/ResumeButton", "Canvas/PauseMenu/MainMenuButton", "Canvas/GameEndMenu",
        "Canvas/GameEndMenu/SurviveWaveText", "Canvas/GameEndMenu/KillCountText", "Canvas/GameEndMenu/CashCountText",
        "Canvas/GameEndMenu/NextMissionButton", "Canvas/GameEndMenu/MainMenuButton",
        // The player's own HUD, which came with it (these were on the level's canvas before).
        "Player/HUD/LookArea", "Player/HUD/HealthBar", "Player/HUD/HealthBar/Fill", "Player/HUD/FireButton/BulletIcon",
        "Player/HUD/FireButton/KnifeIcon", "Player/HUD/Blood/Blood1", "Player/HUD/Blood/Blood2",
        "Player/HUD/Blood/Blood3", "Player/HUD/WeaponPanel/WeaponName", "Player/HUD/WeaponPanel/Icon0",
        "Player/HUD/Firearm/ClipText", "Player/HUD/Firearm/AmmoText", "Player/HUD/MedkitButton/CoolDown",
        "Player/HUD/GrenadeButton/Count/Text", "Player/HUD/MedkitButton/Count/Text", "Player/HUD/Stick",
        "Player/HUD/FireButton", "Player/HUD/Firearm/ReloadButton", "Player/HUD/GrenadeButton",
        "Player/HUD/MedkitButton", "Player/HUD/SwitchButton", "Player/HUD/MeleeButton", "Player/HUD/ChargeButton",
        "Player/HUD/Crosshair/Left", "Player/HUD/Crosshair/Right", "Player/HUD/Crosshair/Up",
        "Player/HUD/Crosshair/Down", "Player/HUD/Crosshair/HitMarker"};
    for (const char* p : paths) EXPECT_NE(lw.world.engine().Find(p), nullptr) << GetParam() << ": " << p;
    EXPECT_FALSE(lw.world.engine().Find("Canvas/PauseMenu")->activeSelf());
    EXPECT_FALSE(lw.world.engine().Find("Canvas/GameEndMenu")->activeSelf());
    // One set of controls: the level's canvas holds none of the player's widgets.
    for (const char* gone : {"Canvas/GameMenu/LookArea", "Canvas/GameMenu/Stick", "Canvas/GameMenu/FireButton",
                             "Canvas/GameMenu/HealthBar", "Canvas/GameMenu/Crosshair", "Canvas/GameMenu/WeaponPanel"})
        EXPECT_EQ(lw.world.engine().Find(gone), nullptr) << GetParam() << ": " << gone;
    // The level's canvas sorts above the player's so its pause button and menus take presses
    // through the player's full-screen look area.
    auto* level = lw.world.engine().Find("Canvas")->GetComponent<engine::Canvas>();
    auto* player = lw.world.engine().Find("Player/HUD")->GetComponent<engine::Canvas>();
    ASSERT_NE(level, nullptr);
    ASSERT_NE(player, nullptr);
    EXPECT_GT(level->sortingOrder, player->sortingOrder);
}

TEST_P(Levels, SpawnPointsAreOutOfTheStartView) {
    LevelWorld lw;
    lw.LoadAsync(GetParam());
    const engine::Camera* cam = engine::Camera::main();
    ASSERT_NE(cam, nullptr);
    const engine::Vector3 eye = cam->transform().position();
    const engine::Vector3 forward = glm::normalize(Flat(cam->transform().forward()));
    // Half the horizontal field of view at 16:9, and a margin for a wider phone.
    const float halfWide = glm::degrees(std::atan(std::tan(glm::radians(cam->fieldOfView / 2)) * 16.f / 9.f));
    const float fogEnd = lw.world.engine().GetSystem<engine::RenderSystem>()
                             ? lw.world.engine().GetSystem<engine::RenderSystem>()->settings().fogEnd
                             : 1e9f;
    ASSERT_FALSE(SpawnerRoot()->transform().children().empty()) << GetParam() << " has no spawn points";
    for (engine::Transform* t : SpawnerRoot()->transform().children()) {
        const engine::Vector3 to = Flat(t->position() - eye);
        const float angle = glm::degrees(std::acos(glm::dot(glm::normalize(to), forward)));
        EXPECT_TRUE(angle > halfWide + 10 || glm::length(to) > fogEnd)
            << GetParam() << ": " << t->gameObject().name << " is " << angle << " degrees off the start view";
    }
}

// The four cameras the Level1 missions switch between stand in the farmstead, switched off.
TEST(LevelContent, TheFarmsteadCamerasStandReadyButOff) {
    LevelWorld lw;
    lw.LoadAsync("Level1");
    for (const char* name : {"camShed", "camFences", "camBridge", "camTools"}) {
        GameObject* o = lw.world.engine().Find(std::string("SceneCameras/") + name);
        ASSERT_NE(o, nullptr) << name;
        EXPECT_FALSE(o->activeSelf()) << name;
        EXPECT_NE(o->GetComponent<engine::Camera>(), nullptr) << name;
    }
}

TEST(LevelContent, TheHarbourWaterLiesAtItsHeightWithBarrelsAfloat) {
    LevelWorld lw;
    lw.LoadAsync("Level3");
    GameObject* water = lw.world.engine().Find("Harbour/Water");
    ASSERT_NE(water, nullptr);
    EXPECT_FLOAT_EQ(water->transform().position().y, 15.5f);
    int barrels = 0;
    for (engine::Transform* t : lw.world.engine().Find("Moorings")->transform().children())
        if (t->gameObject().name.rfind("FloatingBarrel", 0) == 0) {
            ++barrels;
            EXPECT_FLOAT_EQ(t->position().y, 15.5f) << t->gameObject().name;
        }
    EXPECT_GE(barrels, 6);
}

INSTANTIATE_TEST_SUITE_P(Scenes, Levels, ::testing::ValuesIn(kLevels),
                         [](const auto& testInfo) { return std::string(testInfo.param); });

// The shot effects pick the impact by the tag of the collider's object: every static level collider
// (no body on it or above it) is a wall, ground or wood.
TEST(LevelContent, EveryLevelColliderIsTaggedWithItsSurface) {
    test::UseShippedAssets();
    for (const char* level : kLevels) {
        engine::SceneDocument doc;
        std::string error;
        ASSERT_TRUE(SceneManager::ReadDocument(level, doc, error)) << error;
        int colliders = 0;
        engine::FlattenScene(doc, [&](const engine::FlatObject& o) {
            bool collides = false;
            for (const char* type : {"BoxCollider", "SphereCollider", "CapsuleCollider", "MeshCollider"})
                if (const engine::Json* c = o.Find(type)) collides |= !c->value("isTrigger", false);
            if (!collides || o.Has("Rigidbody")) return;
            ++colliders;
            EXPECT_TRUE(o.tag == "Wall" || o.tag == "Ground" || o.tag == "Wood")
                << level << ": " << o.path << " is tagged '" << o.tag << "'";
        });
        EXPECT_GT(colliders, 50) << level;
    }
}

TEST(LevelContent, TheLevelsPropsAndHudValidate) {
    test::UseShippedAssets();
    std::vector<std::string> ours;
    for (const std::string& e : engine::ValidateContent())
        for (const char* file : {"scenes/Level", "templates/props/", "templates/hud/", "materials/l1_", "materials/l2_",
                                 "materials/l3_", "materials/prop_"})
            if (e.find(file) != std::string::npos) {
                ours.push_back(e);
                break;
            }
    for (const auto& e : ours) ADD_FAILURE() << e;
}

// The start view, drawn offscreen without the HUD: something drawn, sky colours along the top,
// something else along the bottom.
TEST(LevelContent, TheStartViewShowsSkyAboveAndGroundBelow) {
    for (const char* level : kLevels) {
        engine::Screen::SetActualSize(160, 90);
        LevelWorld lw;
        engine::EngineOptions o;
        o.backend = engine::EngineOptions::Backend::Offscreen;
        o.width = 160;
        o.height = 90;
        engine::InstallSystems(lw.world.engine(), o);
        auto* render = lw.world.engine().GetSystem<engine::RenderSystem>();
        if (!render || !render->drawing()) {
            engine::Screen::SetActualSize(1280, 720);
            GTEST_SKIP() << "no offscreen OpenGL ES 3.0 on this machine";
        }
        lw.LoadAsync(level);
        engine::FindWithTag("Canvas")->SetActive(false);
        // The level's FPSDisplay asks for 1280 pixels wide; this picture stays small.
        lw.world.Step();
        int rw, rh;
        bool full;
        engine::Screen::TakeResolutionRequest(rw, rh, full);
        engine::Screen::SetActualSize(160, 90);
        render->RequestCapture();
        lw.world.Step();
        const engine::Bitmap& b = render->lastCapture();
        ASSERT_EQ(b.width, 160);
        const engine::RenderSettings& s = render->settings();

        auto band = [&](int y0, int y1) {
            engine::Vector3 sum(0);
            for (int y = y0; y < y1; ++y)
                for (int x = 0; x < b.width; ++x) {
                    const auto p = b.at(x, y);
                    sum += engine::Vector3(p.r, p.g, p.b) / 255.f;
                }
            return sum / float((y1 - y0) * b.width);
        };
        auto nearestSky = [&](engine::Vector3 c) {
            float best = 1e9f;
            for (const engine::Color& k : {s.skyTop, s.skyHorizon, s.fogColor})
                for (float t = 0; t <= 1.f; t += 0.25f) {
                    const engine::Vector3 sky = glm::mix(
                        engine::Vector3(k.r, k.g, k.b), engine::Vector3(s.skyHorizon.r, s.skyHorizon.g, s.skyHorizon.b),
                        t);
                    best = std::min(best, glm::length(c - sky));
                }
            return best;
        };
        const engine::Vector3 top = band(b.height * 80 / 100, b.height);  // rows count from the bottom
        const engine::Vector3 bottom = band(0, b.height * 20 / 100);
        EXPECT_LT(nearestSky(top), 0.12f) << level << ": the top of the start view is not sky";
        EXPECT_GT(glm::length(top - bottom), 0.08f) << level << ": sky and ground look alike";
        std::printf("[ info ] %s: top %.2f %.2f %.2f (%.3f from the sky), bottom %.2f %.2f %.2f\n", level, top.x, top.y,
                    top.z, nearestSky(top), bottom.x, bottom.y, bottom.z);
        engine::Screen::SetActualSize(1280, 720);
    }
}

}  // namespace
