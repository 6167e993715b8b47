// The browser editor of one menu. Its data is the menu's JSON form, as
// export writes it; every change is sent to the tool, which imports it into a
// fresh object of the module and publishes the preview from it, so what the
// preview shows is what publish writes.
'use strict';

const PLACEHOLDER_PAGE = "Click 'Select' to choose a page";
const EASINGS = ['linear', 'swing', 'jswing', 'easeInQuad', 'easeOutQuad', 'easeInOutQuad', 'easeInCubic',
  'easeOutCubic', 'easeInOutCubic', 'easeInQuart', 'easeOutQuart', 'easeInOutQuart', 'easeInQuint',
  'easeOutQuint', 'easeInOutQuint', 'easeInSine', 'easeOutSine', 'easeInOutSine', 'easeInExpo', 'easeOutExpo',
  'easeInOutExpo', 'easeInCirc', 'easeOutCirc', 'easeInOutCirc', 'easeInElastic', 'easeOutElastic',
  'easeInOutElastic', 'easeInBack', 'easeOutBack', 'easeInOutBack', 'easeInBounce', 'easeOutBounce',
  'easeInOutBounce'];
const FONT_SIZES = [6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 18, 20, 22, 24, 26, 28, 32, 36, 40, 48, 56, 64, 72, 80, 96];
const FONT_CANDIDATES = ['Arial', 'Arial Black', 'Book Antiqua', 'Calibri', 'Cambria', 'Candara', 'Century Gothic',
  'Comic Sans MS', 'Consolas', 'Constantia', 'Corbel', 'Courier New', 'DejaVu Sans', 'DejaVu Sans Mono',
  'DejaVu Serif', 'Franklin Gothic Medium', 'Garamond', 'Georgia', 'Helvetica', 'Impact', 'Liberation Mono',
  'Liberation Sans', 'Liberation Serif', 'Lucida Console', 'Lucida Sans Unicode', 'Noto Sans', 'Noto Serif',
  'Palatino Linotype', 'Segoe UI', 'Tahoma', 'Times New Roman', 'Trebuchet MS', 'Ubuntu', 'Verdana'];
// The colour popup's table, row by row; each is the web's colour of that
// name, but Fuchsia and Aqua, which differ from Magenta and Cyan.
const PALETTE = ['Black', 'Midnight Blue', 'Indigo', 'Purple', 'Maroon', 'Brown', 'Rosy Brown', 'Dark Khaki',
  'Sea Green', 'Dark Green', 'Slate Gray', 'Dark Cyan', 'Deep Pink', 'Medium Violet Red', 'Dark Slate Gray', 'Navy',
  'Dark Slate Blue', 'Dark Magenta', 'Dark Red', 'Firebrick', 'Burly Wood', 'Khaki', 'Medium Sea Green', 'Teal',
  'Light Slate Gray', 'Light Sea Green', 'Hot Pink', 'Pale Violet Red', 'Dim Gray', 'Dark Blue', 'Slate Blue',
  'Blue Violet', 'Saddle Brown', 'Indian Red', 'Wheat', 'Pale Goldenrod', 'Lime Green', 'Dark Olive Green',
  'Cadet Blue', 'Dark Turquoise', 'Fuchsia', 'Light Coral', 'Gray', 'Medium Blue', 'Medium Slate Blue',
  'Dark Violet', 'Sienna', 'Crimson', 'Navajo White', 'Light Yellow', 'Light Green', 'Olive', 'Steel Blue',
  'Medium Aquamarine', 'Magenta', 'Dark Salmon', 'Dark Gray', 'Blue', 'Medium Purple', 'Dark Orchid', 'Chocolate',
  'Red', 'Peach Puff', 'Light Goldenrod Yellow', 'Pale Green', 'Olive Drab', 'Cornflower Blue', 'Medium Turquoise',
  'Light Pink', 'Tan', 'Silver', 'Royal Blue', 'Thistle', 'Medium Orchid', 'Peru', 'Orange Red', 'Moccasin',
  'Lemon Chiffon', 'Spring Green', 'Green', 'Light Steel Blue', 'Turquoise', 'Misty Rose', 'Orange', 'Light Gray',
  'Dodger Blue', 'Lavender', 'Orchid', 'Dark Goldenrod', 'Tomato', 'Bisque', 'Old Lace', 'Lime', 'Forest Green',
  'Light Blue', 'Aquamarine', 'Papaya Whip', 'Gold', 'Gainsboro', 'Deep Sky Blue', 'Alice Blue', 'Violet',
  'Goldenrod', 'Coral', 'Blanched Almond', 'Linen', 'Lawn Green', 'Dark Sea Green', 'Powder Blue', 'Pale Turquoise',
  'Lavender Blush', 'Yellow', 'White Smoke', 'Light Sky Blue', 'Honeydew', 'Plum', 'Dark Orange', 'Salmon',
  'Cornsilk', 'Snow', 'Chartreuse', 'Yellow Green', 'Light Cyan', 'Aqua', 'Floral White', 'Antique White', 'White',
  'Sky Blue', 'Mint Cream', 'Pink', 'Sandy Brown', 'Light Salmon', 'Beige', 'Ghost White', 'Green Yellow',
  'Medium Spring Green', 'Azure', 'Cyan', 'Ivory', 'Sea Shell'];
const PALETTE_EXCEPTIONS = { Fuchsia: '#FE00FE', Aqua: '#00FEFE' };
const STYLE_NUMBERS = ['fontStyle', 'paddingLeft', 'paddingRight', 'paddingTop', 'paddingBottom', 'animation',
  'duration', 'easing'];
const COLOURS = ['colorBackground', 'colorBackgroundHover', 'colorText', 'colorTextHover'];
const UNDO_DEPTH = 500;

const $ = (id) => document.getElementById(id);

// ---- State: the menu, its selection, undo and redo ----

