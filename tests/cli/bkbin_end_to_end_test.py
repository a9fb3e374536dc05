#!/usr/bin/env python3
"""Runs the built bkbin on files in a temporary directory.

Usage: bkbin_end_to_end_test.py PATH_TO_BKBIN PRODUCT_VERSION FILE_VERSION SOURCE_DIR
"""
import json
import os
import re
import signal
import struct
import subprocess
import sys
import tempfile
import unittest

BKBIN = ""
PRODUCT_VERSION = ""
FILE_VERSION = ""
SOURCE_DIR = ""

SUCCESS = "Операция выполнена успешно."
ABORT = "... Операция прервана ..."
SKIP = "Пропуск файла, потому что он не БК-BIN."


def image(address, data):
    return struct.pack("<HH", address, len(data)) + data


class BkBinTestCase(unittest.TestCase):
    def setUp(self):
        self._dir = tempfile.TemporaryDirectory(prefix="bkbin-test-")
        self.dir = self._dir.name

    def tearDown(self):
        self._dir.cleanup()

    def path(self, name):
        return os.path.join(self.dir, name)

    def write(self, name, data):
        with open(self.path(name), "wb") as f:
            f.write(data)

    def read(self, name):
        with open(self.path(name), "rb") as f:
            return f.read()

    def snapshot(self):
        """Every file in the directory with its bytes and modification time."""
        return {n: (self.read(n), os.stat(self.path(n)).st_mtime_ns) for n in sorted(os.listdir(self.dir))}

    def run_bkbin(self, *args, **kwargs):
        kwargs.setdefault("capture_output", True)
        return subprocess.run([BKBIN, *args], cwd=self.dir, text=True, timeout=30, **kwargs)

    def log_lines(self, result):
        return result.stdout.splitlines()


class ConvertTest(BkBinTestCase):
    def test_plain_to_bkbin_and_back(self):
        data = bytes(range(40))
        self.write("prog.txt", data)
        cases = [  # row, options, expected load address
            ("default address", [], 0o1000),
            ("given address", ["-a", "177777"], 0o177777),
            ("address zero with leading zeros", ["-a", "000"], 0),
        ]
        for row, options, address in cases:
            with self.subTest(row):
                if os.path.exists(self.path("prog.bin")):
                    os.remove(self.path("prog.bin"))
                result = self.run_bkbin("convert", *options, "prog.txt")
                self.assertEqual(result.returncode, 0, result.stderr)
                self.assertEqual(self.read("prog.bin"), image(address, data))
                self.assertEqual(self.log_lines(result),
                                 ["Преобразование файла в БК-BIN.", "Имя входного файла: prog.txt",
                                  "Имя выходного файла: prog.bin", "Ввод адреса БК-BIN файла.",
                                  "Адрес(oct): " + format(address, "o"), SUCCESS])
                self.assertEqual(result.stderr, "")

        self.write("Demo.Old.BIN", image(0o2000, b"\x01\x02\x03"))
        result = self.run_bkbin("convert", self.path("Demo.Old.BIN"))
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(self.read("Demo"), b"\x01\x02\x03")
        self.assertIn("Адрес файла БК-BIN: 2000", self.log_lines(result))

    def test_existing_output_is_overwritten_only_with_force(self):
        self.write("prog.txt", b"new")
        self.write("prog.bin", b"old contents")
        result = self.run_bkbin("convert", "prog.txt")
        self.assertEqual(result.returncode, 1)
        self.assertEqual(self.read("prog.bin"), b"old contents")
        self.assertEqual(self.log_lines(result)[-2:], ["Имя выходного файла: prog.bin", ABORT])
        self.assertEqual(result.stderr, "bkbin: prog.txt: output prog.bin exists (use -f to replace it)\n")

        result = self.run_bkbin("convert", "-f", "-a", "400", "prog.txt")
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(self.read("prog.bin"), image(0o400, b"new"))

    def test_every_file_is_tried_and_any_failure_gives_status_1(self):
        self.write("first.txt", b"A")
        self.write("short.bin", b"\x00\x02")  # too short for a header: a read error
        self.write("bad.bin", image(0o1000, b"xy") + b"z")  # one byte too long: refused
        self.write("last.txt", b"B")
        result = self.run_bkbin("convert", "first.txt", "short.bin", "bad.bin", "missing.txt", "last.txt")
        self.assertEqual(result.returncode, 1)
        self.assertEqual(self.read("first.bin"), image(0o1000, b"A"))
        self.assertEqual(self.read("last.bin"), image(0o1000, b"B"))
        self.assertEqual(result.stderr.splitlines(), [
            "bkbin: short.bin: not a BK-BIN file (2 bytes, too short for the 4-byte header)",
            "bkbin: bad.bin: not a BK-BIN file (header says 6 bytes, file holds 7)",
            "bkbin: missing.txt: No such file or directory",
        ])
        log = self.log_lines(result)
        self.assertIn("Этот BIN файл не в формате БК-BIN.", log)
        self.assertIn("Входной файл не найден.", log)
        self.assertEqual(log.count(SUCCESS), 2)
        self.assertEqual([line for line in log if line.startswith("==>")],
                         ["==> first.txt <==", "==> short.bin <==", "==> bad.bin <==", "==> missing.txt <==",
                          "==> last.txt <=="])
        self.assertFalse(os.path.exists(self.path("bad")))


