// The page that `tresslin publish --accessible` writes, as keyboard and
// screen-reader visitors meet it: opened from disk in headless Chromium,
// offline, like every published page.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { existsSync, mkdirSync, readFileSync, readdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import {
    anchor, assertClean, audit, click, item, keepArtifact, launchBrowser, openPage, publish, repository, scratch,
    siteMenu, slidesDone, tresslin, visibleTexts,
} from './support.mjs';

import { minified } from '../../host/publish/build-page-files.mjs';

let browser;
let work;

before(async () => {
    browser = await launchBrowser();
    work = scratch('accessible');
});

after(async () => {
    await browser?.close();
    work?.remove();
});

// The sample menu (a new object's), published with --accessible.
async function openSample(options = {}) {
    const { page: url } = publish(work.folder(), null, { accessible: true, ...options });
    return openPage(browser, url);
}

// Each parent link's text, its aria-expanded and whether it has the class.
async function parentStates(page) {
    return page.$$eval('.item-has-children > a', (links) => links.map((a) => [a.textContent.replace(/\u00a0/g, ' '),
        a.getAttribute('aria-expanded'), a.classList.contains('submenu-open')]));
}

// The texts of the parent links that are open, and checks that aria-expanded
// says so on every parent link, open or not.
async function openParents(page) {
    const states = await parentStates(page);
    for (const [text, expanded, open] of states)
        assert.equal(expanded, String(open), `aria-expanded of ${text}`);
    return states.filter(([, , open]) => open).map(([text]) => text);
}

async function focusedText(page) {
    return page.evaluate(() => document.activeElement.textContent.replace(/\u00a0/g, ' '));
}

async function press(page, keys) {
    for (const key of keys) {
        await page.keyboard.press(key);
        await slidesDone(page);
    }
}

test('the menu is a named landmark; parent links control their sub-lists; the page has language, main and heading',
    async () => {
        for (const [options, label] of [[{}, 'Menu'], [{ name: 'site-nav' }, 'site-nav']]) {
            const { page, context, problems } = await openSample(options);
            const menu = page.locator('[role="navigation"]');
            assert.equal(await menu.count(), 1);
            assert.equal(await menu.getAttribute('aria-label'), label);
            assert.equal(await menu.getAttribute('id'), options.name ?? 'tresslin1');
            const parents = await page.$$eval('.item-has-children > a', (links) => links.map((a) => {
                const list = document.getElementById(a.getAttribute('aria-controls'));
                return [a.getAttribute('role'), a.getAttribute('aria-expanded'), list === a.nextElementSibling,
                    list.className];
            }));
            assert.equal(parents.length, 9);
            assert.deepEqual(new Set(parents.map(JSON.stringify)),
                new Set([JSON.stringify(['button', 'false', true, 'sub-menu'])]));
            // Leaves stay plain links.
            assert.deepEqual(await page.$$eval('li:not(.item-has-children) > a', (links) =>
                [...new Set(links.map((a) => a.getAttributeNames().join(' ')))]), ['href']);
            assert.equal(await page.getAttribute('html', 'lang'), 'en');
            assert.equal(await page.locator('main h1').textContent(), options.name ?? 'tresslin1');
            assert.equal(await page.locator('main [role="navigation"]').count(), 1);
            // The heading is for screen readers: it takes no room on screen.
            const box = await page.locator('h1').boundingBox();
            assert.ok(box.width <= 1 && box.height <= 1, JSON.stringify(box));
            assertClean(problems);
            await context.close();
        }
    });

