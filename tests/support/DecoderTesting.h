// Helpers for the tests of the audio decoders: only the audio test programs include this.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include "platform/audio/AudioDecoder.h"

// Every stereo frame from the decoder's position to the end, interleaved.
inline std::vector<float> DecodeAll(TAudioDecoder& Decoder) {
    std::vector<float> all;
    std::vector<float> block(2 * 3000);
    for (;;) {
        const std::int64_t n = Decoder.Read(block.data(), 3000);
        if (n <= 0) break;
        all.insert(all.end(), block.begin(), block.begin() + 2 * n);
    }
    return all;
}

inline float MaxDifference(const float* a, const float* b, std::size_t Count) {
    float m = 0;
    for (std::size_t i = 0; i < Count; ++i) m = std::max(m, std::abs(a[i] - b[i]));
    return m;
}
