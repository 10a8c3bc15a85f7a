// The command line: every number strict, every refusal with a message naming its option. The
// option table runs the real program, whose parsing stops before any engine starts.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>

#include "engine/core/command_line.h"

namespace {

// Checks strict number reading at two levels. First the real program is started through Shamble
// with bad and good options, and its exit status and printed text come back as an Outcome. Then
// the engine::cli helpers ParseNumber, FloatFromChars and SplitAt are called directly, at the
// limits of their types and with malformed text. The tests share no state, and each run of the
// program is a process of its own.
struct Outcome {
    int status = -1;
    std::string output;  // standard output and error together
};

// The arguments pass through a shell, so its quoting applies: '' in a case reaches the program as
// an empty word.
Outcome Shamble(const std::string& args) {
    Outcome r;
    // popen reads standard output alone, so standard error is joined to it to catch the messages.
    // Input from /dev/null keeps the program from waiting on the terminal.
    const std::string command = std::string(SHAMBLE_BINARY) + " --headless " + args + " 2>&1 </dev/null";
    FILE* p = ::popen(command.c_str(), "r");
    // The status stays -1, which matches neither the 0 nor the 2 the tests expect, so a failed
    // start can't pass.
    if (!p) return r;
    // A line longer than 511 characters arrives in several pieces, which are simply joined again.
    std::array<char, 512> buf{};
    while (std::fgets(buf.data(), static_cast<int>(buf.size()), p)) r.output += buf.data();
    // Called after the output is read to its end; waiting first could hang on a child blocked by a
    // full pipe.
    const int status = ::pclose(p);
    // WEXITSTATUS has a meaning only after a normal exit; any other end is reported as -1.
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

struct BadOption {
    const char* args;
    const char* says;  // the message must name the option
};

class BadNumber : public ::testing::TestWithParam<BadOption> {};

// Exit status 2 stands for a refused command line. The message is searched for as a part of the
// output, so a case may give just its beginning.
TEST_P(BadNumber, IsRefusedWithAMessageNamingTheOption) {
    const Outcome r = Shamble(GetParam().args);
    EXPECT_EQ(r.status, 2) << r.output;
    EXPECT_NE(r.output.find(GetParam().says), std::string::npos) << GetParam().args << "\n" << r.output;
}

// Some numbers are chosen to look valid if cut to 32 bits: 4294967297 is 2^32 + 1 and would become
// arena 1, and 4294967360 is 2^32 + 64 and would become the smallest width. 9223372036854775808 is
// one more than a signed 64-bit number holds, and 1e39 is too large for a float.
INSTANTIATE_TEST_SUITE_P(
    CommandLine, BadNumber,
    ::testing::Values(
        BadOption{"--frames -1", "--frames needs a whole number of at least 0, not '-1'"},
        BadOption{"--frames 99999999999999999999",
                  "--frames needs a whole number of at least 0, not '99999999999999999999' (out of range)"},
        BadOption{"--frames 9223372036854775808", "--frames"},
        BadOption{"--frames 10x", "--frames needs a whole number"},
        BadOption{"--frames 1e3", "--frames needs a whole number"},
        BadOption{"--frames ''", "--frames needs a whole number"}, BadOption{"--frames", "--frames needs a count"},
        BadOption{"--seed -5", "--seed needs a whole number, not '-5'"},
        BadOption{"--seed 18446744073709551616",
                  "--seed needs a whole number, not '18446744073709551616' (out of range)"},
        BadOption{"--arena 0", "--arena needs a whole number from 1 to 3, not '0'"},
        BadOption{"--arena 4294967297", "--arena needs a whole number from 1 to 3"},
        BadOption{"--autoplay-limit 0", "--autoplay-limit needs a number of seconds above 0"},
        BadOption{"--autoplay-limit -2", "--autoplay-limit needs a number of seconds above 0"},
        BadOption{"--autoplay-limit inf", "--autoplay-limit"}, BadOption{"--autoplay-limit nan", "--autoplay-limit"},
        BadOption{"--autoplay-limit 1e400",
                  "--autoplay-limit needs a number of seconds above 0, not '1e400' (out of range)"},
        BadOption{"--tap -1:10,10", "--tap needs FRAME:X,Y with a frame number of at least 0, not '-1'"},
        BadOption{"--tap 99999999999999999999:10,10", "--tap needs FRAME:X,Y with a frame number"},
        BadOption{"--tap 5:10,1e39", "--tap needs FRAME:X,Y with Y a pixel position, not '1e39' (out of range)"},
        BadOption{"--tap 5:10", "--tap needs FRAME:X,Y, not '5:10'"},
        BadOption{"--tap 5:1,2,3", "--tap needs FRAME:X,Y"},
        BadOption{"--key -1:Escape", "--key needs FRAME:NAME with a frame number of at least 0, not '-1'"},
        BadOption{"--key 4294967296999999999999:Escape", "--key needs FRAME:NAME with a frame number"},
        BadOption{"--key 5:Nokey", "--key needs FRAME:NAME with a known key name"},
        BadOption{"--size 4294967360x720", "--size needs WIDTHxHEIGHT with a width from 64 to 8192"},
        BadOption{"--size 1280x-720", "--size needs WIDTHxHEIGHT with a height from 64 to 8192, not '-720'"},
        BadOption{"--size 1280", "--size needs WIDTHxHEIGHT"},
        BadOption{"--safe-area 1,2,3", "--safe-area needs L,T,R,B"},
        BadOption{"--safe-area 1,2,3,-4", "--safe-area needs L,T,R,B insets from 0 to 4096 pixels, not '-4'"},
        BadOption{"--safe-area 1,2,3,4,5", "--safe-area needs L,T,R,B"},
        BadOption{"--dpi 5", "--dpi needs a whole number from 20 to 2000"},
        BadOption{"--fly-pose 1,2,1e39", "--fly-pose needs"}, BadOption{"--fly-pose 1,2,3,4", "--fly-pose needs"},
        BadOption{"--bogus", "unknown option '--bogus'"}),
    [](const auto& testInfo) {
        // Test names may hold just letters, digits and underscores, so the rest is replaced:
        // "--frames -1" as the first case becomes "__frames__1_0". The index keeps names apart
        // when two argument texts turn into the same one.
        std::string name;
        // isalnum is undefined for negative values other than EOF, hence the cast to unsigned
        // char.
        for (const char* p = testInfo.param.args; *p; ++p)
            name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
        return name + "_" + std::to_string(testInfo.index);
    });

// The counterpart of the refusals: large and edge values go through the parser and a run of two
// frames ends with status 0.
TEST(CommandLine, GoodNumbersRun) {
    const Outcome r = Shamble(
        "--frames 2 --seed 18446744073709551615 --scene RenderDemo --safe-area 0,0,90,0 --dpi 401 --data-dir " +
        ::testing::TempDir());
    EXPECT_EQ(r.status, 0) << r.output;
}

// The helpers the options share, at the edges of their types.
TEST(ParseNumber, TakesTheWholeTextWithinTheRangeOfTheType) {
    std::string error;
    int i = 7;
    EXPECT_TRUE(engine::cli::ParseNumber("--n", "2147483647", std::numeric_limits<int>::lowest(),
                                         std::numeric_limits<int>::max(), i, error));
    EXPECT_EQ(i, 2147483647);
    // ParseNumber accepts a leading plus, although FloatFromChars below refuses one, as
    // std::from_chars does.
    EXPECT_TRUE(engine::cli::ParseNumber("--n", "+5", 0, 10, i, error));
    EXPECT_EQ(i, 5);
    // One step past either end of int, then spaces, hex, lone signs and trailing text. "+-5" makes
    // sure that accepting a plus doesn't let a second sign through.
    for (const char* bad : {"2147483648", "-2147483649", " 5", "5 ", "0x10", "", "-", "+", "+-5", "1.5", "five"}) {
        // Set again for each text, so the check for 7 below proves that a refusal leaves the
        // output alone.
        i = 7;
        EXPECT_FALSE(engine::cli::ParseNumber("--n", bad, std::numeric_limits<int>::lowest(),
                                              std::numeric_limits<int>::max(), i, error))
            << bad;
        EXPECT_EQ(i, 7) << bad;
        // rfind from position 0 can match only at the start, so this asks whether the message
        // begins with the option's name.
        EXPECT_EQ(error.rfind("--n needs", 0), 0u) << error;
    }
    uint64_t u = 0;
    EXPECT_TRUE(engine::cli::ParseNumber("--u", "18446744073709551615", uint64_t{0}, ~uint64_t{0}, u, error));
    EXPECT_EQ(u, ~uint64_t{0});
    // Wrapped around, -1 would be the largest uint64_t and inside the range, so the sign itself
    // has to be refused.
    EXPECT_FALSE(engine::cli::ParseNumber("--u", "-1", uint64_t{0}, ~uint64_t{0}, u, error));
    float f = 0;
    EXPECT_FALSE(engine::cli::ParseNumber("--f", "1e39", -1e30f, 1e30f, f, error));
    EXPECT_NE(error.find("out of range"), std::string::npos) << error;
    double d = 0;
    // The number reader accepts inf and nan as text. NaN compares false with both limits, so it
    // would slip through a check that only asks whether the value is below or above them.
    for (const char* bad : {"inf", "-inf", "nan", "1e400"})
        EXPECT_FALSE(engine::cli::ParseNumber("--d", bad, -1e300, 1e300, d, error)) << bad;
    EXPECT_TRUE(engine::cli::ParseNumber("--d", "-2.5e3", -1e300, 1e300, d, error));
    EXPECT_EQ(d, -2500);
}

// The phones' C++ library reads floating-point numbers with our own FloatFromChars; where the
// desktop's has std::from_chars for them, both must agree on where a number ends, its value and
// its errors.
template <class T>
void ExpectFloatFromCharsAsStandard(const std::string& text) {
    const char* first = text.data();
    const char* last = first + text.size();
    // Both results start at 7, so the comparison also covers whether a failed read leaves its
    // output untouched.
    T ours = T(7);
    const auto a = engine::cli::detail::FloatFromChars(first, last, ours);
#if defined(__cpp_lib_to_chars)
    T theirs = T(7);
    const auto b = std::from_chars(first, last, theirs);
    EXPECT_EQ(a.ptr - first, b.ptr - first) << text;
    EXPECT_EQ(a.ec, b.ec) << text;
    // NaN is unequal even to itself, so it needs a check of its own.
    if (std::isnan(theirs)) EXPECT_TRUE(std::isnan(ours)) << text;
    else EXPECT_EQ(ours, theirs) << text;
#else
    (void)a;
#endif
}

TEST(FloatFromChars, ReadsAsTheStandardFromChars) {
    // Several texts differ by type: 1e39 overflows a float but not a double, and 1e-46 is too
    // small only for a float. Others test where reading stops, such as "1e" with no exponent
    // digits or "nan(1" with no closing bracket.
    for (const char* text : {"0",     "-0",       "1",      "-2.5e3", "2.5E+3",       "1e-3",
                             "12.",   ".5",       "-.5",    "0.1",    "3.4028234e38", "1.7976931348623157e308",
                             "1e39",  "1e400",    "-1e400", "1e-40",  "1e-45",        "1e-46",
                             "1e-50", "1e-310",   "4e-324", "1e-324", "-1e-400",      "0e-400",
                             "007",   "1e",       "1e+",    "1.5x",   "5 ",           "1,5",
                             "",      "-",        ".",      "-.",     "+5",           " 5",
                             "0x10",  "e5",       "inf",    "-INF",   "Infinity",     "infinit",
                             "nan",   "NaN(123)", "nan(",   "nan(1",  "five"}) {
        ExpectFloatFromCharsAsStandard<float>(text);
        ExpectFloatFromCharsAsStandard<double>(text);
    }
}

// What the options rely on, whichever reads the numbers.
TEST(FloatFromChars, ReadsNumbersInTheClassicLocale) {
    struct Case {
        const char* text;
        double value;
        size_t used;
        std::errc ec;
    };
    // "1e400" uses all 5 characters and still fails, while "+5" fails having used none. "0x10" is
    // no error here: it reads the 0 and stops at the x.
    for (const Case& c :
         {Case{"-2.5e3", -2500, 6, std::errc()}, Case{"0.25,", 0.25, 4, std::errc()}, Case{"1.5x", 1.5, 3, std::errc()},
          Case{"1e", 1, 1, std::errc()}, Case{"1e400", 7, 5, std::errc::result_out_of_range},
          Case{"+5", 7, 0, std::errc::invalid_argument}, Case{"0x10", 0, 1, std::errc()},
          Case{"", 7, 0, std::errc::invalid_argument}}) {
        // A 7 in the table's value column therefore means that v wasn't written.
        double v = 7;
        const std::string_view text = c.text;
        const auto r = engine::cli::detail::FloatFromChars(text.data(), text.data() + text.size(), v);
        EXPECT_EQ(static_cast<size_t>(r.ptr - text.data()), c.used) << c.text;
        EXPECT_EQ(r.ec, c.ec) << c.text;
        EXPECT_EQ(v, c.value) << c.text;
    }
}

// The separators must appear exactly in the order given, each once, which yields one piece more
// than there are separators. Any other text gives an empty list.
TEST(SplitAt, TakesEachSeparatorOnceInOrder) {
    using V = std::vector<std::string_view>;
    EXPECT_EQ(engine::cli::SplitAt("10:5,6", ":,"), (V{"10", "5", "6"}));
    // Empty pieces are kept, so this differs from a failed split; refusing an empty number is left
    // to the number reading.
    EXPECT_EQ(engine::cli::SplitAt(":,", ":,"), (V{"", "", ""}));
    EXPECT_TRUE(engine::cli::SplitAt("10,5:6", ":,").empty());
    // The comma left over after the last separator spoils the split, instead of becoming part of
    // the last piece.
    EXPECT_TRUE(engine::cli::SplitAt("10:5,6,7", ":,").empty());
    EXPECT_TRUE(engine::cli::SplitAt("10:5:6", ":,").empty());
    EXPECT_EQ(engine::cli::SplitAt("64x64", "x"), (V{"64", "64"}));
}

}  // namespace
