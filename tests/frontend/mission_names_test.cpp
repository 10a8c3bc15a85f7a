// The mission names on the menu's buttons come from the mission table when the game has one.
#include <gtest/gtest.h>

#include <fstream>

#include "game/frontend/mission_names.h"
#include "support/world.h"

namespace {

// Writes the JSON as the mission table and then forgets the names, so the next lookup reads this
// text and not names from an earlier table. The stream is a temporary that closes at the end of
// its statement, which puts the text on disk before the forget call runs.
void WriteTable(test::World& world, const std::string& json) {
    std::filesystem::create_directories(world.assetsDir() / "tables");
    std::ofstream(world.assetsDir() / "tables" / "missions.json") << json;
    game::ForgetMissionNames();
}

TEST(MissionNames, FromTheTableOrMissionN) {
    test::World world;
    // Starts without names an earlier test may have left behind, since they outlive its world.
    game::ForgetMissionNames();
    EXPECT_EQ(game::MissionName(7), "MISSION 7");
    EXPECT_TRUE(game::CheckMissionTable().empty()) << "no table is no error";

    WriteTable(world, R"(// names and briefings
        {"missions": [{"number": 1, "name": "The Shed", "briefing": "Clear the shed."},
                      {"number": 60, "name": "Last Bus Out", "briefing": "Reach the bus."}]})");
    // The table's spelling is upper-cased for the button: "The Shed" comes back as "THE SHED".
    EXPECT_EQ(game::MissionName(1), "THE SHED");
    EXPECT_EQ(game::MissionName(60), "LAST BUS OUT");
    EXPECT_EQ(game::MissionName(2), "MISSION 2") << "a mission the table leaves out";
    EXPECT_TRUE(game::CheckMissionTable().empty());
    game::ForgetMissionNames();
}

TEST(MissionNames, AFaultyTableIsAContentErrorWithItsPlace) {
    // `json` is the whole table file and `says` a piece of the one error expected. Places count
    // from 0, so the second entry for mission 3 is reported at /missions/1.
    struct Case {
        const char* what;
        const char* json;
        const char* says;
    } cases[] = {
        {"not JSON", R"({"missions": [)", "tables/missions.json"},
        {"no list", R"({"mission": []})", "expected {\"missions\""},
        {"a number out of range", R"({"missions": [{"number": 61, "name": "X"}]})",
         "/missions/0: number must be 1 to 60"},
        {"no name", R"({"missions": [{"number": 3}]})", "/missions/0: each entry needs"},
        {"twice", R"({"missions": [{"number": 3, "name": "A"}, {"number": 3, "name": "B"}]})",
         "/missions/1: mission 3 is listed twice"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::World world;
        WriteTable(world, c.json);
        const auto errors = game::CheckMissionTable();
        // Stops here on any other count, because the next line reads errors[0].
        ASSERT_EQ(errors.size(), 1u) << ::testing::PrintToString(errors);
        EXPECT_NE(errors[0].find(c.says), std::string::npos) << errors[0];
        EXPECT_EQ(game::MissionName(5), "MISSION 5") << "the menu still names every mission";
    }
    game::ForgetMissionNames();
}

}  // namespace
