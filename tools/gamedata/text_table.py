"""Builds the rows of the text table from texts.py and the translation files.

Simplified Chinese and English are written in texts.py. Traditional Chinese is
converted from the Simplified text with OpenCC (Taiwan phrasing), so it follows
every change of the Simplified text. The twelve other languages are read from
translations/<Column>.json, one JSON object per language mapping the text ID
(a decimal string) to the text. Anything missing stops the authoring: a
language cell never quietly falls back to English.
"""
import json
import os
import shutil
import subprocess

LANGUAGES = ["CNSimple", "CNTrad", "English", "Japanese", "German", "Swedish", "Korean", "Danish", "Thai",
             "Arabic", "Portuguese", "French", "Russian", "Vietnamese", "Turkish", "Permanecer"]
TRANSLATED = LANGUAGES[3:15]
OPENCC_CONFIG = "s2twp.json"


class AuthoringError(Exception):
    pass


def to_traditional(texts):
    """Converts Simplified Chinese texts to Traditional (Taiwan) in one OpenCC run."""
    for text in texts:
        if "\n" in text or "\r" in text:
            raise AuthoringError(f"text {text!r} holds a line break, which the OpenCC pass cannot keep apart")
    opencc = shutil.which("opencc")
    if not opencc:
        raise AuthoringError("opencc is not installed (scripts/setup installs it)")
    source = "".join(t + "\n" for t in texts)
    try:
        done = subprocess.run([opencc, "-c", OPENCC_CONFIG], input=source.encode("utf-8"), capture_output=True,
                              check=True)
    except subprocess.CalledProcessError as e:
        raise AuthoringError(f"opencc failed: {e.stderr.decode('utf-8', 'replace').strip()}") from e
    lines = done.stdout.decode("utf-8").split("\n")
    if lines and lines[-1] == "":
        lines.pop()
    if len(lines) != len(texts):
        raise AuthoringError(f"opencc gave {len(lines)} lines for {len(texts)} texts")
    return lines


def load_translations(directory, ids):
    """Reads every language file; returns {column: {id: text}} for exactly the given ids."""
    wanted = {str(i) for i in ids}
    problems = []
    found = {}
    for column in TRANSLATED:
        path = os.path.join(directory, column + ".json")
        try:
            with open(path, encoding="utf-8") as f:
                data = json.load(f)
        except FileNotFoundError:
            problems.append(f"{path}: missing")
            continue
        except (OSError, ValueError) as e:
            problems.append(f"{path}: unreadable: {e}")
            continue
        if not isinstance(data, dict):
            problems.append(f"{path}: not a JSON object")
            continue
        missing = sorted(wanted - data.keys(), key=_id_order)
        if missing:
            problems.append(f"{path}: no text for id(s) {', '.join(missing)}")
        extra = sorted(data.keys() - wanted, key=_id_order)
        if extra:
            problems.append(f"{path}: id(s) {', '.join(extra)} are no text of texts.py")
        texts = {}
        for key in sorted(wanted & data.keys(), key=_id_order):
            value = data[key]
            if not isinstance(value, str) or not value.strip():
                problems.append(f"{path}: id {key}: {value!r} is not a text")
            else:
                texts[int(key)] = value
        found[column] = texts
    if problems:
        raise AuthoringError("translations incomplete:\n  " + "\n  ".join(problems))
    return found


def _id_order(key):
    return (0, int(key), "") if key.isdigit() else (1, 0, key)


def build_rows(texts, translations_dir):
    """The table's rows in ID order: ID, the fifteen languages, the spare column."""
    ids = sorted(texts)
    translations = load_translations(translations_dir, ids)
    traditional = to_traditional([texts[i][0] for i in ids])
    rows = []
    for i, trad in zip(ids, traditional):
        cn, en = texts[i]
        cells = {"CNSimple": cn, "CNTrad": trad, "English": en, "Permanecer": ""}
        for column in TRANSLATED:
            cells[column] = translations[column][i]
        rows.append([str(i)] + [cells[c] for c in LANGUAGES])
    return rows
