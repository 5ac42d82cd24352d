// What scripts/windows-installer-test.sh needs to see and do inside Wine as a user would: read a
// shortcut, start a program as the Start menu starts it, read the texts of a window's controls
// and press its buttons.
//   windows_probe shortcut LINK                the shortcut's target and working folder, a line
//   each windows_probe start LINK                   the target, in the working folder with its
//                                              variables expanded, as the Start menu does
//   windows_probe wait-text TITLE TEXT         waits up to 60 s for a control showing TEXT in a
//                                              window whose title starts with TITLE
//   windows_probe click TITLE TEXT             waits likewise for an enabled button TEXT, presses
//   it
// Exit status 0 when done, 1 when not (with what was seen on standard error), 2 for wrong usage.
#include <windows.h>

#include <shlobj.h>
#include <shobjidl.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int WAIT_SECONDS = 60;

struct Shortcut {
    std::wstring target, arguments, folder;
};

bool readShortcut(const wchar_t* link, Shortcut& shortcut) {
    IShellLinkW* shellLink = nullptr;
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                reinterpret_cast<void**>(&shellLink))))
        return false;
    IPersistFile* file = nullptr;
    bool read =
        SUCCEEDED(shellLink->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file))) &&
        SUCCEEDED(file->Load(link, STGM_READ));
    if (read) {
        wchar_t text[MAX_PATH * 4];
        read = SUCCEEDED(shellLink->GetPath(text, int(std::size(text)), nullptr, SLGP_RAWPATH));
        shortcut.target = text;
        text[0] = 0;
        shellLink->GetArguments(text, int(std::size(text)));
        shortcut.arguments = text;
        text[0] = 0;
        shellLink->GetWorkingDirectory(text, int(std::size(text)));
        shortcut.folder = text;
    }
    if (file)
        file->Release();
    shellLink->Release();
    return read;
}

std::wstring expanded(const std::wstring& text) {
    wchar_t buffer[MAX_PATH * 4];
    const DWORD length = ExpandEnvironmentStringsW(text.c_str(), buffer, DWORD(std::size(buffer)));
    return length > 0 && length <= std::size(buffer) ? buffer : text;
}

int startShortcut(const wchar_t* link) {
    Shortcut shortcut;
    if (!readShortcut(link, shortcut)) {
        std::fwprintf(stderr, L"cannot read the shortcut %ls\n", link);
        return 1;
    }
    std::wstring commandLine = L"\"" + expanded(shortcut.target) + L"\"";
    if (!shortcut.arguments.empty())
        commandLine += L" " + shortcut.arguments;
    const std::wstring folder = expanded(shortcut.folder);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        folder.empty() ? nullptr : folder.c_str(), &startup, &process)) {
        std::fwprintf(stderr, L"cannot start %ls in %ls: error %lu\n", commandLine.c_str(),
                      folder.c_str(), GetLastError());
        return 1;
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return 0;
}

std::wstring textOf(HWND window) {
    wchar_t text[1024];
    // WM_GETTEXT rather than GetWindowText, which does not read another process's controls.
    const LRESULT length = SendMessageW(window, WM_GETTEXT, std::size(text), LPARAM(text));
    return std::wstring(text, size_t(length));
}

struct Control {
    HWND window;
    std::wstring text;
};

struct Search {
    std::wstring titlePrefix;
    std::vector<Control> controls;
};

BOOL CALLBACK addControl(HWND window, LPARAM search) {
    reinterpret_cast<Search*>(search)->controls.push_back({window, textOf(window)});
    return TRUE;
}

BOOL CALLBACK addWindow(HWND window, LPARAM searchParameter) {
    auto* search = reinterpret_cast<Search*>(searchParameter);
    const std::wstring title = textOf(window);
    if (IsWindowVisible(window) &&
        title.compare(0, search->titlePrefix.size(), search->titlePrefix) == 0) {
        search->controls.push_back({window, title});
        EnumChildWindows(window, addControl, searchParameter);
    }
    return TRUE;
}

std::vector<Control> controlsOf(const std::wstring& titlePrefix) {
    Search search{titlePrefix, {}};
    EnumWindows(addWindow, LPARAM(&search));
    return search.controls;
}

// Waits for a control of the window that shows `text` (and, for a button, is enabled).
int waitForControl(const wchar_t* title, const wchar_t* text, bool press) {
    std::vector<Control> seen;
    for (int tenth = 0; tenth < WAIT_SECONDS * 10; ++tenth) {
        seen = controlsOf(title);
        for (const Control& control : seen) {
            if (control.text != text || (press && !IsWindowEnabled(control.window)))
                continue;
            if (press)
                PostMessageW(control.window, BM_CLICK, 0, 0);
            return 0;
        }
        Sleep(100);
    }
    std::fwprintf(stderr, L"no control \"%ls\" in a window \"%ls...\"; seen:\n", text, title);
    for (const Control& control : seen)
        std::fwprintf(stderr, L"  \"%ls\"\n", control.text.c_str());
    return 1;
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    const std::wstring command = argc > 1 ? argv[1] : L"";
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    if (command == L"shortcut" && argc == 3) {
        Shortcut shortcut;
        if (!readShortcut(argv[2], shortcut)) {
            std::fwprintf(stderr, L"cannot read the shortcut %ls\n", argv[2]);
            return 1;
        }
        std::wprintf(L"%ls\n%ls\n", shortcut.target.c_str(), shortcut.folder.c_str());
        return 0;
    }
    if (command == L"start" && argc == 3)
        return startShortcut(argv[2]);
    if ((command == L"wait-text" || command == L"click") && argc == 4)
        return waitForControl(argv[2], argv[3], command == L"click");
    std::fwprintf(stderr, L"usage: windows_probe shortcut|start LINK, or wait-text|click TITLE "
                          L"TEXT\n");
    return 2;
}
