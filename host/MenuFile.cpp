/*
 * Moves menu records between bytes and objects by running the object's Serialize over an archive
 * in memory. LoadMenuFile reads the bytes, has the module create an object, fills it through
 * LoadRecord and then takes the version from the bytes themselves. StoreRecord goes the other way.
 * Archive, memory and framework exceptions raised while loading leave as InputError with the
 * source's name.
 */
#include "host/MenuFile.h"

#include "framework/base/Archive.h"
#include "framework/base/File.h"
#include "host/FileIO.h"
#include "host/HostError.h"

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

void LoadRecord(COrvaneExtension& object, const std::string& bytes, const std::string& strName)
{
    int64_t end = 0;
    try {
        CMemFile file(reinterpret_cast<const BYTE*>(bytes.data()), bytes.size());
        CArchive ar(&file, CArchive::load);
        object.Serialize(ar);
        end = ar.GetPosition();
    } catch (const CArchiveException& e) {
        throw InputError(strName, DescribeArchiveError(e));
    } catch (const CMemoryException&) {
        throw InputError(strName, "out of memory while loading the record");
    } catch (const CException& e) {
        throw InputError(strName, std::string("the record cannot be read: ") + e.What());
    }
    // Serialize stops where the record ends, so a 100-byte input whose record ends at 96 is
    // refused with offset 96.
    if (end < static_cast<int64_t>(bytes.size()))
        throw InputError(strName, "bytes after the end of the record (at byte " + std::to_string(end) + ")");
}

std::string StoreRecord(COrvaneExtension& object)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        object.Serialize(ar);
        // Closed before file.Data() is read, since an archive may hold bytes back in its buffer
        // until then.
        ar.Close();
    }
    return std::string(file.Data().begin(), file.Data().end());
}

LoadedMenu LoadMenuFile(const Module& module, const std::string& strPath)
{
    const std::string name = SourceName(strPath);
    std::string bytes = ReadFileBytes(strPath);
    LoadedMenu menu{module.Create(), 0};
    // Must come before the loop below, which relies on a loaded record having bytes 0 to 3. The
    // loop reads them as little-endian: 01 02 00 00 gives 513.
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
