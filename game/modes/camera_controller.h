#pragma once
// CameraController: the four scene cameras that overlook areas of a level, one active at a time.
// Their use in play: the mission's overview, a look at the mission's area for the first seconds of
// a mission while its briefing shows (MissionController switches the cameras' object on, picks the
// mission's camera by name and switches the object off again). Buttons and clip events may call
// EnableCamera by name as well.
#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/data/schema.h"

namespace game {

class CameraController : public engine::Component {
public:
    engine::Ref<engine::GameObject> CameraShed;
    engine::Ref<engine::GameObject> CameraFences;
    engine::Ref<engine::GameObject> CameraBridge;
    engine::Ref<engine::GameObject> CameraTools;

    static void Describe(engine::Schema<CameraController>& s);
    void Start() override;

    // "camShed", "camTools", "camBridge" or "camFences": that camera on, the other three off.
    // Any other name changes nothing.
    void EnableCamera(const std::string& camera);

    // True for the four names EnableCamera knows.
    static bool KnownCamera(const std::string& camera);
};

}  // namespace game
