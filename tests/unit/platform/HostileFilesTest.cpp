// Files as an attacker or a failing disk leaves them: links, FIFOs, devices, huge files, leftovers of a
// killed run, loose modes.
#include "platform/DataProtection.h"
#include "platform/Environment.h"
#include "platform/TextFile.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <ctime>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

using namespace vantrel;
using vantrel::test::TTempFolder;

namespace {

// Returns the permission bits together with the setuid, setgid and sticky bits. Because it uses
// lstat, a path that is a link reports the link itself, not its target.
unsigned ModeOf(const std::string& path)
{
    struct stat st {};
    EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
    return st.st_mode & 07777;
}

// Sets the process umask for one test and puts the previous one back.
class TUmask {
public:
    // umask returns the mask it replaces, and the destructor restores that mask so later tests see
    // the original one.
    explicit TUmask(mode_t mask) : FPrevious(::umask(mask)) {}
    ~TUmask() { ::umask(FPrevious); }

private:
    mode_t FPrevious;
};

// Sets both the access and modification times to the given number of seconds before now, so the
// file looks as if an earlier run left it.
void MakeOld(const std::string& path, int seconds)
{
    const timeval past[2] = {{::time(nullptr) - seconds, 0}, {::time(nullptr) - seconds, 0}};
    ASSERT_EQ(::utimes(path.c_str(), past), 0);
}

} // namespace

TEST(HostileFiles, NewFilesAndFoldersArePrivateAndFollowTheUmask)
{
    struct TCase {
        mode_t Umask;
        unsigned File, Folder;
    };
    // Files come out 0600 and folders 0700 even when umask 022 or 002 would allow group or other
    // bits. A stricter umask still removes bits: 0277 clears owner write, so 0600 & ~0277 = 0400
    // and 0700 & ~0277 = 0500.
    for (const TCase c :
         {TCase{022, 0600, 0700}, TCase{002, 0600, 0700}, TCase{077, 0600, 0700}, TCase{0277, 0400, 0500}}) {
        SCOPED_TRACE(c.Umask);
        TTempFolder dir;
        TUmask mask(c.Umask);
        ASSERT_TRUE(ForceDirectories(dir.File("a/b")));
        EXPECT_EQ(ModeOf(dir.File("a")), c.Folder);
        EXPECT_EQ(ModeOf(dir.File("a/b")), c.Folder);
        ASSERT_TRUE(WriteUtf8BomText(dir.File("a/settings.ini"), "[Map]"));
        EXPECT_EQ(ModeOf(dir.File("a/settings.ini")), c.File);
        ASSERT_TRUE(AppendToFile(dir.File("a/errors.log"), "x\r\n"));
        EXPECT_EQ(ModeOf(dir.File("a/errors.log")), c.File);
    }
}

TEST(HostileFiles, AReplacedFileLosesAccessForOtherUsers)
{
    TTempFolder dir;
    const std::string path = dir.File("flight.active.json");
    ASSERT_TRUE(ReplaceFileContent(path, "old"));
    // A replacement keeps the old file's owner and group bits but drops every bit for others, so
    // 0644 becomes 0640.
    ASSERT_EQ(::chmod(path.c_str(), 0644), 0); // as an older version created it
    ASSERT_TRUE(ReplaceFileContent(path, "new"));
    EXPECT_EQ(ModeOf(path), 0640u);
}

TEST(HostileFiles, WritesNeverGoThroughAPlantedLink)
{
    TTempFolder dir;
    const std::string target = dir.File("elsewhere.txt");
    TTempFolder::Write(target, "precious");
    const std::string log = dir.File("landing_finalize_errors.log");
    // The log name is a symbolic link to another file. The append must fail with an error rather
    // than write through the link into the target.
    ASSERT_EQ(::symlink(target.c_str(), log.c_str()), 0);
    std::string error;
    EXPECT_FALSE(AppendToFile(log, "line\r\n", &error));
    EXPECT_FALSE(error.empty());
    // The sized append also returns Failed on the link, even though 8 is the byte count of the
    // target's content.
    EXPECT_EQ(AppendToFileOfSize(log, 8, "line\r\n"), EAppendResult::Failed);

    const std::string state = dir.File("state.json");
    ASSERT_EQ(::symlink(target.c_str(), state.c_str()), 0);
    // Replacing over a link succeeds. A new regular file with mode 0600 takes the link's place,
    // while the target keeps its "precious" content, as the read below confirms.
    ASSERT_TRUE(ReplaceFileContent(state, "{}"));
    EXPECT_TRUE(IsRegularFileNoLink(state)); // the link itself was replaced
    EXPECT_EQ(ModeOf(state), 0600u);

    std::string bytes;
    ASSERT_TRUE(ReadFileBytes(target, bytes));
    EXPECT_EQ(bytes, "precious");
}