let menu = null;            // the JSON form
let site = null;            // the site structure's element tree, or null
let selected = null;        // path of the selected node: null none, [] "Menu"
const undoStack = [];
const redoStack = [];
let saved = true;

function snapshot() {
  return JSON.stringify({ menu, selected });
}

function restore(text) {
  const state = JSON.parse(text);
  menu = state.menu;
  selected = state.selected;
}

// Every change goes through here: one undo step, the views, the preview.
function change(mutate) {
  const before = snapshot();
  if (mutate() === false)
    return;
  if (snapshot() === before)
    return;
  undoStack.push(before);
  if (undoStack.length > UNDO_DEPTH)
    undoStack.shift();
  redoStack.length = 0;
  changed();
}

function changed() {
  saved = false;
  renderAll();
  sendMenu();
}

function undo() {
  if (!undoStack.length)
    return;
  redoStack.push(snapshot());
  restore(undoStack.pop());
  changed();
}

function redo() {
  if (!redoStack.length)
    return;
  undoStack.push(snapshot());
  restore(redoStack.pop());
  changed();
}

// ---- The item tree ----

function childrenAt(path) {
  let list = menu.items;
  for (const index of path)
    list = list[index].children;
  return list;
}

function itemAt(path) {
  return path.length ? childrenAt(path.slice(0, -1))[path[path.length - 1]] : null;
}

const samePath = (a, b) => a !== null && b !== null && a.length === b.length && a.every((v, i) => v === b[i]);
const inside = (path, ancestor) => path.length > ancestor.length && ancestor.every((v, i) => v === path[i]);

function eachItem(list, visit) {
  for (const item of list) {
    visit(item);
    eachItem(item.children, visit);
  }
}

function hasItemText(text) {
  let found = false;
  eachItem(menu.items, (item) => { found = found || item.text.toLowerCase() === text.toLowerCase(); });
  return found;
}

function uniqueItemText() {
  for (let n = 1; ; ++n) {
    const text = 'Item' + n;
    if (!menu.items.length || !hasItemText(text))
      return text;
  }
}

// Moves the subtree at path under the parent at parentPath, to index (after
// removal), and selects it there. Nothing moves into its own subtree. The
// moved items arrive collapsed at every level, their new ancestors open.
function moveItem(path, parentPath, index) {
  if (samePath(path, parentPath) || inside(parentPath, path))
    return false;
  const from = childrenAt(path.slice(0, -1));
  const [item] = from.splice(path[path.length - 1], 1);
  // The parent's path may shift when the item stood before it.
  const oldParent = path.slice(0, -1);
  const at = path.length - 1;
  const target = parentPath.slice();
  if (target.length > at && samePath(target.slice(0, at), oldParent) && target[at] > path[at])
    target[at] -= 1;
  const to = childrenAt(target);
  const place = index === Infinity ? to.length : index;
  to.splice(place, 0, item);
  eachItem([item], (moved) => { moved.expanded = 0; });
  selected = target.concat(place);
  for (let n = 1; n <= target.length; ++n)
    itemAt(target.slice(0, n)).expanded = 1;
  return true;
}

function parentOf(path) {
  return path.slice(0, -1);
}

const commands = {
  add() {
    openItemDialog(true, { text: uniqueItemText(), url: '', target: '', icon: '' }, (values) => change(() => {
      const parent = selected && selected.length ? selected : [];
      childrenAt(parent).push({ text: values.text, url: values.url, target: values.target, icon: values.icon,
        textCopy: values.text, expanded: 1, children: [] });
      if (parent.length)
        itemAt(parent).expanded = 1;
    }));
  },
  edit() {
    if (!selected || !selected.length)
      return;
    const path = selected;
    const item = itemAt(path);
    openItemDialog(false, item, (values) => change(() => {
      const target = itemAt(path);
      target.text = values.text;
      target.textCopy = values.text;
      target.url = values.url;
      target.target = values.target;
      target.icon = values.icon;
    }));
  },
  delete() {
    if (!selected || !selected.length)
      return;
    change(() => {
      const siblings = childrenAt(parentOf(selected));
      const index = selected[selected.length - 1];
      siblings.splice(index, 1);
      // The tree selects a neighbour by itself: the next, else the one before, else the parent.
      if (index < siblings.length)
        selected = parentOf(selected).concat(index);
      else if (index > 0)
        selected = parentOf(selected).concat(index - 1);
      else
        selected = parentOf(selected);
    });
  },
  up() {
    if (!selected || !selected.length || selected[selected.length - 1] === 0)
      return;
    change(() => moveItem(selected, parentOf(selected), selected[selected.length - 1] - 1));
  },
  down() {
    if (!selected || !selected.length)
      return;
    const index = selected[selected.length - 1];
    if (index + 1 >= childrenAt(parentOf(selected)).length)
      return;
    change(() => moveItem(selected, parentOf(selected), index + 1));
  },
  left() {
    if (!selected || selected.length < 2)
      return;
    const parent = parentOf(selected);
    change(() => moveItem(selected, parentOf(parent), parent[parent.length - 1] + 1));
  },
  right() {
    if (!selected || !selected.length || selected[selected.length - 1] === 0)
      return;
    const previous = parentOf(selected).concat(selected[selected.length - 1] - 1);
    change(() => moveItem(selected, previous, Infinity));
  },
  async copy() {
    const strip = (list) => list.map((item) => ({ text: item.text, url: item.url, target: item.target,
      icon: item.icon, textCopy: item.textCopy, children: strip(item.children) }));
    try {
      await navigator.clipboard.writeText(JSON.stringify({ items: strip(menu.items) }, null, 2));
      status('The menu is on the clipboard.');
    } catch (error) {
      status('The clipboard cannot be written: ' + error.message, true);
    }
  },
  async paste() {
    let items;
    try {
      items = menuItemsFromText(await navigator.clipboard.readText());
    } catch (error) {
      return status('The clipboard cannot be read: ' + error.message, true);
    }
    if (!items || !items.length)
      return status('The clipboard holds no menu.');
    change(() => {
      menu.items = items;
      selected = null;
    });
  },
};