class SetAddressTest(BkBinTestCase):
    def test_rewrites_the_address_in_place(self):
        data = bytes(range(200, 256))
        self.write("game.bin", image(0o1000, data))
        result = self.run_bkbin("set-address", "-a", "37000", "game.bin")
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(self.read("game.bin"), image(0o37000, data))
        self.assertEqual(self.log_lines(result)[2:],
                         ["Текущий адрес файла БК-BIN: 1000", "Длина файла БК-BIN: 70",
                          "Ввод адреса БК-BIN файла.", "Установлен адрес(oct): 37000", SUCCESS])

    def test_other_names_are_skipped_with_status_1(self):
        self.write("notes.txt", b"text")
        self.write("game.bin", image(0o1000, b"\x00"))
        before = self.read("notes.txt")
        result = self.run_bkbin("set-address", "-a", "2000", "notes.txt", "game.bin")
        self.assertEqual(result.returncode, 1)
        self.assertEqual(self.log_lines(result)[:2], ["==> notes.txt <==", SKIP])
        self.assertEqual(result.stderr, "bkbin: notes.txt: skipped: not a BK-BIN file name (NAME.bin, with no other "
                                        ".bin in it)\n")
        self.assertEqual(self.read("notes.txt"), before)
        self.assertEqual(self.read("game.bin"), image(0o2000, b"\x00"))


