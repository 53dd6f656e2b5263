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

// realcheck-compare, as `realcheck-compare input.txt answer.txt feedback ARGUMENTS... < output.txt`
// runs it. files: {output, answer} as Uint8Array, and arguments: an array of strings, or one
// string split on blanks as a judge splits a package's validator flags.
// Gives {status, outcome, message, image, tokens, numbers, difference, closest}: the exit status
// (42, 43 or 4), 'accepted', 'rejected' or 'failure', judgemessage.txt's bytes (UTF-8), those of
// judgeimage.svg (null when the program writes none), the token pairs compared and how many of
// them as numbers, and two marks, null when there is none: where the output first differs and
// the numeric pair that came closest to its limit, each {token, output, answer} with
// {offset, length, line, column} of the bytes in each file.
Module['compareArguments'] = function (text) {
  return text.split(/[ \t\n\v\f\r]+/).filter((piece) => piece !== '');
};

Module['compare'] = function (files) {
  const empty = new Uint8Array(0);
  const output = files.output || empty;
  const answer = files.answer || empty;
  const given = files.arguments || [];
  const list = typeof given === 'string' ? Module['compareArguments'](given) : given;
  const encoder = new TextEncoder();
  const pieces = list.map((argument) => encoder.encode(argument + '\0'));
  const size = pieces.reduce((total, piece) => total + piece.length, 0);
  realcheckCopyIn(1, output);
  realcheckCopyIn(2, answer);
  const at = Module['_malloc'](size + 1);
  let end = at;
  for (const piece of pieces) {
    HEAPU8.set(piece, end);
    end += piece.length;
  }
  const status = Module['_realcheck_compare'](output.length, answer.length, at, size);
  Module['_free'](at);
  // A size_t arrives as a signed 32-bit number.
  const figure = (which, file, field) => Module['_realcheck_compare_mark'](which, file, field) >>> 0;
  const mark = (which) => {
    const span = (file) => ({
      offset: figure(which, file, 1),
      length: figure(which, file, 2),
      line: figure(which, file, 3),
      column: figure(which, file, 4),
    });
    return { token: figure(which, 0, 0), output: span(0), answer: span(1) };
  };
  const outcome = status === 42 ? 'accepted' : status === 43 ? 'rejected' : 'failure';
  const imageSize = Module['_realcheck_compare_image_size']() >>> 0;
  return {
    status: status,
    outcome: outcome,
    message: realcheckBytesAt(Module['_realcheck_compare_message'](),
                              Module['_realcheck_compare_message_size']() >>> 0),
    image: imageSize === 0 ? null : realcheckBytesAt(Module['_realcheck_compare_image'](), imageSize),
    tokens: Module['_realcheck_compare_count'](0) >>> 0,
    numbers: Module['_realcheck_compare_count'](1) >>> 0,
    difference: outcome === 'rejected' ? mark(0) : null,
    closest: figure(1, 0, 0) !== 0 ? mark(1) : null,
  };
};
