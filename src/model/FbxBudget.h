// FbxBudget: what reading one FBX file holds in memory (arrays, nodes,
// properties, texts, then the scene's polygon lists), charged before each
// allocation, so that a hostile file is refused before it costs more than
// kMaxReaderBytes.
#pragma once

#include <cstddef>
#include <vector>

namespace Fbx {

inline constexpr size_t kMaxReaderBytes = 256u << 20;
inline constexpr const char* kOverBudget = "file takes more memory than the reader allows";

class ReadBudget {
public:
    // False, with nothing charged, when `bytes` more would pass the budget.
    bool Charge(size_t bytes)
    {
        if (bytes > kMaxReaderBytes - used)
            return false;
        used += bytes;
        return true;
    }

    void Refund(size_t bytes) { used -= bytes < used ? bytes : used; }

    // Room for `count` elements in `list`, charged first; the old buffer's
    // charge is returned once the new one holds the elements.
    template <typename T>
    bool Reserve(std::vector<T>& list, size_t count)
    {
        if (count <= list.capacity())
            return true;
        if (count > kMaxReaderBytes / sizeof(T) || !Charge(count * sizeof(T)))
            return false;
        const size_t old = list.capacity() * sizeof(T);
        list.reserve(count);
        Refund(old);
        return true;
    }

    // Appends `item`, doubling the buffer when full: the larger buffer is
    // charged while the old one still counts, as both are held for a moment.
    template <typename T>
    bool Append(std::vector<T>& list, T&& item)
    {
        if (list.size() == list.capacity() && !Reserve(list, list.capacity() < 4 ? 4 : 2 * list.capacity()))
            return false;
        list.push_back(std::move(item));
        return true;
    }

    // Returns a list's buffer and its charge.
    template <typename T>
    void Release(std::vector<T>& list)
    {
        Refund(list.capacity() * sizeof(T));
        std::vector<T>().swap(list);
    }

    size_t Used() const { return used; }

private:
    size_t used = 0;
};

} // namespace Fbx
