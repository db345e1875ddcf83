#!/usr/bin/python3
"""Fails when one name is given to two different types in the sources: a class, struct, union or enum
of the same fully qualified name defined in two files.

Each CMake target is compiled as one unit, so two such definitions meet only at the link, where nothing
tells them apart: an out-of-line function of one (a std::vector<Name> constructor, a member, a vtable)
gets the same mangled name as the other's, the linker keeps one, and code compiled for one type runs on
the other. The compiler sees one unit at a time and the linker does not compare types, so the check
reads the whole tree instead. An unnamed type that a typedef names (`typedef struct {...} Name;`) has
that name at the link, and counts under it; so does one that an alias declaration names
(`using Name = struct {...};`).

Types in an anonymous namespace, inside a class or inside a function body are left out: they cannot
meet another file's at the link (two anonymous-namespace types of one target meet in its one unit,
where the compiler refuses them). Template specialisations (`struct hash<Name>`) are keyed by their
arguments and left out too.

Usage: check-odr.py [ROOT]  (the repository by default; build folders and .git are skipped)
Exits 1 naming each name defined more than once, with the files and kinds of its definitions.
"""

import argparse
import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SOURCE_SUFFIXES = (".h", ".hh", ".hpp", ".cpp", ".cc", ".cxx")
CLASS_KEYS = {"class", "struct", "union", "enum"}

# Comments, string and character literals (raw strings included), preprocessor lines with their
# continuations, then the tokens: words, "::", and single characters.
LEXEME = re.compile(r"""
    (?P<comment>//[^\n]*|/\*.*?\*/)
  | (?P<raw>\b(?:u8|u|U|L)?R"(?P<delim>[^()\\\s]{0,16})\(.*?\)(?P=delim)")
  | (?P<string>(?:\b(?:u8|u|U|L))?"(?:\\.|[^"\\\n])*")
  | (?P<char>(?:\b(?:u8|u|U|L))?'(?:\\.|[^'\\\n])+')
  | (?P<directive>^[ \t]*\#(?:\\\n|[^\n])*)
  | (?P<number>\.?\d(?:[\w.']|[eEpP][+-])*)
  | (?P<word>[A-Za-z_]\w*)
  | (?P<scope>::)
  | (?P<space>\s+)
  | (?P<other>.)
""", re.VERBOSE | re.DOTALL | re.MULTILINE)


def tokens(text):
    """The tokens of a source, with their line numbers; literals become one "<literal>" token."""
    line = 1
    for match in LEXEME.finditer(text):
        kind = match.lastgroup
        lexeme = match.group()
        if kind in ("word", "scope", "other"):
            yield lexeme, line
        elif kind in ("string", "raw", "char", "number"):
            yield "<literal>", line
        line += lexeme.count("\n")


def skip_balanced(statement, i, opening, closing):
    """The index after the bracket that closes statement[i] (an opening one)."""
    depth = 0
    while i < len(statement):
        if statement[i] == opening:
            depth += 1
        elif statement[i] == closing:
            depth -= 1
            if depth == 0:
                return i + 1
        i += 1
    return i


# Words followed by a bracketed argument that qualify a type without being part of its name.
ATTRIBUTE_WORDS = {"alignas", "__attribute__", "__attribute", "__declspec"}


def skip_attributes(statement, i):
    """Past [[attributes]], alignas(...), __attribute__((...)) and __declspec(...)."""
    while i < len(statement):
        if statement[i] == "[" and i + 1 < len(statement) and statement[i + 1] == "[":
            i = skip_balanced(statement, i, "[", "]")
        elif statement[i] in ATTRIBUTE_WORDS and i + 1 < len(statement) and statement[i + 1] == "(":
            i = skip_balanced(statement, i + 1, "(", ")")
        else:
            return i
    return i


# A macro named as macros are, in capitals (QT_END_NAMESPACE, Q_NAMESPACE).
BARE_MACRO = re.compile(r"[A-Z][A-Z0-9]*(?:_[A-Z0-9]+)+$|[A-Z]{2,}[0-9]*$")


