// The page in a headless browser, through its own controls, against the native executable: each
// case of the table typed into the fields (bytes as escapes) and chosen as files, in every
// console form, shows the executable's exit status, standard error's bytes and result file.
//   REALCHECK_WEB_DIR=PAGE_FOLDER node page_test.mjs EXECUTABLE DUMPER [chromium|firefox]
// Without a page there, the suite is skipped.
// Firefox needs node --experimental-websocket on Node 20.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { createServer } from 'node:http';
import { extname, join, normalize, resolve } from 'node:path';
import { pathToFileURL } from 'node:url';
import { after, before, test } from 'node:test';

import { builtPage } from '../support/browser/built_page.mjs';
import { describe, dumpCases, inParallel, kAnswer, kForms, kInput, kOutput, runExecutable }
  from '../support/browser/judged_cases.mjs';
import { fieldEscapes, typeAndCheck, waitForFirstRun, waitForRun } from '../support/browser/page_fields.mjs';

const [executableGiven, dumper, browserName = 'chromium'] = process.argv.slice(2);
const pageFolder = builtPage();
const { Browser } = await import(browserName === 'firefox'
  ? '../support/browser/firefox.mjs'
  : '../support/browser/chromium.mjs');
const executable = resolve(executableGiven);
const { folder, cases } = dumpCases(dumper, 0);

let browser;
let page;
before(async () => {
  browser = await Browser.launch();
  page = await browser.open(pathToFileURL(join(resolve(pageFolder), 'index.html')).href);
  await waitForFirstRun(page);
});
after(async () => {
  await browser?.close();
  rmSync(folder, { recursive: true, force: true });
});

// What the page shows: the status, and the bytes of its two dumps.
const kRead = `(() => {
  const bytes = (id) => {
    const text = document.getElementById(id).textContent;
    if (text === '(none)') return null;
    if (text === '(empty)') return [];
    return text.split('\\n').flatMap((line) => line.slice(6, 6 + 47).trim().split(' ')
                                                 .map((h) => parseInt(h, 16)));
  };
  return { status: Number(document.getElementById('status').textContent),
           console: bytes('console-bytes'), resultFile: bytes('result-bytes'),
           runs: Number(document.body.dataset.runs) };
})()`;

async function setOptions(form) {
  await page.evaluate(`(() => {
    const set = (id, on) => { const box = document.getElementById(id); if (box.checked !== on) box.click(); };
    set('escapes', true);
    set('result-named', ${form.resultFileNamed});
    set('terminal', ${form.terminal});
  })()`);
}

async function typeFiles(judgedCase) {
  const runs = (await page.evaluate(kRead)).runs;
  await typeAndCheck(page, [['input', judgedCase.input], ['output', judgedCase.output],
                            ['answer', judgedCase.answer]]);
  return runs;
}

async function chooseFiles(judgedCase) {
  let runs = (await page.evaluate(kRead)).runs;
  for (const [id, name] of [['input', kInput], ['output', kOutput], ['answer', kAnswer]]) {
    await page.setInputFile('#' + id + '-file', join(judgedCase.folder, name));
    await waitForRun(page, runs);
    runs = (await page.evaluate(kRead)).runs;
  }
  return runs - 1;
}

async function shown(runsBefore) {
  await waitForRun(page, runsBefore);
  const seen = await page.evaluate(kRead);
  return { status: seen.status,
           console: new Uint8Array(seen.console),
           resultFile: seen.resultFile === null ? null : new Uint8Array(seen.resultFile) };
}

for (const form of kForms) {
  test('Table ' + form.name, async () => {
    const expected = await inParallel(cases, 6, (c) => runExecutable(executable, c, form));
    await setOptions(form);
    for (const [i, c] of cases.entries()) {
      const typed = await shown(await typeFiles(c));
      assert.deepEqual(typed, expected[i], c.name + ' typed: ' + describe(typed) + ' against ' + describe(expected[i]));
      const chosen = await shown(await chooseFiles(c));
      assert.deepEqual(chosen, expected[i], c.name + ' as files: ' + describe(chosen) + ' against ' + describe(expected[i]));
    }
  });
}

