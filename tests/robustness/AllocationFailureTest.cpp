// Makes the k-th allocation of an operation fail, for k = 1, 2, ... until the
// operation succeeds, and checks each time that the caller sees
// CMemoryException, that nothing leaks and that the object stays usable.
// The framework's pools are turned off here, so that every string and array
// block is an allocation of the failing heap (PoolFailureTest.cpp walks the
// pools' own refills).
#include "ExtensionPtr.h"
#include "FailingHeap.h"
#include "TestUtil.h"

#include "extension/OrvaneExtension.h"
#include "framework/base/Convert.h"
#include "framework/base/Exceptions.h"
#include "output/MenuMarkup.h"
#include "site/SiteStructure.h"

#include <cstdlib>
#include <functional>
#include <stdexcept>

// Before the first allocation, which fixes the pools' mode for the process.
static const bool g_bPoolsOff = setenv("TRESSLIN_POOL", "off", 1) == 0;

namespace {

Bytes SampleRecord()
{
    ExtensionPtr obj = NewExtension();
    return Store(*obj);
}

Bytes NonAsciiRecord()
{
    ExtensionPtr obj = NewExtension();
    obj->m_arrItems[0].m_strText = U8("Caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80");
    obj->m_arrItems[1].m_arrChildren[0].m_strURL = U8("http://example.com/\xC3\xBC");
    obj->m_strFontName = U8("\xE6\xA5\xB7\xE4\xBD\x93");
    obj->m_mapBreakpoints.SetAt(_T("768"), _T("14"));
    return Store(*obj);
}

// Runs operation on a fresh object with allocation k failing, for every k
// until it succeeds; returns the number of allocations the operation made.
long FailEachAllocation(const std::function<void(COrvaneExtension&)>& operation, const Bytes& check)
{
    for (long k = 1;; ++k) {
        long before = g_nLive;
        {
            ExtensionPtr obj = NewExtension();
            g_nCount = 0;
            g_nFailAt = k;
            bool failed = false;
            try {
                operation(*obj);
            } catch (CMemoryException&) {
                failed = true;
            } catch (...) {
                g_nFailAt = 0;
                ADD_FAILURE() << "allocation " << k << ": an exception other than CMemoryException";
                return -1;
            }
            g_nFailAt = 0;
            if (!failed)
                return k - 1;
            // Still usable: it stores, and it loads a whole record.
            Store(*obj);
            Load(check, *obj);
            if (Store(*obj) != check) {
                ADD_FAILURE() << "allocation " << k << ": the object does not load correctly afterwards";
                return -1;
            }
        }
        if (g_nLive != before) {
            ADD_FAILURE() << "allocation " << k << ": " << g_nLive - before << " blocks leaked";
            return -1;
        }
    }
}

} // namespace

TEST(AllocationFailureTest, EveryBlockComesFromTheHeap)
{
    ASSERT_TRUE(g_bPoolsOff);
    EXPECT_FALSE(AfxGetPoolState().bPooling);
    const long before = g_nLive;
    CString text(WCHAR('x'), 20);
    EXPECT_EQ(g_nLive, before + 1);
}

TEST(AllocationFailureTest, LoadingARecord)
{
    for (const Bytes& record : {SampleRecord(), NonAsciiRecord()}) {
        long allocations = FailEachAllocation([&](COrvaneExtension& obj) { Load(record, obj); }, record);
        EXPECT_GT(allocations, 30); // every item, every non-empty text
    }
}

TEST(AllocationFailureTest, StoringARecord)
{
    Bytes record = SampleRecord();
    long allocations = FailEachAllocation([](COrvaneExtension& obj) {
        CMemFile file;
        CArchive ar(&file, CArchive::store);
        obj.Serialize(ar);
        ar.Close();
    }, record);
    EXPECT_GT(allocations, 0);
}

