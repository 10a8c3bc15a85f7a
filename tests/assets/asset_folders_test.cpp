// Asset folders: names searched through a list of folders in order, folders listed or read from
// their manifest where they cannot be listed (a phone's package, played here by an in-memory
// reader), and the manifest checked against the folder it describes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <random>

#include "engine/core/log.h"
#include "engine/data/asset_folders.h"
#include "engine/data/validate.h"

namespace {
namespace fs = std::filesystem;
using engine::AssetFolders;
using engine::AssetReader;
using Status = engine::AssetReader::Status;

// Draws random names until one is new: create_directories returns false for a folder that already
// exists, so a name left by another run is drawn again and not shared. The generator is static,
// seeded once and carried on from call to call.
fs::path TempFolder(const char* prefix) {
    static std::mt19937_64 rng(std::random_device{}());
    for (;;) {
        fs::path p = fs::temp_directory_path() / (std::string(prefix) + std::to_string(rng()));
        if (fs::create_directories(p)) return p;
    }
}

// The parent folders come first because an ofstream does not create them. Binary mode keeps the
// byte count on disk equal to text.size(), and the temporary stream is closed at the end of its
// statement, so the file is complete when this returns.
void Write(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}

// Builds the JSON by hand. The last character decides the comma: it is '[' only before the first
// entry. {"a.json": "{}"} gives {"files": [{"path": "a.json", "size": 2}]}. Paths go in unescaped,
// so they must hold no quote or backslash.
std::string ManifestOf(const std::map<std::string, std::string>& files) {
    std::string text = "{\"files\": [";
    for (const auto& [path, bytes] : files)
        text += (text.back() == '[' ? "" : ",") + std::string("{\"path\": \"") + path +
                "\", \"size\": " + std::to_string(bytes.size()) + "}";
    return text + "]}";
}

// A package that cannot be listed, as an APK read through SDL_RWops: files by path, a folder
// prefix for each, and a failing read for the names in `broken`.
class PackageReader : public engine::FileAssetReader {
public:
    std::map<std::string, std::string> files;  // full path -> bytes
    // Full paths, with the folder in front, compared as whole strings.
    std::vector<std::string> broken;
    // The broken names are looked up first, so a path in both `broken` and `files` fails. What
    // neither holds falls through to the real disk, which lets a temporary folder and the package
    // stand in one list.
    Status Read(const std::string& path, std::string& bytes, std::string& why) const override {
        if (std::find(broken.begin(), broken.end(), path) != broken.end()) {
            why = "read fault";
            return Status::Failed;
        }
        if (auto it = files.find(path); it != files.end()) {
            bytes = it->second;
            return Status::Ok;
        }
        return FileAssetReader::Read(path, bytes, why);  // the desktop folders beside it
    }
    // False says that the folder cannot be listed, which is different from an empty listing. rfind
    // with position 0 matches only at the start, so "pkg" and "pkg/scenes" are refused, while the
    // full path of a temporary folder goes on to the disk.
    bool List(const std::string& folder, std::vector<std::string>& out) const override {
        if (folder.rfind("pkg", 0) == 0) return false;
        return FileAssetReader::List(folder, out);
    }
};

// Gives each test two empty folders and a log it can search. The reader, the folder list and the
// log sink belong to the whole process, so whatever a test sets here has to be undone before the
// next one runs.
class AssetFoldersTest : public ::testing::Test {
protected:
    AssetFoldersTest() : over_(TempFolder("shamble-over-")), under_(TempFolder("shamble-under-")) {
        // The sink captures `this` and writes to log_, so it must not outlive the fixture. Each
        // line is copied into a string, since a string_view does not own its text.
        oldSink_ = engine::Log::SetSink([this](engine::LogLevel, std::string_view line) { log_.emplace_back(line); });
    }
    // The old sink goes back here, in the body, while log_ still exists; members are destroyed
    // only afterwards. The folder list is emptied before the folders themselves are deleted.
    ~AssetFoldersTest() override {
        AssetFolders::SetReader(nullptr);
        AssetFolders::Set({});
        engine::Log::SetSink(std::move(oldSink_));
        fs::remove_all(over_);
        fs::remove_all(under_);
    }
    // Takes the map by value, so a caller can go on using its own copy. The returned pointer
    // shares the installed reader, which lets a test fill `broken` after the reader is in place.
    std::shared_ptr<PackageReader> UsePackage(std::map<std::string, std::string> files) {
        auto reader = std::make_shared<PackageReader>();
        reader->files = std::move(files);
        AssetFolders::SetReader(reader);
        return reader;
    }
    // Returns the bytes if Ok was expected and the reason otherwise, so callers check a single
    // string. The choice follows the expected status, not the actual one; a mismatch is reported
    // by the EXPECT and the test goes on.
    std::string Read(const std::string& name, Status expected) {
        std::string bytes, why;
        EXPECT_EQ(AssetFolders::Read(name, bytes, why), expected) << name << ": " << why;
        return expected == Status::Ok ? bytes : why;
    }
    // Matches part of a line, among those gathered since log_ was last cleared.
    bool Logged(const std::string& text) const {
        for (const auto& l : log_)
            if (l.find(text) != std::string::npos) return true;
        return false;
    }

