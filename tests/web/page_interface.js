#!/usr/bin/env node
// The page's own behaviour, in headless Chromium, beyond what a session
// case shows: the console is a terminal (a typed line that fills the
// console's buffer stops the read as at a terminal), a file dropped on the
// page goes into the folder, the links follow each answer, and "new run"
// starts the program again on the folder as the last run left it.
//
// Usage: page_interface.js PAGE SESSIONS_FOLDER
'use strict';

const fs = require('fs');
const path = require('path');
const web = require('./browser');

const TIMEOUT_MS = 30000;

function expect(problems, what, expected, actual) {
  if (JSON.stringify(expected) !== JSON.stringify(actual)) {
    problems.push(
        `  ${what}:\n    expected ${JSON.stringify(expected)}\n` +
        `    actual   ${JSON.stringify(actual)}`);
  }
}

// Types the lines one after the other, each when the program waits.
async function answer(page, lines) {
  let shown = await web.settle(page, 0, TIMEOUT_MS);
  for (const line of lines) {
    await web.typeLine(page, line, true);
    shown = await web.settle(
        page, shown.screen.length + line.length + 2, TIMEOUT_MS);
  }
  return shown;
}

const tests = {
  // 132 characters without a line end fill the console's buffer: at a
  // terminal that is a stop, where a pipe would go on reading.
  async 'a full buffer stops the read at a terminal'(page, problems) {
    const shown = await answer(page, ['x'.repeat(132)]);
    expect(problems, 'the state', 'ended', shown.state);
    expect(problems, 'the exit status', '1', shown.status);
    const stop =
        'run-time error F6407: READ(CON)\r\n- terminal buffer overflow\r\n';
    expect(
        problems, 'the end of the screen', stop,
        shown.screen.slice(-stop.length));
  },

  // Automation that sets the answer line and sends its own Enter key
  // event, without a keyboard.
  async 'a script\'s Enter key event sends the line'(page, problems) {
    await web.settle(page, 0, TIMEOUT_MS);
    await page.evaluate(() => {
      const line = document.getElementById('answer');
      line.value = '3';
      line.dispatchEvent(
          new KeyboardEvent('keydown', {key: 'Enter', bubbles: true}));
    });
    const shown = await web.settle(page, 0, TIMEOUT_MS);
    expect(problems, 'the state', 'ended', shown.state);
    expect(problems, 'the exit status', '0', shown.status);
  },

  // A residual file written outside the working folder is linked too.
  async 'a file written elsewhere is linked'(page, problems, sessions) {
    const folder = path.join(sessions, 'session-k2-residual-file');
    const residual =
        fs.readFileSync(path.join(folder, 'expected', 'files', 'yield.res'));
    await web.putFiles(page, [path.join(folder, 'files', 'yield.dat')]);
    await answer(page, ['1', 'yield.dat', '24', '2', '/tmp/elsewhere.res']);
    const linked = await web.downloads(page);
    expect(problems, 'the links', ['elsewhere.res'], [...linked.keys()]);
    if (linked.has('elsewhere.res') &&
        !linked.get('elsewhere.res').equals(residual)) {
      problems.push('  the linked file differs from the residual file');
    }
  },

  // A file dropped anywhere on the page, while the program waits.
  async 'a dropped file goes into the folder'(page, problems) {
    await web.settle(page, 0, TIMEOUT_MS);
    await page.evaluate(() => {
      const transfer = new DataTransfer();
      transfer.items.add(new File(['1 2 3\n'], 'dropped.dat'));
      document.getElementById('screen').dispatchEvent(new DragEvent(
          'drop', {dataTransfer: transfer, bubbles: true, cancelable: true}));
    });
    await page.waitForFunction(
        () => document.getElementById('folder').textContent.includes(
            'dropped.dat (6 bytes)'),
        {timeout: TIMEOUT_MS, polling: 100});
  },

  // The residual file is linked at the next question, before the run
  // ends; a new run starts at the menu again with it in the folder, and
  // links only what the new run writes.
  async 'links after each answer, and a new run'(page, problems, sessions) {
    const folder = path.join(sessions, 'session-k2-residual-file');
    const residual =
        fs.readFileSync(path.join(folder, 'expected', 'files', 'yield.res'));
    await web.putFiles(page, [path.join(folder, 'files', 'yield.dat')]);
    const first =
        await answer(page, ['1', 'yield.dat', '24', '2', 'yield.res']);
    expect(
        problems, 'the state at the return question', 'waiting', first.state);
    const linked = await web.downloads(page);
    expect(
        problems, 'the links at the return question', ['yield.res'],
        [...linked.keys()]);
    if (linked.has('yield.res') && !linked.get('yield.res').equals(residual)) {
      problems.push('  the linked residual file differs from the one expected');
    }
    const ended = await answer(page, ['2']);
    expect(problems, 'the state', 'ended', ended.state);
    await page.click('#new-run');
    const again = await web.settle(page, 0, TIMEOUT_MS);
    expect(problems, 'the state of the new run', 'waiting', again.state);
    expect(problems, 'the status of the new run', undefined, again.status);
    expect(
        problems, 'the new run\'s screen',
        first.screen.slice(0, again.screen.length), again.screen);
    expect(
        problems, 'the new run\'s links', [],
        [...(await web.downloads(page)).keys()]);
    const listed = await page.$$eval(
        '#folder li', (items) => items.map((i) => i.textContent));
    expect(
        problems, 'the new run\'s folder',
        ['yield.dat (768 bytes)', `yield.res (${residual.length} bytes)`],
        listed);
  },
};

web.runScript(
    'page_interface.js PAGE SESSIONS_FOLDER', 2,
    async (browser, [pageFile, sessions], tally) => {
      for (const [name, test] of Object.entries(tests)) {
        tally.record(
            name,
            await web.inPage(
                browser, pageFile,
                (page, problems) => test(page, problems, sessions)));
      }
      return tally.close();
    });
