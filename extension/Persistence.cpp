// The object's record in the host's project file (version 101):
//   int32 version, int32 id, the items' array record, the settings in the
//   order of their list (model/MenuSettings.h: the font name a string, the
//   rest int32), and from version 101 on the breakpoint map: a count, then
//   key and value strings.
// The colours and the font style do not follow the declaration order.
#include "extension/OrvaneExtension.h"

#include "model/ItemArchive.h"

namespace {

constexpr int32_t kRecordVersion = 101;
constexpr uint64_t kMinPairBytes = 2; // two empty narrow strings

// A text is a string record; every other setting an int32, colours
// included (their bits as they are).
void StoreSetting(CArchive& ar, const CString& value)
{
    ar << value;
}

template <class T>
void StoreSetting(CArchive& ar, T value)
{
    ar << static_cast<int32_t>(value);
}

void LoadSetting(CArchive& ar, CString& value)
{
    ar >> value;
}

template <class T>
void LoadSetting(CArchive& ar, T& field)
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
        ForEachSetting(*this, [&ar](const auto&, const auto& value) { StoreSetting(ar, value); });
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
    LoadSetting(ar, m_nID);
    SerializeItems(ar, m_arrItems);
    ForEachSetting(*this, [&ar](const auto&, auto& value) { LoadSetting(ar, value); });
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
