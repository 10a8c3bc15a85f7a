/*
 * Holds the player's settings in memory, reads and writes them as JSON, and pushes some of them
 * into engine-wide switches. Current() loads the file on first use and then serves one shared
 * object; SetCurrent replaces that object, applies it and saves it. Reading is tolerant: a bad
 * value costs only that value, and an unreadable file gives the defaults, with the reason logged
 * unless the file is simply missing.
 */
#include "game/settings/player_settings.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/audio/audio_listener.h"
#include "engine/core/haptics.h"
#include "engine/core/log.h"
#include "engine/platform/application.h"
#include "game/player/player_controls.h"
#include "game/settings/fps_display.h"
#include "game/state/atomic_file.h"

namespace game {
namespace {

using nlohmann::json;

constexpr size_t kMaxFileBytes = 256 * 1024;  // a settings file is a few hundred bytes

// Reads single keys into fields that already hold their defaults: a missing key leaves the field
// alone silently, a bad one leaves it alone and adds a problem line. It refers to the document
// without owning it, so it must not outlive it. The problem list may be null.
struct Reader {
    const json& doc;
    std::vector<std::string>* problems;

    void Problem(const std::string& line) const {
        if (problems) problems->push_back(line);
    }

    void Bool(const char* key, bool& out) const {
        auto it = doc.find(key);
        if (it == doc.end()) return;
        if (it->is_boolean()) out = it->get<bool>();
        else Problem(std::string("'") + key + "' is not true or false; using " + (out ? "true" : "false"));
    }

    void Number(const char* key, float lo, float hi, float& out) const {
        auto it = doc.find(key);
        if (it == doc.end()) return;
        if (it->is_number()) {
            const double v = it->get<double>();
            // The check runs on the double, before narrowing to float. A value outside the range
            // is refused, not clamped: a musicVolume of 1.5 leaves the default in place.
            if (std::isfinite(v) && v >= lo && v <= hi) {
                out = static_cast<float>(v);
                return;
            }
        }
        Problem(std::string("'") + key + "' is " + it->dump() + ", not a number in " + std::to_string(lo) + ".." +
                std::to_string(hi) + "; using " + std::to_string(out));
    }
};

// All or nothing: values gather in a local copy that reaches the caller only when every present
// key is good. A missing key keeps the placement's default, so {"x": 5} is valid.
bool ReadPlacement(const json& v, HudControlPlacement& out) {
    if (!v.is_object()) return false;
    HudControlPlacement p;
    for (auto [key, field, lo, hi] :
         {std::tuple{"x", &p.x, -PlayerSettings::kMaxHudOffset, PlayerSettings::kMaxHudOffset},
          std::tuple{"y", &p.y, -PlayerSettings::kMaxHudOffset, PlayerSettings::kMaxHudOffset},
          std::tuple{"scale", &p.scale, PlayerSettings::kMinHudScale, PlayerSettings::kMaxHudScale}}) {
        auto it = v.find(key);
        if (it == v.end()) continue;
        if (!it->is_number()) return false;
        const double d = it->get<double>();
        if (!std::isfinite(d) || d < lo || d > hi) return false;
        *field = static_cast<float>(d);
    }
    out = p;
    return true;
}

}  // namespace

// These names are the only keys accepted in hudLayout, so renaming or removing one drops its saved
// placement at the next load.
const std::vector<std::string>& PlayerSettings::HudControls() {
    static const std::vector<std::string> names = {"Stick",       "FireButton",   "ReloadButton",  "SwitchButton",
                                                   "MeleeButton", "ChargeButton", "GrenadeButton", "MedkitButton",
                                                   "HealthBar",   "WeaponPanel"};
    return names;
}

bool PlayerSettings::IsHudControl(std::string_view name) {
    const auto& names = HudControls();
    return std::find(names.begin(), names.end(), name) != names.end();
}

// With sensitivities 2 and 1 and the look inverted, a drag of (10, 4) becomes (20, -4). The
// aim-assist factor then applies to both axes, and only when the setting is on and onZombie is
// true.
engine::Vector2 PlayerSettings::LookDrag(engine::Vector2 drag, bool onZombie) const {
    engine::Vector2 d{drag.x * lookSensitivityX, drag.y * lookSensitivityY * (invertLook ? -1.f : 1.f)};
    if (aimAssist && onZombie) d *= kAimAssistFactor;
    return d;
}

PlayerSettings PlayerSettings::FromJsonText(std::string_view text, std::vector<std::string>* problems) {
    PlayerSettings s;
    // With exceptions off, malformed text yields a discarded value, tested below. Comments in the
    // file are accepted but do not survive the next save, since the text is built afresh.
    const json doc = json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false,
                                 /*ignore_comments=*/true);
    if (doc.is_discarded() || !doc.is_object()) {
        if (problems) problems->push_back("not a JSON object; using the default settings");
        return s;
    }
    const Reader r{doc, problems};
    r.Number("lookSensitivityX", kMinSensitivity, kMaxSensitivity, s.lookSensitivityX);
    r.Number("lookSensitivityY", kMinSensitivity, kMaxSensitivity, s.lookSensitivityY);
    r.Bool("invertLook", s.invertLook);
    r.Bool("aimAssist", s.aimAssist);
    r.Bool("leftHanded", s.leftHanded);
    r.Number("musicVolume", 0, 1, s.musicVolume);
    r.Number("effectsVolume", 0, 1, s.effectsVolume);
    r.Number("hapticsVolume", 0, 1, s.hapticsVolume);
    r.Bool("showFrameTime", s.showFrameTime);
    if (auto it = doc.find("hudLayout"); it != doc.end()) {
        if (!it->is_object()) {
            r.Problem("'hudLayout' is not an object; every control sits where it was made");
        } else {
            for (auto& [name, value] : it->items()) {
                HudControlPlacement p;
                // Each control is judged alone, so one damaged entry does not cost the others
                // their placement.
                if (!IsHudControl(name)) r.Problem("'hudLayout' names no control '" + name + "'; left out");
                else if (!ReadPlacement(value, p))
                    r.Problem("'hudLayout' of '" + name + "' is damaged; it sits where it was made");
                else s.hudLayout[name] = p;
            }
        }
    }
    // Keep this list in step with the reads above: a key missing here would be used and still
    // reported as unknown.
    static const char* known[] = {"lookSensitivityX", "lookSensitivityY", "invertLook",    "aimAssist",
                                  "leftHanded",       "musicVolume",      "effectsVolume", "hapticsVolume",
                                  "showFrameTime",    "hudLayout"};
    for (auto& [key, value] : doc.items())
        if (std::find(std::begin(known), std::end(known), key) == std::end(known))
            r.Problem("unknown setting '" + key + "' left out");
    return s;
}

