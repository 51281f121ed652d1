#!/usr/bin/env python3
"""Writes the game's configuration tables to assets/gamedata/.

The numbers are the game's balance: edit the formulas here and run this script
again (python3 tools/gamedata/author_gamedata.py), then run the data lint
(ctest -R test_game_data, or tank-arena --check-data). Every cell is written as
text in the "en-US" number form. The texts come from texts.py and the files of
translations/ (see text_table.py); nothing is written unless all of them are
complete.
"""
import argparse
import json
import math
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from texts import TEXTS  # noqa: E402
from text_table import LANGUAGES, AuthoringError, build_rows  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.abspath(os.path.join(HERE, "..", ".."))
OUT = os.path.join(ROOT, "assets", "gamedata")
TRANSLATIONS = os.path.join(HERE, "translations")

TANK_TYPES = range(1, 8)
VARIANTS = range(1, 8)
PLAYER_TANKS = [t * 1000 + v for t in TANK_TYPES for v in VARIANTS]
COMPUTER_ONLY_SKINS = [t * 1000 + v for t in (8, 9) for v in VARIANTS]
MAPS = ["1", "2", "3", "4", "6"]


def num(x):
    """A number as the tables write it: integers bare, reals without trailing zeros."""
    if isinstance(x, bool):
        return "true" if x else "false"
    if isinstance(x, int):
        return str(x)
    text = f"{x:.4f}".rstrip("0").rstrip(".")
    return text if text not in ("", "-0") else "0"


def row(*cells):
    return [c if isinstance(c, (str, list)) else num(c) for c in cells]


tables = []  # (field, fields, rows) in the container's order


def table(field, fields, rows):
    """rows is a list, or a function of the authoring options giving one."""
    if not callable(rows):
        for r in rows:
            assert len(r) == len(fields), (field, r)
    tables.append((field, fields, rows))


# 1 In-match levels. Row 0 holds the stats every tank spawns with; row L
# (1 to 30) holds what the upgrade picked at level L adds (times the skin
# factor) and the experience that level needs. AttackSpeed is the firing
# interval in seconds, so its upgrade step is negative. Through and Elastic are
# set by their upgrades from the row of the level they were picked at.
logic = [row(0, 30, 100, 20, 6.0, 0.8, 14, 30, 5, 5, 1.3, 1.5, False, False)]
for lv in range(1, 31):
    exp = 30 + 12 * lv + int(1.5 * lv * lv) if lv < 30 else 99999
    logic.append(row(lv, exp, 15 + lv, round(2 + 0.2 * lv, 1), 0.25, -0.02, 0.8, 2, 1, 2, 0.05, 0.1, True, True))
table("_LogicData", ["level", "Exp", "Health", "Attack", "MoveSpeed", "AttackSpeed", "ShootRange", "ShellSpeed",
                     "BagCount", "Crit", "AttenuationCoefficient", "AttackRange", "Through", "Elastic"], logic)

# 2-6 Maps and their pick-up spawning.
table("_MapConfigure", ["MapNum", "bloodNum", "expNum", "mExpNum", "magnetNum", "AssetName", "config"],
      [row(m, m, m, m, m, f"Map_{m}", "") for m in MAPS])
pickup_scale = {"1": 1.0, "2": 1.5, "3": 1.0, "4": 1.5, "6": 0.5}
table("_BloodConfigure", ["Num", "bornCount", "maxCount", "refreshTime", "refreshCount", "AddBlood"],
      [row(m, max(1, int(6 * s)), max(2, int(12 * s)), 8, max(1, int(2 * s)), 40) for m, s in pickup_scale.items()])
table("_ExpConfigure", ["Num", "bornCount", "maxCount", "refreshTime", "refreshCount", "AddExp"],
      [row(m, int(60 * s), int(120 * s), 3, max(1, int(10 * s)), 2) for m, s in pickup_scale.items()])
table("_MExpConfigure", ["Num", "bornCount", "maxCount", "refreshTime", "refreshCount", "AddExp"],
      [row(m, max(1, int(8 * s)), max(2, int(16 * s)), 10, max(1, int(2 * s)), 10) for m, s in pickup_scale.items()])
table("_Magnet", ["Num", "bornCount", "maxCount", "refreshTime", "refreshCount", "range", "time"],
      [row(m, max(1, int(2 * s)), max(1, int(4 * s)), 20, 1, 12, 8) for m, s in pickup_scale.items()])

