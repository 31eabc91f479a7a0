#!/usr/bin/env python3
"""Puts the sources of one target into unity batches that compile together.

Two sources share a batch only when they define no file-local name alike
(anonymous namespaces, `static` and `const` definitions at namespace scope,
classes defined in a .cpp) and no macro alike, and when a `using namespace`
left at file scope by one cannot reach a source that does not say the same.
So a new file whose helper happens to share a name with another file's goes
into another batch instead of breaking the build.

    unity_batches.py SIZE SOURCE...     prints "GROUP SOURCE" lines, sources
                                         of a batch in the order to include
    unity_batches.py --check BUILD_DIR  lists what the batches CMake wrote
                                         would have in common (a review aid)

A rough reader of C++ (no preprocessor): it may see a clash where the
compiler would accept overloads, which only makes one batch more.
"""
import glob
import os
import re
import sys
from collections import defaultdict

KEYWORDS = {"if", "for", "while", "switch", "return", "sizeof", "decltype", "operator", "alignas",
            "static_assert", "noexcept", "requires"}


def strip(text):
    """Comments, strings and character literals blanked; line structure kept."""
    out = []
    i, n = 0, len(text)
    while i < n:
        c = text[i]
        if text.startswith("//", i):
            j = text.find("\n", i)
            i = n if j < 0 else j
        elif text.startswith("/*", i):
            j = text.find("*/", i + 2)
            j = n if j < 0 else j + 2
            out.append("\n" * text.count("\n", i, j))
            i = j
        elif c == 'R' and text.startswith('R"', i):
            m = re.match(r'R"([^(]*)\(', text[i:])
            if not m:
                out.append(c)
                i += 1
                continue
            end = ")" + m.group(1) + '"'
            j = text.find(end, i + m.end())
            j = n if j < 0 else j + len(end)
            out.append('""' + "\n" * text.count("\n", i, j))
            i = j
        elif c in "\"'":
            j = i + 1
            while j < n and text[j] != c:
                j += 2 if text[j] == "\\" else 1
            out.append(c + c)
            i = j + 1
        else:
            out.append(c)
            i += 1
    return "".join(out)


def declared_name(stmt):
    s = re.sub(r"\s+", " ", stmt).strip()
    s = re.sub(r"^template ?<.*?> ?", "", s)
    m = re.match(r"^(?:typedef .* )?(?:struct|class|union|enum(?: class| struct)?) (?:\[\[.*?\]\] )?(\w+)", s)
    if m and not s.startswith("typedef"):
        return m.group(1), "type"
    m = re.match(r"^using (\w+) ?=", s)
    if m:
        return m.group(1), "type"
    m = re.match(r"^typedef .*?(\w+) ?;?$", s)
    if m:
        return m.group(1), "type"
    if re.match(r"^(typedef )?enum\b", s):
        return None, None
    if s.startswith(("using ", "namespace", "extern \"", "friend", "#", "TEST", "INSTANTIATE", "TYPED_TEST",
                     "REGISTER_TYPED", "static_assert", "[[")):
        return None, None
    m = re.match(r"^([^=(\[{]*?)(\w+) ?(\(|=|\[|\{|;|$)", s)
    if m and m.group(2) not in KEYWORDS and not m.group(1).rstrip().endswith("::") and m.group(1).strip():
        return m.group(2), "value"
    return None, None


