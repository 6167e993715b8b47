/*
 * Loads the module at run time and reaches it only through looked-up symbols. The constructor
 * resolves the five undecorated function exports at once, so that Create and Destroy can call
 * theirs without a check; the other entries are looked up when they are called. Every lookup goes
 * through Symbol, which turns a missing export into InputError. The library must stay loaded while
 * an Extension, or a pointer obtained from the module, is in use.
 */
#include "host/module/ModuleLoader.h"

#include "host/files/FileIO.h"
#include "host/files/HostError.h"

#include <cstring>
#include <type_traits>

namespace {

// The decorated names of COrvaneExtension::GetRealURL(const WCHAR*) and
// CXmlElement::GetAttribute(const WCHAR*) under the Itanium C++ ABI that g++
// uses for both builds: WCHAR is wchar_t ("w") on Windows and char16_t ("Ds")
// elsewhere.
constexpr bool kWideIsWchar = std::is_same_v<WCHAR, wchar_t>;
// Any other WCHAR would need a third decorated spelling, so the build stops here.
static_assert(kWideIsWchar || std::is_same_v<WCHAR, char16_t>);
const char* const kGetRealURLSymbol =
    kWideIsWchar ? "_ZN16COrvaneExtension10GetRealURLEPKw" : "_ZN16COrvaneExtension10GetRealURLEPKDs";
const char* const kGetAttributeSymbol =
    kWideIsWchar ? "_ZNK11CXmlElement12GetAttributeEPKw" : "_ZNK11CXmlElement12GetAttributeEPKDs";
// FindCurrentPage(CXmlDocument&, CXmlElement*) names no WCHAR.
const char kFindCurrentPageSymbol[] = "_Z15FindCurrentPageR12CXmlDocumentP11CXmlElement";

// Under the Itanium ABI a pointer to a non-virtual member function is the
// function's address followed by a this-adjustment, 0 here.
template <class Member>
Member MemberAt(void* pFunction)
{
    struct Representation {
        void* pFunction;
        std::ptrdiff_t nAdjust;
    };
    // Guards the layout assumed above: with 8-byte pointers both sides are 16.
    static_assert(sizeof(Member) == sizeof(Representation));
    Representation representation{pFunction, 0};
    Member member;
    std::memcpy(static_cast<void*>(&member), &representation, sizeof member);
    return member;
}

} // namespace

Extension::~Extension()
{
    // Null after a move, when the new owner destroys the object.
    if (m_pObject)
        m_pModule->Destroy(m_pObject);
}

Module::Module(const std::filesystem::path& path)
    : m_strName(PathToUtf8(path))
{
    const std::string strError = OpenLibrary(path);
    if (!m_hLibrary)
        throw InputError(m_strName, "cannot load the module (" + strError + ")");
    // A constructor that throws never runs its destructor, so the library is unloaded by hand if
    // an export is missing.
    try {
        m_pfnCreate = reinterpret_cast<PFN_CreateExtensionObject>(Symbol("CreateExtensionObject"));
        m_pfnDelete = reinterpret_cast<PFN_DeleteExtensionObject>(Symbol("DeleteExtensionObject"));
        m_pfnGetDescription = reinterpret_cast<PFN_GetText>(Symbol("GetDescription"));
        m_pfnGetToolbarText = reinterpret_cast<PFN_GetText>(Symbol("GetToolbarText"));
        m_pfnGetToolbarBitmap = reinterpret_cast<PFN_GetToolbarBitmap>(Symbol("GetToolbarBitmap"));
    } catch (...) {
        Unload();
        throw;
    }
}

Module::~Module()
{
    Unload();
}

void Module::Unload()
{
    if (!m_hLibrary)
        return;
    CloseLibrary();
    m_hLibrary = nullptr;
}

void* Module::Symbol(const char* pszName) const
{
    void* p = FindExport(pszName);
    if (!p)
        throw InputError(m_strName, std::string("the module does not export ") + pszName);
    return p;
}

Extension Module::Create() const
{
    COrvaneExtension* pObject = m_pfnCreate();
    if (!pObject)
        throw InputError(m_strName, "the module could not create an object (out of memory)");
    return Extension(*this, pObject);
}

CString Module::GetRealURL(COrvaneExtension& object, LPCWSTR lpszURL) const
{
    using Member = CString (COrvaneExtension::*)(LPCWSTR);
    return (object.*MemberAt<Member>(Symbol(kGetRealURLSymbol)))(lpszURL);
}

CString Module::GetAttribute(const CXmlElement& element, LPCWSTR lpszName) const
{
    using Member = CString (CXmlElement::*)(LPCWSTR) const;
    // Kept after the first success; a failed lookup throws and leaves it null, so the next call
    // tries again.
    if (!m_pGetAttribute)
        m_pGetAttribute = Symbol(kGetAttributeSymbol);
    return (element.*MemberAt<Member>(m_pGetAttribute))(lpszName);
}

CXmlElement* Module::FindCurrentPage(CXmlDocument& doc) const
{
    using Function = CXmlElement* (*)(CXmlDocument&, CXmlElement*);
    // The decorated name holds the parameter types but not the return type, so a change of the
    // latter in the module would pass the lookup unnoticed.
    return reinterpret_cast<Function>(Symbol(kFindCurrentPageSymbol))(doc, nullptr);
}

const IconEntry* Module::IconCatalogue() const
{
    // IconTable is data, so its address is the first row itself and nothing is called.
    return static_cast<const IconEntry*>(Symbol("IconTable"));
}

CString Module::GetEasingName(int nEasing) const
{
    return reinterpret_cast<CString (*)(int)>(Symbol("_Z13GetEasingNamei"))(nEasing);
}
