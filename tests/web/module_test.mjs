// The browser module under Node against the native executable: the table of verdicts in every
// console form and thousands of generated cases give the same status, console bytes and result
// file.
//   REALCHECK_WEB_DIR=PAGE_FOLDER node module_test.mjs EXECUTABLE DUMPER [COUNT]
// Without a page there, the suite is skipped.
import assert from 'node:assert/strict';
import { rmSync } from 'node:fs';
import { createRequire } from 'node:module';
import { join, resolve } from 'node:path';
import { after, before, test } from 'node:test';

import { builtPage } from '../support/browser/built_page.mjs';
import { describe, dumpCases, inParallel, kForms, runExecutable }
  from '../support/browser/judged_cases.mjs';

const [executableGiven, dumper, countText = '3000'] = process.argv.slice(2);
const modulePath = join(builtPage(), 'realcheck.js');
const executable = resolve(executableGiven);  // the runs happen in folders of their own
const { folder, cases } = dumpCases(dumper, Number(countText));
const table = cases.filter((c) => !c.generated);
const generated = cases.filter((c) => c.generated);

let checker;
before(async () => {
  checker = await createRequire(import.meta.url)(resolve(modulePath))();
});
after(() => rmSync(folder, { recursive: true, force: true }));

function judged(judgedCase, form) {
  const run = checker.judge({ input: judgedCase.input, output: judgedCase.output,
                              answer: judgedCase.answer, resultFileNamed: form.resultFileNamed,
                              terminal: form.terminal });
  return { status: run.status, console: run.console, resultFile: run.resultFile };
}

for (const form of kForms) {
  test('Table ' + form.name, async () => {
    const expected = await inParallel(table, 6, (c) => runExecutable(executable, c, form));
    table.forEach((c, i) => {
      const seen = judged(c, form);
      assert.deepEqual(seen, expected[i], c.name + ': ' + describe(seen) + ' against ' + describe(expected[i]));
    });
  });
}

// Every case through a pipe, alternately with and without a result file; every tenth on a
// terminal too.
test('Generated cases', async () => {
  const work = [];
  generated.forEach((c, i) => {
    work.push([c, kForms[i % 2]]);
    if (i % 10 === 0) work.push([c, kForms[2 + ((i / 10) % 2)]]);
  });
  const expected = await inParallel(work, 8, ([c, form]) => runExecutable(executable, c, form));
  work.forEach(([c, form], i) => {
    const seen = judged(c, form);
    assert.deepEqual(seen, expected[i],
                     c.name + ' ' + form.name + ': ' + describe(seen) + ' against ' + describe(expected[i]));
  });
});