def scan(path):
    """(local names, classes at namespace scope, macros defined and not undefined, using-directives left open)."""
    try:
        text = strip(open(path, encoding="utf-8", errors="replace").read())
    except OSError:
        return set(), set(), set(), [], {}, set()
    macros = set()
    for m in re.finditer(r"^\s*#\s*define\s+(\w+)", text, re.M):
        macros.add(m.group(1))
    for m in re.finditer(r"^\s*#\s*undef\s+(\w+)", text, re.M):
        macros.discard(m.group(1))
    text = re.sub(r"^\s*#.*?(?<!\\)$", "", text, flags=re.M | re.S)
    local, classes, usings = set(), set(), []
    shared = {}  # using-declarations: the same one in two sources is no clash
    stack = []  # scope kinds: ("ns", name) / ("anon",) / ("other",)
    pos = 0
    for m in re.finditer(r"[{};]", text):
        header = re.sub(r"\s+", " ", text[pos:m.start()]).strip()
        pos = m.end()
        c = m.group()
        at_ns = all(k[0] != "other" for k in stack)
        in_anon = any(k[0] == "anon" for k in stack)
        path_ns = "::".join(k[1] for k in stack if k[0] == "ns")
        if c == "{":
            if at_ns and re.fullmatch(r"(inline )?namespace", header):
                stack.append(("anon",))
                continue
            if at_ns and re.fullmatch(r"(inline )?namespace [\w:]+", header):
                stack.append(("ns", header.split()[-1]))
                continue
            if at_ns and header:
                if re.match(r"^(typedef )?enum\b", header):
                    # Enumerators of an enumeration at namespace scope are names of that scope.
                    end = text.find("}", pos)
                    body = text[pos:end if end >= 0 else len(text)]
                    if not re.match(r"^enum (class|struct)\b", header):
                        for e in re.finditer(r"(?:^|,)\s*(\w+)", body):
                            local.add((path_ns, e.group(1)))
                name, kind = declared_name(header)
                is_static = re.match(r"^(static|const|constexpr|inline constexpr|static constexpr)\b", header)
                if name and (in_anon or is_static or (kind == "type" and not header.startswith("template"))):
                    (local if (in_anon or is_static) else classes).add((path_ns, name))
            stack.append(("other",))
        elif c == "}":
            if stack:
                stack.pop()
        elif at_ns and header:
            # A using-directive at namespace scope (the file's, an anonymous
            # or a named namespace) reaches every later source of the batch.
            u = re.match(r"^using namespace ([\w:]+)$", header)
            if u:
                usings.append(u.group(1))
                continue
            # A using-declaration or an alias at file scope is seen by the sources after it.
            u = re.match(r"^using (?:typename )?(?:[\w:]*::)?(\w+)$", header)
            if u and not header.startswith("using namespace"):
                shared[(path_ns, u.group(1))] = header
                continue
            name, kind = declared_name(header)
            if header.startswith("using ") and name:
                local.add((path_ns, name))
                continue
            is_local = in_anon or re.match(r"^(static|const|constexpr|static constexpr)\b", header)
            # A declaration without a body (a prototype) is no definition.
            if name and is_local and not (kind == "value" and header.endswith(")") and "=" not in header):
                local.add((path_ns, name))
    return local, classes, macros, usings, shared, set(re.findall(r"\b[A-Za-z_]\w*", text))


def batches(size, sources):
    """First fit: each source into the first batch it does not clash with.

    Within a batch the sources with using-directives come last, all with the
    same directives; none of them mentions a name that another source of the
    batch defines, which the directive could make ambiguous."""
    open_batches = []
    for src in sources:
        local, classes, macros, usings, shared, tokens = scan(src)
        names = local | classes | {("#", m) for m in macros}
        plain = {n for _, n in names}
        uses = frozenset(usings)
        for b in open_batches:
            if len(b["plain"]) + len(b["using"]) >= size:
                continue
            if names & b["names"] or names & b["shared"].keys():
                continue
            if any(k in b["names"] or b["shared"].get(k, d) != d for k, d in shared.items()):
                continue
            if uses:
                if b["uses"] and uses != b["uses"]:
                    continue
                if tokens & b["bare"]:
                    continue
            elif plain & b["using_tokens"]:
                continue
            break
        else:
            b = {"names": set(), "shared": {}, "uses": frozenset(), "bare": set(), "using_tokens": set(),
                 "plain": [], "using": []}
            open_batches.append(b)
        b["names"] |= names
        b["bare"] |= plain
        b["shared"].update(shared)
        if uses:
            b["uses"] = uses
            b["using_tokens"] |= tokens
            b["using"].append(src)
        else:
            b["plain"].append(src)
    return [b["plain"] + b["using"] for b in open_batches]


def check(build):
    problems = 0
    # Only the batches the build uses: a folder may keep older ones.
    ninja = open(os.path.join(build, "build.ninja")).read()
    used = sorted(set(re.findall(r"(\S+/Unity/unity_\S+?\.cxx)(?=[\s:|$])", ninja)))
    for unity in (u if os.path.isabs(u) else os.path.join(build, u) for u in used):
        sources = re.findall(r'#include "([^"]+)"', open(unity).read())
        seen = defaultdict(list)
        for src in sources:
            local, classes, macros, usings, shared, _ = scan(src)
            for key in local | classes | {("#", m) for m in macros}:
                seen[key].append(src)
        target = unity.split("/CMakeFiles/")[-1].split("/Unity/")[0]
        for (ns, name), files in sorted(seen.items()):
            if len(files) > 1:
                problems += 1
                print(f"{target}: {ns + '::' if ns else ''}{name} in " + " ".join(os.path.relpath(f) for f in files))
    return 1 if problems else 0


def main():
    if len(sys.argv) > 2 and sys.argv[1] == "--check":
        return check(sys.argv[2])
    size = int(sys.argv[1])
    for i, group in enumerate(batches(size, sys.argv[2:])):
        for src in group:
            print(f"{i} {src}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
