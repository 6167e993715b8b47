// The module's core operations, each beside a peer that does the least work
// the same result needs, so that the ratio ours / peer stays meaningful on a
// noisy machine. bench/run turns the medians into one table line per case:
//   load-record   Serialize into a new object  | the same texts read from the
//                                                same bytes in a flat loop
//   store-record  Serialize storing            | the same texts written in a
//                                                flat loop
//   markup        GetHtml                      | the same output appended to a
//                                                string line by line
//   link-walk     GetURL for every number      | one GetURLCount
//   site-parse    CXmlDocument::Parse          | pugixml load_buffer
//   css-script    GetCSS and the script        | a memcpy of their length
#include "BenchData.h"
#include "extension/OrvaneExtension.h"
#include "framework/base/Archive.h"
#include "framework/base/Convert.h"
#include "framework/base/File.h"
#include "site/XmlDocument.h"

#include <benchmark/benchmark.h>
#include <pugixml.hpp>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// 40 x 49 x 50: 100,000 items on three levels.
constexpr int kTop = 40, kSecond = 49, kThird = 50;
constexpr int kItems = kTop + kTop * kSecond + kTop * kSecond * kThird;

struct Deleter {
    void operator()(COrvaneExtension* p) const { DeleteExtensionObject(p); }
};
using Extension = std::unique_ptr<COrvaneExtension, Deleter>;

Extension& LargeMenu()
{
    static Extension ext = [] {
        Extension e(CreateExtensionObject());
        BuildLargeMenu(e->m_arrItems, kTop, kSecond, kThird);
        return e;
    }();
    return ext;
}

const std::vector<BYTE, FwAllocator<BYTE>>& LargeRecord()
{
    static const auto bytes = [] {
        CMemFile file;
        CArchive ar(&file, CArchive::store);
        LargeMenu()->Serialize(ar);
        ar.Close();
        return file.Data();
    }();
    return bytes;
}

// The items in record order (pre-order), for the flat loops.
const std::vector<const CMenuItem*>& FlatItems()
{
    static const auto items = [] {
        std::vector<const CMenuItem*> out;
        std::vector<const CMenuItem*> stack;
        const CMenuItemArray& top = LargeMenu()->m_arrItems;
        for (int i = top.GetSize() - 1; i >= 0; --i)
            stack.push_back(&top[i]);
        while (!stack.empty()) {
            const CMenuItem* item = stack.back();
            stack.pop_back();
            out.push_back(item);
            for (int i = item->m_arrChildren.GetSize() - 1; i >= 0; --i)
                stack.push_back(&item->m_arrChildren[i]);
        }
        return out;
    }();
    return items;
}

// --- load-record ---

void LoadOurs(benchmark::State& state)
{
    const auto& bytes = LargeRecord();
    for (auto _ : state) {
        state.PauseTiming();
        CMemFile file(bytes.data(), bytes.size());
        Extension ext(CreateExtensionObject());
        state.ResumeTiming();
        CArchive ar(&file, CArchive::load);
        ext->Serialize(ar);
        benchmark::DoNotOptimize(ext->m_arrItems.GetSize());
        state.PauseTiming();
        ext.reset();
        state.ResumeTiming();
    }
}

// Reads one wide string (tag FF FE FF, a 1- or 3-byte length) at p.
const BYTE* ReadFlatString(const BYTE* p, std::u16string& out)
{
    p += 3;
    size_t length = *p++;
    if (length == 0xFF) {
        length = static_cast<size_t>(p[0] | (p[1] << 8));
        p += 2;
    }
    out.assign(reinterpret_cast<const char16_t*>(p), length);
    return p + 2 * length;
}

void LoadPeer(benchmark::State& state)
{
    const auto& bytes = LargeRecord();
    for (auto _ : state) {
        std::vector<std::u16string> texts(5 * static_cast<size_t>(kItems));
        const BYTE* p = bytes.data() + 10; // version, id, top-level count
        for (size_t i = 0; i < texts.size(); i += 5) {
            for (size_t s = 0; s < 5; ++s)
                p = ReadFlatString(p, texts[i + s]);
            p += 4 + 2; // flag, child count
        }
        benchmark::DoNotOptimize(texts.data());
        state.PauseTiming();
        texts = {};
        state.ResumeTiming();
    }
}

// --- store-record ---

void StoreOurs(benchmark::State& state)
{
    Extension& ext = LargeMenu();
    for (auto _ : state) {
        CMemFile file;
        CArchive ar(&file, CArchive::store);
        ext->Serialize(ar);
        ar.Close();
        benchmark::DoNotOptimize(file.Data().data());
    }
}