test('the published script is the source file minified, and the page without the option does not load it', async () => {
    const withOption = publish(work.folder(), null, { accessible: true }).site;
    const without = publish(work.folder(), null).site;
    assert.deepEqual(readdirSync(withOption).sort(), [...readdirSync(without), 'tresslin-accessible.js'].sort());
    const source = join(repository, 'host', 'publish', 'AccessibleMenu.js');
    assert.equal(readFileSync(join(withOption, 'tresslin-accessible.js'), 'utf8'),
        await minified(readFileSync(source, 'utf8'), source));
    const plain = readFileSync(join(without, 'index.html'), 'utf8');
    for (const absent of ['tresslin-accessible', 'lang=', '<main>', '<h1', 'role=', 'aria-'])
        assert.equal(plain.includes(absent), false, absent);
    // --current means nothing without the script: a usage error, and no page.
    const refused = spawnSync(tresslin, ['publish', join(without, '..', 'menu.bin'), '--out', join(without, 'again'),
        '--current', 'x.html'], { encoding: 'utf8' });
    assert.deepEqual([refused.status, refused.stdout, refused.stderr],
        [2, '', 'tresslin: --current: only with --accessible\n']);
    assert.equal(existsSync(join(without, 'again')), false);
});

test('aria-expanded follows submenu-open through clicks and the closing of siblings', async () => {
    const { page, context, problems } = await openSample();
    const steps = [
        ['BLOG', ['BLOG']],
        ['Design', ['BLOG', 'Design']],
        ['CSS', ['BLOG', 'CSS']], // the menu closes Design, a sibling
        ['WORK', ['CSS', 'WORK']], // BLOG closes; CSS keeps its class inside the closed BLOG
        ['Typography', ['CSS', 'WORK', 'Typography']],
        ['WORK', ['CSS', 'Typography']],
    ];
    for (const [text, open] of steps) {
        await click(page, text);
        assert.deepEqual(await openParents(page), open, `after a click on ${text}`);
    }
    assertClean(problems);
    await context.close();
});

// Each case starts on a fresh page: the clicks, then the focus on one link,
// then the keys (each after the slides of the one before, or with `quick`
// straight after it); it ends with the link that has the focus, the parents that
// are open and the links that show.
const keyCases = [
    { name: 'Down moves to the next link that shows', focus: 'HOME', keys: ['ArrowDown', 'ArrowDown'],
        focused: 'WORK', open: [] },
    { name: 'Down enters an open sub-menu', clicks: ['BLOG'], focus: 'BLOG', keys: ['ArrowDown'],
        focused: 'Design', open: ['BLOG'] },
    { name: 'Down stops at the last link', focus: 'WORK', keys: ['ArrowDown', 'ArrowDown'], focused: 'ABOUT',
        open: [] },
    { name: 'Up moves back across an open sub-menu', clicks: ['WORK'], focus: 'ABOUT', keys: ['ArrowUp', 'ArrowUp'],
        focused: 'Typography', open: ['WORK'] },
    { name: 'Up stops at the first link', focus: 'BLOG', keys: ['ArrowUp', 'ArrowUp'], focused: 'HOME', open: [] },
    { name: 'Right opens a closed parent and keeps the focus', focus: 'BLOG', keys: ['ArrowRight'], focused: 'BLOG',
        open: ['BLOG'], shows: ['HOME', 'BLOG', 'Design', 'HTML', 'CSS', 'JavaScript', 'WORK', 'ABOUT'] },
    { name: 'Right on an open parent moves into its sub-menu', focus: 'BLOG', keys: ['ArrowRight', 'ArrowRight'],
        focused: 'Design', open: ['BLOG'] },
    { name: 'Right on a leaf does nothing', focus: 'HOME', keys: ['ArrowRight'], focused: 'HOME', open: [] },
    { name: 'Left closes an open parent', clicks: ['BLOG'], focus: 'BLOG', keys: ['ArrowLeft'], focused: 'BLOG',
        open: [], shows: ['HOME', 'BLOG', 'WORK', 'ABOUT'] },
    { name: 'Left inside a sub-menu moves to its parent link', clicks: ['BLOG', 'Design'], focus: 'Sub Menu 2',
        keys: ['ArrowLeft'], focused: 'Design', open: ['BLOG', 'Design'] },
    { name: 'Left on a closed parent inside a sub-menu moves up', clicks: ['BLOG'], focus: 'Design',
        keys: ['ArrowLeft'], focused: 'BLOG', open: ['BLOG'] },
    { name: 'Left on a closed top-level parent does nothing', focus: 'WORK', keys: ['ArrowLeft'], focused: 'WORK',
        open: [] },
    { name: 'Home and End go to the first and last link that shows', clicks: ['BLOG', 'Design'], focus: 'CSS',
        keys: ['End'], focused: 'ABOUT', open: ['BLOG', 'Design'] },
    { name: 'Home from deep inside', clicks: ['WORK', 'Typography'], focus: 'Typography', keys: ['ArrowDown', 'Home'],
        focused: 'HOME', open: ['WORK', 'Typography'] },
    { name: 'Escape closes the sub-menu that holds the focus',
        clicks: ['BLOG', 'Design'], focus: 'Sub Menu 3', keys: ['Escape'], focused: 'Design', open: ['BLOG'] },
    { name: 'Escape twice climbs two levels', clicks: ['BLOG', 'Design'], focus: 'Sub Menu 1',
        keys: ['Escape', 'Escape'], focused: 'BLOG', open: [], shows: ['HOME', 'BLOG', 'WORK', 'ABOUT'] },
    { name: 'Escape at the top level does nothing', clicks: ['WORK'], focus: 'WORK', keys: ['Escape'],
        focused: 'WORK', open: ['WORK'] },
    { name: 'Space toggles a parent', focus: 'WORK', keys: ['Space'], focused: 'WORK', open: ['WORK'] },
    { name: 'Space twice closes it again', focus: 'WORK', keys: ['Space', 'Space'], focused: 'WORK', open: [] },
    { name: 'Enter toggles a parent', clicks: ['BLOG'], focus: 'HTML', keys: ['Enter'], focused: 'HTML',
        open: ['BLOG', 'HTML'] },
    { name: 'Enter on an open parent closes it', clicks: ['BLOG'], focus: 'BLOG', keys: ['Enter'], focused: 'BLOG',
        open: [] },
    { name: 'Down after a close skips the sub-menu that is still sliding shut', clicks: ['BLOG'], focus: 'BLOG',
        keys: ['ArrowLeft', 'ArrowDown'], quick: true, focused: 'WORK', open: [] },
    { name: 'keys with a modifier are left to the browser', focus: 'BLOG',
        keys: ['Alt+ArrowDown', 'Control+ArrowRight'], focused: 'BLOG', open: [] },
];

