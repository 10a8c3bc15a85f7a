#pragma once
// EnemyDrop: on a zombie's root; once the zombie is dead it may leave an ammunition box and a cash
// pickup where it fell, each by its own chance, rolled once.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/data/object_builder.h"
#include "engine/data/schema.h"

namespace game {

class Die;

class EnemyDrop : public engine::Component {
public:
    engine::TemplateRef ammoDrop;  // the ammunition pickup
    engine::TemplateRef cashDrop;  // the cash pickup
    // Chances out of 100: a roll of 0..99 drops when at or below the chance, so 0 still drops one
    // time in 100, 99 and more always, a negative chance never.
    int cashDropChance = 0;
    int ammoDropChance = 0;
    bool dropped = false;  // the drop has been rolled

    static void Describe(engine::Schema<EnemyDrop>& s);
    void Start() override;
    void Update() override;
    void DropItem();

private:
    engine::Ref<Die> die;
};

}  // namespace game
