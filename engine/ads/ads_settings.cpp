/*
 * Turns the ads configuration into an AdsSettings and refuses whatever it does not know or finds
 * out of range. Load fetches the JSON, FromJson checks it field by field through ReadNumber, and
 * Load puts the file name in front of the reason. The content check goes through the same Load and
 * keeps only the error.
 */
#include "engine/ads/ads_settings.h"

#include <cstdlib>
#include <nlohmann/json.hpp>

#include "engine/data/asset_folders.h"
#include "engine/data/validate.h"

namespace engine {
namespace {

// An absent key is a success that leaves `out` as it was, so the caller's value stands.
bool ReadNumber(const Json& json, const char* key, double lo, double hi, double& out, std::string& error) {
    const Json* v = json::Find(json, key);
    if (!v) return true;
    if (!v->is_number()) {
        error = std::string("/") + key + ": needs a number, not " + json::TypeName(*v);
        return false;
    }
    const double d = v->get<double>();
    // Written as a negated test so that NaN, which fails both comparisons, is refused as well.
    if (!(d >= lo && d <= hi)) {
        error = std::string("/") + key + ": " + json::Dump(*v) + " is outside " + json::Dump(Json(lo)) + ".." +
                json::Dump(Json(hi));
        return false;
    }
    out = d;
    return true;
}

}  // namespace

bool AdsSettings::FromJson(const Json& json, AdsSettings& out, std::string& error) {
    if (!json::IsObject(json)) {
        error = "needs an object, not " + json::TypeName(json);
        return false;
    }
    // An unknown key is an error, so a misspelt setting cannot silently leave its default in
    // force. This also keeps `enabled` and `seed` out of the file's reach.
    for (const std::string& key : json::Keys(json))
        if (key != "fillRate" && key != "fillDelay" && key != "videoLength") {
            error = "/" + key + ": unknown setting (fillRate, fillDelay, videoLength)";
            return false;
        }
    // Works on a copy: with a good fillRate but a fillDelay of 99, the call fails and `out` keeps
    // both old values.
    AdsSettings s = out;
    if (!ReadNumber(json, "fillRate", 0, 1, s.fillRate, error)) return false;
    if (!ReadNumber(json, "fillDelay", 0, 60, s.fillDelay, error)) return false;
    if (!ReadNumber(json, "videoLength", 1, 120, s.videoLength, error)) return false;
    out = s;
    return true;
}

bool AdsSettings::Load(AdsSettings& out, std::string& error) {
    Json json;
    std::string why;
    if (!AssetFolders::ReadJson(kFile, json, why) || !FromJson(json, out, why)) {
        error = std::string("ads: ") + kFile + ": " + why;
        return false;
    }
    return true;
}

// Only the exact text "0" counts as not set; "false" or "00" still turns ads off.
bool AdsSettings::OffByEnvironment() {
    const char* v = std::getenv("SHAMBLE_NO_ADS");
    return v && *v && std::string(v) != "0";
}

void AddAdsContentChecks() {
    AddContentCheck("ads", [](std::vector<std::string>& errors) {
        // A content folder without ads (a test's) has nothing to check; the game itself insists
        // on the file when it shows ads.
        if (!AssetFolders::Exists(AdsSettings::kFile)) return;
        AdsSettings s;
        std::string error;
        if (!AdsSettings::Load(s, error)) errors.push_back(error);
    });
}

}  // namespace engine
