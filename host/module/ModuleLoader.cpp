#include "host/module/ModuleLoader.h"

#include "host/files/FileIO.h"
#include "host/files/HostError.h"

#include <cstring>
#include <type_traits>

#ifdef _WIN32
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace {

#ifdef _WIN32
const char kModuleFileName[] = "Tresslin.orx64";
#else
const char kModuleFileName[] = "libtresslin.so";
#endif

// The decorated name of COrvaneExtension::GetRealURL(const WCHAR*) under the
// Itanium C++ ABI that g++ uses for both builds: WCHAR is wchar_t ("w") on
// Windows and char16_t ("Ds") elsewhere.
#ifdef _WIN32
static_assert(std::is_same_v<WCHAR, wchar_t>);
const char kGetRealURLSymbol[] = "_ZN16COrvaneExtension10GetRealURLEPKw";
const char kGetAttributeSymbol[] = "_ZNK11CXmlElement12GetAttributeEPKw";
#else
static_assert(std::is_same_v<WCHAR, char16_t>);
const char kGetRealURLSymbol[] = "_ZN16COrvaneExtension10GetRealURLEPKDs";
const char kGetAttributeSymbol[] = "_ZNK11CXmlElement12GetAttributeEPKDs";
#endif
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
    static_assert(sizeof(Member) == sizeof(Representation));
    Representation representation{pFunction, 0};
    Member member;
    std::memcpy(static_cast<void*>(&member), &representation, sizeof member);
    return member;
}

std::string LastLoadError()
{
#ifdef _WIN32
    return std::system_category().message(static_cast<int>(GetLastError()));
#else
    const char* text = dlerror();
    return text ? text : "unknown error";
#endif
}

} // namespace

Extension::~Extension()
{
    if (m_pObject)
        m_pModule->Destroy(m_pObject);
}

std::filesystem::path Module::DefaultPath()
{
    const std::filesystem::path beside = ExecutableDirectory() / kModuleFileName;
#ifndef _WIN32
    // Installed, the tool is in bin/ and its libraries in lib/tresslin/.
    std::error_code error;
    if (!std::filesystem::exists(beside, error))
        return ExecutableDirectory().parent_path() / "lib" / "tresslin" / kModuleFileName;
#endif
    return beside;
}

Module::Module(const std::filesystem::path& path)
    : m_strName(PathToUtf8(path))
{
#ifdef _WIN32
    // No error dialog when the file is not a library.
    UINT previous = SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
    m_hLibrary = LoadLibraryW(path.c_str());
    std::string strError = m_hLibrary ? "" : LastLoadError();
    SetErrorMode(previous);
#else
    // dlopen searches the library path for a bare file name; a path names a file.
    std::filesystem::path file = path.has_parent_path() ? path : std::filesystem::path(".") / path;
    m_hLibrary = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    std::string strError = m_hLibrary ? "" : LastLoadError();
#endif
    if (!m_hLibrary)
        throw InputError(m_strName, "cannot load the module (" + strError + ")");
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
#ifdef _WIN32
    FreeLibrary(static_cast<HMODULE>(m_hLibrary));
#else
    dlclose(m_hLibrary);
#endif
    m_hLibrary = nullptr;
}

void* Module::Symbol(const char* pszName) const
{
#ifdef _WIN32
    void* p = reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(m_hLibrary), pszName));
#else
    void* p = dlsym(m_hLibrary, pszName);
#endif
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
    if (!m_pGetAttribute)
        m_pGetAttribute = Symbol(kGetAttributeSymbol);
    return (element.*MemberAt<Member>(m_pGetAttribute))(lpszName);
}

CXmlElement* Module::FindCurrentPage(CXmlDocument& doc) const
{
    using Function = CXmlElement* (*)(CXmlDocument&, CXmlElement*);
    return reinterpret_cast<Function>(Symbol(kFindCurrentPageSymbol))(doc, nullptr);
}

const IconEntry* Module::IconCatalogue() const
{
    return static_cast<const IconEntry*>(Symbol("IconTable"));
}

CString Module::GetEasingName(int nEasing) const
{
    return reinterpret_cast<CString (*)(int)>(Symbol("_Z13GetEasingNamei"))(nEasing);
}
