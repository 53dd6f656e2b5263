#!/usr/bin/env bash
# The browser module and its page: installs Debian's emscripten, chromium and firefox-esr, then
# builds the wasm preset into build/wasm/web, which the packages carry, and which the test
# preset's suites (web_module_test under Node, web_page_chromium_test and web_page_firefox_test
# in the headless browsers) judge when REALCHECK_WEB_DIR names it, as .ci/run does; and beside
# it the page of each example's checker, which web_checker_page_test judges under Node.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(emscripten chromium firefox-esr fonts-dejavu-core)
command -v node >/dev/null || packages+=(nodejs)
bash .ci/install-packages.sh "${packages[@]}"

cmake --workflow --preset wasm
ls -l build/wasm/web/{index.html,page.js,page.css,realcheck.js}
# The page of each example's checker (examples/checkers), which web_checker_page_test judges.
ls -l build/wasm/examples/checkers/*/*_page/*.js
