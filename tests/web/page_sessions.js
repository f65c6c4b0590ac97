#!/usr/bin/env node
// The session cases of tests/sessions run through the page, in headless
// Chromium, as a user at its console would run them: the files of files/
// put in through #files, the lines of stdin typed one by one into
// #answer when the program waits, the end of the input given by the
// end-of-input key. The screen, the exit status and every file the page
// links for download are compared byte for byte with what the program
// shows at a terminal, where standard input and output are one device:
//
// - The output is the case's standard output: at a terminal a read ends
//   the open line itself, where a piped run ends it with the next record,
//   which puts the same bytes in the same places.
// - The screen shows each typed line (the terminal's echo) where the
//   program waited for it; every wait comes after the read's line end.
// - The stop message comes where the program stopped: after the line end
//   of the read that stopped, or before the last line end of the run when
//   records came after the last read.
//
// Usage: page_sessions.js PAGE CASES_FOLDER [--screenshot FILE] [CASE...]
// A case that needs what the page cannot have (command-line arguments, a
// system set-up of options) is skipped with its reason.
'use strict';

const fs = require('fs');
const path = require('path');
const web = require('./browser');

const STEP_TIMEOUT_MS = 30000;
// The case whose report is shown in the test log's screenshot.
const SCREENSHOT_CASE = 'session-k2-residual-file';
// Options that need nothing of the page.
const HARMLESS_OPTIONS = new Set(['extra-files-ok', 'timeout']);
// The devices of the page's file system that a case may name.
const PAGE_DEVICES = new Set(['null']);
// A terminal read of this many characters without a line end stops.
const TERMINAL_BUFFER = 132;

const utf8 = new TextDecoder('utf-8', {fatal: true});

function readIfThere(file) {
  return fs.existsSync(file) ? fs.readFileSync(file) : null;
}

function options(folder) {
  const text = readIfThere(path.join(folder, 'options'));
  const found = new Map();
  if (text === null) return found;
  for (const line of text.toString().split('\n')) {
    const trimmed = line.trim();
    if (trimmed === '' || trimmed.startsWith('#')) continue;
    const at = trimmed.indexOf('=');
    found.set(trimmed.slice(0, at), trimmed.slice(at + 1));
  }
  return found;
}

// The typed pieces of stdin: each line with its line end, and a last one
// without (typed, then ended by the end-of-input key).
function typedPieces(stdin) {
  const pieces = [];
  let text = stdin;
  while (text.length > 0) {
    const end = text.indexOf('\n');
    if (end < 0) {
      pieces.push({text, lineEnd: false});
      break;
    }
    pieces.push({text: text.slice(0, end), lineEnd: true});
    text = text.slice(end + 1);
  }
  return pieces;
}

function decodes(bytes) {
  try {
    utf8.decode(bytes);
    return true;
  } catch (e) {
    return false;
  }
}

