#!/usr/bin/env python3
"""Writes two UTF-8 files for `tavrin-bench diff` and `diff`: LEFT has LINES
lines of mixed Japanese and Latin text, RIGHT is LEFT with PERCENT of its
lines changed (three in five edited in place, one deleted, one inserted),
spread evenly at random over the file.

usage: make-diff-pair.py LEFT RIGHT [LINES] [PERCENT] [SEED]
"""
import random
import sys

WORDS = ("検索 置換 編集 文字 設定 表示 保存 読込 行 列 文書 辞書 変換 漢字 "
         "東京 大阪 春 夏 秋 冬 山 川 海 空 プログラム ファイル テキスト "
         "です ます の は が を に "
         "int value = count; index return if else for (i) {} // data editor 2024 3").split()


def line(rng):
    out = ""
    while len(out.encode("utf-8")) < rng.randint(20, 60):
        out += rng.choice(WORDS) + rng.choice(["", " ", " ", "、"])
    return out.rstrip()


def main():
    left_path, right_path = sys.argv[1], sys.argv[2]
    count = int(sys.argv[3]) if len(sys.argv) > 3 else 100000
    percent = float(sys.argv[4]) if len(sys.argv) > 4 else 1.0
    rng = random.Random(int(sys.argv[5]) if len(sys.argv) > 5 else 1)
    left = [line(rng) for _ in range(count)]
    changed = set(rng.sample(range(count), int(count * percent / 100)))
    right = []
    for i, text in enumerate(left):
        if i not in changed:
            right.append(text)
            continue
        kind = rng.randrange(5)
        if kind < 3:
            words = text.split(" ")
            words[rng.randrange(len(words))] = rng.choice(WORDS)
            edited = " ".join(words)
            right.append(edited if edited != text else text + "。")
        elif kind == 3:
            right.append(text)
            right.append(line(rng))
        # kind 4: deleted
    for path, lines in ((left_path, left), (right_path, right)):
        with open(path, "w", encoding="utf-8", newline="\n") as f:
            f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