def skip_macro_calls(statement):
    """Past the macros a statement starts with, which end without a semicolon and so run into what
    follows them: calls such as `Q_DECLARE_METATYPE(Name)`, and bare ones in capitals such as
    `QT_END_NAMESPACE` (never part of a head that follows, which a keyword or a name in other case
    starts)."""
    i = 0
    while i + 1 < len(statement) and re.match(r"[A-Za-z_]", statement[i]):
        if statement[i + 1] == "(":
            i = skip_balanced(statement, i + 1, "(", ")")
        elif BARE_MACRO.match(statement[i]) and statement[i + 1] != "::":
            i += 1
        else:
            break
    return statement[i:]


def unnamed_type_head(statement, i):
    """The kind when statement[i:] opens an unnamed class, struct, union or enum (`struct {`,
    `enum class : int {`); None for anything else."""
    if i >= len(statement) or statement[i] not in CLASS_KEYS:
        return None
    kind = statement[i]
    i += 1
    if kind == "enum" and i < len(statement) and statement[i] in ("class", "struct"):
        kind = "enum " + statement[i]
        i += 1
    i = skip_attributes(statement, i)
    if i == len(statement) or statement[i] == ":":
        return kind
    return None


def typedef_of_anonymous_type(statement):
    """The kind when the statement before a "{" opens an unnamed class, struct, union or enum of a
    typedef, `typedef struct {`, whose first declarator then names the type for the linker; None
    for anything else."""
    if statement[:1] != ["typedef"]:
        return None
    return unnamed_type_head(statement, 1)


def alias_of_anonymous_type(statement):
    """(kind, name) when the statement before a "{" opens an unnamed class, struct, union or enum that
    an alias declaration names, `using Name = struct {`: as with a typedef, that name is the type's at
    the link. None for anything else."""
    if len(statement) < 3 or statement[0] != "using" or not re.match(r"[A-Za-z_]", statement[1]):
        return None
    i = skip_attributes(statement, 2)
    if i >= len(statement) or statement[i] != "=":
        return None
    kind = unnamed_type_head(statement, i + 1)
    return (kind, statement[1]) if kind else None


def class_key_positions(statement):
    """Where class, struct, union or enum stands outside brackets (the `class` of `enum class` and
    the `class T` of a template parameter list left out)."""
    depth = 0
    for i, token in enumerate(statement):
        if token in ("<", "(", "["):
            depth += 1
        elif token in (">", ")", "]"):
            depth = max(0, depth - 1)
        elif depth == 0 and token in CLASS_KEYS and not (i > 0 and statement[i - 1] == "enum"):
            yield i


def defined_type(statement):
    """(kind, name) when the statement before a "{" is the head of a named class, struct, union or
    enum definition, such as `template <class T> struct [[nodiscard]] Name final : Base`; None for
    anything else (a function, an initialiser, an anonymous type, a specialisation)."""
    positions = list(class_key_positions(statement))
    if not positions:
        return None
    i = positions[-1]
    kind = statement[i]
    i += 1
    if kind == "enum" and i < len(statement) and statement[i] in ("class", "struct"):
        kind = "enum " + statement[i]
        i += 1
    i = skip_attributes(statement, i)
    # A run of names, e.g. an export macro and then the type's (possibly qualified) name.
    names = []
    while i < len(statement) and (re.match(r"[A-Za-z_]", statement[i]) or statement[i] == "::"):
        if statement[i] == "final" and names:
            break
        if statement[i] == "::" or (names and names[-1].endswith("::")):
            if not names:
                names.append("")
            names[-1] += statement[i]
        else:
            names.append(statement[i])
        i += 1
    if not names or names[-1].endswith("::"):
        return None
    if i < len(statement) and statement[i] == "final":
        i += 1
    # The head ends at the body or at the base clause (or an enum's underlying type); anything else,
    # `<` of a specialisation or `(` of a function returning the type, makes it no definition.
    if i == len(statement) or statement[i] == ":":
        return kind, names[-1].lstrip(":")
    return None


class UnbalancedBraces(Exception):
    pass


