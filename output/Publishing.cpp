#include "output/Publishing.h"

#include "framework/base/FileSystem.h"
#include "output/FileLink.h"

namespace {

const LPCWSTR kJQuery = _T("jquery-1.11.1.min.js");
const LPCWSTR kEffects = _T("jquery.ui.effect.min.js");
const LPCWSTR kIconFont = _T("fontawesome-webfont.ttf");

} // namespace

void AddUnique(CStringArray& arrValues, LPCWSTR lpszValue)
{
    for (int i = 0; i < arrValues.GetSize(); ++i) {
        if (arrValues.GetAt(i) == lpszValue)
            return;
    }
    arrValues.Add(CString(lpszValue));
}

void CreateDirectoryPath(LPCWSTR lpszPath)
{
    const CString path(lpszPath);
    for (int pos = path.Find('\\', 1); pos >= 0; pos = path.Find('\\', pos + 1))
        FwCreateDirectory(path.Left(pos));
    FwCreateDirectory(path);
}

void AddPageResources(const CMenuItemArray& arrItems, const CMenuSettings& settings, CStringArray& arrResources)
{
    AddUnique(arrResources, kJQuery);
    // Every easing but position 0 asks for the effects script, the two
    // "swing" positions included, although jQuery has that easing itself.
    if (settings.m_nEasing != 0)
        AddUnique(arrResources, kEffects);

    // Only the first two levels are looked at for icons.
    bool childHasIcon = false;
    for (int i = 0; i < arrItems.GetSize(); ++i) {
        const CMenuItem& item = arrItems.GetAt(i);
        if (!item.m_strIcon.IsEmpty()) {
            AddUnique(arrResources, kIconFont);
            return;
        }
        for (int j = 0; j < item.m_arrChildren.GetSize() && !childHasIcon; ++j)
            childHasIcon = !item.m_arrChildren.GetAt(j).m_strIcon.IsEmpty();
    }
    if (childHasIcon)
        AddUnique(arrResources, kIconFont);
}

void AddPageFonts(const CMenuSettings& settings, CStringArray& arrFonts)
{
    AddUnique(arrFonts, settings.m_strFontName);
}

void CopyMenuFiles(LPCWSTR lpszFolder, const CMenuItemArray& arrItems, CStringArray& arrFolders)
{
    // Makes the folder the table gives scripts, whether or not a link needs it.
    PreparePublishFolder(lpszFolder, _T("x.js"), arrFolders);
    for (int i = 0; i < arrItems.GetSize(); ++i)
        CopyItemFiles(lpszFolder, arrItems.GetAt(i), arrFolders);
}

namespace {

// Creates a sub-folder of the publish folder, unless a link planted in the
// publish folder stands on its way: the folder would be made wherever the
// link points. Whether the sub-folder may be written into.
bool MakeSubFolder(LPCWSTR lpszFolder, const CString& folder)
{
    if (FwHasLinkBelow(lpszFolder, folder))
        return false;
    CreateDirectoryPath(CString(lpszFolder) + folder);
    return true;
}

// A sub-folder as a path prefix: with its separator, or empty.
CString FolderPrefix(const CString& folder)
{
    return folder.IsEmpty() ? CString() : folder + _T("\\");
}

} // namespace

CString PreparePublishFolder(LPCWSTR lpszFolder, LPCWSTR lpszPath, CStringArray& arrFolders)
{
    const CString folder = PublishSubFolder(lpszPath, arrFolders);
    MakeSubFolder(lpszFolder, folder);
    return FolderPrefix(folder);
}

void CopyItemFiles(LPCWSTR lpszFolder, const CMenuItem& item, CStringArray& arrFolders)
{
    CString source;
    if (SplitFileLink(item.m_strURL, source)) {
        const CString folder = PublishSubFolder(source, arrFolders);
        const bool bInside = MakeSubFolder(lpszFolder, folder);
        // A name with slashes or dots of its own would reach outside the
        // target folder, and so would a sub-folder reached through a planted
        // link: such a copy is not made. Copy failures are ignored: the
        // markup points to the published place either way.
        const CString name = GetLinkedFileCopyName(source);
        if (bInside && !name.IsEmpty())
            FwCopyFile(source, CString(lpszFolder) + FolderPrefix(folder) + name, FALSE);
    }
    for (int i = 0; i < item.m_arrChildren.GetSize(); ++i)
        CopyItemFiles(lpszFolder, item.m_arrChildren.GetAt(i), arrFolders);
}
