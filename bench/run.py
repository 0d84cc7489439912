#!/usr/bin/env python3
"""Skylark's benchmarks, side by side with curl and wget. Started by bench/run.sh, which first
builds what they need; bench/README.md explains the numbers."""

import argparse
import json
import os
import random
import re
import shutil
import subprocess
import sys
import tempfile
import time
from dataclasses import dataclass, field
from datetime import date, datetime, timedelta, timezone
from urllib.parse import quote

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from benchlib import contenders  # noqa: E402
from benchlib import model  # noqa: E402
from benchlib import report  # noqa: E402
from benchlib.fakelofter import FakeLofter  # noqa: E402
from benchlib.measure import run_measured  # noqa: E402

KB = 1024
MB = 1024 * KB
# Every scenario mimics a picture host: a pause before each reply, a bandwidth per connection.
DELAY_MS = 50
RATE_KBPS = 4 * 1024
PAUSE_ONE_THREAD_S = 2  # between two pictures of an album when the pool has one thread
LISTING_POSTS = (1000, 2500, 5000)
BENCH_TAG = "风景"


@dataclass
class Scenario:
    key: str
    title: str
    posts: int
    pictures: int  # per post
    threads: int
    # wget beside Skylark and curl: one connection, so it takes minutes; --no-wget leaves it out.
    wget: bool = False
    min_size: int = 100 * KB
    max_size: int = 3 * MB
    # The host's least time between two post pages of one client (0: no limit); Skylark keeps
    # to it, as its setting does by default.
    page_interval_ms: int = 0
    # Where Skylark lists the blog: "web" (the archive, then a post page per album) or "app"
    # (the phone-app interface, which gives the pictures with the list).
    source: str = "web"
    # The host's pace: 0 and 0 make a fast line, where only the client's own work counts.
    delay_ms: int = DELAY_MS
    rate_kbps: int = RATE_KBPS
    # Who runs; None: both orders of Skylark, curl, and wget where asked for.
    runners: tuple = None
    # Every post carries this tag, and Skylark is given the tag's address instead of the blog's:
    # listed through the interface's tag call, each post's pictures from a call of its own.
    tag: str = None


SCENARIOS = (
    Scenario("big", "big albums", 10, 30, 15, wget=True),
    Scenario("typical", "typical blog, web path, no page limit", 100, 4, 15, wget=True),
    Scenario("one", "one thread", 10, 3, 1, wget=True),
    Scenario("memory", "memory: 5 MB pictures", 2, 15, 15, min_size=5 * MB, max_size=5 * MB),
    Scenario("today", "today's service: post pages 1 per 3 s", 100, 4, 15, wget=True,
             page_interval_ms=3000),
    Scenario("typical-app", "typical blog through the app interface, pages 1 per 3 s", 100, 4,
             15, page_interval_ms=3000, source="app"),
    Scenario("small-app", "many small albums through the app interface, pages 1 per 3 s", 300,
             1, 15, page_interval_ms=3000, source="app"),
    Scenario("big-web", "big albums on the web path, pages 1 per 3 s", 10, 30, 15,
             page_interval_ms=3000),
    Scenario("big-app", "big albums through the app interface, pages 1 per 3 s", 10, 30, 15,
             page_interval_ms=3000, source="app"),
    Scenario("tag", "a tag through the app interface, a post call per album", 300, 4, 15,
             max_size=MB, source="app", tag=BENCH_TAG),
)
FAST = (contenders.SKYLARK, contenders.SKYLARK_NO_PAUSE, contenders.CURL)
# A fast line: no delay and no bandwidth limit on the host, the pictures listed through the app
# interface; the engine's pause after each read on and off, and the user's speed limit.
LINE_SCENARIOS = (
    Scenario("fast-5", "fast line, 5 threads", 50, 4, 5, source="app", delay_ms=0, rate_kbps=0,
             runners=FAST),
    Scenario("fast-15", "fast line, 15 threads", 50, 4, 15, source="app", delay_ms=0,
             rate_kbps=0, runners=FAST),
    Scenario("limit", f"fast line, limit {contenders.LIMIT_RATE_KBPS} KB/s", 10, 4, 15,
             source="app", delay_ms=0, rate_kbps=0,
             runners=(contenders.SKYLARK_LIMITED, contenders.CURL)),
)
NO_PAUSE_LIMIT = 1.3  # without the pause, 15 threads: skylark within this many times curl
LIMIT_TOLERANCE = 0.05  # the measured rate within this share of the limit
APP_LISTING_POSTS = 5000
TAG_LISTING_POSTS = 5000
# A tag of every generated post listed with a window of one month, well inside the posts' span
# (one an hour back from 2023-11-14): only that month's calls are to be made.
TAG_WINDOW_POSTS = 30000
TAG_WINDOW = ("2022-06-01", "2022-06-30")
TAG_PAGE_SIZE = 10  # posts per call of a tag, set in the description as fake-lofter's default
TAG_CALL = "newapi/tagPosts.json"
CHINA_TIME = timezone(timedelta(hours=8))  # the service's days and months
# Subscribed blogs of old posts, each with new posts since the last update: 4 pictures each of
# 100 KB to 3 MB, as in "typical", listed through the app interface.
UPDATE_BLOGS = 100
UPDATE_OLD_POSTS = 1000
UPDATE_NEW_POSTS = 2  # per blog
UPDATE_FIRST_ID = 700000
UPDATE = Scenario("update", f"update of {UPDATE_BLOGS} subscribed blogs, {UPDATE_NEW_POSTS} new "
                  "posts each", UPDATE_BLOGS * UPDATE_NEW_POSTS, 4, 15, source="app",
                  runners=(contenders.SKYLARK_UPDATE, contenders.CURL, contenders.CURL_CALLS))
