/*
 * Turns the program's arguments into a CommandLineOptions through one table, which also supplies
 * the usage text. ParseCommandLine hands the table to the engine's parser together with the
 * options to fill; a row's handler receives the argument's text, checks it and writes the matching
 * field, or returns false to refuse it. Checks here concern one option at a time: clashes such as
 * --headless with --offscreen are left to main, once parsing has succeeded. KeyFromName serves the
 * --key row.
 */
#include "app/command_line_options.h"

#include <limits>
#include <utility>

namespace app {

namespace {

using engine::cli::Argument;
using O = CommandLineOptions;

constexpr long kLongMax = std::numeric_limits<long>::max();
// Finite bounds for tap positions. Both signs pass, so a tap may lie outside the window.
constexpr float kFar = std::numeric_limits<float>::max();

// A switch: sets its flag and takes nothing.
#define SWITCH(field) [](O& o, Argument&) { return (o.field = true); }

// Row order is the order of the usage text. A handler that runs twice overwrites its field, except
// for --tap and --key, which append.
const CommandLineOption kTable[] = {
    {"--headless", "", "", "run without a window, sound or GPU, at a fixed 1/60 s per frame", SWITCH(headless)},
    {"--offscreen", "", "", "render with GL but without a window, at a fixed 1/60 s per frame", SWITCH(offscreen)},
    {"--screenshot", "FILE", "a file name", "write a PNG of the last frame (of --frames N; renders offscreen)",
     [](O& o, Argument& a) {
         // A non-empty name also changes the run: main then opens no window, and sets frames to 1
         // if --frames was not given.
         o.screenshot = a.text;
         return true;
     }},
    {"--stats", "", "", "print frame count, frame times, draw calls and the render scale at exit", SWITCH(stats)},
    {"--governor", "", "", "let the frame-time governor judge real frame times off the window too", SWITCH(governor)},
    {"--frames", "N", "a count", "stop after N frames",
     [](O& o, Argument& a) { return a.Number(a.text, 0L, kLongMax, o.frames); }},
    {"--seed", "S", "a number", "seed the game's random numbers (repeatable runs)",
     [](O& o, Argument& a) {
         // seeded is set only once the number has been accepted. It lets main tell --seed 0 from
         // no seed at all, in which case the clock supplies one.
         return a.Number(a.text, uint64_t{0}, std::numeric_limits<uint64_t>::max(), o.seed) && (o.seeded = true);
     }},
    {"--data-dir", "DIR", "a folder", "folder of the save file (else SHAMBLE_DATA_DIR or ~/.local/share/shamble)",
     [](O& o, Argument& a) {
         o.dataDir = std::string(a.text);
         return true;
     }},
    {"--scene", "NAME", "a scene name", "start in this scene instead of FirstScene",
     [](O& o, Argument& a) {
         o.scene = a.text;
         // The scene field has a default, so its text cannot show whether the option was used.
         // Even --scene FirstScene counts as given, and main then refuses it together with
         // --autoplay.
         return (o.sceneGiven = true);
     }},
    {"--tap", "F:X,Y", "FRAME:X,Y", "a finger taps screen pixel (X, Y) (from the bottom left) at frame F; repeatable",
     [](O& o, Argument& a) {
         // Splits at the colon, then the comma: 30:640,360 gives 30, 640 and 360.
         const auto parts = engine::cli::SplitAt(a.text, ":,");
         if (parts.empty()) return a.Refuse("FRAME:X,Y");
         O::Tap t{};
         // The first bad part ends the chain, and the tap is stored only after all three have
         // parsed, so a refused argument adds nothing to the list.
         if (!a.Number(parts[0], 0L, kLongMax, t.frame, "FRAME:X,Y with a frame number of at least 0") ||
             !a.Number(parts[1], -kFar, kFar, t.x, "FRAME:X,Y with X a pixel position") ||
             !a.Number(parts[2], -kFar, kFar, t.y, "FRAME:X,Y with Y a pixel position"))
             return false;
         // Frames count from 0 in main's loop, so with --frames 5 the last one is frame 4 and a
         // tap at frame 5 is not delivered.
         o.taps.push_back(t);
         return true;
     }},
    {"--key", "F:NAME", "FRAME:NAME",
     "key NAME (Escape, Space, Return, Tab, A-Z, 0-9) goes down at frame F; repeatable",
     [](O& o, Argument& a) {
         const auto parts = engine::cli::SplitAt(a.text, ":");
         // The empty check has to come before parts[1] is read. Text that does not split and an
         // unknown key name both become None, and so share the refusal below.
         const engine::KeyCode key = parts.empty() ? engine::KeyCode::None : KeyFromName(std::string(parts[1]));
         if (key == engine::KeyCode::None) return a.Refuse("FRAME:NAME with a known key name");
         long frame = 0;
         if (!a.Number(parts[0], 0L, kLongMax, frame, "FRAME:NAME with a frame number of at least 0")) return false;
         o.keys.push_back({frame, key});
         return true;
     }},
    {"--size", "WxH", "WxH", "window or offscreen frame size in pixels (default 1280x720)",
     [](O& o, Argument& a) {
         const auto parts = engine::cli::SplitAt(a.text, "x");
         if (parts.empty()) return a.Refuse("WIDTHxHEIGHT (64-8192 each)");
         // A good width is stored before the height is looked at, so 1280x63 is refused with the
         // width already written. main exits on a refusal and does not use the half-filled
         // options.
         return a.Number(parts[0], 64, 8192, o.width, "WIDTHxHEIGHT with a width from 64 to 8192") &&
                a.Number(parts[1], 64, 8192, o.height, "WIDTHxHEIGHT with a height from 64 to 8192");
     }},
    {"--safe-area", "L,T,R,B", "L,T,R,B",
     "keep HUD and menus clear of insets of L, T, R, B pixels from the left, top,\n"
     "right and bottom edges (a phone's notch and corners; default none on a desktop)",
     [](O& o, Argument& a) {
         // Three separators make four parts: 0,44,0,34 means 44 pixels at the top and 34 at the
         // bottom.
         const auto all = engine::cli::SplitAt(a.text, ",,,");
         if (all.size() != 4) return a.Refuse("L,T,R,B (four insets in pixels, 0-4096)");
         int lt[4] = {0, 0, 0, 0};
         for (size_t k = 0; k < 4; ++k)
             if (!a.Number(all[k], 0, 4096, lt[k], "L,T,R,B insets from 0 to 4096 pixels")) return false;
         // Being optional, the field keeps 0,0,0,0 apart from no option: explicit zeros still
         // replace the insets the back end found.
         o.safeArea = engine::Screen::Insets{lt[0], lt[1], lt[2], lt[3]};
         return true;
     }},
    {"--dpi", "N", "N", "take the display as N pixels per inch (look speed by density; default unknown: 1)",
     [](O& o, Argument& a) {
         // Read as a whole number, then stored as a float. The lower limit of 20 keeps 0 free to
         // mean that the option was not given, and main calls SetDpi only above 0.
         int dpi = 0;
         if (!a.Number(a.text, 20, 2000, dpi)) return false;
         o.dpi = static_cast<float>(dpi);
         return true;
     }},
    {"--assets", "DIR", "a folder", "folder of the game's content",
     [](O& o, Argument& a) {
         o.assetsDir = std::string(a.text);
         return true;
     }},
    {"--validate", "", "", "check every scene and template, print each error, exit 1 if any", SWITCH(validate)},
    {"--export-sounds", "DIR", "a folder", "write every synthesised sound as DIR/<name>.wav and exit",
     [](O& o, Argument& a) {
         // main checks this before --bake-navmesh and --validate, so it wins if several are given.
         o.exportSoundsDir = a.text;
         return true;
     }},
    {"--fly", "", "", "look round the scene with a free camera (WASD/arrows, E/Q, Shift, drag)", SWITCH(fly)},
    {"--fly-pose", "X,Y,Z,PITCH,YAW", "x,y,z,pitch,yaw", "start the free camera there (implies --fly)",
     [](O& o, Argument& a) {
         engine::FlyPose pose;
         if (!engine::FlyPose::Parse(std::string(a.text), pose)) {
             // The message is written out whole, with the option's name, because this path uses
             // neither Refuse nor Number.
             a.error = "--fly-pose needs x,y,z,pitch,yaw in numbers";
             return false;
         }
         // Set only after the pose has parsed. With plain --fly the pose stays empty, and
         // FlyCamera::Install receives it that way.
         o.fly = true;
         o.flyPose = pose;
         return true;
     }},
    {"--navmesh-png", "FILE", "a file", "load the scene, write a top-down picture of its navigation mesh to FILE, exit",
     [](O& o, Argument& a) {
         // Unlike the sound export and the bake, this run sets up the systems and loads a scene
         // before it writes, so --scene chooses the mesh.
         o.navmeshPng = a.text;
         return true;
     }},
    {"--bake-navmesh", "DIR", "a folder",
     "bake the navigation meshes of the levels into DIR (the build does this) and exit",
     [](O& o, Argument& a) {
         o.bakeNavmeshDir = a.text;
         return true;
     }},
    {"--autoplay", "", "", "a bot plays an arena from the main menu to the result panel and exits", SWITCH(autoplay)},
    {"--arena", "N", "1, 2 or 3", "the arena the bot plays (1-3, default 1)",
     [](O& o, Argument& a) { return a.Number(a.text, 1, 3, o.arena); }},
    {"--mission", "N", "a mission number, 1-60",
     "the bot plays mission N (1-60) instead, from the menu to the result panel",
     [](O& o, Argument& a) { return a.Number(a.text, 1, 60, o.mission); }},
    {"--record", "new|veteran", "new or veteran",
     "with --autoplay: write that save record into the data folder first\n"
     "(veteran: every weapon bought at level 3, 5 grenades, 5 medkits)",
     [](O& o, Argument& a) {
         // Only these two words pass, so an empty record field keeps its meaning of no record
         // asked for.
         if (a.text != "new" && a.text != "veteran") return a.Refuse("new or veteran");
         o.record = a.text;
         return true;
     }},
    {"--autoplay-limit", "S", "seconds", "give up (exit 1) after S seconds of game time in the level",
     [](O& o, Argument& a) {
         // Above 0: the smallest positive double stands in for "more than nothing".
         return a.Number(a.text, std::numeric_limits<double>::denorm_min(), std::numeric_limits<double>::max(),
                         o.autoplayLimit, "a number of seconds above 0");
     }},
    {"--autoplay-trace", "", "", "--autoplay, and a line of the bot's state every second of play",
     [](O& o, Argument&) { return (o.autoplay = o.autoplayTrace = true); }},
    {"--no-ads", "", "",
     "no ads (SHAMBLE_NO_ADS=1 too, over any option); a bot's game and a screenshot have\n"
     "none unless --ads",
     SWITCH(noAds)},
    {"--ads", "", "", "ads in a bot's game (it closes them) and in a screenshot too", SWITCH(ads)},
};

#undef SWITCH

}  // namespace

std::span<const CommandLineOption> CommandLineTable() { return kTable; }

// Fields without an option keep what the caller put in them, so pass a freshly made
// CommandLineOptions. main goes on only with Ok; Help exits with 0, Unknown and Refused with 2.
engine::cli::ParseStatus ParseCommandLine(std::span<const char* const> args, CommandLineOptions& o,
                                          std::string& error) {
    return engine::cli::ParseOptions(CommandLineTable(), args, o, error);
}

std::string UsageText() {
    // The save tool's forms are read before the table (game/state/save_tool.cpp), as the only
    // arguments of their run.
    return engine::cli::UsageText(CommandLineTable(), "usage: shamble [options]",
                                  "   or: shamble --save-dump FILE        print a save file's record as JSON\n"
                                  "   or: shamble --save-write JSON FILE  write a save file from a record in JSON "
                                  "(- reads standard input)\n");
}

engine::KeyCode KeyFromName(const std::string& name) {
    using engine::KeyCode;
    static const std::pair<const char*, KeyCode> named[] = {
        {"Escape", KeyCode::Escape}, {"Space", KeyCode::Space},         {"Return", KeyCode::Return},
        {"Tab", KeyCode::Tab},       {"Backspace", KeyCode::Backspace}, {"LeftShift", KeyCode::LeftShift},
    };
    // Whole names must match exactly, case included: escape is not found here and ends as None.
    for (const auto& [n, k] : named)
        if (name == n) return k;
    if (name.size() == 1) {
        const char c = name[0];
        // Counts on KeyCode running from A to Z without gaps: C is 2 past A, so it gives the value
        // of KeyCode::A plus 2. Lower case maps to the same keys.
        if (c >= 'A' && c <= 'Z') return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (c - 'A'));
        if (c >= 'a' && c <= 'z') return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (c - 'a'));
        // The digits need the same unbroken run from Alpha0: 7 gives Alpha0 plus 7.
        if (c >= '0' && c <= '9') return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (c - '0'));
    }
    return KeyCode::None;
}

}  // namespace app
