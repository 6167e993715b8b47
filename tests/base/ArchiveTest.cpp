/*
 * Pins down the byte format that CArchive writes and reads, and how it behaves at its limits:
 * short data, huge lengths, the wrong direction, buffer edges and use after closing. Values are
 * stored into a memory or disk file, compared with bytes written out in the test, and in several
 * tests loaded again. Written and LoadText cover the cases that need just the bytes or one string;
 * tests that depend on buffer size, position or file kind set up their own archive.
 */
#include "TestUtil.h"

#include "framework/base/Archive.h"
#include "framework/base/Exceptions.h"
#include "framework/base/File.h"

#include <cstdio>
#include <functional>
#include <vector>

namespace {

// The archive is closed before the bytes are copied, so that whatever it still buffers has reached
// the file.
Bytes Written(const std::function<void(CArchive&)>& write)
{
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    write(ar);
    ar.Close();
    return Bytes(file.Data().begin(), file.Data().end());
}

// Also expects the string to use up the input, so a length read too short fails here. An exception
// from the read passes through to the caller, which the test of huge lengths relies on.
CString LoadText(const Bytes& bytes)
{
    CMemFile file(bytes.data(), bytes.size());
    CArchive ar(&file, CArchive::load);
    CString s;
    ar >> s;
    EXPECT_EQ(ar.GetRemaining(), 0u);
    return s;
}

} // namespace

TEST(CArchiveTest, IntegersAreLittleEndian)
{
    // 0x00A9A9A9 must come out as A9 A9 A9 00 and 0x1234 as 34 12. The values follow each other
    // without padding.
    Bytes b = Written([](CArchive& ar) { ar << int32_t(101) << uint32_t(0x00A9A9A9) << int32_t(-1) << uint16_t(0x1234); });
    EXPECT_EQ(ToHex(b), "65 00 00 00 A9 A9 A9 00 FF FF FF FF 34 12");
}

TEST(CArchiveTest, CountEncodings)
{
    struct Case {
        uint64_t count;
        const char* bytes;
    };
    // The cases sit on both sides of each change of width. A count up to 65534 takes two bytes; FF
    // FF there announces a 4-byte count, and FF FF FF FF in that one announces an 8-byte count. So
    // 65535 itself needs the 4-byte form, and 0xFFFFFFFF takes 2 + 4 + 8 = 14 bytes, the size of
    // raw below.
    const Case cases[] = {
        {0,           "00 00"},
        {65534,       "FE FF"},
        {65535,       "FF FF FF FF 00 00"},
        {0xFFFFFFFEu, "FF FF FE FF FF FF"},
        {0xFFFFFFFFu, "FF FF FF FF FF FF FF FF FF FF 00 00 00 00"},
    };
    for (const Case& c : cases) {
        Bytes b = Written([&](CArchive& ar) { ar.WriteCount(c.count); });
        EXPECT_EQ(ToHex(b), c.bytes);
        // The encoding through a pointer, which records of a known size use.
        BYTE raw[14];
        // PutCount returns the end of what it wrote, which closes the range here, so a wrong
        // length fails as well as a wrong byte.
        EXPECT_EQ(ToHex(Bytes(raw, CArchive::PutCount(raw, c.count))), c.bytes);
        EXPECT_EQ(CArchive::CountBytes(c.count), b.size());
        CMemFile file(b.data(), b.size());
        CArchive ar(&file, CArchive::load);
        EXPECT_EQ(ar.ReadCount(), c.count);
    }
}