UPDATE_LIMIT = 1.2  # the update within this many times curl's pictures + listing calls
# A long collection as one book: its chapters and pictures, and what the book may take.
EPUB_CHAPTERS = 500
EPUB_PICTURES = 2000
EPUB_WALL_LIMIT_S = 10
EPUB_RSS_LIMIT_MB = 100  # the whole process's peak, whatever the pictures weigh
SECTIONS = (("micro",) + tuple(s.key for s in SCENARIOS + LINE_SCENARIOS)
            + ("update", "listing", "listing-app", "listing-tag", "tag-window", "epub"))


@dataclass
class Tools:
    cli: str
    fake_lofter: str
    microbench: str
    epubbench: str

    @staticmethod
    def of(build, micro=True, epub=True):
        """The programs in build; the benchmark programs' only when they are to run."""
        tools = Tools(cli=f"{build}/src/cli/skylark-cli",
                      fake_lofter=f"{build}/tools/fake-lofter/fake-lofter",
                      microbench=f"{build}/bench/skylark_microbench",
                      epubbench=f"{build}/bench/skylark_epubbench")
        for path in ((tools.cli, tools.fake_lofter) + ((tools.microbench,) if micro else ())
                     + ((tools.epubbench,) if epub else ())):
            if not os.access(path, os.X_OK):
                sys.exit(f"run.py: {path} is missing; build with bench/run.sh")
        return tools


def contenders_of(scenario, with_wget):
    """Both orders of Skylark's run, curl (the reference, always), and wget when asked for."""
    if scenario.runners:
        return scenario.runners
    wget = (contenders.WGET,) if scenario.wget and with_wget else ()
    return contenders.SKYLARKS + (contenders.CURL,) + wget


@dataclass
class Run:
    wall_s: float
    cpu_s: float
    peak_rss_mb: float
    server_cpu_s: float
    # The most requests fake-lofter answered at once during the run: connections the contender
    # had waiting for replies at the same time. None when the server's log does not tell.
    at_once: int
    error: str  # None when every picture was saved with its served size
    calls: int = 0  # listing calls of the app interface (a blog's posts) during the run


@dataclass
class Outcome:
    scenario: Scenario
    runs: dict = field(default_factory=dict)  # contender -> [Run]
    # An ideal client at the host's pace: all pictures in one pool (curl's shape), and one pool
    # per album in turn (the download job's shape, with its pauses when it has one thread).
    one_pool_s: float = 0
    pool_per_album_s: float = 0
    implied_s: float = 0  # one thread: transfers plus the pool's pauses, as the goal counts them
    served_bytes: int = 0  # of the pictures, once each

    def ok(self, contender):
        return bool(self.runs[contender]) and all(r.error is None for r in self.runs[contender])

    def saved(self, contender):
        """The runs that saved every picture: a failed run's times say nothing."""
        return [r for r in self.runs[contender] if r.error is None]

    def wall(self, contender):
        return report.median([r.wall_s for r in self.saved(contender)])

    def rss(self, contender):
        return report.median([r.peak_rss_mb for r in self.saved(contender)])

    def above_threads(self, contender):
        """The runs' counts of connections at once above the contender's threads."""
        threads = threads_of(contender, self.scenario)
        return [r.at_once for r in self.runs[contender]
                if r.at_once is not None and r.at_once > threads]


def progress(text):
    print(text, file=sys.stderr, flush=True)


def fresh_dir(parent, name):
    path = os.path.join(parent, name)
    os.makedirs(path)
    return path


def site(posts, pictures, min_size, max_size, page_interval_ms=0, delay_ms=DELAY_MS,
         rate_kbps=RATE_KBPS, tag=None):
    return {"gzip": True, "delayMs": delay_ms, "rateKBps": rate_kbps,
            "postPageIntervalMs": page_interval_ms, "blogs": [{
        "name": "gen", "title": "生成的博客", "id": 900001, "requireReferer": True,
        "generate": {"posts": posts, "pictures": pictures, "seed": 1,
                     "minSize": min_size, "maxSize": max_size, "tags": [tag] if tag else []}}]}


def address_of(server, tag):
    """What Skylark is given: the tag's address, or the generated blog's."""
    return server.base + "tag/" + quote(tag) if tag else server.blog_url("gen")


def threads_of(contender, scenario):
    return 1 if contender in (contenders.WGET, contenders.CURL_CALLS) else scenario.threads


def time_limit_s(scenario):
    """Generous: every picture one after another at the host's pace, five times over."""
    count = scenario.posts * scenario.pictures
    bandwidth = scenario.rate_kbps or contenders.LIMIT_RATE_KBPS
    sequential = count * (scenario.max_size / (bandwidth * KB) + scenario.delay_ms / 1000 + 2)
    return 5 * sequential + 2 * scenario.posts * scenario.page_interval_ms / 1000 + 60


def interface_env(server):
    """The environment that points Skylark's app-interface listing at the stand-in."""
    return dict(os.environ, SKYLARK_LOFTER_API=server.base)


def complaint(path):
    """Why a command failed, as it says: its first "program: ..." line, else its last line."""
    with open(path, encoding="utf-8", errors="replace") as file:
        lines = [line.strip() for line in file if line.strip()]
    said = [line for line in lines if re.match(r"[\w.-]+: ", line)] or lines[-1:]
    return said[0][:160] if said else "no output"


def most_at_once(requests):
    """The most requests answered at once among the logged ones, or None when the log does
    not count them (a fake-lofter built before it did)."""
    counts = [r.at_once for r in requests]
    if any(count is None for count in counts):
        return None
    return max(counts, default=0)


def download_once(tools, server, scenario, contender, scratch):
    out_dir = tempfile.mkdtemp(prefix="out-", dir=scratch)
    work_dir = tempfile.mkdtemp(prefix="work-", dir=scratch)  # a first run: no soft.dat
    command = contenders.command(contender, tools.cli, server, address_of(server, scenario.tag),
                                 threads_of(contender, scenario), out_dir, work_dir,
                                 scenario.page_interval_ms / 1000, scenario.source)
    return measure_once(server, scenario, contender, command, out_dir, work_dir,
                        server.pictures)


