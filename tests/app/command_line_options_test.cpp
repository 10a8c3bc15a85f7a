// The game's option table in this process: each option's good and bad values and its range's
// edges, options given twice, unknown ones, --help, and the usage text and the README's "The
// program" section listing every option of the table.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/command_line_options.h"

namespace {

using app::CommandLineOptions;
using engine::cli::ParseStatus;

// Runs the game's command-line parser inside the test process and compares the status, the
// filled-in options and the error text with what each case expects. Cases are written as one
// string, cut into words by Words, and handed to Parse, which gathers the parser's three results
// into one Parsed. The tests on single values use hand-written case lists; the later ones walk
// app::CommandLineTable() itself, so an option added there must also have a usage line and a
// README entry to pass. No state is shared between tests, since Parse starts from fresh options.
struct Parsed {
    ParseStatus status;
    CommandLineOptions options;
    std::string error;
};

// The words are the arguments alone, without a program name in front: Parse({"--help"}) is already
// a request for help.
Parsed Parse(const std::vector<std::string>& words) {
    // These pointers lead into the strings of words, so words has to stay alive and unchanged
    // until the parser returns.
    std::vector<const char*> args;
    for (const std::string& w : words) args.push_back(w.c_str());
    // Options and error start at their defaults, so whatever a test finds in them was put there by
    // this parse.
    Parsed p{ParseStatus::Ok, {}, {}};
    p.status = app::ParseCommandLine(args, p.options, p.error);
    return p;
}

// Splits at runs of white space and knows no quotes, so an empty value or one with a space in it
// can't be written this way. An empty line gives no words at all, which is how the defaults are
// tested.
std::vector<std::string> Words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

TEST(CommandLineTable, TakesGoodValues) {
    struct Case {
        const char* args;
        // A predicate instead of one expected value, because a single option may set several
        // fields: --autoplay-trace must turn on autoplay as well as autoplayTrace.
        std::function<bool(const CommandLineOptions&)> holds;
    };
    using K = engine::KeyCode;
    // The numbers sit on the last accepted value of a range, such as arena 1 and 3 or dpi 20 and
    // 2000. Their neighbours just outside, arena 0 and 4 or dpi 19 and 2001, are in the refusal
    // test below, so a changed range needs both lists changed.
    const Case cases[] = {
        {"",
         [](const auto& o) {
             // The defaults -1 for frames and 0 for mission lie outside what the options accept,
             // so they can't be mistaken for a value the player gave. A seed has no such spare
             // value, as 0 and the largest 64-bit number are both allowed, hence the separate
             // seeded flag.
             return o.frames == -1 && o.arena == 1 && o.mission == 0 && o.scene == "FirstScene" && o.width == 1280 &&
                    o.height == 720 && !o.seeded && !o.dataDir && !o.safeArea;
         }},
        {"--headless --stats --governor --validate",
         [](const auto& o) { return o.headless && o.stats && o.governor && o.validate; }},
        {"--offscreen --fly --no-ads", [](const auto& o) { return o.offscreen && o.fly && o.noAds && !o.ads; }},
        {"--autoplay --ads", [](const auto& o) { return o.autoplay && !o.autoplayTrace && o.ads; }},
        {"--autoplay-trace", [](const auto& o) { return o.autoplay && o.autoplayTrace; }},
        {"--frames 0", [](const auto& o) { return o.frames == 0; }},
        {"--frames 9223372036854775807", [](const auto& o) { return o.frames == 9223372036854775807L; }},
        {"--seed 0", [](const auto& o) { return o.seeded && o.seed == 0; }},
        {"--seed 18446744073709551615", [](const auto& o) { return o.seeded && o.seed == ~uint64_t{0}; }},
        {"--arena 1", [](const auto& o) { return o.arena == 1; }},
        {"--arena 3", [](const auto& o) { return o.arena == 3; }},
        {"--mission 1", [](const auto& o) { return o.mission == 1; }},
        {"--mission 60", [](const auto& o) { return o.mission == 60; }},
        {"--record new", [](const auto& o) { return o.record == "new"; }},
        {"--record veteran", [](const auto& o) { return o.record == "veteran"; }},
        {"--autoplay-limit 0.5", [](const auto& o) { return o.autoplayLimit == 0.5; }},
        {"--tap 10:970,210",
         [](const auto& o) {
             return o.taps.size() == 1 && o.taps[0].frame == 10 && o.taps[0].x == 970 && o.taps[0].y == 210;
         }},
        {"--tap 0:-5,1.5",
         [](const auto& o) { return o.taps.size() == 1 && o.taps[0].x == -5 && o.taps[0].y == 1.5f; }},
        {"--key 60:Escape",
         [](const auto& o) { return o.keys.size() == 1 && o.keys[0].frame == 60 && o.keys[0].key == K::Escape; }},
        {"--key 0:q", [](const auto& o) { return o.keys.size() == 1 && o.keys[0].key == K::Q; }},
        {"--key 3:7", [](const auto& o) { return o.keys.size() == 1 && o.keys[0].key == K::Alpha7; }},
        {"--size 64x8192", [](const auto& o) { return o.width == 64 && o.height == 8192; }},
        {"--safe-area 0,0,90,0",
         [](const auto& o) { return o.safeArea && o.safeArea->right == 90 && o.safeArea->left == 0; }},
        {"--safe-area 4096,1,2,3",
         [](const auto& o) { return o.safeArea && o.safeArea->left == 4096 && o.safeArea->bottom == 3; }},
        {"--dpi 20", [](const auto& o) { return o.dpi == 20; }},
        {"--dpi 2000", [](const auto& o) { return o.dpi == 2000; }},
        {"--fly-pose 0,140,-95,52,0",
         [](const auto& o) { return o.fly && o.flyPose && o.flyPose->position.y == 140 && o.flyPose->pitch == 52; }},
        {"--scene Level2", [](const auto& o) { return o.scene == "Level2" && o.sceneGiven; }},
        {"--data-dir /tmp/d --assets /tmp/a",
         [](const auto& o) { return o.dataDir == "/tmp/d" && o.assetsDir == "/tmp/a"; }},
        {"--screenshot s.png --export-sounds snd",
         [](const auto& o) { return o.screenshot == "s.png" && o.exportSoundsDir == "snd"; }},
        {"--navmesh-png n.png --bake-navmesh nav",
         [](const auto& o) { return o.navmeshPng == "n.png" && o.bakeNavmeshDir == "nav"; }},
    };
    // EXPECT rather than ASSERT, so one failing case doesn't hide the ones after it.
    for (const Case& c : cases) {
        const Parsed p = Parse(Words(c.args));
        EXPECT_EQ(p.status, ParseStatus::Ok) << c.args << ": " << p.error;
        EXPECT_TRUE(c.holds(p.options)) << c.args;
    }
}

TEST(CommandLineTable, RefusesBadValuesNamingTheOption) {
    struct Case {
        const char* args;
        const char* error;
        // Defaults to Refused, so just the cases with an unknown option spell out a status.
        ParseStatus status = ParseStatus::Refused;
    };
    // The quoted part shows how far the parser got. When the separators fit, the one bad piece is
    // quoted: '63' from 63x720. When they don't, the whole value is: '1280*720'. A number too
    // small for its type counts as out of range too, as 1e-400 shows, and names are matched by
    // case, so --Frames is unknown even after a good --frames.
    const Case cases[] = {
        {"--arena 0", "--arena needs a whole number from 1 to 3, not '0'"},
        {"--arena 4", "--arena needs a whole number from 1 to 3, not '4'"},
        {"--mission 0", "--mission needs a whole number from 1 to 60, not '0'"},
        {"--mission 61", "--mission needs a whole number from 1 to 60, not '61'"},
        {"--frames -1", "--frames needs a whole number of at least 0, not '-1'"},
        {"--frames 2.5", "--frames needs a whole number of at least 0, not '2.5'"},
        {"--seed -1", "--seed needs a whole number, not '-1'"},
        {"--dpi 19", "--dpi needs a whole number from 20 to 2000, not '19'"},
        {"--dpi 2001", "--dpi needs a whole number from 20 to 2000, not '2001'"},
        {"--size 63x720", "--size needs WIDTHxHEIGHT with a width from 64 to 8192, not '63'"},
        {"--size 1280x8193", "--size needs WIDTHxHEIGHT with a height from 64 to 8192, not '8193'"},
        {"--size 1280*720", "--size needs WIDTHxHEIGHT (64-8192 each), not '1280*720'"},
        {"--safe-area 0,0,4097,0", "--safe-area needs L,T,R,B insets from 0 to 4096 pixels, not '4097'"},
        {"--safe-area 0,0,0", "--safe-area needs L,T,R,B (four insets in pixels, 0-4096), not '0,0,0'"},
        {"--tap 5:x,1", "--tap needs FRAME:X,Y with X a pixel position, not 'x'"},
        {"--tap 5,1,1", "--tap needs FRAME:X,Y, not '5,1,1'"},
        {"--key 5:F13", "--key needs FRAME:NAME with a known key name, not '5:F13'"},
        {"--key Escape", "--key needs FRAME:NAME with a known key name, not 'Escape'"},
        {"--record old", "--record needs new or veteran, not 'old'"},
        {"--autoplay-limit 0", "--autoplay-limit needs a number of seconds above 0, not '0'"},
        {"--autoplay-limit 1e-400", "--autoplay-limit needs a number of seconds above 0, not '1e-400' (out of range)"},
        {"--fly-pose 1,x", "--fly-pose needs x,y,z,pitch,yaw in numbers"},
        {"--bogus", "unknown option '--bogus'", ParseStatus::Unknown},
        {"-x", "unknown option '-x'", ParseStatus::Unknown},
        {"--frames 5 --Frames 5", "unknown option '--Frames'", ParseStatus::Unknown},
        {"headless", "unknown option 'headless'", ParseStatus::Unknown},
    };
    for (const Case& c : cases) {
        const Parsed p = Parse(Words(c.args));
        EXPECT_EQ(p.status, c.status) << c.args;
        // The whole message must match, so rewording one in the parser means changing it here.
        EXPECT_EQ(p.error, c.error) << c.args;
    }
}

TEST(CommandLineTable, AnOptionWithoutItsArgumentSaysWhatItNeeds) {
    for (const app::CommandLineOption& o : app::CommandLineTable()) {
        if (!o.takesArgument()) continue;
        // The option comes last, leaving no word it could take as its argument; --headless before
        // it shows that an earlier good option makes no difference.
        const Parsed p = Parse({"--headless", std::string(o.name)});
        EXPECT_EQ(p.status, ParseStatus::Refused) << o.name;
        // The expected message is built from the table's own needs text, as in "--frames needs a
        // count".
        EXPECT_EQ(p.error, std::string(o.name) + " needs " + std::string(o.needs)) << o.name;
        // With an empty needs text the comparison above could still hold, for a message that ends
        // after "needs".
        EXPECT_FALSE(o.needs.empty()) << o.name;
    }
}

// Single-valued options overwrite, so --arena 1 --arena 3 leaves 3. Taps and keys each gather in a
// list of their own, in the order given, even when the two are mixed on the line.
TEST(CommandLineTable, RepeatedOptionsKeepTheLastValueOrCollectEach) {
    Parsed p = Parse(Words("--arena 1 --arena 3 --frames 5 --frames 7 --scene A --scene B"));
    ASSERT_EQ(p.status, ParseStatus::Ok) << p.error;
    EXPECT_EQ(p.options.arena, 3);
    EXPECT_EQ(p.options.frames, 7);
    EXPECT_EQ(p.options.scene, "B");
    p = Parse(Words("--tap 1:10,20 --key 2:E --tap 3:30,40 --key 4:Q"));
    ASSERT_EQ(p.status, ParseStatus::Ok) << p.error;
    ASSERT_EQ(p.options.taps.size(), 2u);
    EXPECT_EQ(p.options.taps[0].frame, 1);
    EXPECT_EQ(p.options.taps[1].x, 30);
    ASSERT_EQ(p.options.keys.size(), 2u);
    EXPECT_EQ(p.options.keys[1].key, engine::KeyCode::Q);
    // A refused repeat is refused, whatever came before it.
    p = Parse(Words("--arena 2 --arena 9"));
    EXPECT_EQ(p.status, ParseStatus::Refused);
}

// Words are handled from left to right and the first one that ends the parse decides the status.
// So -h wins over a later --bogus, while an earlier --bogus or a bad --frames value wins over
// --help.
TEST(CommandLineTable, HelpStopsTheParseWhereItStands) {
    EXPECT_EQ(Parse({"--help"}).status, ParseStatus::Help);
    EXPECT_EQ(Parse(Words("--frames 3 -h --bogus")).status, ParseStatus::Help);
    EXPECT_EQ(Parse(Words("--bogus --help")).status, ParseStatus::Unknown);
    EXPECT_EQ(Parse(Words("--frames -1 --help")).status, ParseStatus::Refused);
    // The value of an option is never taken for an option itself.
    const Parsed p = Parse(Words("--scene --help"));
    // --scene takes the next word whatever it looks like, so the status is Ok and not Help.
    EXPECT_EQ(p.status, ParseStatus::Ok);
    EXPECT_EQ(p.options.scene, "--help");
}

TEST(CommandLineTable, TheUsageTextListsEveryOptionOnce) {
    const std::string usage = app::UsageText();
    std::set<std::string_view> names;
    for (const app::CommandLineOption& o : app::CommandLineTable()) {
        // insert reports false in second when the name is already in the set, which catches an
        // option entered twice.
        EXPECT_TRUE(names.insert(o.name).second) << o.name << " twice in the table";
        EXPECT_FALSE(o.help.empty()) << o.name;
        // An option has a needs text exactly when it takes an argument; the test for missing
        // arguments above builds its messages on that.
        EXPECT_EQ(o.takesArgument(), !o.needs.empty()) << o.name;
        // The line break and indent tie the name to the start of a usage line, and the closing
        // space keeps a longer name from passing for a shorter one: "--fly " isn't found in
        // "--fly-pose ".
        const std::string line = "\n  " + std::string(o.name) +
                                 (o.takesArgument() ? " " + std::string(o.argument) : "") + " ";
        EXPECT_NE(usage.find(line), std::string::npos) << o.name << "\n" << usage;
    }
    // These forms are expected in the usage text besides the lines of the table.
    for (const char* also : {"\n  --help, -h ", "shamble --save-dump FILE ", "shamble --save-write JSON FILE "})
        EXPECT_NE(usage.find(also), std::string::npos) << also;
}

// "The program" in README.md: its synopsis shows every option, its text says what each does, and it
// names no option the game does not take.
TEST(CommandLineTable, TheReadmeDescribesEveryOption) {
    std::ifstream in(SHAMBLE_README);
    // Stops here if the README can't be opened, as the later checks would only fail for lack of
    // text.
    ASSERT_TRUE(in) << SHAMBLE_README;
    const std::string readme((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t start = readme.find("## The program");
    ASSERT_NE(start, std::string::npos);
    // Stays npos when no further heading of this level follows; substr then cuts at the end of the
    // file, so the section may be the last one.
    const size_t end = readme.find("\n## ", start + 1);
    const std::string section = readme.substr(start, end - start);
    // The synopsis: the indented lines at the top of the section.
    const size_t synopsisEnd = section.find("\n- ");
    ASSERT_NE(synopsisEnd, std::string::npos);
    const std::string synopsis = section.substr(0, synopsisEnd), text = section.substr(synopsisEnd);

    // Collects the distinct option names in s that directly follow a match of before. That pattern
    // must not add a capturing group, because the name is read from group 1.
    auto names = [](const std::string& s, const std::string& before) {
        std::set<std::string> found;
        // The lookahead stops the match from settling for part of a name, so "--fly-pose" gives
        // that name and never "--fly".
        const std::regex option(before + "(--[a-z][a-z-]*)(?![a-z-])");
        for (auto it = std::sregex_iterator(s.begin(), s.end(), option); it != std::sregex_iterator(); ++it)
            found.insert((*it)[1].str());
        return found;
    };
    // In the synopsis a name may follow anything but a small letter or a dash, such as a bracket.
    // In the text it counts just when a backtick stands right before it, so a passing mention
    // without one doesn't count as a description.
    const std::set<std::string> inSynopsis = names(synopsis, "(?:^|[^a-z-])"), inText = names(text, "`");
    // Names the README may use on top of those in the table.
    std::set<std::string> known = {"--help", "--save-dump", "--save-write"};
    for (const app::CommandLineOption& o : app::CommandLineTable()) {
        const std::string n(o.name);
        known.insert(n);
        EXPECT_TRUE(inSynopsis.count(n)) << n << " is missing from the README's synopsis";
        EXPECT_TRUE(inText.count(n)) << n << " is not described in the README (as `" << n << "...`)";
    }
    // The opposite direction: an option dropped from the table but still named anywhere in the
    // section fails here.
    for (const std::string& n : names(section, "(?:^|[^a-z-])"))
        EXPECT_TRUE(known.count(n)) << "the README names " << n << ", which the game does not take";
}

}  // namespace
