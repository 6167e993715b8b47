// An extension record from untrusted bytes: loaded into a new object, stored
// again and re-loaded; the second load must store the same bytes as the first.
#include "extension/OrvaneExtension.h"
#include "framework/base/Archive.h"
#include "framework/base/Exceptions.h"
#include "framework/base/File.h"

#include <cstdlib>
#include <memory>

namespace {

struct Deleter {
    void operator()(COrvaneExtension* p) const { DeleteExtensionObject(p); }
};

CByteVector Stored(COrvaneExtension& obj)
{
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    obj.Serialize(ar);
    ar.Close();
    return file.Data();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::unique_ptr<COrvaneExtension, Deleter> first(CreateExtensionObject());
    try {
        CMemFile file(data, size);
        CArchive ar(&file, CArchive::load);
        first->Serialize(ar);
    } catch (CException&) {
        return 0; // refused input; the object must still be destroyable
    }
    auto bytes = Stored(*first);
    std::unique_ptr<COrvaneExtension, Deleter> second(CreateExtensionObject());
    CMemFile again(bytes.data(), bytes.size());
    CArchive ar(&again, CArchive::load);
    second->Serialize(ar);
    if (Stored(*second) != bytes)
        std::abort();
    return 0;
}
