// The page's realcheck-compare mode in a headless browser, through its own controls: each case of
// the table, its arguments and files typed in (bytes as escapes), shows the verdict, the exit
// status, the jury's message as text and the marks in both fields that the table gives; where
// REALCHECK_COMPARE names the native program, the message is its judgemessage.txt. A chosen file
// is marked by its bytes (CR LF and invisible characters included), a link fills the mode in, and
// the page's own link gives the same run again. Each read waits for the state it reads: the run
// that a check starts, and that run's picture loaded.
//   REALCHECK_WEB_DIR=PAGE_FOLDER node compare_page_test.mjs [chromium|firefox]
// Without a page there, the suite is skipped.
// Firefox needs node --experimental-websocket on Node 20.
import assert from 'node:assert/strict';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';
import { after, before, test } from 'node:test';

import { builtPage } from '../support/browser/built_page.mjs';
import { kCompareCases, kCompareOutcomes, runCompareProgram } from '../support/browser/compare_cases.mjs';
import { fieldEscapes, typeAndCheck, waitForFirstRun, waitForRun } from '../support/browser/page_fields.mjs';

const [browserName = 'chromium'] = process.argv.slice(2);
const pageFolder = builtPage();
const { Browser } = await import(browserName === 'firefox'
  ? '../support/browser/firefox.mjs'
  : '../support/browser/chromium.mjs');
const program = process.env.REALCHECK_COMPARE;
const pageUrl = pathToFileURL(join(pageFolder, 'index.html')).href;
const folder = mkdtempSync(join(tmpdir(), 'realcheck-compare-page-'));

let browser;
let page;
before(async () => {
  browser = await Browser.launch();
  page = await browser.open(pageUrl);
  await waitForFirstRun(page);
});
after(async () => {
  await browser?.close();
  rmSync(folder, { recursive: true, force: true });
});

const kWords = { accepted: 'Accepted', rejected: 'Rejected', failure: "Failure on the jury's side" };
const kMeanings = { accepted: '(accepted)', rejected: '(rejected)', failure: "(failure on the jury's side)" };

// What the compare mode shows; each field's marks as {kind, text} and their notes' byte spans.
const kRead = `(() => {
  const text = (id) => document.getElementById(id).textContent;
  const marks = (name) => ({
    drawn: [...document.querySelectorAll('#' + name + '-backdrop mark')]
      .map((mark) => ({ kind: mark.className.replace(' empty', ''), text: mark.textContent })),
    notes: [...document.querySelectorAll('#' + name + '-marks span')]
      .map((note) => ({ kind: note.className, span: [Number(note.dataset.offset), Number(note.dataset.length)] })),
  });
  const image = document.getElementById('judge-image');
  const runs = Number(document.body.dataset.runs);
  return { runs, mode: document.body.dataset.mode,
           verdict: text('compare-verdict'), status: Number(text('compare-status')),
           meaning: text('compare-status-meaning'), message: text('judge-message'),
           markup: document.querySelectorAll('#judge-message *').length,
           closest: text('closest-call'), command: text('command'),
           output: marks('output'), answer: marks('answer'),
           fields: ['output', 'answer'].map((id) => document.getElementById(id).value),
           invisibles: ['output', 'answer'].map((id) => document.getElementById(id + '-invisibles').textContent),
           image: image.hidden ? null : { blob: image.src.startsWith('blob:'), picture: image.dataset.picture,
                                          ofThisRun: Number(image.dataset.run) === runs,
                                          drawn: image.complete && image.naturalWidth > 0 } };
})()`;

// The picture of the page's last run has loaded, or failed to, or there is none.
const kPictureSettled = `(() => {
  const image = document.getElementById('judge-image');
  return document.body.dataset.mode !== 'compare' ||
         (image.dataset.run === document.body.dataset.runs && image.dataset.picture !== 'loading');
})()`;

async function runs() {
  return (await page.evaluate(kRead)).runs;
}

// What a run after `runsBefore` shows, once its picture has loaded on its own time.
async function shown(runsBefore) {
  await waitForRun(page, runsBefore);
  await page.waitFor(kPictureSettled);
  return page.evaluate(kRead);
}

async function chooseCompare(argumentsText) {
  await page.evaluate(`(() => {
    const box = document.getElementById('escapes');
    if (!box.checked) box.click();
    document.getElementById('mode-compare').click();
    const field = document.getElementById('arguments');
    field.value = ${JSON.stringify(argumentsText)};
    field.dispatchEvent(new Event('input'));
  })()`);
}

async function typeFiles(compareCase) {
  const before = await runs();
  await chooseCompare(compareCase.arguments);
  await typeAndCheck(page, [['output', compareCase.output], ['answer', compareCase.answer]]);
  return before;
}

