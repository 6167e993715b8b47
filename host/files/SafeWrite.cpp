#include "host/files/SafeWrite.h"

#include "host/files/HostError.h"
#include "host/files/InputFiles.h"

#include <algorithm>
#include <random>
#include <system_error>

namespace safe_write {

std::filesystem::path::value_type g_szPending[kPendingCapacity];
volatile std::sig_atomic_t g_bPending = 0;

} // namespace safe_write

namespace {

// A write that follows a symbolic link replaces the file the link names and
// leaves the link in place.
std::filesystem::path FollowLinks(const std::filesystem::path& path, const std::string& strName)
{
    std::filesystem::path target = path;
    for (int hops = 0; hops < 40; ++hops) {
        std::error_code error;
        if (!std::filesystem::is_symlink(std::filesystem::symlink_status(target, error)))
            return target;
        std::filesystem::path next = std::filesystem::read_symlink(target, error);
        if (error)
            throw InputError(strName, "cannot follow the link (" + error.message() + ")");
        target = next.is_absolute() ? next : target.parent_path() / next;
    }
    throw InputError(strName, "cannot follow the link (too many levels of links)");
}

} // namespace

std::string safe_write::RandomHex()
{
    std::random_device random;
    static const char digits[] = "0123456789abcdef";
    std::string text;
    for (int i = 0; i < 4; ++i) {
        unsigned value = random();
        for (int j = 0; j < 8; ++j, value >>= 4)
            text += digits[value & 15];
    }
    return text;
}

std::string safe_write::TemporaryName()
{
    return ".tresslin-" + RandomHex() + ".tmp";
}

bool safe_write::IsTemporaryName(const std::string& strName)
{
    const std::string head = ".tresslin-", tail = ".tmp";
    if (strName.size() != head.size() + 32 + tail.size() || strName.compare(0, head.size(), head) != 0 ||
        strName.compare(strName.size() - tail.size(), tail.size(), tail) != 0)
        return false;
    return std::all_of(strName.begin() + static_cast<long>(head.size()), strName.end() - static_cast<long>(tail.size()),
                       [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

namespace {

void SetPending(const std::filesystem::path& path)
{
    const auto& native = path.native();
    if (native.size() >= safe_write::kPendingCapacity)
        return;
    std::copy(native.begin(), native.end(), safe_write::g_szPending);
    safe_write::g_szPending[native.size()] = 0;
    safe_write::g_bPending = 1;
}

void ClearPending()
{
    safe_write::g_bPending = 0;
}

} // namespace

PendingFile::PendingFile(const std::filesystem::path& path, const std::string& strName, LinkAtTarget link)
    : m_target(link == LinkAtTarget::replace ? path : FollowLinks(path, strName)), m_strName(strName)
{
    RefuseInputAsOutput(m_target, m_strName);
    if (link == LinkAtTarget::writeThrough) {
        m_file = safe_write::OpenDirectTarget(m_target, m_strName);
        if (m_file != safe_write::kNoFile) {
            m_bDirect = true;
            return;
        }
    }
    safe_write::RefuseReadOnly(m_target, m_strName);
    safe_write::InstallInterruptHandlers();
    // The name is random and the file is made exclusively, so nothing planted
    // beside the target in advance can receive the bytes. It does not hold
    // the target's name, so that a target of the longest name a folder takes
    // has a temporary file too.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::filesystem::path temporary = m_target.parent_path() / PathFromUtf8(safe_write::TemporaryName());
        m_file = safe_write::CreateExclusive(temporary, m_target, m_strName);
        if (m_file == safe_write::kNoFile)
            continue;
        m_temporary = temporary;
        SetPending(m_temporary);
        return;
    }
    throw InputError(m_strName, "cannot create the file (no free temporary name)");
}

PendingFile::~PendingFile()
{
    if (m_bDirect) {
        safe_write::Close(m_file);
        return;
    }
    if (m_temporary.empty())
        return;
    safe_write::Close(m_file);
    std::error_code ignored;
    std::filesystem::remove(m_temporary, ignored);
    ClearPending();
}

void PendingFile::Write(std::string_view bytes)
{
    safe_write::WriteAll(m_file, bytes, m_strName);
}

void PendingFile::Commit()
{
    // The bytes reach the disk before the name does, so a crash leaves the
    // old file or the new one, never an empty one.
    ReplaceTarget();
    m_temporary.clear();
    ClearPending();
}

void WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes, const std::string& strName,
                         LinkAtTarget link)
{
    PendingFile file(path, strName, link);
    file.Write(bytes);
    file.Commit();
}
