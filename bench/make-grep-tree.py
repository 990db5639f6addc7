#!/usr/bin/env python3
"""Makes a tree of Japanese text files in mixed codes for `tavrin-bench grep`,
and the same tree in UTF-8 with LF line breaks for comparing with grep -rn.

usage: make-grep-tree.py OUT_MIXED OUT_UTF8 [FILES] [SEED]
"""
import os
import random
import sys

WORDS = ("検索 置換 編集 文字 設定 表示 保存 読込 窓 行 列 文書 辞書 変換 漢字 平仮名 片仮名 "
         "東京 大阪 京都 春 夏 秋 冬 朝 昼 夜 山 川 海 空 雲 雨 雪 風 花 鳥 月 星 "
         "プログラム ファイル フォルダ テキスト エディタ ウィンドウ メニュー ボタン "
         "abc data value count index ｶﾀｶﾅ 全角 半角").split()
# code name, python codec, line break
CODES = [("utf8", "utf-8", "\n"), ("sjis", "cp932", "\r\n"), ("euc", "euc_jp", "\n"),
         ("utf8crlf", "utf-8", "\r\n"), ("utf16", "utf-16", "\r\n"), ("sjiscr", "cp932", "\r")]


def line(rng):
    n = rng.randint(3, 14)
    s = "".join(rng.choice(WORDS) + rng.choice(["", "", "、", " ", "\t"]) for _ in range(n))
    return s.rstrip() + rng.choice(["。", "", "！"])


def main():
    out_mixed, out_utf8 = sys.argv[1], sys.argv[2]
    files = int(sys.argv[3]) if len(sys.argv) > 3 else 3000
    rng = random.Random(int(sys.argv[4]) if len(sys.argv) > 4 else 1)
    for i in range(files):
        sub = os.path.join("d%02d" % (i % 37), "e%d" % (i % 5))
        code, codec, nl = CODES[i % len(CODES)]
        name = "f%05d_%s.txt" % (i, code)
        lines = [line(rng) for _ in range(rng.randint(40, 160))]
        text = nl.join(lines) + nl
        for root, data in ((out_mixed, text.encode(codec)),
                           (out_utf8, "\n".join(lines).encode("utf-8") + b"\n")):
            os.makedirs(os.path.join(root, sub), exist_ok=True)
            with open(os.path.join(root, sub, name), "wb") as f:
                f.write(data)


if __name__ == "__main__":
    main()