class UsageTest(BkBinTestCase):
    def test_bad_address_touches_no_file(self):
        self.write("prog.txt", b"data")
        self.write("game.bin", image(0o1000, b"data"))
        before = self.snapshot()
        for address in ["8", "1009", "200000", "", "12a", "-1", "0x100"]:
            for command in ["convert", "set-address"]:
                with self.subTest(command=command, address=address):
                    result = self.run_bkbin(command, "-a", address, "prog.txt", "game.bin")
                    self.assertEqual(result.returncode, 2)
                    self.assertEqual(result.stdout, "")
                    self.assertIn("address", result.stderr)
                    self.assertEqual(self.snapshot(), before)

    def test_exit_statuses_of_help_version_and_usage_errors(self):
        cases = [  # row, arguments, status, text expected on stdout
            ("help", ["--help"], 0, "  or:  bkbin set-address -a ADDR [-q] FILE..."),
            ("short help after a command", ["info", "-h"], 0, "Usage: bkbin"),
            ("version", ["--version"], 0, PRODUCT_VERSION),
            ("no arguments", [], 2, ""),
            ("unknown command", ["make", "x"], 2, ""),
            ("no files", ["info"], 2, ""),
            ("set-address without -a", ["set-address", "x.bin"], 2, ""),
        ]
        for row, args, status, text in cases:
            with self.subTest(row):
                result = self.run_bkbin(*args)
                self.assertEqual(result.returncode, status)
                self.assertIn(text, result.stdout)
                if status == 2:
                    self.assertEqual(result.stdout, "")
                    self.assertIn("bkbin --help", result.stderr)

    def test_help_has_the_gnu_shape(self):
        text = self.run_bkbin("--help").stdout
        lines = text.splitlines()
        self.assertTrue(lines[0].startswith("Usage: bkbin convert "))
        self.assertEqual([line.split()[2] for line in lines[1:10]],
                         ["set-address", "info", "wav", "unwav", "disk", "view", "text", "basic", "--help"])
        self.assertTrue(all(line.startswith("  or:  bkbin ") for line in lines[1:10]))
        options = lines[lines.index("Options:") + 1:lines.index("Exit status:") - 1]
        # Each option starts a line of its own; longer descriptions go on in the description column.
        self.assertEqual([re.match(r"^(  (-\w, |    )--[a-z]+| {22}\S)", line) is not None for line in options],
                         [True] * len(options), options)
        self.assertEqual(sorted(re.findall(r"--([a-z]+)", "".join(options))),
                         ["address", "all", "as", "boot", "channel", "dir", "directory", "force", "guess", "help", "json",
                          "json", "keep", "label", "long", "mode", "name", "output", "partial", "quiet", "rate", "raw",
                          "recursive", "size", "system", "to", "update", "version"])
        for status in "012":
            self.assertIn("\n " + status + "  if ", text)
        self.assertTrue(text.endswith("\n\nReport bugs to: tresmolvadin@example.invalid\n"))
        self.assertTrue(all(len(line) < 80 for line in lines), max(lines, key=len))

    def test_version_names_program_package_version_and_licence(self):
        self.assertEqual(self.run_bkbin("--version").stdout.splitlines(), [
            "bkbin (Tresmolvadin) " + FILE_VERSION,
            "Product version " + PRODUCT_VERSION,
            "Copyright (C) 2026 the Tresmolvadin developers.",
            "License MIT: <https://opensource.org/licenses/MIT>.",
            "This is free software: you are free to change and redistribute it.",
            "There is NO WARRANTY, to the extent permitted by law.",
        ])

    def test_options_cluster_and_abbreviate(self):
        self.write("prog.txt", b"new")
        self.write("prog.bin", b"old")
        result = self.run_bkbin("convert", "-qfa", "2000", "prog.txt")
        self.assertEqual((result.returncode, result.stdout, result.stderr), (0, "", ""))
        self.assertEqual(self.read("prog.bin"), image(0o2000, b"new"))
        result = self.run_bkbin("convert", "--fo", "--add=3000", "--qu", "prog.txt")
        self.assertEqual((result.returncode, result.stdout, result.stderr), (0, "", ""))
        self.assertEqual(self.read("prog.bin"), image(0o3000, b"new"))
        result = self.run_bkbin("convert", "--frob", "prog.txt")
        self.assertEqual(result.returncode, 2)
        self.assertEqual(result.stderr, "bkbin: unrecognized option '--frob'\n"
                                        "Try 'bkbin --help' for more information.\n")


