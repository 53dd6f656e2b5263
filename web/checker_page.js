// The page of a jury's checker: the three fields (or chosen files) become the checker's files,
// the module judges them, and the verdict, both messages and each judge's view of it are shown.
/* global RealcheckCheckerModule */
'use strict';

(function () {
  const $ = (id) => document.getElementById(id);
  const kFiles = ['output', 'answer', 'input'];
  const fromFile = { output: null, answer: null, input: null };  // bytes of a chosen file
  let checker = null;
  let reading = 0;  // files being read: Check waits for them
  let reads = 0;  // files read, in body's data-reads, for the page's suite

  function ready() {
    $('check').disabled = checker === null || reading > 0;
  }

  for (const name of kFiles) {
    $(name + '-file').addEventListener('change', async (event) => {
      const file = event.target.files[0];
      reading += 1;
      ready();
      try {
        fromFile[name] = file ? new Uint8Array(await file.arrayBuffer()) : null;
      } catch (error) {
        fromFile[name] = null;
        $('status').textContent = 'The file did not read: ' + error.message;
      }
      $(name).disabled = fromFile[name] !== null;
      reading -= 1;
      reads += 1;
      document.body.dataset.reads = String(reads);
      ready();
    });
  }

  function bytesOf(name) {
    return fromFile[name] !== null ? fromFile[name] : new TextEncoder().encode($(name).value);
  }

  function show(run) {
    $('verdict').textContent = run.name + (run.score !== null ? ' (score ' + run.score + ')' : '');
    $('verdict').dataset.verdict = run.verdict;
    $('message').textContent = run.message === '' ? '(none)' : run.message;
    $('contestant').textContent = run.contestantMessage === null ? '(none)' : run.contestantMessage;
    $('validator').textContent = 'exit status ' + run.validator.status +
      (run.validator.score !== null ? ', score ' + run.validator.score : '');
    $('cms').textContent = run.cms.outcome !== null ? 'outcome ' + run.cms.outcome
      : 'exit status ' + run.cms.status + ': the evaluation fails';
    $('result').hidden = false;
  }

  $('check').addEventListener('click', () => {
    try {
      show(checker.check({ input: bytesOf('input'), output: bytesOf('output'), answer: bytesOf('answer') }));
      $('status').textContent = '';
    } catch (error) {
      $('status').textContent = 'The checker failed: ' + error.message;
    }
  });

  RealcheckCheckerModule().then((module) => {
    checker = module;
    ready();
    $('status').textContent = '';
  }, (error) => {
    $('status').textContent = 'The checker did not load: ' + error;
  });
})();
