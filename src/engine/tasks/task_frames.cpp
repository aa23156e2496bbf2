// Where the frames of stepped tasks live: a free list per 64-byte size class, refilled as tasks
// end. A game starts the same few tasks over and over, so the lists stay as long as the most
// tasks of one size ever alive at once, and a running level allocates no task frames.

#include <array>
#include <cstddef>
#include <new>

#include "engine/tasks/task.h"

namespace engine {
namespace {

constexpr std::size_t kGrain = 64;
constexpr std::size_t kClasses = 32;  // frames up to 2 KB are kept; bigger ones are not

struct FreeFrame {
    FreeFrame* next;
};

// The kept frames go back to the system when their thread ends, so a leak check at exit sees
// nothing held (it need not scan thread-local storage to find them).
struct FreeLists {
    std::array<FreeFrame*, kClasses> heads{};

    FreeFrame*& operator[](std::size_t c) { return heads[c]; }
    ~FreeLists() {
        for (FreeFrame*& head : heads) {
            while (FreeFrame* frame = head) {
                head = frame->next;
                ::operator delete(frame);
            }
        }
    }
};

// Per thread, so the lists need no lock (a game runs its tasks on the main thread).
thread_local FreeLists g_Free;

std::size_t ClassOf(std::size_t size) {
    return (size + kGrain - 1) / kGrain - 1;
}

}  // namespace

void* Task::promise_type::operator new(std::size_t size) {
    const std::size_t c = ClassOf(size);
    if (c >= kClasses) return ::operator new(size);
    if (FreeFrame* frame = g_Free[c]) {
        g_Free[c] = frame->next;
        return frame;
    }
    return ::operator new((c + 1) * kGrain);
}

void Task::promise_type::operator delete(void* frame, std::size_t size) noexcept {
    const std::size_t c = ClassOf(size);
    if (c >= kClasses) {
        ::operator delete(frame);
        return;
    }
    auto* free = static_cast<FreeFrame*>(frame);
    free->next = g_Free[c];
    g_Free[c] = free;
}

}  // namespace engine
