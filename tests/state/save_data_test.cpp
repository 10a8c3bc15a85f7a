// SaveData on a game controller: saving, loading into the counters, the first start's quality
// choice, damaged files, crashes in the middle of a save and the one-record rule.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <limits>

#include "engine/core/engine.h"
#include "engine/platform/application.h"
#include "game/state/atomic_file.h"
#include "game/state/nrbf_codec.h"
#include "game/state/player_stats.h"
#include "game/state/save_data.h"
#include "game/weapons/weapon_upgrades.h"
#include "state/state_support.h"
#include "support/world.h"

using engine::GameObject;
using game::PlayerData;
using game::PlayerStats;
using game::SaveData;
namespace fs = std::filesystem;

namespace {

// Copies a whole record into the component's fields, and nothing else: PlayerStats and the
// engine's quality level keep their values. Tests use it both to author a controller and to
// overwrite a running one before a Load. A member added to PlayerData has to be added here too, or
// comparisons with ToPlayerData would see the component's old value.
void Author(SaveData& s, const PlayerData& d) {
    s.cash = d.cash;
    for (int i = 0; i < game::kWeaponCount; ++i) {
        s.weaponLevel[i] = d.weaponLevel[i];
        s.unlocked[i] = d.unlocked[i];
    }
    s.weapon1 = d.weapon1;
    s.weapon2 = d.weapon2;
    s.grenadeCount = d.grenadeCount;
    s.medkitCount = d.medkitCount;
    s.bloodEffects = d.bloodEffects;
    s.qualityLevel = d.qualityLevel;
    for (int i = 0; i < game::kMissionCount; ++i) {
        s.unlockedLevel[i] = d.unlockedLevel[i];
        s.passedLevel[i] = d.passedLevel[i];
    }
    s.firstTime = d.firstTime;
}

// The authored record of a fresh game. Since firstTime is set, a start without a save file
// replaces quality 2 by one chosen from the device's memory, so tests that compare whole records
// read them back after the first frame or clear firstTime.
PlayerData NewPlayer() {
    PlayerData d;
    d.cash = 500;
    d.unlocked[0] = d.unlocked[1] = true;
    d.weapon2 = 1;
    d.grenadeCount = d.medkitCount = 2;
    d.bloodEffects = true;
    d.qualityLevel = 2;
    d.unlockedLevel[0] = true;
    d.firstTime = true;
    return d;
}

class SaveDataTest : public ::testing::Test {
protected:
    // The memory size, quality level and crash hook are shared by the whole process, so each test
    // sets them anew instead of relying on what ran before it. The world is a member and already
    // exists when this body runs.
    SaveDataTest() {
        // A device with enough memory for medium quality on a first start.
        engine::Application::SetSystemMemoryOverride(4000);
        engine::QualitySettings::SetQualityLevel(2);
        game::SetWriteCrashHookForTesting(nullptr);
    }
    // Runs even when an ASSERT leaves a test early, so a crash hook that is still installed cannot
    // make the saves of a later test fail.
    ~SaveDataTest() override {
        game::SetWriteCrashHookForTesting(nullptr);
        engine::QualitySettings::SetQualityLevel(2);
    }

    // A game controller authored with `d` whose Start (and so its Load) runs on the next frame.
    SaveData* MakeController(const PlayerData& d) {
        // The fields are filled in before any frame has run, so Start sees the authored values.
        // The caller can still add components or write the save file before its first Step.
        GameObject* o = world.engine().CreateObject("GameController");
        o->tag = "GameController";
        SaveData* s = o->AddComponent<SaveData>();
        Author(*s, d);
        PlayerStats* p = o->AddComponent<PlayerStats>();
        // The counters start equal to the record. After a Load, a difference between the two means
        // the loaded values were not passed on.
        p->cash = d.cash;
        p->grenadeCount = d.grenadeCount;
        p->medkitCount = d.medkitCount;
        return s;
    }

    fs::path File() const { return world.dataDir() / "playerInfo.dat"; }

    // Decodes the bytes on disk directly instead of going through SaveData::Load, so what Save
    // wrote is checked without help from the code that reads it. A decoding error fails the test
    // but does not stop it, and the record returned may then be incomplete.
    PlayerData FileRecord() const {
        PlayerData d;
        std::string error;
        EXPECT_TRUE(game::DecodePlayerData(test::ReadBytes(File()), d, error)) << error;
        return d;
    }

