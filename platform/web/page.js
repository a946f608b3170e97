// The page's side of the game: reads the address (?script=, &speed=real, &record=NAME,
// ?config=URL, &until=SECONDS), keeps the record's folder in IndexedDB, forwards device motion, the
// page's visibility and the back button, starts sound on the first touch, and publishes
// the dump of a script run as window.tavrelDump with the title "tavrel: done".
var tavrelPage = (function () {
  var params = new URLSearchParams(location.search);
  var folder = location.href.replace(/[?#].*$/, '').replace(/[^/]*$/, '');
  var scriptUrl = params.get('script');
  var realSpeed = params.get('speed') === 'real';
  // A name is a folder: nothing in it may climb out of the record's root.
  var recordName = (params.get('record') || 'default').replace(/[^A-Za-z0-9_-]/g, '_');
  var recordDir = '/record/' + recordName;
  var configHost = (params.get('config') || folder).replace(/\/+$/, '');
  var scriptFile = '/tmp/scripts/' + (scriptUrl ? new URL(scriptUrl, location.href).pathname.replace(/.*\//, '') || 'script.txt' : '');
  var syncing = false, syncAgain = false, afterSync = [];

  function arguments_() {
    var list = ['--resources', '/Resources', '--data-dir', recordDir, '--config-host', configHost];
    if (scriptUrl) {
      list.unshift('--headless');
      list.push('--script', scriptFile, '--dump', '/tmp/dump.json');
      if (params.get('seed')) list.push('--seed', params.get('seed'));
    } else if (params.get('until')) {
      // A played game that ends at a time since launch and leaves its dump, as --until does.
      list.push('--until', params.get('until'), '--dump', '/tmp/dump.json');
    }
    return list;
  }

  // One copy into IndexedDB at a time; writes made meanwhile are copied by the next one.
  function persistRecord() {
    if (syncing) { syncAgain = true; return; }
    syncing = true;
    FS.syncfs(false, function (error) {
      syncing = false;
      if (error) console.error('tavrel: the record could not be kept', error);
      if (syncAgain) { syncAgain = false; persistRecord(); return; }
      var waiting = afterSync; afterSync = [];
      waiting.forEach(function (done) { done(); });
    });
  }

  function whenPersisted(done) {
    if (!syncing) { done(); return; }
    afterSync.push(done);
  }

  function finished(dumpFile, exitCode) {
    window.tavrelExitCode = exitCode;
    if (dumpFile) {
      try {
        window.tavrelDump = JSON.parse(FS.readFile(dumpFile, { encoding: 'utf8' }));
      } catch (error) {
        console.error('tavrel: no dump', error);
      }
    }
    whenPersisted(function () { document.title = exitCode === 0 ? 'tavrel: done' : 'tavrel: failed'; });
  }

  // When each played frame ended (the last ten thousand), and when the first did: what the
  // page's performance is measured by.
  var frames = { first: null, times: [] };
  function frameDrawn() {
    var now = performance.now();
    if (frames.first === null) frames.first = now;
    frames.times.push(now);
    if (frames.times.length > 10000) frames.times.shift();
  }

  // The share sheet where the browser has one (with the picture when it takes files), else
  // the text and the link copied to the clipboard. window.tavrelLastShare says which.
  function share(text, url, imagePath) {
    var data = { text: text };
    if (url) data.url = url;
    try {
      if (imagePath && typeof File !== 'undefined') {
        var file = new File([FS.readFile(imagePath)], imagePath.replace(/.*\//, ''), { type: 'image/png' });
        if (navigator.canShare && navigator.canShare({ files: [file] })) data.files = [file];
      }
    } catch (unreadable) {}
    var shown = { text: text, url: url, picture: !!data.files };
    window.tavrelLastShare = shown;
    if (navigator.share) {
      shown.via = 'share';
      navigator.share(data).catch(function () {});
    } else if (navigator.clipboard && navigator.clipboard.writeText) {
      shown.via = 'clipboard';
      navigator.clipboard.writeText(url ? text + ' ' + url : text).catch(function () {});
    }
  }

  // The browser's last animation frame: it runs only while the game is paused, so the game
  // knows whether the browser had its turn lately without pausing again for nothing.
  var lastTurn = 0;
  function noteTurn() {
    lastTurn = performance.now();
    requestAnimationFrame(noteTurn);
  }
  requestAnimationFrame(noteTurn);

  function startSoundOnFirstTouch() {
    var start = function () {
      var audio = Module.SDL2 && Module.SDL2.audioContext;
      if (audio && audio.state === 'suspended') audio.resume();
      if (typeof DeviceMotionEvent !== 'undefined' && DeviceMotionEvent.requestPermission) {
        DeviceMotionEvent.requestPermission().catch(function () {});
      }
    };
    ['touchstart', 'mousedown', 'keydown'].forEach(function (name) {
      window.addEventListener(name, start, { capture: true, passive: true });
    });
  }

  function forwardPageEvents() {
    // A phone reports the reaction to gravity in m/s2; the game's accelerometer reads in g,
    // lying face up as z = -1.
    window.addEventListener('devicemotion', function (event) {
      var a = event.accelerationIncludingGravity;
      if (!a || a.x === null) return;
      Module._tavrel_page_motion(-a.x / 9.81, -a.y / 9.81, -a.z / 9.81);
    });
    document.addEventListener('visibilitychange', function () {
      Module._tavrel_page_visibility(document.hidden ? 1 : 0);
    });
    history.pushState({ tavrel: true }, '');
    window.addEventListener('popstate', function () {
      Module._tavrel_page_back();
      history.pushState({ tavrel: true }, '');
    });
  }

  function makeFolders(path) {
    var sofar = '';
    path.split('/').slice(1, -1).forEach(function (part) {
      sofar += '/' + part;
      try { FS.mkdir(sofar); } catch (exists) {}
    });
  }

  // The script and every file it includes, at the same places relative to each other, so
  // that the program reads them as it reads a script on disk (up to the same depth).
  function mirrorScript(url, path, depth) {
    return fetch(url).then(function (response) {
      if (!response.ok) throw new Error(url + ': HTTP ' + response.status);
      return response.text();
    }).then(function (text) {
      makeFolders(path);
      FS.writeFile(path, text);
      if (depth >= 8) return null;
      var folder = path.replace(/[^/]*$/, '');
      var includes = text.split('\n').map(function (line) { return line.replace(/#.*$/, '').trim(); })
        .filter(function (line) { return /^@include\s+\S/.test(line); })
        .map(function (line) { return line.replace(/^@include\s+/, ''); })
        .filter(function (name) { return name.charAt(0) !== '/'; });
      return Promise.all(includes.map(function (name) {
        return mirrorScript(new URL(name, url).href, folder + name, depth + 1);
      }));
    });
  }

  // The content the title does not need comes as a package of its own, later.data; where each
  // of its files lies in it is in the first part (/Resources/later-package.json). Until the
  // files are in place the game's door keeps the rescue waiting under its loading word.
  // tavrelPage.later says how far it is: waiting, fetching, retrying, arrived (or, for a script
  // run, failed).
  var later = { state: 'waiting', bytes: 0 };
  function assetName(name) { return (window.tavrelAsset || function (n) { return n; })(name); }

  function placeLaterContent(buffer) {
    var index = JSON.parse(FS.readFile('/Resources/later-package.json', { encoding: 'utf8' }));
    var bytes = new Uint8Array(buffer);
    index.files.forEach(function (file) {
      makeFolders(file.filename);
      FS.writeFile(file.filename, bytes.subarray(file.start, file.end));
    });
  }

  // A phone's link may drop: the package is asked for again, less often each time.
  function fetchLaterContent(attempt, done) {
    later.state = attempt ? 'retrying' : 'fetching';
    fetch(assetName('later.data')).then(function (response) {
      if (!response.ok) throw new Error('later.data: HTTP ' + response.status);
      return response.arrayBuffer();
    }).then(function (buffer) {
      placeLaterContent(buffer);
      later.bytes = buffer.byteLength;
      later.state = 'arrived';
      // Outside this chain: whatever the game throws is not a failed download.
      if (done) setTimeout(done, 0);
    }).catch(function (error) {
      console.error('tavrel: the rest of the content could not be loaded', error);
      // A script run that cannot have its whole content ends failed rather than never starting.
      if (scriptUrl && attempt >= 2) {
        later.state = 'failed';
        document.title = 'tavrel: failed';
        return;
      }
      setTimeout(function () { fetchLaterContent(attempt + 1, done); }, Math.min(30000, 1000 * Math.pow(2, attempt)));
    });
  }

  // A played page starts at once and fetches the rest meanwhile, so it never slows what the
  // title needs; a script run starts once the whole content is there, so it plays as on a
  // machine that has all of it.
  function startWithLaterContent(start) {
    if (scriptUrl) {
      fetchLaterContent(0, start);
      return;
    }
    start();
    fetchLaterContent(0, null);
  }

  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    FS.mkdir('/record');
    FS.mount(IDBFS, {}, '/record');
    addRunDependency('tavrel-record');
    FS.syncfs(true, function (error) {
      if (error) console.error('tavrel: the kept record could not be read', error);
      removeRunDependency('tavrel-record');
    });
    if (scriptUrl) {
      addRunDependency('tavrel-script');
      mirrorScript(new URL(scriptUrl, location.href).href, scriptFile, 0).then(function () {
        removeRunDependency('tavrel-script');
      }).catch(function (error) {
        console.error('tavrel: the script could not be loaded', error);
        document.title = 'tavrel: failed';
      });
    }
  });
  Module.onRuntimeInitialized = function () {
    if (!scriptUrl) { startSoundOnFirstTouch(); forwardPageEvents(); }
    startWithLaterContent(function () { Module.callMain(arguments_()); });
  };

  return { persistRecord: persistRecord, finished: finished, realSpeed: realSpeed, frameDrawn: frameDrawn, share: share,
           lastTurn: function () { return lastTurn; },
           frames: frames, later: later };
})();