// The case as the page can run it, or the reason it cannot.
function loadCase(folder) {
  const name = path.basename(folder);
  const args = readIfThere(path.join(folder, 'args'));
  if (args !== null && args.length > 0) {
    return {name, skip: 'the page starts the program without arguments'};
  }
  const set = options(folder);
  if (set.get('system') === 'windows') {
    return {name, skip: 'a case of the Windows build'};
  }
  for (const key of set.keys()) {
    if (!HARMLESS_OPTIONS.has(key) && key !== 'system') {
      return {name, skip: `needs ${key}=, a set-up of the system`};
    }
  }
  const stdin = readIfThere(path.join(folder, 'stdin')) || Buffer.alloc(0);
  if (!decodes(stdin)) {
    return {name, skip: 'its input is not text that a keyboard types'};
  }
  const pieces = typedPieces(stdin.toString());
  if (pieces.some((piece) => piece.text.includes('\r'))) {
    return {name, skip: 'a carriage return typed at a terminal ends the line'};
  }
  if (pieces.some(
          (piece) => Buffer.byteLength(piece.text) >= TERMINAL_BUFFER)) {
    return {
      name,
      skip: 'a line of 132 characters stops the read at a terminal'
    };
  }
  for (const [, device] of stdin.toString().matchAll(/\/dev\/(\w+)/g)) {
    if (!PAGE_DEVICES.has(device)) {
      return {
        name,
        skip: `names /dev/${device}, which the page's file system lacks`
      };
    }
  }
  const files = path.join(folder, 'files');
  const given = fs.existsSync(files) ? fs.readdirSync(files).sort() : [];
  for (const file of given) {
    if (!fs.lstatSync(path.join(files, file)).isFile()) {
      return {
        name,
        skip: `files/${file} is no plain file, which the page cannot put in`
      };
    }
  }
  const expected = path.join(folder, 'expected');
  const stdout = fs.readFileSync(path.join(expected, 'stdout'));
  const stderr = fs.readFileSync(path.join(expected, 'stderr'));
  if (!decodes(stdout) || !decodes(stderr)) {
    return {name, skip: 'its output is not UTF-8 text, which the screen shows'};
  }
  const expectedFiles = new Map();
  const written = path.join(expected, 'files');
  if (fs.existsSync(written)) {
    for (const file of fs.readdirSync(written)) {
      expectedFiles.set(file, fs.readFileSync(path.join(written, file)));
    }
  }
  return {
    name,
    pieces,
    files: given.map((file) => path.join(files, file)),
    stdout: stdout.toString(),
    stderr: stderr.toString(),
    status: fs.readFileSync(path.join(expected, 'status')).toString().trim(),
    expectedFiles,
    extraFilesOk: set.get('extra-files-ok') === '1',
  };
}

// The screen at a terminal, from the output, the stop message and where
// the last read waited (the length of the output up to it), and whether
// that read was given a line with its Enter. A piped run ends with the
// line end of its last record; at a terminal, the read that came after
// that record wrote it already, or, when the read took its line after a
// question left open, the echo of the line's Enter ended it. A stop comes
// after that line end, or before the last one when the line was open.
function terminalScreen(stdout, stderr, lastWait, lastEnter) {
  const after = stdout.slice(lastWait);
  if (after === '') return stdout + stderr;
  if (after === '\r\n' && lastEnter) return stdout.slice(0, -2) + stderr;
  return stdout.slice(0, -2) + stderr + '\r\n';
}

// Where two texts first differ, with the lines there made visible.
function difference(what, expected, actual) {
  let at = 0;
  while (at < expected.length && at < actual.length &&
         expected[at] === actual[at])
    ++at;
  const line = expected.lastIndexOf('\n', at - 1) + 1;
  const show = (text) => JSON.stringify(text.slice(line, at + 60));
  return `  ${what} differs at character ${at}:\n` +
      `    expected ${show(expected)}\n    actual   ${show(actual)}`;
}

// Types the case's lines, each when the program waits, and then the end
// of the input for as long as it waits; what the run showed: the final
// screen and status, each echo with where it stands on the screen, and
// the waits in the output's own characters (without the echoes): the
// last one, whether its line had an Enter, and those with the line open.
async function typeSession(page, testCase, screenshot) {
  const typed = {
    echoes: [],
    openWaits: [],
    lastWait: 0,
    lastEnter: false,
  };
  let echoLength = 0;
  let next = 0;
  let shown = await web.settle(page, 0, STEP_TIMEOUT_MS);
  while (shown.state === 'waiting') {
    const screen = shown.screen;
    const last = typed.echoes[typed.echoes.length - 1];
    const afterPartial = last !== undefined && !last.lineEnd &&
        last.at + last.text.length === screen.length;
    if (screen !== '' && !screen.endsWith('\r\n') && !afterPartial) {
      typed.openWaits.push(screen.length - echoLength);
    }
    typed.lastWait = screen.length - echoLength;
    const piece = testCase.pieces[next++];
    if (piece === undefined) {
      typed.lastEnter = false;
      await web.typeLine(page, '', false);
      shown = await web.settle(page, screen.length, STEP_TIMEOUT_MS);
      continue;
    }
    // The report stands on the screen while the last answer is awaited.
    if (screenshot && testCase.name === SCREENSHOT_CASE &&
        next === testCase.pieces.length) {
      await page.setViewport({width: 1100, height: 1000});
      await page.screenshot({path: screenshot});
      console.log(`screenshot of a report: ${screenshot}`);
    }
    const echo = piece.lineEnd ? piece.text + '\r\n' : piece.text;
    typed.echoes.push({at: screen.length, text: echo, lineEnd: piece.lineEnd});
    typed.lastEnter = piece.lineEnd;
    echoLength += echo.length;
    await web.typeLine(page, piece.text, piece.lineEnd);
    shown =
        await web.settle(page, screen.length + echo.length, STEP_TIMEOUT_MS);
  }
  return {...typed, screen: shown.screen, status: shown.status};
}