    test::World world;
};

TEST_F(SaveDataTest, SaveThenLoadRestoresEveryMemberAndFeedsTheCounters) {
    PlayerData d = test::SampleRecord();
    // Index 7 and index 59 are the last entries of their arrays, so a loop that stops one short
    // would show.
    d.weaponLevel[7] = 3;
    d.unlockedLevel[59] = true;
    d.passedLevel[59] = true;
    // A first start with the fixture's 4000 MB also chooses 1, so the record stays equal to d
    // after the first frame whether or not the sample has firstTime set.
    d.qualityLevel = 1;
    SaveData* s = MakeController(d);
    world.Step();
    ASSERT_TRUE(s->Save());
    EXPECT_EQ(FileRecord(), d);

    // Record and engine are both moved away from the saved state, so the values checked below can
    // only have come from the file.
    Author(*s, PlayerData{});
    engine::QualitySettings::SetQualityLevel(0);
    ASSERT_TRUE(s->Load());
    EXPECT_EQ(s->ToPlayerData(), d);
    const PlayerStats* p = s->GetComponent<PlayerStats>();
    EXPECT_EQ(p->cash, d.cash);
    EXPECT_EQ(p->grenadeCount, d.grenadeCount);
    EXPECT_EQ(p->medkitCount, d.medkitCount);
    EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), 1);
}

TEST_F(SaveDataTest, TheRecordOfTheFileIsLoadedWhenTheControllerStarts) {
    // The file has to exist before the first frame, because Start is what loads it.
    test::WriteBytes(File(), game::EncodePlayerData(test::SampleRecord()));
    SaveData* s = MakeController(NewPlayer());
    EXPECT_EQ(s->cash, 500);  // not before Start
    world.Step();
    EXPECT_EQ(s->ToPlayerData(), test::SampleRecord());
    EXPECT_EQ(s->GetComponent<PlayerStats>()->cash, test::SampleRecord().cash);
}

// One start on a device of the given memory, and the quality level the record should then hold.
struct QualityCase {
    int memoryMegabytes;
    int expected;
};
class FirstStartQuality : public SaveDataTest, public ::testing::WithParamInterface<QualityCase> {};

TEST_P(FirstStartQuality, FollowsTheDeviceMemoryAndLeavesTheEngineAlone) {
    // Replaces the 4000 MB set by the fixture; it has to happen before the frame in which Start
    // makes the choice.
    engine::Application::SetSystemMemoryOverride(GetParam().memoryMegabytes);
    SaveData* s = MakeController(NewPlayer());  // firstTime, authored quality 2
    world.Step();
    EXPECT_EQ(s->qualityLevel, GetParam().expected);
    // The choice changes the record only: the engine stays at the fixture's level 2 and no file is
    // written until something saves.
    EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), 2);
    EXPECT_FALSE(fs::exists(File()));
}

// The limit lies at 3000 MB: 2999 gives level 0 and 3000 gives level 1. The other two cases lie
// far to each side, and even 16000 MB does not give level 2. The memory size forms the test's
// name, so each case needs a different one.
INSTANTIATE_TEST_SUITE_P(SaveData, FirstStartQuality,
                         ::testing::Values(QualityCase{2999, 0}, QualityCase{3000, 1}, QualityCase{512, 0},
                                           QualityCase{16000, 1}),
                         [](const auto& testInfo) { return std::to_string(testInfo.param.memoryMegabytes) + "MB"; });

TEST_F(SaveDataTest, AfterTheFirstStartTheAuthoredQualityIsKept) {
    engine::Application::SetSystemMemoryOverride(8000);
    PlayerData d = NewPlayer();
    // With 8000 MB a first start would choose 1, so a level that stays at 2 shows that a cleared
    // firstTime skips the choice.
    d.firstTime = false;
    d.qualityLevel = 2;
    SaveData* s = MakeController(d);
    world.Step();
    EXPECT_EQ(s->qualityLevel, 2);
}

TEST_F(SaveDataTest, ALaterStartTakesTheQualityOfTheFileAndAppliesIt) {
    PlayerData file = NewPlayer();  // firstTime still set: no mission won yet
    file.qualityLevel = 2;
    file.cash = 800;
    test::WriteBytes(File(), game::EncodePlayerData(file));
    // The sources disagree on purpose of the check: memory would give 0, the engine stands at 1
    // and the file says 2. Ending at 2 in both places means the file wins over the first-start
    // choice and is applied to the engine, although firstTime is still set.
    engine::Application::SetSystemMemoryOverride(2999);
    engine::QualitySettings::SetQualityLevel(1);
    SaveData* s = MakeController(NewPlayer());
    world.Step();
    EXPECT_EQ(s->qualityLevel, 2);
    EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), 2);
    EXPECT_EQ(s->cash, 800);
}

