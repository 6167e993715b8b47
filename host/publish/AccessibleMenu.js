// The published menu for keyboard and screen-reader visitors. `tresslin
// publish --accessible` copies this file beside the page and loads it after
// the menu's own script, with its settings on the script element:
//   data-menu     the menu's name (the id and class of its container)
//   data-label    the navigation landmark's accessible name
//   data-current  the URL of the page being published (optional)
// The menu's own markup, classes and click handling stay as they are: this
// file only adds attributes, one style rule and key handling, and opens and
// closes sub-menus by clicking their links, so the menu's own slide runs.
(function ($) {
    'use strict';

    var settings = document.currentScript ? document.currentScript.dataset : {};
    var menu = settings.menu && document.getElementById(settings.menu);
    if (!$ || !menu)
        return;
    var $menu = $(menu);
    var OPEN = 'submenu-open';

    // Keyboard users need to see where they are; the menu's own style sheet
    // turns the outline off. The ring takes the link's text colour, so it
    // shows on the normal and on the hover background alike.
    var ring = document.createElement('style');
    ring.textContent = '#' + settings.menu + ' li a:focus-visible { outline: 2px solid currentColor; ' +
        'outline-offset: -2px; }';
    document.head.appendChild(ring);

    $menu.attr({ role: 'navigation', 'aria-label': settings.label || 'Menu' });

    // A parent's link only ever opens and closes its sub-menu (the menu's
    // click handler never follows it), so it is announced as a button.
    var $parents = $menu.find('.item-has-children').children('a');
    $parents.each(function (n) {
        var $list = $(this).next('.sub-menu');
        if (!$list.attr('id'))
            $list.attr('id', uniqueId(settings.menu + '-sub-' + (n + 1)));
        $(this).attr({ role: 'button', 'aria-controls': $list.attr('id') });
    });

    function uniqueId(base) {
        var id = base;
        for (var k = 2; document.getElementById(id); ++k)
            id = base + '-' + k;
        return id;
    }

    // The current page's path is open from the start, without a slide. Every
    // link to it is marked; the path of the first one is opened, so that of
    // sibling sub-menus at most one stays open, as the menu keeps them.
    var current = settings.current ? withoutFragment(settings.current) : null;
    var found = false;
    $menu.find('a').each(function () {
        var href = this.getAttribute('href') || '';
        if (!current || href.charAt(0) === '#' || /^\s*javascript:/i.test(href) ||
            withoutFragment(href) !== current)
            return;
        $(this).attr('aria-current', 'page').addClass('current');
        if (found)
            return;
        found = true;
        for (var p = parentLinkOf(this); p; p = parentLinkOf(p))
            $(p).addClass(OPEN).next('.sub-menu').show();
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
        link.setAttribute('aria-expanded', String($(link).hasClass(OPEN)));
    }
    $parents.each(function () { syncExpanded(this); });
    if (window.MutationObserver) {
        var observer = new MutationObserver(function (records) {
            for (var i = 0; i < records.length; ++i)
                syncExpanded(records[i].target);
        });
        $parents.each(function () { observer.observe(this, { attributes: true, attributeFilter: ['class'] }); });
    }

    // The sub-menu's link of a list inside the menu, or null at the top.
    function parentLinkOf(link) {
        var $list = $(link).closest('.sub-menu', menu);
        return $list.length ? $list.prev('a')[0] || null : null;
    }

    function isParent(link) {
        return $(link).parent().hasClass('item-has-children');
    }

    function isOpen(link) {
        return $(link).hasClass(OPEN);
    }

    // Visible as the menu's state has it: every enclosing sub-menu is open.
    // (A sub-menu that is sliding shut still shows, but is already closed.)
    function visibleLinks() {
        return $menu.find('a').filter(function () {
            for (var p = parentLinkOf(this); p; p = parentLinkOf(p)) {
                if (!isOpen(p))
                    return false;
            }
            return true;
        }).get();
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

    var keys = {
        ' ': function (link) {
            if (!isParent(link))
                return false;
            link.click();
        },
        ArrowDown: function (link) { focus(step(link, 1)); },
        ArrowUp: function (link) { focus(step(link, -1)); },
        ArrowRight: function (link) {
            if (!isParent(link))
                return;
            if (isOpen(link))
                focus($(link).next('.sub-menu').find('a')[0]);
            else
                link.click();
        },
        ArrowLeft: function (link) {
            if (isParent(link) && isOpen(link))
                link.click();
            else
                focus(parentLinkOf(link));
        },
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
    $menu.on('keydown', 'a', function (event) {
        var action = keys[event.key];
        if (!action || event.altKey || event.ctrlKey || event.metaKey || event.shiftKey)
            return;
        if (action(this) !== false)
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
})(window.jQuery);
