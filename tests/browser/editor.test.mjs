// The browser editor (tresslin edit on Linux), driven as a user drives it:
// by roles and labels, in Chromium. After each change the saved file is read
// back with export, and the preview is compared with what publish writes.
import assert from 'node:assert/strict';
import { execFileSync, spawn } from 'node:child_process';
import { existsSync, readFileSync, writeFileSync } from 'node:fs';
import http from 'node:http';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { keepArtifact, launchBrowser, scratch, tresslin } from './support.mjs';

let browser;
const work = scratch('editor');

before(async () => { browser = await launchBrowser(); });
after(async () => {
    await browser.close();
    work.remove();
});

function tool(args) {
    return execFileSync(tresslin, args, { encoding: 'utf8', stdio: ['ignore', 'pipe', 'pipe'] });
}

function exported(menuPath) {
    return JSON.parse(tool(['export', menuPath]));
}

// A menu file from the JSON form (null: the sample menu).
function menuFile(dir, json = null) {
    const path = join(dir, 'menu.bin');
    if (json === null) {
        tool(['new', path]);
    } else {
        writeFileSync(join(dir, 'menu.json'), JSON.stringify(json));
        tool(['import', join(dir, 'menu.json'), path]);
    }
    return path;
}

// Starts the editor's server; resolves once it printed its address.
function startEditor(menuPath, args = []) {
    const child = spawn(tresslin, ['edit', menuPath, '--no-open', ...args], { stdio: ['ignore', 'pipe', 'pipe'] });
    let stderr = '';
    child.stderr.on('data', (data) => { stderr += data; });
    const exited = new Promise((resolve) => child.on('exit', (code, signal) => resolve({ code, signal, stderr })));
    const address = new Promise((resolve, reject) => {
        let out = '';
        child.stdout.on('data', (data) => {
            out += data;
            if (out.includes('\n'))
                resolve(out.split('\n')[0]);
        });
        exited.then((result) => reject(new Error(`edit ended before it listened: ${JSON.stringify(result)}`)));
    });
    address.catch(() => {}); // a refused start is the test's to check through exited
    return { child, exited, address };
}

async function openEditor(address, context = null) {
    context = context || await browser.newContext({ viewport: { width: 1300, height: 850 } });
    context.setDefaultTimeout(15000); // a step that cannot happen fails, not hangs
    await context.grantPermissions(['clipboard-read', 'clipboard-write'], { origin: new URL(address).origin });
    const page = await context.newPage();
    const errors = [];
    page.on('pageerror', (error) => errors.push(String(error)));
    await page.goto(address);
    await page.waitForSelector('body[data-ready=true]');
    return { page, context, errors };
}

async function idle(page) {
    await page.waitForFunction(() => document.body.dataset.busy === 'false');
}

async function save(page) {
    await idle(page);
    await page.getByRole('button', { name: 'Save', exact: true }).click();
    await page.waitForFunction(() => document.body.dataset.saved === 'true');
}

const treeItem = (page, name) => page.getByRole('treeitem', { name, exact: true });

async function selectItem(page, name) {
    await treeItem(page, name).locator(':scope > .label').click();
}

// What publish writes for the menu file, the page the preview shows.
function publishedPage(dir, menuPath, args = []) {
    const out = join(dir, 'published');
    tool(['publish', menuPath, '--out', out, ...args]);
    return readFileSync(join(out, 'index.html'), 'utf8');
}

async function previewPage(page) {
    return page.evaluate(async () => (await fetch('/preview/index.html')).text());
}

const sampleItem = (text, children = [], fields = {}) =>
    ({ text, url: '', target: '', icon: '', textCopy: '', expanded: 1, children, ...fields });

