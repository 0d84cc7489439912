"""Markdown tables and the description of the machine the numbers come from."""

import os
import platform
import statistics
import subprocess


def median(values):
    return statistics.median(values) if values else float("nan")


def number(value, digits=2):
    """The value with its digits, or a dash for none (the median of no run)."""
    return "—" if value != value else f"{value:.{digits}f}"


def table(headers, rows):
    lines = ["| " + " | ".join(headers) + " |", "|" + "---|" * len(headers)]
    lines += ["| " + " | ".join(str(cell) for cell in row) + " |" for row in rows]
    return "\n".join(lines)


def met(ok):
    return "met" if ok else "NOT met"


def _first_line(command):
    try:
        return subprocess.run(command, capture_output=True, text=True).stdout.splitlines()[0]
    except (OSError, IndexError):
        return "?"


def load():
    """The load averages over 1, 5 and 15 minutes: other work on the machine skews the times."""
    with open("/proc/loadavg") as file:
        return " ".join(file.read().split()[:3])


def machine():
    cpu = "?"
    with open("/proc/cpuinfo") as file:
        for line in file:
            if line.startswith("model name"):
                cpu = line.split(":", 1)[1].strip()
                break
    with open("/proc/meminfo") as file:
        ram_kb = int(file.readline().split()[1])
    return table(["", ""], [
        ["nproc", os.cpu_count()],
        ["CPU", cpu],
        ["RAM", f"{ram_kb / 1024 / 1024:.1f} GiB"],
        ["kernel", platform.release()],
        ["load average at the start", load()],
        ["curl", _first_line(["curl", "--version"])],
        ["wget", _first_line(["wget", "--version"])],
    ])
