// The page: the fields and files become the checker's three files, the module judges them, and
// the console, exit status, result file and the refused token's rule are shown. In its second
// mode the module runs realcheck-compare on the output and the answer with the arguments given,
// and the verdict, the jury's message and picture are shown, the first difference marked in
// both fields.
/* global RealcheckModule */
'use strict';

(function () {
  const kFiles = ['output', 'answer', 'input'];
  const fromFile = { output: null, answer: null, input: null };  // bytes of a chosen file
  let checker = null;
  let runs = 0;
  let mode = 'classic';  // or 'compare'

  const $ = (id) => document.getElementById(id);

  // Text from a field as the bytes of a file: UTF-8, with the escapes read when asked. With
  // `starts`, also where each byte comes from in the text: starts[k] is the index of the
  // character that spelled byte k, and starts[bytes.length] the text's length.
  function fieldBytes(text, escapes, starts = null) {
    const encoder = new TextEncoder();
    if (!escapes && starts === null) return encoder.encode(text);
    const bytes = [];
    let plain = '';
    let plainFrom = 0;
    const flush = () => {
      if (starts !== null) {
        let at = plainFrom;
        for (const character of plain) {
          for (let n = encoder.encode(character).length; n > 0; --n) starts.push(at);
          at += character.length;
        }
      }
      for (const b of encoder.encode(plain)) bytes.push(b);
      plain = '';
    };
    if (!escapes) {
      plain = text;
      flush();
      starts.push(text.length);
      return new Uint8Array(bytes);
    }
    const simple = { r: 13, t: 9, n: 10, '\\': 92 };
    for (let i = 0; i < text.length; ++i) {
      const next = text[i + 1];
      if (text[i] === '\\' && next === 'x' && /^[0-9A-Fa-f]{2}$/.test(text.substr(i + 2, 2))) {
        flush();
        bytes.push(parseInt(text.substr(i + 2, 2), 16));
        if (starts !== null) starts.push(i);
        i += 3;
        plainFrom = i + 1;
      } else if (text[i] === '\\' && next in simple) {
        flush();
        bytes.push(simple[next]);
        if (starts !== null) starts.push(i);
        i += 1;
        plainFrom = i + 1;
      } else {
        plain += text[i];
      }
    }
    flush();
    if (starts !== null) starts.push(text.length);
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
  const kShownBytes = 1 << 16;  // of a chosen file, in its field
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

  // The bytes of a field, and for each a place in the text it shows, for the marks. A chosen
  // file's field shows the start of its bytes as text: a mark's ends, which sit next to
  // whitespace or at an end, fall on whole characters there.
  function fieldPlaces(name) {
    if (fromFile[name] !== null) {
      const bytes = fromFile[name];
      const shown = Math.min(bytes.length, kShownBytes);
      const decoder = new TextDecoder();
      return { bytes: bytes,
               place: (offset) => (offset > shown ? null : decoder.decode(bytes.subarray(0, offset)).length) };
    }
    const starts = [];
    const bytes = fieldBytes($(name).value, $('escapes').checked, starts);
    return { bytes: bytes, place: (offset) => starts[Math.min(offset, bytes.length)] };
  }

  // The backdrop behind a field draws its text again, unseen, with the marks' colours: it must
  // wrap exactly as the field does, so it takes the field's width without a scroll bar.
  function drawMarks(name, marks) {
    const field = $(name);
    const backdrop = $(name + '-backdrop');
    const text = field.value;
    const spans = [];
    for (const mark of marks) {
      const from = mark.place(mark.span.offset);
      if (from === null || from > text.length) continue;
      const to = mark.place(mark.span.offset + mark.span.length);
      spans.push({ from: from, to: to === null ? text.length : Math.max(from, to), kind: mark.kind });
    }
    spans.sort((a, b) => a.from - b.from);
    backdrop.replaceChildren();
    let at = 0;
    for (const span of spans) {
      if (span.from < at) continue;  // the closest call on the first difference's token
      backdrop.append(text.slice(at, span.from));
      const element = document.createElement('mark');
      element.className = span.kind + (span.to === span.from ? ' empty' : '');
      element.textContent = text.slice(span.from, span.to);
      backdrop.append(element);
      at = span.to;
    }
    // A last line feed still opens a line, as in the field.
    backdrop.append(text.slice(at) + '\u200b');
    fitBackdrop(name);
    const first = backdrop.querySelector('mark');
    if (first !== null && document.activeElement !== field) {
      field.scrollTop = Math.max(0, first.offsetTop - field.clientHeight / 3);
    }
    backdrop.scrollTop = field.scrollTop;
  }

  // The field's scroll bar, when it has one, is room the backdrop's text must not take.
  function fitBackdrop(name) {
    const field = $(name);
    const backdrop = $(name + '-backdrop');
    const border = field.offsetWidth - field.clientWidth;
    backdrop.style.borderRightWidth = border > 2 ? border - 1 + 'px' : '';
    backdrop.scrollTop = field.scrollTop;
  }

  function clearMarks() {
    for (const name of ['output', 'answer']) {
      $(name + '-backdrop').replaceChildren();
      $(name + '-marks').replaceChildren();
    }
  }

  function placeText(span) {
    return 'line ' + span.line + ', column ' + span.column;
  }

  function showMarks(difference, closest) {
    const places = { output: fieldPlaces('output'), answer: fieldPlaces('answer') };
    for (const name of ['output', 'answer']) {
      const marks = [];
      const notes = [];
      for (const [kind, mark, words] of [['difference', difference, 'First difference'],
                                         ['closest', closest, 'Closest call']]) {
        if (mark === null || (kind === 'closest' && difference !== null &&
                              mark.token === difference.token)) continue;
        const where = mark[name];
        marks.push({ kind: kind, span: where, place: places[name].place });
        const note = span(kind, words + ': ' + placeText(where) +
                                (where.length === 0 ? ', empty' : ''));
        note.dataset.offset = String(where.offset);
        note.dataset.length = String(where.length);
        if (places[name].place(where.offset) === null) note.append(' (beyond the part shown)');
        notes.push(note);
      }
      drawMarks(name, marks);
      $(name + '-marks').replaceChildren(...notes);
    }
  }

  const kOutcomeWords = { accepted: 'Accepted', rejected: 'Rejected', failure: "Failure on the jury's side" };
  const kOutcomeMeaning = { accepted: 'accepted', rejected: 'rejected', failure: kFailure };

  // The part of the jury's message on the closest call: from its first line to the message's end.
  function closestCallText(message) {
    const lines = message.split('\n');
    const first = lines.findIndex((line) => /^(The closest call:|The farthest beyond|Every number equals)/.test(line));
    return first < 0 ? '' : lines.slice(first).join('\n').replace(/\n$/, '');
  }

  // Why the message names no closest call.
  function noClosestCall(run) {
    if (run.outcome === 'failure') return "None: the comparison ended in a failure on the jury's side.";
    if (run.numbers === 0) return 'None: no number was compared.';
    if (run.difference !== null && run.closest !== null && run.closest.token === run.difference.token) {
      return 'Token ' + run.closest.token + ', the first difference, is the farthest beyond the tolerance.';
    }
    return 'None named: every number is within the tolerance, and the message names a closest call ' +
           'on acceptance.';
  }

  let imageUrl = null;
  function showImage(bytes, outcome) {
    if (imageUrl !== null) URL.revokeObjectURL(imageUrl);
    imageUrl = null;
    const image = $('judge-image');
    const none = $('judge-image-none');
    image.hidden = bytes === null;
    none.hidden = bytes !== null;
    if (bytes === null) {
      image.removeAttribute('src');
      none.textContent = outcome === 'failure' ? 'Not written.' : 'Not written: no number was compared.';
      return;
    }
    // As an image, which never runs a script that the picture might hold.
    imageUrl = URL.createObjectURL(new Blob([bytes], { type: 'image/svg+xml' }));
    image.src = imageUrl;
  }

  function compareCommand(list) {
    const shown = list.map((argument) => (/^[A-Za-z0-9_.+\-]+$/.test(argument) ? argument
                                          : "'" + argument.replace(/'/g, "'\\''") + "'"));
    return ['realcheck-compare input.txt answer.txt feedback', ...shown].join(' ') + ' < output.txt';
  }

  function judgeCompare() {
    const list = checker.compareArguments($('arguments').value);
    const run = checker.compare({ output: bytesOf('output'), answer: bytesOf('answer'), arguments: list });
    $('command').textContent = compareCommand(list);
    const verdict = $('compare-verdict');
    verdict.textContent = kOutcomeWords[run.outcome];
    verdict.className = run.outcome;
    $('compare-status').textContent = String(run.status);
    $('compare-status-meaning').textContent = '(' + kOutcomeMeaning[run.outcome] + ')';
    const counted = (n, noun) => n + ' ' + noun + (n === 1 ? '' : 's');
    $('compare-counts').textContent = run.outcome === 'failure' && run.tokens === 0 ? ''
      : counted(run.tokens, 'token pair') + ' compared, ' + run.numbers + ' of them as numbers.';
    // UTF-8 with every unsafe byte escaped already; set as text, never as markup.
    const message = new TextDecoder().decode(run.message);
    $('judge-message').textContent = message;
    const closest = closestCallText(message);
    // Marked where the message names it: a pair that only equals the answer's is no call.
    const named = /^The (closest call|farthest beyond)/.test(closest);
    $('closest-call').textContent = closest || noClosestCall(run);
    $('closest-call').classList.toggle('absent', closest === '');
    showImage(run.image, run.outcome);
    showMarks(run.difference, named ? run.closest : null);
  }

  function judge() {
    if (checker === null) return;
    if (mode === 'compare') {
      judgeCompare();
      document.body.dataset.runs = String(++runs);
      return;
    }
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
    // The marks stand for the bytes that were judged; they go as soon as the text changes.
    clearMarks();
    pending = setTimeout(judge, 120);
  }

  function setMode(chosen) {
    mode = chosen === 'compare' ? 'compare' : 'classic';
    document.body.dataset.mode = mode;
    $('mode-' + mode).checked = true;
    if (mode === 'classic') clearMarks();
  }

  function useFile(name, file) {
    file.arrayBuffer().then((buffer) => {
      fromFile[name] = new Uint8Array(buffer);
      const field = $(name);
      field.value = new TextDecoder().decode(fromFile[name].subarray(0, kShownBytes));
      field.readOnly = true;
      field.closest('.file').classList.add('from-chosen-file');
      $(name + '-from').textContent = 'From ' + file.name + ', ' + buffer.byteLength + ' bytes, as they are';
      $(name + '-from').hidden = false;
      $(name + '-forget').hidden = false;
      judge();
    });
  }

  function typeInstead(name) {
    fromFile[name] = null;
    $(name).readOnly = false;
    $(name).closest('.file').classList.remove('from-chosen-file');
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
    const backdrop = $(name + '-backdrop');
    if (backdrop !== null) {
      field.addEventListener('scroll', () => { backdrop.scrollTop = field.scrollTop; });
      new ResizeObserver(() => fitBackdrop(name)).observe(field);
    }
  }
  $('arguments').addEventListener('input', judgeSoon);
  for (const choice of ['classic', 'compare']) {
    $('mode-' + choice).addEventListener('change', () => {
      setMode(choice);
      judge();
    });
  }
  for (const id of ['escapes', 'result-named', 'terminal']) $(id).addEventListener('change', judge);
  $('check').addEventListener('click', judge);

  // A link may carry the fields after its #, e.g. #output=1,5&answer=1.5&result=1&terminal=0, or
  // #mode=compare&args=float_tolerance%201e-6&output=1.0000001&answer=1 for realcheck-compare:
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
  if (given.has('args')) $('arguments').value = given.get('args');
  // A browser may bring back the last choice of the radio buttons on a reload.
  setMode(given.has('mode') ? given.get('mode') : $('mode-compare').checked ? 'compare' : 'classic');

  $('console').textContent = 'Loading the checker\u2026';
  RealcheckModule().then((module) => {
    checker = module;
    judge();
  });
})();
