#!/usr/bin/env python3
"""Runs the built bkbin on files in a temporary directory.

Usage: bkbin_end_to_end_test.py PATH_TO_BKBIN PRODUCT_VERSION
"""
import json
import os
import struct
import subprocess
import sys
import tempfile
import unittest

BKBIN = ""
PRODUCT_VERSION = ""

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

    def run_bkbin(self, *args):
        return subprocess.run([BKBIN, *args], cwd=self.dir, capture_output=True, text=True, timeout=30)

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
        self.assertIn("-f", result.stderr)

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
        self.assertIn("short.bin: Read beyond end of file", result.stderr)
        log = self.log_lines(result)
        self.assertIn("Этот BIN файл не в формате БК-BIN.", log)
        self.assertIn("Входной файл не найден.", log)
        self.assertEqual(log.count(SUCCESS), 2)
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
        self.assertEqual(self.log_lines(result)[0], SKIP)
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
            ("help", ["--help"], 0, "bkbin set-address -a ADDR FILE..."),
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
        self.assertEqual(self.run_bkbin("--version").stdout.strip(), "bkbin " + PRODUCT_VERSION)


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
        objects = [json.loads(line) for line in result.stdout.splitlines()]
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
            ("missing.bin", {"error": "File not found"}),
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


if __name__ == "__main__":
    BKBIN = os.path.abspath(sys.argv.pop(1))
    PRODUCT_VERSION = sys.argv.pop(1)
    unittest.main()
