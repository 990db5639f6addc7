#!/usr/bin/env python3
"""Writes files of known character code and line break for measuring code
detection, and counts how many of them `tavrin-bench detect` reads right.

  make-detect-samples.py words OUT [SEED] [--level2]
      2,000 distinct words of two to six kanji (lengths alike), drawn with the
      seed (default 46) from JIS X 0208 level 1 (with --level2, levels 1
      and 2), each saved as a one-line file in UTF-8, EUC-JP and Shift-JIS,
      ending in LF, in CRLF and in no line break. The words go to
      OUT/words.txt.
  make-detect-samples.py corpus OUT
      Full files: Japanese prose in the 13 codes detection tells apart, with
      CR, LF and CRLF, in four sizes, and a few cases besides.
  make-detect-samples.py count BENCH OUT [--list]
      Runs BENCH detect over the files of OUT and prints, for each group,
      how many read in their own code (and with their own line break); with
      --list, also each file read in another code.

Every file's code and line break are in OUT/expected.tsv.
"""
import collections
import os
import random
import subprocess
import sys

BREAKS = {"CR": "\r", "LF": "\n", "CRLF": "\r\n"}


def jis_kanji(level2):
    rows = range(16, 85 if level2 else 48)
    last_cells = {47: 51, 84: 6}
    chars = []
    for row in rows:
        for cell in range(1, last_cells.get(row, 94) + 1):
            chars.append(bytes([0xA0 + row, 0xA0 + cell]).decode("euc_jp"))
    return chars


class Writer:
    def __init__(self, out):
        self.out = out
        self.rows = []

    def write(self, relative, data, code, lb, group):
        path = os.path.join(self.out, relative)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(data)
        self.rows.append((relative, code, lb, group))

    def close(self):
        with open(os.path.join(self.out, "expected.tsv"), "w", encoding="utf-8") as f:
            for row in self.rows:
                f.write("\t".join(row) + "\n")


def words(out, seed, level2):
    rng = random.Random(seed)
    kanji = jis_kanji(level2)
    found = []
    seen = set()
    while len(found) < 2000:
        word = "".join(rng.choice(kanji) for _ in range(rng.randint(2, 6)))
        if word not in seen:
            seen.add(word)
            found.append(word)
    os.makedirs(out, exist_ok=True)
    with open(os.path.join(out, "words.txt"), "w", encoding="utf-8") as f:
        f.write("\n".join(found) + "\n")
    w = Writer(out)
    codes = (("utf8", "utf-8", "UTF-8"), ("eucjp", "euc_jp", "EUC-JP"), ("sjis", "shift_jis", "Shift-JIS"))
    for folder, codec, name in codes:
        for lb, ending in (("LF", "\n"), ("CRLF", "\r\n"), ("none", "")):
            for i, word in enumerate(found):
                w.write(f"{folder}/{lb}/{i:04}.txt", (word + ending).encode(codec), name,
                        "CRLF" if lb == "none" else lb, f"{name} {lb}")
    w.close()


SENTENCES = [
    "今日は朝から雨が降っていたので、駅まで歩いて行った。",
    "この文書は文字コードの判定を確かめるために書いた。",
    "設定を変えたら、一度保存してから開き直してください。",
    "表の三行目に誤りがあったので直しておきました。",
    "会議は午後二時から第二会議室で行います。",
    "ファイルを開くと、文字化けしていないか確かめる。",
    "カタカナのテキストとひらがなの説明が混じっています。",
    "価格は1,200円（税込）です。",
    "Version 3.2 で検索と置換の速さが上がった。",
    "「引用」と『書名』の括弧を使い分ける。",
    "東京、大阪、京都、名古屋、福岡を回った。",
    "夜になると風が冷たくなり、星がよく見えた。",
    "行番号と桁位置はステータスバーに出ます。",
    "半角ｶﾀｶﾅも少しだけ含めておく。",
    "ＡＢＣ全角英字と１２３全角数字もある。",
    "item 42: value = 0x1F, count = 7",
]


def prose(rng, size, lb):
    text = ""
    while len(text.encode("utf-8")) < size:
        line = "".join(rng.choice(SENTENCES) for _ in range(rng.randint(1, 4)))
        text += line + lb
    return text


