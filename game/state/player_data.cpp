/*
 * Converts a PlayerData between three forms: the struct, the binary record of the save file and
 * JSON. Both readers fill a scratch PlayerData and copy it to the caller's only after the last
 * member has been read, so a failed read leaves the caller's record as it was. Decoding checks
 * names, types and member count but not whether values are usable; RepairPlayerData does that
 * afterwards, and CheckPlayerData reports the same faults without changing the record. The member
 * list is written out by hand in the encoder, the decoder, both JSON functions and kMemberNames,
 * and these have to change together.
 */
#include "game/state/player_data.h"

#include <limits>
#include <nlohmann/json.hpp>

#include "game/state/nrbf_codec.h"

namespace game {

// Goes into the record beside the class name. The checks made here on a decoded object compare the
// class name only, not this string.
const char* const kPlayerDataLibraryName = "Shamble, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";

namespace {
using nrbf::PrimitiveType;
// Written by EncodePlayerData and demanded by DecodeRecordObject, so changing it makes existing
// save files unreadable.
constexpr const char* kClassName = "PlayerData";
// Sizes kMemberNames and is also the exact member count a decoded record must have. Raising it
// without adding a name would leave a null pointer at the end of the table.
constexpr size_t kMemberCount = 12;
// In the order of the file.
constexpr const char* kMemberNames[kMemberCount] = {"cash",         "weaponLevel",   "unlocked",    "weapon1",
                                                    "weapon2",      "grenadeCount",  "medkitCount", "bloodEffects",
                                                    "qualityLevel", "unlockedLevel", "firstTime",   "passedLevel"};

// Booleans come through here too: they convert to 0 or 1, and the type tag alone tells them from
// integers.
nrbf::Member Scalar(const char* name, PrimitiveType t, int32_t v) {
    nrbf::Member m;
    m.name = name;
    m.type = t;
    m.value = v;
    return m;
}

template <class T, size_t N>
nrbf::Member Array(const char* name, PrimitiveType t, const std::array<T, N>& a) {
    nrbf::Member m;
    m.name = name;
    m.isArray = true;
    m.type = t;
    // Copies element by element, so a bool array becomes a list of 0s and 1s under the Boolean
    // tag.
    m.elements.assign(a.begin(), a.end());
    return m;
}

// Finds a member by name and checks its kind; the file's own order is not relied on.
const nrbf::Member* Find(const nrbf::ClassObject& o, const char* name, bool isArray, PrimitiveType t,
                         std::string& error) {
    for (const auto& m : o.members) {
        if (m.name != name) continue;
        if (m.isArray != isArray || m.type != t) {
            error = std::string("member '") + name + "' has the wrong type";
            return nullptr;
        }
        // Points into the object's own member list, so it is good only while that object lives and
        // its members are not changed.
        return &m;
    }
    error = std::string("member '") + name + "' is missing";
    return nullptr;
}

// On failure the target keeps its value and the error says whether the member was missing or of
// another type. TakeBool and TakeArray behave the same way.
bool TakeInt(const nrbf::ClassObject& o, const char* name, int32_t& v, std::string& error) {
    const nrbf::Member* m = Find(o, name, false, PrimitiveType::Int32, error);
    if (!m) return false;
    v = m->value;
    return true;
}

bool TakeBool(const nrbf::ClassObject& o, const char* name, bool& v, std::string& error) {
    const nrbf::Member* m = Find(o, name, false, PrimitiveType::Boolean, error);
    if (!m) return false;
    // Any stored value other than 0 counts as true.
    v = m->value != 0;
    return true;
}

// Reads the entries that exist over `a`'s; `stored` gets the array's stored length.
template <class T, size_t N>
bool TakeArray(const nrbf::ClassObject& o, const char* name, std::array<T, N>& a, size_t& stored, std::string& error) {
    // The element type picks the tag to look for, so an integer array stored under a Boolean
    // member's name is refused rather than converted.
    constexpr PrimitiveType t = std::is_same_v<T, bool> ? PrimitiveType::Boolean : PrimitiveType::Int32;
    const nrbf::Member* m = Find(o, name, true, t, error);
    if (!m) return false;
    stored = m->elements.size();
    // Stops at the shorter of the two lengths. With N = 8 and 5 stored entries, 0-4 are
    // overwritten and 5-7 stay; with 10 stored, the last two are skipped, yet the stored length
    // still reports 10 for DescribeShape.
    for (size_t i = 0; i < N && i < stored; ++i) a[i] = static_cast<T>(m->elements[i]);
    return true;
}

// ---- JSON ----

bool JsonInt(const nlohmann::json& j, const std::string& where, int32_t& v, std::string& error) {
    // A number written with a fraction is refused even when it is whole: 3 passes, 3.0 does not.
    if (!j.is_number_integer()) {
        error = where + " must be an integer";
        return false;
    }
    // Unsigned values are compared as unsigned first. Read as a signed 64-bit number,
    // 18446744073709551615 would turn into -1 and pass the range test.
    const bool fits = j.is_number_unsigned()
                          ? j.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int32_t>::max())
                          : j.get<int64_t>() >= std::numeric_limits<int32_t>::min() &&
                                j.get<int64_t>() <= std::numeric_limits<int32_t>::max();
    if (!fits) {
        error = where + " does not fit in 32 bits";
        return false;
    }
    v = static_cast<int32_t>(j.get<int64_t>());
    return true;
}

bool JsonBool(const nlohmann::json& j, const std::string& where, bool& v, std::string& error) {
    // There is no conversion from numbers: 0 and 1 are refused here, although the binary record
    // stores booleans that way.
    if (!j.is_boolean()) {
        error = where + " must be true or false";
        return false;
    }
    v = j.get<bool>();
    return true;
}

template <class T, size_t N>
bool JsonArray(const nlohmann::json& j, const std::string& where, std::array<T, N>& a, std::string& error) {
    // The length must match exactly, unlike in TakeArray, where a short or long array is still
    // read.
    if (!j.is_array() || j.size() != N) {
        error = where + " must be an array of " + std::to_string(N) + " entries";
        return false;
    }
    for (size_t i = 0; i < N; ++i) {
        const std::string at = where + "[" + std::to_string(i) + "]";
        // Has to be chosen at compile time: a bool entry cannot bind to JsonInt's int32_t
        // reference, nor an integer entry to JsonBool's. Entries before a bad one have already
        // been written when this returns false, which is why the caller passes a scratch record.
        if constexpr (std::is_same_v<T, bool>) {
            if (!JsonBool(j[i], at, a[i], error)) return false;
        } else {
            if (!JsonInt(j[i], at, a[i], error)) return false;
        }
    }
    return true;
}

}  // namespace

