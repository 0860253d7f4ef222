"""Writes the blocks of commands (indented by four spaces) of one README section as
OUT/block1.sh, OUT/block2.sh, ..., and fails unless the section has as many as expected.

usage: python3 tests/readme_blocks.py README SECTION COUNT OUT
"""
import re
import sys

readme, title, count, out = sys.argv[1], sys.argv[2], int(sys.argv[3]), sys.argv[4]
text = open(readme, encoding="utf-8").read()
found = re.search(rf"^## {re.escape(title)}\n(.*?)(?=^## |\Z)", text, re.S | re.M)
if not found:
    sys.exit(f"the README has no section '{title}'")
blocks, current = [], []
for line in found.group(1).split("\n"):
    if line.startswith("    "):
        current.append(line[4:])
    elif current:
        blocks.append(current)
        current = []
if current:
    blocks.append(current)
if len(blocks) != count:
    sys.exit(f"expected {count} blocks of commands in the README's section '{title}', found {len(blocks)}")
for n, block in enumerate(blocks, 1):
    open(f"{out}/block{n}.sh", "w").write("\n".join(block) + "\n")
