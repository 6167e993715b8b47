/*
 * Cuts a font by passing its bytes through HarfBuzz: blob, face, subset face, then a blob again.
 * Each of these objects is held by a unique_ptr whose Releaser calls the matching destroy
 * function, so an early return frees what was made so far.
 */
#include "host/module/FontSubset.h"

#include <hb-subset.h>

#include <memory>

namespace {

template <typename T, void (*Destroy)(T*)>
struct Releaser {
    void operator()(T* p) const { Destroy(p); }
};
using Blob = std::unique_ptr<hb_blob_t, Releaser<hb_blob_t, hb_blob_destroy>>;
using Face = std::unique_ptr<hb_face_t, Releaser<hb_face_t, hb_face_destroy>>;
using SubsetInput = std::unique_ptr<hb_subset_input_t, Releaser<hb_subset_input_t, hb_subset_input_destroy>>;

} // namespace

bool CanSubsetFonts()
{
    return true;
}

std::optional<std::string> SubsetFont(const std::string& ttf, const std::vector<uint32_t>& codePoints)
{
    Blob blob(hb_blob_create_or_fail(ttf.data(), static_cast<unsigned>(ttf.size()), HB_MEMORY_MODE_READONLY,
                                     nullptr, nullptr));
    if (!blob)
        return std::nullopt;
    Face face(hb_face_create(blob.get(), 0));
    SubsetInput input(hb_subset_input_create_or_fail());
    // hb_face_create gives an empty face rather than null for bytes that are no font, so the glyph
    // count of 0 catches them.
    if (!face || !input || hb_face_get_glyph_count(face.get()) == 0)
        return std::nullopt;
    hb_set_t* unicodes = hb_subset_input_unicode_set(input.get());
    for (uint32_t codePoint : codePoints)
        hb_set_add(unicodes, codePoint);
    Face subset(hb_subset_or_fail(face.get(), input.get()));
    if (!subset)
        return std::nullopt;
    Blob bytes(hb_face_reference_blob(subset.get()));
    unsigned length = 0;
    const char* data = hb_blob_get_data(bytes.get(), &length);
    if (!data || length == 0)
        return std::nullopt;
    // Copied out because data belongs to bytes, which is released on return.
    return std::string(data, length);
}