for (const c of keyCases) {
    test(`keyboard: ${c.name}`, async () => {
        const { page, context, problems } = await openSample();
        for (const text of c.clicks ?? [])
            await click(page, text);
        await anchor(page, c.focus).filter({ visible: true }).focus();
        for (const key of c.keys) {
            await page.keyboard.press(key);
            if (!c.quick)
                await slidesDone(page);
        }
        await slidesDone(page);
        assert.equal(await focusedText(page), c.focused);
        assert.deepEqual(await openParents(page), c.open);
        if (c.shows)
            assert.deepEqual(await visibleTexts(page), c.shows);
        assert.equal(page.url().endsWith('index.html'), true, 'no key followed a parent link');
        assertClean(problems);
        await context.close();
    });
}

test("Enter and Space run the menu's own slide", async () => {
    for (const key of ['Enter', 'Space']) {
        const { page, context, problems } = await openSample();
        await anchor(page, 'BLOG').focus();
        await page.keyboard.press(key);
        const sliding = await page.evaluate(() => window.jQuery('.sub-menu:animated').length);
        assert.equal(sliding, 1, `${key}: the sub-menu slides`);
        await slidesDone(page);
        assert.deepEqual(await openParents(page), ['BLOG']);
        assertClean(problems);
        await context.close();
    }
});

