// What the cases of core_bench share: their registration, the sizes they run
// at, and a count of the heap bytes in use for the memory cases.
#pragma once

#include <benchmark/benchmark.h>

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

// Registers ours and the peer of one case at one size, under the names that
// bench/run reads back ("case|size|side"); dMinSeconds, when given, replaces
// the run time of each repetition that bench/run asks for.
void RegisterPair(const std::string& name, const std::string& size, void (*ours)(benchmark::State&),
                  void (*peer)(benchmark::State&), long long nArgument, double dMinSeconds = 0);

// Item counts of the item cases, and megabytes of text of the site cases.
constexpr long long kItemCounts[] = {1000, 10000, 100000};
constexpr long long kSiteMegabytes[] = {1, 10};

// The run time of each repetition of a case whose working set outgrows the
// core's own caches (10,000 items and more, the 10 MB text): those runs share
// the last-level cache with whatever else the machine does, and short
// repetitions of them scattered by a third or more within one run.
inline double LongRunSeconds(bool bLarge)
{
    return bLarge ? 1.0 : 0;
}

// Heap accounting: while a HeapPeak lives, every allocation through operator
// new and through CountedMalloc/CountedFree is counted, and Peak() gives the
// most bytes in use at once above what was in use when it started.
void* CountedMalloc(size_t nBytes);
void CountedFree(void* p);

class HeapPeak {
public:
    HeapPeak();
    ~HeapPeak();
    HeapPeak(const HeapPeak&) = delete;
    HeapPeak& operator=(const HeapPeak&) = delete;
    long long Peak() const;

private:
    long long m_nStart;
};

// The cases that run the host tool in this process (json-import,
// site-publish): a folder for their files, removed when the benchmark ends,
// and the tool's entry point, raising std::runtime_error when it fails.
const std::filesystem::path& BenchFiles();
std::string RunTresslin(const std::vector<std::string>& words);

void RegisterItemCases();
void RegisterSiteCases();
void RegisterJsonImportCases();
void RegisterSitePublishCases();
