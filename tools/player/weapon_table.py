"""The eight weapons: shop records per level (damage about 20 % up a level, recoil down, clip and
reserve up a little) and each weapon's authored values in the player template."""
# name, cost, damage, headshot, rateOfFire(shop: 100 / entry is the number shown, a full bar at 50 and up), rateOfFireAnimation, range, clip, maxAmmo, recoilPower, maxRecoil
W = [
 ("P9 Pistol",       [0,400,900,1600],      [25,30,36,43],   [60,72,86,103],   [5,4.5,4.17,3.83], [3,3.3,3.6,4],     [60,65,70,75],     [12,13,14,15],   [96,104,112,120], [0.6,0.55,0.5,0.45], [1.2,1.1,1.0,0.9]),
 ("MX Carbine",      [0,500,1100,1900],     [20,24,29,35],   [45,54,65,78],    [2.33,2.17,2,1.83], [6,6.5,7,7.5],     [70,75,80,85],     [25,27,29,30],   [150,165,180,200],[0.5,0.45,0.4,0.35], [1.4,1.3,1.2,1.1]),
 ("Pump Shotgun",    [1500,600,1300,2200],  [90,108,130,156],[120,144,173,207],[13.33,12.5,11.67,10.83], [1.4,1.5,1.6,1.7], [24,26,28,30],     [6,6,7,8],       [36,42,48,56],    [1.5,1.4,1.3,1.2],   [2.5,2.3,2.1,1.9]),
 ("AR-15 Rifle",     [2500,900,1800,2800],  [30,36,43,52],   [70,84,101,121],  [2,1.83,1.67,1.5],  [7,7.5,8,8.5],     [90,95,100,110],   [30,32,35,40],   [180,200,220,240],[0.6,0.55,0.5,0.45], [1.6,1.5,1.4,1.3]),
 ("Magnum Revolver", [3000,1000,2000,3000], [80,96,115,138], [220,264,317,380],[11.67,11,10.33,9.67], [1.6,1.7,1.8,2.0], [70,75,80,90],     [6,6,7,8],       [36,42,48,54],    [1.8,1.6,1.4,1.2],   [2.8,2.6,2.4,2.2]),
 ("Marksman Rifle",  [4500,1200,2200,3000], [110,132,158,190],[350,420,504,605],[15,14.17,13.33,12.5],[1.2,1.3,1.4,1.5], [150,165,180,200], [5,6,7,8],       [30,36,42,48],    [1.6,1.4,1.2,1.0],   [2.4,2.2,2.0,1.8]),
 ("Drum Shotgun",    [6000,1500,2400,3000], [70,84,101,121], [95,114,137,164], [5,4.67,4.33,4], [3.5,3.8,4.1,4.5], [22,24,26,28],     [12,14,16,20],   [60,70,80,96],    [1.3,1.2,1.1,1.0],   [2.4,2.2,2.0,1.8]),
 ("M60 LMG",         [8000,1800,2600,3000], [38,46,55,66],   [85,102,122,147], [1.67,1.58,1.5,1.42],[9,9.5,10,10.5],   [100,105,110,120], [100,110,120,150],[300,330,360,450],[1.1,1.0,0.9,0.8],  [2.8,2.6,2.4,2.2]),
]
# per-weapon authored: kind, override set, fireRate, fireSpeed, weaponPower, icon, sounds index
AUTH = [
 dict(spread=False, overrides="weapon_pistol",       fireRate=0.05, fireSpeed=4,  power=8),
 dict(spread=False, overrides="weapon_carbine",      fireRate=0.0,  fireSpeed=8,  power=6),
 dict(spread=True,  overrides="weapon_pump_shotgun", fireRate=0.15, fireSpeed=1.2,power=14),
 dict(spread=False, overrides="weapon_ar15",         fireRate=0.0,  fireSpeed=8,  power=8),
 dict(spread=False, overrides="weapon_revolver",     fireRate=0.25, fireSpeed=1.5,power=18),
 dict(spread=False, overrides="weapon_marksman",     fireRate=0.35, fireSpeed=1,  power=22),
 dict(spread=True,  overrides="weapon_drum_shotgun", fireRate=0.05, fireSpeed=3,  power=12),
 dict(spread=False, overrides="weapon_lmg",          fireRate=0.0,  fireSpeed=10, power=10),
]
def record(i, level=0, unlocked=False):
    n, cost, dmg, hs, rof, rofa, rng, clip, ammo, rp, mr = W[i]
    return {"weaponLevel": level, "name": n, "unlocked": unlocked, "cost": cost, "damage": dmg, "headshotDamage": hs,
            "rateOfFire": rof, "rateOfFireAnimation": rofa, "range": rng, "clipSize": clip, "maxAmmo": ammo,
            "recoilPower": rp, "maxRecoil": mr}
