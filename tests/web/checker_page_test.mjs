// The page module of every example's checker (realcheck_add_checker with the wasm toolchain)
// under Node, on the example's cases: the verdict and score each case asks for, and the messages
// of the native NAME-validator, byte for byte: its judgemessage.txt is the verdict's name, the
// score and the jury's message, its teammessage.txt the contestant's.
//   REALCHECK_WEB_DIR=build/wasm/web node checker_page_test.mjs MANIFEST
// MANIFEST (written by tests/checker_page) lists each checker: {name, page, validator, cases},
// `page` relative to the wasm build's top folder, the parent of REALCHECK_WEB_DIR. Without the
// built pages there, the suite is skipped.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { existsSync, mkdtempSync, openSync, closeSync, readFileSync, readdirSync, rmSync }
  from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { test } from 'node:test';

import { builtPage, kSkipped } from '../support/browser/built_page.mjs';

const checkers = JSON.parse(readFileSync(process.argv[2], 'utf8'));
const top = dirname(builtPage());
const missing = checkers.filter((c) => !existsSync(join(top, c.page)));
if (missing.length > 0) {
  console.log(`# SKIP no page of ${missing.map((c) => c.name).join(', ')} in ${top}: `
              + 'cmake --workflow --preset wasm builds them');
  process.exit(kSkipped);
}

// "0.50" and "0.5" are the same score.
const normalScore = (text) => {
  let t = text.trim();
  if (t.includes('.')) t = t.replace(/0+$/, '').replace(/\.$/, '');
  return t;
};

// The native validator's feedback files on one case.
function validatorRun(validator, folder) {
  const feedback = mkdtempSync(join(tmpdir(), 'realcheck-page-'));
  const output = openSync(join(folder, 'output.txt'), 'r');
  let status = 0;
  try {
    execFileSync(validator, [join(folder, 'input.txt'), join(folder, 'answer.txt'), feedback + '/'],
                 { stdio: [output, 'ignore', 'ignore'] });
  } catch (error) {
    status = error.status;
  } finally {
    closeSync(output);
  }
  const read = (name) => (existsSync(join(feedback, name))
    ? readFileSync(join(feedback, name), 'utf8') : null);
  const run = { status, judge: read('judgemessage.txt'), team: read('teammessage.txt') };
  rmSync(feedback, { recursive: true, force: true });
  return run;
}

for (const checker of checkers) {
  test(checker.name, async () => {
    const module = await createRequire(import.meta.url)(resolve(top, checker.page))();
    let count = 0;
    for (const cases of checker.cases) {
      for (const name of readdirSync(cases)) {
        const folder = join(cases, name);
        if (!existsSync(join(folder, 'verdict.txt'))) continue;
        count += 1;
        const file = (which) => readFileSync(join(folder, which + '.txt'));
        const run = module.check({ input: file('input'), output: file('output'), answer: file('answer') });
        const label = `${checker.name}, case ${name}`;
        assert.equal(run.verdict, readFileSync(join(folder, 'verdict.txt'), 'utf8').trim(), label);
        if (run.verdict === 'partial') {
          assert.equal(normalScore(run.score), normalScore(readFileSync(join(folder, 'score.txt'), 'utf8')), label);
        }
        const native = validatorRun(checker.validator, folder);
        assert.equal(run.validator.status, native.status, label);
        let line = run.name + (run.score !== null ? ` (score ${run.score})` : '');
        if (run.message !== '') line += ': ' + run.message;
        assert.equal(line + '\n', native.judge, label);
        assert.equal(run.contestantMessage === null ? null : run.contestantMessage + '\n', native.team, label);
      }
    }
    assert.ok(count > 0, `${checker.name} has cases`);
  });
}
