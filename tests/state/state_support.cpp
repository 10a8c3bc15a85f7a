/*
 * Moves test data between files, text records and PlayerData, and encodes a PlayerData by hand as
 * a save stream. The encoder does not call the game's own writer, so the two can be compared or
 * the game's reader fed with deliberately bent streams. Text parsing is strict: a wrong length,
 * key or count throws, so a damaged fixture stops the test instead of leaving default values
 * behind. Stream bytes are built up in one vector by small helpers, and the order of the calls is
 * the layout of the format.
 */
#include "state/state_support.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace test {

// A file that cannot be opened throws, while an empty one gives an empty vector. The stream buffer
// iterators keep whitespace bytes, which formatted reading would skip.
std::vector<uint8_t> ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("cannot open " + file.string());
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Truncating first means a shorter stream leaves no tail of an earlier file behind.
void WriteBytes(const std::filesystem::path& file, const std::vector<uint8_t>& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::filesystem::path FixturePath(const std::string& name) {
    return std::filesystem::path(SHAMBLE_FIXTURES_DIR) / "save" / name;
}

namespace {
// Both spellings are needed: comma lists use True and False, while ParseMissions passes single
// digits.
bool ParseBool(const std::string& s) {
    if (s == "True" || s == "1") return true;
    if (s == "False" || s == "0") return false;
    throw std::runtime_error("not a boolean: " + s);
}

// An empty part between two separators is kept, but nothing is added after a final one: "1,2,"
// gives two parts and an empty string gives none.
std::vector<std::string> Split(const std::string& s, char sep) {
    std::vector<std::string> out;
    std::string part;
    std::istringstream in(s);
    while (std::getline(in, part, sep)) out.push_back(part);
    return out;
}

// One character per mission. The length must equal the array's, or the remaining missions would
// silently keep their defaults.
template <size_t N>
void ParseMissions(const std::string& digits, std::array<bool, N>& a) {
    if (digits.size() != N) throw std::runtime_error("expected " + std::to_string(N) + " digits: " + digits);
    for (size_t i = 0; i < N; ++i) a[i] = ParseBool(std::string(1, digits[i]));
}

template <class T, size_t N>
void ParseList(const std::string& list, std::array<T, N>& a) {
    const auto parts = Split(list, ',');
    if (parts.size() != N) throw std::runtime_error("expected " + std::to_string(N) + " entries: " + list);
    for (size_t i = 0; i < N; ++i) {
        // Booleans are written as words, which std::stoi cannot read.
        if constexpr (std::is_same_v<T, bool>) a[i] = ParseBool(parts[i]);
        else a[i] = std::stoi(parts[i]);
    }
}

// Lowest byte first: 258 becomes 02 01 00 00. The cast to unsigned makes the shift well defined
// for negatives, so -1 becomes four FF bytes.
void PutI32(std::vector<uint8_t>& b, int32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i)));
}

// The length goes first, seven bits per byte with the lowest group leading; the high bit says
// another byte follows. A length of 200 becomes C8 01. The loop body runs at least once, so an
// empty string still writes a single 0.
void PutString(std::vector<uint8_t>& b, const std::string& s) {
    uint32_t n = static_cast<uint32_t>(s.size());
    do {
        uint8_t c = n & 0x7F;
        n >>= 7;
        if (n) c |= 0x80;
        b.push_back(c);
    } while (n);
    b.insert(b.end(), s.begin(), s.end());
}
}  // namespace

game::PlayerData ParseFixtureRecord(const std::string& text) {
    game::PlayerData d;
    std::istringstream in(text);
    std::string item;
    int seen = 0;
    // Items are separated by whitespace, so a value must not contain any; lists use bare commas.
    while (in >> item) {
        const size_t eq = item.find('=');
        if (eq == std::string::npos) throw std::runtime_error("no '=' in " + item);
        const std::string key = item.substr(0, eq), v = item.substr(eq + 1);
        ++seen;
        if (key == "cash") d.cash = std::stoi(v);
        else if (key == "weaponLevel") ParseList(v, d.weaponLevel);
        else if (key == "unlocked") ParseList(v, d.unlocked);
        else if (key == "weapon1") d.weapon1 = std::stoi(v);
        else if (key == "weapon2") d.weapon2 = std::stoi(v);
        else if (key == "grenadeCount") d.grenadeCount = std::stoi(v);
        else if (key == "medkitCount") d.medkitCount = std::stoi(v);
        else if (key == "bloodEffects") d.bloodEffects = ParseBool(v);
        else if (key == "qualityLevel") d.qualityLevel = std::stoi(v);
        else if (key == "firstTime") d.firstTime = ParseBool(v);
        else if (key == "unlockedLevel") ParseMissions(v, d.unlockedLevel);
        else if (key == "passedLevel") ParseMissions(v, d.passedLevel);
        else throw std::runtime_error("unknown key " + key);
    }
    // Catches a record with a member left out, which would otherwise keep its default.
    if (seen != 12) throw std::runtime_error("expected 12 members, found " + std::to_string(seen));
    return d;
}

game::PlayerData SampleRecord() {
    game::PlayerData d;
    d.cash = 123456;
    d.weaponLevel = {1, 0, 2, 3, 0, 1, 2, 3};
    d.unlocked = {true, true, false, true, false, false, true, true};
    d.weapon1 = 3;
    d.weapon2 = 7;
    d.grenadeCount = 9;
    d.medkitCount = 4;
    d.bloodEffects = true;
    d.qualityLevel = 2;
    for (int i = 0; i < game::kMissionCount; ++i) {
        // The two arrays differ at index 14, unlocked but not passed, so swapping them is noticed.
        // Index 59 is the last mission and shows that the end of the array is carried.
        d.unlockedLevel[i] = i < 15 || i == 59;
        d.passedLevel[i] = i < 14 || i == 59;
    }
    d.unlockedLevel[7] = false;  // an odd gap, so a shifted array cannot pass for the right one
    d.firstTime = true;
    return d;
}

