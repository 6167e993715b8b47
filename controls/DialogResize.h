// CDialogResize: a dialog whose controls stay anchored to its edges while it
// is resized. A derived dialog returns its resize map from GetResizeMap and
// calls InitResize from OnInitDialog; the layout recorded then is the base
// of every placement, so controls never drift over many resizes.
//
//   const ResizeMapEntry* CMyDlg::GetResizeMap() const
//   {
//       static const ResizeMapEntry s_map[] = {
//           {IDC_TREE, RESIZE_SIZE_X | RESIZE_SIZE_Y},
//           {IDOK, RESIZE_MOVE_X | RESIZE_MOVE_Y},
//           {-1, 0}};
//       return s_map;
//   }
#pragma once

#include "framework/base/ModuleExport.h"
#include "controls/DialogResizeLayout.h"
#include "framework/base/Array.h"
#include "framework/win/Dialog.h"

// One control of the map; the map ends with {-1, 0}.
struct ResizeMapEntry {
    int nCtlID;
    DWORD dwResizeFlags;
};

constexpr int kResizeGripperID = 0xE801;

class TRESSLIN_API CDialogResize : public CDialog {
    DECLARE_MESSAGE_MAP()

public:
    struct AfxResizeData {
        int m_nCtlID;
        DWORD m_dwResizeFlags; // the map's flags; bits 16 to 23 (groups) stay 0
        RECT m_rect;           // client coordinates when the layout was recorded
    };

    explicit CDialogResize(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    ~CDialogResize() override;

    virtual const ResizeMapEntry* GetResizeMap() const;

    // Adds the styles the dialog lacks of dwForceStyle, records the client
    // size, the gripper (when wanted) and every mapped control that exists,
    // and with bUseMinTrackSize keeps the window from getting smaller than it
    // is now.
    void InitResize(BOOL bAddGripper = TRUE, BOOL bUseMinTrackSize = TRUE,
                    DWORD dwForceStyle = WS_CLIPCHILDREN | WS_THICKFRAME);
    // Places every recorded control for a client area of cx by cy.
    void UpdateLayout(int cx, int cy);

    const CArray<AfxResizeData>& GetResizeData() const { return m_arrData; }

protected:
    void OnSize(UINT nType, int cx, int cy);
    void OnGetMinMaxInfo(MINMAXINFO* lpMMI);

    CArray<AfxResizeData> m_arrData;
    SIZE m_sizeDialog = {0, 0};
    POINT m_ptMinTrackSize = {-1, -1};
    BOOL m_bGripper = FALSE;
    CWnd m_wndGripper;

private:
    CRect ChildRect(HWND hChild) const;
};