def measure_once(server, scenario, contender, command, out_dir, work_dir, pictures):
    """Runs the command in work_dir and checks that it saved the pictures into out_dir."""
    output = os.path.join(work_dir, "output.txt")
    logged = len(server.requests())
    server_cpu = server.cpu_s()
    measured = run_measured(command, work_dir, output, time_limit_s(scenario),
                            interface_env(server))
    time.sleep(0.3)  # the server logs a reply once it was sent
    server_cpu = server.cpu_s() - server_cpu
    requests = server.requests()[logged:]
    error = (f"exit code {measured.exit_code} ({complaint(output)}), see {work_dir}"
             if measured.exit_code
             else contenders.check_saved(contender, out_dir, pictures, server.served_sizes()))
    shutil.rmtree(out_dir)
    if error is None:
        shutil.rmtree(work_dir)
    elif server.process.poll() is not None:
        error += f"; fake-lofter ended with {server.process.returncode}"
    return Run(measured.wall_s, measured.cpu_s, measured.peak_rss_mb, server_cpu,
               most_at_once(requests), error,
               sum(contenders.APP_LIST_CALL in r.target for r in requests))


def ideal_times(scenario, pictures, sizes):
    """The model's times for one pool, one pool per album, and what the pauses imply."""
    request_s = DELAY_MS / 1000
    albums = {}  # permalink -> durations of its pictures, in page order
    for url in pictures:
        path = contenders.picture_path(url)
        albums.setdefault(path.split("/")[3], []).append(
            request_s + sizes.get(path, 0) / (RATE_KBPS * KB))
    albums = list(albums.values())
    pause_s = PAUSE_ONE_THREAD_S if scenario.threads == 1 else 0
    implied = sum(model.makespan(album, 1, pause_s) for album in albums)
    return (model.one_pool_s(albums, scenario.threads),
            model.pool_per_album_s(albums, scenario.threads, request_s, pause_s,
                                   post_pages=scenario.source == "web"), implied)


def run_rounds(scenario, names, runs, run_once):
    """Each contender's runs, run_once(contender) each, in a different order each round, so
    that no contender always comes first."""
    outcome = Outcome(scenario, {name: [] for name in names})
    for round_ in range(runs):
        for name in names[round_ % len(names):] + names[:round_ % len(names)]:
            run = run_once(name)
            outcome.runs[name].append(run)
            progress(f"  {scenario.title}, {name}, run {round_ + 1}: {run.wall_s:.2f} s, "
                     f"{run.peak_rss_mb:.0f} MB, {at_once_text(run.at_once)} at once"
                     + (f", {run.calls} listing calls" if run.calls else "")
                     + (f", FAILED: {run.error}" if run.error else ""))
    return outcome


def run_downloads(tools, scenario, runs, scratch, with_wget):
    description = site(scenario.posts, scenario.pictures, scenario.min_size, scenario.max_size,
                       scenario.page_interval_ms, scenario.delay_ms, scenario.rate_kbps,
                       scenario.tag)
    with FakeLofter(tools.fake_lofter, description,
                    fresh_dir(scratch, scenario.key)) as server:
        outcome = run_rounds(scenario, list(contenders_of(scenario, with_wget)), runs,
                             lambda name: download_once(tools, server, scenario, name, scratch))
        if scenario.rate_kbps:
            outcome.one_pool_s, outcome.pool_per_album_s, outcome.implied_s = ideal_times(
                scenario, server.pictures, server.served_sizes())
        outcome.served_bytes = sum(server.served_sizes()[contenders.picture_path(url)]
                                   for url in server.pictures)
    return outcome


def default_permalink(blog_id, place):
    """fake-lofter's permalink of a post that has none of its own (its README): the blog id and
    the post's place in hexadecimal."""
    return f"{blog_id:x}_{0x1a2b0000 + place:x}"


def default_time_ms(place):
    """fake-lofter's time of a post that has none of its own: one post an hour, going back."""
    return 1700000000000 - place * 3600 * 1000


def update_site(scenario):
    """The subscribed blogs: each its new posts of the scenario's pictures (sizes from seed 1),
    newest, above its old posts of one small picture each."""
    sizes = random.Random(1)
    blogs = [{"name": f"b{n:03d}", "title": f"订阅的博客 {n:03d}", "id": UPDATE_FIRST_ID + n,
              "requireReferer": True,
              "posts": [{"title": f"新帖 {p + 1}", "pictures": [
                  {"size": sizes.randint(scenario.min_size, scenario.max_size)}
                  for _ in range(scenario.pictures)]} for p in range(UPDATE_NEW_POSTS)]
              + [{"pictures": [{}]}] * UPDATE_OLD_POSTS}
             for n in range(UPDATE_BLOGS)]
    return {"gzip": True, "delayMs": scenario.delay_ms, "rateKBps": scenario.rate_kbps,
            "blogs": blogs}


def run_update(tools, runs, scratch):
    """Each run from a fresh work folder whose subscriptions.json marks every blog's newest old
    post, into a fresh folder: each run lists and downloads the same new posts."""
    scenario = UPDATE
    description = update_site(scenario)
    old = UPDATE_NEW_POSTS  # the place of each blog's newest old post
    marks = {blog["name"]: (default_permalink(blog["id"], old), default_time_ms(old))
             for blog in description["blogs"]}
    fresh = {default_permalink(blog["id"], place)
             for blog in description["blogs"] for place in range(UPDATE_NEW_POSTS)}
    with FakeLofter(tools.fake_lofter, description, fresh_dir(scratch, scenario.key)) as server:
        # The new posts' pictures: the originals, as Skylark fetches them ("下载原图").
        pictures = [url for url in server.pictures
                    if contenders.picture_path(url).split("/")[3] in fresh]

        def run_once(name):
            out_dir = tempfile.mkdtemp(prefix="out-", dir=scratch)
            work_dir = tempfile.mkdtemp(prefix="work-", dir=scratch)
            command = contenders.update_command(name, tools.cli, server, marks, pictures,
                                                scenario.threads, out_dir, work_dir)
            return measure_once(server, scenario, name, command, out_dir, work_dir,
                                [] if name == contenders.CURL_CALLS else pictures)

        return run_rounds(scenario, list(scenario.runners), runs, run_once)


