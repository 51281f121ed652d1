// Reusable scratch lists for code that may re-enter itself: each level of nesting leases its own.
#pragma once

#include <cstddef>
#include <deque>
#include <vector>

namespace core {

// Hot paths that need a temporary list lease one here instead of making a vector each call, so
// steady frames do not allocate. A hook called from inside a lease that leases again gets the
// next list down; leases end in reverse order (they are scoped).
template <typename T>
class ScratchList {
public:
    class Lease {
    public:
        explicit Lease(ScratchList& owner) : owner_(owner) {
            if (owner_.depth_ == owner_.lists_.size()) owner_.lists_.emplace_back();
            list_ = &owner_.lists_[owner_.depth_++];
            list_->clear();
        }
        ~Lease() {
            list_->clear();
            --owner_.depth_;
        }
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;

        [[nodiscard]] std::vector<T>& operator*() const { return *list_; }
        [[nodiscard]] std::vector<T>* operator->() const { return list_; }

    private:
        ScratchList& owner_;
        std::vector<T>* list_;
    };

private:
    std::deque<std::vector<T>> lists_;  ///< a deque keeps leased lists in place as more are added
    std::size_t depth_ = 0;
};

}  // namespace core