// The marks the table gives, as the page draws them over `shownText(bytes)` of each file.
function expectedMarks(compareCase, shownText) {
  const marks = { output: { drawn: [], notes: [] }, answer: { drawn: [], notes: [] } };
  for (const [kind, mark] of [['difference', compareCase.difference], ['closest', compareCase.closest]]) {
    if (mark === null || (kind === 'closest' && !compareCase.named)) continue;
    for (const name of ['output', 'answer']) {
      const [offset, length] = mark[name];
      const bytes = compareCase[name];
      marks[name].drawn.push({ kind, text: shownText(bytes.subarray(0, offset + length)).slice(
        shownText(bytes.subarray(0, offset)).length) });
      marks[name].notes.push({ kind, span: [offset, length] });
    }
  }
  return marks;
}

async function checkShown(seen, compareCase, marks) {
  const outcome = kCompareOutcomes[compareCase.status];
  assert.equal(seen.mode, 'compare');
  assert.equal(seen.verdict, kWords[outcome], compareCase.name);
  assert.equal(seen.status, compareCase.status, compareCase.name);
  assert.equal(seen.meaning, kMeanings[outcome], compareCase.name);
  assert.equal(seen.message.split('\n')[0], compareCase.first, compareCase.name);
  assert.equal(seen.markup, 0, compareCase.name + ': the message is text');
  assert.deepEqual(seen.output, marks.output, compareCase.name + ': the output marked');
  assert.deepEqual(seen.answer, marks.answer, compareCase.name + ': the answer marked');
  if (program) {
    const expected = await runCompareProgram(program, compareCase);
    assert.equal(seen.message, Buffer.from(expected.message).toString('utf8'), compareCase.name);
    assert.equal(seen.image !== null, expected.image !== null, compareCase.name + ': a picture');
  }
  if (seen.image !== null) {
    assert.deepEqual(seen.image, { blob: true, picture: 'loaded', ofThisRun: true, drawn: true }, compareCase.name);
  }
}

test('The table, typed', async () => {
  for (const c of kCompareCases) {
    const seen = await shown(await typeFiles(c));
    await checkShown(seen, c, expectedMarks(c, fieldEscapes));
  }
});

// A check judges at once; the run that typing would have started a moment later is not made
// too, as it would replace what was just shown (the picture above all).
test('One check, one run', async () => {
  const c = kCompareCases.find((row) => row.name === 'ClosestCallOnALaterLine');
  await chooseCompare(c.arguments);
  const before = await runs();
  await typeAndCheck(page, [['output', c.output], ['answer', c.answer]]);
  await shown(before);
  await new Promise((done) => setTimeout(done, 600));
  const seen = await page.evaluate(kRead);
  assert.equal(seen.runs, before + 1);
  assert.deepEqual(seen.image, { blob: true, picture: 'loaded', ofThisRun: true, drawn: true });
});

test('The verdict in words', async () => {
  const byName = (name) => kCompareCases.find((c) => c.name === name);
  let seen = await shown(await typeFiles(byName('ClosestCallOnALaterLine')));
  assert.match(seen.closest, /^The closest call: token 3\.\nAt line 2, column 1 of the output/);
  assert.equal(seen.command, 'realcheck-compare input.txt answer.txt feedback float_tolerance 1e-6 < output.txt');
  seen = await shown(await typeFiles(byName('MarkupInTheToken')));
  assert.ok(seen.message.includes('"<b>bold</b>"'), seen.message);
  assert.equal(seen.image, null);
  seen = await shown(await typeFiles(byName('ControlAndStrayBytes')));
  assert.ok(seen.message.includes('"^A\\xFF^[[31m"'), seen.message);
});

async function chooseFiles(c) {
  await chooseCompare(c.arguments);
  for (const name of ['output', 'answer']) {
    const path = join(folder, c.name + '-' + name + '.txt');
    writeFileSync(path, c[name]);
    const before = await runs();
    await page.setInputFile('#' + name + '-file', path);
    await shown(before);
  }
}

async function forgetFiles() {
  await page.evaluate(`['output', 'answer'].forEach((id) => document.getElementById(id + '-forget').click())`);
}

// A chosen file's field shows its text with one line feed for each CR LF and its invisible
// characters spelled out (a stray byte is U+FFFD); each mark lies on the token's characters
// there, and the notes keep the places in the file's bytes.
const kChosen = [
  { name: 'ControlAndStrayBytes', fields: ['ok \\x01\ufffd\\x1b[31m', 'ok fine'],
    drawn: [['\\x01\ufffd\\x1b[31m'], ['fine']],
    invisibles: ['Invisible characters, spelled out and boxed: \\x01 control character; \\x1b control character.', ''] },
  { name: 'SpaceChanged', fields: ['1  2\n', '1 2\n'], drawn: [['  '], [' ']] },
  { name: 'LinesEndInCrLf', fields: ['a\nb\nc', 'a\nb\nd'], drawn: [['c'], ['d']] },
  { name: 'ClosestCallAfterCrLf', fields: ['1\n2.0000019\n', '1\n2\n'], drawn: [['2.0000019'], ['2']] },
  { name: 'ByteOrderMarkAndNoBreakSpace', fields: ['\\uFEFF1 2\\u00A03', '1 2 3'], drawn: [['\\uFEFF1'], ['1']],
    invisibles: ['Invisible characters, spelled out and boxed: \\uFEFF byte-order mark; \\u00A0 no-break space.', ''] },
];

