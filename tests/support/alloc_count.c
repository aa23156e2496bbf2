// Counts the heap allocations of a whole program: preload it (LD_PRELOAD) into any binary and
// it writes "allocations N" to the file named by HOOP_ALLOC_COUNT_FILE (stderr without one) as
// the program exits. glibc's own entry points do the work, so nothing else changes.
// It stays a preloaded C library beside the operator new counter of tests/support: it counts the
// real program as shipped (nothing linked in), and every malloc, including those of the C
// libraries and the physics pool's regions, which a replaced operator new never sees.
#include <stdatomic.h>
#include <stddef.h>
#include <stdio.h>
#include <stdlib.h>

extern void* __libc_malloc(size_t size);
extern void* __libc_calloc(size_t count, size_t size);
extern void* __libc_realloc(void* p, size_t size);
extern void* __libc_memalign(size_t alignment, size_t size);

static atomic_ulong g_Allocations;

void* malloc(size_t size) {
    atomic_fetch_add_explicit(&g_Allocations, 1, memory_order_relaxed);
    return __libc_malloc(size);
}

void* calloc(size_t count, size_t size) {
    atomic_fetch_add_explicit(&g_Allocations, 1, memory_order_relaxed);
    return __libc_calloc(count, size);
}

void* realloc(void* p, size_t size) {
    atomic_fetch_add_explicit(&g_Allocations, 1, memory_order_relaxed);
    return __libc_realloc(p, size);
}

void* memalign(size_t alignment, size_t size) {
    atomic_fetch_add_explicit(&g_Allocations, 1, memory_order_relaxed);
    return __libc_memalign(alignment, size);
}

void* aligned_alloc(size_t alignment, size_t size) {
    return memalign(alignment, size);
}

int posix_memalign(void** out, size_t alignment, size_t size) {
    void* p = memalign(alignment, size);
    if (!p) return 12;  // ENOMEM
    *out = p;
    return 0;
}

__attribute__((destructor)) static void Report(void) {
    const char* path = getenv("HOOP_ALLOC_COUNT_FILE");
    FILE* out = path && *path ? fopen(path, "w") : NULL;
    fprintf(out ? out : stderr, "allocations %lu\n",
            atomic_load_explicit(&g_Allocations, memory_order_relaxed));
    if (out) fclose(out);
}
