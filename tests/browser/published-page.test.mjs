// What a visitor of a published page sees and does: pages written by
// `tresslin publish`, opened from disk in headless Chromium, offline.
import assert from 'node:assert/strict';
import { mkdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import {
    anchor, assertClean, click, item, keepArtifact, launchBrowser, openPage, publish, scratch, slidesDone, subMenuOf,
    visibleTexts,
} from './support.mjs';

let browser;
let work;

before(async () => {
    browser = await launchBrowser();
    work = scratch('browser');
});

after(async () => {
    await browser?.close();
    work?.remove();
});

test('only the top level shows at first', async () => {
    const { page: url } = publish(work.folder(), null);
    const { page, context, problems } = await openPage(browser, url);
    assert.deepEqual(await visibleTexts(page), ['HOME', 'BLOG', 'WORK', 'ABOUT']);
    assert.equal(await page.locator('.sub-menu').count(), 9);
    assertClean(problems);
    await context.close();
});

test('clicking BLOG slides its sub-menu open and turns its arrow', async () => {
    const { page: url } = publish(work.folder(), null);
    const { page, context, problems } = await openPage(browser, url);
    const blog = anchor(page, 'BLOG');
    await blog.click();
    // Straight after the click the list is sliding, not yet open.
    assert.equal(await subMenuOf(page, 'BLOG').evaluate((ul) => window.jQuery(ul).is(':animated')), true);
    await slidesDone(page);
    assert.match(await blog.getAttribute('class'), /\bsubmenu-open\b/);
    assert.deepEqual(await visibleTexts(page),
        ['HOME', 'BLOG', 'Design', 'HTML', 'CSS', 'JavaScript', 'WORK', 'ABOUT']);
    // The arrow is turned by 90 degrees once its transition has run.
    await page.waitForFunction((el) => {
        const m = getComputedStyle(el, '::after').transform.match(/matrix\(([^)]*)\)/);
        if (!m)
            return false;
        const [a, b, c, d] = m[1].split(',').map(Number);
        return Math.abs(a) < 1e-6 && Math.abs(b - 1) < 1e-6 && Math.abs(c + 1) < 1e-6 && Math.abs(d) < 1e-6;
    }, await blog.elementHandle());
    // WORK's arrow is not turned.
    assert.equal(await anchor(page, 'WORK').evaluate((el) => getComputedStyle(el, '::after').transform),
        'matrix(1, 0, 0, 1, 0, -5.5)');
    assertClean(problems);
    await context.close();
});

test('clicking WORK opens WORK and closes BLOG; a second click closes WORK', async () => {
    const { page: url } = publish(work.folder(), null);
    const { page, context, problems } = await openPage(browser, url);
    await click(page, 'BLOG');
    await click(page, 'WORK');
    assert.deepEqual(await visibleTexts(page),
        ['HOME', 'BLOG', 'WORK', 'Web Design', 'Typography', 'Applications', 'ABOUT']);
    assert.doesNotMatch((await anchor(page, 'BLOG').getAttribute('class')) ?? '', /submenu-open/);
    assert.match(await anchor(page, 'WORK').getAttribute('class'), /\bsubmenu-open\b/);
    await click(page, 'WORK');
    assert.deepEqual(await visibleTexts(page), ['HOME', 'BLOG', 'WORK', 'ABOUT']);
    assertClean(problems);
    await context.close();
});

test('a third level opens inside the second', async () => {
    const { page: url } = publish(work.folder(), null);
    const { page, context, problems } = await openPage(browser, url, { width: 480, height: 900 });
    await click(page, 'BLOG');
    await click(page, 'Design');
    assert.deepEqual(await visibleTexts(page), ['HOME', 'BLOG', 'Design', 'Sub Menu 1', 'Sub Menu 2', 'Sub Menu 3',
        'HTML', 'CSS', 'JavaScript', 'WORK', 'ABOUT']);
    // The third level is indented inside the second by the left padding.
    const design = await anchor(page, 'Design').boundingBox();
    const sub = await subMenuOf(page, 'Design').locator('a').first().boundingBox();
    const blog = await anchor(page, 'BLOG').boundingBox();
    assert.equal(design.x - blog.x, 20);
    assert.equal(sub.x - design.x, 20);
    // Opening CSS, a sibling of Design, closes Design.
    await click(page, 'CSS');
    assert.deepEqual(await visibleTexts(page), ['HOME', 'BLOG', 'Design', 'HTML', 'CSS', 'Sub Menu 1', 'Sub Menu 2',
        'Sub Menu 3', 'JavaScript', 'WORK', 'ABOUT']);
    const shot = keepArtifact('sample-menu.png');
    await click(page, 'CSS');
    await click(page, 'Design');
    await page.mouse.move(470, 890); // no hover colours in the picture
    await page.screenshot({ path: shot, fullPage: true });
    assertClean(problems);
    await context.close();
});

