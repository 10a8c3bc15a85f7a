// The code's names for animation states and layers, held against a controller: a number that
// enters another state, a state or layer renamed or moved in the file, a value the code cannot
// name. And the real player's and zombies' controllers agree with the code.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "engine/animation/animator_controller.h"
#include "engine/data/asset.h"
#include "engine/data/json.h"
#include "engine/data/read_context.h"
#include "engine/platform/application.h"
#include "game/animator_names.h"
#include "game/enemies/zombie_animation.h"
#include "game/weapons/player_animation.h"
#include "support/shipped_assets.h"

namespace {

// The numbers are values of the integer parameter, not positions in the file: Hit is the third
// state in the controller below but is entered on 5. For layers the number is the position, so
// Flinch at 1 must be the second layer.
constexpr game::AnimatorName kStates[] = {{"Idle", 0}, {"Walk", 1}, {"Hit", 5}};
constexpr game::AnimatorName kLayers[] = {{"Base", 0}, {"Flinch", 1}};

// Entry("Walk", 1) gives {"from": "Any", "to": "Walk", "conditions": [{"parameter": "state",
// "equals": 1}]}. The parameter name is fixed, whatever parameter a case later asks the check to
// use.
std::string Entry(const char* to, int value) {
    return R"({"from": "Any", "to": ")" + std::string(to) + R"(", "conditions": [{"parameter": "state", "equals": )" +
           std::to_string(value) + "}]}";
}

// A controller with the states Idle, Walk and Hit entered by `entries`, and a second layer `second`.
std::string Controller(const std::string& entries, const char* second = "Flinch") {
    // The entries are spliced into the transitions array as they stand, so the caller supplies the
    // commas between them. The three states are fixed, which is why the test for a missing state
    // writes out its own JSON.
    return R"({"parameters": {"state": "int", "speed": "float"}, "layers": [
        {"name": "Base", "defaultState": "Idle",
         "states": [{"name": "Idle"}, {"name": "Walk"}, {"name": "Hit"}],
         "transitions": [)" +
           entries + R"(]},
        {"name": ")" +
           second + R"(", "weight": 0, "defaultState": "None", "states": [{"name": "None"}]}]})";
}

// Takes the text through parsing and reading to the two name checks and returns only what those
// checks found. Parse and read errors fail the test directly, so a malformed fixture can't pass
// for an expected finding.
std::vector<std::string> Check(const std::string& text, const char* parameter = "state") {
    engine::Json j;
    std::string error;
    EXPECT_TRUE(engine::json::Parse(text, j, error)) << error;
    engine::ReadContext ctx("controllers/test.json");
    const auto controller = engine::ReadAnimatorController(j, "test", ctx);
    for (const auto& e : ctx.errors()) ADD_FAILURE() << e;
    std::vector<std::string> errors;
    // A list that isn't empty, so that an unreadable controller can't look like a sound one.
    if (!controller) return {"unreadable"};
    game::CheckAnimatorLayers(*controller, "test: ", kLayers, errors);
    // The 0 picks the layer whose states are checked, Base; findings name it as "layers/0 (Base)".
    game::CheckAnimatorStates(*controller, "test: ", parameter, 0, kStates, errors);
    return errors;
}

TEST(AnimatorNames, AreHeldAgainstTheController) {
    const std::string good = Entry("Idle", 0) + "," + Entry("Walk", 1) + "," + Entry("Hit", 5);
    struct Case {
        const char* name;
        std::string controller;
        const char* says;  // "" for a sound controller
        const char* parameter = "state";
    };
    // Each expected text is only a part of the message. The first two controllers are sound: in
    // the second, the extra transition leaves Hit by exit time and has no condition on the
    // parameter, so it must not count as an entry. The last two keep a good controller and change
    // only the parameter asked for: "speed" exists but is a float, and "phase" doesn't exist.
    const Case cases[] = {
        {"sound", Controller(good), ""},
        {"a leave by exit time is no entry", Controller(good + R"(, {"from": "Hit", "to": "Idle", "exitTime": 1})"),
         ""},
        {"a number entering another state",
         Controller(Entry("Idle", 0) + "," + Entry("Hit", 1) + "," + Entry("Hit", 5)),
         "\"state\" 1 (Walk) enters the state 'Hit'"},
        {"a state entered on no number", Controller(Entry("Idle", 0) + "," + Entry("Hit", 5)),
         "no transition from Any enters 'Walk' on \"state\" 1 (Walk)"},
        {"a value the code cannot name", Controller(good + "," + Entry("Walk", 2)),
         "\"state\" 2 enters 'Walk', a state the code has no name for"},
        {"a layer renamed", Controller(good, "Twitch"), "the code's layer 1 (Flinch) is missing"},
        {"the parameter of another type", Controller(good), "the integer parameter \"speed\"", "speed"},
        {"no such parameter", Controller(good), "the integer parameter \"phase\"", "phase"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<std::string> errors = Check(c.controller, c.parameter);
        if (std::string(c.says).empty()) {
            // The message is evaluated only when the expectation fails, so front() is never called
            // on an empty list.
            EXPECT_TRUE(errors.empty()) << errors.front();
            continue;
        }
        // This has to be an assertion that stops the test, because the message below reads the
        // first error.
        ASSERT_FALSE(errors.empty());
        bool found = false;
        // Any of the findings may match, since one wrong entry can break more than one rule: with
        // Hit entered on 1, Walk also loses its only entry.
        for (const auto& e : errors) found = found || e.find(c.says) != std::string::npos;
        EXPECT_TRUE(found) << errors.front();
    }
}

TEST(AnimatorNames, AStateMissingFromTheFileIsNamed) {
    // Both the state Hit and its entry are left out. Exactly one error is expected, so a missing
    // state must not be reported a second time as a missing transition.
    const std::string text = R"({"parameters": {"state": "int"}, "layers": [
        {"name": "Base", "defaultState": "Idle", "states": [{"name": "Idle"}, {"name": "Walk"}],
         "transitions": [)" + Entry("Idle", 0) +
                             "," + Entry("Walk", 1) + R"(]},
        {"name": "Flinch", "defaultState": "None", "states": [{"name": "None"}]}]})";
    const std::vector<std::string> errors = Check(text);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "test: layers/0 (Base): the code's \"state\" 5 (Hit) has no state of that name");
}

TEST(AnimatorNames, ThePlayersAndTheZombiesControllersAgreeWithTheCode) {
    test::UseShippedAssets();
    engine::Assets::ClearCache();
    std::vector<std::string> errors;
    game::CheckAnimatorNames(game::kPlayerController, game::kPlayerStateParameter, game::kPlayerStateNames,
                             game::kPlayerLayerNames, errors);
    // No layer names are given for the zombies, so only their states are held against the file.
    // Findings for both controllers gather in one list, and a fault in the player's doesn't hide
    // one in the zombies'.
    game::CheckAnimatorNames(game::kZombieController, game::kZombieStateParameter, game::kZombieStateNames, {}, errors);
    for (const auto& e : errors) ADD_FAILURE() << e;
}

}  // namespace