class InfoTest(BkBinTestCase):
    def write_fixtures(self):
        data = b"\x01\x02\x03"
        name = "DEMO".encode() + b" " * 12
        fixtures = {
            "valid.bin": image(0o1000, data),
            "long.bin": image(0o1000, data) + b"\x00",
            "short.bin": image(0o1000, data)[:-1],
            "tiny.bin": b"\x00\x02\x03",
            "check.bin": image(0o1000, data) + struct.pack("<H", 6),
            "named.bin": struct.pack("<HH", 0o1000, 3) + name + data + struct.pack("<H", 6),
            "ff.bin": image(0o1000, b"\xff" * 258),
            "high.bin": image(0o177000, b"\x00" * 0o1001),
            "low.bin": image(0o776, b"\x00"),
        }
        for n, d in fixtures.items():
            self.write(n, d)
        return list(fixtures)

    def test_json_describes_each_file(self):
        names = self.write_fixtures()
        before = self.snapshot()
        result = self.run_bkbin("info", "--json", *names, "missing.bin")
        self.assertEqual(result.returncode, 1)
        self.assertEqual(self.snapshot(), before, "info must not change any file")
        objects = json.loads(result.stdout)  # one document: the array of the files' objects
        self.assertEqual(objects, [json.loads(line) for line in
                                   self.run_bkbin("info", "--json-lines", *names, "missing.bin").stdout.splitlines()])
        by_name = {o["file"]: o for o in objects}
        self.assertEqual([o["file"] for o in objects], names + ["missing.bin"])

        cases = [  # file, expected members (a subset)
            ("valid.bin", {"valid": True, "problem": None, "address": 0o1000, "address_octal": "1000",
                           "length": 3, "end_octal": "1003", "checksum": 6, "variant": None, "warnings": []}),
            ("long.bin", {"valid": False, "problem": "length-mismatch", "checksum": None, "variant": None}),
            ("short.bin", {"valid": False, "problem": "length-mismatch", "variant": None}),
            ("tiny.bin", {"valid": False, "problem": "too-short", "address": None, "size": 3}),
            ("check.bin", {"valid": False, "checksum": 6,
                           "variant": {"kind": "checksum", "stored_checksum": 6, "stored_checksum_octal": "6",
                                       "stored_checksum_matches": True}}),
            ("named.bin", {"valid": False, "checksum": 6,
                           "variant": {"kind": "name-and-checksum", "name": "DEMO", "stored_checksum": 6,
                                       "stored_checksum_octal": "6", "stored_checksum_matches": True}}),
            ("ff.bin", {"valid": True, "checksum": 0o377, "checksum_octal": "377", "length_octal": "402"}),
            ("high.bin", {"valid": True, "end": 0o200001, "end_octal": "200001",
                          "warnings": ["past-address-space-end"]}),
            ("low.bin", {"valid": True, "address_octal": "776", "warnings": ["load-address-below-1000"]}),
            ("missing.bin", {"error": "No such file or directory"}),
        ]
        for name, expected in cases:
            with self.subTest(name):
                self.assertEqual({k: by_name[name].get(k, "absent") for k in expected}, expected)

    def test_text_lines_say_the_same_plainly(self):
        names = self.write_fixtures()
        result = self.run_bkbin("info", *names)
        self.assertEqual(result.returncode, 1)
        lines = dict(line.split(": ", 1) for line in result.stdout.splitlines())
        cases = [  # file, pieces its line must hold
            ("valid.bin", ["valid BK-BIN", "address 1000", "length 3 (3 bytes)", "end 1003", "checksum 6"]),
            ("long.bin", ["not a valid BK-BIN file: 8 bytes", "needs 7"]),
            ("short.bin", ["not a valid BK-BIN file: 6 bytes", "needs 7"]),
            ("tiny.bin", ["too short"]),
            ("check.bin", ["variant with a checksum", "stored checksum 6 (matches)"]),
            ("named.bin", ["name and a checksum", 'name "DEMO"']),
            ("ff.bin", ["length 402 (258 bytes)", "checksum 377"]),
            ("high.bin", ["warning: the image ends at 200001, past the top of the 64 KiB address space"]),
            ("low.bin", ["warning: load address 776 is below 1000"]),
        ]
        for name, pieces in cases:
            with self.subTest(name):
                for piece in pieces:
                    self.assertIn(piece, lines[name])
        self.assertNotIn("warning", lines["valid.bin"])
        self.assertNotIn("variant", lines["long.bin"] + lines["short.bin"])

    def test_all_valid_files_give_status_0(self):
        self.write("a.bin", image(0o1000, b"x"))
        self.write("b.bin", image(0o2000, b""))
        result = self.run_bkbin("info", "a.bin", "b.bin")
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(len(result.stdout.splitlines()), 2)

    def test_dash_reads_standard_input(self):
        cases = [  # row, arguments, bytes on standard input, status, text expected on stdout
            ("valid image", ["info", "-"], image(0o1000, b"\x01\x02\x03"), 0,
             "-: valid BK-BIN; address 1000, length 3 (3 bytes), end 1003; checksum 6\n"),
            ("as JSON", ["info", "--json-lines", "-"], image(0o2000, b""), 0, '{"file": "-", "size": 4, "valid": true,'),
            ("more than a BK-BIN file holds", ["info", "-"], bytes(70000), 1,
             "-: not a valid BK-BIN file: at least 65558 bytes, more than a BK-BIN file may hold (65535);"),
            ("its size not known", ["info", "--json", "-"], bytes(70000), 1,
             '[\n  {"file": "-", "size": null, "valid": false, "problem": "too-large",'),
            ("quiet", ["info", "-q", "-"], b"\x00\x02\x05\x00", 1, ""),
        ]
        for row, args, data, status, text in cases:
            with self.subTest(row):
                result = subprocess.run([BKBIN, *args], cwd=self.dir, input=data, capture_output=True, timeout=30)
                self.assertEqual(result.returncode, status)
                self.assertTrue(result.stdout.decode().startswith(text), result.stdout)
        result = self.run_bkbin("info", "-q", "-", input="")
        self.assertEqual(result.stderr, "bkbin: -: not a BK-BIN file (0 bytes, too short for the 4-byte header)\n")

    def test_dash_stops_reading_input_that_never_ends(self):
        with open("/dev/zero", "rb") as endless:
            result = subprocess.run([BKBIN, "info", "-"], cwd=self.dir, stdin=endless, capture_output=True,
                                    text=True, timeout=30)
        self.assertEqual(result.returncode, 1)
        self.assertEqual(result.stderr, "bkbin: -: not a BK-BIN file (at least 65558 bytes, "
                                        "more than the 65535 a BK-BIN file may hold)\n")

    def test_json_names_that_are_not_utf8_come_back_as_their_bytes(self):
        names = [b"\xff\xfe.bin", b"\xd0\x98\xc3.bin", "игра.bin".encode()]
        for name in names:
            with open(os.path.join(os.fsencode(self.dir), name), "wb") as f:
                f.write(image(0o1000, b"x"))
        result = subprocess.run([BKBIN, "info", "--json-lines", *names], cwd=self.dir, capture_output=True, timeout=30)
        self.assertEqual(result.returncode, 0, result.stderr)
        lines = result.stdout.decode("utf-8").splitlines()
        self.assertTrue(lines[0].startswith('{"file": "\\udcff\\udcfe.bin", '), lines[0])
        files = [json.loads(line)["file"] for line in lines]
        self.assertEqual([name.encode("utf-8", "surrogateescape") for name in files], names)
        for name in files:
            self.assertTrue(os.path.exists(os.path.join(self.dir, name)), name)


