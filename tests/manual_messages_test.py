#!/usr/bin/python3
"""Every text the tool's messages are made of stands in the manual, as man
shows it: the manual is the one reference of the messages, and cannot drift
from them.

    manual_messages_test.py MANUAL SOURCE...

The texts are the string literals of the SOURCE files (adjacent literals
joined, as the compiler joins them), each cut at its line ends; --help's
own text, a summary of the manual, is left out. A piece with no letter in
it, or that is a single word, says nothing on its own and is not looked
for. Both sides are compared with every run of white space made one blank.
"""
import os
import re
import subprocess
import sys

LITERAL = re.compile(r'"((?:[^"\\\n]|\\.)*)"')
ESCAPES = {'n': '\n', 't': '\t', 'r': '\r', '\\': '\\', '"': '"', "'": "'",
           '0': '\0'}


def decode(body):
    return re.sub(r'\\(.)', lambda m: ESCAPES.get(m.group(1), m.group(1)),
                  body)


def without_comments(source):
    # Line comments outside literals; the sources hold no block comments
    # with quotes in them.
    out = []
    for line in source.split('\n'):
        in_literal = False
        at = 0
        while at < len(line):
            char = line[at]
            if char == '\\' and in_literal:
                at += 2
                continue
            if char == '"':
                in_literal = not in_literal
            elif not in_literal and line.startswith('//', at):
                line = line[:at]
                break
            at += 1
        out.append(line)
    return '\n'.join(out)


def without_help_text(source):
    start = source.find("kHelpText = ")
    if start < 0:
        return source
    end = source.find("\");", start)
    return source[:start] + source[end:]


def texts_of(path):
    with open(path, encoding='utf-8') as file:
        source = without_help_text(without_comments(file.read()))
    texts = []
    joined = None
    last_end = None
    for match in LITERAL.finditer(source):
        between = source[last_end:match.start()] if last_end is not None else None
        text = decode(match.group(1))
        if joined is not None and between is not None and not between.strip():
            joined += text
        else:
            if joined is not None:
                texts.append(joined)
            joined = text
        last_end = match.end()
    if joined is not None:
        texts.append(joined)
    return texts


def pieces_of(text):
    for line in re.split(r'\r?\n|\r', text):
        piece = ' '.join(line.split())
        if re.search(r'[A-Za-z]', piece) and ' ' in piece:
            yield piece


def manual_as_man_shows_it(manual):
    environment = dict(os.environ, LC_ALL='C', MANWIDTH='100000')
    shown = subprocess.run(
        ['man', '--nh', '--nj', '-E', 'ascii', '-l', manual],
        env=environment, check=True, capture_output=True).stdout
    plain = subprocess.run(['col', '-b'], input=shown, check=True,
                           capture_output=True).stdout.decode('ascii')
    return ' '.join(plain.split())


def main(arguments):
    manual, sources = arguments[0], arguments[1:]
    shown = manual_as_man_shows_it(manual)
    looked_for = 0
    missing = []
    for source in sources:
        for text in texts_of(source):
            for piece in pieces_of(text):
                looked_for += 1
                if piece not in shown and piece not in missing:
                    missing.append(piece)
    if looked_for == 0:
        print('no message texts found in', ' '.join(sources))
        return 1
    for piece in missing:
        print('not in the manual:', repr(piece))
    print('%d of %d message texts in the manual' %
          (looked_for - len(missing), looked_for))
    return 1 if missing else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
