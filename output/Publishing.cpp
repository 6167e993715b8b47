#include "output/Publishing.h"

#include "extension/OrvaneExtension.h"
#include "framework/base/FileSystem.h"

namespace {

const LPCWSTR kJQuery = _T("jquery-1.11.1.min.js");
const LPCWSTR kEffects = _T("jquery.ui.effect.min.js");
const LPCWSTR kIconFont = _T("fontawesome-webfont.ttf");
const LPCWSTR kFileScheme = _T("file://");
const int kFileSchemeLength = 7;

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

CString GetFileNamePart(LPCWSTR lpszPath)
{
    const CString path(lpszPath);
    const int slash = path.ReverseFind('\\');
    return slash < 0 ? path : path.Mid(slash + 1);
}

#ifdef _WIN32
namespace {

// A colon opens a stream of another file; a device name (with any
// extension) opens the device instead of a file.
bool IsWindowsFileName(const CString& name)
{
    if (name.Find(':') >= 0)
        return false;
    CString stem = name;
    const int dot = stem.Find('.');
    if (dot >= 0)
        stem = stem.Left(dot);
    stem.MakeUpper();
    for (LPCWSTR device : {_T("CON"), _T("PRN"), _T("AUX"), _T("NUL")}) {
        if (stem == device)
            return false;
    }
    return !(stem.GetLength() == 4 && (stem.Left(3) == _T("COM") || stem.Left(3) == _T("LPT")) &&
             stem[3] >= '1' && stem[3] <= '9');
}

} // namespace
#endif

CString GetLinkedFileCopyName(LPCWSTR lpszSource)
{
    CString name = GetFileNamePart(lpszSource);
    const int slash = name.ReverseFind('/');
    if (slash >= 0)
        name = name.Mid(slash + 1);
    if (name == _T(".") || name == _T(".."))
        name.Empty();
#ifdef _WIN32
    if (!IsWindowsFileName(name))
        name.Empty();
#endif
    return name;
}

void COrvaneExtension::IncludeResource(CStringArray& arrResources)
{
    AddUnique(arrResources, kJQuery);
    // Every easing but position 0 asks for the effects script, the two
    // "swing" positions included, although jQuery has that easing itself.
    if (m_nEasing != 0)
        AddUnique(arrResources, kEffects);

    // Only the first two levels are looked at for icons.
    bool childHasIcon = false;
    for (int i = 0; i < m_arrItems.GetSize(); ++i) {
        const CMenuItem& item = m_arrItems.GetAt(i);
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

void COrvaneExtension::IncludeFonts(CStringArray& arrFonts)
{
    AddUnique(arrFonts, m_strFontName);
}

int COrvaneExtension::CopyFiles(LPCWSTR lpszFolder, LPCWSTR)
{
    // Makes the folder the table gives scripts, whether or not a link needs it.
    PrepareImagesFolder(lpszFolder, _T("x.js"));
    for (int i = 0; i < m_arrItems.GetSize(); ++i)
        CopyLinkedFiles(lpszFolder, &m_arrItems.ElementAt(i));
    return TRUE;
}

CString COrvaneExtension::GetAssetFileName(int)
{
    return CString();
}

CString COrvaneExtension::PrepareImagesFolder(LPCWSTR lpszFolder, LPCWSTR lpszPath)
{
    // The folder is used as a prefix: it ends with its separator.
    const CString folder = GetPublishSubFolder(lpszPath);
    CreateDirectoryPath(CString(lpszFolder) + folder);
    return folder.IsEmpty() ? CString() : folder + _T("\\");
}

void COrvaneExtension::CopyLinkedFiles(LPCWSTR lpszFolder, CMenuItem* pItem)
{
    const int start = pItem->m_strURL.Find(kFileScheme);
    if (start >= 0) {
        const CString source = pItem->m_strURL.Mid(start + kFileSchemeLength);
        const CString subFolder = PrepareImagesFolder(lpszFolder, source);
        CString target(lpszFolder);
        if (!subFolder.IsEmpty()) {
            target += subFolder;
            CreateDirectoryPath(target);
        }
        // A name with slashes or dots of its own would reach outside the
        // target folder; such a copy is not made. Copy failures are ignored:
        // the markup points to the published place either way.
        const CString name = GetLinkedFileCopyName(source);
        if (!name.IsEmpty())
            FwCopyFile(source, target + name, FALSE);
    }
    for (int i = 0; i < pItem->m_arrChildren.GetSize(); ++i)
        CopyLinkedFiles(lpszFolder, &pItem->m_arrChildren.ElementAt(i));
}
