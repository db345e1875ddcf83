#!/usr/bin/python3
"""scripts/check-odr.py on scratch trees: the names it must report and those it must leave alone."""

import os
import subprocess
import sys
import tempfile
import textwrap
import unittest

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "check-odr.py")


def check(files):
    """Runs the check on a tree of the files (path -> text); its exit status and report."""
    with tempfile.TemporaryDirectory() as root:
        for path, text in files.items():
            os.makedirs(os.path.dirname(os.path.join(root, path)), exist_ok=True)
            with open(os.path.join(root, path), "w") as f:
                f.write(textwrap.dedent(text))
        run = subprocess.run([sys.executable, SCRIPT, root], capture_output=True, text=True)
        return run.returncode, run.stdout + run.stderr


class DuplicateNames(unittest.TestCase):
    def test_a_struct_and_an_enum_of_one_name_in_two_targets(self):
        status, report = check({
            "registrations/client_entry.h": """
                #pragma once
                namespace repquib {
                class ClientRecord;
                struct ClientField {
                    const char *control;
                    const char *column;
                };
                }
            """,
            "spreadsheets/client_line.h": """
                #pragma once
                namespace repquib {
                // The fields of a line.
                enum class ClientField { Nome = 1, NomFan };
                }
            """,
        })
        self.assertEqual(status, 1, report)
        self.assertIn("repquib::ClientField: struct in registrations/client_entry.h:5; "
                      "enum class in spreadsheets/client_line.h:5", report)
        self.assertNotIn("ClientRecord", report)

    def test_every_form_of_a_definition_is_seen(self):
        # Each head defines the type the other file defines too.
        heads = {
            "a template": ("template <class T>\nclass Box {\n};", "repquib::Box"),
            "an export macro, final and bases": ("class REPQUIB_EXPORT Box final : public QObject, Base<int> {\n};",
                                                 "repquib::Box"),
            "an attribute": ("struct [[nodiscard]] Box {\n};", "repquib::Box"),
            "a GNU attribute": ("struct __attribute__((packed)) Box {\n    char a;\n    int b;\n};", "repquib::Box"),
            "an unnamed type named by a typedef": ("typedef struct {\n    int a;\n} Box, *BoxPointer;", "repquib::Box"),
            "an unnamed type named by an alias": ("using Box = struct {\n    int a;\n};", "repquib::Box"),
            "an unnamed enum named by an alias": ("using Box [[maybe_unused]] = enum class : int { A };", "repquib::Box"),
            "an enum with its type": ("enum Box : int { A };", "repquib::Box"),
            "a union": ("union Box {\n    int a;\n};", "repquib::Box"),
            "after a macro without a semicolon": ("Q_DECLARE_METATYPE(Other)\nstruct Box {\n};", "repquib::Box"),
            "a nested class defined outside": ("struct Outer::Inner {\n};", "repquib::Outer::Inner"),
            "a variable of the type": ("static const struct Box {\n    int a;\n} box{1};", "repquib::Box"),
        }
        for case, (head, name) in heads.items():
            with self.subTest(case):
                status, report = check({
                    "one/box.h": f"namespace repquib {{\n{head}\n}}\n",
                    "two/box.cpp": f"#include <x>\nnamespace repquib {{\n{head}\n}}\n",
                })
                self.assertEqual(status, 1, report)
                self.assertIn(f"{name}: ", report)

    def test_a_namespace_after_a_macro_without_a_semicolon(self):
        macros = {
            "a macro call": "#include <QMetaType>\nQ_DECLARE_METATYPE(repquib::Other)\n",
            "a bare macro": "class QLabel;\nQT_END_NAMESPACE\n",
            "bare macros on one line": "QT_BEGIN_NAMESPACE class QLabel; QT_END_NAMESPACE Q_NAMESPACE\n\n",
        }
        for case, before in macros.items():
            with self.subTest(case):
                status, report = check({
                    "one/box.h": f"{before}namespace repquib {{\nstruct Box {{\n}};\n}}\n",
                    "two/box.cpp": "namespace repquib {\nclass Box {\n};\n}\n",
                })
                self.assertEqual(status, 1, report)
                self.assertIn("repquib::Box: struct in one/box.h:4; class in two/box.cpp:2", report)

    def test_nested_namespaces_are_part_of_the_name(self):
        status, report = check({
            "a.h": "namespace repquib::report {\nstruct Band {};\n}\n",
            "b.h": "namespace repquib {\nnamespace report {\nclass Band {};\n}\n}\n",
            "c.h": "namespace repquib {\nextern \"C\" {\nstruct Row { int a; };\n}\n}\n",
            "d.cpp": "namespace repquib {\nstruct Row { double b; };\n}\n",
        })
        self.assertEqual(status, 1, report)
        self.assertIn("repquib::report::Band: struct in a.h:2; class in b.h:3", report)
        self.assertIn("repquib::Row: struct in c.h:3; struct in d.cpp:2", report)

    def test_what_cannot_meet_at_the_link_is_left_alone(self):
        status, report = check({
            # Declarations, and the one definition in its own header included by many.
            "types.h": "namespace repquib {\nstruct Field;\nclass Field;\nstruct Field { int a; };\n}\n",
            "uses.cpp": "#include \"types.h\"\nnamespace repquib {\nstruct Field;\nstruct Field *first();\n"
                        "struct Field make() { return {}; }\n}\n",
            # A file's own types, and those inside classes and functions.
            "one.cpp": "namespace repquib {\nnamespace {\nstruct Row { int a; };\ntypedef struct { int a; } Cell;\n"
                       "using Pair = struct { int a; };\n}\n"
                       "class Window { struct Row { int b; }; enum class Kind { A }; };\n"
                       "void f() { struct Row { int c; }; }\n}\n",
            "two.cpp": "namespace {\nstruct Row { double a; };\n}\nnamespace repquib {\nnamespace {\n"
                       "struct Row { char a; };\ntypedef struct { char a; } Cell;\nusing Pair = struct { char a; };\n}\n"
                       "class Dialog { struct Row { int d; }; enum class Kind { B }; };\n}\n",
            # The same name in two namespaces, and specialisations keyed by their arguments.
            "three.h": "namespace repquib::orders {\nstruct Line {};\n}\n"
                       "template <> struct std::hash<repquib::orders::Line> {};\n",
            "four.h": "namespace repquib::stock {\nstruct Line {};\n}\n"
                      "template <> struct std::hash<repquib::stock::Line> {};\n",
            # A function returning a type named in capitals, after a bare macro, and aliases of named
            # types.
            "six.cpp": "QT_USE_NAMESPACE\nnamespace repquib {\nBOOL Field() { return 1; }\nusing Alias = struct Field;\n"
                       "using Func = void (*)(int);\n}\n",
            # Text that only looks like a definition.
            "five.cpp": "// struct Field {\n/* class Field { */\nconst char *s = \"struct Field {\";\n"
                        "const char *r = R\"(enum class Field {)\";\n#define MAKE struct Field {\n",
            # A build folder holds copies of sources.
            "build/CMakeCache.txt": "",
            "build/copy/types.h": "namespace repquib {\nstruct Field { int a; };\n}\n",
        })
        self.assertEqual(status, 0, report)

    def test_a_file_it_cannot_follow_is_a_fault(self):
        status, report = check({"broken.h": "namespace repquib {\nstruct A {\n"})
        self.assertEqual(status, 1, report)
        self.assertIn("broken.h", report)


if __name__ == "__main__":
    unittest.main()
