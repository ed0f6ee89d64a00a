/*
 * Tests PlatformLibraryName, which maps a Windows library name to a shared-object name, and
 * TLibrary, which loads that name, looks up exports and reports the loader's message on failure.
 */
#include "platform/LibraryLoader.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <sodium.h>

using namespace vantrel;

TEST(TLibrary, PlatformNames)
{
    // A .dll suffix, in any case, becomes .so, as does the lack of any suffix. lib is prefixed
    // unless the file part already starts with it. A name ending in .so.N is kept, and a folder
    // part is preserved.
    const struct {
        const char* Windows;
        const char* Expected;
    } cases[] = {
        {"SimConnect.dll", "libSimConnect.so"},
        {"WebView2Loader.DLL", "libWebView2Loader.so"},
        {"Plain", "libPlain.so"},
        {"libz.dll", "libz.so"},
        {"libm.so.6", "libm.so.6"},
        {"/opt/x/Foo.dll", "/opt/x/libFoo.so"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PlatformLibraryName(c.Windows), c.Expected) << c.Windows;
}

TEST(TLibrary, MissingLibraryFailsWithTheLoaderMessage)
{
    TLibrary lib;
    EXPECT_FALSE(lib.Load("NoSuchLibraryVantrel.dll"));
    EXPECT_FALSE(lib.Loaded());
    EXPECT_NE(lib.LastError().find("libNoSuchLibraryVantrel.so"), std::string::npos) << lib.LastError();
    EXPECT_EQ(lib.Symbol("anything"), nullptr);
}

TEST(TLibrary, LoadsALibraryAndFindsItsExports)
{
    // The libsodium this test is linked with gives a library path that surely exists.
    Dl_info info{};
    // dladdr names the file that holds sodium_init, which gives a real library path to load.
    ASSERT_NE(dladdr(reinterpret_cast<void*>(&sodium_init), &info), 0);
    ASSERT_NE(info.dli_fname, nullptr);
    TLibrary lib;
    ASSERT_TRUE(lib.Load(info.dli_fname)) << lib.LastError();
    EXPECT_TRUE(lib.LastError().empty());
    EXPECT_NE(lib.Symbol("sodium_init"), nullptr);
    EXPECT_EQ(lib.Symbol("no_such_export_vantrel"), nullptr);

    EXPECT_FALSE(lib.Load("NoSuchLibraryVantrel.dll")); // the previous one is released first
    EXPECT_FALSE(lib.Loaded());
    lib.Unload();
}
