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
import shutil
import socket
import subprocess
import sys
import tempfile
import threading
import time
import urllib.request

SKIPPED = 77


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
    """A loopback server on a free port: /page/ is the built page, /scripts/ the scripts."""

    class Handler(http.server.SimpleHTTPRequestHandler):
        def do_GET(self):
            if held:
                held.hold(self.path)
            super().do_GET()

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


def wait_for_start(browser):
    deadline = time.time() + 60
    while browser.evaluate("typeof Module !== 'undefined' && Module.calledRun === true") is not True:
        if time.time() > deadline:
            raise RuntimeError("the page did not start")
        time.sleep(0.2)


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


def wait_until(browser, expression, seconds, what):
    deadline = time.time() + seconds
    while browser.evaluate(expression) is not True:
        if time.time() > deadline:
            raise RuntimeError(what)
        time.sleep(0.2)


def check_later_content(args, browser, base, folder, held):
    """The title is drawn while the server still holds back the rest of the content; once it
    comes, its files are in place and the game goes on to the stage select."""
    browser.call("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=10)
    browser.call("Page.navigate", url=base + "?record=later&until=14")
    wait_for_start(browser)
    if not held.asked.wait(30):
        print("the page never asked for the rest of its content")
        return 1
    wait_until(browser, "tavrelPage.frames.times.length > 30", 30, "the title was not drawn")
    rescue_file = "FS.analyzePath('/Resources/ui_rescue/cut1/cut1.plist').exists"
    if browser.evaluate("tavrelPage.later.state") != "fetching" or browser.evaluate(rescue_file) is not False:
        print("the rest of the content was there before the server gave it")
        return 1
    held.released.set()
    wait_until(browser, "tavrelPage.later.state === 'arrived' && %s" % rescue_file, 60,
               "the rest of the content was not put in place")
    time.sleep(2)  # the title waits for its configuration
    tap(browser, 320, 568)
    title = browser.wait_for_title({"tavrel: done", "tavrel: failed"}, 60)
    dump = json.loads(browser.evaluate("JSON.stringify(window.tavrelDump || null)") or "null")
    if title != "tavrel: done" or not dump or dump["scenes"] != ["initScene", "StageSelectScene"]:
        print("the game did not go on to the stage select: %r" % (dump and dump["scenes"]))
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


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--page", required=True, help="the built page's folder (build/web)")
    parser.add_argument("--native", required=True, help="the native program")
    parser.add_argument("--script", required=True)
    parser.add_argument("--check", choices=["outcome", "phone", "drum", "share", "lifecycle", "alert", "later-content"],
                        default="outcome")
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

    with tempfile.TemporaryDirectory() as folder:
        scripts = os.path.dirname(os.path.abspath(args.script))
        held = HeldFile("later.data") if args.check == "later-content" else None
        server = serve({"/page/": os.path.abspath(args.page), "/scripts/": scripts}, held)
        base = "http://127.0.0.1:%d/page/index.html" % server.server_address[1]
        browser = Browser(chromium, os.path.join(folder, "profile"))
        try:
            checks = {"outcome": check_outcome, "phone": check_phone, "drum": check_drum, "share": check_share,
                      "lifecycle": check_lifecycle, "alert": check_alert}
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
