// SaveData on a game controller: saving, loading into the counters, the first start's quality
// choice, damaged files, crashes in the middle of a save and the one-record rule.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/engine.h"
#include "engine/platform/application.h"
#include "game/state/atomic_file.h"
#include "game/state/player_stats.h"
#include "game/state/save_data.h"
#include "state/state_support.h"
#include "support/world.h"

using engine::GameObject;
using game::PlayerData;
using game::PlayerStats;
using game::SaveData;
namespace fs = std::filesystem;

namespace {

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
    SaveDataTest() {
        // A device with enough memory for medium quality on a first start.
        engine::Application::SetSystemMemoryOverride(4000);
        engine::QualitySettings::SetQualityLevel(2);
        game::SetWriteCrashHookForTesting(nullptr);
    }
    ~SaveDataTest() override {
        game::SetWriteCrashHookForTesting(nullptr);
        engine::QualitySettings::SetQualityLevel(2);
    }

    // A game controller authored with `d` whose Start (and so its Load) runs on the next frame.
    SaveData* MakeController(const PlayerData& d) {
        GameObject* o = world.engine().CreateObject("GameController");
        o->tag = "GameController";
        SaveData* s = o->AddComponent<SaveData>();
        Author(*s, d);
        PlayerStats* p = o->AddComponent<PlayerStats>();
        p->cash = d.cash;
        p->grenadeCount = d.grenadeCount;
        p->medkitCount = d.medkitCount;
        return s;
    }

    fs::path File() const { return world.dataDir() / "playerInfo.dat"; }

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
    d.weaponLevel[7] = 3;
    d.unlockedLevel[59] = true;
    d.passedLevel[59] = true;
    d.qualityLevel = 1;
    SaveData* s = MakeController(d);
    world.Step();
    ASSERT_TRUE(s->Save());
    EXPECT_EQ(FileRecord(), d);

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
    test::WriteBytes(File(), game::EncodePlayerData(test::SampleRecord()));
    SaveData* s = MakeController(NewPlayer());
    EXPECT_EQ(s->cash, 500);  // not before Start
    world.Step();
    EXPECT_EQ(s->ToPlayerData(), test::SampleRecord());
    EXPECT_EQ(s->GetComponent<PlayerStats>()->cash, test::SampleRecord().cash);
}

struct QualityCase {
    int memoryMegabytes;
    int expected;
};
class FirstStartQuality : public SaveDataTest, public ::testing::WithParamInterface<QualityCase> {};

TEST_P(FirstStartQuality, FollowsTheDeviceMemoryAndLeavesTheEngineAlone) {
    engine::Application::SetSystemMemoryOverride(GetParam().memoryMegabytes);
    SaveData* s = MakeController(NewPlayer());  // firstTime, authored quality 2
    world.Step();
    EXPECT_EQ(s->qualityLevel, GetParam().expected);
    EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), 2);
    EXPECT_FALSE(fs::exists(File()));
}

INSTANTIATE_TEST_SUITE_P(SaveData, FirstStartQuality,
                         ::testing::Values(QualityCase{2999, 0}, QualityCase{3000, 1}, QualityCase{512, 0},
                                           QualityCase{16000, 1}),
                         [](const auto& info) { return std::to_string(info.param.memoryMegabytes) + "MB"; });

