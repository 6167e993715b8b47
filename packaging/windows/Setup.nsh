; Read by the setup program that CPack writes (packaging/CMakeLists.txt puts it
; at the top of the script): the licence page's wording and the guard against
; links in the install folder.

!include FileFunc.nsh

; The licence is MIT, which asks nothing of the person who installs: the page
; shows it and goes on with Next.
!define MUI_LICENSEPAGE_BUTTON "$(^NextBtn)"
!define MUI_LICENSEPAGE_TEXT_BOTTOM "Tresslin is free software under this licence. Press Next to go on."

; TresslinUnlinkIn FOLDER: removes every symbolic link and junction directly
; in FOLDER as a link, never what it points at. The installer calls it before
; it writes, so that no file goes through a link someone left in the install
; folder; the uninstaller before it deletes by name, so that it deletes only
; its own files and never a same-named one in a folder that a link leads to.
!macro TRESSLIN_UNLINK_IN UN
Function ${UN}TresslinUnlinkIn
  Exch $0
  Push $1
  Push $2
  Push $3
  ClearErrors
  FindFirst $1 $2 "$0\*"
  IfErrors done
  loop:
    StrCmp $2 "" close
    StrCmp $2 "." next
    StrCmp $2 ".." next
    System::Call 'kernel32::GetFileAttributesW(w "$0\$2") i .r3'
    IntCmp $3 -1 next
    IntOp $3 $3 & 0x400 ; FILE_ATTRIBUTE_REPARSE_POINT
    IntCmp $3 0 next
    ; A link to a folder goes with RemoveDirectory, a link to a file with
    ; DeleteFile; neither follows the link. Where neither can remove it (Wine
    ; cannot remove a Unix symbolic link to a folder that holds files, and
    ; would rename its target rather than the link), the program stops
    ; before it writes or deletes anything, and says why.
    System::Call 'kernel32::RemoveDirectoryW(w "$0\$2") i .r3'
    IntCmp $3 0 0 next next
    System::Call 'kernel32::DeleteFileW(w "$0\$2") i .r3'
    IntCmp $3 0 0 next next
    MessageBox MB_OK|MB_ICONSTOP "$0\$2 is a link to another place, which this program neither writes nor deletes through, and which it cannot remove. Remove the link and run the program again." /SD IDOK
    SetErrorLevel 2
    Abort
  next:
    FindNext $1 $2
    Goto loop
  close:
  FindClose $1
  done:
  Pop $3
  Pop $2
  Pop $1
  Pop $0
FunctionEnd
!macroend
!insertmacro TRESSLIN_UNLINK_IN ""
!insertmacro TRESSLIN_UNLINK_IN "un."