TEST(CArchiveTest, StringLengthEncodings)
{
    struct Case {
        int length;
        const char* head; // tag and length bytes
    };
    // After the tag FF FE FF comes a 1-byte length up to 254, then FF and a 2-byte length, then FF
    // FF and a 4-byte length. The 2-byte form ends at 65533 here, whereas WriteCount still puts
    // 65534 into two bytes, so the two encodings cannot be swapped.
    const Case cases[] = {
        {0,     "FF FE FF 00"},
        {4,     "FF FE FF 04"},
        {254,   "FF FE FF FE"},
        {255,   "FF FE FF FF FF 00"},
        {65533, "FF FE FF FF FD FF"},
        {65534, "FF FE FF FF FF FF FE FF 00 00"},
    };
    for (const Case& c : cases) {
        CString text(WCHAR('a'), c.length);
        Bytes b = Written([&](CArchive& ar) { ar << text; });
        Bytes head = Hex(c.head);
        // Stops the test on a wrong size, because the next check slices the head off b. Each code
        // unit takes two bytes.
        ASSERT_EQ(b.size(), head.size() + 2 * static_cast<size_t>(c.length)) << c.length;
        EXPECT_EQ(ToHex(Bytes(b.begin(), b.begin() + static_cast<long>(head.size()))), c.head);
        EXPECT_EQ(LoadText(b), text);
        Bytes raw(b.size());
        EXPECT_EQ(CArchive::PutString(raw.data(), text), raw.data() + raw.size()) << c.length;
        EXPECT_EQ(raw, b) << c.length;
        EXPECT_EQ(CArchive::StringBytes(static_cast<uint64_t>(c.length)), b.size()) << c.length;
    }
    // Strings of these lengths are too big to build, so the sizes are checked at compile time. The
    // 10 is 3 tag bytes plus length fields of 1, 2 and 4 bytes; the 18 adds the 8-byte field
    // needed from 0xFFFFFFFF on.
    static_assert(CArchive::StringBytes(0xFFFFFFFEull) == 2 * 0xFFFFFFFEull + 10);
    static_assert(CArchive::StringBytes(0xFFFFFFFFull) == 2 * 0xFFFFFFFFull + 18);
    EXPECT_EQ(ToHex(Written([](CArchive& ar) { ar << CString(_T("Home")); })), "FF FE FF 04 48 00 6F 00 6D 00 65 00");
}

// A short string's code units are copied in blocks that overlap at the
// end: every length below the long head, each unit different, lands whole,
// in order, and not a byte past the string.
TEST(CArchiveTest, ShortStringsOfEveryLengthThroughAPointer)
{
    for (int length = 0; length < 0xFF; ++length) {
        CString text;
        // Unit i is 0x100 + i, stored as the bytes i and 01. The longest string has 254 units, so
        // i fits its byte and no two units are alike.
        for (int i = 0; i < length; ++i)
            text += static_cast<WCHAR>(0x100 + i);
        Bytes expected = Hex("FF FE FF");
        expected.push_back(static_cast<BYTE>(length));
        for (int i = 0; i < length; ++i) {
            expected.push_back(static_cast<BYTE>(i));
            expected.push_back(0x01);
        }
        // One guard byte lies before the string and 15 after it, all 0xA5, so a write outside the
        // string shows up. Starting at offset 1 also puts the code units at an odd address.
        Bytes room(expected.size() + 16, 0xA5);
        ASSERT_EQ(CArchive::PutString(room.data() + 1, text), room.data() + 1 + expected.size()) << length;
        EXPECT_EQ(room.front(), 0xA5) << length;
        EXPECT_EQ(Bytes(room.begin() + 1, room.begin() + 1 + static_cast<long>(expected.size())), expected) << length;
        EXPECT_EQ(Bytes(room.begin() + 1 + static_cast<long>(expected.size()), room.end()), Bytes(15, 0xA5)) << length;
    }
}

// Room asked for beyond the buffer: what is buffered goes first, and the
// bytes written through the pointer follow in order, whether the room is the
// memory file's own or the buffer grown for a disk file.
TEST(CArchiveTest, WriteRoomLargerThanTheBuffer)
{
    char path[] = "tresslin-archive-room.bin";
    for (bool bDisk : {false, true}) {
        // With a 256-byte buffer that already holds 9 bytes, 10 still fits, 256 fits only an empty
        // buffer, and 1000 exceeds the buffer altogether.
        for (size_t size : {10u, 256u, 1000u}) {
            CMemFile memory;
            CFile disk;
            if (bDisk) {
                ASSERT_TRUE(disk.Open(Utf8ToWide(path), CFile::modeWrite | CFile::modeCreate));
            }
            CArchive ar(bDisk ? static_cast<CFile*>(&disk) : &memory, CArchive::store, 256);
            ar << uint8_t(0xA5) << CString(_T("ab"));
            BYTE* p = ar.GetWriteRoom(size);
            for (size_t i = 0; i < size; ++i)
                p[i] = static_cast<BYTE>(i);
            ar.CommitWrite(size);
            ar << uint16_t(0xBEEF);
            // The position is checked before Close, so it must count bytes that may not have
            // reached the file yet. The 8 is the string "ab": a 4-byte head and two code units.
            EXPECT_EQ(ar.GetPosition(), static_cast<int64_t>(1 + 8 + size + 2));
            ar.Close();
            Bytes expected = Hex("A5 FF FE FF 02 61 00 62 00");
            for (size_t i = 0; i < size; ++i)
                expected.push_back(static_cast<BYTE>(i));
            expected.insert(expected.end(), {0xEF, 0xBE});
            Bytes written(memory.Data().begin(), memory.Data().end());
            if (bDisk) {
                disk.Close();
                ASSERT_TRUE(disk.Open(Utf8ToWide(path), CFile::modeRead));
                written.resize(static_cast<size_t>(disk.GetLength()));
                EXPECT_EQ(disk.Read(written.data(), static_cast<UINT>(written.size())), written.size());
                disk.Close();
            }
            EXPECT_EQ(written, expected) << bDisk << " " << size;
        }
    }
    std::remove(path);
    CMemFile file(nullptr, 0);
    CArchive loading(&file, CArchive::load);
    EXPECT_ARCHIVE_ERROR(loading.GetWriteRoom(1), CArchiveException::readOnly, 0);
}