# 7 Level-up offers. Stats early, shell kinds and active skills from level 2,
# piercing and rebounds late. The last name of a row always stays on offer.
STATS = ["Health", "Attack", "MoveSpeed", "AttackSpeed", "ShootRange", "ShellSpeed", "BagCount", "Crit",
         "AttenuationCoefficient", "AttackRange"]
SPECIAL = {2: "Missile", 3: "speedUp", 4: "Shotgun", 5: "Shield", 6: "Shell", 8: "Charge", 10: "xuliFire",
           14: "Through", 18: "Elastic", 22: "Missile", 26: "Shotgun"}
up_skill = []
for lv in range(1, 31):
    names = [STATS[(lv + k * 3) % len(STATS)] for k in range(4)]
    if lv in SPECIAL:
        names.append(SPECIAL[lv])
    up_skill.append([str(lv), names])
table("_UpSkill", ["level", "skills"], up_skill)

# 8-14 Shells and skills. Shell tables cover every shell level a scene may use.
SHELL_LEVELS = range(1, 7)
# R, sR and lR scale the tank's AttackRange into blast radii, A and B scale its
# attack into damage; the percents are the overlap share a target needs.
table("_MissileConfigure", ["level", "sR", "lR", "A", "B", "sHurtPercent", "lHurtPrecent"],
      [row(l, 1.0, round(2.0 + 0.1 * (l - 1), 1), 1.0, 0.5, 0.3, 0.1) for l in SHELL_LEVELS])
table("_ShellConfigure", ["level", "R", "A", "HurtPercent"],
      [row(l, round(1.0 + 0.05 * (l - 1), 2), 1.0, 0.2) for l in SHELL_LEVELS])
table("_ShootGunConfigure", ["level", "R", "count", "Radius", "A", "HurtPercent"],
      [row(l, 0.8, 3, 3.0, round(0.6 + 0.02 * (l - 1), 2), 0.2) for l in SHELL_LEVELS])
SKILL_LEVELS = range(1, 11)
table("_SpeedUpConfigure", ["level", "addSpeed", "time", "cd"],
      [row(l, round(3 + 0.3 * l, 1), round(3 + 0.2 * l, 1), round(15 - 0.5 * l, 1)) for l in SKILL_LEVELS])
table("_ShieldConfigure", ["level", "value", "time", "cd"],
      [row(l, round(0.6 - 0.03 * l, 2), round(3 + 0.2 * l, 1), round(18 - 0.6 * l, 1)) for l in SKILL_LEVELS])
table("_XuliFireConfigure", ["level", "time", "cd", "slowSpeed"],
      [row(l, round(1.2 - 0.04 * l, 2), round(10 - 0.4 * l, 1), 0.5) for l in SKILL_LEVELS])
table("_ChargeConfigure", ["level", "time", "distance", "cd"],
      [row(l, 0.4, round(10 + 0.5 * l, 1), round(12 - 0.5 * l, 1)) for l in SKILL_LEVELS])
table("_AttackConfigure", ["A"], [row(1.0)])
table("_CameraConfigure", ["minValue", "maxValue", "A"], [row(22, 40, 0.6)])
table("_DeathExpConfigure", ["level", "Exp"], [row(l, 10 + 4 * l) for l in range(1, 31)])
table("_VolumeConfigure", ["a"], [row(0.01)])
table("_SpeedConfigure", ["a", "b"], [row(6.05, 0.05)])
table("_LockCDConfigure", ["level", "lockCD"], [row(l, 0.5) for l in SHELL_LEVELS])

# 21 Texts: every language column filled (Permanecer stays empty).
table("_TextConfig", ["ID"] + LANGUAGES, lambda options: build_rows(TEXTS, options.translations))

table("_ReLoadConfigure", ["level", "time"], [row(l, 2.0) for l in SHELL_LEVELS])
table("_GameOverKillBonusConfigure", ["minKill", "maxKill", "coin"],
      [row(0, 0, 50), row(1, 2, 100), row(3, 5, 200), row(6, 9, 350), row(10, 14, 500), row(15, "max", 800)])
table("_GameOverLevelBonusConfigure", ["a"], [row(20)])

# 25-34 Computer-tank profiles AI_1 (timid) to AI_35 (deadly); each profile has
# its own row in every behaviour table, keyed by its number.
AI = range(1, 36)
def ai_asset(k):
    if k <= 5:
        return "tank1"
    if k <= 10:
        return "1、2"
    if k <= 15:
        return "2、3"
    if k <= 20:
        return "3、4、5"
    if k <= 25:
        return "4、5、6"
    if k <= 30:
        return "6、8"
    return "tank9" if k % 2 else "tank7"
