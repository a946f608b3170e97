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
# A script far past the 4 MiB a script may hold.
HUGE_SCRIPT_BYTES = 200 * 1024 * 1024


class HeldFile:
    """A file the server answers only once released (the page's later content, say)."""

    def __init__(self, name):
        self.name = name
        self.asked = threading.Event()
        self.released = threading.Event()

    def hold(self, path):
        if os.path.basename(path.split("?", 1)[0]) == self.name:
            self.asked.set()
            self.released.wait(120)


def serve(folders, held=None):
    """A loopback server on a free port: /page/ is the built page, /scripts/ the scripts.
    It writes the origins in server.allowed_origins into the page's
    <meta name="tavrel-allowed-origins">, answers 404 for the paths in server.refused, notes
    every path asked for in server.asked, and streams a script of HUGE_SCRIPT_BYTES at
    /huge/script.txt (without Content-Length) and /huge/sized.txt (with it), noting the
    bytes it got out in server.huge_sent. A held file (HeldFile) is answered only once released."""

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

        def do_GET(self):
            if held:
                held.hold(self.path)
            path = self.path.split("?", 1)[0]
            self.server.asked.append(path)
            if path in self.server.refused:
                self.send_error(404)
            elif path.startswith("/huge/"):
                self.stream_huge(path == "/huge/sized.txt")
            elif path == "/page/index.html":
                self.send_page()
            else:
                super().do_GET()

        def send_page(self):
            with open(self.translate_path(self.path), encoding="utf-8") as f:
                page = f.read()
            page = re.sub(r'(<meta name="tavrel-allowed-origins" content=")[^"]*"',
                          lambda m: m.group(1) + " ".join(self.server.allowed_origins) + '"', page)
            body = page.encode("utf-8")
            self.send_response(200)
            self.send_header("Content-Type", "text/html; charset=utf-8")
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            self.wfile.write(body)

        def stream_huge(self, sized):
            self.send_response(200)
            self.send_header("Content-Type", "text/plain")
            if sized:
                self.send_header("Content-Length", str(HUGE_SCRIPT_BYTES))
            self.end_headers()
            chunk = b"+0.001 tap 10 10\n" * 4096
            sent = 0
            try:
                while sent < HUGE_SCRIPT_BYTES:
                    self.wfile.write(chunk)
                    sent += len(chunk)
            except (BrokenPipeError, ConnectionResetError):
                pass
            self.server.huge_sent.append(sent)
            self.close_connection = True

        def end_headers(self):
            # Any site may read what this one serves, as a crafted link's site would allow.
            self.send_header("Access-Control-Allow-Origin", "*")
            super().end_headers()

        def log_message(self, *args):
            pass

    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    server.allowed_origins, server.refused, server.asked, server.huge_sent = [], set(), [], []
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


