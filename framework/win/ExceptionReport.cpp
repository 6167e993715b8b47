/*
 * Turns exceptions into message boxes. AfxReportCurrentException rethrows the exception in flight
 * to learn its type, and the text passes through Sentence before it is shown.
 */
#include "framework/win/ExceptionReport.h"

#include "framework/base/Convert.h"
#include "framework/win/App.h"

#include <exception>
#include <new>

const char* CUserException::What() const
{
    return "the user has been told";
}

int AfxMessageBox(LPCWSTR lpszText, UINT nType)
{
    CString caption = AfxGetAppName();
    return MessageBoxW(GetActiveWindow(), lpszText, caption, nType);
}

namespace {

CString Sentence(const char* pszText)
{
    CString text = Utf8ToWide(pszText ? pszText : "");
    // Must come before GetAt, which needs a first character; null or empty text ends up as "An
    // error occurred."
    if (text.IsEmpty())
        text = _T("an error occurred");
    WCHAR first = text.GetAt(0);
    if (first >= L'a' && first <= L'z')
        text.SetAt(0, static_cast<WCHAR>(first - L'a' + L'A'));
    if (text.GetAt(text.GetLength() - 1) != L'.')
        text += L'.';
    return text;
}

} // namespace

CString AfxDescribeException(const CException& e)
{
    return Sentence(e.What());
}

void AfxReportException(const CException& e)
{
    if (dynamic_cast<const CUserException*>(&e))
        return;
    AfxMessageBox(AfxDescribeException(e), MB_OK | MB_ICONEXCLAMATION);
}

void AfxReportCurrentException()
{
    // Reporting must not throw in turn: it runs where nothing could catch.
    try {
        try {
            // Rethrows the exception being handled; with none active this would end the program
            // through std::terminate.
            throw;
        } catch (const CException& e) {
            // The handlers run from specific to general: bad_alloc derives from std::exception and
            // would be caught there if that came first.
            AfxReportException(e);
        } catch (const std::bad_alloc&) {
            AfxReportException(CMemoryException());
        } catch (const std::exception& e) {
            AfxMessageBox(Sentence(e.what()), MB_OK | MB_ICONEXCLAMATION);
        } catch (...) {
            AfxMessageBox(Sentence(nullptr), MB_OK | MB_ICONEXCLAMATION);
        }
    } catch (...) {
    }
}
