#!/usr/bin/env python3
"""Builds the spell checker's default word list from Debian's common-word list.

Usage: make_dictionary.py <word list> <roofing words> <output>
"""
import sys

HEAD = ["", "'", "-", "--", "#15lb", "#30lb", "#address", "#citystatezip", "#date", "#date2",
        "#jobaddress", "#jobcity", "#name", "#paragraph_marker", "#planlotnumber", "#price",
        "&", "/", "+", "3D"]
MARKER_WORDS = ["citystatezip", "jobaddress", "jobcity", "planlotnumber", "date2"]
ABBREVIATIONS = ["I", "ASTM", "U.S.", "e.g.", "i.e.", "c.o.d.", "etc.", "Inc.", "LLC", "OSB", "PVC",
                 "EPDM", "TPO", "UL", "sq.", "ft.", "lb.", "lbs."]


def main():
    source, trade, output = sys.argv[1:4]
    words = set()
    with open(source, encoding="utf-8") as f:
        for line in f:
            w = line.strip()
            if w and "'" not in w and w.isascii():
                words.add(w)
    with open(trade, encoding="utf-8") as f:
        words.update(w.strip() for w in f if w.strip() and not w.startswith("#"))
    words.update(MARKER_WORDS)
    words.update(ABBREVIATIONS)
    words.difference_update(HEAD)
    body = sorted(words, key=lambda w: (w.replace("-", "").lower(), w))
    text = "".join(line + "\r\n" for line in HEAD + body)
    with open(output, "wb") as f:
        f.write(text.encode("cp1252") + b"\0\0\0")


if __name__ == "__main__":
    main()
