// Line-end scanners: sixteen bytes at a time where the processor has SSE2, a table otherwise.
#include "core/line_scan.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// 1 for carriage return, line feed and character 26.
struct BreakTable {
  unsigned char isBreak[256] = {};
  constexpr BreakTable() { isBreak[10] = isBreak[13] = isBreak[26] = 1; }
};
constexpr BreakTable kBreaks;

bool IsBreak(char c) { return kBreaks.isBreak[static_cast<unsigned char>(c)] != 0; }

// Whether the byte at i stops a clean run (bytes[i] is a break character).
bool StopsRun(const char* bytes, size_t count, size_t i) {
  char c = bytes[i];
  if (c == 13) return i + 1 >= count || bytes[i + 1] != 10;
  if (c == 10) return i == 0 || bytes[i - 1] != 13;
  return c == 26;
}

#if defined(__SSE2__)
// One bit for each carriage return, line feed and character 26 among the sixteen bytes.
unsigned BreakBits(__m128i v) {
  __m128i hit = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8(13)),
                                          _mm_cmpeq_epi8(v, _mm_set1_epi8(10))),
                             _mm_cmpeq_epi8(v, _mm_set1_epi8(26)));
  return static_cast<unsigned>(_mm_movemask_epi8(hit));
}
#endif

}  // namespace

size_t FindLineBreak(const char* bytes, size_t count) {
  size_t i = 0;
#if defined(__SSE2__)
  for (; i + 16 <= count; i += 16) {
    unsigned mask = BreakBits(_mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + i)));
    if (mask != 0) return i + static_cast<size_t>(__builtin_ctz(mask));
  }
#endif
  for (; i < count; ++i) {
    if (IsBreak(bytes[i])) return i;
  }
  return count;
}

size_t CopyToLineBreak(const char* bytes, size_t count, char* to, size_t room) {
  size_t limit = count < room ? count : room;
  size_t i = 0;
#if defined(__SSE2__)
  // Each block is stored whole before its breaks are looked at: one pass, no call per line.
  for (; i + 16 <= limit; i += 16) {
    __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + i));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i), v);
    unsigned mask = BreakBits(v);
    if (mask != 0) return i + static_cast<size_t>(__builtin_ctz(mask));
  }
#endif
  for (; i < limit; ++i) {
    if (IsBreak(bytes[i])) return i;
    to[i] = bytes[i];
  }
  return limit;
}

size_t ExpandLineFeeds(const char* bytes, size_t count, char* to, size_t room, size_t* written) {
  size_t in = 0, out = 0;
#if defined(__SSE2__)
  // A block of 16 becomes at most 32 bytes, and each piece is stored as 16 bytes read from
  // where it starts: so 32 bytes of input and 48 of room must be left.
  const __m128i cr = _mm_set1_epi8(13), lf = _mm_set1_epi8(10), sub = _mm_set1_epi8(26);
  while (in + 32 <= count && out + 48 <= room) {
    __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + in));
    unsigned stops = static_cast<unsigned>(
        _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, cr), _mm_cmpeq_epi8(v, sub))));
    unsigned feeds = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, lf)));
    size_t length = 16;
    if (stops != 0) {
      length = static_cast<size_t>(__builtin_ctz(stops));
      feeds &= (1u << length) - 1;
    }
    size_t from = 0;
    while (feeds != 0) {
      size_t at = static_cast<size_t>(__builtin_ctz(feeds));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(to + out),
                       _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + in + from)));
      out += at - from;
      to[out++] = 13;
      to[out++] = 10;
      from = at + 1;
      feeds &= feeds - 1;
    }
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to + out),
                     _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + in + from)));
    out += length - from;
    in += length;
    if (stops != 0) break;
  }
#else
  (void)bytes;
  (void)count;
  (void)to;
  (void)room;
#endif
  *written = out;
  return in;
}

size_t FindCleanRun(const char* bytes, size_t count) {
  if (count == 0) return 0;
  if (IsBreak(bytes[0]) && StopsRun(bytes, count, 0)) return 0;
  size_t i = 1;
#if defined(__SSE2__)
  // Compares each block with the bytes one before and one after it, so a CR LF pair that
  // straddles two blocks is still seen as a pair.
  const __m128i cr = _mm_set1_epi8(13), lf = _mm_set1_epi8(10), sub = _mm_set1_epi8(26);
  for (; i + 17 <= count; i += 16) {
    __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + i));
    __m128i before = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + i - 1));
    __m128i after = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + i + 1));
    __m128i loneCr = _mm_andnot_si128(_mm_cmpeq_epi8(after, lf), _mm_cmpeq_epi8(v, cr));
    __m128i loneLf = _mm_andnot_si128(_mm_cmpeq_epi8(before, cr), _mm_cmpeq_epi8(v, lf));
    __m128i stop = _mm_or_si128(_mm_or_si128(loneCr, loneLf), _mm_cmpeq_epi8(v, sub));
    int mask = _mm_movemask_epi8(stop);
    if (mask != 0) return i + static_cast<size_t>(__builtin_ctz(static_cast<unsigned>(mask)));
  }
#endif
  for (; i < count; ++i) {
    if (IsBreak(bytes[i]) && StopsRun(bytes, count, i)) return i;
  }
  return count;
}
