// Headless Firefox driven over WebDriver BiDi on a loopback port, with nothing but Node's own
// modules (its WebSocket needs --experimental-websocket on Node 20): the same open, evaluate,
// waitFor, setInputFile and screenshot as chromium.mjs, so that a suite runs in either browser.
// The browser is the one named by REALCHECK_FIREFOX, or firefox-esr (or firefox) on PATH.
import { spawn } from 'node:child_process';
import { writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { BrowserPage, BrowserProcess, findExecutable, makeProfile } from './browser_process.mjs';

export function findFirefox() {
  return findExecutable('REALCHECK_FIREFOX', ['firefox-esr', 'firefox']);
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

export class Browser extends BrowserProcess {
  static async launch() {
    const executable = findFirefox();
    if (executable === null) throw new Error('no firefox on PATH and REALCHECK_FIREFOX unset');
    const profile = makeProfile('firefox');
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
    super(child, profile);
    this.socket = socket;
    socket.onmessage = (event) => {
      const message = JSON.parse(event.data);
      this.settle(message.id, message.type === 'error' ? message.message : null, message.result);
    };
  }

  send(method, params = {}) {
    return this.call(method, (id) => this.socket.send(JSON.stringify({ id, method, params })));
  }

  async open(url, { width = 1000, height = 900 } = {}) {
    const { context } = await this.send('browsingContext.create', { type: 'tab' });
    await this.send('browsingContext.setViewport', { context, viewport: { width, height } });
    await this.send('browsingContext.navigate', { context, url, wait: 'complete' });
    return new Page(this, context);
  }

  close() {
    return this.end('browser.close');
  }
}

export class Page extends BrowserPage {
  constructor(browser, context) {
    super();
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
