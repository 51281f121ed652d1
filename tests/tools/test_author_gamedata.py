"""The authoring tool's text table: translations read strictly, Traditional
Chinese from OpenCC, and a rerun reproducing the shipped tables."""
import contextlib
import io
import json
import os
import sys
import tempfile
import unittest

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tools", "gamedata"))

import author_gamedata  # noqa: E402
import text_table  # noqa: E402

SHIPPED = os.path.join(ROOT, "assets", "gamedata")
TEXTS = {7: ("视频奖励", "Video reward"), 12: ("第{0}关", "Level {0}"), 390: ("设置", "Settings")}


def write_translations(directory, texts, change=None):
    """One file per language; change(column, data) may damage a file's content."""
    for column in text_table.TRANSLATED:
        data = {str(i): f"{column}:{en}" for i, (_, en) in texts.items()}
        if change:
            data = change(column, data)
        if data is None:
            continue
        with open(os.path.join(directory, column + ".json"), "w", encoding="utf-8") as f:
            f.write(data if isinstance(data, str) else json.dumps(data, ensure_ascii=False))


def shipped_translations(directory):
    """The language columns of the shipped text table, as translation files."""
    with open(os.path.join(SHIPPED, "21__TextConfig.json"), encoding="utf-8") as f:
        table = json.load(f)
    for column in text_table.TRANSLATED:
        k = table["fields"].index(column)
        with open(os.path.join(directory, column + ".json"), "w", encoding="utf-8") as f:
            json.dump({r[0]: r[k] for r in table["rows"]}, f, ensure_ascii=False)


class TextRows(unittest.TestCase):
    def test_columns_come_from_their_sources(self):
        with tempfile.TemporaryDirectory() as d:
            write_translations(d, TEXTS)
            rows = text_table.build_rows(TEXTS, d)
        self.assertEqual([r[0] for r in rows], ["7", "12", "390"])
        by_column = dict(zip(["ID"] + text_table.LANGUAGES, rows[0]))
        self.assertEqual(by_column["CNSimple"], "视频奖励")
        self.assertEqual(by_column["CNTrad"], "影片獎勵")  # Taiwan phrasing, not just characters
        self.assertEqual(by_column["English"], "Video reward")
        self.assertEqual(by_column["Thai"], "Thai:Video reward")
        self.assertEqual(by_column["Turkish"], "Turkish:Video reward")
        self.assertEqual(by_column["Permanecer"], "")
        self.assertEqual(rows[1][2], "第{0}關")
        self.assertEqual(rows[2][2], "設定")

    def test_incomplete_translations_stop_the_authoring(self):
        def only(target, damage):
            return lambda column, data: damage(data) if column == target else data

        cases = [
            ("file missing", only("Thai", lambda d: None), "Thai.json: missing"),
            ("id missing", only("Korean", lambda d: {k: v for k, v in d.items() if k != "12"}),
             "Korean.json: no text for id(s) 12"),
            ("stale id", only("German", lambda d: {**d, "13": "x"}), "13 are no text"),
            ("id with a leading zero", only("German", lambda d: {**d, "012": "x"}), "012 are no text"),
            ("empty text", only("Arabic", lambda d: {**d, "7": " "}), "Arabic.json: id 7"),
            ("not a text", only("French", lambda d: {**d, "7": 7}), "French.json: id 7"),
            ("not an object", only("Danish", lambda d: list(d.values())), "Danish.json: not a JSON object"),
            ("broken JSON", only("Swedish", lambda d: "{\"7\": "), "Swedish.json: unreadable"),
        ]
        for name, change, expected in cases:
            with self.subTest(name), tempfile.TemporaryDirectory() as d:
                write_translations(d, TEXTS, change)
                with self.assertRaises(text_table.AuthoringError) as caught:
                    text_table.build_rows(TEXTS, d)
                self.assertIn(expected, str(caught.exception))

    def test_line_breaks_cannot_pass_through_opencc(self):
        with self.assertRaises(text_table.AuthoringError):
            text_table.to_traditional(["一\n二"])


class Rerun(unittest.TestCase):
    def test_missing_translations_write_nothing(self):
        with tempfile.TemporaryDirectory() as d:
            out = os.path.join(d, "out")
            err = io.StringIO()
            with contextlib.redirect_stderr(err):
                status = author_gamedata.main(["--out", out, "--translations", os.path.join(d, "none")])
            self.assertEqual(status, 1)
            self.assertFalse(os.path.exists(out))
            self.assertIn("Japanese.json: missing", err.getvalue())

    def test_rerun_reproduces_the_shipped_tables(self):
        # With the shipped language columns as input, every file comes out byte
        # for byte as shipped: texts.py, OpenCC and the other tables agree with it.
        with tempfile.TemporaryDirectory() as d:
            shipped_translations(d)
            out = os.path.join(d, "out")
            self.assertEqual(author_gamedata.main(["--out", out, "--translations", d]), 0)
            for name in sorted(os.listdir(out)):
                with self.subTest(name):
                    with open(os.path.join(out, name), "rb") as a, open(os.path.join(SHIPPED, name), "rb") as b:
                        self.assertTrue(a.read() == b.read(), f"{name} differs from the shipped file: rerun the tool")

    @unittest.skipUnless(os.path.isdir(author_gamedata.TRANSLATIONS), "no translation files yet")
    def test_shipped_table_holds_the_translation_files(self):
        rows = text_table.build_rows(author_gamedata.TEXTS, author_gamedata.TRANSLATIONS)
        with open(os.path.join(SHIPPED, "21__TextConfig.json"), encoding="utf-8") as f:
            shipped = json.load(f)["rows"]
        self.assertEqual(rows, shipped, "the translation files changed: rerun tools/gamedata/author_gamedata.py")


if __name__ == "__main__":
    unittest.main()
