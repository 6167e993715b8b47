// CStylePage: the Style page of the property sheet (template 31243): font,
// size and style of the item texts, the four paddings, the four colours and
// the slide animation. Its value members are the menu's settings, by the
// names the object uses: the sheet copies the shown ones in before it runs
// and back after OK; the reserved fields are neither shown nor copied back.
#pragma once

#include "framework/win/PropertySheet.h"
#include "model/MenuSettings.h"

class CStylePage : public CPropertyPage, public CMenuSettings {
    DECLARE_SERIAL(CStylePage)

public:
    CStylePage();
    ~CStylePage() override;
};
