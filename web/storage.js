// Put before the game's own JavaScript (--pre-js). The progress file lives in the browser's
// IndexedDB: the folder the store uses is an IndexedDB file system, read in before the game
// starts and written back whenever the store syncs a write to disk (see library.js), so a reload
// or a closed tab loses nothing that was written.
(function() {
  var folder = '/home/web_user/.local/share/skipper';
  var syncing = false;
  var again = false;
  var queued = false;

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

  // Called for every sync of a file in the folder; one write-back once the game's frame is done.
  Module['skipperStorageSynced'] = function() {
    if (queued) return;
    queued = true;
    Promise.resolve().then(writeBack);
  };

  Module['preRun'] = [].concat(Module['preRun'] || [], function() {
    FS.mkdirTree(folder);
    FS.mount(IDBFS, {}, folder);
    addRunDependency('skipper-storage');
    FS.syncfs(true, function(e) {
      if (e) err('skipper: the saved progress could not be read from the browser\'s storage: ' + e);
      removeRunDependency('skipper-storage');
    });
  });
})();