// The items of a copied menu, every item expanded, or null for any other text.
function menuItemsFromText(text) {
  let data;
  try {
    data = JSON.parse(text);
  } catch {
    return null;
  }
  const convert = (list) => {
    if (!Array.isArray(list))
      throw new TypeError('not a list');
    return list.map((item) => {
      const value = (key) => {
        if (item[key] === undefined)
          return '';
        if (typeof item[key] !== 'string')
          throw new TypeError(key);
        return item[key];
      };
      return { text: value('text'), url: value('url'), target: value('target'), icon: value('icon'),
        textCopy: value('textCopy'), expanded: 1, children: convert(item.children || []) };
    });
  };
  try {
    return data && typeof data === 'object' ? convert(data.items) : null;
  } catch {
    return null;
  }
}

function buttonStates() {
  const none = selected === null;
  const root = !none && selected.length === 0;
  const index = none || root ? 0 : selected[selected.length - 1];
  const count = none || root ? 0 : childrenAt(parentOf(selected)).length;
  return {
    up: none || (!root && index > 0),
    down: !none && !root && index + 1 < count,
    left: none || (!root && selected.length >= 2),
    right: !none && !root && index > 0,
  };
}

function renderTree() {
  const tree = $('tree');
  const hadFocus = tree.contains(document.activeElement);
  tree.replaceChildren();
  const node = (path, text, item) => {
    const li = document.createElement('li');
    li.setAttribute('role', 'treeitem');
    li.dataset.path = path.join('.');
    li.setAttribute('aria-level', String(path.length + 1));
    li.setAttribute('aria-label', text);
    li.setAttribute('aria-selected', String(samePath(path, selected)));
    li.tabIndex = -1;
    const label = document.createElement('span');
    label.className = 'label';
    label.textContent = text;
    li.append(label);
    const children = item ? item.children : menu.items;
    if (children.length) {
      li.setAttribute('aria-expanded', String(!item || Boolean(item.expanded)));
      const group = document.createElement('ul');
      group.setAttribute('role', 'group');
      children.forEach((child, i) => group.append(node(path.concat(i), child.text, child)));
      li.append(group);
    } else if (!item) {
      li.setAttribute('aria-expanded', 'true');
    }
    if (item)
      li.draggable = true;
    return li;
  };
  tree.append(node([], 'Menu', null));
  const current = treeNode(selected) || tree.firstElementChild;
  current.tabIndex = 0;
  if (hadFocus)
    current.focus();
  const states = buttonStates();
  for (const [id, on] of Object.entries(states))
    $(id).disabled = !on;
}

function treeNode(path) {
  return path === null ? null : $('tree').querySelector(`[data-path="${path.join('.')}"]`);
}

function pathOf(element) {
  const li = element.closest('[role=treeitem]');
  if (!li)
    return null;
  return li.dataset.path === '' ? [] : li.dataset.path.split('.').map(Number);
}

function select(path) {
  selected = path;
  renderTree();
  const node = treeNode(path);
  if (node) {
    node.focus();
    node.scrollIntoView({ block: 'nearest' });
  }
}

function visibleNodes() {
  return [...$('tree').querySelectorAll('[role=treeitem]')].filter((li) => li.offsetParent !== null);
}

function setExpanded(path, open) {
  if (!path.length)
    return; // "Menu" stays open
  const item = itemAt(path);
  if (!item.children.length || Boolean(item.expanded) === open)
    return;
  change(() => { item.expanded = open ? 1 : 0; });
}

function onTreeKey(event) {
  const path = pathOf(event.target);
  if (path === null)
    return;
  const nodes = visibleNodes();
  const at = nodes.indexOf(treeNode(path));
  const item = itemAt(path);
  const hasChildren = path.length ? item.children.length > 0 : menu.items.length > 0;
  const open = path.length ? Boolean(item.expanded) : true;
  let handled = true;
  switch (event.key) {
  case 'ArrowDown': if (at + 1 < nodes.length) select(pathOf(nodes[at + 1])); break;
  case 'ArrowUp': if (at > 0) select(pathOf(nodes[at - 1])); break;
  case 'Home': select(pathOf(nodes[0])); break;
  case 'End': select(pathOf(nodes[nodes.length - 1])); break;
  case 'ArrowRight':
    if (hasChildren && !open)
      setExpanded(path, true);
    else if (hasChildren)
      select(path.concat(0));
    break;
  case 'ArrowLeft':
    if (hasChildren && open && path.length)
      setExpanded(path, false);
    else if (path.length)
      select(parentOf(path));
    break;
  case 'Enter': commands.edit(); break;
  default: handled = false;
  }
  if (handled)
    event.preventDefault();
}

