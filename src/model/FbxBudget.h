// FbxBudget: what reading one FBX file holds in memory, charged before each
// allocation, so that a hostile file is refused before it costs more than
// its budgets: one for the nodes, properties and texts, what a file of its
// size can honestly need (at least kMaxReaderBytes, at most
// kLargestReaderBytes), and one for the arrays of numbers and the scene's
// polygon lists, which the model import sets from the machine too.
#pragma once

#include <cstddef>
#include <vector>

namespace Fbx {

inline constexpr size_t kMaxReaderBytes = 256u << 20;
inline constexpr size_t kLargestReaderBytes = size_t{8} << 30;
// A file's bytes hold its numbers in 4 or 8 bytes each (about 2 in ASCII
// text), the reader keeps each as a double and the scene adds its lists.
inline constexpr size_t kBudgetPerFileByte = 24;

inline size_t BudgetFor(size_t fileBytes)
{
    const size_t wanted = fileBytes > kLargestReaderBytes / kBudgetPerFileByte ? kLargestReaderBytes
                                                                                : fileBytes * kBudgetPerFileByte;
    return wanted < kMaxReaderBytes ? kMaxReaderBytes : wanted;
}
inline constexpr const char* kOverBudget = "file takes more memory than the reader allows";

class ReadBudget {
public:
    explicit ReadBudget(size_t limitBytes = kMaxReaderBytes) : limit(limitBytes) {}

    // False, with nothing charged, when `bytes` more would pass the budget.
    bool Charge(size_t bytes)
    {
        if (bytes > limit - used)
            return false;
        used += bytes;
        return true;
    }

    void Refund(size_t bytes) { used -= bytes < used ? bytes : used; }

    // Room for `count` elements in `list`, charged first; the old buffer's
    // charge is returned once the new one holds the elements.
    template <typename List>
    bool Reserve(List& list, size_t count)
    {
        using T = typename List::value_type;
        if (count <= list.capacity())
            return true;
        if (count > limit / sizeof(T) || !Charge(count * sizeof(T)))
            return false;
        const size_t old = list.capacity() * sizeof(T);
        list.reserve(count);
        Refund(old);
        return true;
    }

    // Appends `item`, doubling the buffer when full: the larger buffer is
    // charged while the old one still counts, as both are held for a moment.
    template <typename List>
    bool Append(List& list, typename List::value_type&& item)
    {
        if (list.size() == list.capacity() && !Reserve(list, list.capacity() < 4 ? 4 : 2 * list.capacity()))
            return false;
        list.push_back(std::move(item));
        return true;
    }

    // Gives back the room a list holds past twice its size (an array that
    // stated more numbers than it had).
    template <typename List>
    void Trim(List& list)
    {
        if (list.capacity() / 2 <= list.size())
            return;
        const size_t old = list.capacity();
        list.shrink_to_fit();
        Refund((old - list.capacity()) * sizeof(typename List::value_type));
    }

    // Returns a list's buffer and its charge.
    template <typename List>
    void Release(List& list)
    {
        Refund(list.capacity() * sizeof(typename List::value_type));
        List().swap(list);
    }

    size_t Used() const { return used; }
    size_t Limit() const { return limit; }

private:
    size_t limit;
    size_t used = 0;
};

} // namespace Fbx
