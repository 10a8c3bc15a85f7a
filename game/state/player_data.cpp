#include "game/state/player_data.h"

#include <limits>
#include <nlohmann/json.hpp>

#include "game/state/nrbf_codec.h"

namespace game {

const char* const kPlayerDataLibraryName = "Shamble, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";

namespace {
using nrbf::PrimitiveType;
constexpr const char* kClassName = "PlayerData";
constexpr size_t kMemberCount = 12;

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
    m.elements.assign(a.begin(), a.end());
    return m;
}

// Finds a member by name and checks its kind; the file's own order is not relied on.
const nrbf::Member* Find(const nrbf::ClassObject& o, const char* name, bool isArray, PrimitiveType t, std::string& error) {
    for (const auto& m : o.members) {
        if (m.name != name) continue;
        if (m.isArray != isArray || m.type != t) {
            error = std::string("member '") + name + "' has the wrong type";
            return nullptr;
        }
        return &m;
    }
    error = std::string("member '") + name + "' is missing";
    return nullptr;
}

bool TakeInt(const nrbf::ClassObject& o, const char* name, int32_t& v, std::string& error) {
    const nrbf::Member* m = Find(o, name, false, PrimitiveType::Int32, error);
    if (!m) return false;
    v = m->value;
    return true;
}

bool TakeBool(const nrbf::ClassObject& o, const char* name, bool& v, std::string& error) {
    const nrbf::Member* m = Find(o, name, false, PrimitiveType::Boolean, error);
    if (!m) return false;
    v = m->value != 0;
    return true;
}

template <class T, size_t N>
bool TakeArray(const nrbf::ClassObject& o, const char* name, std::array<T, N>& a, std::string& error) {
    constexpr PrimitiveType t = std::is_same_v<T, bool> ? PrimitiveType::Boolean : PrimitiveType::Int32;
    const nrbf::Member* m = Find(o, name, true, t, error);
    if (!m) return false;
    if (m->elements.size() != N) {
        error = std::string("member '") + name + "' has " + std::to_string(m->elements.size()) + " entries, not " +
                std::to_string(N);
        return false;
    }
    for (size_t i = 0; i < N; ++i) a[i] = static_cast<T>(m->elements[i]);
    return true;
}

// ---- JSON ----

bool JsonInt(const nlohmann::json& j, const std::string& where, int32_t& v, std::string& error) {
    if (!j.is_number_integer()) {
        error = where + " must be an integer";
        return false;
    }
    const bool fits = j.is_number_unsigned() ? j.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int32_t>::max())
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
    if (!j.is_boolean()) {
        error = where + " must be true or false";
        return false;
    }
    v = j.get<bool>();
    return true;
}

template <class T, size_t N>
bool JsonArray(const nlohmann::json& j, const std::string& where, std::array<T, N>& a, std::string& error) {
    if (!j.is_array() || j.size() != N) {
        error = where + " must be an array of " + std::to_string(N) + " entries";
        return false;
    }
    for (size_t i = 0; i < N; ++i) {
        const std::string at = where + "[" + std::to_string(i) + "]";
        if constexpr (std::is_same_v<T, bool>) {
            if (!JsonBool(j[i], at, a[i], error)) return false;
        } else {
            if (!JsonInt(j[i], at, a[i], error)) return false;
        }
    }
    return true;
}

}  // namespace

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

bool DecodePlayerData(std::span<const uint8_t> bytes, PlayerData& out, std::string& error) {
    nrbf::ClassObject o;
    if (!nrbf::Decode(bytes, o, error)) return false;
    if (o.className != kClassName) {
        error = "the file holds a '" + o.className + "', not a " + kClassName;
        return false;
    }
    if (o.members.size() != kMemberCount) {
        error = "the record has " + std::to_string(o.members.size()) + " members, not " + std::to_string(kMemberCount);
        return false;
    }
    PlayerData d;
    const bool ok = TakeInt(o, "cash", d.cash, error) && TakeArray(o, "weaponLevel", d.weaponLevel, error) &&
                    TakeArray(o, "unlocked", d.unlocked, error) && TakeInt(o, "weapon1", d.weapon1, error) &&
                    TakeInt(o, "weapon2", d.weapon2, error) && TakeInt(o, "grenadeCount", d.grenadeCount, error) &&
                    TakeInt(o, "medkitCount", d.medkitCount, error) &&
                    TakeBool(o, "bloodEffects", d.bloodEffects, error) &&
                    TakeInt(o, "qualityLevel", d.qualityLevel, error) &&
                    TakeArray(o, "unlockedLevel", d.unlockedLevel, error) &&
                    TakeBool(o, "firstTime", d.firstTime, error) && TakeArray(o, "passedLevel", d.passedLevel, error);
    if (!ok) return false;
    out = d;
    return true;
}

bool CheckPlayerData(const PlayerData& d, std::string& error) {
    for (int i = 0; i < kWeaponCount; ++i)
        if (d.weaponLevel[i] < 0 || d.weaponLevel[i] >= kWeaponLevels) {
            error = "weaponLevel[" + std::to_string(i) + "] is " + std::to_string(d.weaponLevel[i]) + ", not 0-3";
            return false;
        }
    if (d.weapon1 < 0 || d.weapon1 >= kWeaponCount) {
        error = "weapon1 is " + std::to_string(d.weapon1) + ", not a weapon number 0-7";
        return false;
    }
    if (d.weapon2 < 0 || d.weapon2 >= kWeaponCount) {
        error = "weapon2 is " + std::to_string(d.weapon2) + ", not a weapon number 0-7";
        return false;
    }
    if (d.qualityLevel < 0 || d.qualityLevel >= kQualityLevels) {
        error = "qualityLevel is " + std::to_string(d.qualityLevel) + ", not 0-2";
        return false;
    }
    if (d.grenadeCount < 0 || d.medkitCount < 0) {
        error = "grenadeCount and medkitCount cannot be negative";
        return false;
    }
    return true;
}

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
    static const char* const kKeys[] = {"cash",         "weaponLevel", "unlocked",     "weapon1",
                                        "weapon2",      "grenadeCount", "medkitCount", "bloodEffects",
                                        "qualityLevel", "unlockedLevel", "firstTime",  "passedLevel"};
    for (auto it = j.begin(); it != j.end(); ++it) {
        bool known = false;
        for (const char* k : kKeys) known = known || it.key() == k;
        if (!known) {
            error = "unknown member '" + it.key() + "'";
            return false;
        }
    }
    for (const char* k : kKeys)
        if (!j.contains(k)) {
            error = std::string("member '") + k + "' is missing";
            return false;
        }
    PlayerData d;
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

}  // namespace game
