// The page reader (host/publish/MarkupReader) against parse5's tokenizer and
// the tree builder's feedback to it: over a corpus of pages made for every
// construct that hides markup, and a few hundred generated pages, both must
// find the same start tags, end tags and comments at the same byte offsets.
// Usage: node markup_offsets.mjs PATH-OF-markup_tokens
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { SAXParser } from 'parse5-sax-parser';

const program = process.argv[2];
if (!program) {
  console.error('usage: node markup_offsets.mjs MARKUP_TOKENS');
  process.exit(2);
}

// Pages made for the purpose: each hides a marker, a </head> or a </body>
// somewhere a browser does not read markup, or ends a construct in one of its
// unusual ways.
const shell = (head, body) => `<!DOCTYPE html>\n<html><head>${head}</head>\n<body>${body}</body></html>\n`;
const corpus = [
  shell('<!-- keep the snippet before </head> -->', '<!-- tresslin-menu -->'),
  shell('<script>var s = "</head>";</script>', '<!-- tresslin-menu -->'),
  shell('', '<script>var s="<!-- tresslin-menu -->";</script>'),
  shell('', '<div title="<!-- tresslin-menu -->">x</div>'),
  shell('', "<div title='</body>' data-x=</head>>x</div>"),
  shell('', '<textarea><!-- tresslin-menu --></textarea>'),
  shell('', '<TEXTAREA><!-- tresslin-menu --></TextArea >'),
  shell('', '<!-- old <!-- tresslin-menu --> -->'),
  shell('', '<!-- tresslin-menu --><script>x="</body>"</script>'),
  shell('<title></head></title>', '<!--tresslin-menu-->'),
  shell('<TITLE>a</TITLE  x="</head>">', '<!--\ttresslin-menu\n-->'),
  shell('<style>/* </head> <!-- tresslin-menu --> */</style>', ''),
  shell('<STYLE>a{}</Style/>', '<xmp><!-- tresslin-menu --></body></xmp>'),
  shell('', '<iframe></body></iframe><noembed><!-- tresslin-menu --></noembed>'),
  shell('', '<noframes></body></noframes><noscript><!-- tresslin-menu --></noscript>'),
  shell('', '<template><!-- tresslin-menu --></body></template>'),
  shell('', '<template><script>"</template>"</script></template>'),
  shell('', '<svg><![CDATA[</body><!-- tresslin-menu -->]]></svg>'),
  shell('', '<![CDATA[x<!-- tresslin-menu -->]]>'),
  shell('', '<math><mi><![CDATA[x]]></mi><annotation-xml encoding="text/html"><style></body></style></annotation-xml></math>'),
  shell('', '<svg><style></body><!-- tresslin-menu --></style><foreignObject><style></body></style></foreignObject></svg>'),
  shell('', '<svg><desc><title></svg></title></desc><script>"</body>"</script></svg>'),
  shell('', '<svg><p><style></body></style>'),
  shell('', '<math><annotation-xml><svg><![CDATA[</body>]]></svg></annotation-xml></math>'),
  shell('', '<math><annotation-xml><svg><desc><style></body></style></desc></svg></annotation-xml></math>'),
  shell('', '<math><svg><desc><style></body></style></desc></svg></math>'),
  shell('', '<svg><font color=red><style></body></style>'),
  shell('', '<svg><circle/><foreignObject/><style></body></style></svg>'),
  shell('', '<script><!--</script>--><!-- tresslin-menu -->'),
  shell('', '<script><!--<script></script>--></script>"</body>"</script>'),
  shell('', '<script><!--<SCRIPT>x</Script ></script>--></script><!--a-->'),
  shell('', '<script><!-- a --> </script><!--b-->'),
  shell('', '<script><!--<script>--></script>y</script><!--c-->'),
  shell('', '<script><!--<scriptx></script><!--d-->'),
  shell('', '<script></scriptx></script ><!--e-->'),
  shell('', '<script>a<!-b</script><!--f-->'),
  shell('', '<script><!-<script></script><!--g-->'),
  shell('', '<!---->x<!--->y<!-->z<!--a--!>b<!--c--!d-->e<!--f---->g<!-- <!-- -->h'),
  shell('', '<!x>a<!DOCTYPE x>b<?php echo "</body>"; ?>c</ x>d</>e<!>f<!->g'),
  shell('', '<a href=x>b</a><a b="</body>" c=\'<!-- tresslin-menu -->\' d=e>f</a>'),
  shell('', '<div =a b= c="d"e f/g/ h></div><br/><BR/><input value=</body>>'),
  shell('', '<div\r\nclass="a"\r\n></div\r\n><!--\r\ntresslin-menu\r\n-->\r\n'),
  shell('', '<p>café 日本/東京 <!-- tresslin-menu --> ü</p><textarea>é</textarea>'),
  shell('', 'a < b, a<3, a <= b, 1<>2, <\u00e9>'),
  '<html><head></head><body><plaintext></body><!-- tresslin-menu -->',
  '<html><head></head><body><!-- tresslin-menu --></body></html><script>x="</body>"</script>',
  '<html><head><!-- unclosed',
  '<html><head></head><body><div title="</body>',
  '<html><head></head><body><script>no end',
  '<html><head></head><body><title>no end',
  '<html><head></head><body></body',
  '<html><head></head><body><',
  '<html><head></head><body></',
  '<html><head></head><body><!',
  '<html><head></head><body><!--',
  '<HTML><HEAD></HEAD><BODY><!-- TRESSLIN-MENU --><!-- tresslin-menu --></BODY></HTML>',
];

