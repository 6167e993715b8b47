// The module as the desktop host meets it: a library loaded at run time whose
// five exported functions are looked up by name. Objects are made and
// destroyed only through those exports and driven through the virtual
// operations of COrvaneExtension; the tool never links the module.
#pragma once

#include "extension/OrvaneExtension.h"
#include "icons/IconTable.h"

#include <filesystem>
#include <string>

class Module;

// Owns one object of the module and destroys it through DeleteExtensionObject.
class Extension {
public:
    Extension(const Module& module, COrvaneExtension* pObject) : m_pModule(&module), m_pObject(pObject) {}
    Extension(const Extension&) = delete;
    Extension& operator=(const Extension&) = delete;
    Extension(Extension&& other) noexcept : m_pModule(other.m_pModule), m_pObject(other.m_pObject)
    {
        other.m_pObject = nullptr;
    }
    ~Extension();

    COrvaneExtension* operator->() const { return m_pObject; }
    COrvaneExtension& operator*() const { return *m_pObject; }

private:
    const Module* m_pModule;
    COrvaneExtension* m_pObject;
};

class Module {
public:
    // libtresslin.so or Tresslin.orx64 in the executable's folder.
    static std::filesystem::path DefaultPath();

    // Loads the library and looks up its exports; raises InputError naming
    // the path when either fails.
    explicit Module(const std::filesystem::path& path);
    Module(const Module&) = delete;
    Module& operator=(const Module&) = delete;
    // Unloads the library; every Extension must be gone by then.
    ~Module();

    // A new object (defaults and sample menu). Raises InputError when the
    // module cannot make one.
    Extension Create() const;
    void Destroy(COrvaneExtension* pObject) const { m_pfnDelete(pObject); }

    // The exported, non-virtual member GetRealURL, bound by its decorated
    // name as a host binds to the exported class.
    CString GetRealURL(COrvaneExtension& object, LPCWSTR lpszURL) const;
    // The site reader's rules, the module's own, bound the same way, so that
    // the tool reads the site structure it handed over exactly as the module
    // does: an attribute's value (CXmlElement::GetAttribute) and the element
    // being edited (FindCurrentPage: the first element of any tag name whose
    // "current_page" is "true", case aside).
    CString GetAttribute(const CXmlElement& element, LPCWSTR lpszName) const;
    CXmlElement* FindCurrentPage(CXmlDocument& doc) const;
    // The module's icon catalogue (its exported IconTable, kIconCount rows)
    // and its easing names (GetEasingName), which the JSON form checks.
    const IconEntry* IconCatalogue() const;
    CString GetEasingName(int nEasing) const;

private:
    // The export's address; raises InputError when there is none.
    void* Symbol(const char* pszName) const;
    void Unload();

    // The platform's part (ModuleLoader_posix.cpp, ModuleLoader_win.cpp).
    // Loads the library into m_hLibrary, or leaves it null and returns the
    // system's reason.
    std::string OpenLibrary(const std::filesystem::path& path);
    // The export's address, or null.
    void* FindExport(const char* pszName) const;
    void CloseLibrary();

    std::string m_strName;
    void* m_hLibrary = nullptr;
    PFN_CreateExtensionObject m_pfnCreate = nullptr;
    PFN_DeleteExtensionObject m_pfnDelete = nullptr;
    PFN_GetText m_pfnGetDescription = nullptr;
    PFN_GetText m_pfnGetToolbarText = nullptr;
    PFN_GetToolbarBitmap m_pfnGetToolbarBitmap = nullptr;
    mutable void* m_pGetAttribute = nullptr; // looked up on first use
};
