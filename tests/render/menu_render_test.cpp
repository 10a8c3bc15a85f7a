// The main menu as drawn: the campaign button in the menu's highlight over the dusk scene, the
// zombie figure standing in the open right half.
#include <gtest/gtest.h>

#include "engine/data/asset.h"
#include "render/render_world.h"
#include "support/shipped_assets.h"

namespace {

using engine::EngineOptions;

TEST(MenuRender, TheMainPageShowsItsButtonsOverTheLitScene) {
    test::RenderWorld rw(EngineOptions::Backend::Offscreen, 320, 180, 1);
    SKIP_WITHOUT_GL(rw);
    test::UseShippedAssets();
    engine::Application::SetSystemMemoryOverride(4000);
    engine::Assets::ClearCache();
    ASSERT_TRUE(rw.world().LoadScene("MainMenu"));
    rw.world().Step(3);
    const engine::Bitmap b = rw.Capture();
    ASSERT_EQ(b.width, 320);

    // CAMPAIGN, a quarter of the way in from the left and a little above the middle: the
    // highlight (217, 189, 164) away from its icon and caption.
    const auto p = b.at(122, 95);
    EXPECT_NEAR(p.r, 217, 12);
    EXPECT_NEAR(p.g, 189, 12);
    EXPECT_NEAR(p.b, 164, 12);

    // The right half is the scene, not a blank screen: sky above, the figure and ground below.
    const test::Region sky = test::Measure(b, 200, 120, 320, 150);
    const test::Region figure = test::Measure(b, 215, 45, 250, 110);
    EXPECT_GT(sky.mean, 40);
    EXPECT_GT(figure.litShare, 0.5);
    engine::Assets::ClearCache();
}

}  // namespace