ai_info = []
for k in AI:
    f = (k - 1) / 34.0
    ai_info.append(row(f"AI_{k}", str(k), str(k), str(k), str(k), "true" if k > 3 else "false",
                       "true" if k > 12 else "false", str(k), str(k), ai_asset(k), str(k),
                       round(0.6 + 0.6 * f, 2), round(1 + 3 * f, 1)))
table("_AIInfoConfigure", ["level", "area", "followAttack", "escape", "findBlood", "findExp", "useSkill", "timeNum",
                           "hurtNum", "tankAsset", "battle", "bloodPercent", "addExp"], ai_info)
table("_AIAreaConfigure", ["area", "Radius"], [row(str(k), round(20 + 15 * (k - 1) / 34, 1)) for k in AI])
table("_AIFollowAttackConfigure", ["followAttack", "time"], [row(str(k), round(3 + 5 * (k - 1) / 34, 1)) for k in AI])
table("_AIEscapeConfigure", ["escape", "distance"], [row(str(k), round(12 - 6 * (k - 1) / 34, 1)) for k in AI])
table("_AIFindBlood", ["findBlood", "health"], [row(str(k), round(30 + 40 * (k - 1) / 34)) for k in AI])

# Populations. Free-for-all and the timed battlefield hold 11 computer tanks,
# the wilderness brawl 19; stronger profiles join as the player levels up.
def population(tiers, total):
    counts = [0] * 35
    for i in range(total):
        counts[tiers[i % len(tiers)] - 1] += 1
    return counts
POP = {
    "1": population([1, 2, 3, 4], 11), "2": population([3, 5, 6, 8, 9], 11), "3": population([8, 10, 12, 14, 15], 11),
    "4": population([14, 16, 18, 20, 22], 11), "5": population([20, 24, 26, 28, 30, 33], 11),
    "6": population([1, 2, 3, 4, 5], 11), "7": population([4, 6, 7, 9, 10], 11),
    "8": population([9, 11, 13, 15, 16], 11), "9": population([15, 17, 19, 21, 23], 11),
    "10": population([21, 25, 27, 29, 31, 34], 11),
    "11": population([1, 2, 3, 4, 5], 19), "12": population([3, 5, 7, 9, 11], 19),
    "13": population([9, 12, 14, 16, 17], 19), "14": population([15, 18, 20, 22, 24], 19),
    "15": population([22, 26, 29, 31, 32, 35], 19),
    "16": population([2], 1),
}
table("_AIConfigure", ["config"] + [f"AI_{k}" for k in AI], [[c] + [str(n) for n in POP[c]] for c in POP])
LEVEL_BANDS = [("1-3", 0), ("4-8", 1), ("9-15", 2), ("16-25", 3), ("26-999", 4)]
def update_list(cfg):
    profiles = [k for k in AI if POP[cfg][k - 1] > 0]
    return "|".join(f"AI_{k}" for k in profiles)
ai_init = []
for mode, first in (("0", 1), ("1", 6), ("2", 11)):
    for band, i in LEVEL_BANDS:
        cfg = str(first + i)
        ai_init.append(row(mode, band, cfg, update_list(cfg)))
ai_init.append(row("0", "1-999", "2", update_list("2")))  # catch-all, any mode
table("_AIInitConfigure", ["gameMode", "playerLevel", "aiConfig", "aiUpdateConfig"], ai_init)
table("_AIDelayedLockTimeConfigure", ["timeNum", "dLockTime", "dEscapeTime", "dFollowTime"],
      [row(str(k), round(1.2 - 1.0 * (k - 1) / 34, 2), round(1.0 - 0.8 * (k - 1) / 34, 2),
           round(1.0 - 0.8 * (k - 1) / 34, 2)) for k in AI])
table("_AIHurtConfigure", ["hurt", "value"], [row(str(k), round(0.5 + 0.6 * (k - 1) / 34, 2)) for k in AI])
table("_AIBattleConfigure", ["battle", "X", "Y"],
      [row(str(k), 300 + 10 * (k - 1), round(5 + 10 * (k - 1) / 34, 1)) for k in AI])

