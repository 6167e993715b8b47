// A font file cut down to the glyphs of a few characters, for a page that
// shows only those: the icon font's subset holds the menu's icons alone.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// True where the build has a font subsetter (HarfBuzz's, on Linux).
bool CanSubsetFonts();

// The TrueType font with only the glyphs of those code points (and what the
// format needs beside them); nothing where the build has no subsetter or the
// bytes are no font it can cut.
std::optional<std::string> SubsetFont(const std::string& ttf, const std::vector<uint32_t>& codePoints);
