// Shared pieces of the browser tests: publishing a menu with the host tool,
// and a headless Chromium that sees nothing but the published files.
import { execFileSync } from 'node:child_process';
import { existsSync, mkdirSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { delimiter, dirname, join, resolve } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { chromium } from 'playwright-core';

const repository = resolve(dirname(fileURLToPath(import.meta.url)), '..', '..');

// The host tool: TRESSLIN_BIN, else the main Linux build's.
export const tresslin = process.env.TRESSLIN_BIN || join(repository, 'build', 'linux', 'bin', 'tresslin');

// Where kept pictures go: TRESSLIN_ARTIFACTS, else build/artifacts.
export const artifacts = process.env.TRESSLIN_ARTIFACTS || join(repository, 'build', 'artifacts');

function findOnPath(name) {
    for (const dir of (process.env.PATH || '').split(delimiter)) {
        const candidate = join(dir, name);
        if (dir && existsSync(candidate))
            return candidate;
    }
    throw new Error(`${name} is not on PATH (Debian's package: apt-get install -y chromium)`);
}

// A scratch folder, removed by the returned function.
export function scratch(prefix) {
    const dir = mkdtempSync(join(tmpdir(), `tresslin-${prefix}-`));
    return { dir, remove: () => rmSync(dir, { recursive: true, force: true }) };
}

function run(args) {
    try {
        return execFileSync(tresslin, args, { encoding: 'utf8', stdio: ['ignore', 'pipe', 'pipe'] });
    } catch (error) {
        throw new Error(`tresslin ${args.join(' ')} failed (${error.status}): ${error.stderr}`);
    }
}

// Publishes a menu into dir/site and returns the page's file URL. `menu` is
// the JSON form of the host tool's import, or null for a new object's menu.
// Options: name, breakpoints ("ID:MAXWIDTH,..."), folders (table lines).
export function publish(dir, menu, options = {}) {
    const record = join(dir, 'menu.bin');
    if (menu === null) {
        run(['new', record]);
    } else {
        const json = join(dir, 'menu.json');
        writeFileSync(json, JSON.stringify(menu));
        run(['import', json, record]);
    }
    const site = join(dir, 'site');
    const args = ['publish', record, '--out', site];
    if (options.name)
        args.push('--name', options.name);
    if (options.breakpoints)
        args.push('--breakpoints', options.breakpoints);
    if (options.folders) {
        const table = join(dir, 'folders.txt');
        writeFileSync(table, options.folders.join('\n') + '\n');
        args.push('--folders', table);
    }
    const printed = run(args).trim();
    return { site, page: pathToFileURL(printed).href };
}

// One browser for a test file. Each page refuses every request that is not a
// local file, so a page that works here works offline; what it tried to
// fetch and every script error are kept for the test to check.
export async function launchBrowser() {
    const args = [];
    if (process.getuid?.() === 0)
        args.push('--no-sandbox');
    return chromium.launch({ executablePath: findOnPath('chromium'), headless: true, args });
}

export async function openPage(browser, url, viewport = { width: 480, height: 900 }) {
    const context = await browser.newContext({ viewport, offline: true });
    const page = await context.newPage();
    const problems = { refused: [], errors: [] };
    await context.route('**/*', (route) => {
        const requested = route.request().url();
        if (requested.startsWith('file:'))
            return route.continue();
        problems.refused.push(requested);
        return route.abort();
    });
    page.on('pageerror', (error) => problems.errors.push(String(error)));
    page.on('console', (message) => {
        if (message.type() === 'error')
            problems.errors.push(message.text());
    });
    page.on('requestfailed', (request) => problems.errors.push(`failed to load ${request.url()}`));
    await page.goto(url);
    return { page, context, problems };
}

// Waits until no jQuery animation runs on the page.
export async function slidesDone(page) {
    await page.waitForFunction(() => window.jQuery && window.jQuery(':animated').length === 0);
}

export function keepArtifact(name) {
    mkdirSync(artifacts, { recursive: true });
    return join(artifacts, name);
}
