#!/usr/bin/env python3
"""Checks that `tavrin-bench grep` finds the same lines as grep -rn.

usage: check-grep-hits.py TAVRIN_BENCH MIXED_TREE UTF8_TREE KEYWORD

Runs tavrin-bench grep on the tree in mixed codes and grep -rn on its UTF-8
copy, turns both into "relative path:line:text" and compares them as sets.
"""
import subprocess
import sys


def ours(bench, root, keyword):
    out = subprocess.run([bench, "grep", root, keyword, "--case"], capture_output=True,
                         check=True).stdout.decode("utf-8")
    lines, current = set(), None
    for line in out.splitlines():
        if line.startswith("::"):
            current = line[2:][len(root.rstrip("/")) + 1:]
        else:
            number, _column, text = line.split(":", 2)
            lines.add("%s:%d:%s" % (current, int(number), text))
    return lines


def theirs(root, keyword):
    out = subprocess.run(["grep", "-rn", "--", keyword, root], capture_output=True).stdout
    prefix = root.rstrip("/") + "/"
    return {line[len(prefix):] for line in out.decode("utf-8").splitlines()}


def main():
    bench, mixed, utf8, keyword = sys.argv[1:5]
    a, b = ours(bench, mixed, keyword), theirs(utf8, keyword)
    print("tavrin-bench: %d lines, grep -rn: %d lines, only tavrin: %d, only grep: %d"
          % (len(a), len(b), len(a - b), len(b - a)))
    for line in sorted(a - b)[:5]:
        print("only tavrin:", line)
    for line in sorted(b - a)[:5]:
        print("only grep:", line)
    return 0 if a == b else 1


if __name__ == "__main__":
    sys.exit(main())
