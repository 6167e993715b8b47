#include "host/module/FontSubset.h"

// A build without a subsetter (the Windows build) publishes the whole font.
bool CanSubsetFonts()
{
    return false;
}

std::optional<std::string> SubsetFont(const std::string&, const std::vector<uint32_t>&)
{
    return std::nullopt;
}
