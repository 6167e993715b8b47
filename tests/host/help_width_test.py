#!/usr/bin/env python3
"""Every help text of the tool and its manual page, rendered, fit in 80
columns, and the manual page has the sections a user looks for.
Usage: help_width_test.py TOOL MANPAGE"""
import re
import subprocess
import sys

TOOL, MANPAGE = sys.argv[1], sys.argv[2]
failures = []


def too_wide(name, text):
    for number, line in enumerate(text.split("\n"), 1):
        if len(line) > 80:
            failures.append(f"{name}, line {number}: {len(line)} columns: {line}")


general = subprocess.run([TOOL, "help"], capture_output=True, text=True, check=True).stdout
too_wide("tresslin help", general)
commands = sorted(set(re.findall(r"^  ([a-z]+)[ \n]", general.split("Commands:\n")[1].split("\n\n")[0], re.M)) - {"help"})
if len(commands) < 10:
    failures.append(f"the command list names only {commands}")
for command in commands:
    text = subprocess.run([TOOL, "help", command], capture_output=True, text=True, check=True).stdout
    too_wide(f"tresslin help {command}", text)
    if command != "help" and "\nExamples:\n" not in text:
        failures.append(f"tresslin help {command} has no examples")

# The page as man shows it in a terminal of 80 columns.
rendered = subprocess.run(["groff", "-man", "-Tutf8", "-rLL=78n", "-P-cbou", MANPAGE], capture_output=True,
                          text=True, check=True).stdout
too_wide("the manual page", rendered)
for section in ["SYNOPSIS", "COMMANDS", "OPTIONS", "EXAMPLES", "JSON FORM", "SITE STRUCTURE", "FOLDER TABLE",
                "EXIT STATUS", "FILES"]:
    if not re.search(rf"^{section}$", rendered, re.M):
        failures.append(f"the manual page has no {section}")
for command in commands:
    if command != "help" and not re.search(rf"^ {{7}}{command}\b", rendered, re.M):
        failures.append(f"the manual page does not list {command}")

for failure in failures:
    print("FAIL", failure)
sys.exit(1 if failures else 0)
