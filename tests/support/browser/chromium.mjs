// Headless Chromium driven over its DevTools pipe, with nothing but Node's own modules: start it,
// open a page, evaluate script in it, hand files to its file inputs, take screenshots.
// The browser is the one named by REALCHECK_CHROMIUM, or chromium (or chromium-browser) on PATH.
import { spawn } from 'node:child_process';
import { BrowserPage, BrowserProcess, findExecutable, makeProfile } from './browser_process.mjs';

export function findChromium() {
  return findExecutable('REALCHECK_CHROMIUM', ['chromium', 'chromium-browser']);
}

export class Browser extends BrowserProcess {
  static async launch() {
    const executable = findChromium();
    if (executable === null) throw new Error('no chromium on PATH and REALCHECK_CHROMIUM unset');
    const profile = makeProfile('chromium');
    // The flags keep a headless browser off the network, which this checker's page never needs.
    const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
                  '--disable-background-networking', '--disable-component-update', '--disable-sync',
                  '--disable-extensions', '--hide-scrollbars', '--font-render-hinting=none',
                  '--user-data-dir=' + profile, '--remote-debugging-pipe', 'about:blank'];
    // Chromium's sandbox refuses to start as root; nobody else gets it turned off.
    if (process.getuid?.() === 0) args.unshift('--no-sandbox');
    const child = spawn(executable, args, { stdio: ['ignore', 'ignore', 'pipe', 'pipe', 'pipe'] });
    const browser = new Browser(child, profile);
    await browser.send('Target.setDiscoverTargets', { discover: false });
    return browser;
  }

  constructor(child, profile) {
    super(child, profile);
    this.listeners = [];
    this.log = '';
    child.stderr.on('data', (chunk) => { this.log = (this.log + chunk).slice(-4000); });
    let pending = Buffer.alloc(0);
    child.stdio[4].on('data', (chunk) => {
      pending = Buffer.concat([pending, chunk]);
      let end;
      while ((end = pending.indexOf(0)) >= 0) {
        this.receive(JSON.parse(pending.subarray(0, end).toString('utf8')));
        pending = pending.subarray(end + 1);
      }
    });
    child.on('exit', () => this.failAll(new Error('chromium ended:\n' + this.log)));
  }

  receive(message) {
    if (message.id !== undefined) {
      this.settle(message.id, message.error ? message.error.message : null, message.result);
      return;
    }
    for (const listener of this.listeners) listener(message);
  }

  send(method, params = {}, sessionId = undefined) {
    return this.call(method, (id) => {
      const message = { id, method, params };
      if (sessionId) message.sessionId = sessionId;
      this.child.stdio[3].write(JSON.stringify(message) + '\0');
    });
  }

  // The next event of that name on the session.
  event(method, sessionId) {
    return new Promise((resolve) => {
      const listener = (message) => {
        if (message.method === method && message.sessionId === sessionId) {
          this.listeners.splice(this.listeners.indexOf(listener), 1);
          resolve(message.params);
        }
      };
      this.listeners.push(listener);
    });
  }

  async open(url, { width = 1000, height = 900 } = {}) {
    const { targetId } = await this.send('Target.createTarget', { url: 'about:blank' });
    const { sessionId } = await this.send('Target.attachToTarget', { targetId, flatten: true });
    const page = new Page(this, targetId, sessionId);
    await page.send('Page.enable');
    await page.send('Emulation.setDeviceMetricsOverride',
                    { width, height, deviceScaleFactor: 1, mobile: false });
    const loaded = this.event('Page.loadEventFired', sessionId);
    await page.send('Page.navigate', { url });
    await loaded;
    return page;
  }

  close() {
    return this.end('Browser.close');
  }
}

export class Page extends BrowserPage {
  constructor(browser, targetId, sessionId) {
    super();
    this.browser = browser;
    this.targetId = targetId;
    this.sessionId = sessionId;
  }

  send(method, params = {}) {
    return this.browser.send(method, params, this.sessionId);
  }

  // The value of an expression in the page, promises awaited.
  async evaluate(expression) {
    const { result, exceptionDetails } = await this.send('Runtime.evaluate',
        { expression, awaitPromise: true, returnByValue: true });
    if (exceptionDetails) {
      throw new Error('in the page: ' + (exceptionDetails.exception?.description || exceptionDetails.text));
    }
    return result.value;
  }

  // Chooses the file for an <input type=file>, as a person picking it would.
  async setInputFile(selector, path) {
    const { result } = await this.send('Runtime.evaluate',
        { expression: 'document.querySelector(' + JSON.stringify(selector) + ')' });
    await this.send('DOM.setFileInputFiles', { files: [path], objectId: result.objectId });
  }

  // A PNG of the whole page.
  async screenshot() {
    const height = await this.evaluate('Math.ceil(document.documentElement.scrollHeight)');
    const width = await this.evaluate('Math.ceil(document.documentElement.clientWidth)');
    await this.send('Emulation.setDeviceMetricsOverride',
                    { width, height, deviceScaleFactor: 1, mobile: false });
    const { data } = await this.send('Page.captureScreenshot', { format: 'png' });
    return Buffer.from(data, 'base64');
  }
}
