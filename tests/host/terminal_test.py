#!/usr/bin/env python3
"""The tool with a terminal for standard output: binary output is refused
unless --force asks for it. Usage: terminal_test.py TOOL"""
import os
import pty
import subprocess
import sys
import tempfile

TOOL = os.path.abspath(sys.argv[1])
failures = []


def run_on_terminal(args, cwd):
    """Runs the tool with a pseudo-terminal as standard output; returns the
    exit status, what reached the terminal and standard error."""
    master, slave = pty.openpty()
    process = subprocess.Popen([TOOL] + args, cwd=cwd, stdin=subprocess.DEVNULL, stdout=slave,
                               stderr=subprocess.PIPE)
    os.close(slave)
    received = b""
    while True:
        try:
            chunk = os.read(master, 65536)
        except OSError:  # the terminal's far side is gone
            break
        if not chunk:
            break
        received += chunk
    err = process.stderr.read().decode()
    status = process.wait()
    os.close(master)
    return status, received, err


def check(name, condition, detail=""):
    if not condition:
        failures.append(f"{name}: {detail}")


with tempfile.TemporaryDirectory() as folder:
    subprocess.run([TOOL, "new", "menu.bin"], cwd=folder, check=True)
    subprocess.run([TOOL, "export", "menu.bin"], cwd=folder, check=True,
                   stdout=open(os.path.join(folder, "menu.json"), "wb"))
    refusal = "tresslin: standard output is a terminal and the output is binary; redirect it, or add --force\n"
    for args in (["new", "-"], ["import", "menu.json", "-"], ["draw", "menu.bin", "--png", "-"]):
        status, received, err = run_on_terminal(args, folder)
        check(" ".join(args), (status, received, err) == (2, b"", refusal), repr((status, received[:40], err)))
        status, received, err = run_on_terminal(args + ["--force"], folder)
        check(" ".join(args) + " --force", status == 0 and len(received) > 8 and err == "",
              repr((status, len(received), err)))
    # Text goes to a terminal as ever.
    status, received, err = run_on_terminal(["export", "menu.bin"], folder)
    check("export", status == 0 and received.startswith(b"{"), repr((status, received[:40], err)))

for failure in failures:
    print("FAIL", failure)
sys.exit(1 if failures else 0)