TEST(CArchiveTest, NarrowStringsReadThroughTheAnsiCodePage)
{
    // Without the FF FE FF tag the first byte is the length and each character takes one byte: 04,
    // then the four letters.
    EXPECT_EQ(LoadText(Hex("04 48 6F 6D 65")), _T("Home"));
    EXPECT_EQ(LoadText(Hex("00")), _T(""));
    // A narrow string with a 2-byte length: FF, then the length 0x0003.
    EXPECT_EQ(LoadText(Hex("FF 03 00 61 62 63")), _T("abc"));
#ifndef _WIN32
    // Windows-1252: é, the euro sign, a right single quotation mark.
    EXPECT_EQ(LoadText(Hex("03 E9 80 92")), U8("\xC3\xA9\xE2\x82\xAC\xE2\x80\x99"));
#endif
}

TEST(CArchiveTest, DataThatEndsEarlyRaisesEndOfFileAtItsEnd)
{
    struct Case {
        const char* bytes;
        std::function<void(CArchive&)> read;
    };
    // Each input stops inside a different part: an integer, the 4-byte count after its FF FF
    // marker, the characters (four promised, one present), the string tag, and before the first
    // byte. The error must give the end of the data as its offset, so 3 for "65 00 00", not the 0
    // where the value began.
    const Case cases[] = {
        {"65 00 00",          [](CArchive& ar) { int32_t v; ar >> v; }},
        {"FF FF 01 00",       [](CArchive& ar) { ar.ReadCount(); }},
        {"FF FE FF 04 48 00", [](CArchive& ar) { CString s; ar >> s; }},
        {"FF FE",             [](CArchive& ar) { CString s; ar >> s; }},
        {"",                  [](CArchive& ar) { CString s; ar >> s; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        const Bytes b = Hex(c.bytes);
        CMemFile file(b.data(), b.size());
        CArchive ar(&file, CArchive::load);
        EXPECT_ARCHIVE_ERROR(c.read(ar), CArchiveException::endOfFile, b.size());
    }
}

TEST(CArchiveTest, HugeLengthsFailBeforeAllocating)
{
    // 2^62 code units and 4 billion narrow bytes: refused at once, no allocation tried.
    for (const char* bytes : {"FF FE FF FF FF FF FF FF FF FF 00 00 00 00 00 00 00 40 41 00",
                              "FF FF FF FF FF FF FE FF 41 42"}) {
        SCOPED_TRACE(bytes);
        const Bytes b = Hex(bytes);
        EXPECT_ARCHIVE_ERROR(LoadText(b), CArchiveException::endOfFile, b.size());
    }
}

TEST(CArchiveTest, DirectionIsChecked)
{
    CMemFile file;
    CArchive store(&file, CArchive::store);
    int32_t v = 0;
    // The cause names what the archive is, not what was tried: reading from a storing archive
    // gives writeOnly. Offset 0 shows that the refused call moved nothing.
    EXPECT_ARCHIVE_ERROR(store >> v, CArchiveException::writeOnly, 0);
    CArchive load(&file, CArchive::load);
    EXPECT_ARCHIVE_ERROR(load << v, CArchiveException::readOnly, 0);
}

TEST(CArchiveTest, LargeStringsCrossTheBufferOnDiskFiles)
{
    char path[] = "tresslin-archive-test.bin";
    CString text;
    // 70000 units need the 4-byte length and 140000 bytes, many times the 4096-byte buffer. The
    // pattern repeats every 1000 bytes, which does not divide 4096, so a buffer lost or written
    // twice would shift the text and be noticed.
    for (int i = 0; i < 70000; ++i)
        text += static_cast<WCHAR>(0x100 + i % 500);
    {
        CFile file;
        ASSERT_TRUE(file.Open(Utf8ToWide(path), CFile::modeWrite | CFile::modeCreate));
        CArchive ar(&file, CArchive::store, 4096);
        ar << int32_t(7) << text << CString(_T("tail"));
        ar.Close();
        file.Close();
    }
    CFile file;
    ASSERT_TRUE(file.Open(Utf8ToWide(path), CFile::modeRead));
    CArchive ar(&file, CArchive::load, 4096);
    int32_t seven;
    CString back, tail;
    ar >> seven >> back >> tail;
    EXPECT_EQ(seven, 7);
    EXPECT_EQ(back, text);
    EXPECT_EQ(tail, _T("tail"));
    EXPECT_EQ(ar.GetRemaining(), 0u);
    ar.Close();
    file.Close();
    std::remove(path);
}

// Strings and numbers of every short length at both parities of the buffer
// position, across the edges of the smallest buffer, both ways; each value
// must come back and the bytes must be the same whichever path wrote them.
TEST(CArchiveTest, ShortValuesAtEveryOffsetOfTheBuffer)
{
    for (int lead = 0; lead < 2; ++lead) {
        std::vector<CString> texts;
        // Steps by 1 up to length 40 and by more after that, which keeps the list short while
        // still passing 255, where the longer string head begins.
        for (int length = 0; length < 300; length += 1 + length / 40)
            texts.push_back(CString(static_cast<WCHAR>('a' + length % 26), length));
        auto write = [&](CArchive& ar) {
            for (int i = 0; i < lead; ++i)
                ar << uint8_t(0xA5);
            // Strings take an even number of bytes, and the numbers after each take 2 + 4 + 8 + 1
            // = 15, so parity flips with every record. The lead byte then gives each record the
            // other parity.
            for (size_t i = 0; i < texts.size(); ++i)
                ar << texts[i] << uint16_t(i) << int32_t(-static_cast<int>(i)) << uint64_t(i) << uint8_t(i);
        };
        CMemFile small;
        {
            CArchive ar(&small, CArchive::store, 256);
            write(ar);
            ar.Close();
        }
        // Written names no buffer size, so equal bytes show that a 256-byte buffer does not change
        // the output.
        EXPECT_EQ(Bytes(small.Data().begin(), small.Data().end()), Written(write)) << lead;
        // Storing left the file position at the end, so it has to go back before the same file is
        // loaded.
        small.SeekToBegin();
        CArchive ar(&small, CArchive::load, 256);
        for (int i = 0; i < lead; ++i) {
            uint8_t b;
            ar >> b;
            EXPECT_EQ(b, 0xA5);
        }
        for (size_t i = 0; i < texts.size(); ++i) {
            CString text;
            uint16_t w;
            int32_t d;
            uint64_t q;
            uint8_t b;
            ar >> text >> w >> d >> q >> b;
            ASSERT_EQ(text, texts[i]) << lead << " " << i;
            EXPECT_EQ(w, i);
            EXPECT_EQ(d, -static_cast<int>(i));
            EXPECT_EQ(q, i);
            EXPECT_EQ(b, static_cast<uint8_t>(i));
        }
        EXPECT_EQ(ar.GetRemaining(), 0u);
    }
}

TEST(CArchiveTest, NothingIsReadOrWrittenAfterClosing)
{
    const Bytes bytes = Written([](CArchive& ar) { ar << int32_t(1) << int32_t(2) << CString(_T("text")); });
    CMemFile file(bytes.data(), bytes.size());
    CArchive load(&file, CArchive::load);
    int32_t v;
    load >> v;
    // This is 4, after one int32_t. More data follows, so the failures below come from closing and
    // not from the end of the data.
    const int64_t position = load.GetPosition();
    load.Close();
    EXPECT_EQ(load.GetPosition(), position);
    // Once closed, the archive accepts neither direction: a loading one reports writeOnly on a
    // read, and the storing one below reports readOnly on a write. Strings are tried as well as
    // integers.
    EXPECT_ARCHIVE_ERROR(load >> v, CArchiveException::writeOnly, position);
    CString s;
    EXPECT_THROW(load >> s, CArchiveException);

    CMemFile out;
    CArchive store(&out, CArchive::store);
    store << int32_t(1);
    store.Close();
    EXPECT_ARCHIVE_ERROR(store << int32_t(2), CArchiveException::readOnly, 4);
    EXPECT_THROW(store << CString(_T("text")), CArchiveException);
    // The 4 bytes of the first integer are all the file may hold; the refused writes must leave
    // nothing behind.
    EXPECT_EQ(out.Data().size(), 4u);
}
