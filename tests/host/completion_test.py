#!/usr/bin/env python3
"""The bash completion that tresslin completion bash prints, loaded into an
interactive bash as the packages install it, completes commands, options
and files of the right kind. zsh's and fish's are checked for syntax where
those shells are installed. Usage: completion_test.py TOOL"""
import os
import shutil
import subprocess
import sys
import tempfile

TOOL = os.path.abspath(sys.argv[1])
failures = []

CASES = [
    # the words typed, then what the completion offers
    (["pub"], ["publish"]),
    (["publish", "--acc"], ["--accessible"]),
    (["ex"], ["export"]),
    (["--module", "x.so", "pu"], ["publish"]),
    (["import", ""], ["menu.json", "sub"]),
    (["import", "menu.json", "-"], ["--force", "--module", "--help"]),
    (["site", ""], ["site.xml", "sub"]),
    (["publish", "menu.bin", "-o", ""], ["sub"]),
    (["publish", "menu.bin", "--site", ""], ["site.xml", "sub"]),
    (["print", "menu.bin", "--id", "5", "h"], ["html"]),
    (["print", "menu.bin", "re"], ["resources", "real-url"]),
    (["help", "dr"], ["draw"]),
    (["completion", "z"], ["zsh"]),
    (["draw", "menu.bin", "--png", "menu."], ["menu.bin", "menu.json"]),
]

with tempfile.TemporaryDirectory() as folder:
    script = os.path.join(folder, "tresslin.bash")
    with open(script, "w") as out:
        subprocess.run([TOOL, "completion", "bash"], stdout=out, check=True)
    os.mkdir(os.path.join(folder, "sub"))
    for name in ["menu.json", "site.xml", "menu.bin"]:
        open(os.path.join(folder, name), "w").close()
    driver = [f"source {script}", f"cd {folder}"]
    for words, _ in CASES:
        quoted = " ".join("'" + w + "'" for w in ["tresslin"] + words)
        driver.append(f"COMP_WORDS=({quoted}); COMP_CWORD={len(words)}; COMPREPLY=(); _tresslin;"
                      " printf '%s\\n' \"${COMPREPLY[*]}\"")
    with open(os.path.join(folder, "driver.bash"), "w") as out:
        out.write("\n".join(driver) + "\n")
    result = subprocess.run(["bash", "--norc", "--noprofile", "-i", os.path.join(folder, "driver.bash")],
                            capture_output=True, text=True, stdin=subprocess.DEVNULL)
    lines = result.stdout.split("\n")
    for (words, expected), line in zip(CASES, lines):
        if sorted(line.split()) != sorted(expected):
            failures.append(f"tresslin {' '.join(words)}<TAB>: {line!r}, not {expected}")
    if len(lines) < len(CASES):
        failures.append(f"bash printed {result.stdout!r} {result.stderr!r}")

    for shell, check in [("zsh", ["zsh", "-n"]), ("fish", ["fish", "--no-execute"])]:
        text = subprocess.run([TOOL, "completion", shell], capture_output=True, text=True, check=True).stdout
        if not shutil.which(shell):
            print(f"{shell} is not installed: its script was printed ({len(text)} bytes), not parsed")
            continue
        path = os.path.join(folder, f"tresslin.{shell}")
        with open(path, "w") as out:
            out.write(text)
        parsed = subprocess.run(check + [path], capture_output=True, text=True)
        if parsed.returncode != 0:
            failures.append(f"{shell} cannot parse its script: {parsed.stderr}")

for failure in failures:
    print("FAIL", failure)
sys.exit(1 if failures else 0)
