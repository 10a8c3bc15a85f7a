#pragma once
// The real player for shots: the PlayerTest scene with particles simulating as in the game, the
// player hanging still 50 m up facing +z (above the yard's walls, so pellets that stray a few degrees
// meet nothing but the targets), zombies of one body part and tagged slabs set up in front of it,
// and shots fired through the fire button and the fire clips' own events.
#include <string>

#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/render_system.h"
#include "game/enemies/base.h"
#include "game/enemies/enemy.h"
#include "player/player_fixture.h"

namespace playertest {

using engine::Vector3;

inline constexpr int kPistol = 0;   // single shot
inline constexpr int kShotgun = 2;  // five pellets a cartridge
inline constexpr const char* kHitMarker = "Player/HUD/Crosshair/HitMarker";
inline constexpr const char* kHeadHitMarker = "Player/HUD/Crosshair/HeadHitMarker";
inline const Vector3 kPlayerAt{0, 50, 0};

struct Zombie {
    GameObject* root = nullptr;
    GameObject* part = nullptr;
    game::Enemy* enemy = nullptr;
};

class Shots : public PlayerWorld {
protected:
    // Effects play out as in the game, where particles simulate on every back end.
    Shots() { world.engine().AddSystem(std::make_unique<engine::RenderSystem>(world.engine())); }

    // Before the first frame: the weapon in slot 1 and its values at every level.
    void Arm(int number, int damage, int headshot, int range) {
        upgrades().weapon1 = number;
        auto& w = upgrades().weapon[number];
        w.damage = {damage, damage, damage, damage};
        w.headshotDamage = {headshot, headshot, headshot, headshot};
        w.range = {range, range, range, range};
    }
    // The player hangs still high up, facing +z; two frames let the level start.
    void Begin(bool bloodEffects = true) {
        save().bloodEffects = bloodEffects;
        player()->GetComponent<engine::Rigidbody>()->isKinematic = true;
        player()->transform().SetPosition(kPlayerAt);
        world.Step(2);
        ASSERT_EQ(player()->transform().position(), kPlayerAt);
    }

    // A zombie whose one body part (tagged `tag`, layer 12) has its position `distance` m ahead of
    // the player; its collider, `size` across, sits `colliderAhead` m ahead of that position. The
    // living-body capsule (layer 11) stands in the shot's way: shots must pass it.
    Zombie AddZombie(const std::string& tag, float distance, Vector3 size = {1, 3, 0.2f}, float colliderAhead = 0,
                     float x = 0) {
        Zombie z;
        z.root = engine::CreateObject("Zombie");
        z.root->tag = "Enemy";
        z.root->layer = 11;
        z.root->transform().SetPosition(kPlayerAt + Vector3(0, 0, distance - 1));
        auto* body = z.root->AddComponent<engine::CapsuleCollider>();
        body->radius = 0.4f;
        body->height = 4;
        z.enemy = z.root->AddComponent<game::Enemy>();
        // Only its health and hit reaction take part here: no chase, no senses.
        z.enemy->SetEnabled(false);
        z.part = engine::CreateObject("Part", &z.root->transform());
        z.part->tag = tag;
        z.part->layer = 12;
        z.part->transform().SetPosition(kPlayerAt + Vector3(x, 0, distance));
        auto* box = z.part->AddComponent<engine::BoxCollider>();
        box->size = size;
        box->center = {0, 0, -colliderAhead};
        auto* rb = z.part->AddComponent<engine::Rigidbody>();
        rb->useGravity = false;
        rb->mass = 2;
        z.part->AddComponent<game::Base>()->baseParent = z.root;
        return z;
    }
    // A level surface: a slab facing the player `distance` m ahead, turned `yaw` degrees.
    GameObject* AddSurface(const std::string& tag, float distance, float yaw = 0) {
        GameObject* s = engine::CreateObject("Surface");
        if (!tag.empty()) s->tag = tag;
        s->transform().SetPosition(kPlayerAt + Vector3(0, 0.7f, distance));
        s->transform().SetEulerAngles({0, yaw, 0});
        s->AddComponent<engine::BoxCollider>()->size = {6, 6, 0.5f};
        return s;
    }

    // Holds fire until the clip loses a round (the shot's frame), then lets go.
    void FireOnce(int number) {
        const int before = weapon(number).curClipAmmo;
        Press(kFire);
        for (int i = 0; i < 120 && weapon(number).curClipAmmo == before; ++i) world.Step();
        Release(kFire);
        ASSERT_EQ(weapon(number).curClipAmmo, before - 1) << "one cartridge per shot or volley";
        ASSERT_EQ(wc().curClipAmmo, before - 1);
    }
    bool marker() { return Find(kHitMarker)->activeSelf(); }
    bool headMarker() { return Find(kHeadHitMarker)->activeSelf(); }
    GameObject* Spawned(const char* name) { return world.engine().Find(name); }
};

}  // namespace playertest
