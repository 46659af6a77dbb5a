// What the page's code holds: every library in it is cut to what the game uses, since each
// byte of the wasm is fetched before the menu. A library built again with its defaults (or a
// parser linked back in) brings these names back.
//   node --test web/test/bytes_test.mjs
import {test} from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import {fileURLToPath} from 'node:url';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const wasmFile = path.join(root, 'build/web/horror-trivia.wasm');

test('the wasm holds the font code the game draws with and none it never reaches', () => {
  assert.ok(fs.existsSync(wasmFile), `no browser build at ${wasmFile}: run tools/build-web.sh`);
  const wasm = fs.readFileSync(wasmFile);
  // The modules the shipped TrueType fonts need, by the names FreeType registers them under.
  for (const kept of ['truetype', 'sfnt', 'smooth', 'autofitter']) {
    assert.ok(wasm.includes(kept), `no ${kept} module: the fonts could not be drawn`);
  }
  const unused = [
    ['t1cid', "FreeType's CID driver"],
    ['winfonts', "FreeType's Windows FNT driver"],
    ['psnames', "FreeType's glyph-name module"],
    ['hb_sanitize_context_t *', "HarfBuzz's trace names (its functions' signatures)"],
    ['shiftjis', "the C library's iconv charsets (SDL built with iconv)"],
    ['Print this help message', 'a command-line parser (a page has no command line)'],
  ];
  for (const [name, what] of unused) {
    assert.ok(!wasm.includes(name), `the wasm holds ${what}: found "${name}"`);
  }
});
