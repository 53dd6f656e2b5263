// What the headless-browser drivers (chromium.mjs, firefox.mjs) do alike, whatever protocol they
// speak: find the executable, give it a throw-away profile folder, number the calls and match
// each answer to its call, end the process and remove the folder, and poll a page's expression.
import { existsSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { delimiter, join } from 'node:path';

// The executable named by the environment variable, or the first of the names found on PATH.
export function findExecutable(variable, names) {
  if (process.env[variable]) return process.env[variable];
  for (const folder of (process.env.PATH || '').split(delimiter)) {
    for (const name of names) {
      const path = join(folder, name);
      if (folder && existsSync(path)) return path;
    }
  }
  return null;
}

export function makeProfile(browserName) {
  return mkdtempSync(join(tmpdir(), 'realcheck-' + browserName + '-'));
}

// A browser process and its calls: a driver's send() hands call() a function that writes the
// numbered message, and its reader hands each answer to settle().
export class BrowserProcess {
  constructor(child, profile) {
    this.child = child;
    this.profile = profile;
    this.nextId = 1;
    this.waiting = new Map();
  }

  call(method, write) {
    const id = this.nextId++;
    return new Promise((resolve, reject) => {
      this.waiting.set(id, { resolve, reject, method });
      write(id);
    });
  }

  // The call of that id ends with the result, or fails with the error text unless it is null.
  settle(id, errorText, result) {
    const call = this.waiting.get(id);
    if (!call) return;
    this.waiting.delete(id);
    if (errorText !== null) call.reject(new Error(call.method + ': ' + errorText));
    else call.resolve(result);
  }

  failAll(error) {
    for (const { reject } of this.waiting.values()) reject(error);
    this.waiting.clear();
  }

  // Asks the browser to close with that call, kills it if it has not ended within 5 s, and
  // removes its profile folder.
  async end(closeMethod) {
    const ended = new Promise((resolve) => {
      if (this.child.exitCode !== null) resolve();
      else this.child.once('exit', resolve);
    });
    this.send(closeMethod).catch(() => {});  // it may end before it answers
    const timer = setTimeout(() => this.child.kill(), 5000);
    await ended;
    clearTimeout(timer);
    rmSync(this.profile, { recursive: true, force: true, maxRetries: 3 });
  }
}

// A page whose driver supplies evaluate().
export class BrowserPage {
  // Polls until the expression is true.
  async waitFor(expression, timeoutMs = 20000) {
    const start = Date.now();
    while (!(await this.evaluate(expression))) {
      if (Date.now() - start > timeoutMs) throw new Error('timed out waiting for ' + expression);
      await new Promise((r) => setTimeout(r, 20));
    }
  }
}
