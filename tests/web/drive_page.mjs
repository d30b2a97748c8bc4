#!/usr/bin/env node
// Drives Debian's headless Chromium against a page through the DevTools
// protocol: collects console output, optionally clicks the first <canvas>,
// waits for console lines, and saves the canvas as a PNG.
//
//   node --experimental-websocket tests/web/drive_page.mjs --url URL --out DIR
//        [--click] [--wait-console REGEX]... [--timeout SECONDS]
//        [--canvas-png NAME]
//
// Output:  DIR/console.txt   every console message, exception and log entry,
//                             in arrival order, one per line as `TYPE: TEXT`
//                             (exceptions as `exception: ...`, log entries as
//                             `LEVEL: [SOURCE] ...`);
//          DIR/chromium.txt  Chromium's own standard error (GPU diagnostics).
// Stdout:  `load: N ms` (navigation start to the load event), then for each
//          wait the matching console line and `match: N ms` (navigation start
//          to that line).
// Exit:    0 when every wait was met and no console error, error log entry or
//          exception occurred; 1 otherwise (with the reason, the errors and
//          the last 20 console lines on stderr); 2 for bad arguments.
//
// No dependencies: Node 20's WebSocket client (flag --experimental-websocket,
// built in from Node 22 on) and /usr/bin/chromium (env CHROMIUM overrides).

