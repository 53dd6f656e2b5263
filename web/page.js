// The page: the fields and files become the checker's three files, the module judges them, and
// the console, exit status, result file and the refused token's rule are shown.
/* global RealcheckModule */
'use strict';

(function () {
  const kFiles = ['output', 'answer', 'input'];
  const fromFile = { output: null, answer: null, input: null };  // bytes of a chosen file
  let checker = null;
  let runs = 0;

  const $ = (id) => document.getElementById(id);

  // Text from a field as the bytes of a file: UTF-8, with the escapes read when asked.
  function fieldBytes(text, escapes) {
    const encoder = new TextEncoder();
    if (!escapes) return encoder.encode(text);
    const bytes = [];
    let plain = '';
    const flush = () => {
      for (const b of encoder.encode(plain)) bytes.push(b);
      plain = '';
    };
    const simple = { r: 13, t: 9, n: 10, '\\': 92 };
    for (let i = 0; i < text.length; ++i) {
      const next = text[i + 1];
      if (text[i] === '\\' && next === 'x' && /^[0-9A-Fa-f]{2}$/.test(text.substr(i + 2, 2))) {
        flush();
        bytes.push(parseInt(text.substr(i + 2, 2), 16));
        i += 3;
      } else if (text[i] === '\\' && next in simple) {
        flush();
        bytes.push(simple[next]);
        i += 1;
      } else {
        plain += text[i];
      }
    }
    flush();
    return new Uint8Array(bytes);
  }

  function bytesOf(name) {
    return fromFile[name] || fieldBytes($(name).value, $('escapes').checked);
  }

  function span(className, text) {
    const element = document.createElement('span');
    if (className) element.className = className;
    element.textContent = text;
    return element;
  }

  // The console as a terminal draws it: SGR sequences become colours, the bell a mark.
  function showConsole(bytes) {
    const text = new TextDecoder().decode(bytes);
    const target = $('console');
    target.replaceChildren();
    let color = '';
    let run = '';
    const put = () => {
      if (run !== '') target.append(span(color, run));
      run = '';
    };
    for (let i = 0; i < text.length; ++i) {
      const sgr = /^\x1b\[(\d+)m/.exec(text.slice(i, i + 8));
      if (sgr) {
        put();
        color = sgr[1] === '0' ? '' : 'sgr-' + sgr[1];
        i += sgr[0].length - 1;
      } else if (text[i] === '\x07') {
        put();
        target.append(span('mark bell', '\u266A'));  // the tone
      } else if (text[i] === '\n') {
        put();
        // In the colour in force: a wrong answer's line end is red even when nothing else shows.
        target.append(span((color + ' mark line-end').trim(), '\u21B5'), '\n');
      } else {
        run += text[i];
      }
    }
    put();
  }

  // Code page 866 text with control bytes drawn in caret notation, set apart.
  function cp866Nodes(bytes) {
    const nodes = [];
    let start = 0;
    const flush = (end) => {
      if (end > start) nodes.push(checker.textFromCp866(bytes.subarray(start, end)));
    };
    for (let i = 0; i < bytes.length; ++i) {
      if (bytes[i] < 0x20 || bytes[i] === 0x7f) {
        flush(i);
        nodes.push(span('control', '^' + String.fromCharCode(bytes[i] ^ 0x40)));
        start = i + 1;
      }
    }
    flush(bytes.length);
    return nodes;
  }

  function showResultFile(bytes, named) {
    const target = $('result-file');
    target.replaceChildren();
    target.classList.toggle('absent', bytes === null);
    if (bytes === null) {
      target.textContent = named ? 'Not written.' : 'Not written: no result file is named.';
      return;
    }
    let start = 0;
    for (let i = 0; i + 1 < bytes.length; ++i) {
      if (bytes[i] === 13 && bytes[i + 1] === 10) {
        target.append(...cp866Nodes(bytes.subarray(start, i)), span('mark crlf', 'CR LF'), '\n');
        start = i + 2;
        ++i;
      }
    }
    if (start < bytes.length) target.append(...cp866Nodes(bytes.subarray(start)));
  }

  function hexDump(bytes) {
    if (bytes === null) return '(none)';
    if (bytes.length === 0) return '(empty)';
    const lines = [];
    for (let at = 0; at < bytes.length; at += 16) {
      const row = bytes.subarray(at, at + 16);
      const hex = Array.from(row, (b) => b.toString(16).padStart(2, '0')).join(' ');
      const shown = Array.from(row, (b) => (b >= 0x20 && b < 0x7f ? String.fromCharCode(b) : '.'));
      lines.push(at.toString(16).padStart(4, '0') + '  ' + hex.padEnd(47) + '  |' + shown.join('') + '|');
    }
    return lines.join('\n');
  }

  const kFailure = "failure on the jury's side";
  const kConsoleStatus = ['accepted', 'partially correct', 'wrong answer', 'presentation error',
                          kFailure];

  function showStatus(status, named) {
    $('status').textContent = String(status);
    let meaning = kConsoleStatus[status] || '';
    if (named) meaning = status === 4 ? kFailure : 'the verdict is in the result file';
    $('status-meaning').textContent = meaning ? '(' + meaning + ')' : '';
  }

  function showRule(refused) {
    const target = $('rule');
    target.replaceChildren();
    if (refused === null) {
      target.textContent = 'The number syntax refused no token.';
      return;
    }
    const token = refused.token;
    const at = Math.min(refused.at, token.length);
    const quoted = document.createElement('q');
    quoted.append(...cp866Nodes(token.subarray(0, at)));
    if (at < token.length) {
      const where = document.createElement('mark');
      where.append(...cp866Nodes(token.subarray(at, at + 1)));
      quoted.append(where, ...cp866Nodes(token.subarray(at + 1)));
    }
    target.append('The ' + (refused.file === 'answer' ? "answer's" : "output's") + ' token ',
                  quoted, ' is refused: ' + refused.ruleText + '.');
  }

  function judge() {
    if (checker === null) return;
    const named = $('result-named').checked;
    const run = checker.judge({
      input: bytesOf('input'),
      output: bytesOf('output'),
      answer: bytesOf('answer'),
      resultFileNamed: named,
      terminal: $('terminal').checked,
    });
    $('command').textContent = 'realcheck input.txt output.txt answer.txt' + (named ? ' result.txt' : '');
    showConsole(run.console);
    $('english').replaceChildren(...cp866Nodes(run.english));
    showStatus(run.status, named);
    showResultFile(run.resultFile, named);
    showRule(run.refused);
    $('console-bytes').textContent = hexDump(run.console);
    $('result-bytes').textContent = hexDump(run.resultFile);
    document.body.dataset.runs = String(++runs);
  }

  let pending = 0;
  function judgeSoon() {
    clearTimeout(pending);
    pending = setTimeout(judge, 120);
  }

  function useFile(name, file) {
    file.arrayBuffer().then((buffer) => {
      fromFile[name] = new Uint8Array(buffer);
      const field = $(name);
      field.value = new TextDecoder().decode(fromFile[name].subarray(0, 1 << 16));
      field.readOnly = true;
      $(name + '-from').textContent = 'From ' + file.name + ', ' + buffer.byteLength + ' bytes, as they are';
      $(name + '-from').hidden = false;
      $(name + '-forget').hidden = false;
      judge();
    });
  }

  function typeInstead(name) {
    fromFile[name] = null;
    $(name).readOnly = false;
    $(name + '-file').value = '';
    $(name + '-from').hidden = true;
    $(name + '-forget').hidden = true;
    judge();
  }

  for (const name of kFiles) {
    const field = $(name);
    field.addEventListener('input', judgeSoon);
    field.addEventListener('dragover', (event) => event.preventDefault());
    field.addEventListener('drop', (event) => {
      event.preventDefault();
      if (event.dataTransfer.files.length > 0) useFile(name, event.dataTransfer.files[0]);
    });
    $(name + '-file').addEventListener('change', (event) => {
      if (event.target.files.length > 0) useFile(name, event.target.files[0]);
    });
    $(name + '-forget').addEventListener('click', () => typeInstead(name));
  }
  for (const id of ['escapes', 'result-named', 'terminal']) $(id).addEventListener('change', judge);
  $('check').addEventListener('click', judge);

  // A link may carry the fields after its #, e.g. #output=1,5&answer=1.5&result=1&terminal=0:
  // nothing after the # ever leaves the browser. Only percent-escapes are decoded, so a + is a
  // plus (#output=1e+5), not a blank as in a form's query; a piece whose escapes do not spell
  // UTF-8 is taken as written. The first of repeated names counts.
  function linkFields(hash) {
    const decoded = (text) => {
      try {
        return decodeURIComponent(text);
      } catch {
        return text;
      }
    };
    const fields = new Map();
    for (const piece of hash.split('&')) {
      const equals = piece.indexOf('=');
      if (piece === '' || equals === 0) continue;
      const name = decoded(equals < 0 ? piece : piece.slice(0, equals));
      if (!fields.has(name)) fields.set(name, equals < 0 ? '' : decoded(piece.slice(equals + 1)));
    }
    return fields;
  }
  const given = linkFields(location.hash.slice(1));
  for (const name of kFiles) {
    if (given.has(name)) $(name).value = given.get(name);
  }
  for (const [key, id] of [['escapes', 'escapes'], ['result', 'result-named'], ['terminal', 'terminal']]) {
    if (given.has(key)) $(id).checked = given.get(key) === '1';
  }

  $('console').textContent = 'Loading the checker\u2026';
  RealcheckModule().then((module) => {
    checker = module;
    judge();
  });
})();
