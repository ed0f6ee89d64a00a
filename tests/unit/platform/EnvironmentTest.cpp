/*
 * Tests the environment helpers: folder lookups driven by environment variables and the XDG
 * user-dirs file, fallbacks for the user and computer names, and the folder and path utilities.
 * TEnvGuard puts back every variable a test touches, so the tests can set and clear variables
 * freely.
 */
#include "platform/Environment.h"
#include "platform/TextFile.h"

#include "EnvGuard.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <unistd.h>

using namespace vantrel;
using vantrel::test::TEnvGuard;
using vantrel::test::TTempFolder;

TEST(Environment, LocalAppDataFolderFallbacks)
{
    TEnvGuard env;
    env.Set("LOCALAPPDATA", "/data/appdata");
    env.Set("XDG_DATA_HOME", "/xdg/data");
    env.Set("HOME", "/home/pilote");
    EXPECT_EQ(LocalAppDataFolder(), "/data/appdata");
    // An empty LOCALAPPDATA counts as unset, so XDG_DATA_HOME is used next.
    env.Set("LOCALAPPDATA", "");
    EXPECT_EQ(LocalAppDataFolder(), "/xdg/data");
    // A relative XDG_DATA_HOME is skipped just as an absent one is, leaving HOME followed by
    // .local/share.
    env.Set("XDG_DATA_HOME", "relative/is/ignored");
    EXPECT_EQ(LocalAppDataFolder(), "/home/pilote/.local/share");
    env.Clear("XDG_DATA_HOME");
    EXPECT_EQ(LocalAppDataFolder(), "/home/pilote/.local/share");
}

TEST(Environment, DocumentsFolder)
{
    TTempFolder dir;
    TEnvGuard env;
    env.Set("HOME", "/home/pilote");
    // XDG_CONFIG_HOME points at the temporary folder, so DocumentsFolder looks for user-dirs.dirs
    // there. With no such file it falls back to HOME/Documents.
    env.Set("XDG_CONFIG_HOME", dir.Path());
    env.Clear("XDG_DOCUMENTS_DIR");
    EXPECT_EQ(DocumentsFolder(), "/home/pilote/Documents"); // no user-dirs file

    ASSERT_TRUE(ReplaceFileContent(dir.File("user-dirs.dirs"), "# generated\nXDG_DESKTOP_DIR=\"$HOME/Bureau\"\n"
                                                               "XDG_DOCUMENTS_DIR=\"$HOME/Mes documents\"\n"));
    // The $HOME in the file's value is expanded from the HOME variable, and the other entries,
    // such as XDG_DESKTOP_DIR, are ignored.
    EXPECT_EQ(DocumentsFolder(), "/home/pilote/Mes documents");

    // A value that starts with any variable other than $HOME is not used, and the lookup falls
    // back to HOME/Documents.
    ASSERT_TRUE(ReplaceFileContent(dir.File("user-dirs.dirs"), "XDG_DOCUMENTS_DIR=\"$OTHER/docs\"\n"));
    EXPECT_EQ(DocumentsFolder(), "/home/pilote/Documents");

    // An XDG_DOCUMENTS_DIR environment variable takes precedence over the file.
    env.Set("XDG_DOCUMENTS_DIR", "/srv/docs");
    EXPECT_EQ(DocumentsFolder(), "/srv/docs");
}

TEST(Environment, UserAndComputerNames)
{
    TEnvGuard env;
    env.Set("USERNAME", "Pilote");
    env.Set("USER", "pilote");
    // USERNAME wins over USER. Likewise COMPUTERNAME wins over the host name that gethostname
    // reports.
    EXPECT_EQ(UserName(), "Pilote");
    env.Clear("USERNAME");
    EXPECT_EQ(UserName(), "pilote");

    env.Set("COMPUTERNAME", "SIMPC");
    EXPECT_EQ(ComputerName(), "SIMPC");
    env.Clear("COMPUTERNAME");
    char host[256] = {};
    // Passing sizeof host - 1 leaves the zeroed last byte untouched, so host stays terminated even
    // if the name fills the buffer.
    ASSERT_EQ(gethostname(host, sizeof host - 1), 0);
    EXPECT_EQ(ComputerName(), host);
}

TEST(Environment, FoldersAndPaths)
{
    const std::string exe = ExecutableFolder();
    ASSERT_FALSE(exe.empty());
    EXPECT_EQ(exe.back(), '/');
    EXPECT_TRUE(FileExists(exe + "unit_platform"));

    TTempFolder dir;
    const std::string deep = dir.File("a/b/c");
    EXPECT_TRUE(ForceDirectories(deep));
    EXPECT_TRUE(DirectoryExists(deep));
    EXPECT_TRUE(ForceDirectories(deep + "/")); // already there
    EXPECT_FALSE(FileExists(deep));
    ASSERT_TRUE(ReplaceFileContent(dir.File("a/file"), "x"));
    EXPECT_TRUE(FileExists(dir.File("a/file")));
    // A path that runs through a regular file cannot be created, so ForceDirectories reports
    // failure.
    EXPECT_FALSE(ForceDirectories(dir.File("a/file/sub")));

    // PathJoin puts exactly one slash between the parts, whatever slashes they bring. An empty
    // first part gives the second part alone.
    EXPECT_EQ(PathJoin("/a", "b"), "/a/b");
    EXPECT_EQ(PathJoin("/a/", "b"), "/a/b");
    EXPECT_EQ(PathJoin("/a/", "/b"), "/a/b");
    EXPECT_EQ(PathJoin("", "b"), "b");
}
