"""Measures the web page in Debian's headless Chromium (software WebGL through SwiftShader)
as a phone would meet it: on a phone's screen, over a phone's link and with a phone's CPU,
both emulated through the DevTools protocol. The installed page (`cmake --install build/web
--prefix DIR`, served by scripts/serve-page) and, for comparison, the build folder (served
as it is) are loaded on loopback:

- the title's first frame after a cold load (a fresh profile) and after a warm one (the
  second visit: the browser's cache, or the installed page's service worker);
- the bytes on the wire: every response's encodedDataLength (headers and the body as sent)
  over the whole first visit, and the part that had arrived before the title's first frame;
- whether the installed page starts with no network after that visit, and the browser's
  installability errors;
- the frame pace over a whole clear of the normal mode played on the page's canvas in real
  time: the longest frame, the 99th percentile, and the frames over 100 ms by screen.

A benchmark, not a test: it prints figures (docs/PERFORMANCE.md) and fails only when the
page cannot be measured.

    cmake --install build/web --prefix build/web-page
    /usr/bin/python3 bench/web/page_bench.py --page build/web --installed build/web-page

With TAVREL_BENCH_KEEP=DIR each clear's frame times, frame log and dump are kept in
DIR/clear-N.json.
"""

import argparse
import gzip
import json
import os
import shutil
import statistics
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "web"))
import browser_check as page  # noqa: E402  the loopback servers and the DevTools client

OUTCOMES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "scenarios", "outcomes")
# A modest phone link: 60 ms round trip, 9 Mbit/s down, 3 Mbit/s up (bytes a second).
PHONE_LINK = {"offline": False, "latency": 60, "downloadThroughput": 9e6 / 8, "uploadThroughput": 3e6 / 8}
STALL_MS = 100.0
# The seed headless runs play with, so the clear plays as the outcome scripts expect.
CLEAR_SEED = 5489

# Before the page's scripts run: the program's command line loses --headless, so a ?script=
# run plays on the canvas in real time as a played game does (the window platform, every
# frame drawn), and it logs each frame's screen. A headless run, even at &speed=real, draws
# nothing, so its steps are not the frames a player would see.
PLAY_ON_CANVAS = """(function () {
  var module;
  function watch(m) {
    if (!m || m.tavrelBenchWatched) return;
    m.tavrelBenchWatched = true;
    var callMain;
    Object.defineProperty(m, 'callMain', { configurable: true,
      get: function () { return callMain && function (args) {
        return callMain(args.filter(function (a) { return a !== '--headless'; })
                            .concat(['--frame-log', '/tmp/frames.log']));
      }; },
      set: function (f) { callMain = f; } });
  }
  Object.defineProperty(window, 'Module', { configurable: true,
    get: function () { return module; }, set: function (m) { module = m; watch(m); } });
})();"""


# A whole clear as a first-time player makes it: the tutorial run, then a stage in which the
# eight items of a clear are handed out by the script's item aid while the room is scrolled,
# then the whole flight to the ending and back to the stage select. The outcome script's own
# gestures (--gestures) are timed for steady 60 frames a second: where frames are long, its
# swipes and drags land in too few of them and items are missed. A played game goes on after
# its script: both end a second after the play.
CLEAR = """@include pieces/title.txt
@include pieces/start-normal.txt
@include pieces/tutorial-run.txt
@include pieces/start-normal.txt
@include pieces/countdown.txt
~0.2 drag 0 580 640 380 640 0.2 0.1
~2 item 7
~4 item 12
~6 item 6
~7 drag 0 580 640 80 640 0.25 0.1
~9 item 1
~11 item 4
~13 item 2
~14 drag 0 60 640 580 640 0.25 0.1
~16 item 10
~18 item 9
@scene ReliefScene 40
@include pieces/rescue-to-ending.txt
+1 quit
"""
CLEAR_BY_GESTURES = "@include normal-clear.txt\n+1 quit\n"


