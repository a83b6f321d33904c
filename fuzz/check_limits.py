#!/usr/bin/python3
"""Checks the limits of the fuzz regression driver with a target that does
what its input says: an input that runs too long, holds too much memory or
asks for too much at once fails the run with a message naming that input,
and one within the limits runs clean.

    check_limits.py PROBE
"""

import os
import subprocess
import sys
import tempfile
import unittest

PROBE = None


class DriverLimits(unittest.TestCase):
    def run_probe(self, text, flags):
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "input-" + text.split()[0])
            with open(path, "w") as file:
                file.write(text)
            result = subprocess.run([PROBE] + flags + [path], capture_output=True, text=True, timeout=120)
        return path, result

    def test_an_input_past_a_limit_fails_the_run_and_is_named(self):
        cases = [
            ("spin", ["-timeout=1"], "ran for 1 s, past the limit of 1 s (-timeout)"),
            ("hold 200", ["-rss_limit_mb=100"], "MB of memory, past the limit of 100 MB (-rss_limit_mb)"),
            ("ask 300", ["-rss_limit_mb=400", "-malloc_limit_mb=200"],
             "asked for 300 MB at once, past the limit of 200 MB (-malloc_limit_mb)"),
            # The allocation limit is the RSS limit unless given.
            ("ask 500", ["-rss_limit_mb=400"], "asked for 500 MB at once, past the limit of 400 MB"),
        ]
        for text, flags, message in cases:
            with self.subTest(text):
                path, result = self.run_probe(text, flags)
                self.assertNotEqual(result.returncode, 0, result.stderr)
                self.assertIn("Fuzz input " + path + " ", result.stderr)
                self.assertIn(message, result.stderr)

    def test_an_input_within_the_limits_runs_clean(self):
        path, result = self.run_probe("hold 50", ["-timeout=60", "-rss_limit_mb=4096"])
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertIn("Ran 1 inputs", result.stdout)

    def test_a_flag_it_does_not_know_is_refused(self):
        path, result = self.run_probe("hold 1", ["-timeout=soon"])
        self.assertEqual(result.returncode, 2)
        self.assertIn("-timeout=soon", result.stderr)


if __name__ == "__main__":
    PROBE = sys.argv.pop(1)
    unittest.main()
