#pragma once
// The start of every window test program: a data folder of its own, the map's browser engine set up as
// the app sets it up, and the folder removed once the tests have run.

#include "MapBrowserEngine.h"

#include <QApplication>
#include <QCoreApplication>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <system_error>

namespace vantrel::apptest {

// A new folder under the temporary folder, named with the prefix; LOCALAPPDATA points at it.
inline std::filesystem::path MakeDataFolder(const char* prefix)
{
    std::random_device rd;
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / (prefix + std::to_string(rd()));
    std::filesystem::create_directories(folder);
    setenv("LOCALAPPDATA", folder.c_str(), 1);
    return folder;
}

// Runs the tests inside an application set up as the app's, then removes the data folder.
inline int RunWindowTests(int argc, char** argv, const std::filesystem::path& dataFolder)
{
    PrepareMapBrowserEngine();
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    const int rc = RUN_ALL_TESTS();
    std::error_code ec;
    std::filesystem::remove_all(dataFolder, ec);
    return rc;
}

} // namespace vantrel::apptest
