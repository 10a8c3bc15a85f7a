#pragma once
// The sun: one directional light shining along its object's forward (+z). Ambient light comes from
// the scene's render settings. From medium quality up the first such light casts shadows.
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/data/schema.h"

namespace engine {

enum class LightShadows { None, Hard, Soft };

template <>
struct EnumNames<LightShadows> {
    static constexpr std::pair<std::string_view, LightShadows> values[] = {
        {"None", LightShadows::None}, {"Hard", LightShadows::Hard}, {"Soft", LightShadows::Soft}};
};

class Light : public Component {
public:
    Color color{1.f, 0.95f, 0.85f, 1};
    float intensity = 1;  // multiplier, 0..8
    LightShadows shadows = LightShadows::Soft;
    float shadowStrength = 0.8f;  // 0 no darkening .. 1 full shadow

    static void Describe(Schema<Light>& s);

    // The light the renderer uses: the first enabled one on an active object, or null.
    static Light* main();

    void OnEnable() override;
    void OnDisable() override;
    ~Light() override;

    int listSlot_ = -1;  // render system bookkeeping
};

}  // namespace engine
