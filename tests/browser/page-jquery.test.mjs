// A site whose pages load a jQuery of their own (3.7.1) and a plugin on it,
// published with the menu: the page keeps its jQuery, $ and plugin, and the
// menu slides on its own copy. Each page is opened from disk in headless
// Chromium, with and without --accessible.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';
import { after, before, test } from 'node:test';
import { anchor, assertClean, click, item, launchBrowser, openPage, publishSite, scratch, subMenuOf } from './support.mjs';

const pageJQuery = readFileSync(createRequire(import.meta.url).resolve('jquery-3.7.1/dist/jquery.min.js'));
const plugin = `jQuery.fn.myPlugin = function () { return this.addClass('plugged'); };\n`;

let browser;
let work;

before(async () => {
    browser = await launchBrowser();
    work = scratch('page-jquery');
});

after(async () => {
    await browser?.close();
    work?.remove();
});

const menu = {
    easing: 7,
    items: [
        item('Home', { url: './index.html' }),
        item('Blog', { url: '' }, [item('Post', { url: './blog/post.html' }), item('Plain', { url: './plain.html' })]),
        item('Work', { url: '' }, [item('Item', { url: '#' })]),
    ],
};

// The page's scripts in the head, or in the body after the marker; `up` is
// the way from the page's folder to the site's.
function pageText(name, where, up) {
    const scripts = `<script src="${up}lib/jquery.min.js"></script>
<script src="${up}lib/plugin.js"></script>
<script>$(function () { $('h1').myPlugin(); window.pageReady = $.fn.jquery; });</script>
`;
    return `<!DOCTYPE html>
<html lang="en">
<head><meta charset="utf-8"><title>${name}</title>
${where === 'head' ? scripts : ''}</head>
<body>
<!-- tresslin-menu -->
${where === 'body' ? scripts : ''}<h1>${name}</h1>
</body>
</html>
`;
}

for (const accessible of [false, true]) {
    for (const where of ['head', 'body']) {
        test(`a page's own jQuery in the ${where} stays the page's${accessible ? ', with --accessible' : ''}`,
            async () => {
                const site = publishSite(work.folder(), menu, [
                    ['Home', 'index.html', pageText('Home', where, '')],
                    ['Post', 'blog/post.html', pageText('Post', where, '../')],
                    ['Plain', 'plain.html', pageText('Plain', 'none', '')],
                ], [['lib/jquery.min.js', pageJQuery], ['lib/plugin.js', plugin]], { accessible });
                for (const path of ['index.html', 'blog/post.html']) {
                    const { page, context, problems } = await openPage(browser, pathToFileURL(join(site, path)).href);
                    await page.waitForFunction(() => window.pageReady);
                    assert.deepEqual(await page.evaluate(() => [window.jQuery.fn.jquery, window.$ === window.jQuery,
                        typeof window.jQuery.fn.myPlugin, window.pageReady,
                        document.querySelector('h1').className]), ['3.7.1', true, 'function', '3.7.1', 'plugged'], path);
                    // The menu slides with its own copy, which has the effects' easing.
                    // (With --accessible the post's page opens Blog on load.)
                    await click(page, 'Work');
                    assert.equal(await subMenuOf(page, 'Work').isVisible(), true, path);
                    assert.equal(await subMenuOf(page, 'Blog').isVisible(), false, path);
                    await click(page, 'Blog');
                    assert.equal(await subMenuOf(page, 'Blog').isVisible(), true, path);
                    assert.equal(await subMenuOf(page, 'Work').isVisible(), false, path);
                    await click(page, 'Blog');
                    assert.equal(await subMenuOf(page, 'Blog').isVisible(), false, path);
                    assert.equal(await anchor(page, 'Work').getAttribute('class'), '', path);
                    assertClean(problems);
                    await context.close();
                }
                // A page without a jQuery of its own has the menu's as its global, as before.
                const { page, context, problems } = await openPage(browser, pathToFileURL(join(site, 'plain.html')).href);
                assert.deepEqual(await page.evaluate(() => [window.jQuery.fn.jquery, window.$ === window.jQuery,
                    typeof window.jQuery.easing.easeOutCubic]), ['1.11.1', true, 'function']);
                await click(page, 'Work');
                assert.equal(await subMenuOf(page, 'Work').isVisible(), true);
                assertClean(problems);
                await context.close();
            });
    }
}
