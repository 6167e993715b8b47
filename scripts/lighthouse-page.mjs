#!/usr/bin/env node
// Audits the published page as a web designer's audit sees it: Lighthouse
// (package.json pins the version) with Debian's chromium, its mobile and
// desktop presets, on a test site of PAGES pages (default 40: own header,
// style sheet and picture, a menu of six icons over three levels) served
// gzip-compressed over a local web server. The site is audited as it was
// before publishing and as the default, --accessible, --lean and --lean
// --accessible publishes write it; for each it prints the four scores, the
// first and largest contentful paint, the bytes transferred and the audits
// that failed. Not part of the test command (it takes a few minutes).
//
//   node scripts/lighthouse-page.mjs [PAGES]     TRESSLIN_BIN: the tool to publish with
import { createReadStream, existsSync, mkdtempSync, rmSync, statSync } from 'node:fs';
import { createServer } from 'node:http';
import { tmpdir } from 'node:os';
import { delimiter, extname, join, normalize } from 'node:path';
import { createGzip } from 'node:zlib';
import * as chromeLauncher from 'chrome-launcher';
import lighthouse from 'lighthouse';
import desktopConfig from 'lighthouse/core/config/desktop-config.js';
import { weightSite } from '../tests/browser/weight-site.mjs';

const pageCount = Number(process.argv[2] || 40);
const types = {
    '.html': 'text/html; charset=utf-8', '.css': 'text/css', '.js': 'text/javascript', '.svg': 'image/svg+xml',
    '.ttf': 'font/ttf', '.woff2': 'font/woff2',
};

// A plain static server, compressing what a web server would (not fonts
// already compressed).
function serve(root) {
    const server = createServer((request, response) => {
        const path = normalize(join(root, decodeURIComponent(new URL(request.url, 'http://x').pathname)));
        const file = path.endsWith('/') ? join(path, 'index.html') : path;
        if (!file.startsWith(root) || !existsSync(file) || !statSync(file).isFile()) {
            response.writeHead(404).end();
            return;
        }
        const type = types[extname(file)] || 'application/octet-stream';
        const gzip = /gzip/.test(request.headers['accept-encoding'] || '') && !file.endsWith('.woff2');
        response.writeHead(200, { 'content-type': type, 'cache-control': 'max-age=31536000',
            ...(gzip ? { 'content-encoding': 'gzip' } : {}) });
        (gzip ? createReadStream(file).pipe(createGzip()) : createReadStream(file)).pipe(response);
    });
    return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

function chromiumPath() {
    for (const dir of (process.env.PATH || '').split(delimiter)) {
        if (dir && existsSync(join(dir, 'chromium')))
            return join(dir, 'chromium');
    }
    throw new Error('chromium is not on PATH (apt-get install -y chromium)');
}

const work = mkdtempSync(join(tmpdir(), 'tresslin-lighthouse-'));
const chrome = await chromeLauncher.launch({
    chromePath: chromiumPath(),
    chromeFlags: ['--headless=new', '--no-sandbox', '--disable-gpu'],
});
try {
    const publishes = [['default', {}], ['--accessible', { accessible: true }], ['--lean', { lean: true }],
        ['--lean --accessible', { lean: true, accessible: true }]];
    const sites = [];
    let serial = 0;
    for (const [name, options] of publishes) {
        const dir = join(work, String(++serial));
        let site;
        try {
            site = weightSite(dir, options, pageCount);
        } catch (error) {
            // (An older tool, measured for comparison, may lack an option.)
            console.log(`${name}\tnot published: ${String(error.message).split('\n')[0]}`);
            continue;
        }
        if (sites.length === 0)
            sites.push(['before publishing', join(dir, 'pages')]);
        sites.push([name, site]);
    }
    for (const [name, root] of sites) {
        const server = await serve(root);
        const url = `http://127.0.0.1:${server.address().port}/pages/page-3.html`;
        for (const [preset, config] of [['mobile', undefined], ['desktop', desktopConfig]]) {
            const { lhr } = await lighthouse(url, { port: chrome.port, output: 'json', logLevel: 'error' }, config);
            const score = (id) => Math.round(lhr.categories[id].score * 100);
            const failed = Object.values(lhr.audits)
                .filter((a) => a.score !== null && a.score < 0.9 && a.scoreDisplayMode !== 'informative' &&
                    a.scoreDisplayMode !== 'manual' && a.scoreDisplayMode !== 'notApplicable')
                .map((a) => a.id);
            console.log([name, preset, `performance ${score('performance')}`, `accessibility ${score('accessibility')}`,
                `best practices ${score('best-practices')}`, `SEO ${score('seo')}`,
                `FCP ${Math.round(lhr.audits['first-contentful-paint'].numericValue)} ms`,
                `LCP ${Math.round(lhr.audits['largest-contentful-paint'].numericValue)} ms`,
                `bytes ${lhr.audits['total-byte-weight'].numericValue}`,
                `failed: ${failed.join(', ') || 'none'}`].join('\t'));
        }
        server.close();
    }
} finally {
    await chrome.kill();
    rmSync(work, { recursive: true, force: true });
}