test('Enter follows a leaf, and Tab keeps the page order', async () => {
    const dir = work.folder();
    const menu = { items: [item('First', { url: 'first.html' }),
        item('Group', {}, [item('Inside', { url: 'in.html' })]), item('Last', { url: 'last.html' })] };
    const { site, page: url } = publish(dir, menu, { accessible: true });
    writeFileSync(join(site, 'last.html'), '<!DOCTYPE html><title>last</title><p id="arrived">arrived</p>');
    const { page, context, problems } = await openPage(browser, url);
    const order = [];
    for (let i = 0; i < 4; ++i) {
        await page.keyboard.press('Tab');
        order.push(await page.evaluate(() => document.getElementById('tresslin1').contains(document.activeElement) &&
            document.activeElement.textContent));
    }
    // Past the last link the focus leaves the menu.
    assert.deepEqual(order, ['First', 'Group', 'Last', false]);
    await anchor(page, 'Group').focus();
    await press(page, ['Enter']);
    await page.keyboard.press('Tab');
    assert.equal(await focusedText(page), 'Inside');
    await anchor(page, 'Last').focus();
    await Promise.all([page.waitForURL(/last\.html$/), page.keyboard.press('Enter')]);
    assert.equal(await page.textContent('#arrived'), 'arrived');
    assertClean(problems);
    await context.close();
});

// A menu whose third level links pages of a site.
function siteWithCurrent(url) {
    return `<site><page name="Home" url="index.html"><page name="Blog" url="blog.html">
        <page name="Type" url="${url}" current_page="true"/></page></page></site>`;
}

test("the current page's path is open on load, without a slide", async () => {
    const cases = [
        ['--current', { current: 'blog/type.html' }],
        ['--current with ./ and a fragment', { current: './blog/type.html#top' }],
        ['--site', { site: siteWithCurrent('blog/type.html') }],
        ['--current before --site', { current: 'blog/type.html', site: siteWithCurrent('contact.html') }],
    ];
    for (const [name, options] of cases) {
        const { page: url } = publish(work.folder(), siteMenu, { accessible: true, ...options });
        const { page, context, problems } = await openPage(browser, url);
        // Nothing moves: no slide, no turning arrow.
        const moving = await page.evaluate(() => [window.jQuery(':animated').length, document.getAnimations().length]);
        assert.deepEqual(moving, [0, 0], name);
        assert.deepEqual(await openParents(page), ['Blog', 'Design'], name);
        assert.deepEqual(await visibleTexts(page),
            ['Home', 'Blog', 'Design', 'Colour', 'Type', 'Code', 'Work', 'Contact'], name);
        assert.deepEqual(await page.$$eval('[aria-current]', (links) => links.map((a) =>
            [a.textContent, a.getAttribute('aria-current'), a.className])), [['Type', 'page', 'current']], name);
        assert.equal(await anchor(page, 'Design').evaluate((a) => getComputedStyle(a, '::after').transform),
            'matrix(0, 1, -1, 0, 0, -5.5)', `${name}: the arrow is turned`);
        // The menu works on from there: closing Blog by mouse, then the keyboard.
        await click(page, 'Blog');
        assert.deepEqual(await openParents(page), ['Design']);
        await anchor(page, 'Blog').focus();
        await press(page, ['ArrowRight', 'ArrowRight', 'ArrowDown']);
        assert.equal(await focusedText(page), 'Colour');
        assertClean(problems);
        await context.close();
    }
});

test('a current page that no item links opens nothing', async () => {
    const cases = [
        [siteMenu, { current: 'missing.html' }],
        [siteMenu, { site: siteWithCurrent('blog/missing.html') }],
        [siteMenu, { site: '<site><page name="Home" url="index.html"/></site>' }], // no current page
        [siteMenu, { current: 'blog' }],
        // The published page itself: links to "#" and scripts are not pages.
        [{ items: [item('Top', {}, [item('Inner', { url: '#' })]), item('Back', { url: 'smartlink://back' })] },
            { current: 'index.html' }],
    ];
    for (const [menu, options] of cases) {
        const { page: url } = publish(work.folder(), menu, { accessible: true, ...options });
        const { page, context, problems } = await openPage(browser, url);
        assert.equal(await page.locator('[aria-current], .current').count(), 0, JSON.stringify(options));
        assert.deepEqual(await openParents(page), []);
        assert.equal(await page.locator('.sub-menu:visible').count(), 0);
        assertClean(problems);
        await context.close();
    }
});

