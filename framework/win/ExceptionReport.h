// Message boxes, and the standard handling of an exception that leaves a
// message handler: the user sees what went wrong in a message box and the
// window stays open. Exceptions never travel through the system's frames.
#pragma once

#include "framework/base/Exceptions.h"
#include "framework/base/String.h"

// Failures the user has been told about already (a data exchange that showed
// its own message): the standard handling drops them without a word.
class FW_API CUserException : public CException {
public:
    const char* What() const override;
};

// A message box owned by the thread's active window, with the application's
// name as its caption. Returns the button pressed.
FW_API int AfxMessageBox(LPCWSTR lpszText, UINT nType = MB_OK);

// The text the user is shown for an exception: its description with an upper
// case first letter and a full stop ("Out of memory.").
FW_API CString AfxDescribeException(const CException& e);

// Shows the description in a message box with the exclamation icon; user
// exceptions show nothing.
FW_API void AfxReportException(const CException& e);

// Calls fn(); an exception that comes out of it is reported and swallowed.
// Returns whether fn returned normally. For callbacks that the system calls.
template <class Fn>
bool AfxCallReportingExceptions(Fn&& fn);

// Reports whatever exception is being handled (call inside a catch block).
FW_API void AfxReportCurrentException();

template <class Fn>
bool AfxCallReportingExceptions(Fn&& fn)
{
    try {
        fn();
        return true;
    } catch (...) {
        AfxReportCurrentException();
        return false;
    }
}
