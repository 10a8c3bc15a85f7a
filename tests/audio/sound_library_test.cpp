/*
 * Checks the game's sounds as sample data, with no playback. SoundNames lists the names, and
 * SoundLibrary::Get gives one shared library whose clips stand in the same order; Build makes a
 * separate one for comparison. The tests go from the names to each clip's length, level, loop join
 * and bass, then to threads sharing the library, loading by asset name and the exported wave
 * files. A sound added to the library must also join the wanted list below.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <thread>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/recipes/weapon_sounds.h"
#include "engine/audio/sound_library.h"
#include "engine/audio/sound_names.h"
#include "engine/data/asset.h"
#include "support/world.h"

using engine::AudioClip;
using engine::SoundLibrary;

namespace {

// Seconds a sound of each kind may sensibly last.
struct Bounds {
    const char* suffixOrName;
    double min, max;
};
constexpr Bounds kBounds[] = {
    {"_shot", 0.3, 1.6},           {"_reload_a", 0.15, 0.8},    {"_reload_b", 0.2, 0.9}, {"weapon_switch", 0.2, 0.8},
    {"melee_swing", 0.2, 0.7},     {"player_hit", 0.2, 0.8},    {"medkit", 0.4, 1.5},    {"_idle_a", 0.8, 3.0},
    {"_idle_b", 0.8, 3.0},         {"_attack_a", 0.3, 1.2},     {"_attack_b", 0.3, 1.2}, {"_charge", 0.8, 2.5},
    {"blood_hit", 0.1, 0.6},       {"area_hit", 0.6, 2.5},      {"vomit", 1.2, 3.5},     {"explosion", 1.5, 4.0},
    {"grenade_tick", 0.02, 0.12},  {"bloater_burst", 0.8, 3.0}, {"pickup", 0.15, 0.8},   {"ui_click", 0.02, 0.15},
    {"ambience_level", 8.0, 20.0}, {"heartbeat", 0.3, 0.7},     {"head_shot", 0.1, 0.4}, {"sting_", 1.5, 3.5},
    {"music_", 15.0, 17.0},
};

// Scans the table from the top and returns the first row whose text occurs anywhere in the name,
// as a pointer into the constant table, or null when none does. The length test treats null as a
// failure, so every sound needs a matching row.
const Bounds* BoundsFor(const std::string& name) {
    for (const Bounds& b : kBounds)
        if (name.find(b.suffixOrName) != std::string::npos) return &b;
    return nullptr;
}

// Energy below about 200 Hz, in (full scale)^2 x seconds.
double LowEnergy(const AudioClip& c) {
    // Step size of a one-pole low-pass with its corner near 200 Hz. It depends on the sample rate:
    // at 22050 Hz it is 1 - exp(-0.057), about 0.055, and at 16000 Hz about 0.076, which keeps the
    // corner in place for both.
    const double a = 1 - std::exp(-2 * M_PI * 200.0 / c.frequency());
    double y = 0, sum = 0;
    for (int16_t s : c.data()) {
        y += a * (s / 32767.0 - y);
        sum += y * y;
    }
    // Dividing by the rate turns a sum over samples into one over seconds, so clips of different
    // rates can be compared.
    return sum / c.frequency();
}

}  // namespace

TEST(SoundLibrary, HasEverySoundTheGameNames) {
    std::vector<std::string> wanted = {"weapon_switch", "melee_swing",  "player_hit", "medkit",       "blood_hit",
                                       "area_hit",      "vomit",        "explosion",  "grenade_tick", "bloater_burst",
                                       "pickup",        "ui_click",     "heartbeat",  "head_shot",    "sting_wave",
                                       "sting_victory", "sting_defeat", "music_menu", "music_level1", "music_level2",
                                       "music_level3"};
    // 8 weapons x 3 sounds, 6 kinds x 5 calls and 3 ambiences join the 21 names above, 78 in all.
    for (int w = 0; w < 8; ++w)
        for (const char* s : {"_shot", "_reload_a", "_reload_b"}) wanted.push_back("weapon" + std::to_string(w) + s);
    for (const char* kind : {"walker", "runner", "leaper", "spitter", "brute", "bloater"})
        for (const char* call : {"_idle_a", "_idle_b", "_attack_a", "_attack_b", "_charge"})
            wanted.push_back(std::string(kind) + call);
    for (int level = 1; level <= 3; ++level) wanted.push_back("ambience_level" + std::to_string(level));

    const auto& names = engine::SoundNames();
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), names.size()) << "names are unique";
    for (const auto& n : wanted) {
        auto clip = SoundLibrary::Get().Find(n);
        ASSERT_NE(clip, nullptr) << n;
        EXPECT_EQ(clip->name(), n);
    }
    // Each wanted name was found and the library names are unique, so equal counts leave no room
    // for an extra sound missing from the list.
    EXPECT_EQ(names.size(), wanted.size()) << "every sound in the library is one the game names";
    EXPECT_EQ(SoundLibrary::Get().Find("walker_idle_c"), nullptr);
}

TEST(SoundLibrary, EverySoundIsAudibleUnclippedAndOfSensibleLength) {
    ASSERT_FALSE(SoundLibrary::Get().clips().empty());
    for (const auto& clip : SoundLibrary::Get().clips()) {
        SCOPED_TRACE(clip->name());
        const Bounds* b = BoundsFor(clip->name());
        ASSERT_NE(b, nullptr) << "no length bounds for this sound";
        EXPECT_GE(clip->length(), b->min);
        EXPECT_LE(clip->length(), b->max);
        EXPECT_GT(clip->Rms(), 0.03f) << "too quiet to hear in a fight";
        EXPECT_LE(clip->Peak(), 0.98f) << "no headroom: would clip on the device";
        // rfind with position 0 matches only at the start of the name, so this asks whether it
        // begins with ambience; those clips may use the lower rate.
        EXPECT_GE(clip->frequency(), clip->name().rfind("ambience", 0) == 0 ? 16000 : 22050);
        // The last sample is near silence (no click when a one-shot ends), unless it loops.
        const bool loops = clip->name().rfind("ambience", 0) == 0 || clip->name().rfind("music", 0) == 0;
        if (!loops) {
            EXPECT_LT(std::abs(clip->data().back()), 300);
        }
        // No stretch of digital silence longer than a tenth of a second inside the sound.
        size_t run = 0, longest = 0;
        for (int16_t s : clip->data()) {
            // Counts samples of exactly 0 in a row, and any other value starts again. At 22050 Hz
            // the longest run must stay under 2205; zeros at either end of the clip count too.
            run = s == 0 ? run + 1 : 0;
            longest = std::max(longest, run);
        }
        EXPECT_LT(longest, static_cast<size_t>(clip->frequency() / 10));
    }
}

TEST(SoundLibrary, AmbienceAndMusicLoopWithoutASeam) {
    for (const std::string name : {"ambience_level1", "ambience_level2", "ambience_level3", "music_menu",
                                   "music_level1", "music_level2", "music_level3"}) {
        auto clip = SoundLibrary::Get().Find(name);
        ASSERT_NE(clip, nullptr) << name;
        const auto& d = clip->data();
        // The step from the last sample back to the first is no bigger than the steps inside.
        int biggestStep = 0;
        for (size_t i = 1; i < d.size(); ++i) biggestStep = std::max(biggestStep, std::abs(d[i] - d[i - 1]));
        EXPECT_LE(std::abs(d.front() - d.back()), biggestStep) << name;
    }
}

TEST(SoundLibrary, HeavierWeaponsSoundHeavier) {
    std::vector<int> byWeight = {0, 1, 2, 3, 4, 5, 6, 7};
    std::sort(byWeight.begin(), byWeight.end(),
              [](int a, int b) { return engine::recipes::ShotWeight(a) < engine::recipes::ShotWeight(b); });
    // Comparing neighbours in weight order is enough, as the order chains: 7 pairs cover the 8
    // weapons.
    for (size_t i = 1; i < byWeight.size(); ++i) {
        auto lighter = SoundLibrary::Get().Find("weapon" + std::to_string(byWeight[i - 1]) + "_shot");
        auto heavier = SoundLibrary::Get().Find("weapon" + std::to_string(byWeight[i]) + "_shot");
        SCOPED_TRACE(lighter->name() + " < " + heavier->name());
        EXPECT_LT(lighter->length(), heavier->length());
        // The heavier shot needs over 10% more low energy than the one before; over 7 steps that
        // makes the last more than 1.1^7, about 1.95 times the first.
        EXPECT_LT(LowEnergy(*lighter) * 1.1, LowEnergy(*heavier));
    }
    EXPECT_EQ(byWeight.front(), 0) << "the pistol is the lightest";
    EXPECT_EQ(byWeight.back(), 2) << "the pump shotgun is the heaviest";
}

TEST(SoundLibrary, IsTheSameOnEveryBuild) {
    // Get would return the same shared object, so a second Build is needed to show that the
    // samples come out identical each time.
    const SoundLibrary again = SoundLibrary::Build();
    ASSERT_EQ(again.clips().size(), SoundLibrary::Get().clips().size());
    for (size_t i = 0; i < again.clips().size(); ++i)
        EXPECT_EQ(again.clips()[i]->data(), SoundLibrary::Get().clips()[i]->data()) << again.clips()[i]->name();
}

// The app starts the build in the background while the menu is up; the level's loader and the game
// thread may then ask for it at once. Every caller must get the one complete library.
TEST(SoundLibrary, ABackgroundBuildIsSharedByEveryCaller) {
    SoundLibrary::Prepare();
    SoundLibrary::Prepare();
    std::vector<const SoundLibrary*> seen(4, nullptr);
    std::vector<std::thread> callers;
    // Each thread writes its own slot of a vector already at full size, so no lock is needed, and
    // the joins come before any slot is read.
    for (size_t i = 0; i < seen.size(); ++i) callers.emplace_back([&seen, i] { seen[i] = &SoundLibrary::Get(); });
    for (auto& t : callers) t.join();
    for (const SoundLibrary* lib : seen) EXPECT_EQ(lib, &SoundLibrary::Get());
    const auto& names = engine::SoundNames();
    ASSERT_EQ(SoundLibrary::Get().clips().size(), names.size());
    for (size_t i = 0; i < names.size(); ++i) {
        ASSERT_NE(SoundLibrary::Get().clips()[i], nullptr) << names[i];
        EXPECT_EQ(SoundLibrary::Get().clips()[i]->name(), names[i]);
        EXPECT_GT(SoundLibrary::Get().clips()[i]->samples(), 0u) << names[i];
    }
}

TEST(SoundLibrary, IsTheSoundAssetKind) {
    test::World world;
    std::string error;
    auto clip = engine::Assets::Load<AudioClip>("explosion", error);
    ASSERT_NE(clip, nullptr) << error;
    // Compares pointers: loading by name hands out the library's own clip, not a copy.
    EXPECT_EQ(clip, SoundLibrary::Get().Find("explosion"));
    EXPECT_EQ(engine::Assets::Load<AudioClip>("explosions", error), nullptr);
    EXPECT_NE(error.find("no sound named 'explosions'"), std::string::npos) << error;
}

TEST(SoundLibrary, ExportsEveryClipAsA16BitWaveFile) {
    namespace fs = std::filesystem;
    test::World world;  // for its private folders
    const fs::path dir = world.dataDir() / "sounds";
    std::string error;
    ASSERT_EQ(engine::ExportSoundLibrary(dir.string(), error), static_cast<int>(engine::SoundNames().size())) << error;
    auto clip = SoundLibrary::Get().Find("ui_click");
    std::ifstream f(dir / "ui_click.wav", std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(f)), {});
    ASSERT_EQ(bytes.size(), 44 + clip->samples() * 2);
    // Wave numbers are little-endian. The cast to uint8_t keeps a negative char from spreading its
    // sign into the high byte: 0x22 then 0x56 gives 0x5622, or 22050.
    auto u16 = [&](size_t at) { return static_cast<uint8_t>(bytes[at]) | static_cast<uint8_t>(bytes[at + 1]) << 8; };
    auto u32 = [&](size_t at) { return static_cast<uint32_t>(u16(at)) | static_cast<uint32_t>(u16(at + 2)) << 16; };
    EXPECT_EQ(bytes.substr(0, 4), "RIFF");
    EXPECT_EQ(bytes.substr(8, 8), "WAVEfmt ");
    EXPECT_EQ(u16(20), 1);  // PCM
    EXPECT_EQ(u16(22), 1);  // mono
    EXPECT_EQ(u32(24), static_cast<uint32_t>(clip->frequency()));
    EXPECT_EQ(u16(34), 16);  // bits
    EXPECT_EQ(bytes.substr(36, 4), "data");
    // Sample 10 starts at byte 44 + 20 = 64; the cast to int16_t brings back the sign.
    EXPECT_EQ(static_cast<int16_t>(u16(44 + 2 * 10)), clip->data()[10]);
    EXPECT_FALSE(fs::exists(dir / "ui_click.wav.tmp"));

    // A folder that cannot be made is an error, not a silent success.
    std::ofstream(world.dataDir() / "file") << "x";
    EXPECT_EQ(engine::ExportSoundLibrary((world.dataDir() / "file" / "sub").string(), error), -1);
    EXPECT_FALSE(error.empty());
}

TEST(AudioClip, FloatSamplesAreClampedNotWrapped) {
    const AudioClip c = AudioClip::FromFloat("c", 8000, {0.f, 0.5f, 1.f, 1.7f, -3.f, std::nanf("")});
    // Scaled by 32767 and rounded: 0.5 gives 16383.5, stored as 16384. 1.7 is held at 1 and -3 at
    // -1, so the low end is -32767, not -32768, and NaN becomes 0.
    EXPECT_EQ(c.data(), (std::vector<int16_t>{0, 16384, 32767, 32767, -32767, 0}));
    EXPECT_DOUBLE_EQ(c.length(), 6.0 / 8000);
    EXPECT_FLOAT_EQ(c.Peak(), 1.f);
}
