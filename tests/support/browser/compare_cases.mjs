// realcheck-compare's cases for the suites in JavaScript (the module under Node, the page in the
// browsers), and the native program run on them as a judge runs it. The expected first lines and
// marks are typed here apart from the engine; where the program is built, the suites hold the
// module to its bytes too.
import { spawn } from 'node:child_process';
import { existsSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

const bytes = (text) => new Uint8Array(Buffer.from(text, 'latin1'));

// `difference` and `closest`: null, or {token, output: [offset, length], answer: [offset, length]},
// the mark's bytes in each file; `named`: whether the message names the closest call.
export const kCompareCases = [
  { name: 'AcceptedOnTheLimit', arguments: 'float_absolute_tolerance 1e-6',
    output: bytes('1.000001 2\n'), answer: bytes('1 2\n'), status: 42,
    first: 'Accepted: 2 tokens compared, 2 of them as numbers.',
    difference: null, closest: { token: 1, output: [0, 8], answer: [0, 1] }, named: true },
  { name: 'ExactlyATenth', arguments: 'float_absolute_tolerance 0.1',
    output: bytes('0.8'), answer: bytes('0.7'), status: 42,
    first: 'Accepted: 1 token compared, as a number.',
    difference: null, closest: { token: 1, output: [0, 3], answer: [0, 3] }, named: true },
  { name: 'ClosestCallOnALaterLine', arguments: 'float_tolerance 1e-6',
    output: bytes('1 2\n3.0000029\n4\n'), answer: bytes('1 2\n3\n4\n'), status: 42,
    first: 'Accepted: 4 tokens compared, 4 of them as numbers.',
    difference: null, closest: { token: 3, output: [4, 9], answer: [4, 1] }, named: true },
  { name: 'BeyondTheTolerance', arguments: 'float_tolerance 1e-6',
    output: bytes('1 2.5'), answer: bytes('1 2'), status: 43,
    first: 'Rejected: token 2 is beyond the tolerance.',
    difference: { token: 2, output: [2, 3], answer: [2, 1] },
    closest: { token: 2, output: [2, 3], answer: [2, 1] } },
  { name: 'FarthestBeyondAfterAString', arguments: 'float_tolerance 1e-6',
    output: bytes('a 1.5 9'), answer: bytes('b 1.5 1'), status: 43,
    first: 'Rejected: token 1 differs from that of the answer.',
    difference: { token: 1, output: [0, 1], answer: [0, 1] },
    closest: { token: 3, output: [6, 1], answer: [6, 1] }, named: true },
  { name: 'NotANumber', arguments: 'float_tolerance 1e-6',
    output: bytes('0x1p0'), answer: bytes('1'), status: 43,
    first: 'Rejected: token 1 of the output is not a number, and that of the answer is.',
    difference: { token: 1, output: [0, 5], answer: [0, 1] }, closest: null },
  { name: 'OutputEndsFirst', arguments: '',
    output: bytes('1 2'), answer: bytes('1 2 3'), status: 43,
    first: 'Rejected: the output ended before token 3, and the answer did not.',
    difference: { token: 3, output: [3, 0], answer: [4, 1] }, closest: null },
  { name: 'OutputEndsFirstAfterNumbers', arguments: 'float_tolerance 1e-6',
    output: bytes('1 2'), answer: bytes('1 2 3'), status: 43,
    first: 'Rejected: the output ended before token 3, and the answer did not.',
    difference: { token: 3, output: [3, 0], answer: [4, 1] },
    closest: { token: 1, output: [0, 1], answer: [0, 1] } },
  { name: 'AnswerEndsFirst', arguments: 'case_sensitive',
    output: bytes('a\nb\nc'), answer: bytes('a\nb'), status: 43,
    first: 'Rejected: the answer ended before token 3, and the output did not.',
    difference: { token: 3, output: [4, 1], answer: [3, 0] }, closest: null },
  { name: 'CaseFolded', arguments: '',
    output: bytes('Yes NO'), answer: bytes('yes no'), status: 42,
    first: 'Accepted: 2 tokens compared as strings.', difference: null, closest: null },
  { name: 'CaseSensitive', arguments: 'case_sensitive',
    output: bytes('Yes'), answer: bytes('yes'), status: 43,
    first: 'Rejected: token 1 differs from that of the answer.',
    difference: { token: 1, output: [0, 3], answer: [0, 3] }, closest: null },
  { name: 'SpaceChanged', arguments: 'space_change_sensitive',
    output: bytes('1  2\n'), answer: bytes('1 2\n'), status: 43,
    first: 'Rejected: the whitespace after token 1 differs from that of the answer.',
    difference: { token: 1, output: [1, 2], answer: [1, 1] }, closest: null },
  { name: 'ControlAndStrayBytes', arguments: '',
    output: bytes('ok \x01\xff\x1b[31m'), answer: bytes('ok fine'), status: 43,
    first: 'Rejected: token 2 differs from that of the answer.',
    difference: { token: 2, output: [3, 7], answer: [3, 4] }, closest: null },
  // Lines that end in CR LF: each place counts both bytes.
  { name: 'LinesEndInCrLf', arguments: '',
    output: bytes('a\r\nb\r\nc'), answer: bytes('a\r\nb\r\nd'), status: 43,
    first: 'Rejected: token 3 differs from that of the answer.',
    difference: { token: 3, output: [6, 1], answer: [6, 1] }, closest: null },
  { name: 'ClosestCallAfterCrLf', arguments: 'float_tolerance 1e-6',
    output: bytes('1\r\n2.0000019\r\n'), answer: bytes('1\r\n2\r\n'), status: 42,
    first: 'Accepted: 2 tokens compared, 2 of them as numbers.',
    difference: null, closest: { token: 2, output: [3, 9], answer: [3, 1] }, named: true },
  // A byte-order mark (EF BB BF) and a no-break space (C2 A0), which no one sees in a file.
  { name: 'ByteOrderMarkAndNoBreakSpace', arguments: '',
    output: bytes('\xef\xbb\xbf1 2\xc2\xa03'), answer: bytes('1 2 3'), status: 43,
    first: 'Rejected: token 1 differs from that of the answer.',
    difference: { token: 1, output: [0, 4], answer: [0, 1] }, closest: null },
  { name: 'MarkupInTheToken', arguments: '',
    output: bytes('<b>bold</b>'), answer: bytes('<i>x</i>'), status: 43,
    first: 'Rejected: token 1 differs from that of the answer.',
    difference: { token: 1, output: [0, 11], answer: [0, 8] }, closest: null },
  { name: 'ToleranceNotANumber', arguments: 'float_tolerance -1',
    output: bytes('1'), answer: bytes('1'), status: 4,
    first: 'Failure: The value "-1" of the argument float_tolerance is not a non-negative decimal number.',
    difference: null, closest: null },
  { name: 'UnknownArgument', arguments: 'float_tolerence 1e-6',
    output: bytes('1'), answer: bytes('1'), status: 4,
    first: 'Failure: The argument "float_tolerence" is not one of case_sensitive, space_change_sensitive, ' +
           'float_relative_tolerance, float_absolute_tolerance and float_tolerance.',
    difference: null, closest: null },
  { name: 'ToleranceTwice', arguments: 'float_tolerance 1e-6 float_absolute_tolerance 1e-9',
    output: bytes('1'), answer: bytes('1'), status: 4,
    first: 'Failure: The argument float_tolerance cannot be given together with float_absolute_tolerance.',
    difference: null, closest: null },
];

export const kCompareOutcomes = { 42: 'accepted', 43: 'rejected', 4: 'failure' };

// The arguments as a judge splits a package's validator flags: on blanks.
export function splitArguments(text) {
  return text.split(/[ \t\n\v\f\r]+/).filter((piece) => piece !== '');
}

// The program as a judge runs it, `realcheck-compare input.txt answer.txt feedback ARGUMENTS... <
// output.txt`, in a folder of its own: {status, message, image}, the feedback files' bytes (image
// null when none was written).
export async function runCompareProgram(program, compareCase) {
  const folder = mkdtempSync(join(tmpdir(), 'realcheck-compare-run-'));
  try {
    writeFileSync(join(folder, 'input.txt'), '');
    writeFileSync(join(folder, 'answer.txt'), compareCase.answer);
    writeFileSync(join(folder, 'output.txt'), compareCase.output);
    mkdirSync(join(folder, 'feedback'));
    const args = ['input.txt', 'answer.txt', 'feedback', ...splitArguments(compareCase.arguments)];
    const status = await new Promise((resolve, reject) => {
      const child = spawn(program, args, { cwd: folder, stdio: ['pipe', 'ignore', 'ignore'] });
      child.on('error', reject);
      child.on('close', resolve);
      // A failure on the jury's side ends the program before it reads the output.
      child.stdin.on('error', (error) => { if (error.code !== 'EPIPE') reject(error); });
      child.stdin.end(compareCase.output);
    });
    const image = join(folder, 'feedback', 'judgeimage.svg');
    return {
      status,
      message: new Uint8Array(readFileSync(join(folder, 'feedback', 'judgemessage.txt'))),
      image: existsSync(image) ? new Uint8Array(readFileSync(image)) : null,
    };
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
}