# 35 Computer-tank names; the first and last rows are never handed out.
NAMES = [("Vexor", "US")] + [
    ("IronFang", "US"), ("SteelRain", "GB"), ("Blitz", "DE"), ("Sakura", "JP"), ("Tigre", "FR"), ("Hanul", "KR"),
    ("Trovao", "BR"), ("Medved", "RU"), ("Kaplan", "TR"), ("SongLong", "VN"), ("Chang", "TH"), ("Viking", "SE"),
    ("Nordlys", "DK"), ("Lusitano", "PT"), ("Saqr", "SA"), ("Toro", "ES"), ("Falco", "IT"), ("Maple", "CA"),
    ("Aguila", "MX"), ("LongWei", "CN"), ("Panzer", "DE"), ("Rook", "GB"), ("Raijin", "JP"), ("Mistral", "FR"),
    ("Haneul", "KR"), ("Onca", "BR"), ("Sokol", "RU"), ("Bozkurt", "TR"), ("Hoang", "VN"), ("Naga", "TH"),
    ("Fjord", "SE"), ("Odin", "DK"), ("Caravela", "PT"), ("Najm", "SA"), ("Lince", "ES"), ("Lupo", "IT"),
    ("Grizzly", "CA"), ("Jaguar", "MX"), ("TieJia", "CN"), ("Havoc", "US"), ("Gunner", "GB"), ("Kaiser", "DE"),
    ("Kitsune", "JP"), ("Bastille", "FR"), ("Horang", "KR"), ("Pantanal", "BR"), ("Taiga", "RU"), ("Anka", "TR"),
    ("Rong", "VN"), ("Garuda", "TH"), ("Storm", "SE"), ("Thor", "DK"), ("Douro", "PT"), ("Ramla", "SA"),
    ("Rayo", "ES"), ("Vesuvio", "IT"), ("Yukon", "CA"), ("Azteca", "MX"), ("FengBao", "CN"), ("Maverick", "US"),
    ("Challenger", "GB"),
] + [("Reserve", "US")]
# The country column holds the country's Chinese name, the name its flag is shipped under.
COUNTRY_NAMES = {
    "US": "美国", "GB": "英国", "DE": "德国", "JP": "日本", "FR": "法国", "KR": "韩国", "BR": "巴西",
    "RU": "俄罗斯", "TR": "土耳其", "VN": "越南", "TH": "泰国", "SE": "瑞典", "DK": "丹麦", "PT": "葡萄牙",
    "SA": "沙特阿拉伯", "ES": "西班牙", "IT": "意大利", "CA": "加拿大", "MX": "墨西哥", "CN": "中国",
}
table("_NameConfigure", ["RangeName", "Country"], [row(n, COUNTRY_NAMES[c]) for n, c in NAMES])

costs = [300, 600, 1000, 1500, 2200, 3000, 4000, 5200, 6500]
table("_SkillLevelUpCostConfig", ["SkillLevel", "CoinCost"],
      [row(f"{code}{lv}", costs[lv - 2]) for code in ("XvLi", "JiaSu", "HuDun", "ChongFeng") for lv in range(2, 11)])
table("_InvincibleConfigure", ["time"], [row(3)])
table("_RendererTimeConfigure", ["time", "num"], [row(0.15, "1")])

# 39-45 Achievement tiers: targets ascending; gems, coins and a tank now and then.
def tiers(targets, gems, coins, tanks=None):
    tanks = tanks or {}
    return [row(t, gems[i], coins[i], tanks.get(i, 0)) for i, t in enumerate(targets)]
table("_AchievementKillCountConfigure", ["Target", "Award_Diamond", "Award_Coin", "Award_TankID"],
      tiers([10, 50, 100, 300, 600, 1000, 2000], [5, 10, 20, 30, 50, 80, 120], [200, 500, 1000, 2000, 3000, 5000, 8000],
            {3: 3002, 6: 7003}))
table("_AchievementGameCountConfigure", ["Target", "Award_Diamond", "Award_Coin", "Award_TankID"],
      tiers([5, 20, 50, 100, 200, 500], [5, 10, 20, 30, 50, 80], [200, 500, 1000, 2000, 3000, 5000], {4: 4002}))
table("_AchievementKillBestCountConfigure", ["Target", "Award_Diamond", "Award_Coin", "Award_TankID"],
      tiers([5, 10, 15, 20, 25, 30], [5, 10, 20, 30, 50, 80], [300, 600, 1000, 1500, 2500, 4000], {5: 6003}))
