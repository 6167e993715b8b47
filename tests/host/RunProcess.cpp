/*
 * Starts a child with its standard streams tied to three temporary files, waits for it to end and
 * returns its status and output. RunProcess writes the input file first, hands the paths to the
 * Spawn of the platform, and reads the output files once Spawn has returned, when the child can
 * add nothing more. Both versions of Spawn throw std::runtime_error if the child cannot be
 * started; a child that runs and fails is reported only through its exit code.
 */
#include "RunProcess.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <stdexcept>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
extern char** environ;
#endif

namespace {

#ifdef _WIN32
// A path made from a plain std::string would be read in the system's code page on Windows; char8_t
// marks the bytes as UTF-8.
std::filesystem::path FromUtf8(const std::string& text)
{
    return std::filesystem::path(std::u8string(reinterpret_cast<const char8_t*>(text.data()), text.size()));
}
#endif

// A file that cannot be opened gives an empty string, not an error.
std::string ReadAll(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteAll(const std::filesystem::path& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Three files of this call's own for the standard streams.
struct StreamFiles {
    std::filesystem::path in, out, err;

    explicit StreamFiles(const std::string& input)
    {
        // The process number keeps test programs running side by side apart, the atomic counter
        // the calls within one, for example tresslin-run-4711-0.
        static std::atomic<int> counter{0};
#ifdef _WIN32
        int pid = static_cast<int>(GetCurrentProcessId());
#else
        int pid = static_cast<int>(getpid());
#endif
        std::string stem = "tresslin-run-" + std::to_string(pid) + "-" + std::to_string(counter++);
        std::filesystem::path temp = std::filesystem::temp_directory_path();
        in = temp / (stem + ".in");
        out = temp / (stem + ".out");
        err = temp / (stem + ".err");
        // The input file must exist before Spawn, which opens it without creating it; the two
        // output files are created there.
        WriteAll(in, input);
    }
    ~StreamFiles()
    {
        // The error_code overload keeps a file that was never created, or cannot be removed, from
        // throwing out of the destructor.
        std::error_code ignored;
        for (const auto* p : {&in, &out, &err})
            std::filesystem::remove(*p, ignored);
    }
};

#ifdef _WIN32

// One argument quoted as CommandLineToArgvW reads it back: backslashes are
// literal except before a quote, where they are doubled.
std::wstring Quote(const std::wstring& arg)
{
    // An empty argument needs the quotes, or it would vanish from the command line.
    if (!arg.empty() && arg.find_first_of(L" \t\"") == std::wstring::npos)
        return arg;
    std::wstring out = L"\"";
    size_t backslashes = 0;
    for (wchar_t c : arg) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        // One backslash before a quote becomes 1 * 2 + 1 = 3, the last of which escapes the quote;
        // before other characters the count stays.
        out.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
        backslashes = 0;
        out += c;
    }
    // Backslashes at the end are doubled because the closing quote follows them.
    out.append(backslashes * 2, L'\\');
    return out + L"\"";
}

HANDLE OpenInherited(const std::filesystem::path& path, bool write)
{
    SECURITY_ATTRIBUTES sa{sizeof sa, nullptr, TRUE};
    return CreateFileW(path.c_str(), write ? GENERIC_WRITE : GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &sa,
                       write ? CREATE_ALWAYS : OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

int Spawn(const std::filesystem::path& program, const std::vector<std::string>& args,
          const std::filesystem::path& workDir, const StreamFiles& files, ProcessResult&)
{
    std::wstring commandLine = Quote(program.wstring());
    for (const std::string& arg : args)
        commandLine += L" " + Quote(FromUtf8(arg).wstring());
    HANDLE in = OpenInherited(files.in, false);
    HANDLE out = OpenInherited(files.out, true);
    HANDLE err = OpenInherited(files.err, true);
    STARTUPINFOW si{};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdInput = in;
    si.hStdOutput = out;
    si.hStdError = err;
    PROCESS_INFORMATION pi{};
    // The handles reach the child only because they are inheritable and inheritance is switched on
    // here. The command line must be writable, as CreateProcessW may change it.
    BOOL started = CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr,
                                  workDir.c_str(), &si, &pi);
    CloseHandle(in);
    CloseHandle(out);
    CloseHandle(err);
    if (!started)
        throw std::runtime_error("CreateProcessW failed for " + program.string());
    WaitForSingleObject(pi.hProcess, INFINITE);
    DWORD code = 0;
    GetExitCodeProcess(pi.hProcess, &code);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    return static_cast<int>(code);
}

#else

int Spawn(const std::filesystem::path& program, const std::vector<std::string>& args,
          const std::filesystem::path& workDir, const StreamFiles& files, ProcessResult& result)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The actions run in the child in this order, so the stream files are opened before the folder
    // changes.
    posix_spawn_file_actions_addopen(&actions, 0, files.in.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, files.out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, files.err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addchdir_np(&actions, workDir.c_str());
    std::string path = program.string();
    std::vector<char*> argv{path.data()};
    // argv needs writable pointers, and they stay valid only while path and copies are left
    // unchanged.
    std::vector<std::string> copies(args);
    for (std::string& arg : copies)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    pid_t pid;
    int error = posix_spawn(&pid, path.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error)
        throw std::runtime_error("posix_spawn failed for " + path);
    int status = 0;
    struct rusage usage {};
    // wait4 also reports the memory use of this one child; a wait interrupted by a signal is
    // repeated.
    while (wait4(pid, &status, 0, &usage) < 0) {
        if (errno != EINTR)
            throw std::runtime_error("wait4 failed for " + path);
    }
    result.nPeakKilobytes = usage.ru_maxrss;
    // A child ended by SIGSEGV, signal 11, gives 139.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

#endif

} // namespace

ProcessResult RunProcess(const std::filesystem::path& program, const std::vector<std::string>& args,
                         const std::filesystem::path& workDir, const std::string& input)
{
    StreamFiles files(input);
    ProcessResult result;
    result.nExitCode = Spawn(program, args, workDir, files, result);
    result.out = ReadAll(files.out);
    result.err = ReadAll(files.err);
    return result;
}

std::filesystem::path TestExecutableDirectory()
{
#ifdef _WIN32
    wchar_t buffer[MAX_PATH * 4];
    DWORD n = GetModuleFileNameW(nullptr, buffer, static_cast<DWORD>(std::size(buffer)));
    return std::filesystem::path(std::wstring(buffer, n)).parent_path();
#else
    return std::filesystem::read_symlink("/proc/self/exe").parent_path();
#endif
}
