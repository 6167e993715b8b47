/*
 * Prints a site structure as JSON by walking the tree with an explicit stack in place of
 * recursion. AppendElementHead writes an element up to the opening of its children list, and
 * SiteToJson fills in the children and closes each element when they run out.
 */
#include "host/SiteJson.h"

#include "host/JsonText.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// Leaves the object and its children list open; the caller must add "]}" for each call.
void AppendElementHead(std::string& out, const CXmlElement& element)
{
    out += "{\"name\":";
    AppendJsonString(out, element.m_strName.view());
    out += ",\"attributeText\":";
    AppendJsonString(out, element.m_strAttributes.view());
    out += ",\"content\":";
    AppendJsonString(out, element.m_strContent.view());
    out += ",\"attributes\":{";
    // A map has no order to rely on, so the pairs are collected and sorted to give the same output
    // on each run.
    std::vector<std::pair<CString, CString>> attributes;
    CString name;
    CString value;
    for (POSITION pos = element.m_mapAttributes.GetStartPosition(); pos;) {
        element.m_mapAttributes.GetNextAssoc(pos, name, value);
        attributes.emplace_back(name, value);
    }
    std::sort(attributes.begin(), attributes.end(),
              [](const auto& a, const auto& b) { return a.first.Str() < b.first.Str(); });
    for (size_t i = 0; i < attributes.size(); ++i) {
        if (i)
            out += ',';
        AppendJsonString(out, attributes[i].first.view());
        out += ':';
        AppendJsonString(out, attributes[i].second.view());
    }
    out += "},\"children\":[";
}

} // namespace

std::string SiteToJson(const CXmlElement& root)
{
    std::string out;
    // Each open element with the position of its next child to print.
    std::vector<std::pair<const CXmlElement*, POSITION>> stack;
    AppendElementHead(out, root);
    stack.emplace_back(&root, root.m_listChildren.GetHeadPosition());
    while (!stack.empty()) {
        // The reference reaches into the vector, and the emplace_back below may move its contents,
        // so neither name may be used after that.
        auto& [pElement, pos] = stack.back();
        if (!pos) {
            out += "]}";
            stack.pop_back();
            continue;
        }
        // GetNext has not moved the position yet, so at the first child it still equals the head
        // and no comma is written.
        if (pos != pElement->m_listChildren.GetHeadPosition())
            out += ',';
        const auto* pChild = static_cast<const CXmlElement*>(pElement->m_listChildren.GetNext(pos));
        AppendElementHead(out, *pChild);
        stack.emplace_back(pChild, pChild->m_listChildren.GetHeadPosition());
    }
    out += '\n';
    return out;
}