class OutputFailureTest(BkBinTestCase):
    """Output that cannot be written is an error, never a silent success."""

    def run_to(self, stdout_path, *args):
        with open(stdout_path, "w") as sink:
            return self.run_bkbin(*args, capture_output=False, stdout=sink, stderr=subprocess.PIPE)

    def test_full_standard_output_gives_a_write_error(self):
        self.write("game.bin", image(0o1000, b"\x00"))
        self.write("prog.txt", b"abc")
        for args in (["info", "game.bin"], ["info", "--json", "game.bin"], ["convert", "prog.txt"], ["--help"],
                     ["--version"], ["info", "-h"]):
            with self.subTest(args):
                result = self.run_to("/dev/full", *args)
                self.assertEqual(result.returncode, 1)
                self.assertEqual(result.stderr, "bkbin: write error: No space left on device\n")
        # The conversion itself happened; only its log was lost.
        self.assertEqual(self.read("prog.bin"), image(0o1000, b"abc"))
        self.assertEqual(self.run_to("/dev/full", "convert", "-qf", "prog.txt").returncode, 0)

    def test_disk_diff_lost_on_its_way_out_is_trouble(self):
        # diff's 1 says the images differ, so a comparison that could not be
        # written is 2, as diff says trouble.
        self.write("prog.txt", b"abc")
        for name in ("a.img", "b.img"):
            self.assertEqual(self.run_bkbin("disk", "create", "-q", name).returncode, 0)
        self.assertEqual(self.run_bkbin("disk", "add", "-q", "b.img", "prog.txt").returncode, 0)
        self.assertEqual(self.run_bkbin("disk", "diff", "a.img", "b.img", capture_output=True).returncode, 1)
        result = self.run_to("/dev/full", "disk", "diff", "a.img", "b.img")
        self.assertEqual((result.returncode, result.stderr), (2, "bkbin: write error: No space left on device\n"))

    def test_closed_standard_output_gives_a_write_error_and_spoils_no_file(self):
        self.write("prog.txt", b"abc")
        self.write("game.bin", image(0o1000, b"\x07"))
        close_stdout = dict(capture_output=False, stderr=subprocess.PIPE, preexec_fn=lambda: os.close(1))
        for args in (["convert", "prog.txt", "game.bin"], ["info", "game.bin"], ["--version"]):
            with self.subTest(args):
                result = self.run_bkbin(*args, **close_stdout)
                self.assertEqual(result.returncode, 1)
                self.assertEqual(result.stderr, "bkbin: write error: Bad file descriptor\n")
        self.assertEqual(sorted(os.listdir(self.dir)), ["game", "game.bin", "prog.bin", "prog.txt"])
        self.assertEqual(self.read("prog.bin"), image(0o1000, b"abc"))
        self.assertEqual(self.read("game"), b"\x07")
        # With nothing to say, a closed standard output is no error.
        result = self.run_bkbin("convert", "-qf", "prog.txt", **close_stdout)
        self.assertEqual((result.returncode, result.stderr), (0, ""))

    def test_full_standard_error_turns_a_warning_into_status_1(self):
        self.write("game.bin", image(0o1000, b"\x07"))
        with open("/dev/full", "w") as sink:
            result = self.run_bkbin("convert", "-q", "-a", "2000", "game.bin", capture_output=False,
                                    stdout=subprocess.DEVNULL, stderr=sink)
        self.assertEqual(result.returncode, 1)
        self.assertEqual(self.read("game"), b"\x07")
        result = self.run_bkbin("convert", "-qf", "-a", "2000", "game.bin")
        self.assertEqual(result.returncode, 0, "the same run succeeds where standard error works")

    def test_a_closed_pipe_ends_the_program_with_sigpipe(self):
        self.write("game.bin", image(0o1000, b"\x00"))
        # Far more output than a pipe holds, so the program is still writing when the reader goes.
        process = subprocess.Popen([BKBIN, "info", *["game.bin"] * 5000], cwd=self.dir, stdout=subprocess.PIPE,
                                   stderr=subprocess.PIPE)
        process.stdout.read(1)
        process.stdout.close()
        self.assertEqual(process.wait(timeout=30), -signal.SIGPIPE)
        self.assertEqual(process.stderr.read(), b"")
        process.stderr.close()