// Values are written as they are, with no range check; a caller that needs usable values runs
// CheckPlayerData or RepairPlayerData first.
std::vector<uint8_t> EncodePlayerData(const PlayerData& d) {
    nrbf::ClassObject o;
    o.className = kClassName;
    o.libraryName = kPlayerDataLibraryName;
    o.members = {
        Scalar("cash", PrimitiveType::Int32, d.cash),
        Array("weaponLevel", PrimitiveType::Int32, d.weaponLevel),
        Array("unlocked", PrimitiveType::Boolean, d.unlocked),
        Scalar("weapon1", PrimitiveType::Int32, d.weapon1),
        Scalar("weapon2", PrimitiveType::Int32, d.weapon2),
        Scalar("grenadeCount", PrimitiveType::Int32, d.grenadeCount),
        Scalar("medkitCount", PrimitiveType::Int32, d.medkitCount),
        Scalar("bloodEffects", PrimitiveType::Boolean, d.bloodEffects),
        Scalar("qualityLevel", PrimitiveType::Int32, d.qualityLevel),
        Array("unlockedLevel", PrimitiveType::Boolean, d.unlockedLevel),
        Scalar("firstTime", PrimitiveType::Boolean, d.firstTime),
        Array("passedLevel", PrimitiveType::Boolean, d.passedLevel),
    };
    return nrbf::Encode(o);
}