TEST(AllocationFailureTest, BuildingTheMarkup)
{
    const Bytes record = NonAsciiRecord();
    // The non-ASCII menu with a file link and a publish table, so that the
    // link rule and the folder lookup allocate too; set up unarmed.
    auto prepare = [&](COrvaneExtension& obj) {
        const long failAt = g_nFailAt;
        g_nFailAt = 0;
        Load(record, obj);
        CStringArray folders;
        folders.Add(_T("PDF|Files"));
        obj.SetPublishFolders(folders);
        obj.m_arrItems[2].m_strURL = _T("file://C:\\Docs\\Guide.pdf");
        g_nCount = 0;
        g_nFailAt = failAt;
    };
    auto build = [](COrvaneExtension& obj) {
        CString html = obj.GetHtml(_T(""));
        g_nFailAt = 0;
        if (html.Find(_T("./files/Guide.pdf")) < 0)
            throw std::logic_error("the markup lacks the published file link");
    };
    // A menu's first build grows the output as it goes.
    const long firstBuild = FailEachAllocation([&](COrvaneExtension& obj) {
        prepare(obj);
        build(obj);
    }, record);
    EXPECT_GE(firstBuild, 2);

    // Each later build of the same menu reserves the length of the one
    // before and copies each item's kept markup, the file link's included,
    // so what is left is that one block, however many items the menu has
    // (about 30).
    ExtensionPtr obj = NewExtension();
    prepare(*obj);
    build(*obj);
    long laterBuild = -1;
    for (long k = 1; laterBuild < 0; ++k) {
        const long before = g_nLive;
        g_nCount = 0;
        g_nFailAt = k;
        try {
            build(*obj);
            laterBuild = k - 1;
        } catch (CMemoryException&) {
        }
        g_nFailAt = 0;
        ASSERT_EQ(g_nLive, before) << "allocation " << k << ": blocks leaked";
    }
    EXPECT_GE(firstBuild, laterBuild);
    EXPECT_EQ(laterBuild, 1) << "the markup allocates for an unchanged item";

    // A build after a change of a text and of the table makes those items'
    // markup again. One that fails part way must leave nothing kept that a
    // later build trusts wrongly: not for the new table, and not for the
    // old one either (the file link's markup made for the new table must
    // not be taken for the old one's).
    const auto table = [](LPCWSTR entry) {
        CStringArray folders;
        folders.Add(entry);
        return folders;
    };
    for (long k = 1, failures = 1; failures; ++k) {
        ExtensionPtr changed = NewExtension();
        prepare(*changed);
        build(*changed);
        CStringArray docs = table(_T("PDF|Docs"));
        changed->SetPublishFolders(docs);
        changed->m_arrItems[0].m_strText += _T(" more");
        g_nCount = 0;
        g_nFailAt = k;
        failures = 0;
        try {
            changed->GetHtml(_T(""));
        } catch (CMemoryException&) {
            failures = 1;
        }
        g_nFailAt = 0;
        for (LPCWSTR entry : {_T("PDF|Files"), _T("PDF|Docs")}) {
            CStringArray folders = table(entry);
            changed->SetPublishFolders(folders);
            EXPECT_EQ(changed->GetHtml(_T("")), MenuMarkup(changed->m_arrItems, changed->m_arrPublishFolders))
                << "allocation " << k << ", " << WideToUtf8(CString(entry));
        }
    }
}

TEST(AllocationFailureTest, ReadingASiteStructure)
{
    // Every kind of storage the reader uses: the copy of the text, element
    // blocks, a content, a tag with two "<" and data split by a stray ">"
    // (both kept beside the text), a root described twice, attribute pairs.
    const CString site = _T("<?xml version=\"1.0\"?>\r\n< a=\"1\"><site b=\"2\">x>y<folder name=\"F\">")
                         _T("<page<x name=\"P\"/>text<page name=\"Home\" current_page=\"true\"/></folder></site>");
    long allocations = FailEachAllocation([&](COrvaneExtension& obj) {
        obj.SetSiteStructure(site);
        CXmlDocument& doc = obj.m_docSiteStructure;
        const CXmlElement* page = FindCurrentPage(doc);
        if (!page || page->GetAttribute(_T("name")) != _T("Home") || doc.m_root.GetAttribute(_T("a")) != _T("1") ||
            FindPageByName(doc, _T("P")) == nullptr)
            throw std::logic_error("the site structure was read wrongly");
    }, SampleRecord());
    EXPECT_GT(allocations, 5);
}

// Unclosed tags make one element per ">": a text of 5,000,000 of them after
// the root's start tag is a chain of 5,000,000 elements, which must take at
// most 60 bytes each, the copy of the text included.
TEST(AllocationFailureTest, AChainOfElementsTakesAtMostSixtyBytesEach)
{
    constexpr int kElements = 5 * 1000 * 1000;
    CString text = _T("<site>");
    text += CString(WCHAR('>'), kElements);
    CXmlDocument doc;
    const size_t before = g_nLiveBytes;
    g_nPeakBytes = before;
    doc.Parse(text);
    const size_t peak = g_nPeakBytes - before;
    int depth = 0;
    for (const CXmlElement* e = doc.m_root.GetFirstChildElement(); e; e = e->GetFirstChildElement())
        ++depth;
    EXPECT_EQ(depth, kElements);
    EXPECT_LE(peak, 60u * kElements) << peak / kElements << " bytes per element";
}

TEST(AllocationFailureTest, EveryPrefixOfAValidRecordFailsCleanly)
{
    ExtensionPtr empty = NewExtension();
    empty->m_arrItems.RemoveAll();
    for (const Bytes& record : {SampleRecord(), NonAsciiRecord(), Store(*empty)}) {
        for (size_t n = 0; n < record.size(); ++n) {
            SCOPED_TRACE(n); // before the count: the trace allocates
            long before = g_nLive;
            {
                ExtensionPtr obj = NewExtension();
                Bytes prefix(record.begin(), record.begin() + static_cast<long>(n));
                EXPECT_ARCHIVE_ERROR(Load(prefix, *obj), CArchiveException::endOfFile, n);
            }
            EXPECT_EQ(g_nLive, before) << "leak after a prefix of " << n << " bytes";
        }
    }
}
