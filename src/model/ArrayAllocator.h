// ArrayAllocator: the allocator of a model file's large arrays (its numbers,
// polygon lists and the meshes built from them). Growing an array leaves the
// new elements unset, since the readers write each one at once and a 100 MB
// array need not be cleared first; a block of megabytes asks for large
// pages, which the first writes fill with a fault per 2 MiB instead of one
// per 4 KiB. Reading a dense mesh is mostly writing fresh memory: both halve
// its cost.
#pragma once

#include "platform/Platform.h"

#include <cstddef>
#include <memory>
#include <new>
#include <utility>
#include <vector>

template <typename T>
struct ArrayAllocator {
    using value_type = T;
    static constexpr size_t kLargeBlockBytes = size_t{4} << 20;

    ArrayAllocator() = default;
    template <typename U>
    ArrayAllocator(const ArrayAllocator<U>&) noexcept
    {
    }

    T* allocate(size_t count)
    {
        T* block = std::allocator<T>().allocate(count);
        if (count * sizeof(T) >= kLargeBlockBytes)
            Platform::PreferLargePages(block, count * sizeof(T));
        return block;
    }
    void deallocate(T* block, size_t count) noexcept { std::allocator<T>().deallocate(block, count); }

    // resize() default-initialises: plain numbers stay unset.
    template <typename U, typename... Args>
    void construct(U* place, Args&&... args)
    {
        if constexpr (sizeof...(Args) == 0)
            ::new (static_cast<void*>(place)) U;
        else
            ::new (static_cast<void*>(place)) U(std::forward<Args>(args)...);
    }

    template <typename U>
    bool operator==(const ArrayAllocator<U>&) const noexcept
    {
        return true;
    }
};

template <typename T>
using LargeArray = std::vector<T, ArrayAllocator<T>>;