def update_report(o):
    """The update's table and goals: its listing calls, and its wall time against curl's
    pictures plus the listing calls one after another."""
    sky, curl, calls = contenders.SKYLARK_UPDATE, contenders.CURL, contenders.CURL_CALLS
    reference = o.wall(curl) + o.wall(calls)
    rows = [[name, threads_of(name, o.scenario), f"{len(o.saved(name))}/{len(runs)}",
             report.number(o.wall(name)),
             report.number(report.median([r.cpu_s for r in o.saved(name)])),
             report.number(o.rss(name), 1), ", ".join(str(r.calls) for r in runs),
             ", ".join(at_once_text(r.at_once) for r in runs),
             report.number(o.wall(name) / reference)]
            for name, runs in o.runs.items()]
    rows.append(["curl, pictures + listing calls", "", "", report.number(reference), "", "", "",
                 "", report.number(1)])
    text = report.table(["contender", "threads", "runs saved all", "wall s", "CPU s",
                         "peak RSS MB", "listing calls, each run",
                         "connections at once, each run", "wall ÷ (curl + calls)"], rows)
    shape = o.scenario
    most = max((r.calls for r in o.runs[sky]), default=0)
    ratio = o.wall(sky) / reference
    goals = [[f"update of {UPDATE_BLOGS} blogs, {UPDATE_NEW_POSTS} new posts each: at most one "
              "listing call per blog",
              f"{most} calls for {UPDATE_BLOGS} blogs (the most in a run)",
              report.met(o.ok(sky) and most <= UPDATE_BLOGS)],
             [f"update ({shape.posts * shape.pictures} pictures, {shape.threads} threads): "
              f"skylark ≤ {UPDATE_LIMIT:g} × (curl's pictures + the listing calls one after "
              "another)",
              f"{report.number(o.wall(sky))} s for {report.number(o.wall(curl))} s + "
              f"{report.number(o.wall(calls))} s: {report.number(ratio)} ×",
              report.met(o.ok(sky) and o.ok(curl) and o.ok(calls) and ratio <= UPDATE_LIMIT)]]
    return text, goals


def at_once_text(count):
    return "?" if count is None else str(count)


def download_table(outcomes):
    """Medians of the runs that saved every picture; the connections at once of every run."""
    rows = []
    for outcome in outcomes:
        curl = outcome.wall(contenders.CURL)
        curl_rss = outcome.rss(contenders.CURL)
        for name, runs in outcome.runs.items():
            saved = outcome.saved(name)
            threads = threads_of(name, outcome.scenario)
            counts = [r.at_once for r in runs]
            within = ("?" if None in counts
                      else "NO" if outcome.above_threads(name) else "yes")
            rows.append([
                outcome.scenario.title, name, threads, f"{len(saved)}/{len(runs)}",
                report.number(outcome.wall(name)),
                report.number(report.median([r.cpu_s for r in saved])),
                report.number(outcome.rss(name), 1),
                ", ".join(at_once_text(c) for c in counts), within,
                report.number(outcome.wall(name) / curl),
                report.number(outcome.rss(name) / curl_rss),
                report.number(report.median([r.server_cpu_s for r in saved]))])
    return report.table(["scenario", "contender", "threads", "runs saved all", "wall s",
                         "CPU s", "peak RSS MB", "connections at once, each run",
                         "≤ threads", "wall ÷ curl", "RSS ÷ curl", "server CPU s"], rows)


def model_table(outcomes):
    rows = [[o.scenario.title, o.scenario.threads, f"{o.one_pool_s:.2f}",
             report.number(o.wall(contenders.CURL)), report.number(o.wall(contenders.SKYLARK)),
             f"{o.pool_per_album_s:.2f}", report.number(o.wall(contenders.SKYLARK_ONE_ALBUM)),
             f"{o.pool_per_album_s / o.one_pool_s:.2f}"]
            for o in outcomes]
    return report.table(["scenario", "threads", "ideal, one pool s", "curl s",
                         "skylark (albums overlap) s", "ideal, one pool per album s",
                         "skylark, one album at a time s", "per album ÷ one pool (ideal)"], rows)


def line_table(outcomes):
    """The fast line: medians of the runs that saved every picture, and the rate they reached."""
    rows = []
    for o in outcomes:
        curl = o.wall(contenders.CURL)
        for name, runs in o.runs.items():
            wall = o.wall(name)
            rows.append([o.scenario.title, name, o.scenario.threads,
                         f"{len(o.saved(name))}/{len(runs)}", report.number(wall),
                         report.number(report.median([r.cpu_s for r in o.saved(name)])),
                         report.number(o.served_bytes / KB / wall, 0),
                         report.number(wall / curl)])
    return report.table(["scenario", "contender", "threads", "runs saved all", "wall s", "CPU s",
                         "KB/s", "wall ÷ curl"], rows)


def line_goals(outcomes):
    by_key = {o.scenario.key: o for o in outcomes}
    goals = []
    if "fast-15" in by_key:
        o = by_key["fast-15"]
        sky, curl = o.wall(contenders.SKYLARK_NO_PAUSE), o.wall(contenders.CURL)
        goals.append([f"fast line, 15 threads, no pause after each read: skylark ≤ "
                      f"{NO_PAUSE_LIMIT:g} × curl",
                      f"{report.number(sky)} s for curl's {report.number(curl)} s: "
                      f"{report.number(sky / curl)} × curl",
                      report.met(o.ok(contenders.SKYLARK_NO_PAUSE) and o.ok(contenders.CURL)
                                 and sky / curl <= NO_PAUSE_LIMIT)])
    if "limit" in by_key:
        o = by_key["limit"]
        limited = contenders.SKYLARK_LIMITED
        rate = o.served_bytes / KB / o.wall(limited)
        off = rate / contenders.LIMIT_RATE_KBPS - 1
        goals.append([f"speed limit {contenders.LIMIT_RATE_KBPS} KB/s: the run's rate within "
                      f"{LIMIT_TOLERANCE:.0%}",
                      f"{rate:.0f} KB/s ({off:+.1%}) over {report.number(o.wall(limited))} s",
                      report.met(o.ok(limited) and abs(off) <= LIMIT_TOLERANCE)])
    return goals


