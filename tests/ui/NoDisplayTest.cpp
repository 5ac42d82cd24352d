#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QString>
#include <gtest/gtest.h>
#include <utility>
#include <vector>

// The editor and ./run.sh started outside a desktop, with nothing but the listed variables in
// their environment: without any display, or with displays named that do not answer, they print
// one line and exit with 1; with a platform named that is not checked, the start goes on to the
// toolkit (which here finds none and gives up).
namespace {

const QString NO_DISPLAY = QStringLiteral(
    "lumastrand: no graphical display found (neither DISPLAY nor WAYLAND_DISPLAY is set); start "
    "it from a desktop session, or set QT_QPA_PLATFORM=offscreen to run it without a display\n");

QString unreachable(const char* tried) {
    return QStringLiteral("lumastrand: the graphical display cannot be reached (%1); start it "
                          "from a desktop session, or set QT_QPA_PLATFORM=offscreen to run it "
                          "without a display\n")
        .arg(QLatin1String(tried));
}

QString inLightsName(QString message) {
    return message.replace(0, 11, QStringLiteral("lumastrand-virtual-light:"));
}

struct StartCase {
    const char* name;
    const char* program;
    std::vector<std::pair<const char*, const char*>> environment;
    QString refusal; // empty: the start goes on to the toolkit
};

// Test names and failures show the case by its name.
void PrintTo(const StartCase& c, std::ostream* os) {
    *os << c.name;
}

class NoDisplay : public ::testing::TestWithParam<StartCase> {};

// Cases name a display that must not answer as ":FREE"; a fixed number such as :99 may be a
// server that someone else runs on this machine, so the first one without a socket or lock is used.
QString withFreeDisplay(QString text) {
    static const QString free = [] {
        for (int n = 7000;; ++n) {
            if (!QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n)) &&
                !QFileInfo::exists(QStringLiteral("/tmp/.X%1-lock").arg(n)))
                return QStringLiteral(":%1").arg(n);
        }
    }();
    return text.replace(QStringLiteral(":FREE"), free);
}

TEST_P(NoDisplay, StartIsRefusedWithOneLineOnlyWithoutAnyDisplay) {
#if !defined(__unix__) || defined(__APPLE__)
    GTEST_SKIP() << "Windows and macOS always have a display";
#endif
    const StartCase& c = GetParam();
    QProcessEnvironment environment; // empty: nothing is inherited
    for (const auto& [name, value] : c.environment)
        environment.insert(QString::fromLatin1(name), withFreeDisplay(QString::fromLatin1(value)));
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(QString::fromLocal8Bit(c.program), {});
    ASSERT_TRUE(process.waitForFinished(60000)) << c.program;
    const QString error = QString::fromLocal8Bit(process.readAllStandardError());

    if (!c.refusal.isEmpty()) {
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process.exitCode(), 1);
        EXPECT_EQ(error, withFreeDisplay(c.refusal));
        EXPECT_TRUE(process.readAllStandardOutput().isEmpty());
    } else {
        EXPECT_FALSE(error.contains(QStringLiteral("no graphical display found")))
            << error.toStdString();
        EXPECT_FALSE(process.exitStatus() == QProcess::NormalExit && process.exitCode() == 1);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Start, NoDisplay,
    ::testing::Values(
        StartCase{"EditorWithEmptyEnvironment", LUMASTRAND_EDITOR, {}, NO_DISPLAY},
        StartCase{"EditorWithEmptyVariables",
                  LUMASTRAND_EDITOR,
                  {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}, {"QT_QPA_PLATFORM", ""}},
                  NO_DISPLAY},
        StartCase{"RunScriptBeforeBuilding", LUMASTRAND_RUN_SCRIPT, {}, NO_DISPLAY},
        StartCase{"EditorWithPlatformNamed",
                  LUMASTRAND_EDITOR,
                  {{"QT_QPA_PLATFORM", "no-such-platform"}},
                  {}},
        StartCase{"EditorWithX11DisplayWithoutServer",
                  LUMASTRAND_EDITOR,
                  {{"DISPLAY", ":FREE"}},
                  unreachable("X11 display :FREE")},
        StartCase{"EditorWithBadX11DisplayName",
                  LUMASTRAND_EDITOR,
                  {{"DISPLAY", ":no-such-display"}},
                  unreachable("X11 display :no-such-display")},
        StartCase{"EditorWithXcbPlatformWithoutDisplay",
                  LUMASTRAND_EDITOR,
                  {{"QT_QPA_PLATFORM", "xcb"}},
                  unreachable("X11, with DISPLAY not set")},
        StartCase{"EditorWithWaylandDisplayWithoutServer",
                  LUMASTRAND_EDITOR,
                  {{"WAYLAND_DISPLAY", "no-such-socket"}},
                  unreachable("Wayland display no-such-socket")},
        StartCase{"EditorWithPlatformListNoneAnswering",
                  LUMASTRAND_EDITOR,
                  {{"QT_QPA_PLATFORM", "wayland;xcb:nograb"}, {"DISPLAY", ":FREE"}},
                  unreachable("Wayland display wayland-0, X11 display :FREE")},
        // A platform that is not checked goes to the toolkit, even after ones that do not answer.
        StartCase{"EditorWithPlatformListEndingUnchecked",
                  LUMASTRAND_EDITOR,
                  {{"QT_QPA_PLATFORM", "xcb;no-such-platform"}, {"DISPLAY", ":FREE"}},
                  {}}),
    [](const ::testing::TestParamInfo<StartCase>& info) { return info.param.name; });

#ifdef LUMASTRAND_LIGHT
// The virtual light, which ./run.sh --virtual-device starts, makes the same check.
INSTANTIATE_TEST_SUITE_P(
    Light, NoDisplay,
    ::testing::Values(
        StartCase{"LightWithEmptyEnvironment", LUMASTRAND_LIGHT, {}, inLightsName(NO_DISPLAY)},
        StartCase{"LightWithBadX11DisplayName",
                  LUMASTRAND_LIGHT,
                  {{"DISPLAY", ":no-such-display"}},
                  inLightsName(unreachable("X11 display :no-such-display"))}),
    [](const ::testing::TestParamInfo<StartCase>& info) { return info.param.name; });
#endif

// The check must never turn a display that answers away: on a virtual X server the editor starts
// and runs until it is ended.
TEST(ReachableDisplay, EditorStartsOnAnAnsweringX11Display) {
    const QString server = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    if (server.isEmpty())
        GTEST_SKIP() << "no Xvfb (scripts/setup.sh --test installs it)";
    QProcess xServer;
    xServer.setProgram(server);
    xServer.setArguments({QStringLiteral("-nolisten"), QStringLiteral("tcp"),
                          QStringLiteral("-displayfd"), QStringLiteral("1")});
    xServer.start();
    // With -displayfd the server picks a free display and prints its number when it is ready.
    ASSERT_TRUE(xServer.waitForReadyRead(20000)) << "Xvfb did not start";
    const QString display = QStringLiteral(":") + QString::fromLatin1(xServer.readLine()).trimmed();

    QProcessEnvironment environment;
    environment.insert(QStringLiteral("DISPLAY"), display);
    QProcess editor;
    editor.setProcessEnvironment(environment);
    editor.start(QStringLiteral(LUMASTRAND_EDITOR), {});
    EXPECT_FALSE(editor.waitForFinished(3000))
        << "exit " << editor.exitCode() << ": " << editor.readAllStandardError().toStdString();
    editor.kill();
    editor.waitForFinished();
    xServer.terminate();
    xServer.waitForFinished();
}

} // namespace