    fs::path over_, under_;
    std::vector<std::string> log_;
    engine::Log::Sink oldSink_;
};

TEST_F(AssetFoldersTest, EachNameComesFromTheFirstFolderThatHasIt) {
    Write(over_ / "scenes/Both.json", "over");
    Write(under_ / "scenes/Both.json", "under");
    Write(under_ / "scenes/Under.json", "under only");
    Write(over_ / "templates/enemies/Mine.json", "mine");
    AssetFolders::Set({over_.string(), under_.string()});

    struct Case {
        const char* name;
        Status status;
        const char* says;  // the bytes, or a part of the reason
    };
    // The names refused as "not a name" fail on their form, whatever the disk holds:
    // "scenes/../scenes/Both.json" would lead to a file that exists. "scenes/Neither.json" is well
    // formed and fails only after the search.
    const Case cases[] = {
        {"scenes/Both.json", Status::Ok, "over"},
        {"scenes/Under.json", Status::Ok, "under only"},
        {"templates/enemies/Mine.json", Status::Ok, "mine"},
        {"scenes/Neither.json", Status::NotFound, "no file scenes/Neither.json"},
        {"scenes", Status::NotFound, "no file scenes"},  // a folder is no asset
        {"", Status::NotFound, "is not a name inside the assets"},
        {"/etc/passwd", Status::NotFound, "is not a name inside the assets"},
        {"../under/scenes/Under.json", Status::NotFound, "is not a name inside the assets"},
        {"scenes/../scenes/Both.json", Status::NotFound, "is not a name inside the assets"},
        {"scenes//Both.json", Status::NotFound, "is not a name inside the assets"},
        {"./scenes/Both.json", Status::NotFound, "is not a name inside the assets"},
        {"scenes\\Both.json", Status::NotFound, "is not a name inside the assets"},
    };
    for (const Case& c : cases) EXPECT_NE(Read(c.name, c.status).find(c.says), std::string::npos) << c.name;

    // Listing joins the folders, each name once.
    EXPECT_EQ(AssetFolders::List("scenes"), (std::vector<std::string>{"Both.json", "Under.json"}));
    // A trailing slash is accepted, and the names come back relative to the folder asked for, with
    // its subfolders kept in them.
    EXPECT_EQ(AssetFolders::List("templates/"), (std::vector<std::string>{"enemies/Mine.json"}));
    // The same listing with the .json ending taken off.
    EXPECT_EQ(engine::AssetNamesIn("templates"), (std::vector<std::string>{"enemies/Mine"}));
    EXPECT_TRUE(AssetFolders::List("nothing").empty());
    EXPECT_TRUE(AssetFolders::List("../").empty());

    // Changing the list is seen at once, and by whoever keeps what it read.
    const uint64_t before = AssetFolders::generation();
    AssetFolders::Set({under_.string()});
    EXPECT_NE(AssetFolders::generation(), before);
    // over_ has left the list, so its copy no longer hides the one below, though both files are
    // still on disk.
    EXPECT_EQ(Read("scenes/Both.json", Status::Ok), "under");
}

// A copy that is there but cannot be read is an error, not a reason to take an older copy below it.
TEST_F(AssetFoldersTest, AFaultyCopyIsNotSkippedForTheNextFolder) {
    Write(over_ / "tables/missions.json", "{}");
    Write(under_ / "tables/missions.json", "{\"old\": true}");
    auto reader = UsePackage({});
    // This must be the very string the search builds from folder and name, or the fault would not
    // be met and the good copy in over_ would be read.
    reader->broken = {(over_ / "tables/missions.json").string()};
    AssetFolders::Set({over_.string(), under_.string()});
    // under_ holds a readable copy, so a search that treated Failed like NotFound would return Ok
    // here.
    EXPECT_NE(Read("tables/missions.json", Status::Failed).find("read fault"), std::string::npos);
    engine::Json j;
    std::string error;
    EXPECT_FALSE(AssetFolders::ReadJson("tables/missions.json", j, error));
}

TEST_F(AssetFoldersTest, JsonAssetsParseWithTheContentRules) {
    Write(over_ / "config/good.json", "// a comment\n{\"a\": 1}");
    // nlohmann's plain parse would accept this and keep one of the two values; the content rules
    // refuse a repeated key.
    Write(over_ / "config/twice.json", "{\"a\": 1, \"a\": 2}");
    AssetFolders::Set({over_.string()});
    engine::Json j;
    std::string error;
    EXPECT_TRUE(AssetFolders::ReadJson("config/good.json", j, error)) << error;
    EXPECT_EQ(j["a"], 1);
    EXPECT_FALSE(AssetFolders::ReadJson("config/twice.json", j, error));
    EXPECT_FALSE(AssetFolders::ReadJson("config/none.json", j, error));
    // An exact match: nothing of the previous failure's text may remain in the reused string.
    EXPECT_EQ(error, "no file config/none.json");
}

// On a phone the package cannot be listed: its manifest says what is in it, and the desktop folder
// laid over it is listed as a folder.
TEST_F(AssetFoldersTest, APackageThatCannotBeListedIsListedFromItsManifest) {
    const std::map<std::string, std::string> content = {
        {"scenes/Level1.json", "{}"}, {"scenes/MainMenu.json", "{}"}, {"templates/props/Crate.json", "{}"}};
    std::map<std::string, std::string> package;
    // `content` has paths relative to the folder, as a manifest names them; the reader needs them
    // with "pkg/" in front. The manifest is made from `content`, so it does not list itself.
    for (const auto& [path, bytes] : content) package["pkg/" + path] = bytes;
    package["pkg/manifest.json"] = ManifestOf(content);
    UsePackage(package);
    Write(over_ / "scenes/Test.json", "{}");
    AssetFolders::Set({over_.string(), "pkg"});

    // Two names come from the manifest and Test.json from the disk, joined in one sorted list.
    EXPECT_EQ(AssetFolders::List("scenes"), (std::vector<std::string>{"Level1.json", "MainMenu.json", "Test.json"}));
    EXPECT_EQ(engine::AssetNamesIn("templates"), (std::vector<std::string>{"props/Crate"}));
    EXPECT_EQ(Read("scenes/Level1.json", Status::Ok), "{}");
    EXPECT_EQ(AssetFolders::List("").size(), 4u) << "the manifest is not content";
    // over_ has no manifest, and that is no error for a folder that can be listed.
    EXPECT_TRUE(AssetFolders::Check().empty()) << testing::PrintToString(AssetFolders::Check());

    // Packed with another tree's manifest: what it names must be there, at its size.
    struct Case {
        const char* name;
        // A plain function pointer is enough, as the lambdas below capture nothing.
        void (*edit)(std::map<std::string, std::string>& package);
        const char* says;
    };
    const Case cases[] = {
        {"a file gone", [](auto& p) { p.erase("pkg/templates/props/Crate.json"); },
         "pkg/manifest.json: stale: templates/props/Crate.json is in the manifest but not in the folder"},
        {"a file changed", [](auto& p) { p["pkg/scenes/Level1.json"] = "{\"objects\": []}"; },
         "pkg/manifest.json: stale: scenes/Level1.json has 15 bytes, the manifest says 2"},
    };
    // Every case edits a fresh copy of the sound package, so faults do not add up. Only the reader
    // is replaced; the folder list stays as set above, and Check must still see the new content.
    for (const Case& c : cases) {
        std::map<std::string, std::string> edited = package;
        c.edit(edited);
        UsePackage(edited);
        const auto errors = AssetFolders::Check();
        // ASSERT, because errors[0] is read next and must exist.
        ASSERT_EQ(errors.size(), 1u) << c.name << ": " << testing::PrintToString(errors);
        EXPECT_NE(errors[0].find(c.says), std::string::npos) << c.name << ": " << errors[0];
    }
}

TEST_F(AssetFoldersTest, APackageWithoutAReadableManifestIsLoud) {
    struct Case {
        const char* name;
        std::map<std::string, std::string> package;
        const char* logged;
        const char* checked;
    };
    // Each fault shows twice: `logged` is what a listing writes to the log, `checked` what Check
    // returns. Without a manifest the package counts as a missing folder, even though it holds
    // Level1.json.
    const Case cases[] = {
        {"no manifest",
         {{"pkg/scenes/Level1.json", "{}"}},
         "pkg cannot be listed and has no manifest.json",
         "pkg: the assets folder does not exist"},
        {"not JSON", {{"pkg/manifest.json", "{\"files\": ["}}, "manifest.json is unreadable", "pkg/manifest.json: "},
        {"a name outside",
         {{"pkg/manifest.json", R"({"files": [{"path": "../x", "size": 1}]})"}},
         "is not a name inside the folder",
         "pkg/manifest.json: /files/0: "},
    };
    for (const Case& c : cases) {
        // Cleared so that a line from the case before cannot satisfy this one.
        log_.clear();
        UsePackage(c.package);
        AssetFolders::Set({"pkg"});
        EXPECT_TRUE(AssetFolders::List("scenes").empty()) << c.name;
        EXPECT_TRUE(Logged(c.logged)) << c.name << ": " << testing::PrintToString(log_);
        const auto errors = AssetFolders::Check();
        ASSERT_EQ(errors.size(), 1u) << c.name << ": " << testing::PrintToString(errors);
        EXPECT_NE(errors[0].find(c.checked), std::string::npos) << c.name << ": " << errors[0];
        // Said once, not at every listing.
        log_.clear();
        // Another folder is asked for on purpose: the fault belongs to the manifest, so it is not
        // reported again for each folder listed.
        AssetFolders::List("templates");
        EXPECT_FALSE(Logged(c.logged)) << c.name;
    }
}

// Needs no fixture, since ParseManifest works on text alone and touches neither folders nor
// reader.
TEST(AssetManifest, EntriesAreCheckedAsTheyAreRead) {
    struct Case {
        const char* name;
        const char* text;
        const char* error;  // empty: accepted
    };
    // A size of 0 is accepted, as files may be empty. The number in an error counts entries from
    // 0, so a repeated path is reported at the second one, /files/1.
    const Case cases[] = {
        {"sorted on reading", R"({"files": [{"path": "b/x.json", "size": 3}, {"path": "a.json", "size": 0}]})", ""},
        {"no files array", R"({"file": []})", "expected {\"files\""},
        {"a size below 0", R"({"files": [{"path": "a.json", "size": -1}]})", "/files/0: each entry needs"},
        {"a size that is no whole number", R"({"files": [{"path": "a.json", "size": 1.5}]})",
         "/files/0: each entry needs"},
        {"no path", R"({"files": [{"size": 1}]})", "/files/0: each entry needs"},
        {"an absolute path", R"({"files": [{"path": "/etc/passwd", "size": 1}]})",
         "/files/0: '/etc/passwd' is not a name"},
        {"a path twice", R"({"files": [{"path": "a.json", "size": 1}, {"path": "a.json", "size": 1}]})",
         "/files/1: a.json is listed twice"},
    };
    for (const Case& c : cases) {
        std::vector<AssetFolders::Entry> entries;
        std::string error;
        const bool ok = AssetFolders::ParseManifest(c.text, entries, error);
        // An empty `error` column means the text must parse; otherwise it must fail with that text
        // in its message.
        EXPECT_EQ(ok, std::string(c.error).empty()) << c.name << ": " << error;
        if (!ok) {
            EXPECT_NE(error.find(c.error), std::string::npos) << c.name << ": " << error;
        }
    }
    std::vector<AssetFolders::Entry> entries;
    std::string error;
    // Uses the first row again, so that row must stay first. Its paths are written b/x.json, then
    // a.json, and must come back the other way round.
    ASSERT_TRUE(AssetFolders::ParseManifest(cases[0].text, entries, error));
    EXPECT_EQ(entries, (std::vector<AssetFolders::Entry>{{"a.json", 0}, {"b/x.json", 3}}));
}

}  // namespace
