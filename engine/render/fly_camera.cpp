/*
 * Replaces a scene's view with a camera flown by pointer and keys. Install picks the starting
 * pose, darkens the scene's cameras and canvases and builds the new object; from then on Update
 * turns, moves and adjusts the fog, and LateUpdate switches off whatever has been enabled again.
 * The pitch and yaw fields are the true orientation, and the transform is rewritten from them each
 * frame.
 */
#include "engine/render/fly_camera.h"

#include <cstdlib>
#include <functional>
#include <limits>
#include <vector>

#include "engine/core/command_line.h"
#include "engine/core/engine.h"
#include "engine/core/input.h"
#include "engine/core/time.h"
#include "engine/render/camera.h"
#include "engine/render/component_list.h"
#include "engine/render/render_system.h"
#include "engine/ui/canvas.h"

namespace engine {

// Accepts five numbers (x, y, z, pitch, yaw) or three, where "1,2,3" leaves both angles at 0. The
// result is written only after every part has parsed, so a failure leaves it untouched.
bool FlyPose::Parse(const std::string& text, FlyPose& out) {
    auto parts = cli::SplitAt(text, ",,,,");
    if (parts.empty()) parts = cli::SplitAt(text, ",,");
    if (parts.empty()) return false;
    std::vector<float> v(parts.size());
    constexpr float kFar = std::numeric_limits<float>::max();
    std::string error;
    for (size_t i = 0; i < parts.size(); ++i)
        if (!cli::ParseNumber("--fly-pose", parts[i], -kFar, kFar, v[i], error)) return false;
    out.position = {v[0], v[1], v[2]};
    out.pitch = v.size() == 5 ? v[3] : 0;
    out.yaw = v.size() == 5 ? v[4] : 0;
    return true;
}

void FlyCamera::SetPose(const FlyPose& pose) {
    // Stopping short of 90 degrees keeps the view from tipping over the vertical.
    pitch = math::Clamp(pose.pitch, -89.f, 89.f);
    yaw = pose.yaw;
    transform().SetPosition(pose.position);
    transform().SetEulerAngles({pitch, yaw, 0});
}

void FlyCamera::Update() {
    const float dt = Time::unscaledDeltaTime;
    // Only the on/off state follows the source each frame; the values copied in Install stay as
    // they were.
    if (PostProcessStack* src = sourceStack_.get(); src && stack_) stack_->SetEnabled(src->enabled());

    // Turning: a held left button or the first finger, by how far it moved since the last frame.
    Vector2 pointer{0, 0};
    bool held = false;
    if (Input::touchCount() > 0) {
        pointer = Input::GetTouch(0).position;
        held = true;
    } else if (Input::GetMouseButton(0)) {
        pointer = Input::mousePosition();
        held = true;
    }
    // On the first held frame dragging_ is still false, so only the pointer is recorded. Otherwise
    // the distance from an old position would spin the view.
    if (held && dragging_) {
        const Vector2 d = pointer - lastPointer_;
        yaw += d.x * degreesPerPixel;
        pitch = math::Clamp(pitch - d.y * degreesPerPixel, -89.f, 89.f);  // screen y is up
    }
    dragging_ = held;
    lastPointer_ = pointer;
    transform().SetEulerAngles({pitch, yaw, 0});

    Vector3 move{Input::GetAxis("Horizontal"), 0, Input::GetAxis("Vertical")};
    if (Input::GetKey(KeyCode::E)) move.y += 1;
    if (Input::GetKey(KeyCode::Q)) move.y -= 1;
    // Fog is still checked when standing still, since the height may have been changed through
    // SetPose.
    if (move == Vector3(0)) return FollowFog();
    // Only long moves are shortened: forward plus right (length 1.414) becomes 0.707 each, while a
    // half-pushed stick keeps its slower speed.
    if (glm::length(move) > 1) move = glm::normalize(move);
    const float s = speed * (Input::GetKey(KeyCode::LeftShift) ? fastFactor : 1);
    const Transform& t = transform();
    transform().SetPosition(t.position() +
                            (t.right() * move.x + t.forward() * move.z + Vector3(0, move.y, 0)) * s * dt);
    FollowFog();
}

void FlyCamera::LateUpdate() { HideTheRest(); }

void FlyCamera::HideTheRest() {
    // Copies: switching one off takes it out of the list being read.
    const std::vector<Camera*> cameras = ComponentList<Camera>::Get().items();
    // The camera list is shared by all engines in the process, so other worlds' entries must be
    // left alone.
    Engine& mine = gameObject().engine();
    for (Camera* c : cameras)
        if (&c->gameObject() != &gameObject() && &c->gameObject().engine() == &mine) c->SetEnabled(false);
    const std::vector<Ref<Canvas>> canvases = Canvas::enabledCanvases();
    for (const Ref<Canvas>& c : canvases)
        if (c && &c->gameObject().engine() == &mine) c->SetEnabled(false);
}

void FlyCamera::FollowFog() {
    auto* render = Engine::current().GetSystem<RenderSystem>();
    if (!render) return;
    RenderSettings s = render->settings();
    // A negative fog_ means the scene's own setting has not been read yet. It is read once,
    // because later the setting may be the one written here.
    if (fog_ < 0) fog_ = s.fog ? 1 : 0;
    // Fog goes off above groundY_ + clearAbove and returns below it, but a scene that began
    // without fog never gets any.
    const bool want = fog_ == 1 && transform().position().y <= groundY_ + clearAbove;
    if (s.fog != want) {
        s.fog = want;
        render->SetSettings(s);
    }
}

FlyCamera* FlyCamera::Install(Engine& engine, const std::optional<FlyPose>& pose) {
    FlyPose start = pose.value_or(FlyPose{});
    // Must be looked up before the walk below, because a disabled camera is no longer found as
    // main.
    const Camera* main = Camera::main();
    if (!pose && main) {
        const Vector3 e = main->transform().eulerAngles();
        start.position = main->transform().position();
        // Brings the angle into -180..180: a camera looking up reads as 350 and becomes -10, where
        // SetPose would otherwise clamp it to 89.
        start.pitch = e.x > 180 ? e.x - 360 : e.x;
        start.yaw = e.y;
    }
    // Every camera of the scene goes dark; the HUD goes away.
    std::function<void(GameObject&)> walk = [&](GameObject& o) {
        for (Camera* c : o.GetComponents<Camera>()) c->SetEnabled(false);
        for (Transform* child : o.transform().children()) walk(child->gameObject());
    };
    for (GameObject* root : engine.RootsInSearchOrder()) walk(*root);
    for (GameObject* canvas : engine.FindObjectsWithTag("Canvas")) canvas->SetActive(false);

    GameObject* o = engine.CreateObject("FlyCamera");
    Camera* cam = o->AddComponent<Camera>();
    cam->fieldOfView = main ? main->fieldOfView : 60;
    cam->nearClipPlane = 0.1f;
    cam->farClipPlane = main ? main->farClipPlane : 500;
    // Higher depth draws later, so this view lands on top of any camera with a depth below 100.
    cam->depth = 100;
    FlyCamera* fly = o->AddComponent<FlyCamera>();
    // A main camera at height 11.6 puts the ground at 10.
    fly->groundY_ = main ? main->transform().position().y - 1.6f : 0;
    if (main)
        if (PostProcessStack* src = main->gameObject().GetComponent<PostProcessStack>()) {
            PostProcessStack* copy = o->AddComponent<PostProcessStack>();
            copy->bloomThreshold = src->bloomThreshold;
            copy->bloomIntensity = src->bloomIntensity;
            copy->bloomRadius = src->bloomRadius;
            copy->exposure = src->exposure;
            copy->toneMapping = src->toneMapping;
            copy->vignette = src->vignette;
            copy->antiAliasing = src->antiAliasing;
            copy->SetEnabled(src->enabled());
            fly->sourceStack_ = src;
            fly->stack_ = copy;
        }
    // The pose comes before the fog, which is decided from the camera's height and groundY_.
    fly->SetPose(start);
    fly->FollowFog();
    fly->HideTheRest();
    return fly;
}

}  // namespace engine
