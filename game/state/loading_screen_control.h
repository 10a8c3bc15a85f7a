#pragma once
// LoadingScreenControl: loads the chosen level scene in the background behind the loading panel and
// lets it replace the loading screen once loading is nearly done.
#include <memory>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/data/schema.h"

namespace engine {
class AsyncOperation;
class Slider;
}  // namespace engine

namespace game {

class LoadingScreenControl : public engine::Component {
public:
    engine::Ref<engine::GameObject> loadingScreenObj;  // the loading panel, shown when loading starts
    engine::Ref<engine::Slider> slider;                // the progress bar, 0 to 1

    // Progress from which the level may replace the loading screen (the bar then shows full).
    static constexpr float kActivateAt = 0.8f;

    static void Describe(engine::Schema<LoadingScreenControl>& s);
    void Start() override;

    void LoadScreen();
    engine::Routine LoadingScreen();

    const std::shared_ptr<engine::AsyncOperation>& operation() const { return async; }

private:
    std::shared_ptr<engine::AsyncOperation> async;
};

}  // namespace game