// The screen without the echoes, against the output at a terminal.
function checkScreen(testCase, typed, problems) {
  let written = '';
  let from = 0;
  for (const echo of typed.echoes) {
    const there = typed.screen.slice(echo.at, echo.at + echo.text.length);
    if (there !== echo.text) {
      problems.push(
          `  the typed line ${JSON.stringify(echo.text)} ` +
          'is not echoed where it was typed');
    }
    written += typed.screen.slice(from, echo.at);
    from = echo.at + echo.text.length;
  }
  written += typed.screen.slice(from);
  const expected = terminalScreen(
      testCase.stdout, testCase.stderr, typed.lastWait, typed.lastEnter);
  if (written !== expected) {
    problems.push(difference('the screen', expected, written));
  }
  // A read that leaves the line open is one of a question written as it
  // stands, answered on its line; after any other record the read ends
  // the line first, where the piped output has that line end only before
  // the next record.
  for (const at of typed.openWaits) {
    const after = testCase.stdout.slice(at);
    if (after.startsWith('\r\n') && after.length > 2) {
      problems.push(
          `  the read at character ${at} waited ` +
          'without ending the open line');
    }
  }
}

// The linked files against the expected ones, and no others.
function checkFiles(testCase, files, problems) {
  for (const [name, bytes] of testCase.expectedFiles) {
    if (!files.has(name)) {
      problems.push(`  no link for the file ${name}`);
    } else if (!files.get(name).equals(bytes)) {
      problems.push(difference(
          `the file ${name}`, bytes.toString('latin1'),
          files.get(name).toString('latin1')));
    }
  }
  for (const name of files.keys()) {
    if (!testCase.expectedFiles.has(name) && !testCase.extraFilesOk) {
      problems.push(`  a link for ${name}, which the run must not write`);
    }
  }
}

function runCase(browser, pageFile, testCase, screenshot) {
  return web.inPage(browser, pageFile, async (page, problems) => {
    await web.putFiles(page, testCase.files);
    const typed = await typeSession(page, testCase, screenshot);
    checkScreen(testCase, typed, problems);
    if (typed.status !== testCase.status) {
      problems.push(
          `  exit status ${typed.status}, ` +
          `expected ${testCase.status}`);
    }
    checkFiles(testCase, await web.downloads(page), problems);
  });
}

web.runScript(
    'page_sessions.js PAGE CASES_FOLDER [--screenshot FILE] [CASE...]', 2,
    async (browser, argv, tally) => {
      const at = argv.indexOf('--screenshot');
      const screenshot = at >= 0 ? argv.splice(at, 2)[1] : null;
      const [pageFile, casesFolder, ...chosen] = argv;
      const names = chosen.length > 0 ?
          chosen :
          fs.readdirSync(casesFolder)
              .sort()
              .filter(
                  (name) =>
                      fs.existsSync(path.join(casesFolder, name, 'expected')));
      for (const name of names) {
        const testCase = loadCase(path.join(casesFolder, name));
        if (testCase.skip) {
          tally.skip(name, testCase.skip);
        } else {
          tally.record(
              name, await runCase(browser, pageFile, testCase, screenshot));
        }
      }
      return tally.close();
    });
