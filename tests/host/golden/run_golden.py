#!/usr/bin/env python3
"""Publishes one golden case through the host tool and compares the page.

A case is a folder holding menu.json (the menu, imported with `tresslin
import`), optionally site.xml (given with --site), folders.txt (given with
--folders) and options.txt (more publish options, one per line), and index.html: the page that `tresslin
publish` must write, byte for byte. A page that differs prints a unified
diff of the two.

A case with a folder pages/ is a whole site: pages/ is given with --pages
(and resources/, when there, with --resources), "$CASE" in menu.json stands
for the case folder (so that linked files are found), and expected/ is the
tree the publish must write, compared file by file.

A build that cannot cut the icon font's subset (the Windows build) links the
whole font instead of holding the subset: a case whose menu shows icons may
hold that page as index-whole-font.html, which is the golden page when the
page holds no subset.

Usage: run_golden.py TOOL CASE_DIR WORK_DIR [RUNNER...]
RUNNER, when given, is the command the tool runs under (the cross build's
emulator and its arguments).
"""
import difflib
import pathlib
import shutil
import subprocess
import sys


SUBSET_FONT = b"url(data:font/ttf;base64,"


def run(command: list[str]) -> None:
    result = subprocess.run(command, capture_output=True, text=True)
    if result.returncode != 0:
        sys.exit(f"{' '.join(command)}: exit {result.returncode}\n{result.stderr}")


def files_under(root: pathlib.Path) -> dict[str, pathlib.Path]:
    return {p.relative_to(root).as_posix(): p for p in sorted(root.rglob("*")) if p.is_file()}


def compare_trees(case: pathlib.Path, written: pathlib.Path) -> int:
    expected_root = case / "expected"
    if not expected_root.is_dir():
        print(f"{case.name}: no golden tree; the tool wrote {written}")
        return 1
    expected, actual = files_under(expected_root), files_under(written)
    problems = []
    for name in sorted(set(expected) | set(actual)):
        if name not in actual:
            problems.append(f"{name}: not written")
        elif name not in expected:
            problems.append(f"{name}: written, but not in the golden tree")
        elif actual[name].read_bytes() != expected[name].read_bytes():
            sys.stdout.writelines(difflib.unified_diff(
                expected[name].read_text(encoding="utf-8", errors="replace").splitlines(keepends=True),
                actual[name].read_text(encoding="utf-8", errors="replace").splitlines(keepends=True),
                fromfile=str(expected[name]), tofile=str(actual[name])))
            problems.append(f"{name}: differs from its golden file")
    if problems:
        print("\n".join(problems))
        print(f"{case.name}: the site differs from its golden tree")
        return 1
    print(f"{case.name}: the site is as expected ({len(actual)} files)")
    return 0


def main() -> int:
    tool = sys.argv[4:] + [sys.argv[1]]
    case, work = pathlib.Path(sys.argv[2]), pathlib.Path(sys.argv[3])
    shutil.rmtree(work, ignore_errors=True)
    work.mkdir(parents=True)
    menu = work / "menu.bin"
    menu_json = work / "menu.json"
    menu_json.write_text((case / "menu.json").read_text(encoding="utf-8").replace("$CASE", case.resolve().as_posix()),
                         encoding="utf-8")
    run(tool + ["import", str(menu_json), str(menu)])
    publish = tool + ["publish", str(menu), "--out", str(work / "site")]
    whole_site = (case / "pages").is_dir()
    if whole_site:
        publish += ["--pages", str(case / "pages")]
        if (case / "resources").is_dir():
            publish += ["--resources", str(case / "resources")]
    if (case / "site.xml").exists():
        publish += ["--site", str(case / "site.xml")]
    if (case / "folders.txt").exists():
        publish += ["--folders", str(case / "folders.txt")]
    if (case / "options.txt").exists():
        publish += [line for line in (case / "options.txt").read_text(encoding="utf-8").splitlines() if line]
    run(publish)
    if whole_site:
        return compare_trees(case, work / "site")

    actual = (work / "site" / "index.html").read_bytes()
    golden = case / "index.html"
    if SUBSET_FONT not in actual and (case / "index-whole-font.html").exists():
        golden = case / "index-whole-font.html"
    if not golden.exists():
        print(f"{case.name}: no golden page; the tool wrote {work / 'site' / 'index.html'}")
        return 1
    expected = golden.read_bytes()
    if actual == expected:
        print(f"{case.name}: the page is as expected ({len(actual)} bytes)")
        return 0
    diff = difflib.unified_diff(
        expected.decode("utf-8", "replace").splitlines(keepends=True),
        actual.decode("utf-8", "replace").splitlines(keepends=True),
        fromfile=str(golden), tofile=str(work / "site" / "index.html"))
    sys.stdout.writelines(diff)
    print(f"\n{case.name}: the page differs from its golden file")
    return 1


if __name__ == "__main__":
    sys.exit(main())
