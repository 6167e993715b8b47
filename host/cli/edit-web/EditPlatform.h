// What the browser editor needs of the system (EditPlatform_posix.cpp).
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

// Hex of 16 bytes from the system's random source (128 bits).
std::string RandomToken();

// Holds "the file is being edited" for one menu file, as a lock file beside
// it, until destroyed. Raises InputError naming strName when another editor
// holds it.
class EditLock {
public:
    virtual ~EditLock() = default;
};
std::unique_ptr<EditLock> LockForEditing(const std::filesystem::path& menu, const std::string& strName);

// A private folder for the preview, removed with everything in it when the
// holder is destroyed.
class PreviewFolder {
public:
    PreviewFolder();
    PreviewFolder(const PreviewFolder&) = delete;
    PreviewFolder& operator=(const PreviewFolder&) = delete;
    ~PreviewFolder();
    const std::filesystem::path& Path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

// Opens the address in the user's browser, without waiting; false when no
// opener could be started.
bool OpenInBrowser(const std::string& strAddress);

// Calls onStop once, from a thread of its own, when the tool is asked to
// stop (Ctrl+C, SIGTERM); the returned object ends the watch when destroyed.
class StopWatch {
public:
    virtual ~StopWatch() = default;
};
std::unique_ptr<StopWatch> WatchForStop(std::function<void()> onStop);
