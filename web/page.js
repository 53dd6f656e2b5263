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
  const shownFile = { output: null, answer: null, input: null };  // shownFileText of its start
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

  // Characters a field or a line would show as nothing, or as a plain blank: format characters
  // (the byte-order mark U+FEFF, zero-width ones, direction marks), spaces other than U+0020,
  // the line and paragraph separators, and control characters other than tab and line ends.
  const kInvisible = /[\p{Cf}\p{Zs}\p{Zl}\p{Zp}\p{Cc}]/u;
  const kInvisibleNames = {
    0x00a0: 'no-break space', 0x00ad: 'soft hyphen', 0x200b: 'zero-width space',
    0x200c: 'zero-width non-joiner', 0x200d: 'zero-width joiner', 0x200e: 'left-to-right mark',
    0x200f: 'right-to-left mark', 0x2028: 'line separator', 0x2029: 'paragraph separator',
    0x202f: 'narrow no-break space', 0x2060: 'word joiner', 0x3000: 'ideographic space',
    0xfeff: 'byte-order mark',
  };
  const invisible = (character) => character !== ' ' && character !== '\t' && character !== '\n' &&
                                   character !== '\r' && kInvisible.test(character);
  // An invisible character spelled out: a byte below 128 as the fields' escape spells it, any
  // other as its code point.
  function escapedCharacter(character) {
    const code = character.codePointAt(0);
    const hex = code.toString(16).toUpperCase();
    if (code < 0x80) return '\\x' + hex.padStart(2, '0').toLowerCase();
    return code > 0xffff ? '\\u{' + hex + '}' : '\\u' + hex.padStart(4, '0');
  }
  function invisibleName(character) {
    const code = character.codePointAt(0);
    if (kInvisibleNames[code]) return kInvisibleNames[code];
    if (/\p{Zs}/u.test(character)) return 'space';
    return /\p{Cc}/u.test(character) ? 'control character' : 'format character';
  }

  // The length of the UTF-8 character at bytes[i], or 1 for a byte that starts none.
  function utf8Length(bytes, i) {
    const b = bytes[i];
    const size = b < 0x80 ? 1 : b >= 0xc2 && b < 0xe0 ? 2 : b >= 0xe0 && b < 0xf0 ? 3
      : b >= 0xf0 && b < 0xf5 ? 4 : 1;
    // The second byte's range rules out overlong forms, surrogates and code points past U+10FFFF.
    const low = b === 0xe0 ? 0xa0 : b === 0xf0 ? 0x90 : 0x80;
    const high = b === 0xed ? 0x9f : b === 0xf4 ? 0x8f : 0xbf;
    for (let k = 1; k < size; ++k) {
      const next = bytes[i + k];
      if (next === undefined || next < (k === 1 ? low : 0x80) || next > (k === 1 ? high : 0xbf)) return 1;
    }
    return size;
  }

  // The character of `used` bytes at bytes[i], or null for a stray byte.
  function characterAt(bytes, i, used) {
    const b = bytes[i];
    if (used === 1) return b < 0x80 ? String.fromCharCode(b) : null;
    let code = b & (0x7f >> used);
    for (let k = 1; k < used; ++k) code = (code << 6) | (bytes[i + k] & 0x3f);
    return String.fromCodePoint(code);
  }

  // A chosen file's bytes as its field shows them: UTF-8, with a stray byte as U+FFFD; CR LF and
  // a lone CR as one line feed, as a text field holds every line end; an invisible character
  // spelled out. Gives the text, where each byte lands in it (starts[k] for byte k, and
  // starts[bytes.length] the text's length), and the spelled-out characters' places.
  function shownFileText(bytes) {
    let text = '';
    const starts = [];
    const escaped = [];
    const take = (count, shown) => {
      for (let n = 0; n < count; ++n) starts.push(text.length);
      text += shown;
    };
    for (let i = 0; i < bytes.length;) {
      const b = bytes[i];
      if (b === 13) {
        take(bytes[i + 1] === 10 ? 2 : 1, '\n');
        i += bytes[i + 1] === 10 ? 2 : 1;
        continue;
      }
      const used = utf8Length(bytes, i);
      const character = characterAt(bytes, i, used) ?? '\ufffd';
      if (invisible(character)) {
        const spelled = escapedCharacter(character);
        escaped.push({ from: text.length, to: text.length + spelled.length, character });
        take(used, spelled);
      } else {
        take(used, character);
      }
      i += used;
    }
    starts.push(text.length);
    return { text, starts, escaped };
  }

  // The invisible characters of a typed field's text, each as a place to box.
  function invisiblesIn(text) {
    const found = [];
    let at = 0;
    for (const character of text) {
      if (invisible(character)) found.push({ from: at, to: at + character.length, character });
      at += character.length;
    }
    return found;
  }

  // Bytes spelled as a field reads them with its escapes: a character as it is unless it is a
  // backslash (\\), a CR (\r) or invisible; those, and stray bytes, as \xHH for each byte.
  function spelled(bytes) {
    let text = '';
    for (let i = 0; i < bytes.length;) {
      const used = utf8Length(bytes, i);
      const character = characterAt(bytes, i, used);
      if (character === '\\') text += '\\\\';
      else if (character === '\r') text += '\\r';
      else if (character !== null && (character === '\t' || character === '\n' || !invisible(character))) text += character;
      else for (const b of bytes.subarray(i, i + used)) text += '\\x' + b.toString(16).padStart(2, '0');
      i += used;
    }
    return text;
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

  // An invisible character spelled out and set apart, named in its title.
  function invisibleNode(character) {
    const element = span('control invisible', escapedCharacter(character));
    element.title = 'U+' + character.codePointAt(0).toString(16).toUpperCase().padStart(4, '0') +
                    ', ' + invisibleName(character);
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

  // Code page 866 text with control bytes drawn in caret notation and its one invisible
  // character, byte 255 (a no-break space), spelled out, set apart.
  function cp866Nodes(bytes) {
    const nodes = [];
    let start = 0;
    const flush = (end) => {
      if (end > start) nodes.push(checker.textFromCp866(bytes.subarray(start, end)));
    };
    for (let i = 0; i < bytes.length; ++i) {
      if (bytes[i] < 0x20 || bytes[i] === 0x7f || bytes[i] === 0xff) {
        flush(i);
        nodes.push(bytes[i] === 0xff ? invisibleNode('\u00a0')
          : span('control', '^' + String.fromCharCode(bytes[i] ^ 0x40)));
        start = i + 1;
      }
    }
    flush(bytes.length);
    return nodes;
  }

  const kByteOrderMark = [0xef, 0xbb, 0xbf];
  const startsWithMark = (bytes) => kByteOrderMark.every((b, i) => bytes[i] === b);

  // The English line as the judges' programs give it, but for a comment's leading two-letter code
  // when the verdict's name has just said it ("PE Presentation error: PE Unexpected end of file"
  // reads "PE Presentation error: Unexpected end of file"); and a refused token that starts with
  // a byte-order mark explained, its bytes shown as they are.
  function showEnglish(bytes, refused) {
    const target = $('english');
    let line = bytes;
    const text = String.fromCharCode(...bytes.subarray(0, 64));
    const named = /^([A-Z]{2} )[^:]*: /.exec(text);
    if (named !== null && text.startsWith(named[1], named[0].length)) {
      line = new Uint8Array([...bytes.subarray(0, named[0].length),
                             ...bytes.subarray(named[0].length + named[1].length)]);
    }
    target.replaceChildren(...cp866Nodes(line));
    if (refused !== null && startsWithMark(refused.token)) {
      const shown = checker.textFromCp866(new Uint8Array(kByteOrderMark));
      target.append(span('note', ' \u2014 ' + (refused.file === 'answer' ? 'answer.txt' : 'output.txt') +
                                 ' starts with a byte-order mark (bytes EF BB BF, shown here as ' + shown +
                                 '), which the checker reads as part of its first token'));
    }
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
      return { bytes: bytes, place: (offset) => (offset > shown ? null : shownFile[name].starts[offset]) };
    }
    const starts = [];
    const bytes = fieldBytes($(name).value, $('escapes').checked, starts);
    return { bytes: bytes, place: (offset) => starts[Math.min(offset, bytes.length)] };
  }

  // The text from `from` to `to`, each invisible character in it boxed.
  function appendBoxed(parent, text, from, to, boxes) {
    let at = from;
    for (const box of boxes) {
      if (box.to <= at || box.from >= to) continue;
      const start = Math.max(box.from, at);
      const end = Math.min(box.to, to);
      parent.append(text.slice(at, start), span('invisible', text.slice(start, end)));
      at = end;
    }
    parent.append(text.slice(at, to));
  }

  // Under a field, the invisible characters it holds, each kind with its count.
  function showInvisibles(name, boxes) {
    const counts = new Map();
    for (const box of boxes) counts.set(box.character, (counts.get(box.character) || 0) + 1);
    const target = $(name + '-invisibles');
    target.replaceChildren();
    if (counts.size === 0) return;
    target.append(fromFile[name] !== null ? 'Invisible characters, spelled out and boxed: '
                                          : 'Invisible characters, boxed: ');
    let first = true;
    for (const [character, count] of counts) {
      if (!first) target.append('; ');
      first = false;
      target.append(invisibleNode(character), ' ' + invisibleName(character) + (count > 1 ? ' \u00d7' + count : ''));
    }
    target.append('.');
  }

  // The backdrop behind a field draws its text again, unseen, with the marks' colours and a box
  // behind each invisible character: it must wrap exactly as the field does, so it takes the
  // field's width without a scroll bar.
  function drawMarks(name, marks) {
    const field = $(name);
    const backdrop = $(name + '-backdrop');
    const text = field.value;
    const boxes = fromFile[name] !== null ? shownFile[name].escaped : invisiblesIn(text);
    showInvisibles(name, boxes);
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
      appendBoxed(backdrop, text, at, span.from, boxes);
      const element = document.createElement('mark');
      element.className = span.kind + (span.to === span.from ? ' empty' : '');
      appendBoxed(element, text, span.from, span.to, boxes);
      backdrop.append(element);
      at = span.to;
    }
    appendBoxed(backdrop, text, at, text.length, boxes);
    // A last line feed still opens a line, as in the field.
    backdrop.append('\u200b');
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
      $(name + '-invisibles').replaceChildren();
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

  // The picture of run `run`. It loads on its own time: the image's data-run names the run
  // whose picture it holds, and data-picture says 'loading', then 'loaded' or 'broken'.
  let imageUrl = null;
  function showImage(bytes, outcome, run) {
    if (imageUrl !== null) URL.revokeObjectURL(imageUrl);
    imageUrl = null;
    const image = $('judge-image');
    const none = $('judge-image-none');
    image.hidden = bytes === null;
    none.hidden = bytes !== null;
    image.dataset.run = String(run);
    if (bytes === null) {
      image.removeAttribute('src');
      image.dataset.picture = 'none';
      none.textContent = outcome === 'failure' ? 'Not written.' : 'Not written: no number was compared.';
      return;
    }
    // As an image, which never runs a script that the picture might hold.
    const url = URL.createObjectURL(new Blob([bytes], { type: 'image/svg+xml' }));
    imageUrl = url;
    image.dataset.picture = 'loading';
    const settled = (state) => () => {
      if (imageUrl === url) image.dataset.picture = state;
    };
    image.onload = settled('loaded');
    image.onerror = settled('broken');
    image.src = url;
  }

  function compareCommand(list) {
    const shown = list.map((argument) => (/^[A-Za-z0-9_.+\-]+$/.test(argument) ? argument
                                          : "'" + argument.replace(/'/g, "'\\''") + "'"));
    return ['realcheck-compare input.txt answer.txt feedback', ...shown].join(' ') + ' < output.txt';
  }

  function judgeCompare(number) {
    const list = checker.compareArguments($('arguments').value);
    const run = checker.compare({ output: bytesOf('output'), answer: bytesOf('answer'), arguments: list });
    $('command').textContent = compareCommand(list);
    const verdict = $('compare-verdict');
    verdict.textContent = kOutcomeWords[run.outcome];
    verdict.className = run.outcome;
    $('compare-status').textContent = String(run.status);
    $('compare-status-meaning').textContent = '(' + kOutcomeMeaning[run.outcome] + ')';
    const asNumbers = run.numbers === 1 ? ' of them as a number.' : ' of them as numbers.';
    let counts = run.tokens + ' token pairs compared, ' + run.numbers + asNumbers;
    if (run.tokens === 1) counts = '1 token pair compared, ' + (run.numbers === 1 ? 'as a number.' : 'as text.');
    $('compare-counts').textContent = run.outcome === 'failure' && run.tokens === 0 ? '' : counts;
    // UTF-8 with every unsafe byte escaped already; set as text, never as markup.
    const message = new TextDecoder().decode(run.message);
    $('judge-message').textContent = message;
    const closest = closestCallText(message);
    // Marked where the message names it: a pair that only equals the answer's is no call.
    const named = /^The (closest call|farthest beyond)/.test(closest);
    $('closest-call').textContent = closest || noClosestCall(run);
    $('closest-call').classList.toggle('absent', closest === '');
    showImage(run.image, run.outcome, number);
    showMarks(run.difference, named ? run.closest : null);
  }

  // A change to a field is judged a moment later, once typing pauses; any run sooner makes that
  // one needless, and a later run would replace what a reader, or a suite, has just been shown.
  let pending = 0;
  function judgeSoon() {
    clearTimeout(pending);
    // The marks stand for the bytes that were judged; they go as soon as the text changes.
    clearMarks();
    pending = setTimeout(judge, 120);
  }

  // Each run is counted in body's data-runs once everything but the picture is shown.
  function judge() {
    clearTimeout(pending);
    if (checker === null) return;
    $('link-note').textContent = '';
    $('link').hidden = true;
    if (mode === 'compare') {
      judgeCompare(runs + 1);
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
    showEnglish(run.english, run.refused);
    showStatus(run.status, named);
    showResultFile(run.resultFile, named);
    showRule(run.refused);
    $('console-bytes').textContent = hexDump(run.console);
    $('result-bytes').textContent = hexDump(run.resultFile);
    for (const name of ['output', 'answer']) drawMarks(name, []);
    document.body.dataset.runs = String(++runs);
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
      shownFile[name] = shownFileText(fromFile[name].subarray(0, kShownBytes));
      const field = $(name);
      field.value = shownFile[name].text;
      field.readOnly = true;
      field.closest('.file').classList.add('from-chosen-file');
      $(name + '-from').textContent = 'From ' + file.name + ', ' + buffer.byteLength + ' bytes, as they are';
      $(name + '-from').hidden = false;
      $(name + '-forget').hidden = false;
      judge();
    });
  }

  // The field keeps the file's start, spelled for typing: with the escapes read, the same bytes.
  function typeInstead(name) {
    if (fromFile[name] === null) return;
    const part = fromFile[name].subarray(0, kShownBytes);
    $(name).value = $('escapes').checked ? spelled(part) : new TextDecoder('utf-8', { ignoreBOM: true }).decode(part);
    fromFile[name] = null;
    shownFile[name] = null;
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

  // A link that fills this page in as it is now: each field's text, or a chosen file's bytes
  // spelled with the escapes (which the link then turns on), the switches and the mode.
  function pageLink() {
    const names = mode === 'compare' ? ['output', 'answer'] : kFiles;
    const typedEscapes = $('escapes').checked;
    const escapes = typedEscapes || names.some((name) => fromFile[name] !== null);
    const pieces = [];
    const add = (key, value) => pieces.push(key + '=' + encodeURIComponent(value));
    if (mode === 'compare') {
      add('mode', 'compare');
      add('args', $('arguments').value);
    }
    for (const name of names) {
      if (fromFile[name] !== null) add(name, spelled(fromFile[name]));
      else add(name, escapes && !typedEscapes ? spelled(fieldBytes($(name).value, false)) : $(name).value);
    }
    add('escapes', escapes ? '1' : '0');
    if (mode === 'classic') {
      add('result', $('result-named').checked ? '1' : '0');
      add('terminal', $('terminal').checked ? '1' : '0');
    }
    return location.href.replace(/#.*$/s, '') + '#' + pieces.join('&');
  }

  $('copy-link').addEventListener('click', () => {
    const link = pageLink();
    const shown = $('link');
    shown.value = link;
    shown.hidden = false;
    history.replaceState(null, '', link);
    const note = $('link-note');
    note.textContent = '';
    const told = (words) => () => { if (shown.value === link) note.textContent = words; };
    const copied = navigator.clipboard ? navigator.clipboard.writeText(link) : Promise.reject(new Error());
    copied.then(told('Copied.'), () => {
      shown.select();
      told('Select the link below and copy it.')();
    });
  });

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