TEST_F(SaveDataTest, AnEmptyFileLoadsNothing) {
    test::WriteBytes(File(), {});
    SaveData* s = MakeController(NewPlayer());
    world.Step();
    EXPECT_EQ(s->ToPlayerData().cash, 500);
    EXPECT_FALSE(fs::exists(File().string() + ".damaged"));
}

TEST_F(SaveDataTest, ADamagedFileLeavesTheRecordAndIsReplacedByTheNextSave) {
    SaveData* s = MakeController(NewPlayer());
    world.Step();
    // Taken after the first frame, because the first start has already changed the quality from 2
    // to 1.
    const PlayerData before = s->ToPlayerData();
    const PlayerStats* p = s->GetComponent<PlayerStats>();
    const auto good = game::EncodePlayerData(test::SampleRecord());

    std::vector<std::vector<uint8_t>> damaged;
    // Cuts the valid record at every length from 1 byte to one short of the whole. Length 0 is
    // left out, as an empty file is not treated as damaged.
    for (size_t n = 1; n < good.size(); ++n) damaged.emplace_back(good.begin(), good.begin() + static_cast<long>(n));
    damaged.push_back(std::vector<uint8_t>(SaveData::kMaxRecordBytes + 1, 0));  // far too large, and no record

    for (const auto& bytes : damaged) {
        test::WriteBytes(File(), bytes);
        // Set to 0 before each attempt while the record holds 1, so a failed Load that still
        // applied its quality would be noticed.
        engine::QualitySettings::SetQualityLevel(0);
        EXPECT_FALSE(s->Load()) << bytes.size();
        EXPECT_EQ(s->ToPlayerData(), before) << bytes.size();
        EXPECT_EQ(p->cash, before.cash);
        EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), 0);
    }
    // The last one was kept aside for support, under the next number.
    const std::string last = File().string() + ".damaged." + std::to_string(damaged.size());
    // Each failed Load makes one copy and the numbers start at 1, so the last number equals the
    // count of damaged files, even though the older copies have been removed by then.
    EXPECT_EQ(test::ReadBytes(last), damaged.back());
    EXPECT_TRUE(world.LogContains("save: playerInfo.dat cannot be read"));

    ASSERT_TRUE(s->Save());
    EXPECT_EQ(FileRecord(), before);
    EXPECT_EQ(test::ReadBytes(last), damaged.back()) << "the save must not reach the copy";
}

// Returns bare file names, sorted because a directory is listed in no fixed order. The sort goes
// by text, not by number, so 10 comes before 9; a list to compare with has to be sorted the same
// way.
std::vector<std::string> DamagedCopies(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().rfind("playerInfo.dat.damaged.", 0) == 0) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

TEST_F(SaveDataTest, EachDamagedFileGetsACopyOfItsOwnAndTheLastFewAreKept) {
    SaveData* s = MakeController(NewPlayer());
    world.Step();
    // An earlier copy of another number stays and is counted past.
    test::WriteBytes(File().string() + ".damaged.41", {1, 2, 3});
    const size_t kept = static_cast<size_t>(SaveData::kKeptDamagedCopies);
    for (uint8_t k = 0; k < kept + 2; ++k) {
        // The second byte is the round's number, so the content of a copy tells which round made
        // it.
        test::WriteBytes(File(), {0x77, k});
        EXPECT_FALSE(s->Load());
    }
    std::vector<std::string> expected;
    // Round k writes copy 42 + k, and there are kept + 2 rounds. If kept were 5, copies 42 to 48
    // would be made and 44 to 48 would remain. Number 41 goes as well: the lowest numbers are
    // removed first, whoever made them.
    for (size_t n = 42 + 2; n < 42 + kept + 2; ++n) expected.push_back("playerInfo.dat.damaged." + std::to_string(n));
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(DamagedCopies(world.dataDir()), expected);
    // The newest holds the last file, the oldest kept the one `kept` before it.
    EXPECT_EQ(test::ReadBytes(File().string() + ".damaged." + std::to_string(42 + kept + 1)),
              (std::vector<uint8_t>{0x77, static_cast<uint8_t>(kept + 1)}));
    // The oldest survivor is number 44, which is 42 + 2, so it holds the bytes of round 2.
    EXPECT_EQ(test::ReadBytes(File().string() + ".damaged.44"), (std::vector<uint8_t>{0x77, 2}));
}

