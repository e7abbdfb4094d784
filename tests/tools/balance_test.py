#!/usr/bin/python3
"""scripts/balance against the real game: its one-line errors, and a study through a real Dask cluster
(a dask-scheduler and two dask-worker processes on 127.0.0.1) that gives the local run's runs.csv,
also when a worker dies mid-run. Exits 77 (skipped) where the Dask packages are missing.

Usage: balance_test.py --binary PATH/TO/suds [unittest options]
"""

import argparse
import os
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import time
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
TOOL = os.path.normpath(os.path.join(HERE, os.pardir, os.pardir, "scripts", "balance"))
PYTHON = "/usr/bin/python3" if os.access("/usr/bin/python3", os.X_OK) else sys.executable
BINARY = None
SKIPPED = 77
# A study small enough for the sanitizer build: 8 players of 3 levels.
STUDY = ["--levels", "3", "--strategies", "greedy,saver", "--skills", "full,none", "--seeds", "2"]


def dask_present():
    try:
        import dask  # noqa: F401
        import distributed  # noqa: F401
        import matplotlib  # noqa: F401
        import pandas  # noqa: F401
    except ImportError:
        return False
    return bool(shutil.which("dask-scheduler") and shutil.which("dask-worker"))


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def run_tool(*args, timeout=600):
    return subprocess.run([PYTHON, TOOL, *args], stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True,
                          timeout=timeout, check=False)


class BalanceErrors(unittest.TestCase):
    """Each mistake is one line on standard error and an exit code; nothing runs."""

    def setUp(self):
        self.out = tempfile.mkdtemp(prefix="balance_err_")

    def tearDown(self):
        shutil.rmtree(self.out, ignore_errors=True)

    def test_each_mistake_is_one_line(self):
        cases = [
            (["--strategies", "greedy,cheap"], 2, "balance: --strategies: unknown strategy 'cheap'"),
            (["--skills", "half"], 2, "balance: --skills: unknown skill 'half'"),
            (["--set", "CutRate.InitialPrice=-5"], 2, "balance: --set CutRate.InitialPrice=-5: "),
            (["--set", "Nope.Value=1"], 2, "balance: --set Nope.Value=1: no designer value is named 'Nope'"),
            (["--compare", "A --set CutRate.InitialPrice=1"], 2, "balance: --compare 'A --set"),
            (["--sweep", "CutRate.InitialPrice=40:20:10"], 2, "balance: --sweep"),
            (["--metric", "fun"], 2, "balance: --metric: unknown figure 'fun'"),
            (["--levels", "0"], 2, "balance: --levels needs"),
            (["--bogus"], 2, "balance: unrecognized arguments: --bogus"),
        ]
        for args, code, start in cases:
            with self.subTest(args=args):
                r = run_tool("--binary", BINARY, "--out", self.out, "--quiet", *args)
                self.assertEqual(r.returncode, code, r.stderr)
                self.assertTrue(r.stderr.startswith(start), r.stderr)
                self.assertEqual(r.stderr.count("\n"), 1, r.stderr)
        missing = run_tool("--binary", os.path.join(self.out, "no-such-game"), "--out", self.out, "--quiet")
        self.assertEqual(missing.returncode, 1, missing.stderr)
        self.assertRegex(missing.stderr, r"^balance: the game binary '.*no-such-game' is not found .*\n$")
        self.assertFalse(os.path.exists(os.path.join(self.out, "runs.csv")))


class BalanceCluster(unittest.TestCase):
    """The same study on the local cluster and on a cluster of processes started here."""

    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="balance_cluster_")
        self.procs = []
        port = free_port()
        self.address = f"tcp://127.0.0.1:{port}"
        self.start("dask-scheduler", "--host", "127.0.0.1", "--port", str(port), "--no-dashboard")
        self.workers = [self.start("dask-worker", self.address, "--host", "127.0.0.1", "--nthreads", "1",
                                   "--no-nanny", "--no-dashboard", "--name", f"w{i}",
                                   "--local-directory", os.path.join(self.dir, f"w{i}"))
                        for i in (1, 2)]
        self.client = self.connect()

    def start(self, *cmd):
        log = open(os.path.join(self.dir, f"{cmd[0]}-{len(self.procs)}.log"), "w")
        proc = subprocess.Popen(list(cmd), stdout=log, stderr=subprocess.STDOUT, start_new_session=True)
        log.close()
        self.procs.append(proc)
        return proc

    def connect(self):
        from distributed import Client
        client = Client(self.address, timeout=60)
        client.wait_for_workers(2, timeout=60)
        return client

    def tearDown(self):
        self.client.close()
        for proc in reversed(self.procs):
            if proc.poll() is None:
                proc.terminate()
        for proc in self.procs:
            try:
                proc.wait(timeout=20)
            except subprocess.TimeoutExpired:
                proc.kill()
                proc.wait()
        shutil.rmtree(self.dir, ignore_errors=True)

    def study(self, name, *extra):
        out = os.path.join(self.dir, name)
        r = run_tool(*STUDY, "--binary", BINARY, "--out", out, *extra)
        self.assertEqual(r.returncode, 0, r.stderr)
        with open(os.path.join(out, "runs.csv")) as f:
            return out, f.read(), r

    def test_a_cluster_run_equals_the_local_run_even_when_a_worker_dies(self):
        _, local, _ = self.study("local", "--workers", "2", "--no-plots")
        self.assertEqual(local.count("\n"), 1 + 8 * 3, "a header and a row per level per player")
        out, remote, r = self.study("remote", "--scheduler", self.address)
        self.assertEqual(remote, local)
        self.assertIn("8/8 tasks", r.stderr)
        for png in ("money.png", "upgrades.png", "income.png", "seconds.png", "skill.png"):
            with open(os.path.join(out, png), "rb") as f:
                self.assertEqual(f.read(8), b"\x89PNG\r\n\x1a\n", png)
        # Again, killing a worker while it runs a player: the player is run again on the other one.
        tool = subprocess.Popen([PYTHON, TOOL, *STUDY, "--binary", BINARY, "--out", os.path.join(self.dir, "lost"),
                                 "--scheduler", self.address, "--no-plots"],
                                stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        victim = self.workers[0]
        deadline = time.monotonic() + 120
        killed = False
        while time.monotonic() < deadline and tool.poll() is None and not killed:
            busy = self.client.processing()
            for worker, keys in busy.items():
                info = self.client.scheduler_info()["workers"].get(worker, {})
                if info.get("name") == "w1" and keys:
                    os.killpg(victim.pid, signal.SIGKILL)
                    killed = True
            time.sleep(0.05)
        _, err = tool.communicate(timeout=600)
        self.assertTrue(killed, "the worker never held a task")
        self.assertEqual(tool.returncode, 0, err)
        with open(os.path.join(self.dir, "lost", "runs.csv")) as f:
            self.assertEqual(f.read(), local)


if __name__ == "__main__":
    parser = argparse.ArgumentParser()
    parser.add_argument("--binary", required=True)
    known, rest = parser.parse_known_args()
    BINARY = os.path.abspath(known.binary)
    if not dask_present():
        print("skipped: python3-dask, python3-distributed, python3-pandas or python3-matplotlib is missing")
        sys.exit(SKIPPED)
    # The workers and the tool find Debian's packages with Debian's python.
    program = unittest.main(argv=[sys.argv[0], *rest], exit=False)
    sys.exit(0 if program.result.wasSuccessful() else 1)