// Fills the item dialog that is open: a table of the fields a step sets.
async function fillItem(page, fields) {
    const dialog = page.getByRole('dialog');
    if (fields.text !== undefined)
        await dialog.getByLabel('Text:', { exact: true }).fill(fields.text);
    if (fields.icon !== undefined) {
        await dialog.getByRole('searchbox').fill(fields.icon);
        await dialog.getByLabel('Icon', { exact: true }).selectOption(fields.icon);
    }
    if (fields.linkTo !== undefined)
        await dialog.getByLabel('Link To:', { exact: true }).selectOption({ label: fields.linkTo });
    if (fields.url !== undefined)
        await dialog.getByLabel(fields.urlLabel || 'URL:', { exact: true }).fill(fields.url);
    if (fields.file !== undefined)
        await dialog.getByLabel('Filename:', { exact: true }).fill(fields.file);
    if (fields.targetMode !== undefined)
        await dialog.getByLabel('Target:', { exact: true }).selectOption({ label: fields.targetMode });
    if (fields.value !== undefined)
        await dialog.getByLabel('Value:', { exact: true }).fill(fields.value);
    await dialog.getByRole('button', { name: 'OK' }).click();
}

test('every change of the tree and the style, each saved, exported and previewed as publish writes it', async () => {
    const dir = work.folder();
    const menuPath = menuFile(dir);
    const editor = startEditor(menuPath);
    const { page, context, errors } = await openEditor(await editor.address);
    const expected = exported(menuPath);
    const [home, blog, work_, about] = [0, 1, 2, 3].map((i) => expected.items[i]);
    const collapse = (item) => { item.expanded = 0; item.children.forEach(collapse); return item; };

    // Each step: what the user does, then what the menu must be after it.
    const steps = [
        ['Add... with nothing selected adds the last top-level item', async () => {
            await page.getByRole('button', { name: 'Add...' }).click();
            assert.equal(await page.getByRole('dialog').getByLabel('Text:').inputValue(), 'Item1');
            await fillItem(page, { text: 'News', icon: 'envelope', linkTo: 'External web address',
                url: 'www.example.com/news', targetMode: 'Open in a new browser window' });
        }, () => expected.items.push(sampleItem('News', [], { url: 'http://www.example.com/news', target: '_blank',
            icon: 'envelope', textCopy: 'News' }))],
        ['Edit... changes text, link and target; the item keeps its place', async () => {
            await selectItem(page, 'ABOUT');
            await page.getByRole('button', { name: 'Edit...' }).click();
            assert.equal(await page.getByRole('heading', { name: 'Edit Menu Item' }).count(), 1);
            await fillItem(page, { text: 'Contact', linkTo: 'Email address', urlLabel: 'To:', url: 'mailto:me@example.com' });
        }, () => Object.assign(about, { text: 'Contact', textCopy: 'Contact', url: 'mailto:me@example.com', target: '' })],
        ['a file link', async () => {
            await selectItem(page, 'HOME');
            await page.getByRole('button', { name: 'Edit...' }).click();
            await fillItem(page, { linkTo: 'File', file: '/srv/docs/guide.pdf' });
        }, () => Object.assign(home, { url: 'file:///srv/docs/guide.pdf', textCopy: 'HOME' })],
        ['a target of another frame', async () => {
            await selectItem(page, 'WORK');
            await page.getByRole('button', { name: 'Edit...' }).click();
            await fillItem(page, { targetMode: 'Open in another window or frame', value: 'main' });
        }, () => Object.assign(work_, { target: 'main', textCopy: 'WORK', url: '' })],
        ['Delete removes the item with its sub-items', async () => {
            await selectItem(page, 'Design');
            await page.getByRole('button', { name: 'Delete' }).click();
        }, () => blog.children.splice(0, 1)],
        ['Move Down swaps with the next sibling, which arrives collapsed', async () => {
            await selectItem(page, 'HTML');
            await page.getByRole('button', { name: 'Move Down' }).click();
        }, () => { const [html] = blog.children.splice(0, 1); blog.children.splice(1, 0, collapse(html)); }],
        ['Move Up swaps back', async () => {
            await page.getByRole('button', { name: 'Move Up' }).click();
        }, () => { const [html] = blog.children.splice(1, 1); blog.children.splice(0, 0, html); }],
        ['>> makes the item the last child of its previous sibling', async () => {
            await selectItem(page, 'CSS');
            await page.getByRole('button', { name: 'Move Right' }).click();
        }, () => { const [css] = blog.children.splice(1, 1); blog.children[0].children.push(collapse(css)); blog.children[0].expanded = 1; }],
        ['<< makes it the sibling after its former parent', async () => {
            await page.getByRole('button', { name: 'Move Left' }).click();
        }, () => { const css = blog.children[0].children.pop(); blog.children.splice(1, 0, css); }],
        ['a drag onto another item makes the dragged its last child', async () => {
            await treeItem(page, 'News').locator(':scope > .label').dragTo(treeItem(page, 'Contact').locator(':scope > .label'));
        }, () => { const news = expected.items.pop(); about.children.push(collapse(news)); about.expanded = 1; }],
        ['a drag onto its own parent makes it the first child', async () => {
            await treeItem(page, 'JavaScript').locator(':scope > .label').dragTo(treeItem(page, 'BLOG').locator(':scope > .label'));
        }, () => { const js = blog.children.pop(); blog.children.unshift(collapse(js)); }],
        ...styleSteps(page, expected),
    ];

    const states = [JSON.stringify(expected)];
    for (const [what, act, effect] of steps) {
        await act();
        effect();
        states.push(JSON.stringify(expected));
        await save(page);
        assert.deepEqual(normalised(exported(menuPath)), normalised(expected), what);
        assert.equal(await previewPage(page), publishedPage(dir, menuPath), `${what}: the preview`);
    }

    // Undo walks back through every state, redo forward again.
    for (let i = states.length - 2; i >= 0; --i) {
        await page.keyboard.press('Control+z');
        await save(page);
        assert.deepEqual(normalised(exported(menuPath)), normalised(JSON.parse(states[i])), `undo to state ${i}`);
    }
    for (let i = 1; i < states.length; ++i) {
        await page.keyboard.press(i % 2 ? 'Control+y' : 'Control+Shift+z');
        await save(page);
        assert.deepEqual(normalised(exported(menuPath)), normalised(JSON.parse(states[i])), `redo to state ${i}`);
    }
    await page.screenshot({ path: keepArtifact('editor.png') });
    assert.deepEqual(errors, []);
    await context.close();
    editor.child.kill('SIGINT');
    const ended = await editor.exited;
    assert.equal(ended.code, 0, ended.stderr);
    assert.equal(existsSync(join(dir, '.menu.bin.tresslin-edit')), false, 'the lock is gone');
});

