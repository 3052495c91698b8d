#!/usr/bin/python3
"""The tool's folders and their includes agree with doc/design.md: every
folder of converter/ is in the design's table of layers, which lists them
from the top down, and no file includes a header of a folder above its
own. A folder's platform parts (posix/, win32/) belong to it.

    layers_test.py DESIGN CONVERTER
"""
import os
import re
import sys


def layers_of(design):
    with open(design, encoding='utf-8') as file:
        text = file.read()
    start = text.index('<!-- layers, from the top down -->')
    end = text.index('<!-- end of the layers -->', start)
    return re.findall(r'^\| `([a-z_]+)/`', text[start:end], flags=re.M)


def main(design, converter):
    layers = layers_of(design)
    rank = {layer: at for at, layer in enumerate(layers)}
    problems = []
    folders = sorted(entry for entry in os.listdir(converter)
                     if os.path.isdir(os.path.join(converter, entry)))
    for folder in folders:
        if folder not in rank:
            problems.append('converter/%s/ is not in the layers of %s' %
                            (folder, design))
    for layer in layers:
        if layer not in folders:
            problems.append('%s names %s/, which converter/ has not' %
                            (design, layer))
    checked = 0
    for root, _, files in os.walk(converter):
        relative = os.path.relpath(root, converter)
        if relative == '.':
            continue
        own = relative.split(os.sep)[0]
        for name in files:
            if not name.endswith(('.h', '.cc')):
                continue
            path = os.path.join(root, name)
            with open(path, encoding='utf-8') as file:
                for number, line in enumerate(file, 1):
                    match = re.match(r'\s*#include "([a-z_]+)/', line)
                    if not match or match.group(1) not in rank:
                        continue
                    checked += 1
                    if rank[match.group(1)] < rank.get(own, -1):
                        problems.append('%s:%d includes %s/, above %s/' % (
                            os.path.relpath(path, converter), number,
                            match.group(1), own))
    for problem in problems:
        print(problem)
    print('%d layers, %d includes between them checked' %
          (len(layers), checked))
    return 1 if problems or checked == 0 else 0


if __name__ == '__main__':
    sys.exit(main(*sys.argv[1:]))
