// The published menu without jQuery. `tresslin publish --lean` loads this file
// in place of jQuery, the effects script and the module's ready script, with
// its settings on the script element:
//   data-menu      the menu's name (the class of its container)
//   data-duration  the slide's length in milliseconds (0: no slide)
//   data-easing    the name of the slide's easing, as the ready script names it
// It does what the three do for the menu: on a parent's link, the click
// toggles "submenu-open" and slides its sub-menu open or shut, and shuts the
// sibling items' sub-menus; each sub-menu's slides run one after the other,
// from the height and to the values jQuery's slide uses, with the same curves.
(function () {
    'use strict';

    var settings = document.currentScript ? document.currentScript.dataset : {};
    if (!settings.menu || !Element.prototype.animate)
        return;
    var OPEN = 'submenu-open';
    var duration = Math.max(0, Number(settings.duration) || 0);

    // The curves of jQuery ("linear", "swing") and of the effects script,
    // whose "Expo" is its p to the sixth.
    var easings = {
        linear: function (p) { return p; },
        swing: function (p) { return 0.5 - Math.cos(p * Math.PI) / 2; },
    };
    var easeIn = {
        Quad: function (p) { return p * p; },
        Cubic: function (p) { return p * p * p; },
        Quart: function (p) { return Math.pow(p, 4); },
        Quint: function (p) { return Math.pow(p, 5); },
        Expo: function (p) { return Math.pow(p, 6); },
        Sine: function (p) { return 1 - Math.cos(p * Math.PI / 2); },
        Circ: function (p) { return 1 - Math.sqrt(1 - p * p); },
        Elastic: function (p) {
            return p === 0 || p === 1 ? p :
                -Math.pow(2, 8 * (p - 1)) * Math.sin(((p - 1) * 80 - 7.5) * Math.PI / 15);
        },
        Back: function (p) { return p * p * (3 * p - 2); },
        Bounce: function (p) {
            var pow2, bounce = 4;
            while (p < ((pow2 = Math.pow(2, --bounce)) - 1) / 11) { /* the step the curve is in */ }
            return 1 / Math.pow(4, 3 - bounce) - 7.5625 * Math.pow((pow2 * 3 - 2) / 22 - p, 2);
        },
    };
    Object.keys(easeIn).forEach(function (name) {
        var f = easeIn[name];
        easings['easeIn' + name] = f;
        easings['easeOut' + name] = function (p) { return 1 - f(1 - p); };
        easings['easeInOut' + name] = function (p) { return p < 0.5 ? f(p * 2) / 2 : 1 - f(p * -2 + 2) / 2; };
    });
    var ease = easings[settings.easing] || easings.linear;

    // The curve as the browser's piecewise-linear easing, close enough that a
    // slide of a few hundred pixels stays within a pixel of the curve; a
    // browser without it gets the same points as keyframes.
    var STEPS = 100;
    var points = [];
    for (var i = 0; i <= STEPS; ++i)
        points.push(Math.round(ease(i / STEPS) * 1e5) / 1e5);
    var linearEasing = ease === easings.linear ? 'linear' : 'linear(' + points.join(', ') + ')';
    var hasLinearEasing = !!(window.CSS && CSS.supports && CSS.supports('transition-timing-function', 'linear(0, 1)'));

    function keyframes(from, to) {
        function frame(progress, offset) {
            var values = {};
            for (var prop in from)
                values[prop] = (from[prop] + (to[prop] - from[prop]) * progress) + 'px';
            if (offset !== undefined)
                values.offset = offset;
            return values;
        }
        if (hasLinearEasing || ease === easings.linear)
            return { frames: [frame(0), frame(1)], easing: linearEasing };
        return { frames: points.map(function (p, n) { return frame(p, n / STEPS); }), easing: 'linear' };
    }

    var PROPS = ['height', 'paddingTop', 'paddingBottom', 'marginTop', 'marginBottom'];
    var queues = typeof WeakMap === 'function' ? new WeakMap() : null;

    function queueOf(list) {
        var queue = queues ? queues.get(list) : list.tresslinSlides;
        if (!queue) {
            queue = [];
            if (queues)
                queues.set(list, queue);
            else
                list.tresslinSlides = queue;
        }
        return queue;
    }

    function isHidden(list) {
        return !document.contains(list) || window.getComputedStyle(list).display === 'none';
    }

    // mode "toggle" opens a hidden sub-menu and shuts a shown one, "up" shuts
    // it; the mode is read when the slide's turn comes, as jQuery's queue does.
    function slide(list, mode) {
        var queue = queueOf(list);
        queue.push(mode);
        if (queue.length === 1)
            run(list, queue);
    }

    // The sub-menu's overflow is hidden while a slide runs; the returned
    // function puts it back.
    function holdOverflow(style) {
        var overflow = [style.overflow, style.overflowX, style.overflowY];
        style.overflow = 'hidden';
        return function () {
            style.overflow = overflow[0];
            style.overflowX = overflow[1];
            style.overflowY = overflow[2];
        };
    }

    function run(list, queue) {
        var style = list.style;
        var hidden = isHidden(list);
        var show = queue[0] === 'toggle' && hidden;
        if (!show && hidden) {
            // Shutting a shut sub-menu moves nothing, but takes its turn for
            // the slide's time, as jQuery's does.
            var release = holdOverflow(style);
            var finish = function () {
                release();
                next(list, queue);
            };
            if (duration === 0)
                finish();
            else
                setTimeout(finish, duration);
            return;
        }
        var orig = {};
        PROPS.forEach(function (prop) { orig[prop] = style[prop]; });
        if (show) {
            style.display = '';
            if (isHidden(list))
                style.display = 'block';
        }
        var computed = window.getComputedStyle(list);
        var shown = {};
        var none = {};
        PROPS.forEach(function (prop) {
            shown[prop] = parseFloat(computed[prop]) || 0;
            none[prop] = 0;
        });
        // An opening slide starts one pixel high, as jQuery's does.
        none.height = show ? 1 : 0;
        var releaseOverflow = holdOverflow(style);

        function done() {
            if (!show)
                style.display = 'none';
            PROPS.forEach(function (prop) { style[prop] = orig[prop]; });
            releaseOverflow();
            next(list, queue);
        }
        if (duration === 0) {
            done();
            return;
        }
        var k = show ? keyframes(none, shown) : keyframes(shown, none);
        // Held at its end until the final values are set, so that no frame
        // shows the sub-menu at its natural height in between.
        var animation = list.animate(k.frames, { duration: duration, easing: k.easing, fill: 'forwards' });
        animation.onfinish = function () {
            done();
            animation.cancel();
        };
    }

    function next(list, queue) {
        queue.shift();
        if (queue.length)
            run(list, queue);
    }

    function subMenuOf(link) {
        var next = link.nextElementSibling;
        return next && next.classList.contains('sub-menu') ? next : null;
    }

    function directLinks(element) {
        return Array.prototype.filter.call(element.children, function (child) { return child.tagName === 'A'; });
    }

    function onClick(event) {
        event.preventDefault();
        var link = event.currentTarget;
        link.classList.toggle(OPEN);
        var list = subMenuOf(link);
        if (list)
            slide(list, 'toggle');
        var item = link.parentNode;
        if (!item.classList.contains('item-has-children'))
            return;
        Array.prototype.forEach.call(item.parentNode.children, function (sibling) {
            if (sibling === item || !sibling.classList.contains('item-has-children'))
                return;
            directLinks(sibling).forEach(function (other) {
                other.classList.remove(OPEN);
                var shut = subMenuOf(other);
                if (shut)
                    slide(shut, 'up');
            });
        });
    }

    function bind() {
        var name = window.CSS && CSS.escape ? CSS.escape(settings.menu) : settings.menu;
        Array.prototype.forEach.call(document.querySelectorAll('.' + name + ' .item-has-children'), function (item) {
            directLinks(item).forEach(function (link) { link.addEventListener('click', onClick); });
        });
    }

    if (document.readyState === 'loading')
        document.addEventListener('DOMContentLoaded', bind);
    else
        bind();
})();
