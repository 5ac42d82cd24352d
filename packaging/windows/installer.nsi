; The Windows installer: the same files as the zip, for all users when run by an administrator
; (Program Files, machine-wide registry keys), else for the current user (%LOCALAPPDATA%\Programs,
; the user's keys); a silent install (/S) takes the same choice. scripts/windows-installer.sh
; builds it with makensis and gives these defines:
;   VERSION      the program's version, as 1.11
;   STAGE        the folder the zip is made from
;   ICON         the programs' .ico
;   FILES        the File commands that install STAGE, one folder at a time
;   UNFILES      the Delete and RMDir commands that remove exactly those files
;   OUTFILE      the installer to write
Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma

!include MUI2.nsh
!include LogicLib.nsh
!include FileFunc.nsh

; The program's one name, as its window calls it: installer, uninstall entry, shortcuts, file type.
!define PRODUCT "LumaStrand Sequence Creator"
!define PUBLISHER "The LumaStrand Sequencer developers"
!define SHORTCUT "${PRODUCT}.lnk"
; Windows expands it when the shortcut starts the program: each user's own documents, also when
; the programs are installed for everyone.
!define SHORTCUT_FOLDER "%USERPROFILE%\Documents"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\LumaStrand"
!define PROGID "LumaStrand.Sequence"
!define CLASSES "Software\Classes"

Name "${PRODUCT} ${VERSION}"
OutFile "${OUTFILE}"
; Administrators install for everyone; other users are not asked to elevate.
RequestExecutionLevel highest
ManifestSupportedOS all
ManifestDPIAware true
ManifestLongPathAware true
BrandingText "${PRODUCT} ${VERSION}"
ShowInstDetails nevershow
ShowUninstDetails hide

VIProductVersion "${VERSION}.0.0"
VIFileVersion "${VERSION}.0.0"
VIAddVersionKey /LANG=1033 "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=1033 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "FileDescription" "${PRODUCT} ${VERSION} Setup"
VIAddVersionKey /LANG=1033 "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=1033 "LegalCopyright" "Copyright (c) 2026 ${PUBLISHER}; MIT License"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
!define MUI_COMPONENTSPAGE_NODESC
!define MUI_FINISHPAGE_RUN
!define MUI_FINISHPAGE_RUN_TEXT "&Run ${PRODUCT}"
!define MUI_FINISHPAGE_RUN_FUNCTION RunFromShortcut
!define MUI_FINISHPAGE_SHOWREADME "$INSTDIR\README.txt"
!define MUI_FINISHPAGE_SHOWREADME_TEXT "&Show README"
!define MUI_FINISHPAGE_SHOWREADME_NOTCHECKED

!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_LICENSE "${STAGE}/licenses/lumastrand.txt"
!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

Var AllUsers

; Adds "$INSTDIR\<program>" to the list in $0 while the program runs: the file of a running
; program cannot be opened for writing.
!macro NOTE_IF_RUNNING program
    ${If} ${FileExists} "$INSTDIR\${program}"
        ClearErrors
        FileOpen $1 "$INSTDIR\${program}" a
        ${If} ${Errors}
            StrCpy $0 "$0$\r$\n$INSTDIR\${program}"
        ${Else}
            FileClose $1
        ${EndIf}
    ${EndIf}
!macroend

; The programs cannot be replaced or removed while they run. Asks to close them until they are
; closed or the user cancels; a silent run fails with exit code 2 and changes nothing.
!macro CLOSE_RUNNING_PROGRAMS un
Function ${un}CloseRunningPrograms
    ${Do}
        StrCpy $0 ""
        !insertmacro NOTE_IF_RUNNING lumastrand.exe
        !insertmacro NOTE_IF_RUNNING lumastrandctl.exe
        ${If} $0 == ""
            Return
        ${EndIf}
        ${If} ${Silent}
            SetErrorLevel 2
            Quit
        ${EndIf}
        MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION \
            "${PRODUCT} cannot go on while these programs run:$0$\r$\n$\r$\nClose them, then choose Retry." \
            IDRETRY retry
        SetErrorLevel 1
        Quit
        retry:
    ${Loop}
FunctionEnd
!macroend
!insertmacro CLOSE_RUNNING_PROGRAMS ""
!insertmacro CLOSE_RUNNING_PROGRAMS "un."

; A folder given with /D is kept; otherwise an earlier install's folder, else the default of the
; install's scope.
Function .onInit
    StrCpy $0 $INSTDIR
    UserInfo::GetAccountType
    Pop $1
    ${If} $1 == "Admin"
        StrCpy $AllUsers 1
        SetShellVarContext all
        StrCpy $INSTDIR "$PROGRAMFILES64\LumaStrand"
    ${Else}
        StrCpy $AllUsers 0
        SetShellVarContext current
        StrCpy $INSTDIR "$LOCALAPPDATA\Programs\LumaStrand"
    ${EndIf}
    ReadRegStr $1 SHCTX "${UNINSTALL_KEY}" "InstallLocation"
    ${If} $1 != ""
        StrCpy $INSTDIR $1
    ${EndIf}
    ${If} $0 != ""
        StrCpy $INSTDIR $0
    ${EndIf}
FunctionEnd

; An earlier install of the same scope is removed by its own uninstaller first, so that files it
; had and this version has not do not stay behind.
Function RemoveEarlierInstall
    ReadRegStr $0 SHCTX "${UNINSTALL_KEY}" "InstallLocation"
    ${If} $0 != ""
    ${AndIf} ${FileExists} "$0\uninstall.exe"
        ExecWait '"$0\uninstall.exe" /S _?=$0'
        Delete "$0\uninstall.exe"
        RMDir "$0"
    ${EndIf}
FunctionEnd

Section "${PRODUCT} and lumastrandctl" SectionProgram
    SectionIn RO
    Call CloseRunningPrograms
    Call RemoveEarlierInstall
    !include "${FILES}"
    WriteUninstaller "$INSTDIR\uninstall.exe"
    ; A shortcut starts in the output folder.
    StrCpy $OUTDIR "${SHORTCUT_FOLDER}"
    CreateShortCut "$SMPROGRAMS\${SHORTCUT}" "$INSTDIR\lumastrand.exe" "" "$INSTDIR\lumastrand.exe" 0

    WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\lumastrand.exe,0"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
    WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoRepair" 1
    ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
    WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

Section /o "Desktop shortcut" SectionDesktop
    StrCpy $OUTDIR "${SHORTCUT_FOLDER}"
    CreateShortCut "$DESKTOP\${SHORTCUT}" "$INSTDIR\lumastrand.exe" "" "$INSTDIR\lumastrand.exe" 0
    ; The uninstaller removes only the shortcut it made.
    WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "DesktopShortcut" 1
SectionEnd

Section "Open .lsSeq files with the editor" SectionAssociation
    WriteRegStr SHCTX "${CLASSES}\${PROGID}" "" "${PRODUCT} sequence"
    WriteRegStr SHCTX "${CLASSES}\${PROGID}\DefaultIcon" "" "$INSTDIR\lumastrand.exe,0"
    WriteRegStr SHCTX "${CLASSES}\${PROGID}\shell\open\command" "" '"$INSTDIR\lumastrand.exe" "%1"'
    WriteRegStr SHCTX "${CLASSES}\.lsSeq" "" "${PROGID}"
    WriteRegStr SHCTX "${CLASSES}\.lsSeq\OpenWithProgids" "${PROGID}" ""
    WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "Association" 1
    ; SHCNE_ASSOCCHANGED: Explorer reads the association anew.
    System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'
SectionEnd

; Started from the Finish page as from the Start menu: in the shortcut's folder.
Function RunFromShortcut
    ExecShell "" "$SMPROGRAMS\${SHORTCUT}"
FunctionEnd

; The scope is the one the installer chose, known by where its uninstall entry names this folder.
; Nothing is removed while the programs run.
Function un.onInit
    SetShellVarContext current
    ReadRegStr $0 HKLM "${UNINSTALL_KEY}" "InstallLocation"
    ${If} $0 == $INSTDIR
        SetShellVarContext all
    ${EndIf}
    Call un.CloseRunningPrograms
FunctionEnd

; Files the user put into the program's folder are not the uninstaller's to remove: each is named
; in the log and stays, and the folder with it.
Function un.NameFileLeft
    DetailPrint "Left in place, not installed by the installer: $R9"
    SetDetailsView show
    Push $0
FunctionEnd

; Exactly what the installer put in place; the folder goes only when nothing else is left in it.
Section "Uninstall"
    !include "${UNFILES}"
    Delete "$INSTDIR\uninstall.exe"
    ${Locate} "$INSTDIR" "/L=F" "un.NameFileLeft"
    RMDir "$INSTDIR"
    Delete "$SMPROGRAMS\${SHORTCUT}"

    ReadRegDWORD $0 SHCTX "${UNINSTALL_KEY}" "DesktopShortcut"
    ${If} $0 == 1
        Delete "$DESKTOP\${SHORTCUT}"
    ${EndIf}

    ReadRegDWORD $0 SHCTX "${UNINSTALL_KEY}" "Association"
    ${If} $0 == 1
        ; The extension is left to whichever program took it over since.
        ReadRegStr $1 SHCTX "${CLASSES}\.lsSeq" ""
        ${If} $1 == "${PROGID}"
            DeleteRegValue SHCTX "${CLASSES}\.lsSeq" ""
        ${EndIf}
        DeleteRegValue SHCTX "${CLASSES}\.lsSeq\OpenWithProgids" "${PROGID}"
        DeleteRegKey /ifempty SHCTX "${CLASSES}\.lsSeq\OpenWithProgids"
        DeleteRegKey /ifempty SHCTX "${CLASSES}\.lsSeq"
        DeleteRegKey SHCTX "${CLASSES}\${PROGID}"
        System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'
    ${EndIf}

    DeleteRegKey SHCTX "${UNINSTALL_KEY}"
SectionEnd