TEST_F(SaveDataTest, AfterTheFirstStartTheAuthoredQualityIsKept) {
    engine::Application::SetSystemMemoryOverride(8000);
    PlayerData d = NewPlayer();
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
    const PlayerData before = s->ToPlayerData();
    const PlayerStats* p = s->GetComponent<PlayerStats>();
    const auto good = game::EncodePlayerData(test::SampleRecord());

    std::vector<std::vector<uint8_t>> damaged;
    for (size_t n = 1; n < good.size(); ++n) damaged.emplace_back(good.begin(), good.begin() + static_cast<long>(n));
    PlayerData unusable = test::SampleRecord();
    unusable.weaponLevel[2] = 4;  // decodes, but no such level
    damaged.push_back(game::EncodePlayerData(unusable));
    damaged.push_back(std::vector<uint8_t>(SaveData::kMaxFileBytes + 1, 0));  // far too large to be ours

    for (const auto& bytes : damaged) {
        test::WriteBytes(File(), bytes);
        engine::QualitySettings::SetQualityLevel(0);
        EXPECT_FALSE(s->Load()) << bytes.size();
        EXPECT_EQ(s->ToPlayerData(), before) << bytes.size();
        EXPECT_EQ(p->cash, before.cash);
        EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), 0);
    }
    // The last readable one was kept aside for support.
    EXPECT_EQ(test::ReadBytes(File().string() + ".damaged"), game::EncodePlayerData(unusable));
    EXPECT_TRUE(world.LogContains("save: playerInfo.dat cannot be read"));

    ASSERT_TRUE(s->Save());
    EXPECT_EQ(FileRecord(), before);
}

TEST_F(SaveDataTest, DeleteKeepsTheRecordAndTheNextSaveWritesItWhole) {
    SaveData* s = MakeController(test::SampleRecord());
    world.Step();
    const PlayerData record = s->ToPlayerData();
    ASSERT_TRUE(s->Save());
    s->Delete();
    EXPECT_FALSE(fs::exists(File()));
    EXPECT_EQ(s->ToPlayerData(), record);
    ASSERT_TRUE(s->Save());
    EXPECT_EQ(test::ReadBytes(File()), game::EncodePlayerData(record));
}

TEST_F(SaveDataTest, MaintenanceSwitchesActEveryFrame) {
    SaveData* s = MakeController(NewPlayer());
    world.Step();
    s->saveSettingsForEditor = true;
    s->cash = 42;
    world.Step();
    EXPECT_EQ(FileRecord().cash, 42);
    s->cash = 43;
    world.Step();
    EXPECT_EQ(FileRecord().cash, 43);
    s->saveSettingsForEditor = false;
    s->deleteData = true;
    world.Step();
    EXPECT_FALSE(fs::exists(File()));
    // Both set: saved, then deleted, in that order.
    s->saveSettingsForEditor = true;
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

    Author(*s, newRecord);
    const game::WriteStep crashAt = GetParam();
    game::SetWriteCrashHookForTesting([crashAt](game::WriteStep step) { return step == crashAt; });
    EXPECT_FALSE(s->Save());
    game::SetWriteCrashHookForTesting(nullptr);

    // The next start reads one of the two records, never a torn one.
    const PlayerData onDisk = FileRecord();
    EXPECT_TRUE(onDisk == oldRecord || onDisk == newRecord);
    EXPECT_EQ(onDisk == newRecord, crashAt == game::WriteStep::FlushFolder);

    // What the crash left behind does not stand in the way of the next save.
    ASSERT_TRUE(s->Save());
    EXPECT_EQ(FileRecord(), newRecord);
    Author(*s, PlayerData{});
    ASSERT_TRUE(s->Load());
    EXPECT_EQ(s->ToPlayerData(), newRecord);
}

std::string StepName(const ::testing::TestParamInfo<game::WriteStep>& info) {
    static const char* const kNames[] = {"CreateTemp", "WriteData", "FlushData", "Rename", "FlushFolder"};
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
    s->cash = 1;
    EXPECT_FALSE(s->Save());
    EXPECT_EQ(FileRecord(), record);
    EXPECT_TRUE(world.LogContains("save: playerInfo.dat not saved"));
}

TEST_F(SaveDataTest, ASecondGameControllerFromALaterSceneRemovesItself) {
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
    first->cash = 150;
    engine::SceneManager::LoadScene("B");
    world.Step();
    world.Step();
    EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "B");
    const auto controllers = engine::FindObjectsWithTag("GameController");
    ASSERT_EQ(controllers.size(), 1u);
    EXPECT_EQ(controllers[0]->GetComponent<SaveData>(), first);
    EXPECT_EQ(SaveData::instance.get(), first);
    EXPECT_EQ(first->cash, 150);
    EXPECT_EQ(first->GetComponent<PlayerStats>()->cash, 100);
    EXPECT_TRUE(controllers[0]->persistent());
}

}  // namespace