CODES = [
    # name, codec, byte-order mark
    ("Shift-JIS", "cp932", b""),
    ("EUC-JP", "euc_jp", b""),
    ("ISO 2022-JP", "iso2022_jp", b""),
    ("UTF-8", "utf-8", b""),
    ("UTF-8 Bom", "utf-8", b"\xef\xbb\xbf"),
    ("UTF-16BE", "utf-16-be", b""),
    ("UTF-16BE Bom", "utf-16-be", b"\xfe\xff"),
    ("UTF-16LE", "utf-16-le", b""),
    ("UTF-16LE Bom", "utf-16-le", b"\xff\xfe"),
    ("UTF-32BE", "utf-32-be", b""),
    ("UTF-32BE Bom", "utf-32-be", b"\x00\x00\xfe\xff"),
    ("UTF-32LE", "utf-32-le", b""),
    ("UTF-32LE Bom", "utf-32-le", b"\xff\xfe\x00\x00"),
]
SIZES = (300, 3000, 30000, 300000)  # UTF-8 bytes of the text


def iso2022(text):
    # Half-width katakana has no place in ISO-2022-JP: its full-width forms.
    import unicodedata
    return "".join(unicodedata.normalize("NFKC", c) if "\uff61" <= c <= "\uff9f" else c for c in text)


def corpus(out):
    rng = random.Random(163)
    w = Writer(out)
    for size in SIZES:
        for lb, ending in BREAKS.items():
            text = prose(rng, size, ending)
            for name, codec, mark in CODES:
                body = iso2022(text) if codec == "iso2022_jp" else text
                file = f"{name.replace(' ', '_')}-{lb}-{size}.txt"
                w.write(file, mark + body.encode(codec), name, lb, "full files")
    ascii_head = "".join(f"plain ASCII line {i}\n" for i in range(600))  # past the sample
    tail = prose(rng, 3000, "\n")
    for name, codec in (("UTF-8", "utf-8"), ("EUC-JP", "euc_jp"), ("Shift-JIS", "cp932")):
        w.write(f"case-ascii-then-{codec}.txt", (ascii_head + tail).encode(codec), name, "LF", "cases")
    w.write("case-utf8-feff-inside.txt", ("line \ufeff one\r\n" * 200).encode("utf-8"), "UTF-8", "CRLF", "cases")
    w.write("case-utf8-emoji.txt", (tail + "絵文字😀と𠮷野家\n").encode("utf-8"), "UTF-8", "LF", "cases")
    w.write("case-sjis-halfwidth.txt", ("ｱｲｳｴｵ ｶｷｸｹｺ ﾃｷｽﾄ\r\n" * 100).encode("cp932"), "Shift-JIS", "CRLF", "cases")
    w.write("case-eucjp-halfwidth.txt", ("ｱｲｳｴｵ ｶｷｸｹｺ ﾃｷｽﾄ\n" * 100).encode("euc_jp"), "EUC-JP", "LF", "cases")
    w.close()


def count(bench, out, listed):
    rows = []
    with open(os.path.join(out, "expected.tsv"), encoding="utf-8") as f:
        for line in f:
            rows.append(line.rstrip("\n").split("\t"))
    detected = {}
    env = dict(os.environ)
    for start in range(0, len(rows), 500):
        part = rows[start:start + 500]
        result = subprocess.run([bench, "detect"] + [os.path.join(out, r[0]) for r in part],
                                capture_output=True, check=True, env=env)
        for line in result.stdout.decode("utf-8").splitlines():
            code, lb, path = line.split("\t")
            detected[os.path.relpath(path, out)] = (code, lb)
    totals = collections.OrderedDict()
    wrong = collections.defaultdict(collections.Counter)
    for relative, code, lb, group in rows:
        got = detected[relative]
        t = totals.setdefault(group, [0, 0, 0])
        t[0] += 1
        t[1] += got[0] == code
        t[2] += got == (code, lb)
        if got[0] != code:
            wrong[group][got[0]] += 1
            if listed:
                print(f"{relative}\t{got[0]}")
    for group, (n, right, both) in totals.items():
        misread = ", ".join(f"{c} {k}" for k, c in wrong[group].most_common())
        print(f"{group}\t{right}/{n} in their code\t{both}/{n} with their line break\t{misread}")


def main():
    args = [a for a in sys.argv[1:] if not a.startswith("--")]
    if len(args) >= 2 and args[0] == "words":
        words(args[1], int(args[2]) if len(args) > 2 else 46, "--level2" in sys.argv)
    elif len(args) == 2 and args[0] == "corpus":
        corpus(args[1])
    elif len(args) == 3 and args[0] == "count":
        count(args[1], args[2], "--list" in sys.argv)
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main()
