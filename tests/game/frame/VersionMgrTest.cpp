// Version files: parsing, writing, the update list and the guarded download.
#include "game/frame/VersionMgr.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/crypto/Md5.h"
#include "platform/crypto/TextFile.h"
#include "platform/save/Storage.h"
#include "support/EngineFixture.h"

namespace {

// Feeds short version texts to the parser, and runs VersionMgr against a temporary data folder
// with a lambda in place of the network. A parsed text becomes a VersionFileModel; the update list
// comes from comparing the last model, the server's model and the files on disk. The download
// tests follow the whole path from the version file through the listed files and their digests to
// the disk. The server result and the downloader are set before DownloadVersionFile, and the
// lambda answers within the call, so results can be checked right after it.
struct ParseCase {
    const char* name;
    std::string text;
    size_t files;
    std::string resVersion;
};

class ParseTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseTest, Parses) {
    const ParseCase& c = GetParam();
    std::shared_ptr<VersionFileModel> model;
    VersionHelper::ParseVersionFile(c.text, model);
    // The pointer starts empty and the parser has to create the model; it is dereferenced next.
    ASSERT_TRUE(model);
    EXPECT_EQ(model->files().size(), c.files);
    EXPECT_EQ(model->resVersion, c.resVersion);
}

// Lines are split at "\n" only, and a last line without a comma is the resource version; after a
// trailing newline that line is empty, so the version is too. The byte-order mark is a separate
// literal because the "a" after \xBF would otherwise be read as another hex digit.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParseTest,
    ::testing::Values(ParseCase{"NoComma", "170423.5", 0, "170423.5"},
                      ParseCase{"TwoFiles", "a,0123,1\nb/c,4567,2\n170423.5", 2, "170423.5"},
                      ParseCase{"TrailingNewline", "a,0123,1\n", 1, ""},
                      ParseCase{"CarriageReturns", "a,0123,1\r\n170423.5\r", 1, "170423.5\r"},
                      ParseCase{"EmptyLinesSkipped", "\na,0123,1\n\n9", 1, "9"},
                      ParseCase{"ExtraFieldsIgnored", "a,0123,1,zzz\n9", 1, "9"},
                      ParseCase{"ByteOrderMark", "\xEF\xBB\xBF" "a,0123,1\n9", 1, "9"},
                      // A short line ends the parse: the resource version is not set.
                      ParseCase{"ShortLine", "a,0123,1\nbad,line\nc,1,1\n9", 1, "0.0"}),
    [](const auto& info) { return info.param.name; });

TEST(VersionFileTest, CarriageReturnStaysInTheVersionField) {
    std::shared_ptr<VersionFileModel> model;
    VersionHelper::ParseVersionFile("a,0123,1\r\n9", model);
    EXPECT_EQ(model->Find("a")->version(), "1\r");
}

TEST(VersionFileTest, RoundTripKeepsOrderAndReplacesDuplicates) {
    std::shared_ptr<VersionFileModel> model;
    VersionHelper::ParseVersionFile("z,1,1\na,2,1\nz,3,2\n170423.9", model);
    // The second z row replaces the first in place: z keeps its position ahead of a but carries
    // 3,2. No newline follows the version.
    EXPECT_EQ(VersionHelper::ConvertVersionFileToString(*model), "z,3,2\na,2,1\n170423.9");
}

TEST(VersionFileTest, EmptyFileDigest) {
    EXPECT_EQ(crypto::Md5Hex(""), "d41d8cd98f00b204e9800998ecf8427e");
}

// The destructor body runs before data is destroyed, so the global folder setting is reset before
// the temporary directory goes away.
class UpdateTest : public testing_support::EngineTest {
protected:
    UpdateTest() { save::SetDataFolder(data.path()); }
    ~UpdateTest() override { save::ResetDataFolder(); }

    void WriteData(const std::string& rel, const std::string& bytes) { data.Write(rel, bytes); }

    testing_support::TempDir data;
};

