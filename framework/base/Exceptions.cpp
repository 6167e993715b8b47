/*
 * Gives each exception class its fixed English text and throws them from helper functions, so
 * calling code needs no throw expression of its own; What returns string literals, which need no
 * freeing and outlive the exception.
 */
#include "framework/base/Exceptions.h"

CException::~CException() = default;

const char* CException::What() const
{
    return "an error occurred";
}

const char* CMemoryException::What() const
{
    return "out of memory";
}

const char* CInvalidArgException::What() const
{
    return "invalid argument";
}

CArchiveException::CArchiveException(Cause cause, int64_t offset)
    : m_cause(cause), m_nOffset(offset)
{
}

const char* CArchiveException::What() const
{
    switch (m_cause) {
    case readOnly:
        return "the archive is for loading only";
    case writeOnly:
        return "the archive is for storing only";
    case endOfFile:
        return "the record ends early";
    case badFormat:
        return "the record is malformed";
    // Both none and generic end up here, as does a value outside the enumeration.
    default:
        return "archive error";
    }
}

void AfxThrowMemoryException()
{
    throw CMemoryException();
}

void AfxThrowInvalidArgException()
{
    throw CInvalidArgException();
}

void AfxThrowArchiveException(CArchiveException::Cause cause, int64_t offset)
{
    throw CArchiveException(cause, offset);
}
