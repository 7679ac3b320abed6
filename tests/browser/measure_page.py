"""Measures the page: what it transfers (each file as stored and as gzip -9 compresses it,
which is what a compressing server sends) and how long it takes to put the menu on the
screen, from the start of the navigation to the first picture on the canvas, over ten
loads with the browser's cache off, served from the loopback address.

scripts/web.sh measure; the goals are under 2 MB transferred and the menu within 1 s.
"""

import gzip
import os
import statistics
import sys

import browser

LOADS = 10


def sizes(page_dir):
    rows = []
    for name in sorted(os.listdir(page_dir)):
        with open(os.path.join(page_dir, name), "rb") as file:
            data = file.read()
        rows.append((name, len(data), len(gzip.compress(data, 9))))
    return rows


def times_to_menu(page_dir):
    server = browser.StaticServer(page_dir)
    driver = browser.start_chromium()
    try:
        driver.execute_cdp_cmd("Network.enable", {})
        driver.execute_cdp_cmd("Network.setCacheDisabled", {"cacheDisabled": True})
        page = browser.Page(driver, server.url)
        times = []
        for _ in range(LOADS):
            page.open()
            times.append(page.status()["firstPictureMs"])
            driver.get("about:blank")
        return times
    finally:
        browser.stop_chromium(driver)
        server.close()


def main():
    page_dir = os.environ.get("SEPTET_PAGE_DIR") or sys.argv[1]
    rows = sizes(page_dir)
    print(f"{'file':<14}{'bytes':>12}{'gzip -9':>12}")
    for name, size, compressed in rows:
        print(f"{name:<14}{size:>12}{compressed:>12}")
    total = sum(row[1] for row in rows)
    total_compressed = sum(row[2] for row in rows)
    print(f"{'total':<14}{total:>12}{total_compressed:>12}   ({total_compressed / 1e6:.2f} MB compressed, "
          f"{total / 1e6:.2f} MB as stored; goal: under 2 MB)")
    times = times_to_menu(page_dir)
    print(f"menu on the screen after {statistics.median(times):.0f} ms (median of {len(times)} loads; "
          f"fastest {min(times):.0f} ms, slowest {max(times):.0f} ms; goal: within 1000 ms)")


if __name__ == "__main__":
    main()