// The style page, one field a step: the control, what it is set to, and the
// key and value that the menu then holds.
function styleSteps(page, expected) {
    const select = (label, option, key, value) => [`${label} ${JSON.stringify(option)}`, async () => {
        await page.getByRole('tab', { name: 'Style' }).click();
        await page.getByLabel(label, { exact: true }).selectOption(option);
    }, () => { expected[key] = value; }];
    const number = (label, text, key) => [`${label} ${text}`, async () => {
        await page.getByRole('tab', { name: 'Style' }).click();
        const field = page.getByLabel(label, { exact: true });
        await field.fill(text);
        await field.press('Tab');
    }, () => { expected[key] = Number(text); }];
    const colour = (label, pick, key, value) => [`${label} ${pick}`, async () => {
        await page.getByRole('tab', { name: 'Style' }).click();
        await page.getByRole('button', { name: label, exact: true }).click();
        if (pick.startsWith('#'))
            await page.locator('#free-colour').fill(pick.toLowerCase());
        else
            await page.getByRole('button', { name: pick, exact: true }).click();
    }, () => { expected[key] = value; }];
    return [
        select('Font:', 'Liberation Serif', 'fontName', 'Liberation Serif'),
        select('Size:', '14', 'fontSize', 14),
        select('Style:', { label: 'bold italic' }, 'fontStyle', 3),
        number('Padding left:', '5', 'paddingLeft'),
        number('Padding right:', '6', 'paddingRight'),
        number('Padding top:', '7', 'paddingTop'),
        number('Padding bottom:', '8', 'paddingBottom'),
        number('Duration:', '450', 'duration'),
        select('Animation:', { label: 'none' }, 'animation', 0),
        select('Easing:', { label: 'easeOutBounce' }, 'easing', 31),
        // Navy is #000080 and the palette's Fuchsia #FE00FE, as blue-green-red numbers.
        colour('Background:', 'Navy', 'colorBackground', 0x800000),
        colour('Text Hover:', 'Fuchsia', 'colorTextHover', 0xFE00FE),
        colour('Text:', '#123456', 'colorText', 0x563412),
    ];
}