class PagerTest(BkBinTestCase):
    """view's text goes through $PAGER on a terminal, and only there."""

    def run_view(self, stdout):
        self.write("note", b"HELLO\n")
        # The pager records that it ran and what it was given.
        env = dict(os.environ, PAGER="cat > pager-input")
        env.pop("LESS", None)
        return subprocess.run([BKBIN, "view", "note"], cwd=self.dir, env=env, stdout=stdout,
                              stderr=subprocess.PIPE, timeout=30)

    def test_no_pager_when_standard_output_is_no_terminal(self):
        result = self.run_view(subprocess.PIPE)
        self.assertEqual(result.returncode, 0)
        self.assertEqual(result.stdout, b"HELLO\n")
        self.assertFalse(os.path.exists(self.path("pager-input")))

    def test_pager_on_a_terminal(self):
        import pty
        leader, follower = pty.openpty()
        try:
            result = self.run_view(follower)
        finally:
            os.close(follower)
            os.close(leader)
        self.assertEqual(result.returncode, 0)
        self.assertEqual(self.read("pager-input"), b"HELLO\n")


class MakefileTest(BkBinTestCase):
    """The README's Makefile example, run as it stands."""

    def makefile(self):
        with open(os.path.join(SOURCE_DIR, "README.md"), encoding="utf-8") as f:
            readme = f.read()
        block = re.search(r"```make\n(.*?)```", readme, re.S).group(1)
        self.assertEqual(len(re.findall(r"\tbkbin \w+ -q ", block)), 2, "both commands are quiet")
        with open(self.path("Makefile"), "w") as f:
            f.write(block)

    def run_make(self):
        env = dict(os.environ, PATH=os.path.dirname(BKBIN) + os.pathsep + os.environ["PATH"])
        return subprocess.run(["make", "-s"], cwd=self.dir, env=env, capture_output=True, text=True, timeout=60)

    def test_quiet_commands_leave_a_silent_build(self):
        self.makefile()
        self.write("game.img", b"\x12\x34")
        result = self.run_make()
        self.assertEqual((result.returncode, result.stdout, result.stderr), (0, "", ""))
        self.assertEqual(self.read("game.bin"), image(0o1000, b"\x12\x34"))

    def test_an_image_too_large_to_load_stops_the_build_with_its_reason(self):
        self.makefile()
        self.write("game.img", bytes(65533))
        result = self.run_make()
        self.assertNotEqual(result.returncode, 0)
        self.assertEqual(result.stdout, "")
        self.assertEqual(result.stderr.splitlines()[:2], [
            "bkbin: game.img: warning: the result game.bin is 65537 bytes; BK-BIN files of 65536 bytes and more "
            "cannot be read back",
            "bkbin: game.bin: not a BK-BIN file (65537 bytes, more than the 65535 a BK-BIN file may hold)",
        ])


