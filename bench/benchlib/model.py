"""What the shape of a download allows: the time of an ideal client that keeps its slots busy,
where every request takes the host's delay plus its bytes at the host's bandwidth."""

import heapq


def makespan(durations, slots, pause_s=0.0):
    """Jobs handed out in order to the first free of slots; one slot pauses between jobs."""
    if not durations:
        return 0.0
    if slots == 1:
        return sum(durations) + pause_s * (len(durations) - 1)
    ends = [0.0] * min(slots, len(durations))
    for duration in durations:
        heapq.heappush(ends, heapq.heappop(ends) + duration)
    return max(ends)


def one_pool_s(albums, slots):
    """All pictures through one pool, as curl --parallel fetches its list: the shape of
    Skylark's default run, whose pool takes the next albums' pictures while earlier albums still
    download (its listing and post pages left out)."""
    return makespan([d for album in albums for d in album], slots)


def pool_per_album_s(albums, slots, request_s, pause_s, post_pages=True):
    """The listing (two requests: the archive page and call, or interface calls), then per
    album a pool that must end before the next album starts, as the download job runs one album
    at a time (--one-album-at-a-time). On the web path an album's post page is read before its
    pool, or while the previous album's pool runs when that pool leaves a slot free; an album
    listed through the app interface comes with its pictures and has no post page to read."""
    total = 2 * request_s
    for i, album in enumerate(albums):
        pool_s = makespan(album, slots, pause_s)
        page_read_meanwhile = i > 0 and len(albums[i - 1]) < slots
        total += pool_s if page_read_meanwhile or not post_pages else request_s + pool_s
    return total
