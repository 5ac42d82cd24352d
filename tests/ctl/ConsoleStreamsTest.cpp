#include "ConsoleStreams.h"
#include "TempFolder.h"

#include <gtest/gtest.h>
#include <sstream>
#include <string>

#ifdef _WIN32
#include "WindowsApi.h"
#endif

namespace {

std::string throughCrLf(const std::string& text, size_t pieceSize) {
    std::ostringstream sink;
    CrLfStreamBuffer buffer(sink.rdbuf());
    std::ostream stream(&buffer);
    // In pieces, and byte by byte, as the tool's << and put() hand them over.
    for (size_t start = 0; start < text.size(); start += pieceSize) {
        if (pieceSize == 1)
            stream.put(text[start]);
        else
            stream << text.substr(start, pieceSize);
    }
    stream.flush();
    return sink.str();
}

struct LineEndCase {
    const char* name;
    std::string text;
    std::string expected;
};

TEST(CrLfStreamBuffer, EndsLinesWithCrLfAndLeavesCrLfLinesAlone) {
    const LineEndCase cases[] = {
        {"bare LF", "one\ntwo\n", "one\r\ntwo\r\n"},
        {"CR LF kept", "one\r\ntwo\r\n", "one\r\ntwo\r\n"},
        {"empty lines", "\n\n", "\r\n\r\n"},
        {"CR alone (progress)", "\r50%\r100%\n", "\r50%\r100%\r\n"},
        {"no line end", "abc", "abc"},
        {"UTF-8 passes",
         "Gr\xC3\xBC\xC3\x9F"
         "e\n",
         "Gr\xC3\xBC\xC3\x9F"
         "e\r\n"},
    };
    for (const LineEndCase& c : cases) {
        for (size_t piece : {size_t(1), size_t(2), size_t(100)}) {
            SCOPED_TRACE(std::string(c.name) + ", pieces of " + std::to_string(piece));
            EXPECT_EQ(throughCrLf(c.text, piece), c.expected);
        }
    }
}

// download - writes the sequence file's bytes; they arrive as they are, however they are split.
TEST(CrLfStreamBuffer, SequenceFileBytesPassUnchanged) {
    const std::string file = readBytes(dataFile("example.lsSeq"));
    ASSERT_NE(file.find("\r\n"), std::string::npos);
    for (size_t piece : {size_t(1), size_t(7), file.size()}) {
        SCOPED_TRACE(piece);
        EXPECT_EQ(throughCrLf(file, piece), file);
    }
}

TEST(CompleteUtf8Length, HoldsBackOnlyAnUnfinishedSequence) {
    const struct {
        const char* text;
        size_t complete;
    } cases[] = {
        {"", 0},
        {"abc", 3},
        {"a\xC3", 1},             // ü cut after its lead byte
        {"a\xC3\xBC", 3},         // ü whole
        {"a\xE5\x85", 1},         // 光 cut after two of its three bytes
        {"a\xE5\x85\x89", 4},     // 光 whole
        {"\xF0\x9F\x92", 0},      // a four-byte sequence cut
        {"\xF0\x9F\x92\xA1", 4},  // whole
        {"a\x80\x80\x80\x80", 5}, // stray continuation bytes: passed on, shown as invalid
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(completeUtf8Length(c.text), c.complete);
    }
}

#ifdef _WIN32
const wchar_t* const NON_ASCII_NAME = L"Gr\u00fc\u00dfe-\u5149.lsSeq";

std::wstring toolPath() {
    wchar_t own[MAX_PATH];
    GetModuleFileNameW(nullptr, own, MAX_PATH);
    std::wstring path(own);
    path = path.substr(0, path.find_last_of(L"\\/") + 1) + LUMASTRANDCTL_FROM_TESTS;
    for (wchar_t& c : path)
        if (c == L'/')
            c = L'\\';
    return path;
}

// Runs the tool with its standard output and error on `output` and `error`, and returns its exit
// code.
DWORD runTool(const std::wstring& arguments, HANDLE output, HANDLE error) {
    std::wstring commandLine = L"\"" + toolPath() + L"\" " + arguments;
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = output;
    startup.hStdError = error;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                        &startup, &process)) {
        ADD_FAILURE() << "cannot start lumastrandctl.exe: " << GetLastError();
        return DWORD(-1);
    }
    WaitForSingleObject(process.hProcess, 60000);
    DWORD code = DWORD(-1);
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return code;
}