// Writes the header, library, class description, member values and end mark in that order. By
// default each array member is only a reference by id, and the array records follow the class.
std::vector<uint8_t> WritePlayerStream(const game::PlayerData& d, const StreamShape& s) {
    std::vector<uint8_t> b;
    // This byte, the four header integers, the 12 and the library id make up kLibraryNameOffset,
    // 22 bytes; a change here must be made there too.
    b.push_back(0);
    PutI32(b, s.rootId);
    PutI32(b, -1);
    PutI32(b, s.majorVersion);
    PutI32(b, s.minorVersion);
    b.push_back(12);
    PutI32(b, s.libraryId);
    PutString(b, s.libraryName);

    // The four arrays as records: type 15, id, length, element type, elements.
    auto arrayRecord = [&](int k) {
        std::vector<uint8_t> r;
        r.push_back(15);
        PutI32(r, s.arrayIds[k]);
        switch (k) {
            case 0:
                // Only the declared length can be bent. All the weapon levels are still written,
                // so the count and the contents can disagree.
                PutI32(r, s.weaponLevelDeclaredLength.value_or(game::kWeaponCount));
                r.push_back(8);
                for (int32_t v : d.weaponLevel) PutI32(r, v);
                break;
            case 1:
                PutI32(r, game::kWeaponCount);
                r.push_back(1);
                for (bool v : d.unlocked) r.push_back(v ? s.trueByte : 0);
                break;
            default: {
                const auto& a = k == 2 ? d.unlockedLevel : d.passedLevel;
                PutI32(r, game::kMissionCount);
                r.push_back(1);
                for (bool v : a) r.push_back(v ? s.trueByte : 0);
            }
        }
        return r;
    };
    auto arrays = [&] {
        // Changes the order of the records only; references go by id, so the members still name
        // the same arrays.
        for (int k : s.arrayOrder) {
            const auto r = arrayRecord(k);
            b.insert(b.end(), r.begin(), r.end());
        }
    };
    auto arrayMember = [&](int k) {
        if (s.inlineArrays) {
            const auto r = arrayRecord(k);
            b.insert(b.end(), r.begin(), r.end());
        } else {
            b.push_back(9);
            // With the default ids, member 0 refers to 3. Setting referencedIds[0] to 4 makes
            // weaponLevel point at the record of unlocked.
            PutI32(b, s.referencedIds[k] ? s.referencedIds[k] : s.arrayIds[k]);
        }
    };
    if (s.arraysBeforeClass) arrays();

    // These three tables run in parallel, one entry per member. The 7s stand at the four arrays,
    // and the last table then gives the element type, the same 8 or 1 that arrayRecord writes.
    static const char* const kNames[] = {"cash",         "weaponLevel",   "unlocked",    "weapon1",
                                         "weapon2",      "grenadeCount",  "medkitCount", "bloodEffects",
                                         "qualityLevel", "unlockedLevel", "firstTime",   "passedLevel"};
    static const uint8_t kBinaryTypes[] = {0, 7, 7, 0, 0, 0, 0, 0, 0, 7, 0, 7};
    static const uint8_t kPrimitiveTypes[] = {8, 8, 1, 8, 8, 8, 8, 1, 8, 1, 1, 1};
    b.push_back(5);
    PutI32(b, s.rootId);
    PutString(b, s.className);
    PutI32(b, s.memberCount.value_or(12));
    for (const char* n : kNames) PutString(b, n);
    b.insert(b.end(), std::begin(kBinaryTypes), std::end(kBinaryTypes));
    b.insert(b.end(), std::begin(kPrimitiveTypes), std::end(kPrimitiveTypes));
    PutI32(b, s.libraryId);
    // Values carry no names, so from here on the order must match kNames, with firstTime between
    // the two mission arrays.
    PutI32(b, d.cash);
    arrayMember(0);
    arrayMember(1);
    PutI32(b, d.weapon1);
    PutI32(b, d.weapon2);
    PutI32(b, d.grenadeCount);
    PutI32(b, d.medkitCount);
    b.push_back(d.bloodEffects ? s.trueByte : 0);
    PutI32(b, d.qualityLevel);
    arrayMember(2);
    b.push_back(d.firstTime ? s.trueByte : 0);
    arrayMember(3);
    // Inline arrays were already written in place of their references, and early ones before the
    // class, so neither is repeated here.
    if (!s.arraysBeforeClass && !s.inlineArrays) arrays();
    b.push_back(11);
    b.insert(b.end(), s.trailing.begin(), s.trailing.end());
    return b;
}

// Drops the prefix byte along with the name: a 60-character name takes out 61 bytes, starting at
// the offset. A stream too short to reach the prefix comes back unchanged; a longer one must
// contain the whole name it declares.
std::vector<uint8_t> WithoutLibraryName(const std::vector<uint8_t>& stream) {
    // Short names only: the length prefix is one byte.
    if (stream.size() <= kLibraryNameOffset) return stream;
    const size_t length = stream[kLibraryNameOffset];
    std::vector<uint8_t> out(stream.begin(), stream.begin() + kLibraryNameOffset);
    out.insert(out.end(), stream.begin() + static_cast<long>(kLibraryNameOffset + 1 + length), stream.end());
    return out;
}

}  // namespace test
