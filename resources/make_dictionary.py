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
# Contractions that end like a possessive; every other word with an
# apostrophe in the source ("don't", "can't", "o'clock") is a contraction.
S_CONTRACTIONS = {"he's", "it's", "let's", "she's", "that's", "there's", "what's", "who's",
                  "where's", "here's"}


def keep(word):
    if not word or not word.isascii():
        return False
    if "'" not in word:
        return True
    return not word.endswith("'s") or word in S_CONTRACTIONS


def main():
    source, trade, output = sys.argv[1:4]
    words = set()
    with open(source, encoding="utf-8") as f:
        for line in f:
            w = line.strip()
            if keep(w):
                words.add(w)
    with open(trade, encoding="utf-8") as f:
        words.update(w.strip() for w in f if w.strip() and not w.startswith("#"))
    words.update(MARKER_WORDS)
    words.update(ABBREVIATIONS)
    words.difference_update(HEAD)
    body = sorted(words, key=lambda w: (w.replace("-", "").lower(), w))
    text = "".join(line + "\r\n" for line in HEAD + body)
    with open(output, "wb") as f:
        # Every line ends in CR LF and nothing follows the last one, so words
        # added later start a line of their own.
        f.write(text.encode("cp1252"))


if __name__ == "__main__":
    main()
