// Replacing a whole folder at once: the new folder is built in a staging
// folder beside it, on the same file system, made durable in one step and
// then put in the folder's place, so that a reader or a crash sees the whole
// old folder or the whole new one. Files whose bytes are already in the
// folder are linked into the staging folder instead of written, and so keep
// their inode and time; files of the folder that are not written are kept.
#pragma once

#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_set>

class StagedFolder {
public:
    // A site is replaced at once; a folder the user shares with other files
    // (publish --out) has its files replaced one by one, and nothing else in
    // it is looked at.
    enum class Replace { atOnce, fileByFile };

    // Removes what a killed run left for this folder (staging folders beside
    // it, temporary files in it), then makes the staging folder. Where the
    // folder cannot be exchanged (it is a link or a mount point, its parent
    // is not writable, the file system cannot exchange folders) the files
    // are replaced in the folder itself, one by one, and Note says why.
    // Raises InputError.
    StagedFolder(const std::filesystem::path& folder, Replace replace);
    StagedFolder(const StagedFolder&) = delete;
    StagedFolder& operator=(const StagedFolder&) = delete;
    // Without Commit the staging folder is removed and the folder unchanged.
    ~StagedFolder();

    // A line for standard error where the folder is replaced file by file;
    // empty otherwise.
    const std::string& Note() const { return m_strNote; }
    // Where files are written: the staging folder, or the folder itself.
    const std::filesystem::path& Root() const { return m_staged ? m_stage : m_folder; }

    // Puts the bytes at strPath ("/" between its parts) unless the folder
    // holds them there already; true when they were written. A link at the
    // path is replaced, never written through, and a read-only file there is
    // refused. Safe from several threads for different paths.
    bool Write(const std::string& strPath, std::string_view bytes);
    // The same for a copy of the file at from.
    bool Copy(const std::filesystem::path& from, const std::string& strPath);
    // A file that another writer put at strPath under Root() (the module's
    // linked files): where it equals the folder's file, that one is linked
    // in its place. True when it differs.
    bool Adopt(const std::string& strPath);

    // Keeps the folder's other files, makes the staging folder durable,
    // puts it in the folder's place and removes the old tree.
    void Commit();

    // The platform's part (StagedFolder_posix.cpp, StagedFolder_win.cpp):
    // whether path names a regular file itself (not through a link), and its
    // size and number of names, from one look at it.
    static bool RegularFileFacts(const std::filesystem::path& path, uintmax_t& nSize, uintmax_t& nLinks);

private:
    // The platform's part (StagedFolder_posix.cpp, StagedFolder_win.cpp).
    // Empty when the folder can be exchanged, else why not.
    std::string WhyNotExchanged();
    // The staging folder made and ready to take the folder's place: the
    // folder's permission bits given to it and, on POSIX, an exchange tried.
    // Empty when it worked, else why not.
    std::string MakeStage();
    // A hard link of from at to (a copy where the file system refuses one);
    // false, and nothing done, where to is there already.
    bool LinkFile(const std::filesystem::path& from, const std::filesystem::path& to);
    // Every file of the staging folder on disk.
    void SyncStage();
    // The staging folder in the folder's place; the old tree left at m_stage.
    void Exchange();
    // Finishes an exchange that a killed run began (Windows); nothing on POSIX.
    void FinishExchange();

    void MakeFolders(const std::filesystem::path& folder);
    void RemoveLeftovers();
    void KeepOtherFiles();
    // Write and Copy: the bytes, or with pFrom that file's.
    bool Put(const std::string& strPath, std::string_view bytes, const std::filesystem::path* pFrom);
    std::string StageName() const;

    std::filesystem::path m_given;  // as the caller named it
    std::filesystem::path m_folder; // absolute, without a trailing separator
    std::filesystem::path m_parent;
    std::filesystem::path m_stage;  // in m_parent; while m_staged, the new tree
    std::string m_strName;          // the folder as messages name it
    std::string m_strNote;
    bool m_staged = false;
    bool m_bExisted = false;        // the folder was there before the publish
    bool m_bCommitted = false;
    std::mutex m_foldersMutex;
    std::unordered_set<std::filesystem::path::string_type> m_made; // folders made under Root()
};
