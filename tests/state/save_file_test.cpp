// The save file's bytes: the fixture files written by another implementation of the format, our own
// encoding, and streams that are bent or broken in the ways a real file can be.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>

#include "game/state/nrbf_codec.h"
#include "game/state/player_data.h"
#include "state/state_support.h"

using game::PlayerData;

namespace {

// A file that cannot be opened gives an empty string here, not a failure, so a missing fixture
// shows up only in what the caller does with the text.
std::string ReadText(const std::string& name) {
    std::ifstream in(test::FixturePath(name));
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The parameter is the stem shared by two files: "midgame" stands for midgame.dat, the stream, and
// midgame.txt, the values it should hold.
class Fixture : public ::testing::TestWithParam<std::string> {};

TEST_P(Fixture, DecodesToTheValuesBesideIt) {
    const PlayerData expected = test::ParseFixtureRecord(ReadText(GetParam() + ".txt"));
    const auto bytes = test::ReadBytes(test::FixturePath(GetParam() + ".dat"));
    // The target starts as the sample record, not as zeros: with the new_player_zero fixture, a
    // zeroed target could hide a member the decoder never assigned.
    PlayerData d = test::SampleRecord();
    std::string error;
    ASSERT_TRUE(game::DecodePlayerData(bytes, d, error)) << error;
    EXPECT_EQ(d, expected);
    EXPECT_TRUE(game::CheckPlayerData(d, error)) << error;
}

TEST_P(Fixture, EncodesBackToTheSameBytesApartFromTheLibraryName) {
    const PlayerData d = test::ParseFixtureRecord(ReadText(GetParam() + ".txt"));
    const auto theirs = test::ReadBytes(test::FixturePath(GetParam() + ".dat"));
    const auto ours = game::EncodePlayerData(d);
    // The name is taken out of both sides, so everything else, record ids and member order
    // included, has to match byte for byte. The name itself is then checked on the decoded object.
    EXPECT_EQ(test::WithoutLibraryName(ours), test::WithoutLibraryName(theirs));
    // And our library name is the fixed one.
    game::nrbf::ClassObject o;
    std::string error;
    ASSERT_TRUE(game::nrbf::Decode(ours, o, error)) << error;
    EXPECT_EQ(o.libraryName, game::kPlayerDataLibraryName);
}

INSTANTIATE_TEST_SUITE_P(SaveFiles, Fixture, ::testing::Values("midgame", "new_player_zero"));

TEST(SaveFile, MembersAreWrittenInFileOrderWithPassedLevelLast) {
    // The check goes through the generic object because its members keep the order of the stream.
    // A PlayerData has fixed fields and could not show a change of order.
    game::nrbf::ClassObject o;
    std::string error;
    ASSERT_TRUE(game::nrbf::Decode(game::EncodePlayerData(test::SampleRecord()), o, error)) << error;
    std::vector<std::string> names;
    for (const auto& m : o.members) names.push_back(m.name);
    EXPECT_EQ(names, (std::vector<std::string>{"cash", "weaponLevel", "unlocked", "weapon1", "weapon2", "grenadeCount",
                                               "medkitCount", "bloodEffects", "qualityLevel", "unlockedLevel",
                                               "firstTime", "passedLevel"}));
}

TEST(SaveFile, RoundTripKeepsEveryMemberIncludingTheLastEntries) {
    PlayerData d = test::SampleRecord();
    // Index 7 is the last of 8 weapons and index 59 the last of 60 levels, so a loop that stops
    // one entry early fails here.
    d.weaponLevel[7] = 2;
    d.unlocked[7] = true;
    d.unlockedLevel[59] = true;
    d.passedLevel[59] = true;
    // The minimum is reached by subtraction because the literal 2147483648 does not fit an int
    // before the minus sign is applied.
    d.cash = -2147483647 - 1;  // Int32 all the way down
    PlayerData back;
    std::string error;
    ASSERT_TRUE(game::DecodePlayerData(game::EncodePlayerData(d), back, error)) << error;
    EXPECT_EQ(back, d);
    // `back` still holds true in both entries from the first decode, so this pass shows that false
    // is written over an old true and not skipped.
    d.unlockedLevel[59] = d.passedLevel[59] = false;
    ASSERT_TRUE(game::DecodePlayerData(game::EncodePlayerData(d), back, error)) << error;
    EXPECT_FALSE(back.unlockedLevel[59]);
    EXPECT_FALSE(back.passedLevel[59]);
}

// Streams another writer might produce: all of them are the same record.
struct Variant {
    // This becomes the suffix of the test's name. GoogleTest wants it unique within the suite and
    // made of letters and digits, hence no spaces.
    const char* name;
    // Edits a shape that starts with its defaults, so a case sets only what it wants different;
    // the empty lambda of "canonical" leaves the default stream as the baseline.
    std::function<void(test::StreamShape&)> bend;
};

class ValidVariant : public ::testing::TestWithParam<Variant> {};

TEST_P(ValidVariant, DecodesToTheSameRecord) {
    const PlayerData d = test::SampleRecord();
    test::StreamShape shape;
    // Only the layout of the stream is bent and the record stays the same, so a difference in
    // `back` can come only from how the layout was followed.
    GetParam().bend(shape);
    PlayerData back;
    std::string error;
    ASSERT_TRUE(game::DecodePlayerData(test::WritePlayerStream(d, shape), back, error)) << error;
    EXPECT_EQ(back, d);
}

INSTANTIATE_TEST_SUITE_P(
    SaveFile, ValidVariant,
    ::testing::Values(Variant{"canonical", [](test::StreamShape&) {}},
                      Variant{"arraysReversed",
                              [](test::StreamShape& s) {
                                  // Members refer to their arrays by id, so the order in which the
                                  // array records follow the class must not matter.
                                  s.arrayOrder = {3, 2, 1, 0};
                              }},
                      Variant{"arraysShuffled",
                              [](test::StreamShape& s) {
                                  // Neither ascending nor a plain reversal, so a reader that
                                  // assumes one of those two orders assigns arrays to the wrong
                                  // members.
                                  s.arrayOrder = {2, 0, 3, 1};
                              }},
                      Variant{"otherIds",
                              [](test::StreamShape& s) {
                                  // These ids are neither consecutive nor ascending, so they have
                                  // to be looked up and cannot serve as positions.
                                  s.arrayIds = {1000, 7, 42, 9};
                              }},
                      Variant{"otherRootAndLibrary",
                              [](test::StreamShape& s) {
                                  // The ids are labels that only have to agree within the stream:
                                  // the header's root id with the class record, and the class's
                                  // library id with the library record.
                                  s.rootId = 77;
                                  s.libraryId = 5;
                              }},
                      Variant{"arraysBeforeTheClass", [](test::StreamShape& s) { s.arraysBeforeClass = true; }},
                      Variant{"arraysInPlace", [](test::StreamShape& s) { s.inlineArrays = true; }},
                      Variant{"longLibraryName", [](test::StreamShape& s) { s.libraryName = std::string(300, 'x'); }}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// Broken streams: each must be refused without touching the record.
class BrokenStream : public ::testing::TestWithParam<Variant> {};

TEST_P(BrokenStream, IsRefusedAndLeavesTheRecord) {
    test::StreamShape shape;
    GetParam().bend(shape);
    const auto bytes = test::WritePlayerStream(test::SampleRecord(), shape);
    // The stream carries the sample record while the target is zero, so values copied before the
    // fault was found would show up in the comparison below.
    PlayerData d;  // all zero
    std::string error;
    EXPECT_FALSE(game::DecodePlayerData(bytes, d, error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(d, PlayerData{});
}

// The length cases bend only the declared length. With 7 declared for 8 stored entries, the reader
// takes 28 of 32 bytes and meets the last 4 where the next record should begin. An array that
// really has 7 entries is accepted, as ShortAndLongArraysReadTheEntriesThatExist shows. Likewise,
// a member count of 11 is one less than the 12 members a record has.
INSTANTIATE_TEST_SUITE_P(
    SaveFile, BrokenStream,
    ::testing::Values(
        Variant{"wrongClassName", [](test::StreamShape& s) { s.className = "PlayerDat"; }},
        Variant{"systemClassName", [](test::StreamShape& s) { s.className = "System.Collections.Hashtable"; }},
        Variant{"version2", [](test::StreamShape& s) { s.majorVersion = 2; }},
        Variant{"minorVersion1", [](test::StreamShape& s) { s.minorVersion = 1; }},
        Variant{"rootIdZero", [](test::StreamShape& s) { s.rootId = 0; }},
        Variant{"hugeArrayLength", [](test::StreamShape& s) { s.weaponLevelDeclaredLength = 0x7FFFFFFF; }},
        Variant{"arrayLongerThanTheFile", [](test::StreamShape& s) { s.weaponLevelDeclaredLength = 4000; }},
        Variant{"negativeArrayLength", [](test::StreamShape& s) { s.weaponLevelDeclaredLength = -8; }},
        Variant{"shortArrayLength", [](test::StreamShape& s) { s.weaponLevelDeclaredLength = 7; }},
        Variant{"hugeMemberCount", [](test::StreamShape& s) { s.memberCount = 0x7FFFFFFF; }},
        Variant{"negativeMemberCount", [](test::StreamShape& s) { s.memberCount = -1; }},
        Variant{"fewerMembers", [](test::StreamShape& s) { s.memberCount = 11; }},
        Variant{"referenceToNothing", [](test::StreamShape& s) { s.referencedIds = {0, 0, 99, 0}; }},
        Variant{"twoMembersOneArray", [](test::StreamShape& s) { s.referencedIds = {0, 0, 6, 0}; }},
        Variant{"duplicateIds", [](test::StreamShape& s) { s.arrayIds = {3, 4, 5, 5}; }},
        Variant{"arrayIdIsTheRoot", [](test::StreamShape& s) { s.arrayIds = {3, 4, 1, 6}; }},
        Variant{"negativeArrayId", [](test::StreamShape& s) { s.arrayIds = {3, -4, 5, 6}; }},
        Variant{"booleanTwo", [](test::StreamShape& s) { s.trueByte = 2; }},
        Variant{"libraryIdZero", [](test::StreamShape& s) { s.libraryId = 0; }}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// Record-level faults, made by editing the decoded object and writing it again.
struct RecordFault {
    const char* name;
    // Edits the object between decoding and encoding. The stream is then written anew around the
    // fault, so its counts and lengths follow the edit and need no patching by hand.
    std::function<void(game::nrbf::ClassObject&)> bend;
};

class BrokenRecord : public ::testing::TestWithParam<RecordFault> {};

TEST_P(BrokenRecord, IsRefused) {
    game::nrbf::ClassObject o;
    std::string error;
    // This has to be an ASSERT: the bend functions index and search the members, which a failed
    // decode leaves empty.
    ASSERT_TRUE(game::nrbf::Decode(game::EncodePlayerData(test::SampleRecord()), o, error));
    GetParam().bend(o);
    PlayerData d;
    EXPECT_FALSE(game::DecodePlayerData(game::nrbf::Encode(o), d, error));
    EXPECT_EQ(d, PlayerData{});
}

// Returns a reference into the object, so assigning through it edits the record; it must not be
// kept across a change in the number of members. The first match wins. An unknown name throws, so
// a misspelt name fails the test instead of leaving the record unbent.
game::nrbf::Member& M(game::nrbf::ClassObject& o, const std::string& name) {
    for (auto& m : o.members)
        if (m.name == name) return m;
    throw std::runtime_error("no member " + name);
}

// "memberTwice" copies cash over index 3, which is weapon1. The count stays at 12, so the record
// can be refused only for its names: one appears twice and another is absent.
INSTANTIATE_TEST_SUITE_P(
    SaveFile, BrokenRecord,
    ::testing::Values(RecordFault{"memberMissing", [](auto& o) { o.members.pop_back(); }},
                      RecordFault{"memberRenamed", [](auto& o) { M(o, "cash").name = "money"; }},
                      RecordFault{"extraMember",
                                  [](auto& o) {
                                      // A copy of cash under a new name gives 13 members. All the
                                      // expected ones are still there, so the unknown name alone
                                      // must be enough for a refusal.
                                      o.members.push_back(o.members[0]);
                                      o.members.back().name = "bonus";
                                  }},
                      RecordFault{"memberTwice", [](auto& o) { o.members[3] = o.members[0]; }},
                      RecordFault{"cashAsBoolean",
                                  [](auto& o) { M(o, "cash").type = game::nrbf::PrimitiveType::Boolean; }},
                      RecordFault{"scalarWhereArray",
                                  [](auto& o) {
                                      // The flag and the entries change together, so the object
                                      // describes a plain scalar with no entries left over from
                                      // the array.
                                      M(o, "unlocked").isArray = false;
                                      M(o, "unlocked").elements.clear();
                                  }},
                      RecordFault{"intArrayOfBooleans",
                                  [](auto& o) { M(o, "unlockedLevel").type = game::nrbf::PrimitiveType::Int32; }}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// Bytes after the end of a whole record are not part of it: the record decodes, and the decoder
// says how many there were.
TEST(SaveFile, ARecordFollowedByOtherBytesDecodes) {
    const std::vector<std::vector<uint8_t>> tails = {
        {0},
        {0, 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 1, 0, 0, 0, 0, 0, 0, 0, 11},  // a second message
        std::vector<uint8_t>(70000, 0xEE),
    };
    // The reported count has to be 1, 18 and 70000 in turn. The last does not fit in 16 bits, so a
    // count kept in a narrower type would come out wrong.
    for (const auto& tail : tails) {
        test::StreamShape shape;
        shape.trailing = tail;
        PlayerData d;
        // An optional output of the decoder, left out by the tests that do not need it. It tells
        // what PlayerData cannot: the stored array lengths and the number of bytes after the
        // record.
        game::StoredShape stored;
        std::string error;
        ASSERT_TRUE(game::DecodePlayerData(test::WritePlayerStream(test::SampleRecord(), shape), d, error, &stored))
            << tail.size() << ": " << error;
        EXPECT_EQ(d, test::SampleRecord());
        EXPECT_EQ(stored.trailingBytes, tail.size());
    }
}

// Arrays of other lengths than the game writes: each entry that exists is read, entries past a
// short array's end keep the values the record had, and entries past 8 or 60 are dropped.
TEST(SaveFile, ShortAndLongArraysReadTheEntriesThatExist) {
    struct Case {
        const char* member;
        size_t length;
        // A pointer to member that picks the length belonging to `member`, so one loop can check
        // all four arrays. The two must name the same array.
        size_t game::StoredShape::*shapeField;
    };
    // The lengths lie just beside the fixed sizes, 7 and 9 around 8, 59 and 61 around 60, with
    // empty and far longer arrays as the extremes.
    const Case cases[] = {
        {"weaponLevel", 0, &game::StoredShape::weaponLevel},
        {"weaponLevel", 7, &game::StoredShape::weaponLevel},
        {"weaponLevel", 9, &game::StoredShape::weaponLevel},
        {"unlocked", 3, &game::StoredShape::unlocked},
        {"unlocked", 100, &game::StoredShape::unlocked},
        {"unlockedLevel", 0, &game::StoredShape::unlockedLevel},
        {"unlockedLevel", 59, &game::StoredShape::unlockedLevel},
        {"passedLevel", 61, &game::StoredShape::passedLevel},
        {"passedLevel", 4096, &game::StoredShape::passedLevel},
        {"passedLevel", 20000, &game::StoredShape::passedLevel},
    };
    // The base record differs from the stored one in every array entry.
    PlayerData base;
    // The sample's levels are within 0-3, so a 9 in the result can only have come from the base.
    // Decoding does not check ranges, so the 9 may stay.
    base.weaponLevel.fill(9);
    base.unlocked.fill(true);
    base.unlockedLevel.fill(true);
    base.passedLevel.fill(true);
    PlayerData stored = test::SampleRecord();
    // All false here against all true in the base: each flag of the result tells which of the two
    // records it came from.
    stored.unlocked.fill(false);
    stored.unlockedLevel.fill(false);
    stored.passedLevel.fill(false);
    for (const Case& c : cases) {
        game::nrbf::ClassObject o;
        std::string error;
        ASSERT_TRUE(game::nrbf::Decode(game::EncodePlayerData(stored), o, error));
        // Cuts the array or pads it with zeros. For weaponLevel, 7 drops the last entry, while 9
        // adds a zero that the decoder has to leave out.
        M(o, c.member).elements.resize(c.length, 0);
        PlayerData d = base;
        game::StoredShape shape;
        ASSERT_TRUE(game::DecodePlayerData(game::nrbf::Encode(o), d, error, &shape)) << c.member << c.length << error;
        EXPECT_EQ(shape.*c.shapeField, c.length);
        PlayerData expected = stored;
        // Builds the expected array: entries from c.length onwards come from the base. With
        // weaponLevel at 7 only index 7 is replaced and becomes 9; at 0 the whole array is the
        // base's; at 9 the loop does not run and the stored values stand.
        auto keep = [&](auto& e, const auto& b) {
            for (size_t i = c.length; i < e.size(); ++i) e[i] = b[i];
        };
        const std::string m = c.member;
        if (m == "weaponLevel") keep(expected.weaponLevel, base.weaponLevel);
        if (m == "unlocked") keep(expected.unlocked, base.unlocked);
        if (m == "unlockedLevel") keep(expected.unlockedLevel, base.unlockedLevel);
        if (m == "passedLevel") keep(expected.passedLevel, base.passedLevel);
        EXPECT_EQ(d, expected) << c.member << " " << c.length;
        // One array has an odd length in each case, so there is exactly one remark; a second would
        // mean that an array of the normal length was reported too.
        EXPECT_EQ(game::DescribeShape(shape).size(), 1u) << c.member << " " << c.length;
    }
}

// A decodable record's values out of range: what the game loads for each, every other value kept.
TEST(SaveFile, RepairsTakeTheNearestValueInRangeAndNameEachField) {
    constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    struct Case {
        const char* name;
        std::function<void(PlayerData&)> bend;
        // Each entry gives the field, the stored value, the loaded value, the reason and a flag.
        // The flag is true where the replacement is the new player's weapon instead of the nearest
        // value in range. The lists are compared in order.
        std::vector<game::LoadRepair> repairs;
    };
    const Case cases[] = {
        {"level -1", [](PlayerData& d) { d.weaponLevel[3] = -1; }, {{"weaponLevel[3]", -1, 0, "not 0-3", false}}},
        {"level 4", [](PlayerData& d) { d.weaponLevel[3] = 4; }, {{"weaponLevel[3]", 4, 3, "not 0-3", false}}},
        {"level min", [](PlayerData& d) { d.weaponLevel[0] = kMin; }, {{"weaponLevel[0]", kMin, 0, "not 0-3", false}}},
        {"level max", [](PlayerData& d) { d.weaponLevel[7] = kMax; }, {{"weaponLevel[7]", kMax, 3, "not 0-3", false}}},
        {"quality 3", [](PlayerData& d) { d.qualityLevel = 3; }, {{"qualityLevel", 3, 2, "not 0-2", false}}},
        {"quality min", [](PlayerData& d) { d.qualityLevel = kMin; }, {{"qualityLevel", kMin, 0, "not 0-2", false}}},
        {"cash min", [](PlayerData& d) { d.cash = kMin; }, {{"cash", kMin, 0, "cannot be negative", false}}},
        {"grenades -3",
         [](PlayerData& d) { d.grenadeCount = -3; },
         {{"grenadeCount", -3, 0, "cannot be negative", false}}},
        {"medkits min",
         [](PlayerData& d) { d.medkitCount = kMin; },
         {{"medkitCount", kMin, 0, "cannot be negative", false}}},
        {"weapon1 8", [](PlayerData& d) { d.weapon1 = 8; }, {{"weapon1", 8, 5, "not a weapon number 0-7", true}}},
        {"weapon2 max",
         [](PlayerData& d) { d.weapon2 = kMax; },
         {{"weapon2", kMax, 6, "not a weapon number 0-7", true}}},
        {"weapon2 -1", [](PlayerData& d) { d.weapon2 = -1; }, {{"weapon2", -1, 6, "not a weapon number 0-7", true}}},
        {"maxima in range stay", [](PlayerData& d) { d.cash = d.grenadeCount = d.medkitCount = kMax; }, {}},
        {"two at once",
         [](PlayerData& d) {
             // quality is bent first, yet weaponLevel[1] is expected first: the order of the
             // repairs is that of RepairPlayerData's own checks.
             d.qualityLevel = -5;
             d.weaponLevel[1] = 99;
         },
         {{"weaponLevel[1]", 99, 3, "not 0-3", false}, {"qualityLevel", -5, 0, "not 0-2", false}}},
    };
    for (const Case& c : cases) {
        PlayerData d = test::SampleRecord();
        c.bend(d);
        // Copied after the bend and before the repair, because RepairPlayerData changes its
        // argument in place and the stored values are needed again below.
        const PlayerData stored = d;
        // 5 and 6 are the new player's weapons for the two slots. A bad weapon number is not
        // clamped: weapon1 at 8 becomes 5, not 7, and weapon2 at -1 becomes 6, not 0.
        EXPECT_EQ(game::RepairPlayerData(d, 5, 6), c.repairs) << c.name;
        // Exactly the repaired fields changed.
        PlayerData expected = stored;
        // Applies the expected repairs to the stored record by field name. In "weaponLevel[3]" the
        // name takes 11 characters and the bracket is at index 11, so the digit is at index 12 and
        // '3' - '0' gives 3. One digit is enough for 8 weapons.
        for (const auto& r : c.repairs) {
            if (r.field == "cash") expected.cash = r.loaded;
            else if (r.field == "weapon1") expected.weapon1 = r.loaded;
            else if (r.field == "weapon2") expected.weapon2 = r.loaded;
            else if (r.field == "grenadeCount") expected.grenadeCount = r.loaded;
            else if (r.field == "medkitCount") expected.medkitCount = r.loaded;
            else if (r.field == "qualityLevel") expected.qualityLevel = r.loaded;
            else expected.weaponLevel[static_cast<size_t>(r.field[12] - '0')] = r.loaded;
        }
        EXPECT_EQ(d, expected) << c.name;
        std::string error;
        // Checking and repairing have to agree: the check passes exactly when there is nothing to
        // repair, and otherwise its message names each repaired field.
        EXPECT_EQ(game::CheckPlayerData(stored, error), c.repairs.empty()) << c.name;
        for (const auto& r : c.repairs) EXPECT_NE(error.find(r.field), std::string::npos) << c.name << ": " << error;
    }
    // A new player's weapon that is itself no weapon number falls back to weapon 0.
    PlayerData d = test::SampleRecord();
    d.weapon1 = 9;
    // 12, the new player's weapon given for slot 1, is out of range as well, so it cannot replace
    // the 9. at(0) throws if no repair was made, where [0] would read past the end.
    EXPECT_EQ(game::RepairPlayerData(d, 12, 0).at(0).loaded, 0);
    EXPECT_EQ(game::DescribeRepair({"weapon1", 9, 2, "not a weapon number 0-7", true}),
              "weapon1 is 9, not a weapon number 0-7: loaded as the new player's weapon of that slot (2)");
}

TEST(SaveFile, EveryTruncationIsRefused) {
    const auto bytes = test::ReadBytes(test::FixturePath("midgame.dat"));
    // Runs from the empty input to the file short of its last byte. The full length is left out
    // because it decodes.
    for (size_t n = 0; n < bytes.size(); ++n) {
        PlayerData d = test::SampleRecord();
        std::string error;
        EXPECT_FALSE(game::DecodePlayerData(std::span(bytes.data(), n), d, error)) << n;
        EXPECT_EQ(d, test::SampleRecord()) << n;
    }
}

// Flipping any one bit either breaks the stream (refused, record kept) or changes a value: then the
// decoder's reading is consistent, and writing what it read gives back exactly the flipped bytes.
TEST(SaveFile, EveryFlippedBitIsRefusedOrReadConsistently) {
    const auto bytes = test::ReadBytes(test::FixturePath("midgame.dat"));
    int refused = 0;
    for (size_t i = 0; i < bytes.size(); ++i)
        for (int bit = 0; bit < 8; ++bit) {
            auto damaged = bytes;
            damaged[i] ^= static_cast<uint8_t>(1 << bit);
            game::nrbf::ClassObject o;
            std::string error;
            // A refused stream must leave the object empty, so that a caller cannot pick up
            // members read before the fault.
            if (!game::nrbf::Decode(damaged, o, error)) {
                ++refused;
                EXPECT_TRUE(o.members.empty());
                continue;
            }
            // A stream that now ends earlier leaves the rest of the bytes after it, not read.
            const std::vector<uint8_t> stream(damaged.begin(), damaged.end() - static_cast<long>(o.trailingBytes));
            // For this to hold, the decoded object has to keep whatever may vary in an accepted
            // stream, ids and names as well as values. If a flip makes the stream end 5 bytes
            // early, those 5 are cut off before the comparison.
            EXPECT_EQ(game::nrbf::Encode(o), stream) << "byte " << i << " bit " << bit;
        }
    // Guards the loop itself: if no flip were refused, the checks in the refused branch would
    // never have run.
    EXPECT_GT(refused, 0);
}

TEST(SaveFile, GarbageIsRefused) {
    std::vector<uint8_t> garbage(600);
    // A fixed seed gives the same 600 bytes on each run, so a failure can be repeated. Unsigned
    // arithmetic wraps by definition, and the top byte is taken because the low bits of such a
    // generator repeat after short cycles.
    uint32_t x = 12345;
    for (auto& b : garbage) {
        x = x * 1664525u + 1013904223u;
        b = static_cast<uint8_t>(x >> 24);
    }
    PlayerData d;
    std::string error;
    EXPECT_FALSE(game::DecodePlayerData(garbage, d, error));
    garbage[0] = 0;  // a header, then garbage
    EXPECT_FALSE(game::DecodePlayerData(garbage, d, error));
    // The JSON form of a record is not a save file. The text is a named variable because the span
    // only points at its characters.
    const std::string text = "{\"cash\": 100}";
    EXPECT_FALSE(
        game::DecodePlayerData(std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()), d, error));
}

TEST(SaveFile, StringLengthsAreChecked) {
    auto bytes = test::WritePlayerStream(test::SampleRecord());
    // The library name's length prefix: 5 bytes claiming 2^31 - 1, then 6 bytes claiming more.
    const size_t at = test::kLibraryNameOffset;
    auto huge = bytes;
    // Takes out the old length prefix, which is a single byte as long as the default library name
    // is shorter than 128 bytes.
    huge.erase(huge.begin() + at);
    // Each byte carries 7 bits, lowest group first, and its high bit says that another follows.
    // Four full groups make 28 bits and 0x07 adds three more: 2147483647. With 0x0F as the last
    // byte the value needs 32 bits.
    const uint8_t maxLength[] = {0xFF, 0xFF, 0xFF, 0xFF, 0x07};
    huge.insert(huge.begin() + at, std::begin(maxLength), std::end(maxLength));
    game::nrbf::ClassObject o;
    std::string error;
    EXPECT_FALSE(game::nrbf::Decode(huge, o, error));
    huge[at + 4] = 0x0F;  // beyond 31 bits
    EXPECT_FALSE(game::nrbf::Decode(huge, o, error));
    EXPECT_NE(error.find("2^31"), std::string::npos) << error;
    auto badUtf8 = bytes;
    // at is the length prefix, so at + 1 is the first character of the name. The length stays
    // right and only the text is at fault.
    badUtf8[at + 1] = 0xC0;  // an overlong form
    EXPECT_FALSE(game::nrbf::Decode(badUtf8, o, error));
}

TEST(SaveFile, ValuesTheGameCannotUseAreFlagged) {
    struct Case {
        const char* name;
        std::function<void(PlayerData&)> bend;
    };
    const Case cases[] = {
        {"weaponLevel 4", [](PlayerData& d) { d.weaponLevel[5] = 4; }},
        {"weaponLevel -1", [](PlayerData& d) { d.weaponLevel[0] = -1; }},
        {"weapon1 8", [](PlayerData& d) { d.weapon1 = 8; }},
        {"weapon2 -1", [](PlayerData& d) { d.weapon2 = -1; }},
        {"quality 3", [](PlayerData& d) { d.qualityLevel = 3; }},
        {"negative grenades", [](PlayerData& d) { d.grenadeCount = -2; }},
        {"negative medkits", [](PlayerData& d) { d.medkitCount = -1; }},
    };
    std::string error;
    EXPECT_TRUE(game::CheckPlayerData(test::SampleRecord(), error)) << error;
    // The all-zero record is valid too: weapon 0, level 0 and quality 0 are the lower ends of
    // their ranges.
    EXPECT_TRUE(game::CheckPlayerData(PlayerData{}, error)) << error;
    for (const auto& c : cases) {
        PlayerData d = test::SampleRecord();
        c.bend(d);
        EXPECT_FALSE(game::CheckPlayerData(d, error)) << c.name;
    }
}

TEST(SaveFile, JsonFormRoundTripsAndIsStrict) {
    const PlayerData d = test::SampleRecord();
    const nlohmann::json json = game::PlayerDataToJson(d);
    PlayerData back;
    std::string error;
    ASSERT_TRUE(game::PlayerDataFromJson(json, back, error)) << error;
    EXPECT_EQ(back, d);

    struct Case {
        const char* name;
        std::function<void(nlohmann::json&)> bend;
        // Text the error has to contain, so that a refusal for some other reason does not pass.
        const char* says;
    };
    // 4294967296 is 2^32, whose low 32 bits are all zero: a conversion that merely cut it down
    // would quietly load cash as 0. The 59 entries of "short array" are refused here, although a
    // save file with a short array decodes.
    const Case cases[] = {
        {"missing", [](nlohmann::json& j) { j.erase("firstTime"); }, "firstTime"},
        {"unknown", [](nlohmann::json& j) { j["gems"] = 5; }, "gems"},
        {"string cash", [](nlohmann::json& j) { j["cash"] = "100"; }, "cash"},
        {"fractional cash", [](nlohmann::json& j) { j["cash"] = 1.5; }, "cash"},
        {"cash beyond 32 bits", [](nlohmann::json& j) { j["cash"] = 4294967296LL; }, "32 bits"},
        {"bool as number", [](nlohmann::json& j) { j["bloodEffects"] = 1; }, "bloodEffects"},
        {"short array", [](nlohmann::json& j) { j["unlockedLevel"].erase(0); }, "unlockedLevel"},
        {"wrong element", [](nlohmann::json& j) { j["weaponLevel"][7] = true; }, "weaponLevel[7]"},
        {"not an object", [](nlohmann::json& j) { j = nlohmann::json::array(); }, "object"},
    };
    for (const auto& c : cases) {
        nlohmann::json bent = json;
        c.bend(bent);
        PlayerData out = d;
        // Cleared so that the message of the case before cannot satisfy the search below.
        error.clear();
        EXPECT_FALSE(game::PlayerDataFromJson(bent, out, error)) << c.name;
        EXPECT_NE(error.find(c.says), std::string::npos) << c.name << ": " << error;
        EXPECT_EQ(out, d) << c.name;
    }
}

}  // namespace
