; Sorvano's installer. makensis is given the files and the build by the build tree
; (installer/CMakeLists.txt) or by scripts/release.sh:
;   -DBUILD_DATE=2021/01/28 -DBUILD_ID=20210128 -DPROGRAM=.../Sorvano.exe
;   -DHELP_PAGE=.../sorvano.html -DDEMO_LIST=.../道の駅.scsv -DICON=.../sorvano.ico
;   -DOUTFILE=.../Sorvano-setup-20210128.exe  [-DALWAYS_SILENT]
; ALWAYS_SILENT makes an installer that runs as with /S (the update tests start it the way
; the about dialog does, without arguments).
;
; Command line: /S silent; /D=folder (last, unquoted) the folder; /REGISTER=0 or 1
; overrides the registration with the logging program; /WAIT=seconds how long a silent
; run waits for a running program to end (60). The uninstaller takes /S, /UNREGISTER
; (undo the registration without asking) and /WAIT=.
; Exit codes: 0 done; 2 the program kept running (nothing replaced); 3 installed, but the
; logging program's settings file could not be written (not registered).

Unicode true
ManifestDPIAware true
SetCompressor /SOLID lzma
RequestExecutionLevel admin

!include MUI2.nsh
!include LogicLib.nsh
!include FileFunc.nsh
!include WordFunc.nsh
!include nsDialogs.nsh

!define APP "Sorvano"
!define UNINSTALLER "Sorvano-uninstall.exe"
!define OWN_KEY "Software\Sorvano"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Sorvano"
!define LOGGER "KORVAX/Win"
!define LOGGER_SETTINGS "Korvaxw.ini"
!define DEMO_NAME "道の駅.scsv"

Name "${APP}"
Caption "${APP} (Build ${BUILD_DATE}) セットアップ"
UninstallCaption "${APP} アンインストール"
OutFile "${OUTFILE}"
; Without the logging program, a folder of its own; .onInit prefers the logging program's
; folder, and an earlier installation's folder wins over both.
InstallDir "$PROGRAMFILES\${APP}"
InstallDirRegKey HKLM "${OWN_KEY}" "InstallDir"
BrandingText "${APP} Build ${BUILD_DATE}"
ShowInstDetails show
ShowUninstDetails show
; Texts that fit their buttons and labels in the Japanese fonts of Windows and Wine alike
; (the stock ones are cut off there).
InstallButtonText "インストール"
UninstallButtonText "削除(&U)"

VIProductVersion "5.6.0.0"
VIAddVersionKey /LANG=1041 "ProductName" "${APP}"
VIAddVersionKey /LANG=1041 "FileDescription" "${APP} セットアップ"
VIAddVersionKey /LANG=1041 "FileVersion" "5.6b Build ${BUILD_DATE}"
VIAddVersionKey /LANG=1041 "ProductVersion" "5.6b Build ${BUILD_DATE}"
VIAddVersionKey /LANG=1041 "LegalCopyright" "${APP}"

Var LoggerFolder    ; where the logging program's settings file was found, or empty
Var Register        ; 1: run Sorvano.exe -Inst after copying
Var RegisterChoice  ; /REGISTER= given on the command line: 0, 1 or empty
Var RegisterBox
Var RegisterFolder  ; the folder for which $Register holds the operator's choice
Var DemoInstalled

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
!define MUI_WELCOMEPAGE_TEXT "このウィザードは、アワード管理ツール ${APP} (Build ${BUILD_DATE}) をインストールします。$\r$\n$\r$\nすでにインストールされている場合は、リストと設定をそのまま残して新しいビルドに置き換えます。$\r$\n$\r$\n続けるには [次へ] をクリックしてください。"
!insertmacro MUI_PAGE_WELCOME
!define MUI_DIRECTORYPAGE_TEXT_TOP "${LOGGER} のフォルダーにインストールすると、${LOGGER} の外部ツールとして登録でき、QSO データベースを集計できます。別のフォルダーでは ADIF/ADX のログファイルで集計します。"
!define MUI_PAGE_CUSTOMFUNCTION_LEAVE DirectoryLeave
!insertmacro MUI_PAGE_DIRECTORY
Page custom RegisterPage RegisterPageLeave
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_RUN
!define MUI_FINISHPAGE_RUN_TEXT "${APP} を起動する"
!define MUI_FINISHPAGE_RUN_FUNCTION StartProgram
!insertmacro MUI_PAGE_FINISH