std::string PlayerSettings::ToJsonText() const {
    // Starting from an object makes an empty layout write {} instead of null, which the reader
    // would report as a problem.
    json layout = json::object();
    for (const auto& [name, p] : hudLayout) layout[name] = {{"x", p.x}, {"y", p.y}, {"scale", p.scale}};
    // Keys in a fixed, readable order: the file is meant to be looked at and edited by hand.
    json doc = json::object();
    // This json type sorts its keys by name, so the file's order is alphabetical, whatever the
    // order of these lines.
    doc["lookSensitivityX"] = lookSensitivityX;
    doc["lookSensitivityY"] = lookSensitivityY;
    doc["invertLook"] = invertLook;
    doc["aimAssist"] = aimAssist;
    doc["leftHanded"] = leftHanded;
    doc["musicVolume"] = musicVolume;
    doc["effectsVolume"] = effectsVolume;
    doc["hapticsVolume"] = hapticsVolume;
    doc["showFrameTime"] = showFrameTime;
    doc["hudLayout"] = layout;
    return doc.dump(2) + "\n";
}

std::string PlayerSettings::Path() { return engine::Application::persistentDataPath() + "/" + kFileName; }

// A missing file gives the defaults without a warning, as on a first run. Nothing is written back
// here, so a damaged file stays as it is until the next save.
PlayerSettings PlayerSettings::Load() {
    std::vector<uint8_t> bytes;
    std::string error;
    const std::string path = Path();
    uint64_t fileSize = 0;
    switch (ReadFileStart(path, kMaxFileBytes, bytes, fileSize, error)) {
        case ReadResult::Missing: return {};
        case ReadResult::NotRegular:
            engine::Log::Warning("settings", path + ": not a regular file; using the default settings");
            return {};
        case ReadResult::Error:
            engine::Log::Warning("settings", path + ": " + error + "; using the default settings");
            return {};
        case ReadResult::Ok: break;
    }
    // The size is tested separately because the read is capped at kMaxFileBytes, and a file cut
    // short there would not be whole JSON.
    if (fileSize > kMaxFileBytes) {
        engine::Log::Warning("settings", path + ": larger than a settings file can be; using the default settings");
        return {};
    }
    std::vector<std::string> problems;
    PlayerSettings s = FromJsonText(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
                                    &problems);
    for (const std::string& p : problems) engine::Log::Warning("settings", path + ": " + p);
    return s;
}

bool PlayerSettings::Save(std::string& error) const {
    const std::string text = ToJsonText();
    return WriteFileAtomically(Path(), std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()), error);
}

// Callers get the shared object itself. Writing through the reference neither applies nor saves
// the change; SetCurrent does both.
PlayerSettings& PlayerSettings::Current() {
    static PlayerSettings current = Load();
    return current;
}

// Replaces the values in memory with those on disk, so changes that failed to save are lost.
void PlayerSettings::Reload() {
    Current() = Load();
    Current().ApplyGlobal();
}

// The new settings take effect before the write, so false means only that the file was not
// written.
bool PlayerSettings::SetCurrent(const PlayerSettings& s) {
    Current() = s;
    s.ApplyGlobal();
    PlayerControls::ApplySettings();
    std::string error;
    if (s.Save(error)) return true;
    engine::Log::Warning("settings", Path() + ": not written: " + error);
    return false;
}

// Copies values into static switches, so it must run again after each change to them. Haptics need
// more than 0.01: a volume of 0.01 is off, 0.02 is on.
void PlayerSettings::ApplyGlobal() const {
    FPSDisplay::SetShowFrameTime(showFrameTime);
    engine::AudioListener::volume = effectsVolume;
    engine::AudioListener::musicVolume = musicVolume;
    // Pulses are on or off on a phone; a volume of (nearly) nothing is off.
    engine::Haptics::enabled = hapticsVolume > 0.01f;
}

}  // namespace game
