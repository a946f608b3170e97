// The page's side of the game: reads the address (?script=, &speed=real, &record=NAME,
// ?config=URL, &until=SECONDS) and refuses what would reach past the page's own site or the
// script's folder, keeps the record's folder in IndexedDB, forwards device motion, the
// page's visibility and the back button, starts sound on the first touch and stops it in
// the background, asks to turn a phone held sideways, says why a run failed, and publishes
// the dump of a script run as window.tavrelDump with the title "tavrel: done".
var tavrelPage = (function () {
  var params = new URLSearchParams(location.search);
  var folder = location.href.replace(/[?#].*$/, '').replace(/[^/]*$/, '');
  var scriptUrl = params.get('script');
  var realSpeed = params.get('speed') === 'real';
  var configAsked = params.get('config');
  // A script plays on a record of its own: the one it names, or a fresh one thrown away at
  // the end, never the player's.
  var throwAwayRecord = !!scriptUrl && !params.get('record');
  var recordName = params.get('record') || 'default';
  var recordDir = throwAwayRecord ? '/tmp/record' : '/record/' + recordFolderName(recordName);
  var configHost = configAsked ? configHostUrl(configAsked) : folder.replace(/\/+$/, '');
  var scriptRoot = '/tmp/scripts';
  var scriptFile = scriptRoot + '/' + (scriptUrl ? scriptFileName(scriptUrl) : '');
  var syncing = false, syncAgain = false, afterSync = [];

  function arguments_() {
    var list = ['--resources', '/Resources', '--data-dir', recordDir, '--config-host', configHost];
    // A host the address named is trusted for this visit only.
    if (configAsked) list.push('--no-config-fallback-write');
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
    if (throwAwayRecord) return;
    if (syncing) { syncAgain = true; return; }
    syncing = true;
    FS.syncfs(false, function (error) {
      syncing = false;
      if (error) { console.error('tavrel: the record could not be kept', error); recordNotKept(); }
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
    if (exitCode !== 0) showFailure();
    whenPersisted(function () { document.title = exitCode === 0 ? 'tavrel: done' : 'tavrel: failed'; });
  }

  // When each played frame ended (the last ten thousand), and when the first did: what the
  // page's performance is measured by.
  var frames = { first: null, times: [] };
  // The screen running in a played page, as the dump and the scripts' @scene name it.
  var scene = '';
  function sceneShown(name) { scene = name; }
  var afterFirstFrame = null;
  function frameDrawn() {
    var now = performance.now();
    if (frames.first === null) {
      frames.first = now;
      if (afterFirstFrame) setTimeout(afterFirstFrame, 0);
      afterFirstFrame = null;
    }
    if (background.wanted !== background.told) tellBackground();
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
      navigator.clipboard.writeText(url ? text + ' ' + url : text).then(showCopiedNote, function () {});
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
      var audio = audioContext();
      if (audio && audio.state === 'suspended' && !background.wanted) audio.resume();
      if (typeof DeviceMotionEvent !== 'undefined' && DeviceMotionEvent.requestPermission) {
        DeviceMotionEvent.requestPermission().catch(function () {});
      }
    };
    // Only these count as the gesture that lets a page start sound (a phone's browser
    // does not count touchstart); touchstart stays for browsers that do.
    ['touchstart', 'touchend', 'pointerup', 'mousedown', 'click', 'keydown'].forEach(function (name) {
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
    document.addEventListener('visibilitychange', updateBackground);
    // The page keeps one history entry of its own above the one it was opened with, so the
    // back button reaches the game, which answers it as its screen's way back. On the title
    // the game leaves instead: the page's entry is gone already, so one more step back
    // leaves the page. The entry goes in with the player's first gesture (browsers pass
    // over entries a page adds before any), and until then the game is on its title anyway.
    ['keydown', 'mousedown', 'pointerup', 'touchend'].forEach(function (name) {
      window.addEventListener(name, addOwnEntry, { capture: true, passive: true });
    });
    window.addEventListener('popstate', function () {
      ownEntry = false;
      if (Module._tavrel_page_back()) addOwnEntry();
      else history.back();
    });
  }

  var ownEntry = false;
  function addOwnEntry() {
    if (ownEntry) return;
    ownEntry = true;
    history.pushState({ tavrel: true }, '');
  }

  // The game leaves from the title (its back key there): past the page's own entry too.
  function leave() {
    history.go(ownEntry ? -2 : -1);
  }

  // A record's name as the name of its folder: letters, digits, "-" and "_" stand for
  // themselves (so records kept under such names stay where they are) and every other byte
  // of the name's UTF-8 is written %XX, so that no two names share a folder and no name
  // is a path.
  function recordFolderName(name) {
    var out = '';
    new TextEncoder().encode(name).forEach(function (byte) {
      var plain = /[A-Za-z0-9_-]/.test(String.fromCharCode(byte)) && byte < 128;
      out += plain ? String.fromCharCode(byte) : '%' + (byte < 16 ? '0' : '') + byte.toString(16).toUpperCase();
    });
    return out;
  }

  // ?config= in the form --config-host takes it: a URL, or a bare host for https.
  function configHostUrl(value) {
    var url = /^[A-Za-z][A-Za-z0-9+.-]*:/.test(value) ? value : 'https://' + value;
    return url.replace(/\/+$/, '');
  }

  // The script's own file keeps its name where that is a plain one.
  function scriptFileName(url) {
    var name = '';
    try { name = new URL(url, location.href).pathname.replace(/.*\//, ''); } catch (notAUrl) {}
    return /^[A-Za-z0-9_][A-Za-z0-9._-]*$/.test(name) ? name : 'script.txt';
  }

  // The origins a script or a configuration may come from: the page's own, and those the
  // page was built or served to allow (<meta name="tavrel-allowed-origins">, separated by
  // spaces or commas).
  function allowedOrigins() {
    var origins = [location.origin];
    var meta = document.querySelector('meta[name="tavrel-allowed-origins"]');
    (meta ? meta.content : '').split(/[\s,]+/).forEach(function (origin) {
      try { if (origin) origins.push(new URL(origin).origin); } catch (notAUrl) {}
    });
    return origins;
  }

  function originAllowed(url) {
    var origin;
    try { origin = new URL(url, location.href).origin; } catch (notAUrl) { return false; }
    return origin !== 'null' && allowedOrigins().indexOf(origin) >= 0;
  }

  // Why the address cannot be played as it is, or null.
  function addressProblem() {
    if (scriptUrl && !originAllowed(scriptUrl)) return 'the script ' + scriptUrl + ' is not on this page\'s site';
    if (configAsked && !originAllowed(configHost)) {
      return 'the configuration host ' + configHost + ' is not on this page\'s site';
    }
    if (scriptUrl && params.get('record') === 'default') return 'a script never plays on the player\'s own record (default)';
    return null;
  }

  // A run that cannot start: the reason where the program's own reasons go.
  function refuse(reason) {
    Module.printErr('tavrel: ' + reason);
    window.tavrelExitCode = 2;
    showFailure();
    document.title = 'tavrel: failed';
  }

  // Said once, on the page, when the record cannot be kept: the game still plays.
  var notKeptShown = false;
  function recordNotKept() {
    if (notKeptShown || throwAwayRecord) return;
    notKeptShown = true;
    var note = document.getElementById('tavrel-not-kept');
    if (note) note.hidden = false;
  }

  // Why an @include name is refused, or null. A script's includes are files beside it or
  // below it, named plainly: a name that climbs out (".."), is absolute, carries a scheme,
  // a backslash, a percent escape or a control character would mean one file to the server
  // and another to the file system, so none is fetched or written.
  function includeNameProblem(name) {
    if (name.length > 1024) return 'is longer than 1024 characters';
    if (/[\u0000-\u001f\u007f]/.test(name)) return 'holds a control character';
    if (/[\\%]/.test(name)) return 'holds a backslash or a percent sign';
    if (/^[A-Za-z][A-Za-z0-9+.-]*:/.test(name)) return 'is a URL';
    if (name.charAt(0) === '/') return 'is absolute';
    if (name.split('/').indexOf('..') >= 0) return 'climbs out of the script\'s folder';
    if (name.split('/').some(function (part) { return part.length > 255; })) return 'has a part longer than 255 characters';
    return null;
  }

  // The script's lines as the program reads them: split at line feeds, a byte order mark
  // dropped, "#" starting a comment where it starts a word, blanks around trimmed.
  function scriptLines(text) {
    return text.split('\n').map(function (raw, index) {
      if (index === 0) raw = raw.replace(/^\ufeff/, '');
      var comment = raw.search(/(^|[ \t])#/);
      if (comment >= 0) raw = raw.slice(0, comment);
      return { number: index + 1, content: raw.replace(/^[ \t\r]+|[ \t\r]+$/g, '') };
    }).filter(function (line) { return line.content !== ''; });
  }

  // The body of a download, refused as soon as it is known to pass `cap` bytes: by its
  // Content-Length before anything is read, else while it arrives, the rest cancelled.
  function downloadCapped(url, cap, tooLarge) {
    return fetch(url, { credentials: 'same-origin' }).then(function (response) {
      if (!originAllowed(response.url || url)) throw new Error(url + ' was redirected off this page\'s site');
      if (!response.ok) throw new Error(url + ': HTTP ' + response.status);
      var declared = Number(response.headers.get('Content-Length'));
      if (declared > cap) {
        if (response.body) response.body.cancel().catch(function () {});
        throw new Error(tooLarge);
      }
      if (!response.body) return new Uint8Array(0);
      var reader = response.body.getReader(), chunks = [], count = 0;
      function next() {
        return reader.read().then(function (part) {
          if (part.done) return chunks;
          count += part.value.length;
          if (count > cap) {
            reader.cancel().catch(function () {});
            throw new Error(tooLarge);
          }
          chunks.push(part.value);
          return next();
        });
      }
      return next().then(function () {
        var bytes = new Uint8Array(count), at = 0;
        chunks.forEach(function (chunk) { bytes.set(chunk, at); at += chunk.length; });
        return bytes;
      });
    });
  }

  // The script and every file it includes, at the same places relative to each other
  // inside the script's folder, so that the program reads them as it reads a script on
  // disk. The walk counts what the program will count (each file's size and lines every
  // time it is included, up to the same depth) and stops where it would; each file is
  // downloaded once, one at a time. Resolves to false, the reason on stderr, on a refusal.
  function downloadScript(limits) {
    var files = {}, total = 0, lines = 0;
    function where(line, label) { return 'line ' + line + (label ? ' of ' + label : ''); }
    function fileOf(url, path, label) {
      if (files[path]) return Promise.resolve(files[path]);
      var name = label ? 'the include ' + label : 'the script';
      var tooLarge = name + ' is larger than ' + limits.fileBytes + ' bytes';
      return downloadCapped(url, limits.fileBytes, tooLarge).then(function (bytes) {
        makeFolders(path);
        FS.writeFile(path, bytes);
        files[path] = { bytes: bytes.length, lines: scriptLines(new TextDecoder().decode(bytes)) };
        return files[path];
      });
    }
    function walk(url, path, label, depth) {
      return fileOf(url, path, label).then(function (file) {
        total += file.bytes;
        if (total > limits.totalBytes) {
          throw new Error('the script and its includes are larger than ' + limits.totalBytes + ' bytes in all');
        }
        var folderPath = path.replace(/[^/]*$/, ''), labelFolder = label.replace(/[^/]*$/, '');
        return file.lines.reduce(function (done, line) {
          return done.then(function () {
            if (++lines > limits.lines) {
              throw new Error('the script and its includes hold more than ' + limits.lines + ' lines in all');
            }
            var words = line.content.match(/^([^ \t]+)[ \t]*(.*)$/);
            if (words[1] !== '@include' || !words[2] || depth >= limits.includeDepth) return null;
            var name = words[2], problem = includeNameProblem(name);
            if (problem) throw new Error(where(line.number, label) + ': the include ' + JSON.stringify(name) + ' ' + problem);
            var parts = name.split('/').filter(function (part) { return part !== '' && part !== '.'; });
            var childUrl = new URL(parts.map(encodeURIComponent).join('/'), url).href;
            var childPath = folderPath + parts.join('/');
            if (childPath.indexOf(scriptRoot + '/') !== 0 || new URL(childUrl).origin !== new URL(url).origin) {
              throw new Error(where(line.number, label) + ': the include ' + JSON.stringify(name) + ' leaves the script\'s folder');
            }
            return walk(childUrl, childPath, labelFolder + parts.join('/'), depth + 1);
          });
        }, Promise.resolve());
      });
    }
    return walk(new URL(scriptUrl, location.href).href, scriptFile, '', 0).then(function () {
      return true;
    }, function (error) {
      Module.printErr('tavrel: the script could not be loaded: ' + (error && error.message ? error.message : error));
      return false;
    });
  }

  function makeFolders(path) {
    var sofar = '';
    path.split('/').slice(1, -1).forEach(function (part) {
      sofar += '/' + part;
      try { FS.mkdir(sofar); } catch (exists) {}
    });
  }

  function audioContext() { return Module.SDL2 && Module.SDL2.audioContext; }

  // The game is in the background (paused, silent) while the page is hidden or the turn
  // card covers it. The game hears of it once it draws; the sound stops at once.
  var background = { wanted: false, told: false };
  function updateBackground() {
    background.wanted = document.hidden || turnCardShown();
    var audio = audioContext();
    if (audio && background.wanted && audio.state === 'running') audio.suspend();
    // Back in front, sound goes on where the player had already let it start.
    var allowed = !navigator.userActivation || navigator.userActivation.hasBeenActive;
    if (audio && !background.wanted && audio.state === 'suspended' && allowed) audio.resume();
    if (frames.first !== null) tellBackground();
  }

  function tellBackground() {
    background.told = background.wanted;
    Module._tavrel_page_visibility(background.wanted ? 1 : 0);
  }

  // A phone held sideways: the game's portrait screen would be a strip, so a card asks to
  // turn the phone and the game waits beneath it. Only where the main pointer is a finger
  // and the screen is a phone's (at most 500 CSS pixels tall): a tablet or a desktop window
  // wider than tall has room for the letterboxed game and plays on.
  var sideways = window.matchMedia ?
    window.matchMedia('(orientation: landscape) and (pointer: coarse) and (max-height: 500px)') : null;
  function turnCardShown() { return !!sideways && sideways.matches && !scriptUrl; }
  function askToTurnInLandscape() {
    if (!sideways) return;
    var card = document.getElementById('tavrel-turn');
    var show = function () {
      if (card) card.hidden = !turnCardShown();
      updateBackground();
    };
    if (sideways.addEventListener) sideways.addEventListener('change', show);
    else sideways.addListener(show);
    show();
  }

  // A run that failed, in words on the page: the last reason the program or the page gave.
  function showFailure() {
    var reason = errorLines.filter(function (line) { return /^tavrel: /.test(line); }).pop() ||
      'the game stopped (exit code ' + window.tavrelExitCode + ')';
    if (window.tavrelShowError) window.tavrelShowError(reason);
  }

  // The page's files and the content: a download that fails leaves emscripten waiting for
  // ever, so what it throws, and an abort, end the loading with the reason.
  function reportLoadFailures() {
    window.addEventListener('error', function (event) {
      if (Module.calledRun || !event.message) return;
      if (window.tavrelShowError) window.tavrelShowError(event.message.replace(/^Uncaught (Error: )?/, ''));
    });
    Module.onAbort = function (what) {
      var reason = String(what);
      // The one file emscripten fetches itself, by the name it fetched.
      if (/fetching of the wasm/.test(reason) && typeof wasmBinaryFile === 'string') {
        reason = 'the page\'s file ' + wasmBinaryFile + ' could not be loaded';
      }
      if (window.tavrelShowError) window.tavrelShowError(reason);
    };
  }
  reportLoadFailures();

  // Said on the page when a share went to the clipboard, where nothing else shows it.
  var copiedTimer = null;
  function showCopiedNote() {
    var note = document.getElementById('tavrel-copied');
    if (!note) return;
    note.hidden = false;
    clearTimeout(copiedTimer);
    copiedTimer = setTimeout(function () { note.hidden = true; }, 2500);
  }

  // The program's and the page's error lines (window.tavrelErrors), the last one being the
  // reason a run failed.
  var errorLines = window.tavrelErrors = [];
  var printErr = Module.printErr || function (text) { console.error(text); };
  Module.printErr = function (text) {
    errorLines.push(text);
    if (errorLines.length > 100) errorLines.shift();
    printErr(text);
  };

  // The content the title does not need comes as two packages of their own: stage.data (what
  // the stage and the failure log show), then later.data (the rest); where each of their files
  // lies in them is in the first part (/Resources/NAME-package.json). Until a package's files
  // are in place the game's door keeps the screens that show them waiting under its loading
  // word. tavrelPage.later says how far the whole is: waiting, fetching, retrying, arrived (or,
  // for a script run, failed); tavrelPage.later.stage whether the stage's package has arrived.
  var later = { state: 'waiting', bytes: 0, stage: false };
  var laterPackages = ['stage', 'later'];
  function assetName(name) { return (window.tavrelAsset || function (n) { return n; })(name); }

  function placeLaterContent(name, buffer) {
    var index = JSON.parse(FS.readFile('/Resources/' + name + '-package.json', { encoding: 'utf8' }));
    var bytes = new Uint8Array(buffer);
    index.files.forEach(function (file) {
      makeFolders(file.filename);
      FS.writeFile(file.filename, bytes.subarray(file.start, file.end));
    });
  }

  // The packages one after the other, the stage's first, so the one the first touch leads to
  // has the whole link. A phone's link may drop: a package is asked for again, less often each
  // time.
  function fetchLaterContent(attempt, done, next) {
    next = next || 0;
    var name = laterPackages[next];
    later.state = attempt ? 'retrying' : 'fetching';
    fetch(assetName(name + '.data')).then(function (response) {
      if (!response.ok) throw new Error(name + '.data: HTTP ' + response.status);
      return response.arrayBuffer();
    }).then(function (buffer) {
      placeLaterContent(name, buffer);
      later.bytes += buffer.byteLength;
      if (name === 'stage') later.stage = true;
      if (next + 1 < laterPackages.length) {
        setTimeout(function () { fetchLaterContent(0, done, next + 1); }, 0);
        return;
      }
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
      setTimeout(function () { fetchLaterContent(attempt + 1, done, next); }, Math.min(30000, 1000 * Math.pow(2, attempt)));
    });
  }

  // A played page starts at once and fetches the rest once its first frame is drawn, so it
  // never slows what the title needs (nor placing the packages' files the title's first
  // frame); a script run starts once the whole content is there, so it plays as on a machine
  // that has all of it.
  function startWithLaterContent(start) {
    if (scriptUrl) {
      fetchLaterContent(0, start);
      return;
    }
    afterFirstFrame = function () { fetchLaterContent(0, null); };
    start();
  }

  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    if (throwAwayRecord) return;
    try {
      if (typeof indexedDB === 'undefined') throw new Error('this browser has no IndexedDB');
      FS.mkdir('/record');
      FS.mount(IDBFS, {}, '/record');
    } catch (error) {
      console.error('tavrel: the record cannot be kept', error);
      recordNotKept();
      return;
    }
    addRunDependency('tavrel-record');
    FS.syncfs(true, function (error) {
      if (error) { console.error('tavrel: the kept record could not be read', error); recordNotKept(); }
      removeRunDependency('tavrel-record');
    });
  });
  Module.onRuntimeInitialized = function () {
    var refused = addressProblem();
    if (refused) { refuse(refused); return; }
    if (!scriptUrl) { startSoundOnFirstTouch(); forwardPageEvents(); askToTurnInLandscape(); }
    startWithLaterContent(function () { Module.callMain(arguments_()); });
  };

  return { persistRecord: persistRecord, finished: finished, downloadScript: downloadScript,
           recordFolderName: recordFolderName, realSpeed: realSpeed, frameDrawn: frameDrawn, share: share,
           leave: leave, sceneShown: sceneShown, scene: function () { return scene; },
           lastTurn: function () { return lastTurn; },
           frames: frames, later: later };
})();
