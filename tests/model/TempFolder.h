#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "TemporaryFolder.h"

// Gives each test an empty folder of its own, removed afterwards.
class TempFolderTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    std::string pathOf(const std::string& name) const { return (folder / name).string(); }

    std::filesystem::path folder;

private:
    std::unique_ptr<TemporaryFolder> made;
};

std::string readBytes(const std::filesystem::path& path);
void writeBytes(const std::filesystem::path& path, const std::string& bytes);

// A file of tests/data.
std::string dataFile(const std::string& name);
