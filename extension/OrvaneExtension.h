// COrvaneExtension: one menu object of the host. The host creates it through
// the exported factory and reaches it only through the virtual operations
// below, whose order is the slot order of the host's interface: never reorder,
// insert or remove a virtual member.
#pragma once

#include "framework/base/Archive.h"
#include "framework/base/Array.h"
#include "framework/base/Map.h"
#include "framework/base/String.h"
#include "model/MenuItem.h"
#include "model/ModuleExport.h"
#include "output/LinkIndex.h"
#include "site/XmlDocument.h"

class TRESSLIN_API COrvaneExtension {
public:
    COrvaneExtension();
    COrvaneExtension(const COrvaneExtension&) = delete;
    COrvaneExtension& operator=(const COrvaneExtension&) = delete;

    // --- the host's interface, in slot order ---
    virtual ~COrvaneExtension();
    virtual int GetVersion();
    virtual void Draw(HDC hDC, const RECT* lpRect);
    virtual void Properties(HWND hWndParent);
    virtual CString GetHtml(LPCWSTR lpszArgument);
    virtual CString GetHeaderHtml();
    virtual int CopyFiles(LPCWSTR lpszFolder, LPCWSTR lpszArgument);
    virtual void Move(const RECT* lpRect);
    virtual void Serialize(CArchive& ar);
    virtual int UseDIV();
    virtual void GetMinimumSize(int& nWidth, int& nHeight);
    virtual CString GetBkColor();
    virtual CString GetBkImage();
    virtual CString GetUniqueName();
    virtual void SetUniqueName(LPCWSTR lpszName);
    virtual void SetSiteStructure(LPCWSTR lpszXml);
    virtual void SetID(int nID);
    virtual int IncludePngFix();
    virtual int GetURLCount();
    virtual CString GetURL(int nIndex);
    virtual void SetURL(int nIndex, LPCWSTR lpszURL);
    virtual CString GetStartofPageHTML();
    virtual int GetAssetCount();
    virtual CString GetAssetFileName(int nIndex);
    virtual void SetAssetFileName(int nIndex, LPCWSTR lpszFileName);
    virtual CString GetDocumentReadyScript();
    virtual void IncludeResource(CStringArray& arrResources);
    virtual CString GetTheme();
    virtual void SetPublishFolders(CStringArray& arrFolders);
    virtual void SetRootFolder(LPCWSTR lpszFolder);
    virtual void SetSharedFolder(LPCWSTR lpszFolder);
    virtual void SetStyleSheet(LPCWSTR lpszStyleSheet);
    virtual CString GetBeginOfBodyHTML();
    virtual CString GetEndOfBodyHTML();
    virtual CString GetCSS();
    virtual void IncludeFonts(CStringArray& arrFonts);
    virtual int GetDisplayMode();
    virtual void LoadBreakpointData(int nBreakpoint, int nUnused);
    virtual CString GetBreakPointCSS(int nUnused1, int nUnused2, int nBreakpoint, int nUnused4);

    // --- members the module calls itself (exported; the host may call them) ---
    void SetDefaults();
    // Records m_nFontSize under m_nCurrentBreakpoint.
    void StoreBreakpointData();
    void BuildMenu(CMenuItem* pItem, CString& strHtml, int nLevel);
    void CopyLinkedFiles(LPCWSTR lpszFolder, CMenuItem* pItem);
    CMenuItem* GetMenuItem(int nIndex, int& nCount, CMenuItem* pItem);
    CString GetPublishSubFolder(LPCWSTR lpszExtension);
    CString GetRealURL(LPCWSTR lpszURL);
    int GetURLCountMenu(CMenuItem* pItem);
    CString PrepareImagesFolder(LPCWSTR lpszFolder, LPCWSTR lpszSubFolder);

    // --- state, in declaration order ---
    RECT m_rcPosition;
    int m_nID;
    CXmlDocument m_docSiteStructure;
    CMenuItemArray m_arrItems;
    CStringArray m_arrPublishFolders;
    // The settings record, m_strFontName to m_nReserved3 without m_nItemHeight.
    CString m_strFontName;
    int m_nFontSize;   // points; switched per breakpoint
    int m_nReserved1;  // stored and restored, no other use
    COLORREF m_clrText;
    COLORREF m_clrBackground;
    COLORREF m_clrTextHover;
    COLORREF m_clrBackgroundHover;
    int m_nItemHeight; // row height of the design view, computed while drawing; not stored
    int m_nReserved2;
    int m_nFontStyle;  // 0 normal, 1 italic, 2 bold, 3 bold italic
    int m_nPaddingLeft;
    int m_nPaddingTop;
    int m_nPaddingRight;
    int m_nPaddingBottom;
    int m_nAnimation;  // 0 none, 1 slide
    int m_nDuration;   // milliseconds
    int m_nEasing;     // index into the easing list
    int m_nReserved3;
    int m_nCurrentBreakpoint; // not stored
    // Breakpoint identifier ("%d") to font size in points ("%d"; a "|" may
    // follow with fields this module ignores).
    CMapStringToString m_mapBreakpoints;

private:
    // The items in link-number order, so that a walk over every number costs
    // one walk of the tree. Not stored, not copied.
    CLinkIndex m_linkIndex;
};

// The exported functions, with undecorated names.
extern "C" {
TRESSLIN_API COrvaneExtension* CreateExtensionObject();
TRESSLIN_API void DeleteExtensionObject(COrvaneExtension* pObject);
TRESSLIN_API int GetDescription(WCHAR* lpszBuffer, UINT nSize);
TRESSLIN_API int GetToolbarText(WCHAR* lpszBuffer, UINT nSize);
TRESSLIN_API HBITMAP GetToolbarBitmap();
}

// Signatures of the exports, for hosts that look them up by name.
using PFN_CreateExtensionObject = COrvaneExtension* (*)();
using PFN_DeleteExtensionObject = void (*)(COrvaneExtension*);
using PFN_GetText = int (*)(WCHAR*, UINT);
using PFN_GetToolbarBitmap = HBITMAP (*)();
