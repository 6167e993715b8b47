// The object's record in the host's project file (version 101):
//   int32 version, int32 id, the items' array record, string font name,
//   int32 font size, reserved1, text colour, text hover colour, background,
//   background hover, font style, reserved2, paddings left, top, right,
//   bottom, animation, duration, easing, reserved3; from version 101 on, the
//   breakpoint map: a count, then key and value strings.
// The colours and the font style do not follow the declaration order.
#include "extension/OrvaneExtension.h"

#include "model/ItemArchive.h"

namespace {

constexpr int32_t kRecordVersion = 101;
constexpr uint64_t kMinPairBytes = 2; // two empty narrow strings

template <class T>
void LoadInt32(CArchive& ar, T& field)
{
    int32_t value;
    ar >> value;
    field = static_cast<T>(value);
}

} // namespace

void COrvaneExtension::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << kRecordVersion << static_cast<int32_t>(m_nID);
        SerializeItems(ar, m_arrItems);
        ar << m_strFontName;
        for (int32_t value : {m_nFontSize, m_nReserved1, static_cast<int32_t>(m_clrText),
                              static_cast<int32_t>(m_clrTextHover), static_cast<int32_t>(m_clrBackground),
                              static_cast<int32_t>(m_clrBackgroundHover), m_nFontStyle, m_nReserved2,
                              m_nPaddingLeft, m_nPaddingTop, m_nPaddingRight, m_nPaddingBottom, m_nAnimation,
                              m_nDuration, m_nEasing, m_nReserved3})
            ar << value;
        ar.WriteCount(static_cast<uint64_t>(m_mapBreakpoints.GetCount()));
        CString key;
        CString value;
        for (POSITION pos = m_mapBreakpoints.GetStartPosition(); pos;) {
            m_mapBreakpoints.GetNextAssoc(pos, key, value);
            ar << key << value;
        }
        return;
    }

    m_arrItems.RemoveAll();
    int32_t version;
    ar >> version;
    LoadInt32(ar, m_nID);
    SerializeItems(ar, m_arrItems);
    ar >> m_strFontName;
    LoadInt32(ar, m_nFontSize);
    LoadInt32(ar, m_nReserved1);
    LoadInt32(ar, m_clrText);
    LoadInt32(ar, m_clrTextHover);
    LoadInt32(ar, m_clrBackground);
    LoadInt32(ar, m_clrBackgroundHover);
    LoadInt32(ar, m_nFontStyle);
    LoadInt32(ar, m_nReserved2);
    LoadInt32(ar, m_nPaddingLeft);
    LoadInt32(ar, m_nPaddingTop);
    LoadInt32(ar, m_nPaddingRight);
    LoadInt32(ar, m_nPaddingBottom);
    LoadInt32(ar, m_nAnimation);
    LoadInt32(ar, m_nDuration);
    LoadInt32(ar, m_nEasing);
    LoadInt32(ar, m_nReserved3);
    if (version < kRecordVersion)
        return; // older records carry no breakpoint map
    uint64_t pairs = ar.ReadCount();
    if (pairs > ar.GetRemaining() / kMinPairBytes)
        ar.ThrowEndOfFile();
    CString key;
    CString value;
    for (uint64_t i = 0; i < pairs; ++i) {
        ar >> key >> value;
        m_mapBreakpoints.SetAt(key, value);
    }
}