namespace {
// The decoded object, checked to be a PlayerData by class and members.
bool DecodeRecordObject(std::span<const uint8_t> bytes, nrbf::ClassObject& o, std::string& error) {
    // An array of any length is read as far as it goes; what it may allocate is bounded by the
    // bytes there are, and the game reads at most 64 KiB of a file.
    nrbf::DecodeLimits limits;
    limits.maxArrayLength = 64 * 1024;
    if (!nrbf::Decode(bytes, o, error, limits)) return false;
    if (o.className != kClassName) {
        error = "the file holds a '" + o.className + "', not a " + kClassName;
        return false;
    }
    // Together with the lookups in DecodePlayerData this rules out unknown and repeated members:
    // if there are exactly twelve and twelve different names are each found, no room is left for
    // another.
    if (o.members.size() != kMemberCount) {
        error = "the record has " + std::to_string(o.members.size()) + " members, not " + std::to_string(kMemberCount);
        return false;
    }
    return true;
}

std::string Indexed(const char* name, size_t i) { return std::string(name) + "[" + std::to_string(i) + "]"; }

// Nearest value in [lo, hi]; a repair when it differs.
void Clamp(std::vector<LoadRepair>& out, std::string field, int32_t& v, int32_t lo, int32_t hi, const char* rule) {
    const int32_t near = v < lo ? lo : v > hi ? hi : v;
    if (near == v) return;
    // Recorded before the value is overwritten, because the repair needs the stored number as well
    // as the new one.
    out.push_back({std::move(field), v, near, rule, false});
    v = near;
}

// Replaces rather than clamps: a stored 9 with fallback 2 becomes 2, not 7. A fallback that is
// itself out of range, such as 12, gives way to 0, so the result can always index a table of
// kWeaponCount entries.
void Weapon(std::vector<LoadRepair>& out, const char* field, int32_t& v, int32_t fallback) {
    if (v >= 0 && v < kWeaponCount) return;
    if (fallback < 0 || fallback >= kWeaponCount) fallback = 0;
    out.push_back({field, v, fallback, "not a weapon number 0-7", true});
    v = fallback;
}
}  // namespace

bool DecodePlayerData(std::span<const uint8_t> bytes, PlayerData& out, std::string& error, StoredShape* shape) {
    nrbf::ClassObject o;
    if (!DecodeRecordObject(bytes, o, error)) return false;
    // Starts from the caller's record, not an empty one, so that entries missing from a short
    // array keep the caller's values.
    PlayerData d = out;
    StoredShape s;
    s.trailingBytes = o.trailingBytes;
    // The chain stops at the first failure, so the error names the first bad member in this order.
    const bool ok = TakeInt(o, "cash", d.cash, error) &&
                    TakeArray(o, "weaponLevel", d.weaponLevel, s.weaponLevel, error) &&
                    TakeArray(o, "unlocked", d.unlocked, s.unlocked, error) &&
                    TakeInt(o, "weapon1", d.weapon1, error) && TakeInt(o, "weapon2", d.weapon2, error) &&
                    TakeInt(o, "grenadeCount", d.grenadeCount, error) &&
                    TakeInt(o, "medkitCount", d.medkitCount, error) &&
                    TakeBool(o, "bloodEffects", d.bloodEffects, error) &&
                    TakeInt(o, "qualityLevel", d.qualityLevel, error) &&
                    TakeArray(o, "unlockedLevel", d.unlockedLevel, s.unlockedLevel, error) &&
                    TakeBool(o, "firstTime", d.firstTime, error) &&
                    TakeArray(o, "passedLevel", d.passedLevel, s.passedLevel, error);
    if (!ok) return false;
    out = d;
    if (shape) *shape = s;
    return true;
}