import { spawn } from 'node:child_process';
import { mkdtempSync, mkdirSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

// WebGL 2 without a GPU: ANGLE on SwiftShader (Vulkan). Without the opt-in
// flag Chromium still falls back to it but logs that the automatic fallback
// is deprecated, so it may go away.
const CHROMIUM_FLAGS = [
  '--headless', '--no-sandbox', '--no-first-run',
  '--disable-background-networking', '--disable-component-update',
  '--disable-sync', '--disable-quic',
  '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
  '--hide-scrollbars', '--mute-audio',
  '--remote-debugging-port=0',
];
// Keys --then-press can give, as DevTools names them.
const KEYS = { Escape: { key: 'Escape', code: 'Escape', windowsVirtualKeyCode: 27 } };
const ERROR_GRACE_MS = 1000; // after an error, collect this long, then stop

function usage(msg) {
  if (msg) process.stderr.write(`drive_page: ${msg}\n`);
  process.stderr.write('usage: node --experimental-websocket drive_page.mjs --url URL --out DIR ' +
    '[--click] [--wait-console REGEX]... [--timeout SECONDS] [--canvas-png NAME] [--window WxH]\n' +
    '       [--then-press KEY [--then-wait REGEX]...]   (after the picture: a key, then more console lines)\n');
  process.exit(2);
}

function parseArgs(argv) {
  const o = { click: false, waits: [], timeout: 120, url: null, out: null, png: null, window: '1280,800',
    press: null, after: [] };
  for (let i = 0; i < argv.length; i++) {
    const a = argv[i];
    const val = () => (i + 1 < argv.length ? argv[++i] : usage(`${a} needs a value`));
    if (a === '--url') o.url = val();
    else if (a === '--out') o.out = val();
    else if (a === '--click') o.click = true;
    else if (a === '--wait-console') {
      const s = val();
      try { o.waits.push(new RegExp(s)); } catch (e) { usage(`bad regex ${s}: ${e.message}`); }
    } else if (a === '--timeout') {
      o.timeout = Number(val());
      if (!(o.timeout > 0)) usage('--timeout needs a positive number of seconds');
    } else if (a === '--canvas-png') o.png = val();
    else if (a === '--then-press') {
      o.press = val();
      if (!KEYS[o.press]) usage(`--then-press knows ${Object.keys(KEYS).join(', ')}`);
    } else if (a === '--then-wait') {
      const t = val();
      try { o.after.push(new RegExp(t)); } catch (e) { usage(`bad regex ${t}: ${e.message}`); }
    } else if (a === '--window') {
      const m = /^(\d+)x(\d+)$/.exec(val());
      if (!m) usage('--window wants WxH');
      o.window = `${m[1]},${m[2]}`;
    }
    else usage(`unknown argument ${a}`);
  }
  if (!o.url || !o.out) usage('--url and --out are required');
  if (o.png && (o.png.includes('/') || o.png.startsWith('.'))) usage('--canvas-png takes a plain file name');
  if (typeof WebSocket !== 'function') usage('no WebSocket: run node with --experimental-websocket');
  return o;
}

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// ---- console text -----------------------------------------------------------

function remoteToString(r) {
  if (!r) return '';
  if ('value' in r) return typeof r.value === 'string' ? r.value : JSON.stringify(r.value);
  if (r.unserializableValue) return r.unserializableValue;
  if (r.type === 'undefined') return 'undefined';
  return r.description ?? r.className ?? r.type;
}

// console.log('%s is %d', a, b): apply the usual substitutions, append the rest.
function formatArgs(args) {
  if (!args || args.length === 0) return '';
  let rest = args.slice(1);
  let head = remoteToString(args[0]);
  if (args[0].type === 'string' && head.includes('%')) {
    head = head.replace(/%([sdifoOc%])/g, (m, k) => {
      if (k === '%') return '%';
      if (rest.length === 0) return m;
      const a = rest.shift();
      if (k === 'c') return '';
      if (k === 'd' || k === 'i') return String(Math.trunc(Number(a.value ?? a.description)));
      if (k === 'f') return String(Number(a.value ?? a.description));
      return remoteToString(a);
    });
  }
  return [head, ...rest.map(remoteToString)].join(' ');
}

function exceptionText(d) {
  const ex = d.exception;
  let t = (ex && (ex.description ?? remoteToString(ex))) || d.text || 'exception';
  if (d.url && !t.includes(d.url)) t += ` (${d.url}:${d.lineNumber + 1}:${d.columnNumber + 1})`;
  return t;
}

// ---- DevTools connection ----------------------------------------------------

class Cdp {
  constructor(wsUrl) {
    this.nextId = 1;
    this.pending = new Map();
    this.handlers = [];
    this.closed = false;
    this.ws = new WebSocket(wsUrl);
    this.opened = new Promise((resolve, reject) => {
      this.ws.addEventListener('open', () => resolve());
      this.ws.addEventListener('error', () => reject(new Error(`cannot connect to ${wsUrl}`)));
    });
    this.ws.addEventListener('message', (ev) => this.onMessage(ev.data));
    this.ws.addEventListener('close', () => {
      this.closed = true;
      for (const { reject } of this.pending.values()) reject(new Error('DevTools connection closed'));
      this.pending.clear();
    });
  }

  onMessage(data) {
    const msg = JSON.parse(typeof data === 'string' ? data : Buffer.from(data).toString('utf8'));
    if (msg.id !== undefined) {
      const p = this.pending.get(msg.id);
      if (!p) return;
      this.pending.delete(msg.id);
      if (msg.error) p.reject(new Error(`${p.method}: ${msg.error.message} ${msg.error.data ?? ''}`.trim()));
      else p.resolve(msg.result);
    } else {
      for (const h of this.handlers) h(msg.method, msg.params ?? {}, msg.sessionId);
    }
  }

  send(method, params = {}, sessionId) {
    if (this.closed) return Promise.reject(new Error('DevTools connection closed'));
    const id = this.nextId++;
    const msg = { id, method, params };
    if (sessionId) msg.sessionId = sessionId;
    return new Promise((resolve, reject) => {
      this.pending.set(id, { resolve, reject, method });
      this.ws.send(JSON.stringify(msg));
    });
  }

  on(handler) { this.handlers.push(handler); }
  close() { try { this.ws.close(); } catch { /* already gone */ } }
}

// ---- Chromium ---------------------------------------------------------------

function launchChromium(profileDir, stderrChunks, windowSize) {
  const bin = process.env.CHROMIUM || '/usr/bin/chromium';
  // Own process group, so that the browser and its helpers die together.
  const proc = spawn(bin, [...CHROMIUM_FLAGS, `--window-size=${windowSize}`, `--user-data-dir=${profileDir}`,
    'about:blank'],
    { stdio: ['ignore', 'ignore', 'pipe'], detached: true });
  const exited = new Promise((r) => proc.on('exit', (code, sig) => r({ code, sig })));
  const endpoint = new Promise((resolve, reject) => {
    let buf = '';
    proc.stderr.setEncoding('utf8');
    proc.stderr.on('data', (s) => {
      stderrChunks.push(s);
      buf += s;
      const m = /DevTools listening on (ws:\/\/\S+)/.exec(buf);
      if (m) resolve(m[1]);
    });
    proc.on('error', (e) => reject(new Error(`cannot start ${bin}: ${e.message}`)));
    exited.then(({ code, sig }) => reject(new Error(`${bin} exited early (${sig ?? code})`)));
  });
  return { proc, exited, endpoint };
}

async function killChromium(browser, cdp) {
  if (!browser) return;
  const { proc, exited } = browser;
  const gone = () => proc.exitCode !== null || proc.signalCode !== null;
  if (!gone() && cdp && !cdp.closed) {
    cdp.send('Browser.close').catch(() => {});
    await Promise.race([exited, sleep(2000)]);
  }
  // Whatever is left of the group we started (browser, zygote, GPU process).
  try { process.kill(-proc.pid, 'SIGKILL'); } catch { /* no such group */ }
  await Promise.race([exited, sleep(3000)]);
}

// ---- main -------------------------------------------------------------------

async function main() {
  const opt = parseArgs(process.argv.slice(2));
  mkdirSync(opt.out, { recursive: true });
  const profileDir = mkdtempSync(join(tmpdir(), 'drive_page-profile-'));
  const stderrChunks = [];
  const lines = [];      // console.txt, in order
  const errors = [];     // lines that make the run fail
  let browser = null;
  let cdp = null;
  let failure = null;    // first reason to stop early
  let wake = null;       // resolves the current wait when something arrives
  const poke = () => { if (wake) { const w = wake; wake = null; w(); } };
  const nextEvent = (ms) => new Promise((r) => { wake = r; setTimeout(r, ms); });

  const deadline = Date.now() + opt.timeout * 1000;
  const timeLeft = () => deadline - Date.now();
  let timedOut = false;
  const globalTimer = setTimeout(() => { timedOut = true; poke(); }, opt.timeout * 1000);
  // A signal or Chromium's death ends any step at once.
  let abort;
  const aborted = new Promise((_, rej) => { abort = (why) => { failure ??= why; poke(); rej(null); }; });
  aborted.catch(() => {});
  // Bound a single step by the time that is left for the whole run.
  const bounded = (p, what) => Promise.race([p, aborted, new Promise((_, rej) =>
    setTimeout(() => rej(new Error(`timed out (${opt.timeout} s) while ${what}`)), Math.max(0, timeLeft())))]);

  let signalled = false;
  const onSignal = (sig) => { signalled = true; abort(`killed by ${sig}`); };
  process.on('SIGINT', onSignal);
  process.on('SIGTERM', onSignal);

  let status = 1;
  let closing = false; // Chromium's exit is expected from here on
  let navStartEpochMs = null; // performance.timeOrigin of the page
  try {
    browser = launchChromium(profileDir, stderrChunks, opt.window);
    browser.exited.then(({ code, sig }) => { if (!closing) abort(`Chromium exited (${sig ?? code})`); });
    const wsUrl = await bounded(browser.endpoint, 'waiting for Chromium to start');
    cdp = new Cdp(wsUrl);
    await bounded(cdp.opened, 'connecting to DevTools');

    let sessionId = null;
    let loaded = false;
    let loadEventWall = null;
    const record = (type, text, timestamp) => {
      const line = `${type}: ${text}`.replace(/\r?\n/g, '\n    ');
      lines.push({ line, text, time: timestamp ?? Date.now() });
      if (type === 'error' || type === 'exception') {
        errors.push(line);
        if (!failure) setTimeout(() => { failure ??= `error on the page: ${line.split('\n')[0]}`; poke(); }, ERROR_GRACE_MS);
      }
      poke();
    };
    cdp.on((method, p, sid) => {
      if (sid !== sessionId) return;
      if (method === 'Runtime.consoleAPICalled') record(p.type, formatArgs(p.args), p.timestamp);
      else if (method === 'Runtime.exceptionThrown') record('exception', exceptionText(p.exceptionDetails), p.timestamp);
      else if (method === 'Log.entryAdded') {
        const e = p.entry;
        if (e.source === 'console-api') return; // already seen as Runtime.consoleAPICalled
        let level = e.level;
        let note = '';
        // The browser asks for /favicon.ico by itself; its 404 is no page error.
        if (e.source === 'network' && /\/favicon\.ico(\?|$)/.test(e.url ?? '') && level === 'error') {
          level = 'warning';
          note = ' (asked for by the browser, not by the page: not counted as an error)';
        }
        record(level, `[${e.source}] ${e.text}${e.url ? ` (${e.url})` : ''}${note}`, e.timestamp);
      } else if (method === 'Page.loadEventFired') { loaded = true; loadEventWall = Date.now(); poke(); }
      else if (method === 'Inspector.targetCrashed') { failure ??= 'the page crashed'; poke(); }
    });
    cdp.on((method, p) => {
      if (method === 'Target.detachedFromTarget' && p.sessionId === sessionId) {
        failure ??= 'the page went away'; poke();
      }
    });

    const { targetId } = await bounded(cdp.send('Target.createTarget', { url: 'about:blank' }), 'opening a page');
    ({ sessionId } = await bounded(cdp.send('Target.attachToTarget', { targetId, flatten: true }), 'attaching'));
    const S = (method, params) => bounded(cdp.send(method, params, sessionId), method);
    await S('Runtime.enable');
    await S('Log.enable');
    await S('Page.enable');
    // The page's viewport is the window's size exactly (a headless window's
    // own frame would take some of it).
    const [vw, vh] = opt.window.split(',').map(Number);
    await S('Emulation.setDeviceMetricsOverride', { width: vw, height: vh, deviceScaleFactor: 1, mobile: false });
    const nav = await S('Page.navigate', { url: opt.url });
    if (nav.errorText) throw new Error(`cannot open ${opt.url}: ${nav.errorText}`);

    const evaluate = async (expression) => {
      const r = await S('Runtime.evaluate', { expression, returnByValue: true, awaitPromise: true });
      if (r.exceptionDetails) throw new Error(`evaluating in the page: ${exceptionText(r.exceptionDetails)}`);
      return r.result.value;
    };
    // Waits until check() is true; events and the timers poke it.
    const waitFor = async (check, what) => {
      for (;;) {
        if (check()) return true;
        if (failure) return false;
        if (timedOut) { failure = `timed out after ${opt.timeout} s ${what}`; return false; }
        await nextEvent(Math.min(250, Math.max(1, timeLeft())));
      }
    };
    const canvasRect = () => evaluate(`(() => {
      const c = document.querySelector('canvas');
      if (!c) return null;
      const r = c.getBoundingClientRect();
      return { x: r.left + window.scrollX, y: r.top + window.scrollY, w: r.width, h: r.height,
               vx: r.left + r.width / 2, vy: r.top + r.height / 2 };
    })()`);

    if (!(await waitFor(() => loaded, 'waiting for the load event'))) throw null;
    const nt = await evaluate(`(() => { const n = performance.getEntriesByType('navigation')[0];
      return { origin: performance.timeOrigin, load: n ? n.loadEventStart : null }; })()`);
    navStartEpochMs = nt.origin;
    const loadMs = nt.load ?? (loadEventWall - nt.origin);
    process.stdout.write(`load: ${Math.round(loadMs)} ms\n`);

    let rect = null;
    if (opt.click) {
      // The canvas may be made by script after the load event.
      while (!(rect = await canvasRect()) || rect.w === 0) {
        if (failure || timedOut) { failure ??= `timed out after ${opt.timeout} s waiting for a <canvas> to click`; throw null; }
        await sleep(100);
      }
      const at = { x: rect.vx, y: rect.vy, button: 'left', clickCount: 1 };
      await S('Input.dispatchMouseEvent', { type: 'mouseMoved', x: at.x, y: at.y });
      await S('Input.dispatchMouseEvent', { type: 'mousePressed', ...at });
      await S('Input.dispatchMouseEvent', { type: 'mouseReleased', ...at });
    }

    let from = 0;
    const waitForLine = async (re) => {
      let hit = -1;
      const ok = await waitFor(() => {
        for (; from < lines.length; from++) {
          if (re.test(lines[from].text) || re.test(lines[from].line)) { hit = from++; return true; }
        }
        return false;
      }, `waiting for a console line matching /${re.source}/`);
      if (!ok) throw null;
      process.stdout.write(`${lines[hit].line}\n`);
      process.stdout.write(`match: ${Math.round(lines[hit].time - navStartEpochMs)} ms\n`);
    };
    for (const re of opt.waits) await waitForLine(re);

    if (opt.png) {
      // A screenshot clipped to the canvas: reads what was composited, so it
      // works for WebGL canvases without preserveDrawingBuffer (toDataURL
      // would read back an empty buffer there once the frame was shown).
      rect = await canvasRect();
      if (!rect || rect.w === 0 || rect.h === 0) throw new Error('no visible <canvas> to save');
      const shot = await S('Page.captureScreenshot', {
        format: 'png', fromSurface: true, captureBeyondViewport: true,
        clip: { x: rect.x, y: rect.y, width: rect.w, height: rect.h, scale: 1 },
      });
      writeFileSync(join(opt.out, opt.png), Buffer.from(shot.data, 'base64'));
    }

    if (opt.press) {
      const k = KEYS[opt.press];
      await S('Input.dispatchKeyEvent', { type: 'keyDown', ...k });
      await S('Input.dispatchKeyEvent', { type: 'keyUp', ...k });
      for (const re of opt.after) await waitForLine(re);
    }

    // An error that came in just now still counts.
    if (errors.length && !failure) failure = `error on the page: ${errors[0].split('\n')[0]}`;
    if (!failure) status = 0;
  } catch (e) {
    if (e) failure ??= e.message ?? String(e);
  } finally {
    clearTimeout(globalTimer);
    closing = true;
    await killChromium(browser, cdp);
    if (cdp) cdp.close();
    for (let i = 0; i < 5; i++) { // Chromium's helpers may still be writing
      try { rmSync(profileDir, { recursive: true, force: true }); break; } catch { await sleep(200); }
    }
    try {
      writeFileSync(join(opt.out, 'console.txt'), lines.map((l) => `${l.line}\n`).join(''));
      writeFileSync(join(opt.out, 'chromium.txt'), stderrChunks.join(''));
    } catch (e) { failure ??= `cannot write to ${opt.out}: ${e.message}`; status = 1; }
  }

  if (status !== 0) {
    const err = process.stderr;
    err.write(`FAILED: ${failure ?? 'unknown reason'}\n`);
    if (errors.length) err.write(`errors (${errors.length}):\n${errors.map((l) => `  ${l}\n`).join('')}`);
    err.write(`last ${Math.min(20, lines.length)} of ${lines.length} console lines:\n`);
    err.write(lines.slice(-20).map((l) => `  ${l.line}\n`).join(''));
  }
  process.exit(signalled ? 1 : status);
}

main().catch((e) => { process.stderr.write(`drive_page: ${e.stack ?? e}\n`); process.exit(1); });
