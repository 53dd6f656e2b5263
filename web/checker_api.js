// Joined to the module of a jury's checker: the judging as one call on byte arrays, the same for
// its page and for the suite that runs the module under Node.
/* global Module, HEAPU8 */

// files: {input, output, answer} as Uint8Array. Gives {verdict, name, score, message,
// contestantMessage, validator, cms}: the verdict ('accepted', 'wrong_answer',
// 'presentation_error', 'partial' or 'jury_failure'), its name as the forms write it, a partial
// verdict's score as text (null otherwise), the messages for the jury and for the contestant
// (null for none), and what the output validator and CMS make of it: {status, score} (the exit
// status, and the score it writes) and {status, outcome} (the exit status, and the outcome line,
// null for none).
Module['check'] = function (files) {
  const empty = new Uint8Array(0);
  const sizes = [files.input || empty, files.output || empty, files.answer || empty].map((bytes, which) => {
    const at = Module['_realcheck_checker_file_buffer'](which, bytes.length);
    if (bytes.length > 0 && at === 0) throw new Error('out of memory for a file of ' + bytes.length + ' bytes');
    HEAPU8.set(bytes, at);
    return bytes.length;
  });
  const code = Module['_realcheck_checker_judge'](sizes[0], sizes[1], sizes[2]);
  const decoder = new TextDecoder();
  const text = (which) => {
    const at = Module['_realcheck_checker_text'](which);
    // A size_t arrives as a signed 32-bit number.
    return decoder.decode(HEAPU8.slice(at, at + (Module['_realcheck_checker_text_size'](which) >>> 0)));
  };
  const verdict = ['accepted', 'wrong_answer', 'presentation_error', 'partial', 'jury_failure'][code];
  const score = verdict === 'partial' ? text(1) : null;
  const contestant = text(3);
  const validatorStatus = verdict === 'jury_failure' ? 4 : verdict === 'accepted' || verdict === 'partial' ? 42 : 43;
  const cmsOutcome = verdict === 'accepted' ? '1.0' : verdict === 'partial' ? score : verdict === 'jury_failure' ? null : '0.0';
  return {
    verdict: verdict,
    name: text(0),
    score: score,
    message: text(2),
    contestantMessage: contestant === '' ? null : contestant,
    validator: { status: validatorStatus, score: score },
    cms: { status: verdict === 'jury_failure' ? 4 : 0, outcome: cmsOutcome },
  };
};
