// The browser module's size and speed in headless Chromium: the module's bytes (and gzipped, as
// a server would send them), the time to load it, to judge a tiny test, and to judge an output
// of 10 MB (the number, then blanks and one letter in the last byte, so that every byte is read).
//   node bench/web_benchmark.mjs [build/wasm/web]
// Each time is the median of its rounds, taken with performance.now() inside the page.
import { readFileSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { pathToFileURL } from 'node:url';
import { gzipSync } from 'node:zlib';

import { Browser } from '../tests/support/browser/chromium.mjs';

const pageFolder = resolve(process.argv[2] || 'build/wasm/web');
const module = readFileSync(join(pageFolder, 'realcheck.js'));

const browser = await Browser.launch();
try {
  const page = await browser.open(pathToFileURL(join(pageFolder, 'index.html')).href);
  await page.waitFor('Number(document.body.dataset.runs || 0) >= 1');
  const figures = await page.evaluate(`(async () => {
    const median = (times) => times.sort((a, b) => a - b)[times.length >> 1];
    const loads = [];
    for (let i = 0; i < 5; ++i) {
      const start = performance.now();
      await RealcheckModule();
      loads.push(performance.now() - start);
    }
    const checker = await RealcheckModule();
    const encode = (text) => new TextEncoder().encode(text);
    const tiny = { input: encode('3\\n'), output: encode('2.50009\\n'), answer: encode('2.5\\n') };
    const tinyTimes = [];
    for (let round = 0; round < 21; ++round) {
      const start = performance.now();
      for (let i = 0; i < 1000; ++i) checker.judge(tiny);
      tinyTimes.push((performance.now() - start) / 1000);
    }
    const big = new Uint8Array(10 << 20);
    big.fill(32);
    big.set(encode('2.50009\\n'));
    for (let i = 80; i < big.length; i += 80) big[i] = 10;
    // A letter in the last byte: the checker must read every byte to find it.
    big[big.length - 1] = 120;
    const bigCase = { input: tiny.input, output: big, answer: tiny.answer };
    const bigTimes = [];
    let status = -1;
    for (let round = 0; round < 9; ++round) {
      const start = performance.now();
      status = checker.judge(bigCase).status;
      bigTimes.push(performance.now() - start);
    }
    return { load: median(loads), tiny: median(tinyTimes), big: median(bigTimes), status,
             agent: navigator.userAgent };
  })()`);
  const kib = (bytes) => (bytes / 1024).toFixed(1) + ' KiB';
  console.log('browser:                    ' + figures.agent.replace(/.*(Chrome\/[0-9.]+).*/, '$1'));
  console.log('module (realcheck.js):      ' + kib(module.length) + ', ' + kib(gzipSync(module, { level: 9 }).length) + ' gzipped');
  console.log('load and instantiate:       ' + figures.load.toFixed(2) + ' ms');
  console.log('judge a tiny test:          ' + (figures.tiny * 1000).toFixed(2) + ' us');
  console.log('judge a 10 MB output:       ' + figures.big.toFixed(1) + ' ms (' +
              ((10 * 1000) / figures.big).toFixed(0) + ' MiB/s, status ' + figures.status + ')');
} finally {
  await browser.close();
}
