// Version file parsing and writing, and the resource update.
#include "game/frame/VersionMgr.h"

#include <algorithm>
#include <cmath>

#include "platform/core/AssetPaths.h"
#include "platform/core/Log.h"
#include "platform/core/Settings.h"
#include "platform/crypto/Md5.h"
#include "platform/crypto/TextFile.h"
#include "platform/net/WebClient.h"
#include "platform/save/Storage.h"

// Reads and writes a comma-separated list of resource files and runs the update that brings the
// download folder in line with a newer list. StartCheckVersion settles the local versions first,
// and only a Res answer starts a download. From there callbacks drive it: the server's list is
// parsed, compared with the local list and the disk, and the differing files are fetched one at a
// time, with _downloadIndex and fileAttempts_ tracking the current one. The server's list replaces
// the local one, in memory and on disk, only after the last file is written. updateStopped_ ends
// the chain early.
std::filesystem::path DownloadConfig::downLoadPath() { return save::DataFolder(); }

// The pointer leads into files_, so a later Set that adds a path may move the storage and leave it
// dangling.
const VersionFileInfo* VersionFileModel::Find(std::string_view path) const {
    auto it = index_.find(std::string(path));
    return it == index_.end() ? nullptr : &files_[it->second].second;
}

// A path listed twice keeps its first position and takes the later info; index_ maps each path to
// its slot in files_.
void VersionFileModel::Set(const std::string& path, VersionFileInfo info) {
    auto it = index_.find(path);
    if (it != index_.end()) {
        files_[it->second].second = std::move(info);
        return;
    }
    // The size before the append is the slot the new entry gets, so this must come before
    // emplace_back.
    index_[path] = files_.size();
    files_.emplace_back(path, std::move(info));
}

namespace {
// Every piece between separators, empty ones and the last included.
std::vector<std::string_view> SplitOn(std::string_view text, char separator) {
    std::vector<std::string_view> pieces;
    // "a,b," gives "a", "b" and "". There is always at least one piece, and the pieces are views
    // that live no longer than the text.
    for (size_t start = 0;;) {
        const size_t end = text.find(separator, start);
        if (end == std::string_view::npos) {
            pieces.push_back(text.substr(start));
            return pieces;
        }
        pieces.push_back(text.substr(start, end - start));
        start = end + 1;
    }
}
}  // namespace

// Each line but the last is path,md5,version, and the last is the resource version:
// "a.ab,0f,3\n170423.1" gives one file and resVersion "170423.1". On a line with fewer than three
// parts parsing ends, keeping the entries set so far and the previous resVersion.
void VersionHelper::ParseVersionFile(std::string_view txt, std::shared_ptr<VersionFileModel>& versionFile) {
    // The writer puts a byte-order mark first; without this the first path would never match.
    if (txt.substr(0, 3) == "\xEF\xBB\xBF") txt.remove_prefix(3);
    // A model passed in keeps its entries and is added to, so a caller that wants a fresh list
    // must reset the pointer first.
    if (!versionFile) versionFile = std::make_shared<VersionFileModel>();
    const std::vector<std::string_view> lines = SplitOn(txt, '\n');
    for (size_t i = 0; i + 1 < lines.size(); ++i) {
        std::string_view line = lines[i];
        if (line.empty()) continue;
        const std::vector<std::string_view> parts = SplitOn(line, ',');
        if (parts.size() < 3) {
            core::Logger::Error(core::Str("Can not parse last update file with content ", line));
            return;
        }
        versionFile->Set(std::string(parts[0]), VersionFileInfo(std::string(parts[1]), std::string(parts[2])));
    }
    versionFile->resVersion = std::string(lines.back());
}

// The inverse of ParseVersionFile: the version goes last without a newline, because the parser
// takes the text after the last newline as resVersion.
std::string VersionHelper::ConvertVersionFileToString(const VersionFileModel& versionFile) {
    std::string out;
    for (const auto& [path, info] : versionFile.files()) out += path + "," + info.md5() + "," + info.version() + "\n";
    out += versionFile.resVersion;
    return out;
}

std::string VersionHelper::GetMd5Val(const std::filesystem::path& path) {
    auto hex = crypto::Md5HexOfFile(path);
    return hex ? *hex : std::string();
}

// ---------------------------------------------------------------- VersionMgr

VersionMgr& VersionMgr::instance() {
    static VersionMgr shared;
    return shared;
}

// The resource version comes from the list already in memory, else from the file on disk, else
// from the built-in constant. In the last case _lastVersionFile stays null.
void VersionMgr::GetClientVersion() {
    _appVersion = VersionConfig::app_version;
    if (_lastVersionFile) {
        _resVersion = _lastVersionFile->resVersion;
        return;
    }
    auto text = crypto::ReadTextFile(DownloadConfig::downLoadPath() / VersionConfig::VersionFileName);
    if (!text || text->empty()) {
        _resVersion = VersionConfig::res_version;
        return;
    }
    VersionHelper::ParseVersionFile(*text, _lastVersionFile);
    _resVersion = _lastVersionFile->resVersion;
}

