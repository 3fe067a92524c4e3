#!/usr/bin/env python3
"""Packs the help pages into the program's help archive (Tegwell.chm).

Usage: make_help.py <pages folder> <output>

The folder holds the pages (*.html, and *.txt pop-up files) and the
description file "help.txt":

    # a comment
    default = start.html          the page shown first (becomes page 0)
    [contents]
    Getting started = start.html  a contents entry; two blanks of indent per level
    Costing                       a heading without a page
    [index]
    pitch = pitch.html            one keyword per line
    [topics]
    15 = measurements.html        help topic number = page

Pages keep their file names as paths; a page's title is its <title>.
The archive layout is described in platform/help/helparchive.h.
"""
import os
import re
import struct
import sys

MAX_PAGES = 4096
MAX_BODY = 1024 * 1024
NO_PAGE = 0xFFFFFFFF


def fail(message):
    sys.exit("make_help.py: " + message)


def text_field(text):
    raw = text.encode("utf-8")
    if len(raw) > 0xFFFF:
        fail("text too long: " + text[:40])
    return struct.pack("<H", len(raw)) + raw


def read_description(path):
    sections = {"": [], "contents": [], "index": [], "topics": []}
    current = ""
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.rstrip("\r\n")
            if not line.strip() or line.lstrip().startswith("#"):
                continue
            header = re.fullmatch(r"\[(\w+)\]", line.strip())
            if header:
                current = header.group(1)
                if current not in sections:
                    fail(f"{path}:{number}: unknown section [{current}]")
                continue
            sections[current].append((number, line))
    return sections


def split_entry(line):
    name, sep, page = line.partition("=")
    return name.strip(), page.strip() if sep else None


def page_title(body, name):
    found = re.search(rb"<title>(.*?)</title>", body, re.S | re.I)
    return found.group(1).decode("utf-8").strip() if found else ""


def build(folder, description):
    sections = read_description(os.path.join(folder, description))
    options = dict(split_entry(line) for _, line in sections[""])
    files = sorted(n for n in os.listdir(folder)
                   if n.endswith((".html", ".txt")) and n != description)
    default = options.get("default")
    if default not in files:
        fail(f"default page {default!r} is missing")
    files.remove(default)
    files.insert(0, default)
    if len(files) > MAX_PAGES:
        fail("too many pages")
    number_of = {name: i for i, name in enumerate(files)}

    def page(name, where):
        if name not in number_of:
            fail(f"{where}: no page {name!r}")
        return number_of[name]

    out = bytearray()
    contents, index, topics = [], [], []
    previous = -1
    for line_no, line in sections["contents"]:
        depth = (len(line) - len(line.lstrip(" "))) // 2
        if depth > previous + 1 or depth > 7:
            fail(f"line {line_no}: bad indent")
        previous = depth
        title, name = split_entry(line)
        number = NO_PAGE if name is None else page(name, f"line {line_no}")
        contents.append(struct.pack("<B", depth) + text_field(title) + struct.pack("<I", number))
    for line_no, line in sections["index"]:
        keyword, name = split_entry(line)
        index.append(text_field(keyword) + struct.pack("<I", page(name, f"line {line_no}")))
    seen = set()
    for line_no, line in sections["topics"]:
        topic, name = split_entry(line)
        if int(topic) in seen:
            fail(f"line {line_no}: topic {topic} appears twice")
        seen.add(int(topic))
        topics.append(struct.pack("<II", int(topic), page(name, f"line {line_no}")))

    out += b"TGHA" + struct.pack("<HHIIII", 1, 0, len(files), len(contents), len(index), len(topics))
    for name in files:
        with open(os.path.join(folder, name), "rb") as f:
            body = f.read()
        if len(body) > MAX_BODY:
            fail(f"{name} is larger than 1 MiB")
        title = page_title(body, name) if name.endswith(".html") else ""
        out += text_field(name) + text_field(title) + struct.pack("<I", len(body)) + body
    for part in (contents, index, topics):
        for entry in part:
            out += entry
    return bytes(out)


def main():
    if len(sys.argv) != 3:
        fail("usage: make_help.py <pages folder> <output>")
    data = build(sys.argv[1], "help.txt")
    with open(sys.argv[2], "wb") as f:
        f.write(data)


if __name__ == "__main__":
    main()
