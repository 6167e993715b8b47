// The clipboard payload from untrusted bytes: an array record of clipboard
// items, read the way a paste reads it, then converted to menu items.
#include "framework/base/Archive.h"
#include "framework/base/Exceptions.h"
#include "framework/base/File.h"
#include "model/ItemArchive.h"
#include "model/MenuBarItem.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CMenuBarItem root;
    try {
        CMemFile file(data, size);
        CArchive ar(&file, CArchive::load);
        SerializeItems(ar, root.m_arrChildren);
    } catch (CException&) {
        return 0;
    }
    CMenuItem pasted;
    AppendFromClipboardItem(root, pasted);
    if (pasted.m_arrChildren.GetSize() != root.m_arrChildren.GetSize())
        std::abort();
    return 0;
}