class RecordingBrowser(page.Browser):
    """The checks' Chromium, keeping the DevTools events it is sent between answers."""

    def __init__(self, *args):
        super().__init__(*args)
        self.events = []

    def call(self, method, **params):
        self.next_id += 1
        self.socket.send(json.dumps({"id": self.next_id, "method": method, "params": params}))
        while True:
            message = json.loads(self.socket.recv())
            if "method" in message:
                self.events.append(message)
            elif message.get("id") == self.next_id:
                if "error" in message:
                    raise RuntimeError("%s: %s" % (method, message["error"]))
                return message.get("result", {})


def phone(browser, screen, cpu_slowdown, link=True):
    width, height, scale = (float(part) for part in screen.split("x"))
    browser.call("Emulation.setDeviceMetricsOverride", width=int(width), height=int(height),
                 deviceScaleFactor=scale, mobile=True)
    browser.call("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=10)
    browser.call("Emulation.setCPUThrottlingRate", rate=cpu_slowdown)
    browser.call("Network.enable")
    if link:
        browser.call("Network.emulateNetworkConditions", **PHONE_LINK)


class PageServer:
    """One of the two pages on loopback, with what each response declared it would send."""

    def __init__(self, folder, installed, scripts):
        mounts = {"/page/": os.path.abspath(folder), "/scripts/": scripts}
        if installed:
            self.server = page.page_server_module().serve(mounts)
            threading.Thread(target=self.server.serve_forever, daemon=True).start()
        else:
            self.server = page.serve(mounts)
        self.installed = installed
        self.sent = []
        sent = self.sent

        class Counting(self.server.RequestHandlerClass):
            def send_header(self, keyword, value):
                if keyword.lower() == "content-length":
                    sent.append((self.path.split("?", 1)[0], int(value)))
                super().send_header(keyword, value)

        self.server.RequestHandlerClass = Counting
        self.base = "http://127.0.0.1:%d/page/index.html" % self.server.server_address[1]

    def stop(self):
        if self.installed:
            self.server.stop()
        else:
            self.server.shutdown()


def wait_until(browser, expression, seconds, failure):
    deadline = time.time() + seconds
    while page.evaluate_promise(browser, expression) is not True:
        if time.time() > deadline:
            raise RuntimeError(failure)
        time.sleep(0.1)


def first_frame(browser, url):
    """Loads the page; the page's time of its first frame (milliseconds after the navigation)."""
    browser.call("Page.navigate", url=url)
    wait_until(browser, "typeof tavrelPage !== 'undefined' && tavrelPage.frames.first !== null", 120,
               "no frame within two minutes")
    return browser.evaluate("tavrelPage.frames.first")


# The whole game is on the page: the content that comes after the title, and, for an
# installed page, the service worker that keeps it all.
WHOLE_GAME_HERE = """(function () {
  var later = !tavrelPage.later || tavrelPage.later.state === 'arrived';
  if (!later || Object.keys(window.tavrelAssetMap || {}).length === 0) return Promise.resolve(later);
  return navigator.serviceWorker.getRegistration().then(function (r) { return !!(r && r.active); });
})()"""


def wire(browser, before_ms):
    """The page's responses since the events were last cleared: (url, bytes, finished before
    `before_ms` on the page's clock), from Network.loadingFinished's encodedDataLength."""
    urls, wall_offset = {}, None
    for event in browser.events:
        if event["method"] == "Network.requestWillBeSent":
            params = event["params"]
            urls[params["requestId"]] = params["request"]["url"]
            if wall_offset is None and params.get("type") == "Document":
                wall_offset = params["wallTime"] - params["timestamp"]
    origin = browser.evaluate("performance.timeOrigin")
    rows = []
    for event in browser.events:
        if event["method"] == "Network.loadingFinished":
            params = event["params"]
            at = (params["timestamp"] + wall_offset) * 1000.0 - origin if wall_offset is not None else 0
            rows.append((urls.get(params["requestId"], "?"), params["encodedDataLength"], at < before_ms))
    return rows


def short(url):
    return url.split("/page/", 1)[-1].split("?", 1)[0] or "index.html"


def load_run(pages, chromium, args, folder, run):
    """One fresh profile: a cold visit and a warm one of each page; the installed page last
    with no network."""
    results = {}
    for name, server in pages:
        profile = os.path.join(folder, "profile-%s-%d" % (name, run))
        browser = RecordingBrowser(chromium, profile)
        try:
            phone(browser, args.screen, args.cpu_slowdown)
            browser.call("Page.enable")
            del server.sent[:]
            cold = first_frame(browser, server.base + "?record=cold")
            wait_until(browser, WHOLE_GAME_HERE, 300, "the whole game never arrived")
            time.sleep(1)
            cold_wire = wire(browser, cold)
            served = sum(size for _, size in server.sent)
            installable = None
            if server.installed:
                errors = browser.call("Page.getInstallabilityErrors").get("installabilityErrors", [])
                installable = [e.get("errorId") for e in errors]
            browser.events.clear()
            warm = first_frame(browser, server.base + "?record=warm")
            time.sleep(2)
            warm_wire = wire(browser, warm)
            offline = None
            if server.installed and run == args.runs - 1:
                server.stop()
                try:
                    offline = first_frame(browser, server.base + "?record=offline")
                except RuntimeError:
                    offline = False
            results[name] = {"cold": cold, "warm": warm, "cold_wire": cold_wire, "warm_wire": warm_wire,
                             "served": served, "installable": installable, "offline": offline}
        finally:
            browser.close()
    return results


def clear_run(server, chromium, args, folder, run):
    """The normal clear played on the page's canvas with the CPU slowed: the intervals between
    the page's frames from the title's first frame to the end of the play, and the frame log
    (FRAME TIME BUSY_MS SCENE per frame)."""
    browser = RecordingBrowser(chromium, os.path.join(folder, "clear-%d" % run))
    try:
        phone(browser, args.screen, args.cpu_slowdown, link=False)
        browser.call("Page.enable")
        browser.call("Page.addScriptToEvaluateOnNewDocument", source=PLAY_ON_CANVAS)
        browser.call("Page.navigate", url=server.base + "?script=/scripts/bench-clear.txt&record=clear&seed=%d"
                     % CLEAR_SEED)
        deadline = time.time() + 900
        while browser.evaluate("document.title") not in ("tavrel: done", "tavrel: failed"):
            if time.time() > deadline:
                raise RuntimeError("the clear did not end within 15 minutes")
            browser.events.clear()
            time.sleep(1)
        failure = None
        if browser.evaluate("document.title") != "tavrel: done":
            failure = page.page_errors(browser).splitlines()[-1:]
        times = browser.evaluate("tavrelPage.frames.times")
        log = browser.evaluate("FS.analyzePath('/tmp/frames.log').exists ? "
                               "FS.readFile('/tmp/frames.log', {encoding: 'utf8'}) : ''")
        dump = browser.evaluate("window.tavrelDump || null")
        if os.environ.get("TAVREL_BENCH_KEEP"):
            with open(os.path.join(os.environ["TAVREL_BENCH_KEEP"], "clear-%d.json" % run), "w") as f:
                json.dump({"times": times, "log": log, "dump": dump,
                           "errors": page.page_errors(browser)}, f)
        log = [line.split() for line in log.splitlines() if line and not line.startswith("#")]
        return times, log, dump, failure
    finally:
        browser.close()


def percentile(values, fraction):
    ordered = sorted(values)
    return ordered[min(len(ordered) - 1, int(len(ordered) * fraction))]


def clear_figures(times, log):
    """The page's frame intervals, each named by the screen of the frame that ended it (the
    frame log and the page's frames matched from the last frame back)."""
    gaps = [b - a for a, b in zip(times, times[1:])]
    named = []
    offset = len(log) - len(times)
    for index, gap in enumerate(gaps):
        line = log[index + 1 + offset] if 0 <= index + 1 + offset < len(log) else None
        named.append((gap, line[3] if line else "?", float(line[2]) if line else 0.0, float(line[1]) if line else 0.0))
    stalls = sorted((n for n in named if n[0] > STALL_MS), reverse=True)
    return {"frames": len(gaps), "max": max(gaps), "p99": percentile(gaps, 0.99), "median": statistics.median(gaps),
            "over_33": sum(1 for g in gaps if g > 33.4), "stalls": stalls, "unmatched": offset}


def median_range(values, unit="ms", scale=1.0):
    values = [v * scale for v in values]
    return "%.0f %s (%s)" % (statistics.median(values), unit, ", ".join("%.0f" % v for v in values))


def download_sizes(folder, installed):
    """The page's files as a browser fetches them: the build folder's as they are, the
    installed page's as the server sends them to one that takes brotli."""
    rows = []
    names = page.asset_map(folder) if installed else {}
    for name in ("index.html", "index.js", "index.wasm", "index.data", "later.data"):
        path = os.path.join(folder, names.get(name, name))
        if not os.path.exists(path):
            continue
        raw = os.path.getsize(path)
        if installed:
            packed = os.path.getsize(path + ".br") if os.path.exists(path + ".br") else raw
        else:
            with open(path, "rb") as f:
                packed = len(gzip.compress(f.read(), 9))
        rows.append((name, raw, packed))
    return rows


def print_downloads(label, folder, installed):
    total_raw = total_packed = 0
    kind = "as sent (brotli)" if installed else "gzip -9"
    for name, raw, packed in download_sizes(folder, installed):
        total_raw += raw
        total_packed += packed
        print("%s %-11s %9d bytes, %9d %s" % (label, name, raw, packed, kind))
    print("%s total       %9d bytes, %9d %s" % (label, total_raw, total_packed, kind))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--page", default="build/web", help="the built page (build/web)")
    parser.add_argument("--installed", help="the installed page (cmake --install build/web --prefix DIR)")
    parser.add_argument("--screen", default="390x844x3",
                        help="the emulated screen, WIDTHxHEIGHTxSCALE in CSS points (default: a phone's)")
    parser.add_argument("--cpu-slowdown", type=float, default=4.0,
                        help="the CPU slowed this many times (Emulation.setCPUThrottlingRate; default 4, a phone's)")
    parser.add_argument("--runs", type=int, default=3, help="cold and warm loads of each page (default 3)")
    parser.add_argument("--clear-runs", type=int, default=2, help="whole clears played (default 2; 0: none)")
    parser.add_argument("--gestures", action="store_true",
                        help="the clear by the normal-clear outcome script's own gestures, not the item aid")
    args = parser.parse_args()
    chromium = shutil.which("chromium")
    if not chromium or not os.path.exists(os.path.join(args.page, "index.html")):
        print("needs chromium and a built page (cmake --build --preset web)")
        return 1
    if args.installed and not os.path.exists(os.path.join(args.installed, "index.html")):
        print("no installed page in %s (cmake --install %s --prefix %s)" % (args.installed, args.page, args.installed))
        return 1

    print("load average at the start: %.1f %.1f %.1f" % os.getloadavg())
    print("phone: screen %s, CPU slowed %gx, link %d ms, %.0f / %.0f bytes a second" % (
        args.screen, args.cpu_slowdown, PHONE_LINK["latency"], PHONE_LINK["downloadThroughput"],
        PHONE_LINK["uploadThroughput"]))
    print_downloads("build    ", args.page, False)
    if args.installed:
        print_downloads("installed", args.installed, True)

    with tempfile.TemporaryDirectory() as folder:
        scripts = os.path.join(folder, "scripts")
        shutil.copytree(OUTCOMES, scripts)
        with open(os.path.join(scripts, "bench-clear.txt"), "w") as f:
            f.write(CLEAR_BY_GESTURES if args.gestures else CLEAR)
        runs = []
        for run in range(args.runs):
            pages = [("build", PageServer(args.page, False, scripts))]
            if args.installed:
                pages.append(("installed", PageServer(args.installed, True, scripts)))
            try:
                runs.append(load_run(pages, chromium, args, folder, run))
            finally:
                for _, server in pages:
                    if not (server.installed and run == args.runs - 1):
                        server.stop()
            print("load run %d done, load average %.1f" % (run + 1, os.getloadavg()[0]))
        for name in runs[0] if runs else []:
            report_loads(name, [r[name] for r in runs])

        if args.clear_runs:
            target = args.installed or args.page
            server = PageServer(target, bool(args.installed), scripts)
            try:
                for run in range(args.clear_runs):
                    times, log, dump, failure = clear_run(server, chromium, args, folder, run)
                    if failure is not None:
                        print("== whole clear %d did not end as a clear: %s" % (run + 1, " ".join(failure)))
                    if len(times) > 1:
                        report_clear(run, clear_figures(times, log), dump)
            finally:
                server.stop()
    print("load average at the end: %.1f %.1f %.1f" % os.getloadavg())
    return 0


def report_loads(name, results):
    print("== %s page, %d runs (median, then each run)" % (name, len(results)))
    print("title's first frame, cold: %s" % median_range([r["cold"] for r in results]))
    print("title's first frame, warm: %s" % median_range([r["warm"] for r in results]))
    whole = [sum(size for _, size, _ in r["cold_wire"]) for r in results]
    before = [sum(size for _, size, early in r["cold_wire"] if early) for r in results]
    print("on the wire, whole first visit: %s" % median_range(whole, "kB", 1e-3))
    print("on the wire, before the title:  %s" % median_range(before, "kB", 1e-3))
    print("served (the server's Content-Length sum, every request, the service worker's too): %s"
          % median_range([r["served"] for r in results], "kB", 1e-3))
    print("on the wire, warm visit: %s" % median_range([sum(s for _, s, _ in r["warm_wire"]) for r in results],
                                                       "kB", 1e-3))
    last = results[-1]
    for url, size, early in sorted(last["cold_wire"], key=lambda row: -row[1]):
        print("  %-40s %10d bytes  %s" % (short(url), size, "before the title" if early else "after"))
    if last["installable"] is not None:
        print("installability errors: %r" % last["installable"])
    if last["offline"] is not None:
        print("offline after one visit: %s" % ("title's first frame at %.0f ms" % last["offline"]
                                               if last["offline"] is not False else "did not start"))


def report_clear(run, figures, dump):
    print("== whole clear %d: %d frames, longest %.1f ms, p99 %.1f ms, median %.1f ms, "
          "%d over 33 ms, %d over %.0f ms" % (run + 1, figures["frames"], figures["max"], figures["p99"],
                                               figures["median"], figures["over_33"], len(figures["stalls"]),
                                               STALL_MS))
    if figures["unmatched"]:
        print("  (the frame log holds %d frames more than the page noted)" % figures["unmatched"])
    by_scene = {}
    for gap, scene, _, _ in figures["stalls"]:
        by_scene.setdefault(scene, []).append(gap)
    print("  over %.0f ms by screen (a frame that builds the next screen counts for the one it leaves): %s" % (
        STALL_MS, ", ".join("%s %d (longest %.0f ms)" % (scene, len(gaps), max(gaps))
                            for scene, gaps in sorted(by_scene.items(), key=lambda item: -max(item[1])))))
    for gap, scene, busy, at in figures["stalls"][:12]:
        print("  %.0f ms on %s at %.1f s of the play (the game's own work in it: %.0f ms)" % (gap, scene, at, busy))
    # What the play went through: a clear reaches every cut-in of the flight and the ending.
    dump = dump or {}
    print("  items taken %r; the run ended on %s" % ((dump.get("items") or {}).get("taken"), dump.get("running")))


if __name__ == "__main__":
    sys.exit(main())
