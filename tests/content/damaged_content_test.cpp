// The shipped content, damaged one way at a time: --validate reports each fault with its file and
// JSON path, and nothing that reads content throws or runs out of stack on the way.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>

#include "engine/data/asset.h"
#include "engine/data/scene_flatten.h"
#include "engine/data/scene_manager.h"
#include "engine/data/validate.h"
#include "engine/navigation/navigation_system.h"
#include "engine/platform/application.h"
#include "support/shipped_assets.h"
#include "support/world.h"

namespace fs = std::filesystem;

namespace {

// The bytes come back unchanged, since binary mode turns off newline translation. A file that
// cannot be opened gives an empty string, not an error.
std::string ReadText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Missing folders are made first, because ofstream does not create them. The stream is a temporary
// that closes at the end of its statement, so the text is on disk before anything reads the file
// again.
void WriteText(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}

// Reads through the engine's own parser and throws when it refuses the text, so a file must be
// searched before it is damaged: once 1e400 is in it, it can no longer be read this way.
engine::Json ReadJson(const fs::path& p) {
    engine::Json j;
    std::string error;
    if (!engine::json::Parse(ReadText(p), j, error)) throw std::runtime_error(p.string() + ": " + error);
    return j;
}

// The JSON pointer of the first object (depth first, in file order) for which `match` holds.
std::string FirstObject(const engine::Json& j, const std::function<bool(const engine::Json&)>& match,
                        const std::string& at = "") {
    // The object itself is tested before its members, so of two nested matches the outer one is
    // returned.
    if (j.is_object()) {
        // An empty string means "nothing found", so a match at the root has to return something
        // else.
        if (match(j)) return at.empty() ? "/" : at;
        for (auto it = j.begin(); it != j.end(); ++it) {
            std::string found = FirstObject(it.value(), match, at + "/" + it.key());
            if (!found.empty()) return found;
        }
    } else if (j.is_array()) {
        // List positions become path parts, so a match in the fourth entry of "objects" starts
        // with /objects/3.
        for (size_t i = 0; i < j.size(); ++i) {
            std::string found = FirstObject(j[i], match, at + "/" + std::to_string(i));
            if (!found.empty()) return found;
        }
    }
    // Reached by plain values and by containers without a match. The callers append a key to the
    // result without testing it, so the shipped file must hold what they look for.
    return "";
}

// The lambda keeps the pointer, not a copy of the text; the callers pass string literals, which
// outlive it.
auto HasKey(const char* key) {
    return [key](const engine::Json& o) { return o.contains(key); };
}
auto OfType(const char* type) {
    return [type](const engine::Json& o) { return engine::json::StringOr(o, "type", "") == type; };
}

// Sets the value at `pointer`; a number JSON cannot hold goes in as text.
void SetAt(const fs::path& file, const std::string& pointer, const engine::Json& value) {
    // Indexing by pointer creates a member that is not there yet, so a key such as "layer" or
    // "overrides" can be set on an object that lacks it. The parent path should exist already.
    engine::Json j = ReadJson(file);
    j[engine::Json::json_pointer(pointer)] = value;
    WriteText(file, j.dump(1));
}
// A Json value cannot carry 1e400: as a double it would be infinity, which dump writes as null. So
// a marker string is stored and dumped, then swapped for the digits in the finished text.
void SetNumberTextAt(const fs::path& file, const std::string& pointer, const std::string& number) {
    engine::Json j = ReadJson(file);
    j[engine::Json::json_pointer(pointer)] = "@@NUMBER@@";
    std::string text = j.dump(1);
    // The marker is 10 characters and its two quotes make 12. The quotes are replaced as well, so
    // the number stands bare in the file and not as a string.
    text.replace(text.find("\"@@NUMBER@@\""), 12, number);
    WriteText(file, text);
}

// Objects nested `depth` deep through "children".
std::string Nested(int depth) {
    // Built as text, so no deep Json tree has to exist in the test itself. Nested(2) gives
    // {"name": "n", "children": [{"name": "n", "children": []}]}: the innermost list is empty.
    std::string s;
    for (int i = 0; i < depth; ++i) s += R"({"name": "n", "children": [)";
    for (int i = 0; i < depth; ++i) s += "]}";
    return s;
}

// One way to damage the content. The edit runs inside the test body, after the fixture has made
// the copy, and not when the table below is built.
struct Edit {
    // Becomes the last part of the test's name, so it has to be unique and made of letters, digits
    // and underscores.
    const char* name;
    // Damages the copy of the content in `assets`; returns the texts one error line must hold.
    std::function<std::vector<std::string>(const fs::path& assets)> apply;
};

// GoogleTest builds a new fixture for each row, so every edit starts from a fresh copy of the
// shipped content and does not see the damage done by another row.
class DamagedContent : public ::testing::TestWithParam<Edit> {
protected:
    DamagedContent() {
        // Without overwrite_existing the copy would throw on the first file that is already in the
        // world's folder.
        fs::copy(SHAMBLE_ASSETS_DIR, world.assetsDir(),
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        // Cached assets outlive a single test, so whatever an earlier one loaded is dropped before
        // this copy is used.
        engine::Assets::ClearCache();
        engine::SetRequiredScenesChecked(true);
    }
    // A member, so it is constructed before the constructor body copies files into its folder.
    test::World world;
};

TEST_P(DamagedContent, IsReportedWithItsFileAndPath) {
    const std::vector<std::string> expected = GetParam().apply(world.assetsDir());
    // Cleared again after the edit, so that validation reads the damaged files and not something
    // cached before.
    engine::Assets::ClearCache();
    const std::vector<std::string> errors = engine::ValidateContent();
    // Only for the failure message: it shows what was reported instead.
    std::string all;
    for (const auto& e : errors) all += e + "\n";
    bool found = false;
    // All the expected texts must be in the same error line; a path in one line and its reason in
    // another do not count. Further errors are allowed, since one fault can cause several.
    for (const auto& e : errors) {
        bool hasAll = true;
        for (const auto& part : expected) hasAll = hasAll && e.find(part) != std::string::npos;
        found = found || hasAll;
    }
    EXPECT_TRUE(found) << "no error line with all of:\n" << testing::PrintToString(expected) << "\nerrors:\n" << all;

    // The navigation baker's walk over every scene that still reads takes the damage quietly too.
    for (const std::string& name : engine::AssetNamesIn("scenes")) {
        engine::SceneDocument doc;
        std::string error;
        // A scene the edit made unreadable is passed over here; its error was already looked for
        // above.
        if (!engine::SceneManager::ReadDocument(name, doc, error)) continue;
        // Neither the errors nor the count are compared with anything. The walk has to come back
        // without throwing or crashing, whatever it reports.
        std::vector<std::string> flattenErrors;
        size_t objects = 0;
        engine::FlattenScene(
            doc, [&](const engine::FlatObject&) { ++objects; }, &flattenErrors);
    }
}

// Relative to the assets folder; each edit joins them to the folder it is given.
const fs::path kLevel1 = "scenes/Level1.json";
const fs::path kPlayer = "templates/player/Player.json";

INSTANTIATE_TEST_SUITE_P(
    Content, DamagedContent,
    ::testing::Values(
        Edit{"numberBeyondADoubleInAScene",
             [](const fs::path& a) {
                 // The place is looked up in the intact file, so the edit keeps working when
                 // objects in the level move.
                 const std::string at = FirstObject(ReadJson(a / kLevel1), HasKey("fieldOfView")) + "/fieldOfView";
                 SetNumberTextAt(a / kLevel1, at, "1e400");
                 // The line number is left out of the expected text, because dump lays the whole
                 // file out anew.
                 return std::vector<std::string>{"scenes/Level1.json: " + at + ": line ",
                                                 "number overflow parsing '1e400'"};
             }},
        Edit{"numberBeyondADoubleInAMaterial",
             [](const fs::path& a) {
                 SetNumberTextAt(a / "materials/l1_dirt.json", "/textureScale", "-1e400");
                 return std::vector<std::string>{"materials/l1_dirt.json: /textureScale: line ", "number overflow"};
             }},
        Edit{
            "numberBeyondAFloat",
            [](const fs::path& a) {
                // 1e39 fits a double, so the parser takes it, but it is above the largest float,
                // about 3.4e38. The error therefore comes from the check of the field and names no
                // line.
                SetNumberTextAt(a / "materials/l1_dirt.json", "/textureScale", "1e39");
                return std::vector<std::string>{"materials/l1_dirt.json: /textureScale", "within the range of a float"};
            }},
        Edit{"integerBeyond64Bits",
             [](const fs::path& a) {
                 const std::string at = FirstObject(ReadJson(a / kLevel1), OfType("ArenaSpawner")) + "/wave";
                 // This is 2^64 - 1, which JSON reading keeps as an unsigned number. Cast to a
                 // signed type it would turn into -1, so the range has to be checked before any
                 // cast.
                 SetNumberTextAt(a / kLevel1, at, "18446744073709551615");
                 return std::vector<std::string>{"scenes/Level1.json: " + at, "out of range"};
             }},
        Edit{"integerBeyond32BitsInALayer",
             [](const fs::path& a) {
                 // This is 2^32: cut down to 32 bits it would become 0 and pass for an ordinary
                 // layer.
                 SetNumberTextAt(a / "templates/props/barrier.json", "/layer", "4294967296");
                 return std::vector<std::string>{"templates/props/barrier.json: /layer", "32-bit integer"};
             }},
        Edit{"twentyThousandNestedChildrenInAScene",
             [](const fs::path& a) {
                 // Each level opens an object and a list, so the limit of 128 is met after about
                 // 64 children. Only the start of the long path is compared.
                 WriteText(a / "scenes/Deep.json", R"({"objects": [)" + Nested(20000) + "]}");
                 return std::vector<std::string>{"scenes/Deep.json: /objects/0/children/0",
                                                 "nested deeper than 128 levels"};
             }},
        Edit{"twentyThousandNestedChildrenInATemplate",
             [](const fs::path& a) {
                 // The edit adds no use of this template, so validation has to read template files
                 // for their own sake.
                 WriteText(a / "templates/props/deep.json", Nested(20000));
                 return std::vector<std::string>{"templates/props/deep.json", "nested deeper than 128 levels"};
             }},
        Edit{"loadingScreenDeleted",
             [](const fs::path& a) {
                 fs::remove(a / "scenes/LoadingScreen.json");
                 // The same line must name the missing file and MenuButtons, so the reader learns
                 // who asks for the scene.
                 return std::vector<std::string>{"scenes/LoadingScreen.json: missing", "MenuButtons"};
             }},
        Edit{"level2Deleted",
             [](const fs::path& a) {
                 fs::remove(a / "scenes/Level2.json");
                 return std::vector<std::string>{"scenes/Level2.json: missing", "LoadingScreenControl"};
             }},
        Edit{"negativeFieldOfView",
             [](const fs::path& a) {
                 const std::string at = FirstObject(ReadJson(a / kLevel1), HasKey("fieldOfView")) + "/fieldOfView";
                 SetAt(a / kLevel1, at, -65);
                 return std::vector<std::string>{"scenes/Level1.json: " + at,
                                                 "value -65 is out of range: expected 1 to 179"};
             }},
        Edit{"clipPlanesCrossed",
             [](const fs::path& a) {
                 // The error is expected at the object and not at nearClipPlane, because the rule
                 // ties two fields together. The 5000 must stay above the player's farClipPlane
                 // for this case to work.
                 const std::string at = FirstObject(ReadJson(a / kPlayer), HasKey("fieldOfView"));
                 SetAt(a / kPlayer, at + "/nearClipPlane", 5000);
                 return std::vector<std::string>{"templates/player/Player.json: " + at,
                                                 "0 < nearClipPlane < farClipPlane"};
             }},
        Edit{"propInAnArenasZombieList",
             [](const fs::path& a) {
                 const std::string at = FirstObject(ReadJson(a / kLevel1), OfType("ArenaSpawner")) + "/enemy/0";
                 // The barrier is a template that exists, so the complaint is about its missing
                 // Enemy and not about a missing file.
                 SetAt(a / kLevel1, at, "props/barrier");
                 return std::vector<std::string>{"scenes/Level1.json: " + at, "'props/barrier' has no Enemy"};
             }},
        Edit{"propAsABoss",
             [](const fs::path& a) {
                 const engine::Json level = ReadJson(a / kLevel1);
                 const std::string spawner = FirstObject(level, OfType("ArenaSpawner"));
                 // A reference into `level`, which must therefore stay alive while it is used. As
                 // `level` is const, this lookup cannot add members.
                 const engine::Json& bosses = level[engine::Json::json_pointer(spawner + "/bossEnemy")];
                 // Finds the first wave that has a boss, so an existing entry is replaced. With
                 // empty lists for waves 0 and 1 and a boss in wave 2, the path ends in
                 // /bossEnemy/2/bossList/0.
                 size_t wave = 0;
                 while (wave < bosses.size() && bosses[wave]["bossList"].empty()) ++wave;
                 const std::string at = spawner + "/bossEnemy/" + std::to_string(wave) + "/bossList/0";
                 SetAt(a / kLevel1, at, "props/barrier");
                 return std::vector<std::string>{"scenes/Level1.json: " + at, "has no Enemy"};
             }},
        Edit{"keyGivenTwice",
             [](const fs::path& a) {
                 std::string text = ReadText(a / "templates/props/barrier.json");
                 // Done on the text, because a Json object cannot hold one key twice. The new name
                 // goes right behind the opening brace, ahead of the file's own.
                 text.insert(text.find('{') + 1, R"( "name": "Other",)");
                 WriteText(a / "templates/props/barrier.json", text);
                 return std::vector<std::string>{"templates/props/barrier.json: /name", "'name' appears twice"};
             }},
        Edit{"nameNotAString",
             [](const fs::path& a) {
                 SetAt(a / kLevel1, "/objects/0/name", 5);
                 return std::vector<std::string>{"scenes/Level1.json: /objects/0/name", "expected a string"};
             }},
        Edit{"layerNotANumber",
             [](const fs::path& a) {
                 SetAt(a / kLevel1, "/objects/1/layer", "high");
                 return std::vector<std::string>{"scenes/Level1.json: /objects/1/layer", "expected an integer"};
             }},
        Edit{"activeNotABoolean",
             [](const fs::path& a) {
                 // A number is not taken for a truth value, although 3 would convert to true in
                 // C++.
                 SetAt(a / kLevel1, "/objects/1/active", 3);
                 return std::vector<std::string>{"scenes/Level1.json: /objects/1/active", "true or false"};
             }},
        Edit{"tagNotAString",
             [](const fs::path& a) {
                 SetAt(a / kLevel1, "/objects/0/tag", engine::Json::array());
                 return std::vector<std::string>{"scenes/Level1.json: /objects/0/tag", "expected a string"};
             }},
        Edit{
            "badOverrides",
            [](const fs::path& a) {
                const std::string at = FirstObject(ReadJson(a / kLevel1), HasKey("template"));
                // Entry 0 is no object and entry 1 has a number as its path. The error for entry 1
                // is expected, so the check must not stop at entry 0.
                engine::Json overrides = engine::Json::array({5, {{"type", "MeshRenderer"}, {"path", 7}}});
                SetAt(a / kLevel1, at + "/overrides", overrides);
                return std::vector<std::string>{"scenes/Level1.json: " + at + "/overrides/1/path", "expected a string"};
            }},
        Edit{"sceneCutInHalf",
             [](const fs::path& a) {
                 const std::string text = ReadText(a / "scenes/Level3.json");
                 WriteText(a / "scenes/Level3.json", text.substr(0, text.size() / 2));
                 // Where the cut falls depends on the file's length, so only the start of the path
                 // and the word "line" are fixed.
                 return std::vector<std::string>{"scenes/Level3.json: /", "line "};
             }},
        Edit{"assetsFolderMissing",
             [](const fs::path& a) {
                 engine::AssetFolders::Set({(a / "nowhere").string()});
                 return std::vector<std::string>{"nowhere: the assets folder does not exist"};
             }}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// The counterpart of the damaged cases: with intact content the same validation reports nothing,
// so the errors there come from the edits.
TEST(ShippedContent, AsksForEveryRequiredSceneAndPasses) {
    test::World world;
    test::UseShippedAssets();
    engine::Assets::ClearCache();
    engine::SetRequiredScenesChecked(true);
    const std::vector<std::string> errors = engine::ValidateContent();
    EXPECT_TRUE(errors.empty()) << testing::PrintToString(errors);
}

// A level whose file cannot be read at game time: the load fails with a message, nothing throws.
TEST(DamagedScene, LoadingItFailsWithItsPlace) {
    test::World world;
    world.WriteScene("Deep", R"({"objects": [)" + Nested(20000) + "]}");
    world.WriteScene("Huge", R"({"objects": [{"name": "a", "position": [0, 1e400, 0]}]})");
    EXPECT_FALSE(world.LoadScene("Deep"));
    EXPECT_TRUE(world.LogContains("scenes/Deep.json: /objects/0/children/0"))
        << testing::PrintToString(world.logLines());
    EXPECT_FALSE(world.LoadScene("Huge"));
    EXPECT_TRUE(world.LogContains("scenes/Huge.json: /objects/0/position/1: line 1, column "))
        << testing::PrintToString(world.logLines());

    // In the background, as the loading screen loads a level: the worker reports, the game goes on.
    // A template whose children are no list and an object that is no object reach the walk that
    // looks for level geometry on the worker.
    world.WriteTemplate("odd", R"({"name": "Odd", "children": "none"})");
    // The first object uses the odd template and has a number among its overrides; the second has
    // a wrong type in every field and a number as a child.
    world.WriteScene("Odd", R"({"objects": [{"template": "odd", "children": [{"name": "c"}], "overrides": [3]},
        {"name": 7, "tag": false, "layer": "x", "active": 2, "children": [5]}]})");
    world.engine().AddSystem(std::make_unique<engine::NavigationSystem>());  // it walks the scene on the worker
    for (const char* name : {"Deep", "Odd"}) {
        // "Deep" was already reported by the direct load above; without clearing, that old line
        // would satisfy the check below.
        world.ClearLog();
        auto op = engine::SceneManager::LoadSceneAsync(name);
        // Gives up after 5000 frames with a pause of at least a millisecond each, so a load that
        // never ends fails the test and does not hang it.
        for (int i = 0; i < 5000 && !op->isDone(); ++i) {
            world.Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // A failed load must finish too, or whoever waits on it would wait for ever.
        EXPECT_TRUE(op->isDone()) << name;
        EXPECT_TRUE(world.LogContains(std::string("scenes/") + name + ".json: /objects/"))
            << name << "\n"
            << testing::PrintToString(world.logLines());
    }
}

}  // namespace
