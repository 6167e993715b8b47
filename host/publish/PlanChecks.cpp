/*
 * Tests planned target paths against each other and against the publish folder, and throws
 * InputError at the first that cannot be written; it writes nothing itself. CheckTargets leads: it
 * asks FoldsLetterCase how names compare, checks each name, compares planned files with planned
 * folders, and looks at the disk last. CheckOnDisk and FolderLinkOnTheWay use symlink_status, so
 * they see a link as a link and not as what it points to. The answers hold only while the folder
 * stays as it is.
 */
#include "host/publish/PlanChecks.h"

#include "host/files/HostError.h"
#include "host/files/InputFiles.h"
#include "host/publish/PublishPaths.h"

#include <map>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// The longest name part that the file systems in use take: 255 bytes on
// Linux, 255 UTF-16 code units on Windows, which is the length of the path's
// own form on each.
constexpr size_t kLongestNamePart = 255;

// Swaps ASCII letters only; the bytes of other UTF-8 characters pass unchanged.
std::string SwapCase(std::string text)
{
    for (char& c : text) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - ('a' - 'A'));
        else if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c + ('a' - 'A'));
    }
    return text;
}

// A target's path, with the system's separators as messages name files.
fs::path TargetPath(const fs::path& out, const std::string& target)
{
    return (out / PathFromUtf8(target)).make_preferred();
}

// A name such as "2024" is the same after swapping, so it cannot show whether the folder folds
// case.
bool HasLetter(const std::string& text)
{
    return SwapCase(text) != text;
}

// Whether the name, swapped in case, is the same entry of the folder.
bool FoundSwapped(const fs::path& folder, const std::string& name)
{
    std::error_code error;
    const fs::path swapped = folder / PathFromUtf8(SwapCase(name));
    // Existing is not enough: a folder that tells case apart may hold both "a" and "A". Only
    // equivalent shows that the two names lead to one file.
    return fs::exists(fs::symlink_status(swapped, error)) && fs::equivalent(folder / PathFromUtf8(name), swapped, error);
}

std::string Lower(std::string text)
{
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c + ('a' - 'A'));
    }
    return text;
}

} // namespace

void CheckTargetName(const fs::path& out, const std::string& target)
{
    // Looks at names alone and never at the disk, so it also works for a folder that does not
    // exist yet.
    for (const fs::path& part : PathFromUtf8(target)) {
        if (IsDeviceNamePart(PathToUtf8(part)))
            throw InputError(PathToUtf8(TargetPath(out, target)),
                             "cannot write the file (\"" + PathToUtf8(part) + "\" is a device name)");
        if (part.native().size() > kLongestNamePart)
            throw InputError(PathToUtf8(TargetPath(out, target)),
                             "cannot write the file (the name \"" + PathToUtf8(part) + "\" is longer than " +
                                 std::to_string(kLongestNamePart) + ", File name too long)");
    }
}

namespace {

// The folder as it stands along the target's way: every folder part a
// folder or missing, the file itself no folder and not read-only.
void CheckOnDisk(const fs::path& out, const std::string& target)
{
    const fs::path relative = PathFromUtf8(target);
    fs::path at = fs::path(out).make_preferred();
    std::error_code error;
    for (auto part = relative.begin(); part != relative.end(); ++part) {
        at /= *part;
        const fs::file_status status = fs::symlink_status(at, error);
        // Nothing can stand below a missing part, so the rest of the way is free. A dangling link
        // still counts as existing here.
        if (!fs::exists(status))
            return;
        const bool bLast = std::next(part) == relative.end();
        // A link in a folder's place passes this test; FolderLinkOnTheWay is what finds those.
        if (!bLast && !fs::is_directory(status) && !fs::is_symlink(status))
            throw InputError(PathToUtf8(at), "a file stands where the folder of " + target + " goes");
        if (bLast && fs::is_directory(status))
            throw InputError(PathToUtf8(at), "a folder stands where the file " + target + " goes");
        if (bLast && IsReadOnlyFile(at))
            throw InputError(PathToUtf8(at), "cannot replace the file (it is read-only)");
    }
}

} // namespace

bool FoldsLetterCase(const fs::path& folder)
{
    std::error_code error;
    fs::path at = fs::absolute(folder, error);
    // Climbs from a folder not made yet to the nearest one that exists; has_relative_path ends the
    // climb at the root.
    while (!at.empty() && !fs::is_directory(at, error) && at.has_relative_path())
        at = at.parent_path();
    for (fs::directory_iterator it(at, error), end; !error && it != end; it.increment(error)) {
        const std::string name = PathToUtf8(it->path().filename());
        // The first entry with a letter decides. If the listing fails or no entry has one, the
        // folder's own name is tried below.
        if (HasLetter(name))
            return FoundSwapped(at, name);
    }
    // An empty folder: its own name, when it has a letter.
    const std::string own = PathToUtf8(at.filename());
    return at.has_relative_path() && HasLetter(own) && FoundSwapped(at.parent_path(), own);
}

void CheckTargets(const fs::path& out, const std::vector<std::string>& targets)
{
    const bool bFold = FoldsLetterCase(out);
    auto key = [bFold](const std::string& path) { return bFold ? Lower(PathKey(path)) : PathKey(path); };
    std::map<std::string, std::string> files;   // key, target
    std::map<std::string, std::string> folders; // key, the first target inside it
    for (const std::string& target : targets) {
        CheckTargetName(out, target);
        // emplace keeps the first target of a key. The same target listed twice passes; "A.html"
        // and "a.html" share a key only where case folds, and are refused.
        const auto [file, bNew] = files.emplace(key(target), target);
        if (!bNew && file->second != target)
            throw InputError(PathToUtf8(out), file->second + " and " + target +
                                                  " name one file here (the file system folds letter case)");
        // Records each folder above the target: "a/b/c.html" adds "a" and "a/b".
        for (size_t slash = target.find('/'); slash != std::string::npos; slash = target.find('/', slash + 1))
            folders.emplace(key(target.substr(0, slash)), target);
    }
    // Catches a plan that needs one name as both file and folder, such as "docs" beside
    // "docs/index.html", which the disk cannot show before anything is written.
    for (const auto& [fileKey, target] : files) {
        auto folder = folders.find(fileKey);
        if (folder != folders.end())
            throw InputError(PathToUtf8(TargetPath(out, target)),
                             "the file stands where the folder of " + folder->second + " goes");
    }
    for (const std::string& target : targets)
        CheckOnDisk(out, target);
}

// Tests the folders only, not the last part and not root itself: for "a/b/c.html" these are root/a
// and root/a/b. A missing folder is no link, so the walk goes on.
fs::path FolderLinkOnTheWay(const fs::path& root, const std::string& strPath)
{
    fs::path at = root;
    for (const fs::path& part : PathFromUtf8(strPath).parent_path()) {
        at /= part;
        std::error_code error;
        if (fs::is_symlink(fs::symlink_status(at, error)))
            return at;
    }
    return fs::path();
}
