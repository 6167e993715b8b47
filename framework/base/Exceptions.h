// The framework's failures. They are thrown by value and caught by reference
// (catch (CArchiveException& e)); every one derives from CException.
#pragma once

#include "framework/base/Types.h"

#include <cstdint>

class FW_API CException {
public:
    virtual ~CException();
    // A short English description for reports; never null.
    virtual const char* What() const;
};

class FW_API CMemoryException : public CException {
public:
    const char* What() const override;
};

class FW_API CInvalidArgException : public CException {
public:
    const char* What() const override;
};

class FW_API CArchiveException : public CException {
public:
    enum Cause {
        none,
        generic,
        readOnly,   // writing into a loading archive
        writeOnly,  // reading from a storing archive
        endOfFile,  // the data ended before the record was complete
        badFormat,  // the data cannot be a record (for example, nested too deeply)
    };

    explicit CArchiveException(Cause cause = generic, int64_t offset = -1);
    const char* What() const override;

    Cause m_cause;
    // Byte offset in the archive's data where the failure was noticed;
    // for endOfFile the offset at which the data ran out. -1 when unknown.
    int64_t m_nOffset;
};

// Thrown where allocation fails, so that callers see one kind of exception.
[[noreturn]] FW_API void AfxThrowMemoryException();
[[noreturn]] FW_API void AfxThrowInvalidArgException();
[[noreturn]] FW_API void AfxThrowArchiveException(CArchiveException::Cause cause, int64_t offset = -1);
