// The page of every example's checker in headless Chromium, driven through its own controls: each
// case's three files chosen in the file inputs, Check pressed, and the verdict, the messages and
// each judge's view shown as the page's module, run under Node on the same files, decides them.
//   REALCHECK_WEB_DIR=build/wasm/web node checker_page_browser_test.mjs MANIFEST
// MANIFEST as for checker_page_test.mjs; without the built pages, the suite is skipped.
import assert from 'node:assert/strict';
import { existsSync, readFileSync, readdirSync } from 'node:fs';
import { createRequire } from 'node:module';
import { dirname, join, resolve } from 'node:path';
import { pathToFileURL } from 'node:url';
import { after, before, test } from 'node:test';

import { builtPage, kSkipped } from '../support/browser/built_page.mjs';
import { Browser } from '../support/browser/chromium.mjs';

const checkers = JSON.parse(readFileSync(process.argv[2], 'utf8'));
const top = dirname(builtPage());
if (checkers.some((c) => !existsSync(join(top, c.page)))) {
  console.log(`# SKIP the checkers' pages are not all in ${top}: cmake --workflow --preset wasm builds them`);
  process.exit(kSkipped);
}

let browser;
before(async () => { browser = await Browser.launch(); });
after(async () => { await browser?.close(); });

// What the page must show for a run of its module.
function shown(run) {
  return {
    verdict: run.name + (run.score !== null ? ' (score ' + run.score + ')' : ''),
    message: run.message === '' ? '(none)' : run.message,
    contestant: run.contestantMessage === null ? '(none)' : run.contestantMessage,
    validator: 'exit status ' + run.validator.status
      + (run.validator.score !== null ? ', score ' + run.validator.score : ''),
    cms: run.cms.outcome !== null ? 'outcome ' + run.cms.outcome
      : 'exit status ' + run.cms.status + ': the evaluation fails',
  };
}

for (const checker of checkers) {
  test(checker.name, async () => {
    const pagePath = resolve(top, checker.page);
    const module = await createRequire(import.meta.url)(pagePath)();
    const page = await browser.open(pathToFileURL(join(dirname(pagePath), 'index.html')).href);
    await page.waitFor("!document.getElementById('check').disabled");
    let count = 0;
    for (const cases of checker.cases) {
      for (const name of readdirSync(cases)) {
        const folder = join(cases, name);
        if (!existsSync(join(folder, 'verdict.txt'))) continue;
        count += 1;
        for (const file of ['input', 'output', 'answer']) {
          // The page reads a chosen file in the background and counts it once it has.
          const reads = await page.evaluate('Number(document.body.dataset.reads || 0)');
          await page.setInputFile('#' + file + '-file', join(folder, file + '.txt'));
          await page.waitFor(`Number(document.body.dataset.reads || 0) > ${reads}`);
        }
        await page.evaluate("document.getElementById('result').hidden = true; "
                            + "document.getElementById('check').click()");
        await page.waitFor("!document.getElementById('result').hidden");
        const seen = await page.evaluate(`(() => {
          const text = (id) => document.getElementById(id).textContent;
          return { verdict: text('verdict'), message: text('message'), contestant: text('contestant'),
                   validator: text('validator'), cms: text('cms') };
        })()`);
        const file = (which) => readFileSync(join(folder, which + '.txt'));
        const run = module.check({ input: file('input'), output: file('output'), answer: file('answer') });
        assert.deepEqual(seen, shown(run), `${checker.name}, case ${name}`);
      }
    }
    assert.ok(count > 0, `${checker.name} has cases`);
  });
}
