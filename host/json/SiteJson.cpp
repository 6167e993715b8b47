/*
 * Prints an element tree as one line of compact JSON without recursion. AppendElementHead writes
 * an element up to its open children array, and the loop in AppendSiteJson closes that array
 * later, so each head needs its matching "]}". An explicit stack holds the path from the root to
 * the element being printed.
 */
#include "host/json/SiteJson.h"

#include "host/json/JsonText.h"

#include <map>
#include <utility>
#include <vector>

namespace {

void AppendElementHead(std::string& out, const CXmlElement& element)
{
    out += "{\"name\":";
    AppendJsonString(out, element.GetName());
    out += ",\"attributeText\":";
    AppendJsonString(out, element.GetAttributeText());
    out += ",\"content\":";
    AppendJsonString(out, element.GetContent());
    out += ",\"attributes\":{";
    // By name; of equal names the last value counts.
    std::map<CString::View, CString::View> attributes;
    element.ForEachAttribute([&](CString::View name, CString::View value) { attributes[name] = value; });
    bool first = true;
    for (const auto& [name, value] : attributes) {
        if (!first)
            out += ',';
        first = false;
        AppendJsonString(out, name);
        out += ':';
        AppendJsonString(out, value);
    }
    out += "},\"children\":[";
}

} // namespace

void AppendSiteJson(std::string& out, const CXmlElement& root)
{
    // Each open element with its next child to print.
    std::vector<std::pair<const CXmlElement*, const CXmlElement*>> stack;
    AppendElementHead(out, root);
    stack.emplace_back(&root, root.GetFirstChildElement());
    while (!stack.empty()) {
        // These are references into the vector: pNext must advance before the emplace_back below,
        // which may reallocate and leave them dangling.
        auto& [pElement, pNext] = stack.back();
        if (!pNext) {
            out += "]}";
            stack.pop_back();
            continue;
        }
        // Only the first child goes without a comma: children a, b, c give a,b,c.
        if (pNext != pElement->GetFirstChildElement())
            out += ',';
        const CXmlElement* pChild = pNext;
        pNext = pChild->GetNextSibling();
        AppendElementHead(out, *pChild);
        stack.emplace_back(pChild, pChild->GetFirstChildElement());
    }
    out += '\n';
}