void VersionMgr::StartCheckVersion() {
    GetClientVersion();
    _serverResult = CheckVersionFromServer(_appVersion, _resVersion);
    // The delay of -1 means no wait, as DownloadRoutine waits only for delays above zero.
    if (_serverResult.versionType == VersionType::Res) DownloadVersionFile(-1);
}

VersionMgr::VersionResultFromServer VersionMgr::CheckVersionFromServer(const std::string&, const std::string&) const {
    // No update server is asked: the answer is always that nothing is newer.
    VersionResultFromServer result;
    result.versionType = VersionType::None;
    result.serverResVersion = "170423.2";
    result.downloadBaseUrl = ConnectDownloadUrlWithPlatform(core::AppSettings().GetString("update.baseUrl"));
    return result;
}

// With _appVersion "1.0" a base of "B" becomes "B/Android/1.0", so GetClientVersion has to set the
// version first.
std::string VersionMgr::ConnectDownloadUrlWithPlatform(const std::string& url) const {
    return url + "/" + "Android" + "/" + _appVersion;
}

bool VersionMgr::CheckFileIsInVersionFile(const std::string& path) const {
    core::Logger::Info(core::Str("CheckFileIsInVersionFile path:", path));
    return _lastVersionFile && _lastVersionFile->Find(path) != nullptr;
}

// Attempts 1, 2, 3 wait 1, 2, 4 seconds. With six tries the retry path passes 5 at most, which is
// 16 seconds; the cap would first apply at 6, where 32 becomes 30.
float VersionMgr::BackOff(int attempt) { return std::min(30.0f, std::pow(2.0f, static_cast<float>(attempt - 1))); }

// A downloader that was set takes precedence over the one in the scene. With neither, `done` is
// not called and the update goes no further.
void VersionMgr::Fetch(const std::string& url, std::function<void(const net::Response*)> done, float delay) {
    if (_downloader) {
        _downloader(url, std::move(done), delay);
        return;
    }
    if (!DownloadMgr::instance) {
        core::ErrorChannel::Report("resource update: no DownloadMgr in the loaded scenes");
        return;
    }
    DownloadMgr::instance->Download(url, std::move(done), delay);
}

void VersionMgr::DownloadVersionFile(float delay) {
    core::Logger::Info("Begin download version files");
    ++versionFileAttempts_;
    std::string url = _serverResult.downloadBaseUrl + "/" + _serverResult.serverResVersion + "/" + VersionConfig::VersionFileName;
    // The callback holds a bare `this`, so the manager must outlive the download.
    Fetch(url, [this](const net::Response* r) { OnVersionFileDownload(r); }, delay);
}

void VersionMgr::OnVersionFileDownload(const net::Response* request) {
    if (!request) {
        if (versionFileAttempts_ >= kMaxAttempts) {
            core::Logger::Error("version file download failed; giving up until the next check");
            return;
        }
        DownloadVersionFile(BackOff(versionFileAttempts_));
        return;
    }
    versionFileAttempts_ = 0;
    _downloadIndex = 0;
    // The parser adds to an existing model, so without the reset entries of an earlier server list
    // would remain.
    _versionFileOnServer.reset();
    VersionHelper::ParseVersionFile(request->body, _versionFileOnServer);
    GenerateUpdateFilesList();
    DownloadUpdateFiles(_downloadIndex);
}

void VersionMgr::GenerateUpdateFilesList() {
    _needUpdateFileList.clear();
    // A new list lifts an earlier stop; the refusal below sets it again.
    updateStopped_ = false;
    if (!_versionFileOnServer) return;
    const std::filesystem::path folder = DownloadConfig::downLoadPath();
    for (const auto& [path, info] : _versionFileOnServer->files()) {
        if (_lastVersionFile) {
            const VersionFileInfo* local = _lastVersionFile->Find(path);
            if (local && local->md5() == info.md5()) continue;
        }
        // Checked before the join below, because joining an absolute path would replace the folder
        // altogether.
        if (!core::IsSafeRelativePath(path)) {
            // A listed path must stay inside the download folder.
            core::ErrorChannel::Report(core::Str("version file: refused path \"", path, "\"; update stopped"));
            // One refused path discards the whole list. The flag is needed too, since
            // DownloadUpdateFiles would otherwise take the empty list for a finished update and
            // adopt the server's version file.
            _needUpdateFileList.clear();
            updateStopped_ = true;
            return;
        }
        std::filesystem::path file = folder / path;
        std::error_code ec;
        // Files fetched by an update that stopped halfway are found here and not fetched again, as
        // the version file is written only at the end.
        if (std::filesystem::is_regular_file(file, ec) && VersionHelper::GetMd5Val(file) == info.md5()) continue;
        _needUpdateFileList.push_back(path);
    }
}

