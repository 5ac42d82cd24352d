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

!define PRODUCT "LumaStrand Sequencer"
!define PUBLISHER "The LumaStrand Sequencer developers"
!define SHORTCUT "LumaStrand Sequence Creator.lnk"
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
ShowUninstDetails nevershow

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

!insertmacro MUI_PAGE_LICENSE "${STAGE}/licenses/lumastrand.txt"
!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

Var AllUsers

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

Section "LumaStrand Sequence Creator and lumastrandctl" SectionProgram
    SectionIn RO
    Call RemoveEarlierInstall
    !include "${FILES}"
    WriteUninstaller "$INSTDIR\uninstall.exe"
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
    CreateShortCut "$DESKTOP\${SHORTCUT}" "$INSTDIR\lumastrand.exe" "" "$INSTDIR\lumastrand.exe" 0
    ; The uninstaller removes only the shortcut it made.
    WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "DesktopShortcut" 1
SectionEnd

Section "Open .lsSeq files with the editor" SectionAssociation
    WriteRegStr SHCTX "${CLASSES}\${PROGID}" "" "LumaStrand light sequence"
    WriteRegStr SHCTX "${CLASSES}\${PROGID}\DefaultIcon" "" "$INSTDIR\lumastrand.exe,0"
    WriteRegStr SHCTX "${CLASSES}\${PROGID}\shell\open\command" "" '"$INSTDIR\lumastrand.exe" "%1"'
    WriteRegStr SHCTX "${CLASSES}\.lsSeq" "" "${PROGID}"
    WriteRegStr SHCTX "${CLASSES}\.lsSeq\OpenWithProgids" "${PROGID}" ""
    WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "Association" 1
    ; SHCNE_ASSOCCHANGED: Explorer reads the association anew.
    System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'
SectionEnd

; The scope is the one the installer chose, known by where its uninstall entry names this folder.
Function un.onInit
    SetShellVarContext current
    ReadRegStr $0 HKLM "${UNINSTALL_KEY}" "InstallLocation"
    ${If} $0 == $INSTDIR
        SetShellVarContext all
    ${EndIf}
FunctionEnd

; Exactly what the installer put in place; the folder goes only when nothing else is left in it.
Section "Uninstall"
    !include "${UNFILES}"
    Delete "$INSTDIR\uninstall.exe"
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