table("_AchievementAccLoginDayConfigure", ["Target", "Award_Diamond", "Award_Coin", "Award_TankID"],
      tiers([2, 3, 5, 7, 14, 30], [5, 10, 15, 20, 40, 80], [200, 300, 500, 800, 1500, 3000], {3: 2004}))
table("_AchievementUsedSkinCountConfigure", ["Target", "Award_Diamond", "Award_Coin", "Award_TankID"],
      tiers([2, 3, 5, 8, 12], [5, 10, 20, 30, 50], [300, 500, 1000, 1500, 2500]))
table("_AchievementShootShellCountConfigure", ["Target", "Award_Diamond", "Award_Coin", "Award_TankID"],
      tiers([500, 2000, 5000, 10000, 30000, 60000], [5, 10, 20, 30, 50, 80], [200, 500, 1000, 2000, 3000, 5000]))
table("_AchievementReciveCoinCountConfigure", ["Target", "Award_Diamond", "Award_Coin", "Award_TankID"],
      tiers([5000, 20000, 50000, 100000, 300000], [5, 10, 20, 40, 80], [500, 1000, 2000, 4000, 8000]))
table("_ReviveBuffConfigure", ["num", "holdOnTime", "attackBuff", "critBuff"], [row("num1", 10, 10, 10)])

# 47 Skins: each tank type has a character; variants grow slightly stronger.
TYPE_FACTORS = {  # Health, Attack, MoveSpeed, AttackSpeed (interval), ShootRange, ShellSpeed, BagCount, Crit, Atten, AttackRange
    1: (1.00, 1.00, 1.00, 1.00, 1.00, 1.00, 0, 1.00, 1.0, 1.00),
    2: (0.90, 0.95, 1.15, 0.95, 0.95, 1.05, 0, 1.10, 1.0, 0.90),
    3: (1.30, 1.00, 0.85, 1.10, 0.95, 0.95, 1, 0.90, 1.0, 1.10),
    4: (0.90, 1.10, 0.95, 1.15, 1.25, 1.20, -1, 1.30, 1.1, 0.90),
    5: (0.95, 0.85, 1.05, 0.80, 0.95, 1.05, 2, 1.00, 1.0, 0.90),
    6: (1.05, 1.25, 0.90, 1.15, 1.05, 0.90, 0, 1.00, 1.0, 1.30),
    7: (1.20, 1.15, 1.00, 0.95, 1.10, 1.10, 1, 1.20, 1.1, 1.10),
    8: (1.10, 1.10, 0.95, 1.00, 1.05, 1.00, 0, 1.10, 1.0, 1.10),
    9: (1.25, 1.20, 0.95, 0.95, 1.10, 1.05, 1, 1.20, 1.1, 1.20),
}
skins = []
for tid in PLAYER_TANKS + COMPUTER_ONLY_SKINS:
    t, v = divmod(tid, 1000)
    h, a, m, s, r, ss, bag, c, att, ar = TYPE_FACTORS[t]
    g = 1 + 0.02 * (v - 1)
    skins.append(row(str(tid), round(h * g, 3), round(a * g, 3), m, s, r, ss, bag, c, att, ar))
table("_TankSkinConfigure", ["tankSkinID", "Health", "Attack", "MoveSpeed", "AttackSpeed", "ShootRange", "ShellSpeed",
                             "BagCount", "Crit", "AttenuationCoefficient", "AttackRange"], skins)
table("_SignAwardConfigure", ["Day", "AwardType", "AwardNum"],
      [row(1, "金币", 200), row(2, "宝石", 10), row(3, "金币", 500), row(4, "宝石", 20), row(5, "金币", 1000),
       row(6, "宝石", 50), row(7, "皮肤", 2003)])

# 49-54 Prop models, levels num1 to num5.
PROP_LEVELS = range(1, 6)
table("_PropsModleHealth", ["num", "AddHealth", "MaxCount", "refreshTime", "refreshCount"],
      [row(f"num{n}", 50 + 10 * n, 3, 20, 1) for n in PROP_LEVELS])
table("_PropsModleBrambles", ["num", "HoldOnTime", "X", "Z", "MaxCount", "refreshTime", "refreshCount"],
      [row(f"num{n}", 8 + n, round(0.3 + 0.05 * n, 2), round(0.7 - 0.05 * n, 2), 2, 25, 1) for n in PROP_LEVELS])