# Skylark's default run (albums overlap) against curl at the same thread count: scenario key, the
# goal's name, and the largest ratio of wall times.
CURL_GOALS = (
    ("big", "big albums", 1.2),
    ("typical-app", "typical blog through the app interface", 1.5),
    ("typical", "typical blog through the web path, no page limit", 2),
    ("small-app", "many small albums through the app interface", 2),
    ("tag", "a tag through the app interface, a post call per album", 1.3),
)
TODAY_LIMIT = 1.05  # the paced run's wall time within this many times posts × interval


def download_goals(outcomes):
    """The goals of the download runs, all measured on Skylark's default run."""
    by_key = {o.scenario.key: o for o in outcomes}
    goals = []
    sky, curl = contenders.SKYLARK, contenders.CURL
    for key, name, limit in CURL_GOALS:
        if key not in by_key:
            continue
        o = by_key[key]
        shape = o.scenario
        ratio = o.wall(sky) / o.wall(curl)
        goals.append([f"{name} ({shape.posts} × {shape.pictures}, {shape.threads} threads): "
                      f"skylark ≤ {limit:g} × curl",
                      f"{report.number(o.wall(sky))} s for curl's "
                      f"{report.number(o.wall(curl))} s: {report.number(ratio)} × curl",
                      report.met(o.ok(sky) and o.ok(curl) and ratio <= limit)])
    if "today" in by_key:
        o = by_key["today"]
        paced = o.scenario.posts * o.scenario.page_interval_ms / 1000
        ratio = o.wall(sky) / paced
        goals.append([f"today's service (post pages 1 per {o.scenario.page_interval_ms / 1000:g}"
                      f" s, web path): skylark ≤ {TODAY_LIMIT:g} × {o.scenario.posts} posts × "
                      f"{o.scenario.page_interval_ms / 1000:g} s",
                      f"{report.number(o.wall(sky), 1)} s for {paced:.0f} s: "
                      f"{report.number(ratio)} ×",
                      report.met(o.ok(sky) and ratio <= TODAY_LIMIT)])
    if "memory" in by_key:
        o = by_key["memory"]
        limit = o.scenario.threads * o.scenario.max_size / MB + 60
        peak = max(r.peak_rss_mb for r in o.runs[sky])
        goals.append([f"peak memory, {o.scenario.threads} threads of "
                      f"{o.scenario.max_size // MB} MB pictures < {limit:.0f} MB",
                      f"{peak:.1f} MB (largest of the runs)",
                      report.met(o.ok(sky) and peak < limit)])
    if "one" in by_key:
        o = by_key["one"]
        ratio = o.wall(sky) / o.implied_s
        goals.append(["one thread: skylark ≤ 1.1 × transfers + 2 s pauses",
                      f"{report.number(o.wall(sky), 1)} s for {o.implied_s:.1f} s implied: "
                      f"{report.number(ratio)} ×",
                      report.met(o.ok(sky) and ratio <= 1.1)])
    if outcomes:
        goals.append(connections_goal(outcomes))
    return goals


def plural(count, word):
    return word if count == 1 else word + "s"


def connections_goal(outcomes):
    """Skylark's connections at once never above its threads, in any run of any scenario."""
    sky = contenders.SKYLARK
    above = [f"{o.scenario.title} ({max(o.above_threads(sky))} for {o.scenario.threads})"
             for o in outcomes if o.above_threads(sky)]
    counted = [(r.at_once, o.scenario.threads, o.scenario.title)
               for o in outcomes for r in o.runs[sky] if r.at_once is not None]
    unknown = sum(r.at_once is None for o in outcomes for r in o.runs[sky])
    if above:
        measured = "above in " + ", ".join(above)
    elif not counted:
        measured = "not counted (fake-lofter's log has no count)"
    else:
        most, threads, title = max(counted, key=lambda c: (c[0] / c[1], c[0]))
        measured = (f"never above, in {len(counted)} {plural(len(counted), 'run')}; closest: "
                    f"{most} at once with {threads} {plural(threads, 'thread')} ({title})")
    if unknown and counted:
        measured += f"; {unknown} {plural(unknown, 'run')} not counted"
    return ["connections open at once ≤ the thread count (skylark, every run)", measured,
            report.met(not above and bool(counted) and not unknown)]


@dataclass
class Listing:
    posts: int
    calls: int
    wall_s: float
    cpu_s: float
    server_s: float
    ok: bool


def list_once(tools, server, posts, scratch, source="web", tag=None, filters=(), call=""):
    """One listing, which is to give posts albums; its calls are the POST requests whose target
    holds call."""
    work_dir = tempfile.mkdtemp(prefix="list-", dir=scratch)
    logged = len(server.requests())
    output = os.path.join(work_dir, "output.txt")
    measured = run_measured([tools.cli, "list", address_of(server, tag), "--source", source,
                             *filters], work_dir, output, 600, interface_env(server))
    time.sleep(0.3)  # the server logs a reply once it was sent
    requests = server.requests()[logged:]
    with open(output, encoding="utf-8", errors="replace") as file:
        albums = sum(1 for line in file if re.match(r"\d{4,}\t", line))
    ok = measured.exit_code == 0 and albums == posts
    if ok:
        shutil.rmtree(work_dir)
    else:
        server_state = (f"fake-lofter ended with {server.process.returncode}"
                        if server.process.poll() is not None else "fake-lofter runs")
        progress(f"  listing {posts} posts FAILED: exit code {measured.exit_code}, {albums} "
                 f"albums listed, {server_state}; see {work_dir}")
    return Listing(posts, sum(r.method == "POST" and call in r.target for r in requests),
                   measured.wall_s, measured.cpu_s, sum(r.ms for r in requests) / 1000, ok)