// Colours compare by value whichever form export chose.
function normalised(menu) {
    const copy = JSON.parse(JSON.stringify(menu));
    delete copy.$schema;
    for (const key of ['colorText', 'colorTextHover', 'colorBackground', 'colorBackgroundHover']) {
        const value = copy[key];
        if (typeof value === 'string')
            copy[key] = parseInt(value.slice(5, 7) + value.slice(3, 5) + value.slice(1, 3), 16);
    }
    return copy;
}

test('the tree: buttons by the table, the keyboard of a tree view, "Menu" kept', async () => {
    const dir = work.folder();
    const menuPath = menuFile(dir, { items: [sampleItem('A', [sampleItem('A1'), sampleItem('A2')]), sampleItem('B')] });
    const editor = startEditor(menuPath);
    const { page, context } = await openEditor(await editor.address);
    const enabled = async () => Object.fromEntries(await Promise.all(['Move Up', 'Move Down', 'Move Left', 'Move Right']
        .map(async (name) => [name, await page.getByRole('button', { name }).isEnabled()])));
    // With nothing selected, Move Up and << are enabled and do nothing.
    assert.deepEqual(await enabled(), { 'Move Up': true, 'Move Down': false, 'Move Left': true, 'Move Right': false });
    const cases = [
        ['Menu', { 'Move Up': false, 'Move Down': false, 'Move Left': false, 'Move Right': false }],
        ['A', { 'Move Up': false, 'Move Down': true, 'Move Left': false, 'Move Right': false }],
        ['A2', { 'Move Up': true, 'Move Down': false, 'Move Left': true, 'Move Right': true }],
        ['B', { 'Move Up': true, 'Move Down': false, 'Move Left': false, 'Move Right': true }],
    ];
    for (const [name, states] of cases) {
        await selectItem(page, name);
        assert.deepEqual(await enabled(), states, name);
    }
    await selectItem(page, 'Menu');
    const focused = () => page.evaluate(() => document.activeElement.getAttribute('aria-label'));
    for (const [key, name] of [['ArrowDown', 'A'], ['ArrowDown', 'A1'], ['End', 'B'], ['Home', 'Menu'],
        ['ArrowRight', 'A'], ['ArrowLeft', 'A'], ['ArrowDown', 'B'], ['ArrowUp', 'A'], ['ArrowRight', 'A'],
        ['ArrowRight', 'A1'], ['ArrowLeft', 'A']]) {
        await page.keyboard.press(key);
        assert.equal(await focused(), name, `${key} reaches ${name}`);
    }
    await selectItem(page, 'Menu');
    await page.keyboard.press('ArrowLeft');
    assert.equal(await treeItem(page, 'Menu').getAttribute('aria-expanded'), 'true', '"Menu" cannot be shut');
    // Edit, Delete and Enter on "Menu" do nothing.
    await page.getByRole('button', { name: 'Delete' }).click();
    await page.getByRole('button', { name: 'Edit...' }).click();
    assert.equal(await page.getByRole('dialog').count(), 0);
    assert.equal(await page.getByRole('treeitem').count(), 5);
    // The unique text skips ITEM1 in any letter case.
    await selectItem(page, 'B');
    await page.getByRole('button', { name: 'Add...' }).click();
    await fillItem(page, { text: 'item1' });
    await page.getByRole('button', { name: 'Add...' }).click();
    assert.equal(await page.getByRole('dialog').getByLabel('Text:').inputValue(), 'Item2');
    await page.getByRole('dialog').getByRole('button', { name: 'Cancel' }).click();
    await context.close();
    editor.child.kill('SIGINT');
    await editor.exited;
});