// A console of the test's own, as the tool's messages appear in it: the rows read back as the
// characters on the screen.
TEST(ToolOnWindows, NonAsciiNameReadsBackFromTheConsoleAsWritten) {
    FreeConsole();
    ASSERT_TRUE(AllocConsole()) << GetLastError();
    SECURITY_ATTRIBUTES inherited{sizeof(inherited), nullptr, TRUE};
    const HANDLE console =
        CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    &inherited, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(console, INVALID_HANDLE_VALUE);
    // An ANSI code page that has none of these letters.
    SetConsoleOutputCP(437);

    // A file that cannot be read: the message names it.
    EXPECT_EQ(runTool(std::wstring(L"upload ") + NON_ASCII_NAME, console, console), 5u);

    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (!GetConsoleScreenBufferInfo(console, &info)) {
        CloseHandle(console);
        FreeConsole();
        // scripts/windows.sh runs this test again on a display.
        GTEST_SKIP() << "this console has no screen to read (Wine without a display)";
    }
    std::wstring screen;
    for (SHORT row = 0; row <= info.dwCursorPosition.Y; ++row) {
        std::wstring line(size_t(info.dwSize.X), L' ');
        DWORD read = 0;
        ReadConsoleOutputCharacterW(console, line.data(), DWORD(line.size()), COORD{0, row}, &read);
        line.resize(read);
        screen += line.substr(0, line.find_last_not_of(L' ') + 1) + L"\n";
    }
    CloseHandle(console);
    FreeConsole();
    EXPECT_NE(screen.find(std::wstring(L"lumastrandctl: ") + NON_ASCII_NAME), std::wstring::npos)
        << "the console shows: " << std::string(screen.begin(), screen.end());
}

std::string readAll(HANDLE pipe) {
    std::string bytes;
    char chunk[4096];
    DWORD read = 0;
    while (ReadFile(pipe, chunk, sizeof chunk, &read, nullptr) && read > 0)
        bytes.append(chunk, read);
    return bytes;
}

// Into a pipe: UTF-8 bytes, every line ended with CR LF, on standard output as on standard error.
TEST(ToolOnWindows, PipeGetsUtf8WithCrLfLines) {
    SECURITY_ATTRIBUTES inherited{sizeof(inherited), nullptr, TRUE};
    struct Case {
        const wchar_t* arguments;
        bool onOutput;
        std::string expectedPiece;
    } cases[] = {
        {L"--help", true, "Usage: lumastrandctl"},
        {L"upload Gr\u00fc\u00dfe-\u5149.lsSeq", false,
         "lumastrandctl: Gr\xC3\xBC\xC3\x9F"
         "e-\xE5\x85\x89.lsSeq"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.expectedPiece));
        HANDLE reader = nullptr, writer = nullptr;
        ASSERT_TRUE(CreatePipe(&reader, &writer, &inherited, 1 << 16));
        SetHandleInformation(reader, HANDLE_FLAG_INHERIT, 0);
        const HANDLE nul = CreateFileW(L"NUL", GENERIC_WRITE, FILE_SHARE_WRITE, &inherited,
                                       OPEN_EXISTING, 0, nullptr);
        runTool(c.arguments, c.onOutput ? writer : nul, c.onOutput ? nul : writer);
        CloseHandle(writer);
        CloseHandle(nul);
        const std::string bytes = readAll(reader);
        CloseHandle(reader);
        EXPECT_NE(bytes.find(c.expectedPiece), std::string::npos) << bytes;
        ASSERT_FALSE(bytes.empty());
        EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n");
        for (size_t at = bytes.find('\n'); at != std::string::npos; at = bytes.find('\n', at + 1))
            EXPECT_EQ(bytes[at - 1], '\r') << "bare LF at byte " << at;
        EXPECT_EQ(bytes.find("\r\r"), std::string::npos);
    }
}
#endif

} // namespace
