/*
 * Keeps one of four named cameras switched on, starting with the shed's. EnableCamera compares the
 * name with each camera's own and passes the result to Show.
 */
#include "game/modes/camera_controller.h"

namespace game {
namespace {

// Skips an unset camera and one already in the wanted state.
void Show(const engine::Ref<engine::GameObject>& camera, bool on) {
    if (engine::GameObject* c = camera.get())
        if (c->activeSelf() != on) c->SetActive(on);
}

}  // namespace

void CameraController::Describe(engine::Schema<CameraController>& s) {
    s.Field("CameraShed", &CameraController::CameraShed)
        .Field("CameraFences", &CameraController::CameraFences)
        .Field("CameraBridge", &CameraController::CameraBridge)
        .Field("CameraTools", &CameraController::CameraTools)
        .Method("EnableCamera", &CameraController::EnableCamera);
}

void CameraController::Start() {
    EnableCamera("camShed");
    Show(CameraFences, false);
    Show(CameraBridge, false);
    Show(CameraTools, false);
}

bool CameraController::KnownCamera(const std::string& camera) {
    return camera == "camShed" || camera == "camTools" || camera == "camBridge" || camera == "camFences";
}

void CameraController::EnableCamera(const std::string& camera) {
    // An unknown name would match no camera and switch all four off, so it is ignored and the
    // present view stays.
    if (!KnownCamera(camera)) return;
    Show(CameraShed, camera == "camShed");
    Show(CameraTools, camera == "camTools");
    Show(CameraBridge, camera == "camBridge");
    Show(CameraFences, camera == "camFences");
}

}  // namespace game