test('the item dialog reads every kind of link as the property sheet does', async () => {
    const dir = work.folder();
    const site = join(dir, 'site.xml');
    writeFileSync(site, '<site><page name="Home" url="./index.html" current_page="true"><bookmark name="top"/>' +
        '<bookmark name="end"/></page><folder name="Blog"><page name="News" url="./blog/news.html">' +
        '<bookmark name="latest"/></page></folder></site>');
    const links = [
        ['mailto:info', { type: 'Email address', label: 'To:', targetDisabled: true }],
        ['file:///srv/a.pdf', { type: 'File', label: 'Filename:', field: '/srv/a.pdf' }],
        ['ftp://host/file', { type: 'External web address', label: 'URL:', field: 'ftp://host/file' }],
        ['./blog/news.html', { type: 'Page in this project', label: 'Page:', field: 'news' }],
        ['./index.html#end', { type: 'Page in this project', label: 'Page:', bookmark: 'end' }],
        ['smartlink://previous', { type: null, label: 'Type:' }],
    ];
    const menuPath = menuFile(dir, { items: links.map(([url], i) => sampleItem(`L${i}`, [], { url })) });
    const editor = startEditor(menuPath, ['--site', site]);
    const { page, context } = await openEditor(await editor.address);
    const dialog = page.getByRole('dialog');
    for (const [i, [url, want]] of links.entries()) {
        await selectItem(page, `L${i}`);
        await page.getByRole('button', { name: 'Edit...' }).click();
        const type = await dialog.getByLabel('Link To:').evaluate((s) => (s.selectedIndex < 0 ? null : s.selectedOptions[0].text));
        assert.equal(type, want.type, url);
        assert.equal(await page.locator('#item-row-label').textContent(), want.label, url);
        if (want.field)
            assert.equal(await dialog.getByLabel(want.label).inputValue(), want.field, url);
        if (want.bookmark)
            assert.equal(await dialog.getByLabel('Bookmark:').inputValue(), want.bookmark, url);
        if (want.targetDisabled)
            assert.equal(await dialog.getByLabel('Target:').isDisabled(), true, url);
        await dialog.getByRole('button', { name: 'OK' }).click();
    }
    // OK without changes keeps every link; a page is chosen in the picker with a bookmark.
    await selectItem(page, 'L2');
    await page.getByRole('button', { name: 'Edit...' }).click();
    await dialog.getByLabel('Link To:').selectOption({ label: 'Page in this project' });
    await dialog.getByRole('button', { name: 'Select...' }).click();
    const picker = page.getByRole('dialog', { name: 'Select Page' });
    await picker.getByRole('treeitem', { name: 'News' }).click();
    await picker.getByRole('button', { name: 'OK' }).click();
    await dialog.getByLabel('Bookmark:').selectOption('latest');
    await dialog.getByRole('button', { name: 'OK' }).click();
    await save(page);
    assert.deepEqual(exported(menuPath).items.map((item) => item.url),
        ['mailto:info', 'file:///srv/a.pdf', './blog/news.html#latest', './blog/news.html', './index.html#end',
            'smartlink://previous']);
    // The preview's current page is a choice of the site's pages.
    await page.getByLabel('Current page:').selectOption('./blog/news.html');
    await idle(page);
    await context.close();
    editor.child.kill('SIGINT');
    await editor.exited;
});

test('copy in one editor, paste in another: the whole menu through the system clipboard', async () => {
    const first = work.folder();
    const second = work.folder();
    const fromPath = menuFile(first, { items: [sampleItem('One', [sampleItem('One.1', [], { url: './x.html' })]), sampleItem('Two')] });
    const toPath = menuFile(second);
    const source = startEditor(fromPath);
    const target = startEditor(toPath);
    const context = await browser.newContext({ viewport: { width: 1300, height: 850 } });
    const a = await openEditor(await source.address, context);
    const b = await openEditor(await target.address, context);
    await a.page.bringToFront();
    await a.page.getByRole('button', { name: 'Copy' }).click();
    await a.page.getByText('The menu is on the clipboard.').waitFor();
    await b.page.bringToFront();
    await b.page.getByRole('button', { name: 'Paste' }).click();
    await save(b.page);
    const pasted = exported(toPath).items;
    assert.deepEqual(pasted.map((item) => [item.text, item.expanded, item.children.map((c) => [c.text, c.url])]),
        [['One', 1, [['One.1', './x.html']]], ['Two', 1, []]]);
    await b.page.keyboard.press('Control+z');
    await save(b.page);
    assert.equal(exported(toPath).items[0].text, 'HOME', 'the paste is undone');
    await context.close();
    for (const editor of [source, target]) {
        editor.child.kill('SIGINT');
        await editor.exited;
    }
});

