/*
 * Each test gets a fresh TemporaryFolder in SetUp, whose path becomes folder, and TearDown
 * destroys it. readBytes and writeBytes move whole files as raw bytes, and writeBytes truncates
 * any old contents.
 */
#include "TempFolder.h"

#include <fstream>
#include <iterator>
#include <random>

void TempFolderTest::SetUp() {
    made = std::make_unique<TemporaryFolder>();
    folder = made->path();
}

void TempFolderTest::TearDown() {
    made.reset();
}

std::string readBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeBytes(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
}

std::string dataFile(const std::string& name) {
    return std::string(LUMASTRAND_TEST_DATA) + "/" + name;
}
