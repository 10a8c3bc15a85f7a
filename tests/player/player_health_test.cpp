// Player health on the real player: limits, the bar's colour and fill, the blood rule, and the
// end-of-game call at death.
#include "engine/data/component_registry.h"
#include "engine/ui/image.h"
#include "game/state/menu_buttons.h"
#include "player/player_fixture.h"

namespace playertest {
namespace {

// Stands in for the level's pause controller: counts the end calls.
class PauseStandIn : public engine::Component {
public:
    // The counters are static because the registry creates the component and the tests keep no
    // pointer to it. They outlive a single test, so SetUp sets both back to zero.
    static inline int missionEnds = 0, arenaEnds = 0;
    static inline bool lastVictory = true;
    static void Describe(engine::Schema<PauseStandIn>& s) {
        // Both methods are registered under their names. No test here calls them, so a count above
        // zero comes from the game's own code at death.
        s.Method("GameEndMission", &PauseStandIn::GameEndMission).Method("GameEndArena", &PauseStandIn::GameEndArena);
    }
    void GameEndMission(bool isVictory) {
        ++missionEnds;
        lastVictory = isVictory;
    }
    void GameEndArena() { ++arenaEnds; }
};

class PlayerHealth : public PlayerWorld {
protected:
    void SetUp() override {
        auto& registry = engine::ComponentRegistry::Global();
        // The registry is global and shared by the tests of one process, so the type is registered
        // just once.
        if (!registry.Find("PauseStandIn")) registry.Register<PauseStandIn>("PauseStandIn");
        PauseStandIn::missionEnds = PauseStandIn::arenaEnds = 0;
        Find("Canvas")->AddComponentObject(registry.Create("PauseStandIn"), true);
        world.Step(2);
    }
    engine::Image& bar() { return *Find("Player/HUD/HealthBar/Fill")->GetComponent<engine::Image>(); }
    GameObject* blood(int n) { return Find("Player/HUD/Blood/Blood" + std::to_string(n)); }
};

struct BarCase {
    float health;
    // Floats, because a colour halfway between two 8-bit values can be a fraction such as 73.5.
    float r, g, b;  // 8-bit
    float fill;
};
class HealthBar : public PlayerHealth, public ::testing::WithParamInterface<BarCase> {};

TEST_P(HealthBar, ColourAndFillFollowTheHealth) {
    const BarCase c = GetParam();
    // Writing the field changes nothing on the bar by itself; the step lets the frame's update
    // colour and fill it.
    health().curHealth = c.health;
    world.Step();
    EXPECT_NEAR(bar().color.r * 255, c.r, 1e-3);
    EXPECT_NEAR(bar().color.g * 255, c.g, 1e-3);
    EXPECT_NEAR(bar().color.b * 255, c.b, 1e-3);
    EXPECT_FLOAT_EQ(bar().color.a, 1);
    EXPECT_FLOAT_EQ(bar().fillAmount, c.fill);
}

// Health 50 is the midpoint of the two end colours: red (15 + 132) / 2 = 73.5, green (142 + 34) /
// 2 = 88, blue (0 + 33) / 2 = 16.5. The cases -20 and 130 must look like 0 and 100.
INSTANTIATE_TEST_SUITE_P(PlayerHealth, HealthBar,
                         ::testing::Values(BarCase{100, 15, 142, 0, 1}, BarCase{50, 73.5f, 88, 16.5f, 0.5f},
                                           BarCase{0, 132, 34, 33, 0}, BarCase{-20, 132, 34, 33, 0},
                                           BarCase{130, 15, 142, 0, 1}));

TEST_F(PlayerHealth, OverHealingIsCutOnTheNextFrame) {
    health().curHealth = 90;
    health().curHealth += 30;  // a health-kit pickup
    // The field itself accepts 120; the limit of 100 is applied by the next frame's update.
    EXPECT_FLOAT_EQ(health().curHealth, 120);
    world.Step();
    EXPECT_FLOAT_EQ(health().curHealth, 100);
}

TEST_F(PlayerHealth, BloodShowsBelowTwentyFiveAndMovesTheFirstImageOncePerDrop) {
    const engine::Vector3 secondPlace = blood(2)->transform().localPosition();
    // Exactly 25 is still unhurt, as the limit is strict; 24.9 is the first value tried below it.
    health().curHealth = 25;
    world.Step();
    for (int n = 1; n <= 3; ++n) EXPECT_FALSE(blood(n)->activeSelf()) << n;
    health().curHealth = 24.9f;
    world.Step();
    for (int n = 1; n <= 3; ++n) EXPECT_TRUE(blood(n)->activeSelf()) << n;
    const engine::Vector3 moved = blood(1)->transform().localPosition();
    // The new place is drawn from half-open ranges, -800 up to 800 across and -300 up to 300 down,
    // and x is a whole number.
    EXPECT_GE(moved.x, -800);
    EXPECT_LT(moved.x, 800);
    EXPECT_GE(moved.y, -300);
    EXPECT_LT(moved.y, 300);
    EXPECT_EQ(moved.x, std::floor(moved.x));
    world.Step(5);
    EXPECT_EQ(blood(1)->transform().localPosition(), moved) << "moved once per drop below 25";
    EXPECT_EQ(blood(2)->transform().localPosition(), secondPlace) << "the others keep their places";
    health().curHealth = 60;
    world.Step();
    for (int n = 1; n <= 3; ++n) EXPECT_FALSE(blood(n)->activeSelf()) << n;
    // Recovery arms the flag again, so the next drop below 25 may move the first image once more.
    EXPECT_TRUE(health().canChangeBloodPos);
}

TEST_F(PlayerHealth, DeathInAMissionEndsTheMissionEveryFrame) {
    health().curHealth = 0;
    world.Step();
    EXPECT_TRUE(health().death);
    EXPECT_FLOAT_EQ(health().curHealth, 0);
    EXPECT_FALSE(health().crosshair->enabled());
    EXPECT_EQ(PauseStandIn::missionEnds, 1);
    EXPECT_FALSE(PauseStandIn::lastVictory);
    // Two more dead frames add two more calls, 1 + 2 = 3, so the receiver must stand being called
    // repeatedly.
    world.Step(2);
    EXPECT_EQ(PauseStandIn::missionEnds, 3);
    EXPECT_EQ(PauseStandIn::arenaEnds, 0);
    // A later pickup does not bring the player back.
    health().curHealth = 30;
    // Death is latched: health above zero does not clear it.
    world.Step();
    EXPECT_TRUE(health().death);
}

TEST_F(PlayerHealth, DeathInAnArenaEndsTheArena) {
    // The menu object with a loaded arena number makes this death count as an arena's. It has to
    // exist before the fatal step, because the choice between the two end calls falls in that
    // frame.
    GameObject* menu = world.engine().CreateObject("CanvasMenu");
    menu->tag = "CanvasMenu";
    menu->AddComponent<game::MenuButtons>()->loadedArenaNum = 2;
    health().curHealth = -4;
    world.Step();
    EXPECT_TRUE(health().death);
    EXPECT_FLOAT_EQ(health().curHealth, 0);
    EXPECT_EQ(PauseStandIn::arenaEnds, 1);
    EXPECT_EQ(PauseStandIn::missionEnds, 0);
}

}  // namespace
}  // namespace playertest
