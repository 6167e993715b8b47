/*
 * Gives each test a temporary folder and runs the built tool there as a child process, so tests
 * see just what a caller would: exit status, output streams and files. The constructor makes the
 * folder, Run starts the tool in it, Write and Read pass files in and out as raw bytes, and the
 * destructor removes it.
 */
#include "HostTool.h"

#include <algorithm>
#include <atomic>
#include <fstream>
#include <iterator>

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace {

std::filesystem::path ToolPath()
{
#ifdef _WIN32
    return TestExecutableDirectory() / "tresslin.exe";
#else
    return TestExecutableDirectory() / "tresslin";
#endif
}

int ProcessId()
{
#ifdef _WIN32
    return static_cast<int>(GetCurrentProcessId());
#else
    return static_cast<int>(getpid());
#endif
}

} // namespace

// The process id separates test programs running at once, the counter fixtures within one program.
HostToolTest::HostToolTest()
{
    static std::atomic<int> counter{0};
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    m_dir = std::filesystem::temp_directory_path() /
            ("tresslin-host-" + std::string(info ? info->name() : "test") + "-" + std::to_string(ProcessId()) +
             "-" + std::to_string(counter++));
    // Clears what an earlier process with the same id may have left.
    std::filesystem::remove_all(m_dir);
    std::filesystem::create_directories(m_dir);
}

HostToolTest::~HostToolTest()
{
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(m_dir, ignored);
}

ProcessResult HostToolTest::Run(const std::vector<std::string>& args, const std::string& input) const
{
    return RunProcess(ToolPath(), args, m_dir, input);
}

void HostToolTest::Write(const std::string& strName, const std::string& bytes) const
{
    std::ofstream out(m_dir / strName, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A file that can't be opened reads as an empty string.
std::string HostToolTest::Read(const std::string& strName) const
{
    std::ifstream in(m_dir / strName, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool HostToolTest::Exists(const std::string& strName) const
{
    return std::filesystem::exists(m_dir / strName);
}

std::vector<std::string> HostToolTest::Files() const
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(m_dir))
        names.push_back(entry.path().filename().string());
    // Directory order is unspecified.
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> Links(const std::string& page)
{
    std::vector<std::string> links;
    for (size_t pos = page.find("href=\""); pos != std::string::npos; pos = page.find("href=\"", pos)) {
        // Skips the six characters of href=" so that the next search moves on; without a closing
        // quote the rest of the page is taken.
        pos += 6;
        links.push_back(page.substr(pos, page.find('"', pos) - pos));
    }
    return links;
}