class CompletionTest(BkBinTestCase):
    """The bash completion file, sourced into a plain bash."""

    def complete(self, *words):
        script = ('source "$1"; shift; COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1)); '
                  'COMP_LINE="$*"; COMP_POINT=${#COMP_LINE}; _bkbin; printf "%s\\n" "${COMPREPLY[@]}"')
        completion = os.path.join(SOURCE_DIR, "packaging", "bash-completion", "bkbin")
        result = subprocess.run(["bash", "--norc", "-c", script, "bash", completion, *words], cwd=self.dir,
                                capture_output=True, text=True, timeout=30)
        self.assertEqual(result.stderr, "")
        return sorted(line for line in result.stdout.splitlines() if line)

    def test_commands_options_and_files(self):
        for name in ("game.bin", "GAME2.BIN", "prog.txt", "x.bin.txt", "tape.wav", "song.WAV"):
            self.write(name, b"")
        os.mkdir(self.path("sub"))
        cases = [  # row, words (the last one is being completed), expected completions
            ("commands", ["bkbin", ""],
             ["basic", "convert", "disk", "info", "set-address", "text", "unwav", "view", "wav"]),
            ("a command by its start", ["bkbin", "s"], ["set-address"]),
            ("options before a command", ["bkbin", "--"], ["--help", "--version"]),
            ("convert's long options", ["bkbin", "convert", "--"],
             ["--address", "--force", "--help", "--quiet", "--version"]),
            ("info's options", ["bkbin", "info", "-"],
             ["--help", "--json", "--json-lines", "--quiet", "--version", "-h", "-q"]),
            ("set-address: BK-BIN files and folders", ["bkbin", "set-address", "-a", "1000", ""],
             ["GAME2.BIN", "game.bin", "sub"]),
            ("convert: every file", ["bkbin", "convert", "-f", ""],
             ["GAME2.BIN", "game.bin", "prog.txt", "song.WAV", "sub", "tape.wav", "x.bin.txt"]),
            ("no guess at an address", ["bkbin", "convert", "-a", ""], []),
            ("no guess at a tape name", ["bkbin", "wav", "-n", ""], []),
            ("the channels of unwav", ["bkbin", "unwav", "--channel", ""], ["L", "R"]),
            ("unwav: WAV files and folders", ["bkbin", "unwav", ""], ["song.WAV", "sub", "tape.wav"]),
            ("after -- only files", ["bkbin", "info", "--", "g"], ["game.bin"]),
            ("disk's subcommands", ["bkbin", "disk", ""],
             ["add", "check", "create", "delete", "diff", "extract", "info", "list", "mkdir", "protect",
              "rename", "set-address", "unprotect"]),
            ("disk add's options", ["bkbin", "disk", "add", "--"],
             ["--address", "--dir", "--force", "--help", "--name", "--quiet", "--raw", "--recursive", "--update",
              "--version"]),
            ("disk delete's options", ["bkbin", "disk", "delete", "--"],
             ["--force", "--help", "--quiet", "--recursive", "--version"]),
            ("disk create's options", ["bkbin", "disk", "create", "--"],
             ["--boot", "--force", "--help", "--label", "--quiet", "--size", "--system", "--version"]),
            ("disk extract's options", ["bkbin", "disk", "extract", "--"],
             ["--directory", "--force", "--help", "--partial", "--quiet", "--raw", "--version"]),
            ("disk list's options", ["bkbin", "disk", "list", "--"],
             ["--all", "--help", "--json", "--json-lines", "--long", "--version"]),
            ("only folders after -C", ["bkbin", "disk", "extract", "-C", ""], ["sub"]),
            ("view's kinds", ["bkbin", "view", "--as", ""], ["basic", "code", "picture", "text"]),
            ("view's modes", ["bkbin", "view", "--mode", "c"], ["colour"]),
            ("text's options", ["bkbin", "text", "--t"], ["--to-bk"]),
            ("disk images: every file", ["bkbin", "disk", "info", "--json", "t"], ["tape.wav"]),
        ]
        for row, words, expected in cases:
            with self.subTest(row):
                self.assertEqual(self.complete(*words), sorted(expected))


if __name__ == "__main__":
    BKBIN = os.path.abspath(sys.argv.pop(1))
    PRODUCT_VERSION = sys.argv.pop(1)
    FILE_VERSION = sys.argv.pop(1)
    SOURCE_DIR = os.path.abspath(sys.argv.pop(1))
    unittest.main()
