#!/usr/bin/env python3
"""render_guide.py GUIDE.md OUT.pdf CHROMIUM: the user's guide as a PDF.

The Markdown becomes one HTML page (Python-Markdown, with tables), which
headless Chromium prints to PDF. Chromium gets a profile folder of its own
beside the output, so that a build never touches the user's profile.
"""
import html
import os
import shutil
import subprocess
import sys
import tempfile

import markdown

STYLE = """
@page { size: A4; margin: 20mm 18mm; }
body { font-family: "Liberation Sans", Arial, sans-serif; font-size: 10.5pt; line-height: 1.45; color: #222; }
h1 { font-size: 22pt; margin: 0 0 12pt; }
h2 { font-size: 15pt; margin: 18pt 0 6pt; border-bottom: 1px solid #bbb; page-break-after: avoid; }
h3 { font-size: 12pt; margin: 12pt 0 4pt; page-break-after: avoid; }
table { border-collapse: collapse; margin: 6pt 0; width: 100%; page-break-inside: avoid; }
th, td { border: 1px solid #bbb; padding: 3pt 5pt; text-align: left; vertical-align: top; }
th { background: #eee; }
code, pre { font-family: "Liberation Mono", "Courier New", monospace; font-size: 9.5pt; }
pre { background: #f4f4f4; padding: 6pt 8pt; }
"""


def main():
    if len(sys.argv) != 4:
        sys.exit("usage: render_guide.py GUIDE.md OUT.pdf CHROMIUM")
    source, output, chromium = sys.argv[1:]
    with open(source, encoding="utf-8") as f:
        text = f.read()
    title = text.splitlines()[0].lstrip("# ").strip()
    body = markdown.markdown(text, extensions=["tables"], output_format="html")
    page = ("<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\"><title>%s</title>"
            "<style>%s</style></head><body>\n%s\n</body></html>\n") % (html.escape(title), STYLE, body)
    work = tempfile.mkdtemp(prefix="guide-", dir=os.path.dirname(os.path.abspath(output)))
    try:
        page_path = os.path.join(work, "guide.html")
        with open(page_path, "w", encoding="utf-8") as f:
            f.write(page)
        printed = os.path.join(work, "guide.pdf")
        subprocess.run([chromium, "--headless", "--no-sandbox", "--disable-gpu", "--no-first-run",
                        "--user-data-dir=" + os.path.join(work, "profile"), "--no-pdf-header-footer",
                        "--print-to-pdf=" + printed, "file://" + page_path],
                       check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=120)
        if not os.path.exists(printed) or os.path.getsize(printed) == 0:
            sys.exit("render_guide.py: Chromium printed no PDF")
        os.replace(printed, output)
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
