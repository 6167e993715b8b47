#!/usr/bin/env python3
"""Publishes one golden case through the host tool and compares the page.

A case is a folder holding menu.json (the menu, imported with `tresslin
import`), optionally site.xml (given with --site), folders.txt (given with
--folders) and options.txt (more publish options, one per line), and index.html: the page that `tresslin
publish` must write, byte for byte. A page that differs prints a unified
diff of the two.

Usage: run_golden.py TOOL CASE_DIR WORK_DIR [RUNNER...]
RUNNER, when given, is the command the tool runs under (the cross build's
emulator and its arguments).
"""
import difflib
import pathlib
import shutil
import subprocess
import sys


def run(command: list[str]) -> None:
    result = subprocess.run(command, capture_output=True, text=True)
    if result.returncode != 0:
        sys.exit(f"{' '.join(command)}: exit {result.returncode}\n{result.stderr}")


def main() -> int:
    tool = sys.argv[4:] + [sys.argv[1]]
    case, work = pathlib.Path(sys.argv[2]), pathlib.Path(sys.argv[3])
    shutil.rmtree(work, ignore_errors=True)
    work.mkdir(parents=True)
    menu = work / "menu.bin"
    run(tool + ["import", str(case / "menu.json"), str(menu)])
    publish = tool + ["publish", str(menu), "--out", str(work / "site")]
    if (case / "site.xml").exists():
        publish += ["--site", str(case / "site.xml")]
    if (case / "folders.txt").exists():
        publish += ["--folders", str(case / "folders.txt")]
    if (case / "options.txt").exists():
        publish += [line for line in (case / "options.txt").read_text(encoding="utf-8").splitlines() if line]
    run(publish)

    actual = (work / "site" / "index.html").read_bytes()
    if not (case / "index.html").exists():
        print(f"{case.name}: no golden page; the tool wrote {work / 'site' / 'index.html'}")
        return 1
    expected = (case / "index.html").read_bytes()
    if actual == expected:
        print(f"{case.name}: the page is as expected ({len(actual)} bytes)")
        return 0
    diff = difflib.unified_diff(
        expected.decode("utf-8", "replace").splitlines(keepends=True),
        actual.decode("utf-8", "replace").splitlines(keepends=True),
        fromfile=str(case / "index.html"), tofile=str(work / "site" / "index.html"))
    sys.stdout.writelines(diff)
    print(f"\n{case.name}: the page differs from its golden file")
    return 1


if __name__ == "__main__":
    sys.exit(main())
