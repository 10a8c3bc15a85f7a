// Going to the background and coming back, through SDL's own event path (events pushed into its
// queue as a phone's shell or a desktop's window manager would): the real player on the PlayerTest
// yard with a level's PauseMenu, on the offscreen back end.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/core/engine.h"
#include "engine/core/input.h"
#include "engine/core/time.h"
#include "engine/data/asset.h"
#include "engine/modules.h"
#include "engine/platform/application.h"
#include "engine/platform/sdl_backend.h"
#include "engine/render/render_system.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "game/modes/pause_menu.h"
#include "game/state/player_data.h"
#include "game/state/save_data.h"
#include "game/weapons/weapon_controller.h"
#include "support/shipped_assets.h"
#include "support/world.h"

namespace {
using namespace engine;

class AppLifecycle : public ::testing::Test {
protected:
    void SetUp() override {
        Screen::SetActualSize(1280, 720);
        test::UseShippedAssets();
        Application::SetDataDirOverride(world.dataDir().string());
        Application::SetSystemMemoryOverride(4000);
        Assets::ClearCache();
        // The test's own SDL back end, so that it can reach the SDL side (its context, its
        // background state) while the engine drives it.
        std::string error;
        auto backend = SdlBackend::Create(SdlBackend::Mode::Offscreen, 1280, 720, error);
        if (!backend) GTEST_SKIP() << "no offscreen SDL video here: " << error;
        sdl = backend.get();
        world.engine().SetBackend(std::move(backend));
        EngineOptions o;
        o.backend = EngineOptions::Backend::Installed;
        InstallSystems(world.engine(), o);
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        ASSERT_TRUE(world.LoadScene("PlayerTest"));
        // The level's pause: its PauseMenu with a pause panel, as a level canvas has.
        GameObject* canvas = world.engine().CreateObject("LevelCanvas");
        pauseMenu = canvas->AddComponent<game::PauseMenu>();
        pausePanel = world.engine().CreateObject("PausePanel", &canvas->transform());
        pauseMenu->pauseMenu = pausePanel;
        world.Step(3);
    }
    void TearDown() override {
        Input::Reset();
        Time::timeScale = 1;
        Application::SetSystemMemoryOverride(-1);
        Assets::ClearCache();
    }

    void Push(Uint32 type) {
        SDL_Event e{};
        e.type = type;
        ASSERT_EQ(SDL_PushEvent(&e), 1);
    }
    void Window(Uint8 event) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = event;
        e.window.windowID = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
        ASSERT_EQ(SDL_PushEvent(&e), 1);
    }
    // A finger held on the fire button, through SDL as a phone's touch screen gives it.
    void HoldFire() {
        world.engine().GetSystem<UiSystem>()->Layout();
        const Rect r = world.engine().Find("Player/HUD/FireButton")->GetComponent<RectTransform>()->screenRect;
        SDL_Event e{};
        e.type = SDL_FINGERDOWN;
        e.tfinger.fingerId = 77;
        e.tfinger.x = r.center().x / static_cast<float>(Screen::width());
        e.tfinger.y = 1.f - r.center().y / static_cast<float>(Screen::height());
        ASSERT_EQ(SDL_PushEvent(&e), 1);
        world.Step();
    }
    game::WeaponController& wc() { return *world.engine().Find("Player")->GetComponent<game::WeaponController>(); }
    game::SaveData& save() { return *world.engine().Find("GameController")->GetComponent<game::SaveData>(); }
    // The record as the save file holds it now.
    game::PlayerData Stored() {
        std::ifstream in(game::SaveData::FilePath(), std::ios::binary);
        const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
        game::PlayerData data;
        std::string error;
        EXPECT_TRUE(game::DecodePlayerData(bytes, data, error)) << error;
        return data;
    }

    test::World world;
    SdlBackend* sdl = nullptr;
    game::PauseMenu* pauseMenu = nullptr;
    GameObject* pausePanel = nullptr;
};

