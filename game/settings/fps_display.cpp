#include "game/settings/fps_display.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/platform/application.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace game {

void FPSDisplay::Describe(engine::Schema<FPSDisplay>& s) { s.Method("ToggleFrameTime", &FPSDisplay::ToggleFrameTime); }

void FPSDisplay::ResolutionFor(int screenWidth, int screenHeight, int& width, int& height) {
    const float ratio = static_cast<float>(screenHeight) / static_cast<float>(screenWidth);
    width = 1280;
    height = ratio <= 0.5f ? 600 : 720;
}

std::string FPSDisplay::FrameTimeText(float seconds) {
    // No frame measured yet: no rate rather than an infinite one.
    const double fps = seconds > 0 ? 1.0 / static_cast<double>(seconds) : 0.0;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.1f ms (%.0f fps)", static_cast<double>(seconds) * 1000.0, fps);
    return buf;
}

void FPSDisplay::Start() {
    const int w = engine::Screen::width(), h = engine::Screen::height();
    const float ratio = static_cast<float>(h) / static_cast<float>(w);
    // The shortest digits that read back as the same number.
    char digits[32];
    const auto end = std::to_chars(digits, digits + sizeof digits, ratio).ptr;
    std::string line = "Aspect Ratio:";
    line.append(digits, end);
    engine::Log::Info("settings", line);
    int rw = 0, rh = 0;
    ResolutionFor(w, h, rw, rh);
    engine::Screen::SetResolution(rw, rh, true);
    engine::Application::targetFrameRate = 60;
}

void FPSDisplay::Update() {
    deltaTime += (engine::Time::unscaledDeltaTime - deltaTime) * 0.1f;
    if (showFrameTime_) ShowLine();
    else if (line_ && line_->activeSelf()) line_->SetActive(false);
}

void FPSDisplay::ShowLine() {
    if (!line_) {
        // A canvas of its own over everything else, laid out in screen pixels.
        engine::GameObject* root = engine::CreateObject("FrameTimeCanvas", &transform());
        canvas_ = root->AddComponent<engine::Canvas>();
        canvas_->sortingOrder = 1000;
        engine::GameObject* label = engine::CreateObject("FrameTime", &root->transform());
        rect_ = label->AddComponent<engine::RectTransform>();
        text_ = label->AddComponent<engine::Text>();
        text_->alignment = engine::TextAnchor::UpperLeft;
        text_->color = {0, 0, 0.5f, 1};
        line_ = root;
    }
    if (!line_->activeSelf()) line_->SetActive(true);
    const float w = static_cast<float>(engine::Screen::width()), h = static_cast<float>(engine::Screen::height());
    canvas_->referenceResolution = {w, h};  // one reference pixel is one screen pixel
    engine::RectTransform& r = *rect_;
    r.anchorMin = r.anchorMax = {0.5f, 1};  // the screen's top edge, at its middle
    r.pivot = {0, 1};                       // the area's top-left corner sits there
    r.anchoredPosition = {0, 0};
    r.sizeDelta = {w, h / 50};
    text_->fontSize = h / 50;
    text_->text = FrameTimeText(deltaTime);
}

}  // namespace game
