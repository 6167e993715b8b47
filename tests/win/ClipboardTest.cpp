// The OLE clipboard classes: an archive written into global memory goes onto
// the clipboard and comes back as a file. These tests own the clipboard
// while they run (RESOURCE_LOCK clipboard).
#include "TestUtil.h"

#include "framework/base/Archive.h"
#include "framework/win/App.h"
#include "framework/win/OleData.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class ClipboardTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(AfxOleInit()); }
    CWinApp m_app{L"Clipboard Test"}; // ends OLE, which renders what is left on the clipboard
    UINT m_cfFormat = RegisterClipboardFormatW(L"TRESSLIN_TEST_DATA");
    UINT m_cfOther = RegisterClipboardFormatW(L"TRESSLIN_TEST_OTHER");
};

Bytes ReadAll(CFile& file)
{
    Bytes bytes(static_cast<size_t>(file.GetLength()));
    UINT nGot = file.Read(bytes.data(), static_cast<UINT>(bytes.size()));
    bytes.resize(nGot);
    return bytes;
}

TEST_F(ClipboardTest, ArchiveBytesGoThroughTheClipboard)
{
    CSharedFile file(GMEM_MOVEABLE, 4096);
    {
        CArchive ar(&file, CArchive::store, 4096);
        ar.WriteCount(1);
        ar << CString(_T("Home"));
        ar.Close();
    }
    EXPECT_EQ(file.GetLength(), 14u);
    HGLOBAL hData = file.Detach();
    ASSERT_NE(hData, nullptr);
    EXPECT_EQ(GlobalSize(hData), 4096u); // grown in steps of 4096 bytes

    auto* pSource = new COleDataSource;
    pSource->CacheGlobalData(static_cast<CLIPFORMAT>(m_cfFormat), hData);
    pSource->SetClipboard(); // the clipboard owns it now

    COleDataObject data;
    ASSERT_TRUE(data.AttachClipboard());
    EXPECT_TRUE(data.IsDataAvailable(static_cast<CLIPFORMAT>(m_cfFormat)));
    EXPECT_FALSE(data.IsDataAvailable(static_cast<CLIPFORMAT>(m_cfOther)));
    EXPECT_EQ(data.GetFileData(static_cast<CLIPFORMAT>(m_cfOther)), nullptr);
    std::unique_ptr<CFile> pFile(data.GetFileData(static_cast<CLIPFORMAT>(m_cfFormat)));
    ASSERT_NE(pFile, nullptr);
    ASSERT_EQ(pFile->GetLength(), 4096u);
    {
        CArchive ar(pFile.get(), CArchive::load, 4096);
        EXPECT_EQ(ar.ReadCount(), 1u);
        CString text;
        ar >> text;
        EXPECT_EQ(text, _T("Home"));
        EXPECT_EQ(ar.GetPosition(), 14);
    }

    // What other programs see: the format on the system clipboard.
    data.Release();
    ASSERT_TRUE(OpenClipboard(nullptr));
    EXPECT_TRUE(IsClipboardFormatAvailable(m_cfFormat));
    HANDLE hSystem = GetClipboardData(m_cfFormat);
    ASSERT_NE(hSystem, nullptr);
    const BYTE* pBytes = static_cast<const BYTE*>(GlobalLock(hSystem));
    ASSERT_NE(pBytes, nullptr);
    EXPECT_EQ(ToHex(Bytes(pBytes, pBytes + 14)), "01 00 FF FE FF 04 48 00 6F 00 6D 00 65 00");
    GlobalUnlock(hSystem);
    CloseClipboard();
}

TEST_F(ClipboardTest, ANewSourceReplacesTheOldOne)
{
    for (UINT cfFormat : {m_cfOther, m_cfFormat}) {
        CSharedFile file;
        BYTE byte = 7;
        file.Write(&byte, 1);
        auto* pSource = new COleDataSource;
        pSource->CacheGlobalData(static_cast<CLIPFORMAT>(cfFormat), file.Detach());
        pSource->SetClipboard();
    }
    COleDataObject data;
    ASSERT_TRUE(data.AttachClipboard());
    EXPECT_TRUE(data.IsDataAvailable(static_cast<CLIPFORMAT>(m_cfFormat)));
    EXPECT_FALSE(data.IsDataAvailable(static_cast<CLIPFORMAT>(m_cfOther)));
}

TEST_F(ClipboardTest, ASourceNeverPutOnTheClipboardIsTheMakersToDelete)
{
    CSharedFile file;
    BYTE byte = 1;
    file.Write(&byte, 1);
    HGLOBAL hData = file.Detach();
    ASSERT_NE(GlobalSize(hData), 0u);
    auto* pSource = new COleDataSource;
    pSource->CacheGlobalData(static_cast<CLIPFORMAT>(m_cfFormat), hData);
    delete pSource;
    // The block it held is freed with it: its handle is no longer valid.
    EXPECT_EQ(GlobalSize(hData), 0u);
    EXPECT_EQ(GlobalFlags(hData), static_cast<UINT>(GMEM_INVALID_HANDLE));
}

TEST(SharedFileTest, GrowsInStepsAndReadsBack)
{
    CSharedFile file(GMEM_MOVEABLE, 4096);
    Bytes chunk(5000, 0xAB);
    file.Write(chunk.data(), static_cast<UINT>(chunk.size()));
    EXPECT_EQ(file.GetLength(), 5000u);
    HGLOBAL hData = file.Detach();
    EXPECT_EQ(GlobalSize(hData), 8192u);
    EXPECT_EQ(file.GetLength(), 0u);

    CSharedFile reader;
    reader.SetHandle(hData, FALSE);
    EXPECT_EQ(reader.GetLength(), 8192u);
    Bytes back = ReadAll(reader);
    ASSERT_EQ(back.size(), 8192u);
    EXPECT_EQ(back[0], 0xAB);
    EXPECT_EQ(back[4999], 0xAB);
    EXPECT_EQ(reader.Read(back.data(), 1), 0u);
    // A block given for reading only does not grow.
    EXPECT_THROW(reader.Write(back.data(), 1), CMemoryException);
}

} // namespace
