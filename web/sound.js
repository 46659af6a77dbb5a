// The game's sound in a browser, played by the browser's own audio graph: each sound is decoded
// once into a buffer and played by a source node, mixed on the browser's audio thread. The
// page's thread only starts and stops sounds, so a long task there never leaves the sound late.
// The game says what to play (its channels and priorities stay its own); this keeps the nodes.

Module.htAudio = (function () {
  let context = null;
  let mixGain = null;    // every sound, at the mix's level (the game's kMixVolume)
  let musicGain = null;  // the music, into mixGain
  const buffers = new Map();  // name -> AudioBuffer
  const channels = [];        // channel -> {source, sting}
  let music = null;           // the looping music's source
  let stings = 0;             // stings playing now: the music ducks under them
  const decoding = new Map();  // name -> {done, buffer}: under way
  let held = false;           // the game holds its sound (paused)

  // The music drops 6 dB under a sting, so the sting is heard over it without being louder:
  // the game's kDuckedMusicVolume against its kMixVolume.
  let ducked = 0.5;

  function setMusicGain(value) {
    // A few ms of glide: a step in the gain would click.
    musicGain.gain.setTargetAtTime(value, context.currentTime, 0.005);
  }

  function end(channel, voice) {
    if (channels[channel] !== voice) {
      return;
    }
    channels[channel] = null;
    if (voice.sting && --stings === 0 && musicGain) {
      setMusicGain(1);
    }
  }

  function halt(channel) {
    const voice = channels[channel];
    if (!voice) {
      return;
    }
    voice.source.onended = null;
    try {
      voice.source.stop();
    } catch (e) {
      // never started: nothing to stop
    }
    end(channel, voice);
  }

  return {
    // The page's one sound context, made once; false where the browser has none (node). The
    // mix's level and the music's under a sting, as fractions of full scale.
    open: function (mix, duckedMusic) {
      if (context) {
        return true;
      }
      const Context = globalThis.AudioContext || globalThis.webkitAudioContext;
      if (!Context) {
        return false;
      }
      try {
        context = new Context({latencyHint: 'interactive'});
      } catch (e) {
        console.warn('horror-trivia: no sound', e);
        return false;
      }
      mixGain = context.createGain();
      mixGain.gain.value = mix;
      mixGain.connect(context.destination);
      musicGain = context.createGain();
      musicGain.connect(mixGain);
      ducked = duckedMusic / mix;
      // Where the page, and SDL's own sound were it ever opened, look for the page's context.
      Module.SDL2 = Module.SDL2 || {};
      Module.SDL2.audioContext = context;
      return true;
    },
    // Starts decoding one file as `name` (the browser's decoder runs off the page's thread).
    // False: it cannot be read.
    decode: function (name, path) {
      let bytes;
      try {
        bytes = FS.readFile(path);
      } catch (e) {
        return false;
      }
      const job = {done: false, buffer: null};
      decoding.set(name, job);
      const finish = function (buffer) {
        job.buffer = buffer || null;
        job.done = true;
      };
      try {
        // The callback form: older Safari has no promise from it.
        context.decodeAudioData(bytes.buffer, finish, function () { finish(null); });
      } catch (e) {
        finish(null);
      }
      return true;
    },
    // The decode of `name`: -1 still running, 0 failed (or none), 1 done and kept.
    decoded: function (name) {
      const job = decoding.get(name);
      if (!job || !job.done) {
        return job ? -1 : 0;
      }
      const buffer = job.buffer;
      decoding.delete(name);
      if (!buffer || buffer.length === 0) {
        return 0;
      }
      buffers.set(name, buffer);
      return 1;
    },
    // `name` on `channel`, in place of what it played; a sting ducks the music while it plays.
    play: function (channel, name, loop, sting) {
      const buffer = buffers.get(name);
      if (!buffer) {
        return false;
      }
      halt(channel);
      const source = context.createBufferSource();
      source.buffer = buffer;
      source.loop = loop;
      source.connect(mixGain);
      const voice = {source: source, sting: sting};
      channels[channel] = voice;
      if (sting && stings++ === 0) {
        setMusicGain(ducked);
      }
      source.onended = function () {
        end(channel, voice);
      };
      source.start();
      return true;
    },
    busy: function (channel) {
      return !!channels[channel];
    },
    haltAll: function () {
      for (let c = 0; c < channels.length; ++c) {
        halt(c);
      }
    },
    // The music, looping from its start (in place of any before).
    playMusic: function (name) {
      const buffer = buffers.get(name);
      if (!buffer) {
        return false;
      }
      this.stopMusic();
      music = context.createBufferSource();
      music.buffer = buffer;
      music.loop = true;
      music.connect(musicGain);
      music.start();
      return true;
    },
    stopMusic: function () {
      if (music) {
        music.stop();
        music.disconnect();
        music = null;
      }
    },
    // Every sound held where it is, or let go on (only in view, and once the player has
    // touched the page: a phone's sound starts only in a gesture, which the page waits for).
    hold: function (on) {
      held = on;
      if (!context) {
        return;
      }
      if (on) {
        context.suspend();
      } else if (!document.hidden &&
                 (!navigator.userActivation || navigator.userActivation.hasBeenActive)) {
        context.resume();
      }
    },
    held: function () {
      return held;
    },
    // What plays now (for the tests): the music, the effects' channels, the music ducked.
    playing: function () {
      return {
        music: !!music,
        effects: channels.filter(Boolean).length,
        ducked: stings > 0,
        mix: mixGain ? mixGain.gain.value : 0,
        state: context ? context.state : 'none',
      };
    },
  };
})();
