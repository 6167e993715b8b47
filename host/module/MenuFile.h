// Menu files: exactly the bytes that the object's Serialize stores, nothing
// before or after.
#pragma once

#include "framework/base/Exceptions.h"
#include "framework/base/File.h"
#include "host/module/ModuleLoader.h"

#include <cstdint>
#include <string>
#include <string_view>

// A byte store for archives over a string: read from bytes that stay the
// caller's, or appended to a string, so that a record is never copied as a
// CMemFile would copy it in and out.
class StringFile : public CFile {
public:
    explicit StringFile(std::string_view bytes) : m_read(bytes) {}
    explicit StringFile(std::string& strOut) : m_pOut(&strOut) {}

    BOOL Open(LPCWSTR, UINT) override { return FALSE; }
    UINT Read(void* lpBuf, UINT nCount) override;
    void Write(const void* lpBuf, UINT nCount) override;
    uint64_t GetLength() const override { return m_pOut ? m_pOut->size() : m_read.size(); }
    uint64_t GetPosition() const override { return m_pOut ? m_pOut->size() : m_nPosition; }
    void Flush() override {}
    void Close() override {}

private:
    std::string_view m_read;
    std::string* m_pOut = nullptr;
    size_t m_nPosition = 0;
};

// The one-line description of a load failure, with the byte offset.
std::string DescribeArchiveError(const CArchiveException& e);

// Loads a record into the object through Serialize. A record that ends early
// or cannot be a record, and bytes left after it, raise InputError naming
// strName.
void LoadRecord(COrvaneExtension& object, const std::string& bytes, const std::string& strName);
// The bytes that Serialize stores.
std::string StoreRecord(COrvaneExtension& object);

struct LoadedMenu {
    Extension object;
    int32_t nVersion; // as read from the record
};

// A new object loaded from the menu file at strPath ("-": standard input).
LoadedMenu LoadMenuFile(const Module& module, const std::string& strPath);

// Writes a record to strPath, or appends it to strStdout for "-".
void WriteMenuFile(const std::string& strPath, const std::string& bytes, std::string& strStdout);