std::vector<std::string> DescribeShape(const StoredShape& s) {
    std::vector<std::string> lines;
    // Arrays of the expected length add no line. For 5 stored of 8 the line ends "entries 5-7 keep
    // their current values"; for 10 stored it ends "entries from 8 on are not read".
    auto array = [&](const char* name, size_t stored, size_t length) {
        if (stored < length)
            lines.push_back(std::string(name) + " has " + std::to_string(stored) + " entries, not " +
                            std::to_string(length) + ": entries " + std::to_string(stored) + "-" +
                            std::to_string(length - 1) + " keep their current values");
        else if (stored > length)
            lines.push_back(std::string(name) + " has " + std::to_string(stored) + " entries, not " +
                            std::to_string(length) + ": entries from " + std::to_string(length) + " on are not read");
    };
    array("weaponLevel", s.weaponLevel, kWeaponCount);
    array("unlocked", s.unlocked, kWeaponCount);
    array("unlockedLevel", s.unlockedLevel, kMissionCount);
    array("passedLevel", s.passedLevel, kMissionCount);
    if (s.trailingBytes > 0)
        lines.push_back(std::to_string(s.trailingBytes) + (s.trailingBytes == 1 ? " byte" : " bytes") +
                        " after the end of the record: not read");
    return lines;
}

std::vector<LoadRepair> RepairPlayerData(PlayerData& d, int32_t weapon1Default, int32_t weapon2Default) {
    std::vector<LoadRepair> out;
    // The upper bound is the type's own maximum, so only negative amounts can change; the grenade
    // and medkit counts work the same way.
    Clamp(out, "cash", d.cash, 0, std::numeric_limits<int32_t>::max(), "cannot be negative");
    for (size_t i = 0; i < d.weaponLevel.size(); ++i)
        Clamp(out, Indexed("weaponLevel", i), d.weaponLevel[i], 0, kWeaponLevels - 1, "not 0-3");
    // Each slot has its own default, and the two are repaired independently. Boolean members are
    // not looked at, so a weapon that is in range but not unlocked stays.
    Weapon(out, "weapon1", d.weapon1, weapon1Default);
    Weapon(out, "weapon2", d.weapon2, weapon2Default);
    Clamp(out, "grenadeCount", d.grenadeCount, 0, std::numeric_limits<int32_t>::max(), "cannot be negative");
    Clamp(out, "medkitCount", d.medkitCount, 0, std::numeric_limits<int32_t>::max(), "cannot be negative");
    Clamp(out, "qualityLevel", d.qualityLevel, 0, kQualityLevels - 1, "not 0-2");
    return out;
}

std::string DescribeRepair(const LoadRepair& r, bool showValue) {
    std::string s = r.field + " is " + std::to_string(r.stored) + ", " + r.rule + ": ";
    // A clamped value is shown whatever showValue says, since it follows from the rule alone and
    // not from the new player's record.
    if (!r.newPlayerValue) return s + "loaded as " + std::to_string(r.loaded);
    s += "loaded as the new player's weapon of that slot";
    if (showValue) s += " (" + std::to_string(r.loaded) + ")";
    return s;
}

bool CheckPlayerData(const PlayerData& d, std::string& error) {
    // The repairs run on a copy and only their list is used. The zero defaults affect just the
    // replacement values, which the message leaves out.
    PlayerData copy = d;
    const std::vector<LoadRepair> repairs = RepairPlayerData(copy, 0, 0);
    if (repairs.empty()) return true;
    // Must be emptied first, since the loop puts "; " before an item only when the text already
    // holds one. The result reads like "cash is -5, cannot be negative; weapon1 is 9, not a weapon
    // number 0-7".
    error.clear();
    for (const LoadRepair& r : repairs)
        error += (error.empty() ? "" : "; ") + r.field + " is " + std::to_string(r.stored) + ", " + r.rule;
    return false;
}

// The ordered JSON type keeps keys in the order they are assigned, so these lines fix the order of
// the output; the plain type would sort them by name.
nlohmann::ordered_json PlayerDataToJson(const PlayerData& d) {
    nlohmann::ordered_json j;
    j["cash"] = d.cash;
    j["weaponLevel"] = d.weaponLevel;
    j["unlocked"] = d.unlocked;
    j["weapon1"] = d.weapon1;
    j["weapon2"] = d.weapon2;
    j["grenadeCount"] = d.grenadeCount;
    j["medkitCount"] = d.medkitCount;
    j["bloodEffects"] = d.bloodEffects;
    j["qualityLevel"] = d.qualityLevel;
    j["unlockedLevel"] = d.unlockedLevel;
    j["firstTime"] = d.firstTime;
    j["passedLevel"] = d.passedLevel;
    return j;
}

