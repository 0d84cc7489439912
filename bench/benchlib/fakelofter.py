"""fake-lofter as a child process: serves one site description and logs every request."""

import json
import os
import re
import signal
import subprocess
from dataclasses import dataclass


@dataclass
class Request:
    method: str
    target: str
    status: int
    length: int  # Content-Length of the reply, -1 when it had none
    ms: float  # time the server took, from routing the request to the end of its reply
    # Requests the server was answering when this one began, itself included: each counted
    # from its routing until the last piece of its reply goes out, so never more than the
    # connections the client had waiting for replies at once. 0: no route answered it; None: a
    # fake-lofter that does not count them.
    at_once: int


# "METHOD TARGET STATUS LENGTH 12.3 ms N at once"; LENGTH is empty when there was none.
LOG_LINE = re.compile(r"(\S+) (\S+) (\d+) (\d*) ([0-9.]+) ms(?: (\d+) at once)?")


class FakeLofter:
    def __init__(self, program, site, work_dir):
        site_path = os.path.join(work_dir, "site.json")
        with open(site_path, "w", encoding="utf-8") as file:
            json.dump(site, file, ensure_ascii=False)
        self.log_path = os.path.join(work_dir, "server.log")
        self._log = open(self.log_path, "wb")
        self.process = subprocess.Popen(
            [program, "--port", "0", "--print-pictures", "--log", site_path],
            stdout=subprocess.PIPE, stderr=self._log, text=True)
        # The base address, then every original picture address, then an empty line.
        self.base = self.process.stdout.readline().strip()
        if not self.base.startswith("http://"):
            self.stop()
            raise RuntimeError("fake-lofter did not start; see " + self.log_path)
        self.pictures = []
        for line in self.process.stdout:
            if not line.strip():
                break
            self.pictures.append(line.strip())

    def blog_url(self, name):
        return self.base + name + "/"

    def requests(self):
        """Every request logged so far, in the order the replies ended."""
        with open(self.log_path, encoding="utf-8", errors="replace") as file:
            lines = file.read().splitlines()
        logged = []
        for line in lines:
            match = LOG_LINE.fullmatch(line)
            if not match:
                continue
            method, target, status, length, ms, at_once = match.groups()
            logged.append(Request(method, target, int(status), int(length) if length else -1,
                                  float(ms), None if at_once is None else int(at_once)))
        return logged

    def served_sizes(self):
        """Path of each picture served whole so far -> its size."""
        return {r.target: r.length for r in self.requests()
                if r.method == "GET" and r.target.startswith("/img/") and r.status == 200}

    def cpu_s(self):
        """User + system time the server has used so far."""
        with open(f"/proc/{self.process.pid}/stat") as file:
            fields = file.read().rsplit(")", 1)[1].split()
        return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")

    def stop(self):
        if self.process.poll() is None:
            self.process.send_signal(signal.SIGTERM)
            self.process.wait(timeout=30)
        self._log.close()

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.stop()
