#!/usr/bin/env python3
"""Writes the shot effects, assets/templates/effects/<Name>.json: the bullet tracer and the four
impacts (wall, ground, wood, blood); and the hand grenade's blast.

    python3 tools/effects/build_effects.py            # from the repository root

Each is a one-shot ParticleSystem copy (with child systems for a second material) that removes
itself when it is over (stopAction Destroy). The weapon controller spawns the impacts at the hit
point with their forward along the surface normal, so every cone here opens along +z; the tracer
flies along +z, the shot's direction.
"""
import json, os

def ps(**kw):
    d = {"type": "ParticleSystem", "looping": False, "playOnAwake": True, "rateOverTime": 0,
         "shape": "Cone", "simulationSpace": "World", "stopAction": "Destroy"}
    d.update(kw)
    return d

def burst(n):
    return [{"time": 0, "count": n}]

EFFECTS = {
    # A handful of hot specks flung along the shot at different speeds: together a thin streak that
    # stretches out and is gone within an eighth of a second.
    "BulletTracer": ("A short bright streak along the shot, gone within an eighth of a second.", {
        "name": "BulletTracer", "components": [ps(
            duration=0.02, bursts=burst(24), startLifetime=0.12, startSpeed=110, startSize=0.05,
            sizeOverLifetime=[1.4, 0.6], startColor="#fff6c8ff", endColor="#ffb04000", angle=0, radius=0,
            randomness=0.5, blend="Additive", maxParticles=24)]}),
    # Grey dust puffing off the wall, with a few sparks that fall.
    "ImpactWall": ("Dust and sparks off a wall.", {
        "name": "ImpactWall", "components": [ps(
            duration=0.05, bursts=burst(10), startLifetime=0.6, startSpeed=1.2, startSize=0.3,
            sizeOverLifetime=[0.6, 2.2], startColor="#a9a39acc", endColor="#8a847c00", angle=35, radius=0.03,
            gravity=0.6, drag=2.5, randomness=0.4, maxParticles=10)],
        "children": [{"name": "Sparks", "components": [ps(
            duration=0.05, bursts=burst(12), startLifetime=0.25, startSpeed=5, startSize=0.08,
            sizeOverLifetime=[1, 0.4], startColor="#ffe08aff", endColor="#ff702000", angle=50, radius=0.01,
            gravity=9.81, randomness=0.5, blend="Additive", maxParticles=12)]}]}),
    # Brown clods thrown up and falling back, in a dusty puff.
    "ImpactGround": ("Dirt thrown up from the ground.", {
        "name": "ImpactGround", "components": [ps(
            duration=0.05, bursts=burst(8), startLifetime=0.7, startSpeed=0.9, startSize=0.35,
            sizeOverLifetime=[0.6, 2.0], startColor="#7a6448bb", endColor="#6a574000", angle=30, radius=0.04,
            gravity=0.4, drag=2, randomness=0.4, maxParticles=8)],
        "children": [{"name": "Clods", "components": [ps(
            duration=0.05, bursts=burst(12), startLifetime=0.5, startSpeed=3.2, startSize=0.08,
            sizeOverLifetime=[1, 0.8], startColor="#4a3523ff", endColor="#3a2a1c80", angle=28, radius=0.02,
            gravity=9.81, randomness=0.45, maxParticles=12)]}]}),
    # Pale splinters that fly and tumble down, and a little sawdust.
    "ImpactWood": ("Splinters off wood.", {
        "name": "ImpactWood", "components": [ps(
            duration=0.05, bursts=burst(12), startLifetime=0.45, startSpeed=3.5, startSize=0.07,
            sizeOverLifetime=[1, 0.7], startColor="#c9a06aff", endColor="#8a643c40", angle=40, radius=0.02,
            gravity=9.81, randomness=0.5, maxParticles=12)],
        "children": [{"name": "Sawdust", "components": [ps(
            duration=0.05, bursts=burst(5), startLifetime=0.5, startSpeed=0.8, startSize=0.22,
            sizeOverLifetime=[0.6, 1.8], startColor="#b89a74aa", endColor="#a0846000", angle=30, radius=0.02,
            gravity=0.5, drag=2, randomness=0.4, maxParticles=5)]}]}),
    # A brief dark red spurt that drips down.
    "ImpactBlood": ("A brief spurt of dark blood.", {
        "name": "ImpactBlood", "components": [ps(
            duration=0.05, bursts=burst(14), startLifetime=0.35, startSpeed=2.2, startSize=0.14,
            sizeOverLifetime=[0.8, 1.5], startColor="#6e0808ee", endColor="#3a030300", angle=35, radius=0.03,
            gravity=6, drag=1, randomness=0.45, maxParticles=14)]}),
}


def grenade_explosion():
    """The hand grenade's blast: a white-hot flash, a ball of fire, sparks and clods flung out and a
    slow column of dark smoke; no sound of its own (the grenade plays its bang at the spot). Spheres
    here, not cones: a blast goes every way, and the grenade spawns it unturned."""
    def sphere(**kw):
        return ps(shape="Sphere", **kw)
    return ("The hand grenade's blast: flash, fireball, sparks, dirt and smoke.", {
        "name": "GrenadeExplosion", "components": [sphere(
            duration=0.4, bursts=[{"time": 0.05, "count": 14}, {"time": 0.25, "count": 8}], startLifetime=2.6,
            startSpeed=1.8, startSize=1.6, sizeOverLifetime=[0.6, 2.8], startColor="#3a3632c8", endColor="#26232100",
            gravity=-0.7, drag=1.1, radius=0.7, randomness=0.4, maxParticles=22)],
        "children": [
            {"name": "Flash", "components": [sphere(
                duration=0.05, bursts=burst(3), startLifetime=0.16, startSpeed=0, startSize=4.5,
                sizeOverLifetime=[0.7, 1.3], startColor="#fff8e0ff", endColor="#ffc06000", radius=0.05,
                blend="Additive", maxParticles=3)]},
            {"name": "Fire", "components": [sphere(
                duration=0.15, bursts=burst(40), startLifetime=0.6, startSpeed=7, startSize=1.1,
                sizeOverLifetime=[1, 2.3], startColor="#ffd27aff", endColor="#ff3a0000", drag=3, radius=0.3,
                randomness=0.4, blend="Additive", maxParticles=40)]},
            {"name": "Sparks", "components": [sphere(
                duration=0.05, bursts=burst(36), startLifetime=0.9, startSpeed=14, startSize=0.1,
                sizeOverLifetime=[1, 0.4], startColor="#ffe9a0ff", endColor="#ff702000", gravity=9.81, drag=0.8,
                radius=0.1, randomness=0.5, blend="Additive", maxParticles=36)]},
            {"name": "Dirt", "components": [sphere(
                duration=0.05, bursts=burst(24), startLifetime=1.1, startSpeed=8, startSize=0.16,
                sizeOverLifetime=[1, 0.8], startColor="#3e2e20ff", endColor="#2e221880", gravity=9.81, drag=0.4,
                radius=0.15, randomness=0.5, maxParticles=24)]}]})


EFFECTS["GrenadeExplosion"] = grenade_explosion()

root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
out_dir = os.path.join(root, "assets", "templates", "effects")
os.makedirs(out_dir, exist_ok=True)
for name, (about, body) in EFFECTS.items():
    with open(os.path.join(out_dir, name + ".json"), "w") as f:
        f.write("// %s\n// Written by tools/effects/build_effects.py; change it there.\n" % about)
        f.write(json.dumps(body, indent=1) + "\n")