// In a child: both appends fail under a file-size limit that leaves room for a few bytes only; 0 then.
int AppendsUnderASmallSizeLimit(const std::string& existing, const std::string& fresh)
{
    // Ignoring SIGXFSZ makes a write past the limit return an error instead of killing the child.
    // The 12-byte limit is below the 8-byte header plus the 17-byte line, and below the 20 bytes
    // of the new file.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    if (::getrlimit(RLIMIT_FSIZE, &limit) != 0)
        return 2;
    // Only the soft limit drops to 12 bytes; the hard limit stays as it was.
    const rlimit small{12, limit.rlim_max};
    if (::setrlimit(RLIMIT_FSIZE, &small) != 0)
        return 2;
    const bool appended = AppendToFile(existing, "a line too long\r\n");
    const bool created = AppendToFile(fresh, std::string(20, 'x'));
    // Returns exit code 0 only when both appends reported failure. Code 1 means at least one
    // append claimed success, and 2 means the limit could not be read or set.
    return !appended && !created ? 0 : 1;
}

// A write cut short by a full disk (a file-size limit here) leaves the file as it was, and a file the
// append created is not left behind: the same append tried later lands once and whole.
TEST(HostileFiles, AnAppendCutShortLeavesTheFileAsItWas)
{
    // The threadsafe death-test style runs the child in a fresh run of the test binary, so the
    // lowered limit and the ignored signal stay confined to that child.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    TTempFolder dir;
    const std::string existing = dir.File("flight_history.csv");
    TTempFolder::Write(existing, "header\r\n");
    const std::string fresh = dir.File("landing_finalize_errors.log");
    EXPECT_EXIT(std::exit(AppendsUnderASmallSizeLimit(existing, fresh)), ::testing::ExitedWithCode(0), "");
    std::string bytes;
    ASSERT_TRUE(ReadFileBytes(existing, bytes));
    EXPECT_EQ(bytes, "header\r\n");
    EXPECT_FALSE(FileExists(fresh));
    // The retried append lands once after the untouched header, with no bytes left over from the
    // failed try.
    ASSERT_TRUE(AppendToFile(existing, "a line\r\n"));
    ASSERT_TRUE(ReadFileBytes(existing, bytes));
    EXPECT_EQ(bytes, "header\r\na line\r\n");
}

TEST(HostileFiles, ReadersTakeRegularFilesOnlyWithinTheBound)
{
    TTempFolder dir;
    const std::string fifo = dir.File("telemetry.csv");
    // The setup is a FIFO, a link to /dev/zero, a 2000-byte file and a link to that file. The
    // readers must refuse the first two without blocking or reading endlessly.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string zero = dir.File("zero.csv");
    ASSERT_EQ(::symlink("/dev/zero", zero.c_str()), 0);
    const std::string big = dir.File("big.csv");
    TTempFolder::Write(big, std::string(2000, 'x'));
    const std::string linked = dir.File("linked.csv");
    ASSERT_EQ(::symlink(big.c_str(), linked.c_str()), 0);

    std::string out = "unchanged";
    EXPECT_FALSE(ReadFileBytes(fifo, out)); // returns at once instead of waiting for a writer
    EXPECT_FALSE(ReadFileBytes(zero, out));
    EXPECT_FALSE(ReadUtf8Text(zero, out));
    // The bound includes the file's own size: 1999 refuses the 2000-byte file and 2000 accepts it.
    // A refused read leaves out unchanged.
    EXPECT_FALSE(ReadFileBytes(big, out, EReadLinks::Follow, 1999));
    EXPECT_EQ(out, "unchanged");
    // With EReadLinks::Refuse a link is refused even when its target is a regular file within the
    // bound.
    EXPECT_FALSE(ReadFileBytes(linked, out, EReadLinks::Refuse));
    ASSERT_TRUE(ReadFileBytes(linked, out, EReadLinks::Follow, 2000));
    EXPECT_EQ(out.size(), 2000u);

    int pieces = 0;
    // The piece counter stays at 0, which proves each refusal happens before any piece is handed
    // out. This holds for the FIFO, /dev/zero, a folder, and the 2000-byte file read in 64-byte
    // blocks under a 1999-byte bound.
    const auto count = [&pieces](std::string_view) { ++pieces; };
    EXPECT_FALSE(ReadFileInLinePieces(fifo, count));
    EXPECT_FALSE(ReadFileInLinePieces(zero, count));
    EXPECT_FALSE(ReadFileInLinePieces(dir.Path(), count));
    EXPECT_FALSE(ReadFileInLinePieces(big, count, 64, 1999));
    EXPECT_EQ(pieces, 0);
}