class Browser:
    """One headless Chromium with its own profile, and a DevTools session on one page."""

    def __init__(self, chromium, profile, flags=()):
        import websocket  # Debian's python3-websocket

        self.process = subprocess.Popen(
            [chromium, "--headless=new", "--no-sandbox", "--no-first-run", "--disable-gpu-sandbox",
             "--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--remote-debugging-address=127.0.0.1",
             "--remote-debugging-port=0", "--user-data-dir=" + profile, *flags, "about:blank"],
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
        args.server.allowed_origins.append(host)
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


def wait_for_scene(browser, name, seconds=60, settle=0.5):
    """Until a played page runs the screen of that name (as the dump and @scene name it),
    then a moment for its entrance to end: a check waits for the screen, not a guessed time."""
    deadline = time.time() + seconds
    while browser.evaluate("typeof tavrelPage !== 'undefined' && tavrelPage.scene ? tavrelPage.scene() : ''") != name:
        if time.time() > deadline:
            raise RuntimeError("the page never showed %s (it shows %r)" % (
                name, browser.evaluate("typeof tavrelPage !== 'undefined' && tavrelPage.scene ? tavrelPage.scene() : ''")))
        time.sleep(0.1)
    time.sleep(settle)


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
    wait_for_scene(browser, "initScene", settle=3)  # the title waits for its configuration
    tap(browser, 320, 568)
    wait_for_scene(browser, "StageSelectScene", settle=1)
    tap(browser, 320, 563)  # the normal mode's start button
    wait_for_scene(browser, "stageScene", settle=1.5)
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


def hold_upright(browser):
    """A phone's screen held upright (scale 1, to draw little): a touch screen held sideways
    would have the page ask to turn it."""
    browser.call("Emulation.setDeviceMetricsOverride", width=390, height=844, deviceScaleFactor=1, mobile=True)


def check_drum(args, browser, base, folder):
    """A returning player (the script, played first, leaves the record) opens the drum in
    hard mode by touch, and a tilt of the device shakes the bread out into the room."""
    if page_run(browser, base + "?script=/scripts/%s&record=drum" % os.path.basename(args.script)) is None:
        print("the script run that makes a returning player failed")
        return 1
    hold_upright(browser)
    browser.call("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=10)
    browser.call("Page.navigate", url=base + "?record=drum&until=40")
    wait_for_start(browser)
    wait_for_scene(browser, "initScene", settle=3)  # the title waits for its configuration
    tap(browser, 320, 568)  # the title
    wait_for_scene(browser, "StageSelectScene", settle=1)
    tap(browser, 590, 763)  # the stage select's hard page
    time.sleep(1.5)  # the pages slide
    tap(browser, 320, 563)  # its start button
    wait_for_scene(browser, "stageScene", settle=4)  # the start overlay plays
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
    note = shown_text(browser, "tavrel-copied")
    if not note or "コピーしました" not in note:
        print("no word on the page that the share was copied: %r" % note)
        return 1
    return 0


def set_hidden(browser, hidden):
    """The page as the browser reports it when its tab is switched away from (or back)."""
    browser.evaluate("Object.defineProperty(document, 'hidden', {value: %s, configurable: true});"
                     "document.dispatchEvent(new Event('visibilitychange'))" % ("true" if hidden else "false"))


def played_dump(browser):
    """The dump a played page with &until= leaves, or None (said) when it left none."""
    title = browser.wait_for_title({"tavrel: done", "tavrel: failed"}, 60)
    dump = json.loads(browser.evaluate("JSON.stringify(window.tavrelDump || null)") or "null")
    if title != "tavrel: done" or not dump:
        print("the played run left no dump")
        return None
    return dump


def check_lifecycle(args, browser, base, folder):
    """A hidden page is in the background: a touch on the title then starts nothing, as on a
    phone. The browser's back button is the game's back key: on the stage select it goes back
    to the title and the page stays; on the title it leaves the page."""
    hold_upright(browser)
    browser.call("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=10)
    page_url = base + "?record=lifecycle&until=9"
    browser.call("Page.navigate", url=page_url)
    wait_for_start(browser)
    time.sleep(3)
    set_hidden(browser, True)
    time.sleep(0.5)
    tap(browser, 320, 568)
    dump = played_dump(browser)
    if dump is None:
        return 1
    if dump["scenes"] != ["initScene"]:
        print("a touch in the background started the game: scenes %r" % dump["scenes"])
        return 1
    return check_back_button(browser, base)


def check_back_button(browser, base):
    """From a page before the game's: on the stage select the back button stays on the page,
    so the title's back is what leaves it, back to that page."""
    before_url = base.replace("/page/index.html", "/scripts/title.txt")
    browser.call("Page.navigate", url=before_url)
    time.sleep(0.5)
    page_url = base + "?record=back"
    browser.call("Page.navigate", url=page_url)
    wait_for_start(browser)
    wait_for_scene(browser, "initScene", settle=3)  # the title waits for its configuration
    tap(browser, 320, 568)  # the title: to the stage select
    wait_for_scene(browser, "StageSelectScene", settle=1)
    browser.evaluate("history.back()")  # the stage select's way back: the title
    wait_for_scene(browser, "initScene")
    if browser.evaluate("location.href") != page_url or browser.evaluate("typeof Module") != "object":
        print("the back button on the stage select left the page: %s" % browser.evaluate("location.href"))
        return 1
    browser.evaluate("history.back()")  # the title's: out of the game
    deadline = time.time() + 10
    while browser.evaluate("location.href") != before_url:
        if time.time() > deadline:
            print("the back button on the title stayed on %s" % browser.evaluate("location.href"))
            return 1
        time.sleep(0.2)
    return 0


def wait_until(browser, expression, seconds, what):
    deadline = time.time() + seconds
    while browser.evaluate(expression) is not True:
        if time.time() > deadline:
            raise RuntimeError(what)
        time.sleep(0.2)


def check_later_content(args, browser, base, folder, held):
    """The title is drawn, and answers a touch with the stage select, while the server still
    holds back the stage's part of the content (and so the rest, fetched after it); once they
    come, their files are in place and the stage select's start opens the stage."""
    hold_upright(browser)
    browser.call("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=10)
    browser.call("Page.navigate", url=base + "?record=later&until=14")
    wait_for_start(browser)
    if not held.asked.wait(30):
        print("the page never asked for the stage's part of its content")
        return 1
    wait_until(browser, "tavrelPage.frames.times.length > 30", 30, "the title was not drawn")
    later_files = ("FS.analyzePath('/Resources/ui_escape/escape/ui_escape.plist').exists || "
                   "FS.analyzePath('/Resources/fonts/FOT-KurokaneStd-EB.ttf').exists || "
                   "FS.analyzePath('/Resources/ui_rescue/cut1/cut1.plist').exists")
    if browser.evaluate("tavrelPage.later.state") != "fetching" or browser.evaluate(later_files) is not False:
        print("the stage's part or the rest of the content was there before the server gave it")
        return 1
    time.sleep(2)  # the title waits for its configuration
    tap(browser, 320, 568)
    time.sleep(1.5)
    held.released.set()
    wait_until(browser, "tavrelPage.later.state === 'arrived' && tavrelPage.later.stage && "
               "FS.analyzePath('/Resources/ui_escape/escape/ui_escape.plist').exists && "
               "FS.analyzePath('/Resources/ui_rescue/cut1/cut1.plist').exists", 60,
               "the rest of the content was not put in place")
    tap(browser, 320, 563)  # the normal mode's start
    title = browser.wait_for_title({"tavrel: done", "tavrel: failed"}, 60)
    dump = json.loads(browser.evaluate("JSON.stringify(window.tavrelDump || null)") or "null")
    if title != "tavrel: done" or not dump or dump["scenes"] != ["initScene", "StageSelectScene", "stageScene"]:
        print("the game did not go on to the stage select and the stage: %r" % (dump and dump["scenes"]))
        return 1
    return 0


def check_alert(args, browser, base, folder):
    """A played page whose configuration host does not answer asks, as the phone's app does,
    with the alert offering a retry: the engine's own dialog, since a browser has no system
    one, open over the title until the player answers."""
    host = "http://127.0.0.1:%d" % closed_port()
    args.server.allowed_origins.append(host)
    page_url = base + "?record=alert&until=8&config=" + host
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


# Hashes of every file the page's IndexedDB keeps (path: SHA-256), read from a page of the
# same origin that does not run the game.
KEPT_FILES = """new Promise(function (done, fail) {
  function hex(buffer) { return Array.from(new Uint8Array(buffer)).map(function (b) {
    return (b < 16 ? '0' : '') + b.toString(16); }).join(''); }
  var open = indexedDB.open('/record');
  open.onerror = function () { fail(String(open.error)); };
  open.onsuccess = function () {
    var db = open.result, found = {}, hashes = [];
    if (!db.objectStoreNames.contains('FILE_DATA')) { db.close(); done(found); return; }
    var walk = db.transaction('FILE_DATA').objectStore('FILE_DATA').openCursor();
    walk.onsuccess = function () {
      var entry = walk.result;
      if (!entry) { Promise.all(hashes).then(function () { db.close(); done(found); }); return; }
      var key = entry.key, contents = entry.value.contents;
      if (contents) hashes.push(crypto.subtle.digest('SHA-256', contents).then(function (h) { found[key] = hex(h); }));
      else found[key] = 'folder';
      entry.continue();
    };
  };
})"""

# The same for the files under a folder of a running page's own file system.
PAGE_FILES = """(function (root) {
  function hex(buffer) { return Array.from(new Uint8Array(buffer)).map(function (b) {
    return (b < 16 ? '0' : '') + b.toString(16); }).join(''); }
  var found = {}, hashes = [];
  function walk(path) {
    if (!FS.analyzePath(path).exists) return;
    FS.readdir(path).forEach(function (name) {
      if (name === '.' || name === '..') return;
      var inner = path + '/' + name;
      if (FS.isDir(FS.stat(inner).mode)) { found[inner] = 'folder'; walk(inner); return; }
      hashes.push(crypto.subtle.digest('SHA-256', FS.readFile(inner)).then(function (h) { found[inner] = hex(h); }));
    });
  }
  walk(root);
  return Promise.all(hashes).then(function () { return found; });
})(%s)"""


def awaited(browser, expression):
    result = browser.call("Runtime.evaluate", expression=expression, awaitPromise=True, returnByValue=True)
    if "exceptionDetails" in result:
        raise RuntimeError("the page's script failed: %r" % result["exceptionDetails"])
    return result.get("result", {}).get("value")


def kept_files(browser, base, prefix):
    """The files of the page's IndexedDB under prefix, from a blank page of its origin."""
    browser.call("Page.navigate", url=base.split("/page/")[0] + "/blank")
    time.sleep(0.3)
    return {path: digest for path, digest in awaited(browser, KEPT_FILES).items() if path.startswith(prefix)}


def page_errors(browser):
    return browser.evaluate("(window.tavrelErrors || []).join('\\n')") or ""


def refused_run(browser, url, reason):
    """Loads a script run that must fail before it plays, with `reason` in its error lines;
    returns a complaint, or None."""
    browser.call("Page.navigate", url=url)
    title = browser.wait_for_title({"tavrel: done", "tavrel: failed"}, 60)
    errors = page_errors(browser)
    if title != "tavrel: failed" or reason not in errors:
        return "%s: title %r, errors %r (wanted %r)" % (url, title, errors, reason)
    return None


def write_script(args, name, text):
    path = os.path.join(args.made, name)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write(text)
    return "/made/" + name


def played_record(browser, base, name):
    """A short played visit that leaves the record `name` in IndexedDB, and its files there."""
    browser.call("Page.navigate", url=base + ("?until=2" if name == "default" else "?record=%s&until=2" % name))
    if browser.wait_for_title({"tavrel: done", "tavrel: failed"}, 60) != "tavrel: done":
        raise RuntimeError("the played visit failed")
    kept = kept_files(browser, base, "/record/%s/" % name)
    if not kept:
        raise RuntimeError("the played visit kept no record")
    return kept


def check_include_escape(args, browser, base, folder):
    """An include that climbs out of the script's folder (here onto the record's own file,
    which the server holds a stand-in for) is refused before anything is fetched or written:
    the record stays as it was, in the page and in IndexedDB. Encoded and absolute forms
    are refused the same way."""
    before = played_record(browser, base, "victim")
    stand_in = os.path.join(args.made, "record", "victim")
    os.makedirs(stand_in)
    with open(os.path.join(stand_in, "tavrel.sqlite"), "w") as f:
        f.write("not a record\n")
    args.server.asked.clear()
    names = ["../../record/victim/tavrel.sqlite", "pieces/../../../record/victim/tavrel.sqlite",
             "%2e%2e/%2e%2e/record/victim/tavrel.sqlite", "..%2f..%2frecord/victim/tavrel.sqlite",
             "..\\..\\record\\victim\\tavrel.sqlite", "/made/record/victim/tavrel.sqlite", "/dev/zero"]
    for index, name in enumerate(names):
        script = write_script(args, "escape/deep/%d.txt" % index, "@scene initScene\n@include %s\n+0.5 tap 10 10\n" % name)
        problem = refused_run(browser, base + "?script=%s&record=victim" % script, "the include")
        if problem:
            print(problem)
            return 1
        if awaited(browser, PAGE_FILES % "'/record/victim'") != before:
            print("the record in the page changed after %r" % name)
            return 1
        outside = [path for path in awaited(browser, PAGE_FILES % "'/tmp'") if not path.startswith("/tmp/scripts")]
        if outside:
            print("written outside the script's folder after %r: %r" % (name, outside))
            return 1
    fetched = [path for path in args.server.asked if "record" in path or path.startswith("/dev")]
    if fetched:
        print("refused names were fetched: %r" % fetched)
        return 1
    after = kept_files(browser, base, "/record/victim/")
    if after != before:
        print("the kept record changed:\n%r\n%r" % (before, after))
        return 1
    return 0


def check_other_origin(args, browser, base, folder):
    """A script, an include or a configuration host on another site is refused unless the
    page was served to allow it; nothing is asked of that site."""
    other = serve({"/scripts/": os.path.dirname(os.path.abspath(args.script))})
    try:
        elsewhere = "http://127.0.0.1:%d" % other.server_address[1]
        script = "/scripts/" + os.path.basename(args.script)
        cases = [
            ("?script=%s%s&record=origin" % (elsewhere, script), "is not on this page's site"),
            ("?script=%s&record=origin" % write_script(args, "o1.txt", "@include %s%s\n" % (elsewhere, script)),
             "is a URL"),
            ("?script=%s&record=origin" % write_script(args, "o2.txt", "@include //127.0.0.1:%d%s\n" % (
                other.server_address[1], script)), "is absolute"),
            ("?script=%s&record=origin&config=%s" % (script, elsewhere), "is not on this page's site"),
            ("?script=%s&record=default" % script, "the player's own record"),
        ]
        for url, reason in cases:
            problem = refused_run(browser, base + url, reason)
            if problem:
                print(problem)
                return 1
        if other.asked:
            print("the other site was asked for %r" % other.asked)
            return 1
        # Allowed by the page's server, the same script plays.
        args.server.allowed_origins.append(elsewhere)
        if page_run(browser, base + "?script=%s%s&record=origin" % (elsewhere, script)) is None:
            print("a script from an allowed site did not play: %s" % page_errors(browser))
            return 1
        return 0
    finally:
        other.shutdown()


def check_script_keeps_default(args, browser, base, folder):
    """A script run without &record= plays on a fresh record of its own: the player's
    `default` record stays byte for byte as the last played visit left it, and nothing of
    the run is kept."""
    before = played_record(browser, base, "default")
    dump = page_run(browser, base + "?script=/scripts/%s" % os.path.basename(args.script))
    if dump is None:
        print("the script run failed: %s" % page_errors(browser))
        return 1
    if dump["store"].get("PLAYCOUNT_NORMAL_MODE") is not None:
        print("the script's run found a played record: %r" % dump["store"])
        return 1
    after = kept_files(browser, base, "/record/")
    if {path: h for path, h in after.items() if path.startswith("/record/default/")} != before:
        print("the default record changed")
        return 1
    strays = [path for path in after if not path.startswith("/record/default")]
    if strays:
        print("the run kept files of its own: %r" % strays)
        return 1
    return 0


def check_huge_script(args, browser, base, folder):
    """A script far past the size cap is refused while it downloads, with or without a
    Content-Length, and the page's JavaScript heap stays small."""
    cap = 4 * 1024 * 1024
    for path in ("/huge/script.txt", "/huge/sized.txt"):
        browser.call("Page.navigate", url=base + "?script=%s&record=huge" % path)
        peak = 0
        deadline = time.time() + 60
        while time.time() < deadline:
            peak = max(peak, browser.call("Runtime.getHeapUsage")["usedSize"])
            if browser.evaluate("document.title") in ("tavrel: done", "tavrel: failed"):
                break
            time.sleep(0.05)
        title = browser.evaluate("document.title")
        errors = page_errors(browser)
        if title != "tavrel: failed" or "larger than %d bytes" % cap not in errors:
            print("%s: title %r, errors %r" % (path, title, errors))
            return 1
        if peak > cap + 64 * 1024 * 1024:
            print("%s: the heap reached %d MB" % (path, peak >> 20))
            return 1
    time.sleep(0.5)
    if any(sent >= HUGE_SCRIPT_BYTES for sent in args.server.huge_sent):
        print("a download was not cut short: %r bytes sent" % args.server.huge_sent)
        return 1
    return 0


def check_config_not_kept(args, browser, base, folder):
    """A configuration host named by the address is used for that visit only: its document
    is not the copy a later visit falls back to when its own download fails."""
    other = serve({"/tavrel/": os.path.join(os.path.abspath(args.page), "tavrel")})
    try:
        host = "http://127.0.0.1:%d" % other.server_address[1]
        refusing = "http://127.0.0.1:%d" % closed_port()
        args.server.allowed_origins.extend([host, refusing])
        for url, alert in (("&config=" + host, False), ("&config=" + refusing, True)):
            browser.call("Page.navigate", url=base + "?record=config&until=4" + url)
            title = browser.wait_for_title({"tavrel: done", "tavrel: failed"}, 60)
            dump = json.loads(browser.evaluate("JSON.stringify(window.tavrelDump || null)") or "null")
            if title != "tavrel: done" or not dump:
                print("the visit %s left no dump" % url)
                return 1
            if ((dump.get("modal") or {}).get("kind") == "alert") != alert:
                print("the visit %s: modal %r" % (url, dump.get("modal")))
                return 1
        return 0
    finally:
        other.shutdown()


def check_record_without_indexeddb(args, browser, base, folder):
    """Names of records never share a folder; a browser without IndexedDB still plays, and
    says once on the page that progress will not be kept."""
    browser.call("Page.navigate", url=base + "?record=names&until=1")
    wait_for_start(browser)
    names = ["a/b", "a.b", "a_b", "..", ".", "日本", "本日", "%2F", "default", "Stage-2"]
    folders = browser.evaluate("JSON.stringify(%s.map(tavrelPage.recordFolderName))" % json.dumps(names))
    folders = json.loads(folders)
    if len(set(folders)) != len(names) or folders[-2:] != names[-2:] or any(
            "/" in f or f in (".", "..") for f in folders):
        print("record folders %r for %r" % (folders, names))
        return 1
    browser.call("Page.enable")  # which new documents need for the script below
    browser.call("Page.addScriptToEvaluateOnNewDocument",
                 source="Object.defineProperty(window, 'indexedDB', {value: undefined, configurable: true});")
    browser.call("Page.navigate", url=base + "?record=nodb&until=3")
    title = browser.wait_for_title({"tavrel: done", "tavrel: failed"}, 60)
    shown = browser.evaluate("(function(){var n=document.getElementById('tavrel-not-kept');"
                             "return n && !n.hidden && n.getBoundingClientRect().height > 0 ? n.textContent : null;})()")
    if title != "tavrel: done" or not shown:
        print("without IndexedDB: title %r, note %r" % (title, shown))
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


AUDIO_STATE = "Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : 'none'"


def check_sound(args, browser, base, folder):
    """Where sound may start only after an activating gesture (a phone's rule: the browser
    runs with --autoplay-policy=document-user-activation-required), one tap starts it; it
    stops while the page is hidden and goes on when it shows again."""
    hold_upright(browser)
    browser.call("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=10)
    browser.call("Page.navigate", url=base + "?record=sound&until=30")
    wait_for_start(browser)
    time.sleep(2)
    states = [browser.evaluate(AUDIO_STATE)]
    tap(browser, 320, 300)
    time.sleep(0.5)
    states.append(browser.evaluate(AUDIO_STATE))
    set_hidden(browser, True)
    time.sleep(0.5)
    states.append(browser.evaluate(AUDIO_STATE))
    set_hidden(browser, False)
    time.sleep(0.5)
    states.append(browser.evaluate(AUDIO_STATE))
    if states != ["suspended", "running", "suspended", "running"]:
        print("the audio before a tap, after one, hidden, shown again: %r" % states)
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


def shown_text(browser, element):
    """The text of a page element that is on screen, else None."""
    return browser.evaluate("(function(){var e=document.getElementById('%s');"
                            "return e && !e.hidden && e.getBoundingClientRect().height > 0 ? e.textContent : null;})()"
                            % element)


def check_turn_card(args, browser, base, folder):
    """A phone held sideways shows the card asking to turn it, over the game, which waits
    beneath it (a touch starts nothing); held upright again, the card goes and the game
    answers the next touch."""
    browser.call("Emulation.setDeviceMetricsOverride", width=844, height=390, deviceScaleFactor=1, mobile=True,
                 screenOrientation={"type": "landscapePrimary", "angle": 90})
    browser.call("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=10)
    browser.call("Page.navigate", url=base + "?record=turn&until=12")
    wait_for_start(browser)
    time.sleep(3)  # the title waits for its configuration
    card = shown_text(browser, "tavrel-turn")
    if not card or "たてにして" not in card:
        print("no card held sideways: %r" % card)
        return 1
    tap(browser, 320, 568)
    time.sleep(1)
    hold_upright(browser)
    time.sleep(1)
    if shown_text(browser, "tavrel-turn"):
        print("the card stayed when the phone was held upright")
        return 1
    tap(browser, 320, 568)
    dump = played_dump(browser)
    if dump is None:
        return 1
    if dump["scenes"] != ["initScene", "StageSelectScene"]:
        print("scenes %r: the touch under the card or the one after it went wrong" % dump["scenes"])
        return 1
    return 0


def check_error_panel(args, browser, base, folder):
    """What cannot be loaded or run says why on the page: a missing content package, a
    missing file of the page, a missing script and a bad script line (the program's own)."""
    bad = write_script(args, "bad-line.txt", "@scene initScene\n+1 tapp 10 10\n")
    # Each visit asks the server again, whatever the one before it got.
    browser.call("Network.enable")
    browser.call("Network.setCacheDisabled", cacheDisabled=True)
    cases = [("?record=panel", "index.data", "/page/index.data"),
             ("?record=panel", "index.wasm", "/page/index.wasm"),
             ("?record=panel", "index.js", "/page/index.js"),
             ("?script=/scripts/missing.txt&record=panel", "HTTP 404", None),
             ("?script=%s&record=panel" % bad, "unknown command 'tapp'", None)]
    for query, reason, refused in cases:
        args.server.refused = {refused} if refused else set()
        browser.call("Page.navigate", url=base + query)
        deadline, shown = time.time() + 120, None
        while time.time() < deadline and not shown:
            time.sleep(0.3)
            shown = shown_text(browser, "tavrel-error")
        if not shown or reason not in shown or shown_text(browser, "loading"):
            print("%s: the panel shows %r (wanted %r), loading %r, errors %r" % (
                query, shown, reason, shown_text(browser, "loading"), page_errors(browser)))
            return 1
    return 0


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--page", required=True, help="the built page's folder (build/web)")
    parser.add_argument("--native", required=True, help="the native program")
    parser.add_argument("--script", required=True)
    parser.add_argument("--check", choices=["outcome", "phone", "drum", "share", "lifecycle", "alert", "include_escape",
                                                "other_origin", "script_keeps_default", "huge_script",
                                                "config_not_kept", "record_without_indexeddb", "sound", "turn_card",
                                                "error_panel", "install", "encodings", "installable", "offline",
                                                "update", "later-content"], default="outcome")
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

    # Chromium's helper processes can still be writing their profile as the browser ends:
    # a folder they leave behind is no failure of the check.
    with tempfile.TemporaryDirectory(ignore_cleanup_errors=True) as folder:
        scripts = os.path.dirname(os.path.abspath(args.script))
        # A check that installs a new version over the page does it in a copy of its own.
        args.served = args.installed
        if args.check == "update":
            args.served = os.path.join(folder, "page")
            shutil.copytree(args.installed, args.served)
        held = HeldFile("stage.data") if args.check == "later-content" else None
        made = os.path.join(folder, "made")
        os.mkdir(made)
        if args.check in installed_checks:
            server = page_server_module().serve({"/page/": args.served, "/scripts/": scripts})
            threading.Thread(target=server.serve_forever, daemon=True).start()
        else:
            server = serve({"/page/": os.path.abspath(args.page), "/scripts/": scripts, "/made/": made}, held)
        args.server, args.made = server, made
        base = "http://127.0.0.1:%d/page/index.html" % server.server_address[1]
        if args.check == "encodings":
            try:
                return check_encodings(args, None, base, folder)
            finally:
                server.shutdown()
        # A phone's rule for sound where the check is about it.
        flags = ["--autoplay-policy=document-user-activation-required"] if args.check == "sound" else []
        browser = Browser(chromium, os.path.join(folder, "profile"), flags)
        try:
            checks = {"outcome": check_outcome, "phone": check_phone, "drum": check_drum, "share": check_share,
                      "lifecycle": check_lifecycle, "alert": check_alert, "include_escape": check_include_escape,
                      "other_origin": check_other_origin, "script_keeps_default": check_script_keeps_default,
                      "huge_script": check_huge_script, "config_not_kept": check_config_not_kept,
                      "record_without_indexeddb": check_record_without_indexeddb, "sound": check_sound,
                      "turn_card": check_turn_card, "error_panel": check_error_panel, **installed_checks}
            if held:
                return check_later_content(args, browser, base, folder, held)
            return checks[args.check](args, browser, base, folder)
        finally:
            if held:
                held.released.set()
            browser.close()
            server.shutdown()


if __name__ == "__main__":
    sys.exit(main())
