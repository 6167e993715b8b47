// The lean page (--lean) against the jQuery page: the same menu published
// both ways, every easing at two durations, the height of a sub-menu sampled
// at every animation frame (60 a second) while it opens and while it shuts.
// The clocks are driven by the test, so that both pages are sampled at the
// same moments of their slides: jQuery's through jQuery.now and its tick, the
// lean page's through its Web Animation's current time.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { assertClean, item, launchBrowser, openPage, publish, scratch, slidesDone } from './support.mjs';

let browser;
let work;

before(async () => {
    browser = await launchBrowser();
    work = scratch('lean');
});

after(async () => {
    await browser?.close();
    work?.remove();
});

const FRAME = 1000 / 60;
const easingCount = 33; // the Part's easings, 0 to 32

function menuWith(easing, duration) {
    const children = Array.from({ length: 8 }, (_, n) => item(`Entry ${n + 1}`, { url: '#' }));
    return {
        easing, duration,
        items: [item('Open', { url: '' }, children), item('Other', { url: '' }, [item('Inside', { url: '#' })])],
    };
}

// The menu's markup with its classes and inline styles, for comparing the
// states two pages end in.
const menuState = (page) => page.evaluate(() => document.getElementById('tresslin1').outerHTML);

// Opens then shuts the first sub-menu, returning the heights per frame.
async function jQuerySamples(page, duration) {
    return page.evaluate(({ duration, frame }) => {
        const $ = window.jQuery;
        let now = 1e9;
        $.now = () => now;
        $.fx.start = () => {};
        const link = document.querySelector('.item-has-children > a');
        const list = link.nextElementSibling;
        const run = () => {
            const heights = [];
            const start = now;
            link.click();
            for (let t = 0; t <= duration + frame; t += frame) {
                now = start + t;
                $.fx.tick();
                heights.push(list.getBoundingClientRect().height);
            }
            return heights;
        };
        return [run(), run()];
    }, { duration, frame: FRAME });
}

async function leanSamples(page, duration) {
    const run = () => page.evaluate(({ duration, frame }) => {
        const link = document.querySelector('.item-has-children > a');
        const list = link.nextElementSibling;
        link.click();
        const animation = list.getAnimations()[0];
        const heights = [];
        if (animation)
            animation.pause();
        for (let t = 0; t <= duration + frame; t += frame) {
            if (animation)
                animation.currentTime = Math.min(t, duration);
            heights.push(list.getBoundingClientRect().height);
        }
        if (animation)
            animation.play();
        return heights;
    }, { duration, frame: FRAME });
    const opening = await run();
    await slidesDone(page);
    const shutting = await run();
    await slidesDone(page);
    return [opening, shutting];
}

for (const duration of [200, 700]) {
    test(`every easing slides the same on the lean page as with jQuery, within 2 px, at ${duration} ms`, async (t) => {
        const failures = [];
        let widest = 0;
        for (let easing = 0; easing < easingCount; ++easing) {
            const states = [];
            const samples = [];
            for (const lean of [false, true]) {
                const { page: url } = publish(work.folder(), menuWith(easing, duration), { lean });
                const { page, context, problems } = await openPage(browser, url);
                await page.waitForLoadState('load');
                samples.push(lean ? await leanSamples(page, duration) : await jQuerySamples(page, duration));
                states.push(await menuState(page));
                assertClean(problems);
                await context.close();
            }
            const [jq, lean] = samples;
            for (const [phase, n] of [['opening', 0], ['shutting', 1]]) {
                assert.equal(lean[n].length, jq[n].length);
                const worst = Math.max(...jq[n].map((h, i) => Math.abs(h - lean[n][i])));
                widest = Math.max(widest, worst);
                if (!(worst <= 2))
                    failures.push(`easing ${easing} ${phase}: ${worst.toFixed(2)} px apart (jQuery ${jq[n].map(Math.round)}; lean ${lean[n].map(Math.round)})`);
            }
            // The slide moved at all, and both pages end in the same markup.
            assert.ok(Math.max(...jq[0]) > 200, `easing ${easing}: the sub-menu opened`);
            assert.equal(states[1], states[0], `easing ${easing}: the menu's classes and styles`);
        }
        t.diagnostic(`the widest difference at any frame: ${widest.toFixed(3)} px`);
        assert.deepEqual(failures, []);
    });
}

test('the lean page keeps one sub-menu open among siblings, with the same classes as the jQuery page', async () => {
    const menu = {
        easing: 4,
        items: [
            item('A', {}, [item('A1', {}, [item('A1a', { url: '#' })]), item('A2', {}, [item('A2a', { url: '#' })])]),
            item('B', {}, [item('B1', { url: '#' })]),
            item('Leaf', { url: '#leaf' }),
        ],
    };
    const steps = ['A', 'A1', 'A2', 'B', 'B', 'A'];
    const states = [];
    for (const lean of [false, true]) {
        const { page: url, site } = publish(work.folder(), menu, { lean });
        const { page, context, problems } = await openPage(browser, url);
        const record = [];
        for (const text of steps) {
            await page.locator('a', { hasText: new RegExp(`^${text}$`) }).click();
            await slidesDone(page);
            record.push(await menuState(page));
        }
        // A leaf follows its link.
        await page.locator('a', { hasText: /^Leaf$/ }).click();
        assert.equal(new URL(page.url()).hash, '#leaf');
        states.push(record);
        assertClean(problems);
        await context.close();
        if (lean)
            assert.equal(await import('node:fs').then((fs) => fs.readdirSync(site).some((f) => /jquery/.test(f))), false);
    }
    assert.deepEqual(states[1], states[0]);
});
