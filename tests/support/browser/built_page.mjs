// The browser page the suites judge: the folder REALCHECK_WEB_DIR names (the wasm preset builds
// it into build/wasm/web). Without a built page there a suite ends at once with status 77, which
// ctest shows as skipped, and says why.
import { existsSync } from 'node:fs';
import { join, resolve } from 'node:path';

export const kSkipped = 77;

export function builtPage() {
  const folder = process.env.REALCHECK_WEB_DIR || '';
  if (folder && existsSync(join(folder, 'realcheck.js'))) return resolve(folder);
  console.log(`# SKIP no browser page ${folder ? `in ${folder}` : 'named'}: `
              + 'cmake --workflow --preset wasm builds it into build/wasm/web, and '
              + 'REALCHECK_WEB_DIR names it');
  process.exit(kSkipped);
}
