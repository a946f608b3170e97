"""Plays a script in the web page inside Debian's headless Chromium and compares its dump
with the native headless run's, on the keys both have.

The page and the scripts are served from a loopback server this program starts; Chromium
is driven over the DevTools protocol. Exit 77 (skipped) only when neither the page nor the
tools to build it can be on this machine."""

import argparse
import base64
import http.server
import json
import os
import re
import shutil
import socket
import subprocess
import sys
import tempfile
import threading
import time
import urllib.error
import urllib.request

SKIPPED = 77


def serve(folders):
    """A loopback server on a free port: /page/ is the built page, /scripts/ the scripts."""

    class Handler(http.server.SimpleHTTPRequestHandler):
        def translate_path(self, path):
            path = path.split("?", 1)[0]
            for prefix, folder in folders.items():
                if path.startswith(prefix):
                    inner = os.path.normpath(path[len(prefix):]).lstrip("/")
                    if inner.startswith(".."):
                        return "/nonexistent"
                    return os.path.join(folder, inner)
            return "/nonexistent"

        def log_message(self, *args):
            pass

    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


class Browser:
    """One headless Chromium with its own profile, and a DevTools session on one page."""

    def __init__(self, chromium, profile):
        import websocket  # Debian's python3-websocket

        self.process = subprocess.Popen(
            [chromium, "--headless=new", "--no-sandbox", "--no-first-run", "--disable-gpu-sandbox",
             "--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--remote-debugging-address=127.0.0.1",
             "--remote-debugging-port=0", "--user-data-dir=" + profile, "about:blank"],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        port_file = os.path.join(profile, "DevToolsActivePort")
        deadline = time.time() + 30
        while not os.path.exists(port_file) or not open(port_file).read().strip():
            if time.time() > deadline or self.process.poll() is not None:
                raise RuntimeError("chromium did not start")
            time.sleep(0.1)
        port = int(open(port_file).read().split()[0])
        pages = json.load(urllib.request.urlopen("http://127.0.0.1:%d/json/list" % port))
        page = next(p for p in pages if p["type"] == "page")
        self.socket = websocket.create_connection(page["webSocketDebuggerUrl"], timeout=60)
        self.next_id = 0

    def call(self, method, **params):
        self.next_id += 1
        self.socket.send(json.dumps({"id": self.next_id, "method": method, "params": params}))
        while True:
            message = json.loads(self.socket.recv())
            if message.get("id") == self.next_id:
                if "error" in message:
                    raise RuntimeError("%s: %s" % (method, message["error"]))
                return message.get("result", {})

    def evaluate(self, expression):
        result = self.call("Runtime.evaluate", expression=expression, returnByValue=True)
        return result.get("result", {}).get("value")

    def wait_for_title(self, wanted, seconds):
        deadline = time.time() + seconds
        while time.time() < deadline:
            title = self.evaluate("document.title")
            if title in wanted:
                return title
            time.sleep(0.5)
        raise RuntimeError("the page's title stayed %r" % self.evaluate("document.title"))

    def close(self):
        self.process.terminate()
        self.process.wait(timeout=30)


def native_dump(program, script, folder, options=()):
    dump = os.path.join(folder, "native.json")
    data = os.path.join(folder, "native-data")
    # In the temporary folder: a script's own dump lines write where the run works.
    command = [os.path.abspath(program), "--headless", "--data-dir", data, "--script", os.path.abspath(script),
               "--dump", dump, *options]
    subprocess.run(command, check=True, stdout=subprocess.DEVNULL, cwd=folder)
    with open(dump) as f:
        return json.load(f)


def inside_content(value):
    """A file URL into a content folder, as the part inside it: the folder itself is
    wherever each program found its content."""
    if isinstance(value, str) and value.startswith("file://") and "/Resources/" in value:
        return "content:" + value.split("/Resources/", 1)[1]
    return value


def differences(native, web, path=""):
    """Where the two dumps disagree, on the keys both have."""
    if isinstance(native, dict) and isinstance(web, dict):
        found = []
        for key in sorted(native.keys() & web.keys()):
            found += differences(native[key], web[key], path + "/" + key)
        return found
    if isinstance(native, list) and isinstance(web, list) and len(native) == len(web):
        found = []
        for index, (a, b) in enumerate(zip(native, web)):
            found += differences(a, b, "%s/%d" % (path, index))
        return found
    return [] if inside_content(native) == inside_content(web) else [path]


def closed_port():
    """A loopback port nothing listens on: a download from it fails at once."""
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


def page_run(browser, url):
    """Loads the page for a script run and returns its dump (None when the run failed)."""
    browser.call("Page.navigate", url=url)
    title = browser.wait_for_title({"tavrel: done", "tavrel: failed"}, 600)
    dump = browser.evaluate("JSON.stringify(window.tavrelDump || null)")
    return json.loads(dump) if title == "tavrel: done" and dump else None


def check_outcome(args, browser, base, folder):
    """The script through ?script=, its dump against the native run's."""
    query = "?script=/scripts/%s&record=check" % os.path.basename(args.script)
    native_options = []
    if args.config_fails:
        host = "http://127.0.0.1:%d" % closed_port()
        query += "&config=" + host
        native_options = ["--config-host", host]
    web = page_run(browser, base + query)
    if web is None:
        print("the page's run failed")
        return 1
    native = native_dump(args.native, args.script, folder, native_options)
    found = differences(native, web)
    for path in found:
        print("differs: %s" % path)
    return 1 if found else 0


def page_point(browser, x, y):
    """Where a design point (640 x 1136, origin bottom-left) is on the page."""
    box = browser.evaluate("(function(){var r=document.getElementById('canvas').getBoundingClientRect();"
                           "return [r.left, r.top, r.width, r.height];})()")
    return {"x": box[0] + box[2] * x / 640.0, "y": box[1] + box[3] * (1 - y / 1136.0), "id": 1}


def tap(browser, x, y):
    browser.call("Input.dispatchTouchEvent", type="touchStart", touchPoints=[page_point(browser, x, y)])
    time.sleep(0.1)
    browser.call("Input.dispatchTouchEvent", type="touchEnd", touchPoints=[])


def drag(browser, x, y, to_x):
    """A finger moved sideways in slow steps that end still, so the room does not coast on."""
    browser.call("Input.dispatchTouchEvent", type="touchStart", touchPoints=[page_point(browser, x, y)])
    for step in range(1, 6):
        time.sleep(0.05)
        point = page_point(browser, x + (to_x - x) * min(step, 4) / 4.0, y)
        browser.call("Input.dispatchTouchEvent", type="touchMove", touchPoints=[point])
    time.sleep(0.1)
    browser.call("Input.dispatchTouchEvent", type="touchEnd", touchPoints=[])


def device_motion(browser, x, y, z):
    """The page's devicemotion event for a reading in g (lying face up: z = -1); a phone
    reports the reaction to gravity, in m/s2."""
    browser.evaluate("window.dispatchEvent(new DeviceMotionEvent('devicemotion', "
                     "{accelerationIncludingGravity: {x: %f, y: %f, z: %f}}))" % (-9.81 * x, -9.81 * y, -9.81 * z))


def evaluate_promise(browser, expression):
    result = browser.call("Runtime.evaluate", expression=expression, awaitPromise=True, returnByValue=True)
    return result.get("result", {}).get("value")


def wait_for(browser, expression, seconds, failure):
    """Until the page's expression is true; else the failure is raised."""
    deadline = time.time() + seconds
    while evaluate_promise(browser, expression) is not True:
        if time.time() > deadline:
            raise RuntimeError(failure)
        time.sleep(0.2)


def wait_for_start(browser):
    wait_for(browser, "typeof Module !== 'undefined' && Module.calledRun === true", 60, "the page did not start")


def check_phone(args, browser, base, folder):
    """On a phone's screen with touch only: the title and the stage select answer real
    touches, the stage is shot, and the record they wrote is there on the next visit."""
    browser.call("Emulation.setDeviceMetricsOverride", width=390, height=844, deviceScaleFactor=3, mobile=True)
    browser.call("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=10)
    browser.call("Emulation.setEmitTouchEventsForMouse", enabled=True, configuration="mobile")
    browser.call("Page.navigate", url=base + "?record=phone")
    wait_for_start(browser)
    time.sleep(3)  # the title waits for its configuration
    tap(browser, 320, 568)
    time.sleep(2)
    tap(browser, 320, 563)  # the normal mode's start button
    time.sleep(3)
    shot = browser.call("Page.captureScreenshot")["data"]
    if args.shot:
        with open(args.shot, "wb") as f:
            f.write(base64.b64decode(shot))
    kept = page_run(browser, base + "?script=/scripts/%s&record=phone" % os.path.basename(args.script))
    fresh = page_run(browser, base + "?script=/scripts/%s&record=fresh" % os.path.basename(args.script))
    if kept is None or fresh is None:
        print("a script run failed")
        return 1
    plays = kept["store"].get("PLAYCOUNT_NORMAL_MODE"), fresh["store"].get("PLAYCOUNT_NORMAL_MODE")
    if plays != (1, None):
        print("normal plays recorded (touched record, fresh record): %r, %r" % plays)
        return 1
    return 0


def check_drum(args, browser, base, folder):
    """A returning player (the script, played first, leaves the record) opens the drum in
    hard mode by touch, and a tilt of the device shakes the bread out into the room."""
    if page_run(browser, base + "?script=/scripts/%s&record=drum" % os.path.basename(args.script)) is None:
        print("the script run that makes a returning player failed")
        return 1
    browser.call("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=10)
    browser.call("Page.navigate", url=base + "?record=drum&until=40")
    wait_for_start(browser)
    time.sleep(3)
    tap(browser, 320, 568)  # the title
    time.sleep(1.5)
    tap(browser, 590, 763)  # the stage select's hard page
    time.sleep(1.5)
    tap(browser, 320, 563)  # its start button
    time.sleep(5)
    drag(browser, 580, 800, 380)
    time.sleep(0.5)
    tap(browser, 200, 180)  # the drum
    time.sleep(1)
    device_motion(browser, 0, -0.5, -0.85)  # held still: the drum's rest
    time.sleep(0.3)
    device_motion(browser, 0, -0.3, -0.95)  # tilted
    time.sleep(0.3)
    device_motion(browser, 0, -0.3, -0.95)
    title = browser.wait_for_title({"tavrel: done", "tavrel: failed"}, 120)
    dump = json.loads(browser.evaluate("JSON.stringify(window.tavrelDump || null)") or "null")
    if title != "tavrel: done" or not dump:
        print("the played run left no dump")
        return 1
    if dump["scenes"][-1:] != ["stageScene"] or dump["room"].get("breadSteaming") is not True:
        print("the drum did not let the bread out: scenes %r, room %r" % (dump["scenes"], dump["room"]))
        return 1
    return 0


def check_share(args, browser, base, folder):
    """Where the browser has no share sheet (Chromium on Linux), a share copies its text and
    link to the clipboard."""
    browser.call("Browser.grantPermissions", permissions=["clipboardReadWrite", "clipboardSanitizedWrite"])
    browser.call("Emulation.setFocusEmulationEnabled", enabled=True)
    browser.call("Page.navigate", url=base + "?record=share")
    wait_for_start(browser)
    if browser.evaluate("typeof navigator.share") != "undefined":
        print("skipped: this browser has a share sheet, which a check cannot answer")
        return SKIPPED
    browser.evaluate("tavrelPage.share('shared text', 'https://tavrel.example.com/', '')")
    result = browser.call("Runtime.evaluate", expression="navigator.clipboard.readText()", awaitPromise=True,
                          returnByValue=True)
    copied = result.get("result", {}).get("value")
    via = browser.evaluate("window.tavrelLastShare && window.tavrelLastShare.via")
    if copied != "shared text https://tavrel.example.com/" or via != "clipboard":
        print("the clipboard holds %r (via %r)" % (copied, via))
        return 1
    return 0


def set_hidden(browser, hidden):
    """The page as the browser reports it when its tab is switched away from (or back)."""
    browser.evaluate("Object.defineProperty(document, 'hidden', {value: %s, configurable: true});"
                     "document.dispatchEvent(new Event('visibilitychange'))" % ("true" if hidden else "false"))


def check_lifecycle(args, browser, base, folder):
    """The browser's back button leaves the page where it is, and a hidden page is in the
    background: a touch on the title then starts nothing, as on a phone."""
    browser.call("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=10)
    page_url = base + "?record=lifecycle&until=9"
    browser.call("Page.navigate", url=page_url)
    wait_for_start(browser)
    time.sleep(3)
    browser.evaluate("history.back()")
    time.sleep(0.5)
    if browser.evaluate("location.href") != page_url or browser.evaluate("typeof Module") != "object":
        print("the back button left the page: %s" % browser.evaluate("location.href"))
        return 1
    set_hidden(browser, True)
    time.sleep(0.5)
    tap(browser, 320, 568)
    title = browser.wait_for_title({"tavrel: done", "tavrel: failed"}, 60)
    dump = json.loads(browser.evaluate("JSON.stringify(window.tavrelDump || null)") or "null")
    if title != "tavrel: done" or not dump:
        print("the played run left no dump")
        return 1
    if dump["scenes"] != ["initScene"]:
        print("a touch in the background started the game: scenes %r" % dump["scenes"])
        return 1
    return 0


def check_alert(args, browser, base, folder):
    """A played page whose configuration host does not answer asks, as the phone's app does,
    with the alert offering a retry: the engine's own dialog, since a browser has no system
    one, open over the title until the player answers."""
    page_url = base + "?record=alert&until=8&config=http://127.0.0.1:%d" % closed_port()
    browser.call("Page.navigate", url=page_url)
    wait_for_start(browser)
    title = browser.wait_for_title({"tavrel: done", "tavrel: failed"}, 60)
    dump = json.loads(browser.evaluate("JSON.stringify(window.tavrelDump || null)") or "null")
    if title != "tavrel: done" or not dump:
        print("the played run left no dump")
        return 1
    modal = dump.get("modal") or {}
    if modal.get("kind") != "alert" or modal.get("inGameDialog") is not True or len(modal.get("buttons", [])) != 2:
        print("no in-game alert open over the title: modal %r" % modal)
        return 1
    return 0


def page_server_module():
    """The project's own server of an installed page (scripts/serve-page)."""
    import importlib.machinery
    import importlib.util
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "serve-page")
    loader = importlib.machinery.SourceFileLoader("serve_page", path)
    module = importlib.util.module_from_spec(importlib.util.spec_from_loader("serve_page", loader))
    loader.exec_module(module)
    return module


def asset_map(installed):
    """The installed index.html's names of the page files: plain name -> hashed name."""
    with open(os.path.join(installed, "index.html"), encoding="utf-8") as f:
        found = re.search(r"var tavrelAssetMap = (\{.*?\});", f.read())
    return json.loads(found.group(1)) if found else {}


# What an installed page folder may hold: its own files and their compressed copies.
INSTALLED_FILE = re.compile(r"^(index\.html|sw\.js|manifest\.webmanifest|tavrel/.+|"
                            r"[^/]+\.[0-9a-f]{12}\.(js|wasm|data)|icons/[^/]+\.[0-9a-f]{12}\.png)(\.br|\.gz)?$")


def check_install(args, browser, base, folder):
    """The install step writes the page's own files only, with every file the page asks for
    under its hashed name, and the build's own files nowhere."""
    subprocess.run(["cmake", "--install", args.page, "--prefix", args.installed], check=True,
                   stdout=subprocess.DEVNULL)
    names = asset_map(args.installed)
    written = sorted(os.path.relpath(os.path.join(root, n), args.installed).replace(os.sep, "/")
                     for root, _, files in os.walk(args.installed) for n in files)
    strays = [n for n in written if not INSTALLED_FILE.match(n)]
    wanted = [n for n in os.listdir(args.page) if re.match(r"^[^.].*\.(js|wasm|data)$", n)]
    wanted += ["icons/tavrel-192.png", "icons/tavrel-maskable-512.png"]
    missing = [n for n in wanted if n not in names or names[n] not in written]
    for name in strays:
        print("not a page file: %s" % name)
    for name in missing:
        print("not installed under a hashed name: %s" % name)
    return 1 if strays or missing else 0


def fetch(url, accept_encoding=None):
    request = urllib.request.Request(url)
    if accept_encoding is not None:
        request.add_header("Accept-Encoding", accept_encoding)
    try:
        with urllib.request.urlopen(request) as response:
            return response.status, response.headers, response.read()
    except urllib.error.HTTPError as error:
        return error.code, error.headers, b""


def decoded(body, encoding):
    if encoding == "br":
        return subprocess.run(["brotli", "-d", "-c"], input=body, stdout=subprocess.PIPE, check=True).stdout
    if encoding == "gzip":
        import gzip
        return gzip.decompress(body)
    return body


def check_encodings(args, browser, base, folder):
    """Each file as the browser asked for it: compressed by what it accepts, with its type
    and cache rule; nothing outside the folder, no hidden file."""
    names = asset_map(args.installed)
    page = base.rsplit("/", 1)[0] + "/"
    wasm = names["index.wasm"]
    with open(os.path.join(args.installed, wasm), "rb") as f:
        wasm_bytes = f.read()
    year = "public, max-age=31536000, immutable"
    cases = [  # path, Accept-Encoding, status, encoding, type, cache rule
        (wasm, "gzip, deflate, br", 200, "br", "application/wasm", year),
        (wasm, "br;q=0, gzip", 200, "gzip", "application/wasm", year),
        (wasm, "", 200, None, "application/wasm", year),
        (names["index.js"], "br", 200, "br", "text/javascript; charset=utf-8", year),
        ("", "gzip", 200, "gzip", "text/html; charset=utf-8", "no-cache"),
        ("sw.js", "br", 200, "br", "text/javascript; charset=utf-8", "no-cache"),
        ("manifest.webmanifest", "", 200, None, "application/manifest+json", "no-cache"),
        (names["icons/tavrel-32.png"], "br", 200, None, "image/png", year),
        ("../scripts/title.txt", "", 404, None, None, None),
        ("%2e%2e/scripts/title.txt", "", 404, None, None, None),
        (".hidden", "", 404, None, None, None),
        ("CMakeCache.txt", "", 404, None, None, None),
    ]
    wrong = 0
    for path, accept, status, encoding, kind, cache in cases:
        got_status, headers, body = fetch(page + path, accept)
        got = (got_status, headers.get("Content-Encoding"), headers.get("Content-Type") if got_status == 200 else None,
               headers.get("Cache-Control") if got_status == 200 else None)
        if got != (status, encoding, kind, cache):
            print("%s (Accept-Encoding %r): %r, not %r" % (path, accept, got, (status, encoding, kind, cache)))
            wrong += 1
        elif path == wasm and decoded(body, encoding) != wasm_bytes:
            print("%s sent as %s does not decode to the module" % (path, encoding))
            wrong += 1
    # A revalidated page that has not changed is not sent again.
    _, headers, _ = fetch(page + "index.html")
    request = urllib.request.Request(page + "index.html", headers={"If-Modified-Since": headers["Last-Modified"]})
    try:
        urllib.request.urlopen(request)
        print("an unchanged index.html was sent again")
        wrong += 1
    except urllib.error.HTTPError as error:
        if error.code != 304:
            print("an unchanged index.html's revalidation: %d" % error.code)
            wrong += 1
    return 1 if wrong else 0


def wait_for_worker(browser):
    """Until a service worker controls the page (its files are then kept)."""
    wait_for(browser, "!!(navigator.serviceWorker && navigator.serviceWorker.controller)", 60,
             "no service worker took the page")


def check_installable(args, browser, base, folder):
    """The installed page can be installed as an app: Chromium finds no fault in its
    manifest, icons and worker; its favicons are there."""
    browser.call("Page.enable")
    browser.call("Page.navigate", url=base + "?record=installable")
    wait_for_start(browser)
    wait_for_worker(browser)
    manifest = browser.call("Page.getAppManifest")
    errors = browser.call("Page.getInstallabilityErrors").get("installabilityErrors", [])
    links = "document.querySelectorAll('link[rel~=icon], link[rel=apple-touch-icon]')"
    kinds = evaluate_promise(browser, "Promise.all([].map.call(%s, function (l) { return fetch(l.href)"
                             ".then(function (r) { return r.ok && r.headers.get('Content-Type'); }); }))" % links)
    faults = [e.get("errorId") for e in errors] + [e.get("message") for e in manifest.get("errors", [])]
    if kinds != ["image/png"] * 3:
        faults.append("favicons: %r" % kinds)
    for fault in faults:
        print("not installable: %s" % fault)
    return 1 if faults else 0


def check_offline(args, browser, base, folder, server):
    """After a visit, with the server gone, the page starts again and plays a script."""
    url = base + "?script=/scripts/%s&record=offline" % os.path.basename(args.script)
    if page_run(browser, url) is None:
        print("the first visit's run failed")
        return 1
    wait_for_worker(browser)
    # The script itself is kept once it has been fetched through the worker.
    if page_run(browser, url) is None:
        print("the run through the service worker failed")
        return 1
    server.stop()
    browser.call("Page.navigate", url=url)
    # A page the worker does not answer never starts: no need to wait for its run.
    wait_for_start(browser)
    title = browser.wait_for_title({"tavrel: done", "tavrel: failed"}, 120)
    dump = json.loads(browser.evaluate("JSON.stringify(window.tavrelDump || null)") or "null")
    if title != "tavrel: done" or not dump or dump.get("scenes", [])[:1] != ["initScene"]:
        print("offline, the page did not play its script: %r" % (dump and dump.get("scenes")))
        return 1
    return 0


def new_version(folder):
    """The installed page as its next install would be: another version of index.html and the
    worker over the same hashed files."""
    with open(os.path.join(folder, "sw.js"), encoding="utf-8") as f:
        old = re.search(r'var VERSION = "(\w+)"', f.read()).group(1)
    new = "0" * len(old) if old != "0" * len(old) else "1" * len(old)
    for name in ("sw.js", "index.html"):
        path = os.path.join(folder, name)
        with open(path, encoding="utf-8") as f:
            text = f.read().replace(old, new)
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)
        for copy in (path + ".br", path + ".gz"):
            if os.path.exists(copy):
                os.remove(copy)
    return new


def check_update(args, browser, base, folder):
    """A new version is found on one visit, waits while that visit's page lives, and is the
    page of the next; a page never mixes the two, and the old version's files are dropped."""
    versions, caches = [], []

    def visit():
        browser.call("Page.navigate", url=base + "?record=update&until=30")
        wait_for_start(browser)
        versions.append(browser.evaluate("tavrelPageVersion"))
        # The page asks for a newer version once its content has arrived.
        wait_for(browser, "Module.postRun.length === 0", 30, "the page did not look for a new version")
        evaluate_promise(browser, "navigator.serviceWorker.ready.then(function (r) { return r.update(); })")
        caches.append(sorted(evaluate_promise(browser, "caches.keys()") or []))

    visit()
    wait_for_worker(browser)
    first = versions[0]
    second = new_version(args.served)
    visit()  # finds the new version, which installs and waits
    wait_for(browser, "navigator.serviceWorker.getRegistration().then(function (r) { return !!r.waiting; })", 60,
             "the new version never waited to be taken")
    visit()  # the only page reloads: the new version takes over
    if versions != [first, first, second] or caches[-1] != ["tavrel-" + second]:
        print("versions of the visits %r (new %s), caches after the last %r" % (versions, second, caches[-1]))
        return 1
    return 0


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--page", required=True, help="the built page's folder (build/web)")
    parser.add_argument("--native", required=True, help="the native program")
    parser.add_argument("--script", required=True)
    parser.add_argument("--check", choices=["outcome", "phone", "drum", "share", "lifecycle", "alert", "install",
                                            "encodings", "installable", "offline", "update"], default="outcome")
    parser.add_argument("--installed", help="the installed page's folder (the install check writes it), served by "
                        "scripts/serve-page for the checks of an installed page")
    parser.add_argument("--config-fails", action="store_true",
                        help="the configuration document comes from a host that does not answer")
    parser.add_argument("--shot", help="where the phone check saves its picture of the stage")
    args = parser.parse_args()

    chromium = shutil.which("chromium")
    if not os.path.exists(os.path.join(args.page, "index.html")):
        if chromium and shutil.which("emcc"):
            print("no page in %s: build it with cmake --preset web" % args.page)
            return 1
        print("skipped: neither the web page nor emscripten and chromium are here")
        return SKIPPED

    installed_checks = {"install": check_install, "encodings": check_encodings, "installable": check_installable,
                        "offline": lambda *a: check_offline(*a, server), "update": check_update}
    if args.check in installed_checks and not args.installed:
        parser.error("--check %s needs --installed" % args.check)
    if args.check == "install":
        return check_install(args, None, None, None)

    with tempfile.TemporaryDirectory() as folder:
        scripts = os.path.dirname(os.path.abspath(args.script))
        # A check that installs a new version over the page does it in a copy of its own.
        args.served = args.installed
        if args.check == "update":
            args.served = os.path.join(folder, "page")
            shutil.copytree(args.installed, args.served)
        if args.check in installed_checks:
            server = page_server_module().serve({"/page/": args.served, "/scripts/": scripts})
            threading.Thread(target=server.serve_forever, daemon=True).start()
        else:
            server = serve({"/page/": os.path.abspath(args.page), "/scripts/": scripts})
        base = "http://127.0.0.1:%d/page/index.html" % server.server_address[1]
        if args.check == "encodings":
            try:
                return check_encodings(args, None, base, folder)
            finally:
                server.shutdown()
        browser = Browser(chromium, os.path.join(folder, "profile"))
        try:
            checks = {"outcome": check_outcome, "phone": check_phone, "drum": check_drum, "share": check_share,
                      "lifecycle": check_lifecycle, "alert": check_alert, **installed_checks}
            return checks[args.check](args, browser, base, folder)
        finally:
            browser.close()
            server.shutdown()


if __name__ == "__main__":
    sys.exit(main())