// A small deterministic generator, so that a failure can be read again.
let seed = 20261225;
function random(n) {
  seed = (seed * 1103515245 + 12345) % 2147483648;
  return Math.floor((seed / 2147483648) * n);
}
const pick = (items) => items[random(items.length)];
const cased = (word) => [...word].map((c) => (random(4) === 0 ? c.toUpperCase() : c)).join('');

const hidden = ['<!-- tresslin-menu -->', '</head>', '</body>', '</script>', '</style>', '<!--', '-->', '<script>',
  '</title>', ']]>', '<![CDATA[', '</svg>', '<', '>', '"', "'", '=', '/', '\r\n', ' ', 'café', '東京'];
const attributeValue = () => Array.from({ length: random(3) }, () => pick(hidden)).join('');
function attributes() {
  let text = '';
  for (let i = random(3); i > 0; --i) {
    const name = pick(['title', 'class', 'data-x', 'encoding', 'color', 'src']);
    const value = attributeValue().replace(/[\s>]/g, '');
    text += pick([
      ` ${name}="${attributeValue().replace(/"/g, '')}"`,
      ` ${name}='${attributeValue().replace(/'/g, '')}'`,
      ` ${name}=${value || 'v'}`,
      ` ${name}`,
    ]);
  }
  return text;
}

const leaves = [
  () => pick(['text ', 'a < b ', 'x<3 ', '\r\n', 'café ', '日本 ', '& ']),
  () => '<!-- tresslin-menu -->',
  () => pick(['<!--', '<!---', '<!-- x ']) + pick(hidden) + pick(['-->', '--!>', '--->', '- ->-->']),
  () => pick(['<!x>', '<?x ', '</ x>', '</>', '<!DOCTYPE html>', '<![CDATA[y]]>']) + pick(hidden) + '>',
  () => `</${cased(pick(['head', 'body', 'div', 'p', 'br', 'svg', 'math', 'template']))}${attributes()}>`,
  () => `<${cased(pick(['br', 'img', 'input', 'hr', 'circle', 'path']))}${attributes()}${pick(['', '/'])}>`,
  () => {
    const name = pick(['title', 'textarea', 'style', 'xmp', 'iframe', 'noembed', 'noframes', 'noscript']);
    return `<${cased(name)}${attributes()}>${pick(hidden)}${pick(hidden)}</${cased(name)}${pick(['', ' ', '/'])}>`;
  },
  () => {
    const body = Array.from({ length: random(6) }, () => pick([...hidden, '<!--<script>', '<script>-->', '--><!--',
      '</script ', '<scripts>', 'x']));
    return `<${cased('script')}${attributes()}>${body.join('')}</${cased('script')}>`;
  },
];
const containers = ['div', 'p', 'span', 'template', 'svg', 'math', 'foreignObject', 'desc', 'mi', 'annotation-xml',
  'font', 'table', 'b'];

function content(depth) {
  let text = '';
  for (let i = random(6) + 1; i > 0; --i) {
    if (depth < 4 && random(3) === 0) {
      const name = pick(containers);
      text += `<${cased(name)}${attributes()}>${content(depth + 1)}${random(5) ? `</${cased(name)}>` : ''}`;
    } else {
      text += pick(leaves)();
    }
  }
  return text;
}

const generated = [];
for (let i = 0; i < 400; ++i) {
  let page = shell(content(2), content(1));
  if (random(10) === 0)
    page = page.slice(0, random(page.length));
  generated.push(page);
}

// parse5's tokens, offsets as bytes of the UTF-8 text.
function referenceTokens(page) {
  const bytes = new Array(page.length + 1);
  bytes[0] = 0;
  for (let i = 0; i < page.length; ++i)
    bytes[i + 1] = bytes[i] + Buffer.byteLength(page[i], 'utf8');
  const tokens = [];
  const parser = new SAXParser({ sourceCodeLocationInfo: true });
  // parse5 ends a comment that the page ends inside one past the page's end.
  const at = (location) => `${bytes[location.startOffset]} ${bytes[Math.min(location.endOffset, page.length)]}`;
  parser.on('startTag', (tag) => tokens.push(`start ${tag.tagName.toLowerCase()} ${at(tag.sourceCodeLocation)}`));
  parser.on('endTag', (tag) => tokens.push(`end ${tag.tagName.toLowerCase()} ${at(tag.sourceCodeLocation)}`));
  parser.on('comment', (comment) => tokens.push(`comment ${at(comment.sourceCodeLocation)}`));
  parser.end(page);
  return tokens;
}

const pages = [...corpus, ...generated];
const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'markup-offsets-'));
const files = pages.map((page, i) => {
  const file = path.join(folder, `page${i}.html`);
  fs.writeFileSync(file, page);
  return file;
});
const output = execFileSync(program, files, { encoding: 'utf8', maxBuffer: 1 << 28 });
fs.rmSync(folder, { recursive: true });

const ours = new Map();
let current = null;
for (const line of output.split('\n')) {
  if (line.startsWith('= '))
    ours.set(line.slice(2), (current = []));
  else if (line)
    current.push(line);
}

let failures = 0;
let tokens = 0;
pages.forEach((page, i) => {
  const expected = referenceTokens(page);
  const actual = ours.get(files[i]) ?? [];
  tokens += expected.length;
  const n = expected.findIndex((token, k) => token !== actual[k]);
  if (n < 0 && actual.length === expected.length)
    return;
  const k = n < 0 ? expected.length : n;
  ++failures;
  console.error(`${i < corpus.length ? 'corpus' : 'generated'} page ${i}: token ${k}: parse5 "${expected[k]}", ours "${actual[k]}"`);
  if (failures <= 5)
    console.error(JSON.stringify(page));
});
console.log(`${pages.length} pages (${corpus.length} made, ${generated.length} generated), ${tokens} tokens, ${failures} pages differ`);
process.exit(failures ? 1 : 0);