def run_listings(tools, runs, scratch):
    medians = []
    for posts in LISTING_POSTS:
        description = site(posts, 0, KB, KB)
        with FakeLofter(tools.fake_lofter, description,
                        fresh_dir(scratch, f"listing-{posts}")) as server:
            listed = [list_once(tools, server, posts, scratch) for _ in range(runs)]
        medians.append(Listing(posts, listed[0].calls,
                               report.median([x.wall_s for x in listed]),
                               report.median([x.cpu_s for x in listed]),
                               report.median([x.server_s for x in listed]),
                               all(x.ok for x in listed)))
        m = medians[-1]
        progress(f"  listing {posts} posts: {m.wall_s:.2f} s wall, {m.cpu_s:.3f} s CPU")
    return medians


def run_app_listing(tools, runs, scratch, posts, what, tag=None):
    """The Markdown table and goal of listing a large blog, or tag, through the app interface.
    A tag's listing meets the stand-in's cap of 1,000 posts and goes on month by month."""
    with FakeLofter(tools.fake_lofter, site(posts, 1, KB, KB, tag=tag),
                    fresh_dir(scratch, "listing-" + what.replace(" ", "-"))) as server:
        listed = [list_once(tools, server, posts, scratch, "app", tag) for _ in range(runs)]
    wall = report.median([x.wall_s for x in listed])
    cpu = report.median([x.cpu_s for x in listed])
    ok = all(x.ok for x in listed)
    text = report.table(["posts", "interface calls", "all listed", "wall s", "CPU s",
                         "CPU ÷ wall"],
                        [[posts, listed[0].calls, "yes" if ok else "NO", f"{wall:.2f}",
                          f"{cpu:.3f}", f"{100 * cpu / wall:.1f} %"]])
    goal = [f"listing {what} of {posts} posts through the app interface: CPU < 10 % of wall",
            f"{100 * cpu / wall:.1f} %", report.met(ok and cpu < 0.1 * wall)]
    return text, [goal]


def posts_within(posts, since, until):
    """The generated posts published from day since to day until (China time), both included."""
    first, last = date.fromisoformat(since), date.fromisoformat(until)
    return sum(first <= datetime.fromtimestamp(default_time_ms(place) / 1000, CHINA_TIME).date()
               <= last for place in range(posts))