TEST(HostileFiles, TemporaryFilesOfAKilledRunAreRemoved)
{
    TTempFolder dir;
    // Only the two aged files of the form name.tmp.suffix are removed. The file that was not aged
    // stays. keep.tmp.txt and .tmp.abcdef stay though they are aged, and the link stays though its
    // name has that form.
    for (const char* name : {"a.active.json.tmp.Ab12Cd", "b.track.csv.tmp.XyZ987", "young.json.tmp.Qq11Ww",
                             "keep.tmp.txt", "keep.json", ".tmp.abcdef"})
        TTempFolder::Write(dir.File(name), "x");
    MakeOld(dir.File("a.active.json.tmp.Ab12Cd"), 3600);
    MakeOld(dir.File("b.track.csv.tmp.XyZ987"), 3600);
    MakeOld(dir.File("keep.tmp.txt"), 3600);
    MakeOld(dir.File("keep.json"), 3600);
    MakeOld(dir.File(".tmp.abcdef"), 3600);
    const std::string elsewhere = dir.File("keep.json");
    ASSERT_EQ(::symlink(elsewhere.c_str(), dir.File("link.json.tmp.LLLLLL").c_str()), 0);

    // The count is the number of files removed. A folder that does not exist gives 0, not an
    // error.
    EXPECT_EQ(RemoveLeftoverTemporaryFiles(dir.Path()), 2);
    EXPECT_EQ(dir.Listing(), ".tmp.abcdef;keep.json;keep.tmp.txt;link.json.tmp.LLLLLL;young.json.tmp.Qq11Ww;");
    EXPECT_EQ(RemoveLeftoverTemporaryFiles(dir.File("missing")), 0);
}

TEST(HostileFiles, KeyFileIsRefusedUnlessPrivateRegularAndOwn)
{
    const std::vector<unsigned char> secret{'s', 'e', 'c', 'r', 'e', 't'};
    // Refusal messages begin with this French prefix followed by the key's path, and they name the
    // expected mode 0600.
    const std::string refused = "Clé de protection refusée : ";
    const auto protect = [&](const std::string& folder, std::string& error) {
        TDataProtection dp(folder);
        std::vector<unsigned char> blob;
        return dp.Protect(secret, blob, error);
    };

    TTempFolder dir;
    const std::string key = dir.File(".vantrel-key");
    std::string error;
    ASSERT_TRUE(protect(dir.Path(), error)) << error;

    // Every mode other than exactly 0600 is refused. This includes stricter modes such as 0400 and
    // a mode with the execute bit such as 0700.
    for (const unsigned mode : {0666u, 0640u, 0604u, 0700u, 0400u}) {
        SCOPED_TRACE(mode);
        ASSERT_EQ(::chmod(key.c_str(), mode), 0);
        error.clear();
        EXPECT_FALSE(protect(dir.Path(), error));
        EXPECT_EQ(error.rfind(refused + key, 0), 0u) << error;
        EXPECT_NE(error.find("0600"), std::string::npos) << error;
    }
    // Setting 0600 again makes the same key usable, so the refusals left the file intact.
    ASSERT_EQ(::chmod(key.c_str(), 0600), 0);
    EXPECT_TRUE(protect(dir.Path(), error)) << error;

    // A link to a key file, even a good one, is not the key file.
    TTempFolder other;
    ASSERT_EQ(::symlink(key.c_str(), other.File(".vantrel-key").c_str()), 0);
    error.clear();
    EXPECT_FALSE(protect(other.Path(), error));
    EXPECT_EQ(error.rfind(refused, 0), 0u) << error;

    // Another user's file: only root can make one here.
    if (::geteuid() != 0)
        return;
    // Giving the key to another user and group id makes it refused even though its mode is still
    // 0600.
    ASSERT_EQ(::chown(key.c_str(), 65534, 65534), 0);
    error.clear();
    EXPECT_FALSE(protect(dir.Path(), error));
    EXPECT_EQ(error.rfind(refused + key, 0), 0u) << error;
}
