// FbxArrays: an array property's numbers in the type the scene keeps them.
//
// A binary file's arrays stay packed in the file's bytes until the scene
// takes them, and are then decoded straight into their final type: points
// as doubles, normals and UVs as floats, corner and index lists as 32-bit
// integers. Arrays no mesh uses are never inflated, and a dense mesh never
// holds its lists twice. An ASCII file's numbers, read as doubles, are
// converted the same way.
#pragma once

#include "model/FbxBudget.h"
#include "model/FbxDocument.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

namespace Fbx {

// What an integer list holds where the file's number is no whole number in
// the 32-bit range (a fraction, NaN, 2^40): a negative no index can be.
inline constexpr int32_t kNotAnIndex = INT32_MIN;

// `value` with its bytes in the other order.
template <typename T>
T Swapped(T value)
{
    unsigned char raw[sizeof value];
    std::memcpy(raw, &value, sizeof value);
    std::reverse(raw, raw + sizeof value);
    std::memcpy(&value, raw, sizeof value);
    return value;
}

template <typename T>
T Load(const char* data, bool bigEndian)
{
    T value;
    std::memcpy(&value, data, sizeof value);
    return bigEndian ? Swapped(value) : value;
}

// The bytes of one element of an array type ('f', 'd', 'i', 'l', 'b', 'c');
// 0 for a type no mesh uses.
size_t ElementSize(char type);

// How many numbers the array property holds, without decoding it.
size_t ArrayLength(const Property& array);

// The array property's numbers into `out` as T (double, float or int32_t),
// charged to `budget`; an ASCII array's doubles are given back once
// converted. False with the reason (a damaged compressed array, the budget)
// in `error`.
template <typename T>
bool TakeArray(Property& array, LargeArray<T>& out, ReadBudget& budget, std::string& error);

} // namespace Fbx
