// Takes doc/page.md's pictures of the page, one a verdict of each mode, in headless Chromium:
//   node doc/web/screenshots.mjs build/wasm/web
// writes doc/web/<verdict>.png. Look at each before committing it.
import { writeFileSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

import { Browser } from '../../tests/support/browser/chromium.mjs';

const pageFolder = resolve(process.argv[2] || 'build/wasm/web');
const here = dirname(fileURLToPath(import.meta.url));

const kShots = [
  { name: 'accepted', output: '2.50009', answer: '2.5' },
  { name: 'wrong-answer', output: '1.5', answer: '2' },
  { name: 'presentation-error', output: '1,5', answer: '1.5' },
  { name: 'extra-output', output: '2\\n3', answer: '2' },
  { name: 'failure', output: '2', answer: 'x2' },
  { name: 'control-bytes', output: '1\\x01\\x1b[31m\\x7f', answer: '1' },
  { name: 'result-file', output: '1.5', answer: '2', resultFile: true },
  // realcheck-compare
  { name: 'compare-accepted', arguments: 'float_tolerance 1e-6',
    output: '3\n0.333333 1.4142136\n2.0000019', answer: '3\n0.3333333333 1.41421356237\n2' },
  { name: 'compare-rejected', arguments: 'float_tolerance 1e-6',
    output: '4\n1.000001 2.5 3 4.0000001', answer: '4\n1 2 3 4' },
  { name: 'compare-token-count', arguments: 'float_tolerance 1e-6',
    output: '3\n1 2', answer: '3\n1 2 3' },
  { name: 'compare-failure', arguments: 'float_tolerance 1e-6 float_absolute_tolerance 1e-9',
    output: '1', answer: '1' },
];

const browser = await Browser.launch();
try {
  const page = await browser.open(pathToFileURL(join(pageFolder, 'index.html')).href, { width: 1000, height: 700 });
  await page.waitFor('Number(document.body.dataset.runs || 0) >= 1');
  for (const shot of kShots) {
    await page.send('Emulation.setDeviceMetricsOverride', { width: 1000, height: 700, deviceScaleFactor: 1, mobile: false });
    await page.evaluate(`(() => {
      const set = (id, on) => { const box = document.getElementById(id); if (box.checked !== on) box.click(); };
      document.getElementById(${JSON.stringify(shot.arguments === undefined ? 'mode-classic' : 'mode-compare')}).click();
      document.getElementById('arguments').value = ${JSON.stringify(shot.arguments || '')};
      set('escapes', true);
      set('terminal', true);
      set('result-named', ${Boolean(shot.resultFile)});
      document.getElementById('output').value = ${JSON.stringify(shot.output)};
      document.getElementById('answer').value = ${JSON.stringify(shot.answer)};
      document.getElementById('check').click();
    })()`);
    // In realcheck-compare's mode, the picture of that run, loaded.
    await page.waitFor(`(() => {
      const image = document.getElementById('judge-image');
      return document.body.dataset.mode !== 'compare' ||
             (image.dataset.run === document.body.dataset.runs && image.dataset.picture !== 'loading');
    })()`);
    const path = join(here, shot.name + '.png');
    writeFileSync(path, await page.screenshot());
    console.log(path);
  }
} finally {
  await browser.close();
}
