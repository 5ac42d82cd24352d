#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <gtest/gtest.h>
#include <utility>
#include <vector>

// The editor and ./run.sh started outside a desktop, with nothing but the listed variables in
// their environment: without any display they print one line and exit with 1; with a display
// or platform named, the start goes on to the toolkit (which here finds none and gives up).
namespace {

const QString MESSAGE = QStringLiteral(
    "lumastrand: no graphical display found (neither DISPLAY nor WAYLAND_DISPLAY is set); start "
    "it from a desktop session, or set QT_QPA_PLATFORM=offscreen to run it without a display\n");

struct StartCase {
    const char* name;
    const char* program;
    std::vector<std::pair<const char*, const char*>> environment;
    bool refused;
};

// Test names and failures show the case by its name.
void PrintTo(const StartCase& c, std::ostream* os) {
    *os << c.name;
}

class NoDisplay : public ::testing::TestWithParam<StartCase> {};

TEST_P(NoDisplay, StartIsRefusedWithOneLineOnlyWithoutAnyDisplay) {
#if !defined(__unix__) || defined(__APPLE__)
    GTEST_SKIP() << "Windows and macOS always have a display";
#endif
    const StartCase& c = GetParam();
    QProcessEnvironment environment; // empty: nothing is inherited
    for (const auto& [name, value] : c.environment)
        environment.insert(QString::fromLatin1(name), QString::fromLatin1(value));
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(QString::fromLocal8Bit(c.program), {});
    ASSERT_TRUE(process.waitForFinished(60000)) << c.program;
    const QString error = QString::fromLocal8Bit(process.readAllStandardError());

    if (c.refused) {
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process.exitCode(), 1);
        EXPECT_EQ(error, MESSAGE);
        EXPECT_TRUE(process.readAllStandardOutput().isEmpty());
    } else {
        EXPECT_FALSE(error.contains(QStringLiteral("no graphical display found")))
            << error.toStdString();
        EXPECT_FALSE(process.exitStatus() == QProcess::NormalExit && process.exitCode() == 1);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Start, NoDisplay,
    ::testing::Values(StartCase{"EditorWithEmptyEnvironment", LUMASTRAND_EDITOR, {}, true},
                      StartCase{"EditorWithEmptyVariables",
                                LUMASTRAND_EDITOR,
                                {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}, {"QT_QPA_PLATFORM", ""}},
                                true},
                      StartCase{"RunScriptBeforeBuilding", LUMASTRAND_RUN_SCRIPT, {}, true},
                      StartCase{"EditorWithPlatformNamed",
                                LUMASTRAND_EDITOR,
                                {{"QT_QPA_PLATFORM", "no-such-platform"}},
                                false},
                      StartCase{"EditorWithX11Display",
                                LUMASTRAND_EDITOR,
                                {{"DISPLAY", ":no-such-display"}},
                                false},
                      StartCase{"EditorWithWaylandDisplay",
                                LUMASTRAND_EDITOR,
                                {{"WAYLAND_DISPLAY", "no-such-socket"}},
                                false}),
    [](const ::testing::TestParamInfo<StartCase>& info) { return info.param.name; });

} // namespace
