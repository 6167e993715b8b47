#include "host/files/StagedFolder.h"

#include "host/files/HostError.h"
#include "host/files/InputFiles.h"
#include "host/files/SafeWrite.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <system_error>

namespace fs = std::filesystem;

namespace {

constexpr size_t kBlock = 1 << 16;

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

// A file of the folder counts as holding the bytes only where it is a
// regular file of its own: one with a second name (a planted hard link) is
// replaced, so that the site never shares an inode with a file outside it.
bool IsPlainFile(const fs::path& path, uintmax_t& nSize)
{
    uintmax_t nLinks = 0;
    return StagedFolder::RegularFileFacts(path, nSize, nLinks) && nLinks == 1;
}

bool HoldsBytes(const fs::path& path, std::string_view bytes)
{
    uintmax_t nSize = 0;
    if (!IsPlainFile(path, nSize) || nSize != bytes.size())
        return false;
    FilePtr file(OpenFile(path, "rb"));
    if (!file)
        return false;
    char buffer[kBlock];
    for (size_t at = 0;;) {
        const size_t n = std::fread(buffer, 1, sizeof buffer, file.get());
        if (n == 0)
            return at == bytes.size() && !std::ferror(file.get());
        if (at + n > bytes.size() || std::memcmp(buffer, bytes.data() + at, n) != 0)
            return false;
        at += n;
    }
}

bool HoldsFile(const fs::path& path, const fs::path& from)
{
    uintmax_t nSize = 0;
    std::error_code error;
    if (!IsPlainFile(path, nSize) || fs::file_size(from, error) != nSize || error)
        return false;
    FilePtr a(OpenFile(path, "rb"));
    FilePtr b(OpenFile(from, "rb"));
    if (!a || !b)
        return false;
    auto bufferA = std::make_unique<char[]>(kBlock);
    auto bufferB = std::make_unique<char[]>(kBlock);
    for (;;) {
        const size_t n = std::fread(bufferA.get(), 1, kBlock, a.get());
        if (std::fread(bufferB.get(), 1, kBlock, b.get()) != n || std::memcmp(bufferA.get(), bufferB.get(), n) != 0)
            return false;
        if (n < kBlock)
            return !std::ferror(a.get()) && !std::ferror(b.get());
    }
}

// A short mark of the folder's name, so that staging folders of sibling
// folders, which share the parent, are told apart (FNV-1a).
std::string NameMark(const std::string& strName)
{
    uint32_t hash = 2166136261u;
    for (unsigned char c : strName)
        hash = (hash ^ c) * 16777619u;
    char text[9];
    std::snprintf(text, sizeof text, "%08x", hash);
    return text;
}

const char kStagePrefix[] = ".tresslin-stage-";

} // namespace

StagedFolder::StagedFolder(const fs::path& folder, Replace replace)
{
    std::error_code error;
    m_folder = fs::absolute(folder, error).lexically_normal();
    if (!m_folder.has_filename())
        m_folder = m_folder.parent_path();
    m_parent = m_folder.parent_path();
    m_given = folder;
    m_strName = PathToUtf8(folder);
    m_bExisted = fs::exists(fs::symlink_status(m_folder, error));
    if (replace == Replace::fileByFile)
        return;
    FinishExchange();
    RemoveLeftovers();
    m_strNote = WhyNotExchanged();
    if (m_strNote.empty()) {
        fs::create_directories(m_parent, error);
        m_stage = m_parent / PathFromUtf8(StageName());
        m_strNote = MakeStage();
        m_staged = m_strNote.empty();
    }
    if (!m_strNote.empty())
        m_strNote = m_strName + ": the folder cannot be replaced at once (" + m_strNote +
                    "); its files are replaced one by one";
}

StagedFolder::~StagedFolder()
{
    if (m_staged && !m_bCommitted) {
        std::error_code ignored;
        fs::remove_all(m_stage, ignored);
    }
}

std::string StagedFolder::StageName() const
{
    return kStagePrefix + NameMark(PathToUtf8(m_folder.filename())) + "-" + safe_write::RandomHex();
}

// Only names of the tool's own pattern, only in the parent (staging folders
// of this folder) and in the folder (temporary files), and never through a
// link: recursive_directory_iterator does not enter linked folders, and a
// link of a staging name is left alone.
void StagedFolder::RemoveLeftovers()
{
    std::error_code error;
    const std::string prefix = kStagePrefix + NameMark(PathToUtf8(m_folder.filename())) + "-";
    for (fs::directory_iterator it(m_parent, error), end; !error && it != end; it.increment(error)) {
        const std::string name = PathToUtf8(it->path().filename());
        if (name.size() != prefix.size() + 32 || name.compare(0, prefix.size(), prefix) != 0)
            continue;
        std::error_code ignored;
        if (fs::is_directory(it->symlink_status(ignored)))
            fs::remove_all(it->path(), ignored);
    }
    if (!fs::is_directory(fs::symlink_status(m_folder, error)))
        return;
    for (fs::recursive_directory_iterator it(m_folder, error), end; !error && it != end; it.increment(error)) {
        std::error_code ignored;
        if (safe_write::IsTemporaryName(PathToUtf8(it->path().filename())) &&
            fs::is_regular_file(it->symlink_status(ignored)))
            fs::remove(it->path(), ignored);
    }
}

