"""The downloaders fetching the same pictures, and the check of what each saved."""

import json
import os
from urllib.parse import urlsplit

CURL = "curl"
WGET = "wget"
# Skylark's run as users get it: its pool kept full across albums (the next albums' pictures
# start while earlier albums still download).
SKYLARK = "skylark-cli download"
# The old order, one album at a time, which the option below asks for.
SKYLARK_ONE_ALBUM = "skylark-cli download, one album at a time"
SKYLARKS = (SKYLARK, SKYLARK_ONE_ALBUM)
ONE_ALBUM_OPTION = "--one-album-at-a-time"
# On a fast line: without the engine's pause after each read, and under the user's speed limit.
SKYLARK_NO_PAUSE = "skylark-cli download --no-read-pause"
LIMIT_RATE_KBPS = 2000
SKYLARK_LIMITED = f"skylark-cli download --limit-rate {LIMIT_RATE_KBPS}"
# The update of subscriptions, and beside it curl making the blogs' listing calls one after
# another, as Skylark makes them (src/sites/appreply.cpp, src/sites/interfaceclient.cpp).
SKYLARK_UPDATE = "skylark-cli update"
CURL_CALLS = "curl, the listing calls one after another"
APP_LIST_CALL = "v2.0/blogHomePage.api"
APP_LIST_URL = APP_LIST_CALL + "?product=lofter-android-7.9.10"
APP_PAGE_SIZE = 200
# What each of Skylark's runs adds to the command line.
SKYLARK_OPTIONS = {
    SKYLARK: [],
    SKYLARK_ONE_ALBUM: [ONE_ALBUM_OPTION],
    SKYLARK_NO_PAUSE: ["--no-read-pause"],
    SKYLARK_LIMITED: ["--limit-rate", str(LIMIT_RATE_KBPS)],
}


def picture_path(url):
    """A picture's path below the server, "/img/BLOG/PERMALINK/N.EXT"."""
    return urlsplit(url).path


def command(contender, cli, server, address, threads, out_dir, scratch_dir, page_interval_s,
            source, pictures=None):
    """The command line of one run, to be started in scratch_dir. Skylark lists the address
    (a blog's through the source) and keeps the host's interval between post pages; the others
    fetch no page, curl the pictures given (default: all the server's)."""
    if contender in SKYLARK_OPTIONS:
        # The whole job, as a user runs it: archive, post pages, then the pictures.
        return [cli, "download", address, "--to", out_dir,
                "--threads", str(threads), *SKYLARK_OPTIONS[contender], "--original",
                "--page-interval", f"{page_interval_s:g}", "--source", source]
    if contender == CURL:
        # One output per address, so that pictures of different posts never share a name.
        config = os.path.join(scratch_dir, "curl.cfg")
        with open(config, "w") as file:
            for url in server.pictures if pictures is None else pictures:
                file.write(f'url = "{url}"\noutput = "{out_dir}{picture_path(url)}"\n')
        return [CURL, "--silent", "--show-error", "--fail", "--create-dirs", "--parallel",
                "--parallel-max", str(threads), "--referer", server.base, "--config", config]
    if contender == WGET:
        addresses = os.path.join(scratch_dir, "wget.lst")
        with open(addresses, "w") as file:
            file.write("".join(url + "\n" for url in server.pictures))
        return [WGET, "--quiet", "--force-directories", "--no-host-directories",
                "--directory-prefix", out_dir, "--referer", server.base, "--input-file", addresses]
    raise ValueError(contender)


def update_command(contender, cli, server, marks, pictures, threads, out_dir, work_dir):
    """The command line of one update run, to be started in work_dir. marks: each subscribed
    blog's name -> the permalink and time (ms) of the newest post its last update saw. Skylark
    updates the subscriptions into out_dir; curl fetches the new pictures, or makes each blog's
    listing call in turn."""
    if contender == CURL:
        return command(CURL, cli, server, None, threads, out_dir, work_dir, 0, "app", pictures)
    if contender == SKYLARK_UPDATE:
        last = {"newPosts": 0, "pictures": 0, "failedPictures": 0, "failure": "", "gone": False}
        entries = [{"address": server.blog_url(name), "kind": "blog", "name": name,
                    "saveTo": out_dir + "/", "added": "2026-12-18T00:00:00Z",
                    "updated": "2026-12-18T00:00:00Z", "newestPost": permalink,
                    "newestTime": time_ms, "postCount": -1, "last": last}
                   for name, (permalink, time_ms) in marks.items()]
        with open(os.path.join(work_dir, "subscriptions.json"), "w") as file:
            json.dump({"version": 1, "subscriptions": entries}, file)
        return [cli, "--work-folder", work_dir, "--page-interval", "0", "update",
                "--threads", str(threads)]
    if contender == CURL_CALLS:
        config = os.path.join(work_dir, "calls.cfg")
        with open(config, "w") as file:
            file.write("next\n".join(
                f'url = "{server.base}{APP_LIST_URL}"\n'
                f'data = "method=getPostLists&offset=0&limit={APP_PAGE_SIZE}'
                f'&blogdomain={name}.lofter.com"\n'
                'header = "Accept-Encoding: gzip, deflate"\nfail\noutput = "/dev/null"\n'
                for name in marks))
        return [CURL, "--silent", "--show-error", "--config", config]
    raise ValueError(contender)


def saved_files(out_dir):
    """Every file below out_dir -> its size, by path relative to out_dir."""
    files = {}
    for folder, _, names in os.walk(out_dir):
        for name in names:
            path = os.path.join(folder, name)
            files[os.path.relpath(path, out_dir)] = os.path.getsize(path)
    return files


def check_saved(contender, out_dir, pictures, served):
    """None when every picture was saved with its served size, else what is wrong."""
    missing = [url for url in pictures if picture_path(url) not in served]
    if missing:
        return f"{len(missing)} pictures were never served whole, e.g. {missing[0]}"
    files = saved_files(out_dir)
    if contender in SKYLARK_OPTIONS or contender == SKYLARK_UPDATE:
        # Named by the user's rules in album folders: compare the sizes as a whole. The
        # record files ("pic.zel") are the program's own.
        pictures_saved = sorted(size for path, size in files.items()
                                if os.path.basename(path) != "pic.zel")
        wanted = sorted(served[picture_path(url)] for url in pictures)
        if pictures_saved != wanted:
            return (f"{len(pictures_saved)} files saved for {len(wanted)} pictures, "
                    f"{len(set(pictures_saved) ^ set(wanted))} sizes differ")
        return None
    wrong = [url for url in pictures
             if files.get(picture_path(url).lstrip("/")) != served[picture_path(url)]]
    if wrong:
        return f"{len(wrong)} pictures missing or of the wrong size, e.g. {wrong[0]}"
    return None