function setUpTree() {
  const tree = $('tree');
  tree.addEventListener('click', (event) => {
    const path = pathOf(event.target);
    if (path === null)
      return;
    const label = event.target.closest('.label');
    // A click left of the text, on the expander, opens or shuts the node.
    if (label && event.offsetX < 16 && path.length)
      setExpanded(path, !itemAt(path).expanded);
    select(path);
  });
  tree.addEventListener('dblclick', (event) => {
    const path = pathOf(event.target);
    if (path !== null) {
      select(path);
      commands.edit();
    }
  });
  tree.addEventListener('keydown', onTreeKey);
  let dragged = null;
  tree.addEventListener('dragstart', (event) => {
    dragged = pathOf(event.target);
    if (!dragged || !dragged.length) {
      event.preventDefault(); // "Menu" does not move
      return;
    }
    event.dataTransfer.effectAllowed = 'move';
    event.dataTransfer.setData('text/plain', itemAt(dragged).text);
  });
  const dropTarget = (event) => {
    const li = event.target.closest && event.target.closest('[role=treeitem]');
    tree.querySelectorAll('.drop').forEach((node) => node.classList.remove('drop'));
    if (!li || !dragged)
      return null;
    li.classList.add('drop');
    return pathOf(li);
  };
  tree.addEventListener('dragover', (event) => {
    if (dropTarget(event)) {
      event.preventDefault();
      event.dataTransfer.dropEffect = 'move';
    }
  });
  tree.addEventListener('dragleave', () => tree.querySelectorAll('.drop').forEach((n) => n.classList.remove('drop')));
  tree.addEventListener('drop', (event) => {
    event.preventDefault();
    const target = dropTarget(event);
    tree.querySelectorAll('.drop').forEach((node) => node.classList.remove('drop'));
    const from = dragged;
    dragged = null;
    if (!target || !from || samePath(target, from))
      return;
    // Onto its own parent: that parent's first child; onto another node: its last.
    const first = samePath(target, parentOf(from));
    change(() => moveItem(from, target, first ? 0 : Infinity));
  });
  tree.addEventListener('dragend', () => { dragged = null; });
  for (const id of ['add', 'edit', 'delete', 'copy', 'paste', 'up', 'down', 'left', 'right'])
    $(id).addEventListener('click', () => commands[id]());
}

// ---- The item dialog ----

let icons = [];   // [name, code point] in catalogue order
let history = [];

function siteElements(filter) {
  const found = [];
  const walk = (element) => {
    for (const child of element.children) {
      if (filter(child))
        found.push(child);
      walk(child);
    }
  };
  if (site)
    walk(site);
  return found;
}

const attribute = (element, name) => {
  const key = Object.keys(element.attributes).find((k) => k.toLowerCase() === name);
  return key === undefined ? '' : element.attributes[key];
};

function findCurrentPage() {
  return siteElements((e) => attribute(e, 'current_page').toLowerCase() === 'true')[0] || null;
}

function findPageByName(name) {
  return siteElements((e) => attribute(e, 'name').toLowerCase() === name.toLowerCase())[0] || null;
}

