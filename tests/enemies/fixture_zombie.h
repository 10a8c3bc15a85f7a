#pragma once
// A small zombie of the game's template shape, written as template JSON: root tagged "Enemy" on
// layer 11 with Enemy, EnemyLevel, Die, NavMeshAgent, Animator (the game's "zombie" controller),
// the voice, the living-body capsule and a kinematic body; the eleven rig bones under "Hips", each
// with a collider, a body, a Base and a joint to its parent, tagged "EnemyPart" ("EnemyHead");
// the hit volumes Weapon1 and Weapon2 on the lower arms, the Detection and Hearing spheres, a
// blood source, a minimap mark, a body mesh outside the bones (the one whose visibility counts)
// and a belly mesh that bursts. Header-only so that the
// benchmarks can write the same zombie.
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace zombiefix {

struct ZombieDesc {
    std::string kind = "walker";  // voice names
    std::string overrideSet;      // "" or e.g. "zombie_leaper"
    float normalSpeed = 2.5f;
    float agentRadius = 0.35f;
    float stopDistance = 1.2f;
    float attackDistance = 1.6f;
    float facingAngle = 70;
    int combo = 0;
    bool hasCharge = false;
    float chargeSpeed = 6;
    bool hasJumpAttack = false;
    bool canJumpAttack = false;
    float jumpAttackTimeLimit = 3;
    bool toughForBullets = false;
    bool hasRootMotion = false;
    int areaAttackPower = 30;
    std::vector<int> health{100, 200, 300};
    int weaponDamage = 10;
    float threshold = 1;
    float detectionRadius = 12;
    float hearingRadius = 25;
    bool useExplode = false;
    int powerfulDamage = 80;
    int weakDamage = 30;
    float powerfulDamageRange = 2;
    float weakDamageRange = 5;
    float explodeTimer = 3;
};

inline std::string Vec(float x, float y, float z) {
    std::ostringstream s;
    s << "[" << x << ", " << y << ", " << z << "]";
    return s.str();
}

inline std::string ZombieTemplate(const ZombieDesc& d) {
    struct Bone {
        const char* path;    // from the root
        const char* parent;  // body the joint holds on to, "" for the hips
        float x, y, z;       // local position
        int shape;           // 0 box, 1 sphere, 2 capsule
        float cy;            // collider centre (y, bone frame)
        float a, b, c;       // box size, or radius / height
        float mass;
        float axis;  // twist axis y: -1 down a limb, 1 up the body
    };
    static const Bone kBones[] = {
        {"Hips", "", 0, 1.0f, 0, 0, 0, 0.32f, 0.2f, 0.2f, 10, 1},
        {"Hips/Spine", "Hips", 0, 0.1f, 0, 0, 0.26f, 0.36f, 0.5f, 0.22f, 12, 1},
        {"Hips/Spine/Head", "Hips/Spine", 0, 0.62f, 0, 1, 0.12f, 0.12f, 0, 0, 4, 1},
        {"Hips/Spine/LeftUpperArm", "Hips/Spine", -0.26f, 0.52f, 0, 2, -0.16f, 0.06f, 0.32f, 0, 2.5f, -1},
        {"Hips/Spine/LeftUpperArm/LeftLowerArm", "Hips/Spine/LeftUpperArm", 0, -0.32f, 0, 2, -0.16f, 0.05f, 0.32f, 0,
         1.5f, -1},
        {"Hips/Spine/RightUpperArm", "Hips/Spine", 0.26f, 0.52f, 0, 2, -0.16f, 0.06f, 0.32f, 0, 2.5f, -1},
        {"Hips/Spine/RightUpperArm/RightLowerArm", "Hips/Spine/RightUpperArm", 0, -0.32f, 0, 2, -0.16f, 0.05f, 0.32f, 0,
         1.5f, -1},
        {"Hips/LeftUpperLeg", "Hips", -0.12f, -0.05f, 0, 2, -0.23f, 0.07f, 0.46f, 0, 7, -1},
        {"Hips/LeftUpperLeg/LeftLowerLeg", "Hips/LeftUpperLeg", 0, -0.46f, 0, 2, -0.23f, 0.06f, 0.46f, 0, 4, -1},
        {"Hips/RightUpperLeg", "Hips", 0.12f, -0.05f, 0, 2, -0.23f, 0.07f, 0.46f, 0, 7, -1},
        {"Hips/RightUpperLeg/RightLowerLeg", "Hips/RightUpperLeg", 0, -0.46f, 0, 2, -0.23f, 0.06f, 0.46f, 0, 4, -1},
    };
    auto b = [](bool v) { return v ? "true" : "false"; };
    std::ostringstream s;
    // The bones as a tree: each entry writes itself and then its children (those whose path
    // extends it by one segment).
    std::function<void(int)> bone = [&](int i) {
        const Bone& k = kBones[i];
        const std::string path = k.path;
        const std::string name = path.substr(path.rfind('/') == std::string::npos ? 0 : path.rfind('/') + 1);
        s << R"({"name": ")" << name << R"(", "tag": ")" << (name == "Head" ? "EnemyHead" : "EnemyPart")
          << R"(", "layer": 12, "position": )" << Vec(k.x, k.y, k.z) << R"(, "components": [)";
        if (k.shape == 0)
            s << R"({"type": "BoxCollider", "center": )" << Vec(0, k.cy, 0) << R"(, "size": )" << Vec(k.a, k.b, k.c)
              << "}";
        else if (k.shape == 1)
            s << R"({"type": "SphereCollider", "center": )" << Vec(0, k.cy, 0) << R"(, "radius": )" << k.a << "}";
        else
            s << R"({"type": "CapsuleCollider", "center": )" << Vec(0, k.cy, 0) << R"(, "radius": )" << k.a
              << R"(, "height": )" << k.b << "}";
        // Kinematic from creation, as in the real templates: Die lets them go for a ragdoll.
        s << R"(, {"type": "Rigidbody", "isKinematic": true, "useGravity": false, "mass": )" << k.mass << "}";
        s << R"(, {"type": "Base", "baseParent": "."})";
        if (*k.parent)
            s << R"(, {"type": "CharacterJoint", "connectedBody": ")" << k.parent << R"(", "axis": )"
              << Vec(0, k.axis, 0) << R"(, "swingAxis": [1, 0, 0], "swingLimit": 45, "twistLimit": 20})";
        s << "]";
        std::vector<std::string> extra;
        if (path == "Hips/Spine/RightUpperArm/RightLowerArm") extra.push_back("Weapon1");
        if (path == "Hips/Spine/LeftUpperArm/LeftLowerArm") extra.push_back("Weapon2");
        bool first = true;
        auto open = [&] {
            s << (first ? R"(, "children": [)" : ", ");
            first = false;
        };
        for (const std::string& w : extra) {
            open();
            s << R"({"name": ")" << w << R"(", "layer": 10, "position": [0, -0.32, 0], "components": [)"
              << R"({"type": "BoxCollider", "isTrigger": true, "size": [0.3, 0.3, 0.3]}, )"
              << R"({"type": "EnemyWeapon", "main": ".", "damage": )" << d.weaponDamage << R"(, "threshold": )"
              << d.threshold << "}]}";
        }
        for (int j = 0; j < static_cast<int>(std::size(kBones)); ++j) {
            const std::string other = kBones[j].path;
            if (other.size() > path.size() && other.compare(0, path.size() + 1, path + "/") == 0 &&
                other.find('/', path.size() + 1) == std::string::npos) {
                open();
                bone(j);
            }
        }
        if (!first) s << "]";
        s << "}";
    };

    std::ostringstream parts;
    for (size_t i = 0; i < std::size(kBones); ++i) parts << (i ? ", " : "") << '"' << kBones[i].path << '"';
    std::ostringstream health;
    for (size_t i = 0; i < d.health.size(); ++i) health << (i ? ", " : "") << d.health[i];
    const std::string& k = d.kind;

    s << R"({"name": "Zombie", "tag": "Enemy", "layer": 11, "components": [)"
      << R"({"type": "Rigidbody", "isKinematic": true, "useGravity": false},)"
      << R"({"type": "CapsuleCollider", "center": [0, 0.9, 0], "radius": 0.35, "height": 1.8},)"
      << R"({"type": "NavMeshAgent", "speed": )" << d.normalSpeed << R"(, "radius": )" << d.agentRadius
      << R"(, "acceleration": 30, "angularSpeed": 720},)"
      << R"({"type": "Animator", "controller": "zombie")"
      << (d.overrideSet.empty() ? "" : R"(, "overrideSet": ")" + d.overrideSet + "\"") << "},"
      << R"({"type": "AudioSource"},)"
      << R"({"type": "Enemy", "toughForBullets": )" << b(d.toughForBullets) << R"(, "facingAngle": )" << d.facingAngle
      << R"(, "hasRootMotion": )" << b(d.hasRootMotion) << R"(, "hasJumpAttack": )" << b(d.hasJumpAttack)
      << R"(, "canJumpAttack": )" << b(d.canJumpAttack) << R"(, "jumpAttackDistance": 6, "jumpAttackTimeLimit": )"
      << d.jumpAttackTimeLimit << R"(, "hasCharge": )" << b(d.hasCharge) << R"(, "chargeSpeed": )" << d.chargeSpeed
      << R"(, "normalSpeed": )" << d.normalSpeed << R"(, "areaAttackPower": )" << d.areaAttackPower << R"(, "combo": )"
      << d.combo << R"(, "maxHealth": )" << d.health.front() << R"(, "stopDistance": )" << d.stopDistance
      << R"(, "attackDistance": )" << d.attackDistance << R"(, "walker": true)"
      << R"(, "minimapIcon": "MinimapIcon", "weapon1": "Hips/Spine/RightUpperArm/RightLowerArm/Weapon1")"
      << R"(, "weapon2": "Hips/Spine/LeftUpperArm/LeftLowerArm/Weapon2", "vomitSpawnPoint": "Hips/Spine/Head")"
      << R"(, "characterCollider": ".", "normalSound1": ")" << k << R"(_idle_a", "normalSound2": ")" << k
      << R"(_idle_b", "attackSound1": ")" << k << R"(_attack_a", "attackSound2": ")" << k
      << R"(_attack_b", "chargeSound": ")" << k << R"(_charge", "bloodSound": "blood_hit", "areaHitSound": "area_hit")"
      << R"(, "bloodSource": "BloodSource"},)"
      << R"({"type": "EnemyLevel", "enemy": ".", "maxHealth": [)" << health.str() << "]},"
      << R"({"type": "Die", "useRagdoll": true, "useExplode": )" << b(d.useExplode) << R"(, "mainCollider": ".")"
      << R"(, "ragdollCollider": [)" << parts.str() << R"(], "characterHips": "Hips", "explodePart": "Belly")"
      << R"(, "powerfulDamage": )" << d.powerfulDamage << R"(, "weakDamage": )" << d.weakDamage
      << R"(, "powerfulDamageRange": )" << d.powerfulDamageRange << R"(, "weakDamageRange": )" << d.weakDamageRange
      << R"(, "explodeTimer": )" << d.explodeTimer << R"(, "mRenderer": "Body"}],)"
      << R"("children": [)"
      << R"({"name": "BloodSource", "components": [{"type": "AudioSource"}]},)"
      << R"({"name": "MinimapIcon"},)"
      << R"({"name": "Body", "position": [0, 1.2, 0], "components": [{"type": "MeshRenderer", "mesh": {"shape": "box", "size": [0.5, 1.4, 0.3]}}]},)"
      << R"({"name": "Belly", "position": [0, 1.1, 0.16], "components": [{"type": "MeshRenderer", "mesh": {"shape": "box", "size": [0.4, 0.4, 0.1]}}]},)"
      << R"({"name": "Detection", "layer": 10, "components": [{"type": "SphereCollider", "isTrigger": true, "radius": )"
      << d.detectionRadius << R"(}, {"type": "DetectionEnemy", "enemy": "."}]},)"
      << R"({"name": "Hearing", "layer": 10, "components": [{"type": "SphereCollider", "isTrigger": true, "radius": )"
      << d.hearingRadius << R"(}, {"type": "EnemyHearDetection", "enemy": "."}]},)";
    bone(0);
    s << "]}";
    return s.str();
}

}  // namespace zombiefix
