#!/bin/sh
# The help-file generator packs the fixture pages into exactly the golden archive.
# Usage: tst_helpmake.sh <source folder> <output file>
set -e
python3 "$1/resources/make_help.py" "$1/tests/fixtures/help" "$2"
cmp "$2" "$1/tests/fixtures/help/tiny.chm"
echo "generator output matches tiny.chm"
