"""Installs the built web page into a folder any static host can serve.

Only the page's own files are written: index.html; every script, WebAssembly module and
data package the page build wrote beside it, and the icons, under content-hashed names that
a browser may keep for ever; the manifest, the service worker and the plain folders (the
configuration document) under their own names. Beside each file that compresses, a .br and
a .gz copy for a server that can send them as they are. Files of an earlier version are left
where they are, so a page of that version still open finds its own.

    install-page.py --page BUILD_DIR --worker sw.js --out DIR [--plain FOLDER ...]
"""

import argparse
import concurrent.futures
import hashlib
import json
import os
import re
import shutil
import subprocess
import sys

# What the page build writes beside index.html that the page loads, whatever its name.
PAGE_FILE = re.compile(r"^[^.].*\.(js|wasm|data)$")
# Already compressed: a second compression gains nothing.
STORED = {".png", ".jpg", ".mp3", ".ogg", ".br", ".gz"}
HASH_LENGTH = 12


def hashed_name(name, content):
    digest = hashlib.sha256(content).hexdigest()[:HASH_LENGTH]
    stem, ext = os.path.splitext(name)
    return "%s.%s%s" % (stem, digest, ext)


PACKAGE_UUID = re.compile(rb'"package_uuid":"[0-9a-f-]{36}"')


def reproducible(name, content):
    """emscripten's loader of a data package carries a random id, new at every link (it names
    the package in a preload cache this page does not use): one made from the loader itself
    instead, so an unchanged page installs as the same version."""
    if not name.endswith(".js"):
        return content
    blank = PACKAGE_UUID.sub(b'"package_uuid":""', content)
    count = iter(range(1 << 30))

    def derived(match):
        digest = hashlib.sha256(blank + str(next(count)).encode()).hexdigest()
        return b'"package_uuid":"%s-%s-%s-%s-%s"' % tuple(
            digest[a:b].encode() for a, b in ((0, 8), (8, 12), (12, 16), (16, 20), (20, 32)))

    return PACKAGE_UUID.sub(derived, content)


def page_files(page):
    """The hashed files, by the name the page asks for."""
    names = sorted(n for n in os.listdir(page) if PAGE_FILE.match(n) and os.path.isfile(os.path.join(page, n)))
    icons = os.path.join(page, "icons")
    if os.path.isdir(icons):
        names += ["icons/" + n for n in sorted(os.listdir(icons)) if n.endswith(".png")]
    return names


def plain_files(page, folders):
    found = []
    for folder in folders:
        for root, _, files in os.walk(os.path.join(page, folder)):
            for n in sorted(files):
                found.append(os.path.relpath(os.path.join(root, n), page).replace(os.sep, "/"))
    return sorted(found)


def write(out, name, content):
    path = os.path.join(out, name)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path + ".part", "wb") as f:
        f.write(content)
    os.replace(path + ".part", path)
    return path


def compress(path, immutable):
    """The .br and .gz copies, kept only where smaller; an immutable file's are made once."""
    if os.path.splitext(path)[1] in STORED:
        return
    size = os.path.getsize(path)
    for ext, command in ((".br", ["brotli", "-q", "11", "-f", "-o"]), (".gz", None)):
        copy = path + ext
        if immutable and os.path.exists(copy):
            continue
        if command:
            subprocess.run(command + [copy + ".part", path], check=True)
        else:
            with open(copy + ".part", "wb") as f:
                subprocess.run(["gzip", "-9", "-n", "-c", path], check=True, stdout=f)
        if os.path.getsize(copy + ".part") < size:
            os.replace(copy + ".part", copy)
        else:
            os.remove(copy + ".part")
            if os.path.exists(copy):
                os.remove(copy)


def rewrite_references(html, names):
    """src= and href= attributes naming a page file name its hashed file instead."""
    return re.sub(r'(\s(?:src|href)=")([^"]+)(")',
                  lambda m: m.group(1) + names.get(m.group(2), m.group(2)) + m.group(3), html)