// A static server on the loopback address, as any web server would serve the folder.
function serve(root) {
  const types = { '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css' };
  const server = createServer((request, response) => {
    const path = normalize(join(root, decodeURIComponent(new URL(request.url, 'http://x').pathname)));
    try {
      const body = readFileSync(path.startsWith(root) ? path : '/nonexistent');
      response.writeHead(200, { 'Content-Type': types[extname(path)] || 'application/octet-stream' });
      response.end(body);
    } catch {
      response.writeHead(404).end();
    }
  });
  return new Promise((done) => server.listen(0, '127.0.0.1', () => done(server)));
}

test('Served over HTTP', async () => {
  const server = await serve(resolve(pageFolder));
  const served = await browser.open('http://127.0.0.1:' + server.address().port + '/index.html');
  const fromFile = page;
  try {
    page = served;
    await waitForFirstRun(page);
    const form = kForms[1];
    await setOptions(form);
    for (const c of cases.slice(0, 4)) {
      const expected = await runExecutable(executable, c, form);
      const typed = await shown(await typeFiles(c));
      assert.deepEqual(typed, expected, c.name + ': ' + describe(typed) + ' against ' + describe(expected));
    }
  } finally {
    page = fromFile;
    server.close();
  }
});

// A link that fills the page in after its #.
test('A link fills the page in', async () => {
  const c = cases.find((row) => row.name === 'ControlBytesInTheToken');
  const form = kForms[3];
  const hash = Object.entries({ input: fieldEscapes(c.input), output: fieldEscapes(c.output),
                                answer: fieldEscapes(c.answer), result: '1', terminal: '1' })
    .map(([name, value]) => name + '=' + encodeURIComponent(value)).join('&');
  const linked = await browser.open(pathToFileURL(join(resolve(pageFolder), 'index.html')).href +
                                    '#' + hash);
  const fromFile = page;
  try {
    page = linked;
    const seen = await shown(0);
    const expected = await runExecutable(executable, c, form);
    assert.deepEqual(seen, expected, describe(seen) + ' against ' + describe(expected));
  } finally {
    page = fromFile;
  }
});

// A + in a link is a plus, as only percent-escapes are decoded: 1e+5 is a number, `1e 5` is not.
test('A link keeps its plus', async () => {
  const linked = await browser.open(pathToFileURL(join(resolve(pageFolder), 'index.html')).href +
                                    '#output=1e+5&answer=%2B100000&terminal=0');
  const fromFile = page;
  try {
    page = linked;
    const seen = await shown(0);
    const fields = await page.evaluate(`['output', 'answer'].map((id) => document.getElementById(id).value)`);
    assert.deepEqual(fields, ['1e+5', '+100000']);
    assert.equal(seen.status, 0, describe(seen));
  } finally {
    page = fromFile;
  }
});

