/*
 * Tests TDataProtection, which turns bytes into a blob that does not hold them in clear, using a
 * 32-byte key file named .vantrel-key in the folder given to its constructor. The first Protect
 * creates that folder and the key, readable and writable by the owner only. A later instance over
 * the same folder reads the same key, so blobs made by one instance open in another. Unprotect
 * refuses a blob with any flipped bit, one cut short, or one made under another folder's key. A
 * key file of the wrong size makes Protect fail and is left as it was.
 */
#include "platform/DataProtection.h"
#include "platform/TextFile.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sys/stat.h>

using namespace vantrel;
using vantrel::test::TTempFolder;

namespace {

// Copies each character of the string into one byte, giving the vector form that Protect and
// Unprotect take.
std::vector<unsigned char> Bytes(const std::string& s)
{
    return {s.begin(), s.end()};
}

} // namespace

TEST(TDataProtection, RoundTripAndKeyFile)
{
    TTempFolder dir;
    // The nested folder does not exist yet, so Protect has to create data/MSFSVantrelFMX itself
    // before it can write the key there.
    const std::string folder = dir.File("data/MSFSVantrelFMX");
    TDataProtection dp(folder);
    std::vector<unsigned char> blob, back;
    std::string error;
    const auto secret = Bytes("jeton-de-session-0123456789abcdef0123456789abcdef01234567");
    ASSERT_TRUE(dp.Protect(secret, blob, error)) << error;
    // The blob is longer than the input because it carries more than the sealed text. Searching
    // for the first 10 secret bytes is enough to show the text is not stored in clear.
    EXPECT_GT(blob.size(), secret.size());
    EXPECT_EQ(std::search(blob.begin(), blob.end(), secret.begin(), secret.begin() + 10), blob.end());

    struct stat st {};
    ASSERT_EQ(stat((folder + "/.vantrel-key").c_str(), &st), 0);
    // The key file is owner read/write only and exactly 32 bytes. The temporary folder holds only
    // the created data folder at its top, so no stray file is left beside it.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(st.st_size, 32);
    EXPECT_EQ(dir.Listing(), "data;");

    // Another instance over the same folder reads the same key.
    TDataProtection other(folder);
    ASSERT_TRUE(other.Unprotect(blob, back, error)) << error;
    EXPECT_EQ(back, secret);

    // Random nonces: the same text never gives the same blob.
    std::vector<unsigned char> blob2;
    ASSERT_TRUE(dp.Protect(secret, blob2, error));
    EXPECT_NE(blob, blob2);

    std::vector<unsigned char> emptyBlob;
    // Empty input still gives a blob, and that blob opens back to an empty vector, so emptiness is
    // an error on neither side.
    ASSERT_TRUE(dp.Protect({}, emptyBlob, error));
    ASSERT_TRUE(dp.Unprotect(emptyBlob, back, error));
    EXPECT_TRUE(back.empty());
}

TEST(TDataProtection, AlteredShortOrForeignBlobsAreRejected)
{
    TTempFolder dir;
    TDataProtection dp(dir.File("a"));
    std::vector<unsigned char> blob, out;
    std::string error;
    ASSERT_TRUE(dp.Protect(Bytes("secret"), blob, error));

    // A single bit flipped at the first byte, at offset 30 and at the last byte must each be
    // caught, so every region of the blob is checked. Each failure gives the same French message.
    for (std::size_t i : {std::size_t(0), std::size_t(30), blob.size() - 1}) {
        auto altered = blob;
        altered[i] ^= 0x01;
        error.clear();
        EXPECT_FALSE(dp.Unprotect(altered, out, error)) << "byte " << i;
        EXPECT_EQ(error, "Données protégées illisibles");
    }
    // A 39-byte prefix of a valid blob and an empty vector are both refused.
    EXPECT_FALSE(dp.Unprotect(std::vector<unsigned char>(blob.begin(), blob.begin() + 39), out, error));
    EXPECT_FALSE(dp.Unprotect({}, out, error));

    // Folder b gets its own fresh key, so a blob sealed under folder a's key does not open there.
    TDataProtection foreign(dir.File("b")); // another key
    EXPECT_FALSE(foreign.Unprotect(blob, out, error));
}

TEST(TDataProtection, KeyFileOfTheWrongSizeIsAnError)
{
    TTempFolder dir;
    // The key file is written beforehand with 9 bytes, so TDataProtection finds an existing key of
    // the wrong size instead of creating one.
    ASSERT_TRUE(ReplaceFileContent(dir.File(".vantrel-key"), "too short"));
    TDataProtection dp(dir.Path());
    std::vector<unsigned char> blob;
    std::string error;
    EXPECT_FALSE(dp.Protect(Bytes("x"), blob, error));
    EXPECT_FALSE(error.empty());
    std::string bytes;
    ASSERT_TRUE(ReadFileBytes(dir.File(".vantrel-key"), bytes));
    EXPECT_EQ(bytes, "too short"); // never replaced: it would lose every stored secret
}