function openItemDialog(addMode, values, onOK) {
  const dialog = $('item-dialog');
  $('item-caption').textContent = addMode ? 'Add Menu Item' : 'Edit Menu Item';
  const m = { text: values.text, url: values.url, target: values.target, icon: values.icon, pageName: '',
    fileName: '', linkType: 0, targetMode: 0, special: false };
  let currentPage = findCurrentPage();

  const fillBookmarks = (page) => {
    page = page || currentPage;
    if (!page)
      return;
    const names = page.children.filter((c) => c.name.toLowerCase() === 'bookmark').map((c) => attribute(c, 'name'));
    names.sort((a, b) => a.localeCompare(b, undefined, { sensitivity: 'base' }));
    $('item-bookmark').replaceChildren(...[''].concat(names).map((name) => new Option(name, name)));
  };
  const setState = (state) => {
    const show = { url: state === 'web' || state === 'email', page: state === 'page', file: state === 'file',
      special: state === 'special', select: state === 'page' };
    $('item-url').hidden = !show.url;
    $('item-page').hidden = !show.page;
    $('item-file').hidden = !show.file;
    $('item-special').hidden = !show.special;
    $('item-select').hidden = !show.select;
    $('item-row-label').textContent = { web: 'URL:', page: 'Page:', email: 'To:', file: 'Filename:',
      special: 'Type:' }[state];
    $('item-row-label').htmlFor = { web: 'item-url', page: 'item-page', email: 'item-url', file: 'item-file',
      special: 'item-special' }[state];
    $('item-target-mode').disabled = state === 'email';
    $('item-bookmark').disabled = state !== 'page';
    m.state = state;
  };
  const write = () => {
    $('item-text').value = m.text;
    $('item-url').value = m.url;
    $('item-page').value = m.pageName;
    $('item-file').value = m.fileName;
    $('item-type').value = m.special ? '' : String(m.linkType);
    $('item-target-mode').value = String(m.targetMode);
    $('item-target').value = m.target;
    $('item-target').disabled = m.targetMode !== 2 || m.state === 'email';
    $('item-ok').disabled = m.text === '';
  };
  const read = () => {
    m.text = $('item-text').value;
    m.url = $('item-url').value;
    m.fileName = $('item-file').value;
    m.target = $('item-target').value;
  };

  // The link read into a type and its parts.
  const lower = (text) => text.toLowerCase();
  m.targetMode = m.target === '' || lower(m.target) === '_self' ? 0 : lower(m.target) === '_blank' ? 1 : 2;
  $('item-bookmark').replaceChildren();
  fillBookmarks(currentPage);
  setState('web');
  const colon = m.url.indexOf(':');
  if (colon < 0) {
    m.pageName = PLACEHOLDER_PAGE;
    let page = null;
    if (m.url.includes('./')) {
      let name = m.url.slice(m.url.lastIndexOf('/') + 1);
      if (name.includes('.'))
        name = name.slice(0, name.lastIndexOf('.'));
      m.pageName = name;
      page = findPageByName(name);
      if (page) {
        m.linkType = 1;
        setState('page');
        fillBookmarks(page);
      }
    }
    if (m.url.includes('#')) {
      const mark = m.url.slice(m.url.indexOf('#') + 1);
      const option = [...$('item-bookmark').options].find((o) => o.value.toLowerCase() === mark.toLowerCase());
      if (!option) {
        m.linkType = 0;
        setState('web');
      } else {
        $('item-bookmark').value = option.value;
        m.linkType = 1;
        setState('page');
      }
    }
  } else {
    const scheme = lower(m.url.slice(0, colon));
    if (scheme === 'mailto') {
      m.linkType = 2;
      setState('email');
    } else if (scheme === 'file') {
      m.linkType = 3;
      setState('file');
      if (m.url.includes('file://'))
        m.fileName = m.url.slice(m.url.indexOf('file://') + 7);
    } else if (scheme === 'smartlink') {
      m.special = true;
      setState('special');
      $('item-special').value = m.url;
    }
  }
  const linkTypeChange = () => {
    read();
    m.special = false;
    m.linkType = Number($('item-type').value);
    if (m.linkType === 0) {
      if (!m.url.includes('./'))
        m.url = 'http://';
      setState('web');
    } else if (m.linkType === 1) {
      m.url = '';
      m.pageName = PLACEHOLDER_PAGE;
      setState('page');
    } else {
      m.url = m.linkType === 2 ? 'mailto:' : 'file://';
      m.target = '';
      m.targetMode = 0;
      setState(m.linkType === 2 ? 'email' : 'file');
    }
    $('item-bookmark').selectedIndex = $('item-bookmark').options.length ? 0 : -1;
    write();
    const focus = { 0: 'item-url', 1: 'item-select', 2: 'item-url', 3: 'item-file' }[m.linkType];
    $(focus).focus();
  };
  write();
  if (m.url === '') {
    $('item-type').value = '1';
    linkTypeChange();
  }

  fillIcons(m.icon);
  $('item-icon-search').value = '';

  const handlers = {
    'item-type': ['change', linkTypeChange],
    'item-text': ['input', () => { read(); write(); }],
    'item-target-mode': ['change', () => {
      read();
      m.targetMode = Number($('item-target-mode').value);
      m.target = ['_self', '_blank', ''][m.targetMode];
      write();
    }],
    'item-bookmark': ['change', () => {
      read();
      const mark = $('item-bookmark').value;
      const hash = m.url.indexOf('#');
      if (mark === '' && hash >= 0)
        m.url = m.url.slice(0, hash);
      else if (mark !== '' && m.linkType === 1)
        m.url = (hash >= 0 ? m.url.slice(0, hash) : m.url) + '#' + mark;
      write();
    }],
    'item-special': ['change', () => { read(); m.url = $('item-special').value; write(); }],
    'item-select': ['click', () => {
      read();
      openPagePicker(m.pageName, (page) => {
        if (page) {
          m.pageName = attribute(page, 'name');
          m.url = attribute(page, 'url');
          fillBookmarks(page);
        }
        m.linkType = 1;
        m.special = false;
        setState('page');
        $('item-bookmark').selectedIndex = 0;
        write();
      });
    }],
    'item-icon': ['change', () => { m.icon = $('item-icon').selectedIndex <= 0 ? '' : $('item-icon').value; }],
    'item-icon-search': ['input', () => fillIcons(m.icon, $('item-icon-search').value)],
    'item-url': ['focus', () => {
      // A proposed scheme alone is kept: the caret goes after it.
      const field = $('item-url');
      if (field.value === 'http://' || field.value === 'mailto:')
        requestAnimationFrame(() => field.setSelectionRange(field.value.length, field.value.length));
    }],
  };
  for (const [id, [type, handler]] of Object.entries(handlers))
    $(id).addEventListener(type, handler);
  const finish = () => {
    for (const [id, [type, handler]] of Object.entries(handlers))
      $(id).removeEventListener(type, handler);
    dialog.removeEventListener('close', finish);
    if (dialog.returnValue !== 'ok')
      return;
    read();
    if (!m.special && m.linkType === 3)
      m.url = 'file://' + m.fileName;
    // An external address typed without a scheme would be published as a
    // relative link to a page that is not there.
    if (!m.special && m.linkType === 0 && m.url !== '' && !/^[A-Za-z][A-Za-z0-9+.-]*:/.test(m.url) &&
        !/^[/.#?]/.test(m.url))
      m.url = 'http://' + m.url;
    if (m.linkType === 0 && m.url && m.url !== 'http://' && !history.includes(m.url)) {
      history.unshift(m.url);
      history = history.slice(0, 20);
      localStorage.setItem('tresslin-url-history', JSON.stringify(history));
    }
    onOK({ text: m.text, url: m.url, target: m.target, icon: m.icon });
  };
  dialog.addEventListener('close', finish);
  $('item-history').replaceChildren(...history.map((url) => new Option(url)));
  dialog.returnValue = '';
  dialog.showModal();
  $('item-text').focus();
}

function fillIcons(current, search = '') {
  const list = $('item-icon');
  const needle = search.trim().toLowerCase().replace(/^fa-/, '');
  const entries = icons.filter(([name]) => !needle || name.includes(needle) || name === current);
  list.replaceChildren(new Option('(None)', ''), ...entries.map(([name, code]) =>
    new Option(String.fromCodePoint(code) + '  ' + name, name)));
  // The first name that begins with the item's icon, else "(None)".
  const index = current ? entries.findIndex(([name]) => name.toLowerCase().startsWith(current.toLowerCase())) : -1;
  list.selectedIndex = index + 1;
}

function openPagePicker(preselect, onOK) {
  const dialog = $('picker-dialog');
  const tree = $('picker-tree');
  tree.replaceChildren();
  let chosen = null;
  const add = (parent, element) => {
    for (const child of element.children) {
      const kind = child.name.toLowerCase();
      if (kind !== 'folder' && kind !== 'page')
        continue;
      const li = document.createElement('li');
      li.setAttribute('role', 'treeitem');
      li.setAttribute('aria-selected', 'false');
      li.tabIndex = -1;
      li.textContent = attribute(child, 'name');
      li.setAttribute('aria-label', attribute(child, 'name'));
      li.elementData = child;
      if (kind === 'folder') {
        li.setAttribute('aria-expanded', 'true');
        const group = document.createElement('ul');
        group.setAttribute('role', 'group');
        li.append(group);
        add(group, child);
      }
      parent.append(li);
    }
  };
  const root = document.createElement('li');
  root.setAttribute('role', 'treeitem');
  root.setAttribute('aria-expanded', 'true');
  root.tabIndex = 0;
  root.textContent = 'Web Site';
  const group = document.createElement('ul');
  group.setAttribute('role', 'group');
  root.append(group);
  if (site)
    add(group, site);
  tree.append(root);
  const pick = (li) => {
    tree.querySelectorAll('[aria-selected=true]').forEach((n) => n.setAttribute('aria-selected', 'false'));
    li.setAttribute('aria-selected', 'true');
    li.focus();
    chosen = li.elementData && li.elementData.name.toLowerCase() === 'page' ? li.elementData : null;
    $('picker-ok').disabled = !chosen;
  };
  const onClick = (event) => {
    const li = event.target.closest('[role=treeitem]');
    if (li)
      pick(li);
  };
  const onDouble = () => {
    if (chosen)
      dialog.close('ok');
  };
  tree.addEventListener('click', onClick);
  tree.addEventListener('dblclick', onDouble);
  $('picker-ok').disabled = true;
  const preset = [...tree.querySelectorAll('[role=treeitem]')].find((li) => li.elementData &&
    preselect && preselect !== PLACEHOLDER_PAGE && attribute(li.elementData, 'name').toLowerCase() === preselect.toLowerCase());
  dialog.addEventListener('close', function done() {
    dialog.removeEventListener('close', done);
    tree.removeEventListener('click', onClick);
    tree.removeEventListener('dblclick', onDouble);
    if (dialog.returnValue === 'ok')
      onOK(chosen);
  });
  dialog.returnValue = '';
  dialog.showModal();
  if (preset)
    pick(preset);
}

// ---- The style page ----

function colourHex(value) {
  if (typeof value === 'string')
    return value.toUpperCase();
  // A COLORREF: blue, green, red from the top down.
  const hex = (n) => n.toString(16).padStart(2, '0').toUpperCase();
  return '#' + hex(value & 255) + hex((value >> 8) & 255) + hex((value >> 16) & 255);
}

function paletteHex(name) {
  if (PALETTE_EXCEPTIONS[name])
    return PALETTE_EXCEPTIONS[name];
  const probe = document.createElement('span');
  probe.style.color = name.replace(/ /g, '').toLowerCase();
  document.body.append(probe);
  const [r, g, b] = getComputedStyle(probe).color.match(/\d+/g).map(Number);
  probe.remove();
  return '#' + [r, g, b].map((n) => n.toString(16).padStart(2, '0').toUpperCase()).join('');
}

let paletteColours = [];

function availableFonts() {
  const canvas = document.createElement('canvas').getContext('2d');
  const sample = 'mmmmmmmmmmlli WWW 1234567890';
  const width = (family) => {
    canvas.font = `72px ${family}`;
    return canvas.measureText(sample).width;
  };
  const fallbacks = ['monospace', 'serif', 'sans-serif'].map((f) => [f, width(f)]);
  return FONT_CANDIDATES.filter((font) => fallbacks.some(([f, w]) => width(`"${font}", ${f}`) !== w));
}

function setUpStyle() {
  const fonts = availableFonts();
  const fontList = $('fontName');
  fontList.replaceChildren(...fonts.map((f) => new Option(f, f)));
  $('fontSize').replaceChildren(...FONT_SIZES.map((s) => new Option(String(s), String(s))));
  $('easing').replaceChildren(...EASINGS.map((name, i) => new Option(name, String(i))));
  fontList.addEventListener('change', () => change(() => { menu.fontName = fontList.value; }));
  $('fontSize').addEventListener('change', () => change(() => { menu.fontSize = Number($('fontSize').value); }));
  for (const key of STYLE_NUMBERS) {
    $(key).addEventListener('change', () => {
      const field = $(key);
      const value = Number(field.value);
      if (field.value.trim() === '' || !Number.isInteger(value) || !field.checkValidity()) {
        status(`${field.labels[0].textContent} needs a whole number` +
          (field.max ? ` from ${field.min} to ${field.max}` : ''), true);
        field.value = String(menu[key]);
        return;
      }
      change(() => { menu[key] = value; });
    });
  }
  paletteColours = PALETTE.map((name) => [name, paletteHex(name)]);
  const swatches = $('swatches');
  swatches.replaceChildren(...paletteColours.map(([name, hex]) => {
    const button = document.createElement('button');
    button.type = 'button';
    button.title = name;
    button.setAttribute('aria-label', name);
    button.style.background = hex;
    button.dataset.hex = hex;
    return button;
  }));
  for (const holder of document.querySelectorAll('.colour')) {
    const button = document.createElement('button');
    button.type = 'button';
    button.id = holder.dataset.key;
    button.setAttribute('aria-labelledby', 'l-' + holder.dataset.key);
    button.setAttribute('aria-haspopup', 'dialog');
    button.innerHTML = '<span class="swatch"></span><span class="name"></span>';
    button.addEventListener('click', () => openPalette(button, holder.dataset.key));
    holder.append(button);
  }
}

let paletteFor = null;

function openPalette(button, key) {
  const palette = $('palette');
  paletteFor = key;
  const current = colourHex(menu[key]);
  for (const swatch of $('swatches').children)
    swatch.setAttribute('aria-selected', String(swatch.dataset.hex === current));
  $('free-colour').value = current.toLowerCase();
  const box = button.getBoundingClientRect();
  palette.style.left = `${box.left + scrollX}px`;
  palette.style.top = `${box.bottom + scrollY}px`;
  palette.hidden = false;
  ($('swatches').querySelector('[aria-selected=true]') || $('swatches').firstElementChild).focus();
}

function closePalette(hex) {
  const palette = $('palette');
  if (palette.hidden)
    return;
  palette.hidden = true;
  const key = paletteFor;
  paletteFor = null;
  $(key).focus();
  if (hex)
    change(() => { menu[key] = hex.toUpperCase(); });
}

function setUpPalette() {
  const swatches = $('swatches');
  swatches.addEventListener('click', (event) => {
    const swatch = event.target.closest('button');
    if (swatch)
      closePalette(swatch.dataset.hex);
  });
  swatches.addEventListener('keydown', (event) => {
    const cells = [...swatches.children];
    const at = cells.indexOf(document.activeElement);
    const step = { ArrowRight: 1, ArrowLeft: -1, ArrowDown: 14, ArrowUp: -14 }[event.key];
    if (step && at >= 0 && cells[at + step]) {
      cells[at + step].focus();
      event.preventDefault();
    }
  });
  $('free-colour').addEventListener('change', () => closePalette($('free-colour').value));
  $('palette').addEventListener('keydown', (event) => {
    if (event.key === 'Escape')
      closePalette(null);
  });
  document.addEventListener('pointerdown', (event) => {
    if (!$('palette').hidden && !$('palette').contains(event.target) && !event.target.closest('.colour'))
      closePalette(null);
  });
}

function renderStyle() {
  const fontList = $('fontName');
  if (![...fontList.options].some((o) => o.value === menu.fontName))
    fontList.append(new Option(menu.fontName, menu.fontName));
  fontList.value = menu.fontName;
  $('fontSize').value = String(menu.fontSize);
  for (const key of STYLE_NUMBERS)
    $(key).value = String(menu[key]);
  for (const key of COLOURS) {
    const hex = colourHex(menu[key]);
    const button = $(key);
    if (!button)
      continue;
    button.querySelector('.swatch').style.background = hex;
    const named = paletteColours.find(([, value]) => value === hex);
    button.querySelector('.name').textContent = named ? named[0] : hex;
  }
}

// ---- Tabs ----

function setUpTabs() {
  const tabs = [$('tab-general'), $('tab-style')];
  const show = (tab) => {
    for (const t of tabs) {
      const on = t === tab;
      t.setAttribute('aria-selected', String(on));
      t.tabIndex = on ? 0 : -1;
      $(t.getAttribute('aria-controls')).hidden = !on;
    }
  };
  for (const tab of tabs) {
    tab.addEventListener('click', () => show(tab));
    tab.addEventListener('keydown', (event) => {
      if (event.key === 'ArrowRight' || event.key === 'ArrowLeft') {
        const next = tabs[(tabs.indexOf(tab) + 1) % tabs.length];
        show(next);
        next.focus();
      }
    });
  }
  document.addEventListener('keydown', (event) => {
    if (event.ctrlKey && event.key === 'Tab') {
      const at = tabs.findIndex((t) => t.getAttribute('aria-selected') === 'true');
      const next = tabs[(at + (event.shiftKey ? tabs.length - 1 : 1)) % tabs.length];
      show(next);
      next.focus();
      event.preventDefault();
    }
  });
}

// ---- The tool: the menu sent, the preview, Save ----

let sending = false;
let pending = false;
let changedAt = 0;
window.tresslinPreviewTimes = [];

function status(text, error = false) {
  $('status').textContent = text;
  $('status').classList.toggle('error', error);
}

function renderAll() {
  renderTree();
  renderStyle();
  $('undo').disabled = !undoStack.length;
  $('redo').disabled = !redoStack.length;
  document.title = (saved ? '' : '* ') + 'Tresslin menu editor';
  document.body.dataset.saved = String(saved);
}

async function request(method, url, body) {
  const response = await fetch(url, { method, body, headers: body ? { 'Content-Type': 'application/json' } : {} });
  const data = response.status === 204 ? {} : await response.json();
  return { status: response.status, data };
}

// body's data-busy is "true" from a change until its preview shows (tests
// wait on it); data-saved tells whether the file holds what is shown.
async function sendMenu() {
  changedAt = performance.now();
  document.body.dataset.busy = 'true';
  if (sending) {
    pending = true;
    return;
  }
  sending = true;
  try {
    do {
      pending = false;
      const current = $('currentPage').value || '';
      const { status: code, data } = await request('PUT', '/api/menu?current=' + encodeURIComponent(current),
        JSON.stringify(menu));
      if (code !== 200) {
        status(data.error || `The tool answered ${code}.`, true);
      } else if (!pending) {
        saved = data.saved;
        renderAll();
        status(saved ? 'Saved.' : 'Not saved.');
        await updatePreview(data.page);
      }
    } while (pending);
  } catch (error) {
    status('The tool does not answer: ' + error.message, true);
  } finally {
    sending = false;
    document.body.dataset.busy = 'false';
  }
}

// The preview's state that an update keeps: which sub-menus are open (by
// their order among the menu's parents) and where the page is scrolled.
function previewState(frame) {
  const doc = frame.contentDocument;
  if (!doc || !doc.body)
    return { open: [], scroll: [0, 0] };
  const parents = [...doc.querySelectorAll('.item-has-children > a')];
  return {
    open: parents.map((a, i) => (a.classList.contains('submenu-open') ? i : -1)).filter((i) => i >= 0),
    scroll: [frame.contentWindow.scrollX, frame.contentWindow.scrollY],
  };
}

function applyPreviewState(frame, state) {
  const parents = [...frame.contentDocument.querySelectorAll('.item-has-children > a')];
  for (const i of state.open) {
    const link = parents[i];
    if (!link)
      continue;
    link.classList.add('submenu-open');
    if (link.hasAttribute('aria-expanded'))
      link.setAttribute('aria-expanded', 'true');
    const sub = link.nextElementSibling;
    if (sub && sub.classList.contains('sub-menu'))
      sub.style.display = 'block';
  }
  frame.contentWindow.scrollTo(state.scroll[0], state.scroll[1]);
}

function previewShown() {
  window.tresslinPreviewTimes.push(performance.now() - changedAt);
  document.body.dataset.previewRevision = String(Number(document.body.dataset.previewRevision || 0) + 1);
}

// Loads the preview page afresh.
function reloadPreview() {
  const frame = $('preview');
  const state = previewState(frame);
  return new Promise((resolve) => {
    frame.addEventListener('load', function loaded() {
      frame.removeEventListener('load', loaded);
      applyPreviewState(frame, state);
      previewShown();
      resolve();
    });
    frame.src = '/preview/index.html?r=' + Date.now();
  });
}

const resourcesOf = (doc) => [...doc.querySelectorAll('head link[href], head script[src]')]
  .map((e) => e.getAttribute('href') || e.getAttribute('src')).join('\n');

// Puts the new page into the preview in place: the head's styles and the
// body replaced, the body's scripts run again. A page of the same resources
// (every change but a new one) needs no reload, so it shows sooner and keeps
// its scroll; anything else reloads.
async function updatePreview(text) {
  const frame = $('preview');
  const doc = frame.contentDocument;
  if (!doc || !doc.body || !frame.contentWindow.location.pathname.startsWith('/preview/'))
    return reloadPreview();
  const next = new DOMParser().parseFromString(text, 'text/html');
  if (resourcesOf(next) !== resourcesOf(doc))
    return reloadPreview();
  const state = previewState(frame);
  doc.head.querySelectorAll('style').forEach((style) => style.remove());
  for (const style of next.head.querySelectorAll('style'))
    doc.head.append(doc.importNode(style, true));
  doc.title = next.title;
  for (const { name, value } of [...next.documentElement.attributes])
    doc.documentElement.setAttribute(name, value);
  // Scripts run one after another where they stand, each external one
  // loaded before the next runs, as the parser runs them.
  const body = doc.importNode(next.body, true);
  const scripts = [...body.querySelectorAll('script')].map((old) => {
    const mark = doc.createComment('script');
    old.replaceWith(mark);
    return [mark, old];
  });
  doc.body.replaceWith(body);
  for (const [mark, old] of scripts) {
    const script = doc.createElement('script');
    for (const { name, value } of [...old.attributes])
      script.setAttribute(name, value);
    script.textContent = old.textContent;
    const loaded = script.src ? new Promise((done) => { script.onload = done; script.onerror = done; }) : null;
    mark.replaceWith(script);
    if (loaded)
      await loaded;
  }
  await new Promise((done) => frame.contentWindow.setTimeout(done, 0)); // ready handlers
  applyPreviewState(frame, state);
  previewShown();
}

async function save(replace = false) {
  const { status: code, data } = await request('POST', '/api/save' + (replace ? '?replace=1' : ''),
    JSON.stringify(menu));
  if (code === 409) {
    if (confirm('The file changed on disk since it was opened or saved. Replace it?'))
      return save(true);
    return status('Not saved: the file changed on disk.', true);
  }
  if (code !== 200)
    return status(data.error || `The tool answered ${code}.`, true);
  saved = true;
  status('Saved.');
  renderAll();
}

function setUpTool() {
  $('save').addEventListener('click', () => save());
  $('undo').addEventListener('click', undo);
  $('redo').addEventListener('click', redo);
  document.addEventListener('keydown', (event) => {
    if (!(event.ctrlKey || event.metaKey) || event.altKey)
      return;
    if (document.querySelector('dialog[open]'))
      return; // the dialogs' fields keep their own undo
    const key = event.key.toLowerCase();
    if (key === 's') {
      event.preventDefault();
      save();
    } else if (key === 'z' && !event.shiftKey) {
      event.preventDefault();
      undo();
    } else if (key === 'y' || (key === 'z' && event.shiftKey)) {
      event.preventDefault();
      redo();
    }
  });
  $('width').addEventListener('change', () => {
    $('preview').style.width = $('width').value ? `${$('width').value}px` : '100%';
  });
  $('currentPage').addEventListener('change', () => sendMenu());
  addEventListener('beforeunload', (event) => {
    if (!saved) {
      event.preventDefault();
      event.returnValue = '';
    }
  });
  addEventListener('pagehide', () => {
    fetch('/api/bye', { method: 'POST', keepalive: true }).catch(() => {});
  });
}

async function loadIcons() {
  try {
    const css = await (await fetch('/resource/icon-styles')).text();
    const seen = new Set();
    for (const rule of css.matchAll(/((?:\.fa-[a-z0-9-]+:before,?)+)\{content:"\\([0-9a-f]+)"\}/g)) {
      const code = parseInt(rule[2], 16);
      for (const name of rule[1].matchAll(/\.fa-([a-z0-9-]+):before/g)) {
        if (!seen.has(name[1])) {
          seen.add(name[1]);
          icons.push([name[1], code]);
        }
      }
    }
  } catch {
    icons = [];
  }
}

async function start() {
  try {
    history = JSON.parse(localStorage.getItem('tresslin-url-history') || '[]');
  } catch {
    history = [];
  }
  const [{ data }] = await Promise.all([request('GET', '/api/state'), loadIcons()]);
  menu = data.menu;
  site = data.site;
  saved = data.saved;
  if (site) {
    const pages = siteElements((e) => e.name.toLowerCase() === 'page');
    const current = findCurrentPage();
    $('currentPage').replaceChildren(new Option('(the site\'s current page)', ''),
      ...pages.map((p) => new Option(attribute(p, 'name') + ' (' + attribute(p, 'url') + ')', attribute(p, 'url'))));
    if (current)
      $('currentPage').value = attribute(current, 'url');
    document.querySelectorAll('.site-only').forEach((e) => { e.hidden = false; });
  }
  setUpTabs();
  setUpTree();
  setUpStyle();
  setUpPalette();
  setUpTool();
  renderAll();
  changedAt = performance.now();
  await reloadPreview();
  document.body.dataset.busy = 'false';
  document.body.dataset.ready = 'true';
}

start();
