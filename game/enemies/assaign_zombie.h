#pragma once
// AssaignZombie: on the zombie figure of the main menu scene; hands it to the persistent menu
// controller, which shows it with the main menu page and hides it on the upgrades page. Each load
// of the main menu brings a new figure, and its AssaignZombie hands that one over.
#include "engine/core/component.h"
#include "engine/data/schema.h"

namespace game {

class AssaignZombie : public engine::Component {
public:
    static void Describe(engine::Schema<AssaignZombie>& s);
    void Start() override;
};

}  // namespace game