TEST_F(UpdateTest, ListSkipsMatchingEntriesAndFilesAlreadyPresent) {
    const std::string fresh = "fresh bytes";
    WriteData("present", fresh);
    VersionMgr mgr;
    VersionHelper::ParseVersionFile("same,aaaa,1\nchanged,bbbb,1\n1", mgr._lastVersionFile);
    // The second field is the digest and decides. "same" matches although its version rose from 1
    // to 2, "changed" differs, and "new" is in neither place. "present" is absent from the last
    // file, but the bytes on disk already have the listed digest.
    std::string server = "same,aaaa,2\nchanged,cccc,2\nnew,dddd,2\npresent," + crypto::Md5Hex(fresh) + ",2\n2";
    VersionHelper::ParseVersionFile(server, mgr._versionFileOnServer);
    mgr.GenerateUpdateFilesList();
    EXPECT_EQ(mgr._needUpdateFileList, (std::vector<std::string>{"changed", "new"}));
}

TEST_F(UpdateTest, TraversalInTheServerFileStopsTheUpdate) {
    VersionMgr mgr;
    VersionHelper::ParseVersionFile("ok,aaaa,1\n../../evil,bbbb,1\n2", mgr._versionFileOnServer);
    mgr.GenerateUpdateFilesList();
    // One bad path drops the whole list, including the harmless "ok" row ahead of it.
    EXPECT_TRUE(mgr._needUpdateFileList.empty());
    EXPECT_TRUE(ErrorContains("refused path"));
    EXPECT_FALSE(VersionMgr::WriteUpdateFileToDisk("/etc/x", "x"));
}

TEST_F(UpdateTest, DownloadsCheckDigestsThenWriteTheVersionFile) {
    const std::string good = "bundle bytes";
    VersionMgr mgr;
    mgr.SetServerResult({"https://updates.example/Android/1.0", "3", VersionType::Res});
    std::vector<std::string> urls;
    int corruptLeft = 1;
    mgr.SetDownloader([&](const std::string& url, std::function<void(const net::Response*)> done, float) {
        urls.push_back(url);
        net::Response r;
        if (url.find("VersionFile.txt") != std::string::npos) {
            r.body = "ui/main," + crypto::Md5Hex(good) + ",3\n3";
        } else {
            // The counter starts at 1, so the first request for the bundle gets damaged bytes and
            // the second gets the good ones.
            r.body = corruptLeft-- > 0 ? std::string("tampered") : good;  // the first copy is damaged
        }
        // The response is a local object, so its address is valid only during this call.
        done(&r);
    });
    mgr.DownloadVersionFile(-1);
    // The version file is fetched once and the bundle twice, since the first copy fails its digest
    // check. The resource version 3 forms a folder in each address.
    EXPECT_EQ(urls, (std::vector<std::string>{"https://updates.example/Android/1.0/3/VersionFile.txt",
                                              "https://updates.example/Android/1.0/3/ui/main",
                                              "https://updates.example/Android/1.0/3/ui/main"}));
    auto written = crypto::ReadTextFile(data.path() / "ui/main");
    ASSERT_TRUE(written);
    EXPECT_EQ(*written, good);
    // No temporary copy may stay behind once the file is in place.
    EXPECT_FALSE(std::filesystem::exists(data.path() / "ui/main.part"));

    // The version file is written with a byte-order mark and still reads back.
    VersionMgr reader;
    reader.GetClientVersion();
    EXPECT_EQ(reader._resVersion, "3");
    EXPECT_TRUE(reader.CheckFileIsInVersionFile("ui/main"));
}

TEST_F(UpdateTest, RetriesAreBounded) {
    VersionMgr mgr;
    mgr.SetServerResult({"https://u.example/Android/1.0", "3", VersionType::Res});
    int calls = 0;
    mgr.SetDownloader([&](const std::string&, std::function<void(const net::Response*)> done, float) {
        ++calls;
        // A null response stands for a failed request.
        done(nullptr);
    });
    mgr.DownloadVersionFile(-1);
    // The version file never arrives, so every call is for it, and the limit counts the first try
    // too. Without a limit this test would not end.
    EXPECT_EQ(calls, VersionMgr::kMaxAttempts);
}

TEST_F(UpdateTest, WithoutALocalFileTheShippedResourceVersionIsAssumed) {
    VersionMgr mgr;
    mgr.GetClientVersion();
    EXPECT_EQ(mgr._resVersion, "170423.0");
    EXPECT_EQ(mgr._appVersion, "1.0");
    // Asking with the same two versions the client just assumed must report nothing to update.
    EXPECT_EQ(mgr.CheckVersionFromServer("1.0", "170423.0").versionType, VersionType::None);
}

}  // namespace
