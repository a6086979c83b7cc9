#!/usr/bin/env python3
"""Every function and variable an installed header declares is exported by the library.

A host that includes an installed header and calls what it declares must link. This parses
every header below <prefix>/include/JXCore in one translation unit, collects what the headers
declare without defining it (functions, member functions, constructors, extern and static member
variables; templates and what a header defines are compiled by the host), and looks each one up
by its mangled name among the library's exported symbols.

usage: check_exports.py <prefix> <libJXCore.so> <nm> [compiler flags for the Qt headers...]
"""
import ctypes
import os
import re
import subprocess
import sys

try:
    import clang.cindex as ci
except ImportError:  # an interpreter outside the system's: the Debian package's copy
    sys.path.append("/usr/lib/python3/dist-packages")
    import clang.cindex as ci

K = ci.CursorKind
FUNCTIONS = {K.FUNCTION_DECL, K.CXX_METHOD, K.CONSTRUCTOR, K.DESTRUCTOR, K.CONVERSION_FUNCTION}
SCOPES = {K.NAMESPACE, K.CLASS_DECL, K.STRUCT_DECL, K.UNION_DECL, K.LINKAGE_SPEC, K.FRIEND_DECL}
TEMPLATES = {K.CLASS_TEMPLATE, K.CLASS_TEMPLATE_PARTIAL_SPECIALIZATION, K.FUNCTION_TEMPLATE}


def main(argv):
    prefix, library, nm = argv[1:4]
    flags = argv[4:]
    include = os.path.join(prefix, "include")
    header_root = os.path.join(include, "JXCore")
    headers = []
    for folder, _, files in os.walk(header_root):
        headers += [os.path.relpath(os.path.join(folder, f), include) for f in files]
    source = "".join("#include <%s>\n" % h for h in sorted(headers))

    tu = ci.Index.create().parse(
        "installed_headers.cpp",
        args=["-x", "c++", "-std=c++17", "-fPIC", "-I" + include, "-I" + header_root + "/kits"]
        + flags,
        unsaved_files=[("installed_headers.cpp", source)],
    )
    errors = [d for d in tu.diagnostics if d.severity >= ci.Diagnostic.Error]
    if errors:
        for d in errors:
            print("error: %s" % d)
        return 1

    defined = set()  # USRs defined in a header: the host compiles them
    declared = {}    # USR -> the first declaration
    real_include = os.path.realpath(include)

    def in_headers(cursor):
        f = cursor.location.file
        return f is not None and os.path.realpath(f.name).startswith(real_include + os.sep)

    def deleted(cursor):
        tokens = [t.spelling for t in cursor.get_tokens()]
        return tokens[-2:] == ["=", "delete"]

    visibility = ci.conf.lib.clang_getCursorVisibility
    visibility.argtypes = [ci.Cursor]
    visibility.restype = ctypes.c_int
    HIDDEN = 1  # CXVisibility_Hidden: kept out of the library's symbols on purpose

    def walk(parent):
        for c in parent.get_children():
            if not in_headers(c) or c.kind in TEMPLATES:
                continue
            if c.kind in SCOPES:
                if c.kind in (K.CLASS_DECL, K.STRUCT_DECL, K.UNION_DECL) and not c.is_definition():
                    continue
                walk(c)
            elif c.kind in FUNCTIONS or c.kind == K.VAR_DECL:
                if c.linkage != ci.LinkageKind.EXTERNAL:
                    continue
                if c.is_definition():
                    defined.add(c.get_usr())
                    continue
                if c.kind == K.VAR_DECL and any(True for _ in c.get_children()):
                    continue  # a constant with its value in the header
                if c.kind != K.VAR_DECL and (c.is_pure_virtual_method() or c.is_default_method()
                                             or deleted(c)):
                    continue
                if visibility(c) == HIDDEN:
                    continue
                declared.setdefault(c.get_usr(), c)

    walk(tu.cursor)

    out = subprocess.run([nm, "-D", "--defined-only", library], capture_output=True, text=True,
                         check=True).stdout
    exported = {line.split()[-1] for line in out.splitlines() if line.strip()}

    def variants(name):
        # The compilers emit a constructor or destructor under one of its equivalent names.
        if re.search(r"C[123]E|D[012]Ev", name):
            return {re.sub(r"C[123]E", "C%dE" % i, name, count=1) for i in (1, 2, 3)} | {
                re.sub(r"D[012]Ev", "D%dEv" % i, name, count=1) for i in (0, 1, 2)}
        return {name}

    missing = []
    for usr, c in declared.items():
        if usr in defined:
            continue
        if not variants(c.mangled_name) & exported:
            where = "%s:%d" % (os.path.relpath(c.location.file.name, include), c.location.line)
            parents = []
            p = c.semantic_parent
            while p is not None and p.kind != K.TRANSLATION_UNIT:
                parents.insert(0, p.spelling)
                p = p.semantic_parent
            missing.append("%s: %s" % (where, "::".join(parents + [c.displayname])))
    for m in sorted(missing):
        print("not exported: %s" % m)
    print("%d declarations checked, %d not exported" % (len(declared) - len(declared.keys() & defined),
                                                        len(missing)))
    return 1 if missing else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
