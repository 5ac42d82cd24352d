#include <QProcess>
#include <QProcessEnvironment>
#include <gtest/gtest.h>

// --help and --version are answered with nothing in the environment, so without a display: the
// editor prints its answer and exits 0 without opening a window. Other arguments are ignored.
namespace {

struct OptionCase {
    const char* name;
    QStringList arguments;
    int exitCode;
    const char* outputStart; // how standard output begins; empty: nothing on it
};

void PrintTo(const OptionCase& c, std::ostream* os) {
    *os << c.name;
}

class StandardOptions : public ::testing::TestWithParam<OptionCase> {};

TEST_P(StandardOptions, AreAnsweredBeforeTheDisplayCheck) {
#if !defined(__unix__) || defined(__APPLE__)
    GTEST_SKIP() << "Windows and macOS always have a display";
#endif
    const OptionCase& c = GetParam();
    QProcess process;
    process.setProcessEnvironment(QProcessEnvironment());
    process.start(QString::fromLocal8Bit(LUMASTRAND_EDITOR), c.arguments);
    ASSERT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitCode(), c.exitCode);
    const QString output = QString::fromLocal8Bit(process.readAllStandardOutput());
    const QString expected = QString::fromLatin1(c.outputStart);
    if (expected.isEmpty()) {
        EXPECT_TRUE(output.isEmpty()) << output.toStdString();
    } else {
        EXPECT_TRUE(output.startsWith(expected)) << output.toStdString();
    }
    if (c.exitCode == 0) {
        EXPECT_TRUE(process.readAllStandardError().isEmpty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Start, StandardOptions,
    ::testing::Values(
        OptionCase{
            "Help", {"--help"}, 0, "Usage: lumastrand [FILE.lsSeq | --help | --version]\nThe "},
        OptionCase{"Version", {"--version"}, 0, "lumastrand 1.11\n"},
        OptionCase{"FirstOptionCounts", {"stray", "--version", "--help"}, 0, "lumastrand 1.11\n"},
        // Anything else is ignored: the start goes on to the display check, which refuses.
        OptionCase{"OtherArgumentsIgnored", {"--helpful", "-h", "file.lsSeq"}, 1, ""}),
    [](const ::testing::TestParamInfo<OptionCase>& info) { return info.param.name; });

} // namespace
