"""Reads C++ code the way the checks of scripts/ judge it: what a comment says is not code, and a
comment that starts with a check's word (`theme:`, `views:`) is that check's leave to break a rule
on the statement it sits in."""
import re


def without_comments(text, waiver):
    """The code with each comment blanked (its line breaks kept, so lines keep their numbers), and the
    numbers of the lines that hold a comment matching `waiver` (a compiled pattern matched at the
    comment's start). Strings and characters are kept as written."""
    code = []
    waived = set()
    line = 1
    i = 0
    size = len(text)
    while i < size:
        c = text[i]
        if text.startswith("//", i):
            end = text.find("\n", i)
            end = size if end < 0 else end
            if waiver.match(text[i + 2:end]):
                waived.add(line)
            code.append(" " * (end - i))
            i = end
        elif text.startswith("/*", i):
            end = text.find("*/", i + 2)
            end = size if end < 0 else end + 2
            comment = text[i:end]
            if waiver.match(comment[2:]):
                waived.add(line)
            code.append(re.sub(r"[^\n]", " ", comment))
            line += comment.count("\n")
            i = end
        elif (raw := re.match(r'R"([^(\s]*)\(', text[i:i + 20])) and (i == 0 or not text[i - 1].isalnum()):
            end = text.find(")" + raw.group(1) + '"', i)
            end = size if end < 0 else end + len(raw.group(1)) + 2
            code.append(text[i:end])
            line += text.count("\n", i, end)
            i = end
        elif c == '"' or (c == "'" and not (i > 0 and text[i - 1].isalnum())):
            j = i + 1
            while j < size and text[j] != c and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            code.append(text[i:j + 1])
            i = j + 1
        else:
            if c == "\n":
                line += 1
            code.append(c)
            i += 1
    return "".join(code), waived


def statement_lines(code, start, end):
    """The numbers of the lines of the statement that holds code[start:end]: from the end of the one
    before it to its own end."""
    opening = max(code.rfind(mark, 0, start) for mark in ";{}") + 1
    opening += len(code[opening:start]) - len(code[opening:start].lstrip())
    closing = re.search(r"[;{}]", code[end:])
    return range(code.count("\n", 0, opening) + 1,
                 code.count("\n", 0, end + (closing.start() if closing else 0)) + 2)
