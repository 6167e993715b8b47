// CMarkupPieces: the finished markup of each item of one menu, kept between
// builds of its fragment, so that building an unchanged menu again copies
// each item's piece instead of escaping its texts and scanning its link.
//
// The items are public and may change in any way between two builds, so a
// piece is trusted only while everything it was made from is the same: the
// item's level, whether it has children, its text, link, target and icon
// (kept beside the piece and compared), and for a file link the publish
// sub-folder table. Any difference makes the piece again, from the item.
#pragma once

#include "framework/base/Allocator.h"
#include "framework/base/Array.h"
#include "framework/base/ModuleExport.h"
#include "framework/base/String.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class TRESSLIN_API CMarkupPieces {
public:
    CMarkupPieces() = default;
    CMarkupPieces(const CMarkupPieces&) = delete;
    CMarkupPieces& operator=(const CMarkupPieces&) = delete;

    // Forgets every piece (and the memory they hold).
    void Clear();

private:
    friend class MarkupBuild;

    // A text's place in the piece's markup when the markup does not hold it
    // as it is: the text is then kept in m_inputs.
    static constexpr uint32_t kKept = UINT32_MAX;

    // One item's piece, in the order the items are written (pre-order): in
    // m_markup, the markup of its own part (the list element's opening up to
    // the end of the anchor, and for an item with children the sub-menu's
    // opening); the lengths of the item's text, link, target and icon as they
    // stood, and where in the markup the link, target and icon stand as they
    // are, or kKept; in m_inputs from nInputsAt, in that order, the text and
    // those kept. Comparing with the markup, which the build reads anyway to
    // copy it, spares keeping and reading a second copy.
    struct Piece {
        size_t nInputsAt;
        size_t nMarkupAt, nMarkup;
        uint32_t nText, nURL, nTarget, nIcon; // a string's length is an int
        uint32_t nURLAt, nTargetAt, nIconAt;
        uint64_t nFolders; // the table it was made for (m_nFolders then)
        int nLevel;
        bool bChildren;
        bool bFileLink; // the link's markup depends on the sub-folder table
    };

    std::vector<Piece, FwAllocator<Piece>> m_pieces;
    CString::Storage m_inputs;
    CString::Storage m_markup;
    size_t m_nLive = 0;         // code units of both that a piece uses
    CStringArray m_arrFolders;  // the table of the last finished build
    uint64_t m_nFolders = 0;    // moved for every other table, and after a build that failed
    size_t m_nLastLength = 0;   // of the last fragment, for its room next time
};
