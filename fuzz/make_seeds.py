#!/usr/bin/env python3
"""Writes the seed corpora of the fuzz targets (fuzz/corpus/<target>/) from the shipped
content: the tables, layouts and animations of assets/, the atlases and pictures the build
draws (<build>/generated/), and a settings store that the desktop program fills by playing
a short script. Run after a build: python3 fuzz/make_seeds.py BUILD_DIR. Inputs kept from
fuzzing findings are named "found-*" and left in place."""

import pathlib
import struct
import subprocess
import sys
import tempfile

ROOT = pathlib.Path(__file__).resolve().parent.parent
ASSETS = ROOT / "assets"
CORPUS = ROOT / "fuzz" / "corpus"
TABLES = ["challenge", "chapter", "dailytask", "language", "reward", "section", "signin",
          "task", "treasure"]

# A first launch that takes the sign-in reward, closes the wheel and opens the leaderboard.
SESSION = """wait 6
tap SignInDialog btn_signin
wait 4
back
wait 1
tap btn_rank
wait 2
dump store
"""


def seeds(target, named):
    """Writes the seeds of a target anew; inputs that fuzzing found ("found-*") stay."""
    folder = CORPUS / target
    folder.mkdir(parents=True, exist_ok=True)
    for old in folder.iterdir():
        if not old.name.startswith("found-"):
            old.unlink()
    for name, data in named.items():
        (folder / name).write_bytes(data if isinstance(data, bytes) else data.encode())


def table_texts(lines=None):
    texts = []
    for name in TABLES:
        text = (ASSETS / "csv" / (name + ".csv")).read_text()
        if lines is not None:
            text = "".join(text.splitlines(True)[:lines])
        texts.append(text)
    return texts


def played_store(build):
    """The settings file and the stored texts after SESSION."""
    with tempfile.TemporaryDirectory() as data:
        out = subprocess.run(
            [str(build / "desktop" / "velloran"), "script", "-", "--data", data,
             "--start-time", "1766491200", "--seed", "7"],
            input=SESSION, capture_output=True, text=True, check=True).stdout
        store = (pathlib.Path(data) / "settings.sqlite").read_bytes()
    texts = {}
    for line in out.split("== store\n", 1)[1].splitlines():
        key, kind, value = (line.split(" ", 2) + [""])[:3]
        if kind == "string":
            texts[key] = value
    return store, texts


def huge_png():
    """70 bytes of PNG that claim 30000 x 30000 pixels (3.6 GB once decoded)."""
    import zlib

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + \
            struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", 30000, 30000, 8, 6, 0, 0, 0)) + \
        chunk(b"IDAT", zlib.compress(b"\0" * 17)) + chunk(b"IEND", b"")


def store_with(script):
    """A settings file made by the SQL script."""
    import sqlite3
    with tempfile.TemporaryDirectory() as folder:
        path = pathlib.Path(folder) / "s.db"
        db = sqlite3.connect(path)
        db.executescript(script)
        db.close()
        return path.read_bytes()


def out_of_order_store():
    """A store whose rows are out of key order: SQLite's quick check passes it."""
    import sqlite3
    with tempfile.TemporaryDirectory() as folder:
        path = pathlib.Path(folder) / "s.db"
        db = sqlite3.connect(path)
        db.executescript(
            "CREATE TABLE settings (key TEXT PRIMARY KEY NOT NULL COLLATE NOCASE, "
            "type TEXT NOT NULL, value) WITHOUT ROWID;"
            "INSERT INTO settings VALUES ('a','int',1),('B','int',2),('c','int',3);"
            "PRAGMA writable_schema=ON;"
            "UPDATE sqlite_schema SET sql='CREATE TABLE settings (key TEXT PRIMARY KEY NOT "
            "NULL, type TEXT NOT NULL, value) WITHOUT ROWID' WHERE name='settings';")
        db.close()
        return path.read_bytes()


