// Driving the page's own controls from a suite: files typed into its fields as escapes, and the
// wait for the run that a change starts (the page counts its runs in body's data-runs).

// Bytes as the page's fields spell them with their escapes read.
export function fieldEscapes(bytes) {
  let text = '';
  for (const b of bytes) {
    if (b === 0x5c) text += '\\\\';
    else if (b >= 0x20 && b < 0x7f) text += String.fromCharCode(b);
    else text += '\\x' + b.toString(16).padStart(2, '0');
  }
  return text;
}

// Types each [field id, bytes] into its field, forgetting a file chosen there, and checks.
export async function typeAndCheck(page, files) {
  const typed = files.map(([id, bytes]) => [id, fieldEscapes(bytes)]);
  await page.evaluate(`(() => {
    for (const [id, text] of ${JSON.stringify(typed)}) {
      if (!document.getElementById(id + '-forget').hidden) document.getElementById(id + '-forget').click();
      const field = document.getElementById(id);
      field.value = text;
      field.dispatchEvent(new Event('input'));
    }
    document.getElementById('check').click();
  })()`);
}

// Until a page just opened has run on what it starts with.
export async function waitForFirstRun(page) {
  await page.waitFor('Number(document.body.dataset.runs || 0) >= 1');
}

// Until the page has run more than `runsBefore` times.
export async function waitForRun(page, runsBefore) {
  await page.waitFor(`Number(document.body.dataset.runs) > ${runsBefore}`);
}
