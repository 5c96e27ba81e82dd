// FbxArrays: decoding a packed array (raw or zlib, either byte order) or
// converting a text array's doubles into the type its list keeps.
#include "model/FbxArrays.h"

#include <libdeflate.h>

#include <cmath>
#include <type_traits>
#include <vector>

namespace Fbx {
namespace {

bool BadStream(const PackedArray& packed, std::string& error)
{
    error = "bad compressed array at byte " + std::to_string(packed.end);
    return false;
}

template <typename T>
T FromDouble(double value)
{
    if constexpr (std::is_same_v<T, int32_t>) {
        const bool whole = value >= INT32_MIN && value <= INT32_MAX && value == std::floor(value);
        return whole ? static_cast<int32_t>(value) : kNotAnIndex;
    } else {
        return static_cast<T>(value);
    }
}

// The `count` elements of file type S at `data` as T, from `out` on.
template <typename S, typename T>
void ConvertElements(const char* data, size_t count, bool bigEndian, T* out)
{
    if constexpr (std::is_same_v<S, T>) {
        if (!bigEndian) {
            std::memcpy(out, data, count * sizeof(T));
            return;
        }
    }
    for (size_t i = 0; i < count; ++i)
        out[i] = FromDouble<T>(static_cast<double>(Load<S>(data + i * sizeof(S), bigEndian)));
}

// The `count` elements of array type `type` at `data` as T: one switch on
// the type, then a plain loop over the elements.
template <typename T>
void DecodeElements(char type, const char* data, size_t count, bool bigEndian, T* out)
{
    switch (type) {
    case 'f': ConvertElements<float>(data, count, bigEndian, out); break;
    case 'd': ConvertElements<double>(data, count, bigEndian, out); break;
    case 'i': ConvertElements<int32_t>(data, count, bigEndian, out); break;
    case 'l': ConvertElements<int64_t>(data, count, bigEndian, out); break;
    case 'c': ConvertElements<unsigned char>(data, count, bigEndian, out); break;
    default: // 'b': booleans, any non-zero byte true
        for (size_t i = 0; i < count; ++i)
            out[i] = static_cast<T>(data[i] != 0 ? 1 : 0);
        break;
    }
}

// Whether the file's elements are T's bytes as they stand, so the stream
// can be inflated straight into the list.
template <typename T>
bool StoredAsIs(const PackedArray& packed)
{
    if (packed.bigEndian)
        return false;
    switch (packed.type) {
    case 'f': return std::is_same_v<T, float>;
    case 'd': return std::is_same_v<T, double>;
    case 'i': return std::is_same_v<T, int32_t>;
    default: return false;
    }
}

// Inflates the zlib stream into exactly `size` bytes at `target`; a stream
// that ends early, runs on or fails its check sum is refused.
bool Inflate(std::string_view stream, char* target, size_t size)
{
    libdeflate_decompressor* decompressor = libdeflate_alloc_decompressor();
    if (decompressor == nullptr)
        return false;
    const libdeflate_result result =
        libdeflate_zlib_decompress(decompressor, stream.data(), stream.size(), target, size, nullptr);
    libdeflate_free_decompressor(decompressor);
    return result == LIBDEFLATE_SUCCESS;
}

// Inflates the array into `out`, which holds room for its elements: in
// place when the file's elements are T's, else through a buffer of the
// file's elements charged to `budget` while it is held.
template <typename T>
bool InflateElements(const PackedArray& packed, T* out, ReadBudget& budget, std::string& error)
{
    const size_t decodedSize = size_t{packed.count} * ElementSize(packed.type);
    if (StoredAsIs<T>(packed))
        return Inflate(packed.stored, reinterpret_cast<char*>(out), decodedSize) || BadStream(packed, error);
    LargeArray<char> elements;
    if (!budget.Reserve(elements, decodedSize)) {
        error = kOverBudget;
        return false;
    }
    elements.resize(decodedSize);
    const bool inflated = Inflate(packed.stored, elements.data(), decodedSize);
    if (inflated)
        DecodeElements(packed.type, elements.data(), packed.count, packed.bigEndian, out);
    budget.Release(elements);
    return inflated || BadStream(packed, error);
}

template <typename T>
bool DecodePacked(const PackedArray& packed, LargeArray<T>& out, ReadBudget& budget, std::string& error)
{
    if (!budget.Reserve(out, packed.count)) {
        error = kOverBudget;
        return false;
    }
    out.resize(packed.count);
    if (!packed.compressed) {
        DecodeElements(packed.type, packed.stored.data(), packed.count, packed.bigEndian, out.data());
        return true;
    }
    return InflateElements(packed, out.data(), budget, error);
}

template <typename T>
bool ConvertText(LargeArray<double>& values, LargeArray<T>& out, ReadBudget& budget, std::string& error)
{
    if constexpr (std::is_same_v<T, double>) {
        out = std::move(values);
    } else {
        if (!budget.Reserve(out, values.size())) {
            error = kOverBudget;
            return false;
        }
        out.resize(values.size());
        for (size_t i = 0; i < values.size(); ++i)
            out[i] = FromDouble<T>(values[i]);
        budget.Release(values);
    }
    return true;
}

} // namespace

size_t ElementSize(char type)
{
    switch (type) {
    case 'f': case 'i': return 4;
    case 'd': case 'l': return 8;
    case 'b': case 'c': return 1;
    default: return 0;
    }
}

size_t ArrayLength(const Property& array)
{
    return array.packed.type != 0 ? array.packed.count : array.values.size();
}

template <typename T>
bool TakeArray(Property& array, LargeArray<T>& out, ReadBudget& budget, std::string& error)
{
    if (array.packed.type != 0)
        return DecodePacked(array.packed, out, budget, error);
    return ConvertText(array.values, out, budget, error);
}

template bool TakeArray(Property&, LargeArray<double>&, ReadBudget&, std::string&);
template bool TakeArray(Property&, LargeArray<float>&, ReadBudget&, std::string&);
template bool TakeArray(Property&, LargeArray<int32_t>&, ReadBudget&, std::string&);

} // namespace Fbx
