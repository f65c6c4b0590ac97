// The console of a program in the page: standard input, output and error
// are one terminal, which the page (page.js) draws and types into.
//
// Standard output and error go to Module.consoleWrite(fd, bytes) as the
// program writes them, byte for byte. A read of standard input waits,
// with the program suspended (Asyncify), until the page hands over the
// next typed line by resolving the promise of Module.consoleRead(size):
// at most `size` bytes, empty at the end of the input. Every other
// descriptor is the in-memory file system's, as without this library.
//
// Descriptors 0, 1 and 2 stay emscripten's terminal devices (/dev/tty),
// for which isatty() is true: to the program, standard input and output
// are one terminal, as the page shows them.
mergeInto(LibraryManager.library, {
  $pavlexFiles__deps: ['$FS', '$SYSCALLS'],
  // (A library's objects are copied into the program as text: the set is
  // made when it starts.)
  $pavlexFiles__postset: 'pavlexFiles.written = new Set();',
  $pavlexFiles: {
    // The files the program has written to in this run (their nodes).
    written: null,
    // An operation of the file system, with its failure as the errno.
    attempt: function(operation) {
      try {
        return operation();
      } catch (e) {
        if (typeof FS == 'undefined' || !(e instanceof FS.ErrnoError)) {
          throw e;
        }
        return e.errno;
      }
    },
    // The iovec array as (address, length) pairs.
    buffers: function(iov, iovcnt) {
      var list = [];
      for (var i = 0; i < iovcnt; i++) {
        var entry = iov + 8 * i;
        list.push([HEAPU32[entry >> 2], HEAPU32[(entry + 4) >> 2]]);
      }
      return list;
    },
  },

  fd_write__deps: ['$pavlexFiles'],
  // The page asks which files the run has written.
  fd_write__postset:
      "Module['filesWritten'] = function() { return pavlexFiles.written; };",
  fd_write__sig: 'iiiii',
  fd_write: function(fd, iov, iovcnt, pnum) {
    var buffers = pavlexFiles.buffers(iov, iovcnt);
    if (fd === 1 || fd === 2) {
      var total = 0;
      buffers.forEach(function(b) { total += b[1]; });
      var bytes = new Uint8Array(total);
      var at = 0;
      buffers.forEach(function(b) {
        bytes.set(HEAPU8.subarray(b[0], b[0] + b[1]), at);
        at += b[1];
      });
      Module['consoleWrite'](fd, bytes);
      HEAPU32[pnum >> 2] = total;
      return 0;
    }
    return pavlexFiles.attempt(function() {
      var stream = SYSCALLS.getStreamFromFD(fd);
      var num = SYSCALLS.doWritev(stream, iov, iovcnt);
      pavlexFiles.written.add(stream.node);
      HEAPU32[pnum >> 2] = num;
      return 0;
    });
  },

#if ASYNCIFY
  fd_read__deps: ['$pavlexFiles', '$Asyncify'],
#else
  fd_read__deps: ['$pavlexFiles'],
#endif
  fd_read__sig: 'iiiii',
  fd_read: function(fd, iov, iovcnt, pnum) {
    if (fd !== 0) {
      return pavlexFiles.attempt(function() {
        var stream = SYSCALLS.getStreamFromFD(fd);
        Module['lastFileRead'] = stream.path;
        HEAPU32[pnum >> 2] = SYSCALLS.doReadv(stream, iov, iovcnt);
        return 0;
      });
    }
#if ASYNCIFY
    return Asyncify.handleSleep(function(wakeUp) {
      var buffers = pavlexFiles.buffers(iov, iovcnt);
      var size = 0;
      buffers.forEach(function(b) { size += b[1]; });
      Module['consoleRead'](size).then(function(bytes) {
        var at = 0;
        buffers.forEach(function(b) {
          var part = bytes.subarray(at, at + b[1]);
          HEAPU8.set(part, b[0]);
          at += part.length;
        });
        HEAPU32[pnum >> 2] = at;
        // The run may end in the code the wake-up resumes: its exit has
        // been reported (onExit) by then.
        try {
          wakeUp(0);
        } catch (e) {
          if (!(e instanceof ExitStatus)) throw e;
        }
      });
    });
#else
    // A program without Asyncify has no console input: it has ended.
    HEAPU32[pnum >> 2] = 0;
    return 0;
#endif
  },

});
