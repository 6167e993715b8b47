// draw MENU --png FILE [--width W] [--height H]: the design view as a picture,
// painted by the object's Draw into a drawing surface of the framework (a DIB
// section on Windows, a Cairo image elsewhere); --min-size prints
// GetMinimumSize instead.
#include "framework/canvas/Canvas.h"
#include "host/cli/Commands.h"
#include "host/files/FileIO.h"
#include "host/files/HostError.h"
#include "host/module/MenuFile.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace {

constexpr int kDefaultWidth = 240;
constexpr int kDefaultHeight = 320;
// The largest picture drawn: 16384 on a side and 64 million pixels (a
// quarter of a gigabyte as a surface, three quarters of that as scan lines).
constexpr int kLargestSide = 16384;
constexpr int64_t kLargestArea = int64_t(64) << 20;

int ParseSide(const Invocation& invocation, const char* pszOption, int nDefault)
{
    const std::string* pValue = invocation.Find(pszOption);
    if (!pValue)
        return nDefault;
    const int32_t value = ParseInt32(*pValue, std::string("the value of ") + pszOption);
    if (value < 1 || value > kLargestSide)
        throw UsageError(std::string("draw: ") + pszOption + " must lie between 1 and " + std::to_string(kLargestSide));
    return value;
}

void RunDraw(const Invocation& invocation, std::string& strStdout)
{
    const bool bMinSize = invocation.Has("--min-size");
    const std::string* pPng = invocation.Find("--png");
    if (bMinSize && pPng)
        throw UsageError("draw: --png and --min-size exclude each other");
    if (!bMinSize && !pPng)
        throw UsageError("draw: --png FILE or --min-size is needed (usage: tresslin draw MENU --png FILE)");
    if (bMinSize && (invocation.Has("--width") || invocation.Has("--height")))
        throw UsageError("draw: --width and --height go with --png");
    const int nWidth = ParseSide(invocation, "--width", kDefaultWidth);
    const int nHeight = ParseSide(invocation, "--height", kDefaultHeight);
    if (int64_t{nWidth} * nHeight > kLargestArea)
        throw UsageError("draw: --width times --height must not exceed " + std::to_string(kLargestArea) + " pixels");
    CheckHostOptions(invocation);
    if (pPng)
        RefuseBinaryToTerminal(invocation, *pPng);

    std::unique_ptr<Module> module = LoadModule(invocation);
    LoadedMenu menu = LoadMenuFile(*module, invocation.positionals[0]);
    ApplyHostOptions(*menu.object, invocation);

    if (bMinSize) {
        int nMinWidth = 0;
        int nMinHeight = 0;
        menu.object->GetMinimumSize(nMinWidth, nMinHeight);
        strStdout += std::to_string(nMinWidth) + " " + std::to_string(nMinHeight) + "\n";
        return;
    }

    // What memory the picture takes is the picture's, not the menu's.
    SetCurrentSource(*pPng == "-" ? "standard output" : *pPng);
    CDrawingSurface surface(nWidth, nHeight); // white
    const RECT rect{0, 0, nWidth, nHeight};
    menu.object->Draw(surface.GetSafeHdc(), &rect);
    const CByteBuffer png = surface.EncodePng();
    const std::string_view bytes(reinterpret_cast<const char*>(png.data()), png.size());
    if (*pPng == "-")
        strStdout.append(bytes);
    else
        WriteFileAtomically(PathFromUtf8(*pPng), bytes, *pPng);
}

} // namespace

extern const CommandInfo kDrawCommand = {
    "draw", "MENU --png FILE\nMENU --min-size", "draws the menu into a PNG picture",
    "The picture is W by H pixels on white (--png - writes it to standard\n"
    "output, which a terminal takes only with --force). With --min-size, prints\n"
    "the smallest width and height the menu needs, as \"W H\".\n"
    "\n"
    "Examples:\n"
    "  tresslin draw menu.bin --png menu.png --width 300\n"
    "  tresslin draw menu.bin --min-size",
    1, 1,
    [] {
        std::vector<OptionInfo> options = {
            {"--png", "FILE", "the PNG file to write"},
            {"--width", "W", "the picture's width in pixels (default 240)"},
            {"--height", "H", "the picture's height in pixels (default 320)"},
            {"--min-size", nullptr, "prints the smallest size the menu needs, as \"W H\", instead"},
            ForceOption(),
        };
        std::vector<OptionInfo> host = HostOptions();
        options.insert(options.end(), host.begin(), host.end());
        return options;
    }(),
    RunDraw,
};
