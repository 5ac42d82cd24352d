// The tool and the editor on one light process, as a user would run them side by side with
// ./run.sh --virtual-device: what one puts into the light the other reads back byte for byte.
#include <QApplication>
#include <gtest/gtest.h>

#include "ChildProcess.h"
#include "EditorFixture.h"
#include "HidTransport.h"
#include "LightFixtures.h"
#include "LightForwarding.h"
#include "SequenceFile.h"
#include "SequenceText.h"
#include "Sequencetable.h"
#include "TableCheck.h"

#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

namespace {

std::string fileBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class CtlAndEditor : public EditorOnLight {
protected:
    // The tool as its own process, reaching the light through the preloaded library.
    ChildResult tool(const std::vector<std::string>& arguments) {
        std::vector<std::string> command{LUMASTRANDCTL};
        command.insert(command.end(), arguments.begin(), arguments.end());
        return runChild(command,
                        preloadedEnvironment(VIRTUAL_DEVICE_LIBRARY, folder.path() / "runtime",
                                             folder.path() / "tool-state"));
    }
};

TEST_F(CtlAndEditor, WhatTheToolUploadsTheEditorDownloadsAndSavesAsTheToolDoes) {
    LightProcess light(folder.path());
    ASSERT_TRUE(light.waitUntilListening()) << light.errorOutput();
    const fs::path uploaded = folder.path() / "uploaded.lsSeq";
    ASSERT_TRUE(saveSequence(uploaded.string(), distinctSlotsTable(41)));

    ASSERT_EQ(tool({"upload", uploaded.string()}).exitCode, 0) << light.errorOutput();
    EXPECT_FALSE(fs::exists(folder.path() / "tool-state" / "lumastrand" / "memory.txt"))
        << "the light kept it, not the tool";
    EXPECT_EQ(fs::directory_iterator(folder.path() / "tool-state" / "lumastrand" / "backups")
                  ->path()
                  .extension(),
              ".lsSeq")
        << "the tool kept a backup of the rainbow chase";

    ModalDriver noWindows;
    form->Button1Click();
    ASSERT_TRUE(form->device.connected);
    form->downloadButtonClick();
    EXPECT_EQ(formatSequence(sequenceTable), fileBytes(uploaded));

    const fs::path saved = folder.path() / "saved.lsSeq";
    form->fileName = saved.string();
    form->Save1Click();
    const ChildResult toStandardOutput = tool({"download", "-"});
    EXPECT_EQ(toStandardOutput.exitCode, 0);
    EXPECT_EQ(toStandardOutput.output, fileBytes(saved));
    ASSERT_EQ(tool({"download", (folder.path() / "backup.lsSeq").string()}).exitCode, 0);
    EXPECT_EQ(fileBytes(folder.path() / "backup.lsSeq"), fileBytes(saved));
    EXPECT_TRUE(noWindows.seen().empty());
}

TEST_F(CtlAndEditor, ListAndStatusSeeTheLightProcess) {
    LightProcess light(folder.path());
    ASSERT_TRUE(light.waitUntilListening()) << light.errorOutput();
    EXPECT_EQ(tool({"list"}).output, "vlight:0\topens\n");
    // A fresh light holds its rainbow chase over 12 slots.
    EXPECT_EQ(tool({"status", "--device", "vlight:0"}).output, "vlight:0: active slot count 12\n");
}

} // namespace
