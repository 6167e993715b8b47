// A whole site published with `tresslin publish --site --pages`, walked in
// headless Chromium from disk: each page is its own current page, and the
// menu's links lead from page to page, sub-folders included.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdirSync, writeFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { pathToFileURL } from 'node:url';
import { after, before, test } from 'node:test';
import { anchor, assertClean, item, launchBrowser, openPage, scratch, slidesDone, subMenuOf, tresslin } from './support.mjs';

let browser;
let work;
let site;

// Four pages side by side in the site structure, one of them in a
// sub-folder on disk; each holds the marker and a bookmark far down.
const pages = [
    ['Home', 'index.html'],
    ['News', 'news.html'],
    ['First post', 'blog/post.html'],
    ['About', 'about.html'],
];

const menu = {
    items: [
        item('Home', { url: './index.html' }),
        item('News', { url: './news.html#latest' }),
        item('Blog', { url: '' }, [item('First post', { url: './blog/post.html' })]),
        item('About', { url: 'about.html' }),
        item('Next', { url: 'smartlink://next' }),
    ],
};

function run(args) {
    try {
        return execFileSync(tresslin, args, { encoding: 'utf8', stdio: ['ignore', 'pipe', 'pipe'] });
    } catch (error) {
        throw new Error(`tresslin ${args.join(' ')} failed (${error.status}): ${error.stderr}`);
    }
}

before(async () => {
    browser = await launchBrowser();
    work = scratch('site');
    const dir = work.folder();
    const source = join(dir, 'pages');
    for (const [name, path] of pages) {
        mkdirSync(dirname(join(source, path)), { recursive: true });
        writeFileSync(join(source, path), `<!DOCTYPE html>
<html lang="en">
<head><meta charset="utf-8"><title>${name}</title></head>
<body>
<!-- tresslin-menu -->
<h1>${name}</h1>
<p style="height: 3000px">Text.</p>
<h2 id="latest">Latest</h2>
</body>
</html>
`);
    }
    writeFileSync(join(dir, 'site.xml'), '<site>\n' +
        pages.map(([name, path]) => `  <page name="${name}" url="./${path}"/>\n`).join('') + '</site>\n');
    writeFileSync(join(dir, 'menu.json'), JSON.stringify(menu));
    run(['import', join(dir, 'menu.json'), join(dir, 'menu.bin')]);
    site = join(dir, 'site');
    const printed = run(['publish', join(dir, 'menu.bin'), '--site', join(dir, 'site.xml'), '--pages', source,
        '--out', site, '--accessible']);
    assert.deepEqual(printed.trim().split('\n'), pages.map(([, path]) => path.replace('/', process.platform === 'win32' ? '\\' : '/')));
});

after(async () => {
    await browser?.close();
    work?.remove();
});

const urlOf = (path) => pathToFileURL(join(site, path)).href;

test('the page in a sub-folder marks its own item and opens its path', async () => {
    const { page, context, problems } = await openPage(browser, urlOf('blog/post.html'));
    await slidesDone(page);
    assert.equal(await anchor(page, 'First post').getAttribute('aria-current'), 'page');
    assert.equal(await page.locator('[aria-current]').count(), 1);
    assert.equal(await anchor(page, 'Blog').getAttribute('aria-expanded'), 'true');
    assert.equal(await subMenuOf(page, 'Blog').isVisible(), true);
    // The resources load from the folder above: the menu works.
    await anchor(page, 'Blog').click();
    await slidesDone(page);
    assert.equal(await subMenuOf(page, 'Blog').isVisible(), false);
    assertClean(problems);
    await context.close();
});

test('a menu link lands on its page, at its bookmark, from every folder', async () => {
    for (const [, path] of pages) {
        const { page, context, problems } = await openPage(browser, urlOf(path));
        await Promise.all([page.waitForURL(urlOf('news.html') + '#latest'), anchor(page, 'News').click()]);
        assert.equal(await page.title(), 'News');
        assert.ok(await page.evaluate(() => window.scrollY) > 1000, 'the bookmark is scrolled to');
        assert.equal(await anchor(page, 'News').getAttribute('aria-current'), 'page');
        assertClean(problems);
        await context.close();
    }
});

test('smartlink://next leads from each page to the next one', async () => {
    for (let i = 0; i < pages.length; ++i) {
        const { page, context, problems } = await openPage(browser, urlOf(pages[i][1]));
        if (i + 1 < pages.length) {
            await Promise.all([page.waitForURL(urlOf(pages[i + 1][1])), anchor(page, 'Next').click()]);
            assert.equal(await page.title(), pages[i + 1][0]);
        } else {
            assert.equal(await anchor(page, 'Next').getAttribute('href'), '#');
        }
        assertClean(problems);
        await context.close();
    }
});
