// The installed page's service worker: it keeps one version of the page's files, so that the
// next visit starts from them and the game plays with no network. Installing the page writes
// the version and its files below, so a new version of the page is a new worker.
//
// A page and its files always come from one version: this worker answers the page's address
// with its own index.html, whose hashed files are all in its cache. A newer worker waits
// until no page of this version is left; when the only page reloads, or the first one
// opens, it takes over first and that navigation starts over with it.
var VERSION = 'unversioned';
// Every file of this version, relative to the page's folder.
var FILES = [];
// Files that may change without a new version (the configuration document): from the
// network while it answers, else the copy kept here.
var FRESH_FIRST = [];

var CACHE = 'tavrel-' + VERSION;
// Anything else the page fetched from its own origin (a script, say), for the next time
// there is no network.
var FETCHED = 'tavrel-fetched';

self.addEventListener('install', function (event) {
  event.waitUntil(caches.open(CACHE).then(function (cache) {
    return cache.addAll(FILES).then(function () {
      return cache.match('index.html');
    }).then(function (page) {
      return page.text();
    }).then(function (text) {
      // A page installed over this one between two downloads would mix two versions.
      if (text.indexOf(VERSION) < 0) throw new Error('index.html is of another version');
    });
  }));
});

self.addEventListener('activate', function (event) {
  event.waitUntil(caches.keys().then(function (names) {
    return Promise.all(names.filter(function (name) {
      return name.indexOf('tavrel-') === 0 && name !== CACHE && name !== FETCHED;
    }).map(function (name) { return caches.delete(name); }));
  }).then(function () { return self.clients.claim(); }));
});

self.addEventListener('message', function (event) {
  if (event.data === 'take over') self.skipWaiting();
});

function pagePath(url) {
  var scope = new URL(self.registration.scope).pathname;
  return url.pathname.indexOf(scope) === 0 ? url.pathname.slice(scope.length) : null;
}

function fromCache(name, request) {
  return caches.open(CACHE).then(function (cache) {
    return cache.match(name).then(function (kept) { return kept || fetch(request); });
  });
}

function networkFirst(cacheName, key, request) {
  return fetch(request).then(function (response) {
    if (response.status === 200 && response.type === 'basic') {
      var copy = response.clone();
      caches.open(cacheName).then(function (cache) { return cache.put(key, copy); });
    }
    return response;
  }).catch(function (offline) {
    return caches.open(cacheName).then(function (cache) { return cache.match(key); }).then(function (kept) {
      if (kept) return kept;
      throw offline;
    });
  });
}

// The page itself: this version's, unless a newer worker is waiting and this navigation
// leaves no page of this version behind; then the newer one is told to take over and the
// navigation is made again, which reaches it once it is active (until then this worker
// answers it the same way). Waiting here for it to activate would never end: it activates
// only once this worker has answered.
function page(request) {
  var waiting = self.registration.waiting;
  if (!waiting) return fromCache('index.html', request);
  return self.clients.matchAll({ type: 'window' }).then(function (pages) {
    if (pages.length > 1) return fromCache('index.html', request);
    waiting.postMessage('take over');
    return new Response('<!doctype html><body style="background:#000"><meta http-equiv="refresh" content="0">',
                        { headers: { 'Content-Type': 'text/html', 'Cache-Control': 'no-store' } });
  });
}

self.addEventListener('fetch', function (event) {
  var request = event.request;
  var url = new URL(request.url);
  if (request.method !== 'GET' || url.origin !== self.location.origin) return;
  var name = pagePath(url);
  if (request.mode === 'navigate') {
    if (name === '' || name === 'index.html') event.respondWith(page(request));
    return;
  }
  if (name !== null && FRESH_FIRST.indexOf(name) >= 0)
    event.respondWith(networkFirst(CACHE, name, request));
  else if (name !== null && FILES.indexOf(name) >= 0)
    event.respondWith(fromCache(name, request));
  else
    event.respondWith(networkFirst(FETCHED, request.url, request));
});
