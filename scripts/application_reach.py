"""Finds where C++ code reaches the application object, whatever it calls it: `qApp`, `qGuiApp`, a
class's `instance()`, that in parentheses, dereferenced or cast, and every name the code gives it (a
variable, a parameter, a member, an alias of any of these, a function that answers it). Code is read
with its comments blanked (`code_reading.without_comments`)."""
import pathlib
import re

# What is the application wherever it is written.
ITSELF = r"\bqApp\b|\bqGuiApp\b|\bQ(?:Core|Gui)?Application\s*::\s*instance\s*\(\s*\)"
# What wraps it and still gives it: parentheses, `*`, `&`, a named cast, a cast in parentheses.
WRAPPER = r"(?:\(|[*&]|\b\w+_cast\s*<[^<>;]*>\s*\(|\(\s*(?:const\s+)?[\w:]+\s*(?:const\s*)?[*&]+\s*\))"
# A name given it by its type: a variable, a parameter, a member, one in a smart pointer
# (`QApplication& application`, `QPointer<QCoreApplication> m_app`), or a function that answers it.
TYPED = re.compile(r"\bQ(?:Core|Gui)?Application\b(?:[ \t]*>[ \t]*(?=\w)|\s*)(?:const\b\s*)?(?P<kind>[&*]*)\s*"
                   r"(?:const\b\s*)?(?:\w+\s*::\s*)*(?P<name>\w+)\s*(?P<next>[(,;)={\[])")
NOT_NAMES = {"instance", "const", "override", "final", "noexcept"}


def expression(names):
    """The pattern of the application as code may write it, given the names it holds it by; its
    groups `open` and `close` are for `balanced`."""
    held = ""
    if names:
        # Reached through what holds it (`this->m_app`, `m_tools.application()`).
        held = (r"|(?:\b\w+\s*(?:\(\s*\))?\s*(?:->|\.|::)\s*)*\b(?:" + "|".join(sorted(map(re.escape, names)))
                + r")\b(?:\s*\(\s*\))?")
    # Not the parentheses of a call (`watch(qApp)`).
    return rf"(?<![\w)\]>])(?P<open>(?:{WRAPPER}\s*)*)(?:{ITSELF}{held})(?P<close>(?:\s*\))*)"


def balanced(found):
    """Whether the parentheses the pattern took around the application close each other: in
    `watch(qApp)->…` the application is an argument, not what is called."""
    opening = found.group("open")
    return opening.count("(") - opening.count(")") == found.group("close").count(")")


def _given_names(code, names):
    """The names this code gives to what `names` already reach: an alias (`auto* app = qApp;`,
    `QObject* app(qApp)`), a member set from it (`m_app = qApp;`, `: m_app(qApp)`)."""
    reached = expression(names)
    patterns = (
        (rf"\b(?P<name>\w+)\s*(?:\[[^\]]*\])?\s*=\s*(?!=){reached}\s*[;,)}}]", False),
        (rf"[*&]\s*(?P<name>\w+)\s*[({{]\s*{reached}\s*[)}}]", False),
        # A member given it where the object is made holds it only as a pointer or a reference: an
        # object member given it is its child.
        (rf"[:,]\s*(?P<name>m_\w+|\w+_)\s*[({{]\s*{reached}\s*[)}}]", True),
    )
    found = set()
    for pattern, member in patterns:
        for match in re.finditer(pattern, code):
            name = match.group("name")
            if (balanced(match) and name not in NOT_NAMES
                    and (not member or re.search(rf"(?:[*&]|>)\s*{name}\s*(?:=[^;]*|\{{[^;]*\}})?;", code))):
                found.add(name)
    return found


def _answering_functions(code, names):
    """Functions of this code that answer the application (`QObject* app() { return qApp; }`)."""
    pattern = (rf"\b(?P<name>\w+)\s*\(\s*\)\s*(?:const\s*)?(?:noexcept\s*)?\{{\s*return\s+{expression(names)}\s*;")
    return {match.group("name") for match in re.finditer(pattern, code) if balanced(match)}


def mentions(code, names):
    """Whether the code names the application or something that holds it: no other can reach it."""
    return re.search(r"Application|qApp|qGuiApp" + "".join(rf"|\b{re.escape(name)}\b" for name in names), code)


class Reach:
    """The names each file of a tree reaches the application by. A file shares its names with the
    file of the same name and another suffix (a class's header and its source), and a function that
    answers the application is known by its name everywhere."""

    def __init__(self, codes):
        """`codes` maps each file's name to its code, comments blanked."""
        units = {}
        for name, code in codes.items():
            units.setdefault(pathlib.PurePosixPath(name).with_suffix("").as_posix(), []).append(code)
        self._unit_codes = {unit: "\n".join(parts) for unit, parts in units.items()}
        functions = set()
        for code in codes.values():
            functions |= {found.group("name") for found in TYPED.finditer(code)
                          if found.group("kind") and found.group("next") == "("} - NOT_NAMES
        while True:
            self._names = {unit: self._unit_names(code, functions) for unit, code in self._unit_codes.items()}
            answering = set(functions)
            for unit, code in self._unit_codes.items():
                if mentions(code, self._names[unit]):
                    answering |= _answering_functions(code, self._names[unit])
            if answering == functions:
                break
            functions = answering

    @staticmethod
    def _unit_names(code, functions):
        names = set(functions)
        if not mentions(code, names):
            return names
        names |= {found.group("name") for found in TYPED.finditer(code)} - NOT_NAMES
        while True:
            given = _given_names(code, names)
            if given <= names:
                return names
            names |= given

    def names_of(self, file_name):
        return self._names[pathlib.PurePosixPath(file_name).with_suffix("").as_posix()]