table("_PropsModleMine", ["num", "HoldOnTime", "Count", "MaxCount", "refreshTime", "refreshCount", "r", "hurt"],
      [row(f"num{n}", 20, 3, 2, 25, 1, 3.0, 30 + 5 * n) for n in PROP_LEVELS])
table("_PropsModleGrass", ["num", "HoldOnTime", "MaxCount", "refreshTime", "refreshCount"],
      [row(f"num{n}", 6 + n, 2, 25, 1) for n in PROP_LEVELS])
table("_PropsModleMoreAttack", ["num", "HoldOnTime", "AttackSpeed", "MaxCount", "refreshTime", "refreshCount"],
      [row(f"num{n}", 6 + n, round(0.1 + 0.02 * n, 2), 2, 25, 1) for n in PROP_LEVELS])
table("_SpikeConfigure", ["time", "holdOnTime", "hurt"], [row(4, 2, 15)])

# 55-57 Loading tips.
table("_TipsByOrder", ["num", "sprite", "content", "style"],
      [row(str(n), f"UI/tips/order{n}", str(c), str(s))
       for n, c, s in ((1, 360, 1), (2, 361, 2), (3, 362, 3), (4, 363, 4), (5, 364, 5), (6, 365, 6), (7, 367, 7))])
table("_TipsByRandom", ["sprite", "content", "style"],
      [row(f"UI/tips/random{i}", str(370 + i), "1") for i in range(6)])
table("_TipsTime", ["time"], [row(3)])