test('Chosen files are marked by their bytes', async (t) => {
  t.after(forgetFiles);
  for (const row of kChosen) {
    const c = kCompareCases.find((compareCase) => compareCase.name === row.name);
    await chooseFiles(c);
    const seen = await page.evaluate(kRead);
    const marks = expectedMarks(c, fieldEscapes);
    ['output', 'answer'].forEach((name, i) => {
      marks[name].drawn.forEach((mark, k) => { mark.text = row.drawn[i][k]; });
    });
    await checkShown(seen, c, marks);
    assert.deepEqual(seen.fields, row.fields, c.name + ': the fields');
    assert.deepEqual(seen.invisibles, row.invisibles || ['', ''], c.name + ': the invisible characters');
  }
});

// Typed or pasted, an invisible character stays in the field as it is, boxed behind it and
// named under it.
test('Invisible characters typed', async () => {
  await chooseCompare('');
  const before = await runs();
  await page.evaluate(`(() => {
    document.getElementById('output').value = '\\ufeff3.14159\\u00a0\\u200b';
    document.getElementById('answer').value = '3.14159';
    document.getElementById('check').click();
  })()`);
  await shown(before);
  const seen = await page.evaluate(`(() => ({
    boxed: [...document.querySelectorAll('#output-backdrop .invisible')].map((box) => box.textContent),
    named: document.getElementById('output-invisibles').textContent,
    answer: document.querySelectorAll('#answer-backdrop .invisible').length,
  }))()`);
  assert.deepEqual(seen, {
    boxed: ['\ufeff', '\u00a0', '\u200b'],
    named: 'Invisible characters, boxed: \\uFEFF byte-order mark; \\u00A0 no-break space; \\u200B zero-width space.',
    answer: 0,
  });
});

// The page's link gives the same run: chosen files travel as their bytes, spelled with escapes.
test('Copy link', async (t) => {
  t.after(forgetFiles);
  for (const name of ['LinesEndInCrLf', 'ByteOrderMarkAndNoBreakSpace', 'ClosestCallOnALaterLine']) {
    const c = kCompareCases.find((row) => row.name === name);
    if (name === 'ClosestCallOnALaterLine') {
      await forgetFiles();
      await shown(await typeFiles(c));
    } else {
      await chooseFiles(c);
    }
    const seen = await page.evaluate(kRead);
    await page.evaluate(`document.getElementById('copy-link').click()`);
    await page.waitFor(`document.getElementById('link-note').textContent !== ''`);
    const link = await page.evaluate(`document.getElementById('link').value`);
    assert.equal(await page.evaluate('location.href'), link, name + ': the address is the link');
    const linked = await browser.open(link);
    const fromFile = page;
    try {
      page = linked;
      const again = await shown(0);
      for (const key of ['status', 'message', 'closest', 'command']) assert.deepEqual(again[key], seen[key], name + ': ' + key);
      for (const file of ['output', 'answer']) {
        assert.deepEqual(again[file].notes, seen[file].notes, name + ': the marks in the ' + file);
      }
    } finally {
      page = fromFile;
    }
  }
});

// Only percent-escapes are decoded: the + of 1e+0 stays.
test('A link fills the mode in', async () => {
  const linked = await browser.open(pageUrl + '#mode=compare&args=float_tolerance%201e-6' +
                                    '&output=1e+0%202.0000019&answer=1%202');
  const fromFile = page;
  try {
    page = linked;
    const seen = await shown(0);
    const fields = await page.evaluate(`['output', 'answer', 'arguments'].map((id) => document.getElementById(id).value)
                                        .concat(document.getElementById('mode-compare').checked)`);
    assert.deepEqual(fields, ['1e+0 2.0000019', '1 2', 'float_tolerance 1e-6', true]);
    assert.equal(seen.status, 42, seen.message);
    assert.match(seen.closest, /^The closest call: token 2\./);
    assert.deepEqual(seen.output.drawn, [{ kind: 'closest', text: '2.0000019' }]);
  } finally {
    page = fromFile;
  }
});

test('Back to the classic checker', async () => {
  const before = await runs();
  await page.evaluate(`document.getElementById('mode-classic').click()`);
  await waitForRun(page, before);
  const seen = await page.evaluate(`(() => ({
    mode: document.body.dataset.mode,
    compareShown: document.querySelector('.compare-verdict').offsetParent !== null,
    status: document.getElementById('status').textContent,
    marks: document.querySelectorAll('.backdrop mark').length,
  }))()`);
  assert.deepEqual({ ...seen, status: seen.status !== '' }, { mode: 'classic', compareShown: false, status: true, marks: 0 });
});
