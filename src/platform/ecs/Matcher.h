// Matchers: all-of, any-of and none-of sets of component indices, equal by content.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <span>
#include <string>
#include <vector>

#include "platform/ecs/Entity.h"

namespace ecs {

class Matcher {
public:
    Matcher() = default;

    [[nodiscard]] static Matcher AllOf(std::initializer_list<int> indices);
    [[nodiscard]] static Matcher AllOf(std::span<const int> indices);
    // The union of the given matchers' indices; the first matcher with names lends them.
    [[nodiscard]] static Matcher AllOf(std::initializer_list<Matcher> matchers);
    [[nodiscard]] static Matcher AnyOf(std::initializer_list<int> indices);
    [[nodiscard]] static Matcher AnyOf(std::span<const int> indices);
    [[nodiscard]] static Matcher AnyOf(std::initializer_list<Matcher> matchers);

    // Chained forms: Matcher::AllOf({a}).WithAnyOf({b, c}).NoneOf({d}).
    [[nodiscard]] Matcher WithAnyOf(std::initializer_list<int> indices) const;
    [[nodiscard]] Matcher WithAnyOf(std::initializer_list<Matcher> matchers) const;
    [[nodiscard]] Matcher NoneOf(std::initializer_list<int> indices) const;
    [[nodiscard]] Matcher NoneOf(std::initializer_list<Matcher> matchers) const;

    // Names used only in the text form. The list must outlive the matcher (the lookup tables do).
    Matcher& WithComponentNames(const std::vector<std::string>* names) {
        names_ = names;
        return *this;
    }
    [[nodiscard]] const std::vector<std::string>* ComponentNames() const { return names_; }

    [[nodiscard]] bool Matches(const Entity& entity) const {
        for (int index : allOf_) {
            if (!entity.HasComponent(index)) return false;
        }
        if (!anyOf_.empty() && !entity.HasAnyComponent(anyOf_)) return false;
        for (int index : noneOf_) {
            if (entity.HasComponent(index)) return false;
        }
        return true;
    }

    [[nodiscard]] const std::vector<int>& AllOfIndices() const { return allOf_; }
    [[nodiscard]] const std::vector<int>& AnyOfIndices() const { return anyOf_; }
    [[nodiscard]] const std::vector<int>& NoneOfIndices() const { return noneOf_; }
    // Every index the matcher looks at, distinct and sorted.
    [[nodiscard]] const std::vector<int>& Indices() const { return indices_; }
    [[nodiscard]] std::size_t Hash() const { return hash_; }

    // "AllOf(Position, Tank).NoneOf(Destroy)"; indices without a name print as numbers.
    [[nodiscard]] std::string ToString() const;

    friend bool operator==(const Matcher& a, const Matcher& b) {
        return a.hash_ == b.hash_ && a.allOf_ == b.allOf_ && a.anyOf_ == b.anyOf_ && a.noneOf_ == b.noneOf_;
    }

private:
    void Update();

    std::vector<int> allOf_;
    std::vector<int> anyOf_;
    std::vector<int> noneOf_;
    std::vector<int> indices_;
    const std::vector<std::string>* names_ = nullptr;
    std::size_t hash_ = 0;
};

struct MatcherHash {
    std::size_t operator()(const Matcher& m) const { return m.Hash(); }
};

}  // namespace ecs