test('an item with children never follows its link; a leaf follows its own', async () => {
    const dir = work.folder();
    // The leaf links a local file, which publishing copies beside the page.
    const source = join(dir, 'source');
    mkdirSync(source);
    writeFileSync(join(source, 'leaf.html'), '<!DOCTYPE html><title>leaf page</title><p id="arrived">arrived</p>');
    const menu = {
        items: [
            item('Parent', { url: 'elsewhere.html' }, [
                item('Leaf', { url: `file://${source}\\leaf.html` }),
            ]),
        ],
    };
    const { site, page: url } = publish(dir, menu);
    writeFileSync(join(site, 'elsewhere.html'), '<!DOCTYPE html><title>elsewhere</title>');
    const { page, context, problems } = await openPage(browser, url);
    assert.equal(await anchor(page, 'Parent').getAttribute('href'), 'elsewhere.html');
    await click(page, 'Parent');
    assert.equal(page.url(), url);
    assert.equal(await page.title(), 'tresslin1');
    assert.equal(await anchor(page, 'Leaf').getAttribute('href'), './leaf.html');
    await Promise.all([page.waitForURL(/leaf\.html$/), anchor(page, 'Leaf').click()]);
    assert.equal(await page.textContent('#arrived'), 'arrived');
    assertClean(problems);
    await context.close();
});

test('colours and paddings are those of the settings, hover included', async () => {
    const menu = {
        colorText: '#102030', colorBackground: '#E0E0F0',
        colorTextHover: '#FF8000', colorBackgroundHover: '#003366',
        paddingTop: 3, paddingRight: 11, paddingBottom: 7, paddingLeft: 29,
        items: [item('One'), item('Two', {}, [item('Inner')])],
    };
    const { page: url } = publish(work.folder(), menu);
    const { page, context, problems } = await openPage(browser, url);
    const style = (text) => anchor(page, text).evaluate((a) => {
        const s = getComputedStyle(a);
        return { color: s.color, background: s.backgroundColor, padding: s.padding,
            listBackground: getComputedStyle(a.closest('ul')).backgroundColor };
    });
    await page.mouse.move(470, 890);
    assert.deepEqual(await style('One'), { color: 'rgb(16, 32, 48)', background: 'rgba(0, 0, 0, 0)',
        padding: '3px 11px 7px 29px', listBackground: 'rgb(224, 224, 240)' });
    await anchor(page, 'One').hover();
    assert.deepEqual(await style('One'), { color: 'rgb(255, 128, 0)', background: 'rgb(0, 51, 102)',
        padding: '3px 11px 7px 29px', listBackground: 'rgb(224, 224, 240)' });
    await click(page, 'Two');
    const inner = await anchor(page, 'Inner').boundingBox();
    const two = await anchor(page, 'Two').boundingBox();
    assert.equal(inner.x - two.x, 29);
    assertClean(problems);
    await context.close();
});

