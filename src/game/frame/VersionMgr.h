// The version file of replaceable resource bundles and the update that downloads
// newer copies into the download folder.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/net/WebRequest.h"

struct VersionConfig {
    static inline const std::string app_version = "1.0";
    static inline const std::string res_version = "170423.0";  ///< assumed when no local version file exists
    static inline const std::string VersionFileName = "VersionFile.txt";
};

struct DownloadConfig {
    // The download folder: the app's persistent data folder.
    [[nodiscard]] static std::filesystem::path downLoadPath();
};

class VersionFileInfo {
public:
    VersionFileInfo(std::string md5Val, std::string versionVal) : _md5(std::move(md5Val)), _version(std::move(versionVal)) {}
    [[nodiscard]] const std::string& md5() const { return _md5; }
    [[nodiscard]] const std::string& version() const { return _version; }

private:
    std::string _md5;
    std::string _version;
};

// A parsed version file; files keep the order they were first listed in.
class VersionFileModel {
public:
    [[nodiscard]] const VersionFileInfo* Find(std::string_view path) const;
    void Set(const std::string& path, VersionFileInfo info);
    [[nodiscard]] const std::vector<std::pair<std::string, VersionFileInfo>>& files() const { return files_; }

    std::string resVersion = "0.0";

private:
    std::vector<std::pair<std::string, VersionFileInfo>> files_;
    std::unordered_map<std::string, size_t> index_;
};

enum class VersionType { App = 0, Res = 1, None = 2 };

class VersionHelper {
public:
    // Fills `versionFile` (made when null). A byte-order mark at the start is ignored.
    static void ParseVersionFile(std::string_view txt, std::shared_ptr<VersionFileModel>& versionFile);
    [[nodiscard]] static std::string ConvertVersionFileToString(const VersionFileModel& versionFile);
    // 32 lowercase hexadecimal digits; empty when the file cannot be read.
    [[nodiscard]] static std::string GetMd5Val(const std::filesystem::path& path);
};

class VersionMgr {
public:
    struct VersionResultFromServer {
        std::string downloadBaseUrl;
        std::string serverResVersion;
        VersionType versionType = VersionType::None;
    };

    // The shared instance the loaders ask; it never loads a version file.
    static VersionMgr& instance();

    void GetClientVersion();
    void StartCheckVersion();
    [[nodiscard]] VersionResultFromServer CheckVersionFromServer(const std::string& appVersion,
                                                                 const std::string& resVersion) const;
    [[nodiscard]] std::string ConnectDownloadUrlWithPlatform(const std::string& url) const;
    [[nodiscard]] bool CheckFileIsInVersionFile(const std::string& path) const;

    // The update, driven by the check when it answers Res (tests call these directly).
    void DownloadVersionFile(float delay);
    void OnVersionFileDownload(const net::Response* request);
    void GenerateUpdateFilesList();
    void DownloadUpdateFiles(int index);
    void OnUpdateFileDownloadFinised(const net::Response* request);
    static bool WriteUpdateFileToDisk(const std::string& path, std::string_view content);
    void WriteVersionFileToDisk() const;

    // Test hooks: the answer the check gives, and the downloader.
    void SetServerResult(VersionResultFromServer result) { _serverResult = std::move(result); }
    using Downloader = std::function<void(const std::string& url, std::function<void(const net::Response*)>, float delay)>;
    void SetDownloader(Downloader downloader) { _downloader = std::move(downloader); }

    std::string _resVersion = "0.0";
    std::string _appVersion = "1.0";
    VersionResultFromServer _serverResult;
    std::shared_ptr<VersionFileModel> _lastVersionFile;
    std::shared_ptr<VersionFileModel> _versionFileOnServer;
    int _downloadIndex = 0;
    std::vector<std::string> _needUpdateFileList;

    // Bounded retries: the version file and each listed file get this many tries,
    // waiting 1 s, 2 s, 4 s ... (capped at 30 s) between them.
    static constexpr int kMaxAttempts = 6;
    int versionFileAttempts_ = 0;
    int fileAttempts_ = 0;
    bool updateStopped_ = false;

private:
    Downloader _downloader;
    void Fetch(const std::string& url, std::function<void(const net::Response*)> done, float delay);
    static float BackOff(int attempt);
};

// Downloads for the update: one routine per download on the behaviour placed in a scene.
class DownloadMgr : public core::Behaviour {
public:
    static inline DownloadMgr* instance = nullptr;  ///< the one whose creation hook ran last

    void OnCreate() override { instance = this; }
    void OnDestroy() override {
        if (instance == this) instance = nullptr;
    }
    // Only https addresses are fetched; the callback gets the reply, or null on failure.
    void Download(const std::string& url, std::function<void(const net::Response*)> downloadFinishedCallback,
                  float delay);

private:
    core::Routine DownloadRoutine(std::string url, std::function<void(const net::Response*)> callback, float delay);
};

// The update-check entry: a new (unshared) version manager runs a check.
class Boot {
public:
    static void Init();
};
