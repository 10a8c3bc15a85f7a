#pragma once
// Settings of the local ads SDK, from assets/config/ads.json:
//   {"fillRate": 0.9, "fillDelay": 0.6, "videoLength": 15}
// Ads are off unless the program switches them on: tests and benchmarks never see one. The game
// switches them on unless it is run with --no-ads or SHAMBLE_NO_ADS=1.
#include <cstdint>
#include <string>

#include "engine/data/json.h"

namespace engine {

struct AdsSettings {
    bool enabled = false;     // off: requests are never filled and nothing is shown
    double fillRate = 0.9;    // share of requests that get an ad, 0..1
    double fillDelay = 0.6;   // real seconds from a load to its answer, 0..60
    double videoLength = 15;  // real seconds a rewarded video plays before its close control, 1..120
    uint64_t seed = 0;        // of the fill draws

    // Reads the fields found in `json` (others keep their values); false with the reason.
    static bool FromJson(const Json& json, AdsSettings& out, std::string& error);
    // assets/config/ads.json; false with the reason (file and field) when it is missing or wrong.
    static bool Load(AdsSettings& out, std::string& error);
    // SHAMBLE_NO_ADS is set to something other than "" or "0".
    static bool OffByEnvironment();

    static constexpr const char* kFile = "config/ads.json";
};

// --validate reads the settings file.
void AddAdsContentChecks();

}  // namespace engine
