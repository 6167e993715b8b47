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
; Under Wine the links are already gone (TresslinUnlinkUnderWine), and this
; does nothing: there every Windows call below would act on the link's target.
!macro TRESSLIN_UNLINK_IN UN
Function ${UN}TresslinUnlinkIn
  Exch $0
  StrCmp $TresslinUnderWine 1 0 +3
    Pop $0
    Return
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
    ; DeleteFile; on Windows neither follows the link.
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

; "1" when the program runs under Wine, set by TresslinUnlinkUnderWine.
Var TresslinUnderWine

; TresslinUnlinkUnderWine: under Wine, removes every symbolic link anywhere
; in the install folder as a link. Wine shows a Unix link to a file as the
; file itself, and its RemoveDirectory, DeleteFile and MoveFile act on the
; link's target (a link to an empty folder of the user's would lose that
; folder), so no Windows call can do it. Wine starts Unix programs, and find
; without -L neither follows nor descends into a link; but it hands back no
; handle of such a program, so the shell leaves find's status in a file, put
; in place whole by mv, which this waits for. The shell runs in the output
; folder, and only where it finds the file that this writes there first.
; Where find fails or gives no status, or the install folder is itself a
; link, the program stops before it writes or deletes anything, and says why.
!define TRESSLIN_LINKS_MARK ".tresslin-links"
!macro TRESSLIN_UNLINK_UNDER_WINE UN
Function ${UN}TresslinUnlinkUnderWine
  Push $0
  Push $1
  Push $2
  StrCpy $TresslinUnderWine ""
  System::Call 'kernel32::GetModuleHandleW(w "ntdll.dll") p .r0'
  System::Call 'kernel32::GetProcAddress(p r0, m "wine_get_version") p .r1'
  StrCmp $1 0 done
  StrCpy $TresslinUnderWine 1
  IfFileExists "$INSTDIR\*.*" 0 done
  System::Call 'kernel32::GetFileAttributesW(w "$INSTDIR") i .r0'
  IntOp $0 $0 & 0x400 ; FILE_ATTRIBUTE_REPARSE_POINT
  IntCmp $0 0 find
    MessageBox MB_OK|MB_ICONSTOP "$INSTDIR is a link to another place, which this program neither writes nor deletes through. Remove the link and run the program again." /SD IDOK
    SetErrorLevel 2
    Abort
  find:
  SetOutPath "$INSTDIR"
  Delete "$INSTDIR\${TRESSLIN_LINKS_MARK}.done"
  FileOpen $0 "$INSTDIR\${TRESSLIN_LINKS_MARK}" w
  FileClose $0
  ; Exec's error flag means nothing here: Wine gives it no process handle.
  Exec '"/bin/sh" -c "test -f ${TRESSLIN_LINKS_MARK} && /usr/bin/find . -type l -delete; echo $$? >${TRESSLIN_LINKS_MARK}.part && /bin/mv ${TRESSLIN_LINKS_MARK}.part ${TRESSLIN_LINKS_MARK}.done"'
  StrCpy $1 0
  wait:
    IfFileExists "$INSTDIR\${TRESSLIN_LINKS_MARK}.done" ready
    IntOp $1 $1 + 1
    IntCmp $1 300 failed
    Sleep 100
    Goto wait
  ready:
  FileOpen $0 "$INSTDIR\${TRESSLIN_LINKS_MARK}.done" r
  FileRead $0 $2
  FileClose $0
  Delete "$INSTDIR\${TRESSLIN_LINKS_MARK}.done"
  Delete "$INSTDIR\${TRESSLIN_LINKS_MARK}"
  StrCpy $2 $2 2
  StrCmp $2 "0$\n" found
  failed:
    Delete "$INSTDIR\${TRESSLIN_LINKS_MARK}"
    MessageBox MB_OK|MB_ICONSTOP "The links in $INSTDIR could not be removed (/usr/bin/find gave no success), and this program neither writes nor deletes through a link. Remove any link in that folder and run the program again." /SD IDOK
    SetErrorLevel 2
    Abort
  found:
  ; The uninstaller must not keep the install folder as its current one,
  ; or it could not remove it at the end.
!if "${UN}" == "un."
  SetOutPath "$TEMP"
!endif
  done:
  Pop $2
  Pop $1
  Pop $0
FunctionEnd
!macroend

!insertmacro TRESSLIN_UNLINK_IN ""
!insertmacro TRESSLIN_UNLINK_IN "un."
!insertmacro TRESSLIN_UNLINK_UNDER_WINE ""
!insertmacro TRESSLIN_UNLINK_UNDER_WINE "un."
