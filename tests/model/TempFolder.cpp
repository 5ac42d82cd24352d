#include "TempFolder.h"

#include <fstream>
#include <iterator>
#include <random>

void TempFolderTest::SetUp() {
    // Parameterised test names hold '/', which cannot be part of one folder name.
    std::string name = testing::UnitTest::GetInstance()->current_test_info()->name();
    for (char& c : name)
        if (c == '/')
            c = '_';
    std::random_device random;
    folder = std::filesystem::temp_directory_path() /
             ("lumastrand-" + name + "-" + std::to_string(random()));
    std::filesystem::create_directories(folder);
}

void TempFolderTest::TearDown() {
    std::error_code error;
    std::filesystem::remove_all(folder, error);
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
