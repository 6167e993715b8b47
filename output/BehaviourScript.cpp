/*
 * Builds the text of a jQuery click handler from the menu's animation settings. GetEasingName
 * turns the easing position into a name, and MenuReadyScript puts it with the duration into both
 * slide calls, so opening and closing run alike. The $ID$ in the selector stays in the result.
 */
#include "output/BehaviourScript.h"

#include "output/TextFormat.h"

CString GetEasingName(int nEasing)
{
    static const LPCWSTR kNames[] = {
        _T("linear"),         _T("swing"),          _T("swing"),           _T("easeInQuad"),
        _T("easeOutQuad"),    _T("easeInOutQuad"),  _T("easeInCubic"),     _T("easeOutCubic"),
        _T("easeInOutCubic"), _T("easeInQuart"),    _T("easeOutQuart"),    _T("easeInOutQuart"),
        _T("easeInQuint"),    _T("easeOutQuint"),   _T("easeInOutQuint"),  _T("easeInSine"),
        _T("easeOutSine"),    _T("easeInOutSine"),  _T("easeInExpo"),      _T("easeOutExpo"),
        _T("easeInOutExpo"),  _T("easeInCirc"),     _T("easeOutCirc"),     _T("easeInOutCirc"),
        _T("easeInElastic"),  _T("easeOutElastic"), _T("easeInOutElastic"), _T("easeInBack"),
        _T("easeOutBack"),    _T("easeInOutBack"),  _T("easeInBounce"),    _T("easeOutBounce"),
        _T("easeInOutBounce"),
    };
    // A lost or extra entry could move later names to other positions, so it stops the build.
    static_assert(sizeof(kNames) / sizeof(kNames[0]) == 33);
    if (nEasing < 0 || nEasing >= static_cast<int>(sizeof(kNames) / sizeof(kNames[0])))
        return CString();
    return CString(kNames[nEasing]);
}

CString MenuReadyScript(const CMenuSettings& settings)
{
    // With no animation the slide takes no time but still names the easing.
    const CString duration = IntToString(settings.m_nAnimation != 0 ? settings.m_nDuration : 0);
    const CString easing = GetEasingName(settings.m_nEasing);

    CString script;
    script.Preallocate(512);
    script += _T("   $('.$ID$ .item-has-children').children('a').on('click', function(event)\r\n");
    script += _T("   {\r\n");
    // A click on an item with children only opens or shuts it; its own link is not followed.
    script += _T("      event.preventDefault();\r\n");
    script += _T("      $(this).toggleClass('submenu-open').next('.sub-menu').slideToggle(");
    // Duration 400 with easing 3 gives slideToggle(400,'easeInQuad').
    script += duration + _T(",'") + easing;
    // Only siblings at the same level are shut; sub-menus nested inside them keep their state.
    script += _T("').end().parent('.item-has-children').siblings('.item-has-children').children('a')"
                 ".removeClass('submenu-open').next('.sub-menu').slideUp(");
    script += duration + _T(",'") + easing;
    script += _T("');\r\n");
    script += _T("   });\r\n");
    return script;
}
