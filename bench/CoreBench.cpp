// The module's item operations, each beside a peer that does the work the same
// result needs, so that the ratio ours / peer stays meaningful on a noisy
// machine. bench/run turns the medians into one table line per case and size:
//   load-record       Serialize into a new object | the texts read from the
//                                                   same bytes in a flat loop
//   load-record-tree  the same                    | a tree of standard-library
//                                                   structs read from the same
//                                                   bytes with the same checks
//   store-record      Serialize storing           | the texts written in a
//                                                   flat loop
//   markup            GetHtml                     | the finished output
//                                                   appended line by line
//   link-walk         GetURLCount, GetURL for     | each item's URL copied
//                     every number                  into a CString
// Every side frees what it built inside the timed region.
#include "BenchCase.h"
#include "BenchData.h"
#include "extension/OrvaneExtension.h"
#include "framework/base/Archive.h"
#include "framework/base/File.h"
#include "model/ItemArchive.h"

#include <cstring>
#include <iterator>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

struct Deleter {
    void operator()(COrvaneExtension* p) const { DeleteExtensionObject(p); }
};
using Extension = std::unique_ptr<COrvaneExtension, Deleter>;

// A menu of n items on three levels: n / 100 top-level items, each with 9
// children of 10 children.
struct Menu {
    Extension ext;
    CByteVector record;
    std::vector<const CMenuItem*> flat; // in record order (pre-order)
};

const Menu& MenuOf(long long nItems)
{
    static std::map<long long, Menu> cache;
    auto it = cache.find(nItems);
    if (it != cache.end())
        return it->second;
    Menu menu;
    menu.ext.reset(CreateExtensionObject());
    BuildLargeMenu(menu.ext->m_arrItems, static_cast<int>(nItems / 100), 9, 10);
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    menu.ext->Serialize(ar);
    ar.Close();
    menu.record = file.Data();
    std::vector<const CMenuItem*> stack;
    const CMenuItemArray& top = menu.ext->m_arrItems;
    for (int i = top.GetSize() - 1; i >= 0; --i)
        stack.push_back(&top[i]);
    while (!stack.empty()) {
        const CMenuItem* item = stack.back();
        stack.pop_back();
        menu.flat.push_back(item);
        for (int i = item->m_arrChildren.GetSize() - 1; i >= 0; --i)
            stack.push_back(&item->m_arrChildren[i]);
    }
    return cache.emplace(nItems, std::move(menu)).first->second;
}

const Menu& MenuOf(const benchmark::State& state)
{
    return MenuOf(state.range(0));
}

// --- load-record, load-record-tree ---

