// Put before the game's own JavaScript (--pre-js). The progress file lives in the browser's
// IndexedDB: the folder the store uses is an IndexedDB file system, read in before the game
// starts and written back whenever the store syncs a write to disk (see library.js). IndexedDB
// writes finish some time later, and a reload or a closed tab in between would abort them; so
// every sync also copies the folder's files into localStorage, which is written before the call
// returns, and a start finds there anything IndexedDB had not kept yet.
(function() {
  var folder = '/home/web_user/.local/share/skipper';
  var mirrorKey = 'skipper-progress-files';
  var syncing = false;
  var again = false;
  var queued = false;
  var mirrorFailed = false;

  function toBase64(bytes) {
    var s = '';
    for (var i = 0; i < bytes.length; i += 0x8000) s += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    return btoa(s);
  }
  function fromBase64(text) {
    var s = atob(text);
    var bytes = new Uint8Array(s.length);
    for (var i = 0; i < s.length; ++i) bytes[i] = s.charCodeAt(i);
    return bytes;
  }

  // The folder's files as they are now.
  function mirror() {
    try {
      var files = {};
      FS.readdir(folder).forEach(function(name) {
        var path = folder + '/' + name;
        if (FS.isFile(FS.stat(path).mode)) files[name] = toBase64(FS.readFile(path));
      });
      localStorage.setItem(mirrorKey, JSON.stringify(files));
    } catch (e) {
      if (!mirrorFailed) err('skipper: the progress could not be copied to localStorage (' + e + '); IndexedDB still keeps it');
      mirrorFailed = true;
    }
  }

  function writeBack() {
    queued = false;
    if (syncing) {
      again = true;
      return;
    }
    syncing = true;
    FS.syncfs(false, function(e) {
      syncing = false;
      if (e) err('skipper: the progress could not be kept in the browser\'s storage: ' + e);
      if (again) {
        again = false;
        writeBack();
      }
    });
  }

  // Called for every sync of a file in the folder. Once the game's call is done (the transaction
  // committed, its journal gone) and before anything else can happen on the page: the copy, and
  // one write-back.
  Module['skipperStorageSynced'] = function() {
    if (queued) return;
    queued = true;
    Promise.resolve().then(function() {
      mirror();
      writeBack();
    });
  };

  Module['preRun'] = [].concat(Module['preRun'] || [], function() {
    FS.mkdirTree(folder);
    FS.mount(IDBFS, {}, folder);
    addRunDependency('skipper-storage');
    FS.syncfs(true, function(e) {
      if (e) err('skipper: the saved progress could not be read from the browser\'s storage: ' + e);
      // The copy is never older than what IndexedDB has: it is written first, at every sync.
      var kept = null;
      try { kept = JSON.parse(localStorage.getItem(mirrorKey) || 'null'); } catch (x) { kept = null; }
      if (kept) {
        FS.readdir(folder).forEach(function(name) {
          var path = folder + '/' + name;
          if (!(name in kept) && FS.isFile(FS.stat(path).mode)) FS.unlink(path);
        });
        Object.keys(kept).forEach(function(name) {
          if (/^[\w.-]+$/.test(name)) FS.writeFile(folder + '/' + name, fromBase64(kept[name]));
        });
        writeBack();
      }
      removeRunDependency('skipper-storage');
    });
  });
})();