TEST_F(AppLifecycle, TheBackgroundPausesTheLevelSavesTheRecordAndLetsGoOfTheFireButton) {
    HoldFire();
    ASSERT_TRUE(wc().fireButton);
    ASSERT_FALSE(pauseMenu->paused);
    save().cash = 4321;  // changed, not saved yet
    std::filesystem::remove(game::SaveData::FilePath());

    Push(SDL_APP_WILLENTERBACKGROUND);
    Push(SDL_APP_DIDENTERBACKGROUND);
    // Saved as the platform says so, before any frame: a phone may stop the game right there.
    ASSERT_TRUE(std::filesystem::exists(game::SaveData::FilePath()));
    EXPECT_EQ(Stored().cash, 4321);
    EXPECT_TRUE(pauseMenu->paused);
    EXPECT_EQ(Time::timeScale, 0.f);

    const uint64_t frames = Time::frameCount;
    const double time = Time::timeAsDouble;
    world.Step(5);
    EXPECT_TRUE(world.engine().held());
    EXPECT_EQ(Time::frameCount, frames) << "no game frame runs in the background";
    EXPECT_EQ(Time::timeAsDouble, time);

    Push(SDL_APP_WILLENTERFOREGROUND);
    Push(SDL_APP_DIDENTERFOREGROUND);
    world.Step(2);
    EXPECT_FALSE(world.engine().held());
    EXPECT_FALSE(wc().fireButton) << "the finger that held it left with the application";
    EXPECT_TRUE(pauseMenu->paused);
    EXPECT_TRUE(pausePanel->activeSelf()) << "the pause panel waits for the player";
    EXPECT_EQ(Time::timeScale, 0.f);
    EXPECT_EQ(world.engine().GetSystem<RenderSystem>()->graphicsGeneration(), sdl->graphicsGeneration());
}

TEST_F(AppLifecycle, AMinimisedWindowIsTheBackgroundAndItsRestoringTheReturn) {
    HoldFire();
    Window(SDL_WINDOWEVENT_MINIMIZED);
    world.Step();
    EXPECT_TRUE(sdl->inBackground());
    EXPECT_TRUE(pauseMenu->paused);
    Window(SDL_WINDOWEVENT_RESTORED);
    world.Step(2);
    EXPECT_FALSE(sdl->inBackground());
    EXPECT_FALSE(world.engine().held());
    EXPECT_FALSE(wc().fireButton);
    EXPECT_TRUE(pausePanel->activeSelf());
}

TEST_F(AppLifecycle, ALostContextIsMadeAnewAndTheRendererDrawsInIt) {
    auto* render = world.engine().GetSystem<RenderSystem>();
    ASSERT_TRUE(render->drawing());
    auto meanBrightness = [&] {
        render->RequestCapture();
        world.Step();
        EXPECT_TRUE(render->hasCapture());
        const Bitmap& b = render->lastCapture();
        double sum = 0;
        for (size_t i = 0; i < b.rgba.size(); ++i)
            if (i % 4 != 3) sum += b.rgba[i];
        return sum / static_cast<double>(b.rgba.size());
    };
    const double before = meanBrightness();
    ASSERT_GT(before, 10);

    const uint64_t generation = sdl->graphicsGeneration();
    ASSERT_TRUE(sdl->RecreateContext());
    EXPECT_GT(sdl->graphicsGeneration(), generation);
    const double after = meanBrightness();
    EXPECT_TRUE(render->drawing());
    EXPECT_EQ(render->graphicsGeneration(), sdl->graphicsGeneration());
    EXPECT_NEAR(after, before, before * 0.05) << "the same yard, drawn with GL objects built again";
}

// A phone's Back button (SDL's AC_BACK key) is the game's Escape: in a level it pauses.
TEST_F(AppLifecycle, BackPausesTheLevelAndTheScreenStaysLandscape) {
    EXPECT_STREQ(SDL_GetHint(SDL_HINT_ORIENTATIONS), "LandscapeLeft LandscapeRight");
    EXPECT_TRUE(SDL_GetHintBoolean(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, SDL_FALSE));
    auto key = [](Uint32 type) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.scancode = SDL_SCANCODE_AC_BACK;
        e.key.keysym.sym = SDLK_AC_BACK;
        ASSERT_EQ(SDL_PushEvent(&e), 1);
    };
    key(SDL_KEYDOWN);
    world.Step();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_TRUE(pauseMenu->paused);
    key(SDL_KEYUP);
    world.Step();
    EXPECT_TRUE(pausePanel->activeSelf());
}

}  // namespace
