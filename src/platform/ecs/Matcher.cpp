// Matchers: building, matching and their text form.
#include "platform/ecs/Matcher.h"

#include <algorithm>

namespace ecs {
namespace {

// Builds matchers from three index lists and derives from these a combined index list and a hash.
// The static factories fill one list of an empty matcher; the chained forms copy the current
// matcher and merge more indices into one list, so the original stays as it was. Each form ends in
// Update, directly or through the span overload, because indices_ and hash_ are stale until it
// runs. Lists are kept sorted and without repeats, so {2, 1, 2} and {1, 2} give equal matchers.
std::vector<int> Distinct(std::vector<int> indices) {
    std::sort(indices.begin(), indices.end());
    indices.erase(std::unique(indices.begin(), indices.end()), indices.end());
    return indices;
}

std::vector<int> Merge(std::vector<int> into, std::span<const int> more) {
    into.insert(into.end(), more.begin(), more.end());
    return Distinct(std::move(into));
}

// Takes the combined indices of each matcher, whichever of its lists they came from:
// AllOf({Matcher::AllOf({1}).NoneOf({2})}) requires both 1 and 2.
std::vector<int> MergeMatchers(std::vector<int> into, std::initializer_list<Matcher> matchers) {
    for (const Matcher& m : matchers) into.insert(into.end(), m.Indices().begin(), m.Indices().end());
    return Distinct(std::move(into));
}

// The result is borrowed from whoever owns the name list, and is null when no matcher has names.
const std::vector<std::string>* FirstNames(std::initializer_list<Matcher> matchers) {
    for (const Matcher& m : matchers) {
        if (m.ComponentNames() != nullptr) return m.ComponentNames();
    }
    return nullptr;
}

void AppendList(std::string& out, const char* label, const std::vector<int>& indices,
                const std::vector<std::string>* names) {
    if (indices.empty()) return;
    // The dot goes in only after an earlier list, so skipped empty lists leave no stray
    // separators.
    if (!out.empty()) out += '.';
    out += label;
    out += '(';
    for (std::size_t i = 0; i < indices.size(); ++i) {
        if (i > 0) out += ", ";
        const int index = indices[i];
        // The sign is checked before the cast, since a negative index would turn into a huge
        // unsigned one.
        if (names != nullptr && index >= 0 && static_cast<std::size_t>(index) < names->size()) {
            out += (*names)[static_cast<std::size_t>(index)];
        } else {
            out += std::to_string(index);
        }
    }
    out += ')';
}

}  // namespace

Matcher Matcher::AllOf(std::initializer_list<int> indices) {
    return AllOf(std::span<const int>(indices.begin(), indices.size()));
}

Matcher Matcher::AllOf(std::span<const int> indices) {
    Matcher m;
    m.allOf_ = Distinct(std::vector<int>(indices.begin(), indices.end()));
    m.Update();
    return m;
}

Matcher Matcher::AllOf(std::initializer_list<Matcher> matchers) {
    Matcher m;
    m.allOf_ = MergeMatchers({}, matchers);
    m.names_ = FirstNames(matchers);
    m.Update();
    return m;
}

Matcher Matcher::AnyOf(std::initializer_list<int> indices) {
    return AnyOf(std::span<const int>(indices.begin(), indices.size()));
}

Matcher Matcher::AnyOf(std::span<const int> indices) {
    Matcher m;
    m.anyOf_ = Distinct(std::vector<int>(indices.begin(), indices.end()));
    m.Update();
    return m;
}

Matcher Matcher::AnyOf(std::initializer_list<Matcher> matchers) {
    Matcher m;
    m.anyOf_ = MergeMatchers({}, matchers);
    m.names_ = FirstNames(matchers);
    m.Update();
    return m;
}

Matcher Matcher::WithAnyOf(std::initializer_list<int> indices) const {
    Matcher m = *this;
    m.anyOf_ = Merge(m.anyOf_, std::span<const int>(indices.begin(), indices.size()));
    m.Update();
    return m;
}

Matcher Matcher::WithAnyOf(std::initializer_list<Matcher> matchers) const {
    Matcher m = *this;
    m.anyOf_ = MergeMatchers(m.anyOf_, matchers);
    // Names the matcher already has win over those of the added matchers.
    if (m.names_ == nullptr) m.names_ = FirstNames(matchers);
    m.Update();
    return m;
}

Matcher Matcher::NoneOf(std::initializer_list<int> indices) const {
    Matcher m = *this;
    m.noneOf_ = Merge(m.noneOf_, std::span<const int>(indices.begin(), indices.size()));
    m.Update();
    return m;
}

Matcher Matcher::NoneOf(std::initializer_list<Matcher> matchers) const {
    Matcher m = *this;
    m.noneOf_ = MergeMatchers(m.noneOf_, matchers);
    if (m.names_ == nullptr) m.names_ = FirstNames(matchers);
    m.Update();
    return m;
}

std::string Matcher::ToString() const {
    std::string out;
    AppendList(out, "AllOf", allOf_, names_);
    AppendList(out, "AnyOf", anyOf_, names_);
    AppendList(out, "NoneOf", noneOf_, names_);
    return out.empty() ? "AllOf()" : out;
}

void Matcher::Update() {
    std::vector<int> all = allOf_;
    all.insert(all.end(), anyOf_.begin(), anyOf_.end());
    all.insert(all.end(), noneOf_.begin(), noneOf_.end());
    // An index that stands in two lists appears here once.
    indices_ = Distinct(std::move(all));
    // FNV-style mix over the three lists, each tagged so AllOf(1) and AnyOf(1) differ.
    std::size_t h = 1469598103934665603ull;
    // Each step depends on the value so far, so order counts; the sorted lists make equal content
    // give an equal hash.
    auto mix = [&h](std::size_t v) { h = (h ^ v) * 1099511628211ull; };
    // Times three plus the list's tag keeps the lists apart: index 1 goes in as 3 here, as 4 from
    // anyOf_ and as 5 from noneOf_.
    for (int i : allOf_) mix(static_cast<std::size_t>(i) * 3 + 0);
    // Marks the end of the list, and is mixed in even when the list is empty.
    mix(0x9e37);
    for (int i : anyOf_) mix(static_cast<std::size_t>(i) * 3 + 1);
    mix(0x7f4a);
    for (int i : noneOf_) mix(static_cast<std::size_t>(i) * 3 + 2);
    hash_ = h;
}

}  // namespace ecs
