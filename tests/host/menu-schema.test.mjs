// The menu form's JSON Schema, checked by a validator of its own (ajv)
// against what the tool does: every menu export writes passes, and what
// import refuses for its meaning the schema refuses too. Run by ctest with
// TRESSLIN_BIN set to the tool.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync, spawnSync } from 'node:child_process';
import { mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync, existsSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, dirname } from 'node:path';
import { fileURLToPath } from 'node:url';
import Ajv2020 from 'ajv/dist/2020.js';

const here = dirname(fileURLToPath(import.meta.url));
const root = join(here, '..', '..');
const tool = process.env.TRESSLIN_BIN;
const schema = JSON.parse(readFileSync(join(root, 'host', 'json', 'tresslin-menu.schema.json'), 'utf8'));
const validate = new Ajv2020({ strict: true, allErrors: true }).compile(schema);
const folder = mkdtempSync(join(tmpdir(), 'tresslin-schema-'));
process.on('exit', () => rmSync(folder, { recursive: true, force: true }));

function run(args, input) {
  return spawnSync(tool, args, { cwd: folder, input, encoding: 'utf8' });
}

function exported(json) {
  writeFileSync(join(folder, 'menu.json'), json);
  const made = run(['import', 'menu.json', 'menu.bin']);
  assert.equal(made.status, 0, made.stderr);
  const out = run(['export', 'menu.bin']);
  assert.equal(out.status, 0, out.stderr);
  return out.stdout;
}

test('every menu that export writes fits the schema', () => {
  const menus = {
    'a new menu': '{}',
    'colours of every form': '{"colorText": "#0a0b0c", "colorTextHover": 4294967295, "colorBackground": 16777216}',
    'nested items with icons': '{"items": [{"text": "a", "icon": "envelope", "expanded": false, "children": [{"icon": "500px"}]}]}',
    'ranges at their edges': '{"duration": 60000, "easing": 32, "fontStyle": 3, "animation": 0, "fontSize": 96, "id": -2147483648}',
  };
  const golden = join(here, 'golden');
  for (const name of readdirSync(golden)) {
    const file = join(golden, name, 'menu.json');
    if (existsSync(file))
      menus[`golden ${name}`] = readFileSync(file, 'utf8');
  }
  for (const [name, json] of Object.entries(menus)) {
    const text = exported(json);
    const menu = JSON.parse(text);
    assert.equal(menu.$schema, 'tresslin-menu.schema.json', name);
    assert.ok(validate(menu), `${name}: ${JSON.stringify(validate.errors)}`);
    // What the schema passes, import takes: the export reads back.
    assert.equal(exported(text), text, name);
  }
});

test('the schema refuses what import refuses for its meaning', () => {
  const meaningless = [
    '{"duration": -100}', '{"duration": 60001}', '{"easing": 33}', '{"easing": "easeInOutQuad"}',
    '{"fontStyle": 4}', '{"animation": 2}', '{"fontSize": 17}', '{"colorText": "#12345"}',
    '{"colorText": -1}', '{"items": [{"icon": "fa-envelope"}]}', '{"items": [{"txt": "a"}]}', '{"colour": 1}',
    '{"fontSize": 1.5}',
  ];
  for (const json of meaningless) {
    writeFileSync(join(folder, 'bad.json'), json);
    assert.equal(run(['import', 'bad.json', 'bad.bin']).status, 1, json);
    assert.equal(validate(JSON.parse(json)), false, json);
  }
});

test('the schema lists the names the tool knows', () => {
  const icons = execFileSync(tool, ['icons'], { encoding: 'utf8' }).split('\n').filter(Boolean);
  assert.deepEqual(schema.$defs.item.properties.icon.enum, ['', ...icons]);
  // The import's refusal lists the easing names by position.
  writeFileSync(join(folder, 'easing.json'), '{"easing": 99}');
  const refusal = run(['import', 'easing.json', 'easing.bin']).stderr;
  const listed = refusal.slice(refusal.indexOf('(') + 1, refusal.lastIndexOf(')')).split(', ');
  assert.deepEqual(schema.properties.easing.oneOf.map((e) => `${e.const} ${e.title}`), listed);
  writeFileSync(join(folder, 'size.json'), '{"fontSize": 17}');
  const sizes = run(['import', 'size.json', 'size.bin']).stderr.match(/the font sizes ([\d, ]+)\)/)[1].split(', ').map(Number);
  assert.deepEqual(schema.properties.fontSize.enum, sizes);
});
