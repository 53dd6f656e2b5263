// The browser module's realcheck-compare under Node: on each case of the table, the exit status,
// the message's first line and the marks typed in the table; with REALCHECK_COMPARE naming the
// native program, also its judgemessage.txt and judgeimage.svg, byte for byte.
//   REALCHECK_WEB_DIR=PAGE_FOLDER node compare_module_test.mjs
// Without a page there, the suite is skipped.
import assert from 'node:assert/strict';
import { createRequire } from 'node:module';
import { join } from 'node:path';
import { before, test } from 'node:test';

import { builtPage } from '../support/browser/built_page.mjs';
import { inParallel } from '../support/browser/judged_cases.mjs';
import { kCompareCases, kCompareOutcomes, runCompareProgram, splitArguments }
  from '../support/browser/compare_cases.mjs';

const modulePath = join(builtPage(), 'realcheck.js');
const program = process.env.REALCHECK_COMPARE;

let checker;
before(async () => {
  checker = await createRequire(import.meta.url)(modulePath)();
});

const compared = (c) => checker.compare({ output: c.output, answer: c.answer, arguments: c.arguments });

// A mark as the table types it.
function typed(mark) {
  if (mark === null) return null;
  return { token: mark.token, output: [mark.output.offset, mark.output.length],
           answer: [mark.answer.offset, mark.answer.length] };
}

test('The table', () => {
  for (const c of kCompareCases) {
    const run = compared(c);
    const message = Buffer.from(run.message).toString('utf8');
    assert.equal(run.status, c.status, c.name + ': ' + message);
    assert.equal(run.outcome, kCompareOutcomes[c.status], c.name);
    assert.equal(message.split('\n')[0], c.first, c.name);
    assert.ok(message.endsWith('\n'), c.name);
    assert.deepEqual(typed(run.difference), c.difference, c.name + ': the first difference');
    assert.deepEqual(typed(run.closest), c.closest, c.name + ': the closest call');
    assert.equal(run.image === null, run.numbers === 0, c.name + ': a picture where numbers were compared');
  }
});

test('The program writes the same files', { skip: !program && 'REALCHECK_COMPARE is not set' }, async () => {
  const expected = await inParallel(kCompareCases, 6, (c) => runCompareProgram(program, c));
  kCompareCases.forEach((c, i) => {
    const run = compared(c);
    assert.deepEqual({ status: run.status, message: run.message, image: run.image }, expected[i], c.name);
  });
});

// A string is split on blanks as a judge splits a package's flags; a list is taken as it is, so
// an argument that holds a blank reaches the comparison whole and is refused by its name.
test('Arguments', () => {
  assert.deepEqual(checker.compareArguments('\tfloat_tolerance  1e-6\n case_sensitive '),
                   splitArguments('\tfloat_tolerance  1e-6\n case_sensitive '));
  assert.deepEqual(checker.compareArguments(' \n'), []);
  const files = { output: Buffer.from('1.5'), answer: Buffer.from('1') };
  assert.equal(checker.compare({ ...files, arguments: ' float_tolerance\t0.5 ' }).status, 42);
  assert.equal(checker.compare({ ...files, arguments: ['float_tolerance', '0.5'] }).status, 42);
  const whole = checker.compare({ ...files, arguments: ['float_tolerance 0.5'] });
  assert.equal(whole.status, 4);
  assert.match(Buffer.from(whole.message).toString('utf8'), /"float_tolerance 0\.5"/);
  assert.equal(checker.compare({ ...files }).status, 43);
});

// Runs reuse the module's buffers: a short run after a long one sees only its own bytes.
test('A run after a longer one', () => {
  const long = Buffer.from('1 '.repeat(100000));
  assert.equal(checker.compare({ output: long, answer: long, arguments: 'float_tolerance 0' }).status, 42);
  const run = checker.compare({ output: Buffer.from('1 2'), answer: Buffer.from('1 2'), arguments: '' });
  assert.equal(run.status, 42);
  assert.equal(run.tokens, 2);
});