// The words beside the bytes: under the console, the English line that the validator writes to
// the jury, but for the comment's "PE " that the verdict's name has just said and a no-break space
// spelled out; a failure's status
// says whose it is; the headings keep the file names' case, and the test input's section shows
// that it opens.
const validator = process.env.REALCHECK_VALIDATOR;
function validatorEnglish(judgedCase) {
  const feedback = mkdtempSync(join(tmpdir(), 'realcheck-feedback-'));
  try {
    spawnSync(validator, [kInput, kAnswer, feedback],
              { cwd: judgedCase.folder, input: judgedCase.output, stdio: ['pipe', 'ignore', 'ignore'] });
    return readFileSync(join(feedback, 'judgemessage.txt'), 'utf8').split('\n')[1];
  } finally {
    rmSync(feedback, { recursive: true, force: true });
  }
}
test('The English line and the words around the verdict', { skip: !validator }, async () => {
  await setOptions(kForms[0]);
  for (const c of cases) {
    const seen = await shown(await typeFiles(c));
    const [english, meaning] = await page.evaluate(
      `['english', 'status-meaning'].map((id) => document.getElementById(id).textContent)`);
    // Where the page spells out code page 866's no-break space, byte 255, the validator writes it.
    const expected = validatorEnglish(c).replace(/^PE Presentation error: PE /, 'PE Presentation error: ')
      .replaceAll('\u00a0', '\\u00A0');
    assert.equal(english, expected, c.name);
    if (c.name === 'NotANumber') assert.equal(english, 'PE Presentation error: A real number expected instead of "two"');
    if (c.name === 'EmptyOutput') assert.equal(english, 'PE Presentation error: Unexpected end of file');
    if (seen.status === 4) assert.equal(meaning, "(failure on the jury's side)", c.name);
  }
  const looks = await page.evaluate(`(() => {
    const style = (selector) => getComputedStyle(document.querySelector(selector));
    return { heading: style('.verdict h2 .name').textTransform,
             disclosure: style('details[data-file=input] summary').display };
  })()`);
  assert.deepEqual(looks, { heading: 'none', disclosure: 'list-item' });
});

// What no one sees in a file is spelled out in the English line, whose bytes are those the judges
// give: a leading byte-order mark (EF BB BF, drawn from code page 866 as я╗┐) is explained, and
// byte 255, code page 866's no-break space, spelled out.
test('Invisible bytes in the English line', async () => {
  await setOptions(kForms[0]);
  const rows = [
    { output: '\\xef\\xbb\\xbf3', answer: '3',
      english: 'PE Presentation error: A real number expected instead of "я╗┐3" \u2014 output.txt starts with a ' +
               'byte-order mark (bytes EF BB BF, shown here as я╗┐), which the checker reads as part of its first token' },
    { output: '3', answer: '\\xef\\xbb\\xbf3',
      english: 'Failure on the jury\'s side: PE A real number expected instead of "я╗┐3" (answer.txt) \u2014 answer.txt ' +
               'starts with a byte-order mark (bytes EF BB BF, shown here as я╗┐), which the checker reads as part of its first token' },
    { output: '3\\xff', answer: '3', english: 'PE Presentation error: A real number expected instead of "3\\u00A0"' },
  ];
  for (const row of rows) {
    const runs = (await page.evaluate(kRead)).runs;
    await page.evaluate(`(() => {
      document.getElementById('output').value = ${JSON.stringify(row.output)};
      document.getElementById('answer').value = ${JSON.stringify(row.answer)};
      document.getElementById('check').click();
    })()`);
    await waitForRun(page, runs);
    assert.equal(await page.evaluate(`document.getElementById('english').textContent`), row.english);
  }
});

// The page's link gives the same run, a chosen file's bytes spelled with escapes.
test('Copy link', async () => {
  const c = cases.find((row) => row.name === 'ControlBytesInTheToken');
  const form = kForms[3];
  await setOptions(form);
  await page.evaluate(`document.getElementById('escapes').click()`);  // off: the link turns it on
  const expected = await runExecutable(executable, c, form);
  await shown(await chooseFiles(c));
  await page.evaluate(`document.getElementById('copy-link').click()`);
  await page.waitFor(`document.getElementById('link-note').textContent !== ''`);
  const link = await page.evaluate(`document.getElementById('link').value`);
  const linked = await browser.open(link);
  const fromFile = page;
  try {
    page = linked;
    const seen = await shown(0);
    assert.deepEqual(seen, expected, describe(seen) + ' against ' + describe(expected));
  } finally {
    page = fromFile;
    await page.evaluate(`['input', 'output', 'answer'].forEach((id) => document.getElementById(id + '-forget').click())`);
  }
});
