// Basic types shared by the framework, the module and the host tool.
// Text is UTF-16 everywhere: WCHAR is wchar_t on Windows and char16_t elsewhere,
// so lengths, escaping and archive bytes do not depend on the platform.
#pragma once

#include <cstddef>
#include <cstdint>

#ifdef _WIN32
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#define TEXT_LITERAL(s) L##s
#else
typedef char16_t WCHAR;
typedef const WCHAR* LPCWSTR;
typedef WCHAR* LPWSTR;
typedef const char* LPCSTR;
typedef int32_t BOOL;
typedef uint8_t BYTE;
typedef uint16_t WORD;
typedef uint32_t DWORD;
typedef uint32_t UINT;
typedef uint32_t COLORREF;
typedef int32_t LONG;
typedef struct tagRECT {
    LONG left;
    LONG top;
    LONG right;
    LONG bottom;
} RECT;
typedef const RECT* LPCRECT;
typedef struct tagPOINT {
    LONG x;
    LONG y;
} POINT;
// Opaque handles: on Linux a device context is a framework drawing surface,
// and there are no windows or bitmaps.
typedef struct HDC__* HDC;
typedef struct HWND__* HWND;
typedef struct HBITMAP__* HBITMAP;
#ifndef TRUE
#define TRUE 1
#define FALSE 0
#endif
#define TEXT_LITERAL(s) u##s
#endif

// A string literal of WCHARs: _T("abc").
#ifndef _T
#define _T(s) TEXT_LITERAL(s)
#endif

#ifndef _WIN32
#define RGB(r, g, b) \
    ((COLORREF)(((BYTE)(r)) | ((WORD)((BYTE)(g)) << 8) | (((DWORD)(BYTE)(b)) << 16)))
#define GetRValue(c) ((BYTE)((c) & 0xFF))
#define GetGValue(c) ((BYTE)(((c) >> 8) & 0xFF))
#define GetBValue(c) ((BYTE)(((c) >> 16) & 0xFF))
#endif

// Iteration cursor of the framework's collections.
struct __POSITION {};
typedef __POSITION* POSITION;

#if defined(_WIN32)
#define FW_EXPORT __declspec(dllexport)
#define FW_IMPORT __declspec(dllimport)
#else
#define FW_EXPORT __attribute__((visibility("default")))
#define FW_IMPORT __attribute__((visibility("default")))
#endif

#ifdef TRESSLIN_FRAMEWORK_BUILD
#define FW_API FW_EXPORT
#else
#define FW_API FW_IMPORT
#endif
