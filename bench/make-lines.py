#!/usr/bin/env python3
"""Writes short lines of ASCII and Japanese words in UTF-8 for
`tavrin-bench sort` and `uniq` and the window's line tools: by default
1,000,000 lines, about 16 MB, many of them repeated. With --sorted the lines
come out in code-unit order (the order of `LC_ALL=C sort` for these
characters), the input that uniq is measured on.

usage: make-lines.py OUT [LINES] [SEED] [--sorted]
"""
import random
import sys

ASCII = ("alpha beta gamma delta epsilon zeta theta kappa lambda sigma omega "
         "data value count index editor window buffer cursor line column "
         "sort uniq only contain filter key start length case order "
         "Qt Linux tavrin mekkel file folder path name text code break "
         "A B C X Y Z 0 1 2 3 7 42 100 2024 x86 utf8 sjis eucjp").split()
JAPANESE = ("検索 置換 編集 文字 設定 表示 保存 読込 行 列 文書 辞書 変換 漢字 "
            "平仮名 片仮名 東京 大阪 京都 春 夏 秋 冬 朝 昼 夜 山 川 海 空 雲 "
            "プログラム ファイル フォルダ テキスト エディタ ウィンドウ メニュー "
            "ボタン です ます した する から まで の は が を に で と "
            "ｶﾀｶﾅ 全角 半角 「引用」 『書名』 ー 〜 ①").split()


def line(rng):
    words = []
    for _ in range(rng.choice((1, 2, 3, 3, 3))):
        words.append(rng.choice(ASCII if rng.random() < 0.5 else JAPANESE))
    if rng.random() < 0.4:
        words.append(str(rng.randrange(1000)))
    return " ".join(words)


def main():
    args = [a for a in sys.argv[1:] if not a.startswith("--")]
    if not args:
        sys.exit(__doc__)
    out = args[0]
    count = int(args[1]) if len(args) > 1 else 1000000
    rng = random.Random(int(args[2]) if len(args) > 2 else 1)
    lines = [line(rng) for _ in range(count)]
    if "--sorted" in sys.argv:
        # Every character is below U+10000: code points order as UTF-16
        # code units and as UTF-8 bytes do.
        lines.sort()
    with open(out, "w", encoding="utf-8", newline="\n") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