TEST_F(SaveDataTest, ALargeDamagedFileIsKeptWholeToo) {
    SaveData* s = MakeController(NewPlayer());
    world.Step();
    // Three megabytes that do not decode as a record. The size of the copy is checked first and
    // its bytes after the next save, so a shortened copy and a changed one both show.
    std::vector<uint8_t> big(3 * 1024 * 1024, 0xAB);
    test::WriteBytes(File(), big);
    EXPECT_FALSE(s->Load());
    EXPECT_EQ(s->cash, NewPlayer().cash);
    EXPECT_EQ(fs::file_size(File().string() + ".damaged.1"), big.size());
    ASSERT_TRUE(s->Save());  // a new file renamed over the old: the copy keeps the old bytes
    EXPECT_EQ(test::ReadBytes(File().string() + ".damaged.1"), big);
}

// A record that decodes is the player's progress: each value the game cannot use costs that value
// alone, which becomes the nearest one in range (a weapon number: the new player's weapon).
struct RepairCase {
    // Becomes part of the test's name, so it has to be unique and made of letters, digits and
    // underscores.
    const char* name;
    // Applied to the sample record before it is encoded, which puts the unusable value into an
    // otherwise valid file.
    std::function<void(PlayerData&)> stored;
    std::function<void(PlayerData&)> loaded;  // applied to the stored record: what the game holds
    // The start of the message expected after "save: playerInfo.dat: ", which may be cut short.
    // Empty means that no message with that prefix may appear at all.
    const char* logged;
};

class OutOfRange : public SaveDataTest, public ::testing::WithParamInterface<RepairCase> {};

TEST_P(OutOfRange, IsLoadedAsTheNearestValueAndTheRestIsKept) {
    PlayerData stored = test::SampleRecord();
    GetParam().stored(stored);
    test::WriteBytes(File(), game::EncodePlayerData(stored));
    engine::QualitySettings::SetQualityLevel(0);
    PlayerData authored = NewPlayer();
    // Weapons 4 and 6 are what the cases expect in place of an unusable weapon number, so the
    // fallback is seen to come from the authored record of that slot and not from a fixed default.
    authored.weapon1 = 4;
    authored.weapon2 = 6;
    authored.unlocked[4] = authored.unlocked[6] = true;
    SaveData* s = MakeController(authored);
    // Added before the first frame, so it is already on the object when Start loads the file and
    // hands out the weapon levels.
    auto* upgrades = s->gameObject().AddComponent<game::WeaponUpgrades>();
    world.Step();

    // Starts from the record as stored and changes only what the case names, so comparing the
    // whole record also proves that the other members came through untouched.
    PlayerData expected = stored;
    GetParam().loaded(expected);
    EXPECT_EQ(s->ToPlayerData(), expected);
    const PlayerStats* p = s->GetComponent<PlayerStats>();
    EXPECT_EQ(p->cash, expected.cash);
    EXPECT_EQ(p->grenadeCount, expected.grenadeCount);
    EXPECT_EQ(p->medkitCount, expected.medkitCount);
    // The repaired values have to reach the other components too; passing on a raw level such as
    // 99 would fail here even with a correct record.
    for (int i = 0; i < game::kWeaponCount; ++i)
        EXPECT_EQ(upgrades->weapon[i].weaponLevel, expected.weaponLevel[i]) << i;
    EXPECT_EQ(upgrades->weapon1, expected.weapon1);
    EXPECT_EQ(upgrades->weapon2, expected.weapon2);
    EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), expected.qualityLevel);
    const std::string logged = GetParam().logged;
    // The empty case is the one with the largest valid counts: a value in range must not be
    // reported.
    if (logged.empty()) EXPECT_FALSE(world.LogContains("save: playerInfo.dat: "));
    else EXPECT_TRUE(world.LogContains("save: playerInfo.dat: " + logged)) << logged;
    // A repaired record is not a damaged file, so nothing is put aside.
    EXPECT_TRUE(DamagedCopies(world.dataDir()).empty());
}

constexpr int32_t kMin32 = std::numeric_limits<int32_t>::min();
constexpr int32_t kMax32 = std::numeric_limits<int32_t>::max();

