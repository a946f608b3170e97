"""Measures the web page in Debian's headless Chromium (software WebGL through SwiftShader)
on a loopback server: the download's size, the time to the title's first frame from a cold
and from a warm cache, the frame pace while a returning player's stage and the rescue
flight after it play, and the WebAssembly heap's peak. A benchmark, not a test: it prints
figures (docs/PERFORMANCE.md) and fails only when the page cannot be measured.

    /usr/bin/python3 bench/web/page_bench.py --page build/web
"""

import argparse
import gzip
import os
import shutil
import statistics
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "web"))
import browser_check as page  # noqa: E402  the loopback server and the DevTools client

OUTCOMES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "scenarios", "outcomes")
FRAME_BUDGET_MS = 1000.0 / 60.0


def download_sizes(folder):
    rows = []
    for name in ("index.html", "index.js", "index.wasm", "index.data", "later.data"):
        if not os.path.exists(os.path.join(folder, name)):
            continue
        with open(os.path.join(folder, name), "rb") as f:
            data = f.read()
        rows.append((name, len(data), len(gzip.compress(data, 9))))
    return rows


def first_frame_ms(browser, url):
    browser.call("Page.navigate", url=url)
    deadline = time.time() + 60
    while True:
        first = browser.evaluate("typeof tavrelPage !== 'undefined' ? tavrelPage.frames.first : null")
        if first is not None:
            return first
        if time.time() > deadline:
            raise RuntimeError("no frame within a minute")
        time.sleep(0.05)


def pace(times, start, end):
    """The intervals between frames that ended within [start, end) (page milliseconds)."""
    inside = [t for t in times if start <= t < end]
    gaps = [b - a for a, b in zip(inside, inside[1:])]
    if not gaps:
        return "no frames"
    gaps.sort()
    over = sum(1 for g in gaps if g > FRAME_BUDGET_MS + 1.0)
    stalls = sum(1 for g in gaps if g > 100.0)
    return "%d frames, median %.1f ms, 95th %.1f ms, 99th %.1f ms, longest %.1f ms, %d over 17.7 ms, %d over 100 ms" % (
        len(gaps), statistics.median(gaps), gaps[int(len(gaps) * 0.95)], gaps[int(len(gaps) * 0.99)], gaps[-1],
        over, stalls)


def longest_gaps(times, start, count=6):
    """The longest intervals between frames, with when they ended (seconds after start)."""
    gaps = sorted(((b - a, b) for a, b in zip(times, times[1:]) if b >= start), reverse=True)[:count]
    return ", ".join("%.0f ms at %.1f s" % (gap, (end - start) / 1000.0) for gap, end in gaps)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--page", default="build/web")
    parser.add_argument("--screen", default="390x844x3",
                        help="the emulated screen, WIDTHxHEIGHTxSCALE in CSS points (default: a phone's)")
    parser.add_argument("--cpu-slowdown", type=float, default=1.0,
                        help="the CPU slowed this many times (Emulation.setCPUThrottlingRate; 4: a phone's)")
    args = parser.parse_args()
    chromium = shutil.which("chromium")
    if not chromium or not os.path.exists(os.path.join(args.page, "index.html")):
        print("needs chromium and a built page (cmake --build --preset web)")
        return 1

    total_raw = total_gz = 0
    for name, raw, packed in download_sizes(args.page):
        total_raw += raw
        total_gz += packed
        print("download %-11s %9d bytes, %9d gzip -9" % (name, raw, packed))
    print("download total       %9d bytes, %9d gzip -9" % (total_raw, total_gz))

    with tempfile.TemporaryDirectory() as folder:
        server = page.serve({"/page/": os.path.abspath(args.page), "/scripts/": os.path.abspath(OUTCOMES)})
        base = "http://127.0.0.1:%d/page/index.html" % server.server_address[1]
        browser = page.Browser(chromium, os.path.join(folder, "profile"))
        try:
            width, height, scale = (float(part) for part in args.screen.split("x"))
            browser.call("Emulation.setDeviceMetricsOverride", width=int(width), height=int(height),
                         deviceScaleFactor=scale, mobile=True)
            browser.call("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=10)
            if args.cpu_slowdown != 1.0:
                browser.call("Emulation.setCPUThrottlingRate", rate=args.cpu_slowdown)
                print("CPU slowed %g times" % args.cpu_slowdown)
            print("title's first frame, cold cache: %.0f ms" % first_frame_ms(browser, base + "?record=cold"))
            print("title's first frame, warm cache: %.0f ms" % first_frame_ms(browser, base + "?record=warm"))
            renderer = browser.evaluate(
                "(function(){var g=document.createElement('canvas').getContext('webgl');"
                "var i=g.getExtension('WEBGL_debug_renderer_info');"
                "return i?g.getParameter(i.UNMASKED_RENDERER_WEBGL):g.getParameter(g.RENDERER);})()")
            print("WebGL: %s" % renderer)

            if page.page_run(browser, base + "?script=/scripts/normal-clear.txt&record=bench") is None:
                print("the script run that makes a returning player failed")
                return 1
            browser.call("Page.navigate", url=base + "?record=bench&until=75")
            page.wait_for_start(browser)
            time.sleep(3)
            page.tap(browser, 320, 568)  # the title
            time.sleep(1.5)
            page.tap(browser, 320, 563)  # the normal mode's start button
            started = browser.evaluate("performance.now()")
            browser.wait_for_title({"tavrel: done", "tavrel: failed"}, 120)
            times = browser.evaluate("tavrelPage.frames.times")
            # The stage runs its 40 s after the start overlay; the flight follows the time-up.
            print("stage  (%s)" % pace(times, started + 5000, started + 42000))
            print("rescue (%s)" % pace(times, started + 46000, started + 62000))
            print("whole  (%s)" % pace(times, started, started + 75000))
            print("longest: %s" % longest_gaps(times, started))
            print("heap peak: %.1f MiB" % (browser.evaluate("HEAP8.length") / 1048576.0))
        finally:
            browser.close()
            server.shutdown()
    return 0


if __name__ == "__main__":
    sys.exit(main())