test('a non-linear easing loads the effects script and the slide completes', async () => {
    const menu = { easing: 31, duration: 400, items: [item('Open', {}, [item('A'), item('B')]), item('Next')] };
    const { page: url } = publish(work.folder(), menu);
    const { page, context, problems } = await openPage(browser, url);
    assert.deepEqual(problems.errors, [], 'the effects script did not load cleanly');
    assert.equal(await page.evaluate(() => typeof window.jQuery.easing.easeOutBounce), 'function');
    assert.equal(await page.locator('script[src="jquery.ui.effect.min.js"]').count(), 1);
    await anchor(page, 'Open').click();
    assert.equal(await subMenuOf(page, 'Open').evaluate((ul) => window.jQuery(ul).is(':animated')), true);
    await slidesDone(page);
    // Once done, jQuery leaves the list shown at its full height.
    const shape = await subMenuOf(page, 'Open').evaluate((ul) => ({ display: getComputedStyle(ul).display,
        inlineHeight: ul.style.height, height: ul.getBoundingClientRect().height, full: ul.scrollHeight }));
    assert.equal(shape.display, 'block');
    assert.equal(shape.inlineHeight, '');
    assert.ok(shape.full > 0);
    assert.equal(shape.height, shape.full);
    assert.deepEqual(await visibleTexts(page), ['Open', 'A', 'B', 'Next']);
    assertClean(problems);
    await context.close();
});

test('an icon renders in the icon font', async () => {
    const menu = { items: [item('Home', { icon: 'home' }), item('Plain')] };
    const { page: url } = publish(work.folder(), menu);
    const { page, context, problems } = await openPage(browser, url);
    const icon = page.locator('i.fa.fa-home.panel-icon');
    assert.equal(await icon.count(), 1);
    await page.evaluate(() => document.fonts.ready);
    const info = await icon.evaluate((el) => {
        const before = getComputedStyle(el, '::before');
        const faces = [...document.fonts].filter((f) => f.family.replace(/["']/g, '') === 'FontAwesome');
        return { family: getComputedStyle(el).fontFamily, content: before.content,
            loaded: faces.map((f) => f.status) };
    });
    assert.match(info.family, /FontAwesome/);
    assert.equal(info.content, '"\uf015"');
    assert.ok(info.loaded.includes('loaded'), `icon font faces: ${info.loaded.join(', ') || 'none'}`);
    // Drawn in the icon font, the glyph is not the fallback's empty box: its
    // width differs from the same character in a plain font.
    const widths = await icon.evaluate((el) => {
        const canvas = document.createElement('canvas').getContext('2d');
        canvas.font = '40px FontAwesome';
        const awesome = canvas.measureText('\uf015').width;
        canvas.font = '40px monospace';
        return { awesome, plain: canvas.measureText('\uf015').width };
    });
    assert.notEqual(widths.awesome, widths.plain);
    assertClean(problems);
    await context.close();
});

test("a breakpoint's font size applies below its width", async () => {
    const menu = { fontSize: 10, breakpoints: { '-1': '10', '3': '20' }, items: [item('Sized')] };
    const { page: url } = publish(work.folder(), menu, { breakpoints: '3:600' });
    const sizes = [];
    for (const width of [500, 600, 601, 900]) {
        const { page, context, problems } = await openPage(browser, url, { width, height: 400 });
        sizes.push([width, await anchor(page, 'Sized').evaluate((a) => getComputedStyle(a).fontSize)]);
        assertClean(problems);
        await context.close();
    }
    assert.deepEqual(sizes, [[500, '27px'], [600, '27px'], [601, '13px'], [900, '13px']]);
});

test('a menu with a quote in a link stays one link', async () => {
    const menu = {
        items: [
            item('Quoted', { url: 'page.html" onclick="window.hit=1', target: '_self" onmouseover="window.hit=2' }),
            item('After', { url: 'after.html' }),
        ],
    };
    const { page: url } = publish(work.folder(), menu);
    const { page, context, problems } = await openPage(browser, url);
    const anchors = await page.$$eval('a', (all) => all.map((a) => ({
        text: a.textContent, href: a.getAttribute('href'), target: a.getAttribute('target'),
        attributes: a.getAttributeNames() })));
    assert.deepEqual(anchors, [
        { text: 'Quoted', href: 'page.html" onclick="window.hit=1', target: '_self" onmouseover="window.hit=2',
            attributes: ['href', 'target'] },
        { text: 'After', href: 'after.html', target: null, attributes: ['href'] },
    ]);
    await anchor(page, 'Quoted').hover();
    assert.equal(await page.evaluate(() => window.hit), undefined);
    assertClean(problems);
    await context.close();
});
