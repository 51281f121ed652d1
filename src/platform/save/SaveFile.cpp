// JSON text in and out of the database for the typed save file.
#include "platform/save/SaveFile.h"

#include "platform/core/Json.h"
#include "platform/core/Log.h"

namespace save {

std::optional<Json> SaveFile::ReadJson(std::string_view key) const {
    std::optional<std::string> text = db_.Get(table_, key);
    if (!text) return std::nullopt;
    core::JsonParse<Json> parsed = core::ParseJson<Json>(*text);
    if (!parsed.Ok()) {
        ReportUnreadable(key, parsed.tooDeep ? parsed.error : std::string("is not valid JSON"));
        return std::nullopt;
    }
    return std::move(parsed.tree);
}

bool SaveFile::WriteJson(std::string_view key, const Json& value) {
    // Text was checked for UTF-8 when encoded, so the strict writer cannot throw.
    return db_.Put(table_, key, value.dump());
}

void SaveFile::ReportUnreadable(std::string_view key, std::string_view why) const {
    core::ErrorChannel::Report(core::Str("save: key \"", key, "\" ", why, "; the default is used"));
}

void SaveFile::ReportUnsaveable(std::string_view key, std::string_view why) const {
    core::ErrorChannel::Report(core::Str("save: key \"", key, "\" not saved: ", why));
}

}  // namespace save
