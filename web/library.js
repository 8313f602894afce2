// Linked into the game's JavaScript (--js-library). SQLite syncs the progress file (and its
// journal) after every write; in the browser a sync of a file in IndexedDB storage also writes the
// storage back (storage.js), so what the store calls durable is durable in the browser too.
// It also brings in what our own build of SDL2 calls from JavaScript (Emscripten's ports of SDL
// would add these themselves): resuming the audio context and calling back into the game.
mergeInto(LibraryManager.library, {
  fd_sync__deps: ['$FS', '$SYSCALLS', '$IDBFS', '$autoResumeAudioContext', '$dynCall'],
  fd_sync__sig: 'ii',
  fd_sync: function(fd) {
    var stream = FS.getStream(fd);
    if (!stream) return {{{ cDefine('EBADF') }}};
    if (stream.node && stream.node.mount && stream.node.mount.type === IDBFS && Module['skipperStorageSynced'])
      Module['skipperStorageSynced']();
    return 0;
  },
});