bool PlayerDataFromJson(const nlohmann::json& j, PlayerData& out, std::string& error) {
    if (!j.is_object()) {
        error = "the record must be a JSON object";
        return false;
    }
    // Unknown keys are looked for before missing ones, so a misspelt member is reported under the
    // name the user typed.
    for (auto it = j.begin(); it != j.end(); ++it) {
        bool known = false;
        for (const char* k : kMemberNames) known = known || it.key() == k;
        if (!known) {
            error = "unknown member '" + it.key() + "'";
            return false;
        }
    }
    // Must come before the reads below: indexing a const JSON object with a key it lacks is
    // undefined behaviour in nlohmann.
    for (const char* k : kMemberNames)
        if (!j.contains(k)) {
            error = std::string("member '") + k + "' is missing";
            return false;
        }
    // A fresh record is enough here, because every member is required at full length and nothing
    // of the caller's old values could remain.
    PlayerData d;
    // Checks types, lengths and 32-bit range only. A weaponLevel entry of 9 is accepted here and
    // is left for CheckPlayerData to report.
    const bool ok = JsonInt(j["cash"], "cash", d.cash, error) &&
                    JsonArray(j["weaponLevel"], "weaponLevel", d.weaponLevel, error) &&
                    JsonArray(j["unlocked"], "unlocked", d.unlocked, error) &&
                    JsonInt(j["weapon1"], "weapon1", d.weapon1, error) &&
                    JsonInt(j["weapon2"], "weapon2", d.weapon2, error) &&
                    JsonInt(j["grenadeCount"], "grenadeCount", d.grenadeCount, error) &&
                    JsonInt(j["medkitCount"], "medkitCount", d.medkitCount, error) &&
                    JsonBool(j["bloodEffects"], "bloodEffects", d.bloodEffects, error) &&
                    JsonInt(j["qualityLevel"], "qualityLevel", d.qualityLevel, error) &&
                    JsonArray(j["unlockedLevel"], "unlockedLevel", d.unlockedLevel, error) &&
                    JsonBool(j["firstTime"], "firstTime", d.firstTime, error) &&
                    JsonArray(j["passedLevel"], "passedLevel", d.passedLevel, error);
    if (!ok) return false;
    out = d;
    return true;
}

bool StoredPlayerDataToJson(std::span<const uint8_t> bytes, nlohmann::ordered_json& out, std::string& error) {
    PlayerData checked;
    nrbf::ClassObject o;
    // Decodes twice: the first pass proves that all twelve members exist with the right types, the
    // second gives the raw object, whose arrays still have their stored lengths. The checked
    // record itself is dropped.
    if (!DecodePlayerData(bytes, checked, error) || !DecodeRecordObject(bytes, o, error)) return false;
    nlohmann::ordered_json j;
    for (const char* name : kMemberNames) {
        const nrbf::Member* m = nullptr;
        for (const auto& candidate : o.members)
            if (candidate.name == name) m = &candidate;
        // The pointer cannot be null here: the first pass found each of these names, and the
        // second decoded the same bytes.
        const bool isBool = m->type == PrimitiveType::Boolean;
        if (!m->isArray) {
            // Both branches are wrapped in the JSON type on purpose: a bare bool and an int32_t
            // would meet as an integer, and true would come out as 1.
            j[name] = isBool ? nlohmann::ordered_json(m->value != 0) : nlohmann::ordered_json(m->value);
            continue;
        }
        nlohmann::ordered_json a = nlohmann::ordered_json::array();
        for (int32_t e : m->elements) a.push_back(isBool ? nlohmann::ordered_json(e != 0) : nlohmann::ordered_json(e));
        j[name] = std::move(a);
    }
    out = std::move(j);
    return true;
}

}  // namespace game