void VersionMgr::DownloadUpdateFiles(int index) {
    if (updateStopped_) return;
    if (index < static_cast<int>(_needUpdateFileList.size())) {
        const std::string& path = _needUpdateFileList[index];
        core::Logger::Info(core::Str("Begin download update files ", path));
        ++fileAttempts_;
        const VersionFileInfo* info = _versionFileOnServer->Find(path);
        // Each file is fetched from the folder of its own version, not of the server's: version
        // "3" and path "a/b" end in "/3/a/b".
        std::string url = _serverResult.downloadBaseUrl + "/" + info->version() + "/" + path;
        // The first try starts at once, the second waits BackOff(1), one second.
        float delay = fileAttempts_ > 1 ? BackOff(fileAttempts_ - 1) : 0.0f;
        Fetch(url, [this](const net::Response* r) { OnUpdateFileDownloadFinised(r); }, delay);
        return;
    }
    // Reached when the index has passed the last file, or at once for an empty list. Saving
    // earlier would mark files as current that were not fetched yet.
    _lastVersionFile = _versionFileOnServer;
    WriteVersionFileToDisk();
}

// The reply carries no path, so it is matched through _downloadIndex; only one file may be in
// flight at a time.
void VersionMgr::OnUpdateFileDownloadFinised(const net::Response* request) {
    const std::string& path = _needUpdateFileList[_downloadIndex];
    const VersionFileInfo* info = _versionFileOnServer->Find(path);
    bool good = request != nullptr;
    if (good && crypto::Md5Hex(request->body) != info->md5()) {
        // Only what matches the version file is accepted.
        core::Logger::Error(core::Str("downloaded file does not match its digest: ", path));
        good = false;
    }
    if (!good) {
        if (fileAttempts_ >= kMaxAttempts) {
            core::Logger::Error(core::Str("download of ", path, " failed; update stopped"));
            updateStopped_ = true;
            return;
        }
        DownloadUpdateFiles(_downloadIndex);
        return;
    }
    // A failed write stops the update at once; only failed or mismatching downloads are tried
    // again.
    if (!WriteUpdateFileToDisk(path, request->body)) {
        updateStopped_ = true;
        return;
    }
    // Gives the next file its own six tries and a first try without delay.
    fileAttempts_ = 0;
    _downloadIndex += 1;
    DownloadUpdateFiles(_downloadIndex);
}

bool VersionMgr::WriteUpdateFileToDisk(const std::string& path, std::string_view content) {
    if (!core::IsSafeRelativePath(path)) {
        core::Logger::Error(core::Str("write download file to disk exception refused path ", path));
        return false;
    }
    std::filesystem::path file = DownloadConfig::downLoadPath() / path;
    std::filesystem::path temp = file;
    // Appended to the full name, "a.ab" to "a.ab.part", so the temporary file sits in the same
    // folder and the rename stays within one file system.
    temp += ".part";
    try {
        std::filesystem::create_directories(file.parent_path());
        // Written aside and renamed, so a crash never leaves half a file under the real name.
        if (!crypto::WriteBinaryFile(temp, content)) throw std::runtime_error("cannot write " + temp.string());
        std::filesystem::rename(temp, file);
        return true;
    } catch (const std::exception& e) {
        std::error_code ec;
        std::filesystem::remove(temp, ec);
        core::Logger::Error(core::Str("write download file to disk exception ", e.what()));
        return false;
    }
}

void VersionMgr::WriteVersionFileToDisk() const {
    if (!_lastVersionFile) return;
    std::filesystem::path file = DownloadConfig::downLoadPath() / VersionConfig::VersionFileName;
    std::error_code ec;
    // When no file needed an update, nothing has made the folder yet.
    std::filesystem::create_directories(file.parent_path(), ec);
    crypto::WriteTextFile(file, VersionHelper::ConvertVersionFileToString(*_lastVersionFile), true);
}

// ---------------------------------------------------------------- downloads

void DownloadMgr::Download(const std::string& url, std::function<void(const net::Response*)> downloadFinishedCallback,
                           float delay) {
    StartRoutine(DownloadRoutine(url, std::move(downloadFinishedCallback), delay));
}

// Taken by value so that the routine owns its copies while it is suspended.
core::Routine DownloadMgr::DownloadRoutine(std::string url, std::function<void(const net::Response*)> callback, float delay) {
    if (delay > 0) co_await core::WaitSeconds{delay};
    // A search from position 0 only, in effect a starts-with test. It is case-sensitive.
    if (url.rfind("https://", 0) != 0) {
        core::Logger::Error(core::Str("Download failed ", "only https addresses are fetched: ", url));
        if (callback) callback(nullptr);
        co_return;
    }
    net::RequestHandle handle = net::Shared().Get(url);
    co_await core::WaitUntil([&handle] { return handle.IsDone(); });
    const net::Response& result = handle.Result();
    if (result.Succeeded()) {
        // The reply is lent for the length of the callback; a receiver that needs it later must
        // copy it.
        if (callback) callback(&result);
    } else {
        core::Logger::Error(core::Str("Download failed ", result.error));
        if (callback) callback(nullptr);
    }
}

void Boot::Init() {
    // A check of its own, separate from the shared manager the loaders ask.
    static VersionMgr checker;
    // Starting fresh drops the loaded list and the counters, so each call reads the disk again.
    // The object is static because download callbacks still point to it after Init returns.
    checker = VersionMgr();
    checker.StartCheckVersion();
}