test('safety: one editor per file, a file changed behind its back, unsaved changes, the page closed', async () => {
    const dir = work.folder();
    const menuPath = menuFile(dir);
    const editor = startEditor(menuPath);
    const address = await editor.address;
    const second = startEditor(menuPath);
    const refused = await second.exited;
    assert.equal(refused.code, 1);
    assert.match(refused.stderr, /another editor has the file open/);

    const { page, context } = await openEditor(address);
    await selectItem(page, 'HOME');
    await page.getByRole('button', { name: 'Delete' }).click();
    await idle(page);
    // Another program writes the file: Save asks first, and No leaves it.
    writeFileSync(join(dir, 'other.json'), JSON.stringify({ items: [sampleItem('Other')] }));
    tool(['import', join(dir, 'other.json'), menuPath]);
    const asked = [];
    page.once('dialog', (dialog) => { asked.push(dialog.message()); dialog.dismiss(); });
    await page.getByRole('button', { name: 'Save', exact: true }).click();
    await page.getByText('Not saved: the file changed on disk.').waitFor();
    assert.match(asked[0], /changed on disk/);
    assert.deepEqual(exported(menuPath).items.map((i) => i.text), ['Other']);
    page.once('dialog', (dialog) => dialog.accept());
    await page.getByRole('button', { name: 'Save', exact: true }).click();
    await page.waitForFunction(() => document.body.dataset.saved === 'true');
    assert.deepEqual(exported(menuPath).items.map((i) => i.text), ['BLOG', 'WORK', 'ABOUT']);

    // Leaving with unsaved changes asks.
    await selectItem(page, 'BLOG');
    await page.getByRole('button', { name: 'Delete' }).click();
    await idle(page);
    const leaving = [];
    page.once('dialog', (dialog) => { leaving.push(dialog.type()); dialog.accept(); });
    await page.close({ runBeforeUnload: true });
    await new Promise((resolve) => setTimeout(resolve, 300));
    assert.deepEqual(leaving, ['beforeunload']);
    // With its page closed, the tool ends by itself, and the lock with it.
    const ended = await editor.exited;
    assert.equal(ended.code, 0, ended.stderr);
    assert.equal(existsSync(join(dir, '.menu.bin.tresslin-edit')), false);
    await context.close();
});

// A raw request to the server, with exactly the headers given.
function raw(port, { method = 'GET', path = '/', headers = {}, body = null }) {
    return new Promise((resolve, reject) => {
        const request = http.request({ host: '127.0.0.1', port, method, path, headers, setHost: false }, (response) => {
            let text = '';
            response.on('data', (data) => { text += data; });
            response.on('end', () => resolve({ status: response.statusCode, headers: response.headers, text }));
        });
        request.on('error', reject);
        if (body !== null)
            request.write(body);
        request.end();
    });
}

