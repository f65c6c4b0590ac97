// The page's side of PAVLEX: the console as a terminal where standard
// input and output are one device, the working folder in memory, the
// links to the files a run writes, and pavlex-audit on the same data.
//
// The interface that tests and users' own automation rely on (doc/web.md):
// #screen holds the console's text, #answer the line being typed (Enter
// sends it), #files puts files in the working folder, #downloads links to
// each file the run has written, and document.body.dataset.state is
// "waiting" while the program waits for a line, "running" otherwise and
// "ended" at the end, with document.body.dataset.status the exit status.
'use strict';

// A block of its own: nothing here is a global of the page.
{
  // The working folder of every run, emscripten's own.
  const HOME = '/home/web_user';

  const byId = (id) => document.getElementById(id);
  const screen = byId('screen');
  const answerLine = byId('answer-line');
  const answer = byId('answer');
  const fileInput = byId('files');
  const dropZone = byId('drop-zone');
  const folderList = byId('folder');
  const downloads = byId('downloads');
  const statusLine = byId('status');
  const auditFile = byId('audit-file');
  const auditK = byId('audit-k');
  const auditN = byId('audit-n');
  const auditOutput = byId('audit-output');
  const checkButton = byId('check-digits');

  const screenText = document.createTextNode('');
  screen.append(screenText);
  const encoder = new TextEncoder();
  const LINE_FEED = 10;

  // The files of the working folder, carried from one run to the next:
  // name -> bytes.
  const folder = new Map();
  // The links' object URLs, given back when the links are made again.
  let linkUrls = [];
  let run = null;
  // Files being read in: a typed line waits for them, so that an answer
  // naming a file just put in finds it.
  let filesArriving = 0;

  function setState(state) {
    document.body.dataset.state = state;
  }

  function show(text) {
    screenText.appendData(text);
    screen.scrollTop = screen.scrollHeight;
  }

  // A terminal's input, line by line as a terminal hands it over: a read
  // takes at most the size it asks for of the next typed line, and what it
  // leaves of a line goes to the next read; an empty piece is the end of
  // the input. A read that finds nothing typed waits.
  class TerminalInput {
    constructor(onWait) {
      this.pieces = [];
      this.rest = null;
      this.pending = null;
      this.onWait = onWait;
    }

    // A typed line with the line feed of its Enter, the text before an
    // end-of-input key (without one), or an empty array for the end.
    type(bytes) {
      this.pieces.push(bytes);
      this.deliver();
    }

    read(size) {
      return new Promise((resolve) => {
        this.pending = {size, resolve};
        this.deliver();
      });
    }

    deliver() {
      if (this.pending === null) return;
      if (filesArriving > 0) {
        // A line typed meanwhile is the program's already.
        if (this.rest !== null || this.pieces.length > 0) setState('running');
        return;
      }
      let bytes = this.rest;
      if (bytes === null) {
        if (this.pieces.length === 0) {
          this.onWait();
          return;
        }
        bytes = this.pieces.shift();
      }
      const {size, resolve} = this.pending;
      this.pending = null;
      this.rest = bytes.length > size ? bytes.subarray(size) : null;
      setState('running');
      resolve(bytes.subarray(0, size));
    }
  }

  // ---- The working folder of a run.

  function pathOf(name) {
    return HOME + '/' + name;
  }

  // The regular files of the working folder, with their nodes.
  function filesOf(FS) {
    const files = [];
    for (const name of FS.readdir(HOME)) {
      if (name === '.' || name === '..') continue;
      const path = pathOf(name);
      if (!FS.isFile(FS.stat(path).mode)) continue;
      files.push({name, node: FS.lookupPath(path).node});
    }
    return files.sort(byName);
  }

  // Byte order of the names, as a listing of the folder shows them.
  function byName(a, b) {
    return a.name < b.name ? -1 : Number(a.name > b.name);
  }

  function putFiles(FS, names) {
    for (const name of names) FS.writeFile(pathOf(name), folder.get(name));
  }

  // The folder as the run has it now becomes the one the next run and the
  // audit start with.
  function takeFolder(FS) {
    folder.clear();
    for (const file of filesOf(FS)) {
      folder.set(file.name, FS.readFile(pathOf(file.name)));
    }
  }

  function listFolder() {
    folderList.replaceChildren();
    const chosen = auditFile.value;
    auditFile.replaceChildren();
    for (const [name, bytes] of folder) {
      const item = document.createElement('li');
      item.textContent = `${name} (${bytes.length} bytes)`;
      folderList.append(item);
      auditFile.append(new Option(name, name, false, name === chosen));
    }
  }

  // A link for each file that the run has written (or made, or put in
  // the place of another by a rename): those of the working folder that
  // were not put in as they are now, then those it wrote elsewhere.
  function refreshLinks() {
    if (run === null || run.module === null) return;
    const FS = run.module.FS;
    const written = run.module.filesWritten();
    for (const url of linkUrls) URL.revokeObjectURL(url);
    linkUrls = [];
    downloads.replaceChildren();
    const linked = new Set();
    for (const file of filesOf(FS)) {
      if (run.given.get(file.name) !== file.node || written.has(file.node)) {
        addLink(file.name, FS.readFile(pathOf(file.name)));
      }
      linked.add(file.node);
    }
    for (const node of written) {
      if (linked.has(node) || !FS.isFile(node.mode)) continue;
      const path = FS.getPath(node);
      const found = FS.analyzePath(path);
      if (found.exists && found.object === node) {
        addLink(node.name, FS.readFile(path));
      }
    }
    takeFolder(FS);
    listFolder();
    prefillAudit();
  }

  function addLink(name, bytes) {
    const url = URL.createObjectURL(
        new Blob([bytes], {type: 'application/octet-stream'}));
    linkUrls.push(url);
    const link = document.createElement('a');
    link.href = url;
    link.download = name;
    link.textContent = name;
    const item = document.createElement('li');
    item.append(link, ` (${bytes.length} bytes)`);
    downloads.append(item);
  }

  // Files picked or dropped: into the folder, and into the running
  // program's, also while it waits for an answer.
  async function addFiles(fileList) {
    const names = [];
    ++filesArriving;
    try {
      for (const file of fileList) {
        folder.set(file.name, new Uint8Array(await file.arrayBuffer()));
        names.push(file.name);
      }
    } finally {
      --filesArriving;
    }
    if (run !== null && run.module !== null && !run.ended) {
      const FS = run.module.FS;
      putFiles(FS, names);
      const written = run.module.filesWritten();
      for (const name of names) {
        const node = FS.lookupPath(pathOf(name)).node;
        run.given.set(name, node);
        written.delete(node);
      }
    }
    listFolder();
    if (run !== null) run.input.deliver();
  }

  // ---- A run of the program.

  function startRun() {
    screenText.data = '';
    statusLine.textContent = '';
    delete document.body.dataset.status;
    downloads.replaceChildren();
    setState('running');
    const decoders = {1: new TextDecoder(), 2: new TextDecoder()};
    const thisRun = {
      module: null,
      ended: false,
      // The files as the run was given them: name -> node.
      given: new Map(),
      input: null,
      reportsSeen: 0,
    };
    thisRun.input = new TerminalInput(() => {
      if (run !== thisRun) return;
      refreshLinks();
      setState('waiting');
    });
    run = thisRun;
    const end = (status, message) => {
      if (thisRun.ended || run !== thisRun) return;
      thisRun.ended = true;
      for (const fd of [1, 2]) show(decoders[fd].decode());
      refreshLinks();
      statusLine.textContent = message;
      document.body.dataset.status = String(status);
      setState('ended');
      answer.disabled = true;
    };
    createPavlex({
      consoleWrite: (fd, bytes) => {
        if (run === thisRun) show(decoders[fd].decode(bytes, {stream: true}));
      },
      consoleRead: (size) => thisRun.input.read(size),
      onExit: (status) =>
          end(status, `The program ended with exit status ${status}.`),
      onAbort: (what) => end('abort', `The program failed: ${what}`),
      print: (text) => console.log(text),
      printErr: (text) => console.error(text),
    }).then((module) => {
      if (run !== thisRun) return;
      thisRun.module = module;
      module.FS.chdir(HOME);
      putFiles(module.FS, folder.keys());
      for (const file of filesOf(module.FS)) {
        thisRun.given.set(file.name, file.node);
      }
      module.callMain([]);
    });
    answer.disabled = false;
    answer.focus();
  }

  // What Enter sends: the line and its line feed; the terminal shows the
  // line and goes to the next. The end-of-input key (Ctrl-D) sends the
  // text before it without a line end, or on an empty line the end.
  function send(withLineEnd) {
    if (run === null || run.ended) return;
    const text = answer.value;
    answer.value = '';
    const typed = encoder.encode(text);
    let bytes = typed;
    if (withLineEnd) {
      bytes = new Uint8Array(typed.length + 1);
      bytes.set(typed);
      bytes[typed.length] = LINE_FEED;
    }
    show(withLineEnd ? text + '\r\n' : text);
    run.input.type(bytes);
  }

  answerLine.addEventListener('submit', (event) => {
    event.preventDefault();
    send(true);
  });
  // Enter sends the line at its key (a script's own key event too); the
  // form's submission stays for keyboards that only submit.
  answer.addEventListener('keydown', (event) => {
    if (event.key === 'Enter' && !event.isComposing) {
      event.preventDefault();
      send(true);
    } else if (event.ctrlKey && (event.key === 'd' || event.key === 'D')) {
      event.preventDefault();
      send(false);
    }
  });
  byId('new-run').addEventListener('click', startRun);

  fileInput.addEventListener('change', () => {
    addFiles(Array.from(fileInput.files)).then(() => {
      fileInput.value = '';
    });
  });
  // A file dropped anywhere is put in the folder; the browser must not
  // open it in place of the page.
  document.addEventListener('dragover', (event) => {
    event.preventDefault();
    dropZone.classList.add('dragging');
  });
  document.addEventListener(
      'dragleave', () => dropZone.classList.remove('dragging'));
  document.addEventListener('drop', (event) => {
    event.preventDefault();
    dropZone.classList.remove('dragging');
    addFiles(Array.from(event.dataTransfer.files));
  });

  // ---- pavlex-audit.

  // After a new report on the screen: the data file the run read last,
  // the k of the report's model and its number of data points.
  function prefillAudit() {
    const text = screenText.data;
    const reports = text.split('multiple regression model:');
    if (reports.length - 1 === run.reportsSeen) return;
    run.reportsSeen = reports.length - 1;
    const report = reports[reports.length - 1];
    const model = report.slice(0, report.indexOf('\n'));
    const rows = /number of data points\s+(\d+)/.exec(report);
    auditK.value = String((model.match(/b\d/g) || []).length - 1);
    if (rows) auditN.value = rows[1];
    const read = run.module.lastFileRead;
    if (read) {
      const name =
          read.startsWith(HOME + '/') ? read.slice(HOME.length + 1) : read;
      if (folder.has(name)) auditFile.value = name;
    }
  }

  function checkDigits() {
    const args = [auditFile.value, auditK.value];
    if (auditN.value !== '') args.push(auditN.value);
    auditOutput.textContent = '';
    delete auditOutput.dataset.status;
    checkButton.disabled = true;
    const decoder = new TextDecoder();
    let written = '';
    let status = null;
    createPavlexAudit({
      consoleWrite: (fd, bytes) => {
        written += decoder.decode(bytes, {stream: true});
      },
      consoleRead: () => Promise.resolve(new Uint8Array(0)),
      onExit: (code) => {
        status = code;
      },
      print: (text) => console.log(text),
      printErr: (text) => console.error(text),
    }).then((module) => {
      module.FS.chdir(HOME);
      putFiles(module.FS, folder.keys());
      try {
        const returned = module.callMain(args);
        if (status === null) status = returned;
      } catch (failure) {
        written += `pavlex-audit failed: ${failure}\n`;
        status = 'abort';
      }
      auditOutput.textContent = written + decoder.decode();
      auditOutput.dataset.status = String(status);
      checkButton.disabled = false;
    });
  }
  checkButton.addEventListener('click', checkDigits);

  startRun();
}