void WriteFlatString(std::vector<BYTE>& out, const CString& s)
{
    const size_t length = static_cast<size_t>(s.GetLength());
    const BYTE head[] = {0xFF, 0xFE, 0xFF, 0xFF, static_cast<BYTE>(length), static_cast<BYTE>(length >> 8)};
    if (length < 0xFF) {
        out.insert(out.end(), head, head + 3);
        out.push_back(static_cast<BYTE>(length));
    } else {
        out.insert(out.end(), head, head + 6);
    }
    const BYTE* text = reinterpret_cast<const BYTE*>(s.GetString());
    out.insert(out.end(), text, text + 2 * length);
}

void StorePeer(benchmark::State& state)
{
    const auto& items = FlatItems();
    for (auto _ : state) {
        std::vector<BYTE> out;
        for (const CMenuItem* item : items) {
            for (const CString* s : {&item->m_strText, &item->m_strURL, &item->m_strTarget, &item->m_strIcon,
                                     &item->m_strTextCopy})
                WriteFlatString(out, *s);
            const BYTE tail[] = {1, 0, 0, 0, static_cast<BYTE>(item->m_arrChildren.GetSize()), 0};
            out.insert(out.end(), tail, tail + 6);
        }
        benchmark::DoNotOptimize(out.data());
    }
}

// --- markup ---

void MarkupOurs(benchmark::State& state)
{
    Extension& ext = LargeMenu();
    for (auto _ : state)
        benchmark::DoNotOptimize(ext->GetHtml(_T("")).GetLength());
}

void MarkupPeer(benchmark::State& state)
{
    static const CString html = LargeMenu()->GetHtml(_T(""));
    std::vector<CString::View> lines;
    CString::View rest = html.view();
    for (size_t end; (end = rest.find(u'\n')) != CString::View::npos; rest.remove_prefix(end + 1))
        lines.push_back(rest.substr(0, end + 1));
    for (auto _ : state) {
        std::u16string out;
        for (CString::View line : lines)
            out.append(reinterpret_cast<const char16_t*>(line.data()), line.size());
        benchmark::DoNotOptimize(out.data());
    }
}

// --- link-walk ---

void LinkWalkOurs(benchmark::State& state)
{
    Extension& ext = LargeMenu();
    const int count = ext->GetURLCount();
    for (auto _ : state) {
        for (int n = 0; n < count; ++n)
            benchmark::DoNotOptimize(ext->GetURL(n));
    }
}

void LinkWalkPeer(benchmark::State& state)
{
    Extension& ext = LargeMenu();
    for (auto _ : state)
        benchmark::DoNotOptimize(ext->GetURLCount());
}

// --- site-parse ---

const std::string& SiteUtf8()
{
    static const std::string text = GenerateSite(10 * kMegabyte);
    return text;
}

void SiteOurs(benchmark::State& state)
{
    static const CString text = Utf8ToWide(SiteUtf8());
    for (auto _ : state) {
        CXmlDocument doc;
        doc.Parse(text);
        benchmark::DoNotOptimize(doc.m_root.m_listChildren.GetCount());
    }
}

void SitePeer(benchmark::State& state)
{
    const std::string& text = SiteUtf8();
    for (auto _ : state) {
        pugi::xml_document doc;
        benchmark::DoNotOptimize(doc.load_buffer(text.data(), text.size()).status);
    }
}

// --- css-script ---

void CssScriptOurs(benchmark::State& state)
{
    Extension ext(CreateExtensionObject());
    for (auto _ : state) {
        benchmark::DoNotOptimize(ext->GetCSS().GetLength());
        benchmark::DoNotOptimize(ext->GetDocumentReadyScript().GetLength());
    }
}

void CssScriptPeer(benchmark::State& state)
{
    Extension ext(CreateExtensionObject());
    const CString text = ext->GetCSS() + ext->GetDocumentReadyScript();
    std::vector<WCHAR> out(static_cast<size_t>(text.GetLength()));
    for (auto _ : state) {
        std::memcpy(out.data(), text.GetString(), out.size() * sizeof(WCHAR));
        benchmark::ClobberMemory();
    }
}

// Cases and their sizes, as bench/run prints them.
void RegisterPair(const char* name, const std::string& size, void (*ours)(benchmark::State&),
                  void (*peer)(benchmark::State&))
{
    for (auto [side, fn] : {std::pair{"ours", ours}, std::pair{"peer", peer}}) {
        benchmark::RegisterBenchmark((std::string(name) + "|" + size + "|" + side).c_str(), fn)
            ->Unit(benchmark::kNanosecond)
            ->UseRealTime();
    }
}

} // namespace

int main(int argc, char** argv)
{
    const std::string items = std::to_string(kItems) + " items";
    RegisterPair("load-record", items, LoadOurs, LoadPeer);
    RegisterPair("store-record", items, StoreOurs, StorePeer);
    RegisterPair("markup", items, MarkupOurs, MarkupPeer);
    RegisterPair("link-walk", items, LinkWalkOurs, LinkWalkPeer);
    RegisterPair("site-parse", std::to_string(SiteUtf8().size()) + " bytes", SiteOurs, SitePeer);
    RegisterPair("css-script", "default settings", CssScriptOurs, CssScriptPeer);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
