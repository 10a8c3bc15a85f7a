// shamble --save-dump and --save-write: what support sees and what it can repair.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "game/state/nrbf_codec.h"
#include "game/state/player_data.h"
#include "game/state/save_tool.h"
#include "state/state_support.h"
#include "support/world.h"

namespace fs = std::filesystem;

namespace {

// Calls the tool's functions directly, with string streams in place of standard output and error.
// GoogleTest builds a new fixture object for each test, so `world` and both streams start fresh.
class SaveTool : public ::testing::Test {
protected:
    fs::path Path(const std::string& name) const { return world.dataDir() / name; }
    void WriteText(const std::string& name, const std::string& text) { std::ofstream(Path(name)) << text; }
    int Dump(const fs::path& file) {
        // Both streams are emptied first, so the checks after a call see only what that call
        // printed. The result is the tool's exit code.
        out.str("");
        err.str("");
        return game::SaveDump(file.string(), out, err);
    }
    // The JSON source comes first and the save file to be written second, the same order as in
    // SaveWrite.
    int Write(const fs::path& json, const fs::path& file) {
        out.str("");
        err.str("");
        return game::SaveWrite(json.string(), file.string(), out, err);
    }
    test::World world;
    std::ostringstream out, err;
};

TEST_F(SaveTool, DumpPrintsTheRecordAsJson) {
    ASSERT_EQ(Dump(test::FixturePath("midgame.dat")), 0) << err.str();
    std::ifstream txt(test::FixturePath("midgame.txt"));
    std::stringstream ss;
    ss << txt.rdbuf();
    const game::PlayerData expected = test::ParseFixtureRecord(ss.str());
    game::PlayerData shown;
    std::string error;
    // The strict JSON reader refuses missing and unknown keys, so this also shows that the dump
    // has exactly the members of a record.
    ASSERT_TRUE(game::PlayerDataFromJson(nlohmann::json::parse(out.str()), shown, error)) << error;
    EXPECT_EQ(shown, expected);
    // Parsing cannot see the layout, so this looks at the text itself: the entries of an array
    // follow the bracket on the same line.
    EXPECT_NE(out.str().find("\"passedLevel\": [true,"), std::string::npos) << out.str();
}

TEST_F(SaveTool, DumpOfABadFileFailsWithAReason) {
    EXPECT_EQ(Dump(Path("nothing.dat")), 1);
    EXPECT_NE(err.str().find("no such file"), std::string::npos);

    WriteText("empty.dat", "");
    EXPECT_EQ(Dump(Path("empty.dat")), 1);
    EXPECT_NE(err.str().find("empty"), std::string::npos);

    auto bytes = test::ReadBytes(test::FixturePath("midgame.dat"));
    // The fixture has to be longer than 300 bytes for this to be a cut; resize would otherwise pad
    // it with zeros.
    bytes.resize(300);
    test::WriteBytes(Path("cut.dat"), bytes);
    EXPECT_EQ(Dump(Path("cut.dat")), 1);
    EXPECT_NE(err.str().find("not a save file the game can read"), std::string::npos) << err.str();
    EXPECT_TRUE(out.str().empty());

    // Readable but unusable: shown, so that it can be repaired, and flagged.
    game::PlayerData d = test::SampleRecord();
    d.weapon2 = 12;
    test::WriteBytes(Path("odd.dat"), game::EncodePlayerData(d));
    EXPECT_EQ(Dump(Path("odd.dat")), 1);
    EXPECT_NE(out.str().find("\"weapon2\": 12"), std::string::npos) << out.str();
    EXPECT_NE(err.str().find("weapon2 is 12"), std::string::npos) << err.str();
}

// Any record that decodes is printed exactly as stored, and what the game would change is named.
TEST_F(SaveTool, DumpShowsADecodableRecordAsStoredAndNamesWhatTheGameWouldChange) {
    game::nrbf::ClassObject o;
    std::string error;
    game::PlayerData d = test::SampleRecord();
    d.weaponLevel[4] = 99;
    d.grenadeCount = -3;
    ASSERT_TRUE(game::nrbf::Decode(game::EncodePlayerData(d), o, error));
    // The short array is made on the generic object because PlayerData's arrays have a fixed size
    // and cannot hold 5 entries.
    for (auto& m : o.members)
        if (m.name == "unlocked") m.elements.resize(5);
    auto bytes = game::nrbf::Encode(o);
    bytes.push_back(0x42);  // and a stray byte after it
    test::WriteBytes(Path("odd.dat"), bytes);
    EXPECT_EQ(Dump(Path("odd.dat")), 1);
    // Parsed as plain JSON, since PlayerDataFromJson refuses an array of the wrong length and this
    // dump shows `unlocked` with its 5 stored entries.
    const nlohmann::json shown = nlohmann::json::parse(out.str());
    EXPECT_EQ(shown["weaponLevel"][4], 99);
    EXPECT_EQ(shown["grenadeCount"], -3);
    EXPECT_EQ(shown["unlocked"].size(), 5u);
    EXPECT_EQ(shown["cash"], d.cash);
    // Values out of range, an odd array length and bytes after the record are all reported in the
    // same run, so one finding must not end the search.
    for (const char* says : {"weaponLevel[4] is 99, not 0-3: loaded as 3", "grenadeCount is -3, cannot be negative",
                             "unlocked has 5 entries, not 8", "1 byte after the end of the record"})
        EXPECT_NE(err.str().find(says), std::string::npos) << says << "\n" << err.str();

    // A clean record: nothing on standard error.
    test::WriteBytes(Path("clean.dat"), game::EncodePlayerData(test::SampleRecord()));
    EXPECT_EQ(Dump(Path("clean.dat")), 0);
    EXPECT_TRUE(err.str().empty()) << err.str();
}

// Only regular files are opened: a FIFO would hang the tool until someone wrote to it.
TEST_F(SaveTool, DumpRefusesAFifoAndAFolderAtOnce) {
    ASSERT_EQ(::mkfifo(Path("fifo.dat").c_str(), 0644), 0);
    EXPECT_EQ(Dump(Path("fifo.dat")), 1);
    EXPECT_NE(err.str().find("not a regular file"), std::string::npos) << err.str();
    fs::create_directory(Path("folder.dat"));
    EXPECT_EQ(Dump(Path("folder.dat")), 1);
    EXPECT_NE(err.str().find("not a regular file"), std::string::npos) << err.str();
}

TEST_F(SaveTool, WriteRefusesDuplicateKeysAndNamesEveryValueOutOfRange) {
    const auto old = game::EncodePlayerData(test::SampleRecord());
    test::WriteBytes(Path("playerInfo.dat"), old);
    std::string json = game::PlayerDataToJson(test::SampleRecord()).dump();
    // {"cash":123456,...} with cash given a second time at the end.
    WriteText("twice.json", json.substr(0, json.size() - 1) + ",\"cash\":5}");
    nlohmann::json bad = game::PlayerDataToJson(test::SampleRecord());
    bad["weaponLevel"][2] = -1;
    bad["weapon1"] = 8;
    // This still fits in 32 bits, so it is the range check that has to refuse it and not the check
    // of the number's width.
    bad["medkitCount"] = -2147483648LL;
    bad["cash"] = -1;
    WriteText("bad.json", bad.dump());
    struct Case {
        const char* file;
        std::vector<const char*> says;
    };
    for (const Case& c :
         {Case{"twice.json", {"/cash", "'cash' appears twice"}},
          Case{"bad.json", {"cash is -1", "weaponLevel[2] is -1", "weapon1 is 8", "medkitCount is -2147483648"}}}) {
        EXPECT_EQ(Write(Path(c.file), Path("playerInfo.dat")), 1) << c.file;
        // The four messages for bad.json are looked for in the output of one call, so the tool may
        // not stop at the first bad value.
        for (const char* says : c.says)
            EXPECT_NE(err.str().find(says), std::string::npos) << c.file << ": " << err.str();
        // A refused write must leave the earlier save byte for byte as it was.
        EXPECT_EQ(test::ReadBytes(Path("playerInfo.dat")), old) << c.file;
    }
}

TEST_F(SaveTool, WriteMakesAFileTheGameReads) {
    const game::PlayerData d = test::SampleRecord();
    WriteText("record.json", game::PlayerDataToJson(d).dump());
    ASSERT_EQ(Write(Path("record.json"), Path("playerInfo.dat")), 0) << err.str();
    game::PlayerData back;
    std::string error;
    ASSERT_TRUE(game::DecodePlayerData(test::ReadBytes(Path("playerInfo.dat")), back, error)) << error;
    EXPECT_EQ(back, d);
    // And the dump of it reads back as the same JSON.
    ASSERT_EQ(Dump(Path("playerInfo.dat")), 0);
    // Both sides are plain json objects, which compare equal whatever the order of the keys in the
    // text.
    EXPECT_EQ(nlohmann::json::parse(out.str()), nlohmann::json(game::PlayerDataToJson(d)));
}

TEST_F(SaveTool, WriteRefusesBadInputAndKeepsTheOldFile) {
    const auto old = game::EncodePlayerData(test::SampleRecord());
    test::WriteBytes(Path("playerInfo.dat"), old);
    nlohmann::json outOfRange = game::PlayerDataToJson(test::SampleRecord());
    outOfRange["qualityLevel"] = 5;
    nlohmann::json missing = game::PlayerDataToJson(test::SampleRecord());
    missing.erase("cash");
    WriteText("notjson.json", "{cash: 1");
    WriteText("range.json", outOfRange.dump());
    WriteText("missing.json", missing.dump());
    struct Case {
        const char* file;
        const char* says;
    };
    // Each case fails at a different step: parsing, the range check, a missing member, opening the
    // source. They share one save file, which has to survive all four.
    for (const Case c : {Case{"notjson.json", "not valid JSON"}, Case{"range.json", "qualityLevel is 5"},
                         Case{"missing.json", "'cash' is missing"}, Case{"nowhere.json", "cannot open"}}) {
        EXPECT_EQ(Write(Path(c.file), Path("playerInfo.dat")), 1) << c.file;
        EXPECT_NE(err.str().find(c.says), std::string::npos) << c.file << ": " << err.str();
        EXPECT_EQ(test::ReadBytes(Path("playerInfo.dat")), old) << c.file;
    }
}

TEST_F(SaveTool, TheCommandLineTakesExactlyItsArguments) {
    // The strings are taken by value, so the lambda owns writable characters that stay alive while
    // argv points at them.
    auto run = [](std::vector<std::string> args) {
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        return game::RunSaveTool(static_cast<int>(argv.size()), argv.data());
    };
    // nullopt says that the arguments hold no save command. 2 marks a wrong number of arguments,
    // as distinct from the 1 returned for a file that is refused.
    EXPECT_EQ(run({"shamble", "--headless"}), std::nullopt);
    EXPECT_EQ(run({"shamble", "--save-dump"}), 2);
    EXPECT_EQ(run({"shamble", "--save-dump", "a", "b"}), 2);
    EXPECT_EQ(run({"shamble", "--save-write", "a.json"}), 2);
    EXPECT_EQ(run({"shamble", "--save-dump", test::FixturePath("midgame.dat").string()}), 0);
}

}  // namespace
