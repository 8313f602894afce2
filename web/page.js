// The page around the game: checks the browser can run it, makes sure no other tab has it open,
// downloads the game with a progress bar, turns the address's parameters into the game's command
// line, sends the game's log to the console and offers full screen.
'use strict';

(function() {
  var cover = document.getElementById('cover');
  var fill = document.getElementById('fill');
  var statusLine = document.getElementById('status');
  var canvas = document.getElementById('canvas');
  var fullscreen = document.getElementById('fullscreen');

  function say(text) { statusLine.textContent = text; }
  // Stops here with a message for the player; the console gets it too, for a test or a report.
  function stop(text) {
    cover.classList.add('message');
    cover.style.display = '';
    say(text);
    console.log('skipper: ' + text);
  }
  function megabytes(n) { return (n / 1048576).toFixed(1) + ' MB'; }

  // --- the address's parameters as the command line ----------------------------------------
  // Only these; a value is passed as --name=value, so it can never become another option.
  var valued = ['level', 'seed', 'graphics', 'ads', 'frames', 'seconds', 'dt', 'scene', 'bench-frames'];
  var flags = ['autopilot', 'verbose'];
  function commandLine() {
    var args = [];
    new URLSearchParams(location.search).forEach(function(value, name) {
      if (valued.indexOf(name) >= 0) {
        args.push('--' + name + '=' + value);
      } else if (flags.indexOf(name) >= 0) {
        if (value !== '0' && value !== 'false' && value !== 'no') args.push('--' + name);
      } else {
        console.log('skipper: the address parameter "' + name + '" means nothing to the game; ignored');
      }
    });
    return args;
  }

  // --- one tab at a time -------------------------------------------------------------------
  // The progress store is one file; two tabs writing it would undo each other's progress. The
  // Web Locks API holds a lock for as long as the tab lives; where it is missing (a page served
  // without https from elsewhere than this machine) a heartbeat in localStorage stands in.
  var lockName = 'skipper-progress';
  function holdTheGame(start) {
    var refused = 'Skipper is already open in another tab or window. Close it there to play here.';
    if (navigator.locks && navigator.locks.request) {
      navigator.locks.request(lockName, {ifAvailable: true}, function(lock) {
        if (!lock) {
          stop(refused);
          return null;
        }
        start();
        return new Promise(function() {});  // held until the tab closes
      });
      return;
    }
    var me = String(Math.random()).slice(2);
    var key = lockName + '-heartbeat';
    var beating = function() {
      var other = null;
      try { other = JSON.parse(localStorage.getItem(key) || 'null'); } catch (e) { other = null; }
      return Boolean(other && other.id !== me && Date.now() - other.time < 3000);
    };
    if (beating()) {
      stop(refused);
      // A closed tab's last write (taking its beat away) can be lost, and a reload soon after
      // would find the beat still fresh: once it stops, this tab starts afresh.
      var watch = setInterval(function() {
        if (beating()) return;
        clearInterval(watch);
        location.reload();
      }, 1000);
      return;
    }
    var beat = function() { localStorage.setItem(key, JSON.stringify({id: me, time: Date.now()})); };
    beat();
    setInterval(beat, 1000);
    addEventListener('pagehide', function() { localStorage.removeItem(key); });
    start();
  }

  // --- downloads ---------------------------------------------------------------------------
  function download(url, size, progress) {
    return fetch(url, {credentials: 'same-origin'}).then(function(response) {
      if (!response.ok) throw new Error(url + ': ' + response.status + ' ' + response.statusText);
      if (!response.body || !response.body.getReader) return response.arrayBuffer();
      var reader = response.body.getReader();
      var parts = [];
      var got = 0;
      function pump() {
        return reader.read().then(function(step) {
          if (step.done) {
            var all = new Uint8Array(got);
            var at = 0;
            parts.forEach(function(p) { all.set(p, at); at += p.length; });
            return all.buffer;
          }
          parts.push(step.value);
          got += step.value.length;
          progress(Math.min(got, size));
          return pump();
        });
      }
      return pump();
    });
  }

  function start() {
    fetch('files.json', {credentials: 'same-origin'}).then(function(r) {
      if (!r.ok) throw new Error('files.json: ' + r.status);
      return r.json();
    }).then(function(files) {
      var names = ['skipper.wasm', 'skipper.data'];
      var total = names.reduce(function(sum, n) { return sum + files[n]; }, 0);
      var done = {};
      function progress(name, n) {
        done[name] = n;
        var got = names.reduce(function(sum, k) { return sum + (done[k] || 0); }, 0);
        fill.style.width = (100 * got / total).toFixed(1) + '%';
        say('Loading ' + megabytes(got) + ' of ' + megabytes(total));
      }
      progress(names[0], 0);
      return Promise.all(names.map(function(n) {
        return download(n, files[n], function(got) { progress(n, got); });
      }));
    }).then(function(buffers) {
      say('Starting…');
      run(buffers[0], buffers[1]);
    }).catch(function(e) {
      stop('The game could not be downloaded (' + e.message + '). Check the connection and reload the page.');
    });
  }

  function run(wasm, data) {
    function line(text) { console.log(text); }
    window.Module = {
      // The game calls this once a scene's first frame is on the canvas: the first one takes the
      // cover away; window.skipperFirstFrames keeps each scene's time since the page opened.
      skipperSceneShown: function(scene) {
        var ms = Math.round(performance.now());
        if (!window.skipperFirstFrames) {
          window.skipperFirstFrames = {};
          cover.style.display = 'none';
          console.log('skipper: page loaded to first frame in ' + ms + ' ms');
        }
        window.skipperFirstFrames[scene] = ms;
      },
      canvas: canvas,
      arguments: commandLine(),
      wasmBinary: wasm,
      getPreloadedPackage: function(name, size) { return data; },
      print: line,
      printErr: line,
      onExit: function(code) {
        stop(code === 0 ? 'The game has ended. Reload the page to play again.'
                        : 'The game stopped (status ' + code + '); the console says why. Reload the page to try again.');
      },
      onAbort: function(what) { stop('The game stopped with a fault (' + what + '). Reload the page to try again.'); },
    };
    canvas.addEventListener('webglcontextlost', function(e) {
      e.preventDefault();
      stop('The browser took the graphics away from the game. Reload the page to go on.');
    });
    var script = document.createElement('script');
    script.src = 'skipper.js';
    script.onerror = function() { stop('The game could not be loaded (skipper.js). Reload the page.'); };
    document.body.appendChild(script);
  }

  // --- full screen -------------------------------------------------------------------------
  var root = document.documentElement;
  if (root.requestFullscreen) {
    fullscreen.style.display = 'block';
    fullscreen.addEventListener('click', function() {
      if (document.fullscreenElement) document.exitFullscreen();
      else root.requestFullscreen().then(function() {
        // The game is played sideways; phones that can hold the page so do.
        if (screen.orientation && screen.orientation.lock) return screen.orientation.lock('landscape');
      }).catch(function() {});
      canvas.focus();
    });
    document.addEventListener('fullscreenchange', function() {
      var on = Boolean(document.fullscreenElement);
      document.getElementById('fullscreen-in').style.display = on ? 'none' : '';
      document.getElementById('fullscreen-out').style.display = on ? '' : 'none';
      fullscreen.title = on ? 'Leave full screen' : 'Full screen';
    });
  }
  // Keys go to the game from the start, without a click on it first.
  canvas.focus();

  // --- go ----------------------------------------------------------------------------------
  var probe = document.createElement('canvas');
  var gl = null;
  try { gl = probe.getContext('webgl2'); } catch (e) { gl = null; }
  if (!gl) {
    stop('Skipper needs WebGL 2, which this browser does not offer or has turned off. ' +
         'A current Chrome, Firefox, Safari or Edge has it; check that hardware acceleration is on.');
    return;
  }
  var lose = gl.getExtension('WEBGL_lose_context');
  if (lose) lose.loseContext();
  if (typeof WebAssembly !== 'object') {
    stop('Skipper needs WebAssembly, which this browser does not offer.');
    return;
  }
  holdTheGame(start);
})();
