// The per-thread free lists of reused blocks.
#include "platform/core/BlockStore.h"

namespace core {
namespace {

constexpr std::size_t kGrain = 64;    ///< blocks are kept by size rounded up to this
constexpr std::size_t kClasses = 64;  ///< larger blocks go straight to the heap

struct FreeBlockLink {
    FreeBlockLink* next;
};

struct Store {
    FreeBlockLink* heads[kClasses] = {};
    ~Store();
};

thread_local bool storeGone = false;  // blocks given back after the store went (thread teardown) go to the heap
thread_local Store store;

Store::~Store() {
    for (FreeBlockLink*& head : heads) {
        while (head) {
            FreeBlockLink* next = head->next;
            ::operator delete(static_cast<void*>(head));
            head = next;
        }
    }
    storeGone = true;
}

std::size_t ClassOf(std::size_t size) {
    return size == 0 ? 0 : (size + kGrain - 1) / kGrain - 1;
}

}  // namespace

void* AllocateBlock(std::size_t size) {
    const std::size_t c = ClassOf(size);
    if (c >= kClasses || storeGone) return ::operator new(size);
    if (FreeBlockLink* f = store.heads[c]) {
        store.heads[c] = f->next;
        return f;
    }
    return ::operator new((c + 1) * kGrain);
}

void FreeBlock(void* block, std::size_t size) noexcept {
    if (!block) return;
    const std::size_t c = ClassOf(size);
    if (c >= kClasses || storeGone) {
        ::operator delete(block);
        return;
    }
    auto* f = static_cast<FreeBlockLink*>(block);
    f->next = store.heads[c];
    store.heads[c] = f;
}

}  // namespace core
