// The platform layer on Windows' own calls: names with accents and spaces, long paths, files held open by
// others, links planted at a name, DPAPI, the shell's folders, the loader and the clock.

#include "platform/Clock.h"
#include "platform/DataProtection.h"
#include "platform/Environment.h"
#include "platform/LibraryLoader.h"
#include "platform/TextFile.h"
#include "service/ProtectedText.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace vantrel::test {
namespace {

// Converts in two passes: the first call, with no buffer, returns the number of UTF-16 units
// needed, and the second fills a string of exactly that size.
std::wstring W(const std::string& utf8)
{
    const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), nullptr, 0);
    std::wstring out(std::size_t(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), out.data(), n);
    return out;
}

// The extended-length prefix lifts the MAX_PATH limit but turns off the system's path
// normalisation, so every slash becomes a backslash first; "C:/a/b" becomes \\?\C:\a\b.
std::wstring LongW(const std::string& utf8)
{
    std::wstring w = W(utf8);
    for (auto& c : w)
        if (c == L'/')
            c = L'\\';
    return L"\\\\?\\" + w;
}

// A folder of its own under the temporary folder, named with an accent, an umlaut and a space, removed
// with its content afterwards (through "\\?\" so long names go too).
class TWinFolder {
public:
    TWinFolder()
    {
        // GetTempPathW returns the length without the terminating null, and the path ends in a
        // backslash, so the folder name below is appended directly.
        wchar_t temp[MAX_PATH + 1] = {};
        const DWORD n = GetTempPathW(MAX_PATH + 1, temp);
        std::string base;
        base.resize(std::size_t(WideCharToMultiByte(CP_UTF8, 0, temp, int(n), nullptr, 0, nullptr, nullptr)));
        WideCharToMultiByte(CP_UTF8, 0, temp, int(n), base.data(), int(base.size()), nullptr, nullptr);
        // The accented letters and the space test name handling, while the process id and tick
        // count keep separate runs out of each other's folder.
        FPath =
            base + "Hélène Müller " + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(GetTickCount64());
        EXPECT_TRUE(ForceDirectories(FPath));
    }
    // Removal goes through the extended-length form, so folders deeper than MAX_PATH are removed
    // too; any failure is ignored.
    ~TWinFolder() { RemoveTree(LongW(FPath)); }
    const std::string& Path() const { return FPath; }
    std::string File(const std::string& name) const { return FPath + "\\" + name; }

private:
    // Removes depth-first, because RemoveDirectoryW needs the folder to be empty.
    static void RemoveTree(const std::wstring& dir)
    {
        WIN32_FIND_DATAW e{};
        const HANDLE h = FindFirstFileW((dir + L"\\*").c_str(), &e);
        if (h != INVALID_HANDLE_VALUE) {
            do {
                const std::wstring name = e.cFileName;
                if (name == L"." || name == L"..")
                    continue;
                const std::wstring full = dir + L"\\" + name;
                // A folder that is a reparse point, such as a symbolic link or junction, is
                // removed as an entry and never descended into, so the cleanup cannot delete
                // content outside the test folder.
                if ((e.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) &&
                    !(e.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT))
                    RemoveTree(full);
                else if (e.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                    RemoveDirectoryW(full.c_str());
                else
                    DeleteFileW(full.c_str());
            } while (FindNextFileW(h, &e));
            FindClose(h);
        }
        RemoveDirectoryW(dir.c_str());
    }
    std::string FPath;
};

std::string ReadBack(const std::string& path)
{
    std::string bytes;
    EXPECT_TRUE(ReadFileBytes(path, bytes)) << path;
    return bytes;
}

// The names the system itself lists in a folder, as UTF-16.
std::vector<std::wstring> Listing(const std::string& folder)
{
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW e{};
    // Lists through the system's own search, so the names compared are the ones Windows stored,
    // not a result of the platform layer's conversions.
    const HANDLE h = FindFirstFileW(LongW(folder + "\\*").c_str(), &e);
    if (h == INVALID_HANDLE_VALUE)
        return names;
    do {
        if (std::wstring(e.cFileName) != L"." && std::wstring(e.cFileName) != L"..")
            names.push_back(e.cFileName);
    } while (FindNextFileW(h, &e));
    FindClose(h);
    return names;
}

TEST(WindowsFiles, AccentedNamesReachTheSystemAsUtf16)
{
    TWinFolder folder;
    const std::string sub = folder.Path() + "\\Vols d'été\\Ünterordner";
    ASSERT_TRUE(ForceDirectories(sub));
    EXPECT_TRUE(DirectoryExists(sub));
    const std::string file = sub + "\\journal à part.csv";
    ASSERT_TRUE(WriteUtf8BomLines(file, {"a;é", "b;ü"}));
    // The written file starts with the UTF-8 byte order mark, and every line ends in CRLF, the
    // last one included.
    EXPECT_EQ(ReadBack(file), "\xEF\xBB\xBF"
                              "a;é\r\nb;ü\r\n");
    ASSERT_TRUE(AppendToFile(file, "c;ß\r\n"));
    std::string text;
    // ReadUtf8Text drops the byte order mark that ReadBack still shows, and it keeps the appended
    // line after the first two.
    ASSERT_TRUE(ReadUtf8Text(file, text));
    EXPECT_EQ(text, "a;é\r\nb;ü\r\nc;ß\r\n");
    EXPECT_EQ(Listing(sub), std::vector<std::wstring>{L"journal \u00e0 part.csv"});
    EXPECT_EQ(Listing(folder.Path()), std::vector<std::wstring>{L"Vols d'\u00e9t\u00e9"});
    EXPECT_TRUE(FileExists(file));
    EXPECT_FALSE(PathAbsent(file));
    ASSERT_TRUE(DeleteFileIfPresent(file));
    EXPECT_TRUE(PathAbsent(file));
    EXPECT_TRUE(DeleteFileIfPresent(file)); // already gone counts as removed
}

TEST(WindowsFiles, PathsBeyondTheOld260CharacterLimitWork)
{
    TWinFolder folder;
    std::string deep = folder.Path();
    // Grows the path past 400 bytes, well beyond the 260-character limit, so every later call must
    // take the long-path route.
    while (deep.size() < 400)
        deep += "\\dossier très profond";
    ASSERT_TRUE(ForceDirectories(deep));
    const std::string file = deep + "\\résumé.json";
    ASSERT_GT(file.size(), 300u);
    ASSERT_TRUE(ReplaceFileContent(file, "{\"a\":1}"));
    ASSERT_TRUE(ReplaceFileContent(file, "{\"a\":2}")); // the rename onto an existing long name
    EXPECT_EQ(ReadBack(file), "{\"a\":2}");
    ASSERT_TRUE(AppendToFile(file, "\n"));
    // The file now holds {"a":2} and a newline, 8 bytes. The append that expects 8 goes in and
    // makes it 9, and the same call then finds a mismatch and adds nothing.
    EXPECT_EQ(AppendToFileOfSize(file, 8, "x"), EAppendResult::Appended);
    EXPECT_EQ(AppendToFileOfSize(file, 8, "x"), EAppendResult::SizeMismatch);
    std::string pieces;
    // With the last argument at 4 the content arrives in pieces; joined, they must equal the whole
    // file, so no byte is lost or repeated at a boundary.
    ASSERT_TRUE(ReadFileInLinePieces(
        file, [&](std::string_view p) { pieces += p; }, 4));
    EXPECT_EQ(pieces, "{\"a\":2}\nx");
    EXPECT_TRUE(IsRegularFileNoLink(file));
    ASSERT_TRUE(DeleteFileIfPresent(file));
    EXPECT_FALSE(FileExists(file));
}

// Unlike a POSIX rename, Windows refuses to rename over a file someone has open, even one shared for
// deletion: a rewrite meeting one of our own short reads waits for it instead of failing.
TEST(WindowsFiles, ARewriteWaitsForAReadOfOursToEnd)
{
    TWinFolder folder;
    const std::string file = folder.File("vol.active.json");
    ASSERT_TRUE(ReplaceFileContent(file, "old"));
    // Opened as ReadFileBytes opens files: everything shared.
    const HANDLE reader =
        CreateFileW(LongW(file).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(reader, INVALID_HANDLE_VALUE);
    // Closes the reader after 40 ms from another thread while the rewrite runs on this one. The
    // rewrite can only succeed if it retries until the handle is gone.
    std::thread release([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(40));
        CloseHandle(reader);
    });
    std::string error;
    EXPECT_TRUE(ReplaceFileContent(file, "new", &error)) << error;
    release.join();
    EXPECT_EQ(ReadBack(file), "new");
}

TEST(WindowsFiles, ARewriteWaitsBrieflyForAProgramHoldingTheFile)
{
    TWinFolder folder;
    const std::string file = folder.File("logbook.csv");
    ASSERT_TRUE(ReplaceFileContent(file, "old"));
    // Another program (an editor, a scanner) holds the file without letting it be renamed over.
    HANDLE holder = CreateFileW(LongW(file).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(holder, INVALID_HANDLE_VALUE);
    std::string error;
    // The holder shares reading only, not deletion, so the rename is refused; with the handle kept
    // open the rewrite gives up and reports failure.
    EXPECT_FALSE(ReplaceFileContent(file, "refused", &error));
    // The message starts with the French text and the full path, followed by " : " and further
    // text.
    EXPECT_EQ(error.rfind("Impossible de remplacer le fichier " + file + " : ", 0), 0u) << error;
    // Only the original file remains: the temporary copy made for the refused rewrite was removed.
    EXPECT_EQ(Listing(folder.Path()).size(), 1u) << "the temporary file was left behind";
    // Released while the rewrite waits: the rewrite goes through.
    std::thread release([&] {
        // 60 ms, longer than in the previous test, must still fall within the rewrite's wait.
        std::this_thread::sleep_for(std::chrono::milliseconds(60));
        CloseHandle(holder);
    });
    EXPECT_TRUE(ReplaceFileContent(file, "new", &error)) << error;
    release.join();
    EXPECT_EQ(ReadBack(file), "new");
}

TEST(WindowsFiles, ALinkPlantedAtANameIsReplacedNeverWrittenThrough)
{
    TWinFolder folder;
    const std::string target = folder.File("elsewhere.txt");
    const std::string link = folder.File("settings.ini");
    ASSERT_TRUE(ReplaceFileContent(target, "precious"));
    // Wine 8 answers success without making the link: only a link that is really there is tested.
    if (!CreateSymbolicLinkW(LongW(link).c_str(), LongW(target).c_str(),
                             SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE) ||
        GetFileAttributesW(LongW(link).c_str()) == INVALID_FILE_ATTRIBUTES)
        GTEST_SKIP() << "no symbolic link can be made here";
    std::string bytes;
    // A read that refuses links fails on the link itself instead of returning the target's bytes.
    EXPECT_FALSE(ReadFileBytes(link, bytes, EReadLinks::Refuse));
    EXPECT_FALSE(IsRegularFileNoLink(link));
    std::string error;
    EXPECT_FALSE(AppendToFile(link, "x", &error));
    // The target holds exactly 8 bytes ("precious"), yet the sized append through the link reports
    // a mismatch and writes nothing.
    EXPECT_EQ(AppendToFileOfSize(link, 8, "x"), EAppendResult::SizeMismatch);
    // The link entry is replaced by a regular file, as checked next, and the target keeps its
    // content.
    ASSERT_TRUE(ReplaceFileContent(link, "[Account]\r\n", &error)) << error;
    EXPECT_TRUE(IsRegularFileNoLink(link));
    EXPECT_EQ(ReadBack(link), "[Account]\r\n");
    EXPECT_EQ(ReadBack(target), "precious");
}

TEST(WindowsFiles, ReadersTakeBoundedRegularFilesOnly)
{
    TWinFolder folder;
    std::string bytes;
    EXPECT_FALSE(ReadFileBytes(folder.Path(), bytes)) << "a folder";
    EXPECT_FALSE(ReadFileBytes(folder.File("absent"), bytes));
    ASSERT_TRUE(ReplaceFileContent(folder.File("big"), std::string(100, 'x')));
    // The size bound is inclusive: a 100-byte file fails with a limit of 99 and reads with a limit
    // of 100.
    EXPECT_FALSE(ReadFileBytes(folder.File("big"), bytes, EReadLinks::Follow, 99));
    EXPECT_TRUE(ReadFileBytes(folder.File("big"), bytes, EReadLinks::Follow, 100));
    // The NUL device path does not name a regular file, so the read is refused.
    EXPECT_FALSE(ReadFileBytes("\\\\.\\NUL", bytes)) << "a device";
}

TEST(WindowsFiles, LeftoverTemporaryFilesGoWhenOldEnough)
{
    TWinFolder folder;
    ASSERT_TRUE(ReplaceFileContent(folder.File("a.json.tmp.Ab12Cd"), "x"));
    ASSERT_TRUE(ReplaceFileContent(folder.File("a.json.tmp.short"), "x")); // not a name we make
    ASSERT_TRUE(ReplaceFileContent(folder.File("a.json"), "x"));
    // Both temporary files were just written, so a minimum age of 60 keeps them. An age of 0
    // removes only the one whose name matches, and leaves the other file and a.json.
    EXPECT_EQ(RemoveLeftoverTemporaryFiles(folder.Path(), 60), 0); // too young
    EXPECT_EQ(RemoveLeftoverTemporaryFiles(folder.Path(), 0), 1);
    EXPECT_TRUE(PathAbsent(folder.File("a.json.tmp.Ab12Cd")));
    EXPECT_TRUE(FileExists(folder.File("a.json.tmp.short")));
}

TEST(WindowsProtection, DpapiRoundTripAndRefusals)
{
    TDataProtection protection("unused");
    const std::string token = "tok-éü-0123456789abcdef0123456789abcdef0123456789abcdef";
    std::vector<unsigned char> plain(token.begin(), token.end()), blob, back;
    std::string error;
    ASSERT_TRUE(protection.Protect(plain, blob, error)) << error;
    // The blob must not contain the token in clear.
    EXPECT_EQ(std::string(blob.begin(), blob.end()).find(token), std::string::npos);
    ASSERT_TRUE(protection.Unprotect(blob, back, error)) << error;
    EXPECT_EQ(std::string(back.begin(), back.end()), token);

    struct TCase {
        const char* Name;
        std::vector<unsigned char> Blob;
    };
    std::vector<unsigned char> damaged = blob;
    // Flips bits of one byte in the middle and keeps the length, so only an integrity check can
    // catch it.
    damaged[damaged.size() / 2] ^= 0x5A;
    std::vector<unsigned char> cut(blob.begin(), blob.begin() + long(blob.size() / 2));
    // A blob protected elsewhere (nonce, tag and ciphertext of a secretbox) is not this system's.
    std::vector<unsigned char> foreign(24 + 16 + token.size(), 0xA7);
    // Damaged, truncated, foreign and empty blobs must each fail with the same French message and
    // leave the output empty.
    for (const TCase& c :
         {TCase{"damaged", damaged}, TCase{"cut", cut}, TCase{"foreign", foreign}, TCase{"empty", {}}}) {
        error.clear();
        back.clear();
        EXPECT_FALSE(protection.Unprotect(c.Blob, back, error)) << c.Name;
        EXPECT_EQ(error, "Données protégées illisibles") << c.Name;
        EXPECT_TRUE(back.empty()) << c.Name;
    }
}

TEST(WindowsProtection, ProtectedTextRoundTripsAndRefusesAlteredText)
{
    TDataProtection protection("unused");
    const std::string text = ProtectText(protection, "jeton-de-session");
    EXPECT_EQ(text.find_first_of("\r\n"), std::string::npos);
    EXPECT_EQ(UnprotectText(protection, text), "jeton-de-session");
    // Surrounding spaces and a CRLF inserted at position 40 are ignored, so padded or wrapped
    // stored text still decodes.
    EXPECT_EQ(UnprotectText(protection, " " + text.substr(0, 40) + "\r\n" + text.substr(40) + " "), "jeton-de-session");
    std::string altered = text;
    // Swapping one character for another letter keeps the text readable but must make the whole
    // text fail, which gives an empty string.
    altered[20] = altered[20] == 'A' ? 'B' : 'A';
    EXPECT_EQ(UnprotectText(protection, altered), "");
    EXPECT_EQ(UnprotectText(protection, "pas du base64 !"), "");
}

// Restores the variable on destruction. A variable that was unset or empty comes back as an empty
// value, because FOld stays empty and value_or gives "".
class TEnvironmentValue {
public:
    explicit TEnvironmentValue(const char* name) : FName(name)
    {
        const std::string v = GetEnv(name);
        if (!v.empty())
            FOld = v;
    }
    ~TEnvironmentValue() { SetEnv(FName, FOld.value_or("")); }

private:
    const char* FName;
    std::optional<std::string> FOld;
};

TEST(WindowsEnvironment, VariablesCarryUtf8BothWays)
{
    TEnvironmentValue keep("LOCALAPPDATA");
    const std::string folder = "C:\\users\\Hélène Müller\\AppData\\Local";
    ASSERT_TRUE(SetEnv("LOCALAPPDATA", folder));
    EXPECT_EQ(GetEnv("LOCALAPPDATA"), folder);
    EXPECT_EQ(LocalAppDataFolder(), folder);
    // The C runtime's narrow copy (what a library such as the simulator's reads) is UTF-8 too: the
    // program's manifest makes UTF-8 its code page.
    const char* narrow = std::getenv("LOCALAPPDATA");
    ASSERT_NE(narrow, nullptr);
    EXPECT_EQ(std::string(narrow), folder);
    // The getenv check above holds only because the process code page is UTF-8, which GetACP
    // confirms.
    EXPECT_EQ(GetACP(), UINT(CP_UTF8));
}

TEST(WindowsEnvironment, FoldersAndNamesComeFromTheSystem)
{
    TEnvironmentValue keep("LOCALAPPDATA");
    // With the variable emptied, LocalAppDataFolder must still give an existing folder.
    ASSERT_TRUE(SetEnv("LOCALAPPDATA", ""));
    const std::string local = LocalAppDataFolder();
    ASSERT_FALSE(local.empty());
    EXPECT_TRUE(DirectoryExists(local)) << local;
    EXPECT_FALSE(DocumentsFolder().empty());
    // 257 is UNLEN + 1: the longest user name plus its terminating null; `size` is both input and
    // output.
    wchar_t user[257] = {};
    DWORD size = 257;
    ASSERT_TRUE(GetUserNameW(user, &size));
    EXPECT_EQ(W(UserName()), std::wstring(user));
    EXPECT_FALSE(ComputerName().empty());
    const std::string exe = ExecutableFolder();
    ASSERT_FALSE(exe.empty());
    // The folder keeps its trailing backslash, so the file name is appended directly.
    EXPECT_EQ(exe.back(), '\\');
    EXPECT_TRUE(FileExists(exe + "windows_platform_tests.exe")) << exe;
    // PathJoin leaves exactly one separator between the parts: it keeps a trailing one, adds one
    // when it is missing, and drops a leading slash on the second part.
    EXPECT_EQ(PathJoin("C:\\a\\", "b"), "C:\\a\\b");
    EXPECT_EQ(PathJoin("C:\\a", "b"), "C:\\a\\b");
    EXPECT_EQ(PathJoin("C:/a/", "/b"), "C:/a/b");
}

TEST(WindowsLoader, TheSimulatorLibraryBesideTheProgramIsLoaded)
{
    TLibrary library;
    ASSERT_TRUE(library.Load("SimConnect.dll")) << library.LastError();
    for (const char* name :
         {"SimConnect_Open", "SimConnect_Close", "SimConnect_CallDispatch", "SimConnect_SubscribeToCommBusEvent"})
        EXPECT_NE(library.Symbol(name), nullptr) << name;
    // An unexported name gives a null symbol, while the library stays loaded.
    EXPECT_EQ(library.Symbol("NoSuchFunction"), nullptr);
    TLibrary missing;
    EXPECT_FALSE(missing.Load("VantrelNoSuchLibrary.dll"));
    EXPECT_FALSE(missing.LastError().empty());
}

TEST(WindowsClock, TicksAreMonotonicAndTheLocalDateIsReal)
{
    TSystemClock clock;
    const uint64_t a = clock.TickMs();
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    const uint64_t b = clock.TickMs();
    EXPECT_GT(a, 0u);
    // The sleep is 30 ms. The bound of 25 leaves room for tick granularity, and 2000 catches ticks
    // counted in the wrong unit.
    EXPECT_GE(b - a, 25u);
    EXPECT_LT(b - a, 2000u);
    const TLocalDateTime now = clock.LocalNow();
    EXPECT_GE(now.Year, 2024);
    EXPECT_GE(now.Month, 1);
    EXPECT_LE(now.Month, 12);
    // Real zone offsets stay within 14 hours of UTC either way.
    EXPECT_LE(std::abs(now.UtcOffsetMinutes), 14 * 60);
}

} // namespace
} // namespace vantrel::test
