#!/usr/bin/env python3
"""Writes Japanese prose in UTF-8 for `tavrin-bench reshape` and `extract`:
paragraphs of long lines with Latin words, digits, punctuation, item heads
and empty lines between paragraphs. With --one-line everything goes on one
line.

usage: make-prose.py OUT MEGABYTES [SEED] [--one-line]
"""
import random
import sys

WORDS = ("検索 置換 編集 文字 設定 表示 保存 読込 行 列 文書 辞書 変換 漢字 平仮名 片仮名 "
         "東京 大阪 京都 春 夏 秋 冬 朝 昼 夜 山 川 海 空 雲 雨 雪 風 花 鳥 月 星 "
         "プログラム ファイル フォルダ テキスト エディタ ウィンドウ メニュー ボタン "
         "です ます した する から まで の は が を に で と "
         "Qt data value count index editor 2024 3 ｶﾀｶﾅ 全角 半角 「引用」 『書名』").split()
HEADS = ["", "", "", "", "1.", "2)", "・", "※", "　", "  "]


def sentence(rng):
    n = rng.randint(4, 16)
    s = "".join(rng.choice(WORDS) + rng.choice(["", "", "", "、", " "]) for _ in range(n))
    return s.rstrip(" 、") + rng.choice(["。", "。", "！", "？", ""])


def main():
    args = [a for a in sys.argv[1:] if not a.startswith("--")]
    one_line = "--one-line" in sys.argv
    out, megabytes = args[0], float(args[1])
    rng = random.Random(int(args[2]) if len(args) > 2 else 1)
    limit = int(megabytes * 1024 * 1024)
    size = 0
    with open(out, "w", encoding="utf-8", newline="\n") as f:
        while size < limit:
            lines = []
            for _ in range(rng.randint(1, 6)):
                line = rng.choice(HEADS) + "".join(sentence(rng) for _ in range(rng.randint(1, 6)))
                lines.append(line)
            text = ("" if one_line else "\n").join(lines) + ("" if one_line else "\n\n")
            f.write(text)
            size += len(text.encode("utf-8"))


if __name__ == "__main__":
    main()
