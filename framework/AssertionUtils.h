/*
 * Compares lengths first, so the index loop never reads past the shorter vector. Elements need
 * only operator==, and two empty vectors are equal.
 */
#pragma once
#include <cstddef>
#include <vector>

class AssertionUtils {
public:
    // Same length and equal elements at every index.
    template <class T>
    static bool CheckArrayEquality(const std::vector<T>& firstArray, const std::vector<T>& secondArray) {
        if (firstArray.size() != secondArray.size()) return false;
        for (size_t i = 0; i < firstArray.size(); ++i)
            if (!(firstArray[i] == secondArray[i])) return false;
        return true;
    }
};
