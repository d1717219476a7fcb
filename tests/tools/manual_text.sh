#!/bin/sh
# The operator's manual can be searched and copied from: its text layer holds the ideographs
# as written, never a Kangxi radical (U+2F00-U+2FDF) or radical supplement (U+2E80-U+2EFF)
# standing for one ("员⼯" for 员工).
pdf=$1
command -v pdftotext >/dev/null || { echo "SKIP: pdftotext (poppler-utils) is not installed"; exit 77; }
text=$(pdftotext "$pdf" - | LC_ALL=C.UTF-8 tr -d '\f') || exit 1
radicals=$(printf '%s' "$text" | LC_ALL=C.UTF-8 grep -o -P '[\x{2E80}-\x{2EFF}\x{2F00}-\x{2FDF}]' | sort | uniq -c | sort -rn | head -5)
if [ -n "$radicals" ]; then
  echo "radicals in the manual's text layer:"; echo "$radicals"; exit 1
fi
for words in 员工 金额 操作说明; do
  printf '%s' "$text" | grep -q "$words" || { echo "the manual's text does not read \"$words\""; exit 1; }
done
echo "the manual's text reads as written"
