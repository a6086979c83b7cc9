#!/usr/bin/env python3
"""Writes the list of every text the library translates, as a language file to start from.

Usage: list_texts.py OUTPUT SOURCE_DIR...

A text is a string literal passed to one of the translate calls (Tr, TranslateQ,
TranslateString; of Tr(context, text) the text) or marked with QT_TR_NOOP where a table holds
it. The output has the format of
a language file: UTF-16LE with a byte-order mark, CR LF, one pair of lines per text, the English
text and then ";" plus the text, the mark of a line not translated yet. Copied to
Language/<Name>.txt, it loads as it is; a translator replaces each ";" line.
"""
import pathlib
import re
import sys

CALL = re.compile(r'\b(?:Tr|TranslateQ|TranslateString|QT_TR_NOOP)\s*\(')
# A C++ string literal, optionally wide or UTF-8 (L"..", u8".."), escapes kept.
LITERAL = re.compile(r'(?:L|u8)?"((?:[^"\\\n]|\\.)*)"')
ESCAPES = {'n': '\n', 't': '\t', '"': '"', "'": "'", '\\': '\\'}


def unescape(text):
    return re.sub(r'\\(.)', lambda m: ESCAPES.get(m.group(1), m.group(1)), text)


def code_characters(text, start=0):
    """(index, character, bracket depth after it) of every character outside literals."""
    depth, i, quote = 0, start, None
    while i < len(text):
        c = text[i]
        if quote:
            if c == '\\':
                i += 1
            elif c == quote:
                quote = None
        elif c in '"\'':
            quote = c
        else:
            depth += (c in '([{') - (c in ')]}')
            yield i, c, depth
        i += 1


def call_arguments(source, start):
    """The text of the call's arguments, from after its "(" to the matching ")"."""
    for i, c, depth in code_characters(source, start):
        if depth < 0:
            return source[start:i]
    return source[start:]


def split_arguments(args):
    """The call's arguments, split at the commas outside brackets and literals."""
    parts, begin = [], 0
    for i, c, depth in code_characters(args):
        if c == ',' and depth == 0:
            parts.append(args[begin:i])
            begin = i + 1
    parts.append(args[begin:])
    return parts


def texts_of(source):
    for call in CALL.finditer(source):
        args = split_arguments(call_arguments(source, call.end()))
        # Tr(context, text): the context names a Qt translation context, not a text.
        text_args = args[1:] if len(args) == 2 and call.group(0).startswith('Tr') else args
        # A declaration ("QString Tr(const char* english)") holds no literal and adds nothing.
        for literal in LITERAL.finditer(','.join(text_args)):
            text = unescape(literal.group(1))
            if text.strip() and '\n' not in text and '\r' not in text:
                yield text


def main(argv):
    if len(argv) < 3:
        sys.exit(__doc__)
    texts = set()
    for folder in argv[2:]:
        for path in sorted(pathlib.Path(folder).rglob('*')):
            if path.suffix in ('.cpp', '.h'):
                texts.update(texts_of(path.read_text(encoding='utf-8')))
    lines = []
    for text in sorted(texts, key=lambda t: (t.lower(), t)):
        lines += [text, ';' + text]
    out = pathlib.Path(argv[1])
    out.parent.mkdir(parents=True, exist_ok=True)
    data = '\ufeff' + ''.join(line + '\r\n' for line in lines)
    tmp = out.with_name(out.name + '.tmp')
    tmp.write_bytes(data.encode('utf-16-le'))
    tmp.replace(out)


if __name__ == '__main__':
    main(sys.argv)
