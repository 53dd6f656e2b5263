// The whole runs for the suites in JavaScript: written by the native judged_cases_dump from the
// table and the generator of tests/support/cases/, so that every suite judges the same files; and
// the executable run on them, through a pipe or on a terminal, with everything it leaves behind.
import { spawn, spawnSync } from 'node:child_process';
import { copyFileSync, mkdtempSync, readFileSync, rmSync, existsSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

export const kInput = 'input.txt';
export const kOutput = 'output.txt';
export const kAnswer = 'answer.txt';
export const kResult = 'result.txt';

// The ways a testing system or a person starts the checker.
export const kForms = [
  { name: 'Console', resultFileNamed: false, terminal: false },
  { name: 'ResultFile', resultFileNamed: true, terminal: false },
  { name: 'Terminal', resultFileNamed: false, terminal: true },
  { name: 'TerminalWithResultFile', resultFileNamed: true, terminal: true },
];

// Writes the table and `count` generated cases into a fresh folder; gives the folder and the
// cases, the table's first. Remove the folder with rmSync when done.
export function dumpCases(dumper, count) {
  const folder = mkdtempSync(join(tmpdir(), 'realcheck-cases-'));
  const made = spawnSync(dumper, [folder, String(count)], { stdio: 'inherit' });
  if (made.status !== 0) throw new Error('judged_cases_dump failed');
  const names = readFileSync(join(folder, 'cases.txt'), 'utf8').split('\n').filter((n) => n);
  const cases = names.map((name) => ({
    name,
    folder: join(folder, name),
    generated: name.startsWith('Generated'),
    input: readFileSync(join(folder, name, kInput)),
    output: readFileSync(join(folder, name, kOutput)),
    answer: readFileSync(join(folder, name, kAnswer)),
  }));
  return { folder, cases };
}

function collect(child) {
  return new Promise((resolve, reject) => {
    const out = [];
    const err = [];
    child.stdout.on('data', (chunk) => out.push(chunk));
    child.stderr.on('data', (chunk) => err.push(chunk));
    child.on('error', reject);
    child.on('close', (status) => resolve({ status, out: Buffer.concat(out), err: Buffer.concat(err) }));
  });
}

// The executable on the case's files in a folder of its own: {status, console, resultFile}, the
// result file null when none was made. On a terminal, standard error is a pseudo-terminal with
// output processing off (`script` from util-linux), so its bytes arrive as written.
export async function runExecutable(executable, judgedCase, form) {
  const folder = mkdtempSync(join(tmpdir(), 'realcheck-run-'));
  try {
    for (const name of [kInput, kOutput, kAnswer]) {
      copyFileSync(join(judgedCase.folder, name), join(folder, name));
    }
    const args = [kInput, kOutput, kAnswer];
    if (form.resultFileNamed) args.push(kResult);
    const env = { ...process.env };
    // The module knows neither, so a terminal gets its colours and bell.
    delete env.NO_COLOR;
    delete env.TERM;
    let run;
    if (form.terminal) {
      const command = 'stty -opost; exec ' + [executable, ...args].map((w) => "'" + w + "'").join(' ');
      run = await collect(spawn('script', ['-qec', command, '/dev/null'],
                                { cwd: folder, env, stdio: ['ignore', 'pipe', 'pipe'] }));
      run = { status: run.status, console: run.out, err: run.err };
    } else {
      run = await collect(spawn(executable, args, { cwd: folder, env, stdio: ['ignore', 'pipe', 'pipe'] }));
      run = { status: run.status, console: run.err, out: run.out };
    }
    const resultPath = join(folder, kResult);
    return {
      status: run.status,
      console: new Uint8Array(run.console),
      resultFile: existsSync(resultPath) ? new Uint8Array(readFileSync(resultPath)) : null,
    };
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
}

// Runs `work` on every item, `width` at a time; gives the results in order.
export async function inParallel(items, width, work) {
  const results = new Array(items.length);
  let next = 0;
  const worker = async () => {
    while (next < items.length) {
      const i = next++;
      results[i] = await work(items[i], i);
    }
  };
  await Promise.all(Array.from({ length: Math.min(width, items.length) }, worker));
  return results;
}

// A run as text for an assertion message: the status, then the bytes in hex.
export function describe(run) {
  const hex = (bytes) => (bytes === null ? 'none' : Buffer.from(bytes).toString('hex'));
  return 'status ' + run.status + ', console ' + hex(run.console) + ', result file ' + hex(run.resultFile);
}
