/*
 * Keeps a shared list of run-time class records and uses them to look classes up by name, test
 * ancestry and create instances. CRuntimeClassRegistration objects add and remove the entries
 * under one lock, while CObject::IsKindOf starts from the object's virtual GetRuntimeClass and
 * follows the base links.
 */
#include "framework/base/Object.h"

#include "framework/base/Exceptions.h"

#include <cstring>
#include <mutex>
#include <new>
#include <vector>

namespace {

// Libraries load and unload on whatever thread the host uses; the registry is
// small, so a vector under a lock will do.
struct Registry {
    std::mutex lock;
    std::vector<const CRuntimeClass*> classes;
};

Registry& TheRegistry()
{
    static Registry* registry = new Registry; // outlives every library's static objects
    return *registry;
}

} // namespace

// Root of the base links: the null base ends the walk in IsDerivedFrom, and the null creator makes
// CreateObject return null.
const CRuntimeClass CObject::classCObject = {"CObject", static_cast<int>(sizeof(CObject)), 0xFFFF, nullptr, nullptr};

const CRuntimeClass* CObject::GetRuntimeClass() const
{
    return &classCObject;
}

CObject::~CObject() = default;

void CObject::Serialize(CArchive&)
{
}

bool CObject::IsKindOf(const CRuntimeClass* pClass) const
{
    return GetRuntimeClass()->IsDerivedFrom(pClass);
}

CObject* CRuntimeClass::CreateObject() const
{
    if (!m_pfnCreateObject)
        return nullptr;
    try {
        return m_pfnCreateObject();
    } catch (const std::bad_alloc&) {
        AfxThrowMemoryException();
    }
}

// Classes are compared by address, not by name. The walk starts at the class itself, so a class
// counts as derived from itself, and a null pBaseClass gives false.
bool CRuntimeClass::IsDerivedFrom(const CRuntimeClass* pBaseClass) const
{
    for (const CRuntimeClass* p = this; p; p = p->m_pBaseClass) {
        if (p == pBaseClass)
            return true;
    }
    return false;
}

const CRuntimeClass* CRuntimeClass::FromName(const char* lpszClassName)
{
    if (!lpszClassName)
        return nullptr;
    Registry& r = TheRegistry();
    std::lock_guard<std::mutex> hold(r.lock);
    for (const CRuntimeClass* p : r.classes) {
        if (std::strcmp(p->m_lpszClassName, lpszClassName) == 0)
            return p;
    }
    return nullptr;
}

void CRuntimeClass::Register(const CRuntimeClass* pClass)
{
    Registry& r = TheRegistry();
    std::lock_guard<std::mutex> hold(r.lock);
    r.classes.push_back(pClass);
}

// Removes one entry, matched by address, so another class registered under the same name stays.
// The return must follow the erase, which invalidates the iterator.
void CRuntimeClass::Unregister(const CRuntimeClass* pClass)
{
    Registry& r = TheRegistry();
    std::lock_guard<std::mutex> hold(r.lock);
    for (auto it = r.classes.begin(); it != r.classes.end(); ++it) {
        if (*it == pClass) {
            r.classes.erase(it);
            return;
        }
    }
}

CRuntimeClassRegistration::CRuntimeClassRegistration(const CRuntimeClass* pClass)
    : m_pClass(pClass)
{
    CRuntimeClass::Register(pClass);
}

CRuntimeClassRegistration::~CRuntimeClassRegistration()
{
    CRuntimeClass::Unregister(m_pClass);
}