test("the focus ring is a 2 px inset outline in the link's text colour, for the keyboard", async () => {
    const ring = (page, text) => anchor(page, text).evaluate((a) => {
        const s = getComputedStyle(a);
        return [s.outlineStyle, s.outlineWidth, s.outlineColor, s.outlineOffset, s.color];
    });
    const cases = [
        [null, 'rgb(255, 255, 255)', 'rgb(0, 0, 0)'],
        [{ colorText: '#102030', colorTextHover: '#FF8000', items: [item('One'), item('Two')] },
            'rgb(16, 32, 48)', 'rgb(255, 128, 0)'],
    ];
    for (const [menu, text, hover] of cases) {
        const { page: url } = publish(work.folder(), menu, { accessible: true });
        const { page, context, problems } = await openPage(browser, url);
        const first = menu ? 'One' : 'HOME';
        const second = menu ? 'Two' : 'BLOG';
        await page.mouse.move(470, 890);
        await page.keyboard.press('Tab');
        assert.equal(await focusedText(page), first);
        assert.deepEqual(await ring(page, first), ['solid', '2px', text, '-2px', text]);
        // Under the mouse the ring takes the hover colour, as the text does.
        await anchor(page, first).hover();
        assert.deepEqual(await ring(page, first), ['solid', '2px', hover, '-2px', hover]);
        // A link focused by a mouse click shows no ring.
        await anchor(page, second).click();
        assert.equal(await focusedText(page), second);
        assert.deepEqual((await ring(page, second)).slice(0, 1), ['none']);
        assertClean(problems);
        await context.close();
    }
});

test('the audit finds no violation on the accessible page, closed and open', async (t) => {
    const record = {};
    for (const accessible of [true, false]) {
        const { page: url } = publish(work.folder(), null, { accessible });
        const { page, context, problems } = await openPage(browser, url);
        const closed = await audit(page);
        await click(page, 'BLOG');
        await click(page, 'Design');
        const open = await audit(page);
        record[accessible ? 'with --accessible' : 'without --accessible'] = { closed, open };
        if (accessible) {
            assert.deepEqual(closed, []);
            assert.deepEqual(open, []);
        }
        assertClean(problems);
        await context.close();
    }
    // What the same audit says of the page without the option is kept as a
    // record beside the screenshots.
    t.diagnostic(JSON.stringify(record));
    writeFileSync(keepArtifact('accessibility-audit.json'), JSON.stringify(record, null, 2) + '\n');
});

test('a keyboard walk through the sample menu, pictured step by step', async () => {
    const { page, context, problems } = await openSample();
    await page.mouse.move(470, 890);
    const walk = [
        ['Tab', 'HOME', []],
        ['ArrowDown', 'BLOG', []],
        ['ArrowRight', 'BLOG', ['BLOG']],
        ['ArrowRight', 'Design', ['BLOG']],
        ['Space', 'Design', ['BLOG', 'Design']],
        ['ArrowDown', 'Sub Menu 1', ['BLOG', 'Design']],
        ['End', 'ABOUT', ['BLOG', 'Design']],
        ['ArrowUp', 'WORK', ['BLOG', 'Design']],
        // WORK opens and BLOG closes; Design stays open inside it, as the menu has it.
        ['Enter', 'WORK', ['Design', 'WORK']],
        ['ArrowDown', 'Web Design', ['Design', 'WORK']],
        ['Escape', 'WORK', ['Design']],
    ];
    mkdirSync(keepArtifact('keyboard-walk'), { recursive: true });
    for (const [n, [key, focused, open]] of walk.entries()) {
        await press(page, [key]);
        // The arrows turn by a transition of their own.
        await page.waitForFunction(() => document.getAnimations().length === 0);
        assert.equal(await focusedText(page), focused, `step ${n + 1}: ${key}`);
        assert.deepEqual(await openParents(page), open, `step ${n + 1}: ${key}`);
        const name = `${String(n + 1).padStart(2, '0')}-${key}-${focused.replace(/ /g, '-')}.png`;
        await page.screenshot({ path: join(keepArtifact('keyboard-walk'), name), fullPage: true });
    }
    assertClean(problems);
    await context.close();
});