def definitions(path):
    """(qualified name, kind, line) of each type defined at namespace scope in the file. Raises
    UnbalancedBraces where the braces do not pair up (a scope would be misread)."""
    with open(path, encoding="utf-8", errors="replace") as f:
        text = f.read()
    found = []
    # Each scope: ("namespace", its qualified name, whether it is internal), ("class", ...), ("other", ...)
    # or ("typedef", ...) for the body of an unnamed type that a typedef names after it.
    scopes = [("namespace", "", False)]
    statement = []
    start_line = 1
    # (kind, namespace, internal, line) of an unnamed typedef type whose name is still to come.
    unnamed = None
    for token, line in tokens(text):
        if not statement:
            start_line = line
        if token == "{":
            kind, namespace, internal = scopes[-1]
            head = skip_macro_calls([t for t in statement if t not in ("inline", "export")])
            if kind == "namespace" and head[:1] == ["namespace"]:
                name = "".join(t for t in head[1:] if t == "::" or re.match(r"[A-Za-z_]", t))
                if name:
                    scopes.append(("namespace", f"{namespace}::{name}" if namespace else name, internal))
                else:
                    scopes.append(("namespace", namespace, True))
            elif kind == "namespace" and head[:2] == ["extern", "<literal>"]:
                scopes.append(scopes[-1])  # a linkage block: still the enclosing namespace
            elif kind == "namespace" and (found_type := defined_type(head) or alias_of_anonymous_type(head)):
                type_kind, name = found_type
                qualified = f"{namespace}::{name}" if namespace else name
                if not internal:
                    found.append((qualified, type_kind, start_line))
                scopes.append(("class", qualified, internal))
            elif kind == "namespace" and (type_kind := typedef_of_anonymous_type(head)):
                scopes.append(("typedef", (type_kind, namespace, internal, start_line), internal))
            else:
                scopes.append(("other", namespace, internal))
            statement = []
        elif token == "}":
            if len(scopes) == 1:
                raise UnbalancedBraces(f"line {line}: a brace closes nothing")
            kind, details, _ = scopes.pop()
            unnamed = details if kind == "typedef" else None
            statement = []
        elif token == ";":
            if unnamed is not None:
                type_kind, namespace, internal, type_line = unnamed
                # The first declarator after the body, `Name` of `} Name, *NamePointer;`.
                names = [t for t in statement[skip_attributes(statement, 0):] if re.match(r"[A-Za-z_]", t)]
                if names and not internal:
                    found.append((f"{namespace}::{names[0]}" if namespace else names[0], type_kind, type_line))
                unnamed = None
            statement = []
        else:
            statement.append(token)
    if len(scopes) > 1:
        raise UnbalancedBraces(f"{len(scopes) - 1} braces left open at the end")
    return found


def source_files(root):
    for folder, dirs, files in os.walk(root):
        dirs[:] = sorted(d for d in dirs if not d.startswith(".") and not d.endswith("_autogen")
                         and not os.path.exists(os.path.join(folder, d, "CMakeCache.txt")))
        for name in sorted(files):
            if name.endswith(SOURCE_SUFFIXES):
                yield os.path.join(folder, name)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("root", nargs="?", default=ROOT)
    args = parser.parse_args()
    root = os.path.realpath(args.root)

    defined = {}  # qualified name -> [(file, kind, line)]
    unread = []
    files = 0
    for path in source_files(root):
        files += 1
        try:
            for name, kind, line in definitions(path):
                defined.setdefault(name, []).append((os.path.relpath(path, root), kind, line))
        except UnbalancedBraces as error:
            unread.append(f"{os.path.relpath(path, root)}: {error}; its types cannot be told apart")

    twice = {name: places for name, places in defined.items() if len({file for file, _, _ in places}) > 1}
    if twice:
        print("check-odr: names given to more than one type (the linker keeps one of each):", file=sys.stderr)
        for name, places in sorted(twice.items()):
            where = "; ".join(f"{kind} in {file}:{line}" for file, kind, line in places)
            print(f"  {name}: {where}", file=sys.stderr)
    for problem in unread:
        print(f"check-odr: {problem}", file=sys.stderr)
    if twice or unread:
        return 1
    print(f"check-odr: the {sum(len(p) for p in defined.values())} types defined in {files} files "
          f"each have a name of their own")
    return 0


if __name__ == "__main__":
    sys.exit(main())
