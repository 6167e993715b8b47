#!/usr/bin/env python3
"""Fails when a source file includes a project header from a layer above its own.

The layers, bottom up, and what each may include besides itself:

    layer              may include
    -----------------  ------------------------------------------------------
    framework/base     -
    framework/canvas   framework/base
    framework/win      framework/base, framework/canvas
    model              the framework
    site               the framework, model
    output             the framework, model, and site/XmlDocument.h
    icons              the framework, model
    designview         the framework, model, icons (glyphs)
    extension          everything above
    controls           the framework alone
    ui                 the framework, model, site, icons, extension, controls,
                       and output/FileLink.h (the file-link rule)
    host/files         the framework, model, extension/OrvaneExtension.h,
                       site/XmlDocument.h and icons/IconTable.h (the host's
                       share of the module)
    host/module        the same, and host/files
    host/json          the same, and host/files, host/module
    host/publish       the same, and host/files, host/module
    host/cli           the same, and every wing of the host

Usage: check_includes.py SOURCE_DIR. Prints each upward include as
FILE:LINE: FOLDER may not include HEADER, and exits 1 when there is one.
"""
import pathlib
import re
import sys

FRAMEWORK = {"framework/base", "framework/canvas", "framework/win"}
BASE = FRAMEWORK | {"model"}
ALLOWED = {
    "framework/base": {"framework/base"},
    "framework/canvas": {"framework/base", "framework/canvas"},
    "framework/win": FRAMEWORK,
    "model": BASE,
    "site": BASE | {"site"},
    "output": BASE | {"output"},
    "icons": BASE | {"icons"},
    "designview": BASE | {"icons", "designview"},
    "extension": BASE | {"site", "output", "icons", "designview", "extension"},
    "controls": FRAMEWORK | {"controls"},
    "ui": BASE | {"site", "icons", "extension", "controls", "ui"},
    # The host's wings, bottom up: each includes only those listed before it.
    "host/files": BASE | {"host/files"},
    "host/module": BASE | {"host/files", "host/module"},
    "host/json": BASE | {"host/files", "host/module", "host/json"},
    "host/publish": BASE | {"host/files", "host/module", "host/publish"},
    "host/cli": BASE | {"host/files", "host/module", "host/json", "host/publish", "host/cli"},
}
# Single headers a folder may include from a layer it may not otherwise use:
# the host reads the object's public members, the site document among them,
# and the icon catalogue's rows;
# output reads the site document and nothing else of the site reader; the
# item dialog reads and writes file links by the rule publishing uses.
ALLOWED_HEADERS = {
    "output": {"site/XmlDocument.h"},
    "ui": {"output/FileLink.h"},
}
HOST_HEADERS = {"extension/OrvaneExtension.h", "site/XmlDocument.h", "icons/IconTable.h"}
for wing in [layer for layer in ALLOWED if layer.startswith("host/")]:
    ALLOWED_HEADERS[wing] = HOST_HEADERS
SOURCE_SUFFIXES = {".h", ".cpp", ".rc"}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def folder_of(path: str) -> str | None:
    """The layer a project path belongs to, or None outside the layers."""
    for layer in ALLOWED:
        if path == layer or path.startswith(layer + "/"):
            return layer
    return None


def main() -> int:
    root = pathlib.Path(sys.argv[1]).resolve()
    faults = []
    checked = 0
    for layer in ALLOWED:
        for source in sorted((root / layer).rglob("*")):
            if source.suffix not in SOURCE_SUFFIXES or not source.is_file():
                continue
            own = folder_of(source.relative_to(root).as_posix())
            if own != layer:
                continue  # a nested layer (framework/win under framework) is checked as itself
            checked += 1
            for number, line in enumerate(source.read_text(encoding="utf-8", errors="replace").splitlines(), 1):
                match = INCLUDE.match(line)
                if not match:
                    continue
                header = match.group(1)
                target = folder_of(header)
                if target is None or target in ALLOWED[layer] or header in ALLOWED_HEADERS.get(layer, set()):
                    continue
                faults.append(f"{source.relative_to(root)}:{number}: {layer} may not include {header}")
    for fault in faults:
        print(fault)
    if checked == 0:
        print(f"check_includes: no sources found under {root}")
        return 1
    print(f"check_includes: {checked} files, {len(faults)} upward includes")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
