// The site-structure reader beside pugixml, both building a whole tree from a
// generated site structure and freeing the previous one:
//   site-parse-utf16  SetSiteStructure of the text | pugixml load_buffer of the
//                                                    same UTF-16 text
//   site-parse-utf8   the same                     | pugixml on the UTF-8 form
//   site-memory       peak heap bytes while our    | pugixml's peak bytes on
//                     tree is built and held         the same UTF-16 text
#include "BenchCase.h"
#include "BenchData.h"
#include "extension/OrvaneExtension.h"
#include "framework/base/Convert.h"

#include <pugixml.hpp>

#include <iterator>
#include <map>
#include <memory>
#include <string>

namespace {

struct Site {
    std::string utf8;
    CString wide;
};

const Site& SiteOf(const benchmark::State& state)
{
    static std::map<long long, Site> cache;
    const long long megabytes = state.range(0);
    auto it = cache.find(megabytes);
    if (it == cache.end()) {
        Site site;
        site.utf8 = GenerateSite(static_cast<size_t>(megabytes) * kMegabyte);
        site.wide = Utf8ToWide(site.utf8);
        it = cache.emplace(megabytes, std::move(site)).first;
    }
    return it->second;
}

struct Deleter {
    void operator()(COrvaneExtension* p) const { DeleteExtensionObject(p); }
};

void ParseOurs(benchmark::State& state)
{
    const CString& text = SiteOf(state).wide;
    std::unique_ptr<COrvaneExtension, Deleter> ext(CreateExtensionObject());
    for (auto _ : state) {
        ext->SetSiteStructure(text);
        benchmark::ClobberMemory();
    }
}

bool LoadPugi(pugi::xml_document& doc, const void* pText, size_t nBytes, pugi::xml_encoding encoding)
{
    return doc.load_buffer(pText, nBytes, pugi::parse_default, encoding);
}

void Fail(benchmark::State& state)
{
    state.SkipWithError("pugixml could not read the site structure");
}

void ParseUtf16Peer(benchmark::State& state)
{
    const CString& text = SiteOf(state).wide;
    pugi::xml_document doc;
    for (auto _ : state) {
        if (!LoadPugi(doc, text.GetString(), text.GetLength() * sizeof(WCHAR), pugi::encoding_utf16_le))
            Fail(state);
    }
}

void ParseUtf8Peer(benchmark::State& state)
{
    const std::string& text = SiteOf(state).utf8;
    pugi::xml_document doc;
    for (auto _ : state) {
        if (!LoadPugi(doc, text.data(), text.size(), pugi::encoding_utf8))
            Fail(state);
    }
}

// The memory cases run once per repetition and report their peak as the
// counter "bytes", which bench/run prints in place of a time.
void MemoryOurs(benchmark::State& state)
{
    const CString& text = SiteOf(state).wide;
    for (auto _ : state) {
        std::unique_ptr<COrvaneExtension, Deleter> ext(CreateExtensionObject());
        HeapPeak peak;
        ext->SetSiteStructure(text);
        state.counters["bytes"] = static_cast<double>(peak.Peak());
    }
}

void MemoryPeer(benchmark::State& state)
{
    const CString& text = SiteOf(state).wide;
    for (auto _ : state) {
        pugi::xml_document doc;
        HeapPeak peak;
        if (!LoadPugi(doc, text.GetString(), text.GetLength() * sizeof(WCHAR), pugi::encoding_utf16_le))
            Fail(state);
        state.counters["bytes"] = static_cast<double>(peak.Peak());
    }
}

} // namespace

void RegisterSiteCases()
{
    pugi::set_memory_management_functions(CountedMalloc, CountedFree);
    for (long long megabytes : kSiteMegabytes) {
        const std::string size = std::to_string(megabytes) + " MB";
        const double seconds = LongRunSeconds(megabytes == kSiteMegabytes[std::size(kSiteMegabytes) - 1]);
        RegisterPair("site-parse-utf16", size, ParseOurs, ParseUtf16Peer, megabytes, seconds);
        RegisterPair("site-parse-utf8", size, ParseOurs, ParseUtf8Peer, megabytes, seconds);
        RegisterPair("site-memory", size, MemoryOurs, MemoryPeer, megabytes);
    }
}
