// Shared pieces of the browser tests: publishing a menu with the host tool,
// and a headless Chromium that sees nothing but the published files.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { existsSync, mkdirSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { delimiter, dirname, join, resolve } from 'node:path';
import { createRequire } from 'node:module';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { chromium } from 'playwright-core';

export const repository = resolve(dirname(fileURLToPath(import.meta.url)), '..', '..');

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

// A scratch folder, removed by `remove`; `folder` makes a new folder in it
// (one for each publish).
export function scratch(prefix) {
    const dir = mkdtempSync(join(tmpdir(), `tresslin-${prefix}-`));
    let serial = 0;
    return {
        dir,
        folder: () => {
            const sub = join(dir, String(++serial));
            mkdirSync(sub, { recursive: true });
            return sub;
        },
        remove: () => rmSync(dir, { recursive: true, force: true }),
    };
}

export function run(args) {
    try {
        return execFileSync(tresslin, args, { encoding: 'utf8', stdio: ['ignore', 'pipe', 'pipe'] });
    } catch (error) {
        throw new Error(`tresslin ${args.join(' ')} failed (${error.status}): ${error.stderr}`);
    }
}

// Publishes a menu into dir/site and returns the page's file URL. `menu` is
// the JSON form of the host tool's import, or null for a new object's menu.
// Options: name, breakpoints ("ID:MAXWIDTH,..."), folders (table lines),
// accessible (true for --accessible), lean (true for --lean), current
// (--current URL), site (the text of a site-structure file).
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
    if (options.accessible)
        args.push('--accessible');
    if (options.lean)
        args.push('--lean');
    if (options.current)
        args.push('--current', options.current);
    if (options.site) {
        const structure = join(dir, 'site.xml');
        writeFileSync(structure, options.site);
        args.push('--site', structure);
    }
    const printed = run(args).trim();
    return { site, page: pathToFileURL(printed).href };
}

// Publishes a whole site into dir/site from pages, a list of [name, path,
// text] (the page's file under SRC and its markup; each becomes a page of the
// site structure, in order), with extra files ([path, bytes]) beside them,
// and returns the folder. Options as for publish: accessible, lean.
export function publishSite(dir, menu, pages, files = [], options = {}) {
    const source = join(dir, 'pages');
    for (const [path, bytes] of [...pages.map(([, path, text]) => [path, text]), ...files]) {
        mkdirSync(dirname(join(source, path)), { recursive: true });
        writeFileSync(join(source, path), bytes);
    }
    writeFileSync(join(dir, 'site.xml'), '<site>\n' +
        pages.map(([name, path]) => `  <page name="${name}" url="./${path}"/>\n`).join('') + '</site>\n');
    writeFileSync(join(dir, 'menu.json'), JSON.stringify(menu));
    run(['import', join(dir, 'menu.json'), join(dir, 'menu.bin')]);
    const site = join(dir, 'site');
    const args = ['publish', join(dir, 'menu.bin'), '--site', join(dir, 'site.xml'), '--pages', source, '--out', site];
    if (options.accessible)
        args.push('--accessible');
    if (options.lean)
        args.push('--lean');
    run(args);
    return site;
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

// contextOptions go to the browser context (javaScriptEnabled: false, for
// one); `refuse`, when given, says which local files fail to load.
export async function openPage(browser, url, viewport = { width: 480, height: 900 }, contextOptions = {}, refuse = null) {
    const context = await browser.newContext({ viewport, offline: true, ...contextOptions });
    const page = await context.newPage();
    const problems = { refused: [], errors: [] };
    await context.route('**/*', (route) => {
        const requested = route.request().url();
        if (refuse && refuse(requested))
            return route.abort();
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

// Waits until no slide runs on the page: jQuery's slide and the lean page's
// both hold a sub-menu's overflow hidden while it moves, and only then.
export async function slidesDone(page) {
    await page.waitForFunction(() => [...document.querySelectorAll('.sub-menu')].every((list) =>
        list.style.overflow !== 'hidden'));
}

export function keepArtifact(name) {
    mkdirSync(artifacts, { recursive: true });
    return join(artifacts, name);
}

// A menu item in the JSON form of the host tool's import.
export function item(text, fields = {}, children = []) {
    return { text, ...fields, children };
}

// The anchor whose text is exactly `text` (the markup writes spaces as
// no-break spaces).
export function anchor(page, text) {
    return page.locator('a').filter({ hasText: new RegExp(`^\\s*${text.replace(/ /g, '[ \\u00a0]')}\\s*$`) });
}

// The sub-menu list that follows an item's anchor.
export function subMenuOf(page, text) {
    return anchor(page, text).locator('xpath=following-sibling::ul[@class="sub-menu"]');
}

// The texts of the links that show, in order.
export async function visibleTexts(page) {
    return page.$$eval('a', (anchors) =>
        anchors.filter((a) => a.offsetParent !== null).map((a) => a.textContent.replace(/\u00a0/g, ' ')));
}

export function assertClean(problems) {
    assert.deepEqual(problems.refused, [], 'the page asked for something that is not a local file');
    assert.deepEqual(problems.errors, [], 'the page reported errors');
}

// Clicks an item's anchor and waits until its slides are done.
export async function click(page, text) {
    await anchor(page, text).click();
    await slidesDone(page);
}

// A menu over three levels whose items link pages of a site, two of them
// in a folder.
export const siteMenu = {
    items: [
        item('Home', { url: 'index.html' }),
        item('Blog', { url: 'blog.html' }, [
            item('Design', {}, [item('Colour', { url: 'blog/colour.html' }), item('Type', { url: 'blog/type.html' })]),
            item('Code', {}, [item('Tests', { url: 'blog/tests.html' })]),
        ]),
        item('Work', {}, [item('Posters', { url: 'work/posters.html' })]),
        item('Contact', { url: 'contact.html' }),
    ],
};

const axeScript = createRequire(import.meta.url).resolve('axe-core/axe.min.js');

// axe's violations on the page: each rule's id, impact and the number of
// elements it found.
export async function audit(page) {
    await page.addScriptTag({ path: axeScript });
    return page.evaluate(async () => {
        const results = await window.axe.run(document);
        return results.violations.map((v) => ({ id: v.id, impact: v.impact, nodes: v.nodes.length }));
    });
}