void LoadOurs(benchmark::State& state)
{
    const auto& bytes = MenuOf(state).record;
    CMemFile file(bytes.data(), bytes.size()); // read in place, as the peers read the bytes
    for (auto _ : state) {
        file.SeekToBegin();
        Extension ext(CreateExtensionObject());
        CArchive ar(&file, CArchive::load);
        ext->Serialize(ar);
        benchmark::DoNotOptimize(ext->m_arrItems.GetSize());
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

void LoadFlatPeer(benchmark::State& state)
{
    const auto& bytes = MenuOf(state).record;
    const size_t nItems = static_cast<size_t>(state.range(0));
    for (auto _ : state) {
        std::vector<std::u16string> texts(5 * nItems);
        const BYTE* p = bytes.data() + 10; // version, id, top-level count
        for (size_t i = 0; i < texts.size(); i += 5) {
            for (size_t s = 0; s < 5; ++s)
                p = ReadFlatString(p, texts[i + s]);
            p += 4 + 2; // flag, child count
        }
        benchmark::DoNotOptimize(texts.data());
    }
}

// The item tree as a program without the framework would hold it, read with
// the checks the record loader makes: every read within the data, the string
// tag, counts against the bytes left, the nesting limit.
struct PlainItem {
    std::u16string text, url, target, icon, textCopy;
    bool expanded = false;
    std::vector<PlainItem> children;
};

class PlainReader {
public:
    PlainReader(const BYTE* p, size_t n) : m_p(p), m_end(p + n) {}

    void Need(size_t n) const
    {
        if (static_cast<size_t>(m_end - m_p) < n)
            throw std::runtime_error("end of data");
    }
    template <class T>
    T Number()
    {
        Need(sizeof(T));
        T value;
        std::memcpy(&value, m_p, sizeof(T));
        m_p += sizeof(T);
        return value;
    }
    uint64_t Count()
    {
        const auto w = Number<uint16_t>();
        return w != 0xFFFF ? w : Number<uint32_t>();
    }
    void String(std::u16string& out)
    {
        Need(4);
        if (m_p[0] != 0xFF || m_p[1] != 0xFE || m_p[2] != 0xFF)
            throw std::runtime_error("not a wide string");
        m_p += 3;
        size_t length = Number<uint8_t>();
        if (length == 0xFF)
            length = Number<uint16_t>();
        Need(2 * length);
        out.resize(length);
        std::memcpy(out.data(), m_p, 2 * length);
        m_p += 2 * length;
    }
    void Items(std::vector<PlainItem>& items, int depth)
    {
        if (depth > kMaxItemNesting)
            throw std::runtime_error("nested too deeply");
        const uint64_t count = Count();
        if (count > static_cast<uint64_t>(m_end - m_p) / CMenuItem::kMinRecordBytes)
            throw std::runtime_error("end of data");
        items.resize(count);
        for (PlainItem& item : items) {
            for (std::u16string* s : {&item.text, &item.url, &item.target, &item.icon, &item.textCopy})
                String(*s);
            item.expanded = Number<int32_t>() != 0;
            Items(item.children, depth + 1);
        }
    }

private:
    const BYTE* m_p;
    const BYTE* m_end;
};

void LoadTreePeer(benchmark::State& state)
{
    const auto& bytes = MenuOf(state).record;
    for (auto _ : state) {
        PlainReader reader(bytes.data(), bytes.size());
        reader.Number<int32_t>(); // version
        reader.Number<int32_t>(); // id
        std::vector<PlainItem> items;
        reader.Items(items, 1);
        benchmark::DoNotOptimize(items.data());
    }
}

// --- store-record ---

void StoreOurs(benchmark::State& state)
{
    const Extension& ext = MenuOf(state).ext;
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
    const auto& items = MenuOf(state).flat;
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
    const Extension& ext = MenuOf(state).ext;
    for (auto _ : state)
        benchmark::DoNotOptimize(ext->GetHtml(_T("")).GetLength());
}

void MarkupPeer(benchmark::State& state)
{
    const CString html = MenuOf(state).ext->GetHtml(_T(""));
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
    const Extension& ext = MenuOf(state).ext;
    for (auto _ : state) {
        const int count = ext->GetURLCount();
        for (int n = 0; n < count; ++n)
            benchmark::DoNotOptimize(ext->GetURL(n));
    }
}

void LinkWalkPeer(benchmark::State& state)
{
    const auto& items = MenuOf(state).flat;
    for (auto _ : state) {
        for (const CMenuItem* item : items) {
            CString url = item->m_strURL;
            benchmark::DoNotOptimize(url);
        }
    }
}

} // namespace

void RegisterItemCases()
{
    for (long long n : kItemCounts) {
        const std::string size = std::to_string(n) + " items";
        const double seconds = LongRunSeconds(n >= 10000);
        RegisterPair("load-record", size, LoadOurs, LoadFlatPeer, n, seconds);
        RegisterPair("load-record-tree", size, LoadOurs, LoadTreePeer, n, seconds);
        RegisterPair("store-record", size, StoreOurs, StorePeer, n, seconds);
        RegisterPair("markup", size, MarkupOurs, MarkupPeer, n, seconds);
        RegisterPair("link-walk", size, LinkWalkOurs, LinkWalkPeer, n, seconds);
    }
}
