// The host's walk of the link list: GetURLCount, then GetURL for every
// number. The walk should cost a small multiple of one count, however many
// items the menu has; the search from the top for each number, which the
// exported GetMenuItem still offers, is timed beside it for comparison.
#include "extension/OrvaneExtension.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

CMenuItem Leaf(int n)
{
    CMenuItem item;
    item.m_strText.Format(_T("Item %d"), n);
    item.m_strURL.Format(_T("page%d.html"), n);
    return item;
}

// 100 top-level items, each with 9 children of 10 children: 10,000 items.
void BuildWideMenu(COrvaneExtension& ext)
{
    ext.m_arrItems.RemoveAll();
    int n = 0;
    for (int i = 0; i < 100; ++i) {
        CMenuItem top = Leaf(n++);
        for (int j = 0; j < 9; ++j) {
            CMenuItem child = Leaf(n++);
            for (int k = 0; k < 10; ++k) {
                CMenuItem grandchild = Leaf(n++);
                child.m_arrChildren.Add(grandchild);
            }
            top.m_arrChildren.Add(child);
        }
        ext.m_arrItems.Add(top);
    }
}

// A chain as deep as an archive may nest items (1,000 levels).
void BuildDeepMenu(COrvaneExtension& ext)
{
    CMenuItem root = Leaf(0);
    for (int n = 999; n >= 1; --n) {
        CMenuItem parent = Leaf(n);
        parent.m_arrChildren.Add(root);
        root = std::move(parent);
    }
    ext.m_arrItems.RemoveAll();
    ext.m_arrItems.Add(root);
}

std::unique_ptr<COrvaneExtension> Menu(bool deep)
{
    auto ext = std::make_unique<COrvaneExtension>();
    if (deep)
        BuildDeepMenu(*ext);
    else
        BuildWideMenu(*ext);
    return ext;
}

void Count(benchmark::State& state)
{
    auto ext = Menu(state.range(0) != 0);
    for (auto _ : state)
        benchmark::DoNotOptimize(ext->GetURLCount());
    state.counters["items"] = ext->GetURLCount();
}

void FullWalk(benchmark::State& state)
{
    auto ext = Menu(state.range(0) != 0);
    for (auto _ : state) {
        const int count = ext->GetURLCount();
        for (int n = 0; n < count; ++n)
            benchmark::DoNotOptimize(ext->GetURL(n));
    }
    state.counters["items"] = ext->GetURLCount();
}

// Reads and writes back every link, as a host that rewrites links does.
void FullRewrite(benchmark::State& state)
{
    auto ext = Menu(state.range(0) != 0);
    for (auto _ : state) {
        const int count = ext->GetURLCount();
        for (int n = 0; n < count; ++n) {
            CString url = ext->GetURL(n);
            ext->SetURL(n, url);
        }
    }
}

// GetURL as a search from the top: one pre-order walk per number.
void FullWalkBySearch(benchmark::State& state)
{
    auto ext = Menu(state.range(0) != 0);
    for (auto _ : state) {
        const int count = ext->GetURLCount();
        for (int n = 0; n < count; ++n) {
            int counter = -1;
            CMenuItem* pFound = nullptr;
            for (int i = 0; i < ext->m_arrItems.GetSize() && !pFound; ++i) {
                CMenuItem* pTop = &ext->m_arrItems.ElementAt(i);
                pFound = ++counter == n ? pTop : ext->GetMenuItem(n, counter, pTop);
            }
            benchmark::DoNotOptimize(pFound->m_strURL);
        }
    }
}

} // namespace

// Argument 0: the wide 10,000-item menu; 1: the 1,000-level chain.
BENCHMARK(Count)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(FullWalk)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(FullRewrite)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(FullWalkBySearch)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
