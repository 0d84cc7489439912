"""Runs one command and measures it: wall time, CPU time and peak resident memory."""

import os
import subprocess
import threading
import time
from dataclasses import dataclass


@dataclass
class Measurement:
    exit_code: int
    wall_s: float
    cpu_s: float  # user + system time of the process and the children it waited for
    peak_rss_mb: float  # the largest resident set of the process (or of one of its children)


def run_measured(command, cwd, output_path, timeout_s, env=None):
    """Runs command in cwd with stdout and stderr in output_path; kills it after timeout_s."""
    with open(output_path, "wb") as output:
        start = time.monotonic()
        process = subprocess.Popen(command, cwd=cwd, env=env, stdout=output,
                                   stderr=subprocess.STDOUT, stdin=subprocess.DEVNULL)
        killer = threading.Timer(timeout_s, process.kill)
        killer.start()
        # wait4 reports the resources of this one child, unlike the process-wide getrusage.
        _, status, usage = os.wait4(process.pid, 0)
        wall = time.monotonic() - start
        killer.cancel()
    process.returncode = os.waitstatus_to_exitcode(status)
    return Measurement(exit_code=process.returncode, wall_s=wall,
                       cpu_s=usage.ru_utime + usage.ru_stime,
                       peak_rss_mb=usage.ru_maxrss / 1024)
