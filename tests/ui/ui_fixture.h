/*
 * Gives UI tests a ready screen, a running UI system and short ways to build a widget tree and
 * touch it. A test builds objects first, then either asks for a rectangle, which lays the tree out
 * before reading it, or sends touches, each queued and followed by one world step so its effects
 * can be checked at once. The screen size is global state, so it is set on the way in and put back
 * on the way out. Recorded pointer events and a tolerant rectangle check serve the assertions.
 */
#pragma once
// A test world with the UI system installed and helpers to build canvases and widgets in code.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/input.h"
#include "engine/platform/application.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/pointer_event.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "support/shipped_assets.h"
#include "support/world.h"

namespace uitest {

using engine::GameObject;
using engine::Rect;
using engine::RectTransform;
using engine::Vector2;

// Records the pointer events its object receives.
struct PointerLog : engine::Component {
    struct Entry {
        bool down;
        engine::PointerEvent e;
    };
    // Kept in order of arrival, each event as a copy, so a test can inspect it after the callback
    // has returned.
    std::vector<Entry> entries;
    void OnPointerDown(const engine::PointerEvent& e) override { entries.push_back({true, e}); }
    void OnPointerUp(const engine::PointerEvent& e) override { entries.push_back({false, e}); }
    int downs() const {
        int n = 0;
        // A bool adds 0 or 1, so down, up, down gives 2 here and leaves 1 for ups().
        for (auto& x : entries) n += x.down;
        return n;
    }
    int ups() const { return static_cast<int>(entries.size()) - downs(); }
};

class UiTest : public ::testing::Test {
protected:
    UiTest() {
        // The test's own content over the shipped content, for the fonts text is drawn with.
        test::UseAssetsOver(world.assetsDir().string());
        engine::Screen::SetActualSize(1280, 720);
        // The engine takes ownership; the plain pointer kept here is valid only while the world
        // holds the system.
        ui = world.engine().AddSystem(std::make_unique<engine::UiSystem>(world.engine()));
    }
    ~UiTest() override { engine::Screen::SetActualSize(1280, 720); }

    GameObject* MakeCanvas(const std::string& name = "Canvas", int sortingOrder = 0, float match = 0.5f) {
        GameObject* c = world.engine().CreateObject(name);
        auto* canvas = c->AddComponent<engine::Canvas>();
        canvas->sortingOrder = sortingOrder;
        canvas->matchWidthOrHeight = match;
        return c;
    }
    // A widget: anchors, pivot, anchored position and size in reference pixels.
    GameObject* Widget(GameObject* parent, const std::string& name, Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot,
                       Vector2 position, Vector2 size) {
        GameObject* o = world.engine().CreateObject(name, &parent->transform());
        auto* rt = o->AddComponent<RectTransform>();
        rt->anchorMin = anchorMin;
        rt->anchorMax = anchorMax;
        rt->pivot = pivot;
        rt->anchoredPosition = position;
        rt->sizeDelta = size;
        return o;
    }
    // A centred box at `centre` (reference pixels from the canvas's bottom-left) of `size`.
    GameObject* Box(GameObject* parent, const std::string& name, Vector2 centre, Vector2 size) {
        // Both anchors sit on the parent's bottom-left corner and the pivot is the middle, so
        // centre {100, 50} with size {40, 20} covers x 80 to 120 and y 40 to 60.
        return Widget(parent, name, {0, 0}, {0, 0}, {0.5f, 0.5f}, centre, size);
    }
    engine::Image* AddImage(GameObject* o, engine::Color c = {1, 1, 1, 1}) {
        auto* img = o->AddComponent<engine::Image>();
        img->color = c;
        return img;
    }
    Rect RectOf(GameObject* o) {
        // Without this, screenRect could still hold the result from before the test's last change.
        // The object must have a RectTransform.
        ui->Layout();
        return o->GetComponent<RectTransform>()->screenRect;
    }

    // Only presses: the finger stays down until Lift is called with the same number, so a full
    // drag is Tap, Drag, Lift.
    void Tap(int finger, Vector2 p) {
        engine::Input::QueueTouchDown(finger, p);
        world.Step();
    }
    void Lift(int finger, Vector2 p) {
        engine::Input::QueueTouchUp(finger, p);
        world.Step();
    }
    void Drag(int finger, Vector2 p) {
        engine::Input::QueueTouchMove(finger, p);
        world.Step();
    }

    test::World world;
    engine::UiSystem* ui = nullptr;
};

inline void ExpectRect(const Rect& r, float x, float y, float w, float h, const char* what = "") {
    // EXPECT rather than ASSERT, so one failure still reports the other three values.
    EXPECT_NEAR(r.x, x, 1e-3) << what;
    EXPECT_NEAR(r.y, y, 1e-3) << what;
    EXPECT_NEAR(r.width, w, 1e-3) << what;
    EXPECT_NEAR(r.height, h, 1e-3) << what;
}

}  // namespace uitest
