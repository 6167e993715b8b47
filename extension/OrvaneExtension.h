// COrvaneExtension: one menu object of the host. The host creates it through
// the exported factory and reaches it only through the virtual operations
// below, whose order is the slot order of the host's interface: never reorder,
// insert or remove a virtual member.
#pragma once

#include "framework/base/Archive.h"
#include "framework/base/Array.h"
#include "framework/base/Map.h"
#include "framework/base/ModuleExport.h"
#include "framework/base/String.h"
#include "model/MenuItem.h"
#include "model/MenuSettings.h"
#include "output/LinkIndex.h"
#include "output/MarkupPieces.h"
#include "site/XmlDocument.h"

class TRESSLIN_API COrvaneExtension {
public:
    COrvaneExtension();
    COrvaneExtension(const COrvaneExtension&) = delete;
    COrvaneExtension& operator=(const COrvaneExtension&) = delete;

    // --- the host's interface, in slot order, with the file (in extension/
    // unless named) that defines each ---
    virtual ~COrvaneExtension();                                                                 // OrvaneExtension.cpp
    virtual int GetVersion();                                                                    // OrvaneExtension.cpp
    virtual void Draw(HDC hDC, const RECT* lpRect);                                              // DesignView.cpp
    virtual void Properties(HWND hWndParent);                                                    // ui/Properties.cpp; Windowless.cpp on Linux
    virtual CString GetHtml(LPCWSTR lpszArgument);                                               // WebOutput.cpp
    virtual CString GetHeaderHtml();                                                             // OrvaneExtension.cpp
    virtual int CopyFiles(LPCWSTR lpszFolder, LPCWSTR lpszArgument);                             // WebOutput.cpp
    virtual void Move(const RECT* lpRect);                                                       // OrvaneExtension.cpp
    virtual void Serialize(CArchive& ar);                                                        // Persistence.cpp
    virtual int UseDIV();                                                                        // OrvaneExtension.cpp
    virtual void GetMinimumSize(int& nWidth, int& nHeight);                                      // DesignView.cpp
    virtual CString GetBkColor();                                                                // OrvaneExtension.cpp
    virtual CString GetBkImage();                                                                // OrvaneExtension.cpp
    virtual CString GetUniqueName();                                                             // OrvaneExtension.cpp
    virtual void SetUniqueName(LPCWSTR lpszName);                                                // OrvaneExtension.cpp
    virtual void SetSiteStructure(LPCWSTR lpszXml);                                              // OrvaneExtension.cpp
    virtual void SetID(int nID);                                                                 // OrvaneExtension.cpp
    virtual int IncludePngFix();                                                                 // OrvaneExtension.cpp
    virtual int GetURLCount();                                                                   // WebOutput.cpp
    virtual CString GetURL(int nIndex);                                                          // WebOutput.cpp
    virtual void SetURL(int nIndex, LPCWSTR lpszURL);                                            // WebOutput.cpp
    virtual CString GetStartofPageHTML();                                                        // OrvaneExtension.cpp
    virtual int GetAssetCount();                                                                 // OrvaneExtension.cpp
    virtual CString GetAssetFileName(int nIndex);                                                // OrvaneExtension.cpp
    virtual void SetAssetFileName(int nIndex, LPCWSTR lpszFileName);                             // OrvaneExtension.cpp
    virtual CString GetDocumentReadyScript();                                                    // WebOutput.cpp
    virtual void IncludeResource(CStringArray& arrResources);                                    // WebOutput.cpp
    virtual CString GetTheme();                                                                  // OrvaneExtension.cpp
    virtual void SetPublishFolders(CStringArray& arrFolders);                                    // OrvaneExtension.cpp
    virtual void SetRootFolder(LPCWSTR lpszFolder);                                              // OrvaneExtension.cpp
    virtual void SetSharedFolder(LPCWSTR lpszFolder);                                            // OrvaneExtension.cpp
    virtual void SetStyleSheet(LPCWSTR lpszStyleSheet);                                          // OrvaneExtension.cpp
    virtual CString GetBeginOfBodyHTML();                                                        // OrvaneExtension.cpp
    virtual CString GetEndOfBodyHTML();                                                          // OrvaneExtension.cpp
    virtual CString GetCSS();                                                                    // WebOutput.cpp
    virtual void IncludeFonts(CStringArray& arrFonts);                                           // WebOutput.cpp
    virtual int GetDisplayMode();                                                                // OrvaneExtension.cpp
    virtual void LoadBreakpointData(int nBreakpoint, int nUnused);                               // Breakpoints.cpp
    virtual CString GetBreakPointCSS(int nUnused1, int nUnused2, int nBreakpoint, int nUnused4); // Breakpoints.cpp

    // --- members the module calls itself (exported; the host may call them);
    // each but the first two is a call into output/ (WebOutput.cpp) ---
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
    // The settings record, m_strFontName to m_nReserved3 without m_nItemHeight:
    // each is a row of the settings list (model/MenuSettings.h), which gives
    // their record order; kSettingRows<COrvaneExtension> is their table.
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
    // Each item's finished markup from the last GetHtml, so that publishing
    // the same menu again copies it. Not stored, not copied.
    CMarkupPieces m_markupPieces;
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
