#pragma once
// The missions' names for the menu, from the mission table "tables/missions.json" of the assets:
//   {"missions": [{"number": 1, "name": "The Shed", "briefing": "..."}, ...]}
// A mission without an entry (or a game without the table) is called "MISSION N".
#include <string>
#include <vector>

namespace game {

// The name shown for mission `number` (1-60), upper case.
std::string MissionName(int number);
// Reads the table again on the next MissionName (after the file changed; a change of the assets
// folder is noticed by itself).
void ForgetMissionNames();
// Content errors of the table, with file and JSON path; none when it is absent.
std::vector<std::string> CheckMissionTable();

}  // namespace game
