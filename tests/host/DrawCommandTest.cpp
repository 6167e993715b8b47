// tresslin draw: the design view through the host tool, compared with the
// same drawing made in this process.
#include "host/HostTool.h"

#include "extension/OrvaneExtension.h"
#include "framework/canvas/Canvas.h"

#include <string>

namespace {

// Passes the size explicitly, so the zero bytes inside a PNG don't end the string early.
std::string Bytes(const CByteBuffer& buffer)
{
    return std::string(reinterpret_cast<const char*>(buffer.data()), buffer.size());
}

// The PNG of the sample menu drawn here into a W by H surface.
std::string ExpectedPng(int width, int height)
{
    // A new COrvaneExtension already holds the sample menu, the same one that SetUp stores in
    // menu.bin through the tool. Both sides draw the same content at the same size, so the tests
    // can compare whole files byte for byte.
    COrvaneExtension ext;
    CDrawingSurface surface(width, height);
    const RECT rect{0, 0, width, height};
    ext.Draw(surface.GetSafeHdc(), &rect);
    return Bytes(surface.EncodePng());
}

// Width and height from the PNG's IHDR chunk.
std::pair<uint32_t, uint32_t> PngSize(const std::string& png)
{
    // PNG integers are big-endian. The uint8_t cast keeps a byte of 0x80 or more from
    // sign-extending over the higher bits. A height of 320 is stored as 00 00 01 40: 1 << 8 |
    // 0x40.
    auto word = [&](size_t at) {
        return (uint32_t(uint8_t(png[at])) << 24) | (uint32_t(uint8_t(png[at + 1])) << 16) |
               (uint32_t(uint8_t(png[at + 2])) << 8) | uint32_t(uint8_t(png[at + 3]));
    };
    // Eight signature bytes, a four-byte chunk length and the type IHDR come before the width at
    // 16 and the height at 20, so 24 bytes must be there before word may index them. Anything else
    // gives {0, 0}.
    if (png.size() < 24 || png.compare(12, 4, "IHDR") != 0)
        return {0, 0};
    return {word(16), word(20)};
}

class DrawCommandTest : public HostToolTest {
protected:
    // A fatal failure here keeps the test body from running, so no test draws from a missing
    // menu.bin.
    void SetUp() override { ASSERT_EQ(Run({"new", "menu.bin"}).nExitCode, 0); }
};

} // namespace

TEST_F(DrawCommandTest, WritesTheSampleMenuAsAPngOfTheDefaultSize)
{
    EXPECT_SUCCESS(Run({"draw", "menu.bin", "--png", "menu.png"}));
    const std::string png = Read("menu.png");
    EXPECT_EQ(PngSize(png), (std::pair<uint32_t, uint32_t>{240, 320}));
    // Deflated: a few kilobytes, where the scan lines take 230 KB.
    EXPECT_LT(png.size(), 20000u);
    EXPECT_EQ(png, ExpectedPng(240, 320));
}

TEST_F(DrawCommandTest, TakesTheSizeAndWritesStandardOutput)
{
    // Options may stand before or after the menu file, with the value as the next argument or
    // after an equals sign.
    EXPECT_SUCCESS(Run({"draw", "--width", "100", "menu.bin", "--height=50", "--png", "small.png"}));
    EXPECT_EQ(Read("small.png"), ExpectedPng(100, 50));
    const ProcessResult result = Run({"draw", "menu.bin", "--png", "-", "--width", "60", "--height", "40"});
    EXPECT_EQ(result.nExitCode, 0);
    EXPECT_EQ(result.out, ExpectedPng(60, 40));
}

TEST_F(DrawCommandTest, MinSizePrintsWidthAndHeight)
{
    COrvaneExtension ext;
    int width = 0;
    int height = 0;
    ext.GetMinimumSize(width, height);
    const ProcessResult result = Run({"draw", "menu.bin", "--min-size"});
    EXPECT_SUCCESS(result);
    EXPECT_EQ(result.out, std::to_string(width) + " " + std::to_string(height) + "\n");
    // Pins the number itself; the comparison above would still pass if the tool and the class
    // changed together.
    EXPECT_EQ(width, 10);
}

TEST_F(DrawCommandTest, HostOptionsAreAccepted)
{
    // The site and the id are accepted but leave the picture as it is without them.
    Write("site.xml", "<site><page name=\"Home\" url=\"index.html\" current_page=\"true\"/></site>");
    EXPECT_SUCCESS(Run({"draw", "menu.bin", "--site", "site.xml", "--id", "7", "--png", "menu.png"}));
    EXPECT_EQ(Read("menu.png"), ExpectedPng(240, 320));
}

TEST_F(DrawCommandTest, BadCommandLinesAndInputsWriteNothing)
{
    // Status 2 marks a bad command line, 1 an input that can't be read. Sides are checked before
    // the area, so 20000 by 20000 is reported for its width. 16384 times 4096 is exactly 67108864,
    // so 4097 rows is the first height over the limit at that width.
    const struct {
        std::vector<std::string> args;
        int status;
        const char* line;
    } cases[] = {
        {{"draw", "menu.bin"}, 2, "tresslin: draw: --png FILE or --min-size is needed (usage: tresslin draw MENU --png FILE)"},
        {{"draw", "menu.bin", "--png", "out.png", "--min-size"}, 2, "tresslin: draw: --png and --min-size exclude each other"},
        {{"draw", "menu.bin", "--min-size", "--width", "5"}, 2, "tresslin: draw: --width and --height go with --png"},
        {{"draw", "menu.bin", "--png", "out.png", "--width", "0"}, 2, "tresslin: draw: --width must lie between 1 and 16384"},
        {{"draw", "menu.bin", "--png", "out.png", "--height", "16385"}, 2, "tresslin: draw: --height must lie between 1 and 16384"},
        {{"draw", "menu.bin", "--png", "out.png", "--width", "20000", "--height", "20000"}, 2,
         "tresslin: draw: --width must lie between 1 and 16384"},
        {{"draw", "menu.bin", "--png", "out.png", "--width", "16384", "--height", "4097"}, 2,
         "tresslin: draw: --width times --height must not exceed 67108864 pixels"},
        {{"draw", "missing.bin", "--png", "out.png"}, 1, nullptr},
    };
    for (const auto& c : cases) {
        const ProcessResult result = Run(c.args);
        EXPECT_EQ(result.nExitCode, c.status) << c.args.size();
        EXPECT_EQ(result.out, "");
        if (c.line) {
            EXPECT_EQ(result.err, std::string(c.line) + "\n");
        } else {
            // Just the file name at the start is compared; the rest goes into the failure text.
            EXPECT_EQ(result.err.rfind("missing.bin: ", 0), 0u) << result.err;
        }
        EXPECT_FALSE(Exists("out.png"));
    }
}
