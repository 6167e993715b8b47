/*
 * Moves menu records between strings and the module's objects by running Serialize over an archive
 * on a StringFile. Loading refuses text first, then turns archive exceptions into InputError with
 * the source name, and finally demands that the record used up all the bytes. LoadMenuFile adds
 * the version, decoded from the record's first four bytes.
 */
#include "host/module/MenuFile.h"

#include "framework/base/Archive.h"
#include "framework/base/File.h"
#include "host/files/FileIO.h"
#include "host/files/HostError.h"

#include <algorithm>
#include <cstring>

UINT StringFile::Read(void* lpBuf, UINT nCount)
{
    // Cut to what is left, so the position never passes the end: with 10 bytes and position 8, a
    // request for 4 yields 2, and the next one 0.
    const size_t n = std::min<size_t>(nCount, m_read.size() - m_nPosition);
    if (n)
        std::memcpy(lpBuf, m_read.data() + m_nPosition, n);
    m_nPosition += n;
    return static_cast<UINT>(n);
}

void StringFile::Write(const void* lpBuf, UINT nCount)
{
    if (!m_pOut)
        AfxThrowArchiveException(CArchiveException::readOnly, static_cast<int64_t>(m_nPosition));
    m_pOut->append(static_cast<const char*>(lpBuf), nCount);
}

std::string DescribeArchiveError(const CArchiveException& e)
{
    std::string at = e.m_nOffset >= 0 ? " (at byte " + std::to_string(e.m_nOffset) + ")" : "";
    switch (e.m_cause) {
    case CArchiveException::endOfFile:
        return "the record ends early" + at;
    case CArchiveException::badFormat:
        // The loaders raise it for items nested deeper than they accept.
        return "items nested too deeply" + at;
    default:
        return std::string("the record cannot be read: ") + e.What() + at;
    }
}

namespace {

// A text named where a menu file belongs is named for what it is.
void RefuseTextAsRecord(const std::string& bytes, const std::string& strName)
{
    // The record test comes first, so that bytes which pass it are loaded even if their first text
    // byte is a brace.
    if (LooksLikeMenuRecord(bytes))
        return;
    switch (FirstTextByte(bytes)) {
    case '{':
        throw InputError(strName, "this is JSON; use tresslin import");
    case '<':
        throw InputError(strName, "this is XML; a site structure goes with --site");
    default:
        return;
    }
}

} // namespace

void LoadRecord(COrvaneExtension& object, const std::string& bytes, const std::string& strName)
{
    RefuseTextAsRecord(bytes, strName);
    int64_t end = 0;
    try {
        // The const string selects the string_view constructor, which reads; the non-const one in
        // StoreRecord selects the constructor that appends.
        StringFile file(bytes);
        CArchive ar(&file, CArchive::load);
        object.Serialize(ar);
        // Taken inside the block, as ar is gone after it.
        end = ar.GetPosition();
    } catch (const CArchiveException& e) {
        throw InputError(strName, DescribeArchiveError(e));
    } catch (const CMemoryException&) {
        throw InputError(strName, "out of memory while loading the record");
    } catch (const CException& e) {
        throw InputError(strName, std::string("the record cannot be read: ") + e.What());
    }
    if (end < static_cast<int64_t>(bytes.size()))
        throw InputError(strName, "bytes after the end of the record (at byte " + std::to_string(end) + ")");
}

std::string StoreRecord(COrvaneExtension& object)
{
    std::string bytes;
    StringFile file(bytes);
    CArchive ar(&file, CArchive::store);
    object.Serialize(ar);
    // Closed before the return, because ar and file still refer to bytes until the function ends.
    ar.Close();
    return bytes;
}

LoadedMenu LoadMenuFile(const Module& module, const std::string& strPath)
{
    const std::string name = SourceName(strPath);
    std::string bytes = ReadFileBytes(strPath);
    // The version starts at 0 because the loop below shifts the bytes in, last one first: 02 01 00
    // 00 ends as 0x0102, which is 258.
    LoadedMenu menu{module.Create(), 0};
    LoadRecord(*menu.object, bytes, name);
    // A loaded record holds at least its 4-byte version.
    for (int i = 3; i >= 0; --i)
        menu.nVersion = static_cast<int32_t>(static_cast<uint32_t>(menu.nVersion) << 8 | static_cast<unsigned char>(bytes[static_cast<size_t>(i)]));
    return menu;
}

void WriteMenuFile(const std::string& strPath, const std::string& bytes, std::string& strStdout)
{
    if (strPath == "-")
        strStdout += bytes;
    else
        WriteFileAtomically(PathFromUtf8(strPath), bytes, strPath);
}
