// The page's side of the browser back-end (web_backend.cpp, web_host.cpp): the canvas,
// the key presses, the audio output, the waits and the browser storage. Linked into the
// page's script by Emscripten (--js-library); the page (web/index.html) gives it the
// canvas as Module.canvas and may give Module.showNotice(text) for a line of news.
//
// The waits are Asyncify imports: septet_sleep, septet_yield and septet_persist_storage
// return to the browser's event loop and resume the program later. While the program is
// suspended, the page's handlers call into it (septet_key_down, septet_audio_fill); those
// calls never wait.
//
// Storage: before main runs, the folder /storage is mounted on IDBFS and loaded from the
// browser's IndexedDB; the back-end writes it back after each change that completes a
// file. A browser that gives the page no storage still runs the collection: files then
// last until the page is closed, and saves say why they failed.

var SeptetLibrary = {
  $SeptetPage__deps: ['$Asyncify', '$FS', '$IDBFS', '$MEMFS'],
  $SeptetPage__postset: 'addOnPreRun(SeptetPage.loadStorage); addOnInit(SeptetPage.start);',
  $SeptetPage: {
    waker: null,        // ends the present sleep early (a key, a resize)
    afterYield: null,   // resumes the program after one turn of the event loop
    channel: null,
    audio: null,
    frames: 0,
    firstPictureMs: null,
    ended: false,
    storage: 'loading', // then 'ready' or the reason it is not there

    notice: function(text) {
      if (Module['showNotice']) Module['showNotice'](text);
    },

    // The element the picture is centred in: the page's screen area (or the canvas's
    // parent), the fullscreen element in fullscreen.
    area: function() {
      var canvas = Module['canvas'];
      return document.getElementById('screen-area') || canvas.parentElement;
    },

    loadStorage: function() {
      FS.mkdir('/storage');
      var indexedDBThere = false;
      try {
        indexedDBThere = typeof indexedDB !== 'undefined' && !!indexedDB;
      } catch (error) {
      }
      if (!indexedDBThere) {
        // IDBFS would stop the page without IndexedDB: the files stay in memory.
        FS.mount(MEMFS, {}, '/storage');
        SeptetPage.refuseStorage('this browser has no IndexedDB');
        return;
      }
      FS.mount(IDBFS, {}, '/storage');
      addRunDependency('septet-storage');
      FS.syncfs(true, function(error) {
        if (error) {
          SeptetPage.refuseStorage(SeptetPage.describe(error));
        } else {
          SeptetPage.storage = 'ready';
        }
        removeRunDependency('septet-storage');
      });
    },

    refuseStorage: function(reason) {
      SeptetPage.storage = reason;
      SeptetPage.storageRefused = true;
      SeptetPage.notice('This browser keeps no files for this page (' + reason +
                        '): a saved track lasts until the page is closed.');
    },

    describe: function(error) {
      if (!error) return '';
      if (typeof error === 'string') return error;
      return error.name ? error.name + (error.message ? ': ' + error.message : '') : String(error);
    },

    // Why the storage could not be written: 1 full, 2 refused, 3 anything else.
    storageFailure: function(error) {
      if (!error) return 0;
      var name = typeof error === 'object' && error.name ? error.name : '';
      if (name === 'QuotaExceededError') return 1;
      if (typeof error === 'string' || name === 'SecurityError' || name === 'InvalidStateError' ||
          name === 'NotAllowedError' || name === 'UnknownError') {
        return 2;
      }
      return 3;
    },

    start: function() {
      SeptetPage.channel = new MessageChannel();
      SeptetPage.channel.port1.onmessage = function() {
        var resume = SeptetPage.afterYield;
        SeptetPage.afterYield = null;
        if (resume) resume();
      };
      document.addEventListener('keydown', SeptetPage.onKeyDown);
      document.addEventListener('pointerdown', SeptetPage.startAudio);
      window.addEventListener('resize', SeptetPage.wakeSoon);
      document.addEventListener('fullscreenchange', SeptetPage.wakeSoon);
      Module['septetStatus'] = SeptetPage.status;
      Module['septetScreenText'] = function() { return UTF8ToString(_septet_screen_text()); };
      Module['toggleFullscreen'] = SeptetPage.toggleFullscreen;
    },

    // For the page and the browser test.
    status: function() {
      return {
        waitsForKey: !!_septet_waits_for_key(),
        keysTaken: _septet_keys_taken(),
        frames: SeptetPage.frames,
        firstPictureMs: SeptetPage.firstPictureMs,
        audio: SeptetPage.audio ? SeptetPage.audio.state : 'none',
        audioSamples: SeptetPage.audioSamples || 0,
        ended: SeptetPage.ended,
        storage: SeptetPage.storage,
      };
    },

    wake: function() {
      var waker = SeptetPage.waker;
      SeptetPage.waker = null;
      if (waker) waker();
    },

    // After the handler that calls it: the program resumes outside the browser's event.
    wakeSoon: function() {
      Promise.resolve().then(SeptetPage.wake);
    },

    onKeyDown: function(event) {
      if (event.isComposing) return;
      SeptetPage.startAudio();
      if (SeptetPage.ended) {
        SeptetPage.ended = false;
        SeptetPage.notice('');
      }
      var modifiers = (event.shiftKey ? 1 : 0) | (event.ctrlKey ? 2 : 0) | (event.altKey ? 4 : 0) |
                      (event.metaKey ? 8 : 0) |
                      (event.getModifierState && event.getModifierState('AltGraph') ? 16 : 0);
      stringToUTF8(event.key || '', _septet_key_buffer(), 64);
      var action = _septet_key_down(modifiers);
      if (action === 0) return;
      event.preventDefault();
      if (action === 2) {
        SeptetPage.toggleFullscreen();
      } else {
        SeptetPage.wakeSoon();
      }
    },

    toggleFullscreen: function() {
      if (document.fullscreenElement) {
        document.exitFullscreen();
      } else {
        var area = SeptetPage.area();
        if (area.requestFullscreen) area.requestFullscreen().catch(function() {});
      }
    },

    // The browser starts sound only after a gesture: the first key or click. The square
    // wave is made by the back-end (the window's own), a block at a time.
    startAudio: function() {
      if (SeptetPage.audio) {
        if (SeptetPage.audio.state === 'suspended') SeptetPage.audio.resume().catch(function() {});
        return;
      }
      var AudioContextClass = window.AudioContext || window.webkitAudioContext;
      if (!AudioContextClass) return;
      var context;
      try {
        context = new AudioContextClass();
      } catch (error) {
        return;
      }
      var node = context.createScriptProcessor(2048, 0, 1);
      node.onaudioprocess = function(event) {
        var out = event.outputBuffer.getChannelData(0);
        var samples = _septet_audio_fill(out.length) >> 2;
        out.set(HEAPF32.subarray(samples, samples + out.length));
        for (var i = 0; i < out.length; ++i) {
          if (out[i] !== 0) {
            SeptetPage.audioSamples = (SeptetPage.audioSamples || 0) + out.length;
            break;
          }
        }
      };
      node.connect(context.destination);
      SeptetPage.audio = context;
      SeptetPage.audioNode = node;
      var started = function() {
        if (context.state === 'running') _septet_audio_started(context.sampleRate);
      };
      context.onstatechange = started;
      context.resume().then(started, function() {});
      started();
    },
  },

  septet_time_of_day__deps: ['$SeptetPage'],
  septet_time_of_day: function() {
    var now = new Date();
    return now.getHours() * 3600 + now.getMinutes() * 60 + now.getSeconds() + now.getMilliseconds() / 1000;
  },

  septet_area_width__deps: ['$SeptetPage'],
  septet_area_width: function() {
    return Math.floor(SeptetPage.area().clientWidth * (window.devicePixelRatio || 1));
  },

  septet_area_height__deps: ['$SeptetPage'],
  septet_area_height: function() {
    return Math.floor(SeptetPage.area().clientHeight * (window.devicePixelRatio || 1));
  },

  // The picture, width x height RGBA pixels, onto the canvas one for one (the part at x,
  // y of part_width x part_height changed); the canvas's size on the page is the same
  // number of device pixels.
  septet_show_picture__deps: ['$SeptetPage'],
  septet_show_picture: function(pixels, width, height, x, y, partWidth, partHeight) {
    var canvas = Module['canvas'];
    if (canvas.width !== width || canvas.height !== height) {
      canvas.width = width;
      canvas.height = height;
      var ratio = window.devicePixelRatio || 1;
      canvas.style.width = width / ratio + 'px';
      canvas.style.height = height / ratio + 'px';
    }
    var context = canvas.getContext('2d', {alpha: false});
    var bytes = new Uint8ClampedArray(HEAPU8.buffer, pixels, width * height * 4);
    context.putImageData(new ImageData(bytes, width, height), 0, 0, x, y, partWidth, partHeight);
    SeptetPage.frames++;
    if (SeptetPage.firstPictureMs === null) {
      SeptetPage.firstPictureMs = performance.now();
      if (Module['onFirstPicture']) Module['onFirstPicture']();
    }
  },

  septet_sleep__deps: ['$SeptetPage'],
  septet_sleep: function(milliseconds) {
    return Asyncify.handleSleep(function(wakeUp) {
      var done = false;
      var finish = function() {
        if (done) return;
        done = true;
        clearTimeout(timer);
        if (SeptetPage.waker === finish) SeptetPage.waker = null;
        wakeUp();
      };
      var timer = setTimeout(finish, milliseconds);
      SeptetPage.waker = finish;
    });
  },

  // One turn of the event loop without the clamped delay of a timer: the browser shows
  // the canvas and handles its events, and the program goes on.
  septet_yield__deps: ['$SeptetPage'],
  septet_yield: function() {
    return Asyncify.handleSleep(function(wakeUp) {
      SeptetPage.afterYield = wakeUp;
      SeptetPage.channel.port2.postMessage(0);
    });
  },

  septet_persist_storage__deps: ['$SeptetPage'],
  septet_persist_storage: function() {
    return Asyncify.handleSleep(function(wakeUp) {
      if (SeptetPage.storageRefused) {
        wakeUp(2);
        return;
      }
      try {
        FS.syncfs(false, function(error) {
          wakeUp(SeptetPage.storageFailure(error));
        });
      } catch (error) {
        wakeUp(SeptetPage.storageFailure(error));
      }
    });
  },

  septet_session_ended__deps: ['$SeptetPage'],
  septet_session_ended: function(exitCode) {
    SeptetPage.ended = true;
    SeptetPage.notice('Septet has ended. Press a key to start again.');
  },
};

mergeInto(LibraryManager.library, SeptetLibrary);
