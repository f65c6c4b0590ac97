// What the page's tests share: Debian's Chromium started headless through
// puppeteer-core, the page opened from file:// with every request that
// leaves it refused and recorded, and the page's interface read and
// driven as a user would (doc/web.md).
'use strict';

const fs = require('fs');
const os = require('os');
const path = require('path');
const {pathToFileURL} = require('url');
const puppeteer = require('puppeteer-core');

// The browser named by PAVLEX_CHROMIUM, or chromium on the PATH.
function findChromium() {
  if (process.env.PAVLEX_CHROMIUM) return process.env.PAVLEX_CHROMIUM;
  for (const folder of (process.env.PATH || '').split(path.delimiter)) {
    for (const name of ['chromium', 'chromium-browser']) {
      const candidate = path.join(folder, name);
      try {
        fs.accessSync(candidate, fs.constants.X_OK);
        return candidate;
      } catch (e) {
        // not in this folder
      }
    }
  }
  throw new Error(
      'chromium not found on the PATH (Debian: apt-get install chromium)');
}

// A browser of its own profile, removed when it is closed. Chromium will
// not start as root with its sandbox, which is turned off only then.
async function launch() {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'pavlex-chromium-'));
  const args = [
    '--headless',
    '--disable-gpu',
    '--no-first-run',
    '--disable-background-networking',
    '--disable-component-update',
    '--disable-sync',
    `--user-data-dir=${profile}`,
  ];
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({
    executablePath: findChromium(),
    headless: true,
    args,
    // The flags above are the whole command line.
    ignoreDefaultArgs: true,
    pipe: true,
  });
  const close = browser.close.bind(browser);
  browser.close = async () => {
    await close();
    fs.rmSync(profile, {recursive: true, force: true});
  };
  return browser;
}

// A tab with the page open. `requests` collects every request that would
// have left the page (all but the page itself and its own data: and
// blob: URLs), each refused; `errors` the page's uncaught errors.
async function openPage(browser, pageFile) {
  const url = pathToFileURL(path.resolve(pageFile)).href;
  const page = await browser.newPage();
  const requests = [];
  const errors = [];
  await page.setRequestInterception(true);
  page.on('request', (request) => {
    const target = request.url();
    if (target === url || target.startsWith('data:') ||
        target.startsWith('blob:')) {
      request.continue();
    } else {
      requests.push(target);
      request.abort();
    }
  });
  page.on('pageerror', (error) => errors.push(String(error)));
  await page.goto(url);
  return {page, requests, errors};
}

// The state once the program waits for a line or has ended, and the
// screen then; `after` is a length the screen must have reached first
// (the echo of the line sent last).
async function settle(page, after, timeout) {
  await page.waitForFunction((length) => {
    const state = document.body.dataset.state;
    return (state === 'waiting' || state === 'ended') &&
        document.getElementById('screen').textContent.length >= length;
  }, {timeout, polling: 'mutation'}, after);
  return page.evaluate(() => ({
                         state: document.body.dataset.state,
                         status: document.body.dataset.status,
                         screen: document.getElementById('screen').textContent,
                       }));
}

// Files into the working folder through #files; resolves when the page
// lists them.
async function putFiles(page, paths) {
  if (paths.length === 0) return;
  const input = await page.$('#files');
  await input.uploadFile(...paths);
  const names = paths.map((p) => path.basename(p));
  await page.waitForFunction((wanted) => {
    const listed =
        Array.from(document.querySelectorAll('#folder li'))
            .map((item) => item.textContent.replace(/ \(\d+ bytes\)$/, ''));
    return wanted.every((name) => listed.includes(name));
  }, {polling: 100}, names);
}

// Characters a keyboard types into the answer line: printable ones. A
// line with others (a tab, the end mark 26) is put in the line whole.
function typeable(text) {
  return /^[\x20-\x7e]*$/.test(text);
}

// Types a line into #answer and ends it with Enter, or with the
// end-of-input key (Ctrl-D) when `lineEnd` is false.
async function typeLine(page, text, lineEnd) {
  if (typeable(text)) {
    await page.type('#answer', text);
  } else {
    await page.$eval('#answer', (input, value) => {
      input.value = value;
    }, text);
  }
  if (lineEnd) {
    await page.keyboard.press('Enter');
  } else {
    await page.keyboard.down('Control');
    await page.keyboard.press('d');
    await page.keyboard.up('Control');
  }
}

// Every file that #downloads links: name -> bytes, read through the
// link's own URL.
async function downloads(page) {
  const files = await page.evaluate(async () => {
    const found = [];
    for (const link of document.querySelectorAll('#downloads a')) {
      const bytes =
          new Uint8Array(await (await fetch(link.href)).arrayBuffer());
      let binary = '';
      for (const byte of bytes) binary += String.fromCharCode(byte);
      found.push([link.getAttribute('download'), btoa(binary)]);
    }
    return found;
  });
  return new Map(
      files.map(([name, data]) => [name, Buffer.from(data, 'base64')]));
}

// Runs `body(page, problems)` in a tab of its own; the problems it found,
// with every request that would have left the page and every error of
// the page.
async function inPage(browser, pageFile, body) {
  const problems = [];
  const {page, requests, errors} = await openPage(browser, pageFile);
  try {
    await body(page, problems);
  } catch (failure) {
    problems.push(`  ${failure.message}`);
  } finally {
    for (const target of requests) {
      problems.push(`  a request left the page: ${target}`);
    }
    for (const error of errors) problems.push(`  the page failed: ${error}`);
    await page.close();
  }
  return problems;
}

// The line of each test (ok, FAIL with its problems, skip with its
// reason) and the closing count.
class Tally {
  constructor() {
    this.passed = 0;
    this.failed = 0;
    this.skipped = 0;
  }

  record(name, problems) {
    if (problems.length === 0) {
      console.log(`ok   ${name}`);
      ++this.passed;
    } else {
      console.log(`FAIL ${name}\n${problems.join('\n')}`);
      ++this.failed;
    }
  }

  skip(name, reason) {
    console.log(`skip ${name}: ${reason}`);
    ++this.skipped;
  }

  // Prints the count; the exit status.
  close() {
    console.log(
        `${this.passed} passed, ${this.failed} failed, ` +
        `${this.skipped} skipped`);
    return this.failed > 0 ? 1 : 0;
  }
}

// Runs a script's main(argv) with a browser of its own and ends the
// process with the status it returns.
function runScript(usage, argumentCount, main) {
  const argv = process.argv.slice(2);
  if (argv.length < argumentCount) {
    console.error(`usage: ${usage}`);
    process.exit(2);
  }
  launch()
      .then(async (browser) => {
        try {
          return await main(browser, argv, new Tally());
        } finally {
          await browser.close();
        }
      })
      .then((status) => process.exit(status), (error) => {
        console.error(error);
        process.exit(1);
      });
}

module.exports = {
  settle,
  putFiles,
  typeLine,
  downloads,
  inPage,
  runScript,
};