def main():
    build = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ROOT / "build").resolve()
    generated = build / "generated"

    seeds("tables", {"shipped": "\0".join(table_texts()),
                     "first-rows": "\0".join(table_texts(12))})
    layouts = sorted((ASSETS / "GameUI").glob("*.csb")) + \
        [ASSETS / "LevelData" / n for n in ("LevelData_1.csb", "LevelData_1_0.csb",
                                            "LevelData_57.csb", "LevelData_10001.csb")]
    seeds("layout", {p.name: p.read_bytes() for p in layouts if p.exists()})
    seeds("animation", {p.parent.name + "-" + p.name: p.read_bytes()
                        for p in sorted(list((ASSETS / "animation").rglob("*.csb")) +
                                        list((ASSETS / "animal").rglob("*.csb")))})
    seeds("atlas", {p.name: p.read_bytes() for p in sorted(generated.rglob("*.atlas.json"))})
    pictures = {p.parent.name + "-" + p.name: p.read_bytes()
                for p in sorted(generated.rglob("*.png")) if p.stat().st_size < 40000}
    pictures["claims-30000x30000"] = huge_png()
    seeds("png", pictures)

    store, texts = played_store(build)
    chapters = ["savechapter%d_unlock_section" % c for c in range(1, 16)]
    keys = ["save_unlock_chapter_list", "LoginSystemTime", "save_rewarded_treasure_list",
            "save_rewarded_task_list"] + chapters
    later = dict(texts, save_unlock_chapter_list="1|2|3|4", save_rewarded_treasure_list="1|2",
                 save_rewarded_task_list="2|5", LoginSystemTime="125,11,22,6,",
                 savechapter1_unlock_section="1,5200,3,0|2,4100,2,0|3,6050,1,0|4,0,0,0")
    seeds("progress", {"first-launch": "\0".join(texts.get(k, "") for k in keys),
                       "some-play": "\0".join(later.get(k, "") for k in keys)})
    top = texts.get("save_google_Top_velloran_total_stars", "")
    mine = texts.get("save_my_google_rank_velloran_total_stars", "")
    seeds("rank_entries", {"top": top, "mine": mine})
    seeds("settings_open", {
        "played": store, "rows-out-of-order": out_of_order_store(), "empty": b"",
        # a comma more in the declaration: a fourth column that refuses every insert
        "extra-column": store_with("CREATE TABLE settings (key TEXT PRIMARY KEY NOT NULL, "
                                   "type,TEXT NOT NULL, value) WITHOUT ROWID;"),
        "trigger": store_with("CREATE TABLE settings (key TEXT PRIMARY KEY NOT NULL, type TEXT "
                              "NOT NULL, value) WITHOUT ROWID; CREATE TRIGGER forget AFTER INSERT "
                              "ON settings BEGIN DELETE FROM settings; END;")})

    day_texts = [line.split(",", 4) for line in
                 (ASSETS / "csv" / "language.csv").read_text().splitlines()[3:]]
    seeds("task_text", {"text-%s" % row[0]: struct.pack("<3i", 3, 2, 3) + row[2].encode()
                        for row in day_texts if "%d" in row[2]})

    scripts = {"readme": "wait 4\ndump tree\ndump host\n", "session": SESSION,
               "every-step": 'wait 0.5\ntap SectionScene "btn_rank"\ntouch 100 200\n'
                             "drag 10 20 30 40 0.5\nback\n"
                             'host AdvertisementFactory.EnterAdvShowCompelete ""\n'
                             "clock +60\nclock 1766491200\nrestart\nbackground\nforeground\n"
                             "expect present SectionScene\nexpect missing StartDialog\n"
                             'expect text head goldback num = 15000\n'
                             "expect setting Coin_Save = 15000\nexpect unset save_ticket\n"
                             "dump tree #3\ndump store\ndump host\ndump sounds\n"
                             "screenshot out/map.png\n"}
    seeds("script", scripts)
    seeds("options", {"script": "script\0-\0--data\0/tmp/v\0--frame\0720x1280\0--seed\0""7",
                      "play": "play\0--language\0zh_CN\0--country\0CN\0--start-time\0"
                              "1766491200\0--ad-seconds\0""2.5\0--no-videos\0--app-wall\0"
                              "3\0--level\0""57\0--close-after\0""5\0--last-picture\0a.png",
                      # values from_chars reads but no range check refused
                      "ad-seconds-nan": "play\0--ad-seconds\0nan",
                      "close-after-inf": "play\0--close-after\0inf"})
    # Operations of the host callback target: launch flow, a level, the leaderboard.
    ops = bytes([3, 0, 1, 9, 60, 10, 0, 9, 30, 7, 20]) + top.encode()[:20] + \
        bytes([0, 6, 7]) + b"success" + bytes([1, 12, 4, 9, 100, 1, 0, 5, 0x43, 0x11, 0, 0,
                                               11, 9, 30, 4, 13, 9, 5, 13, 3, 255, 0x41, 1])
    seeds("host_callbacks", {"flow": ops})


if __name__ == "__main__":
    main()
