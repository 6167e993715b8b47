// What the menu adds to a visitor's page: a page of a small site (its own
// header, style sheet and picture) with a six-icon menu and an easing, opened
// before publishing and as the default, --accessible, --lean and --lean
// --accessible publishes write it. Every file the browser loads is counted,
// raw and gzip-compressed (as a web server would send it), and compared with
// the goals. The table is kept as build/artifacts/page-weight.json.
import assert from 'node:assert/strict';
import { writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';
import { gzipSync } from 'node:zlib';
import { after, before, test } from 'node:test';
import { assertClean, click, keepArtifact, launchBrowser, openPage, scratch, subMenuOf } from './support.mjs';
import { weightSite } from './weight-site.mjs';

let browser;
let work;

before(async () => {
    browser = await launchBrowser();
    work = scratch('weight');
});

after(async () => {
    await browser?.close();
    work?.remove();
});

// Every file the page loads: its path below the site, bytes and gzip bytes.
async function loaded(url, site) {
    const { page, context, problems } = await openPage(browser, url);
    const files = [];
    // Counted from a second load, for which the listener is in place.
    const responses = [];
    context.on('response', (response) => responses.push(response));
    await page.reload();
    await page.waitForLoadState('load');
    await page.evaluate(() => document.fonts.ready);
    for (const response of responses) {
        const body = await response.body();
        const path = decodeURIComponent(new URL(response.url()).pathname).slice(pathToFileURL(site).pathname.length + 1);
        files.push({ path, bytes: body.length, gzip: gzipSync(body, { level: 9 }).length,
            text: path.endsWith('.js') ? body.toString('utf8') : undefined });
    }
    return { page, context, problems, files };
}

const sum = (files, key) => files.reduce((n, f) => n + f[key], 0);

test('the bytes each publish adds to a page, against the goals', async (t) => {
    const source = weightSite(work.folder(), {}); // only for its source pages
    const publishes = [['default', {}], ['--accessible', { accessible: true }], ['--lean', { lean: true }],
        ['--lean --accessible', { lean: true, accessible: true }]];
    const record = {};
    const before = await loaded(pathToFileURL(join(source, '..', 'pages', 'index.html')).href, join(source, '..', 'pages'));
    record['the page before publishing'] = before.files;
    await before.context.close();
    for (const [name, options] of publishes) {
        const site = weightSite(work.folder(), options);
        const { page, context, problems, files } = await loaded(pathToFileURL(join(site, 'index.html')).href, site);
        record[name] = files;
        const added = files.filter((f) => !before.files.some((b) => b.path === f.path));
        const page0 = files.find((f) => f.path === 'index.html');
        const pageBefore = before.files.find((f) => f.path === 'index.html');
        const addedGzip = sum(added, 'gzip') + page0.gzip - pageBefore.gzip;
        t.diagnostic(`${name}: ${files.length} files, ${sum(files, 'bytes')} bytes (${sum(files, 'gzip')} gzip); ` +
            `the menu adds ${sum(added, 'bytes') + page0.bytes - pageBefore.bytes} bytes, ${addedGzip} gzip: ` +
            added.map((f) => `${f.path} ${f.bytes}/${f.gzip}`).join(', '));
        // No page loads the full icon font, or rules of icons it does not show.
        assert.equal(files.some((f) => /fontawesome-webfont\.(ttf|woff)$/.test(f.path)), false, name);
        // The icons' rules stand in the page: those of the six icons shown.
        const rules = await page.evaluate(() => [...document.querySelectorAll('style')].flatMap((style) =>
            [...style.sheet.cssRules])
            .map((rule) => rule.selectorText || '').filter((selector) => /^\.fa-/.test(selector)));
        assert.deepEqual(rules.sort(), ['.fa-briefcase::before', '.fa-envelope::before', '.fa-home::before',
            '.fa-info-circle::before', '.fa-newspaper-o::before', '.fa-sun-o::before'], name);
        // The menu's scripts are minified: outside the licence comments no
        // line is indented, none is a comment, and lines are long.
        for (const script of added.filter((f) => f.path.endsWith('.js'))) {
            const code = script.text.replace(/\/\*![\s\S]*?\*\//g, '');
            const lines = code.split('\n').filter((line) => line.length > 0);
            assert.equal(lines.some((line) => /^\s|^\/\//.test(line)), false, `${name}: ${script.path}`);
            assert.ok(code.length / lines.length > 500, `${name}: ${script.path} has ${lines.length} lines`);
        }
        if (options.lean) {
            assert.equal(files.some((f) => /jquery/.test(f.path)), false, `${name}: no library`);
            assert.ok(addedGzip <= 12 * 1024, `${name}: the menu adds ${addedGzip} bytes gzip`);
        }
        // And the menu still works.
        await click(page, 'News');
        assert.equal(await subMenuOf(page, 'News').isVisible(), true, name);
        assertClean(problems);
        await context.close();
    }
    const table = Object.fromEntries(Object.entries(record).map(([name, files]) =>
        [name, files.map(({ path, bytes, gzip }) => ({ path, bytes, gzip }))]));
    writeFileSync(keepArtifact('page-weight.json'), JSON.stringify(table, null, 2) + '\n');
});

test('no library script stands in the head, and the style sheet does', async () => {
    for (const options of [{}, { accessible: true }, { lean: true }]) {
        const site = weightSite(work.folder(), options);
        const { page, context } = await openPage(browser, pathToFileURL(join(site, 'news.html')).href);
        const head = await page.evaluate(() => ({
            scripts: [...document.head.querySelectorAll('script[src]')].map((s) => s.getAttribute('src')),
            sheets: [...document.head.querySelectorAll('link[rel="stylesheet"], style')].length,
            bodyScripts: [...document.body.querySelectorAll('script[src]')].map((s) => s.getAttribute('src')),
        }));
        assert.deepEqual(head.scripts, [], JSON.stringify(options));
        assert.ok(head.sheets >= 2, JSON.stringify(options)); // the page's, and the menu's with the icons' rules
        assert.ok(head.bodyScripts.length >= 1, JSON.stringify(options));
        await context.close();
    }
});