// Levels are held to 0-3, quality to 0-2, and cash and the two counts only from below, at 0.
// Weapon numbers are the exception to the nearest value: 8 becomes the authored weapon 4, not 7,
// as the nearest number could be a weapon the player does not own.
INSTANTIATE_TEST_SUITE_P(
    SaveData, OutOfRange,
    ::testing::Values(
        RepairCase{"weaponLevelMinus1", [](PlayerData& d) { d.weaponLevel[0] = -1; },
                   [](PlayerData& d) { d.weaponLevel[0] = 0; }, "weaponLevel[0] is -1, not 0-3: loaded as 0"},
        RepairCase{"weaponLevel4", [](PlayerData& d) { d.weaponLevel[7] = 4; },
                   [](PlayerData& d) { d.weaponLevel[7] = 3; }, "weaponLevel[7] is 4, not 0-3: loaded as 3"},
        RepairCase{"weaponLevel99", [](PlayerData& d) { d.weaponLevel[2] = 99; },
                   [](PlayerData& d) { d.weaponLevel[2] = 3; }, "weaponLevel[2] is 99, not 0-3: loaded as 3"},
        RepairCase{"weaponLevelsAtBothExtremes",
                   [](PlayerData& d) {
                       // Two entries of one array are bad in opposite directions, and each is
                       // clamped for itself: the minimum to 0, the maximum to 3.
                       d.weaponLevel[1] = kMin32;
                       d.weaponLevel[6] = kMax32;
                   },
                   [](PlayerData& d) {
                       d.weaponLevel[1] = 0;
                       d.weaponLevel[6] = 3;
                   },
                   "weaponLevel[6] is 2147483647, not 0-3: loaded as 3"},
        RepairCase{"grenadesMinus3", [](PlayerData& d) { d.grenadeCount = -3; },
                   [](PlayerData& d) { d.grenadeCount = 0; }, "grenadeCount is -3, cannot be negative: loaded as 0"},
        RepairCase{"medkitsAtTheMinimum", [](PlayerData& d) { d.medkitCount = kMin32; },
                   [](PlayerData& d) { d.medkitCount = 0; },
                   "medkitCount is -2147483648, cannot be negative: loaded as 0"},
        RepairCase{"cashNegative", [](PlayerData& d) { d.cash = -50; }, [](PlayerData& d) { d.cash = 0; },
                   "cash is -50, cannot be negative: loaded as 0"},
        RepairCase{"cashAtTheMinimum", [](PlayerData& d) { d.cash = kMin32; }, [](PlayerData& d) { d.cash = 0; },
                   "cash is -2147483648"},
        RepairCase{"qualityMinus1", [](PlayerData& d) { d.qualityLevel = -1; },
                   [](PlayerData& d) { d.qualityLevel = 0; }, "qualityLevel is -1, not 0-2: loaded as 0"},
        RepairCase{"qualityAtTheMaximum", [](PlayerData& d) { d.qualityLevel = kMax32; },
                   [](PlayerData& d) { d.qualityLevel = 2; }, "qualityLevel is 2147483647, not 0-2: loaded as 2"},
        RepairCase{"weapon1Is8", [](PlayerData& d) { d.weapon1 = 8; }, [](PlayerData& d) { d.weapon1 = 4; },
                   "weapon1 is 8, not a weapon number 0-7: loaded as the new player's weapon of that slot (4)"},
        RepairCase{
            "weapon2AtTheMinimum", [](PlayerData& d) { d.weapon2 = kMin32; }, [](PlayerData& d) { d.weapon2 = 6; },
            "weapon2 is -2147483648, not a weapon number 0-7: loaded as the new player's weapon of that slot (6)"},
        RepairCase{"everythingAtOnce",
                   [](PlayerData& d) {
                       // Every kind of repair in one file, to show that one bad value does not
                       // stop the others from being mended. The log is checked for the quality
                       // message only; the record comparison covers the rest.
                       d.cash = -1;
                       d.weaponLevel.fill(kMax32);
                       d.weapon1 = -1;
                       d.weapon2 = kMax32;
                       d.grenadeCount = d.medkitCount = kMin32;
                       d.qualityLevel = 3;
                   },
                   [](PlayerData& d) {
                       d.cash = 0;
                       d.weaponLevel.fill(3);
                       d.weapon1 = 4;
                       d.weapon2 = 6;
                       d.grenadeCount = d.medkitCount = 0;
                       d.qualityLevel = 2;
                   },
                   "qualityLevel is 3, not 0-2: loaded as 2"},
        // The largest values that are in range are the player's own.
        RepairCase{"cashAndCountsAtTheMaximum", [](PlayerData& d) { d.cash = d.grenadeCount = d.medkitCount = kMax32; },
                   [](PlayerData&) {}, ""}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// The record's own end decides where reading stops, so bytes behind it are reported but neither
// fail the load nor count as damage. In the last case the whole file is larger than
// kMaxRecordBytes and still loads, because the record itself comes first.
TEST_F(SaveDataTest, ARecordFollowedByOtherBytesIsLoaded) {
    const auto good = game::EncodePlayerData(test::SampleRecord());
    const std::vector<std::vector<uint8_t>> tails = {
        {0},                                                 // one stray byte
        good,                                                // the record twice
        std::vector<uint8_t>(SaveData::kMaxRecordBytes, 0),  // padded past the read limit
    };
    for (const auto& tail : tails) {
        auto bytes = good;
        bytes.insert(bytes.end(), tail.begin(), tail.end());
        test::WriteBytes(File(), bytes);
        SaveData* s = MakeController(NewPlayer());
        world.Step();
        EXPECT_EQ(s->ToPlayerData(), test::SampleRecord()) << tail.size();
        // The text stops at "byte" so that it fits both one byte and several.
        EXPECT_TRUE(world.LogContains("playerInfo.dat: " + std::to_string(tail.size()) + " byte")) << tail.size();
        EXPECT_TRUE(world.LogContains("after the end of the record: not read"));
        // The controller has to be gone before the next round makes another: while one SaveData is
        // in place, a second controller removes itself. The frame lets the destruction take
        // effect.
        engine::Destroy(&s->gameObject());
        world.Step();
    }
    EXPECT_TRUE(DamagedCopies(world.dataDir()).empty());
}

// Arrays of other lengths than 8 and 60: the entries that exist are loaded, the rest keep the
// record's current values, and entries beyond the record's length are not read.
TEST_F(SaveDataTest, ShortAndLongArraysLoadTheEntriesThatExist) {
    // The array to change and the number of entries it gets in the file.
    struct Case {
        const char* member;
        size_t length;
    };
    const Case cases[] = {{"weaponLevel", 0},  {"weaponLevel", 5},    {"weaponLevel", 9},   {"unlocked", 1},
                          {"unlocked", 12},    {"unlockedLevel", 59}, {"unlockedLevel", 0}, {"passedLevel", 30},
                          {"passedLevel", 61}, {"passedLevel", 4000}};
    PlayerData current = NewPlayer();
    // Level 2 and passed missions mark the entries that come from the current record, so an entry
    // that a short array leaves alone can be told from one reset to 0 or false.
    current.weaponLevel.fill(2);
    current.passedLevel.fill(true);
    const PlayerData stored = test::SampleRecord();
    for (const Case& c : cases) {
        // The valid record is taken apart, one array is resized, and the whole is encoded again.
        // The file stays well formed, and only the array's length is unusual.
        game::nrbf::ClassObject o;
        std::string error;
        ASSERT_TRUE(game::nrbf::Decode(game::EncodePlayerData(stored), o, error));
        // A longer array is padded with 3 or 1. Those entries lie beyond the record's length and
        // must not turn up anywhere.
        for (auto& m : o.members)
            if (m.name == c.member) m.elements.resize(c.length, m.type == game::nrbf::PrimitiveType::Int32 ? 3 : 1);
        test::WriteBytes(File(), game::nrbf::Encode(o));
        SaveData* s = MakeController(current);
        world.Step();
        PlayerData expected = stored;
        // Builds the expected array: entries the file no longer has are taken from the current
        // record. With weaponLevel at length 5, entries 5, 6 and 7 become 2; at length 9 the loop
        // does not run and the stored array is expected as it is.
        auto keep = [&](auto& e, const auto& cur) {
            for (size_t i = c.length; i < e.size(); ++i) e[i] = cur[i];
        };
        const std::string m = c.member;
        if (m == "weaponLevel") keep(expected.weaponLevel, current.weaponLevel);
        if (m == "unlocked") keep(expected.unlocked, current.unlocked);
        if (m == "unlockedLevel") keep(expected.unlockedLevel, current.unlockedLevel);
        if (m == "passedLevel") keep(expected.passedLevel, current.passedLevel);
        EXPECT_EQ(s->ToPlayerData(), expected) << c.member << " " << c.length;
        EXPECT_TRUE(world.LogContains(m + " has " + std::to_string(c.length) + " entries"))
            << c.member << " " << c.length;
        // As above, the old controller has to be gone before the next one starts.
        engine::Destroy(&s->gameObject());
        world.Step();
    }
    EXPECT_TRUE(DamagedCopies(world.dataDir()).empty());
}

// Something other than a regular file where the save file belongs: refused at once, without
// opening it (a FIFO would wait for a writer for ever), and the next save puts a file there.
TEST_F(SaveDataTest, AFifoOrAFolderAsTheSaveFileIsRefusedAtOnce) {
    ASSERT_EQ(::mkfifo(File().c_str(), 0644), 0);
    PlayerData record = NewPlayer();
    // With firstTime cleared, Start does not choose a quality from the memory size, so the record
    // can be compared with the authored one as it is.
    record.firstTime = false;
    SaveData* s = MakeController(record);
    world.Step();  // returns: Load did not block
    EXPECT_EQ(s->ToPlayerData(), record);
    EXPECT_TRUE(world.LogContains("is not a regular file"));
    EXPECT_TRUE(DamagedCopies(world.dataDir()).empty());
    // The save replaces the FIFO by a regular file instead of writing into it, which would wait
    // for a reader.
    ASSERT_TRUE(s->Save());
    EXPECT_TRUE(fs::is_regular_file(File()));
    EXPECT_EQ(FileRecord(), record);

    // The save above left a regular file under this name, and a folder can be made only once it is
    // gone. For the folder, only the refusal to load is checked.
    fs::remove(File());
    fs::create_directory(File());
    EXPECT_FALSE(s->Load());
    EXPECT_EQ(s->ToPlayerData(), record);
    EXPECT_TRUE(DamagedCopies(world.dataDir()).empty());
}

TEST_F(SaveDataTest, DeleteKeepsTheRecordAndTheNextSaveWritesItWhole) {
    SaveData* s = MakeController(test::SampleRecord());
    world.Step();
    // Read back after the first frame, as Start may have changed the quality.
    const PlayerData record = s->ToPlayerData();
    ASSERT_TRUE(s->Save());
    s->Delete();
    EXPECT_FALSE(fs::exists(File()));
    EXPECT_EQ(s->ToPlayerData(), record);
    ASSERT_TRUE(s->Save());
    // Compares bytes, not decoded values: the file written after a delete is exactly a fresh
    // encoding of the record still held in memory.
    EXPECT_EQ(test::ReadBytes(File()), game::EncodePlayerData(record));
}

TEST_F(SaveDataTest, MaintenanceSwitchesActEveryFrame) {
    SaveData* s = MakeController(NewPlayer());
    world.Step();
    // The switch stays set after it has acted. The second value, 43, reaches the file without
    // setting it again, so it saves in each frame and not just once.
    s->saveSettingsForEditor = true;
    s->cash = 42;
    world.Step();
    EXPECT_EQ(FileRecord().cash, 42);
    s->cash = 43;
    world.Step();
    EXPECT_EQ(FileRecord().cash, 43);
    s->saveSettingsForEditor = false;
    // Saving is switched off first, so this frame shows the delete alone.
    s->deleteData = true;
    world.Step();
    EXPECT_FALSE(fs::exists(File()));
    // Both set: saved, then deleted, in that order.
    s->saveSettingsForEditor = true;
    // deleteData is still set from the step before. Deleting first and saving second would leave a
    // file behind.
    world.Step();
    EXPECT_FALSE(fs::exists(File()));
}

// A crash at any step of a save leaves either the old file or the new one, whole.
class CrashDuringSave : public SaveDataTest, public ::testing::WithParamInterface<game::WriteStep> {};

TEST_P(CrashDuringSave, LeavesTheOldOrTheNewFileWhole) {
    SaveData* s = MakeController(NewPlayer());
    world.Step();
    const PlayerData oldRecord = s->ToPlayerData();
    const PlayerData newRecord = test::SampleRecord();
    ASSERT_NE(oldRecord, newRecord);
    ASSERT_TRUE(s->Save());

    // Changes the record in memory only; the file still holds the old one when the interrupted
    // save begins.
    Author(*s, newRecord);
    const game::WriteStep crashAt = GetParam();
    // The hook is asked at each step of the write, and answering true at the chosen one makes the
    // save stop there as a crash would.
    game::SetWriteCrashHookForTesting([crashAt](game::WriteStep step) { return step == crashAt; });
    EXPECT_FALSE(s->Save());
    // Cleared before the later save, which would otherwise stop at the same step again.
    game::SetWriteCrashHookForTesting(nullptr);

    // The next start reads one of the two records, never a torn one.
    const PlayerData onDisk = FileRecord();
    EXPECT_TRUE(onDisk == oldRecord || onDisk == newRecord);
    // Flushing the folder is the only step after the rename, so only there is the new record
    // already in place, although Save returned false. A crash at Rename itself comes before the
    // file is replaced and leaves the old record.
    EXPECT_EQ(onDisk == newRecord, crashAt == game::WriteStep::FlushFolder);

    // What the crash left behind does not stand in the way of the next save.
    ASSERT_TRUE(s->Save());
    EXPECT_EQ(FileRecord(), newRecord);
    // Empties the record in memory, so the comparison after Load rests on the file.
    Author(*s, PlayerData{});
    ASSERT_TRUE(s->Load());
    EXPECT_EQ(s->ToPlayerData(), newRecord);
}

std::string StepName(const ::testing::TestParamInfo<game::WriteStep>& info) {
    static const char* const kNames[] = {"CreateTemp", "WriteData", "FlushData", "Rename", "FlushFolder"};
    // The step's value is the index into the names, so they have to stand in the order of the
    // enumerators, counted from 0. A new step needs its name at the same place.
    return kNames[static_cast<int>(info.param)];
}

INSTANTIATE_TEST_SUITE_P(SaveData, CrashDuringSave,
                         ::testing::Values(game::WriteStep::CreateTemp, game::WriteStep::WriteData,
                                           game::WriteStep::FlushData, game::WriteStep::Rename,
                                           game::WriteStep::FlushFolder),
                         StepName);

TEST_F(SaveDataTest, ASaveThatCannotBeWrittenKeepsTheOldFile) {
    SaveData* s = MakeController(NewPlayer());
    world.Step();
    const PlayerData record = s->ToPlayerData();
    ASSERT_TRUE(s->Save());
    // Something in the way of the temporary file: the write fails for real.
    fs::create_directory(File().string() + ".tmp");
    // Makes the record in memory differ from the file. Had the failed save changed the file, its
    // cash would read 1 instead of 500.
    s->cash = 1;
    EXPECT_FALSE(s->Save());
    EXPECT_EQ(FileRecord(), record);
    EXPECT_TRUE(world.LogContains("save: playerInfo.dat not saved"));
}

TEST_F(SaveDataTest, ASecondGameControllerFromALaterSceneRemovesItself) {
    // Both components get the same cash, so a value of 100 or 999 shows which scene a controller
    // came from.
    auto controller = [](int cash) {
        return R"({"name": "GameController", "tag": "GameController", "components": [
                    {"type": "SaveData", "cash": )" +
               std::to_string(cash) + R"(}, {"type": "PlayerStats", "cash": )" + std::to_string(cash) + "}]}";
    };
    world.WriteScene("A", R"({"objects": [)" + controller(100) + "]}");
    world.WriteScene("B", R"({"objects": [)" + controller(999) + R"(, {"name": "Other"}]})");
    ASSERT_TRUE(world.LoadScene("A"));
    world.Step();
    SaveData* first = SaveData::instance.get();
    ASSERT_NE(first, nullptr);
    // 150 is in neither scene, so finding it after the change proves that this very component
    // lived on and was not rebuilt or overwritten by the 999 of scene B.
    first->cash = 150;
    engine::SceneManager::LoadScene("B");
    world.Step();
    world.Step();
    EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "B");
    const auto controllers = engine::FindObjectsWithTag("GameController");
    // Stops the test if the count is wrong, as the lines below read the first entry.
    ASSERT_EQ(controllers.size(), 1u);
    EXPECT_EQ(controllers[0]->GetComponent<SaveData>(), first);
    EXPECT_EQ(SaveData::instance.get(), first);
    EXPECT_EQ(first->cash, 150);
    // Still the authored 100: setting cash on SaveData does not reach the counters by itself, and
    // the arrival of the second controller did not change them.
    EXPECT_EQ(first->GetComponent<PlayerStats>()->cash, 100);
    EXPECT_TRUE(controllers[0]->persistent());
}

}  // namespace
