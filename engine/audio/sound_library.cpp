#include "engine/audio/sound_library.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <functional>
#include <future>
#include <thread>

#include "engine/audio/recipes/ambience.h"
#include "engine/audio/recipes/effect_sounds.h"
#include "engine/audio/recipes/music.h"
#include "engine/audio/recipes/weapon_sounds.h"
#include "engine/audio/recipes/zombie_voices.h"
#include "engine/audio/sound_names.h"
#include "engine/audio/wav_writer.h"

namespace engine {
namespace {

struct Recipe {
    std::string name;
    std::function<synth::Signal()> make;
};

std::vector<Recipe> MakeRecipes() {
    using namespace recipes;
    std::vector<Recipe> r;
    for (int w = 0; w < kWeaponCount; ++w) {
        const std::string base = "weapon" + std::to_string(w);
        r.push_back({base + "_shot", [w] { return WeaponShot(w); }});
        r.push_back({base + "_reload_a", [w] { return WeaponReload(w, 0); }});
        r.push_back({base + "_reload_b", [w] { return WeaponReload(w, 1); }});
    }
    r.push_back({"weapon_switch", WeaponSwitch});
    r.push_back({"melee_swing", MeleeSwing});
    r.push_back({"player_hit", PlayerHit});
    r.push_back({"medkit", Medkit});
    static constexpr std::pair<const char*, ZombieCall> kCalls[] = {{"_idle_a", ZombieCall::IdleA},
                                                                    {"_idle_b", ZombieCall::IdleB},
                                                                    {"_attack_a", ZombieCall::AttackA},
                                                                    {"_attack_b", ZombieCall::AttackB},
                                                                    {"_charge", ZombieCall::Charge}};
    for (int k = 0; k < static_cast<int>(kZombieKinds.size()); ++k)
        for (const auto& [suffix, call] : kCalls)
            r.push_back({std::string(kZombieKinds[k]) + suffix, [k, c = call] { return ZombieVoice(k, c); }});
    r.push_back({"blood_hit", BloodHit});
    r.push_back({"area_hit", AreaHit});
    r.push_back({"vomit", Vomit});
    r.push_back({"explosion", Explosion});
    r.push_back({"grenade_tick", GrenadeTick});
    r.push_back({"bloater_burst", BloaterBurst});
    r.push_back({"pickup", Pickup});
    r.push_back({"ui_click", UiClick});
    r.push_back({"heartbeat", Heartbeat});
    r.push_back({"head_shot", HeadShot});
    r.push_back({"sting_wave", StingWave});
    r.push_back({"sting_victory", StingVictory});
    r.push_back({"sting_defeat", StingDefeat});
    r.push_back({"music_menu", [] { return Music(0); }});
    for (int level = 1; level <= kLevelCount; ++level)
        r.push_back({"music_level" + std::to_string(level), [level] { return Music(level); }});
    for (int level = 1; level <= kLevelCount; ++level)
        r.push_back({"ambience_level" + std::to_string(level), [level] { return Ambience(level); }});
    return r;
}

const std::vector<Recipe>& Recipes() {
    static const std::vector<Recipe> r = MakeRecipes();
    return r;
}

}  // namespace

const std::vector<std::string>& SoundNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n;
        for (const Recipe& r : Recipes()) n.push_back(r.name);
        return n;
    }();
    return names;
}

SoundLibrary SoundLibrary::Build() {
    const std::vector<Recipe>& recipes = Recipes();
    SoundLibrary lib;
    lib.clips_.resize(recipes.size());
    auto make = [&](size_t i) {
        synth::Signal s = recipes[i].make();
        lib.clips_[i] = std::make_shared<AudioClip>(
            AudioClip::FromFloat(recipes[i].name, static_cast<int>(s.rate()), s.samples()));
    };
    // The recipes are independent: share them out over the cores (start-up time matters on phones).
    // Each worker takes the next recipe not yet taken, longest first (the ambience loops are last
    // in the list and longest), so no core is left with a long one at the end.
    std::atomic<size_t> taken{0};
    auto work = [&] {
        for (size_t k; (k = taken++) < recipes.size();) make(recipes.size() - 1 - k);
    };
    const size_t workers = std::clamp<size_t>(std::thread::hardware_concurrency(), 1, 4);
    std::vector<std::future<void>> jobs;
    for (size_t w = 1; w < workers; ++w) jobs.push_back(std::async(std::launch::async, work));
    work();
    for (auto& j : jobs) j.get();
    return lib;
}

namespace {

// The one build of the shared library; whoever comes first starts it (Prepare in the background,
// Get on its own thread) and everyone else waits on the same result.
std::shared_future<SoundLibrary>& SharedBuild(std::launch how) {
    // The recipe list is made here, before the build starts, so that at exit it outlives the build
    // (statics go in the reverse order of their making, and a game quit during the build waits
    // for it).
    static std::shared_future<SoundLibrary> build = (Recipes(),
                                                     std::async(how, [] { return SoundLibrary::Build(); }).share());
    return build;
}

}  // namespace

const SoundLibrary& SoundLibrary::Get() { return SharedBuild(std::launch::deferred).get(); }

void SoundLibrary::Prepare() { SharedBuild(std::launch::async); }

std::shared_ptr<AudioClip> SoundLibrary::Find(std::string_view name) const {
    const auto& names = SoundNames();
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == name) return clips_[i];
    return nullptr;
}

int ExportSoundLibrary(const std::string& dir, std::string& error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) {
        error = "cannot create folder '" + dir + "': " + ec.message();
        return -1;
    }
    int written = 0;
    for (const auto& clip : SoundLibrary::Get().clips()) {
        if (!WriteWav(*clip, (fs::path(dir) / (clip->name() + ".wav")).string(), error)) return -1;
        ++written;
    }
    return written;
}

}  // namespace engine
