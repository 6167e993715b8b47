// The host tool's JSON import from untrusted text: a menu built from JSON is
// either refused with an input error or stored as a record that loads again.
#include "host/files/HostError.h"
#include "host/module/MenuFile.h"
#include "host/json/MenuJson.h"
#include "host/module/ModuleLoader.h"

#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const Module module(Module::DefaultPath());
    std::string record;
    try {
        record = MenuFromJson(module, std::string(reinterpret_cast<const char*>(data), size), "fuzz.json");
    } catch (const InputError&) {
        return 0;
    }
    Extension obj = module.Create();
    CMemFile file(reinterpret_cast<const BYTE*>(record.data()), record.size());
    CArchive ar(&file, CArchive::load);
    obj->Serialize(ar); // raises (and so fails the target) if the import wrote a bad record
    if (ar.GetRemaining() != 0)
        std::abort();
    return 0;
}
