#!/usr/bin/env node
// pavlex-audit in the page, in headless Chromium: the audit's own cases
// of a table (audit/tests/sessions: DATAFILE K [N], the data file in
// files/) run by "check the printed digits" with the data file put in
// through #files, their output and exit status compared byte for byte;
// and after a report of the program in the page, the audit's data file, k
// and n taken from that run.
//
// Usage: page_audit.js PAGE AUDIT_CASES_FOLDER
'use strict';

const fs = require('fs');
const path = require('path');
const web = require('./browser');

const TIMEOUT_MS = 60000;
// The regression whose report the audit follows, and the audit's case of
// the same data file, k and n.
const AFTER_REPORT = {
  auditCase: 'fuel-table',
  file: 'fuel.dat',
  typed: ['1', 'fuel.dat', '30', '2', ''],
  k: '2',
  n: '30',
};

function readIfThere(file) {
  return fs.existsSync(file) ? fs.readFileSync(file) : null;
}

// The case as the page can run it, or the reason it cannot.
function loadCase(folder) {
  const name = path.basename(folder);
  const args = (readIfThere(path.join(folder, 'args')) || '')
                   .toString()
                   .split('\n')
                   .filter((line) => line !== '');
  if (readIfThere(path.join(folder, 'options')) !== null) {
    return {name, skip: 'needs a set-up of the system'};
  }
  if (args.length < 2 || args.length > 3 ||
      args.some((arg) => arg.startsWith('-'))) {
    return {
      name,
      skip: 'the page runs the audit on a data file, k and n alone'
    };
  }
  const file = path.join(folder, 'files', args[0]);
  if (!fs.existsSync(file) || path.basename(args[0]) !== args[0]) {
    return {name, skip: 'the page runs the audit on a file of its folder'};
  }
  const expected = path.join(folder, 'expected');
  return {
    name,
    file,
    args,
    output: fs.readFileSync(path.join(expected, 'stdout')).toString() +
        fs.readFileSync(path.join(expected, 'stderr')).toString(),
    status: fs.readFileSync(path.join(expected, 'status')).toString().trim(),
  };
}

// Runs "check the printed digits" with the fields as they stand; the
// output and its status.
async function checkDigits(page) {
  await page.click('#check-digits');
  await page.waitForFunction(
      () =>
          document.getElementById('audit-output').dataset.status !== undefined,
      {timeout: TIMEOUT_MS, polling: 100});
  return page.$eval('#audit-output', (output) => ({
                                       text: output.textContent,
                                       status: output.dataset.status,
                                     }));
}

function compare(problems, expected, actual) {
  if (actual.text !== expected.output) {
    problems.push(`  output:\n--- expected\n${expected.output}--- actual\n${
        actual.text}`);
  }
  if (actual.status !== expected.status) {
    problems.push(
        `  exit status ${actual.status}, expected ${expected.status}`);
  }
}

function runCase(browser, pageFile, testCase) {
  return web.inPage(browser, pageFile, async (page, problems) => {
    await web.putFiles(page, [testCase.file]);
    await page.select('#audit-file', testCase.args[0]);
    await page.$eval('#audit-k', (input, value) => {
      input.value = value;
    }, testCase.args[1]);
    await page.$eval('#audit-n', (input, value) => {
      input.value = value;
    }, testCase.args[2] || '');
    compare(problems, testCase, await checkDigits(page));
  });
}

// A regression in the page, then the audit with what the page took from
// its run.
function runAfterReport(browser, pageFile, casesFolder) {
  const expected = loadCase(path.join(casesFolder, AFTER_REPORT.auditCase));
  return web.inPage(browser, pageFile, async (page, problems) => {
    await web.putFiles(page, [expected.file]);
    let shown = await web.settle(page, 0, TIMEOUT_MS);
    for (const line of AFTER_REPORT.typed) {
      await web.typeLine(page, line, true);
      shown = await web.settle(
          page, shown.screen.length + line.length + 2, TIMEOUT_MS);
    }
    const fields = await page.evaluate(
        () => ['audit-file', 'audit-k', 'audit-n'].map(
            (id) => document.getElementById(id).value));
    const wanted = [AFTER_REPORT.file, AFTER_REPORT.k, AFTER_REPORT.n];
    if (fields.join() !== wanted.join()) {
      problems.push(`  the audit's fields are ${fields.join(', ')}, expected ${
          wanted.join(', ')}`);
    }
    compare(problems, expected, await checkDigits(page));
  });
}

web.runScript(
    'page_audit.js PAGE AUDIT_CASES_FOLDER', 2,
    async (browser, [pageFile, casesFolder], tally) => {
      for (const name of fs.readdirSync(casesFolder).sort()) {
        const testCase = loadCase(path.join(casesFolder, name));
        if (testCase.skip) {
          tally.skip(name, testCase.skip);
        } else {
          tally.record(name, await runCase(browser, pageFile, testCase));
        }
      }
      tally.record(
          'after-a-report',
          await runAfterReport(browser, pageFile, casesFolder));
      return tally.close();
    });
