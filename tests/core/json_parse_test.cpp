// Content JSON: every fault refused with the JSON path where it sits (and the line and column
// where the parser knows them), nothing thrown, no depth that could exhaust the stack.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "engine/data/json.h"

namespace {

// Each bracket is one level, so Nested(3) is [[[]]].
std::string Nested(size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); }

TEST(JsonParse, FaultsAreRefusedWithTheirPath) {
    struct Case {
        const char* name;
        std::string text;
        std::string error;  // the whole message
    };
    // The column is that of the last character read: in the first case 1e400 takes up columns 17
    // to 21, so 21 is reported.
    const Case cases[] = {
        {"number beyond a double", R"({"a": {"b": [1, 1e400]}})",
         "/a/b/1: line 1, column 21: number overflow parsing '1e400'"},
        {"negative beyond a double", "{\n  \"speed\": -1e999\n}",
         "/speed: line 2, column 17: number overflow parsing '-1e999'"},
        {"key given twice", R"({"objects": [{"name": "a", "name": "b"}]})",
         "/objects/0/name: key 'name' appears twice in one object"},
        {"syntax error in an array", R"({"a": [1, 2 3]})",
         "/a/2: line 1, column 13: syntax error while parsing array - unexpected number literal; expected ']'"},
        {"cut short", R"({"a": )",
         "/a: line 1, column 6: syntax error while parsing value - unexpected end of input; expected '[', '{', or a literal"},
        {"too deep", Nested(engine::json::kMaxDepth + 1),
         [] {
             std::string p;
             // The array that goes too far is the first entry of the one around it, and so on
             // outwards, which makes one "/0" for each of the kMaxDepth arrays that were still
             // allowed.
             for (size_t i = 0; i < engine::json::kMaxDepth; ++i) p += "/0";
             return p + ": arrays and objects are nested deeper than 128 levels";
         }()},
        {"escaped key in the path", R"({"a/b~c": [1e400]})",
         "/a~1b~0c/0: line 1, column 16: number overflow parsing '1e400'"},
    };
    for (const Case& c : cases) {
        // Starts with a value no case contains as a whole document, so any write to the output by
        // a failed parse would show.
        engine::Json j = 42;
        std::string error;
        EXPECT_FALSE(engine::json::Parse(c.text, j, error)) << c.name;
        EXPECT_EQ(error, c.error) << c.name;
        EXPECT_EQ(j, 42) << c.name << ": the output is left alone";
    }
}

TEST(JsonParse, ReadsWhatNlohmannReads) {
    const std::string text = R"(// a comment
        {"objects": [{"name": "a", "position": [1, -2.5, 3e2], "big": 18446744073709551615, "neg": -9,
                      "none": null, "on": true, "kids": [[], {}]}], "s": "\u00e9"})";
    engine::Json ours;
    std::string error;
    ASSERT_TRUE(engine::json::Parse(text, ours, error)) << error;
    // Nlohmann must be told to skip comments; the engine's parser does so without being asked.
    EXPECT_EQ(ours, engine::Json::parse(text, nullptr, true, /*ignore_comments=*/true));
    // 2^64 - 1 does not fit a signed 64-bit integer, so it has to stay unsigned to keep its value.
    EXPECT_TRUE(ours["objects"][0]["big"].is_number_unsigned());
    // Exactly the limit is still accepted; the "too deep" case above has one level more.
    EXPECT_TRUE(engine::json::Parse(Nested(engine::json::kMaxDepth), ours, error)) << error;
}

TEST(JsonParse, NumbersForTheReaders) {
    float f = 0;
    int i = 0;
    EXPECT_TRUE(engine::json::ToFloat(engine::Json(3.5), f));
    EXPECT_EQ(f, 3.5f);
    // Fits a double but not a float, whose largest value is about 3.4e38.
    EXPECT_FALSE(engine::json::ToFloat(engine::Json(1e39), f));
    EXPECT_FALSE(engine::json::ToFloat(engine::Json(-1e39), f));
    EXPECT_FALSE(engine::json::ToFloat(engine::Json("3"), f));
    EXPECT_TRUE(engine::json::ToInt32(engine::Json(-2147483648LL), i));
    // Written as a subtraction because 2147483648 does not fit an int, so the minus sign would be
    // applied to a wider type.
    EXPECT_EQ(i, -2147483647 - 1);
    EXPECT_FALSE(engine::json::ToInt32(engine::Json(2147483648LL), i));
    EXPECT_FALSE(engine::json::ToInt32(engine::Json(18446744073709551615ULL), i)) << "not -1";
    // A number stored as a real is refused even when it is whole.
    EXPECT_FALSE(engine::json::ToInt32(engine::Json(2.0), i));
}

}  // namespace
