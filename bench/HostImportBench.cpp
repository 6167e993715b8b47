// The host tool's work that grows with its inputs: the JSON import of a large
// menu and of an object with many keys, and resolving many smartlinks over a
// large site. Each should cost a small multiple of reading its input once;
// the time per element is reported so that a quadratic step shows as growth
// from one size to the next.
#include "framework/base/Convert.h"
#include "host/json/MenuJson.h"
#include "host/module/ModuleLoader.h"
#include "host/publish/SiteMap.h"
#include "site/XmlDocument.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

const Module& TheModule()
{
    static const Module module(Module::DefaultPath());
    return module;
}

std::string MenuJson(int64_t nItems)
{
    std::string json = R"({"items": [)";
    for (int64_t i = 0; i < nItems; ++i) {
        json += i ? ", " : "";
        json += R"({"text": "Item )" + std::to_string(i) + R"(", "url": "page)" + std::to_string(i) +
                R"(.html", "target": "", "icon": "", "textCopy": "", "expanded": 1, "children": []})";
    }
    return json + "]}";
}

std::string BreakpointsJson(int64_t nKeys)
{
    std::string json = R"({"breakpoints": {)";
    for (int64_t i = 0; i < nKeys; ++i)
        json += (i ? ", \"" : "\"") + std::to_string(i) + R"(": "12")";
    return json + "}}";
}

void ImportBench(benchmark::State& state, std::string (*pfnJson)(int64_t))
{
    const std::string json = pfnJson(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(MenuFromJson(TheModule(), json, "bench.json"));
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(json.size()));
}

void BM_ImportMenuItems(benchmark::State& state) { ImportBench(state, MenuJson); }
void BM_ImportObjectKeys(benchmark::State& state) { ImportBench(state, BreakpointsJson); }

// range(0) smartlinks over a site of range(1) pages, the current page last:
// the site walked once, then each link answered from the walk.
void BM_ResolveSmartLinks(benchmark::State& state)
{
    std::string site = "<site>";
    for (int64_t i = 1; i < state.range(1); ++i)
        site += "<page name=\"p" + std::to_string(i) + "\" url=\"p" + std::to_string(i) + ".html\"/>";
    site += "<page name=\"here\" url=\"here.html\" current_page=\"True\"/></site>";
    CXmlDocument doc;
    doc.Parse(Utf8ToWide(site));
    const CString links[] = {_T("smartlink://previous"), _T("smartlink://parent"), _T("smartlink://back"),
                             _T("page.html")};
    for (auto _ : state) {
        const CXmlElement* pCurrent = TheModule().FindCurrentPage(doc);
        const SiteMap map(TheModule(), doc.m_root, pCurrent);
        const int nCurrent = map.Find(pCurrent);
        for (int64_t i = 0; i < state.range(0); ++i)
            benchmark::DoNotOptimize(ResolveSpecialLink(links[i % 4], &map, nCurrent));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

} // namespace

BENCHMARK(BM_ImportMenuItems)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportObjectKeys)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ResolveSmartLinks)->Args({10000, 10000})->Args({10000, 100000})->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
