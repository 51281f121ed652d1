"""Every text a template shows comes from the text table: a Text component
with words in it carries a TextView naming a row, unless it is on the short
list below (names, key letters, and placeholders the code overwrites)."""
import json
import os
import re
import sys
import tempfile
import unittest

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
RESOURCES = os.path.join(ROOT, "assets", "resources")
TABLE = os.path.join(ROOT, "assets", "gamedata", "21__TextConfig.json")

# (template path under assets/resources, text): shown as written, on purpose.
KEPT = {
    # Each language's own name on the language picker.
    *(("UIPrefab/多语言.json", name) for name in (
        "简体中文", "繁體中文", "English", "日本語", "Deutsch", "Svenska", "한국어", "Dansk", "ไทย", "العربية",
        "Português", "Français", "Русский", "Tiếng Việt", "Türkçe")),
    # The code writes "Lv." or "LV. " and the level over these.
    ("Battle/TankName.json", "Lv.1"), ("UIPrefab/主界面.json", "Lv.1"), ("UIPrefab/坦克轮播.json", "Lv.1"),
    ("坦克升级系统.json", "Lv.1"), ("UIPrefab/技能升级界面.json", "LV. 1"),
    # The code writes a text of the table over these: the countdown's last
    # step (122) and the critical-hit pop-up (809).
    ("Timming.json", "GO"), ("Scene/TankUI.json", "CRIT!"),
    # The player's default name, shown until they type one.
    ("UIPrefab/玩家信息.json", "Vexor"),
    # The first-place badge.
    ("BattleNo1.json", "No.1"),
}
WORDS = re.compile(r"[^\W\d_]{2,}")  # two letters in a row: a key letter or "x2" is no word


def fixed_texts(resources, table_ids):
    """(template, object path, text, problem) for every text that does not read from the table."""
    found = []
    for folder, _, names in os.walk(resources):
        for name in sorted(names):
            if not name.endswith(".json"):
                continue
            path = os.path.join(folder, name)
            rel = os.path.relpath(path, resources).replace(os.sep, "/")
            if rel.startswith("Debug/"):
                continue  # developer harnesses, never shown to players
            with open(path, encoding="utf-8") as f:
                try:
                    node = json.load(f)
                except ValueError:
                    continue
            if isinstance(node, dict):
                _walk(node, rel, "", table_ids, found)
    return found


def _walk(node, rel, parent, table_ids, found):
    where = parent + "/" + str(node.get("name", "?"))
    components = node.get("components", [])
    views = [c for c in components if isinstance(c, dict) and c.get("type") == "TextView"]
    for c in components:
        if not isinstance(c, dict) or c.get("type") != "Text":
            continue
        text = c.get("text", "")
        if views:
            ids = [i for i in str(views[0].get("String2Ids", "")).split(" ") if i]
            for i in ids:
                if i not in table_ids:
                    found.append((rel, where, text, f"TextView id {i} is not in the text table"))
            if not ids:
                found.append((rel, where, text, "TextView names no id"))
        elif WORDS.search(text) and (rel, text) not in KEPT:
            found.append((rel, where, text, "fixed text: give the object a TextView and the text a row"))
    for child in node.get("children", []):
        if isinstance(child, dict):
            _walk(child, rel, where, table_ids, found)


def table_ids():
    with open(TABLE, encoding="utf-8") as f:
        return {row[0] for row in json.load(f)["rows"]}


class TemplateTexts(unittest.TestCase):
    def test_shipped_templates_read_their_texts_from_the_table(self):
        found = fixed_texts(RESOURCES, table_ids())
        self.assertEqual(found, [], "\n".join(f"{r}: {w}: {t!r}: {p}" for r, w, t, p in found))

    def test_finds_fixed_texts_and_dangling_ids(self):
        template = {"name": "Panel", "components": [], "children": [
            {"name": "ok", "components": [{"type": "Text", "text": "确定"}, {"type": "TextView", "String2Ids": "1"}]},
            {"name": "later", "components": [{"type": "Text", "text": "Later"}]},
            {"name": "gone", "components": [{"type": "Text", "text": ""}, {"type": "TextView", "String2Ids": "9"}]},
            {"name": "key", "components": [{"type": "Text", "text": "E"}]},
            {"name": "count", "components": [{"type": "Text", "text": "x2 0/100"}]},
        ]}
        with tempfile.TemporaryDirectory() as d:
            with open(os.path.join(d, "Panel.json"), "w", encoding="utf-8") as f:
                json.dump(template, f, ensure_ascii=False)
            found = fixed_texts(d, {"1"})
        self.assertEqual([(w, p.split(":")[0]) for _, w, _, p in found],
                         [("/Panel/later", "fixed text"), ("/Panel/gone", "TextView id 9 is not in the text table")])


if __name__ == "__main__":
    unittest.main()
