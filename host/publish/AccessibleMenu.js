// The published menu for keyboard and screen-reader visitors. `tresslin
// publish --accessible` copies this file beside the page and loads it after
// the menu's own script, with its settings on the script element:
//   data-menu     the menu's name (the id and class of its container)
//   data-label    the navigation landmark's accessible name
//   data-current  the URL of the page being published (optional)
// The menu's own markup, classes and click handling stay as they are: this
// file only adds attributes, classes and key handling, and opens and closes
// sub-menus by clicking their links, so the menu's own slide runs. It needs
// no library: the page's sub-menus slide by jQuery or by the lean script, and
// the page's own jQuery, when it has one, is not the menu's.
(function () {
    'use strict';

    var settings = document.currentScript ? document.currentScript.dataset : {};
    var menu = settings.menu && document.getElementById(settings.menu);
    if (!menu)
        return;
    var OPEN = 'submenu-open';

    menu.setAttribute('role', 'navigation');
    menu.setAttribute('aria-label', settings.label || 'Menu');

    function subMenuOf(link) {
        var next = link.nextElementSibling;
        return next && next.classList.contains('sub-menu') ? next : null;
    }

    // A parent's link only ever opens and closes its sub-menu (the menu's
    // click handler never follows it), so it is announced as a button.
    var parents = Array.prototype.slice.call(menu.querySelectorAll('.item-has-children > a'));
    parents.forEach(function (link, n) {
        var list = subMenuOf(link);
        if (!list)
            return;
        if (!list.id)
            list.id = uniqueId(settings.menu + '-sub-' + (n + 1));
        link.setAttribute('role', 'button');
        link.setAttribute('aria-controls', list.id);
    });

    function uniqueId(base) {
        var id = base;
        for (var k = 2; document.getElementById(id); ++k)
            id = base + '-' + k;
        return id;
    }

    // The sub-menu's link of a list inside the menu, or null at the top.
    function parentLinkOf(link) {
        var list = link.parentNode.closest('.sub-menu');
        if (!list || !menu.contains(list))
            return null;
        var previous = list.previousElementSibling;
        return previous && previous.tagName === 'A' ? previous : null;
    }

    // The current page's path is open from the start, without a slide, and
    // marked: the item itself and each of its ancestors' items. Every link to
    // it is marked; the path of the first one is opened, so that of sibling
    // sub-menus at most one stays open, as the menu keeps them.
    var current = settings.current ? withoutFragment(settings.current) : null;
    var found = false;
    Array.prototype.forEach.call(menu.querySelectorAll('a'), function (link) {
        var href = link.getAttribute('href') || '';
        if (!current || href.charAt(0) === '#' || /^\s*javascript:/i.test(href) ||
            withoutFragment(href) !== current)
            return;
        link.setAttribute('aria-current', 'page');
        link.classList.add('current');
        if (found)
            return;
        found = true;
        for (var p = parentLinkOf(link); p; p = parentLinkOf(p)) {
            p.classList.add(OPEN, 'current-path');
            subMenuOf(p).style.display = 'block';
        }
    });
    // The browser may have drawn the arrows already, and would now turn them
    // by their transition: they stand turned at once instead.
    if (found && menu.getAnimations) {
        // (Asking for the animations brings the style up to date first.)
        menu.getAnimations({ subtree: true }).forEach(function (animation) {
            if (window.CSSTransition && animation instanceof window.CSSTransition)
                animation.finish();
        });
    }

    // aria-expanded follows the class, whoever sets it: a click, a key, or
    // the menu closing a sibling's sub-menu.
    function syncExpanded(link) {
        link.setAttribute('aria-expanded', String(link.classList.contains(OPEN)));
    }
    parents.forEach(syncExpanded);
    if (window.MutationObserver) {
        var observer = new MutationObserver(function (records) {
            for (var i = 0; i < records.length; ++i)
                syncExpanded(records[i].target);
        });
        parents.forEach(function (link) {
            observer.observe(link, { attributes: true, attributeFilter: ['class'] });
        });
    }

    function isParent(link) {
        return link.parentNode.classList.contains('item-has-children');
    }

    function isOpen(link) {
        return link.classList.contains(OPEN);
    }

    // Visible as the menu's state has it: every enclosing sub-menu is open.
    // (A sub-menu that is sliding shut still shows, but is already closed.)
    function visibleLinks() {
        return Array.prototype.filter.call(menu.querySelectorAll('a'), function (link) {
            for (var p = parentLinkOf(link); p; p = parentLinkOf(p)) {
                if (!isOpen(p))
                    return false;
            }
            return true;
        });
    }

    function focus(link) {
        if (link)
            link.focus();
    }

    function step(link, by) {
        var links = visibleLinks();
        var i = links.indexOf(link);
        return links[Math.max(0, Math.min(links.length - 1, i + by))];
    }

    function openOrEnter(link) {
        if (!isParent(link))
            return;
        if (isOpen(link))
            focus(subMenuOf(link).querySelector('a'));
        else
            link.click();
    }

    function closeOrLeave(link) {
        if (isParent(link) && isOpen(link))
            link.click();
        else
            focus(parentLinkOf(link));
    }

    var keys = {
        ' ': function (link) {
            if (!isParent(link))
                return false;
            link.click();
        },
        ArrowDown: function (link) { focus(step(link, 1)); },
        ArrowUp: function (link) { focus(step(link, -1)); },
        // The arrow that points into the text opens: in a right-to-left
        // menu that is the left one.
        ArrowRight: function (link, rtl) { (rtl ? closeOrLeave : openOrEnter)(link); },
        ArrowLeft: function (link, rtl) { (rtl ? openOrEnter : closeOrLeave)(link); },
        Home: function () { focus(visibleLinks()[0]); },
        End: function () {
            var links = visibleLinks();
            focus(links[links.length - 1]);
        },
        Escape: function (link) {
            var parent = parentLinkOf(link);
            if (!parent)
                return false;
            if (isOpen(parent))
                parent.click();
            focus(parent);
        },
    };

    // Enter is left to the browser: on a leaf it follows the link, on a
    // parent it clicks, and the menu's handler toggles. Tab is left alone.
    menu.addEventListener('keydown', function (event) {
        var link = event.target.closest ? event.target.closest('a') : null;
        var action = keys[event.key];
        if (!link || !menu.contains(link) || !action || event.altKey || event.ctrlKey || event.metaKey ||
            event.shiftKey)
            return;
        var rtl = window.getComputedStyle(link).direction === 'rtl';
        if (action(link, rtl) !== false)
            event.preventDefault();
    });

    function withoutFragment(url) {
        var resolved;
        try {
            resolved = new URL(url, document.baseURI).href;
        } catch (error) {
            return null;
        }
        var hash = resolved.indexOf('#');
        return hash < 0 ? resolved : resolved.slice(0, hash);
    }
})();