!define MUI_UNCONFIRMPAGE_TEXT_TOP "${APP} を次のフォルダーから削除します。リスト、設定、ブックなど、あとから作られたファイルはそのまま残ります。[削除] をクリックすると始まります。"
!define MUI_UNCONFIRMPAGE_TEXT_LOCATION "フォルダー:"
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES

!insertmacro MUI_LANGUAGE "Japanese"

; ---------------------------------------------------------------------------------------
; Whether the program runs from $INSTDIR: its single-instance lock (the full path of the
; program file with every "\" made "_", followed by "_Awd_Mutex") names the path as it was
; started, in that spelling; a program started as c:\korvax\sorvano.exe holds the file
; all the same, which then cannot be opened for writing. Leaves 1 on the stack when it
; runs, else 0.
!macro IsProgramRunning un
Function ${un}IsProgramRunning
  Push $0
  Push $1
  Push $2
  ${${un}WordReplace} "$INSTDIR\Sorvano.exe_Awd_Mutex" "\" "_" "+" $0
  System::Call 'kernel32::OpenMutexW(i 0x00100000, i 0, w r0) p.r1'
  ${If} $1 P<> 0
    System::Call 'kernel32::CloseHandle(p r1)'
    StrCpy $0 1
  ${Else}
    StrCpy $0 0
    ; GENERIC_WRITE, no sharing, OPEN_EXISTING: a sharing violation (32) is a running program.
    System::Call 'kernel32::CreateFileW(w "$INSTDIR\Sorvano.exe", i 0x40000000, i 0, p 0, i 3, i 0, p 0) p.r1 ?e'
    Pop $2
    ${If} $1 P<> -1
      System::Call 'kernel32::CloseHandle(p r1)'
    ${ElseIf} $2 = 32
      StrCpy $0 1
    ${EndIf}
  ${EndIf}
  Pop $2
  Pop $1
  Exch $0
FunctionEnd

; Waits for the program in $INSTDIR to end: a few seconds on its own (the about dialog
; starts the installer just before the program closes), then, with pages, asks the
; operator to close it; silently, it waits up to a minute (/WAIT=seconds on the command
; line sets another limit). Leaves 1 when the program still runs (the operator gave up),
; else 0.
Function ${un}WaitForProgramToEnd
  Push $0
  Push $1
  Push $2
  StrCpy $2 120
  ${${un}GetParameters} $0
  ClearErrors
  ${${un}GetOptions} $0 "/WAIT=" $1
  ${IfNot} ${Errors}
    IntOp $2 $1 * 2
  ${EndIf}
  StrCpy $1 0
  ${Do}
    Call ${un}IsProgramRunning
    Pop $0
    ${If} $0 = 0
      ${Break}
    ${EndIf}
    IntOp $1 $1 + 1
    ${If} $1 > 6
      ${If} ${Silent}
        ${If} $1 > $2
          ${Break}
        ${EndIf}
      ${Else}
        MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "${APP} が起動しています ($INSTDIR)。$\r$\n${APP} を終了してから [再試行] をクリックしてください。" IDRETRY retry
        ${Break}
        retry:
        StrCpy $1 0
      ${EndIf}
    ${EndIf}
    Sleep 500
  ${Loop}
  Pop $2
  Pop $1
  Exch $0
FunctionEnd
!macroend
!insertmacro IsProgramRunning ""
!insertmacro IsProgramRunning "un."

; The logging program's folder: the one that holds its settings file, from a short list
; of the places where it is installed. Empty when none holds it.
Function FindLoggerFolder
  StrCpy $LoggerFolder ""
  ${If} ${FileExists} "$INSTDIR\${LOGGER_SETTINGS}"
    StrCpy $LoggerFolder $INSTDIR
  ${ElseIf} ${FileExists} "C:\Korvax\${LOGGER_SETTINGS}"
    StrCpy $LoggerFolder "C:\Korvax"
  ${ElseIf} ${FileExists} "$PROGRAMFILES\Korvax\${LOGGER_SETTINGS}"
    StrCpy $LoggerFolder "$PROGRAMFILES\Korvax"
  ${ElseIf} ${FileExists} "$PROGRAMFILES64\Korvax\${LOGGER_SETTINGS}"
    StrCpy $LoggerFolder "$PROGRAMFILES64\Korvax"
  ${EndIf}
FunctionEnd

; Registration is offered where the program will find the logging program's settings
; file: beside itself. An upgrade keeps what the operator chose for the earlier build
; ("Registered" 1 or 0), so that the update path, which installs silently, never adds
; a tool that the operator declined. /REGISTER= overrides both.
Function DefaultRegistration
  ${If} $RegisterChoice != ""
    StrCpy $Register $RegisterChoice
    Return
  ${EndIf}
  ReadRegStr $0 HKLM "${OWN_KEY}" "InstallDir"
  ${If} $0 == $INSTDIR
    ClearErrors
    ReadRegDWORD $0 HKLM "${OWN_KEY}" "Registered"
    ${IfNot} ${Errors}
      ${If} $0 = 1
        StrCpy $Register 1
      ${Else}
        StrCpy $Register 0
      ${EndIf}
      Return
    ${EndIf}
  ${EndIf}
  ${If} ${FileExists} "$INSTDIR\${LOGGER_SETTINGS}"
    StrCpy $Register 1
  ${Else}
    StrCpy $Register 0
  ${EndIf}
FunctionEnd

Function .onInit
!ifdef ALWAYS_SILENT
  SetSilent silent
!endif
  ${GetParameters} $0
  ClearErrors
  ${GetOptions} $0 "/REGISTER=" $RegisterChoice
  ${If} ${Errors}
    StrCpy $RegisterChoice ""
  ${ElseIf} $RegisterChoice != "1"
    StrCpy $RegisterChoice "0"
  ${EndIf}
  ; Neither /D= nor an earlier installation chose the folder: the logging program's. The
  ; installer takes /D= off its own copy of the command line; the system's still has it.
  System::Call 'kernel32::GetCommandLineW() w .r1'
  ClearErrors
  ${GetOptions} $1 "/D=" $1
  ${If} ${Errors}
  ${AndIf} $INSTDIR == "$PROGRAMFILES\${APP}"
    Call FindLoggerFolder
    ${If} $LoggerFolder != ""
      StrCpy $INSTDIR $LoggerFolder
    ${EndIf}
  ${EndIf}
FunctionEnd

; The program started from the finish page runs with the operator's own rights, started
; by the desktop's shell: with the installer's, Windows would keep the logging program's
; messages from it for the whole run. Wine has no such rights: there the program is
; started directly.
Function StartProgram
  ClearErrors
  EnumRegKey $0 HKCU "Software\Wine" 0
  ${If} ${Errors}
    Exec '"$WINDIR\explorer.exe" "$INSTDIR\Sorvano.exe"'
  ${Else}
    Exec '"$INSTDIR\Sorvano.exe"'
  ${EndIf}
FunctionEnd

Function DirectoryLeave
  Call WaitForProgramToEnd
  Pop $0
  ${If} $0 = 1
    Abort
  ${EndIf}
FunctionEnd

Function RegisterPage
  ; Back and Next again keep the box as the operator left it, unless the folder changed.
  ${If} $RegisterFolder != $INSTDIR
    Call DefaultRegistration
    StrCpy $RegisterFolder $INSTDIR
  ${EndIf}
  !insertmacro MUI_HEADER_TEXT "${LOGGER} への登録" "${LOGGER} のツールメニューから ${APP} を起動できるようにします。"
  nsDialogs::Create 1018
  Pop $0
  ${If} ${FileExists} "$INSTDIR\${LOGGER_SETTINGS}"
    ${NSD_CreateLabel} 0 0 100% 36u "${LOGGER} の設定ファイル (${LOGGER_SETTINGS}) がインストール先にあります。$\r$\n登録すると、${LOGGER} の外部ツールに ${APP} が加わります。"
  ${Else}
    ${NSD_CreateLabel} 0 0 100% 36u "インストール先に ${LOGGER} の設定ファイル (${LOGGER_SETTINGS}) はありません。$\r$\n${APP} は ADIF/ADX のログファイルで集計できます。登録すると、このフォルダーに ${LOGGER_SETTINGS} が作られます。"
  ${EndIf}
  Pop $0
  ${NSD_CreateCheckbox} 0 44u 100% 12u "${LOGGER} の外部ツールに登録する(&R)"
  Pop $RegisterBox
  ${If} $Register = 1
    ${NSD_Check} $RegisterBox
  ${EndIf}
  ; Taken at once: the page's leave function does not run when the operator goes back.
  ${NSD_OnClick} $RegisterBox RegisterBoxClicked
  nsDialogs::Show
FunctionEnd

Function RegisterBoxClicked
  Pop $0  ; the box
  Call RegisterPageLeave
FunctionEnd

Function RegisterPageLeave
  ${NSD_GetState} $RegisterBox $0
  ${If} $0 == ${BST_CHECKED}
    StrCpy $Register 1
  ${Else}
    StrCpy $Register 0
  ${EndIf}
FunctionEnd

Section "${APP}" MainSection
  SectionIn RO
  ${If} ${Silent}
    Call DefaultRegistration
  ${EndIf}
  Call WaitForProgramToEnd
  Pop $0
  ${If} $0 = 1
    SetErrorLevel 2
    Abort "${APP} が起動しているため、インストールできません。"
  ${EndIf}

  SetOutPath "$INSTDIR"
  SetOverwrite on
  ClearErrors
  File "/oname=Sorvano.exe" "${PROGRAM}"
  ; A program file that could not be replaced is no installed build.
  ${If} ${Errors}
    SetErrorLevel 2
    Abort "Sorvano.exe を置き換えられませんでした ($INSTDIR)。"
  ${EndIf}
  File "/oname=sorvano.html" "${HELP_PAGE}"
  ; The demo list is the operator's once installed: an upgrade never writes over it.
  StrCpy $DemoInstalled 0
  ${IfNot} ${FileExists} "$INSTDIR\${DEMO_NAME}"
    File "/oname=${DEMO_NAME}" "${DEMO_LIST}"
    StrCpy $DemoInstalled 1
  ${EndIf}
  WriteUninstaller "$INSTDIR\${UNINSTALLER}"

  SetShellVarContext all
  CreateDirectory "$SMPROGRAMS\${APP}"
  CreateShortcut "$SMPROGRAMS\${APP}\${APP}.lnk" "$INSTDIR\Sorvano.exe"
  CreateShortcut "$SMPROGRAMS\${APP}\${APP} ヘルプ.lnk" "$INSTDIR\sorvano.html"
  CreateShortcut "$SMPROGRAMS\${APP}\${APP} のアンインストール.lnk" "$INSTDIR\${UNINSTALLER}"

  WriteRegStr HKLM "${OWN_KEY}" "InstallDir" "$INSTDIR"
  WriteRegStr HKLM "${OWN_KEY}" "Build" "${BUILD_DATE}"
  ; The uninstaller removes the demo list only while it is as it was installed.
  ${If} $DemoInstalled = 1
    GetFileTime "$INSTDIR\${DEMO_NAME}" $0 $1
    WriteRegStr HKLM "${OWN_KEY}" "DemoListTime" "$0:$1"
  ${EndIf}
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${APP}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "5.6b Build ${BUILD_DATE}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\Sorvano.exe"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\${UNINSTALLER}"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\${UNINSTALLER}" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1

  ; The program writes its settings and lists beside itself: under Program Files the
  ; operator's account may change the folder, or Windows would keep them elsewhere.
  StrLen $1 "$PROGRAMFILES"
  StrCpy $0 "$INSTDIR" $1
  StrLen $2 "$PROGRAMFILES64"
  StrCpy $3 "$INSTDIR" $2
  ${If} $0 == "$PROGRAMFILES"
  ${OrIf} $3 == "$PROGRAMFILES64"
    DetailPrint "ユーザーがこのフォルダーに書き込めるようにしています: $INSTDIR"
    nsExec::Exec '"$SYSDIR\icacls.exe" "$INSTDIR" /grant *S-1-5-32-545:(OI)(CI)M'
    Pop $0
  ${EndIf}

  ${If} $Register = 1
    DetailPrint "${LOGGER} に登録しています: Sorvano.exe -Inst"
    ${If} ${Silent}
      ExecWait '"$INSTDIR\Sorvano.exe" -Inst /S' $0
    ${Else}
      ExecWait '"$INSTDIR\Sorvano.exe" -Inst' $0
    ${EndIf}
    ; Only a registration that reached the settings file is on record (the program has
    ; told the operator why not; a silent install ends with exit code 3).
    ${If} $0 == 0
      WriteRegDWORD HKLM "${OWN_KEY}" "Registered" 1
    ${Else}
      DetailPrint "${LOGGER} に登録できませんでした (${LOGGER_SETTINGS} を書き込めません)。"
      SetErrorLevel 3
    ${EndIf}
  ${Else}
    ; Declined where it could have been done. A registration made earlier stays on
    ; record: its entry is still in the settings file for the uninstaller to offer.
    ReadRegDWORD $0 HKLM "${OWN_KEY}" "Registered"
    ${If} $0 <> 1
    ${AndIf} ${FileExists} "$INSTDIR\${LOGGER_SETTINGS}"
      WriteRegDWORD HKLM "${OWN_KEY}" "Registered" 0
    ${EndIf}
  ${EndIf}
SectionEnd

; ---------------------------------------------------------------------------------------
Section "Uninstall"
  Call un.WaitForProgramToEnd
  Pop $0
  ${If} $0 = 1
    SetErrorLevel 2
    Abort "${APP} が起動しているため、アンインストールできません。"
  ${EndIf}

  ; The registration goes only when the operator agrees (silently: with /UNREGISTER).
  ReadRegDWORD $1 HKLM "${OWN_KEY}" "Registered"
  ${GetParameters} $0
  ClearErrors
  ${un.GetOptions} $0 "/UNREGISTER" $2
  ${IfNot} ${Errors}
    StrCpy $2 1
  ${ElseIf} $1 = 1
  ${AndIfNot} ${Silent}
    StrCpy $2 0
    MessageBox MB_YESNO|MB_ICONQUESTION|MB_DEFBUTTON2 "${LOGGER} の外部ツールから ${APP} の登録を外しますか？" IDNO keep_registration
    StrCpy $2 1
    keep_registration:
  ${Else}
    StrCpy $2 0
  ${EndIf}
  ${If} $2 = 1
    DetailPrint "${LOGGER} の登録を外しています: Sorvano.exe -Uninst"
    ${If} ${FileExists} "$INSTDIR\Sorvano.exe"
      ${If} ${Silent}
        ExecWait '"$INSTDIR\Sorvano.exe" -Uninst /S' $0
      ${Else}
        ExecWait '"$INSTDIR\Sorvano.exe" -Uninst' $0
      ${EndIf}
    ${Else}
      Call un.UnregisterWithoutProgram
    ${EndIf}
    ; A settings file that holds nothing any more is the one the registration made.
    ${GetSize} "$INSTDIR" "/M=${LOGGER_SETTINGS} /S=0B /G=0" $3 $4 $5
    ${If} ${FileExists} "$INSTDIR\${LOGGER_SETTINGS}"
    ${AndIf} $3 = 0
      Delete "$INSTDIR\${LOGGER_SETTINGS}"
    ${EndIf}
  ${EndIf}

  Delete "$INSTDIR\Sorvano.exe"
  Delete "$INSTDIR\sorvano.html"
  ReadRegStr $1 HKLM "${OWN_KEY}" "DemoListTime"
  ${If} $1 != ""
    ClearErrors
    GetFileTime "$INSTDIR\${DEMO_NAME}" $2 $3
    ${IfNot} ${Errors}
    ${AndIf} $1 == "$2:$3"
      Delete "$INSTDIR\${DEMO_NAME}"
    ${EndIf}
  ${EndIf}
  Delete "$INSTDIR\${UNINSTALLER}"
  ; Only an empty folder goes: lists, settings and workbooks stay where they are.
  RMDir "$INSTDIR"

  SetShellVarContext all
  Delete "$SMPROGRAMS\${APP}\${APP}.lnk"
  Delete "$SMPROGRAMS\${APP}\${APP} ヘルプ.lnk"
  Delete "$SMPROGRAMS\${APP}\${APP} のアンインストール.lnk"
  RMDir "$SMPROGRAMS\${APP}"

  ; The keys belong to the copy installed last: another copy's uninstall leaves them.
  ReadRegStr $0 HKLM "${OWN_KEY}" "InstallDir"
  ${If} $0 == $INSTDIR
    DeleteRegKey HKLM "${UNINSTALL_KEY}"
    DeleteRegKey HKLM "${OWN_KEY}"
  ${EndIf}
SectionEnd

; The program file was deleted by hand, so that it cannot take itself out: the entries
; whose command names it go here, both halves of each slot, and the other tools stay.
Function un.UnregisterWithoutProgram
  StrCpy $1 3
  ${Do}
    ReadINIStr $2 "$INSTDIR\${LOGGER_SETTINGS}" "URL1" $1
    ${If} $2 != ""
      ClearErrors
      ${un.WordFind} "$2" "$INSTDIR\Sorvano.exe" "E*" $3
      ${IfNot} ${Errors}
        DeleteINIStr "$INSTDIR\${LOGGER_SETTINGS}" "URL1" $1
        DeleteINIStr "$INSTDIR\${LOGGER_SETTINGS}" "URL2" $1
      ${EndIf}
    ${EndIf}
    IntOp $1 $1 + 1
  ${LoopUntil} $1 > 19
  FlushINI "$INSTDIR\${LOGGER_SETTINGS}"
FunctionEnd
