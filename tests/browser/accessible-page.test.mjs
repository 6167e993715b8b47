// What --accessible shows a sighted visitor beyond the keyboard map: where
// the current page is in the menu, every item without JavaScript, and a
// mirrored menu on a right-to-left page. Each case runs on the jQuery page and
// on the lean page.
import assert from 'node:assert/strict';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';
import { after, before, test } from 'node:test';
import {
    anchor, assertClean, audit, click, item, launchBrowser, openPage, publish, publishSite, scratch, siteMenu, slidesDone,
    subMenuOf, visibleTexts,
} from './support.mjs';

let browser;
let work;

before(async () => {
    browser = await launchBrowser();
    work = scratch('accessible-page');
});

after(async () => {
    await browser?.close();
    work?.remove();
});

const allTexts = ['Home', 'Blog', 'Design', 'Colour', 'Type', 'Code', 'Tests', 'Work', 'Posters', 'Contact'];

const pages = [['default', {}], ['lean', { lean: true }]];

for (const [kind, options] of pages) {
    test(`${kind}: the current item wears the hover colours, its ancestors a bar on the reading side`, async () => {
        const cases = [
            [siteMenu, 'rgb(0, 0, 0)', 'rgb(169, 169, 169)', 'rgb(255, 255, 255)'],
            [{ ...siteMenu, colorText: '#F0F0F0', colorBackground: '#203040', colorTextHover: '#FFFFFF',
                colorBackgroundHover: '#8B0000' }, 'rgb(255, 255, 255)', 'rgb(139, 0, 0)', 'rgb(240, 240, 240)'],
        ];
        for (const [menu, text, background, bar] of cases) {
            const { page: url } = publish(work.folder(), menu, { accessible: true, current: 'blog/type.html', ...options });
            const { page, context, problems } = await openPage(browser, url);
            const look = await page.$$eval('a', (links) => links.map((a) => {
                const s = getComputedStyle(a);
                return [a.textContent, s.color, s.backgroundColor, s.boxShadow];
            }));
            const marked = look.filter(([, , , shadow]) => shadow !== 'none');
            assert.deepEqual(marked, [
                ['Blog', ...look.find(([t]) => t === 'Home').slice(1, 3), `${bar} 4px 0px 0px 0px inset`],
                ['Design', ...look.find(([t]) => t === 'Home').slice(1, 3), `${bar} 4px 0px 0px 0px inset`],
            ]);
            assert.deepEqual(look.find(([t]) => t === 'Type').slice(1), [text, background, 'none']);
            // axe checks the current item's contrast, and every other rule.
            assert.deepEqual(await audit(page), []);
            assertClean(problems);
            await context.close();
        }
    });

    test(`${kind}: without JavaScript, or when the menu's scripts fail, every item shows`, async () => {
        const { page: url } = publish(work.folder(), siteMenu, { accessible: true, ...options });
        // Scripts off: the page is a nested list of links.
        const off = await openPage(browser, url, undefined, { javaScriptEnabled: false });
        assert.deepEqual(await visibleTexts(off.page), allTexts);
        await off.context.close();
        // The menu's script files missing: the same list, the page's own scripts still run.
        const failing = await openPage(browser, url, undefined, {}, (requested) =>
            /jquery|tresslin-lean/.test(requested));
        assert.deepEqual(await visibleTexts(failing.page), allTexts);
        assert.equal(await failing.page.evaluate(() => document.documentElement.className), '');
        await failing.context.close();
        // With them, only the top level shows, as the menu starts.
        const on = await openPage(browser, url);
        assert.deepEqual(await visibleTexts(on.page), ['Home', 'Blog', 'Work', 'Contact']);
        assertClean(on.problems);
        await on.context.close();
    });

    test(`${kind}: on a right-to-left page the menu mirrors: arrow, indentation, long texts, arrow keys`, async () => {
        const long = 'كلمةطويلةجدابلافراغاتكلمةطويلةجدابلافراغاتكلمةطويلةجدابلافراغات';
        const menu = {
            items: [
                item('الرئيسية', { url: './index.html' }),
                item('المدونة', {}, [item('تصميم', { url: '#' }, []), item(long, { url: '#' })]),
                item('عن', { url: '#' }),
            ],
        };
        const text = `<!DOCTYPE html>
<html dir="rtl" lang="ar">
<head><meta charset="utf-8"><title>الرئيسية</title><style>aside { width: 200px; }</style></head>
<body><aside><!-- tresslin-menu --></aside><main><h1>الرئيسية</h1></main></body>
</html>
`;
        const site = publishSite(work.folder(), menu, [['الرئيسية', 'index.html', text]], [],
            { accessible: true, ...options });
        const { page, context, problems } = await openPage(browser, pathToFileURL(join(site, 'index.html')).href);
        const blog = anchor(page, 'المدونة');
        // The arrow stands at the link's left end, pointing left, the text at its right.
        const geometry = await blog.evaluate((a) => {
            const after = getComputedStyle(a, '::after');
            const range = document.createRange();
            range.selectNodeContents(a);
            const box = a.getBoundingClientRect();
            const words = range.getBoundingClientRect();
            return { arrowLeft: parseFloat(after.left), arrowRight: after.right, transform: after.transform,
                textLeft: words.left - box.left, textRight: box.right - words.right };
        });
        assert.equal(geometry.arrowLeft, 13);
        assert.equal(geometry.transform, 'matrix(-1, 0, 0, 1, 0, -5.5)');
        assert.ok(geometry.textRight <= 20.5 && geometry.textLeft > 30, JSON.stringify(geometry));
        await click(page, 'المدونة');
        // The arrow turns in a transition; its end is a rotation, whose
        // sine and cosine the browser may give with a rounding error.
        const turned = () => blog.evaluate((a) => getComputedStyle(a, '::after').transform
            .replace(/-?\d+(\.\d+)?(e-?\d+)?/g, (n) => String(Math.round(Number(n) * 1000) / 1000 + 0)));
        for (let tries = 0; tries < 40 && await turned() !== 'matrix(0, 1, -1, 0, 0, -5.5)'; ++tries)
            await page.waitForTimeout(50);
        assert.equal(await turned(), 'matrix(0, 1, -1, 0, 0, -5.5)');
        // The sub-menu is indented on the right, and its long item stays inside the menu.
        const list = subMenuOf(page, 'المدونة');
        assert.deepEqual(await list.evaluate((ul) => [getComputedStyle(ul).paddingLeft, getComputedStyle(ul).paddingRight]),
            ['0px', '20px']);
        const inside = await page.evaluate(() => {
            const menuBox = document.getElementById('tresslin1').getBoundingClientRect();
            return [...document.querySelectorAll('#tresslin1 a')].every((a) => {
                const r = a.getBoundingClientRect();
                return r.left >= menuBox.left - 0.5 && r.right <= menuBox.right + 0.5 && a.scrollWidth <= a.clientWidth;
            });
        });
        assert.equal(inside, true);
        // ArrowLeft opens and enters, ArrowRight closes and leaves.
        await click(page, 'المدونة');
        await blog.focus();
        await page.keyboard.press('ArrowLeft');
        await slidesDone(page);
        assert.equal(await blog.getAttribute('aria-expanded'), 'true');
        await page.keyboard.press('ArrowLeft');
        assert.equal(await page.evaluate(() => document.activeElement.textContent), 'تصميم');
        await page.keyboard.press('ArrowRight');
        assert.equal(await page.evaluate(() => document.activeElement.textContent), 'المدونة');
        await page.keyboard.press('ArrowRight');
        await slidesDone(page);
        assert.equal(await blog.getAttribute('aria-expanded'), 'false');
        assertClean(problems);
        await context.close();
    });
}