def fill_worker(worker, version, files, fresh):
    for variable, value in (("VERSION", version), ("FILES", files), ("FRESH_FIRST", fresh)):
        worker, count = re.subn(r"^var %s = .*;$" % variable, "var %s = %s;" % (variable, json.dumps(value)),
                                worker, count=1, flags=re.M)
        if count != 1:
            raise SystemExit("install-page: the worker has no line for %s" % variable)
    return worker


def unnamed(page, names):
    """Page files that neither index.html nor any script of the page names: likely left in
    the build folder by an earlier build, yet installed (and kept offline) all the same."""
    texts = []
    for name in ["index.html"] + [n for n in names if n.endswith(".js")]:
        with open(os.path.join(page, name), encoding="utf-8", errors="replace") as f:
            texts.append(f.read())
    return [n for n in names if not n.startswith("icons/") and not any(os.path.basename(n) in t for t in texts)]


def install(page, worker_template, out, plain, jobs):
    names, immutable = {}, []
    for name in page_files(page):
        with open(os.path.join(page, name), "rb") as f:
            content = reproducible(name, f.read())
        names[name] = hashed_name(name, content)
        target = os.path.join(out, names[name])
        if not os.path.exists(target):
            write(out, names[name], content)
        immutable.append(target)

    manifest = json.load(open(os.path.join(page, "manifest.webmanifest"), encoding="utf-8"))
    for icon in manifest.get("icons", []):
        icon["src"] = names.get(icon["src"], icon["src"])
    manifest_text = json.dumps(manifest, ensure_ascii=False, indent=1).encode("utf-8")

    plain_names = plain_files(page, plain)
    version = hashlib.sha256()
    for name in sorted(names.values()) + plain_names:
        version.update(name.encode("utf-8") + b"\0")
    version.update(manifest_text)
    html = open(os.path.join(page, "index.html"), encoding="utf-8").read()
    version.update(html.encode("utf-8"))
    worker = open(worker_template, encoding="utf-8").read()
    version.update(worker.encode("utf-8"))
    version = version.hexdigest()[:HASH_LENGTH]

    marker = "var tavrelAssetMap = {};"
    if marker not in html:
        raise SystemExit("install-page: index.html has no asset map to fill")
    # The version (of every file, the page and the worker) is also in the page, so the
    # worker can tell its own index.html.
    html = html.replace(marker, "var tavrelAssetMap = %s; var tavrelPageVersion = %s;" % (
        json.dumps(names, sort_keys=True), json.dumps(version)), 1)
    html = rewrite_references(html, names)

    files = ["index.html", "manifest.webmanifest"] + sorted(names.values()) + plain_names
    worker = fill_worker(worker, version, files, plain_names)

    changing = [write(out, "index.html", html.encode("utf-8")),
                write(out, "manifest.webmanifest", manifest_text),
                write(out, "sw.js", worker.encode("utf-8"))]
    for name in plain_names:
        changing.append(write(out, name, open(os.path.join(page, name), "rb").read()))
    with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
        work = [pool.submit(compress, path, True) for path in immutable]
        work += [pool.submit(compress, path, False) for path in changing]
        for done in work:
            done.result()
    for name in unnamed(page, names):
        print("install-page: %s is named by no file of the page (left by an earlier build?)" % name)
    print("install-page: version %s, %d files into %s" % (version, len(files) + 1, out))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--page", required=True, help="the page build's folder")
    parser.add_argument("--worker", required=True, help="the service worker to fill in")
    parser.add_argument("--out", required=True)
    parser.add_argument("--plain", action="append", default=[], help="a folder of the page copied as it is")
    parser.add_argument("--jobs", type=int, default=min(8, os.cpu_count() or 1))
    args = parser.parse_args()
    if not os.path.isfile(os.path.join(args.page, "index.html")):
        print("install-page: no page in %s (build it first: cmake --build --preset web)" % args.page,
              file=sys.stderr)
        return 1
    for tool in ("brotli", "gzip"):
        if not shutil.which(tool):
            print("install-page: %s is missing (scripts/setup --web installs it)" % tool, file=sys.stderr)
            return 1
    install(args.page, args.worker, args.out, args.plain, args.jobs)
    return 0


if __name__ == "__main__":
    sys.exit(main())
