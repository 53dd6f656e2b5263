// Headless Firefox driven over WebDriver BiDi on a loopback port, with nothing but Node's own
// modules (its WebSocket needs --experimental-websocket on Node 20): the same open, evaluate,
// waitFor, setInputFile and screenshot as chromium.mjs, so that a suite runs in either browser.
// The browser is the one named by REALCHECK_FIREFOX, or firefox-esr (or firefox) on PATH.
import { spawn } from 'node:child_process';
import { existsSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { delimiter, join } from 'node:path';

export function findFirefox() {
  if (process.env.REALCHECK_FIREFOX) return process.env.REALCHECK_FIREFOX;
  for (const folder of (process.env.PATH || '').split(delimiter)) {
    for (const name of ['firefox-esr', 'firefox']) {
      const path = join(folder, name);
      if (folder && existsSync(path)) return path;
    }
  }
  return null;
}

// Settings that keep a test browser off the network and quiet.
const kPreferences = {
  'app.update.disabledForTesting': true,
  'browser.safebrowsing.malware.enabled': false,
  'browser.safebrowsing.phishing.enabled': false,
  'datareporting.policy.dataSubmissionEnabled': false,
  'network.captive-portal-service.enabled': false,
  'network.connectivity-service.enabled': false,
  'toolkit.telemetry.reportingpolicy.firstRun': false,
};

export class Browser {
  static async launch() {
    const executable = findFirefox();
    if (executable === null) throw new Error('no firefox on PATH and REALCHECK_FIREFOX unset');
    const profile = mkdtempSync(join(tmpdir(), 'realcheck-firefox-'));
    writeFileSync(join(profile, 'user.js'), Object.entries(kPreferences)
      .map(([name, value]) => 'user_pref(' + JSON.stringify(name) + ', ' + JSON.stringify(value) + ');\n')
      .join(''));
    const child = spawn(executable, ['--headless', '--no-remote', '--profile', profile,
                                     '--remote-debugging-port=0', 'about:blank'],
                        { stdio: ['ignore', 'ignore', 'pipe'] });
    // Firefox names its port on standard error once it listens.
    const address = await new Promise((resolve, reject) => {
      let log = '';
      const timer = setTimeout(() => reject(new Error('firefox did not start:\n' + log)), 60000);
      child.stderr.on('data', (chunk) => {
        log = (log + chunk).slice(-4000);
        const found = /WebDriver BiDi listening on (ws:\/\/\S+)/.exec(log);
        if (found) {
          clearTimeout(timer);
          resolve(found[1]);
        }
      });
      child.on('exit', () => reject(new Error('firefox ended:\n' + log)));
    });
    const socket = new WebSocket(address + '/session');
    await new Promise((resolve, reject) => {
      socket.onopen = resolve;
      socket.onerror = () => reject(new Error('cannot reach firefox at ' + address));
    });
    const browser = new Browser(child, profile, socket);
    await browser.send('session.new', { capabilities: {} });
    return browser;
  }

  constructor(child, profile, socket) {
    this.child = child;
    this.profile = profile;
    this.socket = socket;
    this.nextId = 1;
    this.waiting = new Map();
    socket.onmessage = (event) => {
      const message = JSON.parse(event.data);
      const call = this.waiting.get(message.id);
      if (!call) return;
      this.waiting.delete(message.id);
      if (message.type === 'error') call.reject(new Error(call.method + ': ' + message.message));
      else call.resolve(message.result);
    };
  }

  send(method, params = {}) {
    const id = this.nextId++;
    return new Promise((resolve, reject) => {
      this.waiting.set(id, { resolve, reject, method });
      this.socket.send(JSON.stringify({ id, method, params }));
    });
  }

  async open(url, { width = 1000, height = 900 } = {}) {
    const { context } = await this.send('browsingContext.create', { type: 'tab' });
    await this.send('browsingContext.setViewport', { context, viewport: { width, height } });
    await this.send('browsingContext.navigate', { context, url, wait: 'complete' });
    return new Page(this, context);
  }

  async close() {
    const ended = new Promise((resolve) => {
      if (this.child.exitCode !== null) resolve();
      else this.child.once('exit', resolve);
    });
    this.send('browser.close').catch(() => {});  // it may end before it answers
    const timer = setTimeout(() => this.child.kill(), 5000);
    await ended;
    clearTimeout(timer);
    rmSync(this.profile, { recursive: true, force: true, maxRetries: 3 });
  }
}

export class Page {
  constructor(browser, context) {
    this.browser = browser;
    this.context = context;
  }

  // The value of an expression in the page, promises awaited; it travels as JSON.
  async evaluate(expression) {
    const reply = await this.browser.send('script.evaluate', {
      expression: '(async () => JSON.stringify(await (' + expression + ')))()',
      target: { context: this.context }, awaitPromise: true, resultOwnership: 'none' });
    if (reply.type === 'exception') {
      throw new Error('in the page: ' + (reply.exceptionDetails?.text || 'an exception'));
    }
    const text = reply.result.value;
    return text === undefined ? undefined : JSON.parse(text);
  }

  async waitFor(expression, timeoutMs = 20000) {
    const start = Date.now();
    while (!(await this.evaluate(expression))) {
      if (Date.now() - start > timeoutMs) throw new Error('timed out waiting for ' + expression);
      await new Promise((r) => setTimeout(r, 20));
    }
  }

  async setInputFile(selector, path) {
    const reply = await this.browser.send('script.evaluate', {
      expression: 'document.querySelector(' + JSON.stringify(selector) + ')',
      target: { context: this.context }, awaitPromise: false, resultOwnership: 'root' });
    await this.browser.send('input.setFiles', {
      context: this.context, element: { sharedId: reply.result.sharedId }, files: [path] });
  }

  async screenshot() {
    const { data } = await this.browser.send('browsingContext.captureScreenshot',
                                             { context: this.context, origin: 'document' });
    return Buffer.from(data, 'base64');
  }
}
