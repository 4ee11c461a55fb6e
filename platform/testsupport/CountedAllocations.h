#pragma once

// Counts the C++ allocations (every operator new) that this thread makes, so
// a test or benchmark can show that a path allocates nothing. It replaces the
// program's operator new and delete: include it from exactly one source file
// of an executable. The replacements keep to malloc and free, so a sanitizer
// build still pairs every allocation with its release.
#include <cstdint>
#include <cstdlib>
#include <new>

namespace fw {

inline thread_local uint64_t t_allocations = 0;

// The allocations this thread has made so far.
inline uint64_t AllocationsSoFar()
{
    return t_allocations;
}

} // namespace fw

namespace fw::counted_allocations {

inline void* Allocate(std::size_t size)
{
    ++t_allocations;
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}

inline void* AllocateAligned(std::size_t size, std::align_val_t align)
{
    ++t_allocations;
    std::size_t alignment = static_cast<std::size_t>(align);
    if (alignment < sizeof(void*))
        alignment = sizeof(void*);
    void* p = nullptr;
    if (posix_memalign(&p, alignment, size ? size : 1) == 0)
        return p;
    throw std::bad_alloc();
}

} // namespace fw::counted_allocations

void* operator new(std::size_t size) { return fw::counted_allocations::Allocate(size); }
void* operator new[](std::size_t size) { return fw::counted_allocations::Allocate(size); }
void* operator new(std::size_t size, std::align_val_t align) { return fw::counted_allocations::AllocateAligned(size, align); }
void* operator new[](std::size_t size, std::align_val_t align) { return fw::counted_allocations::AllocateAligned(size, align); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    try {
        return fw::counted_allocations::Allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    try {
        return fw::counted_allocations::Allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
