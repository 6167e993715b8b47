// CColorPopup: the palette window a colour button opens below itself: the
// 140 named colours (ColorTable.h) in 14 columns, each with its name as a
// tooltip, and a button under them that opens the system colour dialog. It
// holds the mouse capture while open, follows the mouse and the arrow keys,
// reports each newly hovered colour to its owner, ends with an accept or a
// cancel (ColorPickMessages.h), and deletes itself when its window goes.
#pragma once

#include "controls/ColorPopupLayout.h"
#include "framework/base/ModuleExport.h"
#include "framework/win/GdiObjects.h"
#include "framework/win/Wnd.h"

class TRESSLIN_API CColorPopup : public CWnd {
    DECLARE_MESSAGE_MAP()

public:
    // Opens a popup with its top-left corner at ptTopLeft (screen
    // coordinates). Returns the popup, which lives on its own, or null when
    // its window could not be made.
    static CColorPopup* Open(CPoint ptTopLeft, COLORREF clrInitial, CWnd* pOwner, LPCWSTR lpszCustomText);

    BOOL PreTranslateMessage(MSG* pMsg) override;

    int GetHotPosition() const { return m_nHot; }
    int GetChosenPosition() const { return m_nChosen; }
    COLORREF GetCurrentColor() const { return m_clrCurrent; }
    const CRect& GetCustomRect() const { return m_rcCustom; }
    CRect GetCellRect(int nIndex) const;
    HWND GetToolTip() const { return m_wndToolTip.m_hWnd; }

protected:
    CColorPopup(COLORREF clrInitial, CWnd* pOwner, LPCWSTR lpszCustomText);
    ~CColorPopup() override;
    BOOL CreatePopup(CPoint ptTopLeft);
    void PostNcDestroy() override;

    void OnNcDestroy();
    void OnLButtonUp(UINT nFlags, CPoint point);
    void OnPaint();
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    BOOL OnQueryNewPalette();
    void OnPaletteChanged(CWnd* pFocusWnd);
    void OnKillFocus(CWnd* pNewWnd);
    void OnActivateApp(BOOL bActive, DWORD dwThreadID);

private:
    void Layout();
    void AddToolTips();
    void SetHot(int nPosition);
    void DrawPosition(CDC& dc, int nPosition);
    void DrawCell(CDC& dc, int nIndex);
    void DrawCustomButton(CDC& dc);
    bool IsMarked(int nPosition) const { return nPosition == m_nHot || nPosition == m_nChosen; }
    void EndSelection(bool bAccept);
    void Notify(UINT nMessage, COLORREF clr);

    int m_nCount;
    int m_nColumns = kPopupColumns;
    int m_nRows = 0;
    int m_nBoxSize;
    int m_nMargin;
    int m_nHot = kPopupNone;
    int m_nChosen = kPopupNone;
    CString m_strCustomText;
    CRect m_rcCustom;
    CRect m_rcWindow;
    CFont m_font;
    CPalette m_palette;
    CWnd m_wndToolTip;
    COLORREF m_clrInitial;
    COLORREF m_clrCurrent;
    CWnd* m_pOwner;
    BOOL m_bColorDialogOpen = FALSE;
};
