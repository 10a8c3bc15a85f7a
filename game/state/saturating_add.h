#pragma once
// Cash, grenade and medkit counts are 32-bit in the save file. A credit that would carry one past
// the largest value stops there instead of wrapping to a negative amount: every addition to
// SaveData's or PlayerStats' cash, grenadeCount or medkitCount goes through SaturatingAdd.
//
//     save->cash = SaturatingAdd(save->cash, reward);
//     stats->cash = SaturatingAdd(stats->cash, reward);
#include <cstdint>
#include <limits>

namespace game {

// value + amount, held within the 32-bit range (a negative amount stops at the smallest value).
constexpr int SaturatingAdd(int value, int amount) {
    const int64_t sum = static_cast<int64_t>(value) + amount;
    if (sum > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (sum < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int>(sum);
}

}  // namespace game
