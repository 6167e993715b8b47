/*
 * Moves menu items to and from the clipboard by running them through an archive over global
 * memory. Copying and pasting share SerializeItems and the one clipboard format, so a change to
 * the record layout affects both directions.
 */
#include "ui/MenuClipboard.h"

#include "extension/DllMain.h"
#include "framework/base/Archive.h"
#include "framework/win/OleData.h"
#include "model/ItemArchive.h"

#include <memory>
#include <new>

namespace {

constexpr UINT kBlockGrowth = 4096;
constexpr int kArchiveBuffer = 4096;

CLIPFORMAT MenuFormat()
{
    return static_cast<CLIPFORMAT>(g_cfMenuData);
}

} // namespace

BOOL CopyItemsToClipboard(CMenuBarItemArray& arrItems)
{
    CSharedFile file(GMEM_MOVEABLE, kBlockGrowth);
    {
        CArchive ar(&file, CArchive::store, kArchiveBuffer);
        SerializeItems(ar, arrItems);
        // Closing writes out what the archive still buffers, so it has to happen before Detach
        // hands the block over.
        ar.Close();
    }
    // Until the clipboard takes it, the source is ours to delete.
    std::unique_ptr<COleDataSource> pSource(new (std::nothrow) COleDataSource);
    if (!pSource)
        AfxThrowMemoryException();
    pSource->CacheGlobalData(MenuFormat(), file.Detach());
    pSource->SetClipboard();
    pSource.release();
    return TRUE;
}

BOOL PasteItemsFromClipboard(CMenuBarItemArray& arrItems)
{
    COleDataObject data;
    // Reading goes into a separate array, and arrItems is assigned only after the whole archive
    // was read. Without a menu on the clipboard the empty array is assigned.
    CMenuBarItemArray arrRead;
    if (data.AttachClipboard() && data.IsDataAvailable(MenuFormat())) {
        std::unique_ptr<CFile> pFile(data.GetFileData(MenuFormat()));
        if (pFile) {
            CArchive ar(pFile.get(), CArchive::load, kArchiveBuffer);
            SerializeItems(ar, arrRead);
            ar.Close();
        }
    }
    data.Release();
    arrItems = std::move(arrRead);
    return arrItems.GetSize() > 0;
}

BOOL IsMenuOnClipboard()
{
    COleDataObject data;
    return data.AttachClipboard() && data.IsDataAvailable(MenuFormat());
}