test('the server lets no one else in and no request past its own files', async () => {
    const dir = work.folder();
    const menuPath = menuFile(dir);
    const before = readFileSync(menuPath);
    const editor = startEditor(menuPath);
    const address = new URL(await editor.address);
    const port = Number(address.port);
    const token = address.searchParams.get('token');
    assert.match(token, /^[0-9a-f]{32}$/, 'a token of 128 bits');
    const host = `127.0.0.1:${port}`;
    const entry = await raw(port, { path: `/?token=${token}`, headers: { Host: host } });
    assert.equal(entry.status, 303);
    const cookie = entry.headers['set-cookie'][0].split(';')[0];
    assert.match(entry.headers['set-cookie'][0], /HttpOnly; SameSite=Strict/);
    const own = { Host: host, Cookie: cookie };
    const origin = `http://${host}`;
    const cases = [
        ['no token', { path: '/api/state', headers: { Host: host } }, 403],
        ['a wrong token', { path: '/api/state', headers: { Host: host, Cookie: `tresslin-edit-${port}=${'0'.repeat(32)}` } }, 403],
        ['a wrong token in the address', { path: `/?token=${'f'.repeat(32)}`, headers: { Host: host } }, 403],
        ['a foreign Host (DNS rebinding)', { path: '/api/state', headers: { ...own, Host: `attacker.example:${port}` } }, 403],
        ['another port in Host', { path: '/api/state', headers: { ...own, Host: `127.0.0.1:${port + 1}` } }, 403],
        ['a cross-origin save', { method: 'POST', path: '/api/save?replace=1', headers: { ...own, Origin: 'http://attacker.example' }, body: '{"items":[]}' }, 403],
        ['a save without Origin', { method: 'POST', path: '/api/save?replace=1', headers: own, body: '{"items":[]}' }, 403],
        ['a change from a page of another port', { method: 'PUT', path: '/api/menu', headers: { ...own, Origin: `http://127.0.0.1:${port + 1}` }, body: '{}' }, 403],
        ['a path out of the preview', { path: '/preview/../../etc/passwd', headers: own }, 404],
        ['an encoded path out of the preview', { path: '/preview/..%2F..%2Fetc%2Fpasswd', headers: own }, 404],
        ['a path out of the editor', { path: '/editor/../menu.bin', headers: own }, 404],
        ['a file beside the menu', { path: '/menu.bin', headers: own }, 404],
        ['the own state', { path: '/api/state', headers: own }, 200],
    ];
    for (const [what, request, status] of cases)
        assert.equal((await raw(port, request)).status, status, what);

    const statuses = new Set();
    for (let batch = 0; batch < 1000; batch += 25) {
        const answers = await Promise.all(Array.from({ length: 25 }, (_, k) => {
            const i = batch + k;
            const junk = [`{"items":[{"text":${i}}]}`, '{', `{"fontSize":"x${i}"}`, '[1,2', `{"items":${'['.repeat(i % 50)}`,
                '\u0000'.repeat(i % 7), `{"duration":1e${i}}`, `{"unknown${i}":1}`][i % 8];
            return raw(port, { method: 'PUT', path: '/api/menu', headers: { ...own, Origin: origin }, body: junk });
        }));
        answers.forEach((answer) => statuses.add(answer.status));
    }
    assert.deepEqual([...statuses], [400], 'every malformed body gets 400');
    const state = await raw(port, { path: '/api/state', headers: own });
    assert.equal(state.status, 200, 'the server still answers');
    assert.equal(JSON.parse(state.text).menu.items[0].text, 'HOME', 'the menu is unchanged');
    assert.deepEqual(readFileSync(menuPath), before, 'the file is unchanged');
    editor.child.kill('SIGINT');
    await editor.exited;
});

test('the preview follows each of 100 edits of a 1,000-item menu, sub-menus kept open', async () => {
    const dir = work.folder();
    const items = [];
    for (let i = 0; i < 100; ++i)
        items.push(sampleItem(`Section ${i}`, Array.from({ length: 9 }, (_, j) => sampleItem(`Page ${i}.${j}`))));
    const menuPath = menuFile(dir, { items });
    const editor = startEditor(menuPath);
    const { page, context } = await openEditor(await editor.address);
    const preview = page.frameLocator('#preview');
    await preview.getByText('Section 3', { exact: true }).click();
    await page.getByRole('tab', { name: 'Style' }).click();
    const field = page.getByLabel('Padding left:', { exact: true });
    for (let i = 0; i < 100; ++i) {
        await field.fill(String(21 + (i % 40))); // never the 20 it holds, nor twice the same
        await field.press('Tab');
        await idle(page);
    }
    const times = await page.evaluate(() => window.tresslinPreviewTimes.slice(1));
    assert.equal(times.length, 100, 'one preview per edit');
    const sorted = [...times].sort((x, y) => x - y);
    console.log(`preview update over 100 edits of a 1,000-item menu: median ${sorted[50].toFixed(1)} ms, ` +
        `worst ${sorted[99].toFixed(1)} ms`);
    const opened = await preview.locator('.submenu-open').allTextContents();
    assert.deepEqual(opened.map((text) => text.replace(/\u00a0/g, ' ').trim()), ['Section 3'], 'the open sub-menu stays open');
    await save(page);
    assert.equal(await previewPage(page), publishedPage(dir, menuPath), 'the last preview is what publish writes');
    await context.close();
    editor.child.kill('SIGINT');
    await editor.exited;
});
