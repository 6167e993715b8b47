// CPropertiesDlg: the General page of the property sheet, the menu as a tree
// below the root node "Menu" (template 31751). The sheet fills m_arrItems and
// m_pDocument before it runs and reads m_arrItems back after OK.
#pragma once

#include "framework/win/Controls.h"
#include "framework/win/ImageList.h"
#include "framework/win/PropertySheet.h"
#include "model/MenuItem.h"
#include "site/XmlDocument.h"

class CPropertiesDlg : public CPropertyPage {
public:
    CPropertiesDlg();
    ~CPropertiesDlg() override;

    CXmlDocument* m_pDocument = nullptr; // the object's site structure; not owned
    CTreeCtrl m_ctrlTree;                // control 345
    CMenuItemArray m_arrItems;           // the menu, by value
    CImageList* m_pDragImage = nullptr;  // image of the current or last drag; owned
    BOOL m_bDragging = 0;
    HTREEITEM m_hDragItem = nullptr;
    HTREEITEM m_hDropItem = nullptr;
    HTREEITEM m_hRoot = nullptr;         // the root node "Menu"
    CImageList m_imageList;              // the tree's images

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};
