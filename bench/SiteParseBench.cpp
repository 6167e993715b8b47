// The site-structure reader against pugixml on generated site structures of 1
// to 10 MB (folders, pages, bookmarks, comments), with the fitted complexity
// of each and, at the end, our time over pugixml's at 10 MB; then the reader
// alone on malformed shapes, each of which must stay linear too.
//
// Our reader gets the UTF-16 text the host hands over; pugixml its native
// UTF-8 with its default parse options. Both build a whole tree and free it.
#include "BenchData.h"
#include "framework/base/Convert.h"
#include "site/XmlDocument.h"

#include <benchmark/benchmark.h>
#include <pugixml.hpp>

#include <cstdio>
#include <map>
#include <string>

namespace {


const std::string& SiteUtf8(size_t nMegabytes)
{
    static std::map<size_t, std::string> cache;
    auto it = cache.find(nMegabytes);
    if (it == cache.end())
        it = cache.emplace(nMegabytes, GenerateSite(nMegabytes * kMegabyte)).first;
    return it->second;
}

const CString& SiteWide(size_t nMegabytes)
{
    static std::map<size_t, CString> cache;
    auto it = cache.find(nMegabytes);
    if (it == cache.end())
        it = cache.emplace(nMegabytes, Utf8ToWide(SiteUtf8(nMegabytes))).first;
    return it->second;
}

void BM_SiteReader(benchmark::State& state)
{
    const std::string& utf8 = SiteUtf8(static_cast<size_t>(state.range(0)));
    const CString& text = SiteWide(static_cast<size_t>(state.range(0)));
    for (auto _ : state) {
        CXmlDocument doc;
        doc.Parse(text);
        benchmark::DoNotOptimize(doc.m_root.HasChildren());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * utf8.size()));
    state.SetComplexityN(static_cast<int64_t>(utf8.size()));
}

void BM_Pugixml(benchmark::State& state)
{
    const std::string& utf8 = SiteUtf8(static_cast<size_t>(state.range(0)));
    for (auto _ : state) {
        pugi::xml_document doc;
        pugi::xml_parse_result result = doc.load_buffer(utf8.data(), utf8.size());
        if (!result)
            state.SkipWithError(result.description());
        benchmark::DoNotOptimize(doc.first_child());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * utf8.size()));
    state.SetComplexityN(static_cast<int64_t>(utf8.size()));
}

// Malformed shapes that a careless reader turns quadratic: unclosed tags
// (a tree as deep as the text is long), one tag with a huge attribute text,
// one long run of character data, a tag full of "<".
std::string GenerateShape(int nShape, size_t nBytes)
{
    std::string xml = "<site>";
    switch (nShape) {
    case 0:
        while (xml.size() < nBytes)
            xml += "<folder name=\"f\">";
        break;
    case 1:
        xml += "<page";
        for (unsigned i = 0; xml.size() < nBytes; ++i)
            xml += " a" + std::to_string(i) + "=\"value " + std::to_string(i) + "\"";
        xml += "/>";
        break;
    case 2:
        xml += "<page>";
        xml.append(nBytes, 'x');
        xml += "</page>";
        break;
    default:
        xml += "<page";
        xml.append(nBytes, '<');
        xml += "/>";
        break;
    }
    return xml + "</site>";
}

void BM_SiteReaderShapes(benchmark::State& state)
{
    const CString text = Utf8ToWide(GenerateShape(static_cast<int>(state.range(0)), static_cast<size_t>(state.range(1)) * kMegabyte));
    for (auto _ : state) {
        CXmlDocument doc;
        doc.Parse(text);
        benchmark::DoNotOptimize(doc.m_root.HasChildren());
    }
    state.SetComplexityN(text.GetLength());
}

BENCHMARK(BM_SiteReader)->Arg(1)->Arg(2)->Arg(5)->Arg(10)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
BENCHMARK(BM_Pugixml)->Arg(1)->Arg(2)->Arg(5)->Arg(10)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
BENCHMARK(BM_SiteReaderShapes)->ArgsProduct({{0}, {1, 2, 4}})->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
BENCHMARK(BM_SiteReaderShapes)->ArgsProduct({{1}, {1, 2, 4}})->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
BENCHMARK(BM_SiteReaderShapes)->ArgsProduct({{2}, {1, 2, 4}})->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
BENCHMARK(BM_SiteReaderShapes)->ArgsProduct({{3}, {1, 2, 4}})->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

// Prints as usual and keeps the time per iteration of each run for the ratio.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Iteration && run.iterations > 0 && !run.error_occurred)
                m_seconds[run.benchmark_name()] = run.real_accumulated_time / static_cast<double>(run.iterations);
        }
        ConsoleReporter::ReportRuns(runs);
    }

    double Seconds(const std::string& name) const
    {
        auto it = m_seconds.find(name);
        return it == m_seconds.end() ? 0 : it->second;
    }

private:
    std::map<std::string, double> m_seconds;
};

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double ours = reporter.Seconds("BM_SiteReader/10");
    const double theirs = reporter.Seconds("BM_Pugixml/10");
    if (ours > 0 && theirs > 0)
        std::printf("\nsite structure of %.1f MB: reader %.1f ms, pugixml %.1f ms, ratio %.2f\n",
                    static_cast<double>(SiteUtf8(10).size()) / kMegabyte, ours * 1e3, theirs * 1e3, ours / theirs);
    benchmark::Shutdown();
    return 0;
}
