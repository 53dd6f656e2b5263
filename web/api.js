// Joined to the module's own JavaScript: the judge as one call on byte arrays, the same for the
// page and for the suite that runs the module under Node.
/* global Module, HEAPU8, UTF8ToString */

function realcheckCopyIn(which, bytes) {
  const at = Module['_realcheck_file_buffer'](which, bytes.length);
  if (bytes.length > 0 && at === 0) throw new Error('out of memory for a file of ' + bytes.length + ' bytes');
  HEAPU8.set(bytes, at);
}

function realcheckBytesAt(at, size) {
  return HEAPU8.slice(at, at + size);
}

// Code page 866 bytes as text.
Module['textFromCp866'] = function (bytes) {
  const at = Module['_malloc'](bytes.length + 1);
  HEAPU8.set(bytes, at);
  const size = Module['_realcheck_text_from_cp866'](at, bytes.length);
  Module['_free'](at);
  return new TextDecoder().decode(realcheckBytesAt(Module['_realcheck_text'](), size));
};

// files: {input, output, answer} as Uint8Array, resultFileNamed and terminal as booleans.
// Gives {status, console, resultFile, english, refused}: standard error's bytes, the result
// file's bytes (null when none was written), the verdict's English line as the judges' programs
// give it (code page 866 bytes: what a comment took from a file stays as it is), and for a token the number syntax refused, {file, token, rule,
// at, ruleText}: file is 'answer' or 'output'.
Module['judge'] = function (files) {
  const empty = new Uint8Array(0);
  realcheckCopyIn(0, files.input || empty);
  realcheckCopyIn(1, files.output || empty);
  realcheckCopyIn(2, files.answer || empty);
  const status = Module['_realcheck_judge']((files.input || empty).length,
                                            (files.output || empty).length,
                                            (files.answer || empty).length,
                                            files.resultFileNamed ? 1 : 0, files.terminal ? 1 : 0);
  const run = {
    status: status,
    console: realcheckBytesAt(Module['_realcheck_console'](), Module['_realcheck_console_size']()),
    resultFile: null,
    english: realcheckBytesAt(Module['_realcheck_english'](), Module['_realcheck_english_size']()),
    refused: null,
  };
  if (Module['_realcheck_result_written']()) {
    run.resultFile = realcheckBytesAt(Module['_realcheck_result'](), Module['_realcheck_result_size']());
  }
  const refusedIn = Module['_realcheck_token_refused']();
  if (refusedIn !== 0) {
    run.refused = {
      file: refusedIn === 1 ? 'answer' : 'output',
      token: realcheckBytesAt(Module['_realcheck_refused_token'](),
                              Module['_realcheck_refused_token_size']()),
      rule: Module['_realcheck_rule'](),
      at: Module['_realcheck_rule_at'](),
      ruleText: UTF8ToString(Module['_realcheck_rule_text']()),
    };
  }
  return run;
};