def run_tag_window(tools, runs, scratch):
    """The table and goal of a large tag listed with a window of one month: the tag's calls
    against the month's own, its posts a call at a time and the call that finds no more."""
    since, until = TAG_WINDOW
    month = posts_within(TAG_WINDOW_POSTS, since, until)
    allowed = -(-month // TAG_PAGE_SIZE) + 1
    description = dict(site(TAG_WINDOW_POSTS, 1, KB, KB, tag=BENCH_TAG),
                       tagPageSize=TAG_PAGE_SIZE)
    with FakeLofter(tools.fake_lofter, description, fresh_dir(scratch, "tag-window")) as server:
        listed = [list_once(tools, server, month, scratch, "app", BENCH_TAG,
                            ("--since", since, "--until", until), TAG_CALL)
                  for _ in range(runs)]
    ok = all(x.ok for x in listed)
    most = max(x.calls for x in listed)
    progress(f"  {month} posts in the window: {most} tag calls at most, for {allowed}")
    text = report.table(["tag's posts", "window", "posts in it", "all listed",
                         "tag calls, each run", "the month's calls", "wall s", "CPU s"],
                        [[f"{TAG_WINDOW_POSTS:,}", f"{since} to {until}", month,
                          "yes" if ok else "NO", ", ".join(str(x.calls) for x in listed),
                          allowed, f"{report.median([x.wall_s for x in listed]):.2f}",
                          f"{report.median([x.cpu_s for x in listed]):.3f}"]])
    goal = [f"tag of {TAG_WINDOW_POSTS:,} posts, one-month window: calls ≤ the month's",
            f"{most} calls (the most in a run) for {month} posts: ≤ {allowed}",
            report.met(ok and most <= allowed)]
    return text, [goal]


def listing_report(listings):
    rows = [[x.posts, x.calls, "yes" if x.ok else "NO", f"{x.wall_s:.2f}", f"{x.cpu_s:.3f}",
             f"{100 * x.cpu_s / x.wall_s:.1f} %", f"{x.server_s:.2f}",
             f"{100 * x.server_s / x.wall_s:.0f} %", f"{1000 * x.cpu_s / x.posts:.3f}"]
            for x in listings]
    text = report.table(["posts", "archive calls", "all listed", "wall s", "CPU s", "CPU ÷ wall",
                         "server s", "server ÷ wall", "CPU ms per post"], rows)
    largest = listings[-1]
    goals = [[f"listing {largest.posts} posts: CPU < 10 % of wall",
              f"{100 * largest.cpu_s / largest.wall_s:.1f} %",
              report.met(largest.ok and largest.cpu_s < 0.1 * largest.wall_s)]]
    # Quadratic work would make each further post dearer: compare the CPU time a post adds in
    # the upper half of the range with what it adds in the lower half (start-up cancels out).
    low, mid, high = listings
    lower = (mid.cpu_s - low.cpu_s) / (mid.posts - low.posts)
    upper = (high.cpu_s - mid.cpu_s) / (high.posts - mid.posts)
    goals.append(["listing: no step quadratic in the posts (CPU per added post, upper ÷ lower "
                  "half < 1.5)", f"{1000 * upper:.3f} ms ÷ {1000 * lower:.3f} ms",
                  report.met(all(x.ok for x in listings) and upper < 1.5 * max(lower, 1e-6))])
    return text, goals


def run_epub(tools, runs, scratch):
    """The table and goal of one long book: its time and the process's peak memory beside the
    weight of its pictures, which are streamed from disk rather than held."""
    results = []
    for number in range(runs):
        folder = fresh_dir(scratch, f"epub-{number}")
        done = subprocess.run([tools.epubbench, str(EPUB_CHAPTERS), str(EPUB_PICTURES), folder],
                              check=False, capture_output=True, text=True)
        results.append(json.loads(done.stdout) if done.stdout.strip() else {"ok": False})
        shutil.rmtree(folder, ignore_errors=True)
    ok = all(r.get("ok") for r in results)
    good = [r for r in results if r.get("ok")] or [{"wall_s": 0, "cpu_s": 0, "rss_peak_kb": 0,
                                                    "rss_before_kb": 0, "picture_bytes": 0,
                                                    "book_bytes": 0}]
    wall = report.median([r["wall_s"] for r in good])
    cpu = report.median([r["cpu_s"] for r in good])
    peak_mb = max(r["rss_peak_kb"] for r in good) / 1024
    before_mb = max(r["rss_before_kb"] for r in good) / 1024
    pictures_mb = good[0]["picture_bytes"] / MB
    text = report.table(["chapters", "pictures", "pictures' MB", "book MB", "all written",
                         "wall s", "CPU s", "peak RSS MB", "peak RSS before the book MB"],
                        [[EPUB_CHAPTERS, f"{EPUB_PICTURES:,}", f"{pictures_mb:.0f}",
                          f"{good[0]['book_bytes'] / MB:.0f}", "yes" if ok else "NO",
                          f"{wall:.2f}", f"{cpu:.2f}", f"{peak_mb:.0f}", f"{before_mb:.0f}"]])
    goal = [f"book of {EPUB_CHAPTERS} chapters, {EPUB_PICTURES:,} pictures: < "
            f"{EPUB_WALL_LIMIT_S} s, peak RSS < {EPUB_RSS_LIMIT_MB} MB",
            f"{wall:.2f} s, {peak_mb:.0f} MB (pictures {pictures_mb:.0f} MB)",
            report.met(ok and wall < EPUB_WALL_LIMIT_S and peak_mb < EPUB_RSS_LIMIT_MB)]
    return text, [goal]


# Each group runs in a process of its own: what a process allocated before changes how often
# the kernel must hand it fresh pages, which weighs on the engine's CPU time per MB.
MICRO_GROUPS = ("AddAlbum|Page|Archive", "FetchUrl|CurlEasy")


def run_micro(tools, scratch):
    benchmarks = []
    for number, pattern in enumerate(MICRO_GROUPS):
        out = os.path.join(scratch, f"micro-{number}.json")
        subprocess.run([tools.microbench, f"--benchmark_filter={pattern}",
                        f"--benchmark_out={out}", "--benchmark_out_format=json"],
                       check=True, stdout=sys.stderr)
        with open(out) as file:
            benchmarks += json.load(file)["benchmarks"]
    rows, addalbum_ms = [], None
    for b in benchmarks:
        if b.get("run_type") != "iteration" or b.get("error_occurred"):
            continue
        scale = {"ns": 1e-6, "us": 1e-3, "ms": 1, "s": 1e3}[b["time_unit"]]
        wall, cpu = b["real_time"] * scale, b["cpu_time"] * scale
        per = "run"
        if "wall_ms_per_call" in b:
            # Averaged over the threads: the call as one of the threads sees it.
            wall, cpu, per = b["wall_ms_per_call"], b["cpu_ms_per_call"], "call"
        found = ", ".join(f"{b[k]:.0f} {k}" for k in ("pictures", "posts") if k in b)
        rows.append([b["name"], f"{wall:.3f}", f"{cpu:.3f}", per, found])
        if b["name"] == "BM_AddAlbumSameTitle/20000":
            addalbum_ms = b["real_time"] * scale
    errors = [b["name"] for b in benchmarks if b.get("error_occurred")]
    text = report.table(["benchmark", "wall ms", "CPU ms", "per", "found"], rows)
    if errors:
        text += "\n\nFailed: " + ", ".join(errors)
    goals = []
    if addalbum_ms is not None:
        goals.append(["AddAlbum of 20,000 same-titled albums < 100 ms", f"{addalbum_ms:.1f} ms",
                      report.met(addalbum_ms < 100)])
    return text, goals


def run_sections(tools, sections, runs, scratch, with_wget=True):
    """The Markdown report of the sections, and the rows of their goals."""
    parts, goals = [f"## Machine\n\n{report.machine()}"], []
    if "micro" in sections:
        progress("micro-benchmarks")
        text, found = run_micro(tools, scratch)
        parts.append("## Micro-benchmarks (Google Benchmark)\n\n" + text)
        goals += found
    outcomes = []
    for scenario in SCENARIOS:
        if scenario.key in sections:
            progress(f"downloads: {scenario.title}")
            outcomes.append(run_downloads(tools, scenario, runs, scratch, with_wget))
    if outcomes:
        parts.append(f"## Downloads (medians of {runs} runs; server delay {DELAY_MS} ms, "
                     f"{RATE_KBPS // 1024} MB/s per connection)\n\n"
                     f"\"{contenders.SKYLARK}\" keeps its pool full across albums (the next "
                     "albums' pictures start while earlier albums still download), "
                     f"\"{contenders.SKYLARK_ONE_ALBUM}\" runs with "
                     f"`{contenders.ONE_ALBUM_OPTION}`. Times and memory are medians of the "
                     "runs that saved every picture. \"Connections at once\" is the most "
                     "requests fake-lofter answered at the same time in each run (from a "
                     "request's arrival to the last piece of its reply): never more than the "
                     "connections the contender had waiting for replies at once.\n\n"
                     + download_table(outcomes))
        parts.append("### What the shape of each download allows\n\nAn ideal client at the "
                     f"host's pace (every request {DELAY_MS} ms plus its bytes at "
                     f"{RATE_KBPS // 1024} MB/s) in two shapes. \"One pool\": all pictures "
                     "through one pool, as curl fetches them and as Skylark's default run "
                     "keeps its threads busy across albums (its listing and post pages left "
                     "out). \"One pool per album\": album by album, each album's pool ending "
                     "before the next album starts, as Skylark runs with "
                     f"`{contenders.ONE_ALBUM_OPTION}` (on the web path with its post pages, "
                     "each read during the previous album's pool when that pool leaves a "
                     "thread free; with one thread, its 2 s pauses).\n\n"
                     + model_table(outcomes))
        goals += download_goals(outcomes)
    lines = []
    for scenario in LINE_SCENARIOS:
        if scenario.key in sections:
            progress(f"downloads: {scenario.title}")
            lines.append(run_downloads(tools, scenario, runs, scratch, with_wget))
    if lines:
        parts.append(f"## A fast line (medians of {runs} runs; no delay, no bandwidth limit on "
                     "the server)\n\n\"KB/s\" is the pictures' bytes over the run's wall time, "
                     "listing included.\n\n" + line_table(lines))
        goals += line_goals(lines)
    if "update" in sections:
        progress(f"update: {UPDATE.title}")
        text, found = update_report(run_update(tools, runs, scratch))
        parts.append(f"## Update of subscriptions (medians of {runs} runs; server delay "
                     f"{DELAY_MS} ms, {RATE_KBPS // 1024} MB/s per connection)\n\n"
                     f"{UPDATE_BLOGS} subscribed blogs of {UPDATE_OLD_POSTS:,} posts, each with "
                     f"{UPDATE_NEW_POSTS} new posts of {UPDATE.pictures} pictures "
                     "since its last update, listed through the app interface. "
                     f"\"{contenders.SKYLARK_UPDATE}\" lists each blog up to its mark and "
                     "downloads the new posts of all in one pool; curl fetches the same pictures "
                     f"with {UPDATE.threads} connections, "
                     f"and \"{contenders.CURL_CALLS}\" makes one listing call per blog. "
                     "\"Listing calls\" counts the interface's listing calls in the server's "
                     "log during each run.\n\n" + text)
        goals += found
    if "listing-app" in sections:
        progress("listing through the app interface")
        text, found = run_app_listing(tools, runs, scratch, APP_LISTING_POSTS, "a blog")
        parts.append(f"## Listing through the app interface (medians of {runs} runs; server "
                     f"delay {DELAY_MS} ms)\n\n" + text)
        goals += found
    if "listing-tag" in sections:
        progress("listing a tag through the app interface")
        text, found = run_app_listing(tools, runs, scratch, TAG_LISTING_POSTS, "a tag",
                                      BENCH_TAG)
        parts.append(f"## Listing a tag past the cap, month by month (medians of {runs} runs; "
                     f"server delay {DELAY_MS} ms)\n\n" + text)
        goals += found
    if "tag-window" in sections:
        progress("listing a tag with a one-month window")
        text, found = run_tag_window(tools, runs, scratch)
        parts.append(f"## A tag listed with a one-month window (medians of {runs} runs; server "
                     f"delay {DELAY_MS} ms)\n\n`skylark-cli list` of the tag with `--since` and "
                     f"`--until`; \"tag calls\" counts the `{TAG_CALL}` lines of the server's "
                     f"log, {TAG_PAGE_SIZE} posts a call; \"the month's calls\" are the posts "
                     "in the window a call at a time, plus the call that finds no more.\n\n"
                     + text)
        goals += found
    if "epub" in sections:
        progress(f"a book of {EPUB_CHAPTERS} chapters and {EPUB_PICTURES} pictures")
        text, found = run_epub(tools, runs, scratch)
        parts.append(f"## A long collection as one book (medians of {runs} runs)\n\n"
                     "`skylark_epubbench` writes the pictures (60 to 240 KB, JPEG and PNG) "
                     "and the chapters' text (2,000 characters each), then times the EPUB "
                     "writer alone, as \"生成电子书\" runs it after a download: the pictures "
                     "go from disk into the container as it is written.\n\n" + text)
        goals += found
    if "listing" in sections:
        progress("listing")
        text, found = listing_report(run_listings(tools, runs, scratch))
        parts.append(f"## Listing through skylark-cli list (medians of {runs} runs; server "
                     f"delay {DELAY_MS} ms)\n\n" + text)
        goals += found
    return parts, goals


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--build", required=True, help="the Release build with SKYLARK_BENCH")
    parser.add_argument("--runs", type=int, default=3, help="runs of each contender (3)")
    parser.add_argument("--only", default=",".join(SECTIONS),
                        help="comma-separated sections: " + ", ".join(SECTIONS))
    parser.add_argument("--report", help="also write the report here (Markdown)")
    parser.add_argument("--no-wget", action="store_true",
                        help="leave wget out (one connection: it takes minutes); curl, the "
                             "reference, always runs")
    args = parser.parse_args()
    sections = args.only.split(",")
    for unknown in set(sections) - set(SECTIONS):
        sys.exit(f"run.py: no section {unknown}; sections: {', '.join(SECTIONS)}")
    tools = Tools.of(os.path.abspath(args.build), "micro" in sections, "epub" in sections)
    # Kept afterwards: what a failed run printed stays there.
    scratch = os.path.join(os.path.abspath(args.build), "bench-scratch")
    shutil.rmtree(scratch, ignore_errors=True)
    os.makedirs(scratch)

    parts, goals = run_sections(tools, sections, args.runs, scratch, not args.no_wget)
    parts.append("## Goals\n\n" + report.table(["goal", "measured", ""], goals))
    parts.append(f"Load average at the end: {report.load()}.")
    text = "\n\n".join(parts) + "\n"
    print(text)
    if args.report:
        with open(args.report, "w", encoding="utf-8") as file:
            file.write(text)


if __name__ == "__main__":
    main()
