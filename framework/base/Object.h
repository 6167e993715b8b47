// CObject and run-time classes: a class declared with DECLARE_SERIAL and
// defined with IMPLEMENT_SERIAL has a CRuntimeClass that names it, gives its
// schema and creates instances; the class is registered by name while its
// library loads and unregistered when it unloads.
#pragma once

#include "framework/base/Types.h"

class CArchive;
class CObject;

struct FW_API CRuntimeClass {
    const char* m_lpszClassName;
    int m_nObjectSize;
    UINT m_wSchema;
    CObject* (*m_pfnCreateObject)();
    const CRuntimeClass* m_pBaseClass;

    // A new default-constructed instance; raises CMemoryException when memory
    // runs out, returns null for a class without dynamic creation.
    CObject* CreateObject() const;
    bool IsDerivedFrom(const CRuntimeClass* pBaseClass) const;

    // The registered class of that name, or null.
    static const CRuntimeClass* FromName(const char* lpszClassName);
    static void Register(const CRuntimeClass* pClass);
    static void Unregister(const CRuntimeClass* pClass);
};

class FW_API CObject {
public:
    virtual const CRuntimeClass* GetRuntimeClass() const;
    virtual ~CObject();
    virtual void Serialize(CArchive& ar);

    bool IsKindOf(const CRuntimeClass* pClass) const;

    static const CRuntimeClass classCObject;

protected:
    CObject() = default;
    CObject(const CObject&) = default;
    CObject& operator=(const CObject&) = default;
};

// Registers a run-time class for as long as the library that defines it is loaded.
struct FW_API CRuntimeClassRegistration {
    explicit CRuntimeClassRegistration(const CRuntimeClass* pClass);
    ~CRuntimeClassRegistration();
    const CRuntimeClass* m_pClass;
};

#define RUNTIME_CLASS(class_name) (&class_name::class##class_name)

#define DECLARE_SERIAL(class_name)                              \
public:                                                         \
    static const CRuntimeClass class##class_name;               \
    const CRuntimeClass* GetRuntimeClass() const override;      \
    static CObject* CreateObject();

#define IMPLEMENT_SERIAL(class_name, base_class_name, wSchema)                                   \
    CObject* class_name::CreateObject() { return new class_name; }                               \
    const CRuntimeClass class_name::class##class_name = {                                        \
        #class_name, static_cast<int>(sizeof(class_name)), wSchema, class_name::CreateObject,   \
        RUNTIME_CLASS(base_class_name)};                                                         \
    const CRuntimeClass* class_name::GetRuntimeClass() const { return RUNTIME_CLASS(class_name); } \
    static const CRuntimeClassRegistration s_registration##class_name(RUNTIME_CLASS(class_name));
