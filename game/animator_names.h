#pragma once
// The code's names for the values of an animator controller's integer parameter and for its
// layers, held against the controller file itself: a state the code sets by number must be the
// state the file enters on that number, and a layer weight set by index must reach the layer of
// that name. Checked by `shamble --validate` for the player and the zombies.
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class AnimatorController;
}

namespace game {

struct AnimatorName {
    std::string_view name;  // the state's (or layer's) name in the controller file
    int value;              // the parameter's value that enters it (the layer's index)
};

// Reports each entry of `states` whose state in layer `layer` of `controller` is missing, or is
// not entered (from any state) on `parameter` equals its value, or is entered on that value
// besides; `file` starts each message.
void CheckAnimatorStates(const engine::AnimatorController& controller, const std::string& file,
                         std::string_view parameter, int layer, std::span<const AnimatorName> states,
                         std::vector<std::string>& errors);

// Reports each entry of `layers` whose layer in `controller` is not at its index.
void CheckAnimatorLayers(const engine::AnimatorController& controller, const std::string& file,
                         std::span<const AnimatorName> layers, std::vector<std::string>& errors);

// Loads the controller `name` and checks both tables (`layers` may be empty); a controller that
// does not load is reported too, one that is not in the content folder at all is left alone.
void CheckAnimatorNames(const std::string& name, std::string_view parameter, std::span<const AnimatorName> states,
                        std::span<const AnimatorName> layers, std::vector<std::string>& errors);

}  // namespace game