# 58 Every tank the player can own, try, buy or win.
table("_FreePlayConfigure", ["tankID", "freePlay", "contentID"],
      [row(str(t), 0 if t == 1003 else 3, str(500 + (t // 1000) * 10 + t % 1000)) for t in PLAYER_TANKS])
table("_AchievementNameConfigure", ["contentID"], [row("355")])

# 60-71 The shrinking zone and air drops.
# Radius, shrink seconds, hold seconds, damage per second outside. The match
# starts with a circle of radius 282.8 that shrinks to the first stage's.
zone = [(200, 20, 45, 5), (140, 20, 40, 8), (90, 18, 35, 12), (55, 15, 30, 16), (30, 12, 25, 22), (12, 10, 20, 30)]
table("_BattleConfigure", ["index", "length", "moveTime", "holdOnTime", "hurt", "callTime", "buildSelfAreaTime"],
      [row(str(i + 1), L, mt, h, hurt, 10, 5) for i, (L, mt, h, hurt) in enumerate(zone)])
table("_BattleDistance", ["Distance"], [row(40)])
table("_BattleAirdropConfigure", ["num", "refreshTime", "refreshCount", "maxCount"], [row("1", 1800, 3, 4)])
table("_BattleThrounghConfigure", ["id", "ActiveSkill"], [row("1", "true")])
table("_BattleReboundConfigure", ["id", "ActiveSkill"], [row("1", "true")])
table("_BattleViewConfigure", ["id", "ActiveSkill", "view"], [row("1", "true", 1.3)])
table("_BattleShootRangeConfigure", ["id", "ActiveSkill", "shootRange"], [row("1", "true", 1.2)])
table("_BattleBulletSpeedConfigure", ["id", "ActiveSkill", "bulletSpeed"], [row("1", "true", 1.3)])
table("_BattleGrassConfigure", ["id", "ActiveSkill", "HoldOnTime"], [row("1", "true", 10)])
table("_BattleBloodConfigure", ["id", "ActiveSkill", "AddHealth"], [row("1", "true", 80)])
table("_BattleMoreAttackConfigure", ["id", "ActiveSkill", "HoldOnTime", "AttackSpeed"], [row("1", "true", 10, 0.2)])
table("_BattlePetrifactionConfigure", ["id", "ActiveSkill", "HoldOnTime"], [row("1", "true", 3)])

# 72-78 Player level, head skins, rewards. Heads 10003 and 10004 unlock at
# levels 5 and 15 through level rewards; 10005 comes from Sunday's task chest.
HEADS = range(10001, 10009)
table("_LevelSkinConfigure", ["skinID", "state"],
      [row(str(h), "1" if h in (10003, 10004, 10005) else "0") for h in HEADS])
level_rewards = []
for lv in range(2, 31):
    if lv == 5:
        kind, value = 3, 10003
    elif lv == 15:
        kind, value = 3, 10004
    elif lv == 10:
        kind, value = 2, 2002
    elif lv == 20:
        kind, value = 2, 6002
    elif lv == 30:
        kind, value = 2, 7002
    elif lv % 2 == 0:
        kind, value = 1, 10 + lv
    else:
        kind, value = 0, 200 * lv
    level_rewards.append(row(lv, "0", "1", kind, value, 100 * lv, 2 + lv // 5))
table("_LevelRewardConfig", ["levelId", "isShow", "isAuto", "rewardType", "rewardValue", "rewardCoin", "rewardGem"],
      level_rewards)
# The last kill row is the catch-all for matches without a kill.
table("_LevelExpSkillConfig", ["killCount", "expCount"],
      [row(1, 10), row(3, 20), row(5, 35), row(10, 60), row(15, 90), row(20, 120), row(0, 5)])
table("_LevelRankSkillConfig", ["rank", "expCount"],
      [row(1, 50), row(2, 40), row(3, 30), row(5, 20), row(10, 10), row(99, 5)])
level_exp = [row(1, 0)] + [row(lv, int(100 + 40 * (lv - 2) + 4 * (lv - 2) ** 2)) for lv in range(2, 61)]
level_exp.append(row(61, 99999999))  # the end of the road: nobody fills it
table("_LevelExpConfig", ["level", "exp"], level_exp)
table("_DoubleKillConfig", ["skillValue", "skillTime"], [row(v, 10) for v in range(2, 6)])
DEMO = [2005, 3004, 4003, 5003, 6002, 7001, 1001]
table("_DemoGiftConfig", ["tankID"], [row(str(t)) for t in DEMO])

# 79-85 Tank upgrades, 30 levels per type, in percent of the spawn stats.
# attackSpeed is negative: it shortens the firing interval.
for t in TANK_TYPES:
    price = 1 + 0.15 * (t - 1)
    rows = []
    for lv in range(30):
        seconds = int(60 * (lv + 1) ** 1.3)
        coins = int(round(200 * price * (lv + 1) ** 1.5, -1))
        rows.append(row(lv, 2 * lv, 2 * lv, round(0.5 * lv, 1), round(-0.5 * lv, 1), round(0.5 * lv, 1),
                        round(0.3 * lv, 1), seconds, coins, max(1, math.ceil(seconds / 180)), 0.25,
                        int(10 * price + 5 * lv)))
    table(f"_Tank{t}UpgradeConfig", ["level", "hp", "attack", "moveSpeed", "attackSpeed", "shootRange", "crit",
                                     "consumeTime", "consumeCoin", "consumeDiamond", "reducePercent",
                                     "offLineReward"], rows)

# 86-88 Daily tasks (one currency per row), weekday chests, reward boxes.
tasks = [(10, 30, 60, 0, (200, 400, 800)), (5, 10, 20, 1, (5, 10, 20)), (3, 8, 15, 0, (300, 600, 1000)),
         (2, 5, 10, 0, (200, 500, 900)), (1, 3, 5, 1, (5, 10, 15)), (200, 600, 1500, 0, (200, 400, 800)),
         (1, 3, 5, 1, (5, 10, 20)), (1, 2, 3, 0, (300, 500, 800))]
table("_TaskConfigs", ["id", "level1", "level2", "level3", "reward1", "reward2", "reward3"],
      [row(str(i), a, b, c, f"{k}|{r[0]}", f"{k}|{r[1]}", f"{k}|{r[2]}") for i, (a, b, c, k, r) in enumerate(tasks)])
chests = []
for day in range(1, 8):
    tanks = {1: "4001|4002", 2: "5001|5002", 3: "6001|3003", 4: "2001|2002", 5: "3001|3002", 6: "7001|7004"}
    chest5 = f"1|{30 + 5 * day}、2|{tanks[day]}" if day < 7 else "3|10005、2|7002|7003"
    chests.append(row(str(day), f"0|{200 + 50 * day}", f"1|{5 + day}", f"0|{400 + 100 * day}", f"1|{10 + 2 * day}",
                      chest5))
table("_TotalTaskConfigs", ["id", "reward1", "reward2", "reward3", "reward4", "reward5"], chests)
table("_BoxConfigs", ["id", "coin", "gem", "exp"], [row("1", 100, 0, 20), row("2", 200, 2, 40), row("3", 400, 5, 80)])

# 89-94 Idle tower defence: levels 1-30, three waves, spawn points 1-4.
ZOMBIES = {  # id: model, size, hp, speed, attack, range, drop pool
    1: ("Zombie_1", 1.0, 60, 2.0, 5, 1.5, 1), 2: ("Zombie_2", 1.1, 120, 1.8, 8, 1.5, 1),
    3: ("Zombie_3", 0.9, 80, 3.0, 6, 1.5, 2), 4: ("Zombie_4", 1.3, 300, 1.4, 15, 2.0, 2),
    5: ("Zombie_5", 1.0, 200, 2.2, 12, 6.0, 3), 6: ("Zombie_6", 1.6, 900, 1.2, 30, 2.5, 3),
}
spawns = []
for lv in range(1, 31):
    for wave in range(1, 4):
        for sp in range(1, 5):
            if sp > 2 + min(2, lv // 5):
                continue
            pool = [z for z in ZOMBIES if z <= min(6, 1 + lv // 3 + wave // 3)]
            ids = pool[-2:] if len(pool) > 1 else pool
            counts = [3 + lv // 2 + wave] + ([1 + lv // 4 + wave // 2] if len(ids) > 1 else [])
            spawns.append(row(str(lv * 1000 + wave * 10 + sp), lv, wave, sp, ",".join(map(str, ids)),
                              ",".join(map(str, counts)), 3 if wave == 1 else 5, round(max(0.6, 1.5 - 0.04 * lv), 2)))
table("_zombieSpawnConfigs", ["id", "level", "wave", "spawnPointId", "zombieIds", "counts", "standingTime",
                              "intervalTime"], spawns)
table("_zombieConfigs", ["id", "modelName", "modelSize", "hp", "moveSpd", "atk", "fireRange", "dropPoolId"],
      [row(str(z), m, s, hp, spd, atk, rng, str(pool)) for z, (m, s, hp, spd, atk, rng, pool) in ZOMBIES.items()])
table("_zombieDropPoolConfigs", ["id", "dropId", "dropCount", "modelName"],
      [row("1", "1", 5, "Coin"), row("2", "1", 10, "Coin"), row("3", "1", 25, "Coin")])
table("_idleTDTankConfigs", ["id", "shellType", "fireRange", "frequency"],
      # frequency: the firing period in passes (30 a second), a whole number
      [row(str(t), "1" if t != 6 else "2", 12 + t, round((1.2 - 0.08 * t) * 30)) for t in TANK_TYPES])
table("_tankBaseConfigs", ["id", "modelName", "hp"], [row("1", "TankBase", 2000)])
table("_tankGemPriceConfigs", ["id", "price"],
      [row(str(t), 100 + 60 * (t // 1000 - 1) + 20 * (t % 1000 - 1)) for t in PLAYER_TANKS])


def main(argv=None):
    parser = argparse.ArgumentParser(description="Writes the game's configuration tables.")
    parser.add_argument("--out", default=OUT, help="folder to write the tables to (default: assets/gamedata)")
    parser.add_argument("--translations", default=TRANSLATIONS,
                        help="folder of the <Column>.json translation files (default: tools/gamedata/translations)")
    options = parser.parse_args(argv)
    assert len(tables) == 94, len(tables)
    resolved = []
    try:
        for field, fields, rows in tables:
            if callable(rows):
                rows = rows(options)
                for r in rows:
                    assert len(r) == len(fields), (field, r)
            resolved.append((field, fields, rows))
    except AuthoringError as e:
        print(f"author_gamedata: {e}", file=sys.stderr)
        print("author_gamedata: nothing written", file=sys.stderr)
        return 1
    out = options.out
    os.makedirs(out, exist_ok=True)
    files = []
    for i, (field, fields, rows) in enumerate(resolved, start=1):
        name = f"{i:02d}_{field}.json"
        files.append(name)
        with open(os.path.join(out, name), "w", encoding="utf-8") as f:
            f.write('{"fields": ' + json.dumps(fields, ensure_ascii=False) + ',\n "rows": [\n')
            f.write(",\n".join("  " + json.dumps(r, ensure_ascii=False) for r in rows))
            f.write("\n ]}\n")
    with open(os.path.join(out, "manifest.json"), "w", encoding="utf-8") as f:
        json.dump({"tables": files}, f, ensure_ascii=False, indent=1)
        f.write("\n")
    with open(os.path.join(out, "GameDataSet.json"), "w", encoding="utf-8") as f:
        json.dump({"useTankMeshShadow": True, "vfxEnum": "high"}, f, indent=1)
        f.write("\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())