bool StagedFolder::Write(const std::string& strPath, std::string_view bytes)
{
    return Put(strPath, bytes, nullptr);
}

bool StagedFolder::Copy(const fs::path& from, const std::string& strPath)
{
    return Put(strPath, {}, &from);
}

namespace {

// Hands the bytes, or those of the file at pFrom block by block, to write.
template <typename Write>
void PassBytes(std::string_view bytes, const fs::path* pFrom, Write write)
{
    if (!pFrom) {
        write(bytes);
        return;
    }
    FilePtr in(OpenFile(*pFrom, "rb"));
    if (!in)
        throw InputError(PathToUtf8(*pFrom), "cannot open the file");
    auto buffer = std::make_unique<char[]>(kBlock);
    for (size_t n; (n = std::fread(buffer.get(), 1, kBlock, in.get())) > 0;)
        write(std::string_view(buffer.get(), n));
    if (std::ferror(in.get()))
        throw InputError(PathToUtf8(*pFrom), "cannot read the file");
}

} // namespace

// In the staging folder a file is written under its own name, as nothing
// sees it before the exchange, and not flushed: SyncStage makes them all
// durable together. In the folder itself each file is replaced safely.
bool StagedFolder::Put(const std::string& strPath, std::string_view bytes, const fs::path* pFrom)
{
    const fs::path relative = PathFromUtf8(strPath);
    const fs::path target = m_folder / relative;
    const std::string name = PathToUtf8(m_given / relative);
    safe_write::RefuseReadOnly(target, name);
    const bool bSame = pFrom ? HoldsFile(target, *pFrom) : HoldsBytes(target, bytes);
    const fs::path written = m_staged ? m_stage / relative : m_given / relative;
    MakeFolders(written.parent_path());
    if (bSame) {
        if (m_staged && !LinkFile(target, written))
            throw InputError(name, "cannot create the file (it is written twice)");
        return false;
    }
    if (!m_staged) {
        PendingFile file(written, name, LinkAtTarget::replace);
        PassBytes(bytes, pFrom, [&](std::string_view block) { file.Write(block); });
        file.Commit();
        return true;
    }
    safe_write::NativeFile file = safe_write::CreateExclusive(written, target, name);
    if (file == safe_write::kNoFile)
        throw InputError(name, "cannot create the file (it is written twice)");
    struct Closer {
        safe_write::NativeFile& file;
        ~Closer() { safe_write::Close(file); }
    } closer{file};
    PassBytes(bytes, pFrom, [&](std::string_view block) { safe_write::WriteAll(file, block, name); });
    if (!safe_write::Close(file))
        throw InputError(name, "cannot write the file (" + ErrnoText(errno) + ")");
    return true;
}

// Pages come many to a folder: each folder is made once.
void StagedFolder::MakeFolders(const fs::path& folder)
{
    {
        std::lock_guard<std::mutex> lock(m_foldersMutex);
        if (m_made.count(folder.native()))
            return;
    }
    std::error_code error;
    fs::create_directories(folder, error);
    if (error)
        return; // the file's own creation says why
    std::lock_guard<std::mutex> lock(m_foldersMutex);
    m_made.insert(folder.native());
}

bool StagedFolder::Adopt(const std::string& strPath)
{
    if (!m_staged)
        return true;
    const fs::path target = m_folder / PathFromUtf8(strPath);
    const fs::path staged = m_stage / PathFromUtf8(strPath);
    if (!HoldsFile(target, staged))
        return true;
    // Linked under a name of its own first, so that the staged copy is
    // replaced in one step.
    const fs::path linked = staged.parent_path() / PathFromUtf8(safe_write::TemporaryName());
    if (!LinkFile(target, linked))
        return true;
    std::error_code error;
    fs::rename(linked, staged, error);
    if (error) {
        fs::remove(linked, error);
        return true;
    }
    return false;
}

// The files of the folder that the publish did not write, linked into the
// staging folder as they are (links as links); what a killed run left is not.
void StagedFolder::KeepOtherFiles()
{
    std::error_code error;
    fs::recursive_directory_iterator it(m_folder, error);
    if (error)
        throw InputError(m_strName, "cannot read the folder (" + error.message() + ")");
    for (fs::recursive_directory_iterator end; it != end; it.increment(error)) {
        if (error)
            throw InputError(m_strName, "cannot read the folder (" + error.message() + ")");
        const fs::path& path = it->path();
        if (safe_write::IsTemporaryName(PathToUtf8(path.filename())))
            continue;
        const fs::path staged = m_stage / path.lexically_relative(m_folder);
        std::error_code ignored;
        if (!it->is_symlink() && it->is_directory()) {
            // Made unless the new site has it, or a file in its place.
            if (!fs::create_directory(staged, path, ignored) && !fs::is_directory(fs::symlink_status(staged, ignored)))
                it.disable_recursion_pending();
            continue;
        }
        // A name the new site holds already (written, or copied by the
        // module) stays the new site's.
        LinkFile(path, staged);
    }
}

void StagedFolder::Commit()
{
    if (m_staged) {
        if (m_bExisted)
            KeepOtherFiles();
        SyncStage();
        Exchange();
        m_bCommitted = true;
        std::error_code ignored;
        if (m_bExisted)
            fs::remove_all(m_stage, ignored);
    }
    m_bCommitted = true;
}
