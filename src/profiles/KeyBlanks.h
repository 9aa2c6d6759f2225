#pragma once

#include <QtAlgorithms>
#include <QtGlobal>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define QUARNEL_WIDE_KEY_BLANKS 1
#endif

// The set bits of w. The baseline x86-64 build has no popcnt instruction,
// and the library's count is a call.
inline int bitsSetIn(std::uint64_t w)
{
    w -= (w >> 1) & 0x5555555555555555ull;
    w = (w & 0x3333333333333333ull) + ((w >> 2) & 0x3333333333333333ull);
    w = (w + (w >> 4)) & 0x0f0f0f0f0f0f0f0full;
    return int((w * 0x0101010101010101ull) >> 56);
}

constexpr qsizetype kKeyBlankStretch = 1024;

#if defined(QUARNEL_WIDE_KEY_BLANKS)
// Whether the processor has AVX2 for the scan below.
inline bool wideKeyBlanks()
{
    static const bool wide = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("popcnt") &&
                             __builtin_cpu_supports("bmi");
    return wide;
}

// forEachKeyBlank()'s stretches 32 bytes at a time; returns where they stop.
// Written out without lambdas, which would not take the target.
template <typename At>
__attribute__((target("avx2,popcnt,bmi"))) qsizetype wideKeyBlankStretches(const char *text,
                                                                           qsizetype size, At &at)
{
    const __m256i blank = _mm256_set1_epi8(' '), t = _mm256_set1_epi8('t'),
                  n = _mm256_set1_epi8('n'), caseBit = _mm256_set1_epi8(0x20);
    qsizetype i = 1;
    qsizetype places[kKeyBlankStretch + 8];
    while (i + kKeyBlankStretch + 64 <= size) {
        int count = 0;
        for (const qsizetype end = i + kKeyBlankStretch; i < end; i += 64) {
            std::uint64_t mask = 0;
            for (int half = 0; half < 2; ++half) {
                const char *from = text + i + 32 * half;
                const __m256i here = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(from));
                const __m256i before = _mm256_or_si256(
                    _mm256_loadu_si256(reinterpret_cast<const __m256i *>(from - 1)), caseBit);
                const __m256i hit = _mm256_and_si256(
                    _mm256_cmpeq_epi8(here, blank),
                    _mm256_or_si256(_mm256_cmpeq_epi8(before, t), _mm256_cmpeq_epi8(before, n)));
                mask |= std::uint64_t(unsigned(_mm256_movemask_epi8(hit))) << (32 * half);
            }
            const int found = __builtin_popcountll(mask);
            for (int k = 0; k < 8; ++k) {
                places[count + k] = i + qsizetype(__builtin_ctzll(mask | (1ull << 63)));
                mask &= mask - 1;
            }
            for (int k = 8; k < found; ++k) {
                places[count + k] = i + qsizetype(__builtin_ctzll(mask));
                mask &= mask - 1;
            }
            count += found;
        }
        for (int k = 0; k < count; ++k)
            at(places[k]);
    }
    return i;
}
#else
inline bool wideKeyBlanks()
{
    return false;
}
#endif

// Calls at(pos) for each blank of text[0, size) in order whose byte before
// is a T or an N in either case: where a key of a profile ("WEIGHT ",
// "LIMIT ", "PLAN ") can end. Sixteen bytes at a time where SSE2 is there,
// 32 where AVX2 is and wide is true.
template <typename At>
void forEachKeyBlank(const char *text, qsizetype size, At at, bool wide = wideKeyBlanks())
{
    // Only 'T'/'t' give 't' with the 0x20 bit set, and likewise for 'n'.
    auto isKeyEnd = [text](qsizetype i) {
        const char before = char(text[i - 1] | 0x20);
        return text[i] == ' ' && (before == 't' || before == 'n');
    };
    qsizetype i = 1;
#if defined(__SSE2__)
    const __m128i blank = _mm_set1_epi8(' '), t = _mm_set1_epi8('t'), n = _mm_set1_epi8('n'),
                  caseBit = _mm_set1_epi8(0x20);
    auto hits = [&](qsizetype from) {
        const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i *>(text + from));
        const __m128i before = _mm_or_si128(
            _mm_loadu_si128(reinterpret_cast<const __m128i *>(text + from - 1)), caseBit);
        const __m128i hit =
            _mm_and_si128(_mm_cmpeq_epi8(here, blank),
                          _mm_or_si128(_mm_cmpeq_epi8(before, t), _mm_cmpeq_epi8(before, n)));
        return std::uint64_t(unsigned(_mm_movemask_epi8(hit)));
    };
    // The places of a stretch are written out first, without a branch per
    // place, and then handed on: a branch on each sixteen bytes' count
    // would go the wrong way about once a line.
    constexpr qsizetype kStretch = kKeyBlankStretch;
    qsizetype places[kStretch + 8];
#if defined(QUARNEL_WIDE_KEY_BLANKS)
    if (wide)
        i = wideKeyBlankStretches(text, size, at);
#else
    (void)wide;
#endif
    while (i + kStretch + 64 <= size) {
        int count = 0;
        for (const qsizetype end = i + kStretch; i < end; i += 64) {
            std::uint64_t mask =
                hits(i) | hits(i + 16) << 16 | hits(i + 32) << 32 | hits(i + 48) << 48;
            const int found = bitsSetIn(mask);
            for (int k = 0; k < 8; ++k) {
                places[count + k] = i + qsizetype(qCountTrailingZeroBits(mask));
                mask &= mask - 1;
            }
            for (int k = 8; k < found; ++k) {
                places[count + k] = i + qsizetype(qCountTrailingZeroBits(mask));
                mask &= mask - 1;
            }
            count += found;
        }
        for (int k = 0; k < count; ++k)
            at(places[k]);
    }
    for (; i + 16 <= size; i += 16)
        for (std::uint64_t mask = hits(i); mask; mask &= mask - 1)
            at(i + qsizetype(qCountTrailingZeroBits(mask)));
#endif
    for (; i < size; ++i)
        if (isKeyEnd(i))
            at(i);
}
