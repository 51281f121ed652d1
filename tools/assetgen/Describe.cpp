// Variants, colours and files for the generators.
#include "Describe.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace assetgen {

namespace {

// Turns descriptions into concrete entries and supplies the generators' colour parsing and file
// helpers. ExpandVariants builds a list of variable sets, then has Substitute walk a copy of the
// entry for each set, replacing placeholders in texts at every depth but not in object keys. The
// helpers report bad input through their return value, with ReadJsonFile adding a message.
Json Substitute(const Json& j, const Json& vars) {
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        for (const auto& [k, v] : vars.items()) {
            std::string key = "{" + k + "}";
            std::string value = v.is_string() ? v.get<std::string>() : v.dump();
            // Resumes after the inserted value, so a value containing its own placeholder cannot
            // loop forever.
            for (size_t at = s.find(key); at != std::string::npos; at = s.find(key, at + value.size()))
                s.replace(at, key.size(), value);
        }
        return s;
    }
    if (j.is_array()) {
        Json out = Json::array();
        for (const auto& e : j) out.push_back(Substitute(e, vars));
        return out;
    }
    if (j.is_object()) {
        Json out = Json::object();
        for (const auto& [k, v] : j.items())
            if (k != "each" && k != "cross") out[k] = Substitute(v, vars);
        return out;
    }
    return j;
}

}  // namespace

std::vector<Json> ExpandVariants(const Json& entry) {
    std::vector<Json> sets;
    if (entry.contains("each")) {
        for (const auto& s : entry["each"]) sets.push_back(s);
    } else if (entry.contains("cross")) {
        // One empty set seeds the product: axes of 2 and 3 sets give 2, then 6. An axis without
        // sets leaves no entries at all.
        sets.push_back(Json::object());
        for (const auto& axis : entry["cross"]) {
            std::vector<Json> next;
            for (const auto& base : sets)
                for (const auto& s : axis) {
                    Json merged = base;
                    // On a shared name, the later axis wins.
                    for (const auto& [k, v] : s.items()) merged[k] = v;
                    next.push_back(merged);
                }
            sets = std::move(next);
        }
    } else {
        // Without variables the entry passes through as it is, placeholders included.
        return {entry};
    }
    std::vector<Json> out;
    for (const auto& vars : sets) out.push_back(Substitute(entry, vars));
    return out;
}

bool ParseColor(const std::string& text, Rgba& out) {
    std::string h = text.size() > 0 && text[0] == '#' ? text.substr(1) : text;
    if (h.size() != 6 && h.size() != 8) return false;
    // Checked up front because stoi would accept a sign or stop quietly at a bad character.
    for (char c : h)
        if (!isxdigit(static_cast<unsigned char>(c))) return false;
    auto byte = [&](size_t i) { return static_cast<unsigned char>(std::stoi(h.substr(i, 2), nullptr, 16)); };
    // "#00FF0080" gives 0, 255, 0, 128; six digits mean opaque.
    out = {byte(0), byte(2), byte(4), h.size() == 8 ? byte(6) : static_cast<unsigned char>(255)};
    return true;
}

bool ReadJsonFile(const std::string& file, Json& out, std::string& error) {
    std::ifstream in(file);
    if (!in) {
        error = "cannot read " + file;
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    try {
        out = Json::parse(text.str());
    } catch (const std::exception& e) {
        error = file + ": " + e.what();
        return false;
    }
    return true;
}

bool MakeParentDirs(const std::string& file) {
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(file).parent_path(), ec);
    // Judged by the error code, since create_directories also returns false for folders that
    // already exist.
    return !ec;
}

bool IsSafeOutputPath(const std::string& path) {
    if (path.empty() || path[0] == '/' || path.find('\\') != std::string::npos) return false;
    std::stringstream parts(path);
    std::string seg;
    while (std::getline(parts, seg, '/'))
        if (seg.empty() || seg == "." || seg == "..") return false;
    return true;
}

}  // namespace assetgen
