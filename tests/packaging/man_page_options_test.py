#!/usr/bin/env python3
"""Compares the options a manual page lists under OPTIONS with those a
program's --help prints. Usage: man_page_options_test.py PAGE PROGRAM"""
import re
import subprocess
import sys

# An option as a word of its own: "-q", "--help", "--address=ADDR"; not the
# inside of a path such as "./--help".
OPTION = re.compile(r"(?:^|(?<=[\s,\[|]))(--?[A-Za-z][A-Za-z0-9-]*)")


def page_options(page_text):
    """Options named in the .TP entries of the page's OPTIONS section."""
    section = re.search(r"^\.SH OPTIONS\n(.*?)(?=^\.SH )", page_text, re.M | re.S)
    if not section:
        sys.exit("the manual page has no OPTIONS section")
    lines = section.group(1).splitlines()
    options = set()
    for tag_line in (lines[i + 1] for i, line in enumerate(lines[:-1]) if line == ".TP"):
        text = re.sub(r"\\f[BIRP]|^\.[BI]R?\s+", "", tag_line).replace("\\-", "-")
        options.update(OPTION.findall(text))
    return options


def help_options(program):
    try:
        result = subprocess.run([program, "--help"], capture_output=True, text=True, timeout=20)
    except subprocess.TimeoutExpired:
        sys.exit(f"{program} --help did not exit (it opened its window?)")
    if result.returncode != 0:
        sys.exit(f"{program} --help ended with status {result.returncode}: {result.stderr}")
    return set(OPTION.findall(result.stdout))


def main():
    page, program = sys.argv[1], sys.argv[2]
    with open(page, encoding="utf-8") as stream:
        in_page = page_options(stream.read())
    in_help = help_options(program)
    if not in_page:
        sys.exit("the manual page lists no options")
    missing_from_page = sorted(in_help - in_page)
    missing_from_help = sorted(in_page - in_help)
    if missing_from_page or missing_from_help:
        sys.exit(f"options only in --help: {missing_from_page}; only in the manual page: {missing_from_help}")
    print(f"both list {sorted(in_page)}")


if __name__ == "__main__":
    main()
