// The site the page-weight test and scripts/lighthouse-page measure: pages
// with their own header, style sheet and picture, and a menu of six icons over
// three levels with an easing. `pageCount` pages, each linked from the menu's
// first level or below it.
import { item, publishSite } from './support.mjs';

export const weightMenu = {
    easing: 7,
    duration: 300,
    items: [
        item('Home', { url: './index.html', icon: 'home' }),
        item('News', { url: './news.html', icon: 'newspaper-o' }, [
            item('Today', { url: './news.html#today', icon: 'sun-o' }),
            item('Archive', { url: './news.html#archive' }),
        ]),
        item('Work', { url: '', icon: 'briefcase' }, [item('Design', { url: './index.html#design' })]),
        item('Mail', { url: 'mailto:desk@example.com', icon: 'envelope' }),
        item('About', { url: './index.html#about', icon: 'info-circle' }),
    ],
};

const picture = `<svg xmlns="http://www.w3.org/2000/svg" width="400" height="200">
<rect width="400" height="200" fill="#5b7fa6"/><circle cx="300" cy="60" r="40" fill="#f2d16b"/>
</svg>
`;

function pageText(name, up = '') {
    return `<!DOCTYPE html>
<html lang="en">
<head><meta charset="utf-8"><meta name="viewport" content="width=device-width, initial-scale=1">
<meta name="description" content="${name}, a page of the test site.">
<link rel="icon" href="data:,">
<title>${name}</title><link rel="stylesheet" href="${up}style.css"></head>
<body>
<header><h1>${name}</h1></header>
<aside><!-- tresslin-menu --></aside>
<main><p>${'Some words of the page. '.repeat(40)}</p><img src="${up}picture.svg" alt="A picture" width="400" height="200"></main>
<footer>Footer</footer>
</body>
</html>
`;
}

const style = `body { font-family: sans-serif; margin: 0; }
header, footer { background: #eee; padding: 1em; }
aside { float: left; width: 220px; }
main { margin-left: 240px; padding: 1em; }
`;

export function weightSite(dir, options, pageCount = 2) {
    const pages = [['Home', 'index.html', pageText('Home')], ['News', 'news.html', pageText('News')]];
    for (let n = pages.length; n < pageCount; ++n)
        pages.push([`Page ${n}`, `pages/page-${n}.html`, pageText(`Page ${n}`, '../')]);
    const menu = { ...weightMenu, items: [...weightMenu.items] };
    if (pageCount > 2) {
        menu.items.push(item('More', { url: '' }, pages.slice(2).map(([name, path]) => item(name, { url: `./${path}` }))));
    }
    return publishSite(dir, menu, pages, [['style.css', style], ['picture.svg', picture]], options);
}

